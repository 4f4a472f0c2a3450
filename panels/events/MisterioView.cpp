// The weekly mystery's view: the case with its suspects and their accusation
// buttons, the Pedrinha hunt, the clues and the bottom bar with the solvers
// and the status line, rebuilt whole each time. The panel is drawn at its
// size on a 1280 x 720 window, where a player cannot read less than 11 px,
// so no text is smaller than 11 dp; the longer lines wrap where they would
// not fit on one.
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Misterio.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Picked by position with i % 5, so a sixth suspect takes the first colour again rather than
// reading past the end.
const char* const kSuspectColours[] = {"#c8584a", "#4a7cc8", "#8a4ac8", "#3c9c58", "#c8a03a"};

// The two optional arguments come last, so a call that wants wrapping has to spell out the
// alignment before it, even when that is the default "left".
std::string misterioLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  bool bold, const char* align = "left", bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, "");
}

// A finite service number; anything else counts as 0.
double misterioNumber(const json& object, const char* key, double fallback = 0.0) {
    // The fallback is the caller's and is 0 only when none is given. buildView() passes -1 for
    // lastWrong, so a value that is not finite cannot turn into suspect 0.
    const double v = jsonNumOr(object, key, fallback);
    return std::isfinite(v) ? v : fallback;
}

const json& arrayAt(const json& object, const char* key) {
    // Static because a reference to it is returned and must outlive the call. When the key is
    // found, the reference points into object itself, so object has to stay alive and unchanged
    // while the caller loops.
    static const json kEmpty = json::array();
    const json* found = jsonFind(object, key);
    return found && found->is_array() ? *found : kEmpty;
}

// The first letter of a name: two bytes when the first has its high bit set
// (an accented letter), else one.
std::string initialOf(const std::string& name) {
    if (name.empty()) return "";
    // "Érica" starts with the bytes C3 89 in UTF-8; taking one of them would put half a character
    // into the markup. The size test covers a name that is a single high byte.
    const bool wide = (static_cast<unsigned char>(name[0]) & 0x80) != 0 && name.size() >= 2;
    return name.substr(0, wide ? 2 : 1);
}

// Entries joined with three blanks between them.
void joinInto(std::string& out, const std::string& entry) {
    if (!out.empty()) out += "   ";
    out += entry;
}

}  // namespace

std::string Misterio::fmtCountdown(double seconds) {
    // NaN and infinity become 0 here and the next line bounds the rest, because converting a
    // double outside the range of long long is undefined. Countdowns that have run out arrive
    // negative and show as 0:00.
    const double cut = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    const long long s = cut < 1.0 ? 0 : cut > 1e12 ? 1000000000000LL : static_cast<long long>(cut);
    char buf[48];
    // 93784 s gives "1d 2h", 3725 s gives "1h02min" and 65 s gives "1:05". Smaller units are cut,
    // not rounded.
    if (s >= 86400) std::snprintf(buf, sizeof buf, "%lldd %lldh", s / 86400, (s % 86400) / 3600);
    else if (s >= 3600) std::snprintf(buf, sizeof buf, "%lldh%02lldmin", s / 3600, (s % 3600) / 60);
    else std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

std::string Misterio::caseAndSuspects(bool solved, bool accusedToday, int lastWrong) const {
    std::string out = cardDiv(20, 42, 392, 98, "", "");
    out += imgBoxStyle("img/sistemas/icon-misterio.png", 26, 46, 28, 28, "");
    out += misterioLabel(60, 48, 346, 20, 13, "#ffd890", jsonStr(data, "title"), true);
    out += misterioLabel(30, 76, 374, 60, 11, "#f4e6d0", jsonStr(data, "intro"), false, "left", true);
    const std::string culprit = jsonStr(data, "culprit");
    int i = 0;
    for (const json& suspect : arrayAt(data, "suspects")) {
        // Cards are 75 wide with a gap of 4. The fifth starts at 336 and ends at 411, just inside
        // the case card's right edge at 412.
        const float x = 20.0f + 79.0f * static_cast<float>(i);
        const std::string name = jsonStr(suspect, "name");
        // The culprit is matched by name, while lastWrong and selected are indexes. Nothing is
        // marked until the case is solved, even if the state already carries a culprit.
        const bool guilty = solved && name == culprit;
        // Green wins over red when both apply. The yellow border follows selected, which action()
        // sets while its question is open and resets on the answer.
        out += cardDiv(x, 146, 75, 146, guilty ? "green" : i == lastWrong ? "red" : "",
                       i == selected ? "border: 2dp #ffd36a;" : "");
        out += "<div style=\"" + boxStyle(x + 20, 152, 34, 34, 1.0f) +
               "border-radius:17dp; border: 2dp #ffe9c8; background-color:" + kSuspectColours[i % 5] + ";\"></div>";
        out += misterioLabel(x + 20, 152, 34, 34, 15, "#ffffff", initialOf(name), true, "center");
        out += misterioLabel(x + 3, 190, 69, 28, 11, "#ffe9c8", name, true, "center", true);
        // Three lines of the description, cut below the third.
        out += misterioLabel(x + 4, 219, 67, 42, 11, "#d8c8b0", jsonStr(suspect, "desc"), false, "center", true);
        // The verdict takes the place of the button, so the suspect last accused wrongly cannot be
        // picked again while marked. The others lose their buttons too once the case is solved or
        // today's accusation is spent.
        if (guilty) out += misterioLabel(x, 270, 75, 16, 11, "#9fffb0", "CULPADO", true, "center");
        else if (i == lastWrong) out += misterioLabel(x, 270, 75, 16, 11, "#ff9a8a", "não foi", true, "center");
        else if (!solved && !accusedToday)
            out += cardButton(x + 8, 268, 59, 18, "sec", "Acusar", "ask", std::to_string(i), 11);
        // Advances for every entry without skipping: the button's id must be the index that
        // action() checks against the same array and sends as "who".
        ++i;
    }
    return out;
}

std::string Misterio::pedrinha(double elapsed, double serverNow) const {
    std::string out = cardDiv(20, 298, 392, 110, "", "border: 1dp #ff9ad588;");
    out += imgBoxStyle("img/sistemas/icon-pedrinha.png", 26, 302, 26, 26, "");
    out += misterioLabel(58, 306, 180, 18, 12, "#ffb8e0", "Cadê a Pedrinha?", true);
    const json& p = jsonObjectAt(data, "pedrinha");
    // A running hunt fills the card and returns early; the schedule, the last finds and the
    // ranking below are drawn only without one.
    if (const json* hunt = jsonFind(p, "hunt"); hunt && hunt->is_object()) {
        // "left" is a duration in seconds as of the reply, so the time since then is taken off: 90
        // with 30 s elapsed shows 1:00. "next" and "endsAt" are instants and are compared with
        // serverNow instead.
        out += misterioLabel(250, 306, 154, 16, 11, "#ffe9a8", "some em " + fmtCountdown(misterioNumber(*hunt, "left") - elapsed),
                     true, "right");
        const json& clues = arrayAt(*hunt, "clues");
        if (clues.empty())
            out += misterioLabel(30, 330, 374, 30, 11, "#ffe0f0",
                         "Ela acabou de se esconder! As dicas começam em breve no canal Evento.", true, "left", true);
        int j = 0;
        for (const json& clue : clues) {
            if (!clue.is_string()) continue;
            out += misterioLabel(30, 330.0f + 25.0f * static_cast<float>(j), 374, 28, 11, "#ffe0f0",
                         "Dica " + std::to_string(j + 1) + ": " + jsonAsString(clue), false, "left", true);
            // Counts only the strings, so a skipped entry leaves no gap in numbers or rows. Three
            // tips start at 330, 355 and 380, and the last ends at 408, the bottom of the card.
            ++j;
        }
        return out;
    }
    const double next = misterioNumber(p, "next");
    // Both instants are in milliseconds, hence the division. A missing or zero "next" leaves the
    // label empty.
    out += misterioLabel(250, 306, 154, 16, 11, "#ffe9a8", next > 0 ? "próxima em " + fmtCountdown((next - serverNow) / 1000)
                                                          : std::string(),
                 true, "right");
    std::string hours;
    for (const json& h : arrayAt(p, "hours")) {
        if (!h.is_number()) continue;
        if (!hours.empty()) hours += ", ";
        const double v = jsonAsDouble(h);
        // Only the hour comes from the state; the half hour is fixed text.
        hours += fmtNumber(std::isfinite(v) ? v : 0.0) + "h30";
    }
    out += misterioLabel(30, 330, 374, 42, 11, "#ffe0f0",
                 "Ela se esconde num mapa às " + hours +
                     " e solta 3 dicas no canal Evento. Quem clicar nela primeiro ganha 1 destes: " +
                     jsonStr(p, "prize") + "!",
                 false, "left", true);
    std::string seen;
    for (const json& h : arrayAt(p, "hist"))
        if (h.is_object()) joinInto(seen, jsonStr(h, "nome") + " (" + jsonStr(h, "map") + ")");
    out += misterioLabel(30, 372, 374, 16, 11, "#d8b8c8",
                 seen.empty() ? "Ninguém achou a Pedrinha ainda hoje." : "Últimas: " + seen, false);
    std::string hunters;
    int shown = 0;
    for (const json& t : arrayAt(p, "top")) {
        if (!t.is_object()) continue;
        // Stops at the fourth valid entry, after three are listed. Entries that are not objects
        // were skipped before the count and use up no place.
        if (shown++ == 3) break;
        joinInto(hunters, fmtNumber(misterioNumber(t, "pos")) + "º " + jsonStr(t, "nome") + " (" +
                              fmtNumber(misterioNumber(t, "pontos")) + ")");
    }
    out += misterioLabel(30, 388, 374, 16, 11, "#ffd36a",
                 hunters.empty() ? "Caçadores do mês: ainda ninguém." : "Caçadores do mês: " + hunters, false);
    return out;
}

std::string Misterio::clues(double serverNow) const {
    std::string out = cardDiv(418, 42, 322, 366, "", "");
    out += misterioLabel(426, 48, 150, 18, 12.5f, "#ffd890", "Pistas (" + fmtNumber(misterioNumber(data, "have")) + "/6)", true);
    out += misterioLabel(570, 50, 160, 16, 11, "#d8c8b0",
                 "caso acaba em " + fmtCountdown((misterioNumber(data, "endsAt") - serverNow) / 1000), false, "right");
    int k = 1;
    for (const json& clue : arrayAt(data, "clues")) {
        // Rows step by 56: the sixth starts at 350 and ends at 402, within the card's bottom at
        // 408. There is room for six, matching the fixed "/6" in the heading.
        const float y = 70.0f + 56.0f * static_cast<float>(k - 1);
        // Here "have" is a flag on one clue; in the heading above, the key of the same name on
        // data is the count.
        const bool held = jsonKeyIsSet(clue, "have");
        out += cardDiv(424, y, 310, 52, held ? "" : "dim", held ? "border: 1dp #ffd89088;" : "");
        out += "<div class=\"tx num\" style=\"" + boxStyle(428, y + 4, 18, 18, 1.0f) +
               "line-height:18dp; font-size:11dp; color:" + (held ? "#ffd890" : "#7a6a5a") + ";\">" +
               std::to_string(k) + "</div>";
        if (held) {
            out += misterioLabel(448, y + 3, 282, 46, 11, "#f8ecd8", jsonStr(clue, "text"), false, "left", true);
        } else {
            out += misterioLabel(448, y + 4, 282, 16, 11, "#a89880", "Pista escondida", true);
            out += misterioLabel(448, y + 20, 282, 30, 11, "#c8b8a0", "Onde procurar: " + jsonStr(clue, "where"), false,
                         "left", true);
        }
        ++k;
    }
    return out;
}

std::string Misterio::bottomBar(bool solved, bool accusedToday) const {
    std::string out = cardDiv(20, 412, 720, 60, "", "");
    std::string solvers;
    int shown = 0;
    for (const json& t : arrayAt(data, "top")) {
        if (!t.is_object()) continue;
        if (shown++ == 5) break;
        joinInto(solvers, fmtNumber(misterioNumber(t, "pos")) + "º " + jsonStr(t, "nome"));
    }
    out += misterioLabel(30, 415, 700, 28, 11, "#ffd890",
                 solvers.empty() ? "Ninguém resolveu o caso ainda. O 1º leva 1.000.000 Prata + 2 Orvel Alchemy e o "
                                   "título Detetive da Cidadela!"
                                 : "Resolveram: " + solvers,
                 true, "left", true);
    // Solved is tested first, so a player who solved the case today reads that message and not the
    // one about trying tomorrow.
    out += misterioLabel(30, 443, 700, 28, 11, "#d8c8b0",
                 solved         ? "Você resolveu este caso! Volte na segunda para o próximo."
                 : accusedToday ? "Você já acusou hoje. Junte mais pistas e tente amanhã."
                                : "Prêmios: 1º 1.000.000 Prata  ·  2º-3º 500.000  ·  4º-10º 200.000  ·  depois "
                                  "50.000. Top 3: Detetive da Cidadela (7 dias).",
                 false, "left", true);
    return out;
}

std::string Misterio::buildView() {
    // Added before the loading check, so the panel can be closed while no state has arrived.
    std::string out = hitButton(722, 2, 34, 30, "close", "", 1.0f);
    if (!data.is_object() || !data.contains("suspects")) {
        out += misterioLabel(180, 200, 400, 30, 14, "#ffe9c8", "Abrindo o arquivo do caso...", true, "center");
        return out;
    }
    const double elapsed = clock() - dataAt;
    // The service's clock in milliseconds, carried forward by the game clock: now 1000000 with 2.5
    // s elapsed gives 1002500. This lets the countdowns move on each redraw between replies,
    // without using the machine's own time.
    const double serverNow = misterioNumber(data, "now") + elapsed * 1000.0;
    const bool solved = misterioNumber(data, "solved") > 0;
    const bool accusedToday = jsonKeyIsSet(data, "accusedToday");
    const double wrong = misterioNumber(data, "lastWrong", -1.0);
    // The range is checked before the cast, since converting a double too large for int is
    // undefined. -1 equals no suspect's index, so no card turns red.
    const int lastWrong = wrong < -1.0 || wrong > 1e6 ? -1 : static_cast<int>(wrong);
    out += caseAndSuspects(solved, accusedToday, lastWrong);
    out += pedrinha(elapsed, serverNow);
    out += clues(serverNow);
    out += bottomBar(solved, accusedToday);
    return out;
}

}  // namespace qz
