#pragma once
// The bank ("Armazém"): up to five tabs of 30 slots beside the bag, shown by
// the "bank" panel from "bank.rml". Its items are the inventory document's
// "bankItems"; a move is applied to the local document at once, sent to the
// game service and confirmed (or undone) by the next inventory reload.
#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

// Open bank slots (30 per open tab), set from every "onBankInfo"; the local
// deposit refuses once "bankItems" holds this many items.
extern std::int32_t bankCapacity;
// Back to the 60 slots of two tabs until the next "onBankInfo"; the world
// reset runs it, since the next character's bank may have fewer tabs.
void resetBankSlotCount();

// The local deposit: moves the bag item in `bagSlot` from "items" to a free
// bank slot (the preferred one when it is free and in range); the slot it
// went to, or 0 when nothing moved.
std::int32_t moveBagItemToBank(nlohmann::json& inventory, std::int32_t bagSlot, std::int32_t preferredBankSlot);
// The local withdrawal, the same with the roles swapped; the bag slot or 0.
std::int32_t moveBankItemToBag(nlohmann::json& inventory, std::int32_t bankSlot, std::int32_t preferredBagSlot);

// A string as it stands, a number as a decimal integer (truncated); anything
// else, a missing key or a non-object: empty.
std::string bankFieldText(const nlohmann::json& object, const char* key);
// A number member; a text member's leading decimal number (0 without one);
// the default when missing, empty or the object is not one.
double bankNumberField(const nlohmann::json& object, const char* key, double fallback);
// "stackNum", "count", "num": the first above 0 (truncated); 1 when none is.
std::int32_t itemCount(const nlohmann::json& item);
// "iconPath", else "iconUrl", else the asset path of "iconCode".
std::string bankItemIconPath(const nlohmann::json& item);
// Removes and returns the first element whose "slotId" is `slot`; null
// (nothing removed) when none is or the array is not one.
nlohmann::json takeItemBySlot(nlohmann::json& array, std::int32_t slot);
std::set<std::int32_t> usedSlotIds(const nlohmann::json& array);
// The first character (one whole UTF-8 character) of the text.
std::string firstCharacter(const std::string& text);

class Bank : public SysPanel {
public:
    static constexpr float kWidth = 348.0f;
    static constexpr float kHeight = 352.0f;

    const char* documentFile() override { return "bank.rml"; }
    float width() override { return kWidth; }
    float height() override { return kHeight; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;
    void pointer(int phase, float x, float y) override;
    bool wheelScroll() override { return false; }
    bool autoEnlarge() override { return false; }
    float panelScale() override;

    // The "bankItems" array, or an empty one.
    const nlohmann::json& bankItems();
    const nlohmann::json* itemInSlot(std::int64_t slot);
    // The bank slot under a panel-local point; 0 over a gap or outside the grid.
    std::int32_t slotAt(float x, float y);
    void bankToBag(std::int32_t slot);
    void bankMove(std::int32_t from, std::int32_t to);
    void lockedTab();
    void reloadInventory();
    void markInventoryChanged();
    bool placeBesideBag(Rml::ElementDocument* doc, float panelWidth, float scale);
    std::string tabsMarkup();
    std::string gridMarkup();

    std::int32_t tab = 0;
    std::int32_t openTabs = 2;
    double sortedAt = -100.0;
    std::int64_t lastCellSlot = 0;
    double lastCellAt = -10.0;
    bool placed = false;
    std::string viewKey;
    std::int32_t dragSlot = 0;
    float pressX = 0.0f, pressY = 0.0f;
    bool dragging = false;
};

}  // namespace qz
