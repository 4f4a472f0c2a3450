// TLS session resumption against the fake service: a second connection to the
// same host and port takes the first one's session up again; another name,
// another port or a service that forgot its sessions get a full handshake,
// and the request goes through all the same.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "net/HttpClient.h"
#include "net/Tls.h"
#include "support/FakeService.h"

namespace {

using nlohmann::json;

struct Handshakes {
    int full = 0;
    int resumed = 0;
};

Handshakes handshakesOf(qz::test::FakeService& svc) {
    const json stats = json::parse(svc.stats(), nullptr, false);
    if (!stats.is_object() || !stats.contains("handshakes")) return {-1, -1};
    return {stats["handshakes"].value("full", -1), stats["handshakes"].value("resumed", -1)};
}

TEST(TlsSession, ResumesOnlyWithTheHostAndPortThatSetItUp) {
    qz::test::FakeService first, second;
    ASSERT_TRUE(first.running()) << first.error();
    ASSERT_TRUE(second.running()) << second.error();
    // Each service's kept-alive control connection is open from here on, so
    // reading the counters adds no handshake of its own.
    Handshakes seen[2] = {handshakesOf(first), handshakesOf(second)};
    qz::tlsForgetSessions();

    struct Step {
        const char* what;
        int service;         // 0 = first, 1 = second
        bool byName;         // "localhost" instead of 127.0.0.1
        bool restartBefore;  // the service comes back without its sessions
        Handshakes added;
    } steps[] = {
        {"first contact", 0, false, false, {1, 0}},
        {"same host and port", 0, false, false, {0, 1}},
        {"another name for the same address", 0, true, false, {1, 0}},
        {"another port", 1, false, false, {1, 0}},
        {"back to the first host and port", 0, false, false, {0, 1}},
        // The stale session is refused and a full handshake follows; the
        // control connection, opened anew after the restart, then takes up
        // the session that handshake left.
        {"after the service restarted", 0, false, true, {1, 1}},
    };
    for (const Step& step : steps) {
        qz::test::FakeService& svc = step.service == 0 ? first : second;
        if (step.restartBefore) {
            ASSERT_TRUE(svc.restart()) << svc.error();
            seen[step.service] = {};
        }
        const std::string host = step.byName ? "localhost" : "127.0.0.1";
        const qz::HttpResponse r = qz::httpGet("https://" + host + ":" + std::to_string(svc.port()), "/__test/echo", 10);
        EXPECT_EQ(r.status, 200) << step.what << ": " << r.error;
        const Handshakes now = handshakesOf(svc);
        EXPECT_EQ(now.full - seen[step.service].full, step.added.full) << step.what;
        EXPECT_EQ(now.resumed - seen[step.service].resumed, step.added.resumed) << step.what;
        seen[step.service] = now;
    }
}

// The requests of one moment to a host and port not seen before (a game
// starting) wait for the first one's handshake and take up its session: one
// key exchange and one certificate check, not one per request.
TEST(TlsSession, RequestsStartedTogetherShareTheFirstOnesHandshake) {
    qz::test::FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    const Handshakes before = handshakesOf(svc);  // opens the control connection
    qz::tlsForgetSessions();
    constexpr int kRequests = 6;
    std::vector<int> status(kRequests, -1);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kRequests; ++i)
            threads.emplace_back([&, i] { status[static_cast<std::size_t>(i)] = qz::httpGet(svc.baseUrl(), "/__test/echo", 10).status; });
        for (std::thread& t : threads) t.join();
    }
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(status[static_cast<std::size_t>(i)], 200) << "request " << i;
    const Handshakes after = handshakesOf(svc);
    EXPECT_EQ(after.full - before.full, 1);
    EXPECT_EQ(after.resumed - before.resumed, kRequests - 1);
}

// When the first handshake fails its certificate check, the requests that
// waited for it have nothing to take up: each runs its own check and is
// refused for the same reason, and nothing reaches the service.
TEST(TlsSession, RequestsWaitingForARefusedCertificateAreEachRefused) {
    qz::test::FakeService trusted;  // the test CA, shared by every service
    ASSERT_TRUE(trusted.running()) << trusted.error();
    qz::test::FakeService::Options options;
    options.certMode = "wronghost";
    qz::test::FakeService svc(options);
    ASSERT_TRUE(svc.running()) << svc.error();
    constexpr int kRequests = 4;
    std::vector<qz::HttpResponse> replies(kRequests);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kRequests; ++i)
            threads.emplace_back([&, i] { replies[static_cast<std::size_t>(i)] = qz::httpGet(svc.baseUrl(), "/__test/echo", 10); });
        for (std::thread& t : threads) t.join();
    }
    for (int i = 0; i < kRequests; ++i) {
        const qz::HttpResponse& r = replies[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.status, 0) << "request " << i;
        EXPECT_NE(r.error.find("outro nome de host"), std::string::npos) << "request " << i << ": " << r.error;
    }
    EXPECT_EQ(svc.stats().find("GET /__test/echo"), std::string::npos) << svc.stats();
}

// A request thread may still be in a handshake when the process exits (a
// detached beacon, a picture fetch): what the handshakes share, the kept
// sessions and the trust roots, must still be there after the static
// destructors ran. Under the sanitizers a freed one ends the run with an error.
TEST(TlsSession, AHandshakeUnderWayAsTheProcessExitsFindsItsSharedStateIntact) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qz::test::FakeService svc;
            if (!svc.running()) std::exit(2);
            const std::string base = "https://127.0.0.1:" + std::to_string(svc.port());
            (void)qz::httpGet(base, "/__test/echo", 10);  // a session to offer again
            for (int i = 0; i < 3; ++i)
                std::thread([base] {
                    for (;;) (void)qz::httpGet(base, "/__test/echo", 10);
                }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
