#pragma once
// The player information window: one player's identity lines, equipped
// items in two tabs, fashion set bonuses and live figure, and the social
// actions on that player. Its data is one document request per opening.
#include <cstdint>
#include <string>

#include "panels/SysPanel.h"

namespace qz {

struct Actor;

class PInfo : public SysPanel {
public:
    const char* documentFile() override { return "pinfo.rml"; }
    float width() override { return 440.1f; }
    float height() override { return 614.3f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    bool hasDrawOver() override;
    void drawOver(float x, float y, float scale) override;
    float panelScale() override;

    // The name the actions use: the reply's identity name, else the opener's.
    std::string targetName() const;
    // The equipped item at a slot position, or null.
    const nlohmann::json* equippedAt(int position) const;
    // The inspected player in the current scene, or null.
    const Actor* sceneActor() const;
    std::string markup();
    std::string equipCard(int position, float x, float y);
    // The quantity dialog's answer: sends the flowers or eggs.
    void sendPopNum(int count, int sign, const std::string& name);

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;
    int popCount = 0;
    int popSign = 0;
    std::string weaponLook;
    bool hasLook = false;
};

// The window's scale for a window of that size in dp.
float playerInfoScale(float screenWidthDp, float screenHeightDp);
// The set bonus lines: title, then Vida, Ataque Físico and Ataque Mágico.
std::string setBonusText(const std::string& title, int vida, int fisico, int magico);
// The weapon look of a profile's "info": the first of "weaponResCode" and
// "primaryWeaponResCode" longer than 3 characters that begins with "2070"
// and not with "2070390"; empty when none.
std::string chooseWeaponLook(const nlohmann::json& info);

}  // namespace qz
