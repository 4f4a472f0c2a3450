// The costume collection's body: the purchase tabs with the ink offer, the
// album's total bonus, the page list and the selected page's pieces or level
// with the attributes of a browsed level, placed in dp inside the 760 x 520
// panel and rebuilt only after a change.
#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/appearance/CollectionPanel.h"
#include "rml/Rml.h"
#include "app/ui/UiHelpers.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the panel's whole body as one markup string and puts it into the document's "dyn"
// element. The small helpers each return a piece of markup in dp, and render joins them from the
// stored data and from tab, page and levelView. Clickable zones carry an action name and id that
// Collection::action understands; it changes that state and sets dirty, and the next render draws
// the result. Later pieces are appended after earlier ones, so frames come first and the click
// zones after what they cover.
std::string collectionBox(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }

// The extra text lands inside the style attribute, behind the box's own declarations, so it has to
// be style declarations such as " opacity: 0.5;".
std::string classDiv(const std::string& cls, float x, float y, float w, float h, const std::string& extra = "") {
    return "<div class=\"" + cls + "\" style=\"" + collectionBox(x, y, w, h) + extra + "\"></div>";
}

// The name must match a branch of Collection::action, which does nothing for one it doesn't know.
// A numeric id travels as decimal text and is parsed again there.
std::string hit(float x, float y, float w, float h, const std::string& act, const std::string& id = "") {
    return hitButton(x, y, w, h, act, id, 1.0f);
}

// A one-line label in white with the dark outline, as most of the panel's texts.
std::string collectionLabel(float x, float y, float w, float size, const std::string& text, const char* align = "left",
                  bool bold = false, float lineHeight = 17.0f) {
    return fitTextDiv(x, y, w, size, "#ffffff", text, align, bold, lineHeight, true);
}

// The member of `obj` when it is an object, else an empty object.
json objectOr(const json& obj, const char* key) {
    // Returns a copy, which lets calls be nested on a temporary, as the offer lookup does, without
    // leaving a reference to a destroyed object.
    if (!obj.is_object()) return json::object();
    const auto it = obj.find(key);
    return it != obj.end() && it->is_object() ? *it : json::object();
}

// The sixteen attributes every total and level shows, in their order.
constexpr int kShownProps[16] = {1, 4, 5, 6, 7, 11, 13, 31, 8, 9, 14, 61, 32, 58, 34, 72};

double valueOf(const std::map<int, double>& props, int id) {
    const auto it = props.find(id);
    return it == props.end() ? 0.0 : it->second;
}

constexpr const char* kTabNames[4] = {"Pontos", "Ouro", "Papéis", "Colorido"};
// These counters sit at the top of the data object, beside "view" and not in it. Entry tab - 1
// belongs to the tab, so tab 3 reads "lt3".
constexpr const char* kCountKeys[4] = {"lt", "lt2", "lt3", "lt4"};

}  // namespace

std::string Collection::itemSlot(float x, float y, const std::string& iconCode, bool dim,
                                 const std::string& countText, const json& tip) {
    std::string out = classDiv("slotk", x, y, 34, 34);
    // The 31 dp icon is inset by 1.5 dp on each side, which fills the 34 dp frame exactly.
    out += styledImgBox(iconImagePath(iconCode), x + 1.5f, y + 1.5f, 31, 31, dim ? " opacity: 0.3;" : "");
    if (!countText.empty()) out += collectionLabel(x, y + 21, 33, 11, countText, "right", false, 14);
    // Added last so that the tooltip zone covers the frame, the icon and the count alike.
    out += tipZone(x, y, 34, 34, tip, 1.0f);
    return out;
}

std::string Collection::propGridRml(float x, float y, const std::map<int, double>& props) const {
    // The first step is 20 dp and the others 17; the list of total bonuses below has the same
    // rhythm.
    static constexpr float kRowY[8] = {19, 39, 56, 73, 90, 107, 124, 141};
    std::string out;
    for (int r = 0; r < 8; ++r)
        for (int column = 0; column < 2; ++column) {
            // The table is read down the columns: row 2 gives index 2 on the left, attribute 5,
            // and index 10 on the right, attribute 14.
            const int id = kShownProps[column * 8 + r];
            out += textDiv(x + (column == 0 ? 4.0f : 121.0f), y + kRowY[r], 200, 17, 12, "#ffffff",
                           propName(id) + ": " + fmtNumber(valueOf(props, id)), "left", false, 1.0f, false,
                           " font-effect: outline(1dp #0a1840);");
        }
    return out;
}

void Collection::render() {
    // Without a document the flag stays set, so the body is still built once there is one.
    if (!dirty || !document) return;
    dirty = false;
    const json* v = view();
    std::string out;
    out.reserve(16000);

    out += "<img src=\"img/btn-close.png\" style=\"" + collectionBox(730, 0, 30, 30) + "\"/>";
    out += hit(730, 0, 30, 30, "close");

    // Purchase tabs and the selected tab's offer.
    // Each tab as wide as its caption needs, 1 dp apart, over the stage's
    // width: "Colorido" is 52 dp long, "Ouro" 30.
    constexpr float kTabLefts[4] = {30, 81, 126, 177}, kTabWidths[4] = {50, 44, 50, 56};
    // The tabs count from 1, as in the actions and the offer keys, while the tables count from 0.
    // The lefts follow from the widths: 30 + 50 + 1 = 81, and the last tab ends at 177 + 56 = 233,
    // within the stage's edge at 234.
    for (int i = 1; i <= 4; ++i) {
        const float x = kTabLefts[i - 1], w = kTabWidths[i - 1];
        out += classDiv(i == tab ? "tabs" : "tabu", x, 59, w, 19);
        out += collectionLabel(x, 59, w, 11, kTabNames[i - 1], "center", true, 19);
        out += hit(x, 59, w, 19, "tab", std::to_string(i));
    }
    out += classDiv("cb stage", 29, 78, 205, 100.3f);
    if (v) {
        // The key's temporary string lives until the end of this statement, long enough for the
        // lookup through c_str.
        const json offer = objectOr(objectOr(*v, "offers"), std::to_string(tab).c_str());
        const std::string qty = std::to_string(jsonInt64(offer, "qty"));
        const std::string price = std::to_string(jsonInt64(offer, "price"));
        // The clamp keeps the index within the four keys even if tab was set from outside action,
        // since it is a public field.
        const std::string count = std::to_string(jsonInt64(data, kCountKeys[std::clamp(tab, 1, 4) - 1]));
        const json tip = objectOr(*v, "itemTip");
        // The texts stop at the frame's edge (server numbers can be long).
        out += itemSlot(38, 90, jsonStr(*v, "itemIcon"), false, qty, tip);
        out += collectionLabel(78, 86, 152, 11, "Contém Tinta mágica * " + qty);
        out += collectionLabel(78, 106, 152, 11, "Custo: " + price + " " + collectionCurrencyWord(tab));
        // Tab 4 shows its counter as the day's purchases out of 3, the other tabs as what remains.
        out += collectionLabel(38, 130, 192, 12, tab == 4 ? "Compra dia: " + count + "/3" : "Restante: " + count);
        out += classDiv("bor", 87.5f, 152.15f, 70, 20);
        out += collectionLabel(87.5f, 152.15f, 70, 12, "Comprar", "center", true, 20);
        out += hit(87.5f, 152.15f, 70, 20, "buy");
    }

    // The album's total bonus.
    out += classDiv("cb", 29, 178.3f, 205, 312);
    out += collectionLabel(52.5f, 188.3f, 0, 12, "Bônus total:");
    // Starts empty and takes only pairs of two numbers, so an attribute the album leaves out is
    // drawn as 0 instead of vanishing. Without an album all sixteen lines still appear, with their
    // ids as names.
    std::map<int, double> total;
    if (v && v->contains("total") && (*v)["total"].is_array())
        for (const json& pair : (*v)["total"])
            if (pair.is_array() && pair.size() >= 2 && pair[0].is_number() && pair[1].is_number())
                total[jsonAsInt(pair[0])] = jsonAsDouble(pair[1]);
    static constexpr float kTotalOffset[16] = {29,  49,  66,  83,  100, 117, 134, 151,
                                               168, 185, 202, 219, 236, 253, 270, 287};
    for (int k = 0; k < 16; ++k)
        out += collectionLabel(52, 178.3f + kTotalOffset[k], 0, 12,
                     propName(kShownProps[k]) + ": " + fmtNumber(valueOf(total, kShownProps[k])));

    // The page list.
    out += classDiv("cb", 236, 54, 211, 439);
    if (v && v->contains("pages") && (*v)["pages"].is_array()) {
        int k = 0;
        for (const json& p : (*v)["pages"]) {
            // Rows are 48 dp high from 61, so the fourth starts at 61 + 3 * 48 = 205. Nine rows
            // end at 493, exactly at the bottom of the frame.
            const float y = 61.0f + 48.0f * static_cast<float>(k++);
            const int tid = jsonInt(p, "tid");
            const int lev = pageLevel(p);
            out += classDiv(tid == page ? "row sel" : "row", 240, y, 203, 48);
            // Activated pages are named in green and the others in blue; only the former get a
            // level beside the name.
            out += fitTextDiv(251, y + 14, 140, 14, lev >= 1 ? "#8dffb0" : "#9fc0ff", jsonString(p, "name"), "left",
                              false, 23, false);
            if (lev >= 1)
                out += fitTextDiv(397, y + 15, 44, 12, "#ffffff", "Lv: " + std::to_string(lev), "left", false, 18,
                                  false);
            out += hit(240, y, 203, 48, "page", std::to_string(tid));
        }
    }

    // The selected page.
    out += classDiv("cb stage", 452, 54, 283, 439);
    out += classDiv("hl", 467, 94, 253, 1) + classDiv("hl", 457, 269, 273, 1);
    // A page is found only when there is an album, so v may be dereferenced wherever p is set.
    // After new data without the selected tid, p is null and just the empty frame is drawn.
    const json* p = v && page > 0 ? findPage(page) : nullptr;
    if (p) {
        const int lev = pageLevel(*p);
        const std::string name = jsonString(*p, "name");
        // The level decides which half is shown: the upgrade with its ink cost, or the pieces
        // still needed for activation.
        if (lev > 0) {
            out += fitTextDiv(463.5f, 72, 260, 15, "#ffe08a", name + " [" + std::to_string(lev) + "]级", "center", true,
                              27, false);
            out += collectionLabel(493.5f, 110, 200, 12, "Atualizar adereço:", "center", true);
            // The number in the slot is the ink for the next level, so level 3 shows the cost of
            // level 4. At level 10 there is no next one and it shows 0.
            out += itemSlot(576.5f, 138, jsonStr(*v, "itemIcon"), false,
                            std::to_string(lev >= 10 ? 0 : levelCost(*p, lev + 1)), objectOr(*v, "itemTip"));
            // At the top level the button is only dimmed. Its click zone stays, and the action
            // answers with a message instead of a request.
            out += classDiv("bbl", 541.5f, 190, 104, 25, lev >= 10 ? " opacity: 0.5;" : "");
            out += collectionLabel(541.5f, 190, 104, 12, "atualizar", "center", true, 25);
            out += hit(541.5f, 190, 104, 25, "levelup");
        } else {
            out += fitTextDiv(463.5f, 67, 260, 15, "#ffe08a", name, "center", true, 27, false);
            // Two lines: the sentence is wider than the page's frame.
            out += textDiv(470, 100, 250, 32, 12, "#ffffff", "Forma permanente necessária para ativar o traje:",
                           "center", false, 1.0f, true, "");
            // Each slot is centred under its label: in the first column 3 + 90 / 2 = 48 and 31 +
            // 34 / 2 = 48.
            static constexpr float kLabelX[3] = {3, 97, 191}, kLabelW[3] = {90, 90, 90},
                                   kSlotX[3] = {31, 125, 219};
            if (p->contains("pieces") && (*p)["pieces"].is_array()) {
                const json& pieces = (*p)["pieces"];
                // Three is the length of the column tables, so the bound also keeps j inside them.
                // A page with fewer pieces leaves the remaining columns empty.
                for (std::size_t j = 0; j < pieces.size() && j < 3; ++j) {
                    const json& piece = pieces[j];
                    const bool owned = jsonBool(piece, "owned");
                    out += fitTextDiv(452 + kLabelX[j], 137, kLabelW[j], 12, "#9fc0ff", jsonString(piece, "name"),
                                      "center", false, 20, false);
                    // A piece not owned has its icon faded, and the empty count text leaves out
                    // the number.
                    out += itemSlot(452 + kSlotX[j], 161, jsonStr(piece, "iconCode"), !owned, "",
                                    objectOr(piece, "tip"));
                    out += textDiv(452 + kLabelX[j], 197, kLabelW[j], 42, 11, "#BDBDBD",
                                   owned ? "O equipamento é embalado" : "O equipamento não está na mochila",
                                   "center", false, 1.0f, true, "");
                }
            }
            out += classDiv("bbl", 478.5f, 240, 230, 25);
            out += collectionLabel(478.5f, 240, 230, 12, "Gaste 599 pontos para ativar", "center", true, 25);
            out += hit(478.5f, 240, 230, 25, "activate");
        }
        // The note for the current level appears only while the browsed level equals the page's
        // own: a page at level 4 browsed at 5 shows the attributes of level 5 without it.
        out += fitTextDiv(479, 284, 250, 12, "#ffffff",
                          std::to_string(levelView) + "Atributos de nível:" +
                              (lev >= 1 && lev == levelView ? "(Nível atual)" : ""),
                          "left", true, 27, false);
        // A level the album does not describe gives an empty map, which the grid draws as sixteen
        // zeros.
        out += propGridRml(479, 292, levelProps(*p, levelView));
        // Both arrows are drawn at every level; the action holds the result to 1..10, so a click
        // at either end changes nothing.
        out += "<div class=\"arl\" style=\"" + collectionBox(459, 373, 12, 25) + "\">&#9664;</div>" + hit(459, 373, 12, 25, "prev");
        out += "<div class=\"arr\" style=\"" + collectionBox(715, 373, 12, 25) + "\">&#9654;</div>" + hit(715, 373, 12, 25, "next");
    }

    out += fitTextDiv(585, 494, 150, 12, "#f6dc8c", "Desgrição das Regras", "right", false, 18, false);
    // Outside the page block, so the rules can be opened with no page selected and before any data
    // has come.
    out += hit(585, 494, 150, 18, "rules");
    // The element is filled once, with the finished string, so the document is not laid out from a
    // half-built body.
    setRmlById(document, "dyn", out);
}

}  // namespace qz
