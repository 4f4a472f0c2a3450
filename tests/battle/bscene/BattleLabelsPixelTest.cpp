// The battle labels' style sheet as the interface runtime draws it,
// headless: buff badges fill their squares in their colours (harmful ones
// framed in red), counters and initials show ink, nothing spills outside.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BuffBadges.h"
#include "rml/Rml.h"
#include "support/UiWindow.h"
#include "support/SourceDir.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

std::string uiSourceDir() {
    return qz::test::sourceDir();
}

struct Pix {
    int r, g, b;
};

class BattleLabelsPixelTest : public ::testing::Test, public UiWindow {
protected:
    void SetUp() override {
        // An interface folder holding the real ui/ files and one page that
        // lays the labels out over the whole window, as the battle window does.
        dir_ = fs::temp_directory_path() / ("qz-labels-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(uiSourceDir() + "/ui"))
            fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        std::ofstream(dir_ / "labels_test.rml")
            << "<rml><head><link type=\"text/rcss\" href=\"battle_labels.rcss\"/><style>"
               "body { position: absolute; left: 0; top: 0; width: 100%; height: 100%; font-family: DejaVu Sans; }"
               "#names { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }"
               "</style></head><body><div id=\"names\"/></body></rml>";
        ASSERT_TRUE(openWindow("battle-labels", 320, 240));
        ASSERT_TRUE(startUi(dir_.string() + "/"));
        doc_ = ui.loadDocument("labels_test.rml");
        ASSERT_NE(doc_, nullptr);
    }
    void TearDown() override {
        closeWindow();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void draw(const std::string& rml) {
        setRmlById(doc_, "names", rml);
        ui.showDocument(doc_);
        for (int i = 0; i < 2; ++i) {
            renderer.beginFrame();
            renderer.setScreenView();
            renderer.drawQuad(renderer.whiteTexture, 0, 0, 320, 240, 0, 0, 1, 1, 0xff000000u);
            ui.update();
            renderer.endFrame();
        }
        int w = 0, h = 0;
        px_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, 320);
    }

    Pix at(float xDp, float yDp) const {
        const float d = ui.dpRatio();
        const int x = static_cast<int>(xDp * d), y = static_cast<int>(yDp * d);
        const std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * 320 + x) * 4];
        return {p[0], p[1], p[2]};
    }

    fs::path dir_;
    Rml::ElementDocument* doc_ = nullptr;
    std::vector<std::uint8_t> px_;
};

TEST_F(BattleLabelsPixelTest, BadgesFillTheirSquaresAndHarmfulOnesAreFramedInRed) {
    const nlohmann::json buffs = nlohmann::json::array(
        {{{"name", "Veneno"}, {"negative", true}, {"rounds", 3}}, {{"name", "Escudo"}, {"permanent", false}}});
    std::vector<BuffRect> rects;
    const float d = ui.dpRatio();
    draw(buffBadgesMarkup(buffs, 160.0f / d, 60.0f / d, 2.0f, true, 320.0f / d, &rects));
    ASSERT_EQ(rects.size(), 2u);
    const BuffRect& harmful = rects[0];
    const BuffRect& plain = rects[1];
    // Inside, away from the initial in the middle: the badge's own fill.
    const Pix in0 = at(harmful.left + 6, harmful.top + harmful.height - 3);
    const Pix in1 = at(plain.left + 6, plain.top + plain.height - 6);
    EXPECT_GT(in0.r, in0.b) << "harmful fill is reddish: " << in0.r << "," << in0.g << "," << in0.b;
    EXPECT_GT(in1.b, in1.r) << "plain fill is bluish: " << in1.r << "," << in1.g << "," << in1.b;
    EXPECT_GT(in1.r + in1.g + in1.b, 30) << "the plain badge is drawn";
    // The frames: red for the harmful badge, gold for the other.
    const Pix edge0 = at(harmful.left + 1, harmful.top + harmful.height * 0.5f);
    const Pix edge1 = at(plain.left + 1, plain.top + plain.height * 0.5f);
    EXPECT_GT(edge0.r, 150);
    EXPECT_LT(edge0.g, 110);
    EXPECT_GT(edge1.r, 150);
    EXPECT_GT(edge1.g, 120);
    // The initial "E" leaves light ink in the middle of the plain badge.
    int ink = 0;
    for (float y = plain.top + 8; y < plain.top + plain.height - 8; y += 1)
        for (float x = plain.left + 8; x < plain.left + plain.width - 8; x += 1) {
            const Pix c = at(x, y);
            ink += c.r > 180 && c.g > 180 && c.b > 180;
        }
    EXPECT_GT(ink, 4) << "the initial shows";
    // Between the two badges: nothing.
    const Pix gap = at(harmful.left + harmful.width + 4, harmful.top + 10);
    EXPECT_LT(gap.r + gap.g + gap.b, 30);
}

}  // namespace
}  // namespace qz::test
