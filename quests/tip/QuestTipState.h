#pragma once
// The quest tip popup of the HUD's quest guide.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct QuestTipState {
    Rml::ElementDocument* questTipDoc = nullptr;  // "tipquest.rml", loaded on first use and kept
    std::map<std::string, nlohmann::json> questTipItemTips;  // data-tip key -> reward item
    nlohmann::json questTipQuest;  // copy of the quest shown
    double questTipOpenedAt = 0.0;  // game clock at the opening
    double questTipTimeLeft = 0.0;  // "lastTime" at the opening; 0 or less: no countdown
    // The countdown value written last; every tip of the game shares it, so a
    // new tip whose count lands on the same second is not written again.
    std::int64_t questTipLastShown = -1;
};

}  // namespace qz
