// The performance-log mirror: line format, flushing, chaining to SDL's output.
#include <gtest/gtest.h>

#include <SDL.h>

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
    SDL_LogOutputFunction fn = nullptr;
    void* data = nullptr;
    SDL_LogGetOutputFunction(&fn, &data);
    EXPECT_EQ(fn, captureFn_);
    EXPECT_EQ(data, captureData_);
    SDL_Log("ainda aqui");
    EXPECT_EQ(captured_.lines(), std::vector<std::string>{"ainda aqui"});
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
