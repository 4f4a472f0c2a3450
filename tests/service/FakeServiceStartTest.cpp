// How fake services start: every service of a test process is a fresh fork
// of one start-up interpreter, yet runs with the environment, working
// directory and stderr the test has when it starts it, and ends with the
// test process.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/FakeService.h"
#include "support/ScopedEnv.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The parent's process id, from /proc/<pid>/stat ("pid (name) state ppid ...").
pid_t parentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

json values(FakeService& service) {
    return json::parse(service.stats(), nullptr, false).value("values", json::object());
}

TEST(FakeServiceStart, ServicesOfOneProcessAreFreshForksOfOneInterpreter) {
    pid_t server = 0;
    {
        FakeService first;
        FakeService beside;  // asked for before the first one's banner is read
        for (FakeService* s : {&first, &beside}) ASSERT_TRUE(s->running()) << s->error();
        server = parentOf(first.pid());
        EXPECT_NE(server, getpid());
        EXPECT_EQ(parentOf(beside.pid()), server);
        EXPECT_NE(first.port(), beside.port());
        first.setValue("mark", "1");
        EXPECT_EQ(values(first), json({{"mark", 1}}));
        EXPECT_EQ(values(beside), json::object());
    }
    FakeService later;
    ASSERT_TRUE(later.running()) << later.error();
    EXPECT_EQ(parentOf(later.pid()), server);
    EXPECT_EQ(values(later), json::object());
    const int port = later.port();
    later.setValue("mark", "2");
    ASSERT_TRUE(later.restart()) << later.error();
    EXPECT_EQ(later.port(), port);
    EXPECT_EQ(parentOf(later.pid()), server);
    EXPECT_EQ(values(later), json::object());
}

TEST(FakeServiceStart, AServiceRunsWithTheEnvironmentDirectoryAndStderrOfItsStart) {
    FakeService earlier;  // the start-up interpreter exists before what follows is set
    ASSERT_TRUE(earlier.running()) << earlier.error();

    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("qz-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "rules.json") << R"({"op": "script", "rules": [{"path": "/from-here", "body": "aqui"}]})";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const std::string missingArt = (dir / "no-art").string();
    ScopedEnv art("QZ_DEMO_ART", missingArt.c_str());

    testing::internal::CaptureStderr();
    FakeService::Options options;
    options.scriptFile = "rules.json";  // read from the working directory of the start
    std::string body;
    std::string error;
    {
        FakeService service(options);
        error = service.error();
        if (service.running()) body = HttpClient(service.baseUrl()).get("/from-here", 10000).body;
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(before);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(body, "aqui") << error;
    // The demo routes read QZ_DEMO_ART as the service registers them and say
    // on stderr that nothing usable is there.
    EXPECT_NE(stderrText.find("no art under '" + missingArt + "'"), std::string::npos) << stderrText;
}

TEST(FakeServiceStart, ServicesEndWithTheTestProcessThatLeftThem) {
    // The death test's child runs this body again: it takes the file the
    // parent named (setenv does not overwrite what it inherited).
    setenv("QZ_LEFT_SERVICE_FILE", (testing::TempDir() + "qz-left-service-" + std::to_string(getpid())).c_str(), 0);
    const std::string pidFile = std::getenv("QZ_LEFT_SERVICE_FILE");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakeService left;
            if (!left.running()) std::_Exit(2);
            std::ofstream(pidFile) << left.pid();
            std::_Exit(0);  // no destructor stops the service
        },
        testing::ExitedWithCode(0), "");
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    std::filesystem::remove(pidFile);
    unsetenv("QZ_LEFT_SERVICE_FILE");
    ASSERT_GT(pid, 0);
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        EXPECT_EQ(errno, ESRCH);  // already gone and reaped
        return;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 60000);  // only a hang guard
    ::close(fd);
    EXPECT_EQ(ready, 1) << "the service of the ended process still runs";
}

}  // namespace
}  // namespace qz::test
