// The fairy war panel's stage in the real program: the first fetch of the
// shown battle sprite's picture fails (a busy service), the player pages to
// the next sprite and back with the mouse, and the stage then shows the
// picture the service serves, at both window sizes. (Whether the page drew
// before the failure came or after, it must show the picture once it is
// shown again.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/IconColour.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::ewar_stage {
namespace {

using json = nlohmann::json;

// The picture paths of the service's two battle sprites' resource codes.
constexpr const char* kAzul = "/icon/creature/NPC_FUNC_000004.swf";   // "Guardião Azul", slot 1
constexpr const char* kRubro = "/icon/creature/NPC_CRE_000003.swf";   // "Guardião Rubro", slot 2

// The 594 x 410 panel, centred and enlarged by 760/594 and 480/410 at most.
struct PanelBox {
    int w, h;
    float scale() const { return std::min({1.9f, (h - 48.0f) / 410.0f, 760.0f / 594.0f, 480.0f / 410.0f}); }
    int x(float dp) const { return static_cast<int>(w / 2.0f + (dp - 297.0f) * scale()); }
    int y(float dp) const { return static_cast<int>(h / 2.0f + (dp - 205.0f) * scale()); }
};

// The share of the pixels inside the stage's picture (97.6, 74.8, 224.9 by
// 189.9 dp; the icon's frame is its outer 3/32) that are the icon's fill.
double stageShare(const std::vector<unsigned char>& px, const PanelBox& box, IconRgb c) {
    long n = 0, all = 0;
    for (int y = box.y(100); y < box.y(240); ++y)
        for (int x = box.x(125); x < box.x(295); ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * box.w + x) * 4];
            ++all;
            if (nearColour(p, c, 8)) ++n;
        }
    return all ? static_cast<double>(n) / all : 0;
}

class EWarStageEndToEndTest : public PanelEndToEndTest<::testing::TestWithParam<const char*>> {};

TEST_P(EWarStageEndToEndTest, APictureWhoseFetchFailedShowsWhenItsPageComesBack) {
    service.setValue("iconArt", "true");
    // The first fetch of Guardião Azul's picture is answered as a busy service would.
    service.script(json::array({{{"method", "GET"}, {"path", kAzul}, {"times", 1}, {"status", 503}, {"body", "ocupado"}}})
                       .dump());
    // The systems tile opens the battle page on Guardião Azul; the right
    // arrow pages to Guardião Rubro, and again (two pages) back to Guardião Azul.
    ASSERT_TRUE(startPanel(GetParam(), "systile:e-war,wait:e-war:nav:1,nada,ptap:e-war:386:163,wait:e-war:#stage,"
                                       "ptap:e-war:386:163,wait:e-war:#stage,nada"))
        << client.error();
    std::vector<unsigned char> rubro, azul;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(4, rubro, w, h)) << log();
    ASSERT_TRUE(shot(6, azul, w, h)) << log();
    keepShots(std::string("ewar-stage-") + GetParam());
    const PanelBox box{w, h};
    // The failing answer was used: the picture was asked for and not had.
    const json left = json::parse(service.control(R"({"op": "rules-left"})"), nullptr, false);
    ASSERT_TRUE(left.is_object()) << left.dump();
    EXPECT_EQ(left.value("left", -1), 0) << "Guardião Azul's picture was never asked for";
    EXPECT_GT(stageShare(rubro, box, iconColour(kRubro)), 0.6) << "Guardião Rubro's picture did not show";
    EXPECT_GT(stageShare(azul, box, iconColour(kAzul)), 0.6) << "Guardião Azul's page came back without its picture\n"
                                                            << log();
}

INSTANTIATE_TEST_SUITE_P(Windows, EWarStageEndToEndTest, ::testing::Values("1280x720", "800x600"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "800x600" ? "w800_600" : "w1280_720";
                         });

}  // namespace
}  // namespace qz::test::ewar_stage
