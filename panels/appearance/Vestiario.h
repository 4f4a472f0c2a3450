#pragma once
// The skin wardrobe (registry key "vestiario", document "vestiario.rml",
// 760 x 520 dp): the looks of the character's weapons and the pet's skins,
// their mastery stars and the x2 blessing. Every rule lives on the service:
// the panel shows the document it pushes, sends the player's choices and
// repeats a gold payment once the account's gold lock is lifted.
#include "panels/SysPanel.h"

#include <string>

namespace qz {

class Vestiario : public SysPanel {
public:
    const char* documentFile() override { return "vestiario.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 520.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    void petAction(const std::string& act, const std::string& id);
    // Takes a wardrobe document: only an object with "weapons".
    void applyData(const nlohmann::json& document);
    nlohmann::json weaponList() const;
    nlohmann::json petSkinList() const;
    // The entries of the selections; null when none matches.
    const nlohmann::json* selectedWeapon() const;
    const nlohmann::json* selectedPetSkin() const;
    // Whole seconds of blessing left by the game clock, never below 0.
    int buffSecondsLeft() const;

    // Markup of the view, in dp of the panel.
    std::string renderPetView();
    void appendBuffBox(std::string& out, float x0, float y0, int seconds);
    static std::string textButton(float x, float y, float w, const char* cls, const std::string& label,
                                  const std::string& act);
    // Five stars of `size` dp from (x, y), the first `filled` lit.
    static std::string starRow(float x, float y, double filled, float size);
    // A percentage with at most two decimals and a decimal comma ("1,25%").
    static std::string percentText(double value);
    // "3h 5min" below a day, "2d 5h" from a day on.
    static std::string durationText(long long seconds);

    nlohmann::json data = nlohmann::json::object();
    int payMethod = 1;  // 1 gold paper, 2 gold
    int selectedTid = 0;
    int mode = 1;       // 1 character weapons, 2 pet skins
    int selectedGid = 0;
    double dataTime = 0.0;
    int shownBuffLeft = -1;
    std::string pendingMethod;  // a gold call to repeat once the gold lock is lifted
    nlohmann::json pendingArgs;
    bool passwordSent = false;  // this panel's own "unlockMoney" is on its way

private:
    void stepSelection(const nlohmann::json& list, const char* idKey, int& selection, bool next);
    void sendRemembered(const std::string& method, nlohmann::json args);
    void askPassword();
    double clock() const;
};

}  // namespace qz
