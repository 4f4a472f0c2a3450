// The nucleus panel's core preview: where its glow, the player's figure and
// the selected core's effect go for each view, kind and moment, and the
// drawn frame showing the core in its palette's colours over the shop.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "panels/decorations/Nucleus.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace nucleus_preview {
namespace {

using json = nlohmann::json;

// ---- the plan of the preview ----

struct PlanCase {
    const char* name;
    int view;
    json core;  // null: no core selected
    double clock, selectedAt;
    int facing;
    float x, y, scale;
    bool shown, hasCore;
    float glowX, glowSize;
    std::string kind, attribute;
    float coreX, coreY, coreSize;
    bool compact;
    int expectFacing;
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// Glow sides: 183.488 at the period's start, 203.008 half a period later,
// 193.248 a quarter in (the ease's midpoint).
const PlanCase kPlans[] = {
    {"MenuDrawsNothing", 0, {{"core", "super-aura"}}, 1, 0, 0, 0, 0, 1, false, false, 0, 0, "", "", 0, 0, 0, false, 0},
    {"ScrollsDrawNothing", 3, {{"core", "super-aura"}}, 1, 0, 0, 0, 0, 1, false, false, 0, 0, "", "", 0, 0, 0, false, 0},
    {"ShopWithoutCoreHasGlowAndFigure", 1, nullptr, 0, 0, 2, 0, 0, 1, true, false, 200.7f - 91.744f, 183.488f, "", "",
     0, 0, 0, false, 2},
    {"FortificationGlowLargestHalfAPeriodOn", 2, nullptr, 1.8, 0, 0, 0, 0, 1, true, false, 200.7f - 101.504f, 203.008f,
     "", "", 0, 0, 0, false, 0},
    {"GlowSmallestAgainAfterAPeriod", 1, nullptr, 7.2, 0, 0, 0, 0, 1, true, false, 200.7f - 91.744f, 183.488f, "", "",
     0, 0, 0, false, 0},
    {"GlowMidwayAQuarterIn", 1, nullptr, 0.9, 0, 0, 0, 0, 1, true, false, 200.7f - 96.624f, 193.248f, "", "", 0, 0, 0,
     false, 0},
    {"CoreWithoutKindIsACompactSun", 1, {{"attributeKey", "strength"}}, 2.5, 1.25, 11, 0, 0, 1, true, true, 0, 0,
     "attribute-sun", "STR", 239.2f - 63.4f, 218.4f - 63.4f, 126.8f, true, 3},
    {"SuperAuraFillsItsLargeBox", 1, {{"core", "super-aura"}, {"attributeKey", "wisdom"}}, 0, 0, 0, 0, 0, 1, true,
     true, 0, 0, "super-aura", "SABEDORIA", 200.8f - 130.55f, 232.9f - 130.55f, 261.1f, false, 0},
    {"ReaperOrbitBox", 2, {{"core", "reaper-orbit"}, {"attributeKey", "black"}}, 0, 0, 0, 0, 0, 1, true, true, 0, 0,
     "reaper-orbit", "BLACK", 200.8f - 142.1f, 236.8f - 142.1f, 284.2f, false, 0},
    {"MusicOrbitBoxScaledAndMoved", 1, {{"core", "music-orbit"}, {"attributeKey", "vitality"}}, 0, 0, 0, 10, 20, 2,
     true, true, 0, 0, "music-orbit", "VIT", 10 + (200.8f - 132.5f) * 2, 20 + (244.4f - 132.5f) * 2, 530, false, 0},
    {"UnknownKindTakesTheSmallBoxUncompact", 1, {{"core", "comet"}}, 0, 0, 0, 0, 0, 1, true, true, 0, 0, "comet", "AGI",
     239.2f - 63.4f, 218.4f - 63.4f, 126.8f, false, 0},
};

class PreviewPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PreviewPlan, PlacesTheGlowFigureAndCore) {
    const PlanCase& c = GetParam();
    const json* core = c.core.is_null() ? nullptr : &c.core;
    const NucleusPreview p = nucleusPreviewOf(c.view, core, c.clock, c.selectedAt, c.facing, c.x, c.y, c.scale);
    ASSERT_EQ(p.shown, c.shown);
    if (!c.shown) return;
    EXPECT_EQ(p.core, c.hasCore);
    EXPECT_FLOAT_EQ(p.glowAlpha, 0.72f);
    EXPECT_FLOAT_EQ(p.figureX, c.x + 98.4f * c.scale);
    EXPECT_FLOAT_EQ(p.figureY, c.y + 145.1f * c.scale);
    EXPECT_FLOAT_EQ(p.figureSize, 229.7f * c.scale);
    EXPECT_EQ(p.facing, c.expectFacing);
    if (c.glowSize > 0) {
        EXPECT_NEAR(p.glowSize, c.glowSize, 1e-3);
        EXPECT_NEAR(p.glowX, c.glowX, 1e-3);
        EXPECT_NEAR(p.glowY, 170.8f - c.glowSize / 2, 1e-3);
    }
    if (!c.hasCore) return;
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.attribute, c.attribute);
    EXPECT_NEAR(p.coreX, c.coreX, 1e-3);
    EXPECT_NEAR(p.coreY, c.coreY, 1e-3);
    EXPECT_NEAR(p.coreSize, c.coreSize, 1e-3);
    EXPECT_EQ(p.compact, c.compact);
    EXPECT_DOUBLE_EQ(p.timeMs, c.clock * 1000.0);
    EXPECT_DOUBLE_EQ(p.startMs, c.selectedAt * 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Plans, PreviewPlan, ::testing::ValuesIn(kPlans),
                         [](const ::testing::TestParamInfo<PlanCase>& i) { return std::string(i.param.name); });

// ---- the drawn frame ----

struct Ink {
    long red = 0, green = 0;
};

class PreviewFrame : public PanelFixture<Nucleus> {
protected:
    PreviewFrame() : PanelFixture("nucleus") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 60);
    }
    // The panel opened with one owned core and its view chosen from the menu.
    void openWith(const char* attribute, const char* page) {
        game->openSysPanel("nucleus");
        view();
        result("initNucleusPanel", true,
               json{{"items", json::array({{{"id", 1},
                                            {"name", "Sol"},
                                            {"categoryKey", "solar"},
                                            {"attributeKey", attribute},
                                            {"owned", true}}})}});
        act("menu", page);
    }
    // Strongly red and strongly green pixels inside the small core box
    // (the solar core's), read from a whole drawn frame.
    Ink coreBoxInk() {
        // Drawn without the game's update, which would start loading the map.
        ui.update();
        game->drawFrame();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        const float s = panel()->panelScale() * ui.dpRatio();
        const float x0 = static_cast<float>(w) / 2 - 646 * s / 2, y0 = static_cast<float>(h) / 2 - 410 * s / 2;
        Ink ink;
        for (int y = static_cast<int>(y0 + 155 * s); y < static_cast<int>(y0 + 282 * s); ++y)
            for (int x = static_cast<int>(x0 + 176 * s); x < static_cast<int>(x0 + 303 * s); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
                if (p[0] > 200 && p[1] < 140 && p[2] < 120) ++ink.red;
                if (p[1] > 200 && p[0] < 150 && p[2] < 170) ++ink.green;
            }
        return ink;
    }
};

TEST_F(PreviewFrame, TheShopShowsTheSelectedCoreInItsPalette) {
    openWith("strength", "loja");
    const Ink strength = coreBoxInk();
    EXPECT_GT(strength.red, 150) << "no red solar core over the shop";
    EXPECT_LT(strength.green, strength.red / 10);
}

TEST_F(PreviewFrame, AVitalityCoreIsGreenAndTheMenuShowsNoCore) {
    openWith("vitality", "loja");
    const Ink vitality = coreBoxInk();
    EXPECT_GT(vitality.green, 150) << "no green solar core over the shop";
    EXPECT_LT(vitality.red, vitality.green / 10);
    act("back");
    const Ink menu = coreBoxInk();
    EXPECT_LT(menu.green, vitality.green / 10) << "the menu draws the core";
}

// A toast over a strip of the window leaves the rest of the preview drawn:
// the core above the toast's rows stays on screen while the toast shows.
TEST_F(PreviewFrame, AToastOverTheWindowLeavesTheCoreAboveItDrawn) {
    openWith("strength", "loja");
    const Ink alone = coreBoxInk();
    ASSERT_GT(alone.red, 150);
    result("nucleusFortGrow", false, json::object());
    ASSERT_FALSE(toast().empty()) << "the failed call shows no toast";
    game->refreshHud();  // the frame's HUD step puts the toast on screen
    Rml::ElementDocument* toastDoc = game->hud->toastDoc;
    ASSERT_TRUE(toastDoc && ui.isDocumentVisible(toastDoc));
    const Ink withToast = coreBoxInk();
    EXPECT_GT(withToast.red, alone.red / 4) << "the core went with the toast over the window";
    EXPECT_LT(withToast.red, alone.red) << "the core is drawn over the toast";
}

}  // namespace
}  // namespace nucleus_preview
}  // namespace qz::test
