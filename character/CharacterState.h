#pragma once
// What the character subsystem keeps between frames: the player's equipment,
// stars and titles, the character window, and the game's shared modal dialog.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "character/TitlesState.h"
#include "character/WeaponState.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

struct CharacterState {
    using json = nlohmann::json;
    using Action = std::function<void(const std::string&, const std::string&)>;

    json starsData = json::object();
    json titlesData = json::object();
    json equipment = json::object();
    bool statsDirty = false;
    bool characterDirty = false;       // character window and the player's look
    bool characterPropsDirty = false;  // the character sheet re-reads the properties

    // Character window.
    bool characterOpen = false;
    std::int64_t charSelectedItem = 0;
    int charMode = 0;
    int charSubMode = 0;
    int charTab = 0;
    bool charDetailOpen = false;
    std::string charScript;
    int starSel = 0;
    Rml::ElementDocument* charDoc = nullptr;  // owned by the interface context
    Action starAddAction;                     // constellation star addition view

    // The shared modal dialog.
    struct ModalState {
        bool open = false;
        Action action;
        std::string message;
        Rml::ElementDocument* viewDoc = nullptr;  // the document modalShow put on screen, until closed
    };
    ModalState modal;
    Rml::ElementDocument* modalDoc = nullptr;
    Action modalAction;
    int mwMode = 0;  // magic-weapon view open: 0 none, 1 information, 2 washing, 3 techniques

    // Text of the last "onSystemSay"; remote calls and their results empty it.
    std::string lastSayText;
    double equipRefreshAt = 0.0;  // game clock of the delayed equipment refresh; 0 = none

    // Titles window, magic weapon, effects over actors.
    TitlesWindowState titles;
    WeaponState weapon;
    ActorFxState fx;
};

}  // namespace qz
