// The competition panel: the event state the service reports, merged score
// pushes, local countdowns between replies, the registration behind a
// confirmation and the markup of each phase.
#include "panels/bosses/Competition.h"

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

#include <cmath>
#include <cstdio>

namespace qz {

using json = nlohmann::json;

// The text opens with a full stop because markup() puts the schedule, level and world in front of
// it: "nível 50+, só no Mundo 7" is closed by this first character.
const char* const kCompeticaoRules =
    ".\nInscrição das 19:00 às 19:10: 30W de Prata (Papel de Prata não serve). Cada inscrito vai para o time com "
    "menos gente.\nEntre pelo Guardião da Academia, na Cidadela. Das 19:15 às 19:55 chega uma onda de invasores a "
    "cada 5 minutos.\nInvasor Azul: 1 ponto pessoal; Roxo: 2; Laranja: 4. A cada 10 Azuis chegam 10 Roxos; a cada "
    "10 Roxos, 10 Laranjas.\nÀs 20:00 o time com mais pontos vence. Resgate até as 21:00: 4 Papéis de Ouro por "
    "ponto pessoal se o seu time venceu, 2 se perdeu ou empatou.";

namespace {

// Shown by rpc when a call of this panel fails; the state received earlier stays on screen.
constexpr const char* kNoAnswer = "A Competição não respondeu. Tente de novo.";
constexpr const char* kBlue = "#6fb6ff";
constexpr const char* kRed = "#ff7a6a";
constexpr const char* kPale = "#c9d6ea";
// Far beyond any event's countdown, yet small enough that the ceiling and
// the day arithmetic stay exact in a long long.
constexpr double kLongestDuration = 1e12;

// Fixes the centring for the labels of this panel. Only the service message at the bottom asks for
// wrapping.
std::string competitionLabel(float x, float y, float w, float h, float size, const char* colour, const std::string& text,
                  bool bold, bool wrap = false) {
    return textDiv(x, y, w, h, size, colour, text, "center", bold, 1.0f, wrap, "");
}

// Only the JSON boolean true sets a flag of the event state.
bool flagOf(const json& data, const char* key) { return jsonBoolStrict(data, key); }
int intOf(const json& data, const char* key, int fallback) { return jsonIntField(data, key, fallback); }

}  // namespace

std::string fmtDuration(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // NaN too
    if (seconds > kLongestDuration) seconds = kLongestDuration;
    // Rounding up keeps a running countdown from showing 0:00 early: 0.2 s left reads "0:01". It
    // comes before the choice of format, so 3599.2 becomes 3600 and reads "1h00min", not "60:00".
    const long long s = static_cast<long long>(std::ceil(seconds));
    char buffer[32];
    // The smaller unit is cut, not rounded: 172799 s reads "1d 23h".
    if (s >= 86400)
        std::snprintf(buffer, sizeof buffer, "%lldd %lldh", s / 86400, (s % 86400) / 3600);
    else if (s < 3600)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", s / 60, s % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%lldh%02lldmin", s / 3600, (s % 3600) / 60);
    return buffer;
}

std::string competicaoButton(float x, float y, float w, float h, const std::string& text, const std::string& act,
                             bool enabled) {
    std::string out = std::string("<div class=\"") + (enabled ? "btn" : "btnoff") + "\" style=\"" +
                      boxStyle(x, y, w, h, 1.0f) + "\"></div>";
    out += competitionLabel(x, y, w, h, 12, enabled ? "#ffe9a6" : "#8a8a8a", text, true);
    // A disabled button gets no click area, so its action cannot be started from it.
    if (enabled) out += hitButton(x, y, w, h, act, "", 1.0f);
    return out;
}

Competicao::~Competicao() {
    message.clear();
    data = json();
}

// Without a game the clock reads 0.
double Competicao::now() const { return game ? game->gameTime : 0.0; }

// A state with 300 under the key, received at 1000, leaves 287.5 at 1012.5. Once the time has run
// out the result goes below zero, and a missing key counts as 0, so callers either test for a
// positive value or leave the clamping to fmtDuration.
double Competicao::remaining(const char* key) const { return jsonNumOr(data, key, 0.0) - (now() - receivedAt); }

// The payload travels as the single element of the argument list. State requests and registrations
// use the same method name, which is why rpc cannot tell their replies apart by method.
void Competicao::sendDongXuen(const json& payload) { sendRpc(kCompeticaoMethod, json::array({payload})); }

void Competicao::requestState() {
    sendDongXuen({{"act", "state"}});
    // The poll in render counts from here, so a request caused by opening or by an event also puts
    // off the next poll.
    lastRequestAt = now();
}

void Competicao::setMessage(const std::string& text) {
    // An empty text neither erases the message on screen nor extends its time.
    if (text.empty()) return;
    message = text;
    messageUntil = now() + kCompeticaoMessageSeconds;
    dirty = true;
}

void Competicao::opened() {
    // The state of an earlier visit remains in place and is drawn until the answer arrives.
    requestState();
    dirty = true;
}

void Competicao::action(const std::string& act, const std::string&) {
    if (act == "close") {
        open = false;
    } else if (act == "apply") {
        confirmBox(
            "Torneio de Dong-Xuen", "Participar do Torneio de Dong-Xuen custa 30W em prata. Confirmar?", "Sim",
            [this](bool yes) {
                if (!yes) return;
                // The repeat rule would drop the registration behind this
                // panel's own state request; it waits for that answer.
                registration.send(*this, json::array({json{{"act", "apply"}}}), false);
            },
            false, "Cancelar");
    }
}

void Competicao::rpc(const std::string& method, bool ok, const json& result) {
    if (method != kCompeticaoMethod) return;
    // A failure leaves the last state and its countdowns untouched and only shows a notice for six
    // seconds.
    if (!ok) {
        message = kNoAnswer;
        messageUntil = now() + kCompeticaoMessageSeconds;
        dirty = true;
    } else {
        const json& value = unwrapResult(result);
        // Only objects are ever adopted as the state. The event handler depends on this when it
        // writes single keys into it, since the JSON library throws on a keyed write to an array
        // or a number.
        if (value.is_object()) {
            // The phase marks a full state, which replaces the old one as a whole. A reply with
            // nothing but a message leaves the countdowns alone.
            if (value.contains("phase")) {
                data = value;
                // The receipt time must move together with the state, because remaining()
                // subtracts the age from every countdown.
                receivedAt = now();
            }
            // Read apart from the phase, so one reply can bring both a new state and a message.
            if (std::string text = jsonStr(value, "msg"); !text.empty()) {
                message = std::move(text);
                messageUntil = now() + kCompeticaoMessageSeconds;
            }
            dirty = true;
        }
    }
    // Reached after failures as well: the call has ended either way, and a registration held back
    // behind it can now go out.
    registration.settle(*this);
}

void Competicao::event(const std::string& name, const json& payload) {
    if (name != "onCompeticao") return;
    // The payload may be the bare object or an argument list whose first element is that object.
    const json& value = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (!value.is_object()) return;
    const std::string ev = jsonStr(value, "ev");
    if (ev == "score") {
        // A key missing from the push keeps its last value, so a push with only "azul" changes
        // just the blue score.
        for (const char* key : {"azul", "vermelho", "pnt", "nextWave", "double"})
            if (auto it = value.find(key); it != value.end()) data[key] = *it;
        receivedAt = now();
    } else if (ev == "msg") {
        setMessage(jsonStr(value, "text"));
    }
    // Runs for every event with an object payload, whatever its "ev": the merge above takes at
    // most five fields, and the full state comes with the reply.
    requestState();
    dirty = true;
}

void Competicao::render() {
    if (now() - lastRequestAt > kCompeticaoPollSeconds) requestState();
    // The countdowns are plain text in the markup, so the panel is rebuilt twice a second even
    // when nothing has arrived.
    if (now() - lastTickAt > kCompeticaoTickSeconds) {
        lastTickAt = now();
        dirty = true;
    }
    registration.settle(*this);  // also once an unanswered call's mark has lapsed
    if (dirty) {
        // Cleared even if rebuild finds no document; the next tick raises it again within about
        // half a second.
        dirty = false;
        rebuild();
    }
    // Runs every frame, not just after a rebuild, so that the thumb follows the player's
    // scrolling. It comes after the rebuild because that replaces the rail and the thumb.
    placeScrollThumb(document, "cq-rules", "cq-rail", "cq-thumb", thumb);
}

void Competicao::rebuild() {
    if (!document) return;
    // The half-second rebuild keeps the rules where the player scrolled them.
    setRmlKeepingScroll(document, "dyn", markup(), "cq-rules");
    // The new thumb element has not been placed yet, so the remembered place no longer holds.
    thumb = {};
}

std::string Competicao::markup() const {
    std::string out = competitionLabel(0, 8, 460, 22, 15, "#ffd45a", "Competição (Papel de Ouro)", true);
    out += competicaoButton(428, 6, 24, 20, "X", "close", true);
    out += "<div class=\"box\" style=\"" + boxStyle(10, 36, 440, 150, 1.0f) + "\"></div>";

    const std::string phase = jsonStr(data, "phase");
    // Before the first reply the phase is empty; that and any unknown phase show the heading for
    // no competition, without scores.
    const bool active = phase == "reg" || phase == "run" || phase == "claim";
    std::string head, sub;
    if (phase == "reg") {
        head = "Inscrições abertas";
        sub = "Fecham em " + fmtDuration(remaining("regLeft")) + ". Invasores a partir das 19:15.";
    } else if (phase == "run") {
        head = "Em andamento";
        sub = "Termina em " + fmtDuration(remaining("endIn")) + ".";
    } else if (phase == "claim") {
        head = "Resgate do Papel de Ouro";
        sub = "Aberto por mais " + fmtDuration(remaining("claimLeft")) + " com o Guardião da Academia.";
    } else {
        head = "Sem competição agora";
        // The test uses the value as received, so a countdown that has run out stays at "0:00"
        // until a new state arrives.
        sub = jsonNumOr(data, "nextIn", 0.0) > 0
                  ? "Próxima em " + fmtDuration(remaining("nextIn")) + " (segunda, 19:00)."
                  : std::string("Toda segunda, das 19:00 às 20:00.");
    }
    out += competitionLabel(20, 42, 420, 22, 13, "#ffe28a", head, true);
    out += competitionLabel(20, 64, 420, 18, 11, kPale, sub, false);

    if (active) {
        out += competitionLabel(30, 92, 190, 24, 14, kBlue, "Azul: " + std::to_string(intOf(data, "azul", 0)), true);
        out += competitionLabel(240, 92, 190, 24, 14, kRed, "Vermelho: " + std::to_string(intOf(data, "vermelho", 0)), true);
        if (flagOf(data, "joined")) {
            // Any team other than "azul" is shown as red.
            const bool blue = jsonStr(data, "team") == "azul";
            out += competitionLabel(20, 120, 420, 18, 11.5f, blue ? kBlue : kRed,
                         std::string("Seu time: ") + (blue ? "Time Azul" : "Time Vermelho") +
                             "   ·   Pontos pessoais: " + std::to_string(intOf(data, "pnt", 0)),
                         true);
            std::string line;
            // One line has room for one status, chosen in this order: the result while claiming,
            // then having left the field, then the next wave.
            if (phase == "claim") {
                const std::string winner = jsonStr(data, "winner");
                // An empty or missing winner means a draw.
                line = winner.empty() ? "Empate." : winner == "azul" ? "Time Azul venceu." : "Time Vermelho venceu.";
                const int gold = intOf(data, "gold", 0);
                // Tested before the amount, so a reward already taken is not offered again even if
                // "gold" is still above zero.
                if (flagOf(data, "claimed"))
                    line += " Recompensa já resgatada.";
                else if (gold >= 1)
                    line += " Resgate: " + fmtThousands(gold) + " Papéis de Ouro.";
                else
                    line += " Sem pontos, sem recompensa.";
            } else if (flagOf(data, "left")) {
                line = "Você saiu do campo: não pode mais entrar nesta segunda.";
            } else {
                const double wave = remaining("nextWave");
                // A missing "nextWave" and one that has run out read the same: no more waves.
                line = wave > 0 ? "Próxima onda de invasão: " + fmtDuration(wave) : std::string("Sem novas ondas.");
                if (const double twice = remaining("double"); twice > 0)
                    line += "   ·   Pontos em Dobro: " + fmtDuration(twice);
            }
            out += competitionLabel(20, 142, 420, 18, 11, kPale, line, false);
        } else if (phase == "reg") {
            out += competicaoButton(160, 128, 140, 30, "Inscrever-se", "apply", true);
        } else {
            out += competitionLabel(20, 130, 420, 18, 11, "#ff9a7a", "Você não se inscreveu nesta segunda.", false);
        }
    }

    // Fallback 7 applies when the state names no world, while a world below 1 removes the clause
    // altogether.
    const int world = intOf(data, "world", 7);
    const std::string rules = "Toda segunda, das 19:00 às 20:00 (horário de Brasília), nível " +
                              std::to_string(intOf(data, "level", 50)) + "+" +
                              (world >= 1 ? ", só no Mundo " + std::to_string(world) : std::string()) +
                              kCompeticaoRules;
    out += "<div class=\"scr\" id=\"cq-rules\" style=\"" + boxStyle(10, 194, 440, 128, 1.0f) +
           "\"><div class=\"inf\">" + nlToHtmlBr(rules) + "</div></div>";
    // The runtime draws no scroll bars: the rail and its thumb are ours,
    // placed over the box's right edge and moved in render.
    out += "<div class=\"rail\" id=\"cq-rail\" style=\"" + boxStyle(441, 198, 5, 120, 1.0f) +
           "\"><div class=\"thumb\" id=\"cq-thumb\"></div></div>";

    // The expiry is checked only while building markup, so a message may outlast its six seconds
    // by up to about one tick. Its box starts at 328, below the rules box that ends at 322.
    if (messageUntil > now() && !message.empty()) {
        out += "<div class=\"box\" style=\"" + boxStyle(10, 328, 440, 44, 1.0f) + "\"></div>";
        out += competitionLabel(16, 328, 428, 44, 11, "#fff3c4", message, false, true);
    }
    return out;
}

}  // namespace qz
