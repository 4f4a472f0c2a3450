#pragma once
// The daily nature-power star game: lit stars of a constellation are picked
// one at a time into a short queue, and when the queue's tail spells one of
// the day's hidden combinations the service awards a combo of points. The
// service keeps every rule; the panel shows the document it is sent, sends
// its four calls and animates the pick and combo pushes in an effect layer
// redrawn every frame.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/DragScroll.h"
#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

class NaturePower : public SysPanel {
public:
    // Design units of the game screen to dp: dp = offset + kUnit * units.
    static constexpr float kUnit = 0.7979339f;
    static constexpr float kOffsetX = 20.2f;
    static constexpr float kOffsetY = 35.0f;
    // How long the animations of a combo and of a plain pick run (s of game clock).
    static constexpr double kComboSeconds = 1.09;
    static constexpr double kBurstSeconds = 1.1;
    static constexpr double kPickSeconds = 0.32;

    NaturePower() = default;
    ~NaturePower() override;

    const char* documentFile() override { return "naturepower.rml"; }
    float width() override { return 620.0f; }
    float height() override { return 410.0f; }
    // Its smallest text is 9.5 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 9.5f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    void requestData();
    // Takes a document that holds "elements" or "flag"; anything else is ignored.
    void storeData(const nlohmann::json& doc);
    // The result of a pick ("onPickStar"): a plain pick's pop-in or a combo.
    void pickResult(const nlohmann::json& payload);

    // The markup of "dyn" for the kept document (renews elementList,
    // starsNow and nearCount, and clamps the selection and the records' scroll).
    std::string buildView();
    // The markup of "q" at game-clock time `now`.
    std::string effectsMarkup(double now);
    // Sets the effect layer's markup into "q" (nothing without one).
    void renderEffects();

    // The icon of the element with that id in the list ("rcSel" when
    // selectedLook, else "rc"); empty without a match.
    static std::string elementIcon(const nlohmann::json& list, std::int32_t id, bool selectedLook);
    // The longest n such that the queue's last n ids equal the last n of ids.
    static int suffixMatch(const std::vector<std::int32_t>& queue, const std::vector<std::int32_t>& ids);
    // Lines a record of that text takes in the records list (at least one).
    static int lineCount(const std::string& text);
    static std::string designBox(float x, float y, float w, float h);
    static std::string designHitButton(float x, float y, float w, float h, const std::string& act,
                                       const std::string& id);
    static std::string counterButton(float x, const std::string& label, int count, int free, int cost, bool enabled,
                                     const std::string& act);
    static std::string rulesText();

    nlohmann::json data = nlohmann::json::object();
    std::int32_t selectedStar = 0;
    nlohmann::json elementList = nlohmann::json::array();
    std::vector<std::int32_t> starsNow;
    std::int32_t nearCount = 0;
    double pickTime = -10.0;
    std::int32_t pickSlot = -1;
    double fakeComboAge = -1.0;
    std::vector<std::int32_t> comboSlots;
    std::int32_t comboQueueLen = 0;
    double comboStart = -10.0;
    double comboAward = 0.0;
    double comboMult = 1.0;
    std::int32_t comboSize = 0;
    float recordScroll = 0.0f;
    DragScroll recordDrag;

private:
    double clock() const;
};

}  // namespace qz
