// The refine panel drawn headless through the real interface and GL path at
// 1280 x 720: the current tab and an enabled main button stand out in the
// frame's pixels, and they follow the player's clicks.
#include "RefineFixture.h"
#include "app/ui/WindowDrag.h"

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct Mean {
    double r = 0, g = 0, b = 0;
};

json somePetsForLook() { return json::array({refinePet(11, 1.8), refinePet(12, 1.2)}); }

class RefineLookTest : public RefineTest {
protected:
    // The panel is 760 x 392 dp, centred, drawn at 11 / 9 at this size (its
    // smallest written label, 9 dp, then reads at 11 px).
    static constexpr double kScale = 11.0 / 9.0;
    // The window stands where the program put it: centred, or moved beside
    // the HUD's side column when centred it would cover it.
    int px(double dpX) {
        return static_cast<int>(640.0 + (dpX - 380.0) * kScale + windowDragOffset(panel()->document).x);
    }
    static int py(double dpY) { return static_cast<int>(360.0 + (dpY - 196.0) * kScale); }

    // The mean colour of a 6 x 6 pixel box around a panel point of the last frame.
    Mean at(double dpX, double dpY) {
        frame();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = renderer.readPixels(w, h);
        Mean out;
        int n = 0;
        for (int y = py(dpY) - 3; y < py(dpY) + 3; ++y)
            for (int x = px(dpX) - 3; x < px(dpX) + 3; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                out.r += pixels[i], out.g += pixels[i + 1], out.b += pixels[i + 2];
                ++n;
            }
        if (n > 0) out.r /= n, out.g /= n, out.b /= n;
        return out;
    }
    void mapShown() {
        ASSERT_TRUE(passLoadingScreen(0.1, 5));
    }
};

TEST_F(RefineLookTest, TheCurrentTabAndAnEnabledButtonStandOut) {
    mapShown();
    openWith(json::array({refinePet(11, 1.8, {{"starLevel", 3}})}),
             json::array({refineItem(901, 2083, 507, 3, 2, 5)}));
    ASSERT_FLOAT_EQ(panel()->panelScale(), static_cast<float>(kScale));
    // Tab 0 (18.72 to 64.09 dp) is the warm brown of the chosen tab, tab 1
    // (66.09 to 119.36 dp) the cool grey-blue of the others.
    const Mean chosen = at(41, 70), other = at(92, 70);
    EXPECT_GT(chosen.r, chosen.b + 30) << chosen.r << "," << chosen.g << "," << chosen.b;
    EXPECT_GT(other.b, other.r + 10) << other.r << "," << other.g << "," << other.b;
    // "Aprimorar" (126 to 236 dp, 318 to 344 dp) is grey until a pet and a
    // star pill are placed, then red.
    const Mean off = at(150, 340);
    EXPECT_LT(off.r, off.b + 30) << off.r << "," << off.g << "," << off.b;
    act("bagpet", "11");
    act("bagitem", "901");
    const Mean on = at(150, 340);
    EXPECT_GT(on.r, on.b + 60) << on.r << "," << on.g << "," << on.b;
    // Another tab takes the brown.
    act("tab", "1");
    const Mean moved = at(92, 70);
    EXPECT_GT(moved.r, moved.b + 30) << moved.r << "," << moved.g << "," << moved.b;
}


TEST_F(RefineLookTest, TheIntroKeepsTheReadersPlaceUntilTheTabChanges) {
    Refine& p = openWith(somePetsForLook(), json::array());
    ui.update();
    Rml::Element* intro = p.document->GetElementById("intro");
    ASSERT_NE(intro, nullptr);
    ASSERT_GT(intro->GetScrollHeight(), intro->GetClientHeight() + 20) << "the stars text scrolls";
    intro->SetScrollTop(20.0f);  // the player scrolls down a little
    act("bagpet", "11");         // a rebuild of the same tab
    ui.update();
    EXPECT_FLOAT_EQ(intro->GetScrollTop(), 20.0f);
    act("tab", "1");
    ui.update();
    EXPECT_FLOAT_EQ(intro->GetScrollTop(), 0.0f);
    EXPECT_NE(intro->GetInnerRML().find("Fusion Avançada: mascotes Azul e Roxo"), std::string::npos);
    act("tab", "0");
    ui.update();
    EXPECT_NE(intro->GetInnerRML().find("até 12 estrelas"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
