#pragma once
// The knock-out skins (registry key "ko-skins", document "koskins.rml",
// 560 x 522 dp): the themed finish the battle shows over a defeated side.
// The panel lists the service's catalogue as cards, previews the selected
// skin with a looping animation and asks the service to buy or equip one;
// the battle draws the equipped skin itself.
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class KoSkins : public SysPanel {
public:
    ~KoSkins() override;
    const char* documentFile() override { return "koskins.rml"; }
    float width() override { return 560.0f; }
    float height() override { return 522.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The first listed skin with that theme id; null when there is none.
    const nlohmann::json* findSkin(const std::string& theme) const;
    // Takes a catalogue (a reply or a push) whole, with the built-in skins it lacks.
    void applyCatalog(const nlohmann::json& value);
    // Moves the preview's elements to the current moment of its loop.
    void animatePreview();

    nlohmann::json catalog = nlohmann::json::object();
    std::string selectedTheme;  // the skin previewed and highlighted
    std::string shownTheme;     // the theme whose fixed preview settings are applied
    double selectTime = 0.0;    // game seconds when the preview loop last restarted

private:
    double clock() const;
};

// The fixed look of a theme's preview.
struct KoThemeVisual {
    const char* key;
    float artAspect;  // height / width of the theme's art
    const char* koColor;
    const char* koOutline;
    const char* shadowColor;
    const char* tintColor;
    const char* sparkColorA;
    const char* sparkColorB;
    bool hideKo;
};

// The theme's record; the "classic" one for an unknown theme.
const KoThemeVisual& koThemeVisual(const std::string& theme);

}  // namespace qz
