#pragma once
// One character as the client shows it: the player's own figure, another
// player of the scene, or a temporary copy a window draws. A plain value
// record; copies own their strings, maps and lists, and share the cache
// pointers (they point into the game's image cache, which outlives every
// actor, and are never freed through the actor).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Sprite.h"

namespace qz {

// A decoration shown on a character.
struct ActorDecoration {
    int decoId = 0;
    int showLevel = 0;
};

struct Actor {
    using Point = std::pair<float, float>;

    std::int64_t id = 0;  // 0 = none; negative ids are simulated test actors
    std::string name;
    int classId = 0;
    int gender = 0;  // 1 = female
    std::string weaponResCode;
    std::string visibleWingResCode;  // empty while wingHide, else wingResCode
    std::string wingResCode;
    bool wingHide = false;
    std::string dressResCode;
    int bodyDyeHue = 0;
    std::map<std::string, int> visualDyes;
    bool isFlying = false;
    std::string flyerResCode;
    std::string flyerFrontResCode;
    int flyerFrames = 26;
    float flyerFps = 15.0f;
    float flyerLift = 105.0f;
    float flyerArtX = 0.0f;
    float flyerArtY = 0.0f;
    float flyerRiderY = 0.0f;
    float flyerScale = 1.0f;
    bool inBattle = false;
    bool isPartyLeader = false;
    bool dead = false;
    std::int64_t combatPower = 0;
    std::string fairyResCode;
    std::string nucleusAttr;
    std::vector<ActorDecoration> decorations;  // at most four
    std::string guildEmblemRml;
    const Sprite* fairySprite = nullptr;
    bool fairyFramesRequested = false;
    std::string petResCode;
    std::int64_t petId = 0;
    int petDyeHue = 0;
    float petX = 0.0f, petY = 0.0f;
    int petFacing = 0;
    bool petWalking = false;
    bool petPlaced = false;
    float petSideRefX = 0.0f;
    float petSide = 1.0f;
    double petLastUpdate = 0.0;
    const Sprite* petSprite = nullptr;
    float height = 0.0f;  // above the ground, eased toward the flight or mount height
    std::string mountResCode;
    const Sprite* mountSprite = nullptr;
    // The body sprite last drawn and where, for the pointer pick.
    Sprite pickSprite;
    float pickX = 0.0f, pickY = 0.0f, pickW = 0.0f, pickH = 0.0f;
    float pickLimitY = 1e9f;  // 1e9 = no lower limit
    float mountLift = 35.0f;
    std::uint32_t nameColor = 0xff63e0ffu;
    bool pkRed = false;
    int pkPoints = 0;
    std::string activeTitleName;
    int vipLevel = 0;    // 0..9
    int memberType = 0;  // never negative
    std::uint32_t activeTitleColor = 0xff63e0ffu;
    std::string specialTitleName;
    std::uint32_t specialTitleColor = 0xffff7dffu;
    std::string speechText;
    std::string dialogBalloonTheme;
    double speechUntil = 0.0;
    double idleSince = -1.0;  // game clock of the last activity; -1 = not set
    float x = 0.0f, y = 0.0f;
    int facing = 0;
    std::vector<Point> path;  // way points still to walk, nearest first
    bool moving = false;      // path not empty
    double walkTime = 0.0;
    bool present = true;  // seen in the latest presence list

    // Hue the body is drawn with: the body dye without a dress, else the
    // dress's entry of visualDyes; 0 means none.
    int dyeHue() const;

    // The colour the name is drawn with: red for a player-killing penalty,
    // orange fading to red with the points, else nameColor. (A member
    // function cannot share the field's name.)
    std::uint32_t drawnNameColor() const;

    // Starts a walk along `points`; the walk clock restarts only for an actor
    // that was standing.
    void setPath(std::vector<Point> points) {
        if (!moving) walkTime = 0.0;
        path = std::move(points);
        moving = !path.empty();
    }

    // Forgets where the body was last drawn (the pick finds nothing there).
    void clearPick() {
        pickSprite = Sprite{};
        pickX = pickY = pickW = pickH = 0.0f;
        pickLimitY = 1e9f;
    }
};

}  // namespace qz
