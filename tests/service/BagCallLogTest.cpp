// The fake service's bag call log, which tests read to see the calls the
// client made: a security password sent with a call never stays in it, only
// whether it was right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(FakeServiceBagLog, KeepsWhetherTheSecurityPasswordWasRightNotThePassword) {
    FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    HttpClient client(service.baseUrl());
    const HttpResponse login =
        client.post("/api/bootstrap/login", R"({"username": "ana", "password": "segredo1"})", "application/json", 10000);
    const json signedIn = json::parse(login.body, nullptr, false);
    ASSERT_TRUE(signedIn.is_object() && signedIn["token"].is_string()) << login.body;
    const HttpHeaders bearer = {{"Authorization", "Bearer " + signedIn["token"].get<std::string>()}};
    service.control(R"({"op": "bag-set", "password": "654321"})");

    const struct {
        const char* method;
        json args;
        json logged;      // the arguments the log keeps
        json passwordOk;  // null: no password came, none is reported
    } calls[] = {
        {"unlockMoney", json::array({nullptr, "111111"}), json::array({nullptr}), false},
        {"unlockMoney", json::array({nullptr, "654321"}), json::array({nullptr}), true},
        {"dropItem", json::array({nullptr, 5002, "111119"}), json::array({nullptr, 5002}), false},
        {"sellItem", json::array({nullptr, 5002}), json::array({nullptr, 5002}), nullptr},
    };
    for (const auto& c : calls) {
        const json body = {{"method", c.method}, {"args", c.args}};
        const HttpResponse r = client.post("/api/rpc", body.dump(), "application/json", 10000, bearer);
        ASSERT_EQ(r.status, 200) << c.method << ": " << r.body;
    }

    const std::string text = service.control(R"({"op": "bag-log"})");
    const json log = json::parse(text, nullptr, false);
    ASSERT_TRUE(log.is_object() && log["calls"].is_array()) << text;
    ASSERT_EQ(log["calls"].size(), std::size(calls)) << text;
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        const json& entry = log["calls"][i];
        EXPECT_EQ(entry.value("method", ""), calls[i].method) << i;
        EXPECT_EQ(entry["args"], calls[i].logged) << i << ": " << entry.dump();
        if (calls[i].passwordOk.is_null())
            EXPECT_FALSE(entry.contains("passwordOk")) << i << ": " << entry.dump();
        else
            EXPECT_EQ(entry.value("passwordOk", json()), calls[i].passwordOk) << i << ": " << entry.dump();
    }
    for (const char* password : {"111111", "654321", "111119"})
        EXPECT_EQ(text.find(password), std::string::npos) << password << " stayed in the log: " << text;
    // Read in a list of commands, beside one with a plain answer, the log
    // is the same text in the list's own.
    EXPECT_EQ(service.control(R"([{"op": "bag-log"}, {"op": "rules-left"}])"), "[" + text + R"(, {"left": 0}])");
}

}  // namespace
}  // namespace qz::test
