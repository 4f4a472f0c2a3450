#pragma once
// What the world frame keeps between frames: the view, the hover and the actor records' idle timers.
#include <cstdint>

namespace qz {

struct ActorFrameState {
    // Written by every world frame, read by the drawing of actors, NPCs,
    // objects, labels and the environment.
    float worldCamX = 0.0f, worldCamY = 0.0f;  // world point at the screen's top-left corner
    float worldZoom = 1.0f;                    // screen pixels per world unit
    // (The outline pass flag is WorldState::outlinePass, which the label code reads.)
    bool outlineNpc = false;                   // ... and that entity is an NPC
    float labelScale = 1.0f;                   // world units per density-independent pixel
    float objectLight = 1.0f;                  // red and green factor of scene objects under the night tint
    float objectBlue = 1.0f;                   // blue factor of scene objects
    bool nightLit = false;                     // the night tint ran this frame
    bool hoverTalk = false;                    // the pointer is over an NPC one can talk to
    bool hoverTalkWorld = false;               // ... in the map scene
    bool hoverTalkBattle = false;              // ... in the battle scene (written by the battle)

    // The pointer in screen pixels; x below 0 = no pointer over the window.
    float pointerX = -1.0f, pointerY = -1.0f;

    // The move marker: where the player last clicked to walk; start < 0 = none.
    double moveMarkerStart = -1.0;
    float moveMarkerX = 0.0f, moveMarkerY = 0.0f;

    // What the last frame drew, for tests and measurements.
    std::int64_t hoveredActorId = 0;  // 0 = none
    bool hoveredSelf = false;
    std::int64_t hoveredNpcId = 0;  // 0 = none
    int sortedEntries = 0;          // entries of the depth list (both passes)

    // The sample speech of the QZ_FAKE_SPEECH hook.
    double fakeSpeechFirstFrame = -1.0;
    int fakeSpeechShown = 0;
};

}  // namespace qz
