// The decoration panel's rune bag tab: the character's or the pet's runes as
// a paged grid, with an upgrade page (one chosen rune raised with rune
// experience) and a decomposition page (any marked runes broken down into
// rune experience), and the button that tidies the bag.
#include <algorithm>
#include <cmath>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Writes the rune tab as one markup string, from the switches at the top through the cell grid and
// pager to the part belonging to the upgrade or decomposition page. Both pages run through the
// same code and differ by a row of kPages. Cells are identified by their index in the whole bag,
// not by rune id or place on the page, and runeCell, runeMarked and the click arguments all use
// that index. A button that can't act is drawn dimmed and mostly gets no click area. Building the
// tab also corrects runeBagPage, so it isn't purely a read.
const char* const kRuneShadow = " font-effect: shadow(0 1dp #000);";
const char* const kDimmed = " opacity: 0.5;";
constexpr float kCellSize = 54.6f;
// The pitch exceeds the cell size by about 4.4 both ways, so neighbouring click areas don't
// overlap.
constexpr float kCellPitchX = 58.95f, kCellPitchY = 59.0f;

// Layout of one page. pagerDx shifts the pager and the tidy button together, while the other
// positions are absolute within the panel.
struct RunePage {
    int perPage, columns;
    float gridX, gridY;
    const char* selectionFrame;
    float bagX, bagY;
    float pagerY, pagerDx;
    float tidyY;
};
constexpr RunePage kPages[2] = {
    {15, 5, 220.4f, 116.8f, "hx-t2a-cell-sel", 216.6f, 94.3f, 294.5f, 0.0f, 316.2f},
    {24, 8, 52.2f, 119.4f, "hx-t2b-cell8-sel", 54.4f, 96.9f, 297.1f, -79.7f, 318.8f},
};

// The decomposition buttons' row. It is as high as its buttons and ends
// above the footer (which starts at 384.6), so neither is cut off.
constexpr float kResolveRowY = 366.5f, kResolveRowH = 17.3f;

std::string runeWeb(const std::string& name, float x, float y, float w, float h) {
    return styledImgBox("web/" + name + ".png", x, y, w, h, "");
}

// Dimming changes only the look; callers decide separately whether to add a click area.
std::string caption(float x, float y, float w, float h, const std::string& text, bool dimmed = false,
                    const char* colour = "#ffe9a6") {
    return textDiv(x, y, w, h, 8.66f, colour, text, "center", true, 1.0f, false, dimmed ? kDimmed : "");
}

// The level colour of a rune cell by its quality.
const char* cellLevelColour(const json& rune) {
    switch (jsonIntField(rune, "quality", 2)) {
        case 3: return "#7fd0ff";
        case 4: return "#d79bff";
        case 5: return "#ffb44d";
        default: return "#ffe987";
    }
}

}  // namespace

// Paints the frame first, then icon and level, then the click area on top. A record without a
// positive id still gets its frame and click area, so empty cells can be selected. An empty act
// makes the cell display only.
std::string Horcrux::buildRuneCell(const json& rune, float x, float y, bool selected, const std::string& frameClass,
                                   const std::string& act, int id) {
    std::string out;
    if (selected) out += runeWeb(frameClass, x, y, kCellSize, kCellSize);
    if (jsonNumOr(rune, "id", 0) > 0) {
        const std::string src = iconImagePath(jsonStr(rune, "iconCode"));
        if (!src.empty())
            out += withItemLink(styledImgBox(src, x + 10.4f, y + 10.4f, 33.8f, 33.8f, ""), itemLinkFromJson(rune));
        out += textDiv(x, y + 39.4f, 48.5f, 10, 8.66f, cellLevelColour(rune), fmtNumber(jsonNumOr(rune, "level", 1)),
                       "right", true, 1.0f, false, kRuneShadow);
    }
    if (!act.empty()) out += hitButton(x, y, kCellSize, kCellSize, act, std::to_string(id), 1.0f);
    return out;
}

std::string Horcrux::buildRuneTab() {
    const std::vector<json> runes = bagRunes();
    // The cap keeps the conversion to int, and the rounding sum for the page count, from
    // overflowing.
    const int n = static_cast<int>(std::min<std::size_t>(runes.size(), 1u << 30));
    const double exp = jsonNumOr(jsonMember(data, "runes"), "exp", 0);
    const int pageIndex = runeTab == 1 ? 1 : 0;
    const RunePage& page = kPages[pageIndex];
    // Rounds up, with one page for an empty bag: 31 runes at 15 per page give 45 / 15 = 3.
    const int pages = std::max(1, (n + page.perPage - 1) / page.perPage);
    // Stored back because the page count can drop under the current page. With 31 runes, page
    // index 2 is valid at 15 per page, but at 24 per page there are only two pages and it becomes
    // 1.
    runeBagPage = std::clamp(runeBagPage, 0, pages - 1);
    const int start = runeBagPage * page.perPage;
    // Returns a reference into the local rune list, or to a static empty object for an index
    // outside it, so callers need no bounds check and no reference may outlive this call.
    auto at = [&](int i) -> const json& {
        static const json kEmpty = json::object();
        return i >= 0 && i < n ? runes[static_cast<std::size_t>(i)] : kEmpty;
    };

    std::string out;
    struct Box {
        float x, w;
        const char* text;
    };
    constexpr Box kTabs[2] = {{47.4f, 59.1f, "Atualizar"}, {110.0f, 83.3f, "Decomposicao"}};
    for (int i = 0; i < 2; ++i) {
        out += runeWeb(std::string("hx-t2a-rsub-") + (i == runeTab ? "active" : "normal"), kTabs[i].x, 72.5f, kTabs[i].w,
                   17.3f);
        out += caption(kTabs[i].x, 72.5f, kTabs[i].w, 17.3f, kTabs[i].text);
        out += markedInertIf(i == runeTab, hitButton(kTabs[i].x, 72.5f, kTabs[i].w, 17.3f, "rtab", std::to_string(i), 1.0f));
    }
    constexpr Box kBags[2] = {{0.0f, 117.7f, "Runas de Personagem"}, {121.2f, 99.5f, "Runas de Mascote"}};
    for (int i = 0; i < 2; ++i) {
        const float x = page.bagX + kBags[i].x;
        out += runeWeb(std::string("hx-t2a-bag-") + (i == runeBag ? "active" : "normal"), x, page.bagY, kBags[i].w, 17.3f);
        out += caption(x, page.bagY, kBags[i].w, 17.3f, kBags[i].text);
        out += hitButton(x, page.bagY, kBags[i].w, 17.3f, "rbag", std::to_string(i), 1.0f);
    }

    for (int k = 0; k < page.perPage; ++k) {
        const int i = start + k;
        // The upgrade page has a single choice, the decomposition page a set. As i counts from the
        // start of the bag, marks survive paging: the fourth cell of the second page of 24 is 27.
        const bool selected = pageIndex == 0 ? i == runeCell : runeMarked.count(i) != 0;
        // Cells past the last rune are drawn and clickable too, so a chosen or marked index can be
        // n or higher.
        out += buildRuneCell(at(i), page.gridX + static_cast<float>(k % page.columns) * kCellPitchX,
                             page.gridY + static_cast<float>(k / page.columns) * kCellPitchY, selected,
                             page.selectionFrame, "rcell", i);
    }

    const float dx = page.pagerDx, y = page.pagerY;
    // At either end the button stays visible but dimmed, without its click area. The click
    // argument is a step of -1 or 1, not a page number.
    const bool up = runeBagPage > 0, down = runeBagPage < pages - 1;
    out += runeWeb(std::string("hx-t2a-pg-") + (up ? "on" : "dis"), dx + 299.5f, y, 40.9f, 17.3f);
    out += caption(dx + 299.5f, y, 40.9f, 17.3f, "Subir", !up);
    out += caption(dx + 345.7f, y + 1.6f, 32.9f, 14.1f, std::to_string(runeBagPage + 1) + "/" + std::to_string(pages),
                   false, "#dcfbff");
    out += runeWeb(std::string("hx-t2a-pg-") + (down ? "on" : "dis"), dx + 383.8f, y, 47.8f, 17.3f);
    out += caption(dx + 383.8f, y, 47.8f, 17.3f, "Descer", !down);
    if (up) out += hitButton(dx + 299.5f, y, 40.9f, 17.3f, "rpage", "-1", 1.0f);
    if (down) out += hitButton(dx + 383.8f, y, 47.8f, 17.3f, "rpage", "1", 1.0f);

    out += runeWeb("hx-t2a-tidy", dx + 319.9f, page.tidyY, 91.3f, 17.3f);
    out += caption(dx + 319.9f, page.tidyY, 91.3f, 17.3f, "Arrumar Mochila");
    out += hitButton(dx + 319.9f, page.tidyY, 91.3f, 17.3f, "rtidy", "", 1.0f);

    if (pageIndex == 0) {
        // A choice outside the bag becomes the empty record, which leaves need at 0 and present
        // false and so turns the upgrade button off.
        const json& chosen = runeCell >= 0 && runeCell < n ? at(runeCell) : at(-1);
        const double need = jsonNumOr(chosen, "upExp", 0);
        const bool present = jsonNumOr(chosen, "id", 0) > 0;
        // A needed amount of 0 means no upgrade is on offer; without that test any exp of 0 or
        // more would enable the button.
        const bool can = present && need > 0 && exp >= need;
        out += buildRuneCell(chosen, 100.3f, 151.4f, false, "", "", 0);
        out += textDiv(47.4f, 222.2f, 160.4f, 13, 9.526f, "#ffe77e", present ? jsonStr(chosen, "name") : "Arraste a runa",
                       "center", true, 1.0f, false, "");
        out += textDiv(47.4f, 250, 160.4f, 13, 9.526f, "#8fe9ff", "Experiencia de runas " + numberTextOf(exp), "center",
                       true, 1.0f, false, "");
        out += textDiv(47.4f, 270.8f, 160.4f, 13, 9.526f, "#8fe9ff", "Experiencia necessaria: " + numberTextOf(need),
                       "center", true, 1.0f, false, "");
        out += runeWeb(std::string("hx-t2a-ract-") + (can ? "on" : "dis"), 78.6f, 293.6f, 97.1f, 20.8f);
        out += caption(78.6f, 293.6f, 97.1f, 20.8f, "Atualizar Runa", !can);
        if (can) out += hitButton(78.6f, 293.6f, 97.1f, 20.8f, "rup", "", 1.0f);
        // Everything below belongs to the decomposition page alone.
        return out;
    }

    out += caption(49.2f, 339.5f, 473.1f, 11.3f, "Clique na runa para fazer uma selecao - Multipla escolha", false,
                   "#ffe77e");
    // Sums only marks that fall inside the bag: with 30 runes and marks 0, 2 and 40, the last adds
    // nothing.
    double gain = 0;
    for (int i : runeMarked)
        if (i >= 0 && i < n) gain += jsonNumOr(at(i), "exp", 0);
    out += caption(49.2f, 354.3f, 473.1f, 11.3f, "Pode receber: " + numberTextOf(gain) + " exp de runa.", false,
                   "#ffe77e");
    const bool any = n > 0, marked = !runeMarked.empty();
    // Positions in this row are relative to the clipping box at 48.2, hence y is 0. The click
    // areas are placed on the panel itself, so their x is the sum: 120.5 + 48.2 = 168.7 and 266.3
    // + 48.2 = 314.5. Move a button and its click area together.
    std::string row = runeWeb(std::string("hx-t2b-res0-") + (any ? "on" : "dis"), 120.5f, 0, 140.6f, kResolveRowH) +
                      caption(120.5f, 0, 140.6f, kResolveRowH, "Selecionar todas as paginas", !any) +
                      runeWeb(std::string("hx-t2b-res1-") + (marked ? "on" : "dis"), 266.3f, 0, 88.3f, kResolveRowH) +
                      caption(266.3f, 0, 88.3f, kResolveRowH, "Decompor Runa", !marked);
    out += "<div class=\"clip\" style=\"" + boxStyle(48.2f, kResolveRowY, 475.1f, kResolveRowH, 1.0f) + "\">" + row +
           "</div>";
    // The click areas cover the buttons they belong to.
    // Once every rune of the bag is marked, marking them all changes nothing.
    bool allMarked = true;
    // Stops at the first unmarked rune. An empty bag leaves this true, but then no click area is
    // written.
    for (int i = 0; i < n && allMarked; ++i) allMarked = runeMarked.count(i) != 0;
    if (any) out += markedInertIf(allMarked, hitButton(168.7f, kResolveRowY, 140.6f, kResolveRowH, "rselall", "", 1.0f));
    if (marked) out += hitButton(314.5f, kResolveRowY, 88.3f, kResolveRowH, "rresolve", "", 1.0f);
    return out;
}

}  // namespace qz
