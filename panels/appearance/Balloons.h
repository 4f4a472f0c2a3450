#pragma once
// The dialog balloons (registry key "dialog-balloons", document
// "balloons.rml", 560 x 410 dp): the style of the speech balloons over the
// character when it talks. The panel previews the selected balloon, lists
// the service's catalogue as cards in a grid that scrolls by dragging, and
// asks the service to buy or equip one.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// A theme id as balloons compare them: lower case, "_" as "-", "wood" for none.
std::string balloonThemeId(const std::string& theme);

class Balloons : public SysPanel {
public:
    ~Balloons() override;
    const char* documentFile() override { return "balloons.rml"; }
    float width() override { return 560.0f; }
    float height() override { return 410.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;

    nlohmann::json catalog = nlohmann::json::object();
    std::string selectedTheme;  // the balloon selected and previewed
    float scroll = 0.0f;        // the card grid's scroll in dp
    bool dragging = false;      // the press fell inside the card area
    bool dragMoved = false;     // the current or last drag moved more than 6 dp
    float pressY = 0.0f;
    float scrollAtPress = 0.0f;

private:
    const nlohmann::json* findBalloon(const std::string& theme) const;
    void applyCatalog(const nlohmann::json& payload);
};

}  // namespace qz
