// A stand-in for the arena's replay scene, which is not drawn yet: it shows
// its title over the arena backdrop with a way back, so that a replay that
// arrives leaves the arena usable. The replay still plays its rounds every
// frame.
#include <string>

#include "app/ui/UiHelpers.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "panels/PanelMarkup.h"
#include "panels/pets/PetArena.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

std::string titled(float w, float h, const char* title, const char* backAct) {
    std::string out = imgBox("web/pam.png", 0, 0, w, h);
    out += textDiv(0, h / 2 - 40, w, 28, 16, "#ffe9a6", title, "center", true, 1.0f, false, nullptr);
    out += arenaButton(w / 2 - 45, h - 44, 90, 26, "Voltar", backAct, 11, true, "");
    return out;
}

}  // namespace

void PetArena::renderReplay() {
    stepReplay();
    if (!dirty) return;
    dirty = false;
    applyWindowSize();
    std::string markup = titled(width(), height(), "Replay da luta", "rback");
    markup += hitButton(width() - 32, 2, 29, 28, "close", "", 1.0f);
    if (document) setRmlById(document, "dyn", markup);
}


}  // namespace qz
