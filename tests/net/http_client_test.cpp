// The HTTP client against the loopback fake service over real TLS: framings,
// keep-alive, retry rules, timeouts, broken replies, signing hooks.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "net/Gzip.h"
#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace {

using nlohmann::json;

std::string pattern(std::size_t size) {
    static const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    std::string s;
    s.reserve(size);
    for (std::size_t i = 0; i < size; ++i) s += alphabet[i % alphabet.size()];
    return s;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        qz::registerGzipDecoder();
        ASSERT_TRUE(svc.running()) << svc.error();
    }
    json stats() { return json::parse(svc.stats(), nullptr, false); }
    int requestsFor(const std::string& line) {
        int n = 0;
        const json all = stats();
        for (const auto& r : all["requests"]) n += r.get<std::string>() == line;
        return n;
    }
    // Waits until the service has ended `count` connections itself, so the
    // client's next request surely meets a closed connection.
    void awaitServerCloses(int count) {
        for (int i = 0; i < 500 && stats().value("closed", 0) < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(stats().value("closed", 0), count);
    }

    qz::test::FakeService svc;
};

TEST_F(HttpClientTest, GetSendsTheExpectedHeaders) {
    qz::HttpClient client(svc.baseUrl());
    qz::HttpResponse r = client.get("/__test/echo?x=1", 5000, {{"X-Extra", "sim"}});
    ASSERT_EQ(r.status, 200) << r.error;
    EXPECT_TRUE(r.error.empty());
    json echo = json::parse(r.body);
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(echo["target"], "/__test/echo?x=1");
    EXPECT_EQ(echo["headers"]["user-agent"], "QuorvaneNative/0.1");
    EXPECT_EQ(echo["headers"]["host"], "127.0.0.1:" + std::to_string(svc.port()));
    EXPECT_EQ(echo["headers"]["accept-encoding"], "gzip");
    EXPECT_EQ(echo["headers"]["x-extra"], "sim");
    EXPECT_EQ(r.headerOr("content-type"), "application/json");
}

TEST_F(HttpClientTest, PostCarriesBodyAndContentType) {
    qz::HttpClient client(svc.baseUrl());
    const std::string body = R"({"método": "ação", "n": 1})";
    qz::HttpResponse r = client.post("/__test/echo", body, "application/json", 5000);
    ASSERT_EQ(r.status, 200) << r.error;
    json echo = json::parse(r.body);
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["body"], body);
    EXPECT_EQ(echo["headers"]["content-type"], "application/json");
    EXPECT_EQ(echo["headers"]["content-length"], std::to_string(body.size()));
}

TEST_F(HttpClientTest, BaseUrlPrefixIsKept) {
    // A base with a path prefix: the service only knows /__test/echo, so a
    // prefix that is kept shows up as a 404 for the prefixed path.
    qz::HttpClient client(svc.baseUrl() + "/jogo/");
    qz::HttpResponse r = client.get("/__test/echo", 5000);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(requestsFor("GET /jogo/__test/echo"), 1) << svc.stats();
}

TEST_F(HttpClientTest, DecodesEveryBodyFraming) {
    struct Case {
        std::string path;
        std::size_t size;
    } cases[] = {
        {"/__test/bytes?size=0", 0},
        {"/__test/bytes?size=1", 1},
        {"/__test/bytes?size=300000", 300000},
        {"/__test/chunked?size=0", 0},
        {"/__test/chunked?size=100000&chunk=777", 100000},
        {"/__test/chunked?size=5000&chunk=1", 5000},
        {"/__test/gzip?size=0", 0},
        {"/__test/gzip?size=250000", 250000},
    };
    qz::HttpClient client(svc.baseUrl());
    for (const Case& c : cases) {
        qz::HttpResponse r = client.get(c.path, 10000);
        EXPECT_EQ(r.status, 200) << c.path << ": " << r.error;
        EXPECT_EQ(r.body.size(), c.size) << c.path;
        EXPECT_TRUE(r.body == pattern(c.size)) << c.path;
    }
    // All of them travelled over one kept-alive connection.
    EXPECT_EQ(client.connectionsOpened(), 1);
}

TEST_F(HttpClientTest, KeepAliveReusesOneConnection) {
    qz::HttpClient client(svc.baseUrl());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(client.get("/__test/echo", 5000).status, 200);
    ASSERT_EQ(client.post("/__test/echo", "x", "text/plain", 5000).status, 200);
    qz::HttpResponse r = client.get("/__test/connections", 5000);
    ASSERT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(r.body, "1");
    EXPECT_EQ(client.connectionsOpened(), 1);
}

TEST_F(HttpClientTest, ReconnectsWhenTheServerClosedAnIdleConnection) {
    qz::HttpClient client(svc.baseUrl());
    ASSERT_EQ(client.get("/__test/reply-then-close", 5000).status, 200);
    awaitServerCloses(1);
    // The POST goes out once, on a fresh connection.
    qz::HttpResponse r = client.post("/__test/echo", "uma vez", "text/plain", 5000);
    ASSERT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(json::parse(r.body)["body"], "uma vez");
    EXPECT_EQ(client.connectionsOpened(), 2);
    EXPECT_EQ(requestsFor("POST /__test/echo"), 1);
}

TEST_F(HttpClientTest, RetriesOnlyIdempotentRequestsOnADroppedConnection) {
    // The server drops the request after reading it, on a connection that
    // had already served a reply: a GET may be repeated once, a POST never.
    struct Case {
        bool post;
        int expectedArrivals;
    } cases[] = {{false, 2}, {true, 1}};
    for (const Case& c : cases) {
        svc.control(R"({"op": "reset"})");
        qz::HttpClient client(svc.baseUrl());
        ASSERT_EQ(client.get("/__test/echo", 5000).status, 200);
        qz::HttpResponse r = c.post ? client.post("/__test/drop", "{}", "application/json", 5000)
                                    : client.get("/__test/drop", 5000);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find("sem resposta"), std::string::npos) << r.error;
        EXPECT_EQ(requestsFor(c.post ? "POST /__test/drop" : "GET /__test/drop"), c.expectedArrivals);
    }
}

TEST_F(HttpClientTest, BrokenRepliesGiveStatusZeroWithAReason) {
    struct Case {
        const char* name;
        std::string rule;  // reply rule for /__test/x
        std::string errorPart;
    } cases[] = {
        {"cut mid-body", R"({"path": "/__test/x", "action": "cut", "body": ")" + std::string(400, 'c') + R"(", "cutAfter": 50})",
         "meio da resposta"},
        {"closed without reply", R"({"path": "/__test/x", "action": "close"})", "sem resposta"},
        {"garbage instead of http", R"({"path": "/__test/x", "raw": "SSH-2.0-nope\r\n\r\n"})", "resposta HTTP inválida"},
        {"bad chunk", R"({"path": "/__test/x", "raw": "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"})",
         "tamanho de bloco"},
        {"corrupt gzip", R"({"path": "/__test/x", "body": "not gzip at all", "headers": {"Content-Encoding": "gzip"}})",
         "gzip"},
        {"unknown encoding", R"({"path": "/__test/x", "body": "x", "headers": {"Content-Encoding": "br"}})",
         "codificação"},
    };
    for (const Case& c : cases) {
        svc.script("[" + c.rule + "]");
        qz::HttpClient client(svc.baseUrl());
        qz::HttpResponse r = client.get("/__test/x", 5000);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_TRUE(r.body.empty()) << c.name;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
        svc.control(R"({"op": "reset"})");
    }
}

// A reply with neither a length nor chunks ends where the connection does.
// Over TLS only the server's close alert says it ended there on purpose: a
// bare TCP close or a reset is what a cut on the way looks like too, and
// half a file taken for the whole one would be kept for good.
TEST_F(HttpClientTest, AReplyFramedByTheCloseIsWholeOnlyWhenTheTlsCloseAlertEndsIt) {
    constexpr std::size_t kSize = 375000, kHalf = 187500;
    struct Case {
        const char* end;  // how the service ends the connection
        bool cut;         // it stops after half of the body
        int status;
        const char* errorPart;
    } cases[] = {
        {"alert", false, 200, nullptr},
        {"fin", true, 0, "sem o fim do TLS"},
        {"reset", true, 0, "sem o fim do TLS"},
        // The whole body, but nothing tells it from a cut one.
        {"fin", false, 0, "sem o fim do TLS"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.end) + (c.cut ? ", cut" : ", whole");
        svc.control(R"({"op": "reset"})");
        json rule = {{"path", "/mapas/1001.bin"}, {"times", 1}, {"bodySize", kSize}, {"unframed", true}, {"end", c.end}};
        if (c.cut) rule["cutAfter"] = kHalf;
        svc.script(json::array({rule}).dump());
        qz::HttpClient client(svc.baseUrl());
        const qz::HttpResponse r = client.get("/mapas/1001.bin", 10000);
        EXPECT_EQ(r.status, c.status) << what << ": " << r.error;
        if (c.status == 200) {
            EXPECT_EQ(r.body, pattern(kSize)) << what;
            EXPECT_TRUE(r.error.empty()) << what << ": " << r.error;
        } else {
            EXPECT_TRUE(r.body.empty()) << what;
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << what << ": " << r.error;
        }
        EXPECT_EQ(requestsFor("GET /mapas/1001.bin"), 1) << what;
        // The connection is not kept: the next request opens another one and
        // gets its answer.
        EXPECT_EQ(client.get("/__test/echo", 5000).status, 200) << what;
        EXPECT_EQ(client.connectionsOpened(), 2) << what;
    }
}

TEST_F(HttpClientTest, ServerStatusesPassThrough) {
    svc.script(R"([{"path": "/__test/x", "status": 503, "body": "ocupado", "headers": {"Retry-After": "5"}}])");
    qz::HttpClient client(svc.baseUrl());
    qz::HttpResponse r = client.get("/__test/x", 5000);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body, "ocupado");
    EXPECT_EQ(r.headerOr("retry-after"), "5");
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(client.get("/nada", 5000).status, 404);
}

TEST_F(HttpClientTest, TimeoutGivesStatusZeroAndIsNotRepeated) {
    qz::HttpClient client(svc.baseUrl());
    ASSERT_EQ(client.get("/__test/echo", 5000).status, 200);
    qz::HttpResponse r = client.post("/__test/slow?ms=4000", "{}", "application/json", 300);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("tempo esgotado"), std::string::npos) << r.error;
    EXPECT_EQ(requestsFor("POST /__test/slow"), 1);
    // The client recovers on a new connection.
    EXPECT_EQ(client.get("/__test/echo", 5000).status, 200);
}

TEST_F(HttpClientTest, BodyCapRefusesOversizedReplies) {
    qz::HttpClient client(svc.baseUrl());
    client.setMaxBodyBytes(1000);
    for (const char* path : {"/__test/bytes?size=1001", "/__test/chunked?size=5000&chunk=300", "/__test/gzip?size=5000"}) {
        qz::HttpResponse r = client.get(path, 5000);
        EXPECT_EQ(r.status, 0) << path;
        EXPECT_NE(r.error.find("limite"), std::string::npos) << path << ": " << r.error;
    }
    EXPECT_TRUE(client.get("/__test/bytes?size=1000", 5000).body == pattern(1000));
}

TEST_F(HttpClientTest, SignerClockAndResignHooks) {
    qz::HttpClient client(svc.baseUrl());
    int signings = 0;
    client.setSigner([&](const std::string& method, const std::string& target, qz::HttpHeaders& headers) {
        ++signings;
        headers.emplace_back("X-Test-Sign", method + " " + target + " " + std::to_string(signings));
    });
    std::string clock;
    client.setServerClock("x-server-clock", [&](const std::string& v) { clock = v; });
    client.setResignCheck([](const qz::HttpResponse& r) { return r.status == 401; });

    // The first answer refuses the signature; the request is signed again once.
    svc.script(R"([{"path": "/__test/echo", "times": 1, "status": 401, "headers": {"X-Server-Clock": "1700000000"}}])");
    qz::HttpResponse r = client.get("/__test/echo?a=b", 5000);
    ASSERT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(signings, 2);
    EXPECT_EQ(clock, "1700000000");
    EXPECT_EQ(json::parse(r.body)["headers"]["x-test-sign"], "GET /__test/echo?a=b 2");

    // A refusal that persists is returned after the single re-send.
    svc.script(R"([{"path": "/__test/echo", "times": 5, "status": 401}])");
    signings = 0;
    EXPECT_EQ(client.get("/__test/echo", 5000).status, 401);
    EXPECT_EQ(signings, 2);
}

TEST_F(HttpClientTest, OneShotGetClosesItsConnection) {
    qz::HttpResponse r = qz::httpGet(svc.baseUrl(), "/__test/echo", 5);
    ASSERT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(json::parse(r.body)["headers"]["connection"], "close");
    EXPECT_TRUE(qz::httpGet(svc.baseUrl(), "/__test/gzip?size=3000", 5).body == pattern(3000));
}

TEST_F(HttpClientTest, ClientsOnSeparateThreadsWorkAtOnce) {
    // Each worker thread owns its client; the trust roots are loaded by
    // whichever thread gets there first.
    std::vector<std::thread> threads;
    std::vector<int> ok(6, 0);
    for (std::size_t t = 0; t < ok.size(); ++t) {
        threads.emplace_back([&, t] {
            qz::HttpClient client(svc.baseUrl());
            for (int i = 0; i < 5; ++i) {
                qz::HttpResponse r = client.get("/__test/gzip?size=" + std::to_string(1000 + t * 100 + i), 10000);
                ok[t] += r.status == 200 && r.body == pattern(1000 + t * 100 + i);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (std::size_t t = 0; t < ok.size(); ++t) EXPECT_EQ(ok[t], 5) << "thread " << t;
}

TEST_F(HttpClientTest, AbortFlagEndsAHeldRequestAndBlocksNewOnes) {
    std::atomic<bool> abort{false};
    qz::HttpClient client(svc.baseUrl());
    client.setAbortFlag(&abort);
    // The server holds this reply longer than the client's own timeout.
    auto pending = std::async(std::launch::async, [&] { return client.get("/__test/slow?ms=30000", 20000); });
    for (int i = 0; i < 500 && requestsFor("GET /__test/slow") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(requestsFor("GET /__test/slow"), 1);
    abort = true;
    // A bound against a hang, far below the request's 20 s timeout: the call
    // must come back because of the flag, not because time ran out.
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    qz::HttpResponse held = pending.get();
    EXPECT_EQ(held.status, 0);
    EXPECT_EQ(held.error, "abortado");

    // While the flag stays set nothing reaches the server.
    qz::HttpResponse refused = client.post("/__test/echo", "{}", "application/json", 5000);
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.error, "abortado");
    EXPECT_EQ(requestsFor("POST /__test/echo"), 0);

    // Cleared, the same client works again on a fresh connection.
    abort = false;
    qz::HttpResponse again = client.get("/__test/echo", 5000);
    EXPECT_EQ(again.status, 200) << again.error;
    EXPECT_EQ(client.connectionsOpened(), 2);
}

TEST(HttpClientAddress, RefusesUnusableAddresses) {
    struct Case {
        const char* url;
        const char* errorPart;
    } cases[] = {
        {"ftp://127.0.0.1/", "endereço inválido"},
        {"127.0.0.1:8080", "endereço inválido"},
        {"http://example.com", "só é aceito para 127.0.0.1"},
        {"https://", "sem host"},
        {"https://127.0.0.1:99999", "porta inválida"},
        {"https://user@127.0.0.1", "endereço inválido"},
        {"http://127.0.0.1:1", "falha ao conectar"},
        {"https://nome-que-nao-existe.invalid", "nome não resolvido"},
    };
    for (const Case& c : cases) {
        qz::HttpResponse r = qz::httpGet(c.url, "/", 2);
        EXPECT_EQ(r.status, 0) << c.url;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.url << ": " << r.error;
    }
    qz::HttpClient client("https://127.0.0.1:1");
    EXPECT_NE(client.get("/a\r\nX-Injected: 1", 1000).error.find("caminho inválido"), std::string::npos);
    EXPECT_NE(client.get("/", 1000, {{"X-A", "b\r\nX-Injected: 1"}}).error.find("cabeçalho inválido"), std::string::npos);
}

}  // namespace
