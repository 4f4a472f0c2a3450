// The quest guide: the signature of the quest items the bag holds, which
// tells whether the guide needs the service again, and its view.
#include "game/Game.h"
#include "hud/HudState.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "inventory/InventoryJson.h"
#include "util/Json.h"

namespace qz {

using namespace inventory_json;

// For every item requirement of the accepted quests, the item id and how
// many of it the bag holds: "id:count;" in quest and requirement order.
std::string Game::collectRewardItems() const {
    if (!hud->questGuide.is_array() && !hud->questGuide.is_object()) return {};
    auto countOf = [this](std::int64_t id, std::int64_t type) {
        std::int64_t count = 0;
        if (!inventory.is_object()) return count;
        for (const char* listName : {"items", "questItems", "petItems"}) {
            auto list = inventory.find(listName);
            if (list == inventory.end() || !list->is_array()) continue;
            for (const json& entry : *list) {
                if (!entry.is_object() || jsonId(entry, "templateId") != id) continue;
                if (jsonInt64(entry, "templateType", 28, kJsonDecimalText) != type) continue;
                // A stack is an int count: summed over a bag it cannot overflow.
                const int stack = jsonInt(
                    entry, "stackNum",
                    jsonInt(entry, "count", jsonInt(entry, "num", 1, kJsonDecimalText), kJsonDecimalText),
                    kJsonDecimalText);
                count += std::max(1, stack);
            }
        }
        return count;
    };
    std::string out;
    for (const json& quest : hud->questGuide) {
        if (!quest.is_object()) continue;
        auto progress = quest.find("requirementProgress");
        if (progress == quest.end() || !(progress->is_object() || progress->is_array())) continue;
        for (const json& req : *progress) {
            if (!req.is_object() || !req.contains("kind")) continue;
            const json& kind = req["kind"];
            const bool itemKind = (kind.is_number() && kind.get<double>() == 1.0) ||
                                  (kind.is_string() && std::atof(kind.get_ref<const std::string&>().c_str()) == 1.0);
            if (!itemKind) continue;
            const std::int64_t id = jsonId(req, "itemId");
            const std::int64_t type = jsonInt(req, "type", 0, kJsonDecimalText) == 19 ? 18 : 28;
            out += std::to_string(id) + ":" + std::to_string(countOf(id, type)) + ";";
        }
    }
    return out;
}

void Game::renderQuestGuide() {
    // The quest guide view belongs to the HUD; it reads questGuide itself.
}

}  // namespace qz
