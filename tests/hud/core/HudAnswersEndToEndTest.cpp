// The HUD buttons whose answer is the service's, clicked with the mouse in
// the real program: what the player must see once the service answered.
// "Voar" lifts the hero off the ground and a second "Voar" sets him down;
// "PK" lights the PK button up and a second "PK" dims it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/PanelEndToEnd.h"

namespace qz::test::hud_answers {
namespace {

class HudAnswersEndToEndTest : public PanelEndToEndTest<> {
protected:
    bool picture(int step, std::vector<unsigned char>& pixels) {
        int w = 0, h = 0;
        if (!shot(step, pixels, w, h)) return false;
        width = w;
        height = h;
        return true;
    }
    int width = 0, height = 0;
};

// How many pixels differ between two pictures in the map around the
// window's middle (left of the side menu, above the hotbar, right of the
// ping readout), where the hero stands.
long changedAroundTheHero(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h) {
    long changed = 0;
    for (int y = h / 6; y < h * 5 / 6; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

// The red of the lit PK button in the HUD's top band, right half: its
// face and its rim (the dimmed button is brown and gold).
long pkRed(const std::vector<unsigned char>& px, int w, int h) {
    long count = 0;
    for (int y = 0; y < h / 12; ++y)
        for (int x = w / 2; x < w; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) ++count;
        }
    return count;
}

TEST_F(HudAnswersEndToEndTest, VoarLiftsTheHeroAndASecondVoarSetsHimDown) {
    // The side menu folds at every "Voar": the pictures compared are all
    // taken with it folded, so that only the hero differs.
    ASSERT_TRUE(startPanel("800x600",
                           "nada,press:hud:side-toggle,nada,nada,press:hud:side-toggle,press:hud:Voar,nada,nada,nada,"
                           "nada,press:hud:side-toggle,press:hud:Voar,nada,nada,nada"))
        << client.error();
    std::vector<unsigned char> ground, flying, stillFlying, landed;
    ASSERT_TRUE(picture(3, ground)) << log();
    ASSERT_TRUE(picture(8, flying)) << log();
    ASSERT_TRUE(picture(9, stillFlying)) << log();
    ASSERT_TRUE(picture(14, landed)) << log();
    keepShots("hud-voar");
    EXPECT_EQ(rpcCount("beginFlying"), 1);
    EXPECT_EQ(rpcCount("stopFlying"), 1);
    // What the hero's own idle motion changes between two pictures.
    const long idle = changedAroundTheHero(flying, stillFlying, width, height);
    const long lift = changedAroundTheHero(ground, flying, width, height);
    const long down = changedAroundTheHero(ground, landed, width, height);
    EXPECT_GT(lift, 400) << "idle " << idle << ", lift " << lift << ", landed " << down;
    EXPECT_GT(lift, 4 * idle + 200) << "idle " << idle << ", lift " << lift << ", landed " << down;
    EXPECT_LT(down * 3, lift) << "idle " << idle << ", lift " << lift << ", landed " << down;
}

TEST_F(HudAnswersEndToEndTest, PkLightsThePkButtonAndASecondPkDimsIt) {
    ASSERT_TRUE(startPanel("800x600", "nada,press:hud:PK,nada,nada,press:hud:PK,nada,nada")) << client.error();
    std::vector<unsigned char> off, on, offAgain;
    ASSERT_TRUE(picture(1, off)) << log();
    ASSERT_TRUE(picture(3, on)) << log();
    ASSERT_TRUE(picture(6, offAgain)) << log();
    keepShots("hud-pk");
    ASSERT_EQ(rpcCount("setPkMode"), 2);
    const long before = pkRed(off, width, height), lit = pkRed(on, width, height),
               after = pkRed(offAgain, width, height);
    EXPECT_GT(lit, 60) << before << " -> " << lit << " -> " << after;
    EXPECT_GT(lit, 4 * before + 40) << before << " -> " << lit << " -> " << after;
    EXPECT_GT(lit, 4 * after + 40) << before << " -> " << lit << " -> " << after;
}

}  // namespace
}  // namespace qz::test::hud_answers
