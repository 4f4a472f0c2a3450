#pragma once
// What the character subsystem keeps between frames: the player's equipment,
// stars and titles, the character window, and the game's shared modal dialog.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "character/ModalAction.h"

#include <nlohmann/json.hpp>

#include "character/CharWindowState.h"
#include "character/StarsState.h"
#include "character/TitlesState.h"
#include "character/WeaponState.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

// The effect a character shows when it gains a level.
inline constexpr int kLevelUpFx = 10012;

struct CharacterState : CharWindowState, StarsState {
    using json = nlohmann::json;
    using Action = std::function<void(const std::string&, const std::string&)>;

    json titlesData = json::object();
    json equipment = json::object();
    bool titlesOpen = false;  // the titles window should be visible

    // The shared dialog window: its document (loaded on the first show, then
    // kept), the callback of the dialog shown, and the magic-weapon views'
    // mode while they occupy it (0 otherwise).
    Rml::ElementDocument* modalDoc = nullptr;
    ModalAction modalAction;
    int mwMode = 0;
    // The list-choice dialog: options as (label, note), the selected index
    // (-1 none) and the game time of the last tap on an option.
    std::vector<std::pair<std::string, std::string>> listOptions;
    std::string listTitle;
    std::string listMessage;
    std::string listConfirmLabel;
    int listSelected = -1;
    double listTapTime = 0.0;

    // The nurse's heal choice window and the callback of its open choice.
    Rml::ElementDocument* healDoc = nullptr;
    std::function<void(const std::string& act)> healAction;

    // Titles window, magic weapon, effects over actors.
    TitlesWindowState titles;
    WeaponState weapon;
    ActorFxState fx;
};

}  // namespace qz
