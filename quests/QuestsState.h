#pragma once
// What the NPC and quest subsystem keeps between frames: the NPC dialog, the
// quest tip, and the first-seen numbering of quests for the guide's order.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "quests/QuestOrder.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

struct QuestsState {
    using json = nlohmann::json;

    bool npcDialogShown = false;
    bool npcDialogDirty = false;
    std::int64_t npcDialogNpcId = 0;
    // The last click on an NPC: the NPC whose answer is awaited (0 when the
    // click opened a window of the client's own), when it was made, and
    // whether a window already answered it (then no fallback service opens).
    std::int64_t npcClickId = 0;
    double npcClickTime = 0.0;
    bool npcClickAnswered = false;
    Rml::ElementDocument* npcDoc = nullptr;
    std::map<std::string, json> npcTips;  // data-tip key -> item
    Rml::ElementDocument* questTipDoc = nullptr;
    std::map<std::string, json> questTipTips;
    QuestSeenOrder questSeenOrder;
    std::int64_t questSeenCounter = 0;
    // The quest whose tip was asked for last, and where (pixels).
    json questTipQuest;
    float questTipX = 0.0f, questTipY = 0.0f;
};

}  // namespace qz
