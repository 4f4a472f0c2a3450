// The achievement catalogue shared by every achievements panel and the chat.
#include "panels/records/Achievements.h"

#include "panels/PanelText.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace qz {

// Holds the achievement list, its version and the player whose achievements are to be shown next,
// as globals that several panels share. readAchieveCatalogue replaces the list in one go, and
// achievementTipMarkup looks records up in it by id. setAchievementsTarget must run before the
// achievements panel opens, since opening takes the target and resets its id to 0.
std::vector<AchieveRecord> achieveCatalogue;
std::string achieveCatalogueVersion;
std::int64_t pendingAchieveTargetId = 0;
std::string pendingAchieveTargetName;

namespace {

// Title colours by the records' colour index.
constexpr const char* kAchieveColours[] = {"#ffffff", "#3dff5c", "#6fd3ff", "#ff7cff", "#ff9a3c"};

// A missing field reads as 0, and a number too large for int is clamped to the range.
int intField(const nlohmann::json& object, const char* key) { return clampToInt<int>(jsonNumOr(object, key, 0.0)); }

}  // namespace

// Input that is not an array leaves the catalogue empty instead of keeping the previous one.
void readAchieveCatalogue(const nlohmann::json& list) {
    std::vector<AchieveRecord> records;
    if (list.is_array()) {
        records.reserve(list.size());
        for (const nlohmann::json& item : list) {
            if (!item.is_object()) continue;
            AchieveRecord r;
            r.id = clampToInt<std::int64_t>(jsonNumOr(item, "id", 0.0));
            // Kinds are kept in 1 to 6 because the panel uses kind - 1 as an array index; a
            // missing kind becomes 1.
            r.kind = std::clamp(intField(item, "kind"), 1, 6);
            r.type = intField(item, "type");
            r.award = intField(item, "award");
            r.color = std::clamp(intField(item, "color"), 0, 4);
            r.show = intField(item, "show");
            r.name = jsonStr(item, "name");
            r.desc = jsonStr(item, "desc");
            r.detail = jsonStr(item, "detail");
            r.isAward = intField(item, "isAward");
            r.prize = jsonStr(item, "prize");
            if (auto reqs = item.find("reqs"); reqs != item.end() && reqs->is_array())
                for (const nlohmann::json& q : *reqs) {
                    if (!q.is_object()) continue;
                    r.reqs.push_back({clampToInt<std::int64_t>(jsonNumOr(q, "id", 0.0)), jsonStr(q, "name"),
                                      jsonNumOr(q, "num", 0.0)});
                }
            records.push_back(std::move(r));
        }
    }
    // The swap comes after all parsing. Pointers to records of the previous list must not be used
    // after it.
    achieveCatalogue = std::move(records);
}

// Returns an empty string when no record has the id, which includes the time before a catalogue
// has arrived.
std::string achievementTipMarkup(std::int64_t achievementId) {
    for (const AchieveRecord& r : achieveCatalogue) {
        if (r.id != achievementId) continue;
        return std::string("<div class=\"th\" style=\"color: ") + kAchieveColours[std::clamp(r.color, 0, 4)] + ";\">" +
               escapeRml(r.name) +
               "<div class=\"ln\" style=\"font-size: 10dp; color: #a0b9e6;\">Conquista \u00b7 " +
               std::to_string(r.award) + " pontos</div></div><div class=\"ln\">" + escapeRml(r.desc) + "</div>";
    }
    return {};
}

// With the list empty, the panel's next request sends an empty version.
void clearAchievePanelGlobals() {
    achieveCatalogue.clear();
    achieveCatalogueVersion.clear();
    pendingAchieveTargetId = 0;
    pendingAchieveTargetName.clear();
}

void setAchievementsTarget(std::int64_t playerId, const std::string& name) {
    pendingAchieveTargetId = playerId;
    pendingAchieveTargetName = name;
}

}  // namespace qz
