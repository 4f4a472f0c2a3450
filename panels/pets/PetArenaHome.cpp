// The pet arena's home view: the player's standing, counters and buttons,
// the award tiers and last fights on the left; registration, help, the
// automatic-replay switch, the system message and the opponent table on the
// right. Also the small builders every arena view draws with.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

std::string label(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align, bool bold = false, bool wrap = false) {
    return arenaText(x, y, w, h, size, colour, text, align, bold, wrap);
}

std::string nameOr(const json& record, const char* key) {
    std::string s = jsonStr(record, key);
    return s.empty() ? "???" : s;
}

// Member values (or array elements) converted to objects, empty ones skipped.
std::vector<json> recordsOf(const json& doc) {
    // The records are copies, in key order for an object. Anything that is neither an object nor
    // an array gives an empty list, so callers need no check of their own.
    std::vector<json> out;
    if (!doc.is_object() && !doc.is_array()) return out;
    for (const json& v : doc) {
        json r = jsonAsObject(v);
        if (!r.empty()) out.push_back(std::move(r));
    }
    return out;
}

std::string lastFightText(const json& f) {
    const std::string opp = nameOr(f, "oppName");
    const bool won = jsonStr(f, "result") == "win";
    // A fight with "guest" set was started by the other side. The result is still told from the
    // player's view, so "win" there means that the challenger failed.
    if (jsonFlag(f, "guest")) {
        if (won) return opp + " desafiou você e falhou; você manteve sua posição";
        std::string s = opp + " desafiou você com sucesso";
        // Ranks count from 0 in the data and from 1 on screen: 11 is shown as 12. Without a rank
        // the sentence ends before this part.
        if (f.contains("rank")) s += ", você caiu para a posição " + fmtNumber(jsonNumOr(f, "rank", 0) + 1);
        return s;
    }
    return "Seu desafio a " + opp + (won ? " teve sucesso" : " falhou") + ", você obteve " +
           fmtNumber(jsonNumOr(f, "pnt", 0)) + " pontos";
}

// The list holds the kind of message at 0, the name at 2 and the number at 3. A short list or
// another kind gives an empty text, and renderHome then draws no message row.
std::string sysMessageText(const json& sysMsg) {
    const json* d = jsonFind(sysMsg, "data");
    if (!d || !d->is_array() || d->size() < 4) return {};
    const double t = jsonAsNumber((*d)[0], -1);
    const std::string who = jsonAsString((*d)[2], "???");
    const std::string v = fmtNumber(jsonAsNumber((*d)[3], 0));
    if (t == 2) return who + " subiu " + v + " posições em um dia";
    if (t == 1) return who + " está com combo " + v + " esta semana";
    return {};
}

}  // namespace

std::string arenaText(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                      const char* align, bool bold, bool wrap, const char* extraStyle) {
    // The font is raised first, since the least height depends on it: size 8 becomes 9 and needs
    // 11.7 dp, so a box 10 dp high moves up 0.85 dp and grows to 11.7. Wrapped text keeps its box.
    const float font = arenaFont(size);
    const float least = font * 1.3f;
    if (!wrap && h < least) {
        y -= (least - h) / 2;
        h = least;
    }
    return textDiv(x, y, w, h, font, colour, text, align, bold, 1.0f, wrap, extraStyle);
}

std::string arenaRowBox(float x, float y, float w, float h) { return boxDiv(x, y, w, h, "rk"); }

std::string webFrame(const std::string& name, float x, float y, float w, float h) {
    return imgBox("web/" + name + ".png", x - 1, y - 1, w + 2, h + 2);
}

std::string arenaButton(float x, float y, float w, float h, const std::string& text, const std::string& act,
                        float fontSize, bool enabled, const std::string& id) {
    std::string out = webFrame("pam-btn", x, y, w, h);
    // The label is written with textDiv directly, so a small font is raised but the box keeps the
    // size of its frame.
    out += textDiv(x, y, w, h, arenaFont(fontSize), enabled ? "#ffe9a6" : "#8a7f62", text, "center", true, 1.0f, false,
                   enabled ? nullptr : " opacity:0.55;");
    if (enabled) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

// Returns a copy, since the list from recordsOf lives only as long as the loop.
json PetArena::ownRecord() const {
    for (const json& r : recordsOf(arenaData))
        if (r.contains("rid") || r.contains("max")) return r;
    return json::object();
}

double PetArena::cooldownSecondsLeft(double cdMs, double nowMs) {
    const double left = cdMs - nowMs;
    if (!(left > 0)) return 0;  // also a NaN end
    // Rounding up keeps the last part of a second at 1, so 0 means that the time is really over:
    // 1500 ms give 2. The upper limit also catches an infinite end time and keeps the later cast
    // to an integer in range.
    return std::min(std::ceil(left / 1000.0), kArenaMaxCooldownSecs);
}

// Besides building the markup, this stores cooldownSecs and dailyMax, which the "clearcd" and
// "more" actions read. Those actions therefore work with the values last drawn.
std::string PetArena::renderHome(double nowMs) {
    std::string out = imgBox("web/pam.png", 0, 0, 700, 430);
    // Until the arena data has come only the background is drawn, so the view does not claim that
    // the player is unregistered.
    if (!arenaLoaded) return out;
    const bool registered = arenaData.is_object() && !arenaData.empty();
    const json own = ownRecord();
    std::vector<json> opponents = recordsOf(arenaData.is_object() ? arenaData : json());
    // The sort is stable, so opponents of equal rank keep the key order they came in and do not
    // swap places between renders.
    std::stable_sort(opponents.begin(), opponents.end(), [](const json& a, const json& b) {
        return jsonNumOr(a, "rank", 0) < jsonNumOr(b, "rank", 0);
    });
    cooldownSecs = cooldownSecondsLeft(jsonNumOr(own, "cd", 0), nowMs);
    const double maxRead = jsonNumOr(own, "max", 20);
    // A limit that is not finite falls back to 20, because the day check below and the price of
    // another fight calculate with it.
    dailyMax = std::isfinite(maxRead) ? maxRead : 20;
    const bool dayFull = jsonNumOr(own, "today", 0) >= dailyMax;

    out += webFrame("pam-sc3", 20, 39, 272, 228);
    out += webFrame("pam-sc3", 20, 268, 272, 150);
    out += webFrame("pam-sc3", 300, 39, 380, 381);
    out += label(30, 47, 167, 30, 14, "#fa5a05",
                 "Seu ranking atual: " +
                     (registered ? fmtNumber(jsonNumOr(own, "rank", 0) + 1) : std::string("sem registro")),
                 "left", true);
    out += arenaButton(205, 46, 70, 24, "Ver rankings", "rank", 8.5f, true, "");

    char clock[48];
    const auto secs = static_cast<long long>(cooldownSecs);
    // Minutes are not split into hours: 3725 seconds read "62:05". The longest cool-down, a week,
    // gives "10080:00", which fits the buffer.
    std::snprintf(clock, sizeof clock, "%02lld:%02lld", secs / 60, secs % 60);
    // The fallback is -1 because 0 is a real rank, the first. A negative value shows the text for
    // being outside the list.
    const double lrank = jsonNumOr(own, "lrank", -1);
    // One row of the counters: y is measured from the top of the frame, and w is the width of the
    // value's box unless the value is long.
    struct Counter {
        float y;
        const char* text;
        std::string value;
        float w;
    };
    const Counter counters[] = {
        {37, "Desafios de hoje:", fmtNumber(jsonNumOr(own, "today", 0)) + "/" + fmtNumber(dailyMax), 52},
        {62, "Recarga do desafio:", clock, 52},
        {88, "Maior combo da semana:", fmtNumber(jsonNumOr(own, "maxCombo", 0)), 58},
        {114, "Ranking da semana passada:", lrank >= 0 ? fmtNumber(lrank + 1) : std::string("acima de 200"), 58},
        {138, "Seus pontos atuais:", fmtNumber(jsonNumOr(own, "pnt", 0)), 49},
    };
    for (const Counter& c : counters) {
        // The frame starts at y 39, so the first row lands at 76.
        const float y = c.y + 39;
        // A long value ("acima de 200") takes room from its label, which
        // then, like a label too long for its box, goes on two lines.
        const bool longValue = c.value.size() >= 9;
        const float valueX = longValue ? 125.0f : 145.0f, valueW = longValue ? 78.0f : c.w;
        // The labels start 1 dp inside the frame's usual margin and run to
        // 1 dp before the value's box: the longest one-line label, "Maior
        // combo da semana:", needs all of that room to show whole.
        constexpr float kLabelX = 29;
        const float labelW = valueX - 1 - kLabelX;
        // An estimate of the text's width, half the smallest font for each byte. With a short
        // value the label has 115 dp: 26 bytes need 117 and go on two lines, 22 need 99 and stay
        // on one.
        if (std::string_view(c.text).size() * 0.5f * kArenaMinFont > labelW)
            out += label(kLabelX, y - 3, labelW, 26, 9, "#ffffff", c.text, "left", false, true);
        else
            out += label(kLabelX, y, labelW, 20, 9, "#ffffff", c.text, "left");
        out += arenaRowBox(valueX, y, valueW, 20);
        out += label(valueX, y, valueW, 20, longValue ? 8 : 10, "#ffe28a", c.value, "center", true);
    }
    out += arenaButton(205, 74, 70, 22, "Aumentar", "more", 9, registered, "");
    out += arenaButton(205, 99, 70, 22, "Cancelar", "clearcd", 9, registered, "");
    out += arenaButton(205, 150, 70, 22, jsonFlag(own, "awardReady") ? "Receber ★" : "Receber", "award", 9,
                       registered, "");
    out += arenaButton(205, 175, 70, 22, "Loja", "shop", 9, true, "");

    out += arenaRowBox(24, 201, 264, 20);
    out += label(24, 201, 264, 20, 10, "#ffffff", "Ver recompensas do ranking", "center");
    static const char* const kTiers[] = {"101–200", "51–100", "11–50", "1–10"};
    const json* awards = jsonFind(own, "awards");
    // The awards are used only when there is exactly one for each tier. Otherwise the tiers are
    // drawn without a click area.
    const bool tiersKnown = awards && awards->is_array() && awards->size() == 4;
    for (int i = 0; i < 4; ++i) {
        const float x = 60.0f + 56.0f * static_cast<float>(i);
        out += imgBox("web/pa-t-sk-empty.png", x, 226, 36, 36);
        out += label(x - 8, 226, 52, 36, 8, "#ffd77a", kTiers[i], "center", true);
        if (!tiersKnown) continue;
        // The tiers are drawn from the lowest to the highest, while the awards are read from the
        // end: the first tile takes entry 3, the last takes entry 0.
        const json tier = jsonAsObject((*awards)[static_cast<std::size_t>(3 - i)]);
        out += hitButton(x, 226, 36, 36, "tier",
                         std::string("Posições ") + kTiers[i] + ": pontos " + fmtNumber(jsonNumOr(tier, "min", 0)) +
                             "~" + fmtNumber(jsonNumOr(tier, "max", 0)),
                         1.0f);
    }

    std::vector<json> fights;
    if (historyData.is_array() || historyData.is_object())
        for (const json& f : historyData) {
            // Only objects count towards the five, so a broken entry does not take up a row.
            if (fights.size() == 5) break;
            if (f.is_object()) fights.push_back(f);
        }
    for (std::size_t k = 0; k < fights.size(); ++k) {
        // Drawn in reverse, so the last of the collected fights is on top. Five rows of 28 dp from
        // y 273 stay inside the frame, which ends at 418.
        const json& f = fights[fights.size() - 1 - k];
        const float y = 273.0f + 28.0f * static_cast<float>(k);
        out += label(26, y, 214, 26, 9, "#fff4b4", lastFightText(f), "left", false, true);
        if (jsonFlag(f, "hasReplay")) {
            out += label(242, y, 44, 13, 9, "#ff3030", "[vídeo]", "left", true);
            out += hitButton(238, y - 2, 50, 26, "replay", fmtNumber(jsonNumOr(f, "bid", 0)), 1.0f);
        }
    }

    // Both labels lead to the same team editor; only the wording depends on the registration.
    out += arenaButton(323, 54, 90, 26, registered ? "Modificar" : "Registro", "team", 11, true, "");
    out += arenaButton(420, 54, 90, 26, "Ajuda", "help", 11, true, "");
    out += arenaRowBox(530, 57, 13, 13);
    if (autoReplay) out += boxDiv(533, 60, 7, 7, "fill");
    out += label(547, 51, 128, 26, 8.5f, "#f4ead2", "Desafio mostra a batalha automaticamente", "left", false, true);
    out += hitButton(526, 49, 148, 30, "auto", "", 1.0f);

    if (const std::string msg = sysMessageText(sysMsgData); !msg.empty()) {
        out += arenaRowBox(305, 91, 370, 20);
        out += label(305, 91, 370, 20, 9.5f, "#ffffff", msg, "center");
    }

    out += arenaRowBox(302, 119, 376, 265);
    out += arenaRowBox(302, 119, 376, 22);
    out += label(302, 119, 40, 22, 9, "#7fd0ea", "Rank", "center", true);
    out += label(346, 119, 116, 22, 9, "#7fd0ea", "Nome da equipe", "left", true);
    out += label(466, 119, 116, 22, 9, "#7fd0ea", "Nome do mestre", "left", true);
    out += label(582, 119, 46, 22, 9, "#7fd0ea", "Vitória", "center", true);
    out += label(628, 119, 50, 22, 9, "#7fd0ea", "Desafio", "center", true);
    const double ownCid = jsonNumOr(own, "cid", 0);
    // Needs the cooldownSecs stored above in this same call. While the cool-down runs or the day's
    // fights are used up, the challenge buttons are dimmed and cannot be clicked.
    const bool canFight = !dayFull && cooldownSecs <= 0;
    // Eleven rows of 22 dp from y 141 end at 383, just inside the table's frame, which ends at
    // 384.
    for (std::size_t j = 0; j < opponents.size() && j < 11; ++j) {
        const json& r = opponents[j];
        const float y = 141.0f + 22.0f * static_cast<float>(j);
        const bool self = jsonNumOr(r, "cid", 0) == ownCid;
        if (self)
            out += boxDiv(303, y, 374, 21, "rk you");
        else if (j % 2 == 0)
            out += arenaRowBox(303, y, 374, 21);
        const double rank = jsonNumOr(r, "rank", 0);
        out += label(302, y, 40, 22, 10, "#ffd27a", fmtNumber(rank + 1), "center", true);
        out += label(346, y, 116, 22, 10, "#f4ead2", nameOr(r, "tName"), "left");
        out += label(466, y, 116, 22, 10, "#f4ead2", nameOr(r, "name"), "left");
        const double total = jsonNumOr(r, "total", 0);
        // The rate is rounded up: 1 win in 3 fights shows 34%. The test of the total avoids a
        // division by zero, and such a row shows a plain 0.
        const double rate = total > 0 ? std::ceil(jsonNumOr(r, "win", 0) * 100 / total) : 0;
        out += label(582, y, 46, 22, 10, "#8fe38f", total > 0 ? fmtNumber(rate) + "%" : std::string("0"), "center");
        // The player's own row has no button. The other rows put the cid and the rank counted from
        // 0 into the id, which the "fight" action splits at the colon.
        if (!self)
            out += arenaButton(630, y + 1, 46, 20, "Desafio", "fight", 8.5f, canFight,
                               fmtNumber(jsonNumOr(r, "cid", 0)) + ":" + fmtNumber(rank));
    }
    if (!registered)
        out += label(302, 219, 376, 20, 11, "#f4ead2", "Inscreva-se primeiro (botão Registro).", "center");
    return out;
}

}  // namespace qz
