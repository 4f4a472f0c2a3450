// The text of the fake service's poll replies: pushes queued by name and
// argument list come out byte for byte as a dump of the whole reply would
// write them, in the order queued, and a poll that does not acknowledge
// them carries them again.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(GamePollText, QueuedPushesAreWrittenAsTheReplysOwnDumpAndSentAgainUntilAcknowledged) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    HttpClient client(service.baseUrl());
    const HttpResponse login = client.post("/api/bootstrap/login", R"({"username": "ana", "password": "segredo1"})",
                                           "application/json", 10000);
    ASSERT_EQ(login.status, 200);
    const std::string token = json::parse(login.body, nullptr, false).value("token", "");
    ASSERT_FALSE(token.empty()) << login.body;
    service.control(R"({"op": "game-push", "events": [{"name": "onSay", "args": ["olá"]}], "perPoll": 3,
                        "names": ["onA", "onB"], "argLists": [[{"x": 1.5, "y": [null, true]}, "é"], []]})");
    const HttpHeaders headers{{"Authorization", "Bearer " + token}};
    const auto poll = [&](int cursor) {
        const HttpResponse r = client.post("/api/poll", R"({"cursor": )" + std::to_string(cursor) + "}",
                                           "application/json", 10000, headers);
        EXPECT_EQ(r.status, 200);
        return r.body;
    };
    const std::string state = R"(]}, "state": {"mapId": null, "posX": 0, "posY": 0, "offline": false}})";
    const std::string say = R"({"name": "onSay", "args": ["ol\u00e1"]})";
    const std::string a1 = R"({"name": "onA", "args": [{"x": 1.5, "y": [null, true]}, "\u00e9"]})";
    const std::string a2 = R"({"name": "onA", "args": []})";
    const std::string b1 = R"({"name": "onB", "args": [{"x": 1.5, "y": [null, true]}, "\u00e9"]})";
    const std::string b2 = R"({"name": "onB", "args": []})";
    EXPECT_EQ(poll(0), R"({"ok": true, "cursor": 3, "envelope": {"events": [)" + say + ", " + a1 + ", " + a2 + state);
    // Not acknowledged: the same three again, then the rest.
    EXPECT_EQ(poll(0), R"({"ok": true, "cursor": 5, "envelope": {"events": [)" + say + ", " + a1 + ", " + a2 + ", " +
                           b1 + ", " + b2 + state);
    EXPECT_EQ(poll(3), R"({"ok": true, "cursor": 5, "envelope": {"events": [)" + b1 + ", " + b2 + state);
    EXPECT_EQ(poll(5), R"({"ok": true, "cursor": 5, "envelope": {"events": [)" + state);
}

}  // namespace
}  // namespace qz::test
