#pragma once
// The quest manager: the system panel "quests" in which the player reviews
// the accepted and the available quests away from any NPC, and the stages of
// the current quest lines. Its lists arrive as the pushes
// "onManuallyShowQuestPanel" and "onQuestGuideSync", which reach the panel
// open or closed; from it the player travels to a quest's NPC, gives up or
// hands in a quest, refreshes the lists and shows or hides the HUD's quest
// guide. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// Display title: the "name" without its leading bracket tags and spaces;
// "Missão #<qid>" when nothing is left.
std::string questTitle(const nlohmann::json& quest);
// The bracketed type tag ("[diário]" for a daily activity), or empty text.
std::string questTypeTag(const nlohmann::json& quest);
// State classes: new (1, 102), ready (3, 104), locked (101).
bool isNewQuest(const nlohmann::json& quest);
bool isReadyQuest(const nlohmann::json& quest);
bool isLockedQuest(const nlohmann::json& quest);
// The experience and money rewards, 0 when none.
double questRewardExp(const nlohmann::json& quest);
double questRewardGold(const nlohmann::json& quest);
// Icon URL of a reward item: "iconUrl", else the hued "iconPath", else the
// hued asset path of "iconCode".
std::string rewardIconUrl(const nlohmann::json& item);
// Estimated width of a tab label in dp: 6.3 per character plus 25.
float tabLabelWidth(const std::string& text);

class Quests : public SysPanel {
public:
    // One requirement row of a quest's detail.
    struct QuestRequirement {
        std::string name;
        double done = 0.0;
        double needed = 0.0;
        std::int64_t mobId = 0;  // monster whose card a click opens; 0 none
        int kind = 0;
    };
    // One row of the stages tab; the pointers stay valid until the rows are
    // built again (the stage inside `data`, the quest inside `stageQuests`).
    struct StageRow {
        const nlohmann::json* stage = nullptr;
        bool running = false;
        const nlohmann::json* quest = nullptr;
    };

    Quests();
    ~Quests() override;

    const char* documentFile() override { return "quests.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool wheelScroll() override { return false; }

    // --- data (QuestManager.cpp) ---------------------------------------------
    void storeQuestData(const nlohmann::json& args);
    std::vector<nlohmann::json> collectQuests(const char* key) const;
    std::vector<nlohmann::json> tabQuests() const;
    static const nlohmann::json* findQuest(const std::vector<nlohmann::json>& list, std::int64_t id);

    // --- travel (QuestTravel.cpp) ----------------------------------------------
    void goNpc(const nlohmann::json& quest, bool finish);
    std::string mapName(int mapId);
    std::string npcLine(const std::string& label, const std::string& npcName, int mapId, const char* side);

    // --- list and detail (QuestManagerView.cpp) --------------------------------
    void renderList();
    void setRmlCached(const char* id, std::string& cache, const std::string& markup, bool keepScroll);
    static std::vector<QuestRequirement> requirements(const nlohmann::json& quest);

    // --- stages tab (QuestStages.cpp) ------------------------------------------
    std::vector<StageRow> stageRows();
    void renderStages();
    void stageAction(const std::string& act);

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;                  // 0 accepted, 1 available, 2 stages
    int openGroup = -1;           // expanded quest type; -1 none
    std::int64_t selectedId = 0;  // qid on tabs 0 and 1, stage id on tab 2
    std::string tabsCache;
    std::string listCache;
    std::string detailCache;
    std::string buttonsKey;
    std::string rewardsCache;
    std::int64_t detailShownId = -1;
    int detailScrollReset = 0;
    bool mapNamesKnown = false;
    // The accepted quests behind the last stage rows.
    std::vector<nlohmann::json> stageQuests;
};

}  // namespace qz
