#pragma once
// The membership panels: the VIP panel (level, experience, the three cards
// and the rights of a level) and its information panel (the rules and the
// table of rights by level).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelScale.h"
#include "panels/SysPanel.h"

namespace qz {

// The membership experience at which each of the nine levels begins.
extern const std::int64_t vipExpThresholds[9];
// The filled steps (0 to 60) of the experience bar for that experience.
int vipExpStep(std::int64_t exp);
// The width in dp of the bar's fill for a step (0 below step 1).
float vipExpFillWidth(int step);

class VipPanel : public SysPanel {
public:
    ~VipPanel() override;
    const char* documentFile() override { return "vip.rml"; }
    float width() override { return 500.0f; }
    float height() override { return 340.0f; }
    // Its smallest text is 8.0 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 8.0f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& args) override;
    void render() override;

    // The membership level, 0 (none) to 9.
    int vipLevel() const;
    // A field of the offer of that card type; empty without one.
    std::string offerText(int cardType, const char* key) const;
    void buy(int cardType);
    // The members of an object copied into the state (the panel redraws).
    void mergeData(const nlohmann::json& value);
    // Everything but the rights list, for the element "dyn".
    std::string mainMarkup();
    // The rights list of shownLevel, as the element "rights" shows it.
    std::string rightsList(int level, int shownLevel) const;
    void renderRights(int level, int shownLevel);

    nlohmann::json data = nlohmann::json::object();
    std::string rightsMarkup;
    float rightsScrollTop = 0.0f;
    int scrollRestoreFrames = 0;
    int pickedCard = 0;
    std::string systemSay;

private:
    void purchaseOrClaimResult(const std::string& method, bool ok, const nlohmann::json& result);
};

class VipInfoPanel : public SysPanel {
public:
    ~VipInfoPanel() override;
    const char* documentFile() override { return "vipinfo.rml"; }
    float width() override { return 585.0f; }
    float height() override { return 340.0f; }
    // Its smallest text is 8.5 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 8.5f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& args) override;
    void render() override;

    void takeRights(const nlohmann::json& state);
    std::string mainMarkup() const;
    std::string rulesMarkup() const;
    std::string tableMarkup() const;

    nlohmann::json data = nlohmann::json::array();
    int tab = 1;
    std::string shownMarkup;
};

// The name colour of an offer's quality (1 to 5; anything else the plain colour).
const char* vipShopNameColor(int quality);
// An offer's icon box (the 32 dp image centred in a box `size` wide).
std::string vipShopIconBox(const nlohmann::json& offer, float x, float y, float size);
// An offer's tooltip: its name and, when it has one, its description.
std::string vipShopItemTip(const nlohmann::json& offer);

// The members' shop: a showcase of up to six offers, renewed on a schedule or
// for gold, a purchase log, and the catalogue of everything it can offer.
class VipShopPanel : public SysPanel {
public:
    ~VipShopPanel() override;
    const char* documentFile() override { return "vipshop.rml"; }
    float width() override { return 590.0f; }
    float height() override { return 380.0f; }
    // Its smallest text is 9.5 dp: it reads at the floor even where that takes
    // the window over the HUD's side column.
    float panelScale() override { return readablePanelScale(*this, 9.5f); }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& args) override;
    void render() override;

    void requestConfig();
    void applyConfig(const nlohmann::json& state);
    nlohmann::json showcaseItems() const;
    void buy(int index);
    void needVip();
    void refresh();
    void sayServerOr(const char* fallback);
    void loadFakeConfig();
    std::string markup();
    void showcaseView(std::string& out);
    void catalogueView(std::string& out);

    nlohmann::json data = nlohmann::json::object();
    int tab = 0;
    int page = 0;
    int selected = -1;
    double nextRefreshAt = 0.0;
    double lastSelAt = 0.0;
    int lastSelIndex = -1;
    std::string systemSay;
    nlohmann::json pendingArgs;

private:
    int memberLevel() const;
};

// The display name of a stone or broken star of the member exchanges.
std::string exchangeItemName(int templateId);
// One item slot of the exchanges (act, id and image are the panels' own values).
std::string exchangeSlot(float x, float y, const std::string& iconCode, std::int64_t count, const std::string& act,
                         const std::string& id, const std::string& image);

// The base of the member exchanges: the bag stack offered, the item wanted,
// the list of acceptable stacks and the selection kept in step with the bag.
class ExchangePanel : public SysPanel {
public:
    ~ExchangePanel() override;
    void opened() override;
    void event(const std::string& name, const nlohmann::json& args) override;
    virtual bool accepts(int templateId) = 0;
    virtual void selectionChanged() {}
    virtual void countChanged() {}

    struct Stack {
        std::int64_t instanceId = 0;
        int templateId = 0;
        std::int64_t count = 1;
    };
    std::vector<Stack> bagStacks();
    void choose(const std::string& title, const std::string& emptyMessage);
    void selectTemplate(int templateId);
    void syncSelection();
    std::string takeSystemSay();

    std::int64_t selInstanceId = 0;
    int selTemplateId = 0;
    std::int64_t selCount = 0;
    int targetTemplateId = 0;
    bool busy = false;
    std::string resultText;
    std::string systemSay;
    double nextSyncAt = 0.0;

private:
    void select(const Stack& stack);
};

// Turns a stack of pure or perfect stones into another stone of the same
// grade, paid with silver.
class GemExchangePanel : public ExchangePanel {
public:
    ~GemExchangePanel() override;
    const char* documentFile() override { return "gemx.rml"; }
    float width() override { return 306.0f; }
    float height() override { return 242.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& args) override;
    void render() override;
    bool accepts(int templateId) override { return templateId >= 55 && templateId <= 64; }

    void readSilver(const nlohmann::json& value);
    std::string markup() const;

    std::int64_t silverCost = 100000;
    std::int64_t silverOwned = 0;

private:
    void requestExchange();
};

// Converts broken zodiac stars of one sign into as many of another, one for one.
class StarExchangePanel : public ExchangePanel {
public:
    ~StarExchangePanel() override;
    const char* documentFile() override { return "starx.rml"; }
    float width() override { return 275.0f; }
    float height() override { return 390.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void render() override;
    bool accepts(int templateId) override { return templateId >= 3316 && templateId <= 3327; }
    void selectionChanged() override { quantity = selCount; }
    void countChanged() override;

    std::string markup() const;

    std::int64_t quantity = 0;

private:
    void requestConversion();
};

}  // namespace qz
