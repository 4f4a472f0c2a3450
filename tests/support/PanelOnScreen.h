#pragma once
// Where the panel framework draws a point of a system panel: the panel
// centred on the screen, moved by its drag offset and scaled about its
// centre. For tests that aim the player's mouse at a panel's own dp.
#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "panels/SysPanel.h"

namespace qz::test {

// The window pixel of the point (x, y) of the panel, in the panel's dp.
inline SDL_FPoint panelPointOnScreen(Ui& ui, SysPanel& p, float x, float y) {
    float s = p.panelScale();
    if (!(s > 0.0f)) s = 1.0f;
    const WindowOffset offset = windowDragOffset(p.document);
    const float ratio = ui.dpRatio();
    return {(p.screenWidthDp() / 2.0f + offset.x + (x - p.width() / 2.0f) * s) * ratio,
            (p.screenHeightDp() / 2.0f + offset.y + (y - p.height() / 2.0f) * s) * ratio};
}

}  // namespace qz::test
