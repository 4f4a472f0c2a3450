// Idle facings of battle sprites: defaults at once, one fetch per resource
// code, and how the fetched document is read into the table.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

// Yields -100 for a missing key, a value no case expects, so an absent entry cannot pass for a
// facing of 0. It locks motionMutex itself, and std::mutex is not recursive, so the caller must
// not already hold it.
int entry(ThreadShared& shared, const std::string& key) {
    std::lock_guard<std::mutex> lock(shared.motionMutex);
    auto it = shared.npcFacing.find(key);
    return it == shared.npcFacing.end() ? -100 : it->second;
}

TEST(IdleFacingFetch, ReadsTruncatesAndClampsEachSideAndKeepsDefaultsOnFailure) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    svc.script(R"([
        {"prefix": "/npc-pet-facing/out.json", "json": {"allyIdleDirection": 9, "enemyIdleDirection": -2}},
        {"prefix": "/npc-pet-facing/text.json", "json": {"allyIdleDirection": "3"}},
        {"prefix": "/npc-pet-facing/frac.json", "json": {"allyIdleDirection": 2.9, "enemyIdleDirection": true}},
        {"prefix": "/npc-pet-facing/nul.json", "json": {"allyIdleDirection": null, "enemyIdleDirection": "x"}},
        {"prefix": "/npc-pet-facing/gone.json", "status": 404, "body": "<html>404</html>"},
        {"prefix": "/npc-pet-facing/empty.json", "body": ""},
        {"prefix": "/npc-pet-facing/arr.json", "json": [4, 4]}
    ])");
    // The facings expected after the fetch. For "out", 9 is clamped to 7 and -2 to 0; for "frac",
    // 2.9 is cut to 2; "text" names no enemy side, so that one stays 1.
    struct Case {
        const char* code;
        int ally, enemy;
    };
    // null keeps the default; a text that is not a number reads as 0.
    const Case cases[] = {{"out", 7, 0},  {"text", 3, 1},  {"frac", 2, 1}, {"nul", 5, 0},
                          {"gone", 5, 1}, {"empty", 5, 1}, {"arr", 5, 1}};
    auto shared = std::make_shared<ThreadShared>();
    for (const Case& c : cases) {
        {
            // The inner block releases the lock before entry() takes the same mutex on this
            // thread.
            std::lock_guard<std::mutex> lock(shared->motionMutex);
            shared->npcFacing[std::string(c.code) + ":a"] = 5;  // as the first question leaves them
            shared->npcFacing[std::string(c.code) + ":e"] = 1;
        }
        // The table is read right after this call with no waiting, so the fetch must have stored
        // its results by the time it returns.
        Game::fetchIdleFacing(shared, svc.baseUrl(), c.code);
        EXPECT_EQ(entry(*shared, std::string(c.code) + ":a"), c.ally) << c.code;
        EXPECT_EQ(entry(*shared, std::string(c.code) + ":e"), c.enemy) << c.code;
    }
    Game::fetchIdleFacing(nullptr, svc.baseUrl(), "out");  // must not crash
}

class IdleFacingGame : public GameTest {};

TEST_F(IdleFacingGame, FirstQuestionAnswersDefaultsAndStartsExactlyOneFetch) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    // The 300 ms delay holds the answer back while the first three questions are asked. 6 and 2
    // differ from the defaults 5 and 1, so the change can be seen.
    svc.script(R"([{"prefix": "/npc-pet-facing/3100.json",
                    "json": {"allyIdleDirection": 6, "enemyIdleDirection": 2}, "delayMs": 300}])");
    makeGame(svc.baseUrl());
    EXPECT_EQ(game->requestIdleFacing("3100", true), 5);
    EXPECT_EQ(game->requestIdleFacing("3100", false), 1);
    EXPECT_EQ(game->requestIdleFacing("3100", true), 5);
    // The main thread never waits; the fetched values show on a later question.
    bool fetched = false;
    // Sleeps at most 400 * 25 ms, or 10 seconds, and stops at the first 6.
    for (int i = 0; i < 400 && !fetched; ++i) {
        fetched = game->requestIdleFacing("3100", true) == 6;
        if (!fetched) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(fetched);
    // Asked once without polling, so both sides must become visible together.
    EXPECT_EQ(game->requestIdleFacing("3100", false), 2);
    const json stats = json::parse(svc.stats(), nullptr, false);
    int asked = 0;
    for (const json& r : stats.value("requests", json::array()))
        if (r.is_string() && r.get<std::string>().find("/npc-pet-facing/3100.json") != std::string::npos) ++asked;
    // The count also covers the polling questions, so a fetch per question would exceed 1.
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace qz::test
