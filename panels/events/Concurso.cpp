// The quiz contest's state, calls and actions: the state replies applied key
// by key, the contest pushes (registration, questions, answers revealed, the
// end), the reading stage turned into the answering stage by the client, the
// notice line, and the state request every 30 s (20 s while running).
#include "panels/events/Concurso.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr const char* kConcursoMethod = "concursoPerguntas";
// Longer than any contest schedule: a service figure past it is held there
// before it lands on the game clock.
constexpr double kMaxSeconds = 30.0 * 24 * 3600;

// Seconds from the service: numbers only, held to [0, kMaxSeconds]; absent
// or anything else the fallback.
double secondsOf(const json& obj, const char* key, double fallback) {
    const double v = jsonDouble(obj, key, fallback);
    if (!std::isfinite(v)) return fallback;
    return v < 0.0 ? 0.0 : v > kMaxSeconds ? kMaxSeconds : v;
}

std::string wholeOf(const json& obj, const char* key) { return std::to_string(jsonInt64(obj, key, 0)); }

}  // namespace

Concurso::~Concurso() = default;

double Concurso::clock() const { return game ? game->gameTime : 0.0; }

void Concurso::sendAct(json args) {
    // Every request shares one call name: one asked for while another is
    // unanswered is dropped by the repeat rule rather than held, so that a
    // help is never spent, nor an answer given to a later question, on a
    // click the player made before the state they now see arrived.
    sendRpc(kConcursoMethod, json::array({std::move(args)}));
}

void Concurso::showNotice(const std::string& text) {
    if (text.empty()) return;
    notice = text;
    noticeUntil = clock() + kNoticeSeconds;
    dirty = true;
}

void Concurso::opened() {
    sendAct(json{{"act", "state"}});
    lastSync = clock();
    dirty = true;
}

void Concurso::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "apply") {
        confirmBox("Concurso de Perguntas", "Painel de inscrição do concurso. Deseja se inscrever?", "Sim",
                   [this](bool yes) {
                       if (yes) sendAct(json{{"act", "apply"}});
                   });
    } else if (act == "ans") {
        if (stage == "write" && answer.empty()) sendAct(json{{"act", "answer"}, {"key", id}});
        else if (stage == "read") showNotice("Ainda é o tempo de leitura.");
    } else if (act == "pick") {
        pickedCid = jsonAsId(json(id));
        dirty = true;
    } else if (act == "lupa" || act == "estrela") {
        sendAct(json{{"act", act}});
    } else if (act == "shar") {
        if (pickedCid > 0) sendAct(json{{"act", "sharingan"}, {"cid", pickedCid}});
        else showNotice("Escolha um jogador do top 10 na lista antes.");
    } else if (act == "drop") {
        confirmBox("Desistir",
                   "Você não receberá as próximas perguntas. Os pontos que já fez continuam valendo. Desistir?",
                   "Sim", [this](bool yes) {
                       if (yes) sendAct(json{{"act", "drop"}});
                   });
    }
}

void Concurso::rpc(const std::string& method, bool ok, const json& result) {
    if (method != kConcursoMethod) return;
    if (!ok) {
        showNotice("O concurso não respondeu. Tente de novo.");
    } else if (const json& reply = unwrapResult(result); reply.is_object()) {
        if (jsonBool(reply, "ok", true) && reply.contains("phase")) applyState(reply);
        showNotice(jsonStr(reply, "msg"));
    }
}

void Concurso::applyState(const json& reply) {
    data = reply;
    phase = jsonStr(reply, "phase");
    joined = jsonBool(reply, "joined", false);
    dropped = jsonBool(reply, "dropped", false);
    if (const json* t = jsonFind(reply, "top"); t && t->is_array()) top = *t;
    if (const json* s = jsonFind(reply, "self"); s && s->is_object()) {
        self = *s;
        answer = jsonStr(self, "ans");
        star = jsonBool(self, "star", false);
    }
    if (phase == "reg" || phase == "warn") startAt = clock() + secondsOf(reply, "startIn", 0.0);
    if (const json* q = jsonFind(reply, "q"); q && q->is_object()) question = *q;
    if (reply.contains("stage")) {
        stage = jsonStr(reply, "stage");
        stageEnd = clock() + secondsOf(reply, "left", 0.0);
        right = jsonStr(reply, "right");
    }
    dirty = true;
}

void Concurso::event(const std::string& name, const json& payload) {
    if (name != "onConcurso") return;
    const json& ev = payload.is_array() && !payload.empty() ? payload[0] : payload;
    if (!ev.is_object()) return;
    const std::string kind = jsonStr(ev, "ev");
    const double now = clock();
    if (kind == "reg") {
        phase = "reg";
        startAt = now + secondsOf(ev, "startIn", 0.0);
        showNotice("Inscrições abertas! Clique em Inscrever-se.");
    } else if (kind == "closed") {
        phase = "run";
        joined = jsonBool(ev, "joined", false);
        showNotice(joined ? "Inscrições encerradas. Boa sorte!" : "Inscrições encerradas para o concurso.");
    } else if (kind == "q") {
        phase = "run";
        // A question push without its question keeps nothing stale on screen.
        const json* q = jsonFind(ev, "q");
        question = q && q->is_object() ? *q : json();
        stage = "read";
        right.clear();
        answer.clear();
        star = false;
        stageEnd = now + secondsOf(ev, "read", kReadSeconds);
        if (const json* s = jsonFind(ev, "self"); s && s->is_object()) self = *s;
    } else if (kind == "rank") {
        stage = "result";
        right = jsonStr(ev, "right");
        stageEnd = 0.0;
        if (const json* t = jsonFind(ev, "top"); t && t->is_array()) top = *t;
        if (const json* s = jsonFind(ev, "self"); s && s->is_object()) self = *s;
        const std::int64_t res = jsonInt64(self, "res", 0);
        if (res < 0) showNotice("Você errou.");
        else if (res == 0) showNotice("Você não respondeu esta pergunta.");
        else showNotice("Você acertou! +" + wholeOf(self, "lastPts") + " pontos.");
    } else if (kind == "end") {
        phase = "idle";
        question = nullptr;
        stage.clear();
        if (const json* t = jsonFind(ev, "top"); t && t->is_array()) top = *t;
        const std::int64_t exp = jsonInt64(ev, "exp", 0);
        showNotice("Fim do concurso: " + wholeOf(ev, "pnt") + " pontos, " + wholeOf(ev, "pos") + "º lugar" +
                   (exp < 1 ? std::string(".") : ", +" + fmtThousands(static_cast<double>(exp)) + " de EXP."));
        sendAct(json{{"act", "state"}});
    }
    dirty = true;
}

void Concurso::render() {
    const double now = clock();
    if (now - lastSync > (phase == "run" ? kPollRunning : kPollIdle)) {
        lastSync = now;
        sendAct(json{{"act", "state"}});
    }
    if (stage == "read" && stageEnd > 0.0 && now >= stageEnd) {
        stage = "write";
        stageEnd = now + secondsOf(data, "write", kWriteSeconds);
        dirty = true;
    }
    if (now - lastTick > kTickSeconds) {
        lastTick = now;
        dirty = true;
    }
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", buildView());
}

}  // namespace qz
