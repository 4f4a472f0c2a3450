#pragma once
// The magic weapon's window (information, washing, techniques) and the
// level-up and recovery effects over actors.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct WeaponState {
    using json = nlohmann::json;
    std::int64_t mwInstanceId = 0;
    std::string mwName;
    std::string mwIcon;
    int mwQuality = 0;       // colour index of the name in the washing header, 0..8
    int mwActivateGold = 20; // gold price of activating an empty washing slot
    int mwResetStones = 0;   // technique-reset items held, as last reported
    int mwSureChoice = 0;    // answer sent for a pending wash: 1 save, -1 keep the old, 0 none
    std::array<json, 3> mwSlots{};
    json mwPending;  // object keyed "0".."2" while a single wash waits for save or discard
    json mwBatch;    // array while a ten-fold wash waits for a choice
    json mwRanges = json::object();
    json mwInfo;
    json mwTechniques = json::array();
    std::array<bool, 3> mwLocks{false, false, false};
    bool mwPayGold = false;
    Rml::ElementDocument* lavDoc = nullptr;  // owned by the interface context
    std::function<void(const std::string&, const std::string&)> mwForward;
};

// One running effect over an actor.
struct ActorFx {
    int effectId = 0;
    double start = 0.0;  // game clock, seconds
};

struct ActorFxState {
    std::map<std::int64_t, std::vector<ActorFx>> actorFx;
    std::map<std::int64_t, double> actorFxLast;  // key: actor id * 100000 + effect id
    float hudPrevHp = -1.0f;
    float hudPrevMp = -1.0f;
};

}  // namespace qz
