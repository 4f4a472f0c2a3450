#pragma once
// The map panel (key "map", document "map.rml"): a world tab with a painted
// world map on two pages whose nodes transport the player, and a local tab
// with the current map, its NPC markers, the player's route and the other
// players, where a click walks the player there.
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Game;

// One node of the world map: a map id at a place of the painting's design
// space (900 x 570).
struct WorldMapNode {
    std::int32_t mapId;
    float x, y;
};

// The two pages' nodes, in table order.
const WorldMapNode* worldMapNodes(int page, std::size_t& count);
// Whether the map is one of the page-2 nodes.
bool isWorldMapPage2(int mapId);
// A design position to the panel position (dp), in single precision.
std::pair<float, float> worldNodeToPanel(float x, float y);
// The image of page-turn frame i (0..31).
std::string mapTurnFrame(int i);
// The marker image of an NPC on the local map.
std::string mapMarkerIcon(int npcType, int state);
// The tab button: an icon and a label over a click area.
std::string mapTabButton(float x, float y, const std::string& icon, const std::string& label, const std::string& act);
// The tooltip markup of a world node from the manifest's "mapsById" (any
// value; what is not of the expected shape reads as missing).
std::string worldTipMarkup(const nlohmann::json& mapsById, int mapId);

class MapPanel : public SysPanel {
public:
    MapPanel() = default;
    ~MapPanel() override;

    const char* documentFile() override { return "map.rml"; }
    float width() override { return 600; }
    float height() override { return 410; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void event(const std::string& name, const nlohmann::json& data) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // World tab (drawn painting, nodes, page turn, tooltip).
    void buildWorldBody(std::string& out);
    void buildPageTurn(std::string& out);
    void updateWorldTip();
    void animatePageTurn();
    // Local tab (picture, NPC markers; live layer of route and players).
    void buildLocalBody(std::string& out);
    std::string buildLiveLayer();
    std::pair<float, float> toLocalMap(float x, float y) const;
    void requestManifest();

    bool worldTab = false;
    bool showNpcs = true;
    bool showTransport = true;
    std::int32_t page = 1;
    double lastLiveUpdate = 0.0;
    double lastTravelTime = 0.0;
    std::int32_t lastTravelId = 0;
    float pointerX = 0.0f, pointerY = 0.0f;
    std::int64_t npcHash = -1;
    nlohmann::json mapsById = nlohmann::json::object();
    bool manifestRequested = false;
    std::int32_t tipNodeId = -1;
    std::int32_t turnFrame = 0;
    double turnStart = 0.0;
};

}  // namespace qz
