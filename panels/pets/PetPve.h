#pragma once
// The carved space (key "carved-space"): a tower of floors the player climbs
// with a team of up to five pets, each with a fixed skill behaviour, and the
// engravings raised with the paper the tower pays. All data comes as pushes
// of the service; the panel only sends calls. One document; each render
// writes the whole view into "dyn".
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

class PetPve : public SysPanel {
public:
    struct LogLine {
        std::string text;
        bool ok = false;
    };
    // What a pet casts in rounds 1-24 (-1 nothing set, 1000 attack, 1001
    // defence, else one of its skills) and the target rule of each skill.
    struct PetAi {
        std::vector<std::int64_t> seq = std::vector<std::int64_t>(kRounds, -1);
        std::map<std::int64_t, std::string> targets;
    };
    struct SkillOption {
        std::int64_t id = 0;
        std::string name;
        std::string iconCode;
        int level = 1;
    };

    static constexpr int kRounds = 24;
    static constexpr int kTeamSize = 5;
    static constexpr std::size_t kLogLimit = 30;
    static constexpr std::int64_t kAttack = 1000;
    static constexpr std::int64_t kDefence = 1001;
    // A challenge whose outcome never comes stops being waited for after this.
    static constexpr double kChallengeWaitSecs = 12.0;

    PetPve();
    ~PetPve() override;

    const char* documentFile() override { return "pve.rml"; }
    float width() override { return 700; }
    float height() override { return 460; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    // The views write labels down to 9 dp: the panel grows, as far as the
    // window lets it, until those read at 9 px on a small window and 11 px
    // on any larger one.
    float panelScale() override;

    void info(const std::string& title, const std::string& text);
    void requestData();

    // ---- the pet team and each pet's behaviour ----
    void teamAction(const std::string& act, const std::string& id);
    const nlohmann::json* findPet(std::int64_t petId) const;
    nlohmann::json savedConfig() const;
    std::vector<std::int64_t> savedTeamIds() const;
    void loadTeam();
    static PetAi aiFromEntry(const nlohmann::json& entry);
    nlohmann::json cmdListFor(std::int64_t petId);
    std::vector<SkillOption> skillOptions(std::int64_t petId) const;
    std::string targetCode(std::int64_t petId, std::int64_t skillId);
    // The editor's choice 0-4 of a target code, and the fixed position 0-4.
    static std::pair<int, int> targetIndex(const std::string& code);

    // ---- the engravings ----
    void carveAction(const std::string& act, const std::string& id);
    nlohmann::json cellAt(int part, int cell) const;
    std::string masterText() const;
    static std::string fmtBonus(double value);
    static std::string statName(int attributeId);
    void sendLevelUp(double level, int part, int cell);

    // ---- the views ----
    std::string challengeView();
    std::string carveView();
    // The bonus text of one attribute in carve[key]; "0" without a number.
    std::string propValueText(const std::string& key, int attributeId) const;
    std::string teamWindow();
    std::string aiEditor();
    // The pets the team window offers: the service's eligible ids, else the
    // pets with skill lists, else the whole pet list.
    std::vector<const nlohmann::json*> eligiblePets() const;
    // The target line of a skill in the behaviour editor.
    std::string targetLabel(std::int64_t petId, std::int64_t skillId);

    nlohmann::json data = nlohmann::json::object();
    nlohmann::json carve = nlohmann::json::object();
    nlohmann::json rankList = nlohmann::json::array();
    double myRank = -1;
    bool loaded = false;
    bool rankLoaded = false;
    int tab = 0;
    int selPart = -1;
    int selCell = -1;
    nlohmann::json petSkills = nlohmann::json::object();
    nlohmann::json eligible = nlohmann::json::array();
    std::vector<LogLine> log;
    float rankScroll = 0;
    DragScroll drag;
    bool challenging = false;
    double challengeAt = 0;
    bool cfgOpen = false;
    bool aiOpen = false;
    bool cfgStale = true;
    std::array<std::int64_t, kTeamSize> teamSlots{};
    std::map<std::int64_t, PetAi> ai;
    int cfgPage = 0;
    int aiSlot = 0;
    int aiPage = 0;
    int aiFixPos = 0;
    std::int64_t aiPet = 0;
    std::int64_t aiSkill = kAttack;
    int tapSlot = -1;
    double tapAt = 0;
};

}  // namespace qz
