#pragma once
// The auxiliary bag's members: the last accepted "getTBag" document, the
// screen beside the bag window (side, tab, pages; its open flag and hover
// are bag members, cleared with the bag's selection) and the request pacing
// of its change calls.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

struct AuxBagState {
    nlohmann::json tempBagDoc;  // null until the first accepted reply
    bool auxDirty = true;
    bool auxLoaded = false;
    bool auxFlipped = false;
    int tempListPage = 0;
    int bagListPage = 0;
    int chosenSupport = 0;
    int auxTab = 0;
    bool auxHeartSide = false;
    float auxScale = 0.0f;
    double tempBagPollAt = 0.0;
    double tempRpcBlockedUntil = 0.0;
    std::int64_t pendingExpansionBag = 0;
    std::vector<std::int64_t> expansionChoices;
    std::string auxSignature;
};

}  // namespace qz
