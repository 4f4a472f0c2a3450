// The quest tip popup: its countdown text, where it lands beside the click,
// the countdown rewritten once a second, and its links and close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/HudState.h"
#include "market/MarketState.h"
#include "quests/QuestsState.h"
#include "quests/record/QuestRecord.h"
#include "quests/tip/QuestTip.h"
#include "rml/Rml.h"
#include "tests/market/npc/NpcFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Fractions of a second are cut, not rounded: 3725.9 still gives 5 seconds, and a negative time
// counts as 0. At exactly 86400 the text changes form: it shows whole days and drops the
// remainder, so 90000 (one day and one hour) reads 1dia, and the space after the colon goes too.
TEST(QuestTipText, CountsHoursMinutesSecondsBelowADayAndDaysAbove) {
    struct Row {
        double seconds;
        const char* text;
    } rows[] = {
        {3725.0, "Vence em: 1hora2minuto5segundo"},
        {3725.9, "Vence em: 1hora2minuto5segundo"},
        {0.0, "Vence em: 0hora0minuto0segundo"},
        {-40.0, "Vence em: 0hora0minuto0segundo"},
        {59.0, "Vence em: 0hora0minuto59segundo"},
        {86399.0, "Vence em: 23hora59minuto59segundo"},
        {86400.0, "Vence em:1dia"},
        {90000.0, "Vence em:1dia"},
        {3.0 * 86400.0 + 5.0, "Vence em:3dia"},
    };
    for (const Row& r : rows) EXPECT_EQ(questTimeLeftText(r.seconds), r.text) << r.seconds;
}

// The expected places are in dp, while the click and the output size are in pixels. The usual
// offset from the click is 30 right and 10 down: 100, 50 gives 130, 60. Flipped, the left edge is
// 310 before the click: 980 - 310 = 670. At ratio 2 the click at 1960, 100 is first divided to
// 980, 50, so it lands where the ratio 1 row does; ratio 0.25 is raised to 0.5, and 490 / 0.5 is
// 980 again.
TEST(QuestTipPlacement, BesideTheClickAndKeptOnTheOutput) {
    struct Row {
        const char* name;
        float x, y, outW, outH, ratio;
        float left, top;
    } rows[] = {
        {"room on the right and below", 100, 50, 1000, 800, 1, 130, 60},
        {"near the right edge: flips to the left", 980, 50, 1000, 800, 1, 670, 60},
        {"near the bottom: 308 dp above the bottom", 100, 700, 1000, 800, 1, 130, 492},
        {"small output: never below 0", 10, 190, 200, 200, 1, 0, 0},
        {"pixels at twice the density", 1960, 100, 2000, 1600, 2, 670, 60},
        {"a ratio below one half counts as one half", 490, 25, 500, 400, 0.25f, 670, 60},
    };
    for (const Row& r : rows) {
        const QuestTipPlace p = questTipPlace(r.x, r.y, r.outW, r.outH, r.ratio);
        EXPECT_FLOAT_EQ(p.left, r.left) << r.name;
        EXPECT_FLOAT_EQ(p.top, r.top) << r.name;
    }
}

class QuestTipTest : public NpcGameTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }

    // Both NPC ids are 0, which stands for no NPC on that end; a test that walks sets its own. A
    // lastTime of 0 gives a card without a countdown line.
    static json quest(double lastTime) {
        return {{"qid", 501},      {"name", "Ervas da Colina"}, {"state", 2},        {"type", 2},
                {"lastTime", lastTime}, {"info", "Colha ervas."}, {"startNpc", 0}, {"finishNpc", 0}};
    }
    Rml::ElementDocument* doc() { return quests().questTipDoc; }
    Rml::Element* el(const char* id) { return doc() ? doc()->GetElementById(id) : nullptr; }
    // The placeholder turns a missing line into a readable text mismatch instead of a null
    // dereference.
    std::string qtime() {
        Rml::Element* e = el("qtime");
        return e ? e->GetInnerRML() : std::string("<sem qtime>");
    }
    bool shown() { return doc() && ui.isDocumentVisible(doc()); }
    const std::string& toast() { return game->hud->toastText; }
};

TEST_F(QuestTipTest, OpensBesideTheClickWithTheCard) {
    questTipOpen(*game, quest(0), 100.0f, 50.0f);
    ASSERT_NE(doc(), nullptr);
    EXPECT_TRUE(shown());
    // The expected place is computed from the real output size and density, so the test holds at
    // any display ratio.
    const QuestTipPlace p = questTipPlace(100.0f, 50.0f, static_cast<float>(renderer.pixelWidth()),
                                          static_cast<float>(renderer.pixelHeight()), ui.dpRatio());
    EXPECT_EQ(el("tq")->GetLocalProperty("display"), "block");
    // std::stof reads the leading number and stops at the unit; the tolerance absorbs rounding in
    // the property's text.
    EXPECT_NEAR(std::stof(el("tq")->GetLocalProperty("left")), p.left, 0.05f);
    EXPECT_NEAR(std::stof(el("tq")->GetLocalProperty("top")), p.top, 0.05f);
    EXPECT_EQ(jsonId(quests().questTipQuest, "qid"), 501);
    // The card of the quest fills the content.
    EXPECT_NE(el("tqc")->GetInnerRML().find("Ervas da Colina"), std::string::npos);
}

TEST_F(QuestTipTest, AValueThatIsNoObjectOpensNothing) {
    // The array holds a valid quest and is still refused: the value itself must be an object.
    for (const json& bad : {json(nullptr), json::array({quest(10)}), json("missao")}) {
        questTipOpen(*game, bad, 100.0f, 50.0f);
        EXPECT_EQ(doc(), nullptr);
    }
}

TEST_F(QuestTipTest, CountdownIsRewrittenOncePerSecondFromTheOpening) {
    questTipOpen(*game, quest(3725), 100.0f, 50.0f);
    // A step of 0 runs the tick without moving the clock, so the full 3725 seconds are shown.
    stepUndrawn(0.0);
    EXPECT_EQ(qtime(), "Vence em: 1hora2minuto5segundo");
    // The clock moves at the end of a frame; the tick reads it on the next.
    stepUndrawn(2.5);
    stepUndrawn(0.0);  // 3722.5 s left: whole seconds only
    EXPECT_EQ(qtime(), "Vence em: 1hora2minuto2segundo");
    // The clock has now moved 3732.5 s in all, past the 3725 s given.
    stepUndrawn(3730.0);  // past the end: 0, never negative
    stepUndrawn(0.0);
    EXPECT_EQ(qtime(), "Vence em: 0hora0minuto0segundo");
}

TEST_F(QuestTipTest, NoCountdownWithoutTimeLeft) {
    questTipOpen(*game, quest(0), 100.0f, 50.0f);
    stepUndrawn(1.0);
    EXPECT_EQ(el("qtime"), nullptr);
    // A countdown never goes below 0, so -1 cannot be a second that was shown.
    EXPECT_EQ(quests().questTipLastShown, -1);
}

TEST_F(QuestTipTest, TheLastWrittenValueIsSharedBetweenTips) {
    questTipOpen(*game, quest(100), 100.0f, 50.0f);
    stepUndrawn(0.0);
    ASSERT_EQ(quests().questTipLastShown, 100);
    // A second tip landing on the same second in the same frame: its line
    // is left as the card wrote it (marked here to see it is not rewritten).
    questTipOpen(*game, quest(100), 300.0f, 50.0f);
    ASSERT_NE(el("qtime"), nullptr);
    el("qtime")->SetInnerRML("marcado");
    // The tick is called directly, so the clock stays put: 100 seconds are left, equal to the
    // shared last value, and the write is skipped.
    game->questTipTick();
    EXPECT_EQ(qtime(), "marcado");
}

TEST_F(QuestTipTest, CloseButtonHidesAndStopsTheCountdown) {
    questTipOpen(*game, quest(600), 100.0f, 50.0f);
    stepUndrawn(0.0);
    ASSERT_TRUE(shown());
    // The click goes through the document's own button, so the wiring from data-act to the action
    // is covered as well.
    Rml::Element* x = doc()->QuerySelector("[data-act=\"tq-close\"]");
    ASSERT_NE(x, nullptr);
    x->Click();
    EXPECT_FALSE(shown());
    // The document outlives the close, hidden, so its elements can still be read here.
    EXPECT_EQ(el("tq")->GetLocalProperty("display"), "none");
    EXPECT_EQ(quests().questTipTimeLeft, 0.0);
    EXPECT_TRUE(quests().questTipItemTips.empty());
}

TEST_F(QuestTipTest, WalkWithoutAnNpcOnThatEndSaysSo) {
    questTipOpen(*game, quest(0), 100.0f, 50.0f);
    game->questTipAction("walk", "finish");
    EXPECT_EQ(toast(), "Esse NPC não está nesse mapa!");
    game->questTipAction("walk", "start");
    EXPECT_EQ(toast(), "Esse NPC não está nesse mapa!");
    EXPECT_TRUE(shown());
}

TEST_F(QuestTipTest, WalkToTheFinishNpcOnAnotherMapTravelsThereAndStaysOpen) {
    json q = quest(0);
    q["finishNpc"] = 7702;
    q["finishNpcMap"] = 1003;
    q["finishNpcX"] = 210;
    q["finishNpcY"] = 330;
    q["startNpc"] = 7701;
    // The two ends differ in both id and map, so an action that mixed them up would show.
    q["startNpcMap"] = 1002;
    questTipOpen(*game, q, 100.0f, 50.0f);
    game->questTipAction("walk", "finish");
    EXPECT_EQ(travel().travelNpcId, 7702);
    EXPECT_EQ(travel().travelMapId, 1003);
    EXPECT_FLOAT_EQ(travel().travelX, 210.0f);
    // The tip is still open after the first walk, and the second one replaces the travel target.
    game->questTipAction("walk", "start");
    EXPECT_EQ(travel().travelNpcId, 7701);
    EXPECT_EQ(travel().travelMapId, 1002);
    EXPECT_NE(toast(), "Esse NPC não está nesse mapa!");
    EXPECT_TRUE(shown());
}

TEST_F(QuestTipTest, MonsterLinkAsksForTheCard) {
    questTipOpen(*game, quest(0), 100.0f, 50.0f);
    game->questTipAction("mob", "88012");
    // Neither an id of 0 nor an unknown action sends a request, so the count below stays at one.
    game->questTipAction("mob", "0");
    game->questTipAction("xyz", "1");
    const std::vector<json> sent = calls("getMonsterCard");
    ASSERT_EQ(sent.size(), 1u);
    // The id arrives as text from the link and is sent as a number, after a null first argument.
    EXPECT_EQ(sent[0], json::array({nullptr, 88012}));
}

}  // namespace
}  // namespace qz::test
