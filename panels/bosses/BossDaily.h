#pragma once
// The daily boss bestiary: eight bosses a page, each an animated figure with
// its name, a challenge button showing the challenges left and, where the
// service allows it, a quick finish that spends a combat coupon; a filter
// column, a header with the challenges left today and drop tips on hover.
// The panel keeps only the last data document it adopted and derives the
// page from it. Created once by the registry and kept for the run. Main
// thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"
#include "panels/bosses/BossFigures.h"

namespace qz {

// One button image with four looks: 1 normal, 2 hovered, 3 pressed, 4 off
// ("web/bdf-" + name + state + ".png"); its element is "sk_" + id and a
// hover area whose "data-hv" is the id lights it.
struct BossStateIcon {
    std::string id;
    std::string name;
    bool enabled = false;
};

// One filter row: its label and the inclusive level range it keeps (rows 0
// and 1 keep by their own rules).
struct BossFilterRow {
    const char* label;
    double lowest, highest;
};
inline constexpr int kBossFilterRows = 9;
extern const BossFilterRow bossFilterRows[kBossFilterRows];
// The drop tip texts by index (lines joined by "\n", later lines indented).
extern const char* const bossDropTipTexts[kBossFilterRows];
// Boss id -> drop tip index; ids not listed have no tip.
const std::unordered_map<int, int>& bossDropTips();
// Whether the challenge label of a boss can read "Recompensa".
bool isRewardLabelBoss(int bossId);

// The first member found: for each object in turn, for each key in turn,
// a member present and not null gives jsonNumOr of it; else the default.
double firstNumber(std::initializer_list<const nlohmann::json*> objects, std::initializer_list<const char*> keys,
                   double fallback);
// The level a boss entry counts as ("originalLevel", "requiredLevel", "level").
double bossLevel(const nlohmann::json& entry);
// A transparent click area that also names the icon it lights (hv) and the
// tip it shows; act, hv and tip go in unchanged, the id escaped.
std::string hoverHitButton(float x, float y, float w, float h, const std::string& act, const std::string& id,
                           const std::string& hv, const std::string& tip);

// The scale a boss window of w x h dp is shown at on a screen of that size
// (dp): large enough that its smallest generated text (8.5 dp) reaches the
// documents' 11 dp floor, never larger than the screen holds, never smaller
// than the base rule, whose enlarging stops short of the HUD's side column
// when one is given (the readable scale goes over it: legibility wins).
float readableBossPanelScale(float w, float h, float screenWidthDp, float screenHeightDp, bool autoEnlarge,
                             const HudColumnDp* column = nullptr);
// The bestiary's (660 x 500 dp).
float bossDailyPanelScale(float screenWidthDp, float screenHeightDp, const HudColumnDp* column = nullptr);

class BossDaily : public SysPanel {
public:
    BossDaily() = default;
    ~BossDaily() override;

    const char* documentFile() override { return "bossdaily.rml"; }
    float width() override { return 660.0f; }
    float height() override { return 500.0f; }
    float panelScale() override;
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void requestData();
    // A non-empty object replaces the data and marks the panel for a
    // rebuild; anything else changes nothing.
    void adoptData(const nlohmann::json& payload);
    nlohmann::json config() const;
    // The bosses with a positive id, normalised ("id", "usedTimes",
    // "leftTimes" set), ordered by id.
    std::vector<nlohmann::json> bossEntries() const;
    std::vector<nlohmann::json> filterEntries(const std::vector<nlohmann::json>& entries) const;
    // The positions in `entries` of the entries that pass the filter.
    std::vector<std::size_t> filterIndices(const std::vector<nlohmann::json>& entries) const;
    std::string stateIcon(const std::string& id, const std::string& name, bool enabled, float x, float y, float w,
                          float h);

    struct DayCounters {
        double total = 20, used = 0, left = 20;
    };
    DayCounters dayCounters() const;

    nlohmann::json data = nlohmann::json::object();
    int filter = 0;
    int page = 0;
    bool challengePending = false;
    BossFigureSlots figureSlots;
    std::vector<BossStateIcon> stateIcons;
    std::unordered_map<std::string, int> iconStates;
    std::string shownTip;
    bool pointerHeld = false;
    BossFigureFrames figureFrames;
    double lastFigureStep = 0.0;
    // The figure elements whose top the step has set since the last rebuild.
    BossFigureTops figureTopsSet{};

private:
    const nlohmann::json& configView(nlohmann::json& scratch) const;
    void rebuild();
    void hoverUpdate();
};

}  // namespace qz
