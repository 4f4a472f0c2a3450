#pragma once
// The HUD's side column of a client drawing a window of a given size with the
// built-in layout, for tests that read the client's pictures: the HUD's own
// geometry on the metrics the interface runtime takes from a hidden window of
// that size on this video driver, as the client's would.
#include <gtest/gtest.h>

#include <cmath>

#include "hud/HudGeometry.h"
#include "hud/HudLayout.h"
#include "panels/GameLinks.h"
#include "panels/PanelScale.h"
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

// How far (px) the program moves a window of w x h dp drawn at scale s off
// the built-in layout's side column on a client window of that size: 0 where
// the window, centred, leaves the column free.
inline float besideColumnShiftPx(int widthPx, int heightPx, float w, float h, float s) {
    const WindowHud hud = builtInWindowHud(widthPx, heightPx);
    const float ratio = hud.dpRatio;
    return hudColumnClearOffset(w * s, h * s, widthPx / ratio, heightPx / ratio, hud.column) * ratio;
}
// The same for a window drawn centred from x0 to x1 and y0 to y1 (px).
inline int besideColumnShiftOfDrawnPx(int widthPx, int heightPx, float x0, float y0, float x1, float y1) {
    const float ratio = builtInWindowHud(widthPx, heightPx).dpRatio;
    return static_cast<int>(std::lround(besideColumnShiftPx(widthPx, heightPx, (x1 - x0) / ratio, (y1 - y0) / ratio, 1.0f)));
}

}  // namespace qz::test
