#pragma once
// The mount window (registry key "mount", document "mount.rml", 520 x 430
// dp): the owned appearances and riding, feeding growth potions, evolving
// the mount's order and the appearance shop, all read from the service's
// mount list, which the character window shares.
#include "panels/SysPanel.h"

#include <cstdint>
#include <string>

namespace qz {

// A mount number as the window writes it: a whole number within 0.005 of
// one, else two decimals (3, 2.999 -> "3", 2.5 -> "2.50").
std::string fmtStat(double x);
// The number at `index` of the array under `key`; 0 for anything else.
double jsonArrayNumAt(const nlohmann::json& object, const char* key, int index);
// "Válido até: DD/MM/AAAA HH:MM" of a Unix time in the local time zone;
// empty when the time cannot be converted.
std::string mountExpiryText(double epochSeconds);

// The name of attribute i (0 "Limite de vida" to 5 "Resist. a debuff").
const char* mountStatName(int i);
// Markup pieces of the mount window's views, in dp of its container.
std::string mountText(const std::string& text, float x, float y, float w, float h, const char* colour, float fontSize,
                      const char* align);
std::string mountButton(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                        float w, bool enabled, float h);
std::string mountLink(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                      float w);
std::string mountImage(const std::string& path, float x, float y, float w, float h);
std::string mountArea(float x, float y, float w, float h);
std::string mountXpBar(float x, float y, float w, double value, double maximum, const std::string& label);

class MountPanel : public SysPanel {
public:
    const char* documentFile() override { return "mount.rml"; }
    float width() override { return 520.0f; }
    float height() override { return 430.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    // Large enough for its smallest text to stay readable, within the screen.
    float panelScale() override;

    void alertBox(const std::string& text);
    void requestList();
    // Takes a mount list document: only an object with "skins".
    void applyMountList(const nlohmann::json& list);
    const nlohmann::json& skins() const;
    const nlohmann::json* findSkin(std::int64_t id) const;
    // The appearance to ride: the selected one when owned, else the equipped
    // one when owned, else the first owned one; stored as the selection.
    const nlohmann::json* pickRideSkin();
    bool isRiding() const;

    std::string buildInfoView();
    std::string buildGrowthView();
    std::string buildRideButtons(float rideX, float restX, float y, float w);
    std::string buildEvolutionView();
    std::string buildShopView();

    nlohmann::json data;          // the last mount list document
    int tab = 0;                  // 0 information, 1 growth, 2 evolution, 3 shop
    int shopPage = 0;             // clamped by the shop view
    std::int64_t selectedSkin = 0;
    bool loading = false;         // a list is asked for and not yet in
    double busyUntil = 0.0;       // ride and rest disabled until this game time
    double expShownUntil = 0.0;   // the feeding result line shows until then
    double refreshAt = 0.0;       // one more rebuild at this game time; 0 none
    std::string expText;
    bool expCrit = false;
};

}  // namespace qz
