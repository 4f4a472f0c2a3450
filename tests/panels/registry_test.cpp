// The panel registry: filled before main, exact keys, later registration
// wins, and every panel source file of the library is reachable by the linker.
#include "RecordingPanel.h"
#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Registered by a static object of another file of this program.
TEST(PanelRegistry, StaticRegistrationHappensBeforeMain) {
    // A lookup with count adds nothing, whereas operator[] would create the key.
    EXPECT_TRUE(qz::SysPanel::registry().count("test-claim"));
}

TEST(PanelRegistry, KeysMatchExactlyAndCaseSensitively) {
    const auto& registry = qz::SysPanel::registry();
    EXPECT_TRUE(registry.count("test-claim"));
    // Each variant differs in one respect: case, a trailing space, a missing last letter, nothing
    // at all. A lookup that trimmed, folded case or matched prefixes would find one of them.
    for (const char* key : {"Test-claim", "test-claim ", "test-clai", ""}) EXPECT_FALSE(registry.count(key)) << key;
}

TEST(PanelRegistry, LaterRegistrationOfAKeyWins) {
    qz::SysPanel::registerFactory("test-dup", [] {
        return std::make_shared<qz::test::RecordingPanel>("first", qz::test::PanelSpec{});
    });
    qz::SysPanel::registerFactory("test-dup", [] {
        return std::make_shared<qz::test::RecordingPanel>("second", qz::test::PanelSpec{});
    });
    auto panel = qz::SysPanel::registry().at("test-dup")();
    // The cast is unchecked and holds only because both factories registered under this key make a
    // RecordingPanel.
    EXPECT_EQ(static_cast<qz::test::RecordingPanel*>(panel.get())->key(), "second");
    // The registry is shared by the whole process, so the key is taken out again for the tests
    // that walk it. A failed EXPECT above does not keep this line from running.
    qz::SysPanel::registry().erase("test-dup");
}

TEST(PanelRegistry, IteratesInByteWiseKeyOrder) {
    std::string previous;
    // The first key has no predecessor to be compared with.
    bool first = true;
    for (const auto& [key, factory] : qz::SysPanel::registry()) {
        if (!first) {
            EXPECT_LT(previous, key);
        }
        previous = key;
        first = false;
    }
    // Byte-wise: '-' (0x2d) sorts before letters, upper case before lower.
    std::map<std::string, int> m{{"castle-war-world", 0}, {"castle-war", 0}, {"castlewar", 0}, {"Z", 0}};
    // A plain map with string keys shows the order in small: "castle-war" precedes
    // "castle-war-world" as its prefix, and both precede "castlewar" because '-' is less than 'w'
    // at the seventh character.
    std::vector<std::string> order;
    for (auto& [k, v] : m) order.push_back(k);
    EXPECT_EQ(order, (std::vector<std::string>{"Z", "castle-war", "castle-war-world", "castlewar"}));
}

// Gives an empty string when the file cannot be opened, which the link list check below reports as
// missing or empty.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A panel file that registers itself must also be named in the link list,
// or the linker leaves it out of the program without a word.
TEST(PanelRegistry, EveryRegisteringPanelFileIsInTheLinkList) {
    // Works on the source text alone. Names found in the link lists go into linked, anchors of
    // registering files into anchors, and the two sets are then compared in both directions.
    const std::filesystem::path root = qz::test::sourceDir();
    // The list and the feature folders' lists it includes.
    std::set<std::string> linked;
    // Only white space may precede the macro, so a line commented out with slashes does not count.
    const std::regex linkLine(R"(^\s*QZ_PANEL_LINK\((\w+)\))");
    // The raw string needs its own delimiter because the pattern itself contains a closing
    // parenthesis followed by a quote.
    const std::regex includeLine(R"re(^\s*#\s*include\s+"(panels/[\w/]+\.inc)")re");
    std::vector<std::string> lists = {"panels/PanelFiles.inc"};
    // The vector grows while it is walked, since each include line appends another list. An index
    // survives the reallocation that would invalidate an iterator.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string list = readText(root / lists[i]);
        EXPECT_FALSE(list.empty()) << lists[i] << " is missing or empty";
        std::istringstream lines(list);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, linkLine)) linked.insert(m[1]);
            else if (std::regex_search(line, m, includeLine)) lists.push_back(m[1]);
        }
    }
    const std::regex anchor(R"(^\s*QZ_PANEL_FILE\((\w+)\))");
    std::set<std::string> anchors;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "panels")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = readText(entry.path());
        // A plain text search, so a mention in a comment also marks the file as registering.
        const bool registers = text.find("PanelRegistrar") != std::string::npos ||
                               text.find("registerFactory(") != std::string::npos;
        std::smatch m;
        std::string name;
        std::istringstream body(text);
        for (std::string line; std::getline(body, line);)
            if (std::regex_search(line, m, anchor)) name = m[1];
        // These two files are passed over by name, so they need no anchor even if their text
        // contains the words searched for.
        if (entry.path().filename() == "PanelRegistry.cpp" || entry.path().filename() == "SysPanel.cpp") continue;
        if (!registers) continue;
        EXPECT_FALSE(name.empty()) << entry.path() << " registers panels but has no QZ_PANEL_FILE anchor";
        // EXPECT lets the loop go on, and an empty name would only cause misleading failures in
        // the two checks below.
        if (name.empty()) continue;
        EXPECT_TRUE(linked.count(name)) << entry.path() << ": add QZ_PANEL_LINK(" << name
                                        << ") to PanelFiles.inc (a feature folder's own)";
        // The second member of insert's result is false when the name is already in the set, which
        // means another file used the same anchor.
        EXPECT_TRUE(anchors.insert(name).second) << "anchor " << name << " used twice";
    }
    // The opposite direction: anchors holds names from registering files only, so a link line for
    // a file that no longer registers anything is reported too.
    for (const std::string& name : linked) EXPECT_TRUE(anchors.count(name)) << "stale link line " << name;
}

// Keys registered by the shipped panels (everything but this program's own
// "test-" keys) must be keys of the game's panel table.
TEST(PanelRegistry, ShippedKeysBelongToThePanelTable) {
    static const std::set<std::string> table = {
        "achievements", "activities", "activity-exchange", "adventure-medal", "alchemy", "arquivo", "aura-altar",
        "auto-dg", "awaken", "bank", "battle-pass", "bloodbag-1", "bloodbag-2", "bloodbag-3", "bloodbag-4",
        "brave-battlefield", "brotherhood", "callboard", "cartas", "carved-space", "castle-war", "castle-war-area",
        "castle-war-award", "castle-war-boss", "castle-war-fight", "castle-war-news", "castle-war-rank",
        "castle-war-world", "catastrophe", "clan", "collection", "combine", "competicao", "crane", "crystal-shop",
        "daily-diary", "dialog-balloons", "dora-stone", "dye", "e-war", "eclipse", "elfo", "enigma", "enigma-disc",
        "enigma-evt", "enigma-lot", "enigma-quiz", "enigma-rule", "enigma-run", "enigma-shop", "expedicao", "fairy",
        "fantasy", "fazenda", "festival", "forge", "forja-gema", "forja-guild", "forja-rebirth", "gather",
        "gem-exchange", "gem-inspiration", "gold-paper", "guess", "harvest", "help", "heraldry", "hmt-conf",
        "horcrux", "judgement-land", "ko-skins", "magic-array", "mail", "map", "marriage", "mining", "misterio",
        "modas", "monster-heart", "monster-log", "mount", "natal", "nature-power", "notice", "nucleus", "obsidian",
        "pet-arena", "pet-evolution", "pet-guard", "pet-guard-inside", "pet-soul", "pet-stone", "pet-talent",
        "pet-talent-stones", "pinfo", "pray", "puzzle", "questioning", "quests", "rank", "refine", "roleta",
        "secret-adventure", "social", "star-exchange", "style-star", "tempbag", "time-cards", "training-formation",
        "vestiario", "vip", "vip-info", "vip-shop", "whack", "wing-advanced", "wing-color", "wing-func",
        "world-boss"};
    // Guards the literal above. A set swallows duplicates, and a lost comma joins two neighbours,
    // as in "bankbattle-pass"; either would leave 117 keys.
    EXPECT_EQ(table.size(), 118u);
    for (const auto& [key, factory] : qz::SysPanel::registry()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (key.rfind("test-", 0) == 0) continue;
        // Checks one direction only: a table key for which no panel is registered passes.
        EXPECT_TRUE(table.count(key)) << "unknown panel key " << key;
    }
}

}  // namespace
