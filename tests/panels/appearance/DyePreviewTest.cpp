// The dye panel's drawn preview, drawn headless through the real renderer
// against the fake service's pet frames: the dyed look differs from the
// undyed one, and in comparison mode the left box keeps the undyed look
// while the right box shows the dyed one. The own figure is drawn on the
// character tab, and the game's own-look flag is cleared after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "rml/Rml.h"
#include "world/WorldState.h"
#include "panels/appearance/DyePanel.h"
#include "panels/appearance/DyePreview.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::dye_preview_test {
namespace {

using json = nlohmann::json;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

int distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class DyePreviewTest : public SignedInPanelTest<DyePanel> {
protected:
    DyePreviewTest() : SignedInPanelTest("dye") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        // Every frame of the pet's idle loop is the same picture.
        service.control(R"({"op": "npc-frames", "resCode": "1037", "still": true})");
        push("onInitViewPetMngP",
             json::array({{{"list", json::array({{{"id", 7001}, {"name", "Lobinho"}, {"state", 1},
                                                  {"resCode", "1037"}, {"attStrength", 40}}})}}}));
        game->openSysPanel("dye");
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->petTab);
        // The map's loading screen lies over everything until the map is
        // ready. No check reads its frames: they are stepped undrawn.
        auto loading = [&] {
            Rml::ElementDocument* d = game->world->panels.loading.document;
            return d && ui.isDocumentVisible(d);
        };
        passLoadingScreen(1.0 / 30.0, 3);
        ASSERT_FALSE(loading()) << "the map never finished loading";
    }
    // A drawn frame of the whole game, the preview included.
    void drawn() {
        GameTest::frame(1.0 / 30.0);
        SDL_Delay(3);
    }
    // The colour drawn at panel point (x, y) in dp.
    Rgb at(float x, float y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = renderer.readPixels(w, h);
        const float ratio = ui.dpRatio(), s = panel()->panelScale() * ratio;
        const float x0 = w / 2.0f - panel()->width() * s / 2.0f, y0 = h / 2.0f - panel()->height() * s / 2.0f;
        const int px = static_cast<int>(x0 + x * s), py = static_cast<int>(y0 + y * s);
        if (px < 0 || py < 0 || px >= w || py >= h) return {};
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4;
        return {shot[i], shot[i + 1], shot[i + 2]};
    }
    // Steps until the pet's first idle frame with that suffix is in the
    // image cache (the images download and decode on workers), then two
    // drawn frames. The first frame is drawn, so that the preview asks for
    // its pictures; the steps of the wait are not, as no check reads them.
    bool loaded(const std::string& suffix) {
        const std::string key = "/npc-motions/1037/idle/1/0.png?v=npc-hd-v42" + suffix;
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
        drawn();
        while (!game->fetchImage(key, false) && SDL_GetTicks64() < giveUpAt) {
            stepUndrawn();
            SDL_Delay(3);
        }
        drawn();
        drawn();
        return game->fetchImage(key, false) != nullptr;
    }
};

// The middle of the pet's body in the single box (-18, 62, 280) and in the
// two comparison boxes (-27 and 81, 132, 190); the body fills 10..39 x 5..44
// of the 50-pixel frame.
constexpr float kSingle[2] = {-18 + 280 * 0.5f, 62 + 280 * 0.5f};
constexpr float kBefore[2] = {-27 + 190 * 0.5f, 132 + 190 * 0.5f};
constexpr float kAfter[2] = {81 + 190 * 0.5f, 132 + 190 * 0.5f};

TEST_F(DyePreviewTest, TheDyedPetDiffersFromTheUndyedAndComparisonShowsBoth) {
    act("close");
    drawn();
    const Rgb empty = at(kSingle[0], kSingle[1]);
    game->openSysPanel("dye");
    ASSERT_TRUE(loaded("")) << "the undyed pet frame never loaded";
    const Rgb undyed = at(kSingle[0], kSingle[1]);
    EXPECT_GE(distance(undyed, empty), 40) << "no pet drawn: " << undyed << " as without the panel";
    act("ink", "1014");
    ASSERT_TRUE(loaded("#cf=d" + std::to_string(100000000 + 1014 * 10000))) << "the dyed frame never loaded";
    const Rgb dyed = at(kSingle[0], kSingle[1]);
    EXPECT_GE(distance(dyed, undyed), 40) << "the dyed frame looks like the undyed one: " << dyed << " vs " << undyed;

    act("compare");
    drawn();
    drawn();
    const Rgb before = at(kBefore[0], kBefore[1]), after = at(kAfter[0], kAfter[1]);
    EXPECT_LT(distance(before, undyed), 24) << "the left box keeps the undyed look: " << before << " vs " << undyed;
    EXPECT_LT(distance(after, dyed), 24) << "the right box shows the dyed look: " << after << " vs " << dyed;
    // Back to no ink: both boxes undyed.
    act("ink", "0");
    drawn();
    drawn();
    EXPECT_LT(distance(at(kAfter[0], kAfter[1]), undyed), 24);
}

TEST_F(DyePreviewTest, TheOwnLookIsDrawnAndTheOwnLookFlagIsClearedAfterIt) {
    act("close");
    drawn();
    const Rgb empty = at(kSingle[0], kSingle[1]);
    game->openSysPanel("dye");
    act("tab", "0");
    ASSERT_FALSE(panel()->petTab);
    // Frames until the own figure shows in the box (its frames download first).
    Rgb drawnLook = at(kSingle[0], kSingle[1]);
    const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
    while (distance(drawnLook, empty) < 40 && SDL_GetTicks64() < giveUpAt) {
        drawn();
        drawnLook = at(kSingle[0], kSingle[1]);
    }
    EXPECT_GE(distance(drawnLook, empty), 40) << "no own figure drawn: " << drawnLook;
    EXPECT_FALSE(game->ownLookPreview) << "the flag is cleared after the preview";
    EXPECT_FALSE(dyePreviewActive(*game)) << "the world draws the companions again";
}

}  // namespace
}  // namespace qz::test::dye_preview_test
