#pragma once
// The battle pass: a season-long track kept by the game service. The panel
// keeps the service's pass document as it arrives, shows the header with the
// premium offer, the rewards track (one column per tier, the free reward
// above and the premium one below) or the mission list of one group, claims
// finished missions and buys the premium pass after the gold question.
// Both views scroll by dragging; the track also eases five tiers a page.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/SysPanel.h"

namespace qz {

// The built-in reward of a tier on one track, for tiers the service leaves
// without a reward of their own.
nlohmann::json defaultPassReward(int tier, bool premium);

// A text label of the pass: the escaped text in its box (unscaled dp).
std::string passLabel(const std::string& text, float x, float y, float w, float h, float size, const char* colour,
                      const char* align);

class BattlePass : public SysPanel {
public:
    static constexpr float kColumnWidth = 106.0f;  // dp per tier column
    static constexpr float kTrackVisible = 634.0f;
    static constexpr float kRowHeight = 70.0f;  // dp per mission row
    static constexpr float kListVisible = 222.0f;
    // The most tiers the track shows, whatever the season claims.
    static constexpr int kTierCap = 1000;

    BattlePass() = default;
    ~BattlePass() override;

    const char* documentFile() override { return "battlepass.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void opened() override;
    // Every open writes the whole view from the kept pass document.
    bool reloadsDocument() override { return true; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // Takes a pass document (or ignores what is not one).
    void applyData(const nlohmann::json& value);

    int maxTier() const;
    float maxTrackScroll() const;
    float maxListScroll() const;
    nlohmann::json tabMissions() const;
    int currentTier() const;
    bool premiumOwned() const;

    // Reward resolution, shared by the track and the legendary strip.
    static nlohmann::json tierReward(const nlohmann::json& entry, bool premium, int tier);
    nlohmann::json premiumRewardAt(int tier) const;
    static std::string rewardIcon(const nlohmann::json& reward);
    static nlohmann::json rewardTipItem(const nlohmann::json& reward);
    std::string rewardCard(const nlohmann::json& reward, float x, float y, bool locked, bool claimed, bool current);

    // The markup the dirty rebuild writes.
    std::string trackMarkup();
    std::string headerMarkup();
    std::string missionRows() const;
    // The first tier from the current one whose premium reward is
    // legendary; 0 for none.
    int nextLegendaryTier() const;
    // The per-frame call-to-action animation at game clock `t` seconds.
    void animate(double t);

    nlohmann::json data = nlohmann::json::object();
    int view = 0;
    int tab = 0;
    float trackScroll = 0.0f;
    float listScroll = 0.0f;
    float trackScrollTarget = -1.0f;
    bool dragTrack = false;
    bool dragList = false;
    DragScroll drag;
    bool trackPositioned = false;

private:
    void requestPanel();
    void buyPremium();
    void rebuild();
    // The array position of the first "tiers" entry of each tier number,
    // refreshed with every accepted document.
    std::map<int, std::size_t> firstEntryOfTier;
    // The position of the last entry of each tier number (the first tier
    // numbers missing count their position), the one the track shows.
    std::map<int, std::size_t> trackEntryOfTier;
    // nextLegendaryTier() of the kept document: it changes only with the
    // document, and a season of many tiers must not be searched every frame
    // the track moves.
    int legendaryTier = 0;
};

}  // namespace qz
