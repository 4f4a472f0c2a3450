#pragma once
// Frame-sequence skill effects: the frame paths, the effect table (frames and
// play time), the tables mapping skill ids to effects, the frame clock, and
// the small lookups the round step player and the effect queues share.
#include <span>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// One effect: its frame count, the play time of all frames at speed factor
// 1, the first frame shown and the wait before it.
struct SkillFxInfo {
    int effectId = 0;
    int frames = 0;
    int durationMs = 0;
    int firstFrame = 1;
    int delayMs = 0;
};

// How a projectile effect flies: drawn size at scale 1 (battle units), turn,
// the size factor at the start and the end of the flight, and its time.
struct ProjectileFxInfo {
    int effectId = 0;
    float width = 0.0f, height = 0.0f;
    float angle = 0.0f;  // degrees
    float scaleFrom = 1.0f, scaleTo = 1.0f;
    int flightMs = 0;
};

// Where a standing effect sits on a combatant, per effect, mode (0 plain,
// 1 critical, 2 shield block, 3 defence) and combatant kind (typeTwo 1: a
// player character).
struct SkillFxAnchor {
    int effectId = 0;
    int mode = 0;
    int typeTwo = 0;
    int footAnchor = 0;
    float x = 0.0f, y = 0.0f;
    float scale = 0.0f;
    int additive = 0;
    int mirrored = 0;
};

// Defaults of an effect missing from the effect table.
inline constexpr int kSkillFxDefaultFrames = 15;
inline constexpr int kSkillFxDefaultMs = 560;
inline constexpr int kSkillFxDefaultFirst = 3;

using SkillEffectPair = std::pair<int, int>;  // (skill id, effect id)

// The sorted tables (binary-searched) and the anchor table (searched in order).
extern const std::span<const SkillFxInfo> kSkillFxInfo;           // 90 rows by effect id
extern const std::span<const SkillEffectPair> kSkillFxBySkill;    // 837 pairs by skill id
extern const std::span<const SkillEffectPair> kScreenFxBySkill;   // 100 pairs
extern const std::span<const SkillEffectPair> kCastFxBySkill;     // 20 pairs
extern const std::span<const SkillEffectPair> kCritFxBySkill;     // 10 pairs
extern const std::span<const int> kBuffFxIds;                     // 23 effect ids
extern const std::span<const int> kRangedCastSkills;              // 10 skill ids
extern const std::span<const ProjectileFxInfo> kProjectileFx;     // 11 rows
extern const std::span<const SkillFxAnchor> kSkillFxAnchors;      // 433 rows

// "/skill-effect/<id>_f<frame>.png" (frames count from 1).
std::string skillFxFramePath(int effectId, int frame);

// The effect's row, or null.
const SkillFxInfo* findSkillFxInfo(int effectId);
// The projectile row of an effect, or null.
const ProjectileFxInfo* findProjectileFxInfo(int effectId);
// The frame to show after `elapsed` seconds at speed factor `speed`: 0 before
// the start, -1 once finished; `everyOther` shows every other frame counted
// from the first (the low effect level).
int skillFxFrame(int effectId, double elapsed, double speed, bool everyOther);
// When the effect's last frame shows, in seconds.
double skillFxHitTime(int effectId, double speed);
// Flight time of a projectile effect in milliseconds (520 when not listed).
int projectileFxTime(int effectId);
// The effect of a skill in the skill-to-effect table, 0 when none.
int skillSheetFx(int skillId);
// The full-screen effect of a skill, 0 when none.
int skillScreenFx(int skillId);
bool hasSkillSheetFx(int skillId);
int skillCastFx(int skillId);
int skillCritFx(int skillId);
bool isRangedCastSkill(int skillId);
bool isBuffFxId(int effectId);
// The skill id of a step's "sSObj": "skillId", else "sid", else "baseSkillId", else 0.
int stepSkillId(const nlohmann::json& values);
// 0xRRGGBB colour of an element kind (1..6; others a pale gold).
int fxKindColor(int kind);

}  // namespace qz
