// scripts/ci-budget over made-up console output of a CTest run with
// --repeat until-pass: every test that failed before it passed is named with
// its attempts, so that a race shows in every CI log, and "none" says that
// no test needed a second run.
#include "tests/scripts/ScriptRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct BudgetRun {
    const char* label;
    const char* console;  // CTest's console output
    std::vector<std::string> expected;  // lines the report must hold
    std::vector<std::string> absent;    // texts it must not hold
};

void PrintTo(const BudgetRun& run, std::ostream* os) { *os << run.label; }

class CiBudgetRetries : public ::testing::TestWithParam<BudgetRun> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("qz-ci-budget-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Testing" / "Temporary");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string report(const BudgetRun& run) {
        std::ofstream(root_ / "ctest-console.log") << run.console;
        const qz::test::ScriptResult r =
            qz::test::runScript("ci-budget", "--build-dir '" + root_.string() + "'");
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }

    fs::path root_;
};

TEST_P(CiBudgetRetries, TheReportNamesEveryTestThatNeededAnotherRun) {
    const std::string out = report(GetParam());
    for (const std::string& line : GetParam().expected)
        EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << "no line \"" << line << "\" in:\n" << out;
    for (const std::string& text : GetParam().absent)
        EXPECT_EQ(out.find(text), std::string::npos) << "\"" << text << "\" in:\n" << out;
}

// The lines as CTest 3.25 prints them at -j: a first attempt carries the
// "n/m" counter, a repeat does not, and other tests' lines come between.
INSTANTIATE_TEST_SUITE_P(
    Runs, CiBudgetRetries,
    ::testing::Values(
        BudgetRun{"NoneRetried",
                  "    Start 1: A.*:B.*\n    Start 2: E2E.Case\n"
                  "1/2 Test #1: A.*:B.* ..........   Passed    1.20 sec\n"
                  "2/2 Test #2: E2E.Case .........   Passed   11.02 sec\n\n100% tests passed, 0 tests failed out of 2\n",
                  {"tests that failed before they passed: none"},
                  {"failed every attempt"}},
        BudgetRun{"OnePassedTheSecondTime",
                  "    Start 1: Pets.Drag\n    Start 2: Sizes/P.*:C.*\n"
                  "1/2 Test #1: Pets.Drag ........***Failed   14.00 sec\n[  FAILED  ] Pets.Drag\n\n"
                  "    Start 1: Pets.Drag\n"
                  "1/2 Test #2: Sizes/P.*:C.* ....   Passed    3.10 sec\n"
                  "    Test #1: Pets.Drag ........   Passed   12.40 sec\n\n100% tests passed, 0 tests failed out of 2\n",
                  {"tests that failed before they passed: 1 (each a race to find)",
                   "  Pets.Drag  (1 failed, passed at attempt 2)"},
                  {"Sizes/P.*:C.*  (", "failed every attempt"}},
        BudgetRun{"TimeoutThenPassAndOneFailingTwice",
                  "1/3 Test #3: Map/Fault.Stall/Enter ....***Timeout 300.01 sec\n"
                  "    Start 3: Map/Fault.Stall/Enter\n"
                  "2/3 Test #4: Bad.Case .........***Failed    1.00 sec\n    Start 4: Bad.Case\n"
                  "    Test #4: Bad.Case .........***Failed    1.00 sec\n"
                  "3/3 Test #5: Good.Case ........   Passed    1.00 sec\n"
                  "    Test #3: Map/Fault.Stall/Enter ....   Passed   20.00 sec\n",
                  {"tests that failed before they passed: 1 (each a race to find)",
                   "  Map/Fault.Stall/Enter  (1 failed, passed at attempt 2)", "tests that failed every attempt: 1",
                   "  Bad.Case  (failed 2 of 2 attempts)"},
                  {"Good.Case  ("}},
        // A run repeated on purpose (--repeat until-fail) passes each time:
        // nothing to report.
        BudgetRun{"RepeatedPassesAreNoRetry",
                  "1/1 Test #1: E2E.Case ...   Passed   10.00 sec\n    Test #1: E2E.Case ...   Passed   10.00 sec\n"
                  "    Test #1: E2E.Case ...   Passed   10.00 sec\n",
                  {"tests that failed before they passed: none"},
                  {"E2E.Case  ("}}),
    [](const ::testing::TestParamInfo<BudgetRun>& info) { return std::string(info.param.label); });

}  // namespace
