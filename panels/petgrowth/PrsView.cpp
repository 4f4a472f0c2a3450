// The pet soul window's view: the frame with its four tabs, the soul tree's
// collects, the tree level with its nodes and costs, the divine image cards
// and the fragment shop, exchange slots and bag, with the bonus card.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/Prs.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The smallest text of any tab, in dp (the fragment counts of the exchange):
// the window is scaled until it reads at the floor.
constexpr float kSmallestText = 10.0f;

// Indexed by the tab number, in step with kTabWidths and with the branches of render(): moving a
// caption means moving its width and its body as well.
const char* const kTabCaptions[4] = {"Árvore da Alma Real", "Melhoria da Alma Real", "Endeusamento do Pet",
                                     "Troca de Deus"};
// In dp. render() starts the row at 30 and moves on by the width plus 4, so the tabs begin at 30,
// 182, 342 and 492 and the last one ends at 608, inside the card's right edge at 642.
constexpr float kTabWidths[4] = {148, 156, 146, 116};

// The id and the text are escaped here, while cls and act go into the markup as they are and must
// stay plain literals. A fontSize of 0 writes no size, which leaves it to the style sheet.
std::string textButton(const std::string& cls, float x, float y, float w, float h, const std::string& text,
                       const std::string& act, const std::string& id, float fontSize, float twoLineHeight = 0) {
    // A label too long for one line takes two of `twoLineHeight`.
    std::string style = boxStyle(x, y, w, h, 1) +
                        (twoLineHeight > 0 ? "line-height:" + fmtFloat2(twoLineHeight) + "dp; white-space:normal;"
                                           : "line-height:" + fmtFloat2(h - 3) + "dp;");
    if (fontSize > 0) style += " font-size:" + fmtFloat2(fontSize) + "dp;";
    // An "off" look is only a class: the button keeps its data-act and data-id. The bodies hold
    // their page numbers to the valid range before they draw, so a page past either end shows as
    // the nearest real one.
    return "<button class=\"" + cls + " hit\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           style + "\">" + escRml(text) + "</button>";
}

std::string shadowLabel(float x, float y, float w, float h, float font, const char* colour, const std::string& text,
                        const char* align, bool bold) {
    return textDiv(x, y, w, h, font, colour, text, align, bold, 1, false, "font-effect: shadow(1dp 1dp #000000);");
}

// x is the middle of the pager: the arrows take x - 52 to x - 26 and x + 26 to x + 52, the label
// lies between. `page` counts from 0, so page 0 of 3 reads "1 / 3". The ids "-1" and "1" are steps
// and not page numbers. `pages` must be at least 1, or the label would read "1 / 0"; the callers
// see to that for empty lists.
std::string pager(float x, float y, int page, int pages, const char* act) {
    return textButton(page <= 0 ? "bbtn off" : "bbtn", x - 52, y, 26, 24, "\u2039", act, "-1", 14) +
           shadowLabel(x - 24, y, 48, 24, 11.5f, "#f2d27a",
                       std::to_string(page + 1) + " / " + std::to_string(pages), "center", true) +
           textButton(page < pages - 1 ? "bbtn" : "bbtn off", x + 26, y, 26, 24, "\u203a", act, "1", 14);
}

// A coloured bold run of a help line.
std::string run(const char* colour, const std::string& text) {
    // The text is escaped, so an entity passed in would show as typed; entities such as &quot;
    // belong in the strings between the runs, as in the fourth rule of collectBody().
    return std::string("<b style=\"color:") + colour + ";\">" + escRml(text) + "</b>";
}

// The markup goes in unescaped because it is put together from run() pieces and literals; plain
// text from data has to be escaped before it comes here. lineHeight carries its own unit, and
// `wrap` is the white-space value: "nowrap" holds a rule to one line.
std::string helpLine(float x, float y, float w, float h, const char* lineHeight, const char* wrap,
                     const std::string& markup) {
    return "<div class=\"tw rt\" style=\"" + boxStyle(x, y, w, h, 1) + " font-size:10.5dp; line-height:" + lineHeight +
           "; color:#e6ecfa; white-space:" + wrap + ";\">" + markup + "</div>";
}

std::string image(const std::string& code, float x, float y, float w, float h) {
    return imgBox(iconImagePath(code), x, y, w, h);
}

// `totals` is keyed by the attribute id as decimal text, the way addProps() fills it from the
// "props" of table rows. Rows follow prsBonusOrder(), so an id that is not in that order is summed
// but never drawn. With 20 dp a row from 124, seventeen rows fit above the card's lower edge at
// 461.
std::string bonusCard(const std::map<std::string, double>& totals, bool picture) {
    std::string out = namedBoxDiv("card2", 462, 71, 170, 390);
    if (picture) out += image("4130220000618", 465, 74, 165, 382);
    out += namedBoxDiv("frm", 462, 71, 170, 390);
    out += textDiv(462, 85, 170, 18, 13, "#ffe9a6", "Bónus de Atributo", "center", true, 1, false,
                   "font-effect: shadow(1dp 1dp #000000);");
    out += namedBoxDiv("hline", 476, 114, 142, 1);
    int i = 0;
    for (int id : prsBonusOrder()) {
        const auto it = totals.find(std::to_string(id));
        // An attribute that is absent and one that sums to exactly 0 look the same: a grey "--".
        const bool none = it == totals.end() || it->second == 0;
        out += "<div class=\"tx rt\" style=\"" + boxStyle(474, 124 + 20.0f * static_cast<float>(i), 150, 16, 1) +
               " font-size:11dp; line-height:16dp; color:#dfe9ff;\">" + escRml(prsAttributeName(id)) +
               " <b style=\"color:" + (none ? "#8892aa" : "#7fe9ff") + ";\">" +
               (none ? std::string("--") : escRml(prsBonusText(id, it->second))) + "</b></div>";
        ++i;
    }
    return out;
}

// Adds to what is there: a new key starts at 0, so two rows giving 5 and 7 of one attribute end at
// 12. Props that are not an object change nothing.
void addProps(std::map<std::string, double>& totals, const json& props) {
    if (!props.is_object()) return;
    for (auto it = props.begin(); it != props.end(); ++it) totals[it.key()] += jsonAsDouble(it.value());
}

// Rows of a table sorted by "pos", equal ones in the table's (key text) order.
std::vector<std::pair<std::string, const json*>> byPos(const json& table, int onlyTab) {
    // The pointers lead into `table`, so it has to outlive the result and stay unchanged while the
    // rows are in use; a temporary must not be passed.
    std::vector<std::pair<std::string, const json*>> rows;
    // A negative onlyTab takes every row, as the fragment shop does. Otherwise a row without a
    // "tab" counts as tab 0.
    for (auto it = table.begin(); it != table.end(); ++it)
        if (onlyTab < 0 || jsonIntField(it.value(), "tab", 0) == onlyTab) rows.emplace_back(it.key(), &it.value());
    // A row without "pos" sorts as 0. Stability matters for ties: with equal positions, key "10"
    // stays ahead of key "2", so a row does not change its page between draws.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return jsonNumOr(*a.second, "pos", 0) < jsonNumOr(*b.second, "pos", 0);
    });
    return rows;
}

}  // namespace

std::string Prs::chipTip(const std::string& markup, const json& row, double count) {
    json item = {{"name", jsonStr(row, "name")}, {"iconCode", jsonStr(row, "icon")}};
    // A count of 1 or less adds no stack number to the tip. The cap keeps the conversion in range,
    // since turning a larger double than long long can hold into one is undefined.
    if (count > 1) item["stackNum"] = static_cast<long long>(std::min(count, 1e15));
    return withTip(markup, item);
}

float Prs::panelScale() { return readablePanelScale(*this, kSmallestText); }

// Does nothing until `dirty` is set, so whatever changes the data, the tab or a page must set it
// for the change to show. The frame, the tabs and one body are built as a single string and handed
// to the "dyn" element in one go.
void Prs::render() {
    if (!dirty) return;
    dirty = false;
    std::string out = namedBoxDiv("card", 22, 64, 620, 405);
    float left = 30;
    for (int i = 0; i < 4; ++i) {
        out += textButton(i == tab ? "ctab on" : "ctab", left, 40, kTabWidths[i], 26, kTabCaptions[i], "tab",
                          std::to_string(i), 0);
        left += kTabWidths[i] + 4;
    }
    if (tab == 0) {
        out += collectBody();
    } else if (tab == 1) {
        out += levelBody();
    } else if (tab == 2) {
        out += imageBody();
    } else {
        // Takes every tab value other than 0, 1 and 2.
        out += exchangeBody();
    }
    setRmlById(document, "dyn", out);
}

std::string Prs::collectBody() const {
    std::string out = image("4130220000616", 25, 67, 612, 400);
    const float offsets[3] = {10, 212, 415};
    const std::string texts[3] = {"Coleção Grátis(" + fmtNumber(countOf("realSoulWater")) + ")", "Coleção em ouro",
                                  "Coleção em ouro x6"};
    // Paired by index with `texts` and `offsets`: the id is what tells the three "collect" buttons
    // apart.
    const char* const ids[3] = {"freePRSCollect", "goldPRSCollect", "goldPRSCollectThree"};
    for (int c = 0; c < 3; ++c) {
        const float o = offsets[c];
        // The last digit is built from the card index: codes 4130220000613, ...614 and ...615.
        out += image("413022000061" + std::to_string(3 + c), o + 25, 105, 197, 257);
        out += namedBoxDiv("frm", o + 22, 102, 200, 260);
        out += textButton("gbtn", o + 52, 324, 140, 30, texts[c], "collect", ids[c], 0);
    }
    out += shadowLabel(402, 72, 156, 18, 12, "#eaf1ff", "A pedra da alma real:", "right", false);
    out += shadowLabel(563, 72, 70, 18, 12.5f, "#ffe15a", fmtNumber(countOf("realSoulStone")), "left", true);
    out += namedBoxDiv("card2", 31.5f, 362, 605, 112);
    const std::string lines[6] = {
        run("#ffe9a6", "1.") + " Ao coletar você pode obter " + run("#7fe9ff", "Pedra da Alma Verdadeira") +
            " para upar a " + run("#7fe9ff", "Árvore da Alma") + " e fortalecer os pets em combate.",
        run("#ffe9a6", "2.") + " Ao coletar há chance de " + run("#7fe9ff", "Fragmento de Oráculo") +
            "; junte 10 para ativar a aparência do Oráculo; ou troque na aba Troca.",
        run("#ffe9a6", "3.") + " " + run("#7fe9ff", "Orvalho da Coleta") +
            " permite coleta grátis (Bestiário e eventos).",
        run("#ffe9a6", "4.") + " Coletas com Ouro e &quot;coletar 6x&quot; gastam Ouro; em 6x garante ao menos 1 "
                               "fragmento.",
        run("#ffe9a6", "5.") + " Sem fragmento no ouro, recebe " + run("#7fe9ff", "Cristal do Oráculo") +
            ", trocável por fragmentos na aba Troca.",
        run("#ffe9a6", "6.") + " Grátis: " + run("#ffe15a", "10%") + " de chance; com Ouro: " + run("#ffe15a", "20%") +
            "."};
    // One block, so that the two longest rules wrap onto a second line.
    std::string block;
    // Six rules, two of them wrapped, make eight lines of 13 dp: 104 dp in a block of 106, so
    // another line would not fit.
    for (int k = 0; k < 6; ++k) block += (k ? "<br/>" : "") + lines[k];
    out += helpLine(38, 366, 594, 106, "13dp", "normal", block);
    return out;
}

std::string Prs::levelBody() const {
    const json& levels = levelTable();
    const double tid = jsonNumOr(data, "tid", 1);
    // Held to a range an int can take before the cast, because casting a double outside it is
    // undefined; a value that is not finite counts as 1.
    const int t = std::isfinite(tid) ? static_cast<int>(std::clamp(tid, -1e9, 1e9)) : 1;
    // Ids below 2 read row "1", so a tid of 0 shows the first level; an id the table lacks falls
    // back to the same row on the next line.
    const json* row = jsonFind(levels, std::to_string(t < 2 ? 1 : t));
    if (!row) row = &levels["1"];
    const int lv = jsonIntField(*row, "lv", 1);
    // Ten levels make a stage: level 10 is still stage 1, level 11 is stage 2 and level 37 is
    // stage 4. Levels above 50 stay at stage 5.
    const int stage = std::clamp((lv - 1) / 10 + 1, 1, 5);
    // The nodes already passed within the stage. Level 37 gives 6: nodes 1 to 6 are drawn as done
    // and node 7 as the current one. Level 40 gives 9, which makes the tenth node the current one.
    const int n = (lv - 1) % 10;
    std::string out = namedBoxDiv("card2", 26, 72, 430, 390);
    out += image("413022000060" + std::to_string(7 + stage), 29, 75, 425, 385);
    out += namedBoxDiv("frm", 26, 72, 430, 390);
    // Top left corners relative to the card at (26, 72), listed from the foot of the tree to its
    // top; the order is the order of levels.
    const float nodes[10][2] = {{189, 289}, {232, 253}, {189, 224}, {136, 198}, {98, 156},
                                {150, 124}, {205, 98},  {258, 75},  {235, 45},  {187, 11}};
    const std::string crown = "413022000060" + std::to_string(2 + stage);
    for (int j = 1; j <= 10; ++j) {
        std::string code;
        // Tested before the crown, so that at the last level of a stage the tenth node shows the
        // current mark instead of the crown.
        if (j == n + 1) {
            code = "4130220000620";
        } else if (j == 10) {
            code = crown;
        } else {
            code = j <= n ? "4130220000621" : "4130220000619";
        }
        const float size = j == 10 ? 55.0f : 30.0f;
        out += image(code, 26 + nodes[j - 1][0], 72 + nodes[j - 1][1], size, size);
    }
    out += "<div style=\"" + boxStyle(34, 381, 330, 41, 1) + " background-color:#05081099; border-radius:6dp;\"></div>";
    out += "<div class=\"tx rt\" style=\"" + boxStyle(38, 385, 410, 16, 1) +
           " font-size:11dp; line-height:16dp; color:#7fe9ff;\">A atualização requer a pedra da verdadeira alma: <b>" +
           fmtNumber(jsonNumOr(*row, "cost", 0)) + "</b></div>";
    out += "<div class=\"tx rt\" style=\"" + boxStyle(38, 403, 410, 16, 1) +
           " font-size:11dp; line-height:16dp; color:#eaf1ff;\">A pedra atual da verdadeira alma: <b style=\"color:"
           "#ffe15a;\">" +
           fmtNumber(countOf("realSoulStone")) + "</b></div>";
    const std::string level = std::to_string(lv);
    // A row whose "next" is missing or 0 is the last level: its button takes the action "none" and
    // the maximum caption.
    if (jsonNumOr(*row, "next", 0) > 0) {
        out += textButton("gbtn", 161, 424, 160, 30, "Melhoria (Nv " + level + ")", "upgrade", "", 0);
    } else {
        out += textButton("gbtn off", 161, 424, 160, 30, "Nível máximo (" + level + ")", "none", "", 0);
    }
    // The bonus is cumulative: the props of every row up to the current level are added, so level
    // 3 shows the sum of rows 1, 2 and 3. The props of a row are therefore the gain of that level,
    // not a running total.
    std::map<std::string, double> totals;
    for (auto it = levels.begin(); it != levels.end(); ++it)
        if (jsonIntField(it.value(), "lv", 0) <= lv) addProps(totals, jsonMember(it.value(), "props"));
    return out + bonusCard(totals, true);
}

// Not const, unlike the two bodies before it: the page held to the list's length is stored back in
// showPage. exchangeBody() does the same with excPage and chipPage.
std::string Prs::imageBody() {
    std::string out = image("4130220000617", 25, 67, 612, 400);
    const std::map<std::string, double> counts = chipCounts();
    const std::set<std::string> active = activeShows();
    // Turned into text to be compared with the table's keys, so the match depends on the number
    // being written just like the key.
    const std::string inUse = fmtNumber(jsonNumOr(data, "useSid", 0));
    const auto list = byPos(showTable(), sub);
    // Rounded up to whole pages of three: 7 rows make 3 pages. An empty list makes 0.
    const int pages = static_cast<int>((list.size() + 2) / 3);
    // The test for fewer than two pages also keeps std::clamp from an upper bound of -1 on an
    // empty list, which would be undefined.
    showPage = pages < 2 ? 0 : std::clamp(showPage, 0, pages - 1);
    out += textButton(sub == 0 ? "bbtn on" : "bbtn", 33, 69, 92, 22, "Imagem Divina", "sub", "0", 0);
    out += textButton(sub == 1 ? "bbtn on" : "bbtn", 129, 69, 116, 22, "Divindade Especial", "sub", "1", 0);
    out += pager(352, 68, showPage, std::max(pages, 1), "showpage");
    for (int j = 0; j < 3; ++j) {
        const std::size_t index = static_cast<std::size_t>(showPage) * 3 + static_cast<std::size_t>(j);
        // The last page may be short: with 7 rows, page 2 draws index 6 and stops.
        if (index >= list.size()) break;
        const std::string& key = list[index].first;
        const json& row = *list[index].second;
        const float x0 = 43 + 138.5f * static_cast<float>(j);
        std::string status, button, verb;
        const char* colour = "#7fe9ff";
        // The image in use is tested first, because it may be among the active ones too and must
        // then offer to cancel, not to replace.
        if (key == inUse) {
            status = "Em uso", colour = "#ffe15a", button = "Cancelamento de Imagem", verb = "cancel";
        } else if (active.count(key)) {
            status = "Ativado", colour = "#7dff9b", button = "Substituição de imagem", verb = "replace";
        } else {
            double have = 0;
            // Only rows of tab 0 look up the fragments owned; the others show 0 of the number
            // needed. Three owned out of ten reads "Fragmento(3/10)".
            if (jsonIntField(row, "tab", 0) == 0) {
                const auto it = counts.find(fmtNumber(jsonNumOr(row, "needChipId", 0)));
                if (it != counts.end()) have = it->second;
            }
            status = "Fragmento(" + fmtNumber(have) + "/" + fmtNumber(jsonNumOr(row, "needNum", 0)) + ")";
            button = "Ativação da imagem", verb = "activate";
        }
        // Up to two lines of name over the figure.
        out += textDiv(x0 - 5, 98, 135, 30, 11, "#ffffff", jsonStr(row, "name"), "center", true, 1, true,
                       "font-effect: shadow(1dp 1dp #000000);");
        out += imgBox("/npc-motions/" + jsonStr(row, "resCode") + "/idle/0/0.png", x0 + 12.5f, 129, 100, 100);
        out += shadowLabel(x0, 267, 125, 16, 11, colour, status, "center", true);
        // The id packs three parts, such as "activate:12:0" for key 12 of tab 0, and the "show"
        // action depends on that order. The length test counts UTF-8 bytes, where an accented
        // letter takes two: "Ativação da imagem" has 18 letters but 20 bytes, so it gets the
        // two-line layout like the two longer captions.
        out += textButton("gbtn", x0, 287, 125, 26, button, "show",
                          verb + ":" + key + ":" + fmtNumber(jsonNumOr(row, "tab", 0)), 10.5f,
                          button.size() > 19 ? 12.0f : 0.0f);
    }
    out += namedBoxDiv("card2", 27, 331, 433, 130);
    const std::string lines[4] = {
        run("#ffe9a6", "1.") + " Junte 10 " + run("#7fe9ff", "Fragmentos de Deus") +
            " correspondentes para ativar a imagem (na árvore da alma verdadeira).",
        run("#ffe9a6", "2.") + " Cada imagem ativada dá atributos extras ao mascote; acumulam.",
        run("#ffe9a6", "3.") + " A ativação muda a forma do mascote.",
        run("#ffe9a6", "4.") + " Imagem especial requer ativação de um item específico (atividades diversas)."};
    out += helpLine(36, 340, 418, 30, "15dp", "normal", lines[0]);
    for (int k = 1; k < 3; ++k)
        out += helpLine(36, 356 + 20.0f * static_cast<float>(k), 418, 18, "18dp", "nowrap", lines[k]);
    out += helpLine(36, 417, 418, 36, "15dp", "normal", lines[3]);  // two lines
    std::map<std::string, double> totals;
    // Every activated image counts, not just the one in use; an active key without a table row is
    // left out.
    for (const std::string& key : active) {
        const json* row = jsonFind(showTable(), key);
        if (row) addProps(totals, jsonMember(*row, "props"));
    }
    return out + bonusCard(totals, false);
}

std::string Prs::exchangeBody() {
    const json& chips = chipTable();
    std::string out = namedBoxDiv("card2", 27, 71, 262, 388) + namedBoxDiv("frm", 27, 71, 262, 388);
    out += shadowLabel(39, 81, 150, 18, 12, "#eaf1ff", "Próprio cristal oráculo:", "left", false);
    out += shadowLabel(177, 81, 50, 18, 12.5f, "#ffe15a", fmtNumber(countOf("realSoulCrystal")), "left", true);
    out += textButton("bbtn", 215, 79, 66, 22, "Como obter", "help", "", 10.5f);
    const auto shop = byPos(chips, -1);
    // Rounded up to pages of five, 11 rows making 3. The minimum of 1 gives an empty shop one
    // blank page and the clamp below a valid upper bound.
    const int shopPages = std::max(1, static_cast<int>((shop.size() + 4) / 5));
    excPage = std::clamp(excPage, 0, shopPages - 1);
    for (int j = 0; j < 5; ++j) {
        const std::size_t index = static_cast<std::size_t>(excPage) * 5 + static_cast<std::size_t>(j);
        if (index >= shop.size()) break;
        const json& row = *shop[index].second;
        const float y = 111 + 58.0f * static_cast<float>(j);
        out += namedBoxDiv("row", 37, y, 242, 52);
        // The count of 0 keeps a stack number out of the tip: this is an offer, not an owned
        // fragment.
        out += chipTip(image(jsonStr(row, "icon"), 45, y + 9, 34, 34), row, 0);
        // The measure is of plain text: a bold name is cut shorter.
        out += shadowLabel(87, y + 8, 114, 16, 11.5f, "#ffffff", ellipsizeText(jsonStr(row, "name"), 100, 11.5f),
                           "left", true);
        out += shadowLabel(84, y + 27, 118, 16, 10.5f, "#7fe9ff",
                           "Cristal de Deus: " + fmtNumber(jsonNumOr(row, "cost", 0)), "left", false);
        out += textButton("gbtn", 203, y + 12, 66, 28, "Trocar", "exchange", shop[index].first, 0);
    }
    out += pager(158, 425, excPage, shopPages, "excpage");
    out += namedBoxDiv("card2", 297, 71, 335, 388) + namedBoxDiv("frm", 297, 71, 335, 388);
    out += namedBoxDiv("row", 308, 79, 315, 176);
    out += shadowLabel(308, 83, 315, 18, 13, "#ffe9a6", "Troca de Fragmentos", "center", true);
    out += namedBoxDiv("hline", 389.5f, 103, 130, 1);
    out += "<div class=\"tw\" style=\"" + boxStyle(327, 109, 275, 40, 1) +
           " font-size:10.5dp; line-height:13.5dp; color:#cfd9f0; text-align:center;\">Três peças diferentes podem "
           "ser trocadas aleatoriamente por uma nova peça. Clique num fragmento abaixo para colocá-lo num espaço.</div>";
    const json slots = jsonAsObject(jsonMember(data, "excBag"));
    for (int k = 1; k <= 3; ++k) {
        const float x = 397 + 53.0f * static_cast<float>(k - 1);
        const json entry = jsonAsObject(jsonMember(slots, std::to_string(k)));
        const std::string id = fmtNumber(jsonNumOr(entry, "chipId", 0));
        out += namedBoxDiv("slot dash", x, 161, 46, 46);
        // A chipId of 0 or a missing entry means an empty slot. That slot, like one whose chip has
        // no table row, shows just its dashed frame: the loop moves on before the picture and the
        // click area are added.
        const json* row = id == "0" ? nullptr : jsonFind(chips, id);
        if (!row) continue;
        const double count = jsonNumOr(entry, "chipNum", 0);
        out += chipTip(image(jsonStr(*row, "icon"), x + 5, 166, 36, 36), *row, count);
        out += shadowLabel(x, 192, 44, 13, 10, "#ffffff", fmtNumber(count), "right", true);
        out += hitButton(x, 161, 46, 46, "excslot", std::to_string(k), 1);
    }
    out += textButton("gbtn", 393, 218, 70, 30, "Trocar", "swap", "one", 0);
    out += textButton("gbtn", 471, 218, 140, 30, "Trocar com um clique", "swap", "all", 0);
    out += namedBoxDiv("row", 307, 264, 315, 187);
    out += shadowLabel(307, 268, 315, 18, 13, "#ffe9a6", "Fragmentos de Deus", "center", true);
    const json bag = jsonAsObject(jsonMember(data, "chipBag"));
    std::vector<std::string> positions;
    for (auto it = bag.begin(); it != bag.end(); ++it) positions.push_back(it.key());
    // The keys are numbers kept as text, which the object lists as "1", "10", "2"; comparing them
    // as integers puts position 2 ahead of 10.
    std::stable_sort(positions.begin(), positions.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str()) < std::atoi(b.c_str());
    });
    const int bagPages = std::max(1, static_cast<int>((positions.size() + 9) / 10));
    chipPage = std::clamp(chipPage, 0, bagPages - 1);
    for (int m = 0; m < 10; ++m) {
        // Five columns by two rows; the integer division and remainder have to happen before the
        // cast. Cell 7 is column 2 of row 1, at (438, 341).
        const float x = 318 + 60.0f * static_cast<float>(m % 5), y = 291 + 50.0f * static_cast<float>(m / 5);
        out += namedBoxDiv("slot", x, y, 54, 44);
        const std::size_t index = static_cast<std::size_t>(chipPage) * 10 + static_cast<std::size_t>(m);
        // Goes on instead of stopping, so the page still shows the frames of its empty cells.
        if (index >= positions.size()) continue;
        const json entry = jsonAsObject(bag[positions[index]]);
        const double count = jsonNumOr(entry, "chipNum", 0);
        // An entry whose chip the table lacks loses only its picture and tip; the count and the
        // click area are still drawn.
        if (const json* row = jsonFind(chips, fmtNumber(jsonNumOr(entry, "chipId", 0))))
            out += chipTip(imgBox(iconPath(jsonStr(*row, "icon")), x + 11, y + 4, 32, 32), *row, count);
        out += shadowLabel(x, y + 28, 50, 13, 10, "#ffffff", fmtNumber(count), "right", true);
        // Sends the bag's own position key, not the cell number on the page, so a click means the
        // same stack on whichever page it is drawn.
        out += hitButton(x, y, 54, 44, "bagpos", positions[index], 1);
    }
    return out + pager(464, 411, chipPage, bagPages, "chippage");
}

}  // namespace qz
