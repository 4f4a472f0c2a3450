// The numeric side of the character sheet: the attribute tab (portrait, rank
// badges, identity lines, currencies), the stats block with the point
// buttons, and the detail panel of secondary values.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>

#include "character/CharacterSheet.h"
#include "character/CharacterState.h"
#include "character/EquipmentLookups.h"
#include "game/Game.h"
#include "app/ui/Ui.h"
#include "game/GameHelpers.h"
#include "hud/menus/Menus.h"
#include "rml/text/FontEngine.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

using json = nlohmann::json;

namespace {

constexpr const char* kGradeNames[6] = {"Iniciante", "Básico", "Médio", "Avançado", "Profissional", "Mestre"};
constexpr const char* kCurrencyKeys[12] = {"btPnt",   "dogM",          "cbM",          "paPnt",
                                           "soulPnt", "threePvpPnt",   "stoneSealPoint", "elementPnt",
                                           "pvePoint", "wisdonCrystal", "npPnt",        "mysteryCrystal"};

struct StatLabel {
    const char* text;
    float x, y;
};
// Left and right column alternating per row.
constexpr std::array<StatLabel, 16> kStatLabels = {{
    {"HP", 15, 8},    {"AF", 170, 8},    {"MP", 15, 30},    {"AM", 170, 30},
    {"For", 15, 50},  {"DF", 170, 52},   {"Fís", 15, 72},   {"DM", 170, 73},
    {"Agi", 15, 95},  {"Ace...", 170, 95}, {"Sab", 15, 117}, {"Eva", 170, 117},
    {"Esp", 15, 139}, {"Velo...", 170, 139}, {"Pote", 15, 159}, {"CH", 170, 159},
}};

struct StatValue {
    std::initializer_list<const char*> keys;
    float left, top, width;
};

struct DetailRow {
    const char* label;
    const char* key;
    bool percent;
};
constexpr std::array<DetailRow, 26> kDetailRows = {{
    {"Seguidos", "finalCombo", false},          {"Revidar", "finalCounter", false},
    {"Livrar d...", "finalRebornRate", false},  {"A.Livrar...", "finalBreakReborn", false},
    {"Ignorar", "finalDefy", false},            {"Anti-ign...", "finalResiDefy", false},
    {"Anti-Cri...", "finalResiCritical", false}, {"Dano Cr...", "finalCriticalDamage", true},
    {"Lesão f...", "finalReduceHurt1", true},   {"Lesão m...", "finalReduceHurt2", true},
    {"Físico F...", "finalEnhPhyHurt", true},   {"Mágico...", "finalEnhMagicHurt", true},
    {"R. Físic...", "finalPraDef", true},       {"R. mágic...", "finalPraMagDef", true},
    {"A. Tont...", "finalDizzy", false},        {"A. conf...", "finalConfusion", false},
    {"A. Petro", "finalLight", false},          {"A. Sono", "finalSleep", false},
    {"A. Vene...", "finalPoison", false},       {"A. Ironia", "finalRage", false},
    {"R. Tont...", "finalResiDizzy", false},    {"R. Conf...", "finalResiConfusion", false},
    {"R. Petro...", "finalResiLight", false},   {"R.Sono", "finalResiSleep", false},
    {"R. Veneno", "finalResiPoison", false},    {"R. Ironia", "finalResiRage", false},
}};

int statInt(Game& game, std::initializer_list<const char*> names, float fallback = 0.0f) {
    return clampToInt<int>(statByNames(game, names, fallback));
}

std::string portrait(Game& game) {
    const std::string box = sheetBox(18, 67, 116, 214);
    if (game.player.classId == 7) {
        const std::string path = iconPath(game.player.gender == 1 ? "3050080100007" : "3050070100007");
        return R"(<div style=")" + box + " decorator: image(" + path + R"( cover center);"></div>)";
    }
    const std::string code = jsonMemberString(game.playerData, "imgCode");
    const std::string url = !code.empty() ? iconPath(code) : classSplash(game.player.classId, game.player.gender);
    if (url.empty()) return {};
    return R"(<div style=")" + box + R"( overflow:hidden; clip:always;"><img src=")" + escapeRml(url) +
           R"(" style="left:0; bottom:0; width:)" + sheetNum(116) + R"(dp;"/></div>)";
}

// "value/maximum" of a gauge whose value is held to 0..maximum.
std::string gaugeText(Game& game, const char* valueKey, const char* maxKey, float maxDefault) {
    const float maximum = std::max(statByNames(game, {maxKey}, maxDefault), 1.0f);
    const float value = std::clamp(statByNames(game, {valueKey}, 0.0f), 0.0f, maximum);
    return sheetCount(value) + "/" + sheetCount(maximum);
}

// A value on a panel that may be longer than its row: broken between words,
// or inside a word (a long number) that does not fit the row by itself,
// onto a second line of the box; never cut or shrunk below the sheet's
// smallest text.
std::string wrappedValue(const std::string& value, float left, float top, float width, float height, float fontSize,
                         float lineHeight, const char* align) {
    return R"(<div class="vpanel" style=")" + sheetBox(left, top, width, height) + R"("></div><div class="vt vwrap" style=")" +
           sheetBox(left + 2, top, width - 3, height) + " font-size:" + sheetNum(fontSize) + "dp; line-height:" +
           sheetNum(lineHeight) + "dp; text-align:" + align + R"(; color:#ffffff; font-weight:bold;"><span>)" +
           escapeRml(value) + "</span></div>";
}

// The attribute page's rows, top to bottom: most hold one line at the
// sheet's panel size; those that may hold a long text (the class line, the
// craft, a long title) hold two lines of the sheet's smallest text whole.
constexpr float kRowHeight = 18.0f;
constexpr float kTwoLineRowHeight = 20.0f;
constexpr float kSmallValueFont = 11.0f / 1.35f;  // 11 dp
constexpr float kSmallValueLine = 9.0f;

// The width of the text in ems of the sheet's bold value font, as the
// interface's font engine measures it; negative without fonts.
float valueEms(Game& game, std::string_view text) {
    constexpr float kMeasurePx = 64.0f;
    Rml::FontEngineInterface* fonts = game.ui ? game.ui->fontEngine() : nullptr;
    const Rml::FontFaceHandle face = fonts ? fonts->getFontFaceHandle("DejaVu Sans", kMeasurePx, true, false) : 0;
    return face ? fonts->stringWidth(face, text) / kMeasurePx : -1.0f;
}

// The longest beginning of `text` no wider than `ems` with `tail` after it:
// whole words when at least one fits, else whole characters.
std::size_t fittingPrefix(Game& game, const std::string& text, float ems, const std::string& tail) {
    std::size_t best = 0, letters = 0;
    for (std::size_t at = 1; at <= text.size(); ++at) {
        if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (valueEms(game, text.substr(0, at) + tail) > ems) break;
        letters = at;
        if (at == text.size() || text[at] == ' ') best = at;
    }
    return best ? best : letters;
}

// A text for the two lines of a value row: the whole text when it wraps
// onto two lines of `ems`, else its first line and what of the rest fits
// the second with "…" after it. `cut` says which.
std::string twoLineText(Game& game, const std::string& text, float ems, bool& cut) {
    cut = false;
    if (valueEms(game, text) < 0.0f) return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string rest = text;
    std::string first;
    for (int line = 0; line < 2 && !rest.empty(); ++line) {
        if (valueEms(game, rest) <= ems) return text;
        if (line == 1) break;
        std::size_t n = fittingPrefix(game, rest, ems, "");
        if (n == 0) n = rest.size();
        first = rest.substr(0, n);
        rest = rest.substr(std::min(rest.find_first_not_of(' ', n), rest.size()));
    }
    if (rest.empty()) return text;
    cut = true;
    std::string second = rest.substr(0, fittingPrefix(game, rest, ems, ellipsis));
    while (!second.empty() && second.back() == ' ') second.pop_back();
    return first + " " + second + ellipsis;
}

// A value of a two-line row. With a tooltip key, one longer than the two
// lines shows cut, and the row's tooltip under that key holds it whole.
std::string smallValue(Game& game, const std::string& value, float y, const char* tip = "") {
    constexpr float kLeft = 184, kWidth = 98;
    // The text box is 3 units narrower than the row; a little room is kept
    // for advances drawn at another pixel size than the measured one.
    const float ems = (kWidth - 3.0f) / kSmallValueFont * 0.96f;
    bool cut = false;
    const std::string shown = *tip ? twoLineText(game, value, ems, cut) : value;
    std::string out = wrappedValue(shown, kLeft, y, kWidth, kTwoLineRowHeight, kSmallValueFont, kSmallValueLine, "left");
    if (cut)
        out += R"(<div data-tip=")" + std::string(tip) + R"(" style=")" + sheetBox(kLeft, y, kWidth, kTwoLineRowHeight) +
               R"( pointer-events:auto;"></div>)";
    return out;
}

}  // namespace

std::string playerMemberString(Game& game, const char* name) {
    std::string text = jsonMemberString(game.playerProps, name);
    return text.empty() ? jsonMemberString(game.playerData, name) : text;
}

std::string sheetAttributeTab(Game& game) {
    std::string out = portrait(game);
    const int pm = statInt(game, {"pmLevel"});
    if (pm >= 1 && pm <= 9) out += sheetBadge("web/flash-pm-" + std::to_string(pm) + ".png", 20, 62, 25, 20, "pm");
    const int grade = statInt(game, {"newGrade"});
    if (grade >= 1 && grade <= 3)
        out += sheetBadge("web/flash-grade-" + std::to_string(grade) + ".png", 20, 87, 25, 25, "grade");
    const int rebirth = statInt(game, {"levelRe"});
    const int cls = game.player.classId;
    if (rebirth > 0) {
        if (cls >= 1 && cls <= 7)
            out += sheetBadge("web/flash-rebirth-" + std::to_string(cls) + ".png", 100, 62, 40, 45, "rebirth");
        out += sheetButton("opensys", "magic-array", "Patente", 88, 108, 48, 18, "", "rebirth", 9);
    }
    const bool wide = rebirth > 0 || game.playerLevel > 119;
    const int classGrade = std::clamp(clampToInt<int>(std::round(statByNames(game, {"cl", "classGrade", "class_grade"}, 0.0f))), 0, 5);
    const std::string name =
        game.player.name.empty() ? "Cid " + std::to_string(game.player.id) : game.player.name;
    struct Row {
        const char* label;
        const char* action;
        const char* tip;
        std::string value;
    };
    const std::array<Row, 10> rows = {{
        {"Nome", "rename", "name", name},
        {"Prof", "", "prof", std::string(kGradeNames[classGrade]) + " " + className(cls)},
        {"Nível", "", "level", std::to_string(game.playerLevel)},
        {"Título", "titles", "title", game.activeTitleText()},
        {"Regi...", "", "regi", sheetCount(statByNames(game, {"expBattle", "exp_battle"}, 0.0f))},
        {"PK", "", "pk", sheetCount(statByNames(game, {"honor"}, 0.0f))},
        {"Popu...", "", "pop", sheetCount(statByNames(game, {"popularity", "pop"}, 0.0f))},
        {"Honra", "", "honor", sheetCount(statByNames(game, {"chival"}, 0.0f))},
        {"Vita...", "", "vita", gaugeText(game, "vigor", "maxVigor", 200.0f)},
        {"Ener...", "", "ener", gaugeText(game, "fichaEnergy", "maxFichaEnergy", 500.0f)},
    }};
    // The rows' tops, the craft's row third in the wide layout. The ten rows
    // stand every 22 units, a two-line row about the same middle; the wide
    // layout's eleven share the same height with narrower gaps.
    const std::size_t slots = rows.size() + (wide ? 1 : 0);
    const auto rowOf = [&](std::size_t slot) { return wide && slot >= 2 ? slot - 1 : slot; };
    const auto heightOf = [&](std::size_t slot) {
        const std::size_t j = rowOf(slot);
        return j == 1 || j == 3 || (wide && slot == 2) ? kTwoLineRowHeight : kRowHeight;
    };
    float heights = 0.0f;
    for (std::size_t slot = 0; slot < slots; ++slot) heights += heightOf(slot);
    const float gap = (218.0f - heights) / static_cast<float>(slots - 1);
    std::array<float, 11> tops{};
    for (std::size_t slot = 1; slot < slots; ++slot) tops[slot] = tops[slot - 1] + heightOf(slot - 1) + gap;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const float lift = (heightOf(slot) - kRowHeight) / 2.0f;
        const float top = wide ? 69.0f + tops[slot] : 69.0f + 22.0f * static_cast<float>(slot) - lift;
        // Captions and one-line values stand in the middle of a two-line row.
        const float y = top + lift;
        if (wide && slot == 2) {
            const std::string craft = playerMemberString(game, "oficioName");
            const bool reborn = rebirth >= 1;
            out += sheetButton(reborn ? "forja-gema" : "forja-rebirth", "", reborn ? "Ofício" : "Renasc", 140, y, 40,
                               18, "", "", 9);
            out += smallValue(game, reborn ? (craft.empty() ? std::string("-") : craft) : std::string("Cerimônia da Forja"),
                              top, "craft");
            continue;
        }
        const std::size_t j = rowOf(slot);
        const Row& row = rows[j];
        if (*row.action) out += sheetButton(row.action, "", row.label, 140, y, 40, 18, "", row.tip, 9);
        else out += sheetLabel(row.label, 140, y, 42, 18, 9.2f, "#ffd86a", "left", row.tip);
        if (j == 2) {
            out += sheetPanelLabel(row.value, 184, y, 50, "left", "#ffffff");
            out += sheetButton("level", "", "Nível", 239.5f, y - 1.0f, 38, 18, "", "level", 9);
        } else if ((j == 1 || j == 3) && row.value.size() >= 18) out += smallValue(game, row.value, top);
        else out += sheetPanelLabel(row.value, 184, y, 98, "left", "#ffffff");
    }
    for (int k = 0; k < 12; ++k) {
        const float x = k < 6 ? 15.0f : 146.0f;
        const float y = 288.0f + static_cast<float>(k % 6) * 25.5f;
        out += R"(<img data-tip="cur)" + std::to_string(k) + R"(" src="web/flash-cur-)" + std::to_string(k + 1) +
               R"(.png" style=")" + sheetBox(x + 10, y, 22, 22) + R"( pointer-events:auto;"/>)";
        out += sheetPanelLabel(sheetCount(statByNames(game, {kCurrencyKeys[k]}, 0.0f)), x + 38, y + 2, 94, "center",
                               "#ffffff");
    }
    return out;
}

std::string sheetStatsBlock(Game& game, float freePoints) {
    const CharacterState& c = *game.characterState;
    std::string out;
    for (const StatLabel& l : kStatLabels) out += sheetLabel(l.text, l.x, l.y + 241, 37, 18, 9.2f, "#ffd86a", "left", "");
    const auto pair = [&](std::initializer_list<const char*> current, std::initializer_list<const char*> maximum) {
        return game.sheetStatText(current) + "/" + game.sheetStatText(maximum);
    };
    out += sheetPanelLabel(pair({"hp", "currentHp", "curHp"}, {"hpMax", "maxHp", "mhp", "finalHp", "HP"}), 51, 249, 104,
                           "left", "#ffffff");
    out += sheetPanelLabel(pair({"mp", "currentMp", "curMp"}, {"mpMax", "maxMp", "mmp", "finalMp", "MP"}), 52, 271, 103,
                           "left", "#ffffff");
    const StatValue base[5] = {
        {{"For", "finalStrength", "strength"}, 52, 293, 60},
        {{"Fis", "finalStamina", "stamina"}, 52, 314, 60},
        {{"Agi", "finalAgility", "agility"}, 52, 336, 60},
        {{"Sab", "finalIntelligence", "intelligence"}, 52, 358, 60},
        {{"Esp", "finalEnergy", "energy"}, 52, 380, 60},
    };
    for (const StatValue& v : base)
        out += sheetPanelLabel(game.sheetStatText(v.keys), v.left, v.top, v.width, "left", "#ffffff");
    const int pending = std::accumulate(c.pendingPoints.begin(), c.pendingPoints.end(), 0);
    const int remaining = clampToInt<int>(freePoints) - pending;
    out += sheetPanelLabel(std::to_string(remaining < 1 ? 0 : remaining), 52, 401, 35, "left", "#ffffff");
    const StatValue combat[8] = {
        {{"AF", "attack", "finalAttack"}, 206, 249, 66},    {{"AM", "mAttack", "finalMAttack"}, 206, 271, 66},
        {{"DF", "defence", "finalDefence"}, 206, 293, 66},  {{"DM", "mDefence", "finalMDefence"}, 206, 314, 66},
        {{"Ace", "hit", "finalHit"}, 206, 337, 66},         {{"Eva", "dodge", "finalDodge"}, 206, 358, 66},
        {{"Vel", "speed", "finalSpeed"}, 206, 380, 66},     {{"CH", "critical", "finalCritical"}, 206, 401, 66},
    };
    for (const StatValue& v : combat)
        out += sheetPanelLabel(game.sheetStatText(v.keys), v.left, v.top, v.width, "left", "#ffffff");
    constexpr float kRowOffset[5] = {2, 24, 46, 67, 88};
    for (std::size_t k = 0; k < 5; ++k) {
        const float y = 292.0f + kRowOffset[k];
        const int points = c.pendingPoints[k];
        if (points > 0) out += sheetLabel("+" + std::to_string(points), 81, y, 33, 18, 8.4f, "#7dff8a", "right", "");
        const std::string tail = R"(" data-id=")" + std::to_string(k) + R"(" style=")";
        const std::string size = " line-height:" + sheetNum(14.5f) + "dp; font-size:" + sheetNum(11) + "dp;\">";
        out += std::string(R"(<button class="vpm hit)") + (remaining < 1 ? " off" : "") + R"(" data-act="plus)" + tail +
               sheetBox(116, y + 1, 17, 16) + size + "+</button>";
        out += std::string(R"(<button class="vpm hit)") + (points < 1 ? " off" : "") + R"(" data-act="minus)" + tail +
               sheetBox(137, y + 1, 17, 16) + size + "-</button>";
    }
    const bool tens = c.pointStep == 10;
    out += R"(<button class="hit" data-act="step" data-id=")" + std::string(tens ? "1" : "10") + R"(" style=")" +
           sheetBox(88, 402, 13, 13) + " border:1dp #ffe28a; background-color:" + (tens ? "#ffe28a" : "#000000aa") +
           R"(;"></button>)";
    out += sheetLabel("*10", 103, 399, 20, 20, 8.4f, "#ffffff", "left", "");
    out += sheetButton("save", "", "Ok", 123, 400, 36, 19, pending < 1 ? "off" : "", "", 9);
    return out;
}

std::string sheetDetailPanel(Game& game) {
    const bool open = game.characterState->detailOpen;
    std::string out = R"(<button class="vbt hit" data-act="detail" style=")" + sheetBox(303, 147, 12, 155) +
                      " line-height:" + sheetNum(153) + "dp; font-size:" + sheetNum(10) + "dp;\">" +
                      (open ? "&lt;" : "&gt;") + "</button>";
    if (!open) return out;
    out += R"(<div style=")" + sheetBox(317, 0, 300, 380) + R"( decorator: ninepatch(p-tip, p-tip-in); pointer-events:auto;"></div>)";
    out += sheetLabel("Atributo detalhado", 317, 6, 300, 22, 12, "#ffd86a", "center", "");
    out += R"(<button class="vx hit" data-act="detail" style=")" + sheetBox(593, 6, 18, 18) + R"("></button>)";
    for (std::size_t j = 0; j < kDetailRows.size(); ++j) {
        const DetailRow& row = kDetailRows[j];
        const float x = j < 14 ? 331.0f : 472.0f;
        const float y = 38.0f + static_cast<float>(j < 14 ? j : j - 14) * 23.7f;
        // The caption's box holds its shortened name whole; the value's a
        // number of about ten digits or a percentage on one line, a longer
        // number on two.
        out += sheetLabel(row.label, x, y, 63, 20, 9.6f, "#ffffff", "left", "det" + std::to_string(j));
        out += wrappedValue(game.sheetStatText({row.key}) + (row.percent ? "%" : ""), x + 64, y, 65, 20, 9.6f, 10,
                            "center");
    }
    return out;
}

}  // namespace qz
