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

}  // namespace qz
