#pragma once
// Value records of the map scene, the lobby and the image cache.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"

namespace Rml {
class Element;
}

namespace qz {

// One pooled name label of the labels document and what was last written
// into it, so unchanged texts and styles are not written again.
struct LabelSlot {
    Rml::Element* element = nullptr;
    std::string text;
    std::string classes;
    std::string color;
    float opacity = 1.0f;
    // The packed colour behind `color` and the place behind `transform`, so a
    // label that did not move costs neither formatting nor a style write.
    std::uint32_t colorValue = 0;
    std::string transform;
    float placedX = 0.0f, placedY = 0.0f;
    bool placedBottom = false;
    // Where the caller put it (window pixels) and how far the stacking of
    // overlapping name plates lifted it when it was last written.
    float anchorY = 0.0f;
    float lift = 0.0f;
    // The opacity the caller asked for; `opacity` is what was written, lower
    // while the label lies under the chat.
    float wanted = 1.0f;
    bool underChat = false;
};

// One body's motion sheets: frame image paths per state (idle, walk, run,
// attack, hurt, defend, death, skill, mountIdle) and facing 0..7.
struct MotionSet {
    static constexpr int kStates = 9;
    float frameWidth = 200.0f;
    float frameHeight = 200.0f;
    float midX = 100.0f;
    float footY = 150.0f;
    float realFootY = 164.0f;
    std::array<std::array<std::vector<std::string>, 8>, kStates> frames{};
    int extraCount = 0;
    // Set once every idle and walk frame of the set has been asked for.
    mutable bool prefetched = false;
};

struct MotionFacingMasks {
    int walk = 0;
    int run = 0;
    int idle = 0;
};

// One placed image of the map scene: a decoration from the scene
// description or one of the client's built-in festive objects.
struct SceneObject {
    std::string url;
    float x = 0.0f, y = 0.0f;  // top-left corner in world units
    bool mirrored = false;
    bool ground = false;     // drawn flat on the ground, before every actor
    bool nightGlow = false;  // glows at night
    bool starFx = false;     // carries the star and core effect; drawn opaque
    float fxX = 0.0f, fxY = 0.0f;
    float fxGlow = 0.0f;
    float nucleusX = 0.0f, nucleusY = 0.0f, nucleusSize = 0.0f;
    std::string nucleus;
    float alpha = 0.8f;
    float objectHeight = 0.0f;  // world units, for the depth key and the warm glow
    bool depthSorted = false;
    float depthAnchor = 0.84f;  // depth = y + depthAnchor x objectHeight
    float glowX = 0.0f, glowY = 0.0f;  // the object's foot
    float glowW = 0.0f, glowH = 0.0f;
    int lights = 0;          // 1 = Christmas tree lights
    float selfLight = 0.0f;  // 0..1: how far the object keeps its colours at night
    float objectScale = 1.0f;
    bool warmGlow = false;
    bool footprintStamped = false;  // its footprint is blocked in the walk mask
};

// One NPC of the current map. The game core fills the server's fields; the
// NPC drawing leaves the hit box, the pick record and the last frame drawn.
struct Npc {
    std::int64_t id = 0;
    std::string name;
    std::string resCode;  // selects the figure; empty draws nothing
    std::string iconCode;
    float x = 0.0f, y = 0.0f;  // y is the foot line
    float goalX = 0.0f, goalY = 0.0f;
    bool walking = false;
    bool placed = false;  // a position has been read at least once
    bool placeUnread = false;  // its last record gave a place that is no number: nobody can go there
    double walkTime = 0.0;
    int facing = 0;
    int npcType = 0;
    int state = 0;  // from "onSetNpcState"; selects the quest marker
    float scale = 1.0f;  // 0.5..2
    std::string colorFilter;
    int layer = 1;  // 3 = in the air
    float hitX = 0.0f, hitY = 0.0f, hitW = 0.0f, hitH = 0.0f;  // hitW 0: no box yet
    Sprite pickSprite;
    float pickX = 0.0f, pickY = 0.0f, pickW = 0.0f, pickH = 0.0f;
    float pickLimitY = 1e9f;  // 1e9: no lower limit
    std::string lastFrameUrl;
};

// One character card of the character-select screen.
struct LobbyCharacter {
    std::int64_t id = 0;
    std::string name;
    std::string classLabel;
    int level = 0;
    int classId = 0;
    int gender = 0;
};

// One world (line) of the world list.
struct WorldEntry {
    int id = 0;
    std::string name;
    int clients = 0;
    int max = 0;
};

// Image cache entry: 0 not requested, 1 loading, 2 ready, 3 failed and waiting.
struct SpriteEntry {
    int state = 0;
    Sprite sprite;
    double retryAt = 0.0;
    int failures = 0;
    double lastUsed = 0.0;
    double lastAsked = 0.0;  // the last lookup of any kind, a prefetch's too
    bool unanswered = false;  // the last failure had no answer from the server
    bool askedOnReturn = false;  // asked again at once when the network came back, not loaded since
};

// One uploaded piece of the map background, placed in world pixels.
struct BackgroundTile {
    GpuTexture texture;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// One hotbar shortcut: "skill", "item" or "petskill" (empty for an empty
// slot) and the skill id or the item's template id. A slot is empty when its
// id is 0, whatever its kind.
struct HotbarEntry {
    std::string kind;
    std::int64_t id = 0;
};

}  // namespace qz
