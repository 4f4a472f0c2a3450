#pragma once
// Chat links: the link popup and its previews, the link and player menus, speech bubbles and name badges.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

// A press on a linked element, timed until it becomes the link menu.
struct LinkPress {
    double pressTime = -1.0;  // game clock at the press; -1 while nothing is timed
    float pressX = 0.0f;      // pointer at the press, pixels
    float pressY = 0.0f;
    std::string pressLink;  // token under the press
    bool fired = false;     // the menu opened for this press
    bool buttonWasDown = false;
};

// The chat pointer test hooks' progress (one click, two wheel notches per run).
struct ChatHookState {
    bool clicked = false;
    bool popupReported = false;
    int wheelStep = 0;  // 0 waiting, 1 notch over the log sent, 2 reported, 3 notch over the map sent, 4 done
    float wheelTopBefore = 0.0f;
    double wheelAt = 0.0;
};

struct LinkState {
    // The popup document ("linkpop.rml") with its menu, tooltip, preview card and veil.
    Rml::ElementDocument* linkPopupDoc = nullptr;
    std::string linkMenuToken;
    std::int64_t linkMenuPlayerId = 0;
    std::string linkMenuPlayerName;
    std::int64_t pendingLinkedPetId = 0;    // awaited "getLinkedPet" answer; 0 for none
    std::int64_t pendingMonsterCardId = 0;  // awaited "getMonsterCard" answer; 0 for none
    LinkPress linkPress;

    // The record on show in the preview card, the pet image last written to
    // it and whether the card uses its tall layout.
    nlohmann::json linkPreview = nlohmann::json::object();
    std::string linkPreviewFrame;
    bool linkPreviewTall = false;

    // Test hooks that run once per run.
    bool chatTestDone = false;
    bool linkAtDone = false;
    ChatHookState pointerHooks;
};

}  // namespace qz
