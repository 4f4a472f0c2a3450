#pragma once
// What the battle code keeps between frames. `BattleState` is the picture of
// the current battle that is replaced as one unit whenever a battle starts or
// closes; `BattleMembers` (the game's `battle`) holds it together with the
// view, command, choice and pointer members that are reset one by one, and
// the data that outlives battles: the hotbar, the skill and buff definitions
// and the player's buffs.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/GpuTexture.h"
#include "battle/BattleScene.h"
#include "battle/BattleUiState.h"
#include "battle/ReviveState.h"
#include "battle/WorldBattleCalls.h"
#include "battle/AutoBattleState.h"
#include "battle/fx/FxElementsState.h"
#include "battle/fx/FxFamilyState.h"
#include "battle/fx/OverlayState.h"
#include "battle/playback/PlaybackState.h"
#include "battle/playback/SkillFxState.h"
#include "battle/playback/SpecialFxState.h"
#include "battle/ui/CombatWindowsState.h"
#include "battle/ui/SkillsState.h"
#include "game/SceneTypes.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

// One record of the skill table: one level of a skill (every level has its
// own skill id). `useMp` and `useSp` between 0 and 1 exclusive are fractions
// of the maximum, 1 or more absolute amounts, 0 or less free.
struct SkillInfo {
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

// Battle positions: 0..9 the opposing side, 10..19 the player's side. Each
// side has an owner row (first five) and a pet row (next five); a pet stands
// five places above its owner.
inline constexpr int kBattlePositions = 20;
inline constexpr int kOwnPosition = 10;
inline constexpr int kOwnPetPosition = 15;
// Combatant types the battle code tells apart.
inline constexpr int kCombatantPlayer = 2;
inline constexpr int kCombatantPet = 39;

// One fighter of the current battle. Its position is its identity; its stage
// slot is where it stands, which a row swap can change.
struct Combatant {
    int position = 0;
    int stageSlot = 0;
    int type = 0;
    int classId = 0;
    int gender = 0;
    int bossFlag = 0;
    int quality = -1;
    int catchable = -1;  // 0: cannot be captured; anything else allows it
    int pvpFoe = 0;
    std::int64_t id = 0;
    std::int64_t cid = 0;
    std::int64_t c = -1;  // name colour (low 24 bits) when 0 or more
    int colorCode = 0;
    int brightCode = 0;
    float scale = 1.0f;  // 0.5..2
    std::string name;
    std::string resCode;
    std::string iconCode;
    std::string koTheme;
    int level = 0;
    double hp = 1.0;
    double hpMax = 1.0;  // never below 1
    double mp = 0.0;
    double mpMax = 0.0;
    double sp = 0.0;
    double spMax = 0.0;
    bool dead = false;
    bool vanished = false;  // no longer on the field
    bool isPet = false;
    bool bossFormation = false;
    bool buffsPending = false;  // pendingBuffs waits for the round to finish playing
    int frontLine = -1;         // 1 on a player: it stands in the pet row, its pet in the owner row
    nlohmann::json buffs;
    nlohmann::json petSkills;  // at most 8 entries
    nlohmann::json pendingBuffs;

    // Where it stands: the stage slot when that lies on the same side as the
    // position, else the position.
    int slot() const;
};

// The battle record, replaced as one unit by Game::resetBattle.
struct BattleState {
    bool inBattle = false;
    bool battleEnded = false;
    bool cmdReady = false;
    bool spectating = false;
    int battleResult = 0;
    int battlePhase = 1;  // 5 while a battle runs
    int battleTurn = 0;
    int actorMask = -1;  // -1 or the bit of value 2: the own pet acts too
    int battleSeq = 0;   // play lists received in this battle
    std::string battleId;
    double playListAt = 0.0;
    nlohmann::json playList;
    std::map<int, Combatant> combatants;
    int spectatorCount = 0;
    std::int64_t spectatorTargetCid = 0;
    nlohmann::json spectatorPlayers;
    bool replaying = false;
    std::int64_t replayId = 0;
    int replayRound = 0;
    int replayRounds = 0;
    std::string replaySide;
    std::string replaySideAName;
    std::string replaySideBName;
    // What the battle scene keeps between frames (shake, punch, labels, the
    // playback's per-position actor state and the published points).
    BattleScene scene;
};

// The hit box of one drawn combatant, in dp.
struct BattleHitBox {
    int position = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Everything the game keeps for battles (`game.battle`). The BattleState
// base is the per-battle record; the members below it are reset one by one
// where the battle reset says so.
struct BattleMembers : BattleState, ReviveState {
    // ---- view ----
    Rml::ElementDocument* battleDoc = nullptr;
    bool battleOpen = false;  // the battle screen is up
    // Battle screens opened and closed since the game began: what came and
    // went between two looks (a short fight inside one long frame) counts.
    int battlesOpened = 0, battlesClosed = 0;
    bool battleDirty = false;
    double startBannerUntil = 0.0;
    std::string bannerBattleId;
    double introStartAt = -2.0;  // -2: the intro has not started
    bool layoutPreviewShown = false;  // the HUD editor's preview content is set
    // Markup last written into the names, floats and top-buff blocks of the
    // battle document; the reset sets them to "\x01" so the next frame writes.
    std::string namesRmlCache;
    std::string floatsRmlCache;
    std::string topBuffsRmlCache;
    bool hotbarHiddenCache = false;  // the command bar hid the HUD hotbar
    // The buff badge row of each position as the scene last built it, with
    // what it was built from: while the buffs and the row's place stay the
    // same, the frame reuses the markup instead of formatting it again.
    struct BadgeRow {
        nlohmann::json buffs;
        float centreX = 0.0f, top = 0.0f;
        std::string markup;
    };
    std::map<int, BadgeRow> badgeRows;

    // ---- command queue ----
    bool cmdQueued = false;
    int cmdQueuedSeq = 0;
    nlohmann::json cmdQueue;  // array of command objects, or null
    double cmdSendAt = 0.0;   // 0: nothing scheduled
    bool cmdSent = false;     // "battleUpdateCmd" sent, its result not yet in
    int cmdSentSeq = 0;
    int cmdSentTurn = 0;
    bool cmdRetry = false;
    int cmdRetrySeq = -1;  // no resend scheduled for any round
    bool cmdRetryAwaitsPoll = false;  // the resend waits for a poll answered after the result
    int petSwapSeq = -1;

    // ---- turn and end ----
    std::string turnKey;
    std::string autoDefendKey;
    double turnDeadline = 0.0;
    double battleEndAt = 0.0;  // 0 while not ended
    bool playEndSent = false;
    double battleCloseAt = 0.0;

    // ---- resync ----
    bool resyncPending = false;
    double resyncAt = 0.0;
    bool resyncRepair = false;

    // ---- range rule: positions standing behind (third value of the prompt) ----
    std::vector<int> rearPositions;

    // ---- target choice ----
    int choiceMode = 0;  // 0 none, 1 attack, 2 capture, 3 skill, 4 item on an own-side target
    int choiceTarget = 0;
    int pendingTapPos = -1;
    double pendingTapAt = 0.0;
    int choiceSeq = 0;
    bool petPhase = false;
    bool petAttackArmed = true;
    nlohmann::json heldCommand;
    int targetMarkPos = -1;
    int targetMarkSeq = -1;
    std::int64_t targetMarkKey = -1;
    double targetMarkAt = 0.0;
    std::int64_t choiceSkillId = 0;
    std::int64_t choiceItemId = 0;
    int choiceSkillLevel = 0;
    bool targetsOwnSide = false;
    bool petSkillChosen = false;
    std::string choiceName;

    // ---- formation swaps ----
    bool selfRowSwapped = false;
    std::set<int> swappedColumns;  // owner-row slot, plus 100 on the player's side

    // ---- panels of the command bar ----
    bool petSwapOpen = false;
    bool petMagicOpen = false;
    int petMagicTab = 0;

    // ---- alerts ----
    std::string alertText;
    double alertUntil = 0.0;

    // ---- pointer ----
    int hoverPos = -1;
    double hoverUntil = 0.0;
    std::vector<BattleHitBox> battleHitBoxes;  // searched from the last entry
    bool targetUnderPointer = false;
    // The battle window's two press flags; the second guards the pet-level action.
    bool battlePressed = false;
    bool battlePetLevelPressed = false;
    // The last pointer point over the battle (dp) and the clock of its press.
    BattlePointer pointer;
    // The map's direct click mode: the other-player menu action the next
    // click on a player performs (0 none).
    int actorClickAction = 0;

    // ---- spectating ----
    bool watchPending = false;
    double spectatorSeenAt = 0.0;

    // ---- per-battle extras ----
    std::map<std::int64_t, std::string> battleGuildNames;
    std::string activeKoTheme;

    // ---- battle screenshot test hook (QZ_AMBIENT_SHOT_EVERY) ----
    std::string battleShotDir;
    int battleShotCount = 0;
    double battleShotArmedAt = 0.0;  // -2: armed, taken by the battle drawing

    // ---- round playback (owned by the playback; read here) ----
    bool playing = false;  // a round is installed and not all of its groups have started

    // ---- data that outlives battles ----
    std::array<HotbarEntry, 30> hotbar{};
    bool hotbarDirty = false;
    bool skillsDirty = false;
    bool pkOpen = false;
    std::map<std::int64_t, SkillInfo> skillTable;
    std::map<std::int64_t, BuffDef> buffInfo;
    std::map<std::int64_t, PlayerBuff> playerBuffs;
    // Fairy frames the current and the next cast need: path -> keep-until
    // (game clock). They count as in use when the skill atlas is trimmed.
    std::map<std::string, double> pinnedFrames;
    // The generated effect strip (ten 64 x 64 cells) and the 128 x 128 radial fade.
    GpuTexture fxStrip;
    GpuTexture fxFade;

    // ---- the battle document's interface (bui) ----
    BattleUiState ui;
    // The automatic battle (settings, mode, turn allowance).
    AutoBattleState autoBattle;

    // ---- commands and targeting ----
    std::int64_t lastSwapPetId = 0;  // the pet of the last pet switch chosen

    // ---- round playback ----
    PlaybackState playback;

    // ---- fairy magic, skill-effect atlas pins, special pet attacks ----
    SpecialFxState specialFx;

    // ---- scripted skill effects and effect queues ----
    SkillFxState skillFx;

    // ---- effect elements and shake ----
    FxElementsState fxElements;

    // ---- effect families and combatant overlays ----
    FxFamilyState fxFamily;

    // ---- battle-screen overlays, ambient, knock-out splash ----
    BattleOverlayState overlay;

    // ---- auto-combat window, player context menu, hotbar ----
    CombatWindowsState combatWindows;

    // ---- skills, skills window, skill tooltip ----
    SkillsState skills;
};

}  // namespace qz
