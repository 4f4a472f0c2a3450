#pragma once
// The harvest panel ("harvest"): harvesting at an NPC takes time; the
// service announces it with "onHarvestStart" and the client runs the
// countdown, checks that the player stays put and the NPC stays in the
// scene, tells the service "clickNpc" when the time is up and closes 4 s
// later. The close button (or walking away) gives up with "harvestCancel".
#include <cstdint>
#include <optional>
#include <string>

#include "panels/SysPanel.h"
#include "panels/farm/GatherBar.h"

namespace qz {

class Harvest : public SysPanel {
public:
    const char* documentFile() override { return "harvest.rml"; }
    float width() override { return GatherBar::kWidth; }
    float height() override { return GatherBar::kHeight; }
    bool autoEnlarge() override { return false; }
    void event(const std::string& name, const nlohmann::json& payload) override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;

    void updateView(double f);
    // Ends the harvest; a running one is given up with "harvestCancel" when
    // notify is set. A completed harvest is never given up: it closes.
    void cancel(const std::optional<std::string>& message, bool notify);

    std::int64_t npcId = 0;
    double startClock = 0.0;
    double duration = 10.0;
    double doneClock = 0.0;
    double lastView = -1.0;
    std::string name;
    float startX = 0.0f, startY = 0.0f;
    bool done = false;
    std::string iconPath;

private:
    double clock() const;
};

}  // namespace qz
