// scripts/check-layers run over small made-up trees: each case writes a few
// files into an empty tree and expects the verdict and, for a fault, the
// offending file in the report.
#include "tests/scripts/ScriptRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = qz::test::ScriptResult;

// Each test gets its own directory tree, filled by write and judged by run, which hands the root
// to the script. The files are read as text and need not compile, so a single include line is
// enough for a case.
class CheckLayers : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep the trees of tests that run at the same time
        // apart.
        root_ = fs::temp_directory_path() /
                ("qz-check-layers-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a tree behind, and a stray file in it
        // could change the verdict.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The path is relative to root_ and may name folders that do not exist yet. An existing file
    // is replaced, not appended to.
    void write(const std::string& path, const std::string& text) {
        const fs::path full = root_ / path;
        fs::create_directories(full.parent_path());
        // Binary mode keeps the newlines as given, which matters for line counts and reported line
        // numbers. The stream is a temporary that closes at the end of this statement, so the text
        // is written out before the script reads it.
        std::ofstream(full, std::ios::binary) << text;
    }

    Result run() { return qz::test::runScript("check-layers", "--root '" + root_.string() + "'"); }

    fs::path root_;
};

// The last line ends in a newline too, so the number of newlines equals count.
std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "// line\n";
    return text;
}

// The files are pairs of a path under the root and the full text. In a passing row blamed is left
// empty and is not read.
struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    bool passes;
    const char* blamed;  // a file the report must name when the case fails
};

void expectVerdict(const Case& c, const Result& r) {
    if (c.passes) {
        EXPECT_EQ(r.status, 0) << r.output;
    } else {
        // A fault must give exactly 1, so a script that ends with some other status does not pass
        // for one that found the fault.
        EXPECT_EQ(r.status, 1) << r.output;
        // The search is for a plain substring, often path, line and reason together. A failing row
        // must not leave blamed empty, since an empty string is found in any output.
        EXPECT_NE(r.output.find(c.blamed), std::string::npos) << r.output;
    }
}

TEST_F(CheckLayers, GameHeaderStaysUnderItsLimit) {
    // The rows sit on either side of the edge: 449 lines still pass, 450 already fail.
    const Case cases[] = {
        {"449 lines", {{"game/Game.h", lines(449)}}, true, ""},
        {"450 lines", {{"game/Game.h", lines(450)}}, false, "game/Game.h has 450 lines"},
    };
    // The tree is not cleared between rows here: both write game/Game.h, and the second text
    // replaces the first.
    for (const Case& c : cases) {
        // Failures are raised inside expectVerdict, at the same lines for every row; the trace
        // adds the row's name to the message.
        SCOPED_TRACE(c.name);
        for (const auto& [path, text] : c.files) write(path, text);
        expectVerdict(c, run());
    }
}

TEST_F(CheckLayers, LowerLayersNeverIncludeUpwards) {
    // One tree holds a good and a bad file of the same folder. The report must name Up.h with its
    // line and leave Fine.h out, so a fault is pinned to the file and not to its folder.
    write("game/Game.h", "#pragma once\n");
    write("util/Fine.h", "#include <string>\n");
    write("util/Up.h", "#include \"game/Game.h\"\n");
    const Result r = run();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("util/Up.h:1: includes game/Game.h"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("util/Fine.h"), std::string::npos) << r.output;
}

// The test harness sits above every folder of the product: it includes what
// it likes, and nothing of the product includes it, not even a file of a
// layer the harness itself includes, nor a header of it that does not exist.
TEST_F(CheckLayers, NothingOfTheProductIncludesTheHarness) {
    // From world/scene/, ../../harness/Walk.h leads to harness/Walk.h, so looking for includes
    // that begin with harness/ would miss that row. The report quotes the include as it was
    // written, not the resolved path.
    const Case cases[] = {
        {"the harness includes the product",
         {{"harness/Walk.cpp",
           "#include \"harness/Walk.h\"\n#include \"game/Game.h\"\n#include \"panels/pets/PetsState.h\"\n"
           "#include \"world/WorldState.h\"\n#include \"util/Json.h\"\n"}},
         true, ""},
        {"a test includes the harness", {{"tests/panels/WalkTest.cpp", "#include \"harness/Walk.h\"\n"}}, true, ""},
        {"game/", {{"game/GameMap.cpp", "#include \"harness/Walk.h\"\n"}}, false,
         "game/GameMap.cpp:1: includes harness/Walk.h"},
        {"the panel framework", {{"panels/SysPanel.cpp", "#include \"harness/Walk.h\"\n"}}, false,
         "panels/SysPanel.cpp:1: includes harness/Walk.h"},
        {"a panel feature folder", {{"panels/pets/A.cpp", "#include \"harness/Walk.h\"\n"}}, false,
         "panels/pets/A.cpp:1: includes harness/Walk.h"},
        {"a feature folder", {{"world/scene/Movement.cpp", "#include \"harness/Walk.h\"\n"}}, false,
         "world/scene/Movement.cpp:1: includes harness/Walk.h"},
        {"the shell", {{"app/shell/AppInit.cpp", "#include \"harness/Walk.h\"\n"}}, false,
         "app/shell/AppInit.cpp:1: includes harness/Walk.h"},
        {"util/", {{"util/TestHooks.cpp", "#include \"harness/Walk.h\"\n"}}, false,
         "util/TestHooks.cpp:1: includes harness/Walk.h"},
        {"a relative path", {{"world/scene/Movement.cpp", "#include \"../../harness/Walk.h\"\n"}}, false,
         "world/scene/Movement.cpp:1: includes ../../harness/Walk.h"},
        {"a harness header that does not exist", {{"hud/chat/Links.cpp", "#include \"harness/Gone.h\"\n"}},
         false, "hud/chat/Links.cpp:1: includes harness/Gone.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the faulty file of an earlier row would still be there and fail the next
        // one. write creates the folders again as it needs them.
        fs::remove_all(root_);
        // These are stubs for the headers that the rows include. harness/Gone.h is not among them,
        // and its row still expects the blame.
        for (const char* path : {"harness/Walk.h", "game/Game.h", "panels/pets/PetsState.h", "world/WorldState.h",
                                 "util/Json.h"})
            write(path, "#pragma once\n");
        for (const auto& [path, text] : c.files) write(path, text);
        expectVerdict(c, run());
    }
}

// A switch that steers tests is read once, into the typed table; a player's
// or a packager's setting is read where it is used.
TEST_F(CheckLayers, SwitchesAreReadOnlyByTheirTable) {
    const Case cases[] = {
        {"the table", {{"util/TestHooks.cpp", "const char* v = std::getenv(\"QZ_FAKE_HURT\");\n"}}, true, ""},
        {"the harness", {{"harness/Walk.cpp", "const char* v = std::getenv(\"QZ_MOVE_TEST\");\n"}}, true, ""},
        {"the shell", {{"app/shell/AppInit.cpp", "const char* v = SDL_getenv(\"QZ_CLOCK_RATE\");\n"}}, true, ""},
        {"a packager's setting", {{"assets/AssetLoader.cpp", "const char* v = SDL_getenv(\"QZ_CDN\");\n"}}, true, ""},
        {"a comment", {{"battle/BattleScene.cpp", "// std::getenv(\"QZ_FAKE_HURT\") once read here\n"}}, true, ""},
        {"a feature", {{"battle/BattleScene.cpp", "static const bool on = std::getenv(\"QZ_FAKE_HURT\");\n"}}, false,
         "battle/BattleScene.cpp:1: reads QZ_FAKE_HURT"},
        {"a panel", {{"panels/pets/A.cpp", "if (SDL_getenv( \"QZ_PET_FRAME\")) {}\n"}}, false,
         "panels/pets/A.cpp:1: reads QZ_PET_FRAME"},
        {"game/", {{"game/GameMap.cpp", "\nauto v = getenv(\"QZ_MAP_TEST\");\n"}}, false,
         "game/GameMap.cpp:2: reads QZ_MAP_TEST"},
        {"a lower layer", {{"net/NetThread.cpp", "auto v = std::getenv(\"QZ_POLL_GIVEUP_S\");\n"}}, false,
         "net/NetThread.cpp:1: reads QZ_POLL_GIVEUP_S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No stubs are needed here, as no row includes a header; the tree holds just the row's own
        // file.
        fs::remove_all(root_);
        for (const auto& [path, text] : c.files) write(path, text);
        expectVerdict(c, run());
    }
}

// Each case is a fresh tree holding the framework header, two features'
// headers and one including file.
TEST_F(CheckLayers, PanelFeaturesIncludeOnlyTheFrameworkAndPublicHeaders) {
    // A PUBLIC file lists, by bare file name, the headers that a feature folder opens to the
    // others. Without one the folder is closed, so the same include of Clan.h fails in one row and
    // passes in the next. The file is checked itself too: naming Missing.h is a fault even though
    // nothing includes it.
    const Case cases[] = {
        {"framework, lower layers and own folder",
         {{"panels/pets/A.cpp",
           "#include <map>\n#include \"panels/SysPanel.h\"\n#include \"util/Json.h\"\n#include \"game/Game.h\"\n"
           "#include \"panels/pets/view/Card.h\"\n#include \"PetsState.h\"\n"}},
         true, ""},
        {"another feature's header without a PUBLIC file",
         {{"panels/pets/A.cpp", "#include \"panels/guild/Clan.h\"\n"}},
         false, "panels/pets/A.cpp:1: includes panels/guild/Clan.h"},
        {"the header PUBLIC names",
         {{"panels/guild/PUBLIC", "Clan.h\n"}, {"panels/pets/A.cpp", "#include \"panels/guild/Clan.h\"\n"}},
         true, ""},
        {"another header of a folder with a PUBLIC file",
         {{"panels/guild/PUBLIC", "Clan.h\n"}, {"panels/pets/A.cpp", "#include \"panels/guild/ClanView.h\"\n"}},
         false, "panels/pets/A.cpp:1: includes panels/guild/ClanView.h"},
        {"a PUBLIC file naming no header of its folder",
         {{"panels/guild/PUBLIC", "Missing.h\n"}},
         false, "panels/guild/PUBLIC"},
        {"a feature folder outside panels/",
         {{"panels/pets/A.cpp", "#include \"world/WorldState.h\"\n"}},
         false, "panels/pets/A.cpp:1: includes world/WorldState.h"},
        {"a lower layer other than util/, rml/ and app/",
         {{"panels/pets/A.cpp", "#include \"net/NetThread.h\"\n"}},
         false, "panels/pets/A.cpp:1: includes net/NetThread.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        // Both guild headers exist in every tree, so ClanView.h is refused because PUBLIC does not
        // list it and not because it is missing. The same holds for the world/ and net/ headers:
        // they are there, but out of bounds for a panel feature.
        for (const char* path : {"panels/SysPanel.h", "util/Json.h", "game/Game.h", "panels/pets/PetsState.h",
                                 "panels/pets/view/Card.h", "panels/guild/Clan.h", "panels/guild/ClanView.h",
                                 "world/WorldState.h", "net/NetThread.h"})
            write(path, "#pragma once\n");
        for (const auto& [path, text] : c.files) write(path, text);
        expectVerdict(c, run());
    }
}

// What counts is a definition: a parameter list followed by a body, a lambda bound to the name, or
// a type with its members. A declaration ending in a semicolon passes, and so does a call, even
// inside an if whose opening brace follows closely.
TEST_F(CheckLayers, SharedHelpersHaveOneHome) {
    const Case cases[] = {
        {"defined at home, called elsewhere",
         {{"panels/PanelMarkup.cpp", "std::string imgBox(const std::string& p, float x) {\n  return p;\n}\n"},
          {"panels/pets/A.cpp", "void f() { auto s = imgBox(\"a\", 1); if (jsonIsTrue(d, \"k\")) { g(s); } }\n"}},
         true, ""},
        {"declared elsewhere",
         {{"panels/pets/A.h", "std::string imgBox(const std::string& p, float x);\n"}},
         true, ""},
        {"a file-local copy over several lines",
         {{"panels/pets/A.cpp",
           "namespace {\nstd::string imgBox(const std::string& p,\n                   float x) {\n  return p;\n}\n}\n"}},
         false, "panels/pets/A.cpp:2: defines imgBox"},
        {"a lambda copy",
         {{"world/B.cpp", "void f() {\n  auto jsonIsTrue = [](const json& v) { return v.is_boolean(); };\n}\n"}},
         false, "world/B.cpp:2: defines jsonIsTrue"},
        {"a member of another class",
         {{"panels/pets/A.cpp", "std::string PetPanel::tipZone(float x) const {\n  return {};\n}\n"}},
         false, "panels/pets/A.cpp:1: defines tipZone"},
        {"names in comments and markup only",
         {{"panels/pets/A.cpp",
           "// std::string imgBox(int x) { }\nconst char* k = R\"(<p>imgBox(1) {</p>)\";\n"
           "const char* s = \"sortById(a) {\";\n"}},
         true, ""},
        {"the game's own member anywhere, a free copy nowhere",
         {{"game/Sound.cpp", "void Game::playSfx(const std::string& f, double v) {\n}\n"}},
         true, ""},
        {"a free copy of the game's member",
         {{"panels/pets/A.cpp", "static void playSfx(const char* f) {\n}\n"}},
         false, "panels/pets/A.cpp:1: defines playSfx"},
        {"a helper type defined at home, held elsewhere",
         {{"panels/DragScroll.h", "struct DragScroll {\n  float slop = 6;\n};\n"},
          {"panels/pets/A.h", "struct DragScroll;\nstruct Pets final : Base {\n  DragScroll drag{.slop = 4};\n};\n"}},
         true, ""},
        {"a second helper type",
         {{"panels/pets/A.h", "namespace qz {\nstruct DragScroll final {\n  bool moved;\n};\n}\n"}},
         false, "panels/pets/A.h:2: defines DragScroll"},
        {"a stand-in while the home has none",
         {{"hud/pending/P.cpp", "std::string achievementTipMarkup(std::int64_t) { return {}; }\n"}},
         false, "hud/pending/P.cpp: a file in a pending/ folder"},
        {"any code in a pending folder",
         {{"battle/pending/Q.cpp", "namespace qz {\nvoid Game::battleBubblesRml(std::string& out) { out.clear(); }\n}\n"}},
         false, "battle/pending/Q.cpp: a file in a pending/ folder"},
        {"a stand-in once the home defines it",
         {{"hud/pending/P.cpp", "std::string achievementTipMarkup(std::int64_t) { return {}; }\n"},
          {"panels/records/Achievements.cpp", "std::string achievementTipMarkup(std::int64_t id) {\n  return {};\n}\n"}},
         false, "hud/pending/P.cpp:1: defines achievementTipMarkup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        fs::create_directories(root_);
        for (const auto& [path, text] : c.files) write(path, text);
        // For pending/ folders the place alone is the fault, whatever the code in them does. Once
        // the home defines the helper too, the report must also name the second definition with
        // its line, which is what the last row looks for.
        expectVerdict(c, run());
    }
}

}  // namespace
