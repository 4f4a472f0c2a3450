#pragma once
// The gathering bar ("gather"): while the player picks herbs or fishes, the
// service announces the duration with "onGathering" and ends it with
// "quitGathering"; the bar shows a title, a hint, the progress with its
// percentage and seconds and, for herbs, an icon that fills with the bar.
// The close button tells the service the player gave up.
#include <string>

#include "panels/SysPanel.h"

namespace qz {

class GatherBar : public SysPanel {
public:
    static constexpr float kWidth = 292.0f;
    static constexpr float kHeight = 86.0f;

    GatherBar();
    ~GatherBar() override;

    const char* documentFile() override { return "harvest.rml"; }
    float width() override { return kWidth; }
    float height() override { return kHeight; }
    bool autoEnlarge() override { return false; }
    void event(const std::string& name, const nlohmann::json& payload) override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;

    void updateView(double f);
    bool isHerb() const { return kind == "herb"; }

    double startClock = 0.0;
    double duration = 5.0;
    double lastView = -1.0;
    std::string hint;
    std::string detail;
    std::string kind = "fishing";
    std::string iconPath;
    bool active = false;
    bool done = false;

private:
    double clock() const;
};

// The one live gathering bar, or null (the world hook reads it).
const GatherBar* liveGatherBar();

}  // namespace qz
