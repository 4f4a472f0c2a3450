// The quiz contest's view: the header, the question with its options (or the
// registration or idle screen), the live top ten, the helps, the player's
// score, the withdraw button and the notice line, rebuilt whole each time.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Concurso.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Shown by the registration and idle screens alike. It is display text only: nothing is computed
// from its numbers, so the 5 and 15 seconds here have to be kept in step with kReadSeconds and
// kWriteSeconds by hand.
const char* const kRules =
    "Concurso de Perguntas (nível 10+): terça, quinta e sábado às 20:00 (horário de Brasília).\n"
    "Inscrição das 20:05 às 20:07. São 30 perguntas: 5 segundos de leitura e 15 para responder.\n"
    "Acerto vale 11 menos os segundos que você levou (1º segundo = 10 pontos). Erro não tira pontos.\n"
    "Ajudas, 3 usos cada: Sharingan copia a resposta de um jogador do top 10 que já respondeu; Lupa tira uma "
    "errada; Estrela da Sorte dobra os pontos da pergunta se você acertar.\n"
    "No fim, quem fez pontos ganha EXP = 0,1 × EXP base do nível × pontos. O primeiro acerto do dia dá 1 Pacote "
    "de participação.";

std::string concursoLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  const char* align, bool bold, bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, align, bold, 1.0f, wrap, "");
}

std::string concursoDiv(const char* cls, float x, float y, float w, float h) {
    return std::string("<div class=\"") + cls + "\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"></div>";
}

// A scrolling text area holding already-safe markup.
std::string scrollText(float x, float y, float w, float h, const std::string& markup) {
    return "<div class=\"scr\" style=\"" + boxStyle(x, y, w, h, 1.0f) + "\"><div class=\"inf\">" + markup +
           "</div></div>";
}

std::string whole(const json& obj, const char* key, std::int64_t fallback = 0) {
    return std::to_string(jsonInt64(obj, key, fallback));
}

}  // namespace

// Rounding up keeps the last second visible: 0.2 s left still reads "0:01", and "0:00" appears
// only once the time is over. For example, 75.3 becomes 76 and prints "1:16", while 3599.2 becomes
// 3600 and already prints "1h00min".
std::string Concurso::countdownText(double seconds) {
    const double up = std::isfinite(seconds) ? std::ceil(seconds) : 0.0;
    // The upper bound is applied before the cast, because converting a double too large for the
    // integer is undefined. It also limits the number of digits, so the text fits the buffer.
    const long long s = up <= 0.0 ? 0 : up > 1e12 ? 1000000000000LL : static_cast<long long>(up);
    char buf[48];
    if (s < 3600) std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%lldh%02lldmin", s / 3600, (s % 3600) / 60);
    return buf;
}

// Builds a button from separate layers: the coloured box, the label, then the clickable area. A
// disabled button ignores cls, turns grey and gets no clickable area, so the enabled flag is what
// keeps its action from being sent from here.
std::string Concurso::actionButton(float x, float y, float w, float h, const std::string& text, const char* act,
                                   const std::string& id, bool enabled, const char* cls, float fontSize,
                                   bool twoLines) const {
    std::string out = concursoDiv(enabled ? cls : "btnoff", x, y, w, h);
    // Two lines share the height of the button, so the label stays readable
    // where one line would be cut.
    const float lineY = twoLines ? y + (h - 2.5f * fontSize) / 2 : y;
    // With two lines the text block is taken as 2.5 font sizes high and centred. A help button
    // with y 346, h 28 and font 11 gives 27.5, so the label starts at 346.25 and keeps the
    // remaining 27.75 of height.
    out += concursoLabel(x, lineY, w, twoLines ? h - (lineY - y) : h, fontSize, enabled ? "#ffe9a6" : "#8a8a8a", text,
                 "center", true, twoLines);
    if (enabled) out += hitButton(x, y, w, h, act, id, 1.0f);
    return out;
}

// Draws whatever stage is set and never moves it on. A stage other than "read" or "write" is shown
// as the result, without a countdown.
std::string Concurso::questionScreen(double now) const {
    // A stageEnd of 0 means that no deadline is known and reads as no time left. Once the deadline
    // has passed the difference is negative, which countdownText prints as "0:00" until the stage
    // changes.
    const double left = stageEnd > 0.0 ? stageEnd - now : 0.0;
    const std::int64_t n = jsonInt64(question, "n", 0);
    const std::int64_t total = jsonInt64(question, "total", 30);
    std::string status = "Resultado";
    const char* colour = "#ffffff";
    if (stage == "read") {
        status = "Leitura: " + countdownText(left);
    } else if (stage == "write") {
        status = "Responda: " + countdownText(left);
        // White above 8 s, green from 8 s down, red from 3 s down. The limits test the unrounded
        // time: at 8.4 s the text says "0:09" in white, at 8.0 s it says "0:08" in green.
        colour = left <= 3.0 ? "#ff6a5a" : left <= 8.0 ? "#7dff8a" : "#ffffff";
    }
    std::string out = concursoLabel(20, 42, 200, 18, 11.5f, colour, status, "left", true);
    // Counts the questions after the current one: number 12 of 30 leaves 18. A total at or below n
    // gives 0 instead of a negative count.
    const std::int64_t remaining = total > n ? total - n : 0;
    out += concursoLabel(200, 42, 160, 18, 11, "#c9d6ea", "Perguntas restantes: " + std::to_string(remaining), "right",
                 false);
    out += scrollText(20, 64, 340, 86, nlToHtmlBr(std::to_string(n) + ". " + jsonStr(question, "text")));
    if (const json* opts = jsonFind(question, "opts"); opts && opts->is_array()) {
        float y = 156;
        for (const json& o : *opts) {
            const std::string key = jsonStr(o, "key");
            // The test for an empty answer keeps an option with an empty key from being marked as
            // chosen before the player has answered.
            const bool mine = !answer.empty() && answer == key;
            // The right key counts only in the result stage, so a value already held in it is not
            // revealed while players can still answer.
            const bool correct = stage == "result" && key == right;
            const bool off = jsonBool(o, "off", false);
            // The order sets which mark wins: a removed option stays grey whatever else holds, and
            // the right option shows as right even if the player chose it. A wrong choice
            // therefore keeps the selected look in the result stage.
            out += concursoDiv(off ? "btnoff" : correct ? "btnok" : mine ? "btnsel" : "btn", 20, y, 340, 32);
            out += concursoLabel(28, y, 326, 32, 11, off ? "#777777" : "#f6f1e0", jsonStr(o, "slot") + ". " + jsonStr(o, "text"),
                         "left", mine || correct);
            // Options can be clicked only until an answer is set; the next rebuild then leaves
            // these areas out. The action carries the option's key, not the slot shown before its
            // text.
            if (stage == "write" && answer.empty() && !off && joined && !dropped)
                out += hitButton(20, y, 340, 32, "ans", key, 1.0f);
            // Rows are 32 high at a pitch of 38, so four options run from 156 to 302, just above
            // the message line at 306. A fifth would start at 308 and cover that line.
            y += 38;
        }
    }
    // The three messages share one place, so at most one is drawn. Not being registered comes
    // before having withdrawn, and the star's line shows only when neither applies.
    if (!joined)
        out += concursoLabel(20, 306, 340, 28, 11, "#ff9a7a", "Você não se inscreveu: não recebe as perguntas desta noite.",
                     "center", false, true);
    else if (dropped)
        out += concursoLabel(20, 306, 340, 28, 11, "#ff9a7a", "Você desistiu. Os pontos já feitos viram EXP no fim.",
                     "center", false, true);
    else if (star && stage != "result")
        out += concursoLabel(20, 306, 340, 28, 11, "#ffd45a", "Estrela da Sorte ativa: acerto vale o dobro.", "center",
                     true, true);
    return out;
}

// Serves both the "reg" and "warn" phases. In "warn" the button is drawn but disabled, as
// registration has not opened yet.
std::string Concurso::registrationScreen(double now) const {
    std::string out = concursoLabel(20, 60, 340, 22, 13, "#ffe28a",
                            phase == "reg" ? "Inscrições abertas" : "Inscrições abrem às 20:05", "center", true);
    out += concursoLabel(20, 86, 340, 20, 11.5f, "#c9d6ea", "Começa em " + countdownText(startAt - now), "center", false);
    if (joined)
        out += concursoLabel(20, 130, 340, 20, 12, "#7dff8a", "Inscrição concluída. Aguarde a próxima pergunta.", "center",
                     true);
    else
        out += actionButton(120, 130, 140, 30, "Inscrever-se", "apply", "", phase == "reg", "btn", 12);
    out += scrollText(20, 176, 340, 150, nlToHtmlBr(kRules));
    return out;
}

std::string Concurso::idleScreen(double now) const {
    std::string out = concursoLabel(20, 50, 340, 22, 13, "#ffe28a", "Sem concurso agora", "center", true);
    // The service gives nextIn as a span, so the game time since lastSync is taken off at each
    // rebuild. With nextIn 600, lastSync 100 and now 130, 570 s remain and "9:30" is shown. Zero
    // or less leaves the line out.
    const double nextIn = jsonDouble(data, "nextIn", 0.0);
    if (nextIn > 0.0)
        out += concursoLabel(20, 76, 340, 20, 11.5f, "#c9d6ea",
                     "Próximo concurso em " + countdownText(nextIn - (now - lastSync)), "center", false);
    out += scrollText(20, 106, 340, 220, nlToHtmlBr(kRules));
    return out;
}

// Drawn in each phase beside whichever screen fills the left box, so every button here has to
// check for itself whether it applies.
std::string Concurso::rankingAndHelps() const {
    std::string out = concursoDiv("box", 378, 36, 172, 300);
    out += concursoLabel(384, 40, 160, 18, 11.5f, "#ffe28a", "Top 10", "left", true);
    const std::int64_t own = game ? game->player.id : 0;
    if (top.is_array()) {
        float y = 62;
        for (const json& row : top) {
            const std::int64_t cid = jsonInt64(row, "cid", 0);
            const bool picked = cid == pickedCid;
            // The marker is added before the row's labels so that they lie over it.
            if (picked) out += concursoDiv("btnsel", 382, y - 1, 164, 24);
            out += concursoLabel(386, y, 18, 22, 11, "#c9d6ea", whole(row, "pos"), "left", false);
            out += concursoLabel(404, y, 100, 22, 11, jsonBool(row, "done", false) ? "#7dff8a" : "#f6f1e0",
                         ellipsizeText(jsonStr(row, "name"), 94, 11), "left", picked);
            out += concursoLabel(500, y, 42, 22, 11, "#ffe9a6", whole(row, "pnt"), "right", true);
            // The player's own row gets no clickable area, so players cannot pick themselves.
            if (cid != own) out += hitButton(382, y, 164, 22, "pick", std::to_string(cid), 1.0f);
            // Ten rows at this pitch end at 318, inside the box, which ends at 336.
            y += 26;
        }
    }
    const json& helps = jsonObjectAt(self, "helps");
    // Until the service reports a count, each help shows the 3 uses that the rules text promises.
    const std::int64_t shar = jsonInt64(helps, "sharingan", 3);
    const std::int64_t lupa = jsonInt64(helps, "lupa", 3);
    const std::int64_t estrela = jsonInt64(helps, "estrela", 3);
    // The condition shared by the three helps: they work only in the answering stage and before
    // the player answers. Each button adds its own check for remaining uses.
    const bool usable = phase == "run" && stage == "write" && answer.empty() && joined && !dropped;
    out += actionButton(10, 346, 108, 28, "Sharingan (" + std::to_string(shar) + ")", "shar", "", usable && shar > 0,
                        "btn", 11);
    out += actionButton(122, 346, 108, 28, "Lupa (" + std::to_string(lupa) + ")", "lupa", "", usable && lupa > 0,
                        "btn", 11);
    // While star is set the button stays off, so a second use cannot be spent on top of an active
    // one.
    out += actionButton(234, 346, 108, 28, "Estrela da Sorte (" + std::to_string(estrela) + ")", "estrela", "",
                        usable && estrela >= 1 && !star, "btn", 11, true);
    // The helps are narrower than three equal thirds of the left box, so the
    // score fits between them and the withdraw button without touching it.
    out += concursoLabel(350, 344, 116, 16, 11, "#c9d6ea", "Pontos: " + whole(self, "pnt"), "left", true);
    out += concursoLabel(350, 360, 116, 16, 11, "#c9d6ea", "Classificação: " + whole(self, "pos"), "left", true);
    // Unlike the helps, withdrawing is possible in any stage of a running contest, even after
    // answering.
    out += actionButton(470, 346, 80, 28, "Desistir", "drop", "", phase == "run" && joined && !dropped, "btn", 11);
    return out;
}

std::string Concurso::buildView() {
    // The clock is read once and handed down, so all countdowns and the notice in one rebuild
    // agree on the time.
    const double now = clock();
    std::string out = concursoLabel(0, 8, 560, 22, 15, "#ffd45a", "Concurso de Respostas", "center", true);
    out += actionButton(528, 6, 24, 20, "X", "close", "", true, "btn", 12);
    out += concursoDiv("box", 10, 36, 360, 300);
    // The question starts as null, so a running contest without a question object yet falls
    // through to the idle screen.
    if (phase == "run" && question.is_object()) out += questionScreen(now);
    else if (phase == "reg" || phase == "warn") out += registrationScreen(now);
    else out += idleScreen(now);
    out += rankingAndHelps();
    if (noticeUntil > now && !notice.empty()) {
        out += concursoDiv("box", 10, 384, 540, 46);
        // Two wrapped lines, centred in the box.
        out += concursoLabel(16, 393, 528, 28, 11, "#fff3c4", notice, "center", false, true);
    }
    return out;
}

}  // namespace qz
