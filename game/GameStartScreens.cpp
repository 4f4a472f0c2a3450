// Showing and hiding a document by a condition, and the preference flags.
#include "game/Game.h"

#include <string>

#include "app/ui/Ui.h"

namespace qz {

void showIf(Ui& ui, Rml::ElementDocument* doc, bool shown) {
    if (!doc) return;
    if (shown && !ui.isDocumentVisible(doc)) ui.showDocument(doc);
    else if (!shown && ui.isDocumentVisible(doc)) ui.hideDocument(doc);
}

bool Game::prefEnabled(const std::string& name) const {
    auto it = prefs.find(name);
    return it != prefs.end() && it->second;
}

}  // namespace qz
