// Broken prompt pushes end only their own handling: whatever the argument
// list holds, nothing is shown, nothing is sent and the next event is handled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/social/prompts/PromptsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST_F(PromptsTest, BrokenPromptPushesShowNothingAndTheNextEventIsHandled) {
    const char* pushes[] = {"onIntimacyPrompt",  "onNoSpeaker",        "onSuperSpeakerPrompt",
                            "onSuperSpeaker",    "onMicroRadarPrompt", "onMicroRadarResult"};
    // Arguments that are no list, an empty list, then lists whose first entry is unusable. In the
    // sixth, a valid itemId sits in second place and must not be picked up. The last has the right
    // keys with wrong types.
    const json argumentLists[] = {json(), json("texto"), json(42), json::array(), json::array({nullptr}),
                                  json::array({"x", {{"itemId", 5}}}), json::array({json::array({1, 2})}),
                                  json::array({{{"itemId", {{"a", 1}}}, {"msg", json::array()},
                                                {"instanceId", {{"n", 1}}}, {"results", 3}, {"price", -1e308}}})};
    ::testing::internal::CaptureStderr();
    for (const char* name : pushes)
        for (const json& args : argumentLists)
            game->handleEvents({{name, args}, {"qz:status", json{{"text", std::string(name) + args.dump()}}}});
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The handlers must turn bad arguments away themselves; an exception caught further up would
    // leave this text in the log and fail the test.
    EXPECT_EQ(err.find("excecao ignorada"), std::string::npos) << err;
    EXPECT_FALSE(modalOpen());
    // Every push travels with a status event of its own text, so the final text must come from the
    // last name and the last list. Index 7 has to follow if a list is added.
    EXPECT_EQ(game->statusText, std::string("onMicroRadarResult") + argumentLists[7].dump());
    stepUndrawn();
    EXPECT_EQ(game->hudDoc->GetElementById("cpin")->GetProperty("display"), "none");
    EXPECT_EQ(game->hudDoc->GetElementById("cchan")->GetInnerRML(), "atual");
    EXPECT_TRUE(calls("useItem").empty());
}

}  // namespace
}  // namespace qz::test
