// tests/group_tests.py over a made-up program and source folder: which
// suites share a CTest test and which keep their own.
#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's listing: small suites whose files include no header of the
// tests (Plain, Other, the instantiated Param), small ones of a fixture
// (Fixture, Second) and of pictures (FramePixelTest; WindowPixelTest, whose
// three picture cases outweigh a whole chunk), one of nine fixture-free
// cases, one named as to stay alone, and one that starts the client.
const char* const kGroupedListing =
    "Plain.\n  One\n  Two\n"
    "Other.\n  A\n"
    "Fixture.\n  X\n"
    "Big.\n  C1\n  C2\n  C3\n  C4\n  C5\n  C6\n  C7\n  C8\n  C9\n"
    "FramePixelTest.\n  F1\n  F2\n"
    "Table/Param.\n  P/0  # GetParam() = 1\n"
    "Alone.\n  Y\n"
    "Client.\n  Z\n"
    "WindowPixelTest.\n  W1\n  W2\n  W3\n"
    "Second.\n  S1\n  S2\n  S3\n";

const char* const kPlainSource =
    "#include <gtest/gtest.h>\n#include \"util/Strings.h\"\n"
    "TEST(Plain, One) {}\nTEST(Plain, Two) {}\nTEST(Other, A) {}\n"
    "TEST(Big, C1) {}\n"
    "TEST_P(Param, P) {}\nTEST(Alone, Y) {}\nTEST(Client, Z) {}\n";
const char* const kFixtureSource =
    "#include \"support/FakeService.h\"\nTEST(Fixture, X) {}\nTEST_F(FramePixelTest, F1) {}\n"
    "TEST_F(WindowPixelTest, W1) {}\nTEST(Second, S1) {}\n";

struct Grouping {
    int chunk;  // the bound of a chunk, in fixture cases
    int part;   // cases at most of a part of a larger suite
    std::vector<std::pair<std::string, std::string>> tests;  // CTest name, gtest filter
    std::string smallParts = "";  // suites run in parts of at most smallPart cases, never shared
    int smallPart = 0;
};

class GroupTests : public ::testing::TestWithParam<Grouping> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("qz-group-tests-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        std::ofstream(root_ / "program") << "#!/bin/sh\ncat <<'EOF'\n" << kGroupedListing << "EOF\n";
        fs::permissions(root_ / "program", fs::perms::owner_all);
        std::ofstream(root_ / "src" / "plain_test.cpp") << kPlainSource;
        std::ofstream(root_ / "src" / "fixture_test.cpp") << kFixtureSource;
        std::ofstream(root_ / "env.txt") << "A=1";
    }
    void TearDown() override { fs::remove_all(root_); }

    // [(name, filter)] of the written CTest file.
    std::vector<std::pair<std::string, std::string>> group(int chunk, int part, const std::string& smallParts = "",
                                                           int smallPart = 0) {
        std::string options = std::to_string(chunk) + " " + std::to_string(part) + " --sources '" +
                              (root_ / "src").string() + "' Alone";
        if (!smallParts.empty()) options += " --small-parts '" + smallParts + "' " + std::to_string(smallPart);
        const std::string written = run("Client", options);
        const std::regex test(R"(add_test\(\[=\[(.*?)\]=\] \[=\[.*?\]=\] \[=\[--gtest_filter=(.*?)\]=\]\))");
        std::vector<std::pair<std::string, std::string>> tests;
        for (auto it = std::sregex_iterator(written.begin(), written.end(), test); it != std::sregex_iterator(); ++it)
            tests.emplace_back((*it)[1], (*it)[2]);
        return tests;
    }

    // The CTest file written for the suites `clients` (those that start the
    // client, one test a case) and the further options.
    std::string run(const std::string& clients, const std::string& options) {
        const fs::path script = fs::path(qz::test::sourceDir()) / "tests" / "group_tests.py";
        const fs::path out = root_ / "tests.cmake";
        const std::string command = "python3 '" + script.string() + "' '" + (root_ / "program").string() + "' '" +
                                    out.string() + "' '" + (root_ / "env.txt").string() + "' '" + clients + "' - " +
                                    options;
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
};

// A run of the client waits on it most of its time and takes three of
// CTest's slots; an in-process test, a chunk or a one-case test of a suite
// named busy, takes four.
TEST_F(GroupTests, ARunOfTheClientTakesFewerSlotsThanAnInProcessTest) {
    const std::string written = run("Client|Second", "16 16 --sources '" + (root_ / "src").string() +
                                                         "' Alone --busy-singles Second");
    const std::regex slots(R"(set_tests_properties\(\[=\[(.*?)\]=\] PROPERTIES .* PROCESSORS (\d+)\))");
    std::map<std::string, std::string> byTest;
    for (auto it = std::sregex_iterator(written.begin(), written.end(), slots); it != std::sregex_iterator(); ++it)
        byTest[(*it)[1]] = (*it)[2];
    const std::map<std::string, std::string> expected = {
        {"Client.Z", "3"},
        {"Second.S1", "4"},
        {"Second.S2", "4"},
        {"Second.S3", "4"},
        {"Alone.*", "4"},
        {"WindowPixelTest.*", "4"},
        {"Table/Param.*", "4"},
        {"Plain.*:Other.*:Fixture.*:Big.*:FramePixelTest.*", "4"}};
    EXPECT_EQ(byTest, expected) << written;
}

// A fixture-free case counts a quarter of a fixture case towards a chunk's
// bound (its size in fixture cases), a picture case six. A suite goes into
// the first chunk with room for it, whatever its number of cases; one too
// large for any keeps tests of its own, in even parts of at most `part`
// cases, and no more of them than its estimate fills chunks.
TEST_P(GroupTests, SuitesShareATestWithinAChunksEstimatedCost) {
    EXPECT_EQ(group(GetParam().chunk, GetParam().part, GetParam().smallParts, GetParam().smallPart), GetParam().tests);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, GroupTests,
    ::testing::Values(
        // Big's nine fixture-free cases weigh little: it shares.
        Grouping{16, 16,
                 {{"Alone.*", "Alone.*"},
                  {"Client.Z", "Client.Z"},
                  {"WindowPixelTest.*", "WindowPixelTest.*"},
                  {"Plain.*:Other.*:Fixture.*:Big.*:FramePixelTest.*", "Plain.*:Other.*:Fixture.*:Big.*:FramePixelTest.*"},
                  {"Table/Param.*:Second.*", "Table/Param.*:Second.*"}}},
        // Table/Param fills the room Big left in the first chunk.
        Grouping{3, 3,
                 {{"FramePixelTest.*", "FramePixelTest.*"},
                  {"Alone.*", "Alone.*"},
                  {"Client.Z", "Client.Z"},
                  {"WindowPixelTest.*", "WindowPixelTest.*"},
                  {"Plain.*:Other.*:Fixture.*:Table/Param.*", "Plain.*:Other.*:Fixture.*:Table/Param.*"},
                  {"Big.*", "Big.*"},
                  {"Second.*", "Second.*"}}},
        // Big's nine cases fill three chunks of four units, not five parts
        // of two; the three picture and fixture cases split two and one.
        Grouping{1, 2,
                 {{"Big.*[1]", "Big.C1:Big.C2:Big.C3"},
                  {"Big.*[2]", "Big.C4:Big.C5:Big.C6"},
                  {"Big.*[3]", "Big.C7:Big.C8:Big.C9"},
                  {"FramePixelTest.*", "FramePixelTest.*"},
                  {"Alone.*", "Alone.*"},
                  {"Client.Z", "Client.Z"},
                  {"WindowPixelTest.*[1]", "WindowPixelTest.W1"},
                  {"WindowPixelTest.*[2]", "WindowPixelTest.W2:WindowPixelTest.W3"},
                  {"Second.*[1]", "Second.S1"},
                  {"Second.*[2]", "Second.S2:Second.S3"},
                  {"Plain.*:Other.*:Table/Param.*", "Plain.*:Other.*:Table/Param.*"},
                  {"Fixture.*", "Fixture.*"}}},
        // Second, named for small parts, leaves the chunk it fits in and
        // runs in parts of at most two cases; the instantiated Param is
        // named without its prefix and keeps one test, its one case.
        Grouping{16,
                 16,
                 {{"Table/Param.*", "Table/Param.*"},
                  {"Alone.*", "Alone.*"},
                  {"Client.Z", "Client.Z"},
                  {"WindowPixelTest.*", "WindowPixelTest.*"},
                  {"Second.*[1]", "Second.S1"},
                  {"Second.*[2]", "Second.S2:Second.S3"},
                  {"Plain.*:Other.*:Fixture.*:Big.*:FramePixelTest.*", "Plain.*:Other.*:Fixture.*:Big.*:FramePixelTest.*"}},
                 "Second|Param",
                 2}),
    [](const ::testing::TestParamInfo<Grouping>& info) {
        return "Chunk" + std::to_string(info.param.chunk) + "Part" + std::to_string(info.param.part) +
               (info.param.smallParts.empty() ? "" : "SmallParts" + std::to_string(info.param.smallPart));
    });

}  // namespace
