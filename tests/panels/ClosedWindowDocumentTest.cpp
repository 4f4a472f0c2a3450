// A large system window gives its document back once closed and shows
// as before when opened again, in the real program against the fake
// service: the window opened by its tile of the systems window (the HUD's
// Sistemas clicked, the grid dragged, the tile clicked, all mouse events on
// the event queue), read, closed by Escape, and the same once more. After
// each close the client logs the documents and elements alive: the
// window's document is not among them, and the second close leaves no
// more than the first. What the window shows at its second open is what
// it showed at its first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/WalkLog.h"

namespace qz::test {
namespace {

struct ClosedWindow {
    const char* key;
    const char* file;  // its document
};

// The counts of one "live:" step, by name.
constexpr auto& closedWindowLiveCounts = walkLiveCounts;

// How many documents of that file one "live:" step found loaded; -1 when
// the step logged nothing.
int closedWindowCopies(const std::string& log, const std::string& tag, const std::string& file) {
    for (const std::string& line : walkLines(log, "WALK-LIVE-DOCS\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.empty() || c[0] != tag) continue;
        int n = 0;
        for (std::size_t i = 1; i < c.size(); ++i) n += c[i] == file;
        return n;
    }
    return -1;
}

// The elements of each document one "live:" step counted, as logged.
std::string closedWindowElements(const std::string& log, const std::string& tag) {
    for (const std::string& line : walkLines(log, "WALK-LIVE-ELEMENTS\t"))
        if (line.rfind(tag + "\t", 0) == 0) return line;
    return {};
}

// The text runs of the n-th "text:KEY" step (0 the first), in order.
std::vector<std::string> closedWindowText(const std::string& log, const std::string& key, int n) {
    std::vector<std::string> out;
    int seen = 0;
    const std::string run = key + ": ";
    const std::string end = key + " fim";
    for (const std::string& line : walkLines(log, "OPEN-TEXT ")) {
        if (line == end) {
            if (seen++ == n) return out;
            out.clear();
        } else if (line.rfind(run, 0) == 0 && seen == n) {
            out.push_back(line.substr(run.size()));
        }
    }
    return {};
}

class ClosedWindowDocumentTest : public LeanEndToEndTest<::testing::TestWithParam<ClosedWindow>> {};

TEST_P(ClosedWindowDocumentTest, GivenBackWhenClosedAndShownAsBeforeWhenOpenedAgain) {
    const std::string key = GetParam().key;
    const std::string file = GetParam().file;
    const std::string round = "systile:" + key + ",wait:" + key + ",text:" + key + ",key:Escape,nop,";
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       "QZ_OPEN_SEQ=" + round + "live:shut1," + round + "live:shut2," + round + "live:shut3,nop"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return closedWindowCopies(log(), "shut3", file) >= 0; }, 240)) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("OPEN systile:" + key + ": "), std::string::npos) << "the tile's step gave up: " << text;

    // Closed, the window holds no document.
    EXPECT_EQ(closedWindowCopies(text, "shut1", file), 0) << "kept after its first close";
    EXPECT_EQ(closedWindowCopies(text, "shut2", file), 0) << "kept after its second close";
    EXPECT_EQ(closedWindowCopies(text, "shut3", file), 0) << "kept after its third close";
    // Opening and closing it again leaves nothing more alive.
    const std::map<std::string, long> first = closedWindowLiveCounts(text, "shut2"), last = closedWindowLiveCounts(text, "shut3");
    ASSERT_TRUE(first.count("documents") && last.count("documents")) << text;
    EXPECT_EQ(last.at("documents"), first.at("documents"));
    // Nor any element kept loose, held by no document once its own is gone:
    // what a window that leaks keeps. The count of elements alive holds
    // those a handler replaced in the frame of the count, which go at the
    // next update and are not kept; they are counted as held.
    ASSERT_TRUE(first.count("loose") && last.count("loose")) << text;
    EXPECT_EQ(last.at("loose"), first.at("loose"))
        << "elements no document holds, after the third close against the second\n"
        << closedWindowElements(text, "shut2") << "\n"
        << closedWindowElements(text, "shut3");
    // The documents still shown hold about as many as before: the HUD may
    // add one by itself between two closes (a chat line, a toast), which
    // this window has no part in.
    ASSERT_TRUE(first.count("discarded") && last.count("discarded")) << text;
    EXPECT_LE(std::labs((last.at("elements") - last.at("discarded")) - (first.at("elements") - first.at("discarded"))), 8)
        << "elements kept: " << first.at("elements") << " (" << first.at("discarded") << " on their way out) then "
        << last.at("elements") << " (" << last.at("discarded") << ")\n"
        << closedWindowElements(text, "shut2") << "\n"
        << closedWindowElements(text, "shut3");
    EXPECT_EQ(last.at("panels"), first.at("panels"));

    // Each open shows what the first showed.
    const std::vector<std::string> shown = closedWindowText(text, key, 0);
    EXPECT_FALSE(shown.empty()) << "the window showed nothing: " << text;
    EXPECT_EQ(closedWindowText(text, key, 1), shown) << "the second open shows otherwise";
    EXPECT_EQ(closedWindowText(text, key, 2), shown) << "the third open shows otherwise";
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosedWindowDocumentTest,
                         ::testing::Values(ClosedWindow{"battle-pass", "battlepass.rml"},
                                           ClosedWindow{"gem-inspiration", "magiccrystal.rml"},
                                           ClosedWindow{"arquivo", "arquivo.rml"},
                                           ClosedWindow{"obsidian", "obsidian.rml"},
                                           ClosedWindow{"heraldry", "heraldry.rml"}),
                         [](const ::testing::TestParamInfo<ClosedWindow>& info) {
                             std::string name = info.param.key;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace qz::test
