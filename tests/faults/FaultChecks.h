#pragma once
// What every fault row asks of the program once its fault is over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/ClientRun.h"

namespace qz::test {

// The log says each of `lines` after byte `from` (waiting, since the log is
// written by the threads that saw the fault, and on a loaded machine the
// sanitized program may need many seconds to get through a chain of failing
// calls; the wait ends as soon as the line is there).
inline void expectLogged(ClientRun& run, std::size_t from, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_TRUE(run.waitUntil([&] { return run.log().find(line, from) != std::string::npos; }, 60))
            << "the log does not say \"" << line << "\"\n"
            << run.diagnosis();
}

inline void expectNotLogged(ClientRun& run, std::size_t from, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_EQ(run.log().find(line, from), std::string::npos) << "the log says \"" << line << "\"";
}

// No handler threw: the event loop and the network worker report what they
// caught as "excecao ignorada", and nothing here may get there.
inline void expectNoExceptions(const ClientRun& run) {
    EXPECT_EQ(run.errors().find("excecao ignorada"), std::string::npos) << run.diagnosis();
    EXPECT_EQ(run.log().find("excecao ignorada"), std::string::npos) << run.diagnosis();
}

// A window close is answered by the frame loop (it was still turning, not
// stuck on the network) and the program then ends by itself with exit code 0
// (nothing failed on the way out). How fast is not asked: a loaded machine
// running the sanitized program is slow, and a hung one never answers.
inline void expectQuitsOnSigterm(ClientRun& run) {
    const ClientRun::Exit end = run.stop();
    EXPECT_TRUE(end.exited) << "ended by signal " << end.signal << (end.seconds < 0 ? " before SIGTERM" : "") << "\n"
                            << run.diagnosis();
    EXPECT_EQ(end.code, 0) << run.diagnosis();
    EXPECT_GE(end.answered, 0.0) << "no end of the frame loop in the log";
}

}  // namespace qz::test
