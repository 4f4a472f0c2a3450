// The pet arena's list views: this week's ranking and combo lists, last
// week's ranking by level group, the fight history with its replays, the
// arena shop and the rules. The scrolled lists hold the panel's scroll offset
// to their content when they are drawn.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Every table row is drawn, also those the window hides; the lists end at
// rank 200, but a service that sends more is drawn only this far.
constexpr std::size_t kMostRows = 1000;

// The header and the row stripes both take their width from this sum, so a table's frame must
// match it: rankColumns gives 300, comboColumns 330 and lastWeekColumns 470, the widths of their
// webFrame boxes.
float totalWidth(const std::vector<ArenaColumn>& columns) {
    float w = 0;
    for (const ArenaColumn& c : columns) w += c.width;
    return w;
}

// The clamped scroll of a list whose window is `visible` high.
float heldScroll(float& scrollY, float content, float visible) {
    // The clamped value is written back to the panel's own field, so scrolling past the end does
    // not build up. Content shorter than the window gives an upper bound of 0, which also keeps
    // std::clamp's bounds in order. Content of 440 in a window of 227 can scroll by 213 at most.
    scrollY = std::clamp(scrollY, 0.0f, std::max(content - visible, 0.0f));
    return scrollY;
}

// The outer box is the window and the inner one is moved up by s, so rows keep tops counted from
// the start of the content. The rows go in as finished markup: any text in them must be escaped
// before it gets here.
std::string scrolled(float x, float y, float w, float h, float s, const std::string& rows) {
    return "<div class=\"clip\" style=\"" + plainBoxStyle(x, y, w, h) + "\"><div style=\"" +
           plainBoxStyle(0, -s, w, 10) + "\">" + rows + "</div></div>";
}

// Two keys number a row in different ways. "#" shows the row's own zero-based rank plus one, so
// rank 0 or a row without a rank reads 1. "id" ignores the row's data and shows its position among
// the drawn rows. The text is returned unescaped; arenaTableRows escapes it.
std::string cellText(const json& row, const std::string& key, std::size_t position) {
    if (key == "#") return fmtNumber(jsonNumOr(row, "rank", 0) + 1);
    if (key == "id") return std::to_string(position);
    if (key == "level" || key == "combo") return fmtNumber(jsonNumOr(row, key.c_str(), 0));
    return jsonStr(row, key.c_str());
}

const std::vector<ArenaColumn>& rankColumns() {
    static const std::vector<ArenaColumn> kColumns = {
        {"Rank", 40, "#"}, {"Equipe", 100, "tName"}, {"Mestre", 100, "name"}, {"Nível", 60, "level"}};
    return kColumns;
}

// The rank column uses "id" here, so the combo places follow the order of the list and not a rank
// field in the rows.
const std::vector<ArenaColumn>& comboColumns() {
    static const std::vector<ArenaColumn> kColumns = {{"Rank", 40, "id"},
                                                      {"Equipe", 100, "tName"},
                                                      {"Mestre", 100, "name"},
                                                      {"Nível", 40, "level"},
                                                      {"Combo", 50, "combo"}};
    return kColumns;
}

const std::vector<ArenaColumn>& lastWeekColumns() {
    static const std::vector<ArenaColumn> kColumns = {
        {"Rank", 50, "#"}, {"Nome da equipe", 170, "tName"}, {"Nome do mestre", 200, "name"}, {"Nível", 50, "level"}};
    return kColumns;
}

// The icon of a shop item: its own address, else its icon code's.
std::string shopIcon(const json& item) {
    std::string url = jsonStr(item, "iconUrl");
    if (url.empty()) url = iconPath(jsonStr(item, "iconCode"));
    return url;
}

}  // namespace

// The captions use the same inset as the cells of arenaTableRows, 3 from the left and 4 off the
// width, so they line up. The header takes panel coordinates, while rows start at 0 inside the
// scrolled box; both must therefore be placed at the same x.
std::string arenaTableHeader(float x, float y, const std::vector<ArenaColumn>& columns) {
    std::string out = arenaRowBox(x, y, totalWidth(columns), 22);
    float cx = x;
    for (const ArenaColumn& c : columns) {
        out += arenaText(cx + 3, y, c.width - 4, 22, 9, "#7fd0ea", c.label, "left", true);
        cx += c.width;
    }
    return out;
}

// contentHeight is read as well as written: the first row is placed at its incoming value and each
// drawn row adds 22. Callers start it at 0, so three rows leave 66. Anything but an array gives no
// markup and leaves the height as it was.
std::string arenaTableRows(const json& list, const std::vector<ArenaColumn>& columns, float& contentHeight) {
    std::string out;
    if (!list.is_array()) return out;
    const float w = totalWidth(columns);
    // A ranking rebuilds a few hundred rows at once: the parts of a cell's
    // markup that only its column decides are written once, so a row costs
    // one number for its top and the cells' texts. The markup is the one
    // arenaText writes for a 22 dp high cell.
    struct ColumnMarkup {
        std::string head, tail;
    };
    std::vector<ColumnMarkup> parts;
    parts.reserve(columns.size());
    float cx = 0;
    for (const ArenaColumn& c : columns) {
        const bool rank = c.key == "#" || c.key == "id";
        // The head stops right after "top:" and the tail begins with the semicolon, so a row only
        // has to put its formatted top between them. Any change to the cell style must keep that
        // seam.
        parts.push_back({"<div class=\"tx\" style=\"left:" + formatDp(cx + 3) + "; top:",
                         "; width:" + formatDp(c.width - 4) + "; height:" + formatDp(22.0f) +
                             ";line-height:" + formatDp(22.0f) + "; font-size:" + formatDp(10.0f) + "; color:" +
                             (rank ? "#ffd27a" : "#f4ead2") +
                             "; text-align:left; font-weight:normal; white-space:nowrap; overflow:hidden;\">"});
        cx += c.width;
    }
    const std::string stripeHead = "<div class=\"rk\" style=\"left:" + formatDp(0.0f) + "; top:";
    const std::string stripeTail = "; width:" + formatDp(w) + "; height:" + formatDp(21.0f) + ";\"></div>";
    std::size_t drawn = 0;
    // Declared outside the loop because row may point to it; its content is replaced by the next
    // element that needs converting.
    json converted;
    for (const json& element : list) {
        if (drawn == kMostRows) break;
        // Rows that are objects are read in place; others are converted.
        const json* row = &element;
        if (!element.is_object()) {
            converted = jsonAsObject(element);
            row = &converted;
        }
        // An empty row takes no height and no number: with an empty second element, the third is
        // drawn directly below the first and gets position 2.
        if (row->empty()) continue;
        const float y = contentHeight;
        const std::string top = formatDp(y);
        // Tested before drawn goes up, so the first, third and fifth rows get the stripe. It is 21
        // high in a pitch of 22, which leaves a gap of 1 below it.
        if (drawn % 2 == 0) out.append(stripeHead).append(top).append(stripeTail);
        // Counted before the cells are written, because cellText shows this value as the position
        // and it has to start at 1.
        ++drawn;
        // parts and columns share the index k. The cell text comes from the service, so it is
        // escaped before it joins the markup.
        for (std::size_t k = 0; k < columns.size(); ++k)
            out.append(parts[k].head)
                .append(top)
                .append(parts[k].tail)
                .append(escRml(cellText(*row, columns[k].key, drawn)))
                .append("</div>");
        contentHeight = y + 22;
    }
    return out;
}

std::string labelWithIcon(float x, float y, float w, float h, const std::string& icon, const std::string& text,
                          bool iconAfter, const char* extraStyle) {
    float estimated = 0;
    for (const unsigned char c : text) {
        // Continuation bytes of UTF-8 are skipped, so an accented letter of two bytes counts as
        // one character.
        if (c >= 0x80 && c <= 0xBF) continue;
        estimated += c == ' ' ? 0.28f : 0.6f;
    }
    estimated *= 12;
    const float group = estimated + 4 + 6.6f;
    // A group wider than the box gives a negative offset and sticks out equally on both sides.
    const float start = x + (w - group) / 2;
    const float iconX = iconAfter ? start + estimated + 4 : start;
    // With the icon in front, the label starts after the icon's 6.6 and the gap of 4, which
    // together make the 10.6.
    const float labelX = iconAfter ? start : start + 10.6f;
    const std::string extra = extraStyle ? extraStyle : "";
    std::string out = styledImgBox("web/pa-g-" + icon + ".png", iconX, y + h / 2 - 3.7f, 6.6f, 7.4f, extra);
    // The estimate is for placing the group; the box is wider so that a
    // font wider than the estimate still shows the whole label.
    out += arenaText(labelX, y, estimated * 1.3f + 2, h, 12, "#ffe9a6", text, "left", true, false, extra.c_str());
    return out;
}

// Both tables move with the single scrollY, although each has its own content height.
std::string PetArena::renderRanks() {
    std::string out = imgBox("web/pam.png", 0, 0, 650, 400);
    out += webFrame("pam-sc3", 5, 40, 300, 250);
    out += webFrame("pam-sc3", 310, 40, 330, 250);
    out += arenaTableHeader(5, 40, rankColumns());
    out += arenaTableHeader(310, 40, comboColumns());
    float rankHeight = 0, comboHeight = 0;
    const std::string ranks = arenaTableRows(jsonMember(rankData, "r"), rankColumns(), rankHeight);
    const std::string combos = arenaTableRows(jsonMember(rankData, "c"), comboColumns(), comboHeight);
    // The longer of the two lists sets the limit, so its last row can be reached; the shorter one
    // may scroll out of view before that. The window of 227 runs from 62, below the header, to
    // 289, just inside the frame that ends at 290.
    const float s = heldScroll(scrollY, std::max(rankHeight, comboHeight), 227);
    out += scrolled(5, 62, 300, 227, s, ranks);
    out += scrolled(310, 62, 330, 227, s, combos);
    out += arenaButton(79, 339, 100, 24, "Semana passada", "last", 9.5f, true, "");
    out += arenaText(190, 340, 450, 22, 9.5f, "#f4ead2", "* Na virada da semana o ranking é registrado e os combos zeram.",
                     "center");
    return out;
}

// rankGroup, 0 to 5, decides both the highlighted tab and the member of lastRankData that is
// listed.
std::string PetArena::renderLastRanks() {
    static const char* const kGroups[] = {"Grupo A (35-74)",   "Grupo B (75-94)",   "Grupo C (95-114)",
                                          "Grupo D (115-134)", "Grupo E (135-154)", "Grupo F (155+)"};
    // Each tab starts where the one before it ends, for example 10 + 73 = 83 and 83 + 74 = 157. A
    // changed width therefore moves the later starts, and the captions, starts and widths must all
    // keep six entries for the loop below.
    static const float kTabX[] = {10, 83, 157, 231, 314, 398};
    static const float kTabW[] = {73, 74, 74, 83, 84, 75};
    std::string out = imgBox("web/pam.png", 0, 0, 480, 360);
    // At the legible size a group's caption takes two lines ("Grupo D" over
    // "(115-134)"): the tabs are 25 dp high, ending where the list begins.
    for (int i = 0; i < 6; ++i) {
        out += webFrame("pam-btn", kTabX[i], 41, kTabW[i], 25);
        out += arenaText(kTabX[i], 42, kTabW[i], 24, 7.5f, "#ffe9a6", kGroups[i], "center", true, true);
        out += hitButton(kTabX[i], 41, kTabW[i], 25, "ltab", std::to_string(i), 1.0f);
        if (i == rankGroup) out += boxDiv(kTabX[i], 41, kTabW[i], 25, "rk you");
    }
    out += webFrame("pam-sc3", 5, 66, 470, 250);
    out += arenaTableHeader(5, 66, lastWeekColumns());
    float height = 0;
    // The groups are looked up by the text of their index, so group D is the member "3".
    const std::string rows = arenaTableRows(jsonMember(lastRankData, std::to_string(rankGroup)), lastWeekColumns(), height);
    out += scrolled(5, 88, 470, 227, heldScroll(scrollY, height, 227), rows);
    return out;
}

// Draws the fights in two passes over the same filtered rows: first the visible list, then the
// click areas in panel coordinates.
std::string PetArena::renderHistory() {
    std::string out = imgBox("web/pa-h-base.png", 0, 0, 700, 410);
    // Entries that are not objects are dropped before anything is placed, so an index means the
    // same fight in the list, in the scroll height and in the replay areas.
    std::vector<json> rows;
    if (historyData.is_array() || historyData.is_object())
        for (const json& f : historyData)
            if (f.is_object()) rows.push_back(f);
    std::string list;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& f = rows[i];
        // Rows are 58 high in a pitch of 64, and the click areas and the scroll height below use
        // the same pitch.
        const float e = 64.0f * static_cast<float>(i);
        const bool won = jsonStr(f, "result") == "win";
        const double points = jsonNumOr(f, "pnt", 0);
        std::string opponent = jsonStr(f, "oppName");
        if (opponent.empty()) opponent = "???";
        list += imgBox(won ? "web/pa-h-row-win.png" : "web/pa-h-row-lose.png", 0, e, 690, 58);
        list += arenaText(12, e + 10, 74, 14, 12, won ? "#5cd07a" : "#ff8f6b", won ? "Vitória" : "Derrota", "left", true);
        list += arenaText(94, e + 10, 431, 14, 12, "#dce9f4", opponent, "left", true);
        // Zero points also get the plus sign.
        list += arenaText(480, e + 10, 93, 14, 12, "#ffd77a", (points >= 0 ? "+" : "") + fmtNumber(points) + " pts",
                          "right", true);
        list += arenaText(94, e + 36, 479, 12, 10, "#6f90a8",
                          fmtNumber(jsonNumOr(f, "rounds", 0)) + " rounds • " + jsonStr(f, "time"), "left");
        if (jsonFlag(f, "hasReplay")) {
            list += imgBox("web/pa-h-replay.png", 580.9f, e + 8, 99.1f, 42);
            list += labelWithIcon(580.9f, e + 8, 99.1f, 42, "play", "Ver replay", false, nullptr);
        } else {
            list += arenaText(580.9f, e + 8, 99.1f, 42, 12, "#6f90a8", "—", "center");
        }
    }
    // The notice waits for historyLoaded, so an answer still on its way is not shown as a day
    // without fights.
    if (historyLoaded && rows.empty())
        list += arenaText(0, 12, 690, 20, 12, "#f8edc7", "Nenhuma luta hoje ainda. Vá para a arena e lute!", "center");
    const float s = heldScroll(scrollY, 64.0f * static_cast<float>(rows.size()), 283);
    out += scrolled(5, 55, 690, 283, s, list);
    // The replay areas lie outside the clipped list, cut to its window.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!jsonFlag(rows[i], "hasReplay")) continue;
        // Turns the row's place in the list into a panel coordinate: the window starts at 55 and
        // the content is moved up by s. This needs the clamped s from above, or the areas would
        // not sit on the drawn buttons.
        const float top = 64.0f * static_cast<float>(i) + 55 - s;
        // The button covers 8 to 50 of its row, and the window ends at 55 + 283 = 338. Row 4
        // without scroll has its top at 311, so its area runs from 319 to 338 instead of to 361.
        const float from = std::max(55.0f, top + 8), to = std::min(338.0f, top + 50);
        // Rows outside the window give a negative height and are dropped here, along with slivers
        // of 4 or less.
        if (to - from > 4)
            out += hitButton(585.9f, from, 99.1f, to - from, "replay", fmtNumber(jsonNumOr(rows[i], "bid", 0)), 1.0f);
    }
    out += imgBox("web/pa-h-voltar.png", 5, 346, 63.2f, 42);
    out += arenaText(5, 346, 63.2f, 42, 12, "#ffe9a6", "Voltar", "center", true);
    out += hitButton(5, 346, 63.2f, 42, "hback", "", 1.0f);
    return out;
}

// Lays the items out in a scrolled grid of three columns. An item is compared with the points in
// the same document, and that one comparison sets the price colour, the button frame, the
// caption's opacity and whether there is a click area.
std::string PetArena::renderShop() {
    std::string out = imgBox("web/pas.png", 0, 0, 700, 410);
    const json& items = jsonMember(shopData, "items");
    const double points = jsonNumOr(shopData, "points", 0);
    std::string list;
    float content = 0;
    if (items.is_array() && !items.empty()) {
        for (std::size_t i = 0; i < items.size() && i < kMostRows; ++i) {
            const json item = jsonAsObject(items[i]);
            // The remainder picks the column and the integer quotient the row: item 4 goes to
            // column 1 of row 1, at 231.8 and 172.1.
            const float x = static_cast<float>(i % 3) * 231.8f, y = static_cast<float>(i / 3) * 172.1f;
            const double price = jsonNumOr(item, "price", 0);
            const bool affordable = price <= points;
            list += webFrame("pas-item", x, y, 223.9f, 164.2f);
            if (const std::string icon = shopIcon(item); !icon.empty())
                list += withItemLink(imgBox(icon, x + 92, y + 12.9f, 39.8f, 39.8f), itemLinkFromJson(item));
            std::string name = jsonStr(item, "name");
            if (name.empty()) name = "Item " + fmtNumber(jsonNumOr(item, "itemId", 0));
            // The name has its own markup because it may wrap onto a second line, so it also has
            // to be escaped here.
            list += "<div class=\"tx\" style=\"" + plainBoxStyle(x + 6, y + 59.6f, 211.9f, 27.9f) +
                    "white-space:normal; text-align:center; font-size:11dp; line-height:13.9dp; font-weight:bold; "
                    "color:#f4ead2; padding-top:7dp;\">" +
                    escRml(name) + "</div>";
            list += arenaText(x, y + 92.5f, 223.9f, 14, 12, affordable ? "#ffd27a" : "#ff8a7a",
                              fmtNumber(price) + " pts", "center", true);
            list += webFrame(affordable ? "pas-buy" : "pas-buy-off", x + 74.9f, y + 111.4f, 74.1f, 41.8f);
            list += arenaText(x + 74.9f, y + 111.4f, 74.1f, 41.8f, 11, "#ffe9a6", "Comprar", "center", true, false,
                              affordable ? nullptr : " opacity:0.55;");
            // An item that is too dear keeps its dimmed button but gets no click area, so pressing
            // it sends nothing.
            if (affordable)
                list += hitButton(x + 74.9f, y + 111.4f, 74.1f, 41.8f, "buy", fmtNumber(jsonNumOr(item, "itemId", 0)),
                                  1.0f);
            // Each item overwrites this with its bottom edge, and y never decreases, so the last
            // one leaves the full height without the gap below it. Seven items fill three rows:
            // 344.2 + 164.2 = 508.4, which allows a scroll of 147.2.
            content = y + 164.2f;
        }
    } else {
        list += arenaText(0, 160, 689.5f, 16, 12, "#f4ead2", "Loja sem itens disponíveis.", "center");
    }
    out += scrolled(5, 28, 689.5f, 361.2f, heldScroll(scrollY, content, 361.2f), list);
    // The way back: a plate with its caption, so that the button reads as one.
    out += webFrame("pas-buy", 631.6f, 376.2f, 62.9f, 28);
    out += arenaText(631.6f, 376.2f, 62.9f, 28, 11, "#ffe9a6", "Voltar", "center", true);
    // This box starts at 376.2 while the list window reaches 389.2, so the two overlap and the
    // button is added after the list.
    out += hitButton(631.6f, 376.2f, 62.9f, 28, "back", "", 1.0f);
    return out;
}

std::string PetArena::renderHelp() {
    static const char* const kRules[] = {
        "1. Salvar a equipe inscreve você no ranking da sua faixa de nível.",
        "2. Mascotes por faixa: A=2, B=3, C=4, D, E e F=5; 1 por espécie.",
        "3. Vencer um adversário melhor colocado troca as posições.",
        "4. Vitória dá de 10 a 30 pontos; derrota dá 3. Os pontos valem na Loja.",
        "5. 20 desafios por dia (25 com VIP Azul; até 30) e 10 minutos de recarga.",
        "6. Cancelar a recarga custa 1 de ouro a cada 30 segundos restantes.",
        "7. A semana vira na segunda-feira; combos zeram.",
        "8. O prêmio da semana passada (top 200) pode ser recebido 1 vez.",
    };
    std::string out = imgBox("web/pam.png", 0, 0, 480, 360);
    out += webFrame("pam-sc3", 5, 40, 470, 310);
    // The count must match the entries of kRules. The eighth rule ends at 52 + 7 * 34 + 32 = 322,
    // inside the frame that ends at 350.
    for (int i = 0; i < 8; ++i)
        out += arenaText(18, 52 + 34.0f * static_cast<float>(i), 444, 32, 10.5f, "#f4ead2", kRules[i], "left", false,
                         true);
    return out;
}

}  // namespace qz
