// The bond panel base through the brotherhood panel on the real "bonds.rml":
// the frame, the tab bar and its clicks, the panel data and quest lists as
// results and pushes bring them, the quest tab's states, the bag counts that
// redraw the panel, and the shop tab.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "market/MarketState.h"
#include "social/bond/BondFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Helpers that read the drawn document. They accept a missing panel, document or element, so that
// a failed lookup shows up as a failed comparison instead of a crash. The tests look elements up
// again after each step(), since a redraw may replace them.
class BondPanelTest : public BondTest {
protected:
    // Gives an empty list when there is no document; callers assert the size before they index
    // into it.
    std::vector<Rml::Element*> all(const std::string& selector) {
        std::vector<Rml::Element*> list;
        if (panel && panel->document) panel->document->QuerySelectorAll(list, selector);
        return list;
    }
    Rml::Element* one(const std::string& selector) {
        return panel && panel->document ? panel->document->QuerySelector(selector) : nullptr;
    }
    // "<nenhum>" stands for a missing element, while an element without the attribute gives an
    // empty string, so the two failures read differently.
    static std::string attr(Rml::Element* e, const char* name) {
        return e ? e->GetAttribute(name, std::string()) : std::string("<nenhum>");
    }
    // This is the inner markup, not plain text: child tags and escaped characters would appear in
    // it.
    static std::string text(Rml::Element* e) { return e ? e->GetInnerRML() : std::string("<nenhum>"); }
    // The element whose box starts at (x, y).
    Rml::Element* at(float x, float y) {
        // The position is written with two decimals, as the markup builders write it: at(276.67f,
        // 204) looks for "left:276.67dp; top:204.00dp;". Only the start of the style is compared,
        // so size and extra style do not matter, and the first of several boxes at one corner
        // wins.
        char box[64];
        std::snprintf(box, sizeof box, "left:%.2fdp; top:%.2fdp;", x, y);
        for (Rml::Element* e : all("#dyn div"))
            if (attr(e, "style").rfind(box, 0) == 0) return e;
        return nullptr;
    }
    // The lists travel as the single argument of the push, hence the array around them.
    void quests(const json& lists) { push("onQuestGuideSync", json::array({lists})); }
};

// Checks the first drawing, before any data has arrived: the background frame, the tab bar with
// the first tab marked, the panel body and a close button.
TEST_F(BondPanelTest, OpensWithItsFrameAndTheThreeTabs) {
    open();
    step();
    Rml::Element* bg = panel->document->GetElementById("bg");
    ASSERT_NE(bg, nullptr);
    const std::string decorator = bg->GetLocalProperty("decorator");
    EXPECT_NE(decorator.find("web/mframe-brother.png"), std::string::npos) << decorator;

    const std::vector<Rml::Element*> tabs = all(".mtab");
    ASSERT_EQ(tabs.size(), 3u);
    const char* labels[] = {"Missão", "Loja", "Juramento"};
    // The widths fit 28 plus 7.2 for each letter, with a gap of 6 between tabs: "Loja" gives 28 +
    // 4 * 7.2 = 56.80, and 89.20 + 56.80 + 6 = 152.00 is where the third tab starts. "Missão"
    // counts as six letters although its UTF-8 form has seven bytes; counting bytes would give
    // 78.40.
    const char* styles[] = {"left:12.00dp; width:71.20dp;", "left:89.20dp; width:56.80dp;",
                            "left:152.00dp; width:92.80dp;"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text(tabs[i]), labels[i]);
        EXPECT_EQ(attr(tabs[i], "style"), styles[i]);
        EXPECT_EQ(attr(tabs[i], "data-act"), "tab");
        EXPECT_EQ(attr(tabs[i], "data-id"), std::to_string(i));
        EXPECT_EQ(tabs[i]->IsClassSet("on"), i == 0) << i;
    }
    EXPECT_NE(one(".panel"), nullptr);
    EXPECT_EQ(attr(one(".panel"), "style"), "left:12.00dp; top:62.00dp; width:736.00dp; height:406.00dp;");
    EXPECT_NE(one("[data-act=close]"), nullptr);
}

// Real tabs carry only the ids 0 to 2, so the odd ids are sent through clickAct's temporary
// element.
TEST_F(BondPanelTest, TabIdsPickTheBodyAndClosingKeepsTheTab) {
    open();
    step();
    struct Row {
        const char* id;
        const char* marker;  // a text only that body shows
        int on;              // the tab marked, -1 none
    };
    // The id is read as a leading number: "abc" gives 0 and "1x" gives 1. 0 shows the quest and 1
    // the shop; the other numbers tried here, 7 and -1 included, show the oath body. Those two
    // match no tab, so none is marked.
    const std::vector<Row> rows = {
        {"1", "Loja de Jinlan Xingze", 1}, {"abc", "O Juramento de Jinlan", 0}, {"2", "Jurar irmandade", 2},
        {"7", "Jurar irmandade", -1},      {"-1", "Jurar irmandade", -1},     {"0", "Itens exigidos", 0},
        {"1x", "Abrir loja", 1},
    };
    for (const Row& r : rows) {
        clickAct("tab", r.id);
        step();
        EXPECT_TRUE(has(r.marker)) << r.id;
        const std::vector<Rml::Element*> tabs = all(".mtab");
        ASSERT_EQ(tabs.size(), 3u);
        // With on at -1 the comparison is false for each index, which demands that no tab is
        // marked.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tabs[i]->IsClassSet("on"), i == r.on) << r.id << " tab " << i;
    }

    // The tab bar's own clicks, then a close and a reopen on the shop tab.
    show({{"questDone", true}});
    // click() needs an element that is really drawn, so each click is followed by a step before
    // the next lookup.
    ASSERT_TRUE(click("tab", "2"));
    step();
    EXPECT_TRUE(has("Membros do grupo"));
    ASSERT_TRUE(click("tab", "1"));
    step();
    ASSERT_TRUE(click("close"));
    step();
    // Closing only clears the open flag; the panel object stays, which is why the pointer can
    // still be read and why the tab and data survive.
    EXPECT_FALSE(panel->open);
    open();
    // Checked before a step on purpose: opening must draw the body itself and not leave it for the
    // next frame.
    EXPECT_TRUE(has("Na bolsa: 0")) << "the shop tab again, at once";
    step();
    EXPECT_TRUE(has("Abrir loja"));
    ASSERT_TRUE(click("tab", "0"));
    step();
    EXPECT_TRUE(has("Concluída")) << "the data of the last opening stays";
}

// Level 35 lies above the default minimum of 30 and below 40 and 50, so the pill reveals which
// data the panel holds. Its wording stays "Requer nível 30" for the higher minimums too.
TEST_F(BondPanelTest, DataChangesOnlyByAGoodInitResultOrThePanelPush) {
    open();
    enterAtLevel(35);
    step();
    ASSERT_TRUE(has("Fale com o NPC"));
    struct Row {
        const char* what;
        std::string name;  // result method, or push name
        bool isPush;
        bool ok;
        json value;
        const char* pill;
    };
    // The rows build on each other: an ignored value must leave the pill of the row before. An
    // empty init result is ignored, otherwise the default minimum would bring back "Fale com o
    // NPC". The last push replaces the data instead of merging into it, because a surviving
    // questDone would still read "Concluída".
    const std::vector<Row> rows = {
        {"wrapped result", "initBrotherhood", false, true, {{"_result", {{"minLevel", 40}}}}, "Requer nível 30"},
        {"empty object", "initBrotherhood", false, true, json::object(), "Requer nível 30"},
        {"failed", "initBrotherhood", false, false, {{"questDone", true}}, "Requer nível 30"},
        {"a text", "initBrotherhood", false, true, "pronto", "Requer nível 30"},
        {"one-object array", "initBrotherhood", false, true, json::array({{{"minLevel", 30}}}), "Fale com o NPC"},
        {"push in an array", "onBrotherhoodPanel", true, true, json::array({{{"questDone", true}}}), "Concluída"},
        {"push of nothing", "onBrotherhoodPanel", true, true, json::array(), "Concluída"},
        {"push of a text", "onBrotherhoodPanel", true, true, json::array({"x"}), "Concluída"},
        {"push of a number", "onBrotherhoodPanel", true, true, 7, "Concluída"},
        {"plain push", "onBrotherhoodPanel", true, true, {{"minLevel", 50}}, "Requer nível 30"},
    };
    for (const Row& r : rows) {
        if (r.isPush)
            push(r.name, r.value);
        else
            result(r.name, r.ok, r.value);
        step();
        EXPECT_EQ(text(one(".pill")), r.pill) << r.what;
    }
    // The pill does not show the minimum, so this line proves that the 50 of the last push
    // arrived.
    EXPECT_TRUE(has("nível mínimo 50  ·  #99011"));
    // The quest pushes follow the same rule, and a broken one leaves the lists.
    quests({{"accepted", json::array({{{"qid", 99011}, {"state", 103}}})}});
    step();
    EXPECT_EQ(text(one(".pill")), "Em andamento");
    // Neither a text nor an array inside the arguments is an object with lists, so both are
    // dropped and the running quest stays.
    push("onManuallyShowQuestPanel", json::array({"lista"}));
    push("onQuestGuideSync", json::array({json::array({1, 2})}));
    step();
    EXPECT_EQ(text(one(".pill")), "Em andamento");
    // An empty object does count as lists. It removes the accepted entry, and with no entry left
    // the level decides again.
    push("onManuallyShowQuestPanel", json::array({json::object()}));
    step();
    EXPECT_EQ(text(one(".pill")), "Requer nível 30") << "no entry now, level 35 under the minimum 50";
}

// Covers the order of the decision: a finished quest first, then the quest's entry in the lists,
// and the player's level only when there is no entry.
TEST_F(BondPanelTest, QuestStatesChooseThePillTheHintAndTheMainButton) {
    open();
    step();
    struct Row {
        const char* what;
        json data, quest;
        int level;
        json items;
        const char* pill;
        const char* pillClass;
        const char* status;
        const char* button;  // label of the main button, empty for none
        const char* act;
        const char* id;
        bool off;
    };
    // Entries without a quantity count as one each, which is enough for both required items.
    const json both = json::array({{{"templateId", 99203}}, {{"templateId", 99204}}});
    const json none = json::array();
    const json accepted104 = {{"accepted", json::array({{{"qid", 99011}, {"state", 104}}})}};
    const json accepted103 = {{"accepted", json::array({{{"qid", 99011}, {"state", 103}}})}};
    // Ready (104 or 3) offers the hand-in without looking at the bag, while running (103) needs
    // both items and otherwise shows a greyed button leading to the shop tab. State 101 locks the
    // quest even at level 40. The minimum is inclusive: 29 is locked, 30 is not. The qid matches
    // as number or text, and lists may be arrays or keyed objects, with junk entries skipped.
    const std::vector<Row> rows = {
        {"ready whatever the bag", json::object(), accepted104, 40, none, "Pronta para entregar", "ok",
         "Tudo pronto! Entregue os itens para concluir.", "Entregar", "qfinish", "", false},
        {"state 3 counts as ready", json::object(), {{"accepted", json::array({{{"qid", 99011}, {"state", 3}}})}}, 40,
         none, "Pronta para entregar", "ok", "Tudo pronto!", "Entregar", "qfinish", "", false},
        {"running, items missing", json::object(), accepted103, 40, json::array({{{"templateId", 99203}}}),
         "Em andamento", "gold", "Compre o incenso e o vinho na aba Loja", "Faltam itens", "tab", "1", true},
        {"running, items held", json::object(), accepted103, 40, both, "Em andamento", "gold", "Compre o incenso",
         "Entregar", "qfinish", "", false},
        {"available", json::object(), {{"available", json::array({{{"qid", "99011"}, {"state", 102}}})}}, 40, none,
         "Disponível", "gold", "Aceite a missão", "Aceitar missão", "qtake", "", false},
        {"available but locked", json::object(), {{"available", json::array({{{"qid", 99011}, {"state", 101}}})}}, 40,
         none, "Requer nível 30", "no", "Chegue ao nível 30", "", "", "", false},
        {"no entry, level 29", json::object(), json::object(), 29, none, "Requer nível 30", "no", "Chegue ao nível 30",
         "", "", "", false},
        {"no entry, level 30", json::object(), json::object(), 30, none, "Fale com o NPC", "gold",
         "Fale com Jinlan Xingze para começar.", "", "", "", false},
        {"minimum 40 at level 35", {{"minLevel", 40}}, json::object(), 35, none, "Requer nível 30", "no",
         "Chegue ao nível 30", "", "", "", false},
        {"another quest is ignored", json::object(), {{"accepted", json::array({{{"qid", 8101}, {"state", 104}}})}},
         30, none, "Fale com o NPC", "gold", "Fale com Jinlan", "", "", "", false},
        {"lists keyed by anything", json::object(),
         {{"accepted", {{"a", 5}, {"b", {{"qid", 1}}}, {"c", {{"qid", 99011}, {"state", 104}}}}}}, 30, none,
         "Pronta para entregar", "ok", "Tudo pronto!", "Entregar", "qfinish", "", false},
        {"done wins over the lists", {{"questDone", true}}, accepted103, 10, none, "Concluída", "ok",
         "Missão concluída. Siga para a aba Juramento.", "Ir para Juramento", "tab", "2", false},
        {"lists of another shape", json::object(), {{"accepted", "x"}, {"available", 3}}, 30, none, "Fale com o NPC",
         "gold", "Fale com Jinlan", "", "", "", false},
    };
    // Each row sets level, panel data, quest lists and bag anew, so nothing carries over from the
    // row before. Entering comes first because it closes the windows and opens the panel again.
    for (const Row& r : rows) {
        enterAtLevel(r.level);
        push("onBrotherhoodPanel", json::array({r.data}));  // an empty object replaces too
        // A row without quest lists sends an empty accepted list, which clears the entry the
        // previous row left behind.
        push("onQuestGuideSync", json::array({r.quest.empty() ? json{{"accepted", json::array()}} : r.quest}));
        inventory(r.items);
        step();
        Rml::Element* pill = one(".pill");
        EXPECT_EQ(text(pill), r.pill) << r.what;
        EXPECT_TRUE(pill && pill->IsClassSet(r.pillClass)) << r.what;
        // The hint is matched by a part of its text, inside the box at its fixed corner.
        EXPECT_NE(text(at(42, 284)).find(r.status), std::string::npos) << r.what << ": " << text(at(42, 284));
        Rml::Element* main = at(572, 396);
        // An empty label means the state has no main button, so nothing may be drawn at that
        // corner.
        if (*r.button) {
            ASSERT_NE(main, nullptr) << r.what;
            EXPECT_EQ(text(main), r.button) << r.what;
            EXPECT_EQ(attr(main, "data-act"), r.act) << r.what;
            EXPECT_EQ(attr(main, "data-id"), r.id) << r.what;
            EXPECT_EQ(main->IsClassSet("off"), r.off) << r.what;
        } else {
            EXPECT_EQ(main, nullptr) << r.what;
        }
        // The button to the shop tab is there in each state, the locked and finished ones
        // included.
        Rml::Element* shop = at(264, 396);
        EXPECT_EQ(text(shop), "Comprar os itens") << r.what;
        EXPECT_EQ(attr(shop, "data-id"), "1") << r.what;
    }
}

// The two item rows lie 52 apart, so the counters sit at top 261 for the incense and 313 for the
// wine.
TEST_F(BondPanelTest, ItemRowsFollowTheBagFromFrameToFrame) {
    open();
    step();
    show(json::object());
    quests({{"accepted", json::array({{{"qid", 99011}, {"state", 103}}})}});
    inventory(json::array({{{"templateId", 99203}, {"num", 5}}}));
    step();
    // The counter stops at the one item needed, so five held still read 1/1 and not 5/1.
    EXPECT_EQ(text(at(642, 261)), "1/1") << "held five times";
    EXPECT_TRUE(at(642, 261) && at(642, 261)->IsClassSet("ok"));
    EXPECT_EQ(text(at(642, 313)), "0/1");
    EXPECT_TRUE(at(642, 313) && at(642, 313)->IsClassSet("no"));
    EXPECT_EQ(text(at(572, 396)), "Faltam itens");
    EXPECT_EQ(text(at(312, 254)), "Incenso do Juramento");
    EXPECT_EQ(text(at(312, 325)), "Vinho dividido pelos irmãos.");
    // The icon carries the item's tooltip and the bond's own image.
    Rml::Element* icon = one("#dyn .ib[data-tip] img");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(attr(icon, "src"), "img/wedding/incenso_juramento.png");

    // Only the inventory document changes: the next frame redraws.
    inventory(json::array({{{"templateId", 99203}, {"num", 5}}}), json::array({{{"tid", 99204}}}));
    step();
    EXPECT_EQ(text(at(642, 313)), "1/1");
    EXPECT_EQ(text(at(572, 396)), "Entregar");
    EXPECT_EQ(attr(at(572, 396), "data-act"), "qfinish");
    // The quest done: every row reads "Entregue".
    show({{"questDone", true}});
    EXPECT_EQ(text(at(642, 261)), "Entregue");
    EXPECT_EQ(text(at(642, 313)), "Entregue");
}

// bagCount reads the current inventory document directly, so no step is needed between a push and
// the check.
TEST_F(BondPanelTest, BagCountsReadEveryTemplateAndQuantityKey) {
    open();
    struct Row {
        const char* what;
        json items, questItems;
        int count;
    };
    // A quantity of 0 counts as one, as does a missing one, and num is taken before count: 3, not
    // 9. Fractions are cut, and bag and quest items add up: 2.7 gives 2, plus 4 makes 6, with the
    // id matching as text too. A templateId of 5 hides the matching itemId. Entries that are not
    // objects are skipped, and a container that is not an array counts as empty.
    const std::vector<Row> rows = {
        {"count 0 counts one", json::array({{{"itemId", 99203}, {"count", 0}}}), json::array(), 1},
        {"num before count", json::array({{{"templateId", 99203}, {"num", 3}, {"count", 9}}}), json::array(), 3},
        {"tid alone", json::array({{{"tid", 99203}}}), json::array(), 1},
        {"quest items too", json::array({{{"templateId", 99203}, {"quantity", 2.7}}}),
         json::array({{{"templateId", "99203"}, {"count", 4}}}), 6},
        {"templateId wins over itemId", json::array({{{"templateId", 5}, {"itemId", 99203}}}), json::array(), 0},
        {"other items and junk", json::array({1, "x", nullptr, {{"templateId", 99204}}}), json::array(), 0},
        {"a list that is not one", {{"a", {{"templateId", 99203}}}}, "x", 0},
    };
    for (const Row& r : rows) {
        inventory(r.items, r.questItems);
        EXPECT_EQ(panel->bagCount(99203), r.count) << r.what;
    }
    // Here the inventory itself has the wrong shape; the matching entry inside the array must not
    // be found.
    game->handleEvent({"qz:inventory", json{{"inventory", json::array({{{"templateId", 99203}}})}}});
    EXPECT_EQ(panel->bagCount(99203), 0) << "an inventory that is an array";
}

// Follows shopId from the panel data to the market state that the shop button fills.
TEST_F(BondPanelTest, ShopTabListsTheItemsAndOpensTheNpcShop) {
    open();
    show({{"shopId", 9311}});
    inventory(json::array({{{"templateId", 99204}, {"num", 2}}}));
    ASSERT_TRUE(click("tab", "1"));
    step();
    EXPECT_EQ(text(at(28, 78)), "Loja de Jinlan Xingze");
    EXPECT_EQ(text(at(38, 204)), "Na bolsa: 0");
    // The shop shows the full number held, here 2, unlike the quest rows, which stop at the number
    // needed. The second card starts 238.67 to the right of the first.
    EXPECT_EQ(text(at(276.67f, 204)), "Na bolsa: 2");
    Rml::Element* button = at(290, 248);
    ASSERT_NE(button, nullptr) << dyn();
    EXPECT_EQ(text(button), "Abrir loja");
    EXPECT_EQ(text(at(28, 290)), "Depois de comprar, volte à aba Missão para entregar os itens.");
    EXPECT_EQ(all("#dyn .ib[data-tip]").size(), 2u);

    // The checks follow without a step, because the click handler closes the panel and sets up the
    // shop before it returns.
    ASSERT_TRUE(click("shop"));
    EXPECT_FALSE(panel->open);
    EXPECT_TRUE(game->marketState->npcShopMode);
    EXPECT_EQ(game->marketState->npcShopId, 9311);
    EXPECT_EQ(game->marketState->npcShop.npcShopTitle, "Jinlan Xingze");
}

// The panel is never opened by the fixture here, so its panel pointer stays null and the test
// looks in the game's own map.
TEST_F(BondPanelTest, AnInvitationOpensThePanelWhenNoneExists) {
    // Without this check, a panel left over from the setup could pass for one that the invitation
    // created.
    ASSERT_EQ(game->sysPanels.count("brotherhood"), 0u);
    // The member 7 is not a text and is left out of the names, which gives "A, B" below.
    push("onBrotherhoodOath", json::array({{{"name", "Lótus"}, {"leaderName", "Bento"}, {"members", {"A", 7, "B"}}}}));
    auto it = game->sysPanels.find("brotherhood");
    ASSERT_NE(it, game->sysPanels.end());
    EXPECT_TRUE(it->second->open);
    EXPECT_TRUE(game->isModalOpen());
    // The message is markup, so the quotes around the name are expected in their escaped form.
    const std::string message = modalMessage(*game);
    EXPECT_NE(message.find("Bento convida você para a irmandade &quot;Lótus&quot;."), std::string::npos) << message;
    EXPECT_NE(message.find("Membros: A, B"), std::string::npos) << message;
    EXPECT_NE(message.find("Todos recebem o título &quot;Irmandade de Jinlan&quot;. Aceita o juramento?"),
              std::string::npos)
        << message;
}

}  // namespace
}  // namespace qz::test
