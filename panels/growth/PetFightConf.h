#pragma once
// The pet team of the training rooms' fights (key "hmt-conf"): up to five of
// the player's pets in five formation slots, each with a round-by-round plan
// of the skill it casts and the target each skill aims at. The service keeps
// the configuration; the panel edits a copy and saves it whole.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// One pet's plan: the command of each of 24 rounds (-1 nothing set, 1000 the
// plain attack, else a skill id) and the target code of each skill (1 when
// absent: random; 2 highest attack; 3 lowest life; 4 fastest; 50 to 54 a
// fixed position).
struct PetAi {
    std::vector<std::int64_t> castOrder = std::vector<std::int64_t>(24, -1);
    std::map<std::int64_t, int> targets;
};

// One choice of the plan editor's skill list.
struct SkillEntry {
    std::int64_t id = 0;
    std::string name;
    std::string iconCode;
    int level = 1;
};

// The fixed rules text of the configuration window.
const std::string& petFightRules();
// The label index (0 to 4) of a target code.
int targetLabelIndex(int code);

class HmtConf : public SysPanel {
public:
    HmtConf() = default;
    ~HmtConf() override;

    const char* documentFile() override { return "hmtconf.rml"; }
    float width() override { return 550; }
    float height() override { return 420; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // The pet of the document's "pets" with that id, or null.
    const nlohmann::json* findPet(std::int64_t petId) const;
    // The fixed "Ataque" and "Defesa", then the pet's skills of the document.
    std::vector<SkillEntry> petSkills(std::int64_t petId) const;
    int targetOf(std::int64_t petId, std::int64_t skillId);
    const std::vector<std::int64_t>& castOrderOf(std::int64_t petId);
    // The plan as the service stores it: one command per round up to the last one set.
    nlohmann::json buildCmdList(std::int64_t petId);
    std::string mainView();
    std::string aiView();

    nlohmann::json data = nlohmann::json::object();
    bool loaded = false;
    bool aiOpen = false;
    std::array<std::int64_t, 5> slots{};  // slot k is battle position k + 5
    std::map<std::int64_t, PetAi> ai;
    std::int64_t selectedPet = 0;
    std::int64_t editPet = 0;
    std::int64_t selectedSkill = 1000;
    int petPage = 0;
    int skillPage = 0;
    int editSlot = 0;
    int fixedIndex = 0;
    int lastSlotClick = -1;
    double lastSlotClickTime = 0.0;
    float rulesScroll = 0.0f;
    float pressY = 0.0f;
    float scrollAtPress = 0.0f;
    bool dragging = false;

private:
    void alert(const std::string& text);
    void applyConf(const nlohmann::json& payload);
    void placePet(int slot);
    void selectSkill(std::int64_t skillId);
    void save();
    void slotClick(int slot);
    void configureSlot(int slot);
    PetAi& record(std::int64_t petId) { return ai[petId]; }
};

}  // namespace qz
