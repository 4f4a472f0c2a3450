#pragma once
// What the events subsystem keeps between frames: the quick quiz popup.
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct EventsState {
    // The quiz popup ("quiz.rml"), loaded by the first quiz and kept for the run.
    Rml::ElementDocument* quizDoc = nullptr;
    std::string quizId;          // the quiz on screen; empty: none, and a late result is dropped
    double quizDeadline = 0.0;   // game-clock second at which the time runs out
    double quizDuration = 60.0;  // seconds of the current quiz, at least 5
    double quizCloseAt = 0.0;    // game-clock second at which the popup hides; 0: not scheduled
    int quizChoice = -1;         // the option the player picked; -1: none yet
    int quizOptionCount = 0;     // one past the last option shown
    bool quizResolved = false;   // decided (result or time up): the timer stops, clicks are refused
};

}  // namespace qz
