#pragma once
// The fake service spoken to over HTTP as the client does: signed in as the
// bot, attached to line 1 and in the world as character 101, each later
// request carrying the session's bearer token.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {

class SignedInHttpTest : public ::testing::Test {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const json signedIn = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(signedIn.is_object() && signedIn["token"].is_string()) << signedIn.dump();
        bearer = {{"Authorization", "Bearer " + signedIn["token"].get<std::string>()}};
        ASSERT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["ok"], true);
        ASSERT_EQ(post("/api/bootstrap/enter", {{"characterId", 101}})["ok"], true);
    }
    // The parsed answer to a JSON POST (discarded when it is not JSON).
    json post(const std::string& path, const json& body) {
        const HttpResponse r = http.post(path, body.dump(), "application/json", 10000, bearer);
        return json::parse(r.body, nullptr, false);
    }

    FakeService service;
    HttpClient http{service.baseUrl()};
    HttpHeaders bearer;
};

}  // namespace qz::test
