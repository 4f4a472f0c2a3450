#pragma once
// Answers the shared dialog the way a player does: a click on the element of
// the dialog document that carries the action (and id), dispatched through
// the document, so that it reaches the dialog's callback only by the
// window's own listener.
#include <gtest/gtest.h>

#include <string>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "rml/Rml.h"

namespace qz::test {

inline Rml::Element* modalElement(Game& game, const std::string& act, const std::string& id = "") {
    Rml::ElementDocument* doc = game.characterState->modalDoc;
    if (!doc) return nullptr;
    std::string selector = "[data-act=\"" + act + "\"]";
    if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
    return doc->QuerySelector(selector);
}

// True when an element with that action was there to click.
inline bool clickModal(Game& game, const std::string& act, const std::string& id = "") {
    Rml::Element* target = modalElement(game, act, id);
    if (!target) return false;
    target->DispatchEvent("click", {});
    return true;
}

// The message area's markup as the document holds it.
inline std::string modalMessage(Game& game) {
    Rml::ElementDocument* doc = game.characterState->modalDoc;
    Rml::Element* msg = doc ? doc->GetElementById("msg") : nullptr;
    return msg ? msg->GetInnerRML() : std::string();
}

}  // namespace qz::test
