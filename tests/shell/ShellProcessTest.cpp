// The real program, run headless: a clean start, frames, SIGTERM and a clean
// exit; and a start-up failure that ends it with the Portuguese text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The client: QZ_BINARY, or else the build tree's client next to this test
// program's folder (build/tests/qz_tests_shell -> build/quorvane).
std::string clientPath() {
    if (const char* b = std::getenv("QZ_BINARY"); b && *b) return b;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (self.parent_path().parent_path() / "quorvane").string();
}

struct Child {
    pid_t pid = -1;
};

// Starts the program with the current environment changed by `set` (an empty
// value removes the variable) and its standard error in `errFile`.
Child spawnClient(const std::map<std::string, std::string>& set, const fs::path& errFile) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!set.count(name)) env.push_back(entry);
    }
    for (const auto& [k, v] : set)
        if (!v.empty()) env.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string bin = clientPath();
    std::vector<char*> argv{bin.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Child child;
    if (posix_spawn(&child.pid, bin.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the child's exit; -1 when it did not end within the deadline (it
// is then killed so that no process outlives the test).
int waitExit(pid_t pid, std::chrono::seconds deadline) {
    auto until = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Waits (bounded) until `file` holds `text`.
bool waitForText(const fs::path& file, const std::string& text) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < until) {
        if (readText(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class ShellProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(clientPath())) << "no client at " << clientPath();
        root_ = fs::temp_directory_path() /
                ("qz_shell_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "ui");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Headless and with no way to show a message box: no display at all.
    std::map<std::string, std::string> baseEnv() const {
        return {{"SDL_VIDEODRIVER", "offscreen"}, {"QZ_BACKGROUND", "1"},
                {"QZ_UI_DIR", (root_ / "ui").string()}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                {"QZ_SERVER", "http://127.0.0.1:9"}, {"QZ_DISCORD", "0"}};
    }
    fs::path root_;
};

TEST_F(ShellProcess, RunsFramesAndEndsCleanlyOnSigterm) {
    auto env = baseEnv();
    const fs::path cache = root_ / "nova" / "pasta";  // missing: the program creates it
    env["QZ_CACHE_DIR"] = cache.string();
    env["QZ_WINDOW"] = "640x360";
    const fs::path log = cache / "desempenho.log";
    Child c = spawnClient(env, root_ / "stderr.txt");
    ASSERT_GT(c.pid, 0);

    // The first frame has run once this line is in the log.
    bool framed = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!framed && std::chrono::steady_clock::now() < until) {
        framed = readText(log).find("INICIO: primeiro quadro") != std::string::npos;
        if (!framed) {
            int status = 0;
            if (waitpid(c.pid, &status, WNOHANG) == c.pid) break;  // ended early
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (!framed) kill(c.pid, SIGKILL);
    ASSERT_TRUE(framed) << "log:\n" << readText(log) << "\nstderr:\n" << readText(root_ / "stderr.txt");

    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid, std::chrono::seconds(30)), 0) << readText(root_ / "stderr.txt");

    const std::string text = readText(log);
    EXPECT_NE(text.find("janela 640x360, plataforma linux"), std::string::npos) << text;
    EXPECT_NE(text.find("FIM: encerrado"), std::string::npos) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::regex line(R"(\[[ 0-9]{4,}[0-9]\.[0-9]{2}\] .*)");
    std::istringstream lines(text);
    int count = 0;
    for (std::string l; std::getline(lines, l); ++count) {
        EXPECT_TRUE(std::regex_match(l, line)) << "line " << count << ": " << l;
        EXPECT_GE(l.find(']'), 9u) << l;  // the stamp is at least 8 wide
    }
    EXPECT_GE(count, 3);
}

TEST_F(ShellProcess, StartupFailuresExitNonZeroWithThePortugueseText) {
    std::ofstream(root_ / "arquivo") << "not a directory";
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* text;
        bool inPerformanceLog;  // the log opens at the cache directory step
    };
    const std::vector<Case> cases = {
        {"no OpenGL", {{"SDL_VIDEODRIVER", "dummy"}}, "Não foi possível criar a janela", false},
        {"cache directory is a file", {{"QZ_CACHE_DIR", (root_ / "arquivo" / "sub").string()}},
         "Não foi possível criar a pasta de dados do jogo.", false},
        {"interface server unreachable", {{"QZ_UI_DIR", ""}, {"QZ_UPDATE_URL", ""}},
         "Não foi possível baixar os arquivos da interface. Verifique sua conexão e tente novamente.", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = baseEnv();
        const fs::path cache = root_ / ("cache" + std::to_string(n));
        const fs::path err = root_ / ("stderr" + std::to_string(n++) + ".txt");
        env["QZ_CACHE_DIR"] = cache.string();
        for (const auto& [k, v] : c.env) env[k] = v;
        Child child = spawnClient(env, err);
        ASSERT_GT(child.pid, 0);
        const int code = waitExit(child.pid, std::chrono::seconds(60));
        EXPECT_NE(code, 0);
        EXPECT_NE(code, -1) << "still running";
        EXPECT_NE(readText(err).find(c.text), std::string::npos) << readText(err);
        if (c.inPerformanceLog) {
            EXPECT_NE(readText(cache / "desempenho.log").find(c.text), std::string::npos);
        }
    }
}

// A symbolic link planted as the performance log is refused with a line on
// standard error; its target stays as it was and the client runs without
// the mirror.
TEST_F(ShellProcess, SymlinkedPerformanceLogIsRefusedAndTheClientRuns) {
    auto env = baseEnv();
    const fs::path cache = root_ / "cache";
    fs::create_directories(cache);
    const fs::path outside = root_ / "fora.txt";
    std::ofstream(outside) << "conteudo alheio\n";
    fs::create_symlink(outside, cache / "desempenho.log");
    env["QZ_CACHE_DIR"] = cache.string();
    const fs::path err = root_ / "stderr.txt";
    Child c = spawnClient(env, err);
    ASSERT_GT(c.pid, 0);
    const bool started = waitForText(err, "INICIO: pronto");
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid, std::chrono::seconds(30)), 0);
    ASSERT_TRUE(started) << readText(err);
    EXPECT_NE(readText(err).find("INICIO: desempenho.log nao abriu em " + cache.string() + "/ (e um link simbolico)"),
              std::string::npos)
        << readText(err);
    EXPECT_EQ(readText(outside), "conteudo alheio\n");
    EXPECT_TRUE(fs::is_symlink(cache / "desempenho.log"));
}

TEST_F(ShellProcess, MalformedWindowSizeFallsBackTo1280x720) {
    auto env = baseEnv();
    env["QZ_CACHE_DIR"] = (root_ / "cache").string();
    env["QZ_WINDOW"] = "grande";
    const fs::path log = root_ / "cache" / "desempenho.log";
    Child c = spawnClient(env, root_ / "stderr.txt");
    ASSERT_GT(c.pid, 0);
    const bool started = waitForText(log, "INICIO: pronto");
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid, std::chrono::seconds(30)), 0);
    ASSERT_TRUE(started) << readText(root_ / "stderr.txt");
    EXPECT_NE(readText(log).find("janela 1280x720"), std::string::npos) << readText(log);
    EXPECT_NE(readText(root_ / "stderr.txt").find("QZ_WINDOW invalido (grande)"), std::string::npos);
}

}  // namespace
