// The launcher every CTest test runs under: the test's exit status or
// signal reaches CTest as it stands, and one whole line of its cost is added
// to the file, also when the file cannot be written or the program cannot be
// started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path launcher() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / "qz_cpu_launcher";
}

// The raw wait status of the launcher run with `args` after the file and the
// name; its standard error goes to `err`.
int launch(const fs::path& file, const std::string& name, const std::vector<std::string>& args,
           const fs::path& err) {
    std::vector<std::string> all = {launcher().string(), file.string(), name};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::vector<std::vector<std::string>> lines(const fs::path& file) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, '\t');) fields.push_back(f);
        out.push_back(fields);
    }
    return out;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CpuLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qz-cpu-launcher-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(fs::exists(launcher())) << launcher();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

struct Ending {
    const char* what;
    std::vector<std::string> command;
    bool signalled;
    int codeOrSignal;   // exit code, or the signal that ended the launcher
    int recorded;       // the status field of the line
};

TEST_F(CpuLauncher, PassesTheTestsEndingOnAndRecordsOneLineOfIt) {
    const Ending endings[] = {
        {"passes", {"/bin/sh", "-c", "exit 0"}, false, 0, 0},
        {"fails", {"/bin/sh", "-c", "exit 3"}, false, 3, 3},
        {"ended by a signal", {"/bin/sh", "-c", "kill -SEGV $$"}, true, SIGSEGV, 128 + SIGSEGV},
        {"killed", {"/bin/sh", "-c", "kill -KILL $$"}, true, SIGKILL, 128 + SIGKILL},
        {"cannot start", {"/nonexistent/program"}, false, 127, 127},
        // A grandchild the test waits for is part of its cost and its run.
        {"waits for its own child", {"/bin/sh", "-c", "/bin/sh -c 'exit 5'; exit $?"}, false, 5, 5},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        const fs::path file = dir_ / "cpu.tsv";
        fs::remove(file);
        // A CTest name keeps its brackets, slashes and spaces in the line.
        const std::string name = std::string("Suite/Case.*[2] ") + e.what;
        const int status = launch(file, name, e.command, dir_ / "err.txt");
        if (e.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), e.codeOrSignal);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), e.codeOrSignal);
        }
        const auto recorded = lines(file);
        ASSERT_EQ(recorded.size(), 1u) << slurp(file);
        ASSERT_EQ(recorded[0].size(), 4u) << slurp(file);
        char* end = nullptr;
        const double cpu = std::strtod(recorded[0][0].c_str(), &end);
        EXPECT_TRUE(*end == '\0' && cpu >= 0.0) << recorded[0][0];
        const double wall = std::strtod(recorded[0][1].c_str(), &end);
        EXPECT_TRUE(*end == '\0' && wall >= 0.0) << recorded[0][1];
        EXPECT_EQ(recorded[0][2], std::to_string(e.recorded));
        EXPECT_EQ(recorded[0][3], name);
    }
}

TEST_F(CpuLauncher, ASignalToEndTheTestReachesTheProgram) {
    // The program tells its end by its own exit code; the launcher outlives
    // the signal and records it.
    const fs::path file = dir_ / "cpu.tsv";
    const fs::path ready = dir_ / "ready";
    // It gives up by itself after about 20 s, so that a launcher that drops
    // the signal fails the test instead of leaving the loop behind.
    const std::string script = "trap 'exit 7' TERM; touch '" + ready.string() +
                               "'; i=0; while [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; exit 9";
    std::vector<std::string> all = {launcher().string(), file.string(), "term", "/bin/sh", "-c", script};
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    for (int i = 0; i < 400 && !fs::exists(ready); ++i) usleep(25000);
    ASSERT_TRUE(fs::exists(ready));
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 7);
    const auto recorded = lines(file);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0][2], "7");
}

TEST_F(CpuLauncher, AFileThatCannotBeWrittenChangesNothingButALineOnStandardError) {
    const fs::path file = dir_ / "no-such-folder" / "cpu.tsv";
    const int status = launch(file, "unwritable", {"/bin/sh", "-c", "exit 4"}, dir_ / "err.txt");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(slurp(dir_ / "err.txt").find("cannot add to"), std::string::npos) << slurp(dir_ / "err.txt");
}

TEST_F(CpuLauncher, TestsSideBySideAddWholeLines) {
    const fs::path file = dir_ / "cpu.tsv";
    std::vector<pid_t> pids;
    for (int i = 0; i < 12; ++i) {
        std::vector<std::string> all = {launcher().string(), file.string(), "run " + std::to_string(i) + std::string(300, 'x'),
                                        "/bin/sh", "-c", "exit 0"};
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        pids.push_back(pid);
    }
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    std::set<std::string> expected, seen;
    for (int i = 0; i < 12; ++i) expected.insert("run " + std::to_string(i) + std::string(300, 'x'));
    for (const auto& fields : lines(file)) {
        ASSERT_EQ(fields.size(), 4u);
        seen.insert(fields[3]);
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
