#pragma once
// The fairy war panel: the battle sprites and the war sprites the service
// keeps for the player, one page each, the sprite shown in detail, and the
// upgrades bought with the page's currency or with gold. The service owns
// the data; the panel keeps the last document it was sent.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// The first of the keys present (and not null) in the object, read as a
// number; the fallback when none is, or the value is not an object.
double firstNumber(const nlohmann::json& value, std::initializer_list<const char*> keys, double fallback);
// A sprite entry's slot number ("slot", "claIndex", "_claIndex").
int spriteSlot(const nlohmann::json& entry, int fallback);
// The name shown for a sprite: its own, or its slot's for a placeholder.
std::string spriteName(const nlohmann::json& entry, int slot);
// The "+" text of a buff value by its type (rates, percentages, integers).
std::string buffValueText(int type, double value);
// The sum of the values of the given buff types in a buff list (an object
// of type -> value, or an array of records).
double buffSum(const nlohmann::json& buffs, const std::vector<int>& types);

class EWar : public SysPanel {
public:
    EWar();
    ~EWar() override;

    const char* documentFile() override { return "ewar.rml"; }
    float width() override { return 594.0f; }
    float height() override { return 410.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void requestData();
    std::vector<nlohmann::json> spriteList(bool war) const;
    nlohmann::json selectedSprite(const std::vector<nlohmann::json>& list);
    void adoptData(const nlohmann::json& value);
    // The whole view as render sets it into "dyn".
    std::string markup();
    std::string costMarkup(float x, float y, float w, double cost, double owned) const;

    nlohmann::json data = nlohmann::json::object();
    bool warMode = false;
    int selectedSlot = 1;
};

}  // namespace qz
