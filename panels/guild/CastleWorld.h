#pragma once
// The castle war's world view (key "castle-war-world", also opened as
// "robbery"): the map of the 39 areas with the player's team's holdings, the
// area lists, the map modes and the attack counters. Picking an area opens
// its castle map.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/guild/CastleWar.h"

namespace qz {

inline constexpr int kCastleAreaCount = 39;

class CastleWorld : public CastleBase {
public:
    const char* documentFile() override { return "castleworld.rml"; }
    float width() override { return kCastleRefWidth; }
    float height() override { return kCastleRefHeight; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void openArea(int area);
    // The markup of the map layer ("world") and of the side panel.
    std::string worldMarkup();
    std::string sideMarkup();

    int tab = 0;           // 0 every area, 1 the team's, 2 the player's own castles
    int mode = 0;          // 0 none, 1 live bosses, 2 attackable, 3 held by the team
    int selectedArea = 0;  // the area under a held pointer
    double lastRefresh = 0.0;
};

// ---- readers of the whole war's state (the "totalState" document) ----
bool worldStateReady(const nlohmann::json& total);
const nlohmann::json& totalStateMember(const nlohmann::json& total, const char* name);
int myTeam(const nlohmann::json& total);
int areaOwner(const nlohmann::json& total, int area);
int areaOwnCount(const nlohmann::json& total, int area, int team);
std::string areaName(const nlohmann::json& total, int area);
bool areaAttackable(const nlohmann::json& total, int area);
bool areaBossAlive(const nlohmann::json& total, int area);
std::string teamLabel(int team);
// The area 1..39 under a point of the map (map dp, origin at its top-left);
// 0 outside the map or where no area lies.
int areaAtMapPoint(float dx, float dy);
// The marker box (x, y, w, h) of an area: kind 0 outline, 1 highlight, 2
// boss, 3 attackable, 4 own team.
const float* areaMarkerBox(int area, int kind);
// The player's own castles per area (index 1..39) counted from "my".
void countOwnCastles(const nlohmann::json& total, int counts[kCastleAreaCount + 1]);

}  // namespace qz
