// The real program, headless, against the fake service: the package choice
// test hook opens a choice in the map and picks a card, a scripted click on
// the confirm button sends the package's use with the chosen content's index.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class PackChoiceEndToEndTest : public LeanEndToEndTest<> {
protected:
    // The use calls the service received.
    std::vector<json> uses() {
        std::vector<json> out;
        const json got = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (!got.is_object() || !got["log"].is_array()) return out;
        for (const json& e : got["log"])
            if (e.value("path", "") == "/api/rpc" && e["body"].is_object() && e["body"].value("method", "") == "useItem")
                out.push_back(e["body"]);
        return out;
    }
};

TEST_F(PackChoiceEndToEndTest, PickedCardIsSentWithThePackagesUse) {
    const fs::path payload = cache / "choice.json";
    std::ofstream(payload) << json{{"instanceId", 4242},
                                   {"title", "Baú de teste"},
                                   {"options", json::array({{{"label", "Espada"}, {"index", 7}},
                                                            {{"label", "Escudo"}, {"index", 9}, {"color", 3}}})}}
                                  .dump();
    std::string steps = "nada";
    for (int i = 0; i < 7; ++i) steps += ",nada";
    steps += ",press:pack:go,nada";
    // The checks read the service's record alone: no step takes a picture.
    ASSERT_TRUE(start({"QZ_PACKCHOICE_TEST=" + payload.string(), "QZ_PACKCHOICE_PICK=1", "QZ_OPEN_SEQ=" + steps}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !uses().empty(); }, 240)) << log();
    const json call = uses().front();
    ASSERT_EQ(call["args"].size(), 2u);
    EXPECT_TRUE(call["args"][0].is_null());
    EXPECT_EQ(call["args"][1]["instanceId"], 4242);
    EXPECT_EQ(call["args"][1]["choiceIndex"], 9);
    EXPECT_EQ(call["args"][1]["recoverTarget"], "char");
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
}

}  // namespace
}  // namespace qz::test
