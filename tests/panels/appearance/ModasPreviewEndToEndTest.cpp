// The wardrobe's gallery in the real program, clicked with the mouse: a
// fashion picked in the list shows its figure in the preview on the left,
// and the turn arrow shows it from the next direction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/PanelEndToEnd.h"

namespace qz::test::modas_preview {
namespace {

class ModasPreviewEndToEndTest : public PanelEndToEndTest<> {};

// Pixels of the fake service's standing figure seen from `facing` (its
// body box is one colour a direction) where the wardrobe's preview stands,
// left in the window.
long figurePixels(const std::vector<unsigned char>& px, int w, int h, int facing) {
    const int r = 40 + 25 * facing, g = 10, b = 60;
    long count = 0;
    for (int y = h * 30 / 100; y < h * 65 / 100; ++y)
        for (int x = w * 20 / 100; x < w * 42 / 100; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8) ++count;
        }
    return count;
}

TEST_F(ModasPreviewEndToEndTest, APickedFashionShowsItsFigureAndTurns) {
    ASSERT_TRUE(startPanel("1280x720",
                           "modas,wait:modas,press:modas:pick:0:4002,wait:modas,nada,press:modas:pick:0:4001,"
                           "wait:modas,nada,press:modas:turn:1,wait:modas,nada"))
        << client.error();
    std::vector<unsigned char> bare, other, picked, turned;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(0, bare, w, h)) << log();
    ASSERT_TRUE(shot(4, other, w, h)) << log();
    ASSERT_TRUE(shot(7, picked, w, h)) << log();
    ASSERT_TRUE(shot(10, turned, w, h)) << log();
    keepShots("modas-preview");
    // The preview is 193 dp square; the figure's body fills more than a
    // third of it.
    const long none = figurePixels(bare, w, h, 0);
    EXPECT_LT(none, 200);
    EXPECT_GT(figurePixels(other, w, h, 0), none + 3000) << "Manto Estelar";
    EXPECT_GT(figurePixels(picked, w, h, 0), none + 3000) << "Traje Real";
    // Turned once: the figure seen from the next direction, the first one gone.
    EXPECT_GT(figurePixels(turned, w, h, 1), figurePixels(picked, w, h, 1) + 3000);
    EXPECT_LT(figurePixels(turned, w, h, 0), none + 200);
    EXPECT_EQ(log().find("nada para apertar"), std::string::npos) << log();
}

}  // namespace
}  // namespace qz::test::modas_preview
