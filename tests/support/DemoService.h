#pragma once
// A fake service that serves the local demo from a stand-in art folder the
// test writes, with the bot signed in and its character entered; requests go
// with the session's token.
//
//   class MyTest : public qz::test::DemoServiceTest {
//       void writeArt(const std::filesystem::path& root) override { ... }
//   };
//   rpc("getMountList", json::array({nullptr}));   // in a TEST_F
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/FakeService.h"
#include "support/ScopedEnv.h"
#include "support/TestDirName.h"

namespace qz::test {

class DemoServiceTest : public ::testing::Test {
protected:
    using json = nlohmann::json;

    // The art folder's files beside the hero's animation, which every
    // stand-in has.
    virtual void writeArt(const std::filesystem::path& root) = 0;

    void SetUp() override {
        root = std::filesystem::path(testing::TempDir()) /
               ("qz-demo-" + fileSafe(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                "-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "animations");
        std::ofstream(root / "animations" / "hero.txt") << "image=images/avatar/hero.png\n[stance]\nframes=1\n";
        writeArt(root);
        ScopedEnv demo("QZ_DEMO_ART", root.string().c_str());
        service = std::make_unique<FakeService>();
        ASSERT_TRUE(service->running()) << service->error();
        http = std::make_unique<HttpClient>(service->baseUrl());
        const json signedIn = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(signedIn.is_object() && signedIn["token"].is_string()) << signedIn.dump();
        bearer = {{"Authorization", "Bearer " + signedIn["token"].get<std::string>()}};
        ASSERT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["ok"], true);
        entered = post("/api/bootstrap/enter", {{"characterId", 101}});
        ASSERT_EQ(entered["ok"], true) << entered.dump();
    }

    void TearDown() override {
        http.reset();
        service.reset();
        std::filesystem::remove_all(root);
    }

    json post(const std::string& path, const json& body) {
        const HttpResponse r = http->post(path, body.dump(), "application/json", 10000, bearer);
        return json::parse(r.body, nullptr, false);
    }
    json rpc(const std::string& method, const json& args) { return post("/api/rpc", {{"method", method}, {"args", args}}); }

    std::filesystem::path root;
    std::unique_ptr<FakeService> service;
    std::unique_ptr<HttpClient> http;
    HttpHeaders bearer;
    json entered;  // the enter reply
};

}  // namespace qz::test
