#pragma once
// What the battle scene keeps between frames and hands to the effect
// drawers: the per-position actor state of the round playback, this frame's
// shake, camera punch and scale, the published points of every combatant,
// and the labels markup.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace qz {

struct Sprite;

// The playback's picture of one position: how visible it is, its knock-out
// fall, golden pulse and hit flash, its facing and the foot point of its
// 200-unit sprite frame. The scene keeps its smoothed bars here.
struct BattleActorState {
    float alpha = 1.0f;
    bool koFalling = false;
    double pulseStart = -1.0, pulseEnd = 0.0;
    double flashEnd = 0.0;
    int facing = 0;
    float anchorX = 100.0f, anchorY = 150.0f;
    bool attackFrame = false;
    float turnFactor = 1.0f;  // signed horizontal scale while turning around
    double lastBarTime = 0.0;
    float bars[3] = {-1.0f, -1.0f, -1.0f};  // HP, MP, SP as shown; negative until first drawn
};

// A chain label over a position ("COMBO ×3").
struct ChainLabel {
    std::string text;
    int kind = 0;
    int count = 0;
    double start = 0.0, duration = 0.0;
};

// The body box a combatant was last drawn with.
struct DrawnBody {
    const Sprite* sprite = nullptr;
    float x = 0.0f, y = 0.0f, size = 0.0f;
};

// The non-transparent box of a body sprite as fractions of its source size.
struct VisibleBox {
    int sourceWidth = 0, sourceHeight = 0;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
};

struct BattleScene {
    using Point = std::pair<float, float>;
    // Written by the round playback.
    std::map<int, BattleActorState> actors;
    std::map<int, ChainLabel> chainLabels;
    int punchPos = -1;
    double punchStart = -10.0;
    int turnMarkPos = -1;
    bool ultimateShowing = false;

    // This frame's view.
    double lastFrameAt = 0.0;
    float shakeX = 0.0f, shakeY = 0.0f;
    float punchZoom = 1.0f, punchX = 0.0f, punchY = 0.0f;
    bool bossPresent = false;
    float ownLowHp = 0.0f;
    float battleSceneScale = 1.0f;
    std::string battleNamesRml;
    std::set<int> highlighted;  // targets outlined this frame

    // Published for the effect drawers.
    std::map<int, Point> handPoints, weaponPoints, footPoints;
    std::map<int, DrawnBody> drawnBodies;
    std::map<int, VisibleBox> visibleBoxes;

    // The aim map of a marked target: position -> role (0 main, 1 other).
    std::map<int, int> aimMap;
    bool aimOwnSide = false;
    double aimShotFor = -1.0;  // the mark time already photographed
    int aimShots = 0;

    // Screenshot hooks: when the first frame of this battle was drawn.
    double firstFrameAt = -1.0;
    bool everyShotTaken = false;
};

}  // namespace qz
