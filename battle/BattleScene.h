#pragma once
// What the battle scene keeps between frames and hands to the effect
// drawers: this frame's shake, camera punch and scale, the published points
// of every combatant, and the labels markup.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace qz {

struct Sprite;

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

// The formatted place of a combatant's name tag and what it was formatted
// from: the style text is written again only when the place changes.
struct NameTagPlace {
    float x = 0.0f, y = 0.0f, scale = 0.0f, zoom = 0.0f;
    std::string box;   // left, top and width
    std::string font;  // font size, height and line height; empty at scale 1
};

struct BattleScene {
    using Point = std::pair<float, float>;
    // Written by the round playback.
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
    std::string labelsSpare;  // the buffer the next frame's labels are built in
    std::map<int, NameTagPlace> nameTagPlaces;
    // The head points of the last frame, lent to the next frame so that its
    // entries are overwritten in place rather than made again.
    std::map<int, Point> headsKept;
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
