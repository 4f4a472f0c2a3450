// The HUD as the runtime lays it out in the map, whatever display the video
// driver reports (the headless one reports a display narrower than these
// windows): the side menu, the quick buttons with their labels, the floating
// buttons, the bottom bar (hotbar and navigation), the chat, the status and
// location frames and the ping and frame rate plates never cover one another.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "support/ScreenText.h"
#include "tests/hud/core/HudCoreFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

struct Group {
    const char* name;
    const char* selectors;
};

const Group kGroups[] = {
    {"side menu", "#side .sb, #side-toggle"},
    {"quick buttons", "#b-quick .qb, #b-quick .ql"},
    {"floating buttons", "#b-side .fl"},
    {"bottom bar", "#b-hotbar .core, #b-hotbar .slot, #lock, #hb-prev, #navs .nav"},
    {"chat", "#cbox"},
    {"status and location", "#pframe, #petframe, #locbar"},
    {"ping and frame rate", "#ping, #fps"},
};

class HudOverlapTest : public HudCoreTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    // The visible elements of a group with their boxes on the screen.
    std::vector<std::pair<std::string, ScreenBox>> boxes(const Group& g) {
        std::vector<Rml::Element*> found;
        game->hudDoc->QuerySelectorAll(found, g.selectors);
        std::vector<std::pair<std::string, ScreenBox>> out;
        for (Rml::Element* e : found)
            if (e->IsVisible(true) && e->GetOffsetWidth() > 0 && e->GetOffsetHeight() > 0)
                out.emplace_back(elementPath(e), screenBox(e));
        return out;
    }
};

TEST_P(HudOverlapTest, BlocksStayApart) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    enterMap();
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_NE(game->hudDoc, nullptr);
    const SDL_Point size = GetParam();
    std::vector<std::vector<std::pair<std::string, ScreenBox>>> groups;
    for (const Group& g : kGroups) {
        groups.push_back(boxes(g));
        ASSERT_FALSE(groups.back().empty()) << g.name;
        for (const auto& [where, b] : groups.back()) {
            EXPECT_GE(b.left, -0.5f) << where;
            EXPECT_GE(b.top, -0.5f) << where;
            EXPECT_LE(b.right, size.x + 0.5f) << where;
            EXPECT_LE(b.bottom, size.y + 0.5f) << where;
        }
    }
    for (std::size_t a = 0; a < groups.size(); ++a)
        for (std::size_t b = a + 1; b < groups.size(); ++b)
            for (const auto& [wa, ba] : groups[a])
                for (const auto& [wb, bb] : groups[b])
                    EXPECT_FALSE(overlaps(ba, bb))
                        << kGroups[a].name << " " << wa << " [" << ba.left << "," << ba.top << " " << ba.right << ","
                        << ba.bottom << "] covers " << kGroups[b].name << " " << wb << " [" << bb.left << "," << bb.top
                        << " " << bb.right << "," << bb.bottom << "] with a " << mode.w << " px display";
}

INSTANTIATE_TEST_SUITE_P(Windows, HudOverlapTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{1024, 768}, SDL_Point{800, 600}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
