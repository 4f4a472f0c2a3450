#pragma once
// What every fault row asks of the program once its fault is over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/ClientRun.h"

namespace qz::test {

// The log says each of `lines` after byte `from` (waiting a little, since the
// log is written by the threads that saw the fault).
inline void expectLogged(ClientRun& run, std::size_t from, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_TRUE(run.waitUntil([&] { return run.log().find(line, from) != std::string::npos; }, 10))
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

// A window close is answered within 2 s (the frame loop was still turning)
// and the program then ends with exit code 0 (nothing failed on the way out).
inline void expectQuitsOnSigterm(ClientRun& run) {
    const ClientRun::Exit end = run.stop();
    EXPECT_TRUE(end.exited) << "ended by signal " << end.signal << (end.seconds < 0 ? " before SIGTERM" : "") << "\n"
                            << run.diagnosis();
    EXPECT_EQ(end.code, 0) << run.diagnosis();
    EXPECT_GE(end.answered, 0.0) << "no end of the frame loop in the log";
    EXPECT_LE(end.answered, 2.0) << "SIGTERM was answered after " << end.answered << " s";
}

}  // namespace qz::test
