#pragma once
// Path finding, the player's movement, its reports to the service, and world input.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct MovementState {
    // Move reports ("udcr"): one call in flight, one waiting move, a retry.
    bool moveInFlight = false;
    bool moveQueued = false;
    double moveSentAt = 0.0;
    double moveRetryAt = 0.0;
    nlohmann::json queuedMove;  // the whole argument array of the waiting move
    nlohmann::json lastMove;    // the argument array of the last move sent
    std::uint64_t movesSent = 0;
    std::uint64_t movesReplaced = 0;  // waiting moves a newer one replaced

    // The route across battles.
    bool routeWalking = false;  // the last move was a route, no plain stand since
    bool battleStandSent = false;
    bool resumeAfterBattle = false;
    float routeEndX = 0.0f, routeEndY = 0.0f;
    float resumeX = 0.0f, resumeY = 0.0f;
    double battleEndedAt = 0.0;

    // Game clock of the next wing-effect check; kept across maps.
    double wingCheckAt = 0.0;

    // Held input: arrow keys (1 up, 2 down, 4 left, 8 right), joystick, pointer.
    int arrowKeys = 0;
    bool inputMoving = false;
    double nextInputWalkAt = 0.0;
    bool pointerHeld = false;
    bool holdFirstWalk = false;
    float heldPointerX = 0.0f, heldPointerY = 0.0f;
    double nextHoldWalkAt = 0.0;

    // Pointer phases in the world.
    bool pressPending = false;
    float pressX = 0.0f, pressY = 0.0f;
    bool worldPressTaken = false;
    bool pressShift = false;  // Shift was held at the press

    // On-screen joystick: centre and knob in screen pixels / dp.
    bool joyPressed = false;
    bool joyActive = false;
    float joyOriginX = 0.0f, joyOriginY = 0.0f;
    float joyDirX = 0.0f, joyDirY = 0.0f;
    float joyKnobX = 0.0f, joyKnobY = 0.0f;
    Rml::ElementDocument* joystickDoc = nullptr;

    // Test and trace hooks.
    double lastTraceAt = -1.0;
    double hooksPlayerKnownAt = -1.0;  // clock when the player's id was first seen
    int moveTestStep = 0;              // next step of the QZ_MOVE_TEST script
    double moveTestStart = -1.0;
    bool moveTestDone = false;
    int joyTestPhase = 0;  // 0 waiting, 1 dragging, 2 done
    double joyTestStart = 0.0;
    float joyTestLastX = 0.0f, joyTestLastY = 0.0f;
    bool mapTestDone = false;
};

}  // namespace qz
