#pragma once
// The pet talent window (key "pet-talent"): four pages of eleven talent
// slots, upgraded one level at a time for spirit points or gold; slots 10
// and 11 of a page take talent stones dragged in from the stone bag.
#include <cstdint>
#include <string>

#include "panels/petgrowth/TalentBase.h"

namespace qz {

class PetTalent : public TalentBase {
public:
    PetTalent() = default;
    ~PetTalent() override;

    const char* documentFile() override { return "pettalent.rml"; }
    float width() override { return overview ? 765.0f : 600.0f; }
    float height() override { return 390.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // The key of slot `index` on the current page.
    std::string slotKey(int index) const;
    // The number under `table` ("tal", "inTal", "empty", "next") and `key`; 0 when absent.
    std::int64_t slotRef(const std::string& table, const std::string& key) const;
    int slotId(int index) const { return page * 10000 + index; }

    int page = 1;
    bool overview = false;
    bool goldMode = false;
    bool paired = false;

    // The tip of slot `index` of the current page: the stone set in a stone
    // slot, else the learned (or empty) level, the next one and what it takes.
    std::string talentTip(int index) const;

private:
    void upgrade(int index);
    void place();
};

// The rules the "rules" button shows, one numbered line each.
std::string petTalentRulesText();
// The gold an upgrade of `cost` spirit points takes.
double petTalentGoldCost(double cost);
// The attribute bonus, in percent, of a total stone energy.
int talentEnergyBonus(int energy);
// The name colour of a stone quality (0-4, held to the range) or of a talent page (1-4).
const char* talentColour(int index);

}  // namespace qz
