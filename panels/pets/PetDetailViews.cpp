// The pet window's detail views below the header: the attribute view (free
// points, combat stats, second-level stats) and the upper half of the
// information view (stars, growth, aptitudes and their radar chart).
#include "panels/pets/PetDetailViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetMarkup.h"
#include "panels/pets/PetRadar.h"
#include "util/Escape.h"

namespace qz {

namespace {

using json = nlohmann::json;
using Keys = std::initializer_list<std::string_view>;

// Serves as the fallback passed to petValue, which returns it untouched, so an exact == test is
// enough to tell a missing value from a real 0.
constexpr double kMissing = -1.0e300;  // no key of the list is present

// Within a row the keys stand in order of preference. The row order must match
// PetAttributeChoice::added, because the same index picks the name, the value, the added points
// and the data-id of the plus and minus buttons. An initializer_list only refers to its elements;
// here they live as long as the constants do.
const Keys kAttrKeys[5] = {
    {"attStrength", "attFor", "For", "strength"},
    {"attStamina", "attCon", "Con", "stamina"},
    {"attAgility", "attAgi", "Agi", "agility"},
    {"attIntelligence", "attSab", "Sab", "intelligence"},
    {"attEnergy", "attEsp", "Esp", "energy"},
};
// Written after the value: the map-show button of the left column reaches
// over the place before it.
const char* const kAttrCaptions[5] = {"Força", "Const.", "Agilid.", "Sabed.", "Espírito"};

struct StatRow {
    const char* caption;
    Keys current;  // empty: a rounded single value of `keys`
    Keys keys;
};
// HP and MP fill `current` and so print as a pair; the other rows leave it empty and print one
// number. Unscrolled, the view has room for the first eight rows, so a row's place here decides
// whether scrolling is needed to see it.
const StatRow kStatRows[10] = {
    {"HP", {"currentHp", "hpNow", "current_hp"}, {"finalHp", "maxHp", "HP", "life", "hp"}},
    {"MP", {"currentMp", "mpNow", "current_mp"}, {"finalMp", "maxMp", "MP", "mp"}},
    {"Ataque", {}, {"finalAttack", "attack", "AF"}},
    {"At. mág.", {}, {"finalMAttack", "mAttack", "AM"}},
    {"Defesa", {}, {"finalDefence", "defence", "DF"}},
    {"Def. mág.", {}, {"finalMDefence", "mDefence", "DM"}},
    {"Acerto", {}, {"finalHit", "hit", "Ace"}},
    {"Esquiva", {}, {"finalDodge", "dodge", "Eva"}},
    {"Veloc.", {}, {"finalSpeed", "speed", "Vel"}},
    {"Crítico", {}, {"finalCritical", "critical", "CH"}},
};

struct SecondStat {
    const char* caption;
    Keys keys;
};
// One loop draws both second-level columns, 14 rows here and 12 in the next table. Changing either
// size means changing the loop bound or its k >= 12 test as well.
const SecondStat kSecondColumn1[14] = {
    {"Combo", {"finalCombo", "seguidos", "follow", "followNum", "followRate"}},
    {"Contra-at.", {"finalCounter", "revidar", "revenge", "revide", "counterRate", "comboRate"}},
    {"Livrar", {"finalRebornRate", "livrar", "livrarMorte", "escape"}},
    {"Anti-livrar", {"finalBreakReborn", "antiLivrar", "antiEscape"}},
    {"Ignorar", {"finalDefy", "ignorar", "ignore"}},
    {"Anti-ignorar", {"finalResiDefy", "antiIgnorar", "antiIgnore"}},
    {"Anti-crítico", {"finalResiCritical", "antiCrit", "antiCritical", "antiCri"}},
    {"Dano crítico", {"finalCriticalDamage", "danoCritico", "criticalDamage", "damageCritical", "danoCr"}},
    {"Lesão física", {"finalReduceHurt1", "lesaoFisica", "physicalInjury"}},
    {"Lesão mágica", {"finalReduceHurt2", "lesaoMagica", "magicInjury"}},
    {"Dano físico", {"finalEnhPhyHurt", "fisicoF"}},
    {"Dano mágico", {"finalEnhMagicHurt", "magicoF"}},
    {"Pen. física", {"finalPraDef"}},
    {"Pen. mágica", {"finalPraMagDef"}},
};
const SecondStat kSecondColumn2[12] = {
    {"Atordoar", {"finalDizzy"}},       {"Confusão", {"finalConfusion"}},  {"Cegueira", {"finalLight"}},
    {"Sono", {"finalSleep"}},           {"Veneno", {"finalPoison"}},       {"Fúria", {"finalRage"}},
    {"Res. atord.", {"finalResiDizzy"}}, {"Res. conf.", {"finalResiConfusion"}}, {"Res. ceg.", {"finalResiLight"}},
    {"Res. sono", {"finalResiSleep"}},  {"Res. veneno", {"finalResiPoison"}}, {"Res. fúria", {"finalResiRage"}},
};

// `base` and `evolution` are added together for the base column; `extra` is shown on its own as
// the bonus.
struct Aptitude {
    const char* caption;
    Keys base, evolution, extra;
};
// The order gives both the table rows and the order of the values passed to the radar chart. It
// differs from kAttrKeys: agility comes before stamina here.
const Aptitude kAptitudes[5] = {
    {"Força", {"aptStrength", "aptFor"}, {"aptStrengthEvolution", "aptStrengthEvo"}, {"aptStrengthEx", "aptForEx"}},
    {"Agilidade", {"aptAgility", "aptAgi"}, {"aptAgilityEvolution", "aptAgilityEvo"}, {"aptAgilityEx", "aptAgiEx"}},
    {"Resist.", {"aptStamina", "aptCon"}, {"aptStaminaEvolution", "aptStaminaEvo"}, {"aptStaminaEx", "aptConEx"}},
    {"Sabed.", {"aptIntelligence", "aptSab"}, {"aptIntelligenceEvolution", "aptIntelligenceEvo"},
     {"aptIntelligenceEx", "aptSabEx"}},
    {"Espírito", {"aptEnergy", "aptEsp"}, {"aptEnergyEvolution", "aptEnergyEvo"}, {"aptEnergyEx", "aptEspEx"}},
};

// 2.5 becomes 3 and -2.5 becomes -3; NaN and infinities become 0, so callers can compare and print
// the result without testing it.
double roundedHalfAway(double v) { return std::isfinite(v) ? std::round(v) : 0.0; }

std::string roundedText(const json& pet, Keys keys) { return numText(roundedHalfAway(petValue(pet, keys, 0.0)), 0); }

// Keeps both decimals, so 5 prints as "5.00", unlike shortNumText, which drops trailing zeros.
std::string fixed2(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::isfinite(v) ? v : 0.0);
    return text;
}

// A row caption of the view, right-aligned before its value.
void petCaption(std::string& out, double left, double top, double width, double height, const char* text) {
    petTextDiv(out, left, top, width, height, 10, "#c8d8f0", "right", text, nullptr);
}

}  // namespace

std::string petPairText(const json& pet, Keys a, Keys b) {
    // The sentinel keeps a real 0 apart from an absent value: current 0 with maximum 120 gives
    // "0/120", while no current at all gives "120/120".
    double x = petValue(pet, a, kMissing), y = petValue(pet, b, kMissing);
    if (x == kMissing && y == kMissing) return "0/0";
    if (x == kMissing) x = y;
    if (y == kMissing) y = x;
    // Negatives are raised to 0 after the missing test, since the sentinel is itself negative and
    // would otherwise turn into a plain 0.
    return numText(roundedHalfAway(std::max(x, 0.0)), 0) + "/" + numText(roundedHalfAway(std::max(y, 0.0)), 0);
}

std::string shortNumText(double value) {
    if (!std::isfinite(value)) return "0";
    const double r = std::round(value);
    char text[64];
    if (std::fabs(value - r) <= 1e-9 && (r == 0.0 || std::fabs(r) >= 1.0)) {
        // The clamp keeps the cast inside the range of long long; converting a larger double would
        // be undefined.
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::clamp(r, -9.2e18, 9.2e18)));
        return text;
    }
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // Zeros are cut only behind a decimal point, so those of a whole number are never touched. The
    // point goes last: 1.5 runs "1.50" to "1.5", and 1.999 runs "2.00" to "2." to "2".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// The three texts go in unescaped, so callers must pass ready markup such as formatted numbers.
// `colour` applies to the added column alone.
void petAptRow(std::string& out, int row, const std::string& base, const std::string& added, const std::string& final,
               const char* colour) {
    char top[32];
    // Rows are 17 dp apart from 247: the headings stand at row 0, growth at row 1 (264) and the
    // aptitudes at rows 2 to 6 (281 to 349).
    std::snprintf(top, sizeof top, "top:%ddp;", 247 + 17 * row);
    out += "<div class=\"apt b\" style=\"" + std::string(top) + "\">" + base + "</div>";
    out += "<div class=\"apt e\" style=\"" + std::string(top) + " color:" + colour + ";\">" + added + "</div>";
    out += "<div class=\"apt f\" style=\"" + std::string(top) + "\">" + final + "</div>";
}

void petAttributeView(std::string& out, const json& pet, const PetAttributeChoice& choice) {
    // Scrolling moves the left column up by 34 dp; the second-level stats on the right do not use
    // this offset and stay in place.
    const double o = choice.scrolled ? -34.0 : 0.0;
    long long allocated = 0;
    for (int a : choice.added) allocated += a;
    const double free = roundedHalfAway(petValue(pet, {"lastPoint", "attLastPoint", "Pote"}, 0.0));
    // Points handed out here are not yet taken off the record, so they are subtracted for display:
    // 10 free with 3 and 2 added leaves 5. The floor of 0 covers a record with fewer free points
    // than were handed out.
    const double left = std::max(free - static_cast<double>(allocated), 0.0);
    // A step with no point left to hand out, or none to take back, and the
    // confirmation with nothing handed out change nothing: marked disabled.
    const auto hit = [&](bool inert, const char* act, const std::string& id, double x, double y, double w, double h) {
        // The button is built in a string of its own because markedInertIf works on the finished
        // button, not on the whole markup collected so far.
        std::string button;
        petHitButton(button, act, id, x, y, w, h);
        out += markedInertIf(inert, std::move(button));
    };
    for (int r = 0; r < 5; ++r) {
        const double y = 96.0 + 20.43 * r + o;
        // Hides rows pushed above the visible area. Scrolled, row 0 lands at 62 and row 1 at
        // 82.43, both skipped; row 2 at 102.86 is the first one drawn.
        if (y < 84.0) continue;
        petTextDiv(out, 186, y, 46, 14.7, 10, "#c8d8f0", "left", kAttrCaptions[r], nullptr);
        petTextDiv(out, 159.7, y, 22.9, 14.7, 10, "#eaffff", "center", roundedText(pet, kAttrKeys[r]), nullptr);
        const int add = choice.added[static_cast<std::size_t>(r)];
        if (add > 0) petTextDiv(out, 233.7, y, 22, 14.7, 10, "#7fff7f", "center", "+" + std::to_string(add), nullptr);
        // Plus depends on the points left over all five rows, minus on this row's own added
        // points, so a row can still give points back when none are left.
        hit(left <= 0.0, "pa-plus", std::to_string(r), 254, y - 2, 16.5, 18.7);
        hit(add <= 0, "pa-minus", std::to_string(r), 270.5, y - 2, 17.5, 18.7);
    }
    petTextDiv(out, 186, 198.1 + o, 46, 14.7, 10, "#c8d8f0", "left", "Pontos", nullptr);
    petTextDiv(out, 159.7, 198.1 + o, 22.9, 14.7, 10, "#eaffff", "center", numText(left, 0), nullptr);
    if (choice.stepTen) petPieceImg(out, "pet-attrs-x10-on", 240.3, 201.4 + o, 23.2, 8.2);
    petTextDiv(out, 238, 196 + o, 26, 19, 10, "#fff3d2", "center", "x10", nullptr);
    petTextDiv(out, 265.1, 196 + o, 22, 19, 10, "#fff3d2", "center", "OK", nullptr);
    // Placed directly instead of through `hit`: switching the step size is possible whatever the
    // number of points, so this button is never marked disabled.
    petHitButton(out, "pa-x10", "", 238, 196 + o, 26, 19);
    hit(allocated <= 0, "pa-ok", "", 265.1, 196 + o, 22, 19);
    for (int m = 0; m < 10; ++m) {
        const double y = 223.2 + 19.6 * m + o;
        // Drops rows that would end below 388. Unscrolled, row 7 ends at 375.9 and is kept, row 8
        // at 395.5 is not; scrolled, row 9 ends at 381.1, so the last rows come into view.
        if (y + 15.5 > 388.0) continue;
        const StatRow& row = kStatRows[m];
        const std::string text = row.current.size() ? petPairText(pet, row.current, row.keys) : roundedText(pet, row.keys);
        petCaption(out, 126, y, 40, 15.5, row.caption);
        petTextDiv(out, 167.8, y, 118.5, 15.5, 10, "#eaffff", "center", text, nullptr);
    }
    for (int k = 0; k < 14; ++k) {
        const double y = 95.6 + 16.33 * k;
        petCaption(out, 292, y, 69, 13.1, kSecondColumn1[k].caption);
        petTextDiv(out, 363.4, y, 31, 13.1, 10, "#eaffff", "center", fixed2(petValue(pet, kSecondColumn1[k].keys, 0.0)),
                   " font-weight: normal;");
        // The second column has two rows fewer; without this its table would be read past the end.
        if (k >= 12) continue;
        petCaption(out, 397, y, 67, 13.1, kSecondColumn2[k].caption);
        petTextDiv(out, 466.5, y, 31, 13.1, 10, "#eaffff", "center", fixed2(petValue(pet, kSecondColumn2[k].keys, 0.0)),
                   " font-weight: normal;");
    }
}

void petInformationUpper(std::string& out, const json& pet, const std::string& cacheDir) {
    const double stars = roundedHalfAway(petValue(pet, {"upgradeNum", "starLevel", "star", "starNum", "strengthenLevel"}, 0.0));
    // At most 12 stars are drawn, the last at 158 + 8.16 * 11 = 247.76 dp; a negative count draws
    // none.
    const int c = static_cast<int>(std::clamp(stars, 0.0, 12.0));
    for (int l = 0; l < c; ++l) {
        char text[128];
        std::snprintf(text, sizeof text, "<img class=\"star\" src=\"img/star.png\" style=\"left:%.1fdp; top:120.6dp;\"/>",
                      158.0 + 8.16 * l);
        out += text;
    }
    petPieceImg(out, "pet-penta", 175.2, 145.1, 70.3, 74.3);

    const double gb = petValue(pet, {"growRate", "qualityBase", "growBase"}, 0.0);
    const double ga = petValue(pet, {"growRateAdd", "qualityAdd", "growAdd"}, 0.0);
    // A total in the record wins even if it is not the sum of the other two; without one, 1.2 and
    // 0.3 give 1.5. This total also multiplies the aptitudes below.
    const double gt = petValue(pet, {"growRateTotal", "qualityTotal", "qualityFinal", "qualityNew"}, gb + ga);
    out += "<div class=\"apt h\" style=\"top:247dp; left:180dp;\">Base</div><div class=\"apt h\" style=\"top:247dp; "
           "left:218dp;\">Bônus</div><div class=\"apt h\" style=\"top:247dp; left:252dp;\">Total</div>";
    petCaption(out, 126, 264, 52, 17, "Cresc.");
    // A bonus of 0 leaves the middle cell blank instead of showing "+0".
    petAptRow(out, 1, shortNumText(gb), ga != 0.0 ? "+" + shortNumText(ga) : std::string(), shortNumText(gt), "#ff6262");
    double bases[5], finals[5];
    for (int i = 0; i < 5; ++i) {
        const Aptitude& a = kAptitudes[i];
        const double base = petValue(pet, a.base, 0.0) + petValue(pet, a.evolution, 0.0);
        const double extra = petValue(pet, a.extra, 0.0);
        // With base 100, evolution 20, extra 30 and a growth total of 1.5 the row shows 120, +30
        // and (120 + 30) * 1.5 = 225. Without a positive growth total the final value is 0.
        const double final = gt > 0.0 ? roundedHalfAway((base + extra) * gt) : 0.0;
        bases[i] = base;
        finals[i] = final;
        // The caption repeats petAptRow's 247 + 17 * row formula with the same row number, so both
        // must change together or captions and values drift apart.
        petCaption(out, 126, 247 + 17 * (i + 2), 52, 17, a.caption);
        petAptRow(out, i + 2, shortNumText(base), extra != 0.0 ? "+" + shortNumText(extra) : std::string(),
                  shortNumText(final), "#5ec7ff");
    }
    // Needs both arrays filled, so it follows the loop. The chart lies over the pentagon art
    // placed above, at the same left edge and width.
    const std::string radar = petWindowRadar(cacheDir, bases, finals);
    char box[128];
    // Begins with the quote that closes the src attribute opened in the next statement.
    std::snprintf(box, sizeof box, "\" style=\"left:175.2dp; top:147.1dp; width:70.3dp; height:70.3dp;\"/>");
    out += "<img class=\"piece\" src=\"" + escapeRml(radar) + box;
}

}  // namespace qz
