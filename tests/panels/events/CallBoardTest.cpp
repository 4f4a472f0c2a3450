// The call board through the framework: the board it asks for on every
// opening and the replies it takes or refuses, the flag refreshes and the
// take (one call at a time), the travel to a quest's NPCs, and the list,
// flags, detail and accept button read back from its markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/TextFloor.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "panels/events/CallBoard.h"
#include "rml/Rml.h"
#include "tests/game/PanelFixture.h"
#include "market/MarketState.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "support/TextFit.h"
#include "world/WorldState.h"

namespace qz::test::callboard {
namespace {

using json = nlohmann::json;

// The board is reached through the general SysPanel, so the tests read its state from the markup
// under "dyn" and from the calls it sends, not from members of its own.
class CallBoardTest : public PanelFixture<SysPanel> {
protected:
    CallBoardTest() : PanelFixture("callboard") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
        // The service's own answers would replace the board a test gives at
        // whatever frame they arrive: these are refusals without a reason.
        for (const char* method : {"initCB", "initCBByItem", "takeCBQuest"})
            service.control(std::string(R"({"op": "game-rpc", "method": ")") + method +
                            R"(", "reply": {"ok": true, "result": {"f": false, "t": 0}}})");
    }

    SysPanel& open() {
        game->openSysPanel("callboard");
        view();
        if (!panel()) throw std::runtime_error("no call board");
        return *panel();
    }
    std::string dyn() {
        Rml::Element* e = panel() && panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    // The selector is put behind "#dyn ", which keeps the search inside the changing part of the
    // panel. In a list with commas only the first selector would be limited this way.
    std::vector<Rml::Element*> all(const std::string& selector) {
        std::vector<Rml::Element*> found;
        if (panel() && panel()->document) panel()->document->QuerySelectorAll(found, "#dyn " + selector);
        return found;
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (Rml::Element* e : all(".row")) out.push_back(e->GetAttribute("data-id", std::string()));
        return out;
    }
    // The flag is matched by its data-id and not by its place in the markup. The marker text for a
    // missing flag differs from each class string the tests expect.
    std::string flagClass(int kind) {
        for (Rml::Element* e : all(".flag"))
            if (e->GetAttribute("data-id", std::string()) == std::to_string(kind))
                return e->GetAttribute("class", std::string());
        return "<sem bandeira>";
    }
    // An empty text means that the flag is there without a count, which is how it looks before any
    // counts are known. A missing flag gives the marker text instead.
    std::string flagCount(int kind) {
        for (Rml::Element* e : all(".flag"))
            if (e->GetAttribute("data-id", std::string()) == std::to_string(kind)) {
                Rml::Element* cnt = e->QuerySelector(".cnt");
                return cnt ? cnt->GetInnerRML() : "";
            }
        return "<sem bandeira>";
    }
    // The same kind of reply can answer an opening or a flag refresh, so the method can be chosen.
    // The defaults stand for a successful answer to the opening.
    void board(const json& value, const char* method = "initCB", bool ok = true) { result(method, ok, value); }
};

json quest(int grade, int state, json extra = json::object()) {
    // The finish NPC is on map 0, which the panel treats as not there, while the start NPC has a
    // real place. `extra` overrides single keys, so a test can change startNpcX to 300 and keep
    // the Y of 400.
    json q = {{"name", "Missão " + std::to_string(grade)}, {"c", grade}, {"state", state},
              {"startNpcMap", 1001}, {"startNpc", 7008}, {"startNpcX", 520}, {"startNpcY", 400},
              {"finishNpcMap", 0}, {"finishNpc", 0}};
    q.update(extra);
    return q;
}

// The place in `owned` is the kind of the flag, 0 to 5. By default there are two flags of kind 0
// and one of kind 3, and none of the others.
json boardOf(json quests, json owned = json::array({2, 0, 0, 1, 0, 0})) {
    return {{"f", true}, {"data", std::move(quests)}, {"owned", std::move(owned)}};
}

// The json object keeps its keys in byte order, where "100" comes before "12", so the board sorts
// them by number. "abc" reads as 0 and lands between -4 and 3. "007" and "7" are the same number
// and are ordered by their bytes. The entry "5" is no object and is left out.
TEST(CallBoardOrder, NumbersFirstThenTheKeysBytes) {
    const json board = {{"12", json::object()}, {"3", json::object()},  {"100", json::object()},
                        {"7", json::object()},  {"007", json::object()}, {"abc", json::object()},
                        {"5", "não é missão"},  {"-4", json::object()}};
    EXPECT_EQ(callBoardOrder(board), (std::vector<std::string>{"-4", "abc", "3", "007", "7", "12", "100"}));
    EXPECT_TRUE(callBoardOrder(json::array()).empty());
    // The box is moved by 14 to the right and 12 down, 13 + 14 = 27 and 40 + 12 = 52, and its size
    // stays as given.
    EXPECT_EQ(boardBoxStyle(13, 40, 145, 210), "left:27.00dp; top:52.00dp; width:145.00dp; height:210.00dp;");
}

TEST_F(CallBoardTest, TheFirstOpeningLoadsAndALaterOneShowsTheKeptBoardAtOnce) {
    open();
    EXPECT_EQ(calls("initCB"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos);
    for (int kind = 0; kind < 6; ++kind) {
        // Unknown counts are not the same as zero: the flags carry no "off" class until a reply
        // has told that none is owned.
        EXPECT_EQ(flagClass(kind), "flag f" + std::to_string(kind)) << "no counts known yet";
        EXPECT_EQ(flagCount(kind), "");
    }
    board(boardOf({{"1042", quest(1, 102)}}, json::array({1, 0, 3, 0, 0, 0})));
    EXPECT_EQ(dyn().find("Carregando..."), std::string::npos);
    EXPECT_EQ(rows(), std::vector<std::string>{"1042"});
    EXPECT_EQ(flagCount(0), "1");
    EXPECT_EQ(flagCount(2), "3");
    for (int kind : {1, 3, 4, 5}) EXPECT_EQ(flagClass(kind), "flag f" + std::to_string(kind) + " off") << kind;
    act("close");
    frame();
    open();
    EXPECT_EQ(calls("initCB").size(), 2u);
    EXPECT_EQ(dyn().find("Carregando..."), std::string::npos) << "the kept board shows while it is refreshed";
    EXPECT_EQ(rows(), std::vector<std::string>{"1042"});
    // A failed answer ends the loading of an empty board too.
    board(boardOf(json::object()));
    act("close");
    frame();
    open();
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos);
    board(json::object(), "initCB", false);
    EXPECT_EQ(dyn().find("Carregando..."), std::string::npos);
}

struct BoardCase {
    const char* name;
    const char* method;
    bool ok;
    const char* value;
    bool replaces;
    const char* toast;
};

// A board is accepted only if "f" is a boolean true and "data" is there. Otherwise "t" picks the
// message, 1 for the daily limit and 2 for the missing flag, and other values stay silent. A
// number in "f" is malformed and shows nothing even with "t" at 1, while a true "f" without data
// is handled like a refusal.
const BoardCase kBoards[] = {
    {"an accepted board", "initCB", true, R"({"f": true, "data": {"9": {"name": "Nova"}}})", true, ""},
    {"a wrapped board", "initCBByItem", true, R"({"_result": [{"f": true, "data": {"9": {"name": "Nova"}}}]})",
     true, ""},
    {"data that is no object empties the board", "initCB", true, R"({"f": true, "data": [1, 2]})", true, ""},
    {"the daily limit", "initCBByItem", true, R"({"f": false, "t": 1})", false,
     "A taxa de atualização alcançou o limite máximo. O máximo permitido de taxa de atualização é de 4 vezes por "
     "dia!"},
    {"no flag", "initCBByItem", true, R"({"f": false, "t": 2})", false,
     "Você não tem a Bandeira do Comando Militar Panodra!"},
    {"another reason", "initCB", true, R"({"f": false, "t": 9})", false, ""},
    {"f as a number is malformed", "initCB", true, R"({"f": 1, "data": {"9": {}}, "t": 1})", false, ""},
    {"f true without data", "initCB", true, R"({"f": true, "t": 2})", false,
     "Você não tem a Bandeira do Comando Militar Panodra!"},
    {"a failed call", "initCB", false, R"({"f": true, "data": {"9": {}}})", false, ""},
    {"text", "initCB", true, R"("f")", false, ""},
};

TEST_F(CallBoardTest, BoardRepliesReplaceTheBoardOnlyWhenAccepted) {
    open();
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE(c.name);
        // Every case starts with quest 1 on the board and selected. Its state 102 gives it the
        // accept button, so the absence of that button later on shows that the selection was
        // cleared.
        board(boardOf({{"1", quest(0, 102)}}));
        act("sel", "1");
        game->hud->toastText.clear();
        board(json::parse(c.value), c.method, c.ok);
        // Any list other than the single row "1" counts as replaced, which covers both the new
        // quest 9 and a board that was emptied.
        EXPECT_EQ(rows() != std::vector<std::string>{"1"}, c.replaces) << dyn();
        EXPECT_EQ(dyn().find("data-act=\"take\"") == std::string::npos, c.replaces)
            << "an accepted board clears the selection";
        EXPECT_EQ(toast(), c.toast);
    }
}

TEST_F(CallBoardTest, FlagsRefreshOneAtATimeAndOnlyWhenOwned) {
    open();
    board(boardOf({{"1", quest(0, 102)}}, json::array({2, 0, 0, 1, 0, 0})));
    act("flag", "1");
    EXPECT_EQ(toast(), "Você possui Bandeiras Brancas do Comando Militar Panodra insuficientes");
    // Kinds outside 0 to 5 send nothing and show no message. They come before the first call that
    // goes out, so the waiting call cannot be what stops them.
    act("flag", "6");
    act("flag", "-1");
    act("flag", "x");  // atoi: kind 0, which is owned
    // Kind 3 is owned and the quest can be taken, so only the call already out holds these back.
    // Refreshing and taking share the same wait.
    act("flag", "3");
    act("sel", "1");
    act("take");
    EXPECT_EQ(calls("initCBByItem"), std::vector<json>{json::array({nullptr, 0})}) << "one call while one is out";
    EXPECT_TRUE(calls("takeCBQuest").empty());
    EXPECT_NE(dyn().find("class=\"rbtn off\""), std::string::npos) << "the accept button grey while it waits";
    // A refusal has to end the wait just like a board does, or the panel would send nothing more
    // until it is opened again.
    board(json::parse(R"({"f": false, "t": 0})"), "initCBByItem");
    act("flag", "3");
    EXPECT_EQ(calls("initCBByItem").back(), json::array({nullptr, 3})) << "free again after the answer";
    // With no counts known the flag is not stopped.
    board(boardOf({{"1", quest(0, 102)}}, json::array()), "initCBByItem");
    act("flag", "4");
    EXPECT_EQ(calls("initCBByItem").back(), json::array({nullptr, 4}));
    board(boardOf({{"1", quest(0, 102)}}, json::array({2, 0, 0, 0, 0, 0})), "initCBByItem");
    act("flag", "3");
    EXPECT_EQ(toast(), "Você possui Bandeiras Azuis do Comando Militar de Panodra insuficientes");
    // The three calls are those of kinds 0, 3 and 4. The last click found a count of 0 for kind 3
    // and stopped at the message.
    EXPECT_EQ(calls("initCBByItem").size(), 3u);
}

TEST_F(CallBoardTest, TakingAQuestRemovesItFromTheBoard) {
    open();
    board(boardOf({{"1042", quest(2, 102)}, {"1043", quest(3, 101)}}));
    act("take");
    EXPECT_TRUE(calls("takeCBQuest").empty()) << "nothing selected";
    act("sel", "1043");
    EXPECT_EQ(dyn().find("data-act=\"take\""), std::string::npos) << "only a quest ready to take has the button";
    // The selection accepts an id that is not on the board, so the take has to look the quest up
    // again before it sends anything.
    act("sel", "999");
    act("take");
    EXPECT_TRUE(calls("takeCBQuest").empty()) << "a selection the board does not hold";
    act("sel", "1042");
    EXPECT_NE(dyn().find("class=\"rbtn\" data-act=\"take\""), std::string::npos);
    act("take");
    EXPECT_EQ(calls("takeCBQuest"), std::vector<json>{json::array({nullptr, "1042"})});
    // The reply names the quest by a number while the board's keys are text, so 1042 has to match
    // "1042". A refusal keeps both the quest and its selection and only ends the wait.
    result("takeCBQuest", true, json::parse(R"({"f": false, "i": 1042})"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"1042", "1043"}));
    EXPECT_NE(dyn().find("class=\"rbtn\" data-act=\"take\""), std::string::npos) << "the button is back";
    result("takeCBQuest", true, json::parse(R"({"f": true, "i": 1042})"));
    EXPECT_EQ(rows(), std::vector<std::string>{"1043"});
    EXPECT_EQ(dyn().find("data-act=\"take\""), std::string::npos) << "the selection went with the quest";
    // Only a boolean true in "f" confirms the take. The id is a valid one here, so the text "sim"
    // is the only thing that can stop quest 1043 from being removed.
    result("takeCBQuest", true, json::parse(R"({"f": "sim", "i": "1043"})"));
    EXPECT_EQ(rows(), std::vector<std::string>{"1043"}) << "a malformed answer changes nothing";
}

TEST_F(CallBoardTest, WalkingTravelsToTheQuestsNpcOrSaysItIsNotThere) {
    SysPanel& p = open();
    board(boardOf({{"1", quest(0, 102, {{"startNpcMap", 1002}, {"startNpc", 7010}, {"startNpcX", 300}})}}));
    act("walk", "start");
    EXPECT_TRUE(p.open) << "no quest selected: nothing";
    act("sel", "1");
    // The finish NPC of quest() is on map 0, so there is nowhere to travel, and the panel has to
    // stay open under the message.
    act("walk", "finish");
    EXPECT_EQ(toast(), "Esse NPC não está nesse mapa!");
    EXPECT_TRUE(p.open);
    act("walk", "start");
    EXPECT_FALSE(p.open) << "the panel closes and the travel starts";
    EXPECT_EQ(game->marketState->travel.travelMapId, 1002);
    EXPECT_EQ(game->marketState->travel.travelNpcId, 7010);
    EXPECT_FLOAT_EQ(game->marketState->travel.travelX, 300.0f);
}

TEST_F(CallBoardTest, TheListIsSortedColouredAndCutAtTenRows) {
    open();
    json quests = json::object();
    // Eleven quests with ids 100 to 110 and grades 0 to 4 in turn, then three with smaller ids.
    // With the text entry skipped there are 14, so the ten rows end at 106.
    for (int i = 0; i < 11; ++i) quests[std::to_string(100 + i)] = quest(i % 5, 101);
    quests["3"] = quest(7, 101);
    quests["12"] = quest(-2, 101);
    quests["50"] = json{{"name", "Sem cor"}};
    quests["60"] = "não é missão";
    board(boardOf(quests));
    const std::vector<Rml::Element*> list = all(".row");
    ASSERT_EQ(list.size(), 10u);
    std::vector<std::string> ids;
    for (Rml::Element* e : list) ids.push_back(e->GetAttribute("data-id", std::string()));
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "12", "50", "100", "101", "102", "103", "104", "105", "106"}));
    // The row comes first, then its colour. Grades are held between 0 and 4, so grade 7 in row 0
    // has the colour of grade 4, and -2 and the missing grade in rows 1 and 2 have the white of
    // grade 0. Rows 3 to 7 are ids 100 to 104 and show the five grades in order.
    const std::pair<int, const char*> colours[] = {{0, "#FA5B05"}, {1, "#FFFFFF"}, {2, "#FFFFFF"}, {3, "#FFFFFF"},
                                                   {4, "#00FF00"}, {5, "#0066FF"}, {6, "#FF33FF"}, {7, "#FA5B05"}};
    for (const auto& [row, colour] : colours)
        EXPECT_NE(list[static_cast<std::size_t>(row)]->GetAttribute("style", std::string()).find(
                      std::string("color:") + colour),
                  std::string::npos)
            << row << " " << list[static_cast<std::size_t>(row)]->GetAttribute("style", std::string());
    act("sel", "12");
    EXPECT_EQ(all(".row.sel").size(), 1u);
    EXPECT_NE(dyn().find("Missão -2"), std::string::npos) << "the detail of the selected quest";
}

TEST_F(CallBoardTest, HostileNumbersLeaveTheBoardReadable) {
    const char* const values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "null", "\"texto\"", "{}", "[]", "true"};
    SysPanel& p = open();
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const json v = json::parse(value);
        json q = quest(1, 102);
        // All the numbers of the quest get the same bad value at once, and the six flag counts do
        // too.
        for (const char* key : {"c", "state", "startNpcMap", "startNpc", "startNpcX", "startNpcY"}) q[key] = v;
        board(boardOf({{"1", q}}, json::array({v, v, v, v, v, v})));
        act("sel", "1");
        std::string text = dyn();
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        // Looks for an infinite length in a style, such as "left:infdp". Searching for "inf" alone
        // would also hit ordinary words.
        EXPECT_EQ(text.find("infdp"), std::string::npos);
        act("walk", "start");
        // A value that reads as a usable place closes the panel and starts a travel, so the next
        // round may have to open it again.
        if (!p.open) open();
    }
}

// Drawn through the real runtime: the board grows on a small screen only as
// far as the HUD's side column, whose tiles are drawn the same with the
// board open as with it closed.
struct ScreenSize {
    int width, height;
};

class CallBoardBesideTheHudTest : public CallBoardTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
    // A frame followed by a real wait of at least 3 ms, so the clock moves on between the
    // pictures.
    void drawn() {
        frame();
        SDL_Delay(3);
    }
};

TEST_P(CallBoardBesideTheHudTest, TheBoardLeavesTheSideColumnWhole) {
    ASSERT_TRUE(mapDrawn()) << "the map never finished loading";
    Rml::Element* side = game->hudDoc ? game->hudDoc->GetElementById("side") : nullptr;
    ASSERT_NE(side, nullptr);
    for (int i = 0; i < 3; ++i) drawn();
    int w = 0, h = 0;
    // The picture without the board has to be taken before open(). Both pictures follow three
    // drawn frames, so they can be compared pixel by pixel.
    const std::vector<std::uint8_t> bare = renderer.readPixels(w, h);
    SysPanel& p = open();
    board(boardOf(json::array({quest(1, 0), quest(2, 0), quest(3, 1)})));
    for (int i = 0; i < 3; ++i) drawn();
    // A picture is saved only when the variable names a directory; unset or empty, this step is
    // skipped. The frame after the request gives the renderer the chance to write it, and the
    // width in the name keeps the two window sizes apart.
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        renderer.requestScreenshot(std::string(dir) + "/callboard-" + std::to_string(w) + ".png");
        drawn();
    }
    const std::vector<std::uint8_t> shown = renderer.readPixels(w, h);
    const ScreenBox column = screenBox(side);
    const ScreenBox win = screenBox(p.document->GetElementById("win"));
    EXPECT_GE(p.panelScale(), 1.0f) << "never smaller than written";
    EXPECT_LT(win.right, column.left) << "the board runs over the side column";
    long changed = 0, inside = 0;
    // The column's box is cut to the window, since a box reaching past the edge would give indexes
    // outside the pixel buffers.
    for (int y = std::max(0, static_cast<int>(column.top)); y < std::min(h, static_cast<int>(column.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(column.left)); x < std::min(w, static_cast<int>(column.right)); ++x) {
            // Four bytes a pixel, row by row: at a width of 1280, pixel 10 of row 2 starts at (2 *
            // 1280 + 10) * 4 = 10280. The three colour bytes are compared and the fourth is
            // ignored. A change of 8 in each colour adds up to 24 and is let through, one of 9 is
            // counted.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4;
            ++inside;
            if (std::abs(bare[i] - shown[i]) + std::abs(bare[i + 1] - shown[i + 1]) + std::abs(bare[i + 2] - shown[i + 2]) > 24)
                ++changed;
        }
    // Without a column of some size the share below would say nothing. The limit is half a
    // percent, so small changes in the HUD between the pictures are allowed.
    ASSERT_GT(inside, 1000);
    EXPECT_LT(changed, inside / 200) << changed << " of " << inside << " pixels of the side column changed";
}

// The chosen quest's card, picked with the mouse, reads at the floor of the
// window's size: its labels and the experience row's tag as well as the
// board's own texts, with the board held at its written size beside the
// side column of a small window.
TEST_P(CallBoardBesideTheHudTest, TheChosenQuestsCardReadsAtTheFloor) {
    ASSERT_TRUE(mapDrawn()) << "the map never finished loading";
    SysPanel& p = open();
    board(boardOf({{"1", quest(1, 0, {{"rewardExp", 1200}, {"rewardGold", 50}})}, {"2", quest(2, 0)}}));
    drawn();
    std::vector<Rml::Element*> rows = all(".row[data-id=\"1\"]");
    ASSERT_EQ(rows.size(), 1u);
    // A real mouse click at the row's place on the screen, unlike act(), so it also fails if
    // something else covers the row.
    ASSERT_TRUE(shellClickElement(ui, *game, rows[0]));
    view();
    drawn();
    ASSERT_EQ(all(".row.sel").size(), 1u) << "the click chose no quest";
    const float floorPx = textFloorPx(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    std::set<std::string> read;
    for (const ReadText& t : readableTexts(p.document)) {
        read.insert(t.text);
        // The 0.05 px allow for rounding in the scaled size. Every text of the panel is checked,
        // and the set kept here proves afterwards that the card's labels were among them.
        EXPECT_GE(t.px + 0.05f, floorPx) << "\"" << t.text << "\" (" << t.where << ") drawn at " << t.px << " px";
    }
    for (const char* label : {"Dinheiro", "Exp", "Item", "EXP", "1200"}) EXPECT_TRUE(read.count(label)) << label;
    // Only these four labels must not be cut across; other texts of the board may be.
    for (const CutText& c : cutTextsAcross(p.document))
        for (const char* label : {"Dinheiro", "Exp", "Item", "EXP"})
            EXPECT_NE(c.text, label) << "the label is cut by its box";
}

// The function names each run after its window, such as "800x600". gtest allows only letters,
// digits and underscores in such names, so the separator has to be a letter.
INSTANTIATE_TEST_SUITE_P(Screens, CallBoardBesideTheHudTest, ::testing::Values(ScreenSize{800, 600}, ScreenSize{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test::callboard
