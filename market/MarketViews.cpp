// The market window's variable markup: tabs, banner, cards, pager, search
// and balances, every piece placed absolutely in the 448.8 x 242.2 dp panel.
#include "market/MarketViews.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/Game.h"
#include "hud/chat/LinkTokens.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "panels/PanelText.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Rounds to one decimal, the precision of the lengths in this markup: a card at x = 139.73 is
// written as "139.7".
std::string fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// One tab of the top row, in dp. The key does three jobs: it is compared with
// MarketState::marketTab, sent back as the click's id, and used as the ending of the picture's
// file name, so changing it means changing all three.
struct TopTab {
    const char* key;
    float left, width;
};
constexpr TopTab kTopTabs[] = {{"destaque", 11.2f, 35.3f}, {"limit", 48.5f, 36.3f},  {"pet", 86.7f, 31.7f},
                               {"book", 120.4f, 24.9f},    {"treasure", 147.3f, 34.1f}, {"fashion", 183.3f, 23.1f},
                               {"mount", 208.4f, 35.2f},   {"material", 245.6f, 31.6f}, {"gem", 279.3f, 27.1f},
                               {"scroll", 308.4f, 46.3f},  {"point", 356.7f, 27.5f}};
// Keys of the left column, from top to bottom. "limit" is also a top tab, so opening it lights
// both places. The loop in marketViewRml counts to 4 by itself and must follow any change in
// length here.
constexpr const char* kSideTabs[] = {"promo", "new", "limit", "search"};

// The clamp keeps the table index within 0 to 8, so an entry with colour 12 is drawn with the last
// one instead of reading past it.
const char* colourOf(const MarketEntry& e) { return marketColors[std::clamp(e.color, 0, 8)]; }

// A bundle of a single item still counts as a bundle. MarketWindow.cpp applies the same test when
// it picks the entries of a tab, and the two must agree.
bool isBundle(const MarketEntry& e) { return e.bundleCount >= 1; }

// Gives an empty string when the raw data has no "iconCode" or holds something other than a string
// there; the link token is then built without a code.
std::string iconCodeOf(const MarketEntry& e) {
    const json* code = jsonFind(e.raw, "iconCode");
    return code && code->is_string() ? jsonAsString(*code) : std::string();
}

// The word on a buy button: the button itself is a bare click area, and
// without a label it would be an empty box. The button's face starts this
// far below its box's top (under the tails of the card's second line) and
// stops this far short of its right and bottom edges (inside the frame of
// the card whose corner the box reaches), as market.rml draws it; the label
// is centred on the face.
constexpr float kBuyFaceTop = 1.5f;
constexpr float kBuyFaceInset = 1.8f;

void writeBuyLabel(std::string& out, float left, float top, float width, float height) {
    // On a card the area is 18.3 dp high, so the face is 18.3 - 1.5 - 1.8 = 15.0 dp. The same
    // number serves as the line height, which centres the word vertically.
    const float faceHeight = height - kBuyFaceTop - kBuyFaceInset;
    out += "<div class=\"bt\" style=\"" + boxStyleFixed1(left, top + kBuyFaceTop, width - kBuyFaceInset, faceHeight) +
           " line-height:" + fixed1(faceHeight) + "dp;\">Comprar</div>";
}

// Draws the featured offer across the top row of the grid. index is the entry's place in the
// catalogue and goes into the click ids; position is its place among the count candidates and only
// decides which dot is lit.
void writeBanner(std::string& out, const MarketEntry& e, int index, int count, int position) {
    const std::string colour = colourOf(e);
    // The frame picture reaches 3 dp beyond the 400 x 35.3 dp offer box on each side, hence 35.9
    // against 38.9 and 406 against 400.
    marketImage(out, "market-banner", 35.9f, 43.9f, 406.0f, 41.3f);
    out += "<div class=\"piece\" style=\"" + boxStyleFixed1(38.9f, 46.9f, 400.0f, 35.3f) +
           " box-sizing: border-box; border: 1dp " + colour + "; border-radius: 4dp;\"></div>";
    out += "<div class=\"piece\" style=\"" + boxStyleFixed1(43.6f, 50.7f, 27.7f, 27.7f) +
           " box-sizing: border-box; border: 1dp " + colour + "; border-radius: 4dp;\"></div>";
    if (!e.iconUrl.empty())
        out += "<img class=\"piece\" src=\"" + escapeRml(e.iconUrl) + "\" style=\"" +
               boxStyleFixed1(45.5f, 52.6f, 23.8f, 23.8f) + "\"/>";
    const std::string badge = e.promoActive && !e.promoName.empty() ? e.promoName : std::string("Destaque");
    out += "<div class=\"btag\" style=\"left:77.9dp; top:50.0dp;\">" + escapeRml(upperPt(badge)) + "</div>";
    marketTextDiv(out, e.name, 77.9f, 58.6f, 235.6f, 10.6f, 8.3f, colour, "left");
    // The line is put together from the parts that exist: time left, stock, then the contents or
    // description. appendDotted skips empty parts, so no stray dot appears, and the type label
    // stands in when nothing was added.
    std::string info;
    if (e.promoActive) appendDotted(info, endsInText(e.promoEndsAtMs));
    if (e.stock > 0.0) appendDotted(info, "Estoque " + intText(e.stock));
    appendDotted(info, isBundle(e) ? e.bundleText : plainText(e.description));
    if (info.empty()) info = marketTypeLabel(e.category);
    marketTextDiv(out, info, 77.9f, 69.8f, 235.6f, 9.2f, 6.3f, "#ffd98a", "left");
    const MarketPrice price = marketCurrency(e);
    if (!price.icon.empty())
        out += "<img class=\"piece\" src=\"" + price.icon + "\" style=\"" + boxStyleFixed1(322.1f, 60.2f, 10.6f, 8.6f) +
               "\"/>";
    const std::string p = intText(price.price);
    // The width is estimated from the character count, as the text is not measured here. A price
    // of four characters takes 16.8 dp, which puts the struck old price at 334.6 + 16.8 + 3.3 =
    // 354.7 dp.
    const float pw = static_cast<float>(p.size()) * 4.2f;
    marketTextDiv(out, p, 334.6f, 59.6f, pw + 1.0f, 9.9f, 6.6f, "#ffe28a", "left");
    const double old = marketOldPrice(e);
    if (old > 0.0) {
        const std::string o = intText(old);
        marketTextDiv(out, o, 334.6f + pw + 3.3f, 59.6f, static_cast<float>(o.size()) * 4.0f + 1.0f, 9.9f, 5.9f,
                      "#d6dee49e", "left", "strike");
    }
    // This area ends at 318.9 dp, before the price and the buy button, so a click on those does
    // not open the tip. The id is the catalogue index, which Game::marketAction turns back into a
    // number.
    out += "<button class=\"hit\" data-act=\"card\" data-id=\"" + std::to_string(index) + "\" style=\"" +
           boxStyleFixed1(38.9f, 46.9f, 280.0f, 35.3f) + "\"></button>";
    marketHit(out, "buy", std::to_string(index), 375.0f, 54.0f, 48.0f, 21.0f);
    writeBuyLabel(out, 375.0f, 54.0f, 48.0f, 21.0f);
    // With a single candidate there is nothing to step through, so arrows and dots are left out.
    // The arrows' click areas start at 423 dp, exactly where the buy button's area ends.
    if (count >= 2) {
        // One above the other at the offer's right end, each over its click
        // area and both within the frame's 1 dp border.
        marketImage(out, "market-banner-prev", 425.0f, 48.4f, 10.6f, 16.0f);
        marketImage(out, "market-banner-next", 425.0f, 64.8f, 10.6f, 16.0f);
        marketHit(out, "banner", "prev", 423.0f, 46.9f, 15.0f, 17.6f);
        marketHit(out, "banner", "next", 423.0f, 64.5f, 15.0f, 17.6f);
        // At most eight dots are drawn, 5.2 dp apart, so the row runs from 76.6 to 113.0 dp
        // however many candidates there are.
        for (int j = 0; j < std::min(count, 8); ++j)
            out += "<div class=\"dot\" style=\"left:" + fixed1(j * 5.2 + 76.6) +
                   "dp; top:76.9dp; background-color:" + (j == position ? "#ffe08a" : "#ffffff4d") + ";\"></div>";
    }
}

// index is the entry's place in the catalogue, used for the click ids; k is the card's place on
// the page, used for its position.
void writeCard(std::string& out, const MarketEntry& e, int index, int k, bool banner) {
    // Four cards to a row, and a banner pushes all of them down by one row. With a banner, k = 5
    // gives column 1 and row 1 + 1 = 2, so x = 139.73 and y = 124.16. The page size in choosePage
    // keeps the last row at row 3, which ends at about 198 dp, above the pager.
    const float x = static_cast<float>(k % 4) * 100.83f + 38.9f;
    const float y = static_cast<float>(k / 4 + (banner ? 1 : 0)) * 38.63f + 46.9f;
    const std::string colour = colourOf(e);
    const MarketPrice price = marketCurrency(e);
    const double old = marketOldPrice(e);
    std::string label, look;
    // marketOldPrice gives either 0 or a value above the current price, so this test also rules
    // out a division by zero. 200 down to 150 gives "-25%". A cut that rounds to 0, such as 1000
    // to 998, gets no ribbon.
    if (old > 0.0) {
        const double pct = std::round((1.0 - price.price / old) * 100.0);
        if (pct > 0.0) {
            label = "-" + intText(pct) + "%";
            look = "promo";
        }
    }
    // The discount ribbon wins over HOT, since a card has room for one label; a hot entry on
    // promotion shows its percentage.
    if (look.empty() && e.hot) {
        label = "HOT";
        look = "hot";
    }
    // The pieces up to the closing div are placed relative to the card. The texts and click areas
    // that follow lie outside it and therefore add x and y themselves.
    out += "<div class=\"card\" style=\"left:" + fixed1(x) + "dp; top:" + fixed1(y) + "dp; width:" + fixed1(97.5) +
           "dp; height:" + fixed1(35.3) + "dp;\">";
    // The "promo" and "hot" pictures are 8 dp wider and higher than the card (105.5 against 97.5),
    // so they start at -4 dp on both axes to stay centred on it.
    if (!look.empty())
        out += "<img class=\"piece\" src=\"web/market-card-" + look +
               ".png\" style=\"left:-4dp; top:-4dp; width:105.5dp; height:43.3dp;\"/>";
    else
        out += "<img class=\"piece\" src=\"web/market-card.png\" style=\"left:0; top:0; width:97.5dp; height:35.3dp;\"/>";
    out += "<div class=\"bd\" style=\"border-color:" + colour + ";\"></div>";
    // "aa" is appended as the alpha digits, which works only while the colours are written as six
    // hex digits without an alpha of their own.
    out += "<div class=\"ib\" style=\"border-color:" + colour + "aa;\"></div>";
    if (!e.iconUrl.empty()) out += "<img class=\"ic\" src=\"" + escapeRml(e.iconUrl) + "\"/>";
    if (!price.icon.empty()) out += "<img class=\"cu\" src=\"" + price.icon + "\"/>";
    if (!label.empty()) out += "<div class=\"rib\"><div>" + escapeRml(label) + "</div></div>";
    out += "</div>";
    // A name wider than its box ends in an ellipsis instead of being cut at
    // the box's edge; the tip shows it whole.
    marketTextDiv(out, ellipsizeText(e.name, 64.5f, 6.6f), x + 29.1f, y + 3.3f, 64.5f, 8.6f, 6.6f, colour, "left");
    // A bundle shows how many items it holds. Other entries show their stock, or their type when
    // the stock is 0.
    std::string second;
    if (isBundle(e))
        second = "Pacote · " + std::to_string(e.bundleCount) + (e.bundleCount == 1 ? " item" : " itens");
    else
        second = e.stock > 0.0 ? "Estoque " + intText(e.stock) : std::string(marketTypeLabel(e.category));
    marketTextDiv(out, second, x + 29.1f, y + 11.9f, 64.5f, 6.6f, 5.3f, "#8ff0a2", "left");
    marketTextDiv(out, intText(price.price), x + 44.9f, y + 21.4f, 15.3f, 9.9f, 6.6f, "#ffe28a", "left");
    // The click area covers the left 59 dp of the card and the buy area starts right there, so the
    // two never overlap. This button also carries the item's link token, which the banner's button
    // does not.
    out += "<button class=\"hit\" data-act=\"card\" data-id=\"" + std::to_string(index) + "\"" +
           dataLinkAttr(itemLinkToken(e.itemId, e.color, e.name, iconCodeOf(e))) + " style=\"" +
           boxStyleFixed1(x, y, 59.0f, 35.3f) + "\"></button>";
    // 59.0 + 38.5 = 97.5 and 17.0 + 18.3 = 35.3: the buy area fills the card's lower right corner
    // exactly. The label must be given the same box.
    marketHit(out, "buy", std::to_string(index), x + 59.0f, y + 17.0f, 38.5f, 18.3f);
    writeBuyLabel(out, x + 59.0f, y + 17.0f, 38.5f, 18.3f);
}

}  // namespace

// The name goes into the path without escaping; in this file it is made of literals and the keys
// of the two tab tables.
void marketImage(std::string& out, const std::string& name, float left, float top, float width, float height) {
    out += "<img class=\"piece\" src=\"web/" + name + ".png\" style=\"" + boxStyleFixed1(left, top, width, height) +
           "\"/>";
}

// An invisible button over a drawn piece. act and id are what Game::marketAction receives on a
// click. Only id is escaped, so act has to be a plain word.
void marketHit(std::string& out, const std::string& act, const std::string& id, float left, float top, float width,
               float height) {
    out += "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escapeRml(id) + "\" style=\"" +
           boxStyleFixed1(left, top, width, height) + "\"></button>";
}

// The text is escaped here, so callers pass it raw; escaping it beforehand would show the entities
// on screen. cls adds a second class, such as "strike".
void marketTextDiv(std::string& out, const std::string& text, float left, float top, float width, float lineHeight,
                   float fontSize, const std::string& colour, const char* align, const char* cls) {
    out += "<div class=\"tx " + std::string(cls) + "\" style=\"" + boxStyleFixed1(left, top, width, lineHeight) +
           " line-height:" + fixed1(lineHeight) + "dp; font-size:" + fixed1(fontSize) + "dp; color:" + colour +
           "; text-align:" + align + ";\">" + escapeRml(text) + "</div>";
}

double marketOldPrice(const MarketEntry& e) {
    // Without a running promotion the base prices are ignored, even when they are higher than the
    // current price.
    if (!e.promoActive) return 0.0;
    const MarketPrice price = marketCurrency(e);
    double old = 0.0;
    // The base price must be in the same currency as the current one, or the percentage would
    // compare different units. For other currencies the gold base is used, and the point base when
    // that is 0.
    if (price.name == "Bônus") old = e.basePoint;
    else if (price.name == "Prata") old = e.baseMoney;
    else old = e.baseGold != 0.0 ? e.baseGold : e.basePoint;
    return old > price.price ? old : 0.0;
}

void appendDotted(std::string& text, const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += " · ";
    text += part;
}

// Works in two passes: the first removes tags, the second collapses blanks. Text after a "<" that
// is never closed is dropped.
std::string plainText(const std::string& text) {
    std::string spaced;
    bool inTag = false;
    for (const char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>') {
            inTag = false;
            // Each tag leaves a blank, so "Dano<br>alto" becomes "Dano alto" and not "Danoalto".
            // The second pass removes the surplus blanks.
            spaced += ' ';
        } else if (!inTag)
            spaced += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    }
    std::string out;
    for (const char c : spaced) {
        // Skips a blank at the start or after another blank, so at most one can be left over at
        // the end.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string endsInText(double endMs) {
    // Written as a negated comparison so that NaN is rejected along with 0 and negative values.
    if (!(endMs > 0.0)) return {};
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Clamped before the conversion, because casting a double beyond the 64-bit range is undefined
    // behaviour.
    const std::int64_t end = clampToInt<std::int64_t>(endMs);
    if (end <= now) return {};
    const std::int64_t r = end - now;
    const std::int64_t days = r / 86400000;
    // The whole days are taken out in minutes first. For 26 hours, days is 1 and (1560 - 1440) /
    // 60 leaves 2, giving "1d 2h".
    const std::int64_t hours = (r / 60000 - days * 1440) / 60;
    // Minutes beyond the last full hour: 125 minutes give 125 - 2 * 60 = 5, so the text reads "2h
    // 5min".
    const std::int64_t minutes = r / 60000 - (r / 3600000) * 60;
    if (days > 0) return "Termina em " + std::to_string(days) + "d " + std::to_string(hours) + "h";
    if (hours > 0) return "Termina em " + std::to_string(hours) + "h " + std::to_string(minutes) + "min";
    // In the last minute the division gives 0, which is raised to 1 so that a running offer never
    // reads "0min".
    return "Termina em " + std::to_string(std::max<std::int64_t>(minutes, 1)) + "min";
}

std::string upperPt(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            // ASCII capitals lie 32 below the small letters. The text is changed in place and its
            // byte length stays the same.
            out[i] = static_cast<char>(c - 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // After the lead byte 0xC3, the small letters' second bytes lie 0x20 above those of
            // their capitals: "ç" (C3 A7) becomes "Ç" (C3 87). B7 is the division sign, and BF is
            // "ÿ", whose capital lies outside this block; both stay as they are.
            const unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 32);
            // Steps over the second byte, which has been dealt with as part of this pair.
            ++i;
        }
    }
    return out;
}

// Reads the tab, page and search text that choosePage has already corrected, so it must be called
// after it with the view from the same rebuild.
std::string marketViewRml(Game& game, const MarketPageView& view) {
    const MarketState& m = *game.marketState;
    const std::vector<MarketEntry>& entries = m.catalogue.marketEntries;
    std::string out;
    out.reserve(16384);
    for (const TopTab& tab : kTopTabs) {
        const bool selected = m.marketTab == tab.key;
        const std::string key = tab.key;
        // "destaque" works the other way round from the rest: it gets a picture while it is not
        // selected, the others while they are. With "gem" open, both market-tab-gem and
        // market-tab-destaque-off are drawn.
        if (selected && key != "destaque") marketImage(out, "market-tab-" + key, tab.left, 26.4f, tab.width, 14.5f);
        if (key == "destaque" && !selected)
            marketImage(out, "market-tab-destaque-off", tab.left, 26.4f, tab.width, 14.5f);
        // The area is 1 dp wider than the tab on each side, which closes the gaps of about 2 dp
        // between neighbours.
        marketHit(out, "tab", key, tab.left - 1.0f, 22.0f, tab.width + 2.0f, 22.0f);
    }
    for (int i = 0; i < 4; ++i) {
        const float y = static_cast<float>(i) * 38.1f + 46.9f;
        const std::string key = kSideTabs[i];
        if (m.marketTab == key) marketImage(out, "market-side-" + key, 9.9f, y, 26.4f, 36.8f);
        marketHit(out, "side", key, 8.0f, y, 29.0f, 37.0f);
    }
    const bool banner = view.banner >= 0 && view.banner < static_cast<int>(entries.size());
    if (banner)
        writeBanner(out, entries[static_cast<std::size_t>(view.banner)], view.banner, view.bannerCount,
                    view.bannerPosition);
    // The notice appears only on a page with neither cards nor banner; a lone featured entry
    // leaves the grid empty without it.
    if (view.cards.empty() && !banner)
        marketTextDiv(out, m.marketNotice.empty() ? "Nenhum item em cache. Use Atualizar." : m.marketNotice, 38.9f,
                      110.0f, 400.0f, 14.0f, 8.0f, "#cfe6e6", "center");
    // k advances only for cards that are drawn, so an index outside the catalogue is skipped
    // without leaving a hole in the grid.
    int k = 0;
    for (const int c : view.cards) {
        if (c < 0 || c >= static_cast<int>(entries.size())) continue;
        writeCard(out, entries[static_cast<std::size_t>(c)], c, k++, banner);
    }
    const int pages = std::max(view.pages, 1);
    // On the first page there is neither a picture nor a click area for going back; on the last
    // page the "off" picture replaces the area for going on.
    if (m.shopPage > 0) {
        marketImage(out, "market-subir-on", 171.7f, 204.9f, 29.6f, 13.2f);
        marketHit(out, "page", "prev", 168.0f, 201.0f, 35.0f, 19.0f);
    }
    if (m.shopPage < pages - 1) marketHit(out, "page", "next", 240.0f, 201.0f, 39.0f, 19.0f);
    else marketImage(out, "market-descer-off", 242.3f, 204.9f, 34.9f, 13.2f);
    marketTextDiv(out, std::to_string(m.shopPage + 1) + " / " + std::to_string(pages), 206.0f, 204.9f, 31.7f, 13.2f,
                  7.3f, "#ffe9a6", "center");
    if (m.marketSearch.empty())
        marketTextDiv(out, "Pesquisar item...", 10.5f, 221.1f, 106.0f, 15.8f, 7.3f, "#fff6cf73", "left");
    marketHit(out, "search", "", 123.8f, 221.1f, 44.7f, 15.8f);
    marketHit(out, "recharge", "", 425.0f, 220.0f, 19.0f, 18.0f);
    // The conditional yields a temporary, which this reference keeps alive to the end of the
    // function, where the lambda below still reads it. An inventory that is not an object gives a
    // null value, and the balances then show 0.
    const json& currencies = game.inventory.is_object() ? jsonMember(game.inventory, "currencies") : json();
    const auto balance = [&](const char* key, float left, float width) {
        char text[32];
        std::snprintf(text, sizeof text, "%lld",
                      static_cast<long long>(clampToInt<std::int64_t>(jsonDouble(currencies, key, 0.0))));
        marketTextDiv(out, text, left, 224.4f, width, 9.2f, 7.9f, "#fff6cf", "right");
    };
    // The texts are right-aligned, so left + width is the fixed edge that the digits grow away
    // from: 249.3 dp for the first balance.
    balance("goldBind", 205.0f, 44.3f);
    balance("gold", 280.0f, 54.2f);
    balance("bonus", 375.0f, 44.1f);
    return out;
}

}  // namespace qz
