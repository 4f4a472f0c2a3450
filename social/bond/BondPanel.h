#pragma once
// The base of the two bond panels (marriage and sworn brotherhood): the
// document, the three tabs, the bond's data and quest lists, the shop tab,
// the quest calls and the markup builders every bond tab uses. A bond
// supplies its identity and its own pages through the virtual operations.
#include <cstdint>
#include <string>
#include <vector>

#include "panels/SysPanel.h"

namespace qz {

// One quest item of a bond.
struct BondQuestItem {
    std::int64_t templateId = 0;
    const char* name = "";
    const char* iconCode = "";  // 13-digit icon code
    const char* description = "";
};

class BondPanel : public SysPanel {
public:
    ~BondPanel() override;

    const char* documentFile() override { return "bonds.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // ---- the bond contract ----
    virtual std::int64_t questNpcId() = 0;
    virtual std::int64_t questId() = 0;
    virtual int shopId() = 0;
    virtual const char* npcName() = 0;
    virtual const char* initRpc() = 0;
    virtual const char* panelEvent() = 0;
    virtual const char* frameImage() = 0;
    virtual const char* bondTitle() = 0;
    virtual std::vector<BondQuestItem> questItems() = 0;
    virtual std::string questTitle() = 0;
    virtual std::string questText() = 0;
    virtual std::string bondPage() = 0;
    virtual const char* questTabName();
    virtual std::string questTab();
    virtual std::string shopHelp();
    virtual bool thirdAction(const std::string& act, const std::string& id) = 0;
    virtual void bondEvent(const std::string& name, const nlohmann::json& data);
    virtual void bondRpc(const std::string& method, bool ok, const nlohmann::json& result);
    virtual std::string questHint(int state) = 0;

    // ---- offered to the bonds ----
    // Reloads the panel data, the quest lists and the inventory.
    void refresh();
    // How many items of that template the player holds.
    int bagCount(std::int64_t templateId);
    // Every quest item is held at least once (true for none).
    bool hasQuestItems();
    // The bond quest's entry in the quest list under `listKey`; null when absent.
    const nlohmann::json* findQuest(const std::string& listKey);
    // The body of the shop tab.
    std::string shopTab();
    // The bond quest's state for the quest tab: 4 done, 3 ready to hand in,
    // 2 running, 1 available, 0 level or quest not open yet, -1 not offered.
    int questState();

    nlohmann::json data = nlohmann::json::object();
    nlohmann::json quest = nlohmann::json::object();
    int tab = 0;  // 0 quest tab, 1 shop tab, other: the bond page
    std::string bagSignature;
};

// ---- markup builders of the bond tabs (boxes in dp) ----
std::string bondText(float x, float y, float w, float h, const std::string& cls, const std::string& text,
                     const std::string& align, const std::string& extra);
std::string bondWrap(float x, float y, float w, float h, const std::string& cls, const std::string& text,
                     float lineHeight);
std::string bondButton(float x, float y, float w, const std::string& label, const std::string& act,
                       const std::string& id, const std::string& cls);
std::string bondBox(float x, float y, float w, float h, const std::string& cls, const std::string& extra);
std::string bondSection(float x, float y, float w, const std::string& text);
std::string bondItemIcon(const std::string& iconCode);
nlohmann::json bondItemTip(const BondQuestItem& item);
std::string bondThousands(double amount);

}  // namespace qz
