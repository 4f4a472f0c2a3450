#pragma once
// The automatic battle: the settings of the current character (kept in a
// file of the cache directory and on the game service), the mode switch and
// its turn allowance.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace qz {

struct AutoBattleState {
    // Settings of the character autoBattleSettingsChar; null until loaded.
    nlohmann::json autoBattleSettings;
    // The copy the game service keeps, as the map entry carried it; null when none.
    nlohmann::json autoBattleServerCopy;
    // The map entry carried the character's interface data.
    bool autoBattleServerSeen = false;
    // The server copy was merged since the last map entry; only then are
    // settings sent to the service.
    bool autoBattleMerged = false;
    bool autoBattleOn = false;
    int autoTurnsLeft = 150;
    // -1 forces a reload (every map entry sets it).
    std::int64_t autoBattleSettingsChar = -1;
    // Game clock of the last automatic command of the per-frame step.
    double autoBattleLastStep = 0.0;
    // The automatic-combat settings window must redraw (a pet switch changed
    // the per-pet values under it).
    bool combatWindowDirty = false;
    // The "on" class last put on the HUD's automatic-battle button: -1
    // unknown, so the first frame always writes it.
    int hudBadgeApplied = -1;
};

}  // namespace qz
