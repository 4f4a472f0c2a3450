// The fairy list panel's side window: placed beside the panel, framed,
// scrolled by dragging, with the notice line under its page; and its guard
// effect and feeding pages.
#include <algorithm>
#include <cmath>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/fairies/ElfPanel.h"
#include "panels/fairies/FairyRecords.h"
#include "rml/core/ElementDocument.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Window size in dp for one side page, found by comparing key with subPage in sideWindow(). The
// height is a starting value: sideWindow() may enlarge it once the page has been measured.
struct PageSize {
    const char* key;
    float w, h;
};
constexpr PageSize kPages[] = {{"detail", 300, 271.667f}, {"feed", 300, 290.667f}, {"grow", 300, 331},
                               {"skills", 300, 331},      {"config", 440, 331},    {"skin", 340, 331}};

// Guard effect in percent by quality index 0 to 4. detailPage() uses it when the record has no
// colorEffect, and for the preview of the next quality.
constexpr int kDefaultEffect[5] = {20, 25, 30, 35, 40};
constexpr const char* kHint =
    "Elite do grau de comida e vestuário, afetará o espírito do guardião dos personagens. Os materiais de "
    "alimentação podem ser aumentados";

// Display data of one feeding item. Only tid goes into the feed buttons; exp and satiety are
// printed, not applied here.
struct Fruit {
    int tid;
    const char* name;
    int exp, satiety;
};
// The order matters: feedPage() colours each name with qualityColour of the index, so reordering
// the rows changes their colours.
constexpr Fruit kFruits[3] = {{3390, "Fruto de duende (pequeno)", 50, 5},
                              {3391, "Fruto mágico (meio)", 200, 15},
                              {3392, "Fruto mágico (grande)", 600, 30}};

}  // namespace

// Builds the guard effect page: the current percentage, the next quality if there is one, and the
// bonus each of five attributes gives. The clamp on q keeps both kDefaultEffect and the lookups of
// q + 1 in range.
std::string ElfPanel::detailPage(const json& fairy, int q) {
    q = std::clamp(q, 0, 4);
    const double effect = jsonNumOr(fairy, "colorEffect", kDefaultEffect[q]);
    // Clamped while still a double, because converting a double outside int's range is undefined.
    const int sat = static_cast<int>(std::clamp(std::floor(jsonNumOr(fairy, "saturation", 0)), -1e9, 1e9));
    std::string out = "<div class=\"row\"><b>efeito atual:</b>&#160;" + qualitySpan(q, qualityName(q)) + " " +
                      numText(effect) + "% × Saturação " + std::to_string(sat) + "%</div>";
    // The top quality has no next step, so the row is left out. With q = 1 it previews quality 2:
    // 30% from growth level (1 + 1) * 10 + 1 = 21.
    if (q < 4)
        out += "<div class=\"row\"><b>efeito subordinado:</b>&#160;" + qualitySpan(q + 1, qualityName(q + 1)) + " " +
               std::to_string(kDefaultEffect[q + 1]) + "% (nível de crescimento " + std::to_string((q + 1) * 10 + 1) +
               ")</div>";
    out += "<div class=\"row\"><div class=\"tr th\"><span class=\"c1\">Elfo</span><span class=\"c3\">Guardião</span></div>";
    const struct {
        const char* key;
        const char* label;
        const char* bonus;
    } lines[] = {{"sta", "físico", "HP"},
                 {"ste", "força", "Ataque"},
                 {"agi", "agilidade", "Velocidade"},
                 {"inte", "inteligência", "Ataque mágico"},
                 {"ener", "Espírito", "Defesa mágica"}};
    // Both values are percentages, hence the two divisions. An effect of 25 at saturation 80 gives
    // 0.2, so an attribute of 43 shows a bonus of round(8.6) = 9.
    const double factor = effect / 100.0 * sat / 100.0;
    for (const auto& l : lines) {
        const double v = jsonNumOr(fairy, l.key, 0);
        out += "<div class=\"tr\"><span class=\"c1\">" + escRml(l.label) + "</span><span class=\"c2\">" + numText(v) +
               "</span><span class=\"c3 green\">+" + numText(std::round(v * factor)) + " " + escRml(l.bonus) +
               "</span></div>";
    }
    out += "</div><div class=\"hint\">Efeito de atributos de elite em atributos de personalidade. " +
           std::string(kHint) + "</div>";
    return out;
}

// Builds the feeding page. At the level cap the experience is shown as "-" instead of a fraction.
// Each button's id is "tid:amount", and the buttons are enabled by the bag count alone, not by the
// fairy's level.
std::string ElfPanel::feedPage(const json& fairy) {
    const bool atTop = jsonNumOr(fairy, "level", 0) >= jsonNumOr(fairy, "levelMax", 20);
    const std::string exp =
        atTop ? "-" : numText(jsonNumOr(fairy, "expWithin", 0)) + "/" + numText(jsonNumOr(fairy, "expSpan", 0));
    std::string out = "<div class=\"row\"><b>nível:</b>&#160;" + numText(jsonNumOr(fairy, "level", 1)) +
                      "&#160;· <b>experiência:</b>&#160;" + exp + "</div>";
    out += "<div class=\"row\"><b>Saturação:</b>&#160;" + numText(jsonNumOr(fairy, "satDisplay", 0)) +
           " / 100 · <b>Guardião:</b>&#160;" + numText(jsonNumOr(fairy, "colorEffect", 0)) + "% * " +
           numText(std::floor(jsonNumOr(fairy, "saturation", 0))) + "%</div>";
    const std::string icon = escRml(iconPath("4030200160043"));
    for (int i = 0; i < 3; ++i) {
        const Fruit& f = kFruits[i];
        const int c = bagCount(f.tid);
        // Size of the bulk feed, from 1 to 10. A bag of 3 offers "x3" and one of 25 offers "x10";
        // an empty bag still reads "x1", but both buttons are disabled.
        const int n = std::clamp(c, 1, 10);
        out += "<div class=\"box food\"><div class=\"ficon\"><img src=\"" + icon + "\"/><span class=\"cnt\">" +
               std::to_string(c) + "</span></div>";
        out += "<div class=\"finfo\"><div class=\"fname\" style=\"color:" + std::string(qualityColour(i)) + ";\">" +
               escRml(f.name) + "</div><div class=\"hint\">+" + std::to_string(f.exp) + " experiência · +" +
               std::to_string(f.satiety) + " Saturação</div></div>";
        out += "<div class=\"facts\">" + pageButton("use", "food", std::to_string(f.tid) + ":1", c > 0, true, "") +
               pageButton("x" + std::to_string(n), "food", std::to_string(f.tid) + ":" + std::to_string(n), c > 1, true,
                          "") +
               "</div></div>";
    }
    out += "<div class=\"hint\">Maiores alimentos e experiência para o assistente. " + std::string(kHint) + "</div>";
    return out;
}

// Rebuilds the whole side window: picks the size, places it beside the panel, records the clip box
// for pointer(), builds the page, then measures it and may write the markup a second time with a
// larger height. The scroll limit comes last because it depends on the final height.
void ElfPanel::sideWindow() {
    if (!document) return;
    const json fairy = currentFairy();
    // With no page open or no valid fairy the window is emptied, and the clip's width and height
    // go to zero so that pointer() no longer has an area to start a drag in.
    if (subPage.empty() || !(jsonNumOr(fairy, "id", 0) > 0)) {
        setRmlById(document, "sw", "");
        sideClip[2] = sideClip[3] = 0.0f;
        return;
    }
    // Size for a key that is not in kPages. Such a page keeps known false and is drawn as a frame
    // with no page content.
    float w = 300, h = 331;
    bool known = false;
    for (const PageSize& p : kPages)
        if (subPage == p.key) w = p.w, h = p.h, known = true;
    // The panel is drawn at its scale about the window's centre, so its
    // edges (and the pointer's panel dp) follow that scale; the side window
    // itself is laid out in window dp.
    const WindowOffset drag = windowDragOffset(document);
    const float screenW = screenWidthDp(), screenH = screenHeightDp();
    // The scale is a divisor below, so it is kept above zero.
    const float s = std::max(panelScale(), 0.01f);
    // Left and top edges of the scaled panel, centred on the screen and moved by the drag. 529 and
    // 406 repeat width() and height() of the class and must change with them.
    const float panelLeft = (screenW - 529.0f * s) * 0.5f + drag.x, panelTop = (screenH - 406.0f * s) * 0.5f + drag.y;
    float left = panelLeft + 529.0f * s + 6.0f;
    // Falls back to the panel's left side when the right has no room. At scale 1 without drag, a
    // 1280 dp screen puts a 300 dp page at 910.5, which fits; on 1000 dp it would end at 1070.5,
    // and as the left side lacks room too it is held at 4.
    if (left + w > screenW - 4.0f) left = std::max(4.0f, panelLeft - w - 6.0f);
    const float top = std::max(4.0f, panelTop);
    // The clip box in panel dp, the unit pointer() compares with, hence the division by s. The
    // insets of 1 and 21 and the sizes less 2 and 22 belong with the "sw-clip" size in the markup
    // below; change them together.
    sideClip[0] = (left - panelLeft + 1.0f) / s;
    sideClip[1] = (top - panelTop + 21.0f) / s;
    sideClip[2] = (w - 2.0f) / s;
    sideClip[3] = (h - 22.0f) / s;
    const int q = qualityIndex(jsonNumOr(fairy, "quality", 0));
    std::string page;
    if (known) {
        if (subPage == "detail") page = detailPage(fairy, q);
        else if (subPage == "feed") page = feedPage(fairy);
        else if (subPage == "config") page = configPage(fairy);
        else if (subPage == "grow") page = growPage(fairy, q);
        else if (subPage == "skin") page = skinPage(fairy);
        else if (subPage == "skills") page = skillsPage(fairy, q);
    }
    // The notice is part of the page, so it counts in the measured height and scrolls along. Its
    // text is escaped because it is plain text going into markup.
    if (!noticeText.empty()) page += "<div class=\"notice n-" + noticeKind + "\">" + escRml(noticeText) + "</div>";
    // Height is a parameter because the markup may be built twice. The drag offset included in
    // left and top is taken out again for the box's own position.
    auto markup = [&](float height) {
        // An opaque backing under the page's frame art, whose panel is
        // translucent: the HUD and the quest guide must not show through.
        return "<div style=\"" + plainBoxStyle(left - drag.x, top - drag.y, w, height) +
               " pointer-events: auto; background-color: #0b1b27; border-radius: 6dp;\">" +
               "<div class=\"sbg\" style=\"width:" + fmtFloat2(w + 44.667f) + "dp; height:" + fmtFloat2(height + 44.667f) +
               "dp; decorator: image(web/elf-sw-" + subPage + ".png fill);\"></div>" +
               "<div id=\"sw-clip\" class=\"clip\" style=\"width:" + fmtFloat2(w - 2.0f) + "dp; height:" +
               fmtFloat2(height - 22.0f) + "dp;\"><div id=\"sw-in\" style=\"width:" + fmtFloat2(w - 18.0f) +
               "dp; top:" + fmtFloat2(-sideScroll) + "dp;\">" + page +
               "</div></div><button class=\"hit sx\" data-act=\"subclose\" style=\"left:" + fmtFloat2(w - 23.0f) +
               "dp;\"></button></div>";
    };
    // The page has to be in the document before its height can be read, so it is first written at
    // the table's height.
    setRmlById(document, "sw", markup(h));
    // A page taller than its window (the growth page's three trainings, a
    // long notice) makes the window taller, as far as the screen has room
    // below its top, so that the player sees it whole without dragging; on
    // a screen too short for it, it scrolls.
    if (Rml::Element* in = document->GetElementById("sw-in")) {
        // GetOffsetHeight gives pixels; dividing by the dp ratio brings it to the dp used here.
        // The lower bound avoids a division by zero.
        const float ratio = std::max(game && game->ui ? game->ui->dpRatio() : 1.0f, 0.01f);
        // Content height plus the 22 dp the clip is shorter than the window, plus 6 dp of slack.
        const float need = in->GetOffsetHeight() / ratio + 22.0f + 6.0f;
        // Grows to the need but not past the screen's bottom margin. With top 97 on a 600 dp
        // screen there is room for 499: a need of 420 gives 420, while a need of 560 gives 499 and
        // the rest scrolls.
        const float fitted = std::min(need, std::max(h, screenH - top - 4.0f));
        // The half dp tolerance avoids a second rebuild over rounding. The window only grows; a
        // short page keeps the table's height.
        if (fitted > h + 0.5f) {
            h = fitted;
            // Must follow the new height, since both the drag area and sideScrollMax() read it.
            sideClip[3] = (h - 22.0f) / s;
            setRmlById(document, "sw", markup(h));
        }
    }
    // The scroll position may come from a longer page or an earlier layout, so it is brought back
    // in range. The markup above was built with the old value, which is why applySideScroll() has
    // to follow.
    const float most = sideScrollMax();
    if (sideScroll > most) sideScroll = most;
    else if (sideScroll < 0) sideScroll = 0;
    applySideScroll();
}

// Largest scroll offset in window dp: the content's height less the visible height. sideClip[3] is
// in panel dp and is scaled back first. Content of 400 in a 331 dp window leaves 400 - 309 = 91; a
// page that fits, or no page, gives 0.
float ElfPanel::sideScrollMax() {
    Rml::Element* in = document ? document->GetElementById("sw-in") : nullptr;
    if (!in) return 0.0f;
    const float ratio = std::max(game && game->ui ? game->ui->dpRatio() : 1.0f, 0.01f);
    return std::max(0.0f, in->GetOffsetHeight() / ratio - sideClip[3] * std::max(panelScale(), 0.01f));
}

// Moves the content by setting its top alone, so a drag does not rebuild the markup on each
// pointer move.
void ElfPanel::applySideScroll() {
    if (document) setPropertyById(document, "sw-in", "top", fmtFloat2(-sideScroll) + "dp");
}

// Scrolls the side page by dragging. Phase 0 is the press and starts a drag only inside the clip
// box; phase 2 ends it after applying its own movement; other phases just move. x and y are in
// panel dp, like sideClip.
void ElfPanel::pointer(int phase, float x, float y) {
    if (phase == 0) {
        dragging = !subPage.empty() && x >= sideClip[0] && x <= sideClip[0] + sideClip[2] && y >= sideClip[1] &&
                   y <= sideClip[1] + sideClip[3];
        dragStartScroll = sideScroll;
        dragStartY = y;
        dragMoved = false;
        return;
    }
    if (!dragging) return;
    const float d = y - dragStartY;
    // Movement up to 6 dp still counts as a click. Once passed, dragMoved stays set until the next
    // press, so returning to the start keeps scrolling.
    if (std::fabs(d) > 6.0f) dragMoved = true;
    if (dragMoved) {
        // Panel dp to the side window's own dp, so the page follows the pointer.
        const float most = sideScrollMax();
        // Computed from the start of the drag rather than step by step, so no error builds up. At
        // scale 0.5, moving up 40 panel dp (d = -40) adds 20 to the scroll.
        sideScroll = std::clamp(dragStartScroll - d * std::max(panelScale(), 0.01f), 0.0f, std::max(0.0f, most));
        applySideScroll();
    }
    if (phase == 2) dragging = false;
}

// Builds the growth page: level, points and one box per training mode. At the highest growth level
// it returns early with a notice and no buttons.
std::string ElfPanel::growPage(const json& fairy, int quality) {
    struct Mode {
        const char* title;
        const char* description;
        const char* cost;
    };
    // The index is the mode number: it is the id of the "grow" button and the argument of
    // growShortfall(). The prices here are text only.
    static const Mode kModes[3] = {
        {"Cultura geral",
         "Cada treinamento custa 100000 prata, tem um certo ponto de crescimento, há uma chance de crescer pequeno "
         "critério (10 vezes o ponto de crescimento)",
         "100000 prata"},
        {"cultura intensiva",
         "Cada exercício custa 10 ouro, obtém um certo ponto de crescimento, tem a chance de ganhar um pequeno critério "
         "(10 vezes o ponto de crescimento), grande critério (nível de crescimento +1)",
         "10 ouro"},
        {"Cultura avançada",
         "Use 200 de ouro por 20 vezes para desenvolver, tem a chance de ganhar um pequeno critério (10 vezes o ponto de "
         "crescimento), grande critério (nível de crescimento +1)",
         "200 ouro"},
    };
    const int level = jsonIntField(fairy, "growLevel", 1), most = jsonIntField(fairy, "growLevelMax", 50);
    std::string out = "<div class=\"row\"><b>nível de crescimento:</b>&#160;" + std::to_string(level) + " / " +
                      std::to_string(most) + "&#160;· <b>talento:</b>&#160;" +
                      qualitySpan(quality, jsonStrOr(fairy, "qualityName", "-")) + "</div>";
    out += "<div class=\"row\"><b>Ponto de Crescimento:</b>&#160;" + numText(jsonNumOr(fairy, "gexp", 0));
    if (level < most) out += " / " + numText(jsonNumOr(fairy, "nextGrowGexp", 0));
    out += "</div>";
    if (level >= most) return out + "<div class=\"notice n-ok\">elf foi aprimorado para o nível mais alto</div>";
    // While a training call is unanswered the buttons are disabled, so that a second click does
    // not send another one.
    const bool free = !rpcPending("fairyGrowUp");
    for (int m = 0; m < 3; ++m) {
        // A training the purse cannot pay for says so on its button.
        const bool purseShort = growShortfall(m) > 0;
        out += "<div class=\"box gm\"><div class=\"t\">" + escRml(kModes[m].title) + "<span class=\"cost\">" +
               escRml(kModes[m].cost) + "</span></div><div class=\"hint\">" + escRml(kModes[m].description) + "</div>" +
               // Under the description, as wide as the box: the title's
               // line has no room for the longer label beside its price.
               (purseShort ? pageButton("Saldo insuficiente", "grow", std::to_string(m), false, false,
                                        "position: relative; top: 0dp; right: 0dp; display: block; margin-top: 4dp;")
                           : pageButton("Crescendo", "grow", std::to_string(m), free, false, "")) +
               "</div>";
    }
    return out;
}

// Builds the looks grid. The buttons work only when the fairy is the guard (state 1); otherwise a
// notice explains this and they are drawn disabled.
std::string ElfPanel::skinPage(const json& fairy) {
    const bool guard = jsonIntField(fairy, "state", 0) == 1;
    std::string out;
    if (!guard)
        out += "<div class=\"notice n-error\" style=\"margin: 0dp 0dp 6dp 0dp;\">Coloque o elfo em guardião para trocar o "
               "estilo.</div>";
    if (!looks.is_array() || looks.empty()) return out + "<div class=\"hint\">Nenhum estilo.</div>";
    // The cap of 65536 bounds the markup and keeps the height calculation small.
    const std::size_t n = std::min<std::size_t>(looks.size(), 1u << 16);
    // The cells are absolutely positioned and give the grid no height, so it is set here by
    // rounding the rows up: 7 looks make 3 rows, 378 dp.
    out += "<div class=\"grid\" style=\"height:" + std::to_string((n + 2) / 3 * 126) + "dp;\">";
    for (std::size_t i = 0; i < n; ++i) {
        // An entry that is not an object becomes an empty one and is drawn as a locked look, so
        // the lookups below always have an object.
        const json look = looks[i].is_object() ? looks[i] : json::object();
        // Columns are 109 dp apart and rows 126 dp: index 4 lands at x = 109, y = 126.
        const float x = static_cast<float>(i % 3) * 109.0f, y = static_cast<float>(i / 3) * 126.0f;
        const bool unlocked = jsonFlag(look, "unlocked"), showing = jsonFlag(look, "showing");
        const int id = static_cast<int>(std::clamp(jsonNumOr(look, "tid", 0), -2147483648.0, 2147483647.0));
        out += "<div style=\"position: absolute; " + boxStyle(x - 1, y - 1, 106, 123, 1.0f) +
               " decorator: image(web/elf-skin-item.png fill);\"></div>";
        if (showing)
            out += "<div style=\"position: absolute; " + boxStyle(x, y, 104, 121, 1.0f) +
                   " border: 1dp #ffe570f0; border-radius: 4dp; background-color: #8a5a1d8c;\"></div>";
        out += "<div class=\"clip\" style=\"position: absolute; " + boxStyle(x + 20, y + 5, 64, 64, 1.0f) +
               (unlocked ? "" : " opacity: 0.45;") + "\">" + fairyPortrait(fairyRc(look), 64, 64, 0.9f, 3.2f) + "</div>";
        std::string name = jsonStrOr(look, "name", "");
        if (name.empty()) name = "Elfo " + std::to_string(id);
        // 11 dp (10 in the first design), the smallest the player reads.
        out += "<div style=\"position: absolute; " + boxStyle(x + 3, y + 72, 98, 24, 1.0f) +
               " font-size: 11dp; line-height: 12dp; text-align: center;\">" + escRml(name) + "</div>";
        const std::string style =
            "position: absolute; left:" + fmtFloat2(x + 27) + "dp; top:" + fmtFloat2(y + 98) + "dp; width: 50dp; padding: 0dp;";
        // A look is hidden if it is showing, shown if it is only unlocked, and activated if it is
        // locked. Hiding sends the fixed id "1"; the other two send the look's tid.
        if (unlocked && showing)
            out += pageButton("Ocultar", "skinhide", "1", guard, true, style);
        else if (unlocked)
            out += pageButton("Mostrar", "skinshow", std::to_string(id), guard, true, style);
        else
            out += pageButton("Ativar", "skinon", std::to_string(id), guard, true, style);
    }
    return out + "</div>";
}

}  // namespace qz
