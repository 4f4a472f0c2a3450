// The talent stone bag: its tabs, pages and counts, the stones dragged into
// the work cells (a stack fills no more cells than it holds), the three
// work calls with their texts, the picks kept or cleared by the results,
// stones moved between bag cells or taken off the talent slots, and the
// view's pages, counts, costs and disabled controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/DragPicture.h"
#include "game/GameHelpers.h"
#include "support/QueuedMouse.h"
#include "support/ScrollBarPixels.h"
#include "support/WindowSizeName.h"
#include "tests/panels/petgrowth/TalentFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Level-3 stones 501 (two at position 3), 502 (one at 7) and 503 (two at
// 12); level-1 stones 611 (one at 4) and 612 (three at 9); a level-5 stone
// 801 at 1. Slot 10 holds 501.
json bagDoc(json extra = json::object()) {
    json info = json::object();
    const struct {
        int id, lv, color, exp;
    } stones[] = {{501, 3, 1, 40}, {502, 3, 1, 40}, {503, 3, 1, 40}, {611, 1, 2, 25}, {612, 1, 2, 25}, {801, 5, 4, 900}};
    for (const auto& s : stones)
        info[std::to_string(s.id)] = {{"name", "Pedra " + std::to_string(s.id)},
                                      {"desc", "Ataque +" + std::to_string(s.lv)},
                                      {"icon", "4130330000" + std::to_string(s.id)},
                                      {"lv", s.lv},
                                      {"color", s.color},
                                      {"exp", s.exp},
                                      {"p", 10}};
    json doc = talentDoc({{"inTal", {{"10010", 501}}}, {"info", info}, {"points", 12345}});
    doc["b"] = {{"1", {{"t", 801}, {"n", 1}}}, {"3", {{"t", 501}, {"n", 2}}}, {"4", {{"t", 611}, {"n", 1}}},
                {"7", {{"t", 502}, {"n", 1}}}, {"9", {{"t", 612}, {"n", 3}}}, {"12", {{"t", 503}, {"n", 2}}}};
    doc.update(extra);
    return doc;
}

class PetTalentStonesTest : public TalentFixture {
protected:
    PetTalentStones& openPair(const json& doc = bagDoc()) {
        openTalent(nullptr);
        PetTalentStones& b = openBagWithoutData();
        result("initTalentPanelData", true, doc);
        return b;
    }
    PetTalentStones& openBagWithoutData() {
        // The link opens the bag only once the document is there.
        result("initTalentPanelData", true, talentDoc());
        return openBag();
    }
    // A drag of the stone at `position` (page 0) onto work cell `cell` of the current tab.
    void dropOnCell(int position, int cell) {
        PetTalentStones& b = *bag();
        float x = 0, y = 0;
        ASSERT_TRUE(talentWorkCell(b.tab, cell, x, y)) << cell;
        dragBetween(b, bagCellX(position - 1), bagCellY(position - 1), b, x + 17, y + 17);
    }
    std::string bagDyn() { return dynOf(*bag()); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // The markup of the bag cell drawn for `position`.
    std::string bagCell(int position) {
        const std::string m = bagDyn();
        const std::size_t hit = m.find("data-act=\"none\" data-id=\"" + std::to_string(position) + "\"");
        if (hit == std::string::npos) return {};
        const std::size_t at = m.rfind("class=\"ts slot\"", hit);
        const std::size_t next = m.find("class=\"ts slot\"", hit);
        return m.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
};

TEST_F(PetTalentStonesTest, AStackFillsNoMoreCellsThanItHoldsAndSynthesisSendsBothTexts) {
    PetTalentStones& b = openPair();
    const struct {
        int position, cell;
    } drops[] = {{3, 0}, {3, 1}, {3, 2}, {7, 2}, {12, 3}, {12, 4}, {12, 4}};
    for (const auto& d : drops) {
        dropOnCell(d.position, d.cell);
        // The third drop of the two-stone stack changes nothing but ends its drag.
        if (&d == &drops[2]) {
            EXPECT_EQ(b.synthPicks[2], 0);
            EXPECT_EQ(b.drag().source, 0);
        }
    }
    EXPECT_EQ(std::vector<int>(b.synthPicks, b.synthPicks + 5), (std::vector<int>{3, 3, 7, 12, 12}));
    EXPECT_FALSE(b.drag().moving);
    EXPECT_TRUE(has(bagDyn(), ">Consome 15<")) << bagDyn();
    bagAct("do");
    std::vector<json> sent = calls("upTalentStone");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, "3|3|7|12|12", "501|501|502|503|503", false}));
    // A failed synthesis keeps the picks for another try; a success empties them.
    result("upTalentStone", true, false);
    EXPECT_EQ(b.synthPicks[4], 12);
    bagAct("symbol");
    bagAct("do");
    sent = calls("upTalentStone");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1][3], true);
    result("upTalentStone", true, json::object());
    EXPECT_EQ(std::vector<int>(b.synthPicks, b.synthPicks + 5), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(b.useSymbol);  // kept, as the player set it
    // Every result asked for the document again.
    EXPECT_EQ(calls("initTalentPanelData").size(), 4u);
}

// An empty work cell has nothing to take out and the synthesis nothing to
// send until every cell holds a stone: both carry the disabled mark, which
// goes from each cell a dragged stone fills and from the button once all do.
TEST_F(PetTalentStonesTest, EmptyCellsAndAnIncompleteSynthesisAreMarkedInert) {
    PetTalentStones& b = openPair();
    const auto inert = [&](const char* act, const std::string& id) {
        view();
        Rml::Element* e = b.document->QuerySelector(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
        EXPECT_NE(e, nullptr) << act << ":" << id;
        return e && e->HasAttribute("disabled");
    };
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(inert("unsynth", std::to_string(k))) << k;
    EXPECT_TRUE(inert("do", ""));
    for (int cell = 0; cell < 3; ++cell) dropOnCell(9, cell);
    ASSERT_EQ(b.synthPicks[2], 9);
    EXPECT_FALSE(inert("unsynth", "2"));
    EXPECT_TRUE(inert("unsynth", "3"));
    EXPECT_TRUE(inert("do", "")) << "two cells still empty";
    dropOnCell(12, 3);
    dropOnCell(12, 4);
    ASSERT_EQ(b.synthPicks[4], 12);
    EXPECT_FALSE(inert("unsynth", "4"));
    EXPECT_FALSE(inert("do", ""));
}

TEST_F(PetTalentStonesTest, IncompleteOrVanishedPicksSendNothing) {
    PetTalentStones& b = openPair();
    for (int cell = 0; cell < 4; ++cell) dropOnCell(9, cell);  // three stones fill three cells
    EXPECT_EQ(std::vector<int>(b.synthPicks, b.synthPicks + 5), (std::vector<int>{9, 9, 9, 0, 0}));
    bagAct("do");
    EXPECT_TRUE(calls("upTalentStone").empty());
    // Reset: positions 4 and 9 send the ids first, then the positions.
    bagAct("tab", "1");
    EXPECT_EQ(std::vector<int>(b.synthPicks, b.synthPicks + 5), (std::vector<int>{0, 0, 0, 0, 0}));
    dropOnCell(4, 0);
    bagAct("do");
    EXPECT_TRUE(calls("resetTalentSlot").empty());
    dropOnCell(9, 1);
    bagAct("do");
    std::vector<json> sent = calls("resetTalentSlot");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, "611|612", "4|9"}));
    // The stone at 4 is gone after a reload: the same picks send nothing.
    result("resetTalentSlot", false, nullptr);
    json gone = bagDoc();
    gone["b"].erase("4");
    result("initTalentPanelData", true, gone);
    ASSERT_EQ(b.resetPicks[0], 4);
    bagAct("do");
    EXPECT_EQ(calls("resetTalentSlot").size(), 1u);
    bagAct("unreset", "0");
    bagAct("unreset", "5");
    EXPECT_EQ(b.resetPicks[0], 0);
    EXPECT_EQ(b.resetPicks[1], 9);
}

TEST_F(PetTalentStonesTest, DecompositionCountsWithinTheStack) {
    PetTalentStones& b = openPair();
    bagAct("tab", "2");
    std::string m = bagDyn();
    // Nothing picked: no gain line and the count row does nothing.
    EXPECT_FALSE(has(m, "Ganhar pontos")) << m;
    for (const char* label : {">-<", ">+<", ">Decomposição<"}) {
        const std::size_t at = m.rfind(label);
        ASSERT_NE(at, std::string::npos) << label;
        const std::size_t tag = m.rfind("<button", at);
        EXPECT_TRUE(has(m.substr(tag, at - tag), "data-act=\"none\"")) << label << "\n" << m.substr(tag, at - tag);
    }
    EXPECT_TRUE(has(m, ">Ponto Espiritual atual: 12.345<")) << m;
    bagAct("num", "1");
    EXPECT_EQ(b.breakCount, 1);
    bagAct("do");
    dropOnCell(9, 0);
    EXPECT_EQ(b.breakPos, 9);
    const struct {
        const char* step;
        int count;
    } steps[] = {{"1", 2}, {"1", 3}, {"1", 3}, {"-1", 2}, {"-1", 1}, {"-1", 1}, {"x", 1}, {"1", 2}};
    for (const auto& s : steps) {
        bagAct("num", s.step);
        EXPECT_EQ(b.breakCount, s.count) << s.step;
    }
    EXPECT_TRUE(has(bagDyn(), ">Ganhar pontos: 50<")) << bagDyn();
    bagAct("do");
    std::vector<json> sent = calls("breakTalentStone");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, 9, 612, 2}));
    // The stack shrank below the count before the press: nothing goes.
    result("breakTalentStone", false, nullptr);
    ASSERT_EQ(b.breakCount, 2);
    json fewer = bagDoc();
    fewer["b"]["9"]["n"] = 1;
    result("initTalentPanelData", true, fewer);
    bagAct("do");
    EXPECT_EQ(calls("breakTalentStone").size(), 1u);
    bagAct("undel");
    EXPECT_EQ(b.breakPos, 0);
    EXPECT_EQ(b.breakCount, 1);
    bagAct("tab", "7");
    EXPECT_EQ(b.tab, 2);
    bagAct("tab", "-3");
    EXPECT_EQ(b.tab, 0);
}

TEST_F(PetTalentStonesTest, BagDropsMoveStonesAndSlotStonesComeOff) {
    PetTalentStones& b = openPair();
    PetTalent& p = *panel();
    // Out and back onto its own cell: nothing sent, the drag ended.
    pointerAt(0, b, bagCellX(2), bagCellY(2));
    pointerAt(1, b, bagCellX(2) + 20, bagCellY(2));
    EXPECT_TRUE(b.drag().moving);
    pointerAt(1, b, bagCellX(2) + 2, bagCellY(2) + 2);
    pointerAt(2, b, bagCellX(2) + 2, bagCellY(2) + 2);
    EXPECT_TRUE(calls("moveStoneBagToBag").empty());
    EXPECT_EQ(b.drag().source, 0);
    dragBetween(b, bagCellX(2), bagCellY(2), b, bagCellX(27), bagCellY(27));
    std::vector<json> moved = calls("moveStoneBagToBag");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], json::array({nullptr, 3, 28}));
    // An empty cell starts nothing: the finished drop's stone is not dragged again.
    dragBetween(b, bagCellX(1), bagCellY(1), b, bagCellX(20), bagCellY(20));
    EXPECT_EQ(b.drag().source, 0);
    EXPECT_EQ(calls("moveStoneBagToBag").size(), 1u);
    result("moveStoneBagToBag", true, true);
    // A failed move empties the picks all the same.
    dropOnCell(3, 0);
    ASSERT_EQ(b.synthPicks[0], 3);
    result("moveStoneBagToBag", false, nullptr);
    EXPECT_EQ(b.synthPicks[0], 0);

    struct TakeOff {
        const char* name;
        float x, y;
        bool onBag;
        json expected;  // null: nothing sent
    };
    const std::vector<TakeOff> cases = {
        {"onto bag cell 5", bagCellX(4), bagCellY(4), true, json::array({nullptr, 10010, 5, 501})},
        {"onto the bag, no cell", 100, 300, true, json::array({nullptr, 10010, 0, 501})},
        {"over the talent window", 400, 60, false, nullptr},
    };
    std::size_t expected = 0;
    for (const TakeOff& c : cases) {
        if (c.onBag) {
            dragBetween(p, 247, 182, b, c.x, c.y);
        } else {
            dragBetween(p, 247, 182, p, c.x, c.y);
        }
        if (!c.expected.is_null()) ++expected;
        std::vector<json> sent = calls("takeOffTalentStone");
        ASSERT_EQ(sent.size(), expected) << c.name;
        if (!c.expected.is_null()) {
            EXPECT_EQ(sent.back(), c.expected) << c.name;
            result("takeOffTalentStone", true, true);
        }
        pointerAt(0, b, 5, 5);
    }
    // A press beside the slots after a take-off drags nothing onto the bag.
    dragBetween(p, 247, 182, b, bagCellX(4), bagCellY(4));
    result("takeOffTalentStone", true, true);
    dragBetween(p, 400, 60, b, bagCellX(5), bagCellY(5));
    EXPECT_EQ(calls("takeOffTalentStone").size(), expected + 1);
    EXPECT_TRUE(calls("fillTalentStone").empty());
}

TEST_F(PetTalentStonesTest, APlayersMouseCarriesStonesBetweenTheTwoWindows) {
    PetTalentStones& b = openPair();
    PetTalent& p = *panel();
    ui.update();
    Rml::Context* context = ui.context();
    // Bag position 7 (cell 6) onto slot 11: the bag takes the press and the
    // moves, the talent window under the pointer takes the release.
    mouseTo(b, bagCellX(6), bagCellY(6));
    context->ProcessMouseButtonDown(0, 0);
    mouseTo(b, bagCellX(6) + 10, bagCellY(6));
    mouseTo(b, bagCellX(6) + 20, bagCellY(6));
    EXPECT_TRUE(b.drag().moving);
    EXPECT_EQ(dragPictureElement(&ui)->GetLocalProperty("display"), "block");
    mouseTo(p, 505, 321);
    context->ProcessMouseButtonUp(0, 0);
    releaseHeldPanelPointer(*game);  // the bag's own press ends where it was let go
    view();
    EXPECT_EQ(calls("fillTalentStone"), (std::vector<json>{json::array({nullptr, 7, 10011, 502})}));
    EXPECT_EQ(dragPictureElement(&ui)->GetLocalProperty("display"), "none");
    EXPECT_EQ(b.drag().source, 0);
    // Slot 10's stone onto bag cell 5: the bag under the pointer takes it off.
    mouseTo(p, 247, 182);
    context->ProcessMouseButtonDown(0, 0);
    mouseTo(p, 257, 182);
    mouseTo(p, 267, 182);
    EXPECT_EQ(dragPictureElement(&ui)->GetLocalProperty("display"), "block");
    mouseTo(b, bagCellX(4), bagCellY(4));
    context->ProcessMouseButtonUp(0, 0);
    releaseHeldPanelPointer(*game);
    view();
    EXPECT_EQ(calls("takeOffTalentStone"), (std::vector<json>{json::array({nullptr, 10010, 5, 501})}));
    EXPECT_EQ(dragPictureElement(&ui)->GetLocalProperty("display"), "none");
    EXPECT_EQ(b.drag().source, 0);
}

// Stones carried as the player's mouse carries them, queued and routed by
// the shell at the client's window sizes: from the bag onto a talent slot,
// from a slot back into the bag, from one bag cell to another and into a
// work cell; each drop asks the service for its move, the ghost goes with it.
class PetTalentShellDragTest : public PetTalentStonesTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(PetTalentShellDragTest, StonesGoBetweenTheBagTheSlotsAndTheWorkCells) {
    ASSERT_TRUE(mapDrawn());
    PetTalentStones& b = openPair();
    PetTalent& p = *panel();
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn(0.05);
        view();
    });
    float workX = 0, workY = 0;
    ASSERT_TRUE(talentWorkCell(b.tab, 0, workX, workY));
    struct Row {
        const char* name;
        SDL_FPoint from, to;
        const char* method;  // the call a drop asks for; "" none
        json sent;
        int synthPick;       // the stone position work cell 0 then holds
    };
    const Row rows[] = {
        {"a bag stone onto talent slot 11", windowPixel(b, bagCellX(6), bagCellY(6)), windowPixel(p, 505, 321),
         "fillTalentStone", json::array({nullptr, 7, 10011, 502}), 0},
        {"the stone of slot 10 onto a bag cell", windowPixel(p, 247, 182), windowPixel(b, bagCellX(4), bagCellY(4)),
         "takeOffTalentStone", json::array({nullptr, 10010, 5, 501}), 0},
        {"a bag stone onto another bag cell", windowPixel(b, bagCellX(2), bagCellY(2)),
         windowPixel(b, bagCellX(27), bagCellY(27)), "moveStoneBagToBag", json::array({nullptr, 3, 28}), 0},
        {"a bag stone into a work cell", windowPixel(b, bagCellX(2), bagCellY(2)),
         windowPixel(b, workX + 17, workY + 17), "", nullptr, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        mouse.drag(r.from, r.to, 4);
        if (*r.method) {
            EXPECT_EQ(calls(r.method), (std::vector<json>{r.sent}));
            result(r.method, true, true);
            result("initTalentPanelData", true, bagDoc());  // the reload the result asks for
        }
        EXPECT_EQ(b.synthPicks[0], r.synthPick);
        EXPECT_FALSE(dragPictureElement(&ui)->IsVisible(true)) << "the dragged stone went with the release";
        EXPECT_EQ(b.drag().source, 0);
        EXPECT_EQ(p.drag().source, 0);
    }
    for (const char* method : {"fillTalentStone", "takeOffTalentStone", "moveStoneBagToBag"})
        EXPECT_EQ(calls(method).size(), 1u) << method << ": each drop asks once, the work cell not at all";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PetTalentShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(PetTalentStonesTest, TheBagShowsWhatIsLeftOfEachStackAndItsCosts) {
    PetTalentStones& b = openPair();
    EXPECT_TRUE(has(bagCell(9), "num\">3<")) << bagCell(9);
    dropOnCell(9, 0);
    dropOnCell(9, 1);
    // Two of three placed: the icon without a count.
    std::string cell = bagCell(9);
    EXPECT_TRUE(has(cell, iconPath("4130330000612"))) << cell;
    EXPECT_FALSE(has(cell, "class=\"num\"")) << cell;
    EXPECT_TRUE(has(bagDyn(), ">Consome 1<"));
    dropOnCell(9, 2);
    cell = bagCell(9);
    EXPECT_FALSE(has(cell, "<img")) << cell;
    EXPECT_FALSE(has(cell, "class=\"tip\"")) << cell;
    // An emptied cell still starts a drag.
    pointerAt(0, b, bagCellX(8), bagCellY(8));
    EXPECT_EQ(b.drag().source, 1);
    EXPECT_EQ(b.drag().from, 9);
    pointerAt(2, b, bagCellX(8), bagCellY(8));
    // The main cell emptied, the lowest filled one gives the cost.
    bagAct("unsynth", "0");
    bagAct("unsynth", "1");
    EXPECT_TRUE(has(bagDyn(), ">Consome 1<")) << bagDyn();
    bagAct("tab", "0");
    dropOnCell(1, 0);
    EXPECT_FALSE(has(bagDyn(), "Consome")) << bagDyn();
    // Decomposition shows its stone in full.
    bagAct("tab", "2");
    dropOnCell(12, 0);
    EXPECT_TRUE(has(bagCell(12), "num\">2<")) << bagCell(12);
}

TEST_F(PetTalentStonesTest, PagesReachThePositionAfterTheLastAndStopAtTheBagsEnd) {
    PetTalentStones& b = openPair();
    struct Case {
        const char* name;
        json bag;
        int pages;
    };
    const std::vector<Case> cases = {
        {"27 fits one page", {{"27", {{"t", 501}, {"n", 1}}}}, 1},
        {"28 opens a second", {{"28", {{"t", 501}, {"n", 1}}}}, 2},
        {"empty", json::object(), 1},
        {"not an object", json::array({1, 2}), 1},
        {"keys that are not numbers", {{"x", 1}, {"-40", 1}, {"3a", 1}}, 1},
        {"a key far past the end", {{"99999999999999999999", {{"t", 501}, {"n", 1}}}}, 12},
        {"the last position", {{"320", {{"t", 501}, {"n", 1}}}}, 12},
    };
    for (const Case& c : cases) {
        result("initTalentPanelData", true, bagDoc({{"b", c.bag}}));
        EXPECT_EQ(b.bagPageCount(), c.pages) << c.name;
    }
    for (int i = 0; i < 20; ++i) bagAct("bpage", "1");
    EXPECT_EQ(b.bagPage, 11);
    std::string m = bagDyn();
    EXPECT_TRUE(has(m, ">12/12<")) << m;
    EXPECT_TRUE(has(m, "data-id=\"320\"")) << m;
    EXPECT_FALSE(has(m, "data-id=\"321\"")) << m;
    EXPECT_TRUE(has(m, "data-act=\"none\" data-id=\"1\" style=\"left:373.00dp;")) << m;  // ">" disabled
    // A position past the last is never hit either.
    pointerAt(0, b, bagCellX(12), bagCellY(12));
    EXPECT_EQ(b.drag().source, 0);
    pointerAt(0, b, bagCellX(11), bagCellY(11));
    EXPECT_EQ(b.drag().from, 320);
    pointerAt(2, b, bagCellX(11), bagCellY(11));
    // Fewer stones after a reload: the view brings the page back into range.
    result("initTalentPanelData", true, bagDoc({{"b", {{"30", {{"t", 501}, {"n", 1}}}}}}));
    EXPECT_EQ(b.bagPage, 1);
    EXPECT_TRUE(has(bagDyn(), ">2/2<")) << bagDyn();
    bagAct("bpage", "1");
    EXPECT_EQ(b.bagPage, 1);
    bagAct("bpage", "-1");
    bagAct("bpage", "-1");
    EXPECT_EQ(b.bagPage, 0);
}

// The rules under the work area, drawn: a scroll thumb that follows the
// wheel, only whole lines, and the reader's place kept through a rebuild.
TEST_F(PetTalentStonesTest, TheRulesBoxDrawsItsScrollBarAndCutsNoLine) {
    for (int i = 0; i < 90; ++i) frame(0.25);  // past the map's loading screen
    PetTalentStones& b = openPair();
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) frame();
    };
    settle();
    Rml::Element* box = b.document->GetElementById("tb-rules");
    Rml::Element* rail = b.document->GetElementById("tb-rail");
    ASSERT_NE(box, nullptr) << bagDyn();
    ASSERT_NE(rail, nullptr) << "the rules box has no scroll bar";
    const ScreenBox rules = screenBox(box), bar = screenBox(rail);
    EXPECT_EQ(cutLines(b.document, rules), std::vector<std::string>{});
    for (const ReadText& t : readableTexts(b.document))
        if (t.box.top >= rules.top && t.box.bottom <= rules.bottom && t.box.left >= rules.left && t.box.left < rules.right)
            EXPECT_LE(t.box.right, bar.left) << t.text;
    const auto atEnd = expectThumbFollowsTheWheel(renderer, ui, rules, bar, settle);
    const float scrolled = b.document->GetElementById("tb-rules")->GetScrollTop();
    ASSERT_GT(scrolled, 10) << "the wheel does not scroll the rules";
    bagAct("tab", "1");  // another tab: the whole bag made again
    settle();
    EXPECT_FLOAT_EQ(b.document->GetElementById("tb-rules")->GetScrollTop(), scrolled);
    EXPECT_EQ(thumbRows(renderer, bar), atEnd);
}

TEST_F(PetTalentStonesTest, OpeningStartsOverAndHostileDataChangesNothingElse) {
    PetTalentStones& b = openPair();
    bagAct("tab", "2");
    dropOnCell(9, 0);
    bagAct("symbol");
    bagAct("close");
    EXPECT_FALSE(b.open);
    act("stones");
    EXPECT_TRUE(b.open);
    EXPECT_EQ(b.tab, 0);
    EXPECT_EQ(b.breakPos, 0);
    EXPECT_TRUE(b.useSymbol);
    const json hostile[] = {
        bagDoc({{"b", {{"3", {{"t", "501"}, {"n", 2}}}, {"9", {{"t", 612}, {"n", 1e300}}}, {"12", "x"}}}}),
        bagDoc({{"b", {{"9", {{"t", -1e300}, {"n", -5}}}}}}),
        bagDoc({{"info", "nada"}}),
        {{"tal", nullptr}, {"b", {{"1", nullptr}}}},
    };
    for (const json& doc : hostile) {
        result("initTalentPanelData", true, doc);
        for (int cell = 0; cell < 5; ++cell) dropOnCell(9, cell);
        dropOnCell(3, 0);
        bagAct("do");
        bagAct("tab", "2");
        dropOnCell(9, 0);
        bagAct("num", "1");
        bagAct("do");
        bagAct("tab", "0");
        EXPECT_TRUE(has(bagDyn(), "/1<")) << doc.dump();
        EXPECT_EQ(b.bagPageCount(), 1) << doc.dump();
        EXPECT_GE(b.breakCount, 1) << doc.dump();
    }
    // A stone id written as text is no stone: the first document's position 3 never took a cell.
    for (const json& sent : calls("upTalentStone")) EXPECT_EQ(sent[1].get<std::string>().find('3'), std::string::npos);
}

}  // namespace
}  // namespace qz::test
