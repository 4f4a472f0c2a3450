// The nucleus panel's core shop: the selected core's block under its
// preview, and the list of category sections, each expandable into its own
// scrolling list of cores; and the drags that scroll both kinds of list.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Nucleus.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Draws the core shop and works out the geometry that dragging depends on. `shopView` stacks the
// category sections, clamps the list offsets and stores where the open core lists lie in
// `listRegions`; `pointer` reads those regions to decide which list a press grabs, writes the new
// offset and sets `dirty` so the view is rebuilt. Pictures go into clipped boxes with coordinates
// relative to those boxes, while hit areas are gathered separately in panel coordinates and cut to
// the visible band by hand.
const char* const kNucleusShopShadow = " font-effect: shadow(0 1dp #000);";

// The section list's clipping box in the panel, and its visible band.
constexpr float kListX = 406.1f, kListY = 28.6f, kListW = 234.1f, kListH = 334.9f;
// The band is the clipping box in panel coordinates: 28.6 + 334.9 = 363.5. It has to follow
// `kListY` and `kListH`, or clicks would stop matching what is visible.
constexpr float kBandTop = 28.6f, kBandBottom = 363.5f;
// Both steps include a gap of 5.5: a header picture is 50.8 high and the open list's background
// 262.3.
constexpr float kListStart = 7.3f, kHeaderStep = 56.3f, kOpenStep = 267.8f;
// An expanded section's core list: its height and row pitch.
constexpr float kCoreListH = 260.3f, kRowPitch = 59.0f, kRowH = 52.7f;

// Shortens by the estimate of `ellipsizeText`; `cutBold` below measures the drawn width instead.
std::string cut(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                const char* align, bool bold, const char* extra = "") {
    return textDiv(x, y, w, h, size, colour, ellipsizeText(text, w, size), align, bold, 1.0f, false, extra);
}

// The text, or its beginning and "..." when it is wider than `w` as the face
// draws it bold: bold letters run wider than the regular estimate counts,
// and a name shortened by that estimate still ran past its box.
std::string shortenBold(const std::string& text, float w, float size) {
    if (drawnTextWidth(text, size, true) <= w) return text;
    std::string kept;
    std::uint32_t cp = 0;
    // Grows the text one code point at a time, so an accented letter of several bytes is not
    // split, and measures each candidate together with its dots.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = nextCodePoint(text, i, cp);
        // Trailing spaces are dropped so that a cut after a word gives "Sol..." and not "Sol ...".
        std::string head = text.substr(0, end);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        // `kept` still holds the last beginning that fitted. If even the first letter is too wide,
        // the result is just the dots.
        if (drawnTextWidth(head + "...", size, true) > w) break;
        kept = std::move(head);
        i = end;
    }
    return kept + "...";
}

// A bold label of the shop's lists, shortened as it is drawn.
std::string cutBold(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                    const char* extra = "") {
    return textDiv(x, y, w, h, size, colour, shortenBold(text, w, size), "left", true, 1.0f, false, extra);
}

std::string img(const std::string& name, float x, float y, float w, float h) {
    return styledImgBox("web/" + name + ".png", x, y, w, h, "");
}

// The description is glued straight after the attribute's label, which is why the texts start with
// a comma or a space. An edit has to keep that first character.
struct KindText {
    const char* kind;
    const char* line;
    const char* description;
};
constexpr KindText kKinds[3] = {
    {"super-aura", "Aura farmadora",
     ", O Grande Minerador, em sua forma astral, farma sua aura imponente sobre seus inimigos."},
    {"reaper-orbit", "Ceifeiros orbitais",
     " ceifada nas profundezas da Mina, onde os ceifeiros orbitam o corpo do minerador e protegem sua conquista."},
    {"music-orbit", "Partituras musicais",
     " afinada pela melodia da Mina, com partituras orbitando em ritmo suave ao redor do minerador."},
};
constexpr KindText kSolar = {"", "Sol orbital",
                             " derivada dos Deuses Ancestrais da Mina, onde o poder solar os motivava a vitoria da mineracao."};

// A kind that is empty or not in the table gets the solar texts.
const KindText& kindText(const std::string& kind) {
    for (const KindText& k : kKinds)
        if (kind == k.kind) return k;
    return kSolar;
}

bool equippedFlag(const json& core) { return nucleusFlag(core, "equipped"); }

}  // namespace

std::string nucleusAttrBadge(const json& core, float x, float y, float size) {
    return styledImgBox("web/nc-sw" + std::to_string(nucleusAttribute(nucleusAttributeKeyOf(core)).number) + ".png", x,
                        y, size, size, "");
}

// Adds a hit area for the part of a box that lies inside the band. A header at y 20, 50.8 high,
// against a band from 28.6 gives an area from 28.6 with height 42.2. Without the cut, rows
// scrolled out of sight would still take clicks.
void nucleusClippedHit(std::string& markup, float x, float y, float w, float h, float bandTop, float bandBottom,
                       const std::string& act, const std::string& id) {
    const float top = std::max(y, bandTop);
    const float height = std::min(y + h, bandBottom) - top;
    // A box wholly outside gives a negative height and is dropped here, as are slivers of 4 or
    // less.
    if (height > 4.0f) markup += hitButton(x, top, w, height, act, id, 1.0f);
}

std::string Nucleus::shopView() {
    std::string out;
    // When no core matches the selection, the block on the left is left out and the lists are
    // still drawn.
    if (const json* found = findCore(selectedId)) {
        const json& c = *found;
        const NucleusAttribute& attr = nucleusAttribute(nucleusAttributeKeyOf(c));
        const KindText& kind = kindText(jsonStr(c, "core"));
        const char* title = nucleusCategoryTitle(nucleusCategoryOf(c));
        const bool owned = nucleusOwned(c), equipped = equippedFlag(c);
        out += nucleusAttrBadge(c, 14.7f, 279.2f, 36.3f);
        std::string name = jsonStr(c, "name");
        // `title` can be null for a category without one, hence the second fallback.
        if (name.empty()) name = title ? title : "Selecione um Nucleo";
        out += cut(60.1f, 281.8f, 250.9f, 17, 13.524f, "#ffe28a", name, "left", true, kNucleusShopShadow);
        out += img("nc-orvel", 58.6f, 301.2f, 10.3f, 10.3f);
        out += cut(73, 300.3f, 238, 12, 9.66f, "#80f4ff", std::string(title ? title : "Nucleo") + " | " + kind.line,
                   "left", true);
        out += img(std::string("nc-em-") + (owned ? (equipped ? "equipped" : "owned") : "locked"), 318.3f, 286.4f, 68.5f,
                   21.8f);
        out += img("nc-orvel", 325, 292.2f, 10.3f, 10.3f);
        out += textDiv(337, 286.4f, 48, 21.8f, 9.66f, "#1c1106", equipped ? "Equipado" : nucleusButtonFor(c).label,
                       "center", true, 1.0f, false, "");
        out += textDiv(14.7f, 321.7f, 372.1f, 28, 10.626f, "#e7feff", std::string(attr.label) + kind.description, "left",
                       false, 1.0f, true, "");
    }

    // Rebuilt from nothing on each pass, so a section that has been closed leaves no region behind
    // for `pointer` to grab.
    listRegions.clear();
    std::string sections, clicks;
    // `y` runs down the unscrolled content and `scroll` is subtracted where things are placed, so
    // at the end of the loop `y` is the full content height.
    float y = kListStart;
    for (const std::string& k : categoryKeys()) {
        const std::vector<const json*> list = coresInCategory(k);
        const bool current = k == category, open = openCategories.count(k) != 0;
        int ownedCount = 0;
        bool anyEquipped = false;
        const json* rep = nullptr;
        const json* lastEquipped = nullptr;
        for (const json* c : list) {
            if (nucleusOwned(*c)) ++ownedCount;
            if (equippedFlag(*c)) anyEquipped = true, lastEquipped = c;
            if (nucleusCoreId(*c) == selectedId) rep = c;
        }
        // The badge on the header stands for one core: the selected one if it is in this category,
        // else the last equipped one, else the first. An empty category has no badge.
        if (!rep) rep = lastEquipped;
        if (!rep && !list.empty()) rep = list.front();
        const char* title = nucleusCategoryTitle(k);

        const float h = y - scroll;
        sections += img(std::string("nc-cat-solar-") + (current ? "active" : "normal"), 7.2f, h, 219.6f, 50.8f);
        if (rep) sections += nucleusAttrBadge(*rep, 14.6f, h + 8.1f, 34.5f);
        // The title takes the room up to the toggle, so that the longer
        // titles are read whole.
        sections += cutBold(60.8f, h + 11.5f, 102, 15, 11.592f, "#ffe28a", title ? title : k, kNucleusShopShadow);
        sections += cut(60.8f, h + 26.6f, 96, 12, 9.66f, "#c9f8fb",
                        std::to_string(ownedCount) + "/" + std::to_string(list.size()) + " elementos" +
                            (anyEquipped ? " | Equipado" : ""),
                        "left", true);
        sections += img(std::string("nc-b") + (open ? "open" : "closed"), 163.2f, h + 14.5f, 56.3f, 21.8f);
        sections += textDiv(163.2f, h + 14.5f, 56.3f, 21.8f, 9.66f, "#ffe28a", open ? "Fechar" : "Abrir", "center", true,
                            1.0f, false, kNucleusShopShadow);
        // Here the offset of the clipping box is added back: 413.3 is `kListX` + 7.2, the header's
        // x inside the box.
        nucleusClippedHit(clicks, 413.3f, kListY + h, 219.6f, 50.8f, kBandTop, kBandBottom, "cat", k);
        y += kHeaderStep;
        if (!open) continue;

        const float t = y - scroll;
        sections += img("nc-picker", 7.2f, t, 219.6f, 262.3f);
        const float top = t + 1;
        const float panelTop = top + kListY;
        // The reference makes the clamped offset stick in `listScroll`; a section opened for the
        // first time gets a new entry starting at 0.
        float& offset = listScroll[k];
        // Six cores need 6 * 59 + 7.3 = 361.3, which is 101 more than the visible 260.3, so the
        // offset runs from 0 to 101. Four cores fit, and the negative difference becomes 0.
        const float most = std::max(0.0f, static_cast<float>(list.size()) * kRowPitch + kListStart - kCoreListH);
        offset = std::clamp(offset, 0.0f, most);
        // A core list can itself be partly scrolled out of the section list, so its rows are
        // clickable only where both boxes overlap.
        const float bandTop = std::max(panelTop, kBandTop), bandBottom = std::min(panelTop + kCoreListH, kBandBottom);
        listRegions[k] = {panelTop, kCoreListH};
        std::string rows;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = *list[i];
            const float r = static_cast<float>(i) * kRowPitch + kListStart - offset;
            const bool owned = nucleusOwned(c), equipped = equippedFlag(c);
            const int id = nucleusCoreId(c);
            const NucleusAttribute& attr = nucleusAttribute(nucleusAttributeKeyOf(c));
            // An equipped core keeps its equipped card even when selected; the active picture
            // marks a selected core that is not equipped.
            rows += img(std::string("nc-card1-") + (equipped ? "equipped" : id == selectedId ? "active" : "normal"), 7.3f,
                        r, 203.1f, kRowH);
            rows += nucleusAttrBadge(c, 18.2f, r + 10.9f, 30.9f);
            rows += cut(59.1f, r + 7.2f, 84.9f, 13, 11.592f, "#ffe28a", attr.label, "left", true, kNucleusShopShadow);
            rows += img("nc-orvel", 57.6f, r + 20.4f, 10.3f, 10.3f);
            rows += cut(71.3f, r + 20, 72, 11, 8.694f, "#9af8ff", std::string(attr.code) + " atributo", "left", true);
            const std::string status = equipped ? "Equipado"
                                       : owned  ? "Comprado"
                                                : fmtNumber(jsonNumOr(c, "price", 0)) + " ouro";
            // Up to the name beside it: a price keeps its digits before the "...".
            rows += cutBold(59.1f, r + 33.5f, 34, 12, 9.66f, "#ffe28a", status);
            std::string name = jsonStr(c, "name");
            if (name.empty()) name = title ? title : "Nucleo";
            rows += cutBold(94.5f, r + 34, 49.5f, 11, 8.694f, "#c7fbff", name, " opacity: 0.88;");
            rows += img(std::string("nc-act-") + (equipped ? "eq" : "buy"), 150.3f, r + 14.5f, 52.7f, 23.6f);
            rows += textDiv(150.3f, r + 14.5f, 52.7f, 23.6f, 9.66f, equipped ? "#03201d" : "#1d1208",
                            nucleusButtonFor(c).label, "center", true, 1.0f, false, "");
            const std::string idText = std::to_string(id);
            // Together the two areas span the card's 203.1: the left 140 sends "card" and the
            // remaining 63.1, around the button, sends "do".
            nucleusClippedHit(clicks, 421.6f, panelTop + r, 140, kRowH, bandTop, bandBottom, "card", idText);
            nucleusClippedHit(clicks, 561.6f, panelTop + r, 63.1f, kRowH, bandTop, bandBottom, "do", idText);
        }
        sections += "<div class=\"clip\" style=\"" + boxStyle(8.2f, top, 217.6f, kCoreListH, 1.0f) + "\">" + rows +
                    "</div>";
        y += kOpenStep;
    }
    // A list dragged past its end comes back on the next frame.
    if (const float most = std::max(0.0f, y - kListH); scroll > most) {
        // This pass has already been laid out with the old offset, so another one is requested. It
        // settles at once, since `scroll` then equals the limit. Three closed sections make 176.2,
        // less than the box, and the limit is 0.
        scroll = most;
        dirty = true;
    }
    out += "<div class=\"clip\" style=\"" + boxStyle(kListX, kListY, kListW, kListH, 1.0f) + "\">" + sections + "</div>";
    // The hit areas go outside the clipped box because their coordinates are the panel's; inside
    // it they would be shifted by the box's origin.
    out += clicks;
    return out + nucleusFooter(true);
}

// Phase 0 starts a drag, 2 ends it after applying its last position, and other values just move
// it. `dragMode` is 0 for none, 1 for the section list and 2 for the core list named by `dragKey`.
// Leaving the shop view drops a drag in progress.
void Nucleus::pointer(int phase, float x, float y) {
    if (view != 1) {
        dragMode = 0;
        return;
    }
    if (phase == 0) {
        dragMode = 0;
        float start = scroll;
        if (x >= kListX && x <= 640.2f && y >= kBandTop && y <= kBandBottom) {
            dragMode = 1;
            // An open core list lies inside the section list, so it is tested second and takes the
            // press over, with its own offset as the start. Regions are not cut to the band; the
            // enclosing test on the band already rules out their hidden parts.
            for (const auto& [key, region] : listRegions)
                if (y >= region.top && y <= region.top + region.height && x >= 414.3f && x <= 631.9f) {
                    dragMode = 2;
                    dragKey = key;
                    start = listScroll[key];
                }
        }
        drag.press(y, start, dragMode != 0);
        return;
    }
    if (dragMode == 0) return;
    float v = 0.0f;
    // No limit is applied to the offset here; `shopView` holds core lists to their range and
    // brings the section list back from past its end.
    if (drag.move(y, v)) {
        if (dragMode == 1)
            scroll = v;
        else
            listScroll[dragKey] = v;
        dirty = true;
    }
    if (phase != 2) return;
    // `drag.moved` is read before the release, and a press that did not move leaves `dragEndedAt`
    // as it was.
    if (drag.moved) dragEndedAt = now();
    dragMode = 0;
    drag.release();
}

}  // namespace qz
