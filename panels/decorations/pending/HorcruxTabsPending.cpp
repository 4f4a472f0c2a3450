// Smallest bodies of the mystery-treasure tab's decomposition and exchange
// pages until they land: a line that tells the player the page is
// not open yet, under the page strip.
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/decorations/Horcrux.h"

namespace qz {

namespace {

std::string notYet() {
    return textDiv(60, 190, 454, 20, 10.392f, "#ffe9a6", "Esta página ainda não está disponível.", "center", false,
                   1.0f, false, " font-effect: shadow(0 1dp #000);");
}

}  // namespace

std::string Horcrux::mysteryDecompositionPage(const nlohmann::json&) { return notYet(); }
std::string Horcrux::mysteryExchangePage(const nlohmann::json&) { return notYet(); }

}  // namespace qz
