// Every window a player can open, as a player meets it, in the sanitized
// client against the fake service: each registered panel and the game's own
// windows (the HUD, the systems hub, those of the keys) are opened by the
// step script's window walk (harness/WindowsWalk.h), their texts measured as
// drawn and their boxes against the screen's edges, and each control their
// documents hold pressed through the event queue, at 1280 x 720 and at
// 800 x 600. A control
// whose press changes nothing a player could see or the service could hear
// is dead; a control meant to answer nothing says so in its document (the
// "disabled" attribute or class), and no text of the window may lie over
// part of a control and take its clicks there. Each share of the windows is a run of its
// own; the rows of every run are merged into windows-walk.tsv in the build
// folder. The default suite's shares allow the findings named in
// WindowsWalkKnown.inc, which are being mended; the strict walk run by hand
// (CTest's configuration ByHand, see docs/architecture.md) allows none.
//
// The strict runs at 1280 x 720 then leave the world and come back (another
// world, then the character list and in again), walk their panels once more
// with a press each, and count what is alive after each return: the hub
// holds every panel alive, and the documents and the elements that no
// document holds are no more after the second return than after the first
// (the default suite's WindowsReentryTest.cpp does so for every panel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "panels/SysPanel.h"
#include "support/WalkLog.h"
#include "support/EndToEnd.h"
#include "WindowsWalkPool.h"

namespace qz::test {
namespace {

using namespace walkpool;

struct WalkShare {
    int width, height;
    float floorPx;  // the smallest text a player can read at this size
    int part, parts;
    bool routed = false;  // a share of the windows reached by a route (kRoutedWindows)
};

// The shares: each run signs in once and walks its windows, pressing their
// controls, at each of the two sizes. Each run pays the client's start, the
// sign-in and the map's entry again, close to two CPU seconds, so the
// default suite's shares are as few as keep the longest well under a
// minute on two loaded cores (a sign-in and some 15 s of windows, see
// WindowsWalkCost.inc, up to 16 CPU-s): on two cores the whole walk took
// 523 CPU-s in 48 shares a size, 438 in 24 and 416 in 16 (at sixty frames
// a second, below). The strict walk
// by hand takes as many and longer ones, and at 1280 x 720 leaves the
// world twice after each.
constexpr int kParts = 16, kRoutedParts = 2;
constexpr int kByHandParts = 16, kByHandRoutedParts = 1;

std::string sizeName(const WalkShare& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The share's name: its files and its CTest test are named by it.
std::string shareLabel(const WalkShare& s) {
    return (s.routed ? "routed" : "") + std::to_string(s.part + 1) + "of" + std::to_string(s.parts);
}

// The windows of the share, in the order of the game's windows, then the
// registry's: every window the walk reaches by its key (or, for a routed
// share, by its route) goes to exactly one share of its size.
std::vector<ShareWindow> shareWindows(const WalkShare& share) {
    return balancedShare(walkWindows(share.routed), share.part, share.parts);
}

std::vector<WalkShare> walkShares(int parts, int routedParts) {
    std::vector<WalkShare> shares;
    for (const auto& [w, h, floorPx] : {std::tuple{1280, 720, 11.0f}, std::tuple{800, 600, 9.0f}}) {
        for (int part = 0; part < parts; ++part) shares.push_back({w, h, floorPx, part, parts});
        for (int part = 0; part < routedParts; ++part) shares.push_back({w, h, floorPx, part, routedParts, true});
    }
    return shares;
}

// One row of the walk's log: "WALK\tkey\tsize\topened\tpresses\tdead\tpx\ttext\tedge\tside\tcovered\tinert\tnote".
struct Row {
    std::string key, size;
    bool opened = false;
    int presses = 0;
    std::string dead;
    float smallestPx = 0;
    std::string smallestText;
    int edgePx = 0;
    std::string edgeSide;
    int covered = 0, inert = 0;
    std::string note;
    long ms = 0;  // the window's walk, in wall milliseconds
};

std::map<std::string, Row> readRows(const std::string& log) {
    std::map<std::string, Row> rows;
    for (const std::string& line : walkLines(log, "WALK\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.size() < 12) continue;
        Row r;
        r.key = c[0];
        r.size = c[1];
        r.opened = c[2] == "1";
        r.presses = std::atoi(c[3].c_str());
        r.dead = c[4] == "-" ? "" : c[4];
        r.smallestPx = static_cast<float>(std::atof(c[5].c_str()));
        r.smallestText = c[6];
        r.edgePx = std::atoi(c[7].c_str());
        r.edgeSide = c[8];
        r.covered = std::atoi(c[9].c_str());
        r.inert = std::atoi(c[10].c_str());
        r.note = c[11];
        if (c.size() > 12) r.ms = std::atol(c[12].c_str());
        rows.emplace(r.key, r);  // the first walk of the window; a later short one presses fewer
    }
    return rows;
}

struct Live {
    long panels = -1, hub = -1, documents = -1, elements = -1, loose = -1;
};

Live readLive(const std::string& log, const std::string& tag) {
    Live live;
    for (const std::string& line : walkLines(log, "WALK-LIVE\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.empty() || c[0] != tag) continue;
        for (const std::string& cell : c) {
            const std::size_t eq = cell.find('=');
            if (eq == std::string::npos) continue;
            const std::string name = cell.substr(0, eq);
            const long value = std::atol(cell.c_str() + eq + 1);
            if (name == "panels") live.panels = value;
            if (name == "hub") live.hub = value;
            if (name == "documents") live.documents = value;
            if (name == "elements") live.elements = value;
            if (name == "loose") live.loose = value;
        }
    }
    return live;
}

// The build folder the merged table goes to.
std::filesystem::path buildFolder() {
    const char* dir = std::getenv("QZ_BUILD_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::string oneDecimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// This run's rows in a file of its own, then every run's rows merged into
// one table, a row a window: written whole to a new file and renamed over
// the table, so that runs finishing together never leave half a table.
// The runs merged are those of `shares` (the default suite's and the
// strict walk's shares write files of their own).
void writeTables(const WalkShare& share, const std::map<std::string, Row>& rows, const std::vector<WalkShare>& shares) {
    const std::filesystem::path dir = buildFolder() / "windows-walk";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string name = sizeName(share) + "-" + shareLabel(share);
    {
        std::ofstream out(dir / (name + ".tsv"));
        for (const auto& [key, r] : rows)
            out << key << '\t' << r.size << '\t' << r.opened << '\t' << r.presses << '\t' << (r.dead.empty() ? "-" : r.dead)
                << '\t' << oneDecimal(r.smallestPx) << '\t' << r.smallestText << '\t' << r.edgePx << '\t' << r.edgeSide
                << '\t' << r.note << '\t' << r.ms << '\n';
    }
    struct Merged {
        std::string presses720 = "-", presses600 = "-", dead, px720 = "-", px600 = "-", text720, text600, edge720 = "-", edge600 = "-",
                    notes;
    };
    std::map<std::string, Merged> merged;
    for (const WalkShare& other : shares) {
        std::ifstream in(dir / (sizeName(other) + "-" + shareLabel(other) + ".tsv"));
        if (!in) continue;
        for (std::string line; std::getline(in, line);) {
            const std::vector<std::string> c = splitTabs(line);
            if (c.size() < 10) continue;
            Merged& m = merged[c[0]];
            const bool large = c[1] == "1280x720";
            if (c[2] != "1") m.notes += (m.notes.empty() ? "" : "; ") + c[1] + " não abriu";
            (large ? m.presses720 : m.presses600) = c[3];
            if (c[4] != "-") m.dead += (m.dead.empty() ? "" : " ") + c[4];
            (large ? m.px720 : m.px600) = c[5];
            (large ? m.text720 : m.text600) = c[6];
            (large ? m.edge720 : m.edge600) = c[7] == "0" ? "0" : c[7] + " " + c[8];
            if (c[9] != "-") m.notes += (m.notes.empty() ? "" : "; ") + c[1] + " " + c[9];
        }
    }
    const std::filesystem::path table = buildFolder() / "windows-walk.tsv";
    const std::filesystem::path part = buildFolder() / ("windows-walk.tsv." + name);
    {
        std::ofstream out(part);
        out << "key\tpressed_1280x720\tpressed_800x600\tdead\tpx_1280x720\ttext_1280x720\tpx_800x600\ttext_800x600\tedge_1280x720\tedge_800x600\tnotes\n";
        for (const auto& [key, m] : merged)
            out << key << '\t' << m.presses720 << '\t' << m.presses600 << '\t' << (m.dead.empty() ? "-" : m.dead) << '\t' << m.px720 << '\t'
                << m.text720 << '\t' << m.px600 << '\t' << m.text600 << '\t' << m.edge720 << '\t' << m.edge600 << '\t'
                << (m.notes.empty() ? "-" : m.notes) << '\n';
    }
    std::filesystem::rename(part, table, ec);
}

// What the walk still finds and others are mending, named one by one so
// that anything else it finds fails: a window's control that answers
// nothing, a window that does not open from its key alone, a window's
// smallest text below the floor (the text named), a window drawn past an
// edge of the screen (the side named). The strict walk run by
// hand (WindowsWalkByHand) fails on these too.
struct Known {
    const char* key;
    // A control's name as the row gives it; "open"; "pressed" (none could
    // be); "text:TEXT"; "edge:SIDE" (drawn past that edge of the screen); or
    // "spill:TEXT" (out of its box, or cut by the window's bottom edge).
    const char* what;
};
const std::vector<Known> kKnownFindings = {
#include "WindowsWalkKnown.inc"
};

bool known(const std::string& key, const std::string& what) {
    return std::any_of(std::begin(kKnownFindings), std::end(kKnownFindings),
                       [&](const Known& k) { return key == k.key && what == k.what; });
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

template <class Base>
class WindowsWalkRun : public EndToEndTest<Base> {
protected:
    // Runs the client through the steps and returns its log, once the walk
    // has ended (or its bound passed), with no sanitizer finding in it.
    std::string runWalk(const WalkShare& share, const std::string& steps,
                        const std::string& settings = R"({"quality": 1, "fps": 30})",
                        const std::vector<std::string>& extra = {}) {
        std::filesystem::remove(this->cache / "stderr.txt");
        // The map's figures stand still, so that the picture changes only where a press changed it.
        for (const char* npc : {"2060090000001", "2060100000002", "2060090000094"})
            this->service.control(R"({"op": "npc-frames", "resCode": ")" + std::string(npc) + R"(", "still": true})");
        // The lean settings at thirty frames a second. A press waits on a few
        // laid-out frames (its click handled, its effect laid out and drawn),
        // which come half as fast as at sixty; the waits that last a time
        // instead (a window watched idle, the replies and pictures awaited)
        // draw half as many, each a whole window drawn on the processor: the
        // walk took a sixth less CPU time and a third more wall time, which
        // the other tests fill on a machine of few cores.
        this->writeSettings(settings);
        std::vector<std::string> env = {"QZ_WINDOW=" + sizeName(share), "QZ_OPEN_SEQ=" + steps, "QZ_FPS_CAP=30"};
        env.insert(env.end(), extra.begin(), extra.end());
        if (!this->start(env)) {
            ADD_FAILURE() << this->client.error();
            return {};
        }
        // Bounded below CTest's own limit, so that a walk held somewhere still
        // reports its rows and its log. A window opened by a push gets it
        // each time the walk asks for it. Each poll reads only the lines
        // written since the one before.
        GrowingLog growing(this->cache / "stderr.txt");
        bool over = false;
        const bool ended = this->client.waitUntil(
            [&] {
                for (const std::string& line : growing.newLines()) {
                    const std::string tag = "WALK-ASK-PUSH ";
                    if (const std::size_t at = line.find(tag); at != std::string::npos) {
                        const std::string key = line.substr(at + tag.size());
                        const std::string op = pushOpening(key);
                        EXPECT_FALSE(op.empty()) << "no push opens " << key;
                        if (!op.empty()) this->service.control(op);
                    }
                    over = over || line.find("OPEN live:end") != std::string::npos;
                }
                return over || growing.partial().find("OPEN live:end") != std::string::npos;
            },
            270);
        const ClientProcess::Exit exit = this->client.stop();
        const std::string text = this->log();
        EXPECT_TRUE(ended) << "the walk did not end; the log's end:\n"
                           << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
        EXPECT_TRUE(exit.exited && exit.code == 0) << "exit code " << exit.code << ", signal " << exit.signal;
        for (const char* finding : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
            const std::size_t at = text.find(finding);
            EXPECT_EQ(at, std::string::npos) << text.substr(at == std::string::npos ? 0 : at, 3000);
        }
        return text;
    }

    // Walks the share; `strict` fails on the known findings too and leaves
    // the world twice after the walk, counting what is alive.
    void walkShare(const WalkShare& share, bool strict) {
        const std::vector<ShareWindow> mine = shareWindows(share);
        std::vector<std::string> windows;
        std::string steps;
        for (const ShareWindow& w : mine) {
            windows.push_back(w.key);
            steps += "walk:" + w.key + (w.route.empty() ? "" : "~" + w.route) + ",";
        }
        if (share.routed)
            for (const char* op : kRoutedSetup) this->service.control(op);
        const bool sessions = strict && !share.routed && share.width == 1280;
        if (sessions) {
            steps += "world:2,lobby,live:first,";
            for (const ShareWindow& w : mine)
                if (w.registered) steps += "poke:" + w.key + ",";
            steps += "lobby,live:second,";
        }
        steps += "live:end";

        const std::string text = runWalk(share, steps);
        if (text.empty()) return;
        const std::map<std::string, Row> rows = readRows(text);
        // A press judged on a loaded machine may have had its answer come
        // after the judgement: when the walk finds a dead control not named
        // among the known findings, the share is walked once more in a fresh
        // client (the same windows in the same order, so a control dead only
        // after what the windows before it left is found again), and a
        // control fails where that walk finds it dead too or cannot reach
        // its window again.
        std::map<std::string, std::string> deadAgain;
        if (!strict) {
            bool unknown = false;
            for (const auto& [key, r] : rows)
                for (const std::string& control : words(r.dead)) unknown = unknown || (r.opened && !known(key, control));
            if (unknown)
                for (const auto& [key, r] : readRows(runWalk(share, steps)))
                    if (r.opened) deadAgain[key] = r.dead;
        }
        const auto confirmedDead = [&](const std::string& key, const std::string& control) {
            if (strict) return true;
            const auto it = deadAgain.find(key);
            if (it == deadAgain.end()) return true;
            const std::vector<std::string> again = words(it->second);
            return std::find(again.begin(), again.end(), control) != again.end();
        };
        writeTables(share, rows, strict ? walkShares(kByHandParts, kByHandRoutedParts) : walkShares(kParts, kRoutedParts));

        for (const std::string& key : windows) {
            const auto it = rows.find(key);
            if (it == rows.end()) {
                ADD_FAILURE() << key << ": no row (the walk never reached it)";
                continue;
            }
            const Row& r = it->second;
            const bool testOnly = std::any_of(std::begin(kTestOnlyPanels), std::end(kTestOnlyPanels),
                                              [&](const char* k) { return key == k; });
            if (testOnly) {
                EXPECT_FALSE(r.opened) << key << " opens in a normal run: it is no test-only panel";
                continue;
            }
            if (!r.opened) {
                EXPECT_TRUE(!strict && known(key, "open")) << key << " does not open";
                continue;
            }
            for (const std::string& control : words(r.dead))
                EXPECT_TRUE((!strict && known(key, control)) || !confirmedDead(key, control))
                    << key << " at " << r.size << ": \"" << control << "\" answers nothing";
            if (r.edgePx != 0)
                EXPECT_TRUE(!strict && known(key, "edge:" + r.edgeSide))
                    << key << " at " << r.size << ": drawn " << r.edgePx << " px past the " << r.edgeSide
                    << " edge of the screen";
            if (r.smallestPx > 0.0f && r.smallestPx + 0.05f < share.floorPx)
                EXPECT_TRUE(!strict && known(key, "text:" + r.smallestText))
                    << key << " at " << r.size << ": text drawn at " << oneDecimal(r.smallestPx) << " px (\""
                    << r.smallestText << "\")";
            EXPECT_TRUE(r.presses + r.inert > 0 || (!strict && known(key, "pressed")))
                << key << " at " << r.size << ": no control pressed (" << r.covered << " covered)";
            EXPECT_EQ(r.note.find("preso"), std::string::npos) << key << " at " << r.size << ": " << r.note;
            EXPECT_EQ(r.note.find("sem turno"), std::string::npos) << key << " at " << r.size << ": " << r.note;
        }

        // A text of a window drawn over part of a control takes the clicks
        // there: a player aiming at a row's name presses nothing.
        for (const std::string& line : walkLines(text, "WALK-TEXT-OVER "))
            ADD_FAILURE() << "a text takes the clicks on part of a control (window, control, text): " << line;

        // A text that runs out of the box its element draws, or that the
        // window's bottom edge cuts with nothing to scroll it, is read in
        // part: at both sizes, as the window opens and after each press.
        for (const std::string& line : walkLines(text, "WALK-SPILL\t")) {
            const std::vector<std::string> c = splitTabs(line);  // key, size, how, px, text, after
            ASSERT_GE(c.size(), 6u) << line;
            EXPECT_TRUE(!strict && known(c[0], "spill:" + c[4]))
                << c[0] << " at " << c[1] << ": \"" << c[4] << "\" "
                << (c[2] == "fora" ? "runs out of its box" : "is cut by the window's bottom edge, with nothing to scroll it")
                << " by " << c[3] << " px (" << c[5] << ")";
        }

        if (sessions) {
            const std::vector<std::string> left = walkLines(text, "WALK-SESSION ");
            EXPECT_EQ(left.size(), 3u);
            for (const std::string& s : left) EXPECT_NE(s.find(" ok"), std::string::npos) << s;
            const Live first = readLive(text, "first"), second = readLive(text, "second");
            ASSERT_GE(first.panels, 0) << "no count after the first return";
            ASSERT_GE(second.panels, 0) << "no count after the second return";
            EXPECT_EQ(first.panels, first.hub) << "panels alive that the hub no longer holds";
            EXPECT_EQ(second.panels, second.hub) << "panels alive that the hub no longer holds";
            EXPECT_EQ(second.documents, first.documents) << "documents kept across the world's end";
            EXPECT_LE(second.loose, first.loose)
                << "elements alive that no document holds, kept across the world's end";
        }
    }
};

// The map between the HUD's blocks, at each size: with the quest guide
// listing the service's sample quests, the ground's check of the walk
// ("ground:TAG", harness/WindowsWalk.h) clicks a grid of the points that no
// document draws on, with the side column shown and folded, the guide shown
// and folded, the favourites and the chat opened, and each point must walk
// the hero: an element that draws nothing takes no click from the map.
struct GroundSize {
    int width, height;
};

class WindowsWalkGround : public WindowsWalkRun<::testing::TestWithParam<GroundSize>> {};

TEST_P(WindowsWalkGround, EveryUndrawnPointOfTheMapWalks) {
    const GroundSize size = GetParam();
    const nlohmann::json set =
        nlohmann::json::parse(this->service.control(R"({"op": "guide-set", "cid": 101, "accepted": "sample"})"), nullptr, false);
    ASSERT_TRUE(set.is_object() && set.value("ok", false)) << set.dump();
    // Each HUD state after the step that makes it; the guide's frame shown first.
    const std::vector<std::pair<std::string, std::string>> states = {
        {"", "guia"},
        {"press:hud:side-toggle", "coluna-recolhida"},
        {"press:hud:guide-col", "guia-recolhida"},
        {"press:hud:side-toggle", "coluna-aberta"},
        {"press:hud:guide-col", "guia-aberta"},
        {"press:hud:favs-toggle", "favoritos"},
        // The chat stands open from entering, its button hidden under it: its
        // own "–" closes it with the mouse, and the button it then shows
        // opens it again, as a player reopens it.
        {"mclick:hud:#cmin,wait:hud:chat,press:hud:chat", "chat"},
    };
    std::string steps = "wait:hud:guide-x,";
    for (const auto& [press, tag] : states) steps += (press.empty() ? "" : press + ",") + "ground:" + tag + ",";
    steps += "live:end";
    const WalkShare share{size.width, size.height, 0.0f, 0, 1};
    // Two systems pinned to the favourites bar, folded, so that its toggle
    // shows and opens it for the favourites' row. Each check begins once
    // what the screen draws holds still from one frame to the next, and what
    // moves on it moves in game time: the run keeps the eightfold clock,
    // whatever the other runs are given. At sixteenfold a frame at 30 a
    // second was half a game second, what the screen drew had moved in most
    // frames, and after the first checks the map never held still long
    // enough for one to begin.
    const std::string text = this->runWalk(
        share, steps, R"({"quality": 1, "fps": 30, "sysFavs": ["mail", "time-cards"], "favBarCollapsed": true})",
        {"QZ_CLOCK_RATE=8"});
    ASSERT_FALSE(text.empty());
    // Each state is made by its press: a press that found nothing to press
    // would check the state before it again.
    EXPECT_EQ(text.find("nada para apertar"), std::string::npos) << text;
    EXPECT_EQ(text.find("nada para arrastar"), std::string::npos) << text;
    EXPECT_EQ(text.find("OPEN [data-act=\"chat\"]: coberto"), std::string::npos) << "the chat's button took its click: " << text;
    std::set<std::string> seen;
    for (const std::string& line : walkLines(text, "WALK-GROUND\t")) {
        // tag, size, clicked, walked, skipped (a figure there), failed, points, note
        const std::vector<std::string> c = splitTabs(line);
        ASSERT_GE(c.size(), 8u) << line;
        seen.insert(c[0]);
        EXPECT_EQ(c[1], sizeName(share)) << line;
        // Most of the grid is ground: a check that judged few points checked
        // nothing. The scene's walkers stand on some of them at times (those
        // are skipped), so the floor counts the points judged, and at least
        // half of them must have been clicked.
        const int clicked = std::atoi(c[2].c_str()), skipped = std::atoi(c[4].c_str());
        EXPECT_GE(clicked + skipped, 100) << "few points judged: " << line;
        EXPECT_GE(clicked, (clicked + skipped) / 2) << "most points skipped for a figure standing there: " << line;
        EXPECT_EQ(c[2], c[3]) << c[0] << " at " << c[1] << ": points that did not walk the hero (x,y<what took the click>): "
                              << c[6];
        EXPECT_EQ(c[7], "-") << line;
    }
    for (const auto& [press, tag] : states) EXPECT_TRUE(seen.count(tag)) << "no check of the ground with " << tag;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowsWalkGround, ::testing::Values(GroundSize{1280, 720}, GroundSize{800, 600}),
                         [](const ::testing::TestParamInfo<GroundSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The service answers the check's first walk order with a shop (and the bag
// the shop opens beside it), as it answers a click that reached its NPC:
// the windows come after the grid was laid out and cover most of what was
// ground then. The check closes them and goes on, so that it judges about
// as many points as the check after it, which nothing interrupts: the
// figures' name labels stand elsewhere at each look, the hero's with him,
// and cover a few points more or less. Left standing, the shop and the bag
// hid two thirds of the points from the check.
class WindowsWalkGroundInterrupted : public WindowsWalkRun<::testing::Test> {};

TEST_F(WindowsWalkGroundInterrupted, AWindowTheServiceOpensMidCheckIsClosedAndTheCheckGoesOn) {
    const std::string shop = R"({"ok": true, "times": 1, "envelope": {"events": [{"name": "onShop", "args": [3001]}]}})";
    this->service.control(R"({"op": "game-rpc", "method": "udcr", "reply": )" + shop + "}");
    const WalkShare share{1280, 720, 0.0f, 0, 1};
    // The eightfold clock, as the ground check above keeps it: at sixteenfold
    // the map was seldom still from one frame to the next for long enough to
    // begin the check after the shop.
    const std::string text = this->runWalk(share, "ground:loja,ground:depois,live:end",
                                           R"({"quality": 1, "fps": 30})", {"QZ_CLOCK_RATE=8"});
    ASSERT_FALSE(text.empty());
    std::map<std::string, int> judged;
    for (const std::string& line : walkLines(text, "WALK-GROUND\t")) {
        // tag, size, clicked, walked, skipped (a figure there), failed, points, note
        const std::vector<std::string> c = splitTabs(line);
        ASSERT_GE(c.size(), 8u) << line;
        EXPECT_EQ(c[2], c[3]) << c[0] << ": points that did not walk the hero: " << c[6];
        EXPECT_EQ(c[7], "-") << line;
        judged[c[0]] = std::atoi(c[2].c_str()) + std::atoi(c[4].c_str());
    }
    ASSERT_TRUE(judged.count("loja") && judged.count("depois")) << text;
    EXPECT_GE(judged["depois"], 100) << "few points judged";
    EXPECT_GE(judged["loja"] * 10, judged["depois"] * 9)
        << "points the shop covered went unjudged: " << judged["loja"] << " then " << judged["depois"];
    // The shop did open (its document is loaded the first time it opens).
    const std::vector<std::string> docs = walkLines(text, "WALK-LIVE-DOCS\tend");
    ASSERT_EQ(docs.size(), 1u) << text;
    EXPECT_NE(docs[0].find("\tnpcshop.rml"), std::string::npos) << "the shop never opened: " << docs[0];
}

std::string shareName(const ::testing::TestParamInfo<WalkShare>& info) {
    return sizeName(info.param) + (info.param.routed ? "_" : "_share") + shareLabel(info.param);
}

class WindowsWalk : public WindowsWalkRun<::testing::TestWithParam<WalkShare>> {};

TEST_P(WindowsWalk, EveryControlAnswersAndEveryTextReads) { walkShare(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Shares, WindowsWalk, ::testing::ValuesIn(walkShares(kParts, kRoutedParts)), shareName);

// The same walk with nothing known allowed, run by hand (CTest's
// configuration ByHand, see docs/architecture.md): what is left to mend.
class WindowsWalkByHand : public WindowsWalkRun<::testing::TestWithParam<WalkShare>> {};

TEST_P(WindowsWalkByHand, EveryControlAnswersAndEveryTextReads) { walkShare(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Shares, WindowsWalkByHand, ::testing::ValuesIn(walkShares(kByHandParts, kByHandRoutedParts)), shareName);

}  // namespace
}  // namespace qz::test
