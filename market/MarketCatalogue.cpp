// The market catalogue: the entries the shop documents and the limited-time
// offers give, their categories and the currency each is priced in.
#include "market/MarketCatalogue.h"

#include <algorithm>
#include <cctype>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "market/MarketState.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// A static object, so offerEntry can bind references to it when an offer lacks its slot or item
// data.
const json& emptyObject() {
    static const json empty = json::object();
    return empty;
}

// A member's value as the first-of readers count it: numbers as they are,
// booleans 0 or 1, texts as atof reads them; anything else 0 (skipped).
double memberNumber(const json& value, const char* key) {
    // A missing member and a zero look the same to callers. firstNumberOf relies on this to move
    // on to its next key.
    const json* v = jsonFind(value, key);
    if (!v) return 0.0;
    return jsonAsDouble(*v, 0.0, JsonNumberRules{JsonText::Decimal, false, true});
}

// The range matches the nine entries of marketColors, so the result can index that table directly.
int clampColor(double value) { return std::clamp(clampToInt<int>(value), 0, 8); }

std::string itemLabel(std::int64_t itemId) { return "Item " + std::to_string(itemId); }

// A bundle's contents, "2x Poção, 1x Item 7", and how many parts it has.
void readBundle(const json& bundle, MarketEntry& entry) {
    // Anything but an array leaves bundleCount at 0, which the buy dialog takes as "not a bundle".
    if (!bundle.is_array()) return;
    for (const json& part : bundle) {
        if (!part.is_object()) continue;
        const std::int64_t itemId = clampToInt<std::int64_t>(memberNumber(part, "itemId"));
        // Parts without a positive item id are neither listed nor counted.
        if (itemId <= 0) continue;
        const json* q = jsonFind(part, "qty");
        // A missing quantity counts as 1, and the line built below raises 0 or less to 1 as well.
        const double qty = q ? jsonAsDouble(*q, 1.0) : 1.0;
        std::string name = jsonText(part, "name");
        if (name.empty()) name = itemLabel(itemId);
        if (!entry.bundleText.empty()) entry.bundleText += ", ";
        entry.bundleText += std::to_string(std::max<std::int64_t>(clampToInt<std::int64_t>(qty), 1)) + "x " + name;
        ++entry.bundleCount;
    }
}

void readPromo(const json& src, MarketEntry& entry) {
    entry.promoActive = memberNumber(src, "promoActive") != 0.0;
    entry.promoName = jsonText(src, "promoName");
    entry.promoEndsAtMs = memberNumber(src, "promoEndsAtMs");
    entry.baseMoney = memberNumber(src, "baseMoney");
    entry.baseGold = memberNumber(src, "baseGold");
    entry.basePoint = memberNumber(src, "basePoint");
}

// Turns one slot of a shop document into an entry. Where several key spellings are listed, the
// first with a usable value wins. The shop slot id is what the purchase refers to, while the item
// id also supplies a label when the name is missing.
MarketEntry slotEntry(const json& u) {
    MarketEntry e;
    e.source = 0;
    e.shopSlotId = clampToInt<std::int64_t>(firstNumberOf({{u, "id"}, {u, "shopSlotId"}}));
    e.itemId = clampToInt<std::int64_t>(memberNumber(u, "itemId"));
    e.name = jsonText(u, "name");
    if (e.name.empty()) e.name = itemLabel(e.itemId);
    e.iconUrl = jsonText(u, "iconUrl");
    if (e.iconUrl.empty()) e.iconUrl = iconPath(jsonText(u, "iconCode"));
    // Applied after the fallback, so that an icon found through "iconCode" gets the hue too.
    e.iconUrl = iconUrlWithHue(e.iconUrl, u);
    e.color = clampColor(memberNumber(u, "color"));
    e.gold = memberNumber(u, "gold");
    e.goldBind = memberNumber(u, "goldBind");
    e.point = memberNumber(u, "point");
    e.money = memberNumber(u, "money");
    e.priceGvg = firstNumberOf({{u, "priceGvg"}, {u, "gvgPointCost"}});
    e.currencyKind = jsonText(u, "currencyKind");
    e.stock = firstNumberOf({{u, "leftNum"}, {u, "remain"}, {u, "remaining"}});
    e.sellType = clampToInt<int>(firstNumberOf({{u, "sellType"}, {u, "st"}}));
    e.hot = firstNumberOf({{u, "highlight"}, {u, "managerHighlight"}, {u, "managerAdded"}, {u, "managerMarket"}}) != 0.0;
    // Both keys are also among those of hot, so a featured slot is hot as well.
    e.featured = firstNumberOf({{u, "highlight"}, {u, "managerHighlight"}}) != 0.0;
    readPromo(u, e);
    e.description = firstTextOf({{u, "description"}, {u, "desc"}});
    e.placement = jsonText(u, "placement");
    readBundle(jsonMember(u, "bundle"), e);
    // Has to come after name and currencyKind are set, since the category is partly derived from
    // them.
    e.category = marketCategoryOf(clampToInt<int>(firstNumberOf({{u, "sourceShopId"}, {u, "shopId"}})),
                                  e.currencyKind, e.name, clampToInt<int>(memberNumber(u, "awardType")));
    e.raw = u;
    return e;
}

// Turns a limited-time offer into an entry. Values may sit on the offer itself (w), in its
// slotData (S) or in its itemData (I), mostly tried in that order. A zero or an empty text falls
// through: gold 0 on the offer and 50 in slotData gives 50.
MarketEntry offerEntry(const json& w) {
    const json& slotData = jsonMember(w, "slotData");
    const json& itemData = jsonMember(w, "itemData");
    const json& S = slotData.is_object() ? slotData : emptyObject();
    const json& I = itemData.is_object() ? itemData : emptyObject();
    MarketEntry e;
    e.source = 1;
    e.shopSlotId = clampToInt<std::int64_t>(
        firstNumberOf({{w, "shopSlotId"}, {w, "slotId"}, {w, "id"}, {S, "shopSlotId"}, {S, "id"}}));
    e.itemId = clampToInt<std::int64_t>(firstNumberOf({{w, "itemId"}, {S, "itemId"}, {I, "id"}}));
    e.name = firstTextOf({{w, "itemName"}, {S, "name"}, {S, "itemName"}, {I, "name"}});
    if (e.name.empty()) e.name = "Item limitado";
    e.iconUrl = firstTextOf({{w, "iconUrl"}, {S, "iconUrl"}, {I, "iconUrl"}});
    if (e.iconUrl.empty()) e.iconUrl = iconPath(firstTextOf({{w, "iconCode"}, {S, "iconCode"}, {I, "iconCode"}}));
    e.color = clampColor(firstNumberOf({{w, "color"}, {S, "color"}, {I, "color"}}));
    e.gold = firstNumberOf({{w, "gold"}, {S, "gold"}});
    // Point stands in when no goldBind is given. marketCurrency tests point first, so an offer
    // with point 20 and no GvG price is still priced in "Bônus".
    e.goldBind = firstNumberOf({{w, "goldBind"}, {w, "point"}, {S, "point"}});
    e.point = firstNumberOf({{w, "point"}, {S, "point"}});
    e.money = firstNumberOf({{w, "money"}, {S, "money"}});
    e.priceGvg = firstNumberOf({{w, "priceGvg"}, {w, "gvgPointCost"}, {S, "priceGvg"}, {S, "gvgPointCost"}});
    e.currencyKind = firstTextOf({{w, "currencyKind"}, {S, "currencyKind"}});
    e.stock = firstNumberOf({{w, "leftNum"}, {w, "remain"}, {S, "leftNum"}, {S, "remain"}});
    e.sellType = clampToInt<int>(firstNumberOf({{w, "sellType"}, {w, "st"}, {S, "sellType"}, {S, "st"}}));
    // An offer without a sell type takes 3, one of the conditions that make marketBuySlot accept
    // coins only.
    if (e.sellType == 0) e.sellType = 3;
    e.hot = firstNumberOf({{w, "highlight"}, {w, "managerHighlight"}, {w, "managerAdded"}, {w, "managerMarket"},
                           {S, "highlight"}, {S, "managerAdded"}}) != 0.0;
    e.featured =
        firstNumberOf({{w, "highlight"}, {w, "managerHighlight"}, {S, "highlight"}, {S, "managerHighlight"}}) != 0.0;
    // Unlike the fields above, the promotion is read from one place: once slotData has members,
    // promotion fields on the offer itself are not looked at.
    readPromo(S.empty() ? w : S, e);
    e.description = firstTextOf({{w, "description"}, {w, "desc"}, {S, "description"}, {S, "desc"},
                                 {I, "description"}, {I, "info"}});
    e.category = marketCategoryOf(
        clampToInt<int>(firstNumberOf({{w, "sourceShopId"}, {S, "sourceShopId"}, {w, "shopId"}, {S, "shopId"}})),
        e.currencyKind, e.name, clampToInt<int>(firstNumberOf({{w, "awardType"}, {S, "type"}})));
    // The raw record is the slot data with the offer's own members laid over it, leaving out
    // nested objects. {id: 5, slotData: {id: 9, gold: 10}} becomes {id: 5, gold: 10}.
    e.raw = S.empty() ? w : S;
    for (auto it = w.begin(); it != w.end(); ++it)
        if (!it.value().is_object()) e.raw[it.key()] = it.value();
    return e;
}

}  // namespace

// The size must stay in step with the 0..8 clamps in clampColor, marketBuyOpen and marketBuyShow.
const char* const marketColors[9] = {"#FFFFFF", "#00FF00", "#0066FF", "#FF33FF", "#FA5B05",
                                     "#FF0000", "#33CCAA", "#33CCAA", "#FFAE17"};

// Rebuilds the list from the stored documents, so it has to run after one of them or npcShopMode
// changes. Earlier indexes and references into the list are void afterwards.
void Game::buildMarketEntries() {
    MarketState& m = *marketState;
    std::vector<MarketEntry>& list = m.catalogue.marketEntries;
    list.clear();
    m.catalogue.fromNpcShop = m.npcShopMode;
    const json& doc = m.npcShopMode ? m.catalogue.npcShopDoc : m.catalogue.globalShopDoc;
    const json& slots = jsonMember(doc, "slots");
    // Slots that aren't objects are skipped, so an index in the list need not equal the position
    // in "slots".
    if (slots.is_array())
        for (const json& u : slots)
            if (u.is_object()) list.push_back(slotEntry(u));
    // Offers are added after the slots, and only outside an NPC shop. The JSON object iterates in
    // key order, which fixes their order here.
    if (!m.npcShopMode && m.catalogue.limitShopConfig.is_object())
        for (const auto& [key, w] : m.catalogue.limitShopConfig.items())
            if (w.is_object()) list.push_back(offerEntry(w));
    m.marketDirty = true;
}

// Zero counts as absent, so the order of the pairs is their priority, and a real 0 in an early key
// can't hide a later value.
double firstNumberOf(std::initializer_list<JsonKey> pairs) {
    for (const JsonKey& p : pairs) {
        const double v = memberNumber(p.value, p.key);
        if (v != 0.0) return v;
    }
    return 0.0;
}

std::string firstTextOf(std::initializer_list<JsonKey> pairs) {
    for (const JsonKey& p : pairs) {
        std::string text = jsonText(p.value, p.key);
        if (!text.empty()) return text;
    }
    return {};
}

// The shop id decides first, then the currency, then words in the name; an entry nothing matches
// is "treasure".
std::string marketCategoryOf(int shopId, const std::string& currencyKind, const std::string& name, int awardType) {
    switch (shopId) {
    case 35: return "scroll";
    case 36: return "gem";
    case 41:
    case 66: return "material";
    case 65: return "treasure";
    case 67:
    case 96:
    case 123: return "pet";
    case 81: return "book";
    case 87:
    case 89: return "mount";
    case 88: return "fashion";
    case 70:
    case 9301: return "point";
    default: break;
    }
    if (currencyKind == "gvgOrvel") return "point";
    // The words below are plain lower case, so the name has to be folded first or "Poção" style
    // accents and capitals would miss.
    const std::string n = foldAccents(name);
    // The tests match parts of words and the first hit wins, so their order matters: "Livro de
    // Gemas" contains "gema" and becomes "gem", not "book".
    if (containsAny(n, {"gema", "gem", "cristal", "stone"})) return "gem";
    if (containsAny(n, {"pergam", "scroll", "receita"})) return "scroll";
    if (containsAny(n, {"livro", "book", "magia", "skill"})) return "book";
    if (containsAny(n, {"masc", "pet", "ovo", "montaria"})) return "pet";
    if (containsAny(n, {"asa", "aero", "voo", "mount"})) return "mount";
    // The award type is consulted only when none of the earlier word lists matched.
    if (containsAny(n, {"moda", "fashion", "roupa"}) || awardType == 19) return "fashion";
    if (containsAny(n, {"material", "fragment", "fragmento", "saco"})) return "material";
    return "treasure";
}

std::string foldAccents(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // In UTF-8 the letters from À to ÿ are the byte C3 followed by 80..BF. A lead byte at the
        // very end of the text has no partner and goes to the last branch instead.
        if (c == 0xC3 && i + 1 < text.size()) {
            unsigned char d = static_cast<unsigned char>(text[++i]);
            // Capitals lie 0x20 below their small letters, so one table serves both: Ç is C3 87,
            // moves to A7 and gives 'c'. "Poção" ends up as "pocao".
            if (d >= 0x80 && d <= 0x9E) d = static_cast<unsigned char>(d + 0x20);
            // Pairs without a plain letter in the table, such as ß, become a question mark.
            char letter = '?';
            if (d >= 0xA0 && d <= 0xA5) letter = 'a';
            else if (d == 0xA7) letter = 'c';
            else if (d >= 0xA8 && d <= 0xAB) letter = 'e';
            else if (d >= 0xAC && d <= 0xAF) letter = 'i';
            else if (d == 0xB1) letter = 'n';
            else if (d >= 0xB2 && d <= 0xB6) letter = 'o';
            else if (d >= 0xB9 && d <= 0xBC) letter = 'u';
            out += letter;
        } else if (c == 0xCC && i + 1 < text.size()) {
            ++i;  // a combining mark: dropped with its lead byte
        } else {
            // c is unsigned, as std::tolower is undefined for negative values other than EOF.
            out += static_cast<char>(std::tolower(c));
        }
    }
    return out;
}

bool containsAny(const std::string& text, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// Picks one currency for an entry that may carry several prices; the order of the tests is the
// priority. marketBuySlot compares the returned names to choose the pay mode, so they are more
// than labels.
MarketPrice marketCurrency(const MarketEntry& e) {
    // An entry marked as GvG without a GvG price uses its point value: priceGvg 0 and point 40
    // gives 40.
    if (e.currencyKind == "gvgOrvel" || e.priceGvg > 0.0) return {e.priceGvg != 0.0 ? e.priceGvg : e.point, "Pontos GvG", ""};
    if (e.point > 0.0) return {e.point, "Bônus", "/assets/ui/currency_bonus.png"};
    if (e.goldBind > 0.0) return {e.goldBind, "Papel de Ouro", "/assets/ui/currency_gold_paper.png"};
    if (e.money > 0.0) return {e.money, "Prata", "/assets/ui/currency_silver.png"};
    // The last resort isn't tested for being positive, so an entry with no price at all comes out
    // as 0 "Ouro".
    return {e.gold, "Ouro", "/assets/ui/currency_gold_all.png"};
}

}  // namespace qz
