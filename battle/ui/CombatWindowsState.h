#pragma once
// What the auto-combat window, the player context menu and the hotbar keep between frames.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct CombatWindowsState {
    // ---- auto-combat settings window ("combat.rml") ----
    Rml::ElementDocument* combatDoc = nullptr;
    bool combatOpen = false;
    bool combatDirty = false;
    std::int64_t combatSignature = 0;
    bool combatPressed = false;
    float combatPressX = 0.0f, combatPressY = 0.0f;  // dp
    int combatDragState = 0;                         // 0 undecided, 2 dragging a payload, 3 moved without one
    int combatThresholdDrag = -1;                    // slot code of the bar being dragged
    int combatDragFrom = -1;                         // slot code 0-14, 100 + hotbar slot, -1 otherwise
    nlohmann::json combatDragPayload;                // {"t": kind, "id": id} or null
    bool combatPressFromWindow = false;              // the press came through a document (the window's, the HUD's bar)
    Rml::ElementDocument* combatBarRouted = nullptr;  // the HUD whose hotbar hands its presses to the window
    // Test hooks (QZ_COMBAT_OPEN, QZ_COMBAT_TAP): done once per run.
    bool combatOpenHookDone = false;
    bool combatTapHookDone = false;
    double combatVisibleSince = -1.0;  // game clock of the first visible frame

    // ---- player context menu ("actor.rml") ----
    Rml::ElementDocument* actorMenuDoc = nullptr;
    std::int64_t actorMenuTargetId = 0;
    std::string actorMenuName;
    float actorMenuX = 0.0f, actorMenuY = 0.0f;  // dp
    bool actorMenuOpen = false;
    bool actorMenuDirty = false;
    std::string actorMenuPortrait;
    std::string actorMenuTitle;
    std::string actorMenuClass;
    int actorMenuLevel = 0;
    bool actorMenuInGroup = false;
    double actorMenuHoldStart = 0.0;
    // The name of the last player acted upon; the battle's answers name it.
    std::string lastTargetName;
    // Test hooks (QZ_ACTOR_TEST, QZ_PINFO_TEST, QZ_REPLAY_TEST).
    bool actorTestOpened = false;
    bool actorTestActed = false;
    double actorTestOpenedAt = 0.0;
    bool playerInfoTestDone = false;
    bool replayTestDone = false;

    // ---- hotbar drags ----
    int hotbarDragFrom = -1;
    bool hotbarDragging = false;
    float hotbarPressX = 0.0f, hotbarPressY = 0.0f;  // pixels
    // Game clock of the last completed drag; far in the past until one ends.
    double hotbarDropTime = -1.0e9;
    bool hotbarPressFromBar = false;                   // the press came through the HUD's bar, which holds the pointer
    Rml::ElementDocument* hotbarBarRouted = nullptr;   // the HUD document whose bar hands its pointer to the hotbar
    bool hotbarTestDone = false;
};

}  // namespace qz
