// The gathering bar and the harvest panel in a game on the map: opened by
// the service's pushes through the panel hub, run by the game clock of real
// frames, closed by the player or the service. Their calls are read from
// the fake service's record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/BadData.h"
#include "hud/HudState.h"
#include "panels/farm/GatherBar.h"
#include "panels/farm/Harvest.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::gathering {
namespace {

using json = nlohmann::json;

// Falls back to a marker text when the panel, its document or the element is missing. A comparison
// with the expected text then fails and prints the marker instead of crashing on a null pointer.
std::string innerOf(SysPanel* panel, const char* id) {
    Rml::Element* e = panel && panel->document ? panel->document->GetElementById(id) : nullptr;
    return e ? e->GetInnerRML() : "<sem elemento>";
}

// A missing element counts as not shown. Only the value "hidden" of the element's visibility
// property is looked at, so hiding the icon by other means would still read as shown here.
bool shown(SysPanel* panel, const char* id) {
    Rml::Element* e = panel && panel->document ? panel->document->GetElementById(id) : nullptr;
    return e && e->GetProperty("visibility") != "hidden";
}

std::string iconSrc(SysPanel* panel) {
    Rml::Element* e = panel && panel->document ? panel->document->GetElementById("ic") : nullptr;
    return e ? e->GetAttribute("src") : "";
}

class GatherBarTest : public PanelFixture<GatherBar> {
protected:
    GatherBarTest() : PanelFixture("gather") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // enterMap would run on a game that was not set up.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
    }
    // Real frames until the game clock has moved on by `seconds`.
    void runFor(double seconds) {
        // The end is taken from the game clock, not from wall time. The last frame may carry the
        // clock a little past it, so the tests keep a margin around the moments they check.
        const double end = game->gameTime + seconds;
        while (game->gameTime < end) stepUndrawn(0.05);
    }
};

struct StartCase {
    const char* name;
    const char* payload;
    bool running;
    // Expected length in seconds, while the payload gives milliseconds: 3000 becomes 3.0. Rows
    // with running false leave the loop before duration, title, sub and icon are compared, so
    // their values there have no effect.
    double duration;
    const char* title;
    const char* sub;
    bool icon;
};

// The rows fix three rules: a delay above zero runs for at least 0.1 s (50 ms would be 0.05), a
// delay of zero, below zero or absent does not run, and just the kind "herb" gives the harvest
// title and the icon. A hint or detail in the payload replaces the default text.
const StartCase kStartCases[] = {
    {"Herb", R"({"delay": 3000, "kind": "herb"})", true, 3.0, "Colhendo...", "O X cancela.", true},
    {"EmptyKindIsFishing", R"({"delay": 3000, "kind": ""})", true, 3.0, "Pescando...", "O X cancela.", false},
    {"OtherKindIsFishing", R"({"delay": 2000, "kind": "ore"})", true, 2.0, "Pescando...", "O X cancela.", false},
    {"ShortDelayRunsATenth", R"({"delay": 50, "kind": "herb"})", true, 0.1, "Colhendo...", "O X cancela.", true},
    {"ArrayWithTexts", R"([{"delay": 2000, "kind": "herb", "hint": "Colhendo Ginseng", "detail": "Fique parado."}])",
     true, 2.0, "Colhendo Ginseng", "Fique parado.", true},
    {"DelayAsText", R"({"delay": "1500"})", true, 1.5, "Pescando...", "O X cancela.", false},
    {"MarkupInTextsStaysText", R"({"delay": 1000, "hint": "<img src='x'/>"})", true, 1.0, "&lt;img src=&#x27;x&#x27;/&gt;",
     "O X cancela.", false},
    {"ZeroDelayEnds", R"({"delay": 0, "kind": "herb"})", false, 5.0, "", "", false},
    {"NegativeDelayEnds", R"({"delay": -5})", false, 5.0, "", "", false},
    {"MissingDelayEnds", R"({"kind": "herb"})", false, 5.0, "", "", false},
};

TEST_F(GatherBarTest, TheStartPushSetsUpTheBarAsATable) {
    // The rows share one game and one bar. The cancel at the end of a running row leaves the bar
    // idle, so a row that must not run checks that its push does not start it.
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        push("onGathering", json::parse(c.payload));
        stepUndrawn();
        GatherBar* bar = panel();
        ASSERT_NE(bar, nullptr) << "the hub creates the bar on the first push";
        EXPECT_EQ(bar->active, c.running);
        EXPECT_EQ(bar->open, c.running);
        if (!c.running) continue;
        EXPECT_DOUBLE_EQ(bar->duration, c.duration);
        const std::string title = innerOf(bar, "title");
        // For the markup row the escaped title is not compared letter by letter, since the
        // document may write the entities differently when it is read back. It is enough that no
        // raw "<img" comes out.
        if (std::string(c.title).find("&lt;") != std::string::npos)
            EXPECT_EQ(title.find("<img"), std::string::npos) << title;
        else
            EXPECT_EQ(title, c.title);
        EXPECT_EQ(innerOf(bar, "sub"), c.sub);
        EXPECT_EQ(shown(bar, "ic"), c.icon);
        // Closes the bar before the next row. Otherwise the next push would restart a running bar,
        // which is another path than a first start.
        act("cancel");
    }
}

TEST_F(GatherBarTest, AHerbBarFillsStaysFullUntilTheServiceEndsItAndShowsItsMessage) {
    push("onGathering", json{{"delay", 3000}, {"kind", "herb"}});
    // A frame of zero seconds lets the bar fill in its texts without moving the clock, so the
    // exact "3.00 s" and "0%" can be expected.
    stepUndrawn(0.0);
    GatherBar* bar = panel();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(innerOf(bar, "secs"), "3.00 s");
    EXPECT_EQ(innerOf(bar, "pct"), "0%");
    const std::string firstIcon = iconSrc(bar);
    // rfind with position 0 is a "starts with" test: just the path and prefix of the first frame
    // are fixed, not its number.
    EXPECT_EQ(firstIcon.rfind("img/harvest/c", 0), 0u) << firstIcon;
    runFor(1.5);
    EXPECT_TRUE(bar->open);
    EXPECT_NE(innerOf(bar, "pct"), "0%");
    EXPECT_NE(iconSrc(bar), firstIcon) << "the icon runs through its frames as the bar fills";
    // Together 3.5 s have now passed on a bar of 3 s, so the frame that completes it is surely
    // behind.
    runFor(2.0);
    EXPECT_TRUE(bar->done);
    EXPECT_TRUE(bar->open) << "a full bar waits for the service";
    EXPECT_EQ(innerOf(bar, "secs"), "...");
    EXPECT_EQ(innerOf(bar, "pct"), "100%");
    // The last icon frame belongs to the full bar and stays there while the bar waits.
    EXPECT_EQ(iconSrc(bar), "img/harvest/c35.png");
    // A second start while running restarts the bar.
    push("onGathering", json{{"delay", 2000}, {"kind", "herb"}});
    stepUndrawn(0.0);
    EXPECT_FALSE(bar->done);
    EXPECT_EQ(innerOf(bar, "secs"), "2.00 s");
    // The message is the first entry of the pushed array. It reaches the toast because the bar is
    // still active at this point; the next test covers the idle bar.
    push("quitGathering", json::array({"Você colheu 2 Ervas."}));
    EXPECT_FALSE(bar->open);
    EXPECT_FALSE(bar->active);
    EXPECT_EQ(toast(), "Você colheu 2 Ervas.");
}

TEST_F(GatherBarTest, AnEndWhileIdleAndAnEndAfterTheCancelShowNothing) {
    push("onGathering", json{{"delay", 3000}});
    stepUndrawn();
    push("quitGathering", "");
    EXPECT_FALSE(panel()->open) << "an end without text closes silently";
    // Later checks compare with this text rather than with an empty one, so a toast left from
    // earlier does not matter.
    const std::string before = toast();
    push("quitGathering", json::array({"Pesca encerrada."}));
    EXPECT_EQ(toast(), before) << "the bar was idle";
    push("onGathering", json{{"delay", 3000}, {"kind", "herb"}});
    stepUndrawn();
    act("cancel");
    EXPECT_FALSE(panel()->open) << "the cancel closes at once";
    // Stands for an end that arrives after the player has already cancelled. The cancel made the
    // bar idle, so the text must not appear.
    push("quitGathering", json::array({"Coleta interrompida."}));
    EXPECT_EQ(toast(), before);
    const std::vector<json> quits = calls("quitGatheringClinet");
    // Two runs ended in this test, yet one call is recorded: the player's cancel tells the
    // service, while an end that came from the service is not reported back.
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0], json::array({nullptr}));
}

TEST_F(GatherBarTest, WrongShapedPushesAreLoggedAndKeepTheRunningBar) {
    push("onGathering", json{{"delay", 4000}, {"kind", "herb"}, {"hint", "Colhendo Lírio"}});
    stepUndrawn();
    // Created after the valid start, so what it holds comes from the pushes that follow.
    LogCapture log;
    // Covers a text, a number, an empty array, null, and arrays whose first entry is not an
    // object. An object is accepted bare or as the first entry of an array.
    for (const char* bad : {R"("texto")", "42", "[]", "[7]", "null", R"([["x"]])"}) {
        SCOPED_TRACE(bad);
        push("onGathering", json::parse(bad));
        push("quitGathering", json::parse(bad));
        stepUndrawn();
    }
    GatherBar* bar = panel();
    // "quitGathering" of any shape ends the bar (its text is optional), so
    // the bar is started again to check what the start pushes kept.
    push("onGathering", json{{"delay", 4000}, {"kind", "herb"}, {"hint", "Colhendo Lírio"}});
    // Sent while the bar runs and with no end push after it, so the duration and title checked
    // below can only be those of the valid start.
    push("onGathering", json::parse(R"("texto")"));
    stepUndrawn();
    EXPECT_TRUE(bar->active);
    EXPECT_DOUBLE_EQ(bar->duration, 4.0);
    EXPECT_EQ(innerOf(bar, "title"), "Colhendo Lírio");
    EXPECT_GE(log.count("[coleta] onGathering sem objeto ignorado"), 1) << log.all();
}

class HarvestTest : public PanelFixture<Harvest> {
protected:
    HarvestTest() : PanelFixture("harvest") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
        // The wheat NPC the player harvests stands beside them.
        push("onCreateNpcs", json::array({json{{"6001", {{"nid", 6001}, {"name", "Trigal"}, {"x", 520}, {"y", 400}}}}}));
    }
    void runFor(double seconds) {
        const double end = game->gameTime + seconds;
        while (game->gameTime < end) stepUndrawn(0.05);
    }
    // Frames until the service has answered every call of the panel, so that
    // the next call of the same method is not held back as a repeat.
    void settleCalls() {
        // The frames advance the game by zero seconds, so waiting does not use up harvest time.
        // The short real delay gives the service time to answer, and the limit of 1000 rounds
        // keeps a lost answer from hanging the test.
        for (int i = 0; i < 1000 && !panel()->callsAwaiting.empty(); ++i) {
            stepUndrawn(0.0);
            SDL_Delay(2);
        }
        ASSERT_TRUE(panel()->callsAwaiting.empty());
    }
    // Here secs is in seconds, unlike the milliseconds of the gathering bar. The nid must be that
    // of the NPC created in SetUp, because a harvest of an unknown NPC closes on the next frame.
    void start(double secs = 5) {
        push("onHarvestStart", json::array({json{{"nid", 6001}, {"secs", secs}, {"name", "Trigo"}}}));
        stepUndrawn(0.0);
    }
    // The player stands at (x, y) as the service places them.
    void placePlayer(float x, float y) { push("onSceneEnter", json::array({1001, x, y})); }
};

TEST_F(HarvestTest, ACompletedHarvestTellsTheServiceOnceAndClosesFourSecondsLater) {
    start(5);
    Harvest* h = panel();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->open);
    EXPECT_EQ(innerOf(h, "title"), "Colhendo Trigo");
    EXPECT_EQ(innerOf(h, "secs"), "5 s");
    // About 0.7 s of the 5 are left, and the countdown shows "1 s" rather than 0.
    runFor(4.3);
    EXPECT_EQ(innerOf(h, "secs"), "1 s");
    EXPECT_TRUE(calls("clickNpc").empty());
    // At about 5.3 s the harvest is complete.
    runFor(1.0);
    EXPECT_TRUE(h->done);
    EXPECT_EQ(innerOf(h, "title"), "Colhido! Trigo");
    EXPECT_EQ(innerOf(h, "secs"), "pronto");
    EXPECT_EQ(innerOf(h, "pct"), "100%");
    // About 3.3 s after completion the panel is still open. The next 1.5 s bring it to about 4.8
    // s, past the four seconds after which it closes.
    runFor(3.0);
    EXPECT_TRUE(h->open);
    runFor(1.5);
    EXPECT_FALSE(h->open);
    const std::vector<json> clicks = calls("clickNpc");
    // The panel stayed open for many frames after completion, so a single call shows that the
    // service is told once and not on each of them.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], json::array({nullptr, 6001}));
    EXPECT_TRUE(calls("harvestCancel").empty());
}

struct MoveCase {
    const char* name;
    // Units moved along x; the diagonal row moves by the same amount along y too.
    float dx;
    bool cancels;
};

const MoveCase kMoveCases[] = {
    {"TwentyNineUnitsStays", 29.0f, false},
    {"ThirtyOneUnitsCancels", 31.0f, true},
    {"DiagonalOverThirtyCancels", 22.0f, true},  // moved (22, 22): 31.1 units
};

TEST_F(HarvestTest, WalkingAwayCancelsWithAMessageAsATable) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        // The player must stand at the starting point before the harvest begins, since the
        // distance is measured from where it started.
        placePlayer(500, 400);
        start(5);
        // The row's name decides the direction: one beginning with "Diagonal" moves on both axes.
        // For 22 units the straight distance is 31.1, over the limit although neither axis alone
        // is, so a check per axis would fail here.
        const bool diagonal = std::string(c.name).rfind("Diagonal", 0) == 0;
        placePlayer(500 + c.dx, 400 + (diagonal ? c.dx : 0.0f));
        stepUndrawn();
        EXPECT_EQ(panel()->open, !c.cancels);
        if (c.cancels) EXPECT_EQ(toast(), "Coleta cancelada: você saiu do lugar.");
        // Closes the harvest that ran on in the 29 unit row. After a row that already cancelled it
        // must add no call, which the total of three below confirms.
        act("cancel");
        // Without the wait, the harvestCancel of the next row could be held back as a repeat of
        // this one and the count would come out short.
        settleCalls();
    }
    // Two by walking away, one by the close button of the harvest that ran on.
    const std::vector<json> cancels = calls("harvestCancel");
    ASSERT_EQ(cancels.size(), 3u);
    for (const json& c : cancels) EXPECT_EQ(c, json::array({nullptr, 6001}));
}

TEST_F(HarvestTest, TheNpcLeavingClosesSilently) {
    start(5);
    const std::string before = toast();
    push("onNpcOff", json::array({6001}));
    stepUndrawn();
    EXPECT_FALSE(panel()->open);
    EXPECT_EQ(toast(), before);
    // The NPC is gone, so the panel reports neither a cancel nor a completed harvest about it.
    EXPECT_TRUE(calls("harvestCancel").empty());
    EXPECT_TRUE(calls("clickNpc").empty());
}

TEST_F(HarvestTest, ACompletedHarvestIsNotGivenUpByWalkingAwayOrClosing) {
    for (const bool walk : {true, false}) {
        SCOPED_TRACE(walk ? "walk" : "close");
        placePlayer(500, 400);
        start(1);
        // Passes the end of the 1 s harvest but stays well within the four seconds the finished
        // panel remains open, so it is the walk or the button that closes it.
        runFor(1.2);
        ASSERT_TRUE(panel()->done);
        const std::string before = toast();
        if (walk) {
            // A move of 100 units, far over the distance that cancels a running harvest. A
            // finished one closes without the message.
            placePlayer(600, 400);
            stepUndrawn();
        } else {
            act("cancel");
        }
        EXPECT_FALSE(panel()->open);
        EXPECT_EQ(toast(), before) << "nothing was cancelled";
        // The clickNpc of the first round has to be answered before the second round completes, or
        // its call would not go out and the count of two would fail.
        settleCalls();
    }
    EXPECT_EQ(calls("clickNpc").size(), 2u);
    EXPECT_TRUE(calls("harvestCancel").empty());
}

TEST_F(HarvestTest, TheCloseButtonGivesUpARunningHarvest) {
    start(5);
    runFor(1.0);
    act("cancel");
    EXPECT_FALSE(panel()->open);
    EXPECT_EQ(toast(), "Coleta cancelada.");
    // Without a harvest the button only closes.
    act("cancel");
    const std::vector<json> cancels = calls("harvestCancel");
    // The second press found no harvest running and so sent nothing.
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0], json::array({nullptr, 6001}));
}

struct HarvestStartCase {
    const char* name;
    const char* payload;
    double duration;
    // State after one frame. The panel opens on the push itself and looks for the NPC on the frame
    // that follows.
    bool staysOpen;
};

// Durations below one second are raised to 1 and a missing one becomes 10. An id given as text is
// accepted. Rows without a known NPC still carry a parsed duration of 3.
const HarvestStartCase kHarvestStarts[] = {
    {"SecsBelowOneIsOne", R"({"nid": 6001, "secs": 0.2})", 1.0, true},
    {"MissingSecsIsTen", R"({"nid": 6001})", 10.0, true},
    {"IdAsText", R"([{"nid": "6001", "secs": 3}])", 3.0, true},
    {"NoIdClosesOnTheNextFrame", R"({"secs": 3})", 3.0, false},
    {"NegativeIdClosesOnTheNextFrame", R"({"nid": -4, "secs": 3})", 3.0, false},
    {"UnknownNpcClosesOnTheNextFrame", R"({"nid": 999, "secs": 3})", 3.0, false},
};

// A start that names no NPC closes on the next frame telling the player the
// data was bad; one that names the NPC says nothing.
TEST_F(HarvestTest, AStartNamingNoNpcIsToldAsBadData) {
    for (const char* payload : {R"({"nid": null, "secs": null, "name": null})", R"({"nid": -1, "secs": -1})", "{}"}) {
        SCOPED_TRACE(payload);
        push("onHarvestStart", json::parse(payload));
        stepUndrawn();
        ASSERT_NE(panel(), nullptr);
        EXPECT_FALSE(panel()->open);
        EXPECT_EQ(game->hud->toastText, kBadDataText);
    }
}

TEST_F(HarvestTest, StartPushesAsATable) {
    for (const HarvestStartCase& c : kHarvestStarts) {
        SCOPED_TRACE(c.name);
        push("onHarvestStart", json::parse(c.payload));
        ASSERT_NE(panel(), nullptr);
        // Read before the frame, because a row without a known NPC closes on it.
        EXPECT_DOUBLE_EQ(panel()->duration, c.duration);
        stepUndrawn();
        EXPECT_EQ(panel()->open, c.staysOpen);
        if (c.staysOpen) act("cancel");
    }
    LogCapture log;
    start(5);
    for (const char* bad : {R"("texto")", "42", "[]", "null"}) push("onHarvestStart", json::parse(bad));
    stepUndrawn();
    EXPECT_TRUE(panel()->open) << "a wrong-shaped push keeps the running harvest";
    // The id is still the one from start(5), so the wrong pushes replaced nothing.
    EXPECT_EQ(panel()->npcId, 6001);
    EXPECT_GE(log.count("[colheita] onHarvestStart sem objeto ignorado"), 1) << log.all();
}

}  // namespace
}  // namespace qz::test::gathering
