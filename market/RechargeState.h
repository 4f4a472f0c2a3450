#pragma once
// The recharge window: points to exchange for gold, the ladder of reward
// tiers and what the player typed.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct RechargeState {
    Rml::ElementDocument* rechargeWindow = nullptr;  // loaded by the first open, kept
    bool rechargeOpen = false;
    bool rechargeDirty = false;
    // An exchange or claim waits for its result; further ones are refused.
    bool rechargeBusy = false;
    // Points to exchange: [0] for gold coins, [1] for gold paper.
    std::int64_t rechargeAmounts[2] = {0, 0};
    // The last "getRechargePoints" result that held "points"; null before.
    nlohmann::json rechargeData;
};

}  // namespace qz
