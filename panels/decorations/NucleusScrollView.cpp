// The nucleus panel's skill scroll shop: a grid of scroll cards (bought with
// gold, then switched on or off) and the details of the selected scroll.
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Nucleus.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Builds the scroll shop in one pass over `scrolls`, then adds a detail box for the scroll whose
// key equals `selectedScroll`. A scroll's key ties everything together: it picks the colour, marks
// the selected card and is the argument of the card's two hit areas, "scard" for the card and
// "sdo" for its button corner. The view changes no state itself; it reflects the flags "owned" and
// "on" as they are when it runs.
const char* const kShadow = " font-effect: shadow(0 1dp #000);";
constexpr float kCardW = 202.275f, kCardH = 49.735f;

std::string panelBox(float x, float y, float w, float h, const std::string& style) {
    return "<div style=\"" + boxStyle(x, y, w, h, 1.0f) + style + "\"></div>";
}

// The colour is a std::string because scroll colours are computed at run time; its c_str() stays
// valid for the length of the call.
std::string text(float x, float y, float w, float h, float size, const std::string& colour, const std::string& t,
                 const char* align = "left", bool bold = true, const char* extra = "", bool wrap = false) {
    return textDiv(x, y, w, h, size, colour.c_str(), t, align, bold, 1.0f, wrap, extra);
}

// The scroll's own picture; nothing for a scroll without one.
std::string icon(const json& scroll, float x, float y, float size) {
    const std::string src = jsonStr(scroll, "icon");
    return src.empty() ? std::string() : styledImgBox(src, x, y, size, size, "");
}

}  // namespace

std::string Nucleus::scrollView() {
    std::string out = panelBox(7, 30, 632, 336,
                               "background-color:#06121bf2; border-width:1dp; border-color:#a8873e; border-radius:8dp;");
    out += text(7, 38, 632, 20, 14.49f, "#ffe28a", "Loja de Habilidades", "center", true, kShadow);
    // Counted in a pass of its own because the header line is written before the cards.
    int active = 0;
    for (const json& s : scrolls)
        if (nucleusFlag(s, "on")) ++active;
    out += text(7, 58, 632, 13, 9.66f, "#9af8ff",
                std::to_string(active) +
                    " ativo(s)  |  2 toques no pergaminho ativa/desativa  |  a cada batalha, 1 ativo é sorteado",
                "center");
    // An empty list is shown as still loading; the card loop then has nothing to draw.
    if (scrolls.empty()) out += text(7, 120, 632, 14, 10.626f, "#c9f8fb", "Carregando...", "center");

    for (std::size_t i = 0; i < scrolls.size(); ++i) {
        const json& s = scrolls[i];
        // Cards fill rows of three, with gaps of 6 across and 8 down added to the card size. Index
        // 4 is column 1, row 1, at 222.275 by 139.735. Two rows end at 189.47, above the detail
        // box that starts at 209.47.
        const float k = 14.0f + static_cast<float>(i % 3) * 208.275f, h = 82.0f + static_cast<float>(i / 3) * 57.735f;
        const std::string key = jsonStr(s, "key");
        const std::string colour = nucleusScrollColor(key);
        const bool owned = nucleusFlag(s, "owned"), on = nucleusFlag(s, "on");
        out += styledImgBox("web/npcshop-card.png", k, h, kCardW, kCardH, "");
        std::string border = key == selectedScroll ? "border-width:2dp; border-color:" : "border-width:1dp; border-color:";
        border += colour;
        border += "; border-radius:3dp;";
        out += panelBox(k, h, kCardW, kCardH, border);
        // Appending "aa" adds an alpha byte, which dims the icon's frame; this needs the colour in
        // the six-digit "#rrggbb" form.
        out += panelBox(k + 4.785f, h + 4.785f, 32.48f, 32.48f,
                        "border-width:1dp; border-color:" + colour + "aa; border-radius:3dp;");
        out += icon(s, k + 6.67f, h + 6.67f, 28.71f);
        out += text(k + 42.05f, h + 3.48f, 153.7f, 14.5f, 9.57f, colour, ellipsizeText(jsonStr(s, "name"), 153.7f, 9.57f));
        out += text(k + 42.05f, h + 16.24f, 101.5f, 11.6f, 7.685f, "#8ff0a2", jsonStr(s, "short"));
        if (owned) {
            out += text(k + 46.835f, h + 28.71f, 95.7f, 16.24f, 9.57f, on ? "#7dffb0" : "#c7c7c7", on ? "Ativo" : "Inativo");
            // Picture and label name the action a press would take, the reverse of the state on
            // the left: an active scroll reads "Ativo" beside "Desativar".
            out += styledImgBox(std::string("web/nc-act-") + (on ? "eq" : "buy") + ".png", k + 147.175f, h + 28.42f,
                                51.475f, 17.4f, "");
            out += text(k + 147.175f, h + 28.42f, 51.475f, 17.4f, 8.41f, on ? "#03201d" : "#1d1208",
                        on ? "Desativar" : "Ativar", "center");
        } else {
            out += styledImgBox("/assets/ui/currency_gold_all.png", k + 46.835f, h + 31.61f, 10.585f, 10.585f, "");
            out += text(k + 60.175f, h + 28.71f, 72.5f, 16.24f, 9.57f, "#ffe28a", fmtNumber(jsonNumOr(s, "price", 0)));
        }
        // The two areas meet at 145 and do not overlap, so one press yields one action. The second
        // covers the lower right corner, 57.275 wide and down to the card's edge, and exists for
        // scrolls not yet owned too, where the price is shown instead of a button.
        out += hitButton(k, h, 145, kCardH, "scard", key, 1.0f);
        out += hitButton(k + 145, h + 21.75f, 57.275f, 27.985f, "sdo", key, 1.0f);
    }

    // When no scroll matches the selection, the detail box is left out and the rest of the view is
    // unchanged.
    if (const json* d = findScroll(selectedScroll)) {
        const bool owned = nucleusFlag(*d, "owned"), on = nucleusFlag(*d, "on");
        out += panelBox(14, 209.47f, 618, 150.53f,
                        "background-color:#0b1d29; border-width:1dp; border-color:#3f6f7d; border-radius:8dp;");
        out += icon(*d, 26, 221.47f, 52);
        out += text(90, 221.47f, 380, 18, 13.524f, nucleusScrollColor(jsonStr(*d, "key")), jsonStr(*d, "name"), "left",
                    true, kShadow);
        out += text(90, 241.47f, 380, 14, 10.143f, "#80f4ff", "Pergaminho de Habilidade | " + jsonStr(*d, "short"));
        out += text(90, 259.47f, 520, 36, 10.626f, "#e7feff", jsonStr(*d, "description"), "left", false, "", true);
        // "on" is tested before "owned", so an active scroll takes the equipped picture; one that
        // is neither gets the locked picture with its price. The text below repeats the same order
        // and has to match it.
        out += styledImgBox(std::string("web/nc-em-") + (on ? "equipped" : owned ? "owned" : "locked") + ".png", 540,
                            221.47f, 82, 26, "");
        out += text(540, 221.47f, 82, 26, 10.143f, "#1c1106",
                    on ? "Ativo" : owned ? "Inativo" : fmtNumber(jsonNumOr(*d, "price", 0)) + " ouro", "center");
    }
    return out + nucleusFooter(true);
}

}  // namespace qz
