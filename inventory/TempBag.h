#pragma once
// The temporary bag panel ("tempbag", "tempbag.rml"): the inventory's list of
// items waiting one day ("tempBag"), a scrollable grid of their icons, and a
// countdown to the next expiry that reloads the inventory when it runs out.
// It only shows: no remote calls, no item actions.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The countdown line for n waiting items, the expiry taken when the list
// last changed and the seconds left now.
std::string tempBagTimerText(std::size_t count, double expiresIn, double remaining);

class TempBag : public SysPanel {
public:
    static constexpr float kGridHeight = 206.0f;

    const char* documentFile() override { return "tempbag.rml"; }
    float width() override { return 400.0f; }
    float height() override { return 344.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    // A copy of the inventory's "tempBag" array, or an empty array.
    nlohmann::json items();
    static float contentHeight(std::size_t count);
    std::string gridMarkup(const nlohmann::json& list);

    float scroll = 0.0f;
    bool dragArmed = false;
    bool dragMoved = false;
    float pressY = 0.0f;
    float scrollAtPress = 0.0f;
    std::string dataSignature;
    std::string timerText;
    double expiresIn = 0.0;
    double expiryBase = 0.0;
};

}  // namespace qz
