#pragma once
// The trials tower: five floors with the stars earned on each, the chosen
// floor's description and first-victory rewards, the challenge button, the
// weekly reward table and the rules. Everything it shows comes from the
// replies of the "trials..." calls; it handles no pushes and keeps no
// clock. Created once by the registry and kept for the run. Main thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// A labelled button: active ones carry the action ("btn hit"), inactive
// ones none ("btn off"); the text is escaped, the line height is h - 3.
std::string trialsButton(float x, float y, float w, float h, const std::string& text, bool active,
                         const std::string& act, float fontSize);
// The stars a floor's best score earns: 3 above 65, 2 above 50, 1 above 1.
int trialsStars(int score);
// The floor an id names: its leading decimal integer (0 when it has none),
// kept within 1..5.
int trialsFloorOfId(const std::string& id);

inline constexpr int kTrialsFloors = 5;
struct TrialsFloorPlace {
    float x, y;
};
// Where each floor's picture lies in the panel (dp).
inline constexpr TrialsFloorPlace kTrialsFloorPlaces[kTrialsFloors] = {
    {25, 80}, {207, 127}, {41, 184}, {209, 239}, {25, 285}};
extern const char* const kTrialsFloorTexts[kTrialsFloors];
extern const char* const kTrialsRuleLines[4];

class TrialsPanel : public SysPanel {
public:
    TrialsPanel() = default;
    ~TrialsPanel() override;

    const char* documentFile() override { return "trials.rml"; }
    float width() override { return 620.0f; }
    float height() override { return 420.0f; }
    // Large enough that the weekly table's 9.5 dp note stays legible.
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    bool wheelScroll() override { return false; }

    // A copy of floor k's entry (1-based), or an empty object when there is none.
    nlohmann::json floorEntry(int k) const;
    std::string rewardSlot(float x, float y, const nlohmann::json& item, bool tip);
    std::string mainView();
    std::string weeklyView();
    std::string rulesView();

    nlohmann::json data = nlohmann::json::object();
    int selectedFloor = 1;
    bool weeklyShown = false;
    bool rulesShown = false;
};

}  // namespace qz
