// The timed quiz: its question push, its result and its per-frame tick.
#include "game/Game.h"
#include "panels/events/EventsState.h"

#include "game/GameHelpers.h"

namespace qz {

void Game::vuzaraQuizTick() {}

void Game::vuzaraQuiz(const json& quiz) {
    eventsState->quizTimeLimit = quiz.is_object() ? jsonFloatOr(quiz, "timeLimit", 0.0f) : 0.0;
    eventsState->quizDeadline = gameTime + eventsState->quizTimeLimit;
}

void Game::vuzaraQuizResult(const json& result) { (void)result; }

}  // namespace qz
