// Item use: what each kind of item sends, asks or refuses, driven through
// the inventory and pet pushes as the service sends them; the calls are read
// back from the fake service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "net/NetEvent.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Pushes put items and pets into a game that is connected to a fake service; bagUse or useBagItem
// then acts on them. The outcome is read from the calls the service received, the toast, the open
// dialog or the modal question.
class ItemUseTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must come before makeGame, which takes its address from the service. A failure here also
        // keeps the test body from running.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->setScreenState(kScreenMap);  // the bag shows only in the map
    }
    void push(const std::string& name, const json& data) { game->handleEvent(NetEvent{name, data}); }
    // The push carries the whole item list, so an item left out of a later one is gone from the
    // bag.
    void bagWith(const json& items) { push("qz:inventory", json{{"inventory", {{"items", items}}}}); }
    // Ids count up from 500, so the second pet is 501.
    void pets(int count, int places) {
        json list = json::array();
        for (int i = 0; i < count; ++i) list.push_back({{"id", 500 + i}, {"name", "Pet"}});
        push("onInitViewPetMngP", json::array({{{"list", list}}}));
        if (places > 0) push("onInitPetSolt", json::array({{{"openNum", places}}}));
    }
    // The calls other than the marker, by method.
    std::vector<json> calls() {
        std::vector<json> out;
        for (json& b : test::rpcsUpToMarker(*game, service)) {
            const std::string method = b.value("method", "");
            // Pet list requests are left out as well, so that the tests can compare exact counts
            // of calls. The method was copied above, which lets the call itself be moved.
            if (method != "marcador" && method != "initViewPetMngP") out.push_back(std::move(b));
        }
        return out;
    }
    std::string toast() const { return game->hud->toastText; }

    test::FakeService service;
};

struct UseCase {
    const char* name;
    // Needs an instanceId, which the test reads to know what to use.
    json item;
    // Passed to bagUse as the target: true for the pet, false for the character.
    bool onPet;
    int pets;               // pets in the list (none pushed when -1)
    const char* method;     // expected call, or "" for none
    json args;              // expected arguments (checked when not null)
    const char* toastPart;  // expected toast piece, or ""
    std::int64_t picked = 0;  // the pet picked in the pet window first (0: none)
};

// Equipment goes to the character whatever the target says, and pet equipment goes to a pet even
// with the target false. Plain items follow the target, and a pet takes only food meant for it.
TEST_F(ItemUseTest, EachKindOfItemSendsItsCall) {
    const json sword = {{"instanceId", 11}, {"templateType", "18"}, {"name", "Espada"}};
    // A nullptr for args becomes a JSON null, which turns the argument check off. Inside
    // json::array a nullptr is a real argument, the null the calls send first. Nested braces made
    // up of key and value pairs become an object.
    const std::vector<UseCase> cases = {
        {"equipment equips on the character", sword, false, -1, "equipOn", json::array({11}), ""},
        {"equipment ignores the pet target", sword, true, -1, "equipOn", json::array({11}), ""},
        {"pet equipment without a pet", {{"instanceId", 12}, {"kind", 9}}, false, 0, "", nullptr,
         "Abra o painel do Mascote e selecione um mascote para equipar."},
        {"pet equipment goes on the first pet", {{"instanceId", 12}, {"kind", 9}}, false, 2, "petEquipOn",
         json::array({nullptr, 500, 12}), ""},
        {"pet equipment goes on the pet picked in the pet window", {{"instanceId", 12}, {"kind", 9}}, false, 2,
         "petEquipOn", json::array({nullptr, 501, 12}), "", 501},
        {"plain use", {{"instanceId", 13}, {"name", "Erva"}}, false, -1, "useItem",
         json::array({nullptr, {{"instanceId", 13}, {"recoverTarget", "char"}}}), ""},
        {"not for pets", {{"instanceId", 14}, {"name", "Erva"}}, true, -1, "", nullptr,
         "Este item nao pode ser usado no mascote."},
        {"pet food on the pet", {{"instanceId", 15}, {"name", "Racao de mascote"}}, true, -1, "useItem",
         json::array({nullptr, {{"instanceId", 15}, {"recoverTarget", "pet"}}}), ""},
        {"a stack used from the closed bag is used once", {{"instanceId", 16}, {"name", "Erva"}, {"stackNum", 8}},
         false, -1, "useItem", json::array({nullptr, {{"instanceId", 16}, {"recoverTarget", "char"}}}), ""},
        {"an unknown item does nothing", {{"instanceId", 17}}, false, -1, "", nullptr, ""},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeGame(service.baseUrl());
        game->setScreenState(kScreenMap);  // the bag shows only in the map
        service.control(R"({"op": "game-reset"})");
        const std::int64_t id = c.item["instanceId"].get<std::int64_t>();
        // Item 17 is swapped for 99, so the bag does not hold the id that is used.
        bagWith(json::array({id == 17 ? json{{"instanceId", 99}} : c.item}));
        // A count of 0 still pushes an empty list, which differs from -1, where the game hears
        // nothing about pets.
        if (c.pets >= 0) pets(c.pets, 6);
        if (c.picked) game->petAction("pick", std::to_string(c.picked));
        game->bagUse(id, c.onPet);
        const std::vector<json> sent = calls();
        if (*c.method) {
            // Has to stop the test when the count is wrong, since sent[0] is read next.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]["method"], c.method);
            if (!c.args.is_null()) {
                EXPECT_EQ(sent[0]["args"], c.args);
            }
            EXPECT_FALSE(sent[0]["args"].dump().find("\"num\"") != std::string::npos) << "a single use has no num";
        } else {
            EXPECT_TRUE(sent.empty()) << sent.size();
        }
        if (*c.toastPart) {
            EXPECT_EQ(toast(), c.toastPart);
        }
    }
}

// What an equip change puts back into the bag was the player's already: the
// inventory that follows the change does not fly it in as a gain, where the
// one that follows a plain use flies in what the use gave.
TEST_F(ItemUseTest, WhatAnEquipPutsBackDoesNotFlyIn) {
    const struct {
        const char* name;
        json item;
        bool flies;
    } cases[] = {
        {"equipment", {{"instanceId", 11}, {"templateType", "18"}, {"name", "Espada"}}, false},
        {"pet equipment", {{"instanceId", 12}, {"kind", 9}}, false},
        {"a plain use", {{"instanceId", 13}, {"name", "Erva"}}, true},
    };
    // The one item that is new in the second inventory, so whatever flies in must come from it.
    const json back = {{"instanceId", 20}, {"templateId", 30020}, {"name", "Elmo Velho"}, {"iconPath", "img/elmo.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeGame(service.baseUrl());
        game->setScreenState(kScreenMap);
        service.control(R"({"op": "game-reset"})");
        bagWith(json::array({c.item}));
        pets(1, 6);
        game->bagUse(c.item["instanceId"].get<std::int64_t>(), false);
        // Reading the calls first makes sure the use has gone out before the inventory that
        // answers it is pushed.
        ASSERT_EQ(calls().size(), 1u) << "the use was sent";
        bagWith(json::array({c.item, back}));
        EXPECT_EQ(!game->inventoryState->flyActive.empty(), c.flies);
    }
}

// A stack asks for an amount only with the bag open, and some templates skip the question. With 3
// pets in 6 places, 3 are free, and at 2 pets per use the most is 3 / 2 = 1 despite a stack of 10.
// With 5 pets only 1 place is free, so the use is refused with a toast.
TEST_F(ItemUseTest, StacksInTheOpenBagAskForAQuantity) {
    struct Case {
        const char* name;
        json item;
        int pets, places;
        // Dialog 7 is the quantity question and 0 means none; max and qty are compared only for 7.
        // Template 5400 starts at its full stack of 7, template 100 at 1.
        int dialog, max, qty;
        const char* toastPart;
    };
    const std::vector<Case> cases = {
        {"whole-stack template", {{"templateId", 5400}, {"stackNum", 7}}, -1, 0, 7, 7, 7, ""},
        {"other template starts at one", {{"templateId", 100}, {"stackNum", 7}}, -1, 0, 7, 7, 1, ""},
        {"pets per use limit", {{"templateId", 100}, {"stackNum", 10}, {"petsPerUse", 2}}, 3, 6, 7, 1, 1, ""},
        {"no free pet places", {{"templateId", 100}, {"stackNum", 10}, {"petsPerUse", 2}}, 5, 6, 0, 1, 1,
         "Vagas insuficientes na aba Mascote: 1 livre(s), este pacote precisa de 2."},
        {"transfer scrolls are used once", {{"templateId", 711}, {"stackNum", 5}}, -1, 0, 0, 1, 1, ""},
        {"templates used one at a time", {{"templateId", 1302}, {"stackNum", 5}}, -1, 0, 0, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeGame(service.baseUrl());
        game->setScreenState(kScreenMap);  // the bag shows only in the map
        service.control(R"({"op": "game-reset"})");
        json item = c.item;
        item["instanceId"] = 40;
        item["name"] = "Caixa";
        bagWith(json::array({item}));
        if (c.pets >= 0) pets(c.pets, c.places);
        game->openBag();
        game->bagUse(40, false);
        const InventoryState& bag = *game->inventoryState;
        EXPECT_EQ(bag.bagDialog, c.dialog);
        if (c.dialog == 7) {
            EXPECT_EQ(bag.bagDialogItem, 40);
            EXPECT_EQ(bag.bagDialogMax, c.max);
            EXPECT_EQ(bag.bagDialogQty, c.qty);
        }
        if (*c.toastPart) {
            EXPECT_EQ(toast(), c.toastPart);
        }
        const std::vector<json> sent = calls();
        std::size_t uses = 0;
        // Counted by method, so other calls the game makes meanwhile do not matter.
        for (const json& b : sent) uses += b["method"] == "useItem" ? 1 : 0;
        // A call is due only when neither a question nor a refusal came up; an open question has
        // sent nothing yet.
        EXPECT_EQ(uses, c.dialog == 0 && !*c.toastPart ? 1u : 0u);
    }
}

TEST_F(ItemUseTest, ConfirmedTemplatesAskFirst) {
    bagWith(json::array({{{"instanceId", 60}, {"templateId", 2844}, {"name", "Pocao do sexo"}}}));
    game->bagUse(60, false);
    EXPECT_NE(test::modalMessage(*game).find("Tem certeza de que deseja converter sexo？"), std::string::npos)
        << test::modalMessage(*game);
    ASSERT_TRUE(test::clickModal(*game, "outside"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(calls().empty()) << "a click outside sends nothing";

    // A cancelled question leaves nothing behind: the same use asks again and this time goes out.
    game->bagUse(60, false);
    ASSERT_TRUE(test::clickModal(*game, "ok"));
    EXPECT_FALSE(game->isModalOpen());
    const std::vector<json> sent = calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "useItem");
    EXPECT_EQ(sent[0]["args"][1]["instanceId"], 60);

    // Gone by the time of the answer: nothing is sent.
    service.control(R"({"op": "game-reset"})");
    // The bag is emptied while the question is open, so the item has to be looked up again at the
    // answer and not only when asking.
    game->bagUse(60, false);
    bagWith(json::array());
    ASSERT_TRUE(test::clickModal(*game, "ok"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(ItemUseTest, ExtraKeysOfTheCallerStay) {
    bagWith(json::array({{{"instanceId", 70}, {"name", "Bau"}}}));
    // The caller's instanceId of 1 must lose against the 70 being used, while choiceIndex passes
    // through and recoverTarget is filled in as char.
    game->useBagItem(70, json{{"choiceIndex", 3}, {"instanceId", 1}});
    const std::vector<json> sent = calls();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["args"], json::array({nullptr, {{"choiceIndex", 3}, {"instanceId", 70}, {"recoverTarget", "char"}}}));
}

}  // namespace
}  // namespace qz
