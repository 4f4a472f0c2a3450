// The pet talent window and what it shares with the stone bag: the talent
// document kept only when it holds "tal", the reload after every talent
// action, the pair's scale, the page, overview and gold switches, the
// upgrade dialogs, and stones dropped on or picked from the stone slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/DragPicture.h"
#include "game/GameHelpers.h"
#include "panels/petgrowth/PetTalent.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/ScreenText.h"
#include "tests/panels/petgrowth/TalentFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class PetTalentTest : public TalentFixture {
protected:
    // Looked up anew on each call through the interface, not through a panel, since a drag may
    // start in one window and end in the other.
    Rml::Element* ghost() { return dragPictureElement(&ui); }
    std::string ghostProperty(const char* name) { return ghost()->GetLocalProperty(name); }
    std::string modalText() { return modalMessage(*game); }
};

TEST_F(PetTalentTest, OpeningAsksForTheDocumentAndStartsOnPageOne) {
    PetTalent& p = openTalent(nullptr);
    EXPECT_NE(dyn().find(">Carregando...<"), std::string::npos);
    std::vector<json> asked = calls("initTalentPanelData");
    ASSERT_EQ(asked.size(), 1u);
    // The request carries one null argument. The same null leads the argument lists of the upgrade
    // and fill calls tested below.
    EXPECT_EQ(asked[0], json::array({nullptr}));
    result("initTalentPanelData", true, talentDoc());
    act("page", "1");
    act("overview");
    act("gold");
    // Page, overview and gold are all moved off their opening values first, so the checks after
    // the reopening can tell a reset from a value that never changed. The step of 1 takes page 1
    // to page 2.
    EXPECT_EQ(p.page, 2);
    EXPECT_TRUE(p.overview);
    EXPECT_TRUE(p.goldMode);
    EXPECT_EQ(p.width(), 765.0f);
    act("close");
    EXPECT_FALSE(p.open);
    // Reopening resets the three view switches but keeps the old document, and still sends a
    // second request. Until the answer comes the window therefore works on the data of the
    // previous opening.
    openTalent(nullptr);
    EXPECT_EQ(p.page, 1);
    EXPECT_FALSE(p.overview);
    EXPECT_FALSE(p.goldMode);
    EXPECT_EQ(p.width(), 600.0f);
    EXPECT_TRUE(p.data.contains("tal"));  // kept through the close
    EXPECT_EQ(calls("initTalentPanelData").size(), 2u);
}

TEST_F(PetTalentTest, OnlyAnObjectWithTalentsReplacesTheDocument) {
    PetTalent& p = openTalent(nullptr);
    struct Case {
        const char* name;
        bool ok;
        json result;
    };
    // Acceptance needs both a successful call and an object with the key "tal". The failed call
    // carries a complete document and the text row is the very word "tal", so neither good content
    // nor a matching string is enough.
    const std::vector<Case> refused = {
        {"error object", true, {{"flag", false}, {"message", "Erro"}}},
        {"failed call", false, talentDoc()},
        {"array of no object", true, json::array({1, 2})},
        {"text", true, "tal"},
        {"null", true, nullptr},
        {"tal under another key", true, {{"talents", {{"10001", 1}}}}},
    };
    // In this first pass no document has been accepted yet, so each refusal must leave the loading
    // text in place.
    for (const Case& c : refused) {
        result("initTalentPanelData", c.ok, c.result);
        EXPECT_FALSE(p.hasTalents()) << c.name;
        EXPECT_NE(dyn().find(">Carregando...<"), std::string::npos) << c.name;
    }
    // A wrapped document is taken; a later refusal keeps it and leaves the view clean.
    result("initTalentPanelData", true, {{"_result", talentDoc({{"points", 9}})}});
    ASSERT_TRUE(p.hasTalents());
    // The 9 differs from the 500 points of the fixture's plain document. In the second pass the
    // failed call carries that plain document, so taking it by mistake would turn the 9 into 500.
    EXPECT_EQ(p.data["points"], 9);
    EXPECT_EQ(dyn().find("Carregando"), std::string::npos);
    for (const Case& c : refused) {
        result("initTalentPanelData", c.ok, c.result);
        EXPECT_FALSE(p.dirty) << c.name;
        EXPECT_EQ(p.data["points"], 9) << c.name;
    }
}

TEST_F(PetTalentTest, EveryTalentActionResultReloadsWhateverItsOutcome) {
    openTalent();
    // The outcomes cover plain success, a refusal by false, an empty answer, an object with a
    // message, and a failed call. Each of them must reload, because the window shows the service's
    // state and doesn't work out the effect of an action itself.
    const std::vector<std::pair<bool, json>> outcomes = {
        {true, true}, {true, false}, {true, nullptr}, {true, {{"message", "x"}}}, {false, nullptr}};
    const std::vector<std::string> methods = {"upTalentSlotLv",    "fillTalentStone", "takeOffTalentStone",
                                              "moveStoneBagToBag", "upTalentStone",   "resetTalentSlot",
                                              "breakTalentStone",  "arrangeTalentBag"};
    // The count starts from whatever the opening has already requested. The loops then add one
    // reload for each pairing, 8 methods times 5 outcomes, so 40 in all.
    std::size_t expected = calls("initTalentPanelData").size();
    for (const std::string& m : methods) {
        for (const auto& [ok, value] : outcomes) {
            result(m, ok, value);
            ++expected;
        }
    }
    // Another panel's method asks for nothing.
    result("composePetStone", true, json::object());
    // A complete talent document under another method's name is neither a reason to reload nor a
    // talent action.
    result("initPetStonePanel", true, talentDoc());
    EXPECT_EQ(calls("initTalentPanelData").size(), expected);
    EXPECT_EQ(panel()->data["points"], 500);
}

// A talent panel that records what the base hands its action hook, as the
// stone bag's own hook receives it.
class RecordingTalent : public TalentBase {
public:
    const char* documentFile() override { return "pettalent.rml"; }
    float width() override { return 442; }
    float height() override { return 390; }
    // This opening request is the 1 that the test below adds to its number of reloads.
    void opened() override { requestData(); }
    void actionDone(const std::string& method, bool success) override { done.emplace_back(method, success); }
    std::vector<std::pair<std::string, bool>> done;
};

class TalentBaseTest : public PanelFixture<RecordingTalent> {
protected:
    TalentBaseTest() : PanelFixture("test-talent-record") {}
    void SetUp() override {
        // The factory is registered under the name given to the constructor before the base set-up
        // runs, so the panel can be created by that name from then on.
        SysPanel::registerFactory("test-talent-record", [] { return std::make_shared<RecordingTalent>(); });
        PanelFixture::SetUp();
        // A fatal assertion inside the base set-up only returns from that function. Without this
        // check the code would go on to enter the map with a half-built game.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 80);
    }
};

// Success means that the call went through and its value isn't the boolean false. Null, 0, an
// empty array and even an object whose flag is false all count as success; a failed call never
// does, even with the value true.
TEST_F(TalentBaseTest, AnActionSucceedsUnlessItFailedOrAnsweredFalse) {
    ASSERT_TRUE(game->openSysPanel("test-talent-record"));
    view();
    struct Case {
        bool ok;
        json value;
        bool success;
    };
    const Case cases[] = {{true, true, true},           {true, nullptr, true},  {true, {{"flag", false}}, true},
                          {true, json::array(), true},  {true, 0, true},        {true, false, false},
                          {false, true, false},         {false, nullptr, false}};
    for (const Case& c : cases) result("breakTalentStone", c.ok, c.value);
    RecordingTalent* p = panel();
    ASSERT_NE(p, nullptr);
    // Fatal on purpose: the loop indexes the record by case number and would read past its end if
    // a call had gone unrecorded.
    ASSERT_EQ(p->done.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(p->done[i].first, "breakTalentStone") << i;
        EXPECT_EQ(p->done[i].second, cases[i].success) << i << " " << cases[i].value.dump();
    }
    result("getPetGuardData", true, false);  // not a talent action
    EXPECT_EQ(p->done.size(), std::size(cases));
    // One request from the opening plus one for each of the 8 cases makes 9. Failed actions reload
    // as well, and getPetGuardData adds neither a record nor a request.
    EXPECT_EQ(calls("initTalentPanelData").size(), 1 + std::size(cases));
}

TEST(TalentPanelScale, FitsTheScreenAndThePairWithinLimits) {
    struct Case {
        const char* name;
        float w, h, screenW, screenH, pair, expected;
    };
    // The expected values follow from the room left on screen. A single panel leaves 24 free each
    // way: (640 - 24) / 600 is 1.027 and (480 - 24) / 390 is 1.169, so the smaller, the width,
    // decides. With both open the pair leaves 12: (1000 - 12) / 1042, where 1042 is 600 + 442. A
    // pair of 0 means one panel alone. The result is then held between 0.5 and 1.2666667, which
    // also catches the negative room of a 10 by 10 screen.
    const Case cases[] = {
        {"one panel, width decides", 600, 390, 640, 480, 0, 616.0f / 600},
        {"one panel, height decides", 600, 390, 1280, 400, 0, 376.0f / 390},
        {"one panel, roomy screen held at the top", 600, 390, 1000, 800, 0, 1.2666667f},
        {"both open, the pair decides", 600, 390, 1000, 800, 1042, 988.0f / 1042},
        {"bag side the same", 442, 390, 1000, 800, 1042, 988.0f / 1042},
        {"huge screen held at the top", 600, 390, 8000, 6000, 1042, 1.2666667f},
        {"tiny screen held at the bottom", 600, 390, 200, 150, 1042, 0.5f},
        {"negative room held at the bottom", 600, 390, 10, 10, 0, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(talentPanelScale(c.w, c.h, c.screenW, c.screenH, c.pair), c.expected, 1e-5f) << c.name;
    EXPECT_NEAR(talentPanelScale(600, 390, 1000, 800, 1042), 0.948f, 5e-4f);
}

TEST_F(PetTalentTest, PagesOverviewAndGoldSwitchStayInRange) {
    PetTalent& p = openTalent(talentDoc({{"gold", 0}}));
    struct Step {
        const char* act;
        const char* id;
        int page;
    };
    // The id is a signed step added to the page, and the sum is held to 1 through 4: page 2 plus 5
    // ends at 4, and 4 minus 2 gives 2. Text that is no number, or none at all, moves nothing. The
    // rows depend on their order, each starting from the page the last one left.
    const Step steps[] = {{"page", "-1", 1}, {"page", "1", 2}, {"page", "5", 4}, {"page", "1", 4},
                          {"page", "x", 4},  {"page", "-2", 2}, {"page", "", 2}, {"none", "", 2}};
    for (const Step& s : steps) {
        act(s.act, s.id);
        EXPECT_EQ(p.page, s.page) << s.act << " " << s.id;
    }
    act("overview");
    EXPECT_EQ(p.width(), 765.0f);
    act("overview");
    EXPECT_EQ(p.width(), 600.0f);
    // The gold shortcut is refused while the document does not open it.
    act("gold");
    EXPECT_EQ(toast(), "O atalho por ouro ainda não está liberado.");
    EXPECT_FALSE(p.goldMode);
    result("initTalentPanelData", true, talentDoc({{"gold", "1"}}));
    act("gold");
    // The text "1" doesn't open the shortcut, while the number 2 below does: the value must be a
    // number, but it need not be exactly 1.
    EXPECT_FALSE(p.goldMode);
    result("initTalentPanelData", true, talentDoc({{"gold", 2}}));
    act("gold");
    EXPECT_TRUE(p.goldMode);
    act("gold");
    EXPECT_FALSE(p.goldMode);
}

TEST_F(PetTalentTest, RulesAndStonesButtons) {
    PetTalent& p = openTalent(nullptr);
    act("stones");  // before the document nothing opens
    // The count comes first because indexing the map with a missing name would insert an empty
    // entry, and reading its open flag would then go through a null pointer.
    EXPECT_FALSE(game->sysPanels.count("pet-talent-stones") && game->sysPanels["pet-talent-stones"]->open);
    act("rules");
    const std::string rules = modalText();
    EXPECT_NE(rules.find("1. Os jogadores podem obter Ponto Espiritual"), std::string::npos) << rules;
    EXPECT_NE(rules.find("decompor."), std::string::npos) << rules;
    EXPECT_NE(rules.find("<br"), std::string::npos) << rules;
    // Rule 2 must start right after the first line break. A text with no break can't pass by
    // accident, since npos + 1 wraps to 0 while the search for rule 2 would give another position
    // or npos.
    EXPECT_EQ(petTalentRulesText().find("2. Os talentos são divididos em 4 páginas"),
              petTalentRulesText().find('\n') + 1);
    EXPECT_FALSE(modalElement(*game, "cancel"));  // a notice: only its OK
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_TRUE(p.open);
    EXPECT_TRUE(calls("upTalentSlotLv").empty());
}

TEST_F(PetTalentTest, UpgradeAsksForPointsOrGoldAndSendsTheSlotOfTheMoment) {
    openTalent();
    act("up", "3");
    EXPECT_NE(modalText().find("Usar 1.234.567 Pontos Espirituais para aprimorar este talento?"), std::string::npos)
        << modalText();
    act("page", "1");  // the slot is fixed when the dialog opens
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    std::vector<json> sent = calls("upTalentSlotLv");
    ASSERT_EQ(sent.size(), 1u);
    // The slot id is the page times 10000 plus the slot's index: slot 3 of page 1 is 10003. Had
    // the id been worked out at the click, after the turn to page 2, it would be 20003. The last
    // argument says whether gold pays.
    EXPECT_EQ(sent[0], json::array({nullptr, 10003, false}));
    act("page", "-1");
    act("up", "3");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    view();
    // Cancelling sends nothing, so the count stays at the one request made before.
    EXPECT_EQ(calls("upTalentSlotLv").size(), 1u);

    // Slots without a next level, and indices outside the page, ask nothing.
    EXPECT_FALSE(game->isModalOpen());
    // Valid indices run from 1 to 11, so 0 and 12 lie just outside at either end. Without the
    // range check a wrong index would still form a slot id, and could point at another slot's
    // data.
    for (const char* id : {"1", "5", "0", "12", "-3", "abc"}) {
        act("up", id);
        EXPECT_FALSE(game->isModalOpen()) << id;
    }
}

TEST(PetTalentGold, CostIsTheCeilingOfAFifteenth) {
    // 100 / 15 is 6.67 and becomes 7, while 15 divides evenly and stays at 1. 16 is the first cost
    // to need a second gold, and 1234567 / 15 is 82304.47, so 82305.
    const std::pair<double, double> cases[] = {{100, 7}, {0, 0}, {15, 1}, {16, 2}, {1234567, 82305}};
    for (const auto& [cost, gold] : cases) EXPECT_EQ(petTalentGoldCost(cost), gold) << cost;
}

TEST_F(PetTalentTest, GoldUpgradeGoesThroughTheGoldConfirmation) {
    // The price is found in two steps: "next" leads from slot 10003 to record 7002, whose upExp is
    // 100. In gold that is 100 / 15 rounded up, the 7 the dialog must name.
    openTalent(talentDoc({{"next", {{"10003", 7002}}},
                          {"info", {{"7002", {{"upExp", 100}}}}}}));
    act("gold");
    act("up", "3");
    EXPECT_NE(modalText().find("7 de ouros"), std::string::npos) << modalText();
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    std::vector<json> sent = calls("upTalentSlotLv");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, 10003, true}));
}

TEST_F(PetTalentTest, BagStoneDroppedOnAStoneSlotIsFilled) {
    PetTalent& p = openTalent();
    PetTalentStones& b = openBag();
    // The bag has only just opened, so a fresh answer is sent for it to hold a document too.
    // Without one its cells would have no stone to drag.
    result("initTalentPanelData", true, talentDoc());
    ASSERT_TRUE(b.hasTalents());
    struct Drop {
        const char* name;
        int page;
        float x, y;
        json expected;  // null: nothing sent
    };
    // A fill sends null, the bag position, the slot id and the stone. Drop areas include their low
    // edge and exclude their high edge: slot 11 starts at 304 and is 34 high, so 304 hits it and
    // 338 misses.
    const std::vector<Drop> drops = {
        {"slot 10 of page 3", 3, 240, 170, json::array({nullptr, 2, 30010, 5001})},
        {"slot 11 low corner, page 1", 1, 488, 304, json::array({nullptr, 2, 10011, 5001})},
        {"slot 10 high edge is outside", 1, 264, 170, nullptr},
        {"slot 11 high edge is outside", 1, 500, 338, nullptr},
        {"attribute slots take no stones", 1, 120, 120, nullptr},
    };
    std::size_t expected = 0;
    for (const Drop& d : drops) {
        while (p.page < d.page) act("page", "1");
        while (p.page > d.page) act("page", "-1");
        // Bag cell 1 holds position 2, one stone 5001.
        dragBetween(b, bagCellX(1), bagCellY(1), p, d.x, d.y);
        // Misses leave the running total alone, and the check after the loop compares it with all
        // requests, so a fill sent by a row that expects none is still noticed.
        if (!d.expected.is_null()) {
            ++expected;
            std::vector<json> sent = calls("fillTalentStone");
            ASSERT_EQ(sent.size(), expected) << d.name;
            EXPECT_EQ(sent.back(), d.expected) << d.name;
            EXPECT_FALSE(p.drag().moving) << d.name;
            result("fillTalentStone", true, true);  // the service's answer; the next fill may go out
        }
        EXPECT_EQ(ghostProperty("display"), "none") << d.name;
        EXPECT_EQ(dragPictureElement(&ui)->GetLocalProperty("display"), "none") << d.name;
        pointerAt(0, p, 10, 10);  // the next press ends a drag left over
    }
    EXPECT_EQ(calls("fillTalentStone").size(), expected);
    EXPECT_TRUE(calls("moveStoneBagToBag").empty());
    EXPECT_TRUE(calls("takeOffTalentStone").empty());
    // A bag press let go over the slot without a move fills nothing.
    pointerAt(0, b, bagCellX(1), bagCellY(1));
    // The press was made on the bag but is read through the talent window, because both panels
    // share one drag state. Its source is 1 for the bag, 2 for a stone slot and 0 when nothing is
    // held.
    EXPECT_EQ(p.drag().source, 1);
    pointerAt(2, p, 240, 170);
    EXPECT_EQ(calls("fillTalentStone").size(), expected);
    EXPECT_EQ(p.drag().source, 0);
}

// The first argument of pointer is the phase: 0 for a press, 1 for a move and 2 for a release. The
// press notes the source, the slot and the stone, and only a move beyond the threshold turns it
// into a drag.
TEST_F(PetTalentTest, AStoneSlotStartsADragWhoseGhostFollowsThePointer) {
    PetTalent& p = openTalent();
    // An empty slot starts nothing.
    p.pointer(0, 495, 310);
    EXPECT_EQ(p.drag().source, 0);
    // A click on a filled slot without moving resets and sends nothing.
    p.pointer(0, 240, 170);
    EXPECT_EQ(p.drag().source, 2);
    EXPECT_EQ(p.drag().from, 10010);
    EXPECT_EQ(p.drag().stone, 5001);
    p.pointer(2, 240, 170);
    EXPECT_EQ(p.drag().source, 0);

    p.pointer(0, 240, 170);
    p.pointer(1, 244, 174);  // 5.66 dp: still a click
    EXPECT_FALSE(p.drag().moving);
    EXPECT_NE(ghostProperty("display"), "block");
    p.pointer(1, 250, 170);  // past 6 dp: the ghost shows at once, centred on the pointer
    EXPECT_TRUE(p.drag().moving);
    EXPECT_EQ(ghostProperty("display"), "block");
    // Where the panel draws its point, through the panel's scale: the 34 dp
    // picture's centre.
    const auto expectCentredOn = [&](float px, float py) {
        // The layout must be brought up to date before the boxes are read, or they would still
        // show the picture at its former place.
        ui.update();
        const ScreenBox win = screenBox(p.document->GetElementById("win"));
        // The drawn width over the laid-out width gives the scale actually applied to the window.
        // A point in dp thus reaches the screen by way of the dp ratio and then this scale,
        // starting from the window's drawn corner.
        const float scale = win.width() / p.document->GetElementById("win")->GetOffsetWidth();
        const float d = ui.dpRatio();
        const ScreenBox picture = screenBox(ghost());
        EXPECT_NEAR((picture.left + picture.right) / 2.0f, win.left + px * d * scale, 0.5f) << px;
        EXPECT_NEAR((picture.top + picture.bottom) / 2.0f, win.top + py * d * scale, 0.5f) << py;
        EXPECT_NEAR(picture.width(), 34.0f * d * scale, 0.5f);
    };
    expectCentredOn(250.0f, 170.0f);
    EXPECT_EQ(ghost()->GetAttribute("src", std::string()), iconPath("4130330000001"));
    p.pointer(1, 300.5f, 200.25f);
    expectCentredOn(300.5f, 200.25f);
    p.pointer(2, 300, 200);  // released off every drop area: hidden, the next press resets
    EXPECT_EQ(ghostProperty("display"), "none");
    // The release hides the picture but leaves the drag state as it was. Code that reads moving
    // can't take it to mean that the button is still down; the next press clears it.
    EXPECT_TRUE(p.drag().moving);
    p.pointer(0, 10, 10);
    EXPECT_EQ(p.drag().source, 0);
    EXPECT_TRUE(calls("fillTalentStone").empty());
}

TEST_F(PetTalentTest, TheDocumentIsReadDefensively) {
    PetTalent& p = openTalent();
    EXPECT_EQ(p.stoneEnergy(), 12);
    struct Bag {
        int position;
        std::int64_t stone;
        int count;
    };
    // Stone and count are read separately: position 3 has a count of 4 but no stone. Positions 4
    // and 0 give zeros for both, so callers need no check for a missing entry.
    for (const Bag& b : {Bag{1, 5002, 3}, Bag{2, 5001, 1}, Bag{3, 0, 4}, Bag{4, 0, 0}, Bag{0, 0, 0}}) {
        EXPECT_EQ(p.stoneAt(b.position).stone, b.stone) << b.position;
        EXPECT_EQ(p.stoneAt(b.position).count, b.count) << b.position;
    }
    // Wrong types and huge numbers read as nothing or saturate; the pointer
    // and the actions go on without failing.
    result("initTalentPanelData", true,
           {{"tal", 7},
            {"inTal", {{"10010", "5001"}, {"10011", 5002}, {"20010", 1e300}}},
            {"next", {{"10003", "7002"}}},
            {"info", {{"5002", {{"p", 1e300}}}}},
            {"b", {{"1", {{"t", "5002"}, {"n", 1e40}}}, {"2", 9}}},
            {"gold", "muito"}});
    // Here "tal" holds the number 7 and the document is still taken: only the presence of the key
    // is tested, so every reader must cope with a wrong type below it.
    ASSERT_TRUE(p.hasTalents());
    // The 1e300 of record 5002, set in slot 10011, stops at the largest 32-bit value. A plain
    // conversion of a number that large to an integer would be undefined.
    EXPECT_EQ(p.stoneEnergy(), INT32_MAX);
    EXPECT_EQ(p.stoneAt(1).stone, 0);
    EXPECT_EQ(p.stoneAt(1).count, INT32_MAX);
    EXPECT_EQ(p.stoneAt(2).stone, 0);
    // Numbers written as text aren't parsed but read as 0, meaning no record. That is why the
    // upgrade of slot 3 below opens no dialog.
    EXPECT_EQ(p.slotRef("next", "10003"), 0);
    EXPECT_EQ(p.slotRef("inTal", "10010"), 0);
    EXPECT_TRUE(p.infoOf(7002).empty());
    act("up", "3");
    EXPECT_FALSE(game->isModalOpen());
    act("gold");
    EXPECT_FALSE(p.goldMode);
    p.pointer(0, 240, 170);  // a text where a stone id belongs: no drag
    EXPECT_EQ(p.drag().source, 0);
    p.pointer(0, 495, 310);
    // Slot 11 holds a proper number among the broken entries, and can still be dragged: one bad
    // value doesn't spoil its neighbours.
    EXPECT_EQ(p.drag().stone, 5002);
    result("initTalentPanelData", true, {{"tal", {}}, {"inTal", "x"}, {"info", json::array()}, {"b", nullptr}});
    // The fall from the saturated value to 0 shows that the new document has replaced the old one,
    // though its parts have the wrong types.
    EXPECT_EQ(p.stoneEnergy(), 0);
    EXPECT_EQ(p.stoneAt(1).stone, 0);
}

}  // namespace
}  // namespace qz::test
