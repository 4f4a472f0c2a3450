#pragma once
// What the events subsystem keeps between frames: the timed quiz.

namespace qz {

struct EventsState {
    double quizDeadline = 0.0;
    double quizTimeLimit = 0.0;
    int quizPick = -1;
    double quizResultCloseAt = 0.0;
};

}  // namespace qz
