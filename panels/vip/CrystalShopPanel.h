#pragma once
// The crystal shop of an NPC: goods bought one at a time for wisdom crystal
// stones. The service sends the whole catalogue (tabs, goods with price and
// position, the player's balance and a few texts); the panel shows one tab
// as pages of six cards and sends a purchase after a question.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// A tab's order: by "position", then by "creditId".
bool crystalItemLess(const nlohmann::json& a, const nlohmann::json& b);

class CrystalShop : public SysPanel {
public:
    const char* documentFile() override { return "crystalshop.rml"; }
    float width() override { return 525; }
    float height() override { return 400; }
    // Its smallest text is 10.0 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 10.0f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;

    // Asks whether to spend the price of that entry, and buys one on yes.
    void confirmBuy(int creditId);
    // Copies of the goods of the shown tab, in the tab's order.
    std::vector<nlohmann::json> tabItems() const;
    // The whole markup of "dyn"; corrects the tab and the page to the catalogue.
    std::string markup();
    std::string itemCard(const nlohmann::json& entry, int slot);

    nlohmann::json data = nlohmann::json::object();
    int tab = 1;
    std::map<int, int> pages;

private:
    void storeData(const nlohmann::json& result);
    void purchaseResult(bool ok, const nlohmann::json& result);
};

}  // namespace qz
