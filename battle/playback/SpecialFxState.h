#pragma once
// What the fairy magic, the skill-effect atlas pins and the special pet's attacks keep between frames.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/playback/FairyMagic.h"
#include "battle/playback/PetAttackFx.h"

namespace qz {

struct SpecialFxState {
    // ---- fairy casts (per battle) ----
    std::vector<ElfFx> elfFx;  // bursts and impacts, at most kElfFxLimit
    std::vector<ElfBolt> elfBolts;

    // ---- the special pet's attacks (per battle, emptied by clearBattleFx) ----
    std::vector<PetFx> petFx;  // in creation order
    int petAttacker = -1;      // the pet whose attack is being played
    bool petContact = false;
    std::vector<int> petVictims;
    double petDetectedAt = 0.0;
    std::set<int> petMelee;  // special pets that made a plain attack this battle
    // Set once the pet's motions and attack frames were queued; kept for the run.
    bool petPrefetched = false;

    // ---- combatant sprites ----
    // Position -> the URL of the last weapon frame that was ready there; kept
    // for the run so a weapon keeps showing while its next frame loads.
    std::map<int, std::string> battleWeaponUrls;
};

}  // namespace qz
