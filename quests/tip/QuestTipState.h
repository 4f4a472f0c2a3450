#pragma once
// The quest tip popup of the HUD's quest guide.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct QuestTipState {
    Rml::ElementDocument* questTipDoc = nullptr;
    std::map<std::string, nlohmann::json> questTipItemTips;  // data-tip key -> reward item
    // The quest whose tip was asked for last, and where (pixels).
    nlohmann::json questTipQuest;
    float questTipX = 0.0f, questTipY = 0.0f;
};

}  // namespace qz
