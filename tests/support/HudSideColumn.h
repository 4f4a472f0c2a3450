#pragma once
// The HUD's side column of a client drawing a window of a given size with the
// built-in layout, for tests that read the client's pictures: the HUD's own
// geometry on the metrics the interface runtime takes from a hidden window of
// that size on this video driver, as the client's would.
#include <gtest/gtest.h>

#include "hud/HudGeometry.h"
#include "hud/HudLayout.h"
#include "panels/GameLinks.h"
#include "support/SourceDir.h"
#include "support/UiWindow.h"

namespace qz::test {

struct WindowHud {
    float dpRatio = 1;
    HudColumnDp column;
};

inline WindowHud builtInWindowHud(int width, int height) {
    WindowHud out;
    UiWindow probe;
    if (!probe.openWindow("hud-probe", width, height) || !probe.startUi(sourceDir() + "/ui/")) {
        ADD_FAILURE() << "no window to measure the HUD in";
        probe.closeWindow();
        return out;
    }
    HudMetrics m;
    m.windowWidthPx = static_cast<float>(width);
    m.windowHeightPx = static_cast<float>(height);
    m.dpRatio = probe.ui.dpRatio();
    m.contentFactor = probe.ui.contentFactor;
    m.displayWidthPx = hudDisplayWidth(probe.window);
    const HudBox box = hudSideColumnBox(m, HudLayoutItem{});
    out.dpRatio = m.dpRatio;
    out.column = {true, box.x, box.y, box.width, box.height};
    probe.closeWindow();
    return out;
}

}  // namespace qz::test
