#pragma once
// The world boss event: the Hydra in its own map. Server pushes open the
// window, keep the shared health bar, the damage rankings, the incentive,
// the knock-out countdown and the result with its award; the player's
// clicks become the event's calls. Nothing is asked when the window opens.
// Created once (by the systems hub or its first push) and kept for the run.
// Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The attack bonus after the next incentive step and the chance of the next
// silver step, in percent, by the level bought so far (0-4).
inline constexpr int kWbStrongAttack[5] = {20, 40, 60, 80, 100};
inline constexpr int kWbStrongChance[5] = {100, 85, 65, 45, 25};

// A push argument as a number: numbers as they are, booleans 0 or 1, a
// string's leading decimal number (the default when none can be read or it
// is out of range), anything else the default.
double wbArgNumber(const nlohmann::json& value, double fallback);
// A score's share of the boss health: "<0,001%" below a thousandth, else
// three decimals with a comma ("12,346%").
std::string wbDamageShareText(double score, double maxHp);

class WorldBoss : public SysPanel {
public:
    WorldBoss() = default;
    ~WorldBoss() override;

    const char* documentFile() override { return "worldboss.rml"; }
    float width() override { return 300.0f; }
    float height() override { return 372.0f; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool wheelScroll() override { return false; }
    bool staysOpen() override { return true; }
    bool autoEnlarge() override { return false; }
    float panelScale() override;

    // Waiting for the battle view: the event runs, the view is not ready and
    // no result is shown.
    bool waiting() const;
    void refreshLive();
    // The markup of the view the state calls for ("" while waiting).
    std::string buildBody();

    double hp = 0;
    double maxHp = 1;
    double endTime = 0;
    double myDamage = 0;
    int onlineCount = 0;
    int strongLevel = 0;
    bool autoBattle = false;
    bool minimized = false;
    bool viewReady = false;
    bool started = false;
    bool entered = false;
    nlohmann::json globalRank = nlohmann::json::array();
    nlohmann::json classRank = nlohmann::json::array();
    int myRank = -1;
    int myClassRank = -1;
    double reviveAt = 0;
    nlohmann::json result;
    int rankTab = 0;
    double lastTick = -1;
    std::string bodyCache;

private:
    std::int64_t ownId() const;
    double now() const;
    void applyRanks(const nlohmann::json& g, const nlohmann::json& c, const nlohmann::json& d);
    void strong(const std::string& id);
    std::string rankRows() const;
    std::string awardIcons(const nlohmann::json& award, float y);
};

}  // namespace qz
