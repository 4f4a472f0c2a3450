#pragma once
// What the battle code keeps between frames: whether a battle runs, its
// combatants, the hotbar, the automatic battle settings, the skill and buff
// definitions and the player's buffs.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/GpuTexture.h"
#include "game/SceneTypes.h"

namespace qz {

// One skill definition as the service sends it.
struct SkillDef {
    std::string iconCode, name, description;
    int level = 0, kind = 0, type = 0, targetType = 0, targetNum = 1, areaAttack = -1;
    double useMp = 0.0, useSp = 0.0;
};
// The texts of one buff definition.
struct BuffDef {
    std::string iconCode, name, description;
};
// One buff of the player's buff list (the world buffs of the HUD).
struct PlayerBuff {
    std::string iconCode, name, description;
    std::string emblemRml;  // markup of a guild emblem drawn in the icon, or empty
    bool removable = false, permanent = false, negative = false;
    int battles = 0;
    double endTime = 0.0;
};

struct BattleState {
    bool battleActive = false;
    bool battleFinished = false;
    // Combatants by battle position with their battle data, and the flag a
    // battle reporting state 5 sets (the music reads both).
    std::map<int, nlohmann::json> battleCombatants;
    bool battleBusyFlag = false;
    bool petCommandTurn = false;
    bool pkOpen = false;
    std::vector<HotbarSlot> hotbar = std::vector<HotbarSlot>(30);
    bool hotbarDirty = false;
    bool skillsDirty = false;
    nlohmann::json autoBattleConfig;  // null when none
    std::map<std::int64_t, SkillDef> skillTable;
    std::map<std::int64_t, BuffDef> buffInfo;
    std::map<std::int64_t, PlayerBuff> playerBuffs;
    // Fairy frames the current and the next cast need: path -> keep-until
    // (game clock). They count as in use when the skill atlas is trimmed.
    std::map<std::string, double> pinnedFrames;
    // The generated effect strip (ten 64 x 64 cells) and the 128 x 128 radial fade.
    GpuTexture fxStrip;
    GpuTexture fxFade;
};

}  // namespace qz
