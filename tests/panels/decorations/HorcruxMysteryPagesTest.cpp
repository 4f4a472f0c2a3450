// The mystery-treasure tab's secret bag and fragment exchange as the player
// sees and clicks them: which cells hold items and marks, when the decompose
// and redeem buttons work, and what the service's data of another kind
// shows.
#include "HorcruxFixture.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "panels/PanelMarkup.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace horcrux_mystery {
namespace {

using json = nlohmann::json;

// Id 0 makes a record that the bag counts as an empty cell. An empty icon code keeps the item and
// its click area but leaves the cell without a picture.
json item(int id, bool fresh = false, const std::string& icon = "2080100000031") {
    json out = {{"id", id}, {"kind", 31}, {"name", "Anel"}, {"iconCode", icon}};
    if (fresh) out["novo"] = true;
    return out;
}
// Ids start at 1, since a record with id 0 counts as no item. Cell i therefore holds id i + 1: in
// items(34) the last drawn cell, 29, holds id 30.
json items(int n) {
    json out = json::array();
    for (int i = 1; i <= n; ++i) out.push_back(item(i));
    return out;
}
// The rune is a parameter so that a case can pass another kind or a record without an icon code.
// The count is still shown then, only the icon is left out.
json chip(double num, json rune = {{"id", 7}, {"name", "Fragmento"}, {"iconCode", "2080100000007"}}) {
    return {{"num", num}, {"rune", std::move(rune)}};
}

std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }
// The box of bag cell i and of exchange cell i.
std::string bagCell(int i) { return box(59.6f + 39.85f * static_cast<float>(i % 6), 132.8f + 39.8f * (i / 6), 36.4f, 36.4f); }
// Five cells a row, 43.3 apart both ways, with the icon 6.9 inside its cell. The row comes from
// whole-number division, so icon 2 is at left 180.1 + 86.6 + 6.9 = 273.6 and top 132.8 + 6.9 =
// 139.7.
std::string chipIcon(int i) {
    return box(180.1f + 43.3f * static_cast<float>(i % 5) + 6.9f, 132.8f + 43.3f * (i / 5) + 6.9f, 22.5f, 22.5f);
}

json mysteryData(json mystre) { return panelData({deco(1, 1)}, {{"mystre", std::move(mystre)}}); }

std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// A case is played in a fixed order: load `mystre`, go to the page, do `clicks`, load `reload` if
// there is one, then check. `areas` and `noAreas` pair a click name with its id.
struct PageCase {
    const char* name;
    const char* page;  // the "mtab" id
    // Only the mystery part, which the test wraps with mysteryData(). `reload` is a whole panel
    // payload instead, so a case has to wrap that one itself.
    LaterDoc mystre;
    std::vector<std::pair<std::string, std::string>> clicks;
    LaterDoc reload;  // panel data that arrives after the clicks, when not null
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::pair<std::string, std::string>> areas;
    std::vector<std::pair<std::string, std::string>> noAreas;
    // The exact number of selection frames drawn, so a mark on a wrong cell besides the expected
    // one fails too.
    int selectionFrames;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// Marks belong to cell indexes, not to items: clicking 1, 3, 1 toggles cell 1 off again and leaves
// one frame on cell 3, and a mark on cell 2 stays after the bag shrinks to one item, although that
// cell no longer takes clicks. The bag of 34 draws cells 0 to 29 while its title says 34.
// Redeeming depends on there being fragment records, not on their counts, so a single record with
// count 0 keeps the button lit. Page "7" draws the exchange page as well.
const std::vector<PageCase> kCases = {
    {"BagLongerThanTheGridFillsItsThirtyCells",
     "2",
     QZ_LATER_DOC({{"bag", items(34)}, {"mithril", 1234567}}),
     {},
     QZ_LATER_DOC(nullptr),
     {"Misterio 34", "Mithril 1.234.567", "hx-t3c-mbig-dis.png", "Selecionar tudo", "Decomposicao disponivel:",
      "Classes 1-3 podem soltar runas; 4-6 soltam fragmentos runicos.",
      "<button class=\"hit\" data-act=\"mslot\" data-id=\"29\" style=\"" + bagCell(29)},
     {"hx-t3c-mbig-on.png"},
     {{"mslot", "0"}, {"mslot", "29"}, {"mselall", ""}},
     {{"mslot", "30"}, {"mresolve", ""}},
     0},
    {"NothingMarkedDimsDecompose",
     "2",
     QZ_LATER_DOC({{"bag", items(2)}}),
     {},
     QZ_LATER_DOC(nullptr),
     {"opacity: 0.5;\">Decompor<", "hx-t3c-mbig-dis.png", "Misterio 2", "Mithril 0"},
     {},
     {{"mslot", "1"}},
     {{"mslot", "2"}, {"mresolve", ""}},
     0},
    {"MarkedCellsLightDecompose",
     "2",
     QZ_LATER_DOC({{"bag", items(4)}}),
     {{"mslot", "1"}, {"mslot", "3"}, {"mslot", "1"}},
     QZ_LATER_DOC(nullptr),
     {"hx-t3c-mbig-on.png", ">Decompor<", "<img src=\"web/hx-t3c-mcell-sel.png\" style=\"" + bagCell(3)},
     {"opacity: 0.5;\">Decompor<", "hx-t3c-mcell-sel.png\" style=\"" + bagCell(1)},
     {{"mresolve", ""}},
     {},
     1},
    {"MarkOnACellThatEmptiedStays",
     "2",
     QZ_LATER_DOC({{"bag", items(3)}}),
     {{"mslot", "2"}},
     QZ_LATER_DOC(mysteryData({{"bag", items(1)}})),
     {"hx-t3c-mcell-sel.png\" style=\"" + bagCell(2), "hx-t3c-mbig-on.png", "Misterio 1"},
     {},
     {{"mresolve", ""}, {"mslot", "0"}},
     {{"mslot", "2"}},
     1},
    {"NewItemsAreMarkedNewAndEmptyRecordsAreNoItems",
     "2",
     QZ_LATER_DOC({{"bag", json::array({item(5, true), item(0), item(6, false, ""), "solto", json::object()})}}),
     {},
     QZ_LATER_DOC(nullptr),
     {">novo<", "Misterio 5", box(59.6f + 6.9f, 132.8f + 6.9f, 22.5f, 22.5f)},
     {box(59.6f + 39.85f * 2 + 6.9f, 132.8f + 6.9f, 22.5f, 22.5f)},
     {{"mslot", "0"}, {"mslot", "2"}},
     {{"mslot", "1"}, {"mslot", "3"}, {"mslot", "4"}},
     0},
    {"BagOfAnotherKindIsEmpty",
     "2",
     QZ_LATER_DOC({{"bag", {{"a", item(1)}}}, {"mithril", "muito"}}),
     {{"mselall", ""}},
     QZ_LATER_DOC(nullptr),
     {"Misterio 0", "Mithril 0", "hx-t3c-mbig-dis.png"},
     {},
     {},
     {{"mslot", "0"}, {"mresolve", ""}},
     0},
    {"FragmentsShowTheirCountsAndRedeem",
     "3",
     QZ_LATER_DOC({{"chips", json::array({chip(3), chip(0), chip(1500), chip(2, "nada"), chip(4, {{"id", 9}})})}}),
     {},
     QZ_LATER_DOC(nullptr),
     {"hx-t3d-mres-on.png", ">Resgatar Tudo<", ">3<", ">1500<", ">2<", ">4<", chipIcon(0), chipIcon(2),
      box(180.1f + 43.3f * 2, 132.8f + 27.3f, 36.4f, 10)},
     {chipIcon(1), chipIcon(3), chipIcon(4), "opacity: 0.5;\">Resgatar Tudo<"},
     {{"mexchange", ""}},
     {},
     0},
    {"OnlyEmptyFragmentKindsStillRedeem",
     "3",
     QZ_LATER_DOC({{"chips", json::array({chip(0)})}}),
     {},
     QZ_LATER_DOC(nullptr),
     {"hx-t3d-mres-on.png"},
     {chipIcon(0)},
     {{"mexchange", ""}},
     {},
     0},
    {"NoFragmentsDisablesRedeem",
     "3",
     QZ_LATER_DOC({{"chips", json::array()}}),
     {},
     QZ_LATER_DOC(nullptr),
     {"hx-t3d-mres-dis.png", "opacity: 0.5;\">Resgatar Tudo<"},
     {"hx-t3d-mres-on.png"},
     {},
     {{"mexchange", ""}},
     0},
    {"FragmentsMissingOrOfAnotherKindDisableRedeem",
     "7",
     QZ_LATER_DOC({{"chips", "muitos"}}),
     {},
     QZ_LATER_DOC(nullptr),
     {"hx-t3d-mres-dis.png", "web/hx-t3d.png"},
     {},
     {},
     {{"mexchange", ""}},
     0},
};

class MysteryPageCases : public HorcruxTest, public ::testing::WithParamInterface<PageCase> {
protected:
    bool area(const std::string& a, const std::string& id) {
        return panel()->document &&
               panel()->document->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") != nullptr;
    }
};

TEST_P(MysteryPageCases, ShowsTheCellsAndButtons) {
    const PageCase& c = GetParam();
    openWith(mysteryData(c.mystre.get()));
    act("tab", "3");
    act("mtab", c.page);
    for (const auto& [a, id] : c.clicks) act(a, id);
    // A null document stands for "no reload". The new data comes after the clicks because the case
    // asks whether marks survive it.
    if (!c.reload.get().is_null()) {
        result("initDecoratePanel", true, c.reload.get());
        view();
    }
    const std::string m = dyn();
    for (const std::string& s : c.shown) EXPECT_NE(m.find(s), std::string::npos) << "missing " << s << "\n" << m;
    for (const std::string& s : c.hidden) EXPECT_EQ(m.find(s), std::string::npos) << "unexpected " << s << "\n" << m;
    for (const auto& [a, id] : c.areas) EXPECT_TRUE(area(a, id)) << "no area " << a << " " << id;
    for (const auto& [a, id] : c.noAreas) EXPECT_FALSE(area(a, id)) << "unexpected area " << a << " " << id;
    EXPECT_EQ(countOf(m, "hx-t3c-mcell-sel.png"), static_cast<std::size_t>(c.selectionFrames)) << m;
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Mystery, MysteryPageCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return std::string(i.param.name); });

// "Select all" marks every item of the bag, also those past the grid;
// decomposing sends them and clears the marks; redeeming sends its call.
TEST_F(HorcruxTest, MysteryPagesSendTheMarkedCellsAndTheRedeem) {
    openWith(mysteryData({{"bag", items(32)}, {"chips", json::array({chip(2)})}}));
    act("tab", "3");
    act("mtab", "2");
    act("mselall");
    // All 32 items are marked, but only the 30 drawn cells can show a frame.
    EXPECT_EQ(countOf(dyn(), "hx-t3c-mcell-sel.png"), 30u);
    act("mslot", "4");
    act("mresolve");
    // The arguments start with a null, followed by the marked indexes as text in rising order.
    // Index 4 is left out, because the second click took its mark away.
    json expected = json::array({nullptr});
    for (int i = 0; i < 32; ++i)
        if (i != 4) expected.push_back(std::to_string(i));
    // Asserted first, since back() on an empty list is undefined.
    ASSERT_EQ(calls("mysTreObjResolve").size(), 1u);
    EXPECT_EQ(calls("mysTreObjResolve").back(), expected);
    EXPECT_EQ(countOf(dyn(), "hx-t3c-mcell-sel.png"), 0u);
    EXPECT_NE(dyn().find("hx-t3c-mbig-dis.png"), std::string::npos);
    // Leaving the page forgets the marks.
    act("mslot", "1");
    // The mark on cell 1 was set just before, so there is something to lose when the page changes.
    act("mtab", "3");
    act("mexchange");
    ASSERT_EQ(calls("exchangeRune").size(), 1u);
    EXPECT_EQ(calls("exchangeRune").back(), json::array({nullptr}));
    act("mtab", "2");
    EXPECT_EQ(countOf(dyn(), "hx-t3c-mcell-sel.png"), 0u);
}

}  // namespace
}  // namespace horcrux_mystery
}  // namespace qz::test
