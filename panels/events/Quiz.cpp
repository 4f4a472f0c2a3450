// The quick quiz: a question the service asks every player at once, shown
// in a small popup of its own ("quiz.rml") with up to three options, a
// shrinking time bar and the seconds left. One answer per quiz goes
// straight to the network thread; the verdict arrives as a push that marks
// the right option (and a wrong pick) before the popup closes. A lost answer
// or verdict is covered by the timer, which ends the quiz by itself.
#include <SDL.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/events/EventsState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

constexpr int kQuizOptions = 3;
constexpr double kQuizMinSeconds = 5.0;
constexpr double kQuizDefaultSeconds = 60.0;
constexpr double kQuizLowSeconds = 10.0;
constexpr int kSystemChannel = 7;

std::string optionId(int i) { return "o" + std::to_string(i); }

// The option index of a click's id: a plain decimal number, else -1.
int pickIndex(const std::string& id) {
    int value = -1;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (error != std::errc() || end != id.data() + id.size()) return -1;
    return value;
}

void quizPick(Game& game, const std::string& act, const std::string& id) {
    EventsState& s = *game.eventsState;
    if (act != "pick" || s.quizId.empty() || s.quizChoice >= 0 || s.quizResolved) return;
    const int index = pickIndex(id);
    if (index < 0 || index >= s.quizOptionCount) return;
    s.quizChoice = index;
    for (int i = 0; i < kQuizOptions; ++i) setClassById(s.quizDoc, optionId(i), "off", i != index);
    setTextById(s.quizDoc, "res", "Conferindo...");
    postRpc(game, "vuzaraQuizAnswer", nlohmann::json::array({{{"id", s.quizId}, {"choice", index}}}));
}

}  // namespace

void Game::vuzaraQuiz(const json& quiz) {
    EventsState& s = *eventsState;
    const std::string id = jsonStringOrEmpty(quiz, "id");
    const json* options = jsonFind(quiz, "options");
    if (id.empty() || !options || !options->is_array()) {
        SDL_Log("quiz: pergunta sem id ou sem lista de opcoes ignorada");
        return;
    }
    if (!s.quizDoc) {
        if (!ui) return;
        s.quizDoc = ui->loadDocument("quiz.rml");
        if (!s.quizDoc) return;
        bindActions(s.quizDoc, "opts", [this](const std::string& act, const std::string& clicked) {
            quizPick(*this, act, clicked);
        });
    }
    s.quizId = id;
    s.quizChoice = -1;
    s.quizResolved = false;
    s.quizCloseAt = 0.0;
    s.quizOptionCount = 0;
    const json* timeout = jsonFind(quiz, "timeout");
    const double seconds =
        timeout && timeout->is_number() ? jsonAsDouble(*timeout, kQuizDefaultSeconds) : kQuizDefaultSeconds;
    // NaN fails the comparison and so falls to the minimum too.
    s.quizDuration = seconds >= kQuizMinSeconds ? seconds : kQuizMinSeconds;
    s.quizDeadline = gameTime + s.quizDuration;
    setTextById(s.quizDoc, "q", jsonStringOrEmpty(quiz, "question"));
    const std::string prize = jsonStringOrEmpty(quiz, "prize");
    setTextById(s.quizDoc, "prize", prize.empty() ? std::string() : "Prêmio: " + prize);
    setTextById(s.quizDoc, "res", "");
    for (int i = 0; i < kQuizOptions; ++i) {
        const std::string oid = optionId(i);
        const bool shown = static_cast<std::size_t>(i) < options->size() && (*options)[i].is_string();
        setTextById(s.quizDoc, oid, shown ? jsonAsString((*options)[i]) : std::string());
        setPropertyById(s.quizDoc, oid, "display", shown ? "block" : "none");
        for (const char* cls : {"right", "wrong", "off"}) setClassById(s.quizDoc, oid, cls, false);
        if (shown) s.quizOptionCount = i + 1;
    }
    vuzaraQuizTick();
    s.quizDoc->Show();
    addChatLine(kSystemChannel, "",
                "Vuzara: pergunta rápida! Responda para ganhar " + (prize.empty() ? std::string("um prêmio") : prize) +
                    ".",
                0, 0);
}

void Game::vuzaraQuizResult(const json& result) {
    EventsState& s = *eventsState;
    if (!s.quizDoc || s.quizId.empty()) return;
    if (!result.is_object()) SDL_Log("quiz: resultado que nao e objeto; conta como erro sem resposta certa");
    const bool ok = jsonBool(result, "ok");
    const json* correctValue = jsonFind(result, "correct");
    const int correct = correctValue && correctValue->is_number() ? jsonAsInt(*correctValue, -1) : -1;
    s.quizResolved = true;
    for (int i = 0; i < kQuizOptions; ++i) {
        const std::string oid = optionId(i);
        setClassById(s.quizDoc, oid, "right", i == correct);
        setClassById(s.quizDoc, oid, "wrong", !ok && i == s.quizChoice && i != correct);
        setClassById(s.quizDoc, oid, "off", i != correct && i != s.quizChoice);
    }
    const std::string message = jsonStringOrEmpty(result, "message");
    setTextById(s.quizDoc, "res", message);
    setPropertyById(s.quizDoc, "res", "color", ok ? "#9fe08a" : "#f0c098");
    if (!message.empty()) addChatLine(kSystemChannel, "", "Vuzara: " + message, 0, 0);
    s.quizCloseAt = gameTime + (ok || correct >= 0 ? 2.5 : 1.8);
}

void Game::vuzaraQuizTick() {
    EventsState& s = *eventsState;
    if (!s.quizDoc || !s.quizDoc->IsVisible()) return;
    if (s.quizCloseAt > 0.0 && gameTime >= s.quizCloseAt) {
        s.quizDoc->Hide();
        s.quizId.clear();
        s.quizCloseAt = 0.0;
        return;
    }
    if (s.quizResolved) return;
    const double left = std::fmax(s.quizDeadline - gameTime, 0.0);
    if (left <= 0.0 && s.quizCloseAt <= 0.0) {
        setTextById(s.quizDoc, "res", "O tempo acabou. Fica para a próxima!");
        s.quizResolved = true;
        s.quizCloseAt = gameTime + 2.0;
    }
    const double duration = s.quizDuration > 1.0 ? s.quizDuration : 1.0;
    setPropertyById(s.quizDoc, "fill", "width", std::to_string(std::lround(left * 100.0 / duration)) + "%");
    setClassById(s.quizDoc, "fill", "low", left < kQuizLowSeconds);
    // A service timeout can be any number: the seconds are held to what a
    // long long takes before the conversion.
    setTextById(s.quizDoc, "secs", std::to_string(static_cast<long long>(std::ceil(std::fmin(left, 1e15)))) + "s");
}

}  // namespace qz
