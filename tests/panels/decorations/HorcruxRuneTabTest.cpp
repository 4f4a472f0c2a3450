// The decoration panel's rune bag tab as the player sees and clicks it: the
// bag switch, the paged grid, the upgrade page with its experience check and
// the decomposition page with its marks, gain and buttons.
#include "HorcruxFixture.h"

#include <string>
#include <vector>

#include "panels/PanelText.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace horcrux_runes {
namespace {

using json = nlohmann::json;

// Level and id are the same number. The icon code ends in 10 + id % 90, which stays at two digits
// (10 to 99), so its length does not change with the id. Entries of `extra` are written last and
// replace a default of the same name.
json rune(int id, json extra = json::object()) {
    json r = {{"id", id}, {"level", id}, {"iconCode", "20801000000" + std::to_string(10 + id % 90)},
              {"name", "Runa " + std::to_string(id)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

// Cell i of the bag holds id i + 1, so sixteen runes reach cell 15.
std::vector<json> runesUpTo(int n) {
    std::vector<json> out;
    for (int i = 1; i <= n; ++i) out.push_back(rune(i));
    return out;
}

// Panel data whose character bag holds `cha` and pet bag `pet`.
json runeData(std::vector<json> cha, std::vector<json> pet = {}, double exp = 0) {
    return panelData({deco(1, 1)}, {{"runes", {{"exp", exp}, {"bags", {{"cha", {{"runes", json(cha)}}}, {"pet", {{"runes", json(pet)}}}}}}}});
}

class RuneTab : public HorcruxTest {
protected:
    Horcrux& openRunes(const json& data) {
        Horcrux& p = openWith(data);
        act("tab", "2");
        return p;
    }
    // The search moves on by the text's length, so the text must not be empty.
    int count(const std::string& text) {
        const std::string m = dyn();
        int n = 0;
        for (std::size_t at = m.find(text); at != std::string::npos; at = m.find(text, at + text.size())) ++n;
        return n;
    }
    bool area(const std::string& act, const std::string& id) {
        return panel()->document &&
               panel()->document->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]") != nullptr;
    }
    // The markup of the element that carries the text, with its style.
    bool dimmed(const std::string& text) {
        // Finds the text as the whole content of an element, goes back to the nearest "<div"
        // before it and reads only what lies between. A text that is not drawn gives false, so
        // expecting it dimmed also demands that it is shown. The text must sit directly in a div.
        const std::string m = dyn();
        const std::size_t at = m.find(">" + text + "<");
        if (at == std::string::npos) return false;
        const std::size_t open = m.rfind("<div", at);
        return m.substr(open, at - open).find("opacity: 0.5;") != std::string::npos;
    }
};

// The clicks start with the rune tab just opened, which means on the upgrade page of the character
// bag.
struct RuneCase {
    const char* name;
    LaterDoc data;
    std::vector<std::pair<std::string, std::string>> clicks;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::pair<std::string, std::string>> areas;   // click areas present
    std::vector<std::pair<std::string, std::string>> noAreas;  // and absent
    std::vector<std::string> dimmedTexts;
    // Counts empty cells too: 15 on the upgrade page and 24 on the decomposition page, however few
    // runes the bag has.
    int cells;  // "rcell" areas
    // Zero-based, while the page label counts from one: page 1 is drawn as "2/2".
    int page;
};
void PrintTo(const RuneCase& c, std::ostream* os) { *os << c.name; }

class RuneTabCases : public RuneTab, public ::testing::WithParamInterface<RuneCase> {};

TEST_P(RuneTabCases, ShowsTheBagPageByPage) {
    const RuneCase& c = GetParam();
    Horcrux& p = openRunes(c.data);
    for (const auto& [a, id] : c.clicks) act(a, id);
    for (const std::string& s : c.shown) EXPECT_TRUE(shows(s)) << s << "\n" << dyn();
    for (const std::string& s : c.hidden) EXPECT_FALSE(shows(s)) << s << "\n" << dyn();
    for (const auto& [a, id] : c.areas) EXPECT_TRUE(area(a, id)) << a << " " << id << "\n" << dyn();
    for (const auto& [a, id] : c.noAreas) EXPECT_FALSE(area(a, id)) << a << " " << id << "\n" << dyn();
    for (const std::string& s : c.dimmedTexts) EXPECT_TRUE(dimmed(s)) << s << "\n" << dyn();
    EXPECT_EQ(count("data-act=\"rcell\""), c.cells);
    EXPECT_EQ(p.runeBagPage, c.page);
}

// Pages follow from the cells: 16 runes on 15 cells make two pages, and 30 pet runes on the 24
// cells of the decomposition page make two as well. Cell ids count through the whole bag, so the
// second upgrade page runs from 15 to 29. Paging past the end stops at the last page. Upgrading
// needs a chosen rune with an "upExp" above 0 and enough experience: 499 against 500 is refused,
// 1500 will do. Marked cells 2 and 5 add 30 + 12 = 42, and the empty cell 9 adds nothing.
const RuneCase kRunes[] = {
    {"sixteen runes: the first of two pages", QZ_LATER_DOC(runeData(runesUpTo(16))), {},
     {">1/2<", "Arraste a runa", "Experiencia de runas 0", "Experiencia necessaria: 0", "web/hx-t2a-pg-dis.png"},
     {"Runa 1<"}, {{"rpage", "1"}, {"rtidy", ""}, {"rcell", "14"}}, {{"rpage", "-1"}, {"rup", ""}},
     {"Subir", "Atualizar Runa"}, 15, 0},
    {"sixteen runes: the second page holds one", QZ_LATER_DOC(runeData(runesUpTo(16))), {{"rpage", "1"}}, {">2/2<"}, {},
     {{"rpage", "-1"}, {"rcell", "15"}, {"rcell", "29"}}, {{"rpage", "1"}}, {"Descer"}, 15, 1},
    {"an empty bag", QZ_LATER_DOC(runeData({})), {{"rtab", "1"}}, {">1/1<", "Pode receber: 0 exp de runa."}, {},
     {{"rcell", "0"}, {"rcell", "23"}}, {{"rpage", "-1"}, {"rpage", "1"}, {"rselall", ""}, {"rresolve", ""}},
     {"Subir", "Descer", "Selecionar todas as paginas", "Decompor Runa"}, 24, 0},
    {"a bag that is missing altogether", QZ_LATER_DOC(panelData({deco(1, 1)}, {{"runes", 5}})), {}, {">1/1<", "Arraste a runa"}, {},
     {}, {{"rup", ""}}, {}, 15, 0},
    {"a stale page is the last", QZ_LATER_DOC(runeData(runesUpTo(16))), {{"rpage", "1"}, {"rpage", "1"}, {"rpage", "1"}}, {">2/2<"},
     {}, {}, {}, {}, 15, 1},
    {"one experience short", QZ_LATER_DOC(runeData({rune(1, {{"upExp", 500}})}, {}, 499)), {{"rcell", "0"}},
     {"Runa 1<", "Experiencia de runas 499", "Experiencia necessaria: 500", "web/hx-t2a-ract-dis.png",
      "web/hx-t2a-cell-sel.png"},
     {}, {}, {{"rup", ""}}, {"Atualizar Runa"}, 15, 0},
    {"just enough experience", QZ_LATER_DOC(runeData({rune(1, {{"upExp", 500}})}, {}, 1500)), {{"rcell", "0"}},
     {"Experiencia de runas 1.500", "web/hx-t2a-ract-on.png"}, {}, {{"rup", ""}}, {}, {}, 15, 0},
    {"a rune without a next level", QZ_LATER_DOC(runeData({rune(1, {{"upExp", 0}})}, {}, 1500)), {{"rcell", "0"}}, {}, {}, {},
     {{"rup", ""}}, {"Atualizar Runa"}, 15, 0},
    {"an empty cell is no choice", QZ_LATER_DOC(runeData({rune(1, {{"upExp", 5}})}, {}, 1500)), {{"rcell", "7"}},
     {"Arraste a runa", "web/hx-t2a-cell-sel.png"}, {}, {}, {{"rup", ""}}, {}, 15, 0},
    {"marked runes add their experience", QZ_LATER_DOC(runeData({rune(1), rune(2), rune(3, {{"exp", 30}}), rune(4), rune(5), rune(6, {{"exp", 12}})})),
     {{"rtab", "1"}, {"rcell", "2"}, {"rcell", "5"}, {"rcell", "9"}}, {"Pode receber: 42 exp de runa.",
      "web/hx-t2b-res1-on.png", "web/hx-t2b-cell8-sel.png"},
     {}, {{"rselall", ""}, {"rresolve", ""}}, {}, {}, 24, 0},
    {"the pet bag", QZ_LATER_DOC(runeData(runesUpTo(2), runesUpTo(30))), {{"rbag", "1"}, {"rtab", "1"}}, {">1/2<"}, {},
     {{"rpage", "1"}, {"rcell", "23"}}, {}, {}, 24, 0},
};
// The case names hold blanks, which test names may not, so the index names the test and PrintTo
// gives the readable name.
INSTANTIATE_TEST_SUITE_P(Runes, RuneTabCases, ::testing::ValuesIn(kRunes),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(HorcruxRuneCell, LevelColourIconAndClickArea) {
    struct Case {
        json rune;
        const char* colour;
        bool icon;
    };
    // The quality is not rounded up: 3.9 has a colour different from that of 4. A missing quality
    // looks like quality 2, and without an icon code no image is drawn.
    const Case cases[] = {
        {{{"id", 3}, {"quality", 5}, {"iconCode", "2080100000003"}}, "#ffb44d", true},
        {{{"id", 3}, {"quality", 3.9}}, "#7fd0ff", false},
        {{{"id", 3}, {"quality", 4}}, "#d79bff", false},
        {{{"id", 3}}, "#ffe987", false},
        {{{"id", 3}, {"quality", 2}}, "#ffe987", false},
    };
    for (const Case& c : cases) {
        const std::string m = Horcrux::buildRuneCell(c.rune, 10, 20, false, "hx-t2a-cell-sel", "rcell", 4);
        EXPECT_NE(m.find(std::string("color:") + c.colour), std::string::npos) << c.rune.dump() << "\n" << m;
        EXPECT_EQ(m.find("<img") != std::string::npos, c.icon) << m;
        // The area carries the cell argument 4, not the rune's id 3.
        EXPECT_NE(m.find("data-act=\"rcell\" data-id=\"4\""), std::string::npos) << m;
    }
    // No id: nothing but the click area; no act: no click area.
    const std::string none = Horcrux::buildRuneCell(json{{"level", 4}}, 0, 0, false, "x", "rcell", 1);
    EXPECT_EQ(none.find("<div"), std::string::npos) << none;
    EXPECT_NE(none.find("data-act=\"rcell\""), std::string::npos);
    EXPECT_EQ(Horcrux::buildRuneCell(json{{"id", 1}}, 0, 0, true, "x", "", 1).find("data-act"), std::string::npos);
}

// Clicked as drawn: the choice and the marks send their calls, and switching
// the bag forgets both.
TEST_F(RuneTab, ClicksOnTheDrawnTabSendTheBagsCalls) {
    Horcrux& p = openRunes(runeData({rune(1, {{"upExp", 5}}), rune(2, {{"exp", 3}})}, runesUpTo(3), 50));
    act("rcell", "1");
    act("rup", "");
    // After the leading null come the bag and the cell, both as text; cell 1 is the second rune.
    EXPECT_EQ(calls("runeUpLvl"), std::vector<json>{json::array({nullptr, "0", "1"})});
    act("rtidy", "");
    EXPECT_EQ(calls("arrangeRuneBag"), std::vector<json>{json::array({nullptr, "0"})});
    act("rtab", "1");
    // Asks that the control is really drawn before the test clicks it, as a player could.
    ASSERT_TRUE(area("rselall", ""));
    act("rselall", "");
    EXPECT_EQ(p.runeMarked.size(), 2u);
    // Rune 1 has no "exp" and adds nothing, so the sum is the 3 of rune 2.
    EXPECT_TRUE(shows("Pode receber: 3 exp de runa.")) << dyn();
    ASSERT_TRUE(area("rresolve", ""));
    act("rresolve", "");
    EXPECT_EQ(calls("runeResolve"), std::vector<json>{json::array({nullptr, "0", "0", "1"})});
    // Changes the marks again, so that the bag switch has some to clear.
    act("rcell", "0");
    act("rbag", "1");
    EXPECT_TRUE(p.runeMarked.empty());
    // -1 stands for "no cell chosen".
    EXPECT_EQ(p.runeCell, -1);
    EXPECT_FALSE(area("rresolve", ""));
}

// A control whose click has nothing to change carries the disabled mark: the
// tab and the rune tab shown, and "select all" once every rune is marked.
TEST_F(RuneTab, TheTabsShownAndSelectAllWithEveryRuneMarkedAreMarkedInert) {
    Horcrux& p = openRunes(runeData({rune(1, {{"upExp", 5}}), rune(2, {{"exp", 3}})}, runesUpTo(3), 50));
    const auto inert = [&](const std::string& act, const std::string& id) {
        Rml::Element* e =
            p.document->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]");
        // A lambda that returns a value cannot use ASSERT, so a missing element is reported here
        // and the null is caught in the return below.
        EXPECT_NE(e, nullptr) << act << ":" << id;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("tab", std::to_string(p.tab))) << "the tab shown";
    EXPECT_FALSE(inert("tab", "0"));
    EXPECT_TRUE(inert("rtab", "0")) << "the rune tab shown";
    act("rtab", "1");
    EXPECT_TRUE(inert("rtab", "1"));
    EXPECT_FALSE(inert("rtab", "0"));
    act("rcell", "1");
    EXPECT_FALSE(inert("rselall", "")) << "one rune of two marked";
    act("rselall", "");
    // The mark from the click above is kept and not toggled: "select all" ends with both cells
    // marked.
    ASSERT_EQ(p.runeMarked.size(), 2u);
    EXPECT_TRUE(inert("rselall", "")) << "every rune marked";
}

}  // namespace
}  // namespace horcrux_runes
}  // namespace qz::test
