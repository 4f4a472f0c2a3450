// The evolution handbook tab: the list of series with the open series'
// monsters on the left, and on the right the overview of the whole book, one
// series with its grid of monsters, or one monster with its infusion
// controls or, once activated, its details.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/GameHelpers.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetEvolution.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// The list's rows end with the vertical rule beside them; rows that would
// reach past it are left out instead of running over the frame.
constexpr float kListBottom = 390;

// The result is a reference, either into value itself or to one shared empty array, so callers can
// loop over it without testing for a missing key, a null or a value of the wrong type. It stays
// good only as long as value does; do not pass a temporary and keep what comes back.
const json& arrayOrNull(const json& value, const char* key) {
    static const json kEmpty = json::array();
    if (!value.is_object()) return kEmpty;
    auto it = value.find(key);
    return it != value.end() && it->is_array() ? *it : kEmpty;
}

// Joins the active and total counts of a series, or of the whole book, with a slash. Counts that
// are missing fall back to 0, so an object without them reads 0/0.
std::string countText(const json& value) {
    return fmtNumber(jsonNumOr(value, "active", 0)) + "/" + fmtNumber(jsonNumOr(value, "total", 0));
}

// The key is spelled "actived" in the data, like "activedNum" beside it, and has to stay that way
// to match.
bool isActivated(const json& monster) { return jsonBoolStrict(monster, "actived"); }

std::string idText(const json& monster) { return std::to_string(jsonInt64Field(monster, "id")); }

// Points into the monster's own data, or is null when it has no bonus object. An empty object
// still counts as a bonus, so test the pointer and not the content.
const json* ownBonus(const json& monster) {
    if (!monster.is_object()) return nullptr;
    auto it = monster.find("bonus");
    return it != monster.end() && it->is_object() ? &*it : nullptr;
}

// The monster's icon inside its frame, or a question mark until activated.
std::string monsterIcon(const json& monster, float x, float y, float size, float frame, float font) {
    const bool on = isActivated(monster);
    // The frame starts 1 dp up and left of the icon, so a frame 2 dp larger than the icon, such as
    // 32 around 30, leaves an even border of 1 dp.
    std::string out = evoBox(x - 1, y - 1, frame, frame,
                             std::string("background-color: #1c2238; border-width: 1dp; border-color: ") +
                                 (on ? "#40c040" : "#4a5370") + ";");
    // An activated monster without an icon code gets the question mark too, so the frame is not
    // left empty.
    const std::string icon = jsonStr(monster, "iconCode");
    if (on && !icon.empty())
        out += imgBox(iconPath(icon), x, y, size, size);
    else
        out += evoLabel(x, y, size, size, font, "#6a7390", "?", "center", true);
    return out;
}

// The amount still to infuse, held where an integer division stays defined.
std::int64_t wholeRemaining(double remaining) {
    // NaN and negative infinity give 0, positive infinity the upper bound. NaN has to be caught
    // here because std::clamp would let it through to the cast.
    if (!std::isfinite(remaining)) return remaining > 0 ? 2000000000LL : 0;
    // Clamping comes before the cast, as casting a double beyond the integer's range is undefined.
    // The bound of 2e9 also leaves ample room in 64 bits for the rate that renderBookMonster adds
    // before it divides.
    return static_cast<std::int64_t>(std::trunc(std::clamp(remaining, -2e9, 2e9)));
}

}  // namespace

// Draws from three pieces of state: book holds the data, bookKind the open series and
// bookMonsterId the chosen monster, with 0 meaning none. While the data is missing or the level
// too low it stops after a message, so neither the list nor its click areas exist then.
void PetEvolution::renderBook(std::string& out) {
    out += evoBox(50, 58, 480, 336, "background-color: #0b1020f4; border-width: 1dp; border-color: #6b5a33;");
    if (!book.is_object() || !book.contains("flag")) {
        out += evoLabel(50, 208, 480, 20, 13, "#ffd0a0", "Carregando...", "center");
        return;
    }
    // The fallbacks lean towards closed: a book without a level counts as level 0 and stays locked
    // behind 70, or behind whatever minLevel it names.
    const double minLevel = jsonNumOr(book, "minLevel", 70);
    if (minLevel > jsonNumOr(book, "level", 0)) {
        out += evoLabel(70, 198, 440, 40, 13, "#ffd0a0",
                        "O Livro da Evolução abre no nível " + fmtNumber(minLevel) + ".", "center", false, true);
        return;
    }
    // Highlights are appended before the captions they belong to, so that the text is painted over
    // them.
    if (bookKind == 0 && bookMonsterId == 0) out += evoBox(54, 64, 124, 15, "background-color: #3a2f16;");
    out += evoLabel(56, 64, 120, 15, 10.5f, "#ffe9a6", "Visão geral", "left", true);
    out += hitButton(54, 64, 124, 15, "bkAll", "", 1);

    float y = 79;
    for (const json& series : arrayOrNull(book, "series")) {
        // The test looks at the row's lower edge, not its top: a row at 375 ends exactly on 390
        // and is drawn, one at 376 is not. With every series closed, 20 rows fit, the last at 364.
        if (y + 15 > kListBottom) break;
        const int kind = jsonIntField(series, "kind", 0);
        const bool openSeries = kind == bookKind;
        // A series row is highlighted only while no monster is chosen; otherwise the highlight
        // moves to the monster's own row below it.
        if (openSeries && bookMonsterId == 0) out += evoBox(54, y, 124, 15, "background-color: #3a2f16;");
        const std::string name = (openSeries ? "- " : "+ ") + jsonStr(series, "name");
        out += evoLabel(56, y, 86, 15, 10, jsonBoolStrict(series, "complete") ? "#7dff7d" : "#f8edc7",
                        ellipsizeBoldText(name, 86, 10), "left", true);
        out += evoLabel(142, y, 34, 15, 9.5f, "#c9b98a", countText(series), "right");
        out += hitButton(54, y, 124, 15, "bkKind", std::to_string(kind), 1);
        y += 15;
        if (!openSeries) continue;
        for (const json& monster : arrayOrNull(series, "monsters")) {
            // This break leaves the monsters' loop only. The series test above needs one dp more
            // than this one, so it fails on the next series and ends the whole list.
            if (y + 14 > kListBottom) break;
            if (jsonInt64Field(monster, "id") == bookMonsterId)
                out += evoBox(62, y, 116, 14, "background-color: #2c3c5c;");
            // Three states: green once activated, amber when something has been infused but not
            // enough, grey when untouched. Activation is tested first, since an activated monster
            // usually has an infused amount as well.
            const char* colour = isActivated(monster)                      ? "#7dff7d"
                                 : jsonNumOr(monster, "activedNum", 0) > 0 ? "#ffd27a"
                                                                           : "#b9b9b9";
            out += evoLabel(66, y, 110, 14, 9.5f, colour, ellipsizeText(jsonStr(monster, "name"), 108, 9.5f));
            out += hitButton(62, y, 116, 14, "bkMon", idText(monster), 1);
            y += 14;
        }
    }
    out += evoBox(180, 62, 1, 328, "background-color: #6b5a33;");
    // The monster wins over the series, so bookKind can stay set while a monster is open, and
    // clearing bookMonsterId is enough to bring the series back.
    if (bookMonsterId > 0)
        renderBookMonster(out, 188, 58, 334);
    else if (bookKind > 0)
        renderBookSeries(out, 188, 58, 334);
    else
        renderBookOverview(out, 188, 58, 334);
    // The footer belongs to the frame and is drawn for all three views, at a fixed height. Text
    // that a view places lower than 372 would run into it.
    out += evoLabel(188, 372, 180, 16, 10.5f, "#c9b98a", "Poder Natural: " + fmtNumber(jsonNumOr(book, "npPnt", 0)));
    out += evoLabel(402, 372, 120, 16, 10.5f, "#7fd3ff", "Ganhar Poder Natural", "right");
    out += hitButton(402, 372, 120, 16, "astro", "", 1);
}

void PetEvolution::renderBookOverview(std::string& out, float x, float y, float w) {
    out += evoLabel(x, y + 6, w, 16, 12, "#ffe9a6", "Livro da Evolução", "left", true);
    float r = y + 26;
    out += evoLabel(x, r, 110, 12, 10, "#f8edc7", "Progresso total");
    // With w at 334 the bar is 164 dp wide and ends at x + 276, which leaves 2 dp before the count
    // at x + 278. The series bars below use the same sums and so line up with it.
    out += evoProgressBar(x + 112, r + 2, w - 170, 9, jsonNumOr(book, "active", 0), jsonNumOr(book, "total", 0),
                          "#e0b040");
    out += evoLabel(x + w - 56, r, 56, 12, 10, "#f8edc7", countText(book), "right");
    r += 18;
    for (const json& series : arrayOrNull(book, "series")) {
        const bool complete = jsonBoolStrict(series, "complete");
        out += evoLabel(x, r, 110, 13, 10, complete ? "#7dff7d" : "#f8edc7", jsonStr(series, "name"));
        out += evoProgressBar(x + 112, r + 3, w - 170, 8, jsonNumOr(series, "active", 0),
                              jsonNumOr(series, "total", 0), complete ? "#40c040" : "#5a8adf");
        out += evoLabel(x + w - 56, r, 56, 13, 10, "#c9b98a", countText(series), "right");
        r += 14;
    }
    r += 6;
    out += evoLabel(x, r, w, 14, 10.5f, "#ffe9a6", "Bônus somados (mascote em batalha, fora da Arena):", "left",
                    true);
    const json& bonuses = arrayOrNull(book, "totalBonus");
    if (bonuses.empty()) {
        out += evoLabel(x, r + 16, w, 13, 10, "#b9b9b9", "Nenhum ainda.");
        return;
    }
    // Fills two columns row by row: the entry with index 3 goes to the right half, one line down.
    // Integer division gives the line, so the index must be divided before it becomes a float.
    for (std::size_t i = 0; i < bonuses.size(); ++i)
        out += evoLabel(x + static_cast<float>(i % 2) * w / 2, r + 16 + static_cast<float>(i / 2) * 13, w / 2, 13, 10,
                        "#7dff7d", evoBonusText(bonuses[i]));
}

void PetEvolution::renderBookSeries(std::string& out, float x, float y, float w) {
    const json* s = findBookSeries(bookKind);
    // When no series has the chosen kind the view stays blank; the list and the footer around it
    // are still drawn.
    if (!s) return;
    const float t = y + 6;
    out += evoLabel(x, t, w - 60, 16, 12, "#ffe9a6", jsonStr(*s, "name"), "left", true);
    out += evoLabel(x + w - 60, t, 60, 16, 11, "#c9b98a", countText(*s), "right");
    const json& monsters = arrayOrNull(*s, "monsters");
    // Ten cells, two rows of five, are all the grid has room for: it ends at t + 138, just above
    // the heading at t + 142. Monsters past the tenth can still appear in the list on the left and
    // in the bonus lines below.
    for (std::size_t i = 0; i < monsters.size() && i < 10; ++i) {
        const json& m = monsters[i];
        // Index 7, for example, is the third cell of the second row: 132 dp to the right of x and
        // 80 dp below t.
        const float cx = x + static_cast<float>(i % 5) * 66, cy = t + 22 + static_cast<float>(i / 5) * 58;
        // The icon gives way to two 11 dp captions within the 58 dp row; the
        // captions take the whole 66 dp pitch plus a hair, as "Não ativado"
        // needs all of it, and stay centred so that neighbours never touch.
        out += monsterIcon(m, cx + 18, cy, 30, 32, 14);
        out += evoLabel(cx - 1, cy + 32, 68, 13, 11, "#f8edc7", ellipsizeText(jsonStr(m, "name"), 66, 11), "center");
        out += isActivated(m) ? evoLabel(cx - 1, cy + 45, 68, 13, 11, "#00ff00", "Ativado", "center")
                              : evoLabel(cx - 1, cy + 45, 68, 13, 11, "#ff5050", "Não ativado", "center");
        // The click area spans the whole cell, so the captions open the monster as well as the
        // icon does.
        out += hitButton(cx, cy, 66, 58, "bkMon", idText(m), 1);
    }
    out += evoLabel(x, t + 142, w, 14, 10.5f, "#ffe9a6", "Monstros com bônus próprio:", "left", true);
    float n = t + 157;
    bool any = false;
    // Walks all monsters, not just the ten in the grid. The variable n moves down with each line
    // written, and the series bonus is placed from wherever it ends.
    for (const json& m : monsters) {
        const json* bonus = ownBonus(m);
        if (!bonus) continue;
        any = true;
        out += evoLabel(x + 6, n, w - 6, 13, 10, isActivated(m) ? "#7dff7d" : "#9a9a9a",
                        jsonStr(m, "name") + ": " + evoBonusText(*bonus));
        n += 13;
    }
    if (!any) {
        out += evoLabel(x + 6, n, w - 6, 13, 10, "#9a9a9a", "Nenhum.");
        n += 13;
    }
    n += 6;
    const bool complete = jsonBoolStrict(*s, "complete");
    out += evoLabel(x, n, w, 14, 10.5f, "#ffe9a6",
                    complete ? "Bônus da série (ativo):" : "Ativar todos os monstros da série dá:", "left", true);
    std::string text;
    const json series_bonus = jsonListAt(*s, "bonus");
    // The separator goes in front of every entry but the first, which is known by the text still
    // being empty; two bonuses thus read as one line with a single comma.
    for (const json& entry : series_bonus) text += (text.empty() ? "" : ", ") + evoBonusText(entry);
    if (series_bonus.empty())
        out += evoLabel(x + 6, n + 15, w - 6, 13, 10, "#9a9a9a", "Esta série não dá bônus de série.");
    else
        out += evoLabel(x + 6, n + 15, w - 6, 13, 10, complete ? "#00ff00" : "#d0d0d0", text);
}

void PetEvolution::renderBookMonster(std::string& out, float x, float y, float w) {
    const json* found = findBookMonster(bookMonsterId);
    if (!found) {
        // An id that the book does not know is dropped here, during drawing. This pass leaves the
        // right side blank; the next one falls back to the open series or the overview.
        bookMonsterId = 0;
        return;
    }
    const json& m = *found;
    const float y0 = y + 6;
    const bool on = isActivated(m);
    const double infused = jsonNumOr(m, "activedNum", 0), need = jsonNumOr(m, "need", 1500);
    out += monsterIcon(m, x, y0, 40, 42, 18);
    out += evoLabel(x + 48, y0, w - 110, 16, 12, "#ffe9a6", jsonStr(m, "name"), "left", true);
    out += hitButton(x + w - 60, y0, 60, 14, "bkBack", "", 1);
    out += evoLabel(x + w - 60, y0, 60, 14, 10, "#7fd3ff", "< Voltar", "right");
    out += on ? evoLabel(x + 48, y0 + 17, 120, 13, 10, "#00ff00", "Já ativado")
              : evoLabel(x + 48, y0 + 17, 120, 13, 10, "#ff5050", "Não ativado");
    out += evoProgressBar(x + 48, y0 + 31, w - 120, 10, infused, need, on ? "#40c040" : "#e0b040");
    out += evoLabel(x + w - 70, y0 + 29, 70, 13, 10, "#f8edc7", fmtNumber(infused) + "/" + fmtNumber(need), "right");
    const float y1 = y0 + 48;
    if (const json* bonus = ownBonus(m))
        out += evoLabel(x, y1, w, 13, 10, on ? "#00ff00" : "#ff7070",
                        "Ativado, o mascote em batalha ganha " + evoBonusText(*bonus));
    else
        out += evoLabel(x, y1, w, 13, 10, "#9a9a9a", "Este monstro não dá bônus próprio (conta para a série).");
    const float y2 = y1 + 18;
    if (on) {
        static const char* const kApt[][2] = {{"aptStrength", "Força"},
                                              {"aptAgility", "Agilidade"},
                                              {"aptStamina", "Físico"},
                                              {"aptIntelligence", "Inteligência"},
                                              {"aptEnergy", "Espírito"}};
        const json& info = jsonObjectAt(m, "info");
        const json& apt = jsonObjectAt(info, "apt");
        const std::string map = jsonStr(info, "mapName"), capture = jsonStr(info, "catchable");
        // evoDetailRow takes row by reference and moves it down 13 dp a line. Four facts and five
        // aptitudes make 117 dp, which is why the skills start at a fixed y2 + 119; another row
        // needs that offset raised.
        float row = y2;
        evoDetailRow(out, x, row, w, "Tipo / Elemento", jsonStr(info, "typeName") + " / " + jsonStr(info, "elementName"));
        evoDetailRow(out, x, row, w, "Nível", fmtNumber(jsonNumOr(info, "useLv", 0)));
        evoDetailRow(out, x, row, w, "Mapa", map.empty() ? "Nenhum" : map);
        evoDetailRow(out, x, row, w, "Captura", capture.empty() ? "Não é possível capturar" : capture);
        for (const auto& a : kApt) {
            auto it = apt.find(a[0]);
            // An aptitude is shown as a range only when it is an array with two leading numbers; a
            // missing or malformed one becomes a dash. The end test has to come first, before the
            // iterator is read.
            const bool range = it != apt.end() && it->is_array() && it->size() >= 2 && (*it)[0].is_number() &&
                               (*it)[1].is_number();
            evoDetailRow(out, x, row, w, a[1],
                         range ? fmtNumber(jsonAsDouble((*it)[0])) + " ~ " + fmtNumber(jsonAsDouble((*it)[1])) : "-");
        }
        std::string skills;
        for (const json& skill : arrayOrNull(info, "skills")) {
            const std::string name = jsonStr(skill, "name");
            // Nameless skills are skipped before the separator is added, so they leave no stray
            // comma. If none has a name, the line says there are none.
            if (name.empty()) continue;
            skills += (skills.empty() ? "" : ", ") + name;
        }
        out += evoLabel(x, y2 + 119, w, 28, 10, "#f8edc7", "Habilidades: " + (skills.empty() ? "Nenhuma" : skills),
                        "left", false, true);
        // Leaving here keeps the infusion controls below away from a monster that is already
        // activated.
        return;
    }
    out += evoBox(x, y2, 84, 22,
                  "border-radius: 4dp; background-color: #b8892e; border-width: 1dp; border-color: #ffe08a;");
    out += hitButton(x, y2, 84, 22, "bkInfuse", "", 1);
    out += evoLabel(x, y2, 84, 22, 11, "#fff6d0", "Infundir", "center", true);
    const double remaining = need - infused;
    if (jsonNumOr(book, "pmLevel", 0) > 0) {
        const double rateValue = jsonNumOr(book, "goldRate", 5);
        // The rate becomes a whole number of at least 1, so the division below never meets zero:
        // 5.9 counts as 5, while 0, a negative rate or NaN counts as 1.
        const std::int64_t rate =
            std::isfinite(rateValue) && rateValue > 1 ? static_cast<std::int64_t>(std::min(rateValue, 2e9)) : 1;
        // Rounds the gold up, so that a partial unit is charged in full: at a rate of 5, 1200
        // remaining costs 240 and 1201 costs 241.
        const std::int64_t cost = (wholeRemaining(remaining) + rate - 1) / rate;
        out += evoBox(x + 92, y2, 116, 22,
                      "border-radius: 4dp; background-color: #6b4f12; border-width: 1dp; border-color: #ffd23a;");
        out += hitButton(x + 92, y2, 116, 22, "bkGold", "", 1);
        out += evoLabel(x + 92, y2, 116, 22, 10.5f, "#ffe08a",
                        "Ativar (" + fmtNumber(static_cast<double>(cost)) + " ouro)", "center", true);
        out += evoLabel(x + 216, y2, w - 216, 22, 10, "#c9b98a", "Faltam " + fmtNumber(remaining) + ".");
    } else {
        out += evoLabel(x + 92, y2, w - 92, 22, 10, "#c9b98a", "Faltam " + fmtNumber(remaining) + " de Poder Natural.");
    }
    out += evoLabel(x, y2 + 32, w, 40, 10, "#9a9a9a",
                    "Tipo, elemento, aptidões, habilidades, mapa e dificuldade de captura: ??? (aparecem quando o "
                    "monstro for ativado).",
                    "left", false, true);
}

}  // namespace qz
