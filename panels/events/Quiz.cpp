// The timed quiz: its question push, its result and its per-frame tick.
#include "game/Game.h"
#include "panels/events/EventsState.h"

#include "game/GameHelpers.h"
#include "util/Json.h"

namespace qz {

void Game::vuzaraQuizTick() {}

void Game::vuzaraQuiz(const json& quiz) {
    eventsState->quizTimeLimit = quiz.is_object() ? jsonFloat(quiz, "timeLimit", 0.0f, kJsonDecimalText) : 0.0;
    eventsState->quizDeadline = gameTime + eventsState->quizTimeLimit;
}

void Game::vuzaraQuizResult(const json& result) { (void)result; }

}  // namespace qz
