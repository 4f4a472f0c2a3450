// The performance-log mirror: line format, flushing, chaining to SDL's output.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/LogMirror.h"
#include "support/LogCapture.h"

namespace {

TEST(LogLine, StampIsEightWideWithTwoDecimalsThenMessageAndNewline) {
    struct Case { double seconds; const char* message; const char* line; };
    const Case cases[] = {
        {0.0, "INICIO: ok", "[    0.00] INICIO: ok\n"},
        {1.5, "HITCH 45 ms", "[    1.50] HITCH 45 ms\n"},
        {12.25, "", "[   12.25] \n"},
        {99999.5, "x", "[99999.50] x\n"},
        {1234567.25, "wide", "[1234567.25] wide\n"},  // grows, never cut
        {3.0, "acentuação ç", "[    3.00] acentuação ç\n"},
        {0.004, "%s %d", "[    0.00] %s %d\n"},    // the message is data, not a format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(qz::formatLogLine(c.seconds, c.message), c.line);
    }
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_LogGetOutputFunction(&captureFn_, &captureData_);
        dir_ = std::filesystem::temp_directory_path() /
               ("qz_logmirror_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
    }
    // True while SDL's output is still the one the capture installed.
    bool outputUntouched() const {
        SDL_LogOutputFunction fn = nullptr;
        void* data = nullptr;
        SDL_LogGetOutputFunction(&fn, &data);
        return fn == captureFn_ && data == captureData_;
    }
    qz::test::LogCapture captured_;
    // The output function the capture installed, read before any mirror.
    SDL_LogOutputFunction captureFn_ = nullptr;
    void* captureData_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(LogMirrorTest, WritesEachMessageFlushedAndStillHandsItOn) {
    auto path = dir_ / "desempenho.log";
    {
        std::ofstream old(path);
        old << "previous run\n";  // a new run starts a new log
    }
    qz::LogMirror mirror(qz::LogMirror::Clock::now() - std::chrono::seconds(2));
    ASSERT_TRUE(mirror.open(path.string()));
    SDL_Log("UI: primeira %d", 1);
    SDL_Log("REDE lenta: %s em %lld ms", "login", 450LL);

    // Read while the mirror is still open: only a flushed file shows the lines.
    std::string text = readAll(path);
    std::istringstream lines(text);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_EQ(first.substr(0, 1), "[");
    EXPECT_EQ(first.substr(9), "] UI: primeira 1");
    EXPECT_EQ(second.substr(9), "] REDE lenta: login em 450 ms");
    double stamp = std::stod(first.substr(1, 8));
    EXPECT_GE(stamp, 2.0);  // seconds since the start given, not since open

    EXPECT_EQ(captured_.lines(), (std::vector<std::string>{"UI: primeira 1", "REDE lenta: login em 450 ms"}));

    mirror.close();
    SDL_Log("depois");
    EXPECT_EQ(readAll(path), text);  // nothing more after close
    EXPECT_EQ(captured_.lines().back(), "depois");  // previous output restored
}

TEST_F(LogMirrorTest, UnwritablePathLeavesSdlOutputAlone) {
    qz::LogMirror mirror;
    EXPECT_FALSE(mirror.open((dir_ / "missing" / "desempenho.log").string()));
    EXPECT_FALSE(mirror.isOpen());
    EXPECT_TRUE(outputUntouched());
    SDL_Log("ainda aqui");
    EXPECT_EQ(captured_.lines(), std::vector<std::string>{"ainda aqui"});
}

// The log is never opened through a symbolic link (whose target it would
// truncate) nor as anything but a regular file; a refused path leaves SDL's
// output alone and says why.
TEST_F(LogMirrorTest, LinksAndOtherFilesAreRefusedAndLeftAsTheyWere) {
    const auto outside = dir_ / "fora.txt";
    {
        std::ofstream(outside) << "conteudo alheio\n";
    }
    std::filesystem::create_symlink(outside, dir_ / "link.log");
    std::filesystem::create_symlink(dir_ / "nada.txt", dir_ / "pendente.log");
    std::filesystem::create_directory(dir_ / "pasta.log");
    ASSERT_EQ(::mkfifo((dir_ / "fila.log").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"link.log", "e um link simbolico"},
        {"pendente.log", "e um link simbolico"},
        {"pasta.log", "e um diretorio"},
        {"fila.log", "nao e um arquivo comum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qz::LogMirror mirror;
        std::string why;
        EXPECT_FALSE(mirror.open((dir_ / c.name).string(), &why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(mirror.isOpen());
        EXPECT_TRUE(outputUntouched());
    }
    EXPECT_EQ(readAll(outside), "conteudo alheio\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "nada.txt"));  // a dangling link makes no file either
}

TEST_F(LogMirrorTest, LogIsPrivateToTheUser) {
    const auto path = dir_ / "desempenho.log";
    {
        std::ofstream(path) << "run anterior\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    qz::LogMirror mirror;
    ASSERT_TRUE(mirror.open(path.string()));
    SDL_Log("linha");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(readAll(path).find("run anterior"), std::string::npos);
    EXPECT_NE(readAll(path).find("linha"), std::string::npos);
}

TEST_F(LogMirrorTest, DestroyingAnOpenMirrorRestoresTheOutput) {
    {
        qz::LogMirror mirror;
        ASSERT_TRUE(mirror.open((dir_ / "a.log").string()));
    }
    SDL_Log("sem espelho");
    EXPECT_EQ(captured_.lines(), std::vector<std::string>{"sem espelho"});
}

}  // namespace
