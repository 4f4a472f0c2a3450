#pragma once
// A signed-in panel test that draws whole frames headless through the real
// renderer and reads back the colour at a point of the centred panel, in dp.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "rml/Rml.h"
#include "world/WorldState.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }
};

inline int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

template <class Panel>
class PanelPixelTest : public SignedInPanelTest<Panel> {
protected:
    using SignedInPanelTest<Panel>::SignedInPanelTest;

    void SetUp() override {
        SignedInPanelTest<Panel>::SetUp();
        if (this->HasFatalFailure()) return;
        // The map's loading screen lies over everything until the map is ready.
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
        auto loading = [&] {
            Rml::ElementDocument* d = this->game->world->panels.loading.document;
            return d && this->ui.isDocumentVisible(d);
        };
        while (loading() && SDL_GetTicks64() < giveUpAt) drawn();
        ASSERT_FALSE(loading()) << "the map never finished loading";
    }
    // A drawn frame of the whole game after `dt` game seconds.
    void drawn(double dt = 1.0 / 30.0) {
        GameTest::frame(dt);
        SDL_Delay(3);
    }
    // The colour drawn at panel point (x, y) in dp.
    Rgb at(float x, float y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> shot = this->renderer.readPixels(w, h);
        Panel* p = this->panel();
        const float s = p->panelScale() * this->ui.dpRatio();
        const float x0 = w / 2.0f - p->width() * s / 2.0f, y0 = h / 2.0f - p->height() * s / 2.0f;
        const int px = static_cast<int>(x0 + x * s), py = static_cast<int>(y0 + y * s);
        if (px < 0 || py < 0 || px >= w || py >= h) return {};
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + px) * 4;
        return {shot[i], shot[i + 1], shot[i + 2]};
    }
};

}  // namespace qz::test
