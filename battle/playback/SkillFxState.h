#pragma once
// What the scripted skill effects and the frame-sequence effect queues keep between frames.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// One running scripted skill effect. The family picks the drawing routine;
// `duration` is the base time unit the drawer scales its phases by.
struct SkillFx {
    int family = 0;            // 0..19
    int caster = 0;            // combatant id of the acting combatant
    std::vector<int> targets;  // never empty
    double start = 0.0;        // game clock when started
    double duration = 0.0;     // seconds
    bool impactDone = false;   // drawer progress: the impact bursts were spawned
    bool launched = false;     // drawer progress: the launch debris was spawned
    bool flag = false;         // family 4: the attack was blocked; family 19: the effect failed
    int extra = 0;             // per-family count or bits, set right after the start
};

// A timed aura on one combatant: 1 an enemy hit by angel faith, 2 an ally
// helped by it, 3 an ally helped with fire.
struct AuraMark {
    int kind = 0;
    double from = 0.0, to = 0.0;  // game clock
};

// A frame-sequence effect standing on a combatant.
struct SheetFx {
    int position = 0;
    int effectId = 0;
    int mode = 0;            // 0 plain, 1 critical variant, 2 shield block, 3 defence
    double start = 0.0;      // game clock
    double delay = 0.0;      // seconds before frame 1 shows
    bool fromSkill = false;  // queued as a skill effect rather than as a buff, heal or hit
};

// A projectile flying from one combatant to another.
struct ProjectileFx {
    int from = 0, to = 0;
    int effectId = 0;
    double start = 0.0;  // game clock when the flight begins
};

// A full-screen effect.
struct ScreenFx {
    int effectId = 0;
    double start = 0.0;
};

// An element bullet: a coloured glow travelling from one combatant to another.
struct BulletTrail {
    int from = 0, to = 0;
    int element = 0;  // 1..6
    double start = 0.0;
};

// The visible area of an effect's frames, in source pixels.
struct SkillFxBox {
    int sourceWidth = 0, sourceHeight = 0;
    float centreX = 0.0f, centreY = 0.0f;
    float bottom = 0.0f;
};

struct SkillFxState {
    // ---- scripted skill effects ----
    static constexpr std::size_t kMaxRunning = 6;
    std::vector<SkillFx> running;      // oldest first
    std::map<int, AuraMark> auraMarks;  // combatant id -> mark
    // Screenshots asked by QZ_WK_SHOT: (game clock, file path), taken by the
    // effect drawer. The counter lives for the whole run (at most 12 shots).
    std::vector<std::pair<double, std::string>> wkShots;
    int wkShotCount = 0;

    // ---- frame-sequence effect queues (creation order) ----
    static constexpr std::size_t kMaxStanding = 24;
    std::vector<SheetFx> standing;
    std::vector<ProjectileFx> projectiles;
    std::vector<ScreenFx> screens;
    std::vector<BulletTrail> bulletTrails;  // appended by the round step player

    // ---- frames requested and measured (whole run) ----
    std::set<int> requestedEffects;
    std::map<int, SkillFxBox> frameBoxes;
    // The widest drawn width logged per effect by QZ_FX_LOG.
    std::map<int, float> loggedWidths;
};

}  // namespace qz
