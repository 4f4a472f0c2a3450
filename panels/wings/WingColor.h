#pragma once
// The wing colour panel: the two colour effects the service offers for the
// player's wing, previewed side by side on the player's own figure, each
// with a button that confirms it.
#include <memory>
#include <string>

#include "panels/SysPanel.h"

namespace qz {

class WingColor : public SysPanel {
public:
    WingColor();
    ~WingColor() override;
    static std::shared_ptr<SysPanel> makePanel();

    const char* documentFile() override { return "wingcolor.rml"; }
    float width() override { return 325.0f; }
    float height() override { return 280.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool hasDrawOver() override { return true; }
    void drawOver(float x, float y, float scale) override;

    // The wing look of an offered effect; empty for none.
    std::string optionRes(int index) const;
    std::string buildMarkup() const;

    nlohmann::json options = nlohmann::json::array();
    int facing = 0;

private:
    void closePanel();
};

}  // namespace qz
