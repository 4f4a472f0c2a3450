#pragma once
// The obsidian figures: twenty small graphs of points on a board picture,
// lit one by one from the free first point along their neighbours, paid in
// obsidian (figures 1 to 10) or its essence (11 to 20), or in gold when the
// player lacks it. The service keeps the progress; the built-in tables give
// each figure's prices, neighbours and drawing. Main thread only.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// The built-in tables, parsed once on first use (safe against concurrent
// first calls): the figures "1".."20" with their points, prices, neighbours
// and currency; by shape "1".."10", the points' board positions, the
// triangle areas and the lines between neighbours.
const nlohmann::json& obsidianFigures();
const nlohmann::json& obsidianPointXy();
const nlohmann::json& obsidianAreas();
const nlohmann::json& obsidianLines();
// The JSON text of table 1 to 4 in that order ("null" for any other number).
const char* obsidianTableText(int table);

// A JSON value as an int: numeric text through the text-to-integer rule,
// numbers truncated toward zero (held to the int range), anything else 0.
int jsonToInt(const nlohmann::json& value);

class Obsidian : public SysPanel {
public:
    Obsidian() = default;
    ~Obsidian() override;

    const char* documentFile() override { return "obsidian.rml"; }
    float width() override { return 596.0f; }
    float height() override { return 414.0f; }
    // Its smallest text is 9.54 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 9.54f); }
    void opened() override;
    // Every open writes the whole view from the kept data.
    bool reloadsDocument() override { return true; }
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void requestPanelData();
    void pay(int point);
    void mergeReply(const nlohmann::json& reply);
    nlohmann::json panelData() const;
    int lastActFigure() const;
    std::set<int> litPoints(int figure) const;
    // Lit, or the free starting point (price 0) of the figure.
    bool pointOpen(int figure, const nlohmann::json& id) const;
    // Writes the glows' opacity for the game time; no rebuild.
    void pulse(double clock);

    nlohmann::json data = nlohmann::json::object();
    nlohmann::json props = nlohmann::json::object();
    int figure = 0;
    int pendingPoint = 0;
    int glowCount = 0;
};

}  // namespace qz
