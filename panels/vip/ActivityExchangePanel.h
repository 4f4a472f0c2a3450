#pragma once
// The weekly activity exchange: orange materials from the bag are delivered
// for activity points ("ativos") within the week's allowance and paid out one
// to one as gold paper. The panel keeps a local choice of quantities per
// material and sends the whole choice in one call.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// True only when the material's "rare" is the boolean true.
bool isRareMaterial(const nlohmann::json& material);

class Exchange : public SysPanel {
public:
    const char* documentFile() override { return "exchange.rml"; }
    float width() override { return 405.5f; }
    float height() override { return 255.3f; }
    // Its smallest text is 6.69 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 6.69f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    bool isUnlocked() const;
    // Ativos (and gold paper) the chosen quantities give.
    long long selectedTotal() const;
    // The most of that material the choice may hold: what the bag has and
    // the allowance left allow, never less than what is chosen already.
    int maxQuantity(const nlohmann::json& material) const;
    std::string markup();

    nlohmann::json data = nlohmann::json::object();
    bool rareTab = false;
    std::map<int, int> selection;

private:
    void storeState(const nlohmann::json& value);
    void fill();
    void deliver();
    const nlohmann::json* materialById(int id) const;
    std::string materialRow(const nlohmann::json& material, float y);
};

}  // namespace qz
