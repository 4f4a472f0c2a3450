// The fake service never takes an item out of the player's hands without
// putting it where the game service puts it: each call of the table, made as
// the client makes it on a fresh character, leaves every item in the bag, on
// the character or on a pet, where the row says, and a call that moves items
// between those places loses none and makes none.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/SignedInHttp.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A piece a pet wears (slot 2), as the bag would hold it.
const char* const kCollar =
    R"({"instanceId": 6601, "templateId": 23001, "slotId": 2120, "name": "Coleira de Couro", "templateType": "18",
        "position": 51, "stackNum": 1})";

struct Place {
    long long id;       // an instance id
    std::string where;  // "bag 2102", "worn 3", "pet 7001 2", or "none"
};

struct Row {
    const char* what;
    const char* method;
    const char* args;
    bool ok;                    // the result is no refusal
    std::vector<Place> places;  // where those items are afterwards
    bool moves = true;          // the items only move: the same ids, bag, worn and pets together
    const char* said = "";      // part of a notice the reply pushes
    bool collarInBag = false;   // the pet's piece put in the bag first
    bool fullBag = false;       // every open cell of the bag taken first
    const char* gained = "";    // the name of an item the bag gains
    const char* before = "";    // a control op that sets the scene first
};

class ItemsKeptTest : public SignedInHttpTest {
protected:
    json rpc(const std::string& method, const json& args) { return post("/api/rpc", {{"method", method}, {"args", args}}); }
    json inventory() { return post("/api/bootstrap/inventory", json::object())["inventory"]; }

    // Every item the character has, by instance id: where it is.
    std::map<long long, std::string> places() {
        std::map<long long, std::string> out;
        const json inv = inventory();
        for (const json& i : inv.value("items", json::array()))
            if (i.is_object() && i.value("slotId", 0) > 0)
                out[i.value("instanceId", 0LL)] = "bag " + std::to_string(i.value("slotId", 0));
        const json worn = post("/api/bootstrap/equipment", json::object())["equipment"]["slots"];
        for (const json& i : worn.is_array() ? worn : json::array()) {
            const int position = std::max(i.value("position", 0), i.value("acceptPos", 0));
            out[i.value("instanceId", 0LL)] = "worn " + std::to_string(position);
        }
        const json pets = json::parse(service.control(R"({"op": "pets-log"})"), nullptr, false)["pets"];
        for (const json& pet : pets.is_array() ? pets : json::array()) {
            const json pieces = pet.value("petEquips", json::object());
            for (auto it = pieces.begin(); pieces.is_object() && it != pieces.end(); ++it)
                out[it.value().value("instanceId", 0LL)] =
                    "pet " + std::to_string(pet.value("id", 0)) + " " + it.key();
        }
        return out;
    }
    std::string said(const json& answer) {
        std::string out;
        const json events = answer.value("envelope", json::object()).value("events", json::array());
        for (const json& e : events.is_array() ? events : json::array())
            if (e.value("name", "") == "onSystemSay" && e["args"].is_array() && !e["args"].empty() &&
                e["args"][0].is_string())
                out += e["args"][0].get<std::string>() + "\n";
        return out;
    }
    void fresh(const Row& row) {
        for (const char* op : {"bag-reset", "sheet-reset", "pets-reset", "npcdialog-reset"})
            service.control(std::string(R"({"op": ")") + op + "\"}");
        service.control(R"({"op": "npcdialog-on"})");
        if (*row.before) service.control(row.before);
        if (!row.collarInBag && !row.fullBag) return;
        json inv = inventory();
        if (row.collarInBag) inv["items"].push_back(json::parse(kCollar));
        if (row.fullBag) {
            std::vector<int> taken;
            for (const json& i : inv["items"]) taken.push_back(i.value("slotId", 0));
            const int first = inv.value("firstSlotId", 2101), open = inv.value("openSlotCapacity", 0);
            for (int cell = first; cell < first + open; ++cell)
                if (std::find(taken.begin(), taken.end(), cell) == taken.end())
                    inv["items"].push_back({{"instanceId", 50000 + cell}, {"templateId", 29999}, {"slotId", cell},
                                            {"name", "Pedra"}, {"stackNum", 1}});
        }
        service.control(json{{"op", "bag-set"}, {"cid", 101}, {"inventory", inv}}.dump());
    }
};

TEST_F(ItemsKeptTest, EveryCallPutsTheItemsItTakesWhereTheyGo) {
    const Row table[] = {
        {"a sword worn: the one worn before takes its cell", "equipOn", "[5002]", true,
         {{5002, "worn 3"}, {7002, "bag 2102"}}},
        {"a gem is not worn", "equipOn", "[5003]", false, {{5003, "bag 2104"}}, true, "não pode ser equipado"},
        {"taken off onto the cell asked for", "equipOff", "[null, 7003, 2130]", true, {{7003, "bag 2130"}}},
        {"taken off, the cell asked for taken: the first free one", "equipOff", "[null, 7003, 2101]", true,
         {{7003, "bag 2103"}, {5001, "bag 2101"}}},
        {"taken off with the bag full: still worn", "equipOff", "[null, 7003, 2130]", false, {{7003, "worn 4"}}, true,
         "Não há espaço", false, true},
        {"a pet's piece put on: off its cell, on the pet's slot", "petEquipOn", "[null, 7001, 6601]", true,
         {{6601, "pet 7001 2"}}, true, "", true},
        {"a sword is no pet's piece", "petEquipOn", "[null, 7001, 5002]", false, {{5002, "bag 2102"}}, true,
         "não é equipamento de mascote"},
        {"a piece the pet does not wear is not taken off", "petEquipOff", "[null, 7001, 6601]", false,
         {{6601, "bag 2120"}}, true, "", true},
        {"equipment is not used", "useItem", R"([null, {"instanceId": 5002, "recoverTarget": "char"}])", false,
         {{5002, "bag 2102"}}, true, "Equipe este item"},
        {"a gem is not used", "useItem", R"([null, {"instanceId": 5003, "recoverTarget": "char"}])", false,
         {{5003, "bag 2104"}}, true, "não pode ser usado"},
        {"a potion used", "useItem", R"([null, {"instanceId": 5001, "recoverTarget": "char"}])", true,
         {{5001, "bag 2101"}}, false},
        {"the reward chosen comes to the bag", "finishQuest", R"([null, {"s": 20012, "n": 5201, "i": "8104"}])", true,
         {}, false, "Você obteve 1x Escudo de Madeira.", false, false, "Escudo de Madeira"},
        {"a dismantled celestial weapon gives its fragment", "magicWeaponResolve", R"([6201, "", 0])", true,
         {{6201, "none"}}, false, "", false, false, "Fragmento Celestial", R"({"op": "forge-stock", "celestial": true})"},
        {"a reward not offered brings nothing", "finishQuest", R"([null, {"s": 99999, "n": 5201, "i": "8104"}])",
         false, {}, true, "Escolha uma recompensa"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        fresh(row);
        const auto before = places();
        const json answer = rpc(row.method, json::parse(row.args));
        const json result = answer.value("result", json());
        const bool refused = (result.is_boolean() && !result.get<bool>()) ||
                             (result.is_object() && (result.value("ok", true) == false || result.value("flag", true) == false));
        EXPECT_EQ(!refused, row.ok) << answer.dump();
        EXPECT_NE(said(answer).find(row.said), std::string::npos) << said(answer);
        const auto after = places();
        for (const Place& p : row.places) {
            const auto it = after.find(p.id);
            EXPECT_EQ(it == after.end() ? std::string("none") : it->second, p.where) << "item " << p.id;
        }
        if (*row.gained) {
            bool found = false;
            const json held = inventory()["items"];
            for (const json& i : held)
                found = found || (i.value("name", "") == row.gained && i.value("slotId", 0) > 0);
            EXPECT_TRUE(found) << row.gained << " is not in the bag: " << held.dump();
        }
        if (row.moves) {
            std::vector<long long> a, b;
            for (const auto& [id, where] : before) a.push_back(id);
            for (const auto& [id, where] : after) b.push_back(id);
            EXPECT_EQ(a, b) << "the call lost or made items";
        }
    }
}

// The smith's helmet and shield are equipment worn on their slots, and each
// one bought lies on a cell of its own with an id no worn piece has; a use
// of N takes N.
TEST_F(ItemsKeptTest, BoughtArmourIsWornAndAUseOfNTakesN) {
    std::vector<long long> bought;
    for (int slot : {75, 72, 75}) {
        const json answer = rpc("buySystemItemClient",
                                json::parse(R"([null, {"shopSlotId": )" + std::to_string(slot) +
                                            R"(, "buyNum": 1, "bagCurrency": {"gold": "coin", "silver": "coin"}}])"));
        ASSERT_EQ(answer["result"].value("ok", false), true) << answer.dump();
    }
    const json held = inventory()["items"];
    for (const json& i : held) {
        const std::string name = i.value("name", "");
        if (name != "Elmo de Couro" && name != "Escudo de Madeira") continue;
        EXPECT_EQ(i.value("templateType", ""), "18") << i.dump();
        EXPECT_EQ(i.value("position", 0), name == "Elmo de Couro" ? 1 : 7) << i.dump();
        EXPECT_EQ(i.value("stackNum", 0), 1) << i.dump();
        bought.push_back(i.value("instanceId", 0LL));
    }
    ASSERT_EQ(bought.size(), 3u);
    for (long long id : {7001, 7002, 7003, 7004})
        EXPECT_EQ(std::count(bought.begin(), bought.end(), id), 0) << id << " is worn and bought at once";
    const json worn = rpc("equipOn", json::array({bought[0]}));
    EXPECT_EQ(worn["result"].value("ok", false), true) << worn.dump();
    EXPECT_EQ(places()[bought[0]].rfind("worn ", 0), 0u) << places()[bought[0]];
    EXPECT_EQ(places()[7001].rfind("bag ", 0), 0u) << "the helmet worn before went nowhere";

    const json used = rpc("useMultiItem", json::parse(R"([null, {"instanceId": 5001, "recoverTarget": "char", "num": 5}])"));
    EXPECT_EQ(used["result"].value("ok", false), true) << used.dump();
    const json left = inventory()["items"];
    for (const json& i : left)
        if (i.value("instanceId", 0) == 5001) EXPECT_EQ(i.value("stackNum", 0), 7) << i.dump();
}

// A piece bought with every open cell taken is kept, on a cell past them,
// not paid for and lost.
TEST_F(ItemsKeptTest, APieceBoughtWithTheBagFullIsKept) {
    Row full{"", "", "[]", true, {}};
    full.fullBag = true;
    fresh(full);
    const json answer = rpc("buySystemItemClient",
                            json::parse(R"([null, {"shopSlotId": 75, "buyNum": 1, "bagCurrency": {"gold": "coin", "silver": "coin"}}])"));
    ASSERT_EQ(answer["result"].value("ok", false), true) << answer.dump();
    const json inv = inventory();
    const int pastOpen = inv.value("firstSlotId", 2101) + inv.value("openSlotCapacity", 0);
    int found = 0;
    for (const json& i : inv["items"])
        if (i.value("name", "") == "Elmo de Couro") found = i.value("slotId", 0);
    EXPECT_GE(found, pastOpen) << "the helmet bought is not in the bag";
}

}  // namespace
}  // namespace qz::test
