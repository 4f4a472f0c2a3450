// The decoration panel's markup: its frame (background, tab strip, footer),
// the soul tab with its slots, image list, set bonus and level picker, and
// the drag that scrolls the image list.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelScale.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

const char* const kHorcruxShadow = " font-effect: shadow(0 1dp #000);";
const char* const kTabTitles[4] = {"Minha Alma", "Melhoramento da Terra", "Criacao de Runas", "Imagem Secreta"};
const char* const kSlotNamesByPosition[5] = {"", "Alma-Coroa", "Alma-Luz", "Alma-Marca", "Alma-Matriz"};

// The tab-0 image list: its window in the panel and its rows.
constexpr float kListX = 364.0f, kListY = 93.5f, kListW = 157.5f, kListH = 234.0f;
// The pitch exceeds the row height by 4.3, the same as kRowTop, so the gap above the first row,
// between rows and below the last one is equal. A list of n rows therefore takes 45.9 * n + 4.3,
// which is the height soulList scrolls over.
constexpr float kRowPitch = 45.9f, kRowH = 41.6f, kRowTop = 4.3f;
// The smallest label of the panel, dp at scale 1.
constexpr float kSmallestText = 7.794f;

// Top-left corners, in panel coordinates, of one slot's picture, its show switch and its level
// box. The sizes are the same for the four slots and stand in soulSlots.
struct SlotPlace {
    float imageX, imageY, switchX, switchY, levelX, levelY;
};
// Indexed by slot number minus one. Slots are numbered from 1 because 0 is the unfiltered "Tod..."
// tab of the image list.
constexpr SlotPlace kSlots[4] = {{79.5f, 99.4f, 113.3f, 117.2f, 74.3f, 131.0f},
                                 {298.8f, 99.4f, 283.2f, 117.2f, 283.2f, 130.2f},
                                 {80.3f, 200.0f, 114.1f, 217.7f, 74.3f, 231.6f},
                                 {299.7f, 200.0f, 283.2f, 217.7f, 283.2f, 230.8f}};
// The number named beside a locked level in levelPicker, indexed by level minus one.
constexpr int kLandLevels[3] = {0, 30, 50};
// Eight rows of 16 under slot 3, whose level box is the lowest, end at 231.6 + 17.3 + 128 = 376.9,
// just above the footer buttons at 384.6. A ninth would run into them.
constexpr int kMostPickerRows = 8;

std::string horcruxImg(const std::string& name, float x, float y, float w, float h) {
    return styledImgBox("web/" + name + ".png", x, y, w, h, "");
}

// The size is divided by 0.866 before it is passed on, so a label asked for at 8.66 reaches
// decoTextDiv as 10. The direct textDiv calls in this panel pass their size unchanged; don't mix
// the two when moving a label.
std::string horcruxLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align, bool bold, bool wrap = false, const char* extra = "") {
    return decoTextDiv(x, y, w, h, size / 0.866f, colour, text, align, bold, 1.0f, wrap, extra);
}

int roundedViewInt(double v) {
    // NaN has to be caught first: it passes through round and clamp, and converting it to int is
    // undefined. The clamp does the same for values beyond the int range, so 1e12 becomes
    // 2147483647.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

double priceOf(const json& record) {
    // A record that has activeGold is priced by it even when it is 0; price is the fallback for a
    // record without that field.
    return jsonHas(record, "activeGold") ? jsonNumOr(record, "activeGold", 0) : jsonNumOr(record, "price", 0);
}

// "Equipado | Lv2", "Ativado | Lv1" for a usable decoration.
std::string usableStatus(const json& record) {
    return std::string(jsonFlagOr(record, "equipped", false) ? "Equipado" : "Ativado") + " | Lv" +
           fmtNumber(jsonNumOr(record, "showLvl", 1));
}

// The icon of a record carrying its item link.
std::string linkedIcon(const json& record, float x, float y, float w, float h) {
    const std::string code = jsonStr(record, "iconCode");
    // Without an icon code nothing is drawn, not even the link, and the frame below stays visible.
    if (code.empty()) return {};
    return withItemLink(styledImgBox(iconImagePath(code), x, y, w, h, ""), itemLinkFromJson(record));
}

}  // namespace

// Picture, then label, then click area, so that the area lies on top of both. The font size is
// multiplied by 0.866 here, the reverse of horcruxLabel: the footer's 10.5 is drawn at 9.093.
std::string Horcrux::imageButton(const std::string& cls, float x, float y, float w, float h, const std::string& text,
                                 float fontSize, const std::string& act, const std::string& id) {
    return horcruxImg(cls, x, y, w, h) + textDiv(x, y, w, h, fontSize * 0.866f, "#ffe9a6", text, "center", true, 1.0f, false, kHorcruxShadow) +
           hitButton(x, y, w, h, act, id, 1.0f);
}

// The scale is worked out from kSmallestText, so a label smaller than that needs the constant
// lowered with it.
float Horcrux::panelScale() { return readablePanelScale(*this, kSmallestText); }

// Rebuilds the whole content of the "dyn" element from the members when something has changed.
// Code that alters what the panel shows must set dirty, or the old markup stays.
void Horcrux::render() {
    if (!dirty) return;
    // Cleared before the builders run, so a flag raised while they work survives until the next
    // render.
    dirty = false;
    std::string m;
    std::string background = "hx-base";
    if (tab == 1) background = "hx-t1";
    if (tab == 2) background = runeTab == 1 ? "hx-t2b" : "hx-t2a";
    if (tab == 3) {
        static const char* const kPages[4] = {"hx-t3a", "hx-t3b", "hx-t3c", "hx-t3d"};
        // The clamp keeps the index inside the four pages: a mysteryPage of 7 shows the last one,
        // a negative one the first.
        background = kPages[std::clamp(mysteryPage, 0, 3)];
    }
    m += horcruxImg(background, 0, 0, 574, 410);
    for (int f = 0; f < 4; ++f) {
        // Tabs are 121 wide at a pitch of 124.4, so tab 2 starts at 39.6 + 248.8 = 288.4.
        const float x = 39.6f + 124.4f * static_cast<float>(f);
        m += horcruxImg(std::string("hx-tab-") + (f == tab ? "active" : "normal"), x, 27.5f, 121, 36.4f);
        m += textDiv(x + 4, 27.5f, 113, 36.4f, 10.392f, "#ffe9a6", ellipsizeBoldText(kTabTitles[f], 113, 10.392f), "center",
                     true, 1.0f, false, kHorcruxShadow);
        m += markedInertIf(f == tab, hitButton(x, 27.5f, 121, 36.4f, "tab", std::to_string(f), 1.0f));
    }
    // Without data the message takes the place of both the tab's content and the footer; the tab
    // strip and the close area remain.
    if (decoDataEmpty(data)) {
        m += textDiv(60, 190, 454, 20, 10.392f, "#ffe9a6", "Horcrux ainda nao sincronizado.", "center", false, 1.0f,
                     false, "");
    } else {
        m += tab == 0 ? buildSoulTab() : tab == 1 ? buildHoleTab() : tab == 2 ? buildRuneTab() : buildSecretTab();
        m += buildFooter();
    }
    // Added outside the data check, so the panel can be closed before anything has been received.
    m += hitButton(546, 3, 26, 26, "close", "", 1.0f);
    setRmlById(document, "dyn", m);
}

// Lays out a centred row whose buttons depend on the current decoration. Back and sync are there
// in each case, the main action needs a decoration with a positive id, and the level button needs
// a next level other than 0.
std::string Horcrux::buildFooter() {
    struct Button {
        std::string label, cls, act;
    };
    std::vector<Button> buttons = {{"Voltar", "hx-btn-muted", "back"}, {"Sync", "hx-btn", "sync"}};
    const json c = currentDecoration();
    if (decoIdOf(c) > 0) buttons.push_back({decoActionOf(c).second, "hx-btn", "main"});
    if (const int n = nextShowLevel(c); n != 0) buttons.push_back({"Subir Lv" + std::to_string(n), "hx-btn", "up"});
    std::vector<float> widths;
    float total = 0.0f;
    for (const Button& b : buttons) {
        // The width is estimated from the label's length in bytes, with a floor of 36.1: "Voltar"
        // gives 6 * 5.6 + 9 = 42.6, while "Sync" would give 31.4 and is raised to 36.1.
        widths.push_back(std::max(5.6f * static_cast<float>(b.label.size()) + 9.0f, 36.1f));
        total += widths.back();
    }
    // Centres the row on x = 286.6. With just the two fixed buttons the row is 42.6 + 36.1 + 3.7 =
    // 82.4 wide and starts at 245.4. The size minus one cannot wrap around, as those two are in
    // the list from the start.
    float x = 286.6f - (static_cast<float>(buttons.size() - 1) * 3.7f + total) / 2.0f;
    std::string out;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        out += imageButton(buttons[i].cls, x, 384.6f, widths[i], 19.1f, buttons[i].label, 10.5f, buttons[i].act, "");
        x += widths[i] + 3.7f;
    }
    return out;
}

// Phase 0 begins a press, phase 2 ends it, and every phase but 0 is treated as a movement first,
// so the release position still counts towards the scroll.
void Horcrux::pointer(int phase, float x, float y) {
    if (tab != 0) return;
    if (phase == 0) {
        // The last argument tells the drag whether the press fell inside the list's window, edges
        // included.
        drag.press(y, listScroll, x >= kListX && x <= kListX + kListW && y >= kListY && y <= kListY + kListH);
        return;
    }
    // No limits are applied to listScroll here; soulList clamps it during the render that dirty
    // brings about.
    if (drag.move(y, listScroll)) dirty = true;
    if (phase == 2 && drag.active) {
        // Read before release ends the drag. A press that never moved leaves dragEndTime as it
        // was, so a plain click is not recorded as the end of a drag.
        if (drag.moved && game) dragEndTime = game->gameTime;
        drag.release();
    }
}

// ---- the soul tab ----

std::string Horcrux::buildSoulTab() {
    const int maxLevel = getMaxShowLvl();
    const json current = currentDecoration();
    std::string out = soulSlots(current, maxLevel);
    out += soulList(current);
    // The picker comes last because its rows extend over the slots, the bonus text and their click
    // areas, and must be on top of them.
    if (levelPickSlot > 0) out += levelPicker(maxLevel);
    return out;
}

// Builds the left half: the four slots with switch and level, the two turn areas, the bonus text
// of the current decoration and, if that belongs to a set, the set's progress. maxLevel must be at
// least 1 for the level clamp to be defined.
std::string Horcrux::soulSlots(const json& current, int maxLevel) {
    std::string out;
    for (int i = 1; i <= 4; ++i) {
        const SlotPlace& p = kSlots[i - 1];
        const json* found = findSlot(i);
        // A slot that isn't found becomes an empty object and so reads as unfilled. The copy lives
        // for the whole pass, which keeps a reference taken from it valid.
        const json slot = found ? *found : json::object();
        const bool filled = jsonIntField(slot, "did", 0) > 0;
        const json& item = jsonMember(slot, "item");
        out += horcruxImg(std::string("hx-slot-") + (i == selectedSlot ? "active" : "normal"), p.imageX, p.imageY, 29.5f, 36.4f);
        if (filled) out += linkedIcon(item, p.imageX + 1.5f, p.imageY + 4, 26.5f, 26.5f);
        out += hitButton(p.imageX, p.imageY, 29.5f, 36.4f, "slot", std::to_string(i), 1.0f);
        // An unfilled slot has the disabled switch whatever isShow says, and gets no click area
        // for the switch or the level below.
        const char* sw = !filled ? "dis" : jsonFlagOr(slot, "isShow", false) ? "on" : "off";
        out += horcruxImg(std::string("hx-cb-") + sw, p.switchX, p.switchY, 12.1f, 12.1f);
        // The area reaches 4 beyond the 12.1 switch on each side, which makes the small target
        // easier to hit.
        if (filled) out += hitButton(p.switchX - 4, p.switchY - 4, 20.1f, 20.1f, "show", std::to_string(i), 1.0f);
        // A level outside the range is pulled into it: with a maxLevel of 3, a showLvl of 9 is
        // drawn as Lv3 and 0 as Lv1.
        const int level = std::clamp(roundedViewInt(jsonNumOr(slot, "showLvl", 1)), 1, maxLevel);
        out += horcruxImg(std::string("hx-sel-") + (filled ? "on" : "dis"), p.levelX, p.levelY, 48.5f, 17.3f);
        out += horcruxLabel(p.levelX + 6, p.levelY, 30, 17.3f, 8.66f, filled ? "#ffe9a6" : "#8d8a80",
                     "Lv" + std::to_string(level), "left", true);
        if (filled) out += hitButton(p.levelX, p.levelY, 48.5f, 17.3f, "lv", std::to_string(i), 1.0f);
    }
    out += hitButton(159.2f, 220.8f, 19.1f, 36.4f, "turn", "-1", 1.0f);
    out += hitButton(228.6f, 220.8f, 19.1f, 36.4f, "turn", "1", 1.0f);

    out += horcruxLabel(54.4f, 258, 292.8f, 15, 9.526f, "#ffe28a", "Bonus do Pacote", "center", true);
    // The decoration's own text comes first, then the panel's, then a hint. Markup is stripped
    // before each test, so a text left blank by the stripping falls through to the next.
    std::string bonus = stripMarkup(jsonStr(current, "bonusText"));
    if (bonus.empty()) bonus = stripMarkup(jsonStr(data, "bonusText"));
    if (bonus.empty()) bonus = "Escolha uma imagem para ver o bonus.";
    out += horcruxLabel(54.4f, 275.2f, 292.8f, 30, 9.526f, "#ffd98a", bonus, "left", true, true);
    const int suit = jsonIntField(current, "suitId", 0);
    const json& suits = jsonMember(data, "suits");
    if (suit > 0 && suits.is_array())
        for (const json& q : suits) {
            if (!q.is_object() || jsonIntField(q, "suitId", 0) != suit) continue;
            const json& pieces = jsonMember(q, "pieces");
            const std::size_t pieceCount = pieces.is_array() ? pieces.size() : 0;
            // A positive declared total wins; otherwise, and for NaN, the listed pieces are
            // counted. The cap at 1e15 keeps the conversion to long long in range.
            const double declared = jsonNumOr(q, "totalPieces", 0);
            const long long total = declared > 0 ? static_cast<long long>(std::min(declared, 1e15))
                                                 : static_cast<long long>(pieceCount);
            out += horcruxLabel(54.4f, 296, 292.8f, 13, 8.66f, "#ffe28a",
                         "Conjunto " + jsonStr(q, "name") + " (" + fmtNumber(jsonNumOr(q, "ownedPieces", 0)) + "/" +
                             std::to_string(total) + ")",
                         "left", true);
            float x = 54.4f;
            // Pieces stand 48 apart, so the third begins at 54.4 + 96 = 150.4, and six fit in the
            // 292.8 width shared by the lines around them.
            for (std::size_t k = 0; k < pieceCount; ++k, x += 48) {
                const json& piece = pieces[k];
                out += horcruxLabel(x, 310, 46, 12, 7.794f, jsonFlagOr(piece, "active", false) ? "#7dffb0" : "#8fa9ad",
                             withoutFirstOf(jsonStr(piece, "label"), "Alma-"), "left", true);
            }
            std::string setBonus = stripMarkup(jsonStr(q, "bonusText"));
            if (setBonus.empty()) setBonus = "-";
            out += horcruxLabel(54.4f, 323, 292.8f, 24, 8.227f, jsonFlagOr(q, "complete", false) ? "#7dffb0" : "#c4d8db", setBonus,
                         "left", false, true);
            // The line for a linked set appears when a partner set is named, and has its own
            // completion flag and colour.
            const std::string linked = jsonStr(q, "linkSuitName");
            if (!linked.empty())
                out += horcruxLabel(54.4f, 347, 292.8f, 14, 7.794f, jsonFlagOr(q, "linkComplete", false) ? "#7dffb0" : "#c4d8db",
                             "+ " + stripMarkup(jsonStr(q, "linkBonusText")) + " (" + jsonStr(q, "name") + " & " + linked +
                                 ")",
                             "left", false);
        }
    return out;
}

// Builds the right half: the filter tabs, the scrolled rows inside a clipping box, the rows' click
// areas outside it, and the name and status of the current decoration. It also brings listScroll
// back into range.
std::string Horcrux::soulList(const json& current) {
    std::string out;
    for (int j = 0; j <= 4; ++j) {
        std::string name = "Tod...";
        if (j > 0) {
            const json* slot = findSlot(j);
            // The service's label is preferred, with the fixed name by position for a missing slot
            // or an empty label.
            name = slot ? jsonStr(*slot, "label") : std::string();
            if (name.empty()) name = kSlotNamesByPosition[j];
        }
        // The prefix is five bytes long, so shorter names cannot hold it. "Alma-Coroa" becomes
        // "Coroa", which suits the narrow tab.
        if (name.size() >= 5) name = withoutFirstOf(name, "Alma-");
        const float x = 363.8f + 31.55f * static_cast<float>(j);
        out += horcruxImg(std::string("hx-ftab-") + (j == selectedSlot ? "active" : "normal"), x, 73.4f, 29.8f, 15.6f);
        out += horcruxLabel(x, 73.4f, 29.8f, 15.6f, 7.794f, "#ffe9a6", ellipsizeBoldText(name, 33, 7.794f), "center", true);
        out += hitButton(x, 73.4f, 29.8f, 15.6f, "slot", std::to_string(j), 1.0f);
    }

    const std::vector<const json*> rows = listSlotDecos();
    // Five rows give 229.5 + 4.3 - 234 = -0.2, so nothing scrolls; six give 45.7.
    const float most = std::max(0.0f, kRowPitch * static_cast<float>(rows.size()) + kRowTop - kListH);
    // Clamped on each build because the list may have become shorter since the last one, for
    // example after a change of slot.
    listScroll = std::clamp(listScroll, 0.0f, most);
    std::string inner, areas;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const float y = kRowPitch * static_cast<float>(k) + kRowTop - listScroll;
        // Rows wholly outside the window are left out. Partly visible ones are kept and cut by the
        // box.
        if (y > kListH || y + kRowH < 0) continue;
        const json& d = *rows[k];
        const int id = decoIdOf(d);
        const bool canUse = decoUsable(d);
        const bool equipped = jsonFlagOr(d, "equipped", false);
        // One picture must stand for several states, so selected wins over equipped, and equipped
        // over usable.
        const char* state = id == selectedDecoId ? "active" : equipped ? "equipped" : canUse ? "owned" : "normal";
        inner += horcruxImg(std::string("hx-item-") + state, 4.3f, y, 148.9f, 41.6f);
        inner += linkedIcon(d, 9.6f, y + 6.9f, 27.7f, 27.7f);
        std::string name = jsonStr(d, "name");
        if (name.empty()) name = "Horcrux " + std::to_string(id);
        inner += textDiv(47.7f, y + 8.9f, 49.8f, 12, 9.093f, "#ffe28a", ellipsizeBoldText(name, 49.8f, 9.093f), "left", true,
                         1.0f, false, kHorcruxShadow);
        const std::string status =
            canUse ? usableStatus(d) : "Nao ativado - " + fmtNumber(priceOf(d)) + " ouro";
        inner += textDiv(47.7f, y + 21.6f, 49.8f, 11, 8.227f, "#c9f8fb", ellipsizeBoldText(status, 49.8f, 8.227f), "left",
                         true, 1.0f, false, "");
        inner += horcruxImg(equipped ? "hx-ib-eq" : "hx-ib", 102.8f, y + 10.8f, 45.1f, 19.9f);
        inner += textDiv(102.8f, y + 10.8f, 45.1f, 19.9f, 8.66f, "#ffe28a", decoActionOf(d).second, "center", true, 1.0f,
                         false, kHorcruxShadow);
        // The areas lie outside the clipping box and are in panel coordinates, so they are cut to
        // the window by hand. A row at y = -20 gets top 93.5 and height 115.1 - 93.5 = 21.6;
        // uncut, it would take clicks meant for the filter tabs.
        const float top = std::max(kListY, y + kListY);
        const float h = std::min(kListY + kListH, y + kListY + kRowH) - top;
        if (h > 4) {
            // The two areas divide the row's 148.9 width: 98 for the picture and text, 50.9 for
            // the button at its right.
            areas += hitButton(368.3f, top, 98, h, "item", std::to_string(id), 1.0f);
            areas += hitButton(466.3f, top, 50.9f, h, "do", std::to_string(id), 1.0f);
        }
    }
    if (rows.empty())
        inner += textDiv(8, 10, 141, 40, 8.66f, "#c9f8fb", "Nenhum Horcrux encontrado para este espaco.", "center", false,
                         1.0f, true, "");
    // Positions within the box are relative to its corner, which is why the rows leave out kListX
    // and kListY while the areas include them.
    out += "<div class=\"clip\" style=\"" + boxStyle(kListX, kListY, kListW, kListH, 1.0f) + "\">" + inner + "</div>";
    out += areas;

    std::string name = jsonStr(current, "name");
    if (name.empty()) name = "Selecione uma imagem";
    out += textDiv(368.4f, 333.7f, 148.6f, 15.5f, 8.66f, "#ffe28a", ellipsizeText(name, 148.6f, 8.66f), "center", true,
                   1.0f, false, "");
    const std::string status =
        decoUsable(current) ? usableStatus(current) : "Ativar por " + fmtNumber(priceOf(current)) + " ouro";
    out += textDiv(368.4f, 350, 148.6f, 14.5f, 7.794f, "#d7fcff", status, "center", false, 1.0f, false, "");
    return out;
}

// Lists the levels right below the slot's level box. Levels beyond the allowed one are shown in
// grey with a note and have no click area, so they can't be picked.
std::string Horcrux::levelPicker(int maxLevel) {
    const int p = levelPickSlot;
    // The number indexes kSlots below, so anything but 1 to 4 has to stop here.
    if (p < 1 || p > 4) return {};
    const json* slot = findSlot(p);
    const int cap = slot ? roundedViewInt(jsonNumOr(*slot, "showLvlCap", maxLevel)) : maxLevel;
    // The smaller of the two limits, with level 1 left open when the cap is 0 or less. For a
    // maxLevel of 3, a cap of 2 allows 2, a cap of 5 allows 3 and a cap of 0 allows 1.
    const int allowed = maxLevel < cap ? maxLevel : cap > 0 ? cap : 1;
    const SlotPlace& place = kSlots[p - 1];
    std::string out;
    // A service that names more levels than fit below the slot gets the rows that fit.
    for (int l = 1; l <= std::min(maxLevel, kMostPickerRows); ++l) {
        const float y = place.levelY + 17.3f + 16.0f * static_cast<float>(l - 1);
        out += "<div style=\"" + boxStyle(place.levelX, y, 64, 16, 1.0f) +
               " background-color: #0d1416f2; border-width: 0.8dp; border-color: #b8944a;\"></div>";
        std::string text = "Lv" + std::to_string(l);
        // A locked level 2 reads "Lv2 (Terra Nv30)". The test on l keeps levels past the table's
        // three entries from reading beyond its end.
        if (l > allowed) text += " (Terra Nv" + std::to_string(l <= 3 ? kLandLevels[l - 1] : 0) + ")";
        out += textDiv(place.levelX + 5, y, 58, 16, 8.227f, l > allowed ? "#7b776c" : "#ffe9a6", text, "left", true, 1.0f,
                       false, "");
        if (l <= allowed) out += hitButton(place.levelX, y, 64, 16, "lvpick", std::to_string(l), 1.0f);
    }
    return out;
}

}  // namespace qz
