// The fortune panel's divination page: five crystal orbs that draw souls
// onto a board of fourteen temporary places, from where each soul goes into
// the soul bag or breaks into motivated experience, one by one or all at once.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/minigames/MinigameText.h"
#include "panels/minigames/Wawa.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Draws souls with crystal orbs and empties the board they land on. `divinationPage` turns `data`
// into markup whose click areas carry an action and an id, and `divinationAction` receives the
// same pair, checks member level, crystal and free places and sends the call. Ids are the link
// between the two: a place number, an orb number, or an orb number with a letter for the special
// draws. Souls and balances are not altered here; just the decompose menu and its chosen colour
// change locally.
constexpr const char* kArt = "/assets/ui/adivinhacao/";
// The crystal price of orbs 1 to 5, at index orb - 1. The same table feeds the check before a draw
// and the text under each orb.
const double kOrbCost[5] = {4000, 5000, 7000, 9000, 12000};
// Index 0 is an empty filler, so that the colours 1 to 3 index this table and the next one
// directly.
const char* const kBreakNames[4] = {"", "Branco", "Verde", "Azul"};
const char* const kBreakColours[4] = {"", "#ffffff", "#00ff00", "#6495ed"};
constexpr const char* kShadowA = " font-effect: shadow(0 1dp #000);";
constexpr const char* kShadowB = " font-effect: shadow(0 1dp #000000e6);";

// Reads the leading number and ignores what follows, so "5m" gives 5 and "1k" gives 1; text
// without digits gives 0. The clamp comes before the cast so that a huge number can't wrap around
// in int.
int wawaIdNumber(const std::string& id) {
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, -1000000, 1000000));
}

// NaN fails `v == v` and becomes 0. Other values are limited to a million either way before the
// cast, which would be undefined beyond the range of int.
int wholeOf(double v) { return v == v ? static_cast<int>(std::clamp(v, -1e6, 1e6)) : 0; }

// The temporary place's column and row: seven places a row.
float tempX(int i) { return 26.0f + 84.0f * static_cast<float>(i % 7); }
// Integer division gives the row. Place 9 has i = 8, so column 1 and row 1, at x = 110 and y =
// 162.
float tempY(int i) { return 56.0f + 106.0f * static_cast<float>(i / 7); }

}  // namespace

// Refusals are said to the player and end the click without a call. The member level and the board
// are read from `data` anew on each click.
void Wawa::divinationAction(const std::string& act, const std::string& id) {
    const double tier = jsonNumOr(data, "pmLevel", 0);
    const json temps = jsonAsObject(data.is_object() && data.contains("tempSouls") ? data["tempSouls"] : json());
    if (act == "draw") {
        const int n = wawaIdNumber(id);
        // A letter in the id selects one of the two special draws; a plain number is a single draw
        // from that orb.
        const bool k = id.find('k') != std::string::npos, m = id.find('m') != std::string::npos;
        // Orb 1 can be drawn from at any time, orbs 2 to 5 just while the service names them in
        // `crystalSid`. The special draws skip this test, which is why the "5m" button works with
        // orb 5 unlit.
        if (!k && !m && n > 1 && n != wholeOf(jsonNumOr(data, "crystalSid", 0))) {
            say("Essa bola de cristal está apagada.");
            return;
        }
        // The draw paid in gold is exempt from the crystal check. The clamp keeps the table index
        // within 0 to 4 whatever number the id held. The "1k" button is checked against the price
        // of orb 1, 4000.
        if (!m && kOrbCost[std::clamp(n, 1, 5) - 1] > jsonNumOr(data, "soulPnt", 0)) {
            say("Cristal insuficiente, realizado [Cartão de cristal] obter pode ser um monte de cristal");
            return;
        }
        if (k) {
            if (tier > 0) sendPreySoul(n, true, false);
            else say("Somente os membros do diamante podem usar a função Um adivinhar");
            return;
        }
        if (!m) {
            sendPreySoul(n, false, false);
            return;
        }
        // A full board and a missing membership are reported before the question, so the player
        // isn't asked to confirm a draw that would then be refused.
        if (temps.size() >= 14) say("Painel da fortuna cheio de adivinhação");
        else if (tier <= 0) say("Somente os membros do diamante podem usar a função Adivinhação de alto nível");
        else askYes("Custa 200 de Ouro a Adivinhação de alto nível. Confirmar?", [this, n] { sendPreySoul(n, false, true); });
    } else if (act == "tget") {
        // The same call serves one soul and the whole board: here a place number with false, in
        // `collect` -1 with true.
        sendRpc("putSoulToBag", json::array({nullptr, wawaIdNumber(id), false}));
    } else if (act == "tdel") {
        const json place = jsonAsObject(temps.contains(id) ? temps[id] : json());
        const json tpl = jsonAsObject(place.contains("tpl") ? place["tpl"] : json());
        const int n = wawaIdNumber(id);
        // A soul of colour 2 or higher is broken after a question, one of colour 0 or 1 at once.
        // The callback keeps the place number, not the soul.
        if (jsonNumOr(tpl, "color", 0) > 1) {
            std::string name = jsonStr(tpl, "name");
            if (name.empty()) name = "esta alma";
            askYes("Quebrar " + name + "?", [this, n] { sendBreakTemp(n); });
        } else {
            sendBreakTemp(n);
        }
    } else if (act == "collect") {
        if (tier <= 0) say("Somente os membros do diamante podem usar a função Um chave para pegar");
        else sendRpc("putSoulToBag", json::array({nullptr, -1, true}));
    } else if (act == "decompose") {
        // The menu closes before the check, so it is gone even when `canDecompose` refuses and
        // says why.
        decomposeMenuOpen = false;
        dirty = true;
        if (canDecompose(decomposeColor))
            sendRpc("transformExpInPanel", json::array({nullptr, decomposeColor, true}));
    } else if (act == "xmenu") {
        decomposeMenuOpen = !decomposeMenuOpen;
        dirty = true;
    } else if (act == "xpick") {
        const int v = wawaIdNumber(id);
        decomposeMenuOpen = false;
        dirty = true;
        // Colour 3 is checked when it is picked, and a refusal leaves the earlier choice standing.
        // The `decompose` click checks again with the colour chosen then.
        if (v == 3 && !canDecompose(3)) return;
        decomposeColor = std::clamp(v, 1, 3);
    }
}

// Lays out the page from top to bottom in dp on a 613 by 410 picture. It reads state but changes
// none, so it can be built again at any time.
std::string Wawa::divinationPage() {
    const float S = panelScale();
    const float f11 = legibleFontDp(S, 11);
    auto label = [](float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                    const char* align, bool bold, const char* extra = "") {
        return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, false, extra);
    };
    auto button = [&](float x, float y, float w, float h, const std::string& text, const std::string& act,
                      const std::string& id) {
        // A button is three layers on the same box: the plate, its text and the click area.
        return "<div class=\"btn\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"></div>" +
               label(x, y, w, h, f11, "#ffe9a6", text, "center", true) + hitButton(x, y, w, h, act, id, 1.0f);
    };
    // Balances the service has not sent read as 0.
    const double exp = firstNumber({"soulExp", "exp", "experience"}, 0);
    const double chips = firstNumber({"soulChip", "lifeFragment", "fragment"}, 0);
    const double crystal = firstNumber({"crystal", "soulPnt", "soulPoint"}, 0);
    const int lit = wholeOf(jsonNumOr(data, "crystalSid", 0));
    const json temps = jsonAsObject(data.is_object() && data.contains("tempSouls") ? data["tempSouls"] : json());

    std::string out = styledImgBox("web/wa.png", 0, 0, 613, 410, "");
    out += label(0, 8, 613, 22, legibleFontDp(S, 15), "#fff76d", "Adivinhação", "center", true, kShadowA);
    out += label(20, 35, 200, 16, f11, "#fff76d", "Experiencia motivada: " + fmtNumber(exp), "left", true, kShadowA);
    out += label(222, 35, 200, 16, f11, "#fff76d", "Fragmentos de vida: " + fmtNumber(chips), "center", true, kShadowA);
    out += hitButton(222, 35, 200, 16, "mode", "2", 1.0f);
    out += button(493, 33, 100, 20, "Regras", "rules", "");

    // The fourteen temporary places.
    for (int i = 0; i < 14; ++i) {
        const float x = tempX(i), y = tempY(i);
        out += "<div class=\"temp\" style=\"" + boxStyle(x, y, 44.8f, 44.8f, 1.0f) + "\"></div>";
        // Places count from 1 in the state, so the key is i + 1. The same text becomes the id of
        // the two buttons below, which `divinationAction` uses to find the soul.
        const std::string key = std::to_string(i + 1);
        const json place = jsonAsObject(temps.contains(key) ? temps[key] : json());
        const json tpl = jsonAsObject(place.contains("tpl") ? place["tpl"] : json());
        // An empty place keeps its frame but gets no picture, text or buttons.
        if (tpl.empty()) continue;
        const char* colour = soulQualityColour(jsonNumOr(tpl, "color", 0));
        out += styledImgBox(std::string(kArt) + "almas/" + jsonStr(tpl, "iconCode") + ".png", x - 2.6f, y - 2.6f, 50, 50,
                            "");
        out += label(x - 20, y + 46, 84.8f, 13, f11, colour, ellipsizeText(jsonStr(tpl, "name"), 84.8f, f11), "center",
                     false, kShadowB);
        out += label(x - 20, y + 58, 84.8f, 13, f11, colour, "Lv." + fmtNumber(jsonNumOr(tpl, "level", 1)), "center",
                     false, kShadowB);
        const char* const names[2] = {"Pegar", "Decompor"};
        const char* const acts[2] = {"tget", "tdel"};
        for (int j = 0; j < 2; ++j) {
            // The buttons lie at y + 72 and y + 88. The second ends at y + 103, just inside the
            // 106 between two rows of places.
            const float by = y + 72 + 16.0f * static_cast<float>(j);
            out += "<div class=\"sbtn\" style=\"" + boxStyle(x - 10.6f, by, 66, 15, 1.0f) + "\"></div>";
            out += label(x - 10.6f, by, 66, 15, f11, "#ffe9a6", names[j], "center", false);
            out += hitButton(x - 10.6f, by, 66, 15, acts[j], key, 1.0f);
        }
    }

    // The crystal, and decomposing by colour.
    out += label(20, 266, 170, 16, f11, "#fff76d", "Cristal: " + fmtNumber(crystal), "left", true, kShadowA);
    // Keeps the index inside the two colour tables whatever `decomposeColor` holds.
    const int dc = std::clamp(decomposeColor, 1, 3);
    // This label, the colour name and the one after the arrow read as one sentence, so their
    // positions belong together.
    out += label(292, 266, 106, 16, f11, "#fff76d", "Decompor tudo", "right", true, kShadowA);
    out += label(400, 266, 44, 16, f11, kBreakColours[dc], kBreakNames[dc], "right", true, kShadowA);
    out += "<div class=\"sbtn\" style=\"" + boxStyle(447, 266.5f, 14, 15.5f, 1.0f) + "\"></div>";
    out += tipArrow(447, 266.5f, 14, 15.5f, true, "#ffe28a");
    out += hitButton(447, 266.5f, 14, 15.5f, "xmenu", "", 1.0f);
    out += label(468, 266, 80, 16, f11, "#fff76d", "e inferior", "left", true, kShadowA);

    // The draws and the ways to the other pages.
    out += button(20, 288, 104, 20, "Um adivinhar", "draw", "1k");
    out += button(130, 288, 92, 20, "Pegar tudo", "collect", "");
    out += button(228, 288, 92, 20, "Decompor", "decompose", "");
    out += button(326, 288, 170, 20, "Alto nível · 200 de ouro", "draw", "5m");
    out += button(502, 288, 91, 20, "Cartas", "mode", "2");

    // The orbs: 1 always lit, the service's lit one among 2 to 5.
    const json flag = jsonAsObject(data.is_object() && data.contains("flag") ? data["flag"] : json());
    const json figures = jsonAsObject(flag.contains("data") ? flag["data"] : json());
    for (int j = 1; j <= 5; ++j) {
        const float cx = static_cast<float>(j - 1) * 91.67f + 60.0f, lx = cx - 30;
        // An unlit orb gets the "_off" picture but keeps its click area, so that a click on it
        // brings the message explaining why it can't be used.
        const bool on = j == 1 || j == lit;
        out += styledImgBox(std::string(kArt) + "orb" + std::to_string(j) + (on ? "" : "_off") + ".png", lx, 312, 60, 60,
                            "");
        // "Consumo N Cristal" on two lines, so that neighbours never meet.
        out += label(cx - 45.8f, 373, 91.6f, 14, f11, "#ffffff", "Consumo", "center", false, kShadowB);
        out += label(cx - 45.8f, 387, 91.6f, 14, f11, "#ffffff", fmtNumber(kOrbCost[j - 1]) + " Cristal", "center",
                     false, kShadowB);
        std::string figure = textAt(figures, j);
        // An orb without a figure in the state shows 0.
        if (figure.empty()) figure = "0";
        out += label(lx + 30, 312, 40, 14, f11, "#ffff80", figure, "right", false, kShadowB);
        out += hitButton(lx, 312, 60, 60, "draw", std::to_string(j), 1.0f);
    }
    out += styledImgBox(std::string(kArt) + "btn_mochila.png", 520, 314, 60, 60, "");
    out += label(505, 376, 90, 14, f11, "#ffe9a6", "Almas", "center", true, kShadowB);
    out += hitButton(505, 314, 90, 76, "mode", "1", 1.0f);

    // Added after the board because it covers part of the second row of places. The box ends at y
    // = 264, just above the arrow that opens it; the three rows of 20 start 1 below its top edge.
    if (decomposeMenuOpen) {
        out += "<div class=\"menu\" style=\"" + boxStyle(400, 202, 60, 62, 1.0f) + "\"></div>";
        for (int c = 1; c <= 3; ++c) {
            const float y = 203.0f + 20.0f * static_cast<float>(c - 1);
            out += label(400, y, 60, 20, f11, kBreakColours[c], kBreakNames[c], "center", true);
            out += hitButton(400, y, 60, 20, "xpick", std::to_string(c), 1.0f);
        }
    }
    out += textDiv(580, 4, 30, 26, legibleFontDp(S, 16), "#ffe9a6", "×", "center", true, 1.0f, false, "");
    out += hitButton(580, 1, 30, 30, "close", "", 1.0f);
    return out;
}

}  // namespace qz
