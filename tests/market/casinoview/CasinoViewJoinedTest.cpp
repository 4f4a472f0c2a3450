// The casino window's per-frame view with the casino logic: texts and
// switches from the record, the reels' scroll and landing, the paying
// lines, the counters, the banners, the mascot, the fit to the screen and
// the reply watchdog. Windows are driven by clicks on the document and by
// replies of the fake service (or handed in as the network delivers them).
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/TextFloor.h"
#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoState.h"
#include "support/LogCapture.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "tests/market/casino/CasinoFixture.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Clicks on the document and the element checks the view tests share.
template <class Base>
class CasinoViewBase : public Base {
protected:
    Rml::Element* el(const std::string& id) {
        Rml::ElementDocument* d = this->doc();
        return d ? d->GetElementById(id) : nullptr;
    }
    void click(const std::string& id) {
        Rml::Element* e = el(id);
        ASSERT_NE(e, nullptr) << id;
        e->Click();
    }
    std::string text(const std::string& id) { return this->inner(id); }
    std::string prop(const std::string& id, const std::string& name) {
        Rml::Element* e = el(id);
        return e ? e->GetLocalProperty(name) : std::string("<missing>");
    }
    bool propIs(const std::string& id, const std::string& name, const std::string& value) {
        Rml::Element* e = el(id);
        return e && !e->GetLocalProperty(name).empty() && e->IsPropertyUnchanged(name, value);
    }
    bool shown() { return this->doc() && this->doc()->IsVisible(false); }
};

class CasinoViewJoinedTest : public CasinoViewBase<CasinoServiceTest> {};

// The ticker crosses its strip from the right edge until its text has gone
// past the left one, every 22 s of the game clock, by the clock and the
// width it was laid out at when the frame began.
TEST_F(CasinoViewJoinedTest, TickerCrossesItsStripEveryTwentyTwoSeconds) {
    openRoom(false);
    stepUndrawn();
    ASSERT_TRUE(shown());
    Rml::Element* ticker = el("tick-in");
    ASSERT_NE(ticker, nullptr);
    const double s = ui.dpRatio();
    for (int i = 0; i < 14; ++i) {
        const double width = ticker->GetOffsetWidth() / s, clock = game->gameTime;
        stepUndrawn(1.7);
        const double expected = 102.8 - std::fmod(clock, 22.0) / 22.0 * (width + 102.8);
        EXPECT_TRUE(propIs("tick-in", "left", formatFixed2(expected) + "dp"))
            << "at " << clock << " s: " << prop("tick-in", "left") << ", not " << expected;
    }
}

TEST_F(CasinoViewJoinedTest, TextsAndSwitchesFollowTheRecord) {
    openRoom(false);
    stepUndrawn();
    ASSERT_TRUE(shown());
    EXPECT_EQ(text("gold"), "50000");
    EXPECT_EQ(text("betval"), "1000");
    EXPECT_EQ(text("wintext"), "Boa sorte!");
    EXPECT_EQ(text("tick-in"), "Ana 15000 (15x)  ·  Bruno 2.5 (3x)");
    EXPECT_TRUE(propIs("pays", "display", "none"));
    EXPECT_TRUE(propIs("bw", "display", "none"));

    click("turbo");
    click("pays-b");
    click("bet-up");
    stepUndrawn();
    EXPECT_TRUE(el("turbo")->IsClassSet("on"));
    EXPECT_TRUE(propIs("pays", "display", "block"));
    EXPECT_EQ(text("betval"), "5000");
    const std::string rows = text("pays-rows");
    int count = 0;
    for (std::size_t at = rows.find("class=\"pr\""); at != std::string::npos; at = rows.find("class=\"pr\"", at + 1))
        ++count;
    EXPECT_EQ(count, 8);
    EXPECT_NE(rows.find("WILD"), std::string::npos);
    click("bet-dn");
    click("pays-x");

    // Automatic spins: the label counts them; a second click stops them.
    queueOutcomes({"lose", "lose", "lose"});
    click("auto");
    stepUndrawn();
    EXPECT_TRUE(el("auto")->IsClassSet("on"));
    EXPECT_EQ(text("auto-l"), "Auto 10");
    EXPECT_EQ(text("wintext"), "Girando...");
    EXPECT_EQ(text("gold"), "49000") << "the stake leaves at once";
    click("auto");
    stepUndrawn();
    EXPECT_FALSE(el("auto")->IsClassSet("on"));
    EXPECT_EQ(text("auto-l"), "");
    ASSERT_TRUE(pumpUntil([&] { return !casino().awaitingSpin && idle(); }));
    stepUndrawn();
    EXPECT_EQ(text("wintext"), "Não foi dessa vez");
}

TEST_F(CasinoViewJoinedTest, ReelsScrollThenLandWithABounce) {
    openRoom(false);
    queueOutcomes({"lose"});
    click("spin");
    ASSERT_TRUE(pumpUntil([&] { return casino().reels[2].spinning; }));
    std::vector<double> tops;
    std::string landing;
    const double travel = casino().reels[0].travel;
    ASSERT_TRUE(pumpUntil(
        [&] {
            if (casino().reels[0].spinning) tops.push_back(std::stod(prop("s0", "top")));
            else if (landing.empty()) landing = prop("s0", "top");
            return !casino().reels[2].spinning && casino().reels[2].landedAt < 0;
        },
        600, 1.0 / 60.0));
    ASSERT_GT(tops.size(), 10u);
    EXPECT_LE(tops.back(), 0.0);
    EXPECT_GT(-tops[tops.size() / 2], travel * 0.5) << "the scroll eases out";
    // The strip lands 2.65 dp below its rest (or is already on its way up).
    EXPECT_LE(std::stod(landing), 2.66) << landing;
    EXPECT_GT(std::stod(landing), 0.0) << landing;
    EXPECT_TRUE(propIs("s0", "top", "0dp"));
    EXPECT_EQ(casino().reels[0].landedAt, -1.0);
    // The landed strip holds the reel's three final symbols.
    EXPECT_EQ(text("s0").find("top:65.40dp") != std::string::npos, true) << text("s0");
}

TEST_F(CasinoViewJoinedTest, WinCountsUpDrawsItsLinesAndShowsTheCombo) {
    openRoom(false);
    queueOutcomes({"lines"});
    click("spin");
    ASSERT_TRUE(pumpUntil([&] { return casino().countUp; }, 1500, 1.0 / 60.0));
    const double shownAt = casino().linesShownAt;
    EXPECT_GE(shownAt, 0.0);
    // The view reads the clock as the frame begins: two frames to see time pass.
    stepUndrawn(1.0 / 60.0);
    stepUndrawn(1.0 / 60.0);
    EXPECT_NE(text("wintext").find("Ganho <span>"), std::string::npos) << text("wintext");
    EXPECT_TRUE(propIs("combo", "display", "block"));
    EXPECT_EQ(el("combo")->GetAttribute("src", std::string()), "web/casino-combo3.png");
    EXPECT_NE(text("lines").find("class=\"ln\""), std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return casino().linesShownAt == -2.0; }, 200, 1.0 / 60.0));
    EXPECT_GE(game->gameTime - shownAt, 0.18 * 2 + 0.45 - 0.02) << "three lines, each 0.18 s after the last";
    int lines = 0;
    const std::string drawn = text("lines");
    for (std::size_t at = drawn.find("class=\"ln\""); at != std::string::npos; at = drawn.find("class=\"ln\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2 + 2 + 2) << "three lines of two segments";
    ASSERT_TRUE(pumpUntil([&] { return text("wintext").find(">6000<") != std::string::npos; }, 200, 1.0 / 60.0))
        << text("wintext");
    ASSERT_TRUE(pumpUntil([&] { return propIs("combo", "display", "none"); }, 200, 1.0 / 30.0));
    EXPECT_GE(game->gameTime, casino().lineCycleAt);
    EXPECT_EQ(text("lines"), drawn) << "finished lines stay until the next spin";
}

TEST_F(CasinoViewJoinedTest, BigWinBannerCountsAndAClickEndsIt) {
    openRoom(false);
    queueOutcomes({"mega"});
    click("spin");
    ASSERT_TRUE(pumpUntil([&] { return !casino().bigWinTier.empty(); }, 1500, 1.0 / 60.0));
    stepUndrawn(1.0 / 60.0);
    EXPECT_TRUE(propIs("bw", "display", "block"));
    EXPECT_TRUE(el("bw")->IsClassSet("mega"));
    EXPECT_FALSE(el("bw")->IsClassSet("big"));
    EXPECT_EQ(text("bw-mult"), "30x");
    const double early = std::stod(text("bw-amt"));
    EXPECT_LT(early, 30000);
    ASSERT_TRUE(pumpUntil([&] { return casino().bigWinHold; }, 600, 1.0 / 30.0));
    stepUndrawn();
    EXPECT_EQ(text("bw-amt"), "30000");
    EXPECT_NE(text("bwcoins").find("roru-coin.png"), std::string::npos) << "the coin rain falls";
    click("bw");
    stepUndrawn();
    stepUndrawn();
    EXPECT_TRUE(propIs("bw", "display", "none"));
    EXPECT_EQ(text("bwcoins"), "");
}

TEST_F(CasinoViewJoinedTest, SilverRoomMascotAndArt) {
    openRoom(true);
    stepUndrawn(0.01);
    EXPECT_TRUE(el("win")->IsClassSet("prata"));
    const std::string first = el("tiger")->GetAttribute("src", std::string());
    EXPECT_TRUE(first.rfind("web/prata/tigre/", 0) == 0) << first;
    stepUndrawn(0.07);
    stepUndrawn(0.0);  // the view sees the clock as the frame begins
    const std::string second = el("tiger")->GetAttribute("src", std::string());
    EXPECT_NE(second, first) << "a new frame every 0.066 s";
    EXPECT_EQ(el("rays")->GetAttribute("src", std::string()).rfind("web/prata/roru-ray", 0), 0u);
    EXPECT_EQ(el("bA")->GetAttribute("src", std::string()).rfind("web/prata/casino-bulbs0", 0), 0u);

    click("close");
    stepUndrawn();
    EXPECT_FALSE(shown());
    EXPECT_EQ(casinoAssetDir(), "web/prata/") << "the last room opened, even after closing";
}

TEST_F(CasinoViewJoinedTest, LeavingTheMapHidesTheWindowAndPausesItsSteps) {
    openRoom(false);
    queueOutcomes({"line"});
    click("spin");
    ASSERT_TRUE(pumpUntil([&] { return casino().reels[0].spinning; }));
    ASSERT_TRUE(shown());
    const std::size_t queued = casino().steps.size();
    ASSERT_GT(queued, 0u);

    game->setScreenState(kScreenCharacters);
    for (int i = 0; i < 90; ++i) stepUndrawn();
    EXPECT_FALSE(shown());
    EXPECT_EQ(casino().steps.size(), queued) << "the steps wait while the window is hidden";
    EXPECT_TRUE(casino().reels[0].spinning);

    game->setScreenState(kScreenMap);
    stepUndrawn();
    EXPECT_TRUE(shown());
    for (int i = 0; i < 600 && casino().busy; ++i) stepUndrawn();
    EXPECT_FALSE(casino().busy);
    stepUndrawn();
    EXPECT_NE(text("wintext").find("2000"), std::string::npos) << text("wintext");
}

TEST_F(CasinoViewJoinedTest, WatchdogFailsASpinWithoutReplyAfterTwentySeconds) {
    openRoom(false);
    // The service holds its next replies for a few seconds of real time:
    // the game clock runs past the watchdog before the spin's reply comes.
    service.script(R"([{"path": "/api/rpc", "delayMs": 6000, "times": 4,
                         "json": {"_result": [{"ok": false, "message": "Resposta atrasada."}]}}])");
    LogCapture logs;
    click("spin");
    ASSERT_TRUE(casino().awaitingSpin);
    stepUndrawn(19.99);
    stepUndrawn(0.0);  // the view sees 19.99 s since the request
    EXPECT_TRUE(casino().awaitingSpin);
    EXPECT_EQ(logs.all().find("sem resposta"), std::string::npos) << "not yet too long";
    stepUndrawn(0.03);
    stepUndrawn(0.0);  // 20.02 s
    EXPECT_NE(logs.all().find("CASSINO giro sem resposta em 20 s"), std::string::npos);
    EXPECT_FALSE(casino().awaitingSpin);
    EXPECT_FALSE(casino().busy);
    stepUndrawn();
    EXPECT_EQ(text("wintext"), "Falha ao girar.");
    EXPECT_EQ(text("gold"), "50000") << "the stake came back";
}

// The fit to the screen at two window sizes.
class CasinoFitJoinedTest : public CasinoViewBase<CasinoGameTest> {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
};

TEST_F(CasinoFitJoinedTest, CabinetScalesToTheWindow) {
    makeGame();
    game->setScreenState(kScreenMap);
    game->openCasino(false);
    frame();
    frame();
    ASSERT_TRUE(shown());
    const double r = ui.dpRatio();
    const double scale = std::clamp(std::min(1280 / r * 0.9 / 198, 720 / r * 0.95 / 487.8), 0.5, 1.6);
    if (std::fabs(scale - 1.0) < 0.03) {
        EXPECT_TRUE(el("win")->GetLocalProperty("transform").empty());
        EXPECT_EQ(el("win")->GetAttribute("data-zoom", std::string()), "1");
    } else {
        EXPECT_TRUE(propIs("win", "transform", "scale(" + formatFixed2(scale) + ")"));
        EXPECT_EQ(el("win")->GetAttribute("data-zoom", std::string()), formatFixed2(scale));
    }
    // The cabinet with the mascot over it (487.8 dp) fills 95 % of 720 px.
    if (r == 1.0) {
        EXPECT_EQ(el("win")->GetAttribute("data-zoom", std::string()), "1.40");
    }

    // A window whose height fits the cabinet and its mascot at about their
    // own size.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, static_cast<int>(std::lround(487.8 * 1.02 / 0.95 * ui.dpRatio())));
    for (int i = 0; i < 3; ++i) frame();
    const double r2 = ui.dpRatio();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const double s2 = std::clamp(std::min(w / r2 * 0.9 / 198, h / r2 * 0.95 / 487.8), 0.5, 1.6);
    if (std::fabs(s2 - 1.0) < 0.03) {
        EXPECT_TRUE(el("win")->GetLocalProperty("transform").empty()) << s2;
        EXPECT_EQ(el("win")->GetAttribute("data-zoom", std::string()), "1");
    }
}

// The table of prizes, opened with the mouse, reads at the floor of the
// window's size: the wild's word in its small red tile as well as the
// symbols' names and pays, the word inside its tile.
struct WindowSize {
    int width, height;
};

class CasinoPaytableReadingTest : public CasinoViewBase<CasinoServiceTest>,
                                  public ::testing::WithParamInterface<WindowSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
};

TEST_P(CasinoPaytableReadingTest, ThePrizesTableReadsAtTheFloor) {
    // The map's loading screen lies over every window until it goes.
    ASSERT_TRUE(passLoadingScreen());
    openRoom(false);
    frame();
    ASSERT_TRUE(shown());
    ASSERT_TRUE(shellClickElement(ui, *game, el("pays-b")));
    ASSERT_TRUE(pumpUntil([&] { return casino().showPays && doc()->QuerySelector("#pays-rows .ps.w") != nullptr; }))
        << "the table never opened";
    frame();
    ASSERT_TRUE(el("pays")->IsVisible(true));
    const float floorPx = textFloorPx(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height));
    int wild = 0;
    for (const ReadText& t : readableTexts(doc())) {
        EXPECT_GE(t.px + 0.05f, floorPx) << "\"" << t.text << "\" (" << t.where << ") drawn at " << t.px << " px";
        if (t.text != "WILD") continue;
        ++wild;
        const ScreenBox tile = screenBox(t.element->GetParentNode());
        EXPECT_GE(t.box.left, tile.left) << "the wild's word leaves its tile";
        EXPECT_LE(t.box.right, tile.right) << "the wild's word leaves its tile";
    }
    EXPECT_EQ(wild, 1) << "the table shows the wild's word once";
}

INSTANTIATE_TEST_SUITE_P(Screens, CasinoPaytableReadingTest, ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
