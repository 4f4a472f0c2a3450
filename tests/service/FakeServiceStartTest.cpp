// How fake services start: every service of a test process is a fresh fork
// of one start-up interpreter, yet runs with the environment, working
// directory and stderr the test has when it starts it, and ends with the
// test process; and how a service serves its connections: each at once,
// whatever the earlier ones are doing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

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

// What a route module's own state holds: the map files asked for so far.
json mapLog(FakeService& service) {
    return json::parse(service.control(R"({"op": "map-log"})"), nullptr, false).value("log", json::array({"no reply"}));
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
        EXPECT_EQ(HttpClient(first.baseUrl()).get("/mapas/1001.jpg", 10000).status, 200);
        EXPECT_EQ(mapLog(first), json({"GET /mapas/1001.jpg"}));
        EXPECT_EQ(mapLog(beside), json::array());
    }
    FakeService later;
    ASSERT_TRUE(later.running()) << later.error();
    EXPECT_EQ(parentOf(later.pid()), server);
    EXPECT_EQ(values(later), json::object());
    EXPECT_EQ(mapLog(later), json::array());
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

// The certificate set a build tree keeps is used while it is whole, recent
// and of the kind certs.py makes now; anything else is made again, a set of
// earlier keys among it (the client would otherwise go on paying for them).
TEST(FakeServiceStart, TheKeptCertificateSetIsUsedOnlyWhileWholeRecentAndOfItsKind) {
    FakeService svc;  // the shared set is made by now
    ASSERT_TRUE(svc.running()) << svc.error();
    namespace fs = std::filesystem;
    const fs::path made = FakeService::certsDir();
    const fs::path dir = fs::path(testing::TempDir()) / ("qz-certs-" + std::to_string(getpid()));
    const auto rewrite = [](const fs::path& file, const char* text) { std::ofstream(file, std::ios::trunc) << text; };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool used;
    } cases[] = {
        {"as made", [](const fs::path&) {}, true},
        {"made before sets named their kind", [](const fs::path& d) { fs::remove(d / "kind"); }, false},
        {"of another kind", [&](const fs::path& d) { rewrite(d / "kind", "ec-p256 sha256 1\n"); }, false},
        {"eight days old",
         [](const fs::path& d) {
             fs::last_write_time(d / "ca.crt", fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
         },
         false},
        {"without its CA", [](const fs::path& d) { fs::remove(d / "ca.crt"); }, false},
    };
    const std::string ask = "/usr/bin/python3 -S -c 'import sys; sys.path.insert(0, sys.argv[1]); import certs; "
                            "sys.exit(0 if certs.is_current(sys.argv[2]) else 1)' '" +
                            FakeService::sourceDir() + "/tests/service' '" + dir.string() + "'";
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::copy(made, dir, fs::copy_options::recursive);
        c.change(dir);
        const int status = std::system(ask.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status) == 0, c.used) << c.what;
    }
    fs::remove_all(dir);
}

// The start-up server makes a certificate's TLS context once and forks its
// services with it; a set made again since (other files under the same
// names) is loaded again, and a service handed the older context makes its
// own. Run on a copy of the set, where the good pair is then replaced by
// the wrong-host one: the context made afterwards presents that certificate.
TEST(FakeServiceStart, AMadeTlsContextIsOfTheCertificateFilesAsTheyAreNow) {
    FakeService svc;  // the shared set is made by now
    ASSERT_TRUE(svc.running()) << svc.error();
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("qz-contexts-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(FakeService::certsDir(), dir, fs::copy_options::recursive);
    const char* const check = R"(
import os, shutil, socket, ssl, sys, threading
sys.path.insert(0, sys.argv[1])
import fake_service as fsv
d = sys.argv[2]
argv = ["--port", "0", "--certs", d, "--cert-mode", "good"]
files = fsv._cert_files(d, "good")
first = fsv.CONTEXTS.for_request("/", argv)
again = fsv.CONTEXTS.for_request("/", argv)
if first is None or again is None or again[2] is not first[2]:
    sys.exit("the context of an unchanged set was not made once")
if fsv.CONTEXTS.take(first, files) is not first[2]:
    sys.exit("a service was not given the made context")
for ext in (".crt", ".key"):
    shutil.copy(os.path.join(d, "wronghost" + ext), os.path.join(d, "good.tmp"))
    os.replace(os.path.join(d, "good.tmp"), os.path.join(d, "good" + ext))
if fsv.CONTEXTS.take(first, files) is not None:
    sys.exit("a service took the context of files replaced since")
later = fsv.CONTEXTS.for_request("/", argv)
if later is None or later[2] is first[2]:
    sys.exit("the replaced files were not loaded again")
a, b = socket.socketpair()
served = threading.Thread(target=lambda: later[2].wrap_socket(a, server_side=True).close())
served.start()
client = ssl.create_default_context(cafile=os.path.join(d, "ca.crt"))
client.check_hostname = False
with client.wrap_socket(b) as tls:
    subject = dict(x[0] for x in tls.getpeercert()["subject"])
served.join()
sys.exit(0 if subject.get("commonName") == "wrong.invalid" else "the context presents %r" % (subject,))
)";
    const std::string command = "/usr/bin/python3 -S -c '" + std::string(check) + "' '" + FakeService::sourceDir() +
                                "/tests/service' '" + dir.string() + "'";
    const int status = std::system(command.c_str());
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A file for a death test's child to leave a process id in, named through
// `variable`: the child runs the test's body again and takes the name the
// parent chose (setenv does not overwrite what it inherited).
std::string pidFile(const char* variable, const std::string& stem) {
    setenv(variable, (testing::TempDir() + stem + std::to_string(getpid())).c_str(), 0);
    return std::getenv(variable);
}

// Whether the process whose id the child left in `file` is gone or ends
// within the hang guard; one still running then is killed. The file and
// its variable are removed.
testing::AssertionResult leftProcessEnds(const char* variable, const std::string& file) {
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    std::filesystem::remove(file);
    unsetenv(variable);
    if (pid <= 0) return testing::AssertionFailure() << "no process id in " << file;
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        if (errno == ESRCH) return testing::AssertionSuccess();  // already gone and reaped
        return testing::AssertionFailure() << "pidfd_open failed: " << std::strerror(errno);
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 60000);  // only a hang guard
    if (ready != 1) syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
    ::close(fd);
    if (ready == 1) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "process " << pid << " still ran a minute later";
}

TEST(FakeServiceStart, ServicesEndWithTheTestProcessThatLeftThem) {
    const std::string file = pidFile("QZ_LEFT_SERVICE_FILE", "qz-left-service-");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakeService left;
            if (!left.running()) std::_Exit(2);
            std::ofstream(file) << left.pid();
            std::_Exit(0);  // no destructor stops the service
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(leftProcessEnds("QZ_LEFT_SERVICE_FILE", file)) << "the service of the ended process still runs";
}

// A service whose start-up interpreter is killed outright (nothing left to
// end it on its way out) notices that its parent is gone and ends itself.
TEST(FakeServiceStart, AServiceEndsWhenItsStartUpInterpreterIsKilled) {
    const std::string file = pidFile("QZ_ORPHAN_SERVICE_FILE", "qz-orphan-service-");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // What this process hands on to the start-up interpreter it is
            // about to start (the death test's status pipe among it) would
            // be held by a service that never ends, and the wait for this
            // process with it.
            for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
            FakeService orphan;
            if (!orphan.running()) std::_Exit(2);
            std::ofstream(file) << orphan.pid();
            if (::kill(parentOf(orphan.pid()), SIGKILL) != 0) std::_Exit(3);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(leftProcessEnds("QZ_ORPHAN_SERVICE_FILE", file)) << "the service outlived its start-up interpreter";
}

// A connection is answered at once while the earlier ones are all busy: one
// held in a route until the test lets it go, one kept alive and waiting for
// its next request, the test's own control connection; and so is one that
// comes after another has ended.
TEST(FakeServiceStart, EveryConnectionIsServedWhileTheEarlierOnesAreBusy) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    ASSERT_NE(svc.control(R"({"op": "content-put", "path": "/held.txt", "text": "held", "gate": "g"})"), "");
    HttpResponse held;
    std::thread holder([&] { held = HttpClient(svc.baseUrl()).get("/held.txt", 30000); });
    bool arrived = false;
    for (int i = 0; i < 400 && !arrived; ++i) {  // hang guard only
        arrived = svc.control(R"({"op": "content-log"})").find("GET /held.txt") != std::string::npos;
        if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(arrived) << "the held request never reached the service";

    HttpClient kept(svc.baseUrl());
    EXPECT_EQ(kept.get("/__test/bytes?size=3", 10000).body, "abc");
    {
        HttpClient next(svc.baseUrl());
        EXPECT_EQ(next.get("/__test/bytes?size=4", 10000).body, "abcd") << "a connection beside busy ones";
    }
    HttpClient after(svc.baseUrl());
    EXPECT_EQ(after.get("/__test/bytes?size=5", 10000).body, "abcde") << "a connection after one that ended";
    EXPECT_EQ(kept.get("/__test/bytes?size=6", 10000).body, "abcdef") << "the kept connection's next request";

    svc.control(R"({"op": "content-gate", "name": "g", "open": true})");
    holder.join();
    EXPECT_EQ(held.status, 200);
    EXPECT_EQ(held.body, "held");
}

}  // namespace
}  // namespace qz::test
