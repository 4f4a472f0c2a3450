// The skin wardrobe's markup: header and mode tabs, the character mode's
// currency, blessing, bonuses, look list and details, and the pet mode's
// skin list and details, all placed in dp of the 760 x 520 panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/appearance/Vestiario.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A member that is missing or not a number counts as 0, and the value is held to the range of long
// long before it is printed or compared. The texts, bars and colours built on this helper
// therefore need no check of their own for incomplete data.
long long whole(const json& object, const char* key) { return clampToInt<long long>(jsonNumOr(object, key, 0.0)); }
std::string num(const json& object, const char* key) { return std::to_string(whole(object, key)); }

// One line in its box; a width of 0 is 200 dp. Not cut with an ellipsis:
// the layout gives each text the room it needs, and the estimate of the
// ellipsis would cut lines that fit.
std::string label(float x, float y, float w, float size, const char* colour, const std::string& text,
                  const char* align, bool bold, float lineHeight, bool outline) {
    // The line height is also the height of the box, so a caller centres text vertically by
    // passing the height of the frame behind it. The outline is just an extra style at the end and
    // takes no room in the layout.
    return textDiv(x, y, w > 0 ? w : 200.0f, lineHeight, size, colour, text, align, bold, 1.0f, false,
                   outline ? " font-effect: outline(1dp #0a1840);" : "");
}

// A bar of `points` toward `next` (toward 455 once mastery is complete).
std::string masteryBar(float x, float y, const json& entry) {
    const long long points = whole(entry, "points");
    const long long next = whole(entry, "next");
    // A next below 1 is replaced before the division, so the divisor is at least 1, and the clamp
    // keeps the fill inside the 203 dp track. With 30 points and a next of 120 the ratio is 0.25
    // and the fill 50.75 dp wide.
    const double ratio = std::clamp(static_cast<double>(points) / static_cast<double>(next < 1 ? 455 : next), 0.0, 1.0);
    const float fill = static_cast<float>(203.0 * ratio);
    std::string out = boxDiv(x, y, 203, 10, "slotk");
    // With no points the track stands alone, and no gradient box of zero width is added.
    if (fill > 0.0f)
        out += "<div style=\"" + boxStyleUnscaled(x, y, fill, 10) +
               " border-radius: 3dp; decorator: horizontal-gradient(#c48f27 #ffe08a);\"></div>";
    return out;
}

std::string masteryText(const json& entry) {
    const std::string points = num(entry, "points");
    // A next of 0, which is also what a missing member reads as, picks the text for complete
    // mastery, which shows the points without a goal.
    if (whole(entry, "next") != 0) return "Maestria: " + points + " / " + num(entry, "next");
    return "Maestria completa (" + points + ")";
}

// One line per star step, green once the points reach it.
std::string stepLines(const json& steps, const json& entry, float y0, float spacing) {
    std::string out;
    // Both callers pass a null value when the data has no steps, and anything but an array gives
    // an empty string here.
    if (!steps.is_array()) return out;
    const long long points = whole(entry, "points");
    const double perStar = jsonNumOr(entry, "perStar", 0.0);
    const std::string attr = jsonStr(entry, "attrName");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const long long t = clampToInt<long long>(jsonAsNumber(steps[k], 0.0));
        // The bonus shown is the running total at that star, not the gain of the single step. With
        // a perStar of 1.5 the third line ends in +4,5%.
        const std::string text = std::to_string(k + 1) + "ª estrela: " + std::to_string(t) + " pts  ->  " + attr +
                                 " +" + Vestiario::percentText(static_cast<double>(k + 1) * perStar);
        // Reaching the threshold exactly already turns the line green. The caller picks y0 and
        // spacing so that the lines stay above the hints at 454: five lines of 17 dp end at 445
        // with 348 and 20, and at 447 with 358 and 18.
        out += label(479, y0 + spacing * static_cast<float>(k), 230, 12, points < t ? "#ffffff" : "#8dffb0", text,
                     "left", false, 17, true);
    }
    return out;
}

// Each arrow is a drawn box with a hit button of the same rectangle added after it, so the two
// have to be moved together. Just the height varies, because the weapon details and the pet
// details are laid out differently.
std::string arrows(float y) {
    return "<div class=\"arl\" style=\"" + boxStyleUnscaled(459, y, 12, 25) + "\">&#9664;</div>" +
           hitButtonAt("prev", "", 459, y, 12, 25) + "<div class=\"arr\" style=\"" + boxStyleUnscaled(715, y, 12, 25) +
           "\">&#9654;</div>" + hitButtonAt("next", "", 715, y, 12, 25);
}

// The two hint lines under the details, centred on the detail column: 6 dp
// wider than the column's 253 so that the longer first line shows whole
// (the details frame reaches past it on both sides).
std::string hints(const char* second) {
    constexpr float kHintX = 464, kHintW = 259;
    return label(kHintX, 454, kHintW, 11, "#ffe9a6", "Vença chefes da aba Boss do Log de Monstros", "center", false, 15,
                 false) +
           label(kHintX, 469, kHintW, 11, "#ffe9a6", second, "center", false, 15, false);
}

// The owner is either the whole panel data or its pet object, since both carry a totals list of
// the same form. Rows start at 258 and are 22 dp apart, and the callers put their star count at a
// fixed height below: eight rows fit above the 440 of the character view, four above the 352 of
// the pet view.
std::string bonusRows(const json& owner) {
    std::string out;
    const json totals = jsonListAt(owner, "totals");
    float y = 258;
    for (const json& b : totals) {
        const double val = jsonNumOr(b, "val", 0.0);
        // A bonus still at zero stays white, and it turns green as soon as any of it has been
        // earned.
        out += label(52, y, 170, 12, val > 0 ? "#8dffb0" : "#ffffff",
                     jsonStr(b, "name") + ": " + Vestiario::percentText(val) + " / " +
                         Vestiario::percentText(jsonNumOr(b, "max", 0.0)),
                     "left", false, 17, true);
        y += 22;
    }
    return out;
}

// Both views end with this link, so its text and its clickable area are kept in one place.
std::string rulesLink() {
    return label(663, 492, 78, 12, "#f6dc8c", "Regras", "left", false, 16, false) +
           hitButtonAt("rules", "", 663, 492, 78, 16);
}

}  // namespace

// Gives at most two decimals, with a decimal comma and without trailing zeros: 12.5 becomes 12,5%
// and 100 becomes 100%.
std::string Vestiario::percentText(double value) {
    // Clamping does not remove a NaN, so values that are not finite are turned into 0 before the
    // rounding.
    if (!std::isfinite(value)) value = 0.0;
    const double rounded = std::round(value * 100.0) / 100.0;
    char buf[64];
    // The limit of 1e15 keeps the printed number to 16 digits, a sign and two decimals, well
    // inside the buffer.
    std::snprintf(buf, sizeof buf, "%.2f", std::clamp(rounded, -1e15, 1e15));
    std::string text = buf;
    // The format prints a point and two decimals every time, so the trimming of zeros stops at the
    // point at the latest. That is why 100.00 becomes 100. and then 100, and does not lose the
    // zeros before the point.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative value such as -0.001 rounds to negative zero and is printed with a sign,
    // which is dropped here.
    if (text == "-0") text = "0";
    if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
    return text + "%";
}

// Shows two units and drops the rest: 3725 seconds give 1h 2min, and 90061 seconds give 1d 1h.
// Exactly 86400 seconds already count as 1d 0h, and a negative time reads as 0h 0min.
std::string Vestiario::durationText(long long seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 86400) return std::to_string(seconds / 3600) + "h " + std::to_string(seconds % 3600 / 60) + "min";
    return std::to_string(seconds / 86400) + "d " + std::to_string(seconds % 86400 / 3600) + "h";
}

// Stars stand size + 1 dp apart, so a row is 5 * size + 4 dp wide. At size 18 that is 94 dp, which
// is why the detail views start it at 546.5: its middle falls on 593.5, the centre of the detail
// column. A count above 5 lights all five, and one below 1 lights none.
std::string Vestiario::starRow(float x, float y, double filled, float size) {
    const long long lit = clampToInt<long long>(filled);
    std::string out;
    for (int i = 0; i < 5; ++i)
        out += imgBox(std::string("img/") + (i < lit ? "star-on.png" : "star-off.png"),
                      x + static_cast<float>(i) * (size + 1), y, size, size);
    return out;
}

// The hit button comes after the box and the text so that it lies over both. It carries no id, so
// the action has to work from the current selection.
std::string Vestiario::textButton(float x, float y, float w, const char* cls, const std::string& text,
                                  const std::string& act) {
    return boxDiv(x, y, w, 25, cls) + label(x, y, w, 12, "#ffffff", text, "center", true, 25, true) +
           hitButtonAt(act, "", x, y, w, 25);
}

// Both views call this with the same origin, which keeps the box in place when the mode changes.
// All positions inside are offsets from x0 and y0: an origin of 16, 44 puts the frame at 29, 146.
void Vestiario::appendBuffBox(std::string& out, float x0, float y0, int seconds) {
    out += namedBoxDiv("cb stage", x0 + 13, y0 + 102, 205, 76);
    out += label(x0 + 23, y0 + 108, 190, 13, "#ffe08a", "Bênção x2", "left", true, 18, false);
    // Until the data holds the weapons the cost is not known, so the frame and its heading stand
    // without price, clock or button.
    if (!data.contains("weapons")) return;
    if (seconds < 1) {
        out += label(x0 + 23, y0 + 128, 190, 12, "#BDBDBD", num(data, "buffCost") + " Ouro por 1 hora", "left", false,
                     17, true);
    } else {
        char clock[48];
        // Minutes are not split into hours, so a full hour reads 60:00 and one second less 59:59.
        std::snprintf(clock, sizeof clock, "%02d:%02d", seconds / 60, seconds % 60);
        out += label(x0 + 23, y0 + 128, 190, 12, "#8dffb0", std::string("Ativa: ") + clock + " (chefe conta 2)", "left",
                     false, 17, true);
    }
    // While the blessing runs the button is faded, but the hit area below is added in both states,
    // so a click still reaches the action.
    out += boxDivStyled("bor", x0 + 123, y0 + 150, 85, 20, seconds >= 1 ? " opacity: 0.5;" : "");
    out += label(x0 + 123, y0 + 150, 85, 11, "#ffffff", "Ativar x2", "center", true, 20, true);
    out += hitButtonAt("buff", "", x0 + 123, y0 + 150, 85, 20);
}

void Vestiario::render() {
    // The countdown is compared with the value last drawn, so a running blessing causes a rebuild
    // when its second changes and the other frames stop at the dirty check. The value must be
    // stored before the pet view is built, because that view reads shownBuffLeft and not a
    // parameter.
    const int s = data.contains("weapons") ? buffSecondsLeft() : 0;
    if (s != shownBuffLeft) {
        shownBuffLeft = s;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;

    std::string out = imgBox("img/btn-close.png", 730, 0, 30, 30) + hitButtonAt("close", "", 730, 0, 30, 30);
    // The mode tabs send the action aba, while the payment tabs further down send tab. Both use
    // the ids 1 and 2, so the action name alone tells them apart.
    for (int i = 1; i <= 2; ++i) {
        const float x = i == 1 ? 62.0f : 148.0f;
        out += boxDiv(x, 14, 84, 21, i == mode ? "tabs" : "tabu");
        out += label(x, 14, 84, 11, "#ffffff", i == 1 ? "Personagem" : "Mascote", "center", true, 19, true);
        out += hitButtonAt("aba", std::to_string(i), x, 14, 84, 21);
    }
    // The pet view returns its markup after the shared close button and tabs, and the whole
    // content of the dyn element is replaced in one go, as in the character mode.
    if (mode == 2) {
        out += renderPetView();
        setRmlById(document, "dyn", out);
        return;
    }

    // The weapons member serves as the sign that the data is there. Without it the frames, tabs
    // and headings are still drawn, and the texts that would show false zeros are left out.
    const bool has = data.contains("weapons");
    for (int j = 1; j <= 2; ++j) {
        const float x = 31.0f + 62.0f * static_cast<float>(j - 1);
        out += boxDiv(x, 59, 61, 19, j == payMethod ? "tabs" : "tabu");
        out += label(x, 59, 61, 11, "#ffffff", j == 1 ? "Papel" : "Ouro", "center", true, 17, true);
        out += hitButtonAt("tab", std::to_string(j), x, 59, 61, 19);
    }
    out += namedBoxDiv("cb stage", 29, 78, 205, 62);
    // The payment method chosen here decides three things that must agree: the currency in the
    // price, the balance shown below it and the wording of the unlock button.
    const std::string currency = payMethod == 2 ? "Ouro" : "Papel de Ouro";
    if (has) {
        out += label(39, 86, 190, 12, "#ffffff", "Visual: " + num(data, "unlockCost") + " " + currency, "left", false,
                     17, true);
        out += label(39, 106, 190, 12, "#ffe9a6",
                     "Você tem: " + fmtNumber(jsonNumOr(data, payMethod == 2 ? "ouro" : "papel", 0.0)), "left", false,
                     17, true);
    }
    appendBuffBox(out, 16, 44, s);
    out += boxDiv(29, 228, 205, 262, "cb");
    out += label(52, 236, 0, 12, "#ffffff", "Bônus total:", "left", false, 17, true);
    if (has && data.contains("totals")) {
        out += bonusRows(data);
        out += label(52, 440, 170, 12, "#ffe9a6", "Estrelas: " + num(data, "stars") + "/" + num(data, "maxStars"),
                     "left", false, 17, true);
    }
    out += boxDiv(236, 54, 211, 439, "cb");
    const json weapons = weaponList();
    // Rows are 27 dp apart, so sixteen of them end at 490, just inside the frame that ends at 493.
    float y = 59;
    for (const json& w : weapons) {
        const int tid = clampToInt<int>(jsonNumOr(w, "tid", 0.0));
        // Locked is tested first, so a locked weapon is grey even if it is also marked as owned.
        // Green then means owned, and blue means open to be unlocked.
        const char* colour = jsonBoolStrict(w, "locked") ? "#7a7f95" : jsonBoolStrict(w, "owned") ? "#8dffb0" : "#9fc0ff";
        out += boxDiv(240, y, 203, 26, tid == selectedTid ? "row sel" : "row");
        out += label(251, y + 2, 142, 11, colour,
                     std::string(jsonBoolStrict(w, "inUse") ? "> " : "") + num(w, "lvl") + " " + jsonStr(w, "name"),
                     "left", false, 22, false);
        out += starRow(394, y + 9, jsonNumOr(w, "stars", 0.0), 8);
        out += hitButtonAt("sel", std::to_string(tid), 240, y, 203, 26);
        y += 27;
    }
    out += namedBoxDiv("cb stage", 452, 54, 283, 439) + boxDiv(467, 94, 253, 1, "hl") + boxDiv(457, 314, 273, 1, "hl");
    // The selection can be empty, so the pointer is tested together with the data flag, and
    // without a weapon the detail frame stays blank.
    if (const json* w = selectedWeapon(); w && has) {
        const bool locked = jsonBoolStrict(*w, "locked");
        const bool owned = jsonBoolStrict(*w, "owned");
        const bool inUse = jsonBoolStrict(*w, "inUse");
        out += label(472, 67, 243, 15, "#ffe08a", jsonStr(*w, "name"), "center", true, 27, false);
        out += boxDiv(576.5f, 106, 34, 34, "slotk");
        // The 31 dp icon sits 1.5 dp inside the 34 dp slot on each side, so slot and icon have to
        // move together. A locked weapon's icon is faded.
        out += styledImgBox(iconImagePath(jsonStr(*w, "iconCode")), 578, 107.5f, 31, 31, locked ? " opacity: 0.3;" : "");
        out += label(472, 146, 243, 12, "#ffffff",
                     "Nível da arma: " + num(*w, "lvl") + (jsonBoolStrict(*w, "equipped") ? " (equipada)" : ""),
                     "center", false, 17, false);
        out += label(472, 166, 243, 12, "#9fc0ff",
                     jsonStr(*w, "attrName") + ": +" + percentText(jsonNumOr(*w, "perStar", 0.0)) + " por estrela",
                     "center", false, 17, false);
        out += starRow(546.5f, 190, jsonNumOr(*w, "stars", 0.0), 18);
        out += masteryBar(492, 216, *w);
        out += label(472, 230, 243, 12, "#ffffff", masteryText(*w), "center", false, 17, false);
        // The order of these cases matters. A locked weapon gets a text and no button whatever its
        // other flags say. A look in use gets a plain text while the data's use value is below 1,
        // and otherwise the button that goes back to the original. Owned looks can be applied, and
        // what remains can be unlocked at the price of the chosen currency.
        if (locked)
            out += label(472, 260, 243, 12, "#ff9b9b", "Disponível no nível " + num(*w, "lvl"), "center", false, 17,
                         false);
        else if (owned && inUse && jsonNumOr(data, "use", 0.0) < 1)
            out += label(472, 260, 243, 12, "#8dffb0", "Visual em uso", "center", false, 17, false);
        else if (owned && inUse)
            out += textButton(518.5f, 258, 150, "bbl", "Usar original", "original");
        else if (owned)
            out += textButton(518.5f, 258, 150, "bbl", "Aplicar visual", "apply");
        else
            out += textButton(508.5f, 258, 170, "bbl",
                              "Desbloquear (" + num(data, "unlockCost") + (payMethod == 2 ? " Ouro)" : " Papel)"),
                              "unlock");
        out += label(472, 290, 243, 11, "#BDBDBD", "Atributos da arma equipada não mudam.", "center", false, 16, false);
        out += label(479, 324, 230, 12, "#ffffff", "Estrelas:", "left", true, 22, false);
        // The test comes first because reading a missing key with the index operator of
        // nlohmann::json would insert it, or be undefined on a const object.
        out += stepLines(data.contains("steps") ? data["steps"] : json(), *w, 348, 20);
        out += hints("com o visual em uso para ganhar pontos.");
        out += arrows(194);
    }
    out += rulesLink();
    setRmlById(document, "dyn", out);
}

std::string Vestiario::renderPetView() {
    const json& pet = jsonObjectAt(data, "pet");
    const json skins = petSkinList();
    // The list is walked to its end, so if several skins were marked as in use, the last one would
    // be named.
    std::string worn = "Nenhuma";
    for (const json& sk : skins)
        if (jsonBoolStrict(sk, "inUse")) worn = jsonStr(sk, "name");
    std::string out = namedBoxDiv("cb stage", 29, 54, 205, 86);
    out += label(39, 62, 190, 13, "#ffe08a", "Skin no mascote", "left", true, 18, false);
    out += label(39, 84, 190, 12, "#ffffff", worn, "left", false, 17, true);
    out += label(39, 106, 190, 11, "#BDBDBD", "Skins vêm da VezaDud.", "left", false, 16, true);
    // Uses the seconds that render stored just before this call, so the clock matches the value
    // that triggered the rebuild. A negative stored value counts as no blessing.
    appendBuffBox(out, 16, 44, shownBuffLeft < 0 ? 0 : shownBuffLeft);
    out += boxDiv(29, 228, 205, 262, "cb");
    out += label(52, 236, 0, 12, "#ffffff", "Bônus no mascote:", "left", false, 17, true);
    if (pet.contains("totals")) {
        out += bonusRows(pet);
        out += label(52, 352, 170, 12, "#ffe9a6", "Estrelas: " + num(pet, "stars") + "/" + num(pet, "maxStars"), "left",
                     false, 17, true);
        out += label(52, 380, 175, 11, "#BDBDBD", "Ataque e Defesa valem para", "left", false, 16, true);
        out += label(52, 396, 175, 11, "#BDBDBD", "o físico e o mágico.", "left", false, 16, true);
    }
    out += boxDiv(236, 54, 211, 439, "cb");
    // Pet rows are 22 dp apart, closer than the weapon rows, and nineteen of them fit into the
    // frame.
    float y = 59;
    for (const json& sk : skins) {
        const int gid = clampToInt<int>(jsonNumOr(sk, "gid", 0.0));
        out += boxDiv(240, y, 203, 21, gid == selectedGid ? "row sel" : "row");
        // Skins that are not owned are grey, the one on the pet has an arrow in front, and
        // temporary ones end in (T).
        out += label(248, y + 1, 145, 11, jsonBoolStrict(sk, "owned") ? "#8dffb0" : "#7a7f95",
                     std::string(jsonBoolStrict(sk, "inUse") ? "> " : "") + jsonStr(sk, "name") +
                         (jsonBoolStrict(sk, "temp") ? " (T)" : ""),
                     "left", false, 19, false);
        out += starRow(394, y + 7, jsonNumOr(sk, "stars", 0.0), 8);
        out += hitButtonAt("sel", std::to_string(gid), 240, y, 203, 21);
        y += 22;
    }
    out += namedBoxDiv("cb stage", 452, 54, 283, 439) + boxDiv(467, 90, 253, 1, "hl") + boxDiv(457, 332, 273, 1, "hl");
    if (const json* sk = selectedPetSkin()) {
        const bool owned = jsonBoolStrict(*sk, "owned");
        const bool temp = jsonBoolStrict(*sk, "temp");
        out += label(472, 65, 243, 15, "#ffe08a", jsonStr(*sk, "name"), "center", true, 24, false);
        // The picture's path is built from the skin's resCode. A skin that is not owned is still
        // shown, but faded.
        out += styledImgBox("/npc-motions/" + jsonStr(*sk, "resCode") + "/idle/0/0.png", 543.5f, 94, 100, 100,
                            owned ? "" : " opacity: 0.35;");
        std::string kind = "Permanente";
        if (temp) {
            kind = "Temporária (estrela vale 2x)";
            const long long left = whole(*sk, "left");
            // The remaining time is added just for an owned temporary skin with at least a second
            // left. With 90000 seconds the line ends in 1d 1h.
            if (owned && left >= 1) kind += " - " + durationText(left);
        }
        // This box is 20 dp wider than the other lines but keeps their centre at 593.5, which
        // gives the long temporary text its room.
        out += label(462, 200, 263, 12, temp ? "#ffb86b" : "#ffffff", kind, "center", false, 17, false);
        out += label(472, 218, 243, 12, "#9fc0ff",
                     jsonStr(*sk, "attrName") + ": +" + percentText(jsonNumOr(*sk, "perStar", 0.0)) + " por estrela",
                     "center", false, 17, false);
        out += starRow(546.5f, 238, jsonNumOr(*sk, "stars", 0.0), 18);
        out += masteryBar(492, 262, *sk);
        out += label(472, 276, 243, 12, "#ffffff", masteryText(*sk), "center", false, 17, false);
        // A skin that is not owned gets a text and no button, since it cannot be activated from
        // this panel. For an owned one the single button switches between putting it on the pet
        // and taking it off.
        if (!owned)
            out += label(472, 302, 243, 12, "#ff9b9b", "Ative esta skin na VezaDud", "center", false, 17, false);
        else if (jsonBoolStrict(*sk, "inUse"))
            out += textButton(518.5f, 298, 150, "bbl", "Tirar do mascote", "poff");
        else
            out += textButton(518.5f, 298, 150, "bbl", "Usar no mascote", "papply");
        out += label(479, 338, 230, 12, "#ffffff", "Estrelas:", "left", true, 20, false);
        out += stepLines(data.contains("steps") ? data["steps"] : json(), *sk, 358, 18);
        out += hints("com a skin no mascote para ganhar pontos.");
        out += arrows(132);
    }
    out += rulesLink();
    return out;
}

}  // namespace qz
