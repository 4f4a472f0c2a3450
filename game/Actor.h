#pragma once
// One character as the client shows it: the player's own figure, another
// player of the scene, or a temporary copy a window draws. A plain value
// record; copies own their strings, maps and lists.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Sprite.h"

namespace qz {

struct Actor {
    using Point = std::pair<float, float>;

    std::int64_t id = 0;
    std::string name;
    int classId = 0;
    int gender = 0;
    std::string weaponResCode;
    std::string wingShown;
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
    std::vector<std::uint64_t> extraList;
    std::string guildEmblem;
    const Sprite* fairyMotion = nullptr;  // last fairy frame drawn
    std::uint8_t fairyState = 0;  // 1 once the fairy's frames were requested
    std::string petResCode;
    std::int64_t petId = 0;
    int petDyeHue = 0;
    float petX = 0.0f;
    float petY = 0.0f;
    int petFacing = 0;
    bool petWalking = false;
    bool petPlaced = false;
    float petSideX = 0.0f;
    float petSide = 1.0f;
    double petUpdatedAt = 0.0;
    const Sprite* petMotion = nullptr;  // last pet frame drawn
    float lift = 0.0f;
    std::string mountResCode;
    const Sprite* mountMotion = nullptr;  // last mount frame fetched
    Sprite pickSprite;
    float pickX = 0.0f, pickY = 0.0f;
    float pickWidth = 0.0f, pickHeight = 0.0f;
    float pickSplitY = 1e9f;
    float mountHeight = 35.0f;
    std::uint32_t nameColor = 0xff63e0ffu;
    bool pkRed = false;
    int pkPoints = 0;
    std::string activeTitleName;
    int vipDmLevel = 0;
    int memberType = 0;
    std::uint32_t activeTitleColor = 0xff63e0ffu;
    std::string activeSpecialTitleName;
    std::uint32_t activeSpecialTitleColor = 0xffff7dffu;
    std::string speechText;
    std::string dialogBalloonTheme;
    double speechUntil = 0.0;
    double speechSince = -1.0;
    float x = 0.0f, y = 0.0f;
    int facing = 0;
    std::vector<Point> path;
    bool walking = false;
    double walkTime = 0.0;
    bool extraFlag = true;
    // How high the rider sits on its mount.
    float mountLift = 0.0f;
    // Game clock of the last activity; negative when unknown.
    double idleSince = -1.0;

    // Hue the body is drawn with; 0 means none.
    int dyeHue() const;

    // Starts a walk along `points`; the walk clock restarts only for an actor
    // that was standing.
    void setPath(std::vector<Point> points) {
        if (!walking) walkTime = 0.0;
        path = std::move(points);
        walking = !path.empty();
    }
};

}  // namespace qz
