#pragma once
// What the character subsystem keeps between frames: the player's equipment,
// stars and titles, the character window, and the game's shared modal dialog.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "character/CharWindowState.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

struct CharacterState : CharWindowState {
    using json = nlohmann::json;
    using Action = std::function<void(const std::string&, const std::string&)>;

    json starsData = json::object();
    json titlesData = json::object();
    json equipment = json::object();

    int starSel = 0;
    Action starAddAction;  // constellation star addition view
    nlohmann::json starAddResult;  // last qualification outcome pushed; null when none is pending
    bool titlesOpen = false;       // the titles window should be visible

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
};

}  // namespace qz
