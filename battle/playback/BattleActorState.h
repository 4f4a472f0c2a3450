#pragma once
// How the combatant at one battle position is animated: its motion and since
// when, facing, slide, hop, pulse, flashes, glow, fades, knock-out, failed
// flight, shown bars and the body frame drawn last with that frame's anchors.
#include <string>
#include <vector>

namespace qz {

// The image keys of one sheet of body frames, kept between frames so that
// the sprite chooser builds them only when the sheet changes (another
// resource, motion, facing or colour), never once per frame.
struct BattleFrameKeys {
    int source = -1;            // which kind of sheet built them; -1 none yet
    std::string stem;           // resource or fashion code
    std::string motion;
    int facing = -1;
    std::string suffix;         // colour suffix
    std::vector<std::string> keys;
};

struct BattleActorState {
    int motion = 0;            // 0 idle, 1 run, 2 attack, 3 hurt, 4 defend, 5 death, 6 skill
    int facingOverride = -1;   // facing 0..7 asked with the motion; -1 the side's default
    int slideMode = 0;         // 1 smoothstep, anything else ease-out cubic
    double motionStart = 0.0;
    float slideFromX = 0.0f, slideFromY = 0.0f;  // percent of the window
    float slideToX = 0.0f, slideToY = 0.0f;
    double slideStart = 0.0;
    double slideDuration = 0.0;  // 0: no slide running
    double pulseStart = -1.0;    // scale pulse; -1 none
    double hitFlashEnd = 0.0;
    double runBackAt = 0.0;      // a run falls back to idle then; 0 none
    double glowStart = -1.0;     // target glow; -1 none
    double glowEnd = 0.0;
    double defendAt = -1.0;      // a delayed defend starts then; -1 none
    double stepOutStart = -1.0;  // hop; -1 none
    double stepOutTime = 0.0;
    double stepBackTime = 0.0;
    float hopX = 0.0f, hopY = 0.0f;
    double fadeBase = -1.0;  // knock-out fade-out reference; -1 none
    double fadeWait = 0.0;
    bool dead = false;
    double fleeTimer = -1.0;  // start of the current phase of a failed flight
    int fleePhase = 0;
    float fleeDirX = 0.0f, fleeDirY = 0.0f;
    float opacity = 1.0f;
    float fadeFrom = 1.0f, fadeTo = 1.0f;
    double fadeStart = -1.0;
    double fadeDuration = 0.0;
    std::string npcPrefetchKey;
    double castStart = -1.0;  // motion start of a held fairy cast; -1 none
    double castHold = 0.0;
    float barHp = -1.0f, barMp = -1.0f, barSp = -1.0f;  // shown fills; -1 until first set
    double barTime = 0.0;
    std::string framePath;
    std::string motionName;
    int facing = 5;
    float midX = 100.0f;   // frame pixels
    float footY = 150.0f;
    float pivotY = 162.0f;
    bool fashionDrawn = false;
    // The scene's own drawing marks: an attack frame is showing (the weapon
    // point is published) and the signed horizontal scale while turning.
    bool attackFrame = false;
    float turnFactor = 1.0f;
    // The chooser's keys: the sheet asked for and the idle sheet it falls back to.
    BattleFrameKeys bodyKeys, idleKeys;
};

}  // namespace qz
