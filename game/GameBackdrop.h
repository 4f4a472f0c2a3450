#pragma once
// The window fit of the start-screen backdrop.
#include <cstdint>

#include "util/Hash.h"

namespace qz {

// How the central panel stack of a start screen fits a W x H dp window
// whose 1920 x 1072 backdrop covers it: the panel's scale (0.45..1.25) and
// the x of its centre in dp.
struct BackdropFit {
    float scale = 1.0f;
    float centreX = 0.0f;
};
BackdropFit backdropFit(float windowWidth, float windowHeight, float panelWidth, float panelHeight);

// Width in dp of the login screen's side columns, which stand 24 dp inside
// the window's edges: at most their 280 dp, and ending 8 dp short of the
// fitted panel (panelWidth wide at the fit's scale), so that on a small
// window they never run under the form; 0 when less than 180 dp is left,
// too narrow for a card, and the columns stay hidden.
float loginSideColumnWidth(const BackdropFit& fit, float panelWidth);

}  // namespace qz
