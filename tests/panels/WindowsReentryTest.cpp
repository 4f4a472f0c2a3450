// Leaving a world frees every window of it, in the sanitized client against
// the fake service: a share of the registered panels is opened one by one
// (the step script's window walk, harness/WindowsWalk.h), the world left
// (another world, then the character list and in again), the same panels
// opened once more with one press each, and the world left again the same
// way. After each return the client logs what is alive: the panels the
// systems hub holds, the documents of the interface and the elements no
// document holds. Those are the same after the second return as after the
// first, a panel that opened before the first return opens after it, and
// the sanitizers find nothing on the way (a window freed while something
// still reaches it, a leak at exit).
//
// Whether each control answers and each text reads is the full window
// walk's business (WindowsWalkTest.cpp): a press here is only
// a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/WalkLog.h"

namespace qz::test {
namespace {

// The registered panels are walked in this many shares, one run each.
constexpr int kShares = 12;

// Whether each window opened, a list a key: its look first, then its poke.
std::map<std::string, std::vector<bool>> openings(const std::string& log) {
    std::map<std::string, std::vector<bool>> out;
    for (const std::string& line : walkLines(log, "WALK\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.size() >= 3) out[c[0]].push_back(c[2] == "1");
    }
    return out;
}

// The documents of one "live:" step, by file name, with how many of each are loaded.
std::map<std::string, int> liveDocuments(const std::string& log, const std::string& tag) {
    std::map<std::string, int> out;
    for (const std::string& line : walkLines(log, "WALK-LIVE-DOCS\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.empty() || c[0] != tag) continue;
        for (std::size_t i = 1; i < c.size(); ++i) ++out[c[i]];
    }
    return out;
}

// Documents of the game's own, loaded the first time they are needed (a
// press may be the first) and kept for the program's life, hidden while
// unused: one may be new after the second return, and never twice.
// The game's dialog and the systems hub (a window's "back" may open it the
// first time) are such.
const char* const kLoadedOnce[] = {"modal.rml", "systems.rml"};

class WindowsReentry : public EndToEndTest<::testing::TestWithParam<int>> {};

TEST_P(WindowsReentry, NothingOfAWorldOutlivesIt) {
    const std::string share = "@" + std::to_string(GetParam()) + "/" + std::to_string(kShares);
    const std::string steps = "look:" + share + ",world:2,lobby,live:first,poke:" + share + ",world:2,lobby,live:second";
    // The walk waits a few frames at each window (opened, laid out, pressed):
    // the frame rate sets its pace far more than the work does.
    writeSettings(R"({"quality": 1, "fps": 60})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=" + steps, "QZ_FPS_CAP=60"})) << client.error();
    const bool ended = client.waitUntil([&] { return log().find("OPEN live:second") != std::string::npos; }, 240);
    const ClientProcess::Exit exit = client.stop();
    const std::string text = log();
    EXPECT_TRUE(ended) << "the walk did not end; the log's end:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    EXPECT_TRUE(exit.exited && exit.code == 0) << "exit code " << exit.code << ", signal " << exit.signal;
    for (const char* finding : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
        const std::size_t at = text.find(finding);
        EXPECT_EQ(at, std::string::npos) << text.substr(at == std::string::npos ? 0 : at, 3000);
    }

    const std::vector<std::string> listed = walkLines(text, "WALK-SHARE look:" + share);
    ASSERT_FALSE(listed.empty()) << "the client listed no share of its panels";
    const std::map<std::string, std::vector<bool>> opened = openings(text);
    std::istringstream keys(listed.front());
    int walked = 0;
    for (std::string key; keys >> key; ++walked) {
        const auto it = opened.find(key);
        ASSERT_TRUE(it != opened.end() && it->second.size() == 2u) << key << ": not walked twice";
        if (it->second[0]) EXPECT_TRUE(it->second[1]) << key << " opened before the world was left, not after";
    }
    EXPECT_GT(walked, 0);

    const std::vector<std::string> sessions = walkLines(text, "WALK-SESSION ");
    EXPECT_EQ(sessions.size(), 4u);
    for (const std::string& s : sessions) EXPECT_NE(s.find(" ok"), std::string::npos) << s;

    const std::map<std::string, long> first = walkLiveCounts(text, "first"), second = walkLiveCounts(text, "second");
    ASSERT_FALSE(first.empty()) << "no count after the first return";
    ASSERT_FALSE(second.empty()) << "no count after the second return";
    for (const auto* counts : {&first, &second})
        EXPECT_EQ(counts->at("panels"), counts->at("hub")) << "panels alive that the hub no longer holds";
    EXPECT_EQ(second.at("panels"), first.at("panels")) << "panels alive after the second return, against the first";
    EXPECT_EQ(second.at("loose"), first.at("loose"))
        << "elements no document holds, after the second return against the first";
    const std::map<std::string, int> before = liveDocuments(text, "first"), after = liveDocuments(text, "second");
    ASSERT_FALSE(before.empty()) << "no documents listed after the first return";
    for (const auto& [file, count] : after) {
        const std::string name = file;
        const auto it = before.find(name);
        const int was = it == before.end() ? 0 : it->second;
        const bool once = std::any_of(std::begin(kLoadedOnce), std::end(kLoadedOnce),
                                      [&](const char* n) { return name == n; });
        EXPECT_LE(count, once ? std::max(was, 1) : was)
            << name << ": " << count << " alive after the second return, " << was << " after the first";
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, WindowsReentry, ::testing::Range(0, kShares),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "share" + std::to_string(info.param + 1) + "of" + std::to_string(kShares);
                         });

}  // namespace
}  // namespace qz::test
