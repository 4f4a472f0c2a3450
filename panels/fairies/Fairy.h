#pragma once
// The fairy raising panel: the player's fairies on the left, five to a page,
// and one of six pages for the fairy picked there (overview, feeding, growth
// training, skill learning, skill sequences, looks). It sends the same fairy
// calls as the fairy list panel but keeps its own state and answers, and it
// asks for the security password when a paid training needs it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Fairy : public SysPanel {
public:
    Fairy();
    ~Fairy() override;

    const char* documentFile() override { return "fairy.rml"; }
    float width() override { return 440.0f; }
    float height() override { return 430.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& data) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // --- shared with the pages ---------------------------------------------
    // The fairy whose "id" is selectedId, or nothing.
    std::optional<nlohmann::json> selectedFairy() const;
    // The stack sizes (each at least 1) of the bag's items of that template.
    std::int64_t bagCount(std::int64_t templateId) const;
    // One {"tpl", "name", "color"} per template among the bag's items of
    // type 601..605, in bag order.
    nlohmann::json feedMaterials() const;
    // One {"tpl", "name"} per skill-book template in the bag, in bag order.
    nlohmann::json skillBooks() const;
    static std::optional<nlohmann::json> skillById(const nlohmann::json& fairy, std::int64_t skillId);

    void askPassword();
    void growAsk(int mode);

    // The whole markup of the panel as render puts it into "dyn".
    std::string markup();

    // --- state -----------------------------------------------------------------
    std::vector<nlohmann::json> fairies;
    std::int64_t selectedId = 0;
    int tab = 0;
    int listPage = 0;
    int skillPage = 0;
    std::int64_t pickedSkill = 0;
    std::int64_t skillSlots[3][5] = {};
    int selectedRow = -1;
    bool configChanged = false;
    std::int64_t configFairyId = 0;
    std::string message;
    std::vector<nlohmann::json> looks;
    std::int64_t activateGold = 188;
    int looksPage = 0;
    int growMode = -1;
    bool passwordSent = false;
    bool guardEffectView = false;
    int feedMode = 1;
    std::int64_t feedItem = 0;
    int learnPage = 0;
    std::int64_t pickedBook = 0;
    std::string growGainText;
    double growShownAt = -10.0;
    bool firstList = true;

private:
    void adoptFairyList(const nlohmann::json& data);
    void mergeFairy(const nlohmann::json& record);
    void loadSkillConfig();
    void feedFruit(const nlohmann::json& fairy, std::int64_t fruit);
    void finishUnlock(bool ok, const nlohmann::json& data);
    double clock() const;

    // The pages, appended to the frame's markup.
    std::string overviewPage(const nlohmann::json& fairy);
    std::string feedingPage(const nlohmann::json& fairy);
    std::string growthPage(const nlohmann::json& fairy);
    // The looks page (tab 2), the skill learning page (5) and the skill
    // sequence page (1).
    std::string looksPageView(const nlohmann::json& fairy);
    std::string learnPageView(const nlohmann::json& fairy);
    std::string sequencePageView(const nlohmann::json& fairy);
};

// The fruits a fairy eats for experience, small to large.
inline constexpr std::int64_t kFairyFruits[3] = {3390, 3391, 3392};
// The book that raises a fairy skill's level.
inline constexpr std::int64_t kSkillLevelBook = 3583;

}  // namespace qz
