/*
 * Builds the 144-row level table from twelve constellation records and a grid of durations, and
 * turns the service's JSON state into plain values that the views can draw. Decoding goes through
 * starEntry, whose tid then leads to a table row with starLevelRow or to the following level with
 * nextStarTid. Missing or unusable input becomes a neutral default, such as level 0, no practice
 * or multiplier 1, so callers can chain these functions without checks in between. The one thing
 * that changes at run time is starMults, which applyStarMults writes and starMult reads, with no
 * locking.
 */
#include "character/StarModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {

namespace {

// Practice seconds by level (rows) and duration column A..F.
constexpr int kDurations[12][6] = {
    {30, 450, 1800, 120, 3600, 900},
    {3720, 5400, 10800, 4080, 18000, 7200},
    {18240, 21600, 32400, 18960, 46800, 25200},
    {47160, 52200, 68400, 48240, 90000, 57600},
    {90480, 97200, 118800, 91920, 147600, 104400},
    {148200, 156600, 183600, 150000, 219600, 165600},
    {220320, 230400, 262800, 222480, 306000, 241200},
    {306840, 318600, 356400, 309360, 406800, 331200},
    {407760, 421200, 464400, 410640, 522000, 435600},
    {523080, 538200, 586800, 526320, 651600, 554400},
    {652800, 669600, 723600, 656400, 795600, 687600},
    {796920, 815400, 874800, 800880, 954000, 835200},
};

// What the twelve levels of one constellation share; buildLevels combines it with the level number
// to make the rows.
struct Constellation {
    const char* statKey;
    int effectTenths;  // effect base × 10, so level × base is an exact integer before the one division
    // Palace level needed for level 1; each further level needs 6 more.
    int palaceBase;
    int durationColumn;  // 0..5 = A..F
    const char* iconCode;
    const char* name;
    const char* description;
};

// The position decides the identity: index 0 is starType 1. Reordering would change every tid and
// break the match with the other arrays indexed by starType.
constexpr Constellation kConstellations[12] = {
    {"hp", 10000, 0, 0, "4130090100007", "Áries",
     "Áries, Pessoas enérgicas e vibrantes. Pratica de Áries, Pode aumentar o HP máximo do personagem."},
    {"attack", 2500, 2, 1, "4130090100008", "Touro",
     "Touro, Pessoa teimosa e obstinada como um vulcão em erupção. Prática de Touro, Pode aumentar o ataque físico do "
     "personagem."},
    {"dodge", 4, 4, 2, "4130090100009", "Gêmeos",
     "Gêmeos, Cortando o vento, é muito veloz. Prática de Gêmeos, Pode aumentar a esquiva do personagem."},
    {"defence", 8000, 1, 3, "4130090100010", "Câncer",
     " Câncer, com um grande esforço e um escudo forte. Prática de Câncer, Pode aumentar a defesa física do "
     "personagem."},
    {"critical", 2, 5, 4, "4130090100011", " Leão",
     "  Leão, cheio de energia, com uma vitalidade semelhante ao Sol. Prática Leão, Pode aumentar a taxa de crítico do "
     "personagem."},
    {"resiCritical", 2, 4, 2, "4130090100012", "Virgem",
     "  Virgem, atencioso,  meticuloso, cuidadoso, racional e até mesmo frio. Prática de Virgem, Pode aumentar a "
     "resistência a ataques críticos do personagem."},
    {"hit", 4, 5, 4, "4130090100013", "Libra",
     "Libra, aguçada e com excelente compreensão. Prática de Libra, Pode aumentar a taxa de acerto do personagem."},
    {"debuffSuccRate", 2, 5, 4, "4130090100014", "Escorpião",
     " Escorpião, estranha e misteriosa força de vontade, Desejo de dominar. Prática de Escorpião, Pode aumentar a "
     "taxa de acerto de debuff do personagem."},
    {"mAttack", 2000, 2, 1, "4130090100015", "Sagitário",
     "Sagitário, o respeito pela liberdade, o entusiasmo e o alto raciocínio. Prática de Sagitário, Pode aumentar o "
     "ataque mágico do personagem."},
    {"mDefence", 8000, 1, 3, "4130090100016", "Capricórnio",
     "Capricornio, moderado, vai tranquilamente. Prática de Capricornio, Pode aumentar a defesa mágica do "
     "personagem."},
    {"debuffResiRate", 2, 4, 2, "4130090100017", "Aquário",
     " Aquário, não são ligados pelo amor, com foco na melhoria espiritual. Prática de Aquário, Pode aumentar a "
     "resistência a debuff dos personagens."},
    {"speed", 1000, 3, 5, "4130090100018", "Peixes",
     " Peixes, cheio de divindade e  inconstantemente afiado. Prática de Peixes, Pode aumentar a velocidade do "
     "personagem."},
};

// Fills the rows in tid order, so the index is always tid - 1. For starType 2 and level 3 the
// index is 14 and the tid 15; column B gives 21600 s, the silver is 216000, the player level 90,
// the palace level 2 + 12 = 14, and the effect 25000 tenths...
constexpr std::array<StarLevel, 144> buildLevels() {
    std::array<StarLevel, 144> rows{};
    for (int t = 1; t <= 12; ++t) {
        const Constellation& c = kConstellations[t - 1];
        for (int lv = 1; lv <= 12; ++lv) {
            const int duration = kDurations[lv - 1][c.durationColumn];
            // One division of exact integers: the nearest double of the decimal product (0.4 × 3 is 1.2).
            const double effect = static_cast<double>(c.effectTenths * lv) / 10.0;
            // The row is filled by position, so these values must stay in the field order of
            // StarLevel; swapping two of the integers would still compile.
            rows[static_cast<std::size_t>((t - 1) * 12 + lv - 1)] =
                StarLevel{(t - 1) * 12 + lv, t,      lv,     duration,     10 * duration, 75 + 5 * lv,
                          c.palaceBase + 6 * (lv - 1), 0, effect, c.statKey, c.iconCode, c.name, c.description};
        }
    }
    return rows;
}

// Guards the functions that take a starType from callers, where 0 stands for no selection.
bool validType(int starType) { return starType >= 1 && starType <= 12; }

}  // namespace

const std::array<StarLevel, 144> kStarLevels = buildLevels();

const std::array<const char*, 13> kStarNames = {"",      "Aries",  "Touro", "Gemini",    "Câncer",      "Leo",
                                                "Virgem", "Libra", "Escorpião", "Sagitário", "Capricórnio", "Aquário",
                                                "Pisces"};
const std::array<const char*, 13> kStarStatNames = {"",
                                                    "limite de vida",
                                                    "ataque físico",
                                                    "esquiva",
                                                    "defesa física",
                                                    "crit",
                                                    "anti-violência",
                                                    "hit",
                                                    "Status ruim atingido",
                                                    "Mogong",
                                                    "defesa mágica",
                                                    "Bad state resistance",
                                                    "velocidade"};
// The ids run in step with starType: it is 3315 + starType, so 5 gives 3320.
const std::array<int, 13> kStarItemTemplates = {0, 3316, 3317, 3318, 3319, 3320, 3321,
                                                3322, 3323, 3324, 3325, 3326, 3327};
const std::array<const char*, 13> kStarItemNames = {"",
                                                    "Aries está quebrado",
                                                    "Taurus Star quebrado",
                                                    "Gemini Star quebrado",
                                                    "O câncer está quebrado",
                                                    "O Leo está quebrado",
                                                    "Estrela de Virgem quebrada",
                                                    "Libra estrelas quebradas",
                                                    "Estrela de Escorpião quebrada",
                                                    "Sagittarius estrelas quebradas",
                                                    "Estrela do Capricórnio quebrada",
                                                    "Aquário está quebrado",
                                                    "Estrelas de Pisces quebradas"};
// Indexed by the result of qualityTier, which is why that function must stay within 0..4.
const std::array<const char*, 5> kQualityColors = {"#ffffff", "#00ff00", "#0066ff", "#ff00ff", "#fa5005"};
// From tier 1 on, each rate is half of the one before, here and in kAddRateBase; tier 0 does not
// follow that pattern.
const std::array<double, 5> kAddRatePerItem = {1.0, 0.045, 0.0225, 0.01125, 0.005625};
const std::array<double, 5> kAddRateBase = {0.0, 0.015, 0.0075, 0.00375, 0.001875};
const std::array<int, 13> kAddSilverBase = {0,     300,   4500,  18000, 1200, 36000, 18000,
                                            36000, 36000, 4500,  1200,  18000, 9000};
// Positions are relative to the wheel's top left corner; starPalaceMarkup multiplies them by its
// scale and then adds its origin.
const std::array<StarWheelPoint, 13> kStarWheelPoints = {{{0.0f, 0.0f},
                                                          {214.5f, 214.0f},
                                                          {168.5f, 241.0f},
                                                          {117.5f, 241.0f},
                                                          {73.5f, 217.0f},
                                                          {44.5f, 169.0f},
                                                          {42.5f, 118.0f},
                                                          {69.5f, 70.0f},
                                                          {117.5f, 45.0f},
                                                          {169.5f, 45.0f},
                                                          {215.5f, 71.0f},
                                                          {240.5f, 118.0f},
                                                          {240.5f, 170.0f}}};

std::array<double, 13> starMults = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

// Never fails: an unknown starType, a missing key or a value that is not an object returns the
// defaults, with present false. A caller that must tell a missing entry from level 0 has to look
// at present.
StarEntry starEntry(const nlohmann::json& state, int starType) {
    StarEntry entry;
    if (!validType(starType)) return entry;  // only the twelve constellations have entries
    const nlohmann::json* value = jsonFind(state, std::to_string(starType));
    if (!value || !value->is_object()) return entry;
    entry.present = true;
    entry.addition = jsonNumOr(*value, "addition", 1.0);
    const double tid = jsonNumOr(*value, "tid", 0.0);
    // Only ids of the table mean anything; anything out of int range reads as level 0.
    entry.tid = (std::isfinite(tid) && tid > -1e9 && tid < 1e9) ? static_cast<int>(tid) : 0;
    // A missing date becomes -1, which fails the greater-than-zero test used to detect a running
    // practice.
    entry.finishDate = jsonNumOr(*value, "finishDate", -1.0);
    return entry;
}

// Valid ids are 1..144. The pointer leads into the constant table, so it stays valid and must not
// be freed; level 0 has no row and gives null.
const StarLevel* starLevelRow(int tid) {
    if (tid <= 0 || tid > static_cast<int>(kStarLevels.size())) return nullptr;
    return &kStarLevels[static_cast<std::size_t>(tid - 1)];
}

// The level comes from the current id, the constellation from starType. For starType 2, tid 15 is
// level 3 and gives 12 + 3 + 1 = 16, while tid 0 gives 13. The result 0 means there is no next
// level, and starLevelRow turns it into null.
int nextStarTid(int starType, int currentTid) {
    if (!validType(starType)) return 0;
    const StarLevel* row = starLevelRow(currentTid);
    const int level = row ? row->level : 0;
    if (level >= 12) return 0;
    return (starType - 1) * 12 + level + 1;
}

// This sum is the palace level that the palaceLevel of a row is compared with. Constellations at
// level 0 have no row and add nothing, so the range is 0..144.
int totalStarLevel(const nlohmann::json& state) {
    int total = 0;
    for (int t = 1; t <= 12; ++t)
        if (const StarLevel* row = starLevelRow(starEntry(state, t).tid)) total += row->level;
    return total;
}

double starMult(int starType) { return validType(starType) ? starMults[static_cast<std::size_t>(starType)] : 1.0; }

// Updates only the constellations that the list names; the others keep their earlier multiplier.
// If one is named twice, the later element wins.
void applyStarMults(const nlohmann::json& result) {
    const nlohmann::json* list = jsonFind(result, "list");
    if (!list || !list->is_array()) return;
    for (const nlohmann::json& element : *list) {
        const double type = jsonNumOr(element, "starType", 0.0);
        const double mult = jsonNumOr(element, "mult", 1.0);
        // The comparisons are negated so that NaN is rejected too. A multiplier of 0 is accepted,
        // a negative or infinite one is skipped, and a missing starType reads as 0 and is skipped.
        if (!(type >= 1.0 && type < 13.0) || !(mult >= 0.0) || !std::isfinite(mult)) continue;
        starMults[static_cast<std::size_t>(type)] = mult;
    }
}

// Each threshold is the inclusive upper limit of its tier: 1.0 is tier 0, 1.5 and 2.0 are tier 1,
// and 4.2 is tier 4. NaN fails the first comparison and gives tier 0.
int qualityTier(double multiplier) {
    constexpr double kThresholds[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i)
        if (!(kThresholds[i] < multiplier)) return i;
    return 0;
}

// Uses the system clock because finish dates count from the same epoch; a steady clock could not
// be compared with them. A double holds present-day millisecond counts exactly.
double nowMs() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Each unit is the remainder of the next larger one, and zero parts are kept: 93784 gives 1 day, 2
// hours, 3 minutes and 4 seconds.
std::string durationText(long long seconds) {
    const long long s = seconds;
    return std::to_string(s / 86400) + "Dia" + std::to_string((s % 86400) / 3600) + "Hora" +
           std::to_string((s % 3600) / 60) + "Minuto" + std::to_string(s % 60) + "Segundos";
}

std::string compactNumber(double value) { return fmtNumber(value); }

// The fraction of the second rises to 0.5 and falls back, and is then stretched to 0.3..1.0: 0
// gives 0.3, 0.25 gives 0.65, 0.5 gives 1.0 and 0.75 gives 0.65 again.
float pulseAlpha(double seconds) {
    const double f = std::fmod(seconds, 1.0);
    const double g = f < 0.5 ? f : 1.0 - f;
    return static_cast<float>(g * 2.0 * 0.7 + 0.3);
}

// A finish date in the past still counts as running, until a new state from the service replaces
// it.
int runningStarType(const nlohmann::json& state) {
    for (int t = 1; t <= 12; ++t)
        if (starEntry(state, t).finishDate > 0) return t;
    return 0;
}

// The phase repeats once a second: 0.5 s gives phase 10 and frame 11, and 1.0 s starts again at
// frame 1.
int starFrameIndex(double clock) {
    const double phase = std::fmod(clock * 20.0, 20.0);
    // Must come before the cast, which is undefined for NaN; a negative clock also shows the first
    // frame.
    if (!std::isfinite(phase) || phase < 0.0) return 1;
    return std::clamp(static_cast<int>(phase) + 1, 1, 20);
}

// Types 8 and 11 are the rows with the debuffSuccRate and debuffResiRate stat keys.
const char* starEffectUnit(int starType) { return (starType == 8 || starType == 11) ? "%" : ""; }

}  // namespace qz
