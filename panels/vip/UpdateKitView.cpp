// The update kit's view: over the picture of the activity, the activity log,
// the four balances, the system's own values (crane slots and draw cost, the
// diary's calendar, the style cards) and the hit areas over the drawn
// buttons. The picture has no text: the labels of its buttons are written
// over them here.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "panels/PanelText.h"
#include "panels/vip/UpdateKitPanel.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Where the shared parts sit for one system, since each picture leaves room for them at its own
// height. Both tops are picture coordinates, so they still get the 4 dp shift of ukitBoxStyle.
struct Layout {
    const char* system;
    float logTop;      // activity log top
    float balanceTop;  // balance row top
    const char* title;
};
constexpr Layout kLayouts[] = {{"crane", 300.3f, 389.4f, "Máquina de Bonecas"},
                               {"daily", 380.8f, 463.9f, "Diário"},
                               {"goldPaper", 315.1f, 398.2f, "Ouro por Papel"},
                               {"style", 283.1f, 389.4f, "Estrela do Estilo"}};

// A system that matches no row gets the crane's layout, although markup() then adds no region for
// it. The reference points into the static table and stays valid for the whole run.
const Layout& layoutOf(const std::string& system) {
    for (const Layout& l : kLayouts)
        if (system == l.system) return l;
    return kLayouts[0];
}

std::string f2(float value) { return formatFixed2(value); }

const json& objectAt(const json& object, const char* key) { return jsonObjectAt(object, key); }

// Hands out a reference, not a copy. A value that is not an object, an absent member and a member
// of another type end in the same static empty array, so callers can loop over the result without
// a check; a found array lives as long as the object it came from.
const json& updateKitArrayAt(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// The fallback stands in whenever jsonStr yields an empty text, so a member that holds "" is shown
// like one that is not there.
std::string orText(const json& object, const char* key, const char* fallback) {
    std::string text = jsonStr(object, key);
    return text.empty() ? fallback : text;
}

// A label drawn on one of the picture's buttons.
std::string buttonLabel(float x, float y, float w, float h, const std::string& text) {
    return ukitTextDiv(x, y, w, h, 14, "#3a2408", text, "center", false);
}

// The number in `count` characters of a text from `at`, as atoi reads it.
int numberIn(const std::string& text, std::size_t at, std::size_t count) {
    // substr throws when `at` lies past the end, so callers test the length first. atoi stops at
    // the first character that is no digit and gives 0 for text without a number: "2024-05-17"
    // from 5 for 2 characters is "05", read as 5.
    return std::atoi(text.substr(at, count).c_str());
}

// The text cut to two wrapped lines of `width`: a word wider than a line
// (a long name has no space to wrap at) is cut to one with "...", then the
// whole to about two lines' width.
std::string twoLines(const std::string& text, float width, float font) {
    std::string fitted;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        // The test on `at` keeps the space after a leading blank, where `fitted` is still empty
        // although one piece was already handled.
        if (!fitted.empty() || at > 0) fitted += ' ';
        fitted += ellipsizeText(text.substr(at, space - at), width, font);
        at = space + 1;
    }
    // 1.8 lines instead of 2 leave slack for the end of the first line that wrapping at a word
    // leaves unused: for a width of 88.1 dp the limit is 158.58 dp.
    return ellipsizeText(fitted, width * 1.8f, font);
}

}  // namespace

std::string ukitBoxStyle(float x, float y, float w, float h) {
    return "left:" + f2(x + 4) + "dp; top:" + f2(y + 4) + "dp; width:" + f2(w) + "dp; height:" + f2(h) + "dp;";
}

std::string ukitHitButton(float x, float y, float w, float h, const std::string& act, const std::string& id) {
    return "<button class=\"hit\" data-act=\"" + act + "\" data-id=\"" + escRml(id) + "\" style=\"" +
           ukitBoxStyle(x, y, w, h) + "\"/>";
}

std::string ukitTextDiv(float x, float y, float w, float h, float size, const std::string& colour,
                        const std::string& text, const std::string& align, bool wrap) {
    // Size 12 gives 8.88 dp. Wrapped text takes lines of 1.25 times that, 11.1 dp, so two fit in a
    // log row of 24 dp; unwrapped text gets a line as high as its box, which centres it
    // vertically.
    const float fs = size * 0.74f;
    const float lh = wrap ? fs * 1.25f : h;
    return std::string("<div class=\"tx") + (wrap ? " wrap" : "") + "\" style=\"" + ukitBoxStyle(x, y, w, h) +
           "line-height:" + f2(lh) + "dp; font-size:" + f2(fs) + "dp; color:" + colour + "; text-align:" + align +
           ";\">" + escRml(text) + "</div>";
}

std::string ukitCardText(float cardX, float cardY, const std::string& server, const std::string& name,
                         const std::string& role, const std::string& votes) {
    // The card's width less its border; seven lines of 10.4 dp between the
    // picture and the button: two for each of server, name and class (each
    // cut with "..." past that) and the votes.
    constexpr float kWidth = 88.1f, kFont = 8.88f, kLine = 10.4f;
    const std::string line = "<br/>";
    // Seven lines take 72.8 dp from cardY + 79 and end at cardY + 151.8, just above the vote
    // button that styleRegion puts at cardY + 153.5. More lines or a larger kLine would run into
    // it.
    return "<div class=\"tx wrap\" style=\"" + ukitBoxStyle(cardX + 5, cardY + 79, kWidth, kLine * 7) +
           "line-height:" + f2(kLine) + "dp; font-size:" + f2(kFont) + "dp; color:#ffffff; text-align:left;\">" +
           escRml(twoLines("Servidor: " + server, kWidth, kFont)) + line +
           escRml(twoLines("Nome: " + name, kWidth, kFont)) + line +
           escRml(twoLines("Classe: " + role, kWidth, kFont)) + line + "<span style=\"color:#ff2b2b;\">" +
           escRml("Votos: " + votes) + "</span></div>";
}

int ukitFirstWeekday(int year, int month) {
    std::tm day{};
    day.tm_year = year - 1900;
    // A month of 0 or less counts as January; one above 12 is carried into the next year by
    // mktime.
    day.tm_mon = month - 1 < 0 ? 0 : month - 1;
    day.tm_mday = 1;
    // Noon keeps the date in place if mktime moves the time by an hour for daylight saving; from
    // midnight that could land on the day before.
    day.tm_hour = 12;
    day.tm_isdst = 0;
    // Called for its side effect: it fills in tm_wday. For year 2024 and month 5 the weekday is 3,
    // a Wednesday.
    std::mktime(&day);
    return day.tm_wday;
}

// Writes the shared frame first and then the region of the system. A call does more than return
// text: the crane and gold-paper regions also move their input element.
std::string UpdateKit::markup() {
    const Layout& layout = layoutOf(system);
    const json& player = objectAt(data, "player");
    std::string out;
    out += ukitHitButton(71.8f, 31.1f, 23.7f, 31.1f, "refresh", "");
    out += ukitHitButton(487.7f, 31.1f, 23.7f, 31.1f, "back", "");
    out += ukitHitButton(560.9f, 233.8f, 85.8f, 18.5f, "fly", "");
    out += ukitTextDiv(110, 31.1f, 360, 31.1f, 20, "#fff4d0", layout.title, "center", false);
    out += ukitTextDiv(560.9f, 233.8f, 85.8f, 18.5f, 13, "#3a2408", "Voar", "center", false);

    // The activity log, newest first.
    const json& activity = updateKitArrayAt(data, "activity");
    std::vector<const json*> lines;
    static const json waiting = {{"at", "--:--"}, {"system", "sistema"}, {"text", "aguardando acao"}};
    if (activity.empty()) {
        lines.push_back(&waiting);
    } else {
        // The newest seven entries, read from the back: with 10 entries `first` is 3 and the loop
        // takes indices 9 down to 3.
        const std::size_t first = activity.size() > 7 ? activity.size() - 7 : 0;
        for (std::size_t k = activity.size(); k > first; --k) lines.push_back(&activity[k - 1]);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& entry = *lines[i];
        const std::string line = "[Sistema] " + orText(entry, "at", "--:--") + " " + orText(entry, "system", "sistema") +
                                 ": " + jsonStr(entry, "text");
        out += ukitTextDiv(0, layout.logTop + 0.8f + 24.7f * static_cast<float>(i), 199.8f, 24, 12, "#ffe44a", line,
                           "left", true);
    }

    // The balances.
    static const char* const kBalanceKeys[4] = {"gold", "goldPaper", "craneCoins", "points"};
    static const char* const kBalanceNames[4] = {"Ouro", "Papel", "Moedas", "Pontos"};
    static const float kBalanceX[4] = {292.8f, 359.4f, 433.6f, 500.2f};
    // Index k joins the three tables, so an entry added or moved in one has to be in the others
    // too. A balance the player lacks reads 0.
    for (int k = 0; k < 4; ++k) {
        out += ukitTextDiv(kBalanceX[k] + 7.4f, layout.balanceTop + 2, 60, 14, 12, "#9fe8ff", kBalanceNames[k], "left",
                           false);
        out += ukitTextDiv(kBalanceX[k] + 7.4f, layout.balanceTop + 16.9f, 60, 14, 14, "#ffe28a",
                           fmtThousands(jsonNumOr(player, kBalanceKeys[k], 0)), "left", false);
    }

    if (system == "crane")
        out += craneRegion();
    else if (system == "daily")
        out += dailyRegion();
    else if (system == "goldPaper")
        out += goldPaperRegion();
    else if (system == "style")
        out += styleRegion();
    return out;
}

std::string UpdateKit::craneRegion() {
    const json& crane = objectAt(data, "crane");
    const json& slots = updateKitArrayAt(crane, "slots");
    std::string out;
    // Four cells are drawn whatever the array holds: absent or empty slots show "-", slots past
    // the fourth are left out.
    for (std::size_t i = 0; i < 4; ++i) {
        std::string text = i < slots.size() ? jsonAsString(slots[i]) : std::string();
        if (text.empty()) text = "-";
        out += ukitTextDiv(82.1f + 63.5f * static_cast<float>(i), 88.1f, 54.6f, 87.3f, 14, "#bffcff", text, "center",
                           false);
    }
    double cost = jsonNumOr(crane, "drawCostCoins", 1);
    if (cost == 0) cost = 1;
    out += ukitTextDiv(377.8f, 88.1f, 82.9f, 102.1f, 48, "#e75a22", "-" + fmtThousands(cost), "left", false);
    out += buttonLabel(82.1f, 236.1f, 132.5f, 27.3f, "Comprar com ouro");
    out += buttonLabel(82.1f, 270.8f, 138.2f, 27.3f, "Comprar com pontos");
    out += buttonLabel(380.7f, 197.6f, 77.1f, 27.3f, "Puxar");
    out += buttonLabel(347.2f, 288.6f, 144.2f, 27.3f, "Puxar várias");
    out += ukitHitButton(82.1f, 236.1f, 132.5f, 27.3f, "do", "crane.buy.gold");
    out += ukitHitButton(82.1f, 270.8f, 138.2f, 27.3f, "do", "crane.buy.points");
    out += ukitHitButton(380.7f, 197.6f, 77.1f, 27.3f, "do", "crane.pull");
    out += ukitHitButton(347.2f, 288.6f, 144.2f, 27.3f, "do", "crane.pull");
    // The input is not part of the returned markup: it is named by its id and given its box here,
    // right above the pull button at 288.6. That call is why this method is not const.
    placeInput("in-crane", 347.2f, 253.9f, 144.2f, 25.8f);
    return out;
}

std::string UpdateKit::dailyRegion() const {
    const json& daily = objectAt(data, "daily");
    const json& player = objectAt(data, "player");
    std::string out = ukitTextDiv(82.1f, 88.1f, 245.1f, 14, 14, "#ffd84d", "{" + orText(daily, "monthLabel", "Diario") + "}",
                                  "center", false);
    const std::string today = jsonStr(daily, "today");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Year and month fall back to the local clock separately, depending on how much of "YYYY-MM"
    // the text holds: "2024" gives the year alone.
    const int year = today.size() >= 4 ? numberIn(today, 0, 4) : local.tm_year + 1900;
    const int month = today.size() >= 7 ? numberIn(today, 5, 2) : local.tm_mon + 1;
    const int first = ukitFirstWeekday(year, month);
    // Bounds the count so that the 42 cells below can hold it even with a bad value: a month of 31
    // days that starts on a Saturday ends in the 37th cell.
    const int days = std::clamp(clampToInt<int>(jsonNumOr(daily, "daysInMonth", 30)), 1, 31);
    const json& claimed = objectAt(daily, "claimedDays");
    static const char* const kWeekdays[7] = {"D", "S", "T", "Q", "Q", "S", "S"};
    for (int c = 0; c < 7; ++c)
        out += ukitTextDiv(94 + 32.25f * static_cast<float>(c), 122, 27.8f, 14, 13, "#bffcff", kWeekdays[c], "center",
                           false);
    for (int i = 0; i < 42; ++i) {
        const float x = 94 + 32.25f * static_cast<float>(i % 7), y = 138.2f + 31.1f * static_cast<float>(i / 7);
        // With `first` 3 (Wednesday) cell 3 is day 1, and cells 0 to 2 come out as 0 or less,
        // which leaves them without a number.
        const int d = i - first + 1;
        const bool valid = d >= 1 && d <= days;
        bool isClaimed = false;
        if (valid) {
            char key[32];
            // The zero padding has to match the keys of claimedDays, such as "2024-05-03", because
            // find compares whole texts.
            std::snprintf(key, sizeof key, "%04d-%02d-%02d", year, month, d);
            auto it = claimed.find(key);
            if (it != claimed.end())
                isClaimed = jsonAsBool(*it, false, JsonTruth::Numeric);
        }
        out += "<div style=\"" + ukitBoxStyle(x, y, 27.8f, 26.6f) + "border: 1dp #43f6ff; border-radius: 5.18dp; background-color:" +
               (isClaimed ? "#f2a136" : "#11b8b2") + ";\"></div>";
        if (valid)
            out += ukitTextDiv(x, y, 27.8f, 26.6f, 14, isClaimed ? "#ffffff" : "#062f3a", std::to_string(d), "center", false);
    }
    out += ukitTextDiv(82.1f, 350.6f, 200, 14, 14, "#f5fcff", "Chance de Crit: " + fmtThousands(jsonNumOr(player, "critChance", 0)) + "%",
                       "left", false);
    out += buttonLabel(181.2f, 343.9f, 102.5f, 27.3f, "Melhorar");
    out += buttonLabel(82.1f, 378.6f, 76.5f, 27.3f, "Trocar");
    out += ukitHitButton(181.2f, 343.9f, 102.5f, 27.3f, "do", "daily.critUpgrade");
    out += ukitHitButton(82.1f, 378.6f, 76.5f, 27.3f, "do", "daily.critReplace");
    out += buttonLabel(350.2f, 212, 69.5f, 27.3f, "Receber");
    out += buttonLabel(350.2f, 260, 138.2f, 37.3f, "Receber o dia");
    // Once the day is claimed, a dark veil covers both buttons and no hit area is written for
    // them, so they cannot be clicked.
    if (jsonNumOr(daily, "claimedToday", 0) != 0) {
        out += "<div style=\"" + ukitBoxStyle(350.2f, 212, 69.5f, 27.3f) + "background-color:#00000073; border-radius:2.96dp;\"></div>";
        out += "<div style=\"" + ukitBoxStyle(350.2f, 260, 138.2f, 37.3f) + "background-color:#00000073; border-radius:2.96dp;\"></div>";
    } else {
        out += ukitHitButton(350.2f, 212, 69.5f, 27.3f, "do", "daily.claim");
        out += ukitHitButton(350.2f, 260, 138.2f, 37.3f, "do", "daily.claim");
    }
    return out;
}

std::string UpdateKit::goldPaperRegion() {
    placeInput("in-gold", 99.9f, 264.2f, 383.3f, 25.8f);
    // Centred in the part of the canvas shown at opening.
    return ukitTextDiv(0, 88.1f, 397.5f, 20, 16, "#ffe28a", "Troque ouro por Papel de Ouro", "center", false) +
           ukitTextDiv(0, 180, 397.5f, 20, 14, "#cfe6e6", "Arraste para baixo para escolher a quantia.", "center",
                       false) +
           ukitTextDiv(99.9f, 240, 383.3f, 20, 14, "#f5fcff", "Ouro a trocar por Papel de Ouro (mínimo 10):", "left",
                       false) +
           buttonLabel(256.8f, 297.4f, 69.5f, 27.3f, "Trocar") +
           ukitHitButton(256.8f, 297.4f, 69.5f, 27.3f, "do", "goldPaper.exchange");
}

std::string UpdateKit::styleRegion() const {
    const json& entries = updateKitArrayAt(objectAt(data, "style"), "entries");
    std::string out;
    if (entries.empty())
        out += ukitTextDiv(82.1f, 120, 420, 20, 14, "#cfe6e6", "Ranking de estilo ainda sem participantes.", "center", false);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const json& entry = entries[n];
        // Four cards a row: n = 5 has column 1 and row 1, so x = 189.1 and y = 281.1. The number
        // of rows has no limit here.
        const float x = 82.1f + 107.0f * static_cast<float>(n % 4), y = 88.1f + 193.0f * static_cast<float>(n / 4);
        out += "<div style=\"" + ukitBoxStyle(x, y, 98.1f, 181) +
               "border: 1dp #43f6ff; border-radius: 5.92dp; background-color: #0b4e6be0;\"></div>";
        out += "<div style=\"" + ukitBoxStyle(x + 8.2f, y + 8.1f, 81.8f, 70.3f) +
               "border: 1dp #66f5ffbf; border-radius: 5.18dp; background-color: #1d5a6e8c;\"></div>";
        // "Numero de votos: " left no room for the count in the card's width.
        out += ukitCardText(x, y, orText(entry, "server", "Mundo Vila Vedev"), orText(entry, "name", "Personagem"),
                            orText(entry, "role", "Classe"), fmtThousands(jsonNumOr(entry, "votes", 0)));
        out += "<div class=\"btn\" style=\"" + ukitBoxStyle(x + 8.2f, y + 153.5f, 55.3f, 24) + "\"></div>";
        out += ukitTextDiv(x + 8.2f, y + 153.5f, 55.3f, 24, 14, "#ffe9a6", "Votar", "center", false);
        // The entry's id rides behind the colon, "style.vote:12" for 12; clampToInt keeps decimals
        // out of the text, and an entry without an id sends 0.
        out += ukitHitButton(x + 8.2f, y + 153.5f, 55.3f, 24, "do",
                             "style.vote:" + std::to_string(clampToInt<long long>(jsonNumOr(entry, "id", 0))));
    }
    return out;
}

}  // namespace qz
