// The casino window drawn through the real renderer at a small and a large
// window: the cabinet is centred and inside the window, the gold and silver
// rooms show their own colours, the reel window is lit and the big-win
// banner covers the reels. With QZ_TEST_SHOTS set each state is also kept
// as a picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/UiImages.h"
#include "hud/HudState.h"
#include "market/casino/CasinoState.h"
#include "tests/market/casino/CasinoFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct ShotSize {
    int width, height;
};

class CasinoPixelsJoinedTest : public CasinoGameTest, public ::testing::WithParamInterface<ShotSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    void SetUp() override {
        CasinoGameTest::SetUp();
        writePlainImageSettings();
        makeGame();
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}}}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        ASSERT_TRUE(passLoadingScreen(1.0));
    }

    void openRoom(bool silver) {
        game->openCasino(silver);
        const json bets = silver ? json::array({10000, 50000}) : json::array({100, 500, 1000});
        json info = {{"gold", silver ? 900000 : 50000},
                     {"bets", bets},
                     {"bigWins", json::array({{{"name", "Ana"}, {"payout", 15000}, {"mult", 15}}})},
                     {"symbols", json::array()}};
        if (silver) info["currency"] = "silver";
        for (int i = 1; i <= 7; ++i)
            info["symbols"].push_back({{"key", "s" + std::to_string(i)},
                                       {"name", "Pet " + std::to_string(i)},
                                       {"iconUrl", "web/casino-pet" + std::to_string(i) + ".png"},
                                       {"pay3", i * 5}});
        info["symbols"].push_back({{"key", "W"}, {"name", "Curinga"}, {"wild", 1}, {"pay3", 100}});
        deliver("casinoSlotInfo", true, wrapped(info));
        settle();
    }
    // Enough frames for images to load and effects to move. Every third is
    // drawn, so that the window asks for the pictures it shows, and the
    // steps between only move the game clock; the last is drawn once what
    // was asked for has arrived. The shot's own frame is the one read.
    // The game here has no service: the calls it sends fail, and their
    // no-answer toast, drawn over every window, stands over the cabinet for
    // its time; the frame read comes once it has gone.
    void settle(int frames = 12) {
        for (int i = 0; i < frames - 1; ++i) {
            if (i % 3 == 0)
                frame();
            else
                stepUndrawn();
        }
        for (int i = 0; i < 300 && game->gameTime < game->hud->toastUntil; ++i) stepUndrawn();  // hang guard only
        awaitDownloads();
        frame();
    }
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/casino-" + name + "-" + std::to_string(GetParam().width) +
                                       "x" + std::to_string(GetParam().height) + ".png");
        frame();
    }

    // The window drawn a few times over with the game clock stopped: the
    // picture of one moment, the documents settled into their layers.
    std::vector<std::uint8_t> stillPicture() {
        for (int i = 0; i < 3; ++i) frame(0.0);
        int w = 0, h = 0;
        return renderer.readPixels(w, h);
    }

    void click(const std::string& id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        ASSERT_NE(e, nullptr) << id;
        e->Click();
    }

    // The window pixel of a point of the cabinet, in dp from its corner:
    // the cabinet is laid out at its size and scaled about the middle of
    // what it draws with the mascot over it, 164.7 dp down the cabinet.
    std::array<int, 3> at(double xDp, double yDp) {
        Rml::Element* win = doc()->GetElementById("win");
        const double r = ui.dpRatio();
        const double zoom = win->GetAttribute("data-zoom", 1.0f);
        const double cx = win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2.0;
        const double cy = win->GetAbsoluteTop() + 164.7 * r;
        const int x = static_cast<int>(cx + (xDp * r - win->GetOffsetWidth() / 2.0) * zoom);
        const int y = static_cast<int>(cy + (yDp - 164.7) * r * zoom);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

TEST_P(CasinoPixelsJoinedTest, RoomsReelsAndBanner) {
    const ShotSize s = GetParam();
    openRoom(false);
    shot("ouro");
    ASSERT_NE(doc(), nullptr);
    Rml::Element* win = doc()->GetElementById("win");
    const float zoom = win->GetAttribute("data-zoom", 1.0f);
    // Centred and inside the window, with the mascot that rises 79.2 dp
    // above the cabinet.
    const double r = ui.dpRatio();
    EXPECT_NEAR(win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2.0, s.width / 2.0, 3.0);
    EXPECT_LE((408.6 + 79.2) * r * zoom, s.height);
    EXPECT_LE(198 * r * zoom, s.width);

    const auto body = at(60, 150), reels = at(21, 236), spin = at(99, 370);
    EXPECT_GT(body[0], body[2] + 40) << "gold room: a red cabinet";
    EXPECT_GT(reels[0], 200) << "the reel window is lit";
    EXPECT_GT(reels[1], 200);
    EXPECT_GT(reels[2], 180);
    EXPECT_GT(spin[0], spin[2] + 60) << "a red spin button";

    // The rays and the halo behind the mascot are cut where the cabinet's
    // body starts to hide them: the window shows the same pixels as with the
    // whole of both drawn. A pixel of a document drawn from its layers may
    // come out one step off the same pixel drawn directly, and which parts
    // are in layers follows the frames before; what a cut too high takes
    // away differs by more than that.
    {
        frame(0.61);
        // The calls this game sends have no service to answer them: their
        // failure, which comes in wall time, puts a toast over every window,
        // and on a loaded machine it can come between the two pictures. A
        // pair that a toast landed between is taken again. The pair is taken
        // with no download in flight and no interface picture still read or
        // decoded: one that lands between the two would be drawn in the
        // second alone.
        std::size_t differ = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            for (int i = 0; i < 300 && game->gameTime < game->hud->toastUntil; ++i) stepUndrawn();  // hang guard only
            awaitDownloads();
            for (int i = 0; i < 3000 && uiImagesLoading() != 0; ++i) {  // hang guard only
                stepUndrawn();
                SDL_Delay(2);
            }
            const double toast = game->hud->toastUntil;
            const std::vector<std::uint8_t> cut = stillPicture();
            for (const char* id : {"rays-cut", "halo-cut"}) {
                ASSERT_NE(doc()->GetElementById(id), nullptr) << id;
                doc()->GetElementById(id)->SetProperty("overflow", "visible");
            }
            const std::vector<std::uint8_t> whole = stillPicture();
            for (const char* id : {"rays-cut", "halo-cut"}) doc()->GetElementById(id)->RemoveProperty("overflow");
            ASSERT_EQ(cut.size(), whole.size());
            differ = 0;
            for (std::size_t i = 0; i < cut.size(); ++i)
                if (std::abs(int(cut[i]) - int(whole[i])) > 1) ++differ;
            if (game->hud->toastUntil == toast && game->assets->inFlight.load() == 0 && uiImagesLoading() == 0) break;
        }
        EXPECT_EQ(differ, 0u) << "pixel channels the cut changed, at " << game->gameTime << " s";
    }

    // A mega win: the banner darkens the reel window.
    click("pays-b");
    settle(2);
    shot("tabela");
    const auto table = at(21, 236);
    EXPECT_LT(table[0] + table[1] + table[2], reels[0] + reels[1] + reels[2] - 200) << "the paytable covers the reels";
    click("pays-x");
    click("spin");
    deliver("casinoSlotSpin", true,
            wrapped({{"ok", true}, {"gold", 78000}, {"payout", 30000}, {"mult", 30}, {"tier", "mega"},
                     {"grid", json::array({"s1", "s2", "s3", "W", "W", "W", "s4", "s5", "s6"})},
                     {"lines", json::array({{{"cells", {3, 4, 5}}}})}}));
    // The reels' run and the banner's end are steps of the game clock: the
    // waits for them step the game without drawing it, and the pixels read
    // after each come from the drawn frames that follow.
    for (int i = 0; i < 400 && state()->bigWinTier.empty(); ++i) stepUndrawn();
    ASSERT_FALSE(state()->bigWinTier.empty());
    settle(30);
    shot("mega");
    const auto banner = at(21, 236);
    EXPECT_LT(banner[0] + banner[1] + banner[2], reels[0] + reels[1] + reels[2] - 150) << "the banner covers the reels";
    click("bw");
    for (int i = 0; i < 300 && state()->busy; ++i) stepUndrawn();

    // The silver room: a blue cabinet and button.
    openRoom(true);
    shot("prata");
    const auto sBody = at(60, 150), sSpin = at(99, 370);
    EXPECT_GT(sBody[2], sBody[0] + 20) << "silver room: a blue cabinet";
    EXPECT_GT(sSpin[2], sSpin[0] + 60) << "a blue spin button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, CasinoPixelsJoinedTest, ::testing::Values(ShotSize{800, 600}, ShotSize{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
