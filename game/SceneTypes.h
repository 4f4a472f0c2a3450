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
};

struct MotionFrameCounts {
    int walk = 0;
    int run = 0;
    int idle = 0;
};

// One placed object of the current map.
struct SceneObject {
    std::string url;
    float x = 0.0f, y = 0.0f;
    bool flip = false;
    bool ground = false;
    bool marker = false;
    bool star = false;
    float starX = 0.0f, starY = 0.0f;
    float glow = 0.0f;
    float nucleusX = 0.0f, nucleusY = 0.0f, nucleusSize = 0.0f;
    std::string nucleus;
    float alpha = 0.8f;
    float height = 0.0f;
    bool depthSorted = false;
    float depthFactor = 0.84f;
    float footX = 0.0f, footY = 0.0f;
    float footRadiusX = 0.0f, footRadiusY = 0.0f;
    int lights = 0;
    float selfLight = 0.0f;
    float scale = 1.0f;
    bool warmGlow = false;
    bool footprintStamped = false;
    bool nightGlow = false;  // carries a lamp that lights up at night
};

// One NPC of the scene (the fields the movement step needs; the scene code
// adds its own).
struct NpcRecord {
    std::int64_t id = 0;
    std::string name;
    std::string resCode;
    std::string iconCode;
    float x = 0.0f, y = 0.0f;
    float targetX = 0.0f, targetY = 0.0f;
    bool moving = false;
    bool placed = false;  // a position has been read at least once
    double walkTime = 0.0;
    int facing = 0;
    int npcType = 0;
    int npcState = 0;
    float scale = 1.0f;  // 0.5..2
    std::string colorFilter;
    int layer = 1;
    // The frame last drawn and where, for the pointer pick; the hit box
    // (hitW 0 = none) of NPCs picked by an area rather than their image.
    Sprite pickSprite;
    float pickX = 0.0f, pickY = 0.0f, pickW = 0.0f, pickH = 0.0f;
    float pickLimitY = 1e9f;
    float hitX = 0.0f, hitY = 0.0f, hitW = 0.0f, hitH = 0.0f;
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
};

// One uploaded piece of the map background, placed in world pixels.
struct BackgroundTile {
    GpuTexture texture;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// One hotbar slot: its kind and the id of what it holds.
struct HotbarSlot {
    std::string kind;
    std::int64_t id = 0;
};

}  // namespace qz
