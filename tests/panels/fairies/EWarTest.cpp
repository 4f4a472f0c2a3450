// The fairy war panel: its number readers, the sprite lists and the sprite
// shown, its clicks and upgrade calls, the answers and the war push, and the
// markup of both pages with their buff lines, totals, stars and costs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/fairies/EWar.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class EWarTest : public PanelFixture<EWar> {
protected:
    EWarTest() : PanelFixture("e-war") {}
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
        // A second of the clock past entering; the checks read state and
        // markup, so these frames are not drawn.
        for (int i = 0; i < 4; ++i) stepUndrawn(0.25);
    }
    EWar& openWith(const json& doc) {
        EXPECT_TRUE(game->openSysPanel("e-war"));
        EWar* p = panel();
        if (!p) throw std::runtime_error("no fairy war panel");
        view();
        result("getSpWarData", true, doc);
        return *p;
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
};

json sprite(int slot, const char* name, double level, json buffs = json::array()) {
    return {{"slot", slot}, {"id", 900 + slot}, {"name", name}, {"level", level}, {"buffList", std::move(buffs)}};
}

TEST(EWarText, ReadersNamesAndValues) {
    const struct {
        json entry;
        int slot;
    } slots[] = {{json{{"slot", 3}}, 3}, {json{{"claIndex", "4x"}}, 4}, {json{{"slot", nullptr}, {"_claIndex", 5}}, 5},
                 {json{{"slot", ""}}, 9}, {json{{"slot", true}}, 1}, {json("x"), 9}, {json{{"id", 7}}, 9}};
    for (const auto& c : slots) EXPECT_EQ(spriteSlot(c.entry, 9), c.slot) << c.entry.dump();

    const struct {
        json entry;
        int slot;
        const char* name;
    } names[] = {{json{{"name", "War Sprite 2"}}, 2, "Eva da Geada"}, {json{{"name", "War Sprite 9"}}, 9, "War Sprite 9"},
                 {json{{"wspName", "Brisa"}}, 2, "Brisa"},            {json::object(), 8, "Lei do Tempo"},
                 {json{{"name", "Eco"}}, 3, "Eco"}};
    for (const auto& c : names) EXPECT_EQ(spriteName(c.entry, c.slot), c.name) << c.entry.dump();

    const struct {
        int type;
        double value;
        const char* text;
    } values[] = {{13, 1500, "+0.15"}, {59, 250, "+2.5%"}, {1, 1000, "+1000"}, {1, -3, "+-3"}, {99, 2.6, "+3"}, {61, 12345, "+1.2345"}};
    for (const auto& c : values) EXPECT_EQ(buffValueText(c.type, c.value), c.text) << c.type << " " << c.value;

    EXPECT_EQ(buffSum(json{{"1", 10}, {"13", 2.5}, {"4", "7"}}, {1, 13, 4}), 12.5);
    EXPECT_EQ(buffSum(json::parse(R"([{"propId":1,"val":3},{"type":1,"amount":4},{"key":2,"v":9},5])"), {1}), 7);
    EXPECT_EQ(buffSum(json("x"), {1}), 0);
    // The totals read the records the buff lines show.
    EXPECT_EQ(buffSum(json::parse(R"([{"propType":13,"value":1500},{"propType":1,"value":2}])"), {13}), 1500);
}

TEST_F(EWarTest, ListsSelectionStepsAndUpgrades) {
    // Without data: "kind" selects slot 1, nothing steps or upgrades.
    EWar& p = openWith(json::object());
    act("kind", "war");
    EXPECT_EQ(p.selectedSlot, 1);
    act("nav", "1");
    act("level");
    act("gold");
    EXPECT_TRUE(calls("addWarSprite").empty());
    EXPECT_TRUE(calls("addWarSpriteGold").empty());
    act("slot", "4");
    EXPECT_EQ(p.selectedSlot, 4);

    // "battleList" empty: "battleData" stands in; sorted by slot (then id, then 0).
    json doc = {{"battleList", json::array()},
                {"battleData", json::array({sprite(3, "C", 1), sprite(1, "A", 1), "{\"id\": 7, \"name\": \"T\"}", 5,
                                            json{{"name", "Z"}}})},
                {"warList", json::array({sprite(2, "W2", 1), sprite(1, "W1", 1, json::array()), sprite(3, "W3", 1)})},
                {"warData", json::array({sprite(9, "X", 1)})},
                {"warSprite", 903}};
    doc["warList"][0]["selected"] = true;
    result("getSpWarData", true, doc);
    std::vector<std::string> order;
    for (const json& e : p.spriteList(false)) order.push_back(e.value("name", ""));
    EXPECT_EQ(order, std::vector<std::string>({"Z", "A", "C", "T"}));
    EXPECT_EQ(p.spriteList(true).size(), 3u);
    // Slot 4 matches nothing: the active sprite (id 903) is shown and the slot corrected.
    EXPECT_EQ(p.selectedSprite(p.spriteList(true))["name"], "W3");
    EXPECT_EQ(p.selectedSlot, 3);
    // A matching slot stays even though another entry is "selected".
    act("slot", "1");
    EXPECT_EQ(p.selectedSprite(p.spriteList(true))["name"], "W1");
    // Stepping wraps at both ends.
    act("nav", "-1");
    EXPECT_EQ(p.selectedSlot, 3);
    act("nav", "1");
    EXPECT_EQ(p.selectedSlot, 1);
    act("nav", "2");
    EXPECT_EQ(p.selectedSlot, 3);
    act("level");
    EXPECT_EQ(calls("addWarSprite"), std::vector<json>({json::array({nullptr, 3})}));
    // Without an active sprite, "selected" and then the first entry are chosen.
    doc.erase("warSprite");
    result("addWarSprite", true, json{{"flag", true}});
    result("getSpWarData", true, doc);
    act("slot", "8");
    EXPECT_EQ(p.selectedSprite(p.spriteList(true))["name"], "W2");
    doc["warList"][0].erase("selected");
    result("getSpWarData", true, doc);
    act("slot", "8");
    EXPECT_EQ(p.selectedSprite(p.spriteList(true))["name"], "W1");
    act("kind", "battle");
    act("gold");
    EXPECT_EQ(calls("addBattleSpriteGold"), std::vector<json>({json::array({nullptr, 1})}));
}

TEST_F(EWarTest, AnswersAndPushesAdoptOnlyWhatCarriesData) {
    EWar& p = openWith(json{{"battleList", json::array({sprite(1, "A", 2)})}});
    const std::size_t asked = calls("getSpWarData").size();
    const struct {
        bool ok;
        json reply;
        const char* said;
    } cases[] = {{false, json{{"message", "x"}}, "x"},
                 {false, json::object(), "Servidor recusou a evolucao."},
                 {true, json(false), "Servidor recusou a evolucao."},
                 {true, json(true), ""},
                 {true, json{{"flag", true}}, ""}};
    int n = 0;
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        result("addBattleSprite", c.ok, c.reply);
        EXPECT_EQ(toast(), c.said) << c.reply.dump();
        EXPECT_EQ(calls("getSpWarData").size(), asked + ++n);
    }
    // None of those carried the lists: the document stays.
    EXPECT_EQ(p.spriteList(false).size(), 1u);
    // A failed read, an empty push or a non-object changes nothing; the last element of a push counts.
    result("getSpWarData", false, json{{"battleList", json::array()}});
    push("onGetWarInfo", json::array());
    push("onGetWarInfo", json::object());
    push("onGetWarInfo", json::array({json{{"x", 1}}, "nada"}));
    EXPECT_EQ(p.spriteList(false).size(), 1u);
    push("onGetWarInfo", json::array({json{{"x", 1}}, json{{"battleList", json::array({sprite(1, "A", 2), sprite(2, "B", 1)})}}}));
    EXPECT_EQ(p.spriteList(false).size(), 2u);
    act("source");
    EXPECT_EQ(toast().rfind("Fonte — Gema da Coragem: 1. Vitória em Boss", 0), 0u) << toast();
}

// Buff kinds at the edge of their type (1e308, -1e308) are kinds no table
// knows: the page draws the rest, and the next level's value of a known kind
// still finds its row.
TEST_F(EWarTest, BuffKindsAtTheEdgeOfTheirTypeAreUnknownKinds) {
    openWith(json::object());
    json battle = sprite(1, "Azul", 3, json::parse(R"([{"propType":1e308,"value":7},{"propType":1,"value":1000}])"));
    battle["nextBuffList"] = json::parse(R"([{"type":1e308,"num":5},{"type":-1e308,"num":6},{"type":1,"num":1200}])");
    result("getSpWarData", true, json{{"battleList", {battle}}, {"warList", json::array()}, {"wisdonCrystal", 40}});
    EXPECT_TRUE(has("(Next: +1200)")) << dyn();
    EXPECT_TRUE(has(">Prop 2147483647<")) << dyn();
}

TEST_F(EWarTest, PagesShowBuffsTotalsStarsAndCosts) {
    EWar& p = openWith(json::object());
    EXPECT_TRUE(has("E.Guerra ainda nao sincronizado."));
    EXPECT_TRUE(has(">0/0<"));
    EXPECT_FALSE(has("data-act=\"level\""));
    EXPECT_TRUE(has("data-act=\"refresh\""));

    json battle = sprite(1, "Azul", 3, json::parse(R"([{"propType":13,"value":1500},{"propType":1,"value":1000},
        {"propType":5,"value":9},{"propType":99,"value":4},{"propType":59,"value":250}])"));
    battle["nextBuffList"] = json::parse(R"([{"type":1,"num":1200}])");
    json war = sprite(1, "War Sprite 1", 3.5, json::parse(R"([{"propType":13,"value":2000},{"propType":1,"value":500}])"));
    json lone = sprite(5, "Só", 12, json::parse(R"([{"propType":1,"value":9000}])"));
    result("getSpWarData", true, json{{"battleList", {battle}}, {"warList", {war, lone}}, {"wisdonCrystal", 40}});
    EXPECT_TRUE(has("Crit:</b> +0.18<"));          // 1500 x 1.2
    EXPECT_TRUE(has("Vida:</b> +1050<"));          // 1000 x 1.05; the slot-5 war sprite has no battle sprite
    EXPECT_TRUE(has("Red. Final Dano Físico:</b> +2.5%<"));
    EXPECT_TRUE(has("Anti-Crit:</b> +0<"));
    EXPECT_TRUE(has("(Next: +1200)"));
    EXPECT_TRUE(has(">(MAX)<"));
    EXPECT_TRUE(has(">Prop 99<"));
    EXPECT_FALSE(has("Prop 5"));
    EXPECT_TRUE(has("Precisa de 350 Gema da Coragem"));
    EXPECT_TRUE(has("Gema da Coragem:40"));
    EXPECT_TRUE(has("web/ewa.png"));
    EXPECT_TRUE(has(">1/1<"));
    // The war page: the placeholder name of slot 1, stars by the rounded level.
    act("kind", "war");
    EXPECT_TRUE(has("web/ewb.png"));
    EXPECT_TRUE(has(">Floresta Crepuscular<"));
    const auto lit = [&] {
        std::size_t n = 0;
        const std::string d = dyn();
        for (std::size_t at = d.find("ewb-star-on.png"); at != std::string::npos; at = d.find("ewb-star-on.png", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(lit(), 4u);
    act("nav", "1");
    EXPECT_EQ(p.selectedSlot, 5);
    EXPECT_EQ(lit(), 10u);
    EXPECT_TRUE(has(">2/2<"));
    EXPECT_TRUE(has("Precisa de 350 Joias"));
    EXPECT_TRUE(has("web/ewb-li-on.png"));
}

}  // namespace
}  // namespace qz::test
