// Smallest bodies of the nucleus panel's scroll
// view until they land: what the panel holds in one line, and the way back.
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/decorations/Nucleus.h"

namespace qz {

namespace {

std::string notYet(const std::string& what) {
    return "<div style=\"" + boxStyle(7, 30, 632, 336, 1.0f) +
           "background-color:#06121bf2; border-width:1dp; border-color:#a8873e; border-radius:8dp;\"></div>" +
           textDiv(7, 180, 632, 22, 13.0f, "#ffe28a", what, "center", true, 1.0f, false,
                   " font-effect: shadow(0 1dp #000);") +
           textDiv(7, 206, 632, 18, 11.0f, "#c9f8fb", "Esta parte ainda não está disponível.", "center", false, 1.0f,
                   false, "") +
           nucleusFooter(true);
}

}  // namespace

std::string Nucleus::scrollView() { return notYet("Habilidades: " + std::to_string(scrolls.size()) + " pergaminhos"); }

}  // namespace qz
