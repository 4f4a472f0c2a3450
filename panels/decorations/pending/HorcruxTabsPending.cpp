// Smallest bodies of the decoration panel's mystery-treasure
// tab until they land: a line that tells the player the tab is not open yet.
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/decorations/Horcrux.h"

namespace qz {

namespace {

std::string notYet() {
    return textDiv(60, 190, 454, 20, 10.392f, "#ffe9a6", "Esta aba ainda não está disponível.", "center", false, 1.0f,
                   false, " font-effect: shadow(0 1dp #000);");
}

}  // namespace

std::string Horcrux::buildSecretTab() { return notYet(); }

}  // namespace qz
