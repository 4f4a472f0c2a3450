// scripts/failed-tests over made-up logs of a CTest run: a CTest test may
// run a chunk of cases under their filter, and the report names the cases
// that failed in it, not only the chunk.
#include "tests/scripts/ScriptRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One made-up CTest failure and the lines its report must hold. The label becomes part of the
// gtest name, so it has to be unique and made of letters, digits or underscores.
struct FailedRun {
    const char* label;
    const char* name;    // the CTest test
    const char* output;  // what it printed
    // Lines the report must hold.
    std::vector<std::string> expected;
};

// Builds the part of a CTest build folder that the script reads, runs the script on it and hands
// back the report.
class FailedTests : public ::testing::TestWithParam<FailedRun> {
protected:
    void SetUp() override {
        // Only the process id tells the folders apart, so cases run in one process use the same
        // path in turn, and each starts by emptying it.
        root_ = fs::temp_directory_path() / ("qz-failed-tests-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Testing" / "Temporary");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The test number 7 ties the two logs together and comes back as "#7" in the expected lines.
    // Each output ends in a newline, so that the end marker starts a line of its own.
    std::string report(const FailedRun& run) {
        const fs::path temporary = root_ / "Testing" / "Temporary";
        std::ofstream(temporary / "LastTestsFailed.log") << "7:" << run.name << "\n";
        std::ofstream(temporary / "LastTest.log")
            << "Start testing\n----------------------------------------------------------\n"
            << "7/9 Testing: " << run.name << "\n7/9 Test: " << run.name << "\nCommand: \"prog\"\n"
            << "Output:\n----------------------------------------------------------\n"
            << run.output << "<end of output>\nTest time =   1.00 sec\n";
        // SetUp() makes no none.log, so the report has to come from the two logs alone, without a
        // console log.
        const qz::test::ScriptResult r = qz::test::runScript(
            "failed-tests", "--build-dir '" + root_.string() + "' --console '" + (root_ / "none.log").string() + "'");
        // A failed test in the logs is what the script reports, not a failure of the script, hence
        // status 0.
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }

    fs::path root_;
};

TEST_P(FailedTests, TheReportNamesTheCasesThatFailed) {
    const std::string out = report(GetParam());
    // The newlines on both sides demand a whole line: "==== failed: B.Two" is not satisfied by
    // "==== failed: B.Two (did not finish)".
    for (const std::string& line : GetParam().expected)
        EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << "no line \"" << line << "\" in:\n" << out;
}

// gtest prints a failed case when it ends and again in its summary, yet the report names it once,
// without the "where GetParam() = 4" part. B.Two in the third run has a RUN line but no ending,
// which makes it the unfinished one. With no case lines at all, the last run falls back to the
// CTest name, A.*:B.*.
INSTANTIATE_TEST_SUITE_P(
    Runs, FailedTests,
    ::testing::Values(
        FailedRun{"CaseOfAChunk", "A.*:B.*",
                  "[ RUN      ] A.One\n[       OK ] A.One (5 ms)\n[ RUN      ] B.Two\n"
                  "tests/b.cpp:9: Failure\nValue of: x\n[  FAILED  ] B.Two (3 ms)\n"
                  "[ RUN      ] B.Three\n[       OK ] B.Three (1 ms)\n"
                  "[==========] 3 tests from 2 test suites ran. (9 ms total)\n[  PASSED  ] 2 tests.\n"
                  "[  FAILED  ] 1 test, listed below:\n[  FAILED  ] B.Two\n\n 1 FAILED TEST\n",
                  {"---- #7 A.*:B.*: failed", "  failed cases: B.Two", "==== failed: B.Two"}},
        FailedRun{"ParameterisedCases", "Sizes/P.*:C.*",
                  "[ RUN      ] Sizes/P.Fits/0\n[  FAILED  ] Sizes/P.Fits/0, where GetParam() = 4 (2 ms)\n"
                  "[ RUN      ] C.Ok\n[       OK ] C.Ok (1 ms)\n[ RUN      ] C.Bad\n[  FAILED  ] C.Bad (1 ms)\n"
                  "[  FAILED  ] 2 tests, listed below:\n[  FAILED  ] Sizes/P.Fits/0, where GetParam() = 4\n"
                  "[  FAILED  ] C.Bad\n",
                  {"  failed cases: Sizes/P.Fits/0, C.Bad", "==== failed: Sizes/P.Fits/0, C.Bad"}},
        FailedRun{"ACaseThatNeverEnded", "A.*:B.*",
                  "[ RUN      ] A.One\n[       OK ] A.One (5 ms)\n[ RUN      ] B.Two\n"
                  "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\n",
                  {"  failed cases: B.Two (did not finish)", "==== failed: B.Two (did not finish)"}},
        FailedRun{"ATestOfOneCase", "Client.Z",
                  "[ RUN      ] Client.Z\n[  FAILED  ] Client.Z (9 ms)\n"
                  "[  FAILED  ] 1 test, listed below:\n[  FAILED  ] Client.Z\n",
                  {"---- #7 Client.Z: failed", "==== failed: Client.Z"}},
        FailedRun{"NoCasesInTheOutput", "A.*:B.*", "Segmentation fault\n",
                  {"---- #7 A.*:B.*: failed", "==== failed: A.*:B.*"}}),
    [](const ::testing::TestParamInfo<FailedRun>& info) { return std::string(info.param.label); });

}  // namespace
