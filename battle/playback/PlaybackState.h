#pragma once
// What the round playback keeps: the play list being played, the per-position
// draw states, the floating texts, the step timing and the markers the steps
// leave for the overlays.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/playback/BattleActorState.h"

namespace qz {

// A text rising over a combatant.
struct BattleFloatText {
    int position = 0;
    int kind = 0;     // 0 damage, 1 HP gain, 2 MP gain, 3 status or chain, 4 counter, 5 hit total, 6 shield
    int color = -1;   // 0xRRGGBB; -1 the kind's colour; kind 5: the number of hits
    bool crit = false;
    double time = 0.0;
    std::string text;
    std::string label;  // critical label, total line or shield word
};

// Consecutive hits one attacker landed on a position.
struct HitTotal {
    int attacker = -1;
    int count = 0;
    double total = 0.0;
};

// The chain label of a combatant.
struct BattleChain {
    std::string name, icon, desc;
    int element = 0;
    int stacks = 1;
    double start = 0.0, duration = 0.0;
};

// A buff icon a step scheduled: buffId above 0 one buff, 0 or less all of
// them, -2 the negative ones added.
struct PendingBuffShow {
    int pos = 0;
    double buffId = 0.0;
    double time = 0.0;
};

inline constexpr std::size_t kMaxBattleTexts = 24;

struct PlaybackState {
    // ---- per battle (cleared by Game::resetPlayback) ----
    std::map<int, BattleActorState> battleActorStates;
    std::vector<BattleFloatText> battleTexts;
    std::map<int, BattleChain> battleChains;

    // The installed round.
    nlohmann::json playList = nlohmann::json::array();
    std::uint64_t playCursor = 0;
    double nextGroupAt = 0.0;
    double roundEndAt = 0.0;

    // Hit totals of the attacker striking now.
    std::map<int, HitTotal> hitTotals;
    int hitTotalAttacker = -1;

    // The critical-hit freeze of the attacker and the one hit.
    double hitStopUntil = 0.0;
    double hitStopTick = 0.0;
    int hitStopPos[2] = {-1, -1};

    // Overlay markers: critical burst, own player hurt.
    double critOverlayTime = -10.0;
    int critOverlayPos = -1;
    bool fakeCritDrawn = false;  // the QZ_FAKE_CRIT hook's burst has drawn its lines
    double hurtTime = -10.0;
    float hurtStrength = 0.0f;
    // The game time of the last frame that drew the QZ_FAKE_HURT hook's
    // pulse at its brightest; -1 none.
    double fakeHurtPeakAt = -1.0;

    // Highlight under the acting combatant.
    int activeActorPos = -1;
    double activeActorStart = 0.0;
    double activeActorEnd = 0.0;
    // 0 nobody acted yet, 1 one combatant acted, 2 more (or a knock-out marked).
    int actorCountState = 0;
    int firstActorPos = -1;

    // One-hit knock-out marker.
    bool koFired = false;
    double koTime = -10.0;
    int koKiller = -1;
    std::map<int, int> koHitCount;
    std::map<int, int> lastAttacker;

    // The skill each combatant cast last in this round.
    std::map<int, std::int64_t> casterSkill;

    // Skill-name caption and pet speech bubble.
    std::string skillCaption;
    double skillCaptionTime = -10.0;
    int petSpeechPos = -1;
    std::string petSpeechText;
    double petSpeechTime = -10.0;

    // ---- for the whole process ----
    std::vector<PendingBuffShow> pendingBuffShows;
    std::set<int> buffSettleSet;
    int shotCount = 0;  // QZ_BATTLE_SHOTS
    double nextShotAt = 0.0;
};

}  // namespace qz
