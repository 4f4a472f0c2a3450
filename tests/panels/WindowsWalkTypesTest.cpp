// Every window a player can open, every control of it pressed, while the
// fake service writes its replies with other types than its own (one kind a
// run: every boolean as 0 or 1, every integer as its decimal text, every
// text that is a decimal integer as that number, every decimal number as its
// text, every empty object as an empty list and the other way round), as
// another service may write the same data; or with the windows' data
// emptied or at the edge of its type (every member null, every number 1e308,
// every number -1), as a broken one may. The step script's tour (harness/WindowsWalk.h,
// "tour:") presses each control the window shows from where the press
// before left it, so that a tab's page, a side page and a dialog a press
// shows are pressed too. Bad data is bad data in one window: nothing throws
// out of a handler, the sanitizer finds nothing, the client ends as it
// should, every window opens (or, refusing bad data, says so) and closes
// with the others, and the service itself meets no error on what the client
// sends back. Each kind's windows are shared
// out over a few runs at 1280 x 720; the controls a tour saw and could not
// press are written to windows-walk-types/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/EndToEnd.h"
#include "support/WalkLog.h"
#include "WindowsWalkPool.h"

namespace qz::test::walktypes {
namespace {

using namespace walkpool;

struct TypesShare {
    const char* kind;  // the service's "replyTypes"
    int part, parts;
    bool routed = false;
};

constexpr const char* kKinds[] = {"bool01", "int-text", "text-int", "decimal-text", "swap-empty"};
// The kinds that empty the windows' data or put its numbers at the edge of
// their type. A window may rightly refuse such data (kRightlyShut below).
// Their routed windows go in one run, as the other kinds': a route that ends
// in a refusal waits longer than one that opens, but the walk ends it on the
// refusal it sees, not on the route's bound: in two runs each half took 4 to
// 8 s of wall time, and a client's start and end with it.
constexpr const char* kDataKinds[] = {"null", "huge", "minus-one"};
constexpr int kParts = 10;
// The data kinds' windows in as many runs as the other kinds': a tenth of
// them once took up to 19 CPU-s, a minute of wall time beside other runs on
// a loaded machine, and they went into twenty runs; since the walk reads its
// log as it grows and counts its frames, a twentieth took 2 to 10 CPU-s, and
// each run pays again for a client's start, sign-in, map entry and end
// (half as many runs took 44 CPU-s less, 473 for all three kinds).
constexpr int kDataParts = 10;
constexpr int kDataRoutedParts = 1;

// A window that stays shut under a kind of data and is right to: the walk's
// note on it. Under any kind, one that told the player the data was bad
// ("dados invalidos": game/BadData.h) is right; under these, a gathering's
// push whose delay is null or -1 says the gathering is over, the harvest's
// NPC, named by an id those kinds changed, is not the one the route looks
// for, and the maze's chest, whose "active" of 1e308 or -1 is not zero,
// gives way to the window of the run that flag says is under way.
struct RightlyShut {
    const char* kind;
    const char* key;
    const char* note;
};
const RightlyShut kRightlyShut[] = {{"null", "gather", "fechada pelo aviso"},
                                    {"minus-one", "gather", "fechada pelo aviso"},
                                    {"huge", "harvest", "NPC fora da cena"},
                                    {"minus-one", "harvest", "NPC fora da cena"},
                                    {"huge", "enigma", "-"},
                                    {"minus-one", "enigma", "-"}};

bool rightlyShut(const std::string& kind, const std::string& key, const std::string& note) {
    if (note == "dados invalidos") return true;
    return std::any_of(std::begin(kRightlyShut), std::end(kRightlyShut),
                       [&](const RightlyShut& r) { return kind == r.kind && key == r.key && note == r.note; });
}

std::vector<ShareWindow> shareWindows(const TypesShare& share) {
    return balancedShare(walkWindows(share.routed), share.part, share.parts);
}

std::vector<TypesShare> typesShares() {
    std::vector<TypesShare> out;
    for (const char* kind : kKinds) {
        for (int part = 0; part < kParts; ++part) out.push_back({kind, part, kParts});
        out.push_back({kind, 0, 1, true});
    }
    for (const char* kind : kDataKinds) {
        for (int part = 0; part < kDataParts; ++part) out.push_back({kind, part, kDataParts});
        for (int part = 0; part < kDataRoutedParts; ++part) out.push_back({kind, part, kDataRoutedParts, true});
    }
    return out;
}

std::string typesShareName(const ::testing::TestParamInfo<TypesShare>& info) {
    std::string kind = info.param.kind;
    kind.erase(std::remove(kind.begin(), kind.end(), '-'), kind.end());
    const std::string part = std::to_string(info.param.part + 1) + "of" + std::to_string(info.param.parts);
    if (info.param.routed) return kind + "_routed" + (info.param.parts > 1 ? part : "");
    return kind + "_share" + part;
}

// What a client log says when an exception reached a handler of the game
// (dropped there or at a window's edge) or ended the program.
const char* const kThrown[] = {"excecao", "exceção", "exception", "terminate called"};

class WindowsWalkTypes : public EndToEndTest<::testing::TestWithParam<TypesShare>> {};

TEST_P(WindowsWalkTypes, EveryControlPressedUnderOtherTypesThrowsNothing) {
    const TypesShare& share = GetParam();
    const std::vector<ShareWindow> mine = shareWindows(share);
    std::string steps;
    for (const ShareWindow& w : mine) steps += "tour:" + w.key + (w.route.empty() ? "" : "~" + w.route) + ",";
    steps += "live:end";
    if (share.routed)
        for (const char* op : kRoutedSetup) service.control(op);
    for (const char* npc : {"2060090000001", "2060100000002", "2060090000094"})
        service.control(R"({"op": "npc-frames", "resCode": ")" + std::string(npc) + R"(", "still": true})");
    service.control(R"({"op": "set", "key": "replyTypes", "value": ")" + std::string(share.kind) + R"("})");
    // Sixty frames a second: a tour presses as soon as a move is drawn, so
    // its frames are counted, not timed (at thirty it took as much CPU time
    // and a third more wall time).
    writeSettings(R"({"quality": 1, "fps": 60})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=" + steps, "QZ_FPS_CAP=60"})) << client.error();
    // Each poll reads only the lines written since the one before.
    GrowingLog growing(cache / "stderr.txt");
    bool over = false;
    const bool ended = client.waitUntil(
        [&] {
            const auto overIn = [](const std::string& text) {
                // A character the client could not enter never reaches the map.
                return text.find("OPEN live:end") != std::string::npos ||
                       text.find("/api/bootstrap/enter falhou") != std::string::npos;
            };
            for (const std::string& line : growing.newLines()) {
                const std::string tag = "WALK-ASK-PUSH ";
                if (const std::size_t at = line.find(tag); at != std::string::npos)
                    if (const std::string op = pushOpening(line.substr(at + tag.size())); !op.empty()) service.control(op);
                over = over || overIn(line);
            }
            return over || overIn(growing.partial());
        },
        270);
    const ClientProcess::Exit exit = client.stop();
    const std::string text = log();
    EXPECT_TRUE(ended) << "the tour did not end; the log's end:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    EXPECT_TRUE(exit.exited && exit.code == 0) << "exit code " << exit.code << ", signal " << exit.signal;
    for (const char* finding : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
        const std::size_t at = text.find(finding);
        EXPECT_EQ(at, std::string::npos) << text.substr(at == std::string::npos ? 0 : at, 3000);
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        for (const char* thrown : kThrown) EXPECT_EQ(line.find(thrown), std::string::npos) << line;
    const json errors = json::parse(service.control(R"({"op": "errors"})"), nullptr, false);
    ASSERT_TRUE(errors.is_object() && errors.contains("errors"));
    for (const json& e : errors["errors"]) ADD_FAILURE() << "the service met: " << e.dump();

    std::map<std::string, std::string> rows, rowLines, closed, unpressed;
    for (const std::string& line : walkLines(text, "WALK\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.size() > 2) rows.emplace(c[0], c[2]), rowLines.emplace(c[0], line);
    }
    // What the client logged from the window's opening to its closing, the
    // frame-time lines left out: a window that did not open or stayed open
    // shows what came meanwhile (a push for another window, a fight, a dialog).
    const auto stretch = [&](const std::string& key) {
        const std::string opening = "OPEN tour:" + key;
        std::size_t from = text.find(opening);
        // A routed window's step names its route after a tilde.
        while (from != std::string::npos && from + opening.size() < text.size() &&
               text[from + opening.size()] != '\n' && text[from + opening.size()] != '~')
            from = text.find(opening, from + 1);
        if (from == std::string::npos) return std::string("(never asked for)");
        std::size_t to = text.find("WALK-CLOSED " + key + " ", from);
        if (to != std::string::npos) to = text.rfind('\n', to);
        std::istringstream part(text.substr(from, to == std::string::npos || to < from ? std::string::npos : to - from));
        std::string out;
        for (std::string line; std::getline(part, line) && out.size() < 6000;)
            if (line.find("TRAVADA ") == std::string::npos) out += line + "\n";
        return out;
    };
    for (const std::string& line : walkLines(text, "WALK-CLOSED ")) {
        const std::size_t space = line.find(' ');
        closed.emplace(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
    }
    for (const std::string& line : walkLines(text, "WALK-TOUR\t")) {
        const std::vector<std::string> c = splitTabs(line);
        if (c.size() > 2) unpressed.emplace(c[0], c[1] + "\t" + c[2]);
    }
    for (const ShareWindow& w : mine) {
        const bool testOnly = std::any_of(std::begin(kTestOnlyPanels), std::end(kTestOnlyPanels),
                                          [&](const char* k) { return w.key == k; });
        const auto row = rows.find(w.key);
        if (row == rows.end()) {
            ADD_FAILURE() << w.key << ": no row (the tour never reached it)";
            continue;
        }
        if (testOnly) continue;
        const std::vector<std::string> cells = splitTabs(rowLines[w.key]);
        const std::string note = cells.size() > 11 ? cells[11] : "";
        if (row->second == "1" || !rightlyShut(share.kind, w.key, note))
            EXPECT_EQ(row->second, "1") << w.key << " does not open under " << share.kind << ": " << rowLines[w.key]
                << "\n" << (row->second == "1" ? "" : stretch(w.key));
        const auto shut = closed.find(w.key);
        const bool shutOk = shut != closed.end() && shut->second == "ok";
        EXPECT_TRUE(shutOk) << w.key << " stays open after the others closed: "
                            << (shut == closed.end() ? "-" : shut->second) << "\n" << (shutOk ? "" : stretch(w.key));
    }

    // The controls each tour saw and could not press, by window.
    const char* build = std::getenv("QZ_BUILD_DIR");
    const std::filesystem::path dir =
        (build && *build ? std::filesystem::path(build) : std::filesystem::current_path()) / "windows-walk-types";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(dir / (typesShareName(::testing::TestParamInfo<TypesShare>(share, 0)) + ".tsv"));
    for (const auto& [key, pressed] : unpressed) out << key << '\t' << pressed << '\n';
    // A failed run leaves the client's whole log beside them.
    if (HasFailure())
        std::ofstream(dir / (typesShareName(::testing::TestParamInfo<TypesShare>(share, 0)) + ".log")) << text;
}

INSTANTIATE_TEST_SUITE_P(Shares, WindowsWalkTypes, ::testing::ValuesIn(typesShares()), typesShareName);

}  // namespace
}  // namespace qz::test::walktypes
