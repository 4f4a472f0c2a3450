#pragma once
// The one flat list of purchasable entries that the market window, the NPC
// shop and the buy dialog read, the rules that fill it from the shop
// documents, and the small helpers the shop windows share (tips, scale,
// labels).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

// One purchasable entry. Views address it by its index in the catalogue, the
// server by shopSlotId.
struct MarketEntry {
    int source = 0;  // 0: slot of a shop document; 1: offer of the limited-time configuration
    int color = 0;   // quality colour, index into marketColors
    int sellType = 0;
    std::int64_t shopSlotId = 0;  // 0 or less: not buyable
    std::int64_t itemId = 0;
    std::string name;
    std::string iconUrl;
    std::string category;
    std::string currencyKind;
    double gold = 0.0;
    double goldBind = 0.0;
    double point = 0.0;
    double money = 0.0;
    double priceGvg = 0.0;
    double stock = 0.0;  // 0: unlimited
    bool hot = false;
    nlohmann::json raw;
    bool featured = false;
    bool promoActive = false;
    double promoEndsAtMs = 0.0;
    double baseMoney = 0.0;
    double baseGold = 0.0;
    double basePoint = 0.0;
    std::string promoName;
    std::string description;
    std::string bundleText;
    std::string placement;
    int bundleCount = 0;
};

// The catalogue and the documents it is built from; held by MarketState
// (which also keeps npcShopMode and npcShopId, set by the NPC shop window).
struct MarketCatalogue {
    std::vector<MarketEntry> marketEntries;
    nlohmann::json globalShopDoc;    // "shop" object of the last shop document with shop id 0
    nlohmann::json npcShopDoc;       // "shop" object of the open NPC shop's last document
    nlohmann::json limitShopConfig;  // limited-time offers; null until they arrive
    bool fromNpcShop = false;        // marketEntries were built for the NPC shop
};

// Quality colours, indexed by MarketEntry::color.
extern const char* const marketColors[9];

// The price of an entry, the currency it is paid in and that currency's icon.
struct MarketPrice {
    double price = 0.0;
    std::string name;
    std::string icon;
};
MarketPrice marketCurrency(const MarketEntry& entry);

// A (JSON value, key) pair of the first-of readers.
struct JsonKey {
    const nlohmann::json& value;
    const char* key;
};
// The first member that is present and not zero (texts read with atof,
// booleans as 0 or 1); 0 when none is.
double firstNumberOf(std::initializer_list<JsonKey> pairs);
// The first non-empty jsonText of the pairs; empty when none is.
std::string firstTextOf(std::initializer_list<JsonKey> pairs);

// The category key of an entry: by shop id, by currency, by words of the name.
std::string marketCategoryOf(int shopId, const std::string& currencyKind, const std::string& name, int awardType);
// Lower case with the Latin-1 accents of UTF-8 folded to plain letters.
std::string foldAccents(const std::string& text);
// True when any word occurs in text (an empty word always does).
bool containsAny(const std::string& text, std::initializer_list<std::string_view> words);

// One tip line: <div class="ln {cls}">{text escaped}</div>.
std::string tipLine(const std::string& cls, const std::string& text);
// Sizes the document's "tip" and places it beside the card of the index.
void placeShopTip(Rml::ElementDocument* doc, int index);
// The scale of a 448.8 x 242.2 dp shop panel in a window of that size.
float shopPanelScale(float widthDp, float heightDp);
// That scale grown, as far as the window holds the panel, until a text of
// `smallestDp` is drawn at least 11 px tall (9 px in a window of 800 x 600 px
// or less). The window is given in pixels with its dp ratio.
float readableShopScale(float widthPx, float heightPx, float dpRatio, float smallestDp);
// The scale of a shop panel that stands right of `leftDp` (another window
// beside it): its own scale, grown until a text of `smallestDp` reads at the
// floor, both held to the room between leftDp and the screen's edges (6 dp to
// the right edge, 12 dp above and below); never below 0.5.
float shopScaleBeside(float widthPx, float heightPx, float dpRatio, float leftDp, float smallestDp);
// Scales the document's "win" when the scale moved since lastScale.
void applyWinZoom(Rml::ElementDocument* doc, float scale, float& lastScale);
// "%lld" of the value cut towards zero.
std::string intText(double value);
// The Portuguese label of a category key; "Mercadoria" for unknown keys.
const char* marketTypeLabel(const std::string& category);

}  // namespace qz
