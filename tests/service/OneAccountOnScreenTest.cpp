// The demo's one purse as the real program shows it: after a lost stake of
// 100 gold in the casino (made by another session of the same account), the
// bag and the market the client opens both read the purse less those 100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/HttpClient.h"
#include "support/DemoArtFolder.h"
#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The demo's art folder is named before the fixture's service starts.
class OneAccountOnScreenTest : protected DemoArtFiles, public LeanEndToEndTest<> {
protected:
    OneAccountOnScreenTest() : DemoArtFiles("qz-one-account-screen") {}

    // The text runs the player read in each "text:KEY" step of the run.
    std::vector<std::string> shownTexts(const std::string& key) const {
        std::vector<std::string> runs;
        const std::string text = log(), run = "OPEN-TEXT " + key + ": ";
        for (std::size_t at = text.find(run); at != std::string::npos; at = text.find(run, at + 1)) {
            const std::size_t end = text.find('\n', at);
            runs.push_back(text.substr(at + run.size(), end == std::string::npos ? std::string::npos : end - at - run.size()));
        }
        return runs;
    }
    static bool reads(const std::vector<std::string>& runs, const std::string& what) {
        for (const std::string& r : runs)
            if (r == what) return true;
        return false;
    }
};

TEST_F(OneAccountOnScreenTest, TheBagAndTheMarketShowThePurseAStakeLeft) {
    HttpClient http(service.baseUrl());
    const HttpResponse in = http.post("/api/bootstrap/login", json{{"username", "ana"}, {"password", "segredo1"}}.dump(),
                                      "application/json", 10000);
    const json login = json::parse(in.body, nullptr, false);
    ASSERT_TRUE(login.is_object() && login["token"].is_string()) << in.body;
    const HttpHeaders bearer = {{"Authorization", "Bearer " + login["token"].get<std::string>()}};
    const auto post = [&](const std::string& path, const json& body) {
        return json::parse(http.post(path, body.dump(), "application/json", 10000, bearer).body, nullptr, false);
    };
    ASSERT_EQ(post("/api/bootstrap/attach", {{"lineId", 1}})["characters"].is_array(), true);
    ASSERT_TRUE(post("/api/bootstrap/enter", {{"characterId", 101}}).is_object());
    const long long gold =
        post("/api/bootstrap/inventory", json::object())["inventory"]["currencies"]["gold"].get<long long>();
    json spun = post("/api/rpc", {{"method", "casinoSlotSpin"}, {"args", json::array({nullptr, {{"bet", 100}}})}});
    if (spun.is_object() && spun.contains("result")) spun = spun["result"];
    if (spun.is_object() && spun["_result"].is_array() && !spun["_result"].empty()) spun = spun["_result"][0];
    ASSERT_EQ(spun["gold"], gold - 100) << spun.dump();

    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=bag,text:bag,market,nada,text:market"})) << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("OPEN-TEXT market fim") != std::string::npos; }, 180))
        << log();
    const std::string left = std::to_string(gold - 100), before = std::to_string(gold);
    // The bag's gold is the figure after its label.
    const std::vector<std::string> bag = shownTexts("bag");
    std::string bagGold;
    for (std::size_t i = 0; i + 1 < bag.size(); ++i)
        if (bag[i] == "Ouro") bagGold = bag[i + 1];
    EXPECT_EQ(bagGold, left) << log();
    EXPECT_TRUE(reads(shownTexts("market"), left)) << "the market does not read " << left << "\n" << log();
    EXPECT_FALSE(reads(shownTexts("market"), before)) << before;
}

}  // namespace
}  // namespace qz::test
