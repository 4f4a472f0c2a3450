// The real program plays the tapping game: the panel script opens "whack"
// itself (in play the mining panel leads to it), starts a round and taps
// the board. Two runs: one plays whole rounds until one with a point ends
// with the record written to the cache directory; the other takes
// screenshots early in a round, where the critters' generated frames (each
// frame its own colour) change from one screenshot to the next. A round
// lasts 30 s of game time, and the screenshots need a slower clock than the
// record does, so one run of both took the round's length at the slow pace.
//
// The screenshot run's game clock runs twice as fast as the real one, not
// eight times as in the other runs of this program: a critter stays about a
// second of game time, and at four times the pace the screenshots fell
// between critters more often (three to five of seven showed one, against
// six at twice the pace; the check needs two). The record's run goes four
// times as fast: a round then lasts 7.5 s of wall time. At eight times, with
// the frame cap of these runs, a frame spans a game second, about a
// critter's whole stay, and a strike seldom finds one up.
//
// The critters come out of holes picked at random, and a strike on the
// pirate takes two points back: a round struck once a step at one hole
// now and then ended with no point, and the record came only a round
// later. So each step strikes where two holes' strike areas overlap
// (between two rows of one column): in the screenshots' run three times,
// six holes a step and all nine over two; in the record's run six times,
// every hole a step. Three strikes a step still left about one round in
// ten with no point on two loaded cores at the fourfold clock, whose frames
// there span half a game second or more; six make that some three times
// rarer. The screenshots' run keeps three: a critter struck sinks sooner,
// and its screenshots need critters up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/EndToEnd.h"

namespace qz::test::whack_e2e {
namespace {

class WhackEndToEndTest : public EndToEndTest<> {
protected:
    std::string recordText() const {
        std::ifstream in(cache / "bate_bicho.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The idle frames of the fake service's critters (facing 1) are painted
// (65, 10 + 9 f, 60): the frames a screenshot shows.
std::set<int> critterFrames(const std::vector<unsigned char>& px, int w, int h) {
    std::map<int, long> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (p[0] == 65 && p[2] == 60 && p[1] >= 10 && (p[1] - 10) % 9 == 0) ++counts[(p[1] - 10) / 9];
        }
    std::set<int> out;
    for (const auto& [frame, n] : counts)
        if (n >= 30) out.insert(frame);
    return out;
}

// The panel script: `rounds` rounds, each a "play" and `strikeSteps` steps
// of three strikes, or six with `everyHole` (a step every 1.5 s of game
// time: 21 of them outlast a round's 30 s), then a step that strikes
// nothing.
std::string strikeScript(int rounds, int strikeSteps, bool everyHole) {
    // The hole columns' centres, and the heights where the first and second
    // rows' strike areas overlap and where the second and third rows' do.
    const int columns[3] = {76, 180, 284};
    const int overlaps[2] = {142, 204};
    std::string steps;
    for (int round = 0; round < rounds; ++round) {
        steps += "play;";
        for (int k = 0; k < strikeSteps; ++k) {
            steps += "ptr:";
            // The upper or the lower overlap of a column, alternately (a
            // strike takes the first hole under it with a critter up).
            for (int c = 0; c < 3; ++c)
                for (int o = 0; o < (everyHole ? 2 : 1); ++o)
                    steps += std::string(c || o ? "|" : "") + "0," + std::to_string(columns[c]) + "," +
                             std::to_string(overlaps[(c + k + o) % 2]);
            steps += ";";
        }
    }
    return steps + "noop";
}

TEST_F(WhackEndToEndTest, RoundsOfTapsEndWithARecord) {
    writeLeanSettings();
    // Three rounds of 21 steps striking every hole: each round outlasts its
    // 30 s, so the next "play" starts a new one; the first with a point
    // writes the record.
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=4", "QZ_WINDOW=1280x720", "QZ_SYSPANEL=whack",
                       "QZ_SYSPANEL_DO=" + strikeScript(3, 21, true)}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[bate-bicho] novo recorde: ") != std::string::npos; }, 300))
        << log();
    const std::string text = log();
    const std::size_t at = text.find("[bate-bicho] novo recorde: ") + 27;
    const int best = std::atoi(text.c_str() + at);
    EXPECT_GT(best, 0);
    ASSERT_TRUE(client.waitUntil([&] { return !recordText().empty(); }, 30));
    EXPECT_EQ(recordText(), std::to_string(best));
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
}

TEST_F(WhackEndToEndTest, CrittersAreDrawnAndTheirFramesMoveOn) {
    writeLeanSettings();
    // One round's first strike steps, then one more step: its screenshot
    // ("passo N" shows the board before step N) is the last checked.
    constexpr int kLastShot = 9;
    ASSERT_TRUE(start({"QZ_CLOCK_RATE=2", "QZ_WINDOW=1280x720", "QZ_SYSPANEL=whack",
                       "QZ_SYSPANEL_DO=" + strikeScript(1, kLastShot - 1, false), shotsEnv()}))
        << client.error();
    // Screenshots of steps 3 to 9, a step (1.5 s of game time, longer than
    // a critter stays) apart: critters are drawn and their frames move on.
    std::set<std::set<int>> seen;
    int withCritters = 0;
    for (int step = 3; step <= kLastShot; ++step) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        ASSERT_TRUE(shot(step, px, w, h)) << log();
        const std::set<int> frames = critterFrames(px, w, h);
        if (!frames.empty()) {
            ++withCritters;
            seen.insert(frames);
        }
    }
    EXPECT_GE(withCritters, 2);
    EXPECT_GE(seen.size(), 2u) << "the critters' frames did not change";
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {1, 3, 5, 7, 9})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("whack-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::whack_e2e
