#pragma once
// The achievement catalogue as the game service last sent it, the other
// player whose achievements the next opening of the "achievements" panel
// shows, and the achievement tooltip of chat links. They outlive every panel
// object and are forgotten when the world is left. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

struct AchieveReq {
    std::int64_t id = 0;
    std::string name;
    double num = 0.0;  // the count needed; 0 or less: no progress bar
};

struct AchieveRecord {
    std::int64_t id = 0;
    int kind = 1;     // 1 "Pessoal", 2 "Pet", 3 "Social", 4 "PVP", 5 "PVE", 6 "Vida"
    int type = 0;
    int award = 0;    // achievement points
    int color = 0;    // 0..4
    int show = 0;     // 1 requirement grid, 2 progress bars, else none
    int isAward = 0;  // 0 no reward; 1 claimed once; above 1 claimable again
    std::string name;
    std::string desc;
    std::string detail;
    std::string prize;
    std::vector<AchieveReq> reqs;
};

extern std::vector<AchieveRecord> achieveCatalogue;
extern std::string achieveCatalogueVersion;
extern std::int64_t pendingAchieveTargetId;  // 0: the player's own achievements
extern std::string pendingAchieveTargetName;

// Replaces the catalogue with the object elements of a "list" array, in order.
void readAchieveCatalogue(const nlohmann::json& list);
// The tooltip markup of the first record with that id; empty when none.
std::string achievementTipMarkup(std::int64_t achievementId);
// Forgets the catalogue, its version and the pending target.
void clearAchievePanelGlobals();
// The player whose achievements the "achievements" panel shows when next opened.
void setAchievementsTarget(std::int64_t playerId, const std::string& name);

}  // namespace qz
