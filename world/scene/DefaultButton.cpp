// Enter and Space in dialogs: the shared modal's default button, or the bag
// popup's confirmation; and the class portrait path the panels show.
#include <string>
#include <vector>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/menus/Menus.h"
#include "inventory/InventoryState.h"
#include "rml/Rml.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Default actions in order of preference.
constexpr const char* kDefaultActions[] = {"go", "ok", "yes", "confirm", "save"};
// The bag popup that Enter never confirms.
constexpr int kBagPopupWithoutDefault = 13;

}  // namespace

bool Game::pressDefaultButton() {
    if (isModalOpen() && characterState->modalAction) {
        if (start->keyRepeat) return true;
        Rml::Element* foot = characterState->modalDoc ? characterState->modalDoc->GetElementById("foot") : nullptr;
        if (!foot) return true;
        std::vector<Rml::Element*> buttons;
        foot->GetElementsByTagName(buttons, "button");
        Rml::Element* chosen = nullptr;
        for (const char* act : kDefaultActions) {
            for (Rml::Element* b : buttons)
                if (b->GetAttribute("data-act", std::string()) == act && b->IsVisible(true)) {
                    chosen = b;
                    break;
                }
            if (chosen) break;
        }
        if (!chosen && buttons.size() == 1) chosen = buttons.front();
        if (chosen) {
            // A copy: the call may close the dialog and replace the callback.
            auto action = characterState->modalAction;
            action(chosen->GetAttribute("data-act", std::string()), chosen->GetAttribute("data-id", std::string()));
        }
        return true;
    }
    const int popup = inventoryState->bagDialog;
    if (!inventoryState->bagOpen || popup == 0) return false;
    if (!start->keyRepeat && popup != kBagPopupWithoutDefault) {
        bagItemAction("m-ok", "");
        inventoryState->bagDirty = true;
    }
    return true;
}

std::string classPortrait(const Game&, int classId, int gender) { return classPortraitPath(classId, gender); }

}  // namespace qz
