#pragma once
// What the battle document's frame step keeps between frames: the markup
// and values last written into each block (a block is written only when its
// new content differs), the banners' knock-out state, the speed panel, the
// top buff strip's badge boxes, and the revive popup's test hook.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleUi.h"
#include "battle/BuffBadges.h"

namespace qz {

struct BattleUiState {
    // Markup last written per block (the names, floats and top-buff blocks
    // keep theirs with the battle members, which the battle reset clears).
    std::string bubblesRml, iconsRml, swapGridRml, petMagicRml, watchBarRml, buffTipRml;
    // Small caches: the automatic battle badge (on flag and turns; -1
    // unknown) and the speed numbers.
    int badgeOn = -1;
    int badgeTurns = -1;
    int speedShown = -1;
    int speedOpenShown = -1;
    // The speed panel: open, and when it was last opened or moved (game clock).
    bool speedPanelOpen = false;
    double speedTouchedAt = 0.0;
    // Banners: the skin whose colours the knock-out banner carries, whether
    // the current knock-out has shaken the screen, the skill name shown.
    std::string koSkinCache;
    bool koShakeFired = false;
    std::string skillNameShown;
    // The top buff strip's badges as last built, and the element chains
    // active on combatants by position (kept by the round playback).
    std::vector<BuffRect> buffRects;
    std::map<int, ChainEntry> elementChains;
    // The next firing of the revive popup's test hook (0 when not armed).
    double reviveDoAt = 0.0;

    // ---- bui: kept here until the battle drawing and the round playback land ----
    // The name-label markup the battle drawing builds each frame, the screen
    // shake strength (0..1), and the skill-name flash (text, start time).
    std::string battleNamesRml;
    float shakeStrength = 0.0f;
    std::string skillNameText;
    double skillNameAt = -10.0;
};

}  // namespace qz
