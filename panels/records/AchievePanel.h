#pragma once
// The achievements panel: the player's own achievements by category, with
// completion dates, requirement progress, points and rewards to claim, or,
// read-only, another player's beside the player's own state.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panels/SysPanel.h"
#include "panels/records/Achievements.h"

namespace qz {

struct AchieveReqProgress {
    double done = 0.0;
    double progress = 0.0;
};

// A completion time in ms counts as done only above this.
inline constexpr double kAchieveDoneFloor = 999999.0;

// Whether the map holds the id with a completion time above the floor.
bool achieveDoneIn(const std::map<std::int64_t, double>& doneMap, std::int64_t id);
// When the achievement was done (milliseconds), 0 when it is not in the map.
double achieveDoneAt(const std::map<std::int64_t, double>& doneMap, std::int64_t id);
// "%04d.%02d.%02d" of a completion time in ms (local calendar); empty at
// or below the floor, or when the date cannot be formed.
std::string achieveDate(double millis);
// The chat token of an achievement: "[ach:ID:COLOUR:NAME]", the name
// without "#", "[" and "]".
std::string achieveLinkToken(const AchieveRecord& record);

class AchievePanel : public SysPanel {
public:
    const char* documentFile() override { return "achieve.rml"; }
    float width() override { return targetId > 0 ? 614.0f : 539.0f; }
    float height() override { return 440.0f; }
    float panelScale() override;
    void opened() override;
    void preload() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void requestAchievements();
    bool isDone(std::int64_t id) const;
    // 0..3: higher ranks list first (done by the viewed and the own player).
    int listRank(const AchieveRecord& record) const;
    // The rows of the list view, in list order.
    std::vector<const AchieveRecord*> listRows() const;
    // The viewed player's done records, latest first, equal times by id.
    std::vector<const AchieveRecord*> recentRows() const;
    // The height of a card, expanded or not.
    static float cardHeight(const AchieveRecord& record, bool expanded);

    std::string markup();
    std::string tabsMarkup();
    std::string overviewMarkup();
    std::string listMarkup();
    float cardMarkup(std::string& out, const AchieveRecord& record, float x, float y, bool expanded);

    std::map<std::int64_t, double> ownDone;
    std::map<std::int64_t, int> awardLog;
    std::map<std::int64_t, AchieveReqProgress> reqProgress;
    int ownPoints = 0;
    int category = 0;
    int typeFilter = 0;
    int expandedKind = 0;
    int page = 0;
    std::int64_t selectedCard = 0;
    float scroll = 0.0f;
    float dragStartY = 0.0f;
    float dragStartScroll = 0.0f;
    float contentHeight = 0.0f;
    bool dragging = false;
    bool moved = false;
    bool loaded = false;
    std::string errorText;
    std::int64_t targetId = 0;
    std::string targetName;
    std::map<std::int64_t, double> targetDone;
    int targetPoints = 0;
    bool targetLoaded = false;

private:
    void setReqProgress(std::int64_t reqId, const nlohmann::json& value);
    float maxScroll() const;
    float tabY = 39.0f;
    void tabRow(std::string& out, bool sub, const std::string& label, bool selected, const char* act,
                const std::string& id);
};

}  // namespace qz
