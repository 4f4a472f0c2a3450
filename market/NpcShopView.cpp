// The NPC shop window's markup: title, the item cards of the current page,
// the pager with the reload button, and the tip of the selected entry. All
// of it is absolute, in dp of the panel's 448.8 x 242.2 design space.
#include "market/NpcShopView.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/chat/LinkTokens.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "character/EquipmentLookups.h"
#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/scene/SceneHelpers.h"
#include "util/Format.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The item list: 165.5 dp high, three cards a row, twelve a page.
constexpr float kListHeight = 165.5f;
// Cards are 139.5 dp wide, so a column step of 144.1 leaves a 4.6 dp gap, and the third card ends
// at 4.7 + 288.2 + 139.5 = 432.4. The picture's size is written out again in the card markup and
// must change together with these steps.
constexpr int kColumns = 3;
constexpr int kPageSize = 12;
constexpr float kCardHeight = 34.3f;
constexpr float kColumnStep = 144.1f, kRowStep = 39.6f, kFirstX = 4.7f, kFirstY = 4.6f;
constexpr float kCardNameWidth = 106.0f, kCardLine = 10.6f;

// Appends a button with no content of its own, laid over a picture or text. Only the box is
// computed: act, id and extra go into the tag unescaped, so callers pass literals, numbers or
// ready-made attributes, and extra has to bring its own leading space.
void hitButton(std::string& out, const char* act, const std::string& id, float x, float y, float w, float h,
               const std::string& extra = {}) {
    out += "<button class=\"hit\" data-act=\"";
    out += act;
    out += "\"";
    if (!id.empty()) out += " data-id=\"" + id + "\"";
    out += extra + " style=\"" + boxStyleFixed1(x, y, w, h) + "\"/>";
}

}  // namespace

void npcShopTextDiv(std::string& out, const std::string& text, float x, float y, float width, float height,
                    float fontSize, const std::string& colour, const std::string& align) {
    // The line height equals the box height, which centres the single line vertically. Only the
    // text is escaped; colour and align are written into the style as they come.
    out += "<div class=\"tx\" style=\"" + boxStyleFixed1(x, y, width, height) + " line-height:" +
           formatFixed1(height) + "dp; font-size:" + formatFixed1(fontSize) + "dp; color:" + colour +
           "; text-align:" + align + ";\">" + escapeRml(text) + "</div>";
}

void npcShopImage(std::string& out, const std::string& name, float x, float y, float width, float height) {
    out += "<img class=\"piece\" src=\"web/" + name + ".png\" style=\"" + boxStyleFixed1(x, y, width, height) +
           "\"/>";
}

Rml::Element* findActElement(Rml::Element* element, const std::string& act, const std::string& id) {
    if (!element) return nullptr;
    const std::string* a = element->GetAttributePtr("data-act");
    const std::string* i = element->GetAttributePtr("data-id");
    // An element without data-id matches an empty id, which is how a control such as reload,
    // written without one, can be found.
    if (a && *a == act && (i ? *i : std::string()) == id) return element;
    for (int k = 0; k < element->GetNumChildren(); ++k)
        if (Rml::Element* found = findActElement(element->GetChild(k), act, id)) return found;
    return nullptr;
}

// Filters first and pages afterwards, so the list maps a place on screen to an index in the full
// catalogue. With 30 listed entries and page 5 asked for, there are 3 pages, the page is held to
// 2, and 30 - 24 = 6 cards remain in 2 rows.
NpcShopPage npcShopPage(const std::vector<MarketEntry>& entries, int page, float scroll) {
    NpcShopPage p;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].sellType != 5) p.list.push_back(static_cast<int>(i));
    const int n = static_cast<int>(p.list.size());
    // Rounds up: 12 entries give 1 page and 13 give 2. No entries give 0, which is why the shown
    // count is raised to 1 and the last page index is kept from falling to -1.
    const int pages = (n + kPageSize - 1) / kPageSize;
    p.shownPages = std::max(pages, 1);
    p.page = std::clamp(page, 0, std::max(pages - 1, 0));
    p.count = std::clamp(n - p.page * kPageSize, 0, kPageSize);
    const int rows = (p.count + kColumns - 1) / kColumns;
    // A full page has 4 rows: 4 * 39.6 + 4.6 - 165 is about -2, which is held to 0, so twelve
    // cards fit without scrolling.
    p.scrollMax = std::max(static_cast<float>(rows) * kRowStep + kFirstY - 165.0f, 0.0f);
    p.scroll = std::clamp(scroll, 0.0f, p.scrollMax);
    return p;
}

// The page must have been built from these same entries, because its list holds indexes into them
// that are used here without a bounds check.
std::string npcShopGridRml(const std::vector<MarketEntry>& entries, const NpcShopPage& p, bool documentArrived) {
    std::string out;
    if (p.list.empty()) {
        npcShopTextDiv(out, documentArrived ? "Loja vazia." : "", 0.0f, 70.0f, 436.9f, 14.0f, kNpcShopSmallestTextDp,
                       "#cfe6e6", "center");
        return out;
    }
    for (int i = 0; i < p.count; ++i) {
        // Buttons carry this catalogue index, not the card's place on the page, since
        // npcShopAction hands it unchanged to the selection and to marketBuySlot.
        const int index = p.list[static_cast<std::size_t>(p.page * kPageSize + i)];
        const MarketEntry& e = entries[static_cast<std::size_t>(index)];
        const int row = i / kColumns, column = i - kColumns * row;
        const float x = static_cast<float>(column) * kColumnStep + kFirstX;
        const float y = static_cast<float>(row) * kRowStep + kFirstY - p.scroll;
        // A card cut by the top or bottom edge is left out along with its texts and buttons. The 1
        // dp of slack at the top keeps a row that is off by a fraction.
        if (y < -1.0f || y + kCardHeight > kListHeight) continue;  // only whole cards
        // The colour number comes from the entry, so it is clamped before it indexes the table.
        const std::string c = marketColors[std::clamp(e.color, 0, 8)];
        const MarketPrice price = marketCurrency(e);
        // The inner border appends "aa" to the same colour as its alpha digits, which relies on
        // the table holding six-digit hex colours. Texts and buttons are written after this
        // element is closed, so they take list coordinates (x + 29) rather than card ones.
        out += "<div class=\"card\" style=\"left:" + formatFixed1(x) + "dp; top:" + formatFixed1(y) +
               "dp;\"><img class=\"piece\" src=\"web/npcshop-card.png\" style=\"left:0; top:0; width:139.5dp; "
               "height:34.3dp;\"/><div class=\"bd\" style=\"border-color:" + c + ";\"/><div class=\"ib\" "
               "style=\"border-color:" + c + "aa;\"/>";
        if (!e.iconUrl.empty()) out += "<img class=\"ic\" src=\"" + escapeRml(e.iconUrl) + "\"/>";
        if (!price.icon.empty()) out += "<img class=\"cu\" src=\"" + price.icon + "\"/>";
        out += "</div>";
        // Three lines a card, each as tall as its letters: the name (cut with
        // an ellipsis; the tip shows it whole), the stock or kind, the price
        // left of the buy button.
        npcShopTextDiv(out, ellipsizeText(e.name, kCardNameWidth, kNpcShopSmallestTextDp), x + 29.0f, y + 1.0f,
                       kCardNameWidth, kCardLine, kNpcShopSmallestTextDp, c, "left");
        npcShopTextDiv(out, e.stock > 0 ? "Estoque " + intText(e.stock) : std::string(marketTypeLabel(e.category)),
                       x + 29.0f, y + 11.6f, 70.0f, kCardLine, kNpcShopSmallestTextDp, "#8ff0a2", "left");
        npcShopTextDiv(out, intText(price.price), x + 41.5f, y + 22.2f, 56.0f, kCardLine, kNpcShopSmallestTextDp,
                       "#ffe28a", "left");
        // The icon code is optional: a raw entry that is no object, or a code that is no string,
        // gives an empty one and the link is still built.
        const json* icon = e.raw.is_object() ? jsonFind(e.raw, "iconCode") : nullptr;
        const std::string iconCode = icon && icon->is_string() ? jsonAsString(*icon) : std::string();
        const std::string link = dataLinkAttr(itemLinkToken(e.itemId, e.color, e.name, iconCode));
        // The two hit areas never overlap: the card's takes the left 100 dp, and the buy button's
        // the remaining 39.5 in the lower part, from 15 down to 15 + 19.3 = 34.3, the card's
        // bottom edge.
        hitButton(out, "card", std::to_string(index), x, y, 100.0f, kCardHeight, link);
        hitButton(out, "buy", std::to_string(index), x + 100.0f, y + 15.0f, 39.5f, 19.3f);
    }
    return out;
}

std::string npcShopPagerRml(int page, int shownPages) {
    std::string out;
    // The page counts from 0 and is shown from 1. On page 0 of 3 only next is live; with a single
    // page neither is, and both arrows keep their "off" picture but get no button.
    const bool prev = page > 0, next = page < shownPages - 1;
    npcShopImage(out, prev ? "npcshop-subir-on" : "npcshop-subir-off", 171.7f, 194.7f, 29.6f, 13.2f);
    npcShopImage(out, next ? "npcshop-descer-on" : "npcshop-descer-off", 242.3f, 194.7f, 34.9f, 13.2f);
    // The hit areas reach a few dp beyond the arrows: 168 to 203 around a picture that spans 171.7
    // to 201.3.
    if (prev) hitButton(out, "page", "prev", 168.0f, 191.0f, 35.0f, 19.0f);
    if (next) hitButton(out, "page", "next", 240.0f, 191.0f, 39.0f, 19.0f);
    npcShopTextDiv(out, std::to_string(page + 1) + " / " + std::to_string(shownPages), 206.0f, 194.7f, 31.7f, 13.2f,
                   kNpcShopSmallestTextDp, "#ffe9a6", "center");
    // As wide as its label ("#rl" in the document) needs at that size.
    hitButton(out, "reload", "", 165.3f, 211.0f, 62.0f, 19.0f);
    return out;
}

// Runs from syncNpcShop when the window is dirty, after that has checked that the document exists;
// it is not checked again here.
void Game::rebuildNpcShop() {
    MarketState& m = *marketState;
    NpcShopState& s = m.npcShop;
    Rml::ElementDocument* doc = s.npcShopWindow;
    setTextById(doc, "title", s.npcShopTitle);
    const NpcShopPage p = npcShopPage(m.catalogue.marketEntries, m.shopPage, s.npcShopScroll);
    // The held values are written back because the page action adds or subtracts 1 without looking
    // at the range, and a reloaded catalogue may be shorter. npcShopPointer clamps its drag to the
    // scroll maximum stored here.
    m.shopPage = p.page;
    s.npcShopScroll = p.scroll;
    s.npcShopScrollMax = p.scrollMax;
    // openNpcShop resets the shop document to null and npcShopEvent stores only an object, so this
    // test tells a shop still loading from an empty one.
    setRmlById(doc, "grid", npcShopGridRml(m.catalogue.marketEntries, p, m.catalogue.npcShopDoc.is_object()));
    setRmlById(doc, "dyn", npcShopPagerRml(p.page, p.shownPages));
    // No selection is -1. The upper bound matters too, as the selected index may outlast a rebuild
    // that leaves fewer entries; the tip is then hidden instead of reading past the end.
    const bool tip = m.shopSelected >= 0 && m.shopSelected < static_cast<int>(m.catalogue.marketEntries.size());
    setPropertyById(doc, "tip", "display", tip ? "block" : "none");
    if (tip) {
        setRmlById(doc, "tip-in", marketTipRml(m.catalogue.marketEntries[static_cast<std::size_t>(m.shopSelected)]));
        placeShopTip(doc, m.shopSelected);
    }
}

}  // namespace qz
