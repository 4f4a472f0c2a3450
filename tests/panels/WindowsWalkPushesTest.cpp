// The window walk closes a window only once the pushes its presses' replies
// announced have come, as a player waits for a fight's result before he
// leaves the arena. The pet arena's tour challenges three opponents and asks
// for their replays, with the automatic replay on; the service queues each
// fight's result and each replay as pushes that come with a later poll. A
// replay that came after the arena's walk ended reopened the arena over the
// next window, the pet guard, which closed before its walk could press it;
// one that came with the arena closed and no replay asked for was dropped.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/WalkLog.h"
#include "WindowsWalkPool.h"

namespace qz::test::walkpushes {
namespace {

class WindowsWalkPushes : public EndToEndTest<::testing::Test> {};

TEST_F(WindowsWalkPushes, TheArenasFightsAndReplaysComeBeforeTheNextWindowOpens) {
    writeSettings(R"({"quality": 1, "fps": 60})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=tour:pet-arena,tour:pet-guard,live:end", "QZ_FPS_CAP=60",
                       "QZ_SAY_LOG=1"}))
        << client.error();
    const bool ended = client.waitUntil([&] { return log().find("OPEN live:end") != std::string::npos; }, 200);
    const ClientProcess::Exit exit = client.stop();
    const std::string text = log();
    ASSERT_TRUE(ended) << "the walk did not end; the log's end:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    EXPECT_TRUE(exit.exited && exit.code == 0) << "exit code " << exit.code << ", signal " << exit.signal;

    std::map<std::string, std::string> opened, closed;
    for (const std::string& line : walkLines(text, "WALK\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.size() > 2) opened.emplace(c[0], c[2]);
    }
    for (const std::string& line : walkLines(text, "WALK-CLOSED ")) {
        const std::size_t space = line.find(' ');
        closed.emplace(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
    }
    // The tour reached the arena's fights and replays.
    for (const char* press : {"WALK-PRESS pet-arena auto", "WALK-PRESS pet-arena fight:", "WALK-PRESS pet-arena replay:"})
        EXPECT_NE(text.find(press), std::string::npos) << press << " never pressed\n" << text;
    for (const char* key : {"pet-arena", "pet-guard"}) {
        EXPECT_EQ(opened[key], "1") << key << " did not open\n" << text;
        EXPECT_EQ(closed[key], "ok") << key << " was not closed with the others\n" << text;
    }
    // Each challenge's result came while the arena stood, and nothing of the
    // arena's came after its walk ended: no replay reopened it, none was
    // dropped for want of the arena.
    const std::size_t arenaDone = text.find("WALK\tpet-arena\t");
    ASSERT_NE(arenaDone, std::string::npos);
    const auto results = [](const std::string& part) {
        int n = 0;
        for (const char* outcome : {"[say] Vitória contra ", "[say] Derrota contra "})
            for (std::size_t at = part.find(outcome); at != std::string::npos; at = part.find(outcome, at + 1)) ++n;
        return n;
    };
    // Every challenge the service took (each answered by its result's push).
    int challenges = 0;
    const json calls = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
    ASSERT_TRUE(calls.is_object() && calls["log"].is_array()) << calls.dump();
    for (const json& e : calls["log"]) {
        if (!e.is_object()) continue;
        const json body = e.value("body", json());
        if (e.value("path", "") == "/api/rpc" && body.is_object() && body.value("method", "") == "petArenaFight")
            ++challenges;
    }
    EXPECT_GE(challenges, 1) << text;
    EXPECT_EQ(results(text.substr(0, arenaDone)), challenges) << "the results that came while the arena stood\n" << text;
    std::istringstream after(text.substr(arenaDone));
    for (std::string line; std::getline(after, line);) {
        EXPECT_EQ(line.find("arena: "), std::string::npos) << "after the arena's walk: " << line;
        EXPECT_EQ(results(line), 0) << "after the arena's walk: " << line;
    }
    EXPECT_NE(text.find("WALK-PRESS pet-guard"), std::string::npos) << "the pet guard's tour pressed nothing\n" << text;
}

// A gathering's window is opened by the service's push alone. Closed after
// its press and asked for again, its panel is still there, closed, until
// the push comes with a later poll; on a busy machine that poll may come
// many frames on. The walk waits for it here: the test holds the second
// push back until the service has answered two more polls.
TEST_F(WindowsWalkPushes, AWindowAskedAgainWaitsForItsLatePush) {
    writeSettings(R"({"quality": 1, "fps": 60})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=tour:gather~push,live:end", "QZ_FPS_CAP=60"}))
        << client.error();
    const auto polls = [&] {
        int n = 0;
        const json calls = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        if (calls.is_object() && calls["log"].is_array())
            for (const json& e : calls["log"])
                if (e.is_object() && e.value("path", "") == "/api/poll") ++n;
        return n;
    };
    GrowingLog growing(cache / "stderr.txt");
    int asked = 0, sent = 0, pollsAtAsk = 0;
    bool over = false;
    const bool ended = client.waitUntil(
        [&] {
            for (const std::string& line : growing.newLines()) {
                if (line.find("WALK-ASK-PUSH gather") != std::string::npos && ++asked > 1) pollsAtAsk = polls();
                over = over || line.find("OPEN live:end") != std::string::npos;
            }
            if (sent < asked && (asked == 1 || polls() >= pollsAtAsk + 2)) {
                service.control(walkpool::pushOpening("gather"));
                ++sent;
            }
            return over;
        },
        200);
    const ClientProcess::Exit exit = client.stop();
    const std::string text = log();
    ASSERT_TRUE(ended) << "the walk did not end; the log's end:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    EXPECT_TRUE(exit.exited && exit.code == 0) << "exit code " << exit.code << ", signal " << exit.signal;
    EXPECT_GE(asked, 2) << "the window was never asked for again after its press\n" << text;
    std::string row, closed;
    for (const std::string& line : walkLines(text, "WALK\t"))
        if (line.rfind("gather\t", 0) == 0) row = line;
    for (const std::string& line : walkLines(text, "WALK-CLOSED "))
        if (line.rfind("gather ", 0) == 0) closed = line.substr(7);
    const std::vector<std::string> cells = splitTabs(row);
    ASSERT_GT(cells.size(), 11u) << "no row for the gathering\n" << text;
    EXPECT_EQ(cells[2], "1") << row;
    EXPECT_EQ(cells[11], "-") << "the reopening gave up before its push came: " << row;
    EXPECT_EQ(closed, "ok") << "the late push left the window open after the walk\n" << text;
}

}  // namespace
}  // namespace qz::test::walkpushes
