#pragma once
// The costume collection (registry key "collection", document
// "collection.rml", 760 x 520 dp): an album of pages, each activated once
// its permanent pieces are in the bag and then upgraded up to level 10 with
// magic ink, which the panel buys with one of four currencies. The service
// owns every rule; the panel keeps its last data object and asks.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"

namespace qz {

class Collection : public SysPanel {
public:
    ~Collection() override;
    const char* documentFile() override { return "collection.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 520.0f; }
    void opened() override;
    void action(const std::string& act, const std::string& id) override;
    void rpc(const std::string& method, bool ok, const nlohmann::json& result) override;
    void event(const std::string& name, const nlohmann::json& payload) override;
    void render() override;

    // The album of the data; null without one.
    const nlohmann::json* view() const;
    // The first page of the album with the tid; null when there is none.
    const nlohmann::json* findPage(int id) const;
    static int pageLevel(const nlohmann::json& page);
    // The attribute's name from the album, or the id in decimal.
    std::string propName(int id) const;
    // The attributes (id -> value) a page gives at a level.
    static std::map<int, double> levelProps(const nlohmann::json& page, int lev);
    // The ink a page needs to reach the level; 0 when the album names none.
    static std::int64_t levelCost(const nlohmann::json& page, int lev);
    // Every piece of the page is in the bag.
    static bool canActivate(const nlohmann::json& page);
    void storeData(const nlohmann::json& obj);

    // One 34 dp item slot: frame, icon (faded when dim), the count in its
    // lower right corner and the item's tooltip.
    std::string itemSlot(float x, float y, const std::string& iconCode, bool dim, const std::string& countText,
                         const nlohmann::json& tip);
    // The two columns of a level's sixteen attributes, 0 for those it lacks.
    std::string propGridRml(float x, float y, const std::map<int, double>& props) const;

    nlohmann::json data = nlohmann::json::object();
    int tab = 1;            // the purchase tab, 1..4
    int page = 0;           // the selected page's tid; 0: none
    int levelView = 1;      // the level, 1..10, whose attributes are shown
    int pendingBuyTab = 0;  // the purchase owed once the gold is unlocked; 0: none

private:
    // Whether this panel asked for the unlock whose answer comes next.
    bool unlockAsked = false;
    void sendBuy(int buyTab);
};

// The currency a purchase tab pays in: "pontos", "ouro", "papel de ouro", "ouro".
const char* collectionCurrencyWord(int tab);
// The confirmation text of a purchase: "Gaste <price> <currency> Compre <qty> Tinta mágica".
std::string collectionBuyText(int tab, std::int64_t price, std::int64_t qty);

}  // namespace qz
