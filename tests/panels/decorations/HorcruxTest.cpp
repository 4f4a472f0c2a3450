// The decoration panel as the player drives it: opened by its key (also from
// the character window), fed the service's data, clicked, and its calls
// checked as the fake service received them.
#include "HorcruxFixture.h"

#include <cmath>

#include "character/CharacterState.h"
#include "panels/PanelText.h"
#include "panels/decorations/DecorationEffects.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace horcrux_panel {
namespace {

using json = nlohmann::json;

TEST_F(HorcruxTest, OpensFromTheCharacterWindowAndAsksForItsData) {
    game->openCharacter();
    game->characterAction("opensys", "horcrux");
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->open);
    EXPECT_FALSE(game->characterState->charOpen);
    EXPECT_EQ(calls("initDecoratePanel"), std::vector<json>{json::array({nullptr})});
    // Until the data arrives: the tabs, the waiting line and the close area, no footer.
    view();
    EXPECT_TRUE(shows("Horcrux ainda nao sincronizado.")) << dyn();
    EXPECT_TRUE(shows("data-act=\"close\""));
    EXPECT_FALSE(shows("data-act=\"sync\""));
    // The extra drawing on top of the markup needs data as well. It is there on the first tab once
    // decorations are loaded, and gone on the next tab.
    EXPECT_FALSE(panel()->hasDrawOver());
}

// ---- data ----

struct LoadCase {
    const char* name;
    LaterDoc payload;
    std::vector<int> ids;   // decorations in the panel's order
    // "-" stands for a slot without a record, "0" for a slot record that holds no decoration.
    std::vector<std::string> slotDids;  // "did" of the slot records 1 to 4
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class HorcruxLoad : public HorcruxTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HorcruxLoad, DecorationsAreKeptSortedAndSlotsBuiltFromTheEquipped) {
    const LoadCase& c = GetParam();
    Horcrux& p = openWith(c.payload);
    EXPECT_EQ(decoIds(), c.ids);
    std::vector<std::string> dids;
    for (int i = 1; i <= 4; ++i) {
        const json* s = p.findSlot(i);
        dids.push_back(s ? jsonStr(*s, "did") : "-");
    }
    EXPECT_EQ(dids, c.slotDids);
}

// Sorting is by slot and then by id, with records without a slot first: 8 and 5 in slot 2, 6
// without a slot and 2 in slot 1 come out as 6, 2, 5, 8. If no slots are sent, four are built from
// the equipped records, and of ids 7 and 4 in slot 3 the 7 wins. Sent slots are not filled up, so
// 1 and 4 stay without a record; there "id" serves as the position where "position" is missing. In
// a decoration "did" stands in for a missing "id".
const LoadCase kLoads[] = {
    {"items win over list", QZ_LATER_DOC({{"items", json::array({deco(3, 1)})}, {"list", json::array({deco(4, 1)})}}), {3}, {"0", "0", "0", "0"}},
    {"list alone", QZ_LATER_DOC({{"list", json::array({deco(4, 2, true, true)})}}), {4}, {"0", "4", "0", "0"}},
    {"records without an id and other kinds are dropped",
     QZ_LATER_DOC({{"items", {deco(0, 1), json{{"position", 1}}, 7, "x", nullptr, json{{"did", 9}, {"position", 2}}}}}),
     {9},
     {"0", "0", "0", "0"}},
    {"by slot then id, no slot first",
     QZ_LATER_DOC({{"items", {deco(8, 2), deco(5, 2), json{{"id", 6}}, deco(2, 1)}}}),
     {6, 2, 5, 8},
     {"0", "0", "0", "0"}},
    {"two equipped in a slot: the higher id", QZ_LATER_DOC({{"items", {deco(7, 3, true, true), deco(4, 3, true, true)}}}), {4, 7},
     {"0", "0", "7", "0"}},
    {"an object of records", QZ_LATER_DOC({{"items", {{"a", deco(2, 4, true, true)}, {"b", deco(1, 1)}}}}), {1, 2},
     {"0", "0", "0", "2"}},
    {"the service's slots are kept",
     QZ_LATER_DOC({{"items", json::array()}, {"slots", {{{"position", 2}, {"did", "12"}}, 5, {{"id", 3}, {"did", 4}}}}}),
     {},
     {"-", "12", "4", "-"}},
    {"wrapped in a result", QZ_LATER_DOC({{"_result", {{"items", json::array({deco(5, 1, true, true)})}}}}), {5}, {"5", "0", "0", "0"}},
};
INSTANTIATE_TEST_SUITE_P(Payloads, HorcruxLoad, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HorcruxTest, PayloadsWithoutPanelDataChangeNothing) {
    Horcrux& p = openWith(panelData({deco(2, 1, true, true)}, {{"maxShowLvl", 3}}));
    const json kept = p.data;
    // An object is panel data only if it brings a decoration list: "slots" alone or a key called
    // "item" is refused as a whole, as are plain values and empty arrays.
    for (const json& bad : {json(), json(5), json("items"), json::array(), json::object(),
                            json{{"slots", {{{"position", 1}, {"did", 9}}}}}, json::array({json::array()}),
                            json{{"item", json::array()}}}) {
        result("initDecoratePanel", true, bad);
        push("onHorcruxPanel", bad);
        EXPECT_EQ(p.data, kept) << bad.dump();
        EXPECT_EQ(decoIds(), std::vector<int>{2}) << bad.dump();
    }
    // A failed call changes nothing, even with data in it.
    result("initDecoratePanel", false, panelData({deco(9, 1)}));
    EXPECT_EQ(p.data, kept);
    // Members of the wrong kind are drawn without a fault.
    result("initDecoratePanel", true,
           json{{"items", {{{"id", 1e300}, {"position", "x"}, {"name", 5}, {"showLvl", nullptr}, {"owned", "0"}}}},
                {"slots", "no"},
                {"suits", 3},
                {"maxShowLvl", -1e300},
                {"bonusText", json::array()}});
    // An id of 1e300 is held at the largest int, 2147483647, instead of overflowing in the
    // conversion.
    EXPECT_EQ(decoIds(), std::vector<int>{2147483647});
    EXPECT_TRUE(shows(">Ativar por 0 ouro<")) << dyn();
}

TEST_F(HorcruxTest, TheLastElementOfAPanelPushIsLoaded) {
    Horcrux& p = open();
    push("onHorcruxPanel", json::array({panelData({deco(1, 1)}), panelData({deco(2, 2)})}));
    EXPECT_EQ(decoIds(), std::vector<int>{2});
    push("onHorcruxPanel", panelData({deco(3, 3)}));
    EXPECT_EQ(decoIds(), std::vector<int>{3});
    EXPECT_TRUE(p.hasDrawOver());
    act("tab", "1");
    EXPECT_FALSE(p.hasDrawOver());
}

TEST_F(HorcruxTest, CurrentDecorationFallsBackAndSelectsIt) {
    Horcrux& p = openWith(panelData({deco(1, 1, false), deco(2, 1, true), deco(3, 1, true, true), deco(4, 2, false)}));
    EXPECT_EQ(decoIdOf(p.currentDecoration()), 3);  // the equipped one of slot 1
    act("item", "2");
    EXPECT_EQ(decoIdOf(p.currentDecoration()), 2);  // the selection stays
    act("slot", "2");
    EXPECT_EQ(decoIdOf(p.currentDecoration()), 4);  // only one, not owned
    // The fallback also becomes the selection, so code that reads selectedDecoId afterwards sees
    // the same record.
    EXPECT_EQ(p.selectedDecoId, 4);
    act("slot", "3");
    EXPECT_EQ(decoIdOf(p.currentDecoration()), 1);  // an empty slot: the first of all
    act("slot", "0");
    act("item", "2");
    EXPECT_EQ(decoIdOf(p.currentDecoration()), 2);  // every slot searched
}

struct LevelCase {
    json record;
    // 0 means that there is no higher level to offer.
    int next;
};

TEST(HorcruxShowLevels, NextShowLevelByFlagsLevelAndMaximum) {
    // The level is rounded and taken as at least 1: 0.4 leads to 2, and 1.5 counts as 2 and leads
    // to 3. The maximum is 3 unless the record sets one, and is rounded too, so 2.6 allows 3. At
    // or above the maximum, or on a record neither owned nor active, the result is 0. The flags
    // may be a boolean, a number or text.
    const LevelCase cases[] = {
        {{{"owned", true}, {"showLvl", 3}}, 0},
        {{{"owned", true}, {"showLevel", 0.4}, {"maxShowLvl", 2}}, 2},
        {{{"showLvl", 1}, {"maxShowLvl", 3}}, 0},
        {{{"active", 1}, {"showLvl", 1.5}}, 3},
        {{{"owned", "1"}}, 2},
        {{{"owned", true}, {"showLvl", 2}, {"maxShowLvl", 2.6}}, 3},
        {{{"owned", true}, {"showLvl", 1e300}}, 0},
    };
    for (const LevelCase& c : cases) EXPECT_EQ(Horcrux::nextShowLevel(c.record), c.next) << c.record.dump();
}

// ---- clicks and calls ----

struct ClickCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> clicks;
    const char* method;
    // An empty list means that the method must not be called at all.
    std::vector<json> args;  // every call of the method, in order
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class HorcruxClicks : public HorcruxTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(HorcruxClicks, ClicksSendTheirCallsWithTextArguments) {
    const ClickCase& c = GetParam();
    // Slot 1 is shown, slot 2 is empty and slot 4 is hidden, which gives the hide, do-nothing and
    // show cases their targets. The ids come both as text and as numbers, and the calls must carry
    // text either way.
    json slots = json::array({{{"position", 1}, {"did", "3"}, {"isShow", true}, {"showLvlCap", 3}},
                              {{"position", 2}, {"did", 0}},
                              {{"position", 4}, {"did", 8}, {"isShow", 0}}});
    openWith(panelData({deco(3, 1, true, true), deco(5, 1, true), deco(6, 2, false), deco(8, 4, true, true)},
                       {{"slots", slots}, {"runes", {{"bags", {{"cha", {{"runes", {{{"id", 1}}, {{"id", 2}}}}}}}}}}}));
    for (const auto& [a, id] : c.clicks) act(a, id);
    EXPECT_EQ(calls(c.method), c.args);
}

// Picked levels are held between 1 and 3: 7 becomes "3" and 0 becomes "1". An upgrade paid in gold
// takes two clicks, "holeask" and then "holego", and a "hole" click between them cancels it. For a
// rune slot the call carries "0" if its number is odd (3) and "1" if even (6). A second click
// undoes a choice or mark: treasures 4, 2, 4 leave "2", and a rune cell chosen twice leaves -1,
// which is still sent. Decomposing with nothing marked sends the bag alone.
const ClickCase kClicks[] = {
    {"equip an owned one", {{"do", "5"}}, "equipDecoShow", {json::array({nullptr, "5", "1"})}},
    {"activate one not owned", {{"do", "6"}}, "activeDecoShow", {json::array({nullptr, "6", "2"})}},
    {"remove the equipped one from the footer", {{"main", ""}}, "equipOffDecoShow", {json::array({nullptr, "3", "1"})}},
    {"an unknown id only selects", {{"do", "77"}}, "equipDecoShow", {}},
    {"hide a shown slot", {{"show", "1"}}, "hideDecoShow", {json::array({nullptr, "3", "1"})}},
    {"show a hidden slot", {{"show", "4"}}, "showDecoShow", {json::array({nullptr, "8", "4"})}},
    {"an empty slot sends nothing", {{"show", "2"}}, "showDecoShow", {}},
    {"a level above three is three", {{"lv", "1"}, {"lvpick", "7"}}, "changeShowLvl",
     {json::array({nullptr, "3", "1", "3"})}},
    {"a level of zero is one", {{"lv", "4"}, {"lvpick", "0"}}, "changeShowLvl", {json::array({nullptr, "8", "4", "1"})}},
    {"a pick after the picker closed has no slot", {{"lv", "1"}, {"lv", "1"}, {"lvpick", "2"}}, "changeShowLvl", {}},
    {"rise the show level", {{"up", ""}}, "changeShowLvl", {json::array({nullptr, "3", "1", "2"})}},
    {"ten upgrades paid in gold", {{"hole", "2"}, {"holeask", "10"}, {"holego", "g"}}, "addDecoHoleLevelTenTimes",
     {json::array({nullptr, "2", "gold"})}},
    {"one upgrade paid in gold", {{"holeask", "1"}, {"holego", "g"}}, "addDecoHoleLevel",
     {json::array({nullptr, "1", "gold"})}},
    {"an upgrade with mithril", {{"holeup", "1"}}, "addDecoHoleLevel", {json::array({nullptr, "1"})}},
    {"go without asking first", {{"tab", "1"}, {"holego", "g"}}, "addDecoHoleLevel", {}},
    {"another click disarms", {{"holeask", "1"}, {"hole", "1"}, {"holego", "g"}}, "addDecoHoleLevel", {}},
    {"a rune without a pick", {{"rslot", "3"}, {"rset", ""}}, "runeSet", {}},
    {"a rune into an odd slot", {{"hole", "2"}, {"rslot", "3"}, {"rpick", "4"}, {"rset", ""}}, "runeSet",
     {json::array({nullptr, "4", "3", "0", "2"})}},
    {"a rune out of an even slot", {{"rslot", "6"}, {"rremove", ""}}, "runeRemove",
     {json::array({nullptr, "6", "0", "1", "1"})}},
    {"decompose the marked runes", {{"rtab", "1"}, {"rcell", "1"}, {"rselall", ""}, {"rresolve", ""}}, "runeResolve",
     {json::array({nullptr, "0", "0", "1"})}},
    {"decompose with nothing marked", {{"rresolve", ""}}, "runeResolve", {json::array({nullptr, "0"})}},
    {"upgrade the chosen rune", {{"rcell", "1"}, {"rup", ""}}, "runeUpLvl", {json::array({nullptr, "0", "1"})}},
    {"a cell chosen twice is no choice", {{"rcell", "1"}, {"rcell", "1"}, {"rup", ""}}, "runeUpLvl",
     {json::array({nullptr, "0", "-1"})}},
    {"tidy the pet bag", {{"rbag", "1"}, {"rtidy", ""}}, "arrangeRuneBag", {json::array({nullptr, "1"})}},
    {"make treasures of a class", {{"mclass", "2"}, {"mmake", "5"}}, "makeMysTre", {json::array({nullptr, "5", "2"})}},
    {"resolve marked treasures", {{"mslot", "4"}, {"mslot", "2"}, {"mslot", "4"}, {"mresolve", ""}},
     "mysTreObjResolve", {json::array({nullptr, "2"})}},
    {"exchange runes", {{"mexchange", ""}}, "exchangeRune", {json::array({nullptr})}},
    {"sync asks again", {{"sync", ""}}, "initDecoratePanel", {json::array({nullptr}), json::array({nullptr})}},
};
INSTANTIATE_TEST_SUITE_P(Clicks, HorcruxClicks, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HorcruxTest, ClicksChangeTheirState) {
    Horcrux& p = openWith(panelData({deco(1, 1)}));
    // The first digit picks the tab and the second its page; that page goes to the mystery page
    // and the rune tab alike.
    act("view", "31");
    EXPECT_EQ(p.tab, 3);
    EXPECT_EQ(p.mysteryPage, 1);
    EXPECT_EQ(p.runeTab, 1);
    // Eight facings form a ring: one step back from 0 is 7, and 7 + 3 = 10 wraps to 2.
    act("turn", "-1");
    EXPECT_EQ(p.previewFacing, 7);
    act("turn", "3");
    EXPECT_EQ(p.previewFacing, 2);
    // The id is added to the current page, so 2 - 1 = 1 in the end, and turning the page drops the
    // rune picked before it.
    act("rppage", "2");
    act("rpick", "5");
    act("rppage", "-1");
    EXPECT_EQ(p.runePage, 1);
    EXPECT_EQ(p.runePick, -1);
    act("rtab", "0");
    act("rcell", "4");
    act("rbag", "1");
    EXPECT_EQ(p.runeCell, -1);
    EXPECT_EQ(p.runeBagPage, 0);
    act("mselall", "");
    EXPECT_TRUE(p.mysteryMarked.empty());  // no treasure bag
    act("lv", "2");
    EXPECT_EQ(p.levelPickSlot, 2);
    act("slot", "x");  // not a number: slot 0
    EXPECT_EQ(p.levelPickSlot, 0);
    EXPECT_EQ(p.selectedSlot, 0);
    act("back", "");
    EXPECT_FALSE(p.open);
}

TEST_F(HorcruxTest, AClickRightAfterAScrollingDragIsIgnored) {
    json items = json::array();
    for (int i = 1; i <= 12; ++i) items.push_back(deco(i, 1, false));
    Horcrux& p = openWith(panelData(items));
    // 0 is the press, 1 the move and 2 the release. From 150 up to 110 the list scrolls by 40.
    p.pointer(0, 400, 150);
    p.pointer(1, 400, 120);
    p.pointer(2, 400, 110);
    EXPECT_FLOAT_EQ(p.listScroll, 40.0f);
    act("do", "5");  // the release that ended the drag
    EXPECT_NE(p.selectedDecoId, 5);
    EXPECT_TRUE(calls("activeDecoShow").empty());
    act("close", "");
    EXPECT_FALSE(p.open);  // closing is never swallowed
}

// ---- results and events ----

struct ResultCase {
    const char* method;
    bool ok;
    json result;
    const char* toast;  // "" for none
};

TEST_F(HorcruxTest, ResultsTellTheOutcomeAndRefresh) {
    openWith(panelData({deco(1, 1)}));
    act("rtidy", "");  // records its success text
    // The service's own message is shown if there is one, else the text for the method. A message
    // that contains "bootstrap" is replaced by that text, and an empty one counts as none.
    // "arrangeRuneBag" has a success text from the click above, and the refused answer before the
    // accepted one does not use it up. "runeUpLvl" was not clicked, so it stays silent on success,
    // yet still reports a failure.
    const ResultCase cases[] = {
        {"addDecoHoleLevelTenTimes", false, json::object(), "Falha ao melhorar a Terra."},
        {"runeUpLvl", false, nullptr, "Falha na operacao de runa."},
        {"addDecoHoleLevel", true, json::object(), ""},
        {"runeUpLvl", true, json::object(), ""},
        {"arrangeRuneBag", false, json::object(), "Falha na operacao de runa."},
        {"arrangeRuneBag", true, json::object(), "Mochila de runas arrumada."},
        {"runeSet", true, {{"message", "Runa colocada."}}, "Runa colocada."},
        {"equipDecoShow", false, {{"message", "erro: bootstrap nao permitido"}}, "Falha ao equipar o Horcrux."},
        {"equipDecoShow", true, {{"message", "bootstrap nao permitido"}}, "Horcrux equipado."},
        {"equipDecoShow", true, {{"message", "Sem ouro."}}, "Sem ouro."},
        {"equipOffDecoShow", true, json::array({json::object()}), "Horcrux removido."},
        {"activeDecoShow", false, nullptr, "Falha ao ativar o Horcrux."},
        {"equipOffDecoShow", false, json::object(), "Falha ao remover o Horcrux."},
        {"changeShowLvl", true, json::object(), "Nivel visual alterado."},
        {"changeShowLvl", false, json::object(), "Falha ao mudar o nivel visual."},
        {"showDecoShow", true, json::object(), ""},
        {"hideDecoShow", false, {{"message", ""}}, "Falha ao mudar a exibicao."},
    };
    std::size_t asked = calls("initDecoratePanel").size();
    for (const ResultCase& c : cases) {
        // A marker text, so that "no toast" shows up as the marker left in place and not as the
        // previous case's text.
        game->showToast("-");
        result(c.method, c.ok, c.result);
        EXPECT_EQ(toast(), *c.toast ? c.toast : "-") << c.method << " " << c.ok;
        // Counted against the previous case: each result, also a failed one, must cause exactly
        // one new request.
        const std::size_t now = calls("initDecoratePanel").size();
        EXPECT_EQ(now, asked + 1) << c.method << ": no refresh";
        asked = now;
    }
    // Other methods are not the panel's business.
    game->showToast("-");
    result("buyNucleus", false, json::object());
    EXPECT_EQ(toast(), "-");
    EXPECT_EQ(calls("initDecoratePanel").size(), asked);
}

TEST_F(HorcruxTest, PreviewFrameCountsComeFromTheirMetadata) {
    Horcrux& p = open();
    // Fractions are rounded (12.5 to 13) and a number sent as text is read. Zero, negative and
    // missing counts fall back to 30, and 1e300 is held at 240. A record wrapped in a list is read
    // as well.
    const std::pair<json, int> cases[] = {
        {{{"frameCount", 12.5}}, 13}, {{{"frameCount", 0}}, 30},   {{{"frameCount", -4}}, 30},
        {json::object(), 30},         {{{"frameCount", "7"}}, 7}, {{{"frameCount", 1e300}}, 240},
        {json::array({{{"frameCount", 9}}}), 9}, {json("x"), 30},
    };
    for (const auto& [payload, expected] : cases) {
        // The code at the end of the event name is the key under which the count is kept.
        push("qz:hxmeta:123", payload);
        EXPECT_EQ(p.effectFrameCounts["123"], expected) << payload.dump();
    }
    push("qz:decometa:55", {{"frameCount", 4}});  // the world's, not the panel's
    EXPECT_EQ(p.effectFrameCounts.count("55"), 0u);
}

// ---- the frame ----

TEST_F(HorcruxTest, FooterButtonsAreCentredByTheirLabels) {
    Horcrux& p = openWith(panelData({deco(1, 2, false)}));
    act("slot", "3");  // an empty slot: its fallback is not owned: Ativar
    EXPECT_TRUE(shows(">Ativar<")) << dyn();
    EXPECT_FALSE(shows(">Subir Lv"));
    // Nothing at all: only Voltar and Sync.
    result("initDecoratePanel", true, json{{"items", json::array()}});
    // The row is centred as a whole, with gaps of 3.7: it starts at 245.4, is 42.6 + 3.7 + 36.1
    // wide and ends at 327.8, and (245.4 + 327.8) / 2 = 286.6.
    EXPECT_TRUE(shows("left:245.40dp; top:384.60dp; width:42.60dp; height:19.10dp")) << dyn();
    EXPECT_TRUE(shows("left:291.70dp; top:384.60dp; width:36.10dp; height:19.10dp")) << dyn();
    // Voltar, Sync, Equipar and Subir Lv2.
    result("initDecoratePanel", true, panelData({deco(4, 1, true)}));
    // Four buttons run from 187.9 to 385.3, which has the same centre 286.6. A change in one
    // label's width therefore moves the whole row.
    for (const char* box : {"left:187.90dp; top:384.60dp; width:42.60dp", "left:234.20dp; top:384.60dp; width:36.10dp",
                            "left:274.00dp; top:384.60dp; width:48.20dp", "left:325.90dp; top:384.60dp; width:59.40dp"})
        EXPECT_TRUE(shows(box)) << box << "\n" << dyn();
    EXPECT_TRUE(shows(">Subir Lv2<"));
    EXPECT_EQ(p.tab, 0);
}

TEST_F(HorcruxTest, EachTabAndPageHasItsBackground) {
    openWith(panelData({deco(1, 1)}));
    // The key is the tab's digit followed by the page's. Page 7 has no button in the strip and
    // takes the background of the exchange page.
    const std::pair<std::string, const char*> cases[] = {
        {"0", "web/hx-base.png"}, {"10", "web/hx-t1.png"}, {"20", "web/hx-t2a.png"}, {"21", "web/hx-t2b.png"},
        {"30", "web/hx-t3a.png"}, {"32", "web/hx-t3c.png"}, {"37", "web/hx-t3d.png"},
    };
    for (const auto& [view, image] : cases) {
        act("view", view);
        EXPECT_TRUE(shows(std::string("<img src=\"") + image + "\" style=\"left:0.00dp; top:0.00dp; width:574.00dp"))
            << view << "\n" << dyn();
    }
}

TEST_F(HorcruxTest, DraggingScrollsOnlyTheImageList) {
    json items = json::array();
    for (int i = 1; i <= 12; ++i) items.push_back(deco(i, 1, false));
    Horcrux& p = openWith(panelData(items));
    // Another tab never scrolls.
    act("tab", "2");
    p.pointer(0, 400, 200);
    p.pointer(2, 400, 100);
    EXPECT_EQ(p.listScroll, 0.0f);
    act("tab", "0");
    struct Drag {
        float fromX, fromY, toY;
        float start, scroll;
    };
    // The result is start + fromY - toY, held between 0 and 321.1, the end of this list of twelve:
    // 20 + 200 - 230 = -10 becomes 0, and 0 + 200 + 900 = 1100 becomes 321.1. A move of 4 does not
    // scroll, and neither does a press at x = 300, left of the list.
    const Drag drags[] = {
        {400, 200, 230, 20, 0},    // down by 30 from 20
        {400, 200, 150, 20, 70},   // up by 50 from 20
        {400, 200, 196, 20, 20},   // 4 dp is a click
        {300, 200, 100, 20, 20},   // outside the list
        {400, 200, -900, 0, 321.1f},  // clamped by the list at its end
    };
    for (const Drag& d : drags) {
        // The list is at `start` after a first drag from the top.
        p.pointer(0, 400, 300);
        p.pointer(2, 400, 300 - d.start);
        view();
        p.pointer(0, d.fromX, d.fromY);
        p.pointer(1, d.fromX, d.toY);
        p.pointer(2, d.fromX, d.toY);
        view();
        EXPECT_NEAR(p.listScroll, d.scroll, 0.01f) << d.fromX << "," << d.toY;
        // Drags the list back down by its whole scroll, because the cases share one panel and the
        // next one counts from the top.
        p.pointer(0, 400, 100);
        p.pointer(2, 400, 100 + p.listScroll);
        view();
    }
}

// ---- the soul tab ----

TEST_F(HorcruxTest, EmptySlotsOfferOnlySelectionAndTurning) {
    openWith(json{{"items", json::array()}, {"slots", json::array()}, {"maxShowLvl", 0}});
    const std::string m = dyn();
    for (const char* act : {"data-act=\"show\"", "data-act=\"lv\"", "data-act=\"item\""})
        EXPECT_EQ(m.find(act), std::string::npos) << act;
    std::size_t slots = 0;
    for (std::size_t at = m.find("data-act=\"slot\""); at != std::string::npos; at = m.find("data-act=\"slot\"", at + 1))
        ++slots;
    EXPECT_EQ(slots, 4u + 5u);  // the four slots and the five filter tabs
    EXPECT_TRUE(shows("web/hx-cb-dis.png"));
    // A maximum of 0 is not shown as Lv0: the level text stays Lv1, in grey.
    EXPECT_TRUE(shows("color:#8d8a80; text-align:left; font-weight:bold; white-space:nowrap; overflow:hidden;\">Lv1<"));
    EXPECT_TRUE(shows("Nenhum Horcrux encontrado para este espaco."));
    EXPECT_TRUE(shows(">Escolha uma imagem para ver o bonus.<"));
    EXPECT_TRUE(shows(">Selecione uma imagem<"));
    EXPECT_TRUE(shows(">Ativar por 0 ouro<"));
}

TEST_F(HorcruxTest, TheLevelPickerOffersLevelsUpToTheSlotsCap) {
    json slots = json::array({{{"position", 1}, {"did", 3}, {"showLvl", 9}, {"showLvlCap", 2}, {"label", "Alma-Coroa"}}});
    Horcrux& p = openWith(panelData({deco(3, 1, true, true)}, {{"slots", slots}}));
    EXPECT_TRUE(shows(">Lv3<")) << dyn();  // a level above the maximum shows the maximum
    // Only the part of the label after the dash is drawn.
    EXPECT_TRUE(shows(">Coroa<"));
    act("lv", "1");
    EXPECT_EQ(p.levelPickSlot, 1);
    EXPECT_TRUE(shows("data-act=\"lvpick\" data-id=\"1\""));
    EXPECT_TRUE(shows("data-act=\"lvpick\" data-id=\"2\""));
    EXPECT_FALSE(shows("data-act=\"lvpick\" data-id=\"3\""));
    // Level 3 is listed because the maximum allows it, but above the slot's cap of 2 it has no
    // click area.
    EXPECT_TRUE(shows(">Lv3 (Terra Nv50)<"));
    // The new data raises the maximum to 5 and lowers the cap to 0: levels up to 5 are listed, and
    // level 1 stays clickable even at that cap.
    result("initDecoratePanel", true,
           panelData({deco(3, 1, true, true)},
                     {{"slots", {{{"position", 1}, {"did", 3}, {"showLvlCap", 0}}}}, {"maxShowLvl", 5}}));
    EXPECT_EQ(p.levelPickSlot, 1);  // the picker stays open over new data
    EXPECT_TRUE(shows("data-act=\"lvpick\" data-id=\"1\""));
    EXPECT_FALSE(shows("data-act=\"lvpick\" data-id=\"2\""));
    EXPECT_TRUE(shows(">Lv5 (Terra Nv0)<"));
}

TEST_F(HorcruxTest, TheSetBonusNamesItsPiecesAndLinkedSet) {
    json d = deco(3, 1, true, true);
    d["suitId"] = 7;
    d["bonusText"] = "<b>Vida</b> +10";
    // A total of 0 is replaced by the number of pieces listed, hence "(2/3)". The owned count of 2
    // is taken as sent, although only one piece is marked active.
    json suits = json::array({{{"suitId", 7}, {"name", "Aurora"}, {"ownedPieces", 2}, {"totalPieces", 0},
                               {"pieces", {{{"label", "Alma-Luz"}, {"active", true}}, {{"label", "Alma-Coroa"}}, {{"label", "X"}}}},
                               {"complete", true}, {"bonusText", ""}, {"linkSuitName", "Crepusculo"},
                               {"linkBonusText", "Ataque<br>+5"}, {"linkComplete", 0}},
                              {{"suitId", 8}, {"name", "Outro"}}});
    openWith(panelData({d}, {{"suits", suits}}));
    EXPECT_TRUE(shows(">Vida +10<")) << dyn();
    EXPECT_TRUE(shows(">Conjunto Aurora (2/3)<"));
    EXPECT_TRUE(shows("color:#7dffb0; text-align:left; font-weight:bold; white-space:nowrap; overflow:hidden;\">Luz<"));
    EXPECT_TRUE(shows(">Coroa<"));
    EXPECT_TRUE(shows(">-<"));
    // The line break became " | ", and the "&" between the two set names is escaped for the
    // markup.
    EXPECT_TRUE(shows(">+ Ataque | +5 (Aurora &amp; Crepusculo)<"));
    EXPECT_FALSE(shows("Conjunto Outro"));
}

TEST_F(HorcruxTest, TheListShowsRowsThatMeetItsWindow) {
    json items = json::array();
    for (int i = 1; i <= 12; ++i) items.push_back(deco(i, 1, i % 2 == 0));
    items[4]["name"] = "";
    items[4]["price"] = 1500;
    // Has neither an "id" nor a name, so its "did" 17 must serve for both.
    items.push_back({{"did", 17}, {"position", 2}});
    Horcrux& p = openWith(panelData(items));
    act("slot", "2");
    // The expected text goes through the same shortening, for the width and font size of the
    // list's labels, so the test does not depend on where the cut falls.
    EXPECT_TRUE(shows(">" + ellipsizeBoldText("Horcrux 17", 49.8f, 9.093f) + "<")) << dyn();
    act("slot", "1");
    EXPECT_TRUE(shows(">" + ellipsizeBoldText("Horcrux 5", 49.8f, 9.093f) + "<")) << dyn();
    // Row 6 shows its top 0.2 dp only: too little to click; row 7 lies below.
    EXPECT_TRUE(shows("data-act=\"do\" data-id=\"5\""));
    EXPECT_FALSE(shows("data-act=\"do\" data-id=\"6\""));
    EXPECT_FALSE(shows("data-act=\"do\" data-id=\"7\""));
    p.pointer(0, 400, 300);
    p.pointer(2, 400, -500);
    view();
    EXPECT_NEAR(p.listScroll, 321.1f, 0.01f);
    EXPECT_TRUE(shows("data-act=\"do\" data-id=\"12\""));
    EXPECT_FALSE(shows("data-act=\"do\" data-id=\"1\""));
}

struct StripCase {
    const char* in;
    const char* out;
};

TEST(HorcruxText, StripMarkupKeepsThePlainText) {
    // A line break turns into " | " and other tags vanish. Runs of white space shrink to one blank
    // and a trailing blank is dropped, so a text of blanks and a tab gives nothing. A "<" without
    // a ">" and an empty "<>" are plain text and stay.
    const StripCase cases[] = {
        {"um<br/>dois  <b>tres</b>   ", "um | dois tres"},
        {"<BR>a", "| a"},
        {"   \t ", ""},
        {"a<br >b<br/ >c", "a | bc"},  // a slash before the blank is no line break
        {"x < y", "x < y"},
        {"<>", "<>"},
        {"a\n\nb", "a b"},
    };
    for (const StripCase& c : cases) EXPECT_EQ(stripMarkup(c.in), c.out) << c.in;
}

TEST(HorcruxText, RuneTextsByTheirProps) {
    struct Case {
        json rune;
        const char* effect;
        const char* title;
    };
    // The properties come out in the sorted key order of the JSON object, so "finalHp" precedes
    // "finalSpeed" although it was written second. An unknown key is shown by its own name, and
    // its text value "9" counts as 0. "per" adds a percent sign. The title drops the name's
    // bracket, "Pedra (rara)" to "Pedra"; in the record with a quality label it is made from the
    // property, and the name "Nome" is not used. A missing level is 1.
    const Case cases[] = {
        {json::object(), "Sem efeito", "Runa Nv1"},
        {{{"props", {{"finalSpeed", 12}, {"finalHp", 300}}}, {"name", "Pedra (rara)"}, {"level", 4}},
         "Vida +300  Velocidade +12", "Pedra Nv4"},
        {{{"per", 1}, {"props", {{"finalCritical", 2.5}}}}, "Critico +2.5%", "Runa de Critico Nv1"},
        {{{"props", {{"finalDodge", 1}}}, {"qualityLabel", "Rara"}, {"name", "Nome"}, {"level", 3}}, "Esquiva +1",
         "Runa de Esquiva Rara Nv3"},
        {{{"props", {{"estranho", "9"}, {"finalHp", 1}}}}, "estranho +0  Vida +1", "Runa Nv1"},
        {{{"props", json::array({5, 6})}}, "0 +5  1 +6", "Runa Nv1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runeEffectText(c.rune), c.effect) << c.rune.dump();
        EXPECT_EQ(runeTitle(c.rune), c.title) << c.rune.dump();
    }
    // 4.7 is cut to 4 and not rounded to 5. Quality 6 and a missing quality share one colour.
    EXPECT_STREQ(runeQualityColor({{"quality", 4.7}}), "#d79bff");
    EXPECT_STREQ(runeQualityColor({{"quality", 6}}), "#9dff8a");
    EXPECT_STREQ(runeQualityColor(json::object()), "#9dff8a");
    // Rounded to a whole number first, then grouped with dots.
    EXPECT_EQ(numberTextOf(1234567.6), "1.234.568");
    EXPECT_EQ(numberTextOf(-1500), "-1.500");
}

// ---- the preview's layers ----

struct LayersCase {
    const char* name;
    LaterDoc slots;
    LaterDoc items;
    int select;  // "item" click, 0 none
    std::vector<std::string> layers;  // code:slot:b(ehind)/f(ront)
};
void PrintTo(const LayersCase& c, std::ostream* os) { *os << c.name; }

class HorcruxPreviewLayers : public HorcruxTest, public ::testing::WithParamInterface<LayersCase> {};

TEST_P(HorcruxPreviewLayers, TheSelectedDecorationTakesItsSlot) {
    const LayersCase& c = GetParam();
    Horcrux& p = openWith(panelData(c.items.get(), {{"slots", c.slots.get()}}));
    act("slot", "0");
    if (c.select) act("item", std::to_string(c.select));
    std::vector<std::string> got;
    for (const DecoPreviewLayer& l : p.previewLayers()) {
        // A layer points to the box of its slot, so comparing addresses tells which slot it
        // belongs to; 0 remains if it is none of the four.
        int slot = 0;
        for (int s = 1; s <= 4; ++s)
            if (l.box == &decoSlotBox(s)) slot = s;
        got.push_back(l.code + ":" + std::to_string(slot) + (l.behind ? "b" : "f"));
    }
    EXPECT_EQ(got, c.layers);
}

json shownSlot(int pos, json item, bool show = true) { return {{"position", pos}, {"item", item}, {"isShow", show}}; }
json coded(int id, int slot, json codes) {
    json d = {{"id", id}, {"position", slot}, {"showLvl", 1}};
    for (auto it = codes.begin(); it != codes.end(); ++it) d[it.key()] = it.value();
    return d;
}

// Slot 1 draws in front, slot 4 behind, slot 2 in both places with the same code, and slot 3
// nothing. Selecting item 9 puts 99 in slot 2 although its record says it is not shown. A missing
// position is taken from "id", 0 is dropped and 7 ends up as slot 4. In a record with numbered
// codes the plain "resCode" is not used: at level 1 a "resCode1" of "0" gives an empty code, not
// 9, and in slot 1 the slot's level 2 picks "resCode3", 55.
const LayersCase kLayers[] = {
    {"nothing equipped nor selected", QZ_LATER_DOC(json::array()), QZ_LATER_DOC(json::array()), 0, {}},
    {"the selection replaces the equipped one in slot 2, shown or not",
     QZ_LATER_DOC({shownSlot(2, coded(1, 2, {{"resCode", 11}})), shownSlot(4, coded(2, 4, {{"resCode", "44"}}))}),
     QZ_LATER_DOC({coded(1, 2, {{"resCode", 11}}), coded(9, 2, {{"resCode", 99}, {"isShow", false}}), coded(2, 4, {{"resCode", "44"}})}),
     9,
     {"99:2b", "99:2f", "44:4b"}},
    {"hidden slots and slots without an item are not drawn",
     QZ_LATER_DOC({shownSlot(1, coded(1, 1, {{"resCode", 5}}), false), shownSlot(4, json::object())}),
     QZ_LATER_DOC(json::array()),
     0,
     {}},
    {"no position: the id; slot 3 draws nothing; position 7 is slot 4 behind",
     QZ_LATER_DOC({{{"id", 3}, {"item", coded(3, 3, {{"resCode", 3}})}, {"isShow", 1}},
      {{"position", 0}, {"item", coded(4, 1, {{"resCode", 4}})}, {"isShow", 1}},
      {{"position", 7}, {"item", coded(5, 4, {{"resCode", 5}})}, {"isShow", 1}}}),
     QZ_LATER_DOC(json::array()),
     0,
     {"5:4b"}},
    {"numbered codes are exact per level",
     QZ_LATER_DOC({shownSlot(2, coded(1, 2, {{"resCode1", "0"}, {"resCode3", 55}, {"resCode", 9}})),
      {{"position", 1}, {"item", coded(2, 1, {{"resCode1", "0"}, {"resCode3", 55}})}, {"isShow", true}, {"showLvl", 2}}}),
     QZ_LATER_DOC(json::array()),
     0,
     {"55:1f", ":2b", ":2f"}},
};
INSTANTIATE_TEST_SUITE_P(Layers, HorcruxPreviewLayers, ::testing::ValuesIn(kLayers),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(HorcruxPreviewCodes, LayerCodesFallBackThroughTheirIndexes) {
    // The listed indexes are tried in order: "0000" under 4 counts as no code, so 6 is next, and
    // 66.9 is cut to "66".
    const json r = {{"resCode4", "0000"}, {"resCode6", 66.9}, {"resCode", "1"}};
    EXPECT_EQ(previewLayerCode(r, false, 2, {4, 6, 2}), "66");
    // None of the keys 3, 5 and 1 is there, so the plain "resCode" is the last resort.
    EXPECT_EQ(previewLayerCode(r, false, 1, {3, 5, 1}), "1");
    // With the flag set there is no such fallback: an empty code stays empty.
    EXPECT_EQ(previewLayerCode(r, true, 2, {4, 6, 2}), "");
    EXPECT_EQ(previewLayerCode({{"resCode", json::array()}}, false, 1, {3}), "");
    EXPECT_TRUE(hasResCodeKey(r, 4));
    // The plain "resCode" does not count as a numbered key, while "resCode4" counts although its
    // value means no code.
    EXPECT_FALSE(hasResCodeKey(r, 1));
    EXPECT_FALSE(hasResCodeKey(json::array(), 4));
}

}  // namespace
}  // namespace horcrux_panel
}  // namespace qz::test
