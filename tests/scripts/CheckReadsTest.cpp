// scripts/check-reads run over small made-up trees: each case writes one
// file into an empty tree and expects the verdict and, for a refusal, the
// file and line in the report.
#include "tests/scripts/ScriptRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace qz::test::check_reads {
namespace {

namespace fs = std::filesystem;

using Result = qz::test::ScriptResult;

// Gives each test a scratch source tree on disk: write() fills it, run() hands it to the script as
// its root, and TearDown() deletes it. Paths passed to write() are relative to that root and
// matter as much as the text, because the verdict on the same call depends on the folder it stands
// in.
class CheckReads : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep apart tests that run side by side in
        // separate processes. The name can stand in a path because a plain TEST_F name holds no
        // slash.
        root_ = fs::temp_directory_path() /
                ("qz-check-reads-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have ended before its TearDown(); a file left
        // from it would be scanned along with the new ones.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the text byte for byte, adds no newline and replaces a file already there. Missing
    // folders are made on the way, the root included, so it also works right after the root was
    // removed.
    void write(const std::string& path, const std::string& text) {
        const fs::path full = root_ / path;
        fs::create_directories(full.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before run() starts the script.
        std::ofstream(full, std::ios::binary) << text;
    }

    // The single quotes keep a temporary folder with a space in its name one argument.
    Result run() { return qz::test::runScript("check-reads", "--root '" + root_.string() + "'"); }

    fs::path root_;
};

// One row of the verdict table. The code has to put its read on the row's first line, since a
// refusal is looked up as path:2:.
struct Case {
    const char* name;
    const char* path;
    const char* code;  // the file's second line (the first is a comment)
    bool passes;
};

TEST_F(CheckReads, RefusesThrowingReadsOutsideTheReadersHome) {
    // The refused rows come first, then those that must pass, and many passing rows are near
    // misses of refused ones: std::get<int>(v) against v.get<double>(), or a cast of xs[i] against
    // a cast of j["k"]. The path decides too: j.get<int>() is refused in tools/, while reads pass
    // in util/Json.cpp, tests/, bench/ and fuzz/. A parse of obsidianTableText() passes only in
    // panels/enhance/ObsidianTables.cpp; one row changes the file and another the text, so that
    // both conditions are held.
    const Case cases[] = {
        {"a flag read with a boolean default", "game/A.cpp", "bool b = x.value(\"k\", false);", false},
        {"a member read through a pointer", "world/A.cpp", "int n = p->value(\"n\", 0);", false},
        {"a member read with a variable key", "hud/A.h", "auto s = obj.value(key, std::string());", false},
        {"a typed read", "battle/A.cpp", "double d = v.get<double>();", false},
        {"a typed read through a pointer, spaced", "market/A.cpp", "auto s = v -> get <std::string>();", false},
        {"a typed read in a template", "net/A.cpp", "auto s = it->template get<std::string>();", false},
        {"a reference read", "character/A.cpp", "const auto& s = v.get_ref<const std::string&>();", false},
        {"a read into a variable", "social/A.cpp", "v.get_to(out);", false},
        {"a checked member", "quests/A.cpp", "const auto& m = doc.at(\"name\");", false},
        {"a checked member by a variable key", "quests/A.cpp", "const auto& m = doc.at(key);", false},
        {"a checked element", "game/A.cpp", "const auto& m = list->at(0);", false},
        {"a checked member by a pointer, spaced", "game/A.cpp", "auto m = doc . at ( json::json_pointer(p) );", false},
        {"a container's checked element", "game/A.cpp", "auto a = byName.at(key);", false},
        {"a parse of outside text", "net/A.cpp", "auto j = json::parse(body);", false},
        {"a qualified parse", "hud/A.cpp", "auto j = nlohmann::json::parse(text.begin(), text.end());", false},
        {"a parse that does not throw", "hud/A.cpp", "auto j = nlohmann::json::parse(text, nullptr, false);", false},
        {"an ordered parse, spaced", "world/A.cpp", "auto j = nlohmann::ordered_json :: parse (text);", false},
        {"a parse of the template", "world/A.cpp", "auto j = nlohmann::basic_json<>::parse(text);", false},
        {"a binary parse", "net/A.cpp", "auto j = json::from_cbor(bytes);", false},
        {"a built-in table's text in another file", "panels/A.cpp", "auto j = json::parse(obsidianTableText(1));",
         false},
        {"other text in the built-in tables' file", "panels/enhance/ObsidianTables.cpp", "auto j = json::parse(s);",
         false},
        {"a member's conversion", "game/A.cpp", "int n = static_cast<int>(j[\"k\"]);", false},
        {"a nested member's conversion through a pointer", "hud/A.cpp",
         "auto n = static_cast<std::int64_t>(p->reply[\"result\"][0]);", false},
        {"a parse from a stream made in place", "net/A.cpp", "std::istringstream(text) >> j;", false},
        {"a parse from a stream made in braces", "net/A.cpp", "std::istringstream{text} >> j;", false},
        {"a parse from a named stream", "assets/A.cpp", "std::ifstream in(path); in >> doc;", false},
        {"a parse from a stream given", "assets/A.cpp", "void f(std::istream& is) { is >> doc; }", false},
        {"a parse from the standard input", "app/A.cpp", "std::cin >> doc;", false},
        {"a parse by the operator's name", "app/A.cpp", "operator>>(is, doc);", false},
        {"a conversion by its own name", "market/A.cpp", "nlohmann::from_json(j[\"k\"], n);", false},
        {"a conversion by its own name, unqualified", "market/A.cpp", "from_json(j, n);", false},
        {"a conversion of the serializer", "market/A.cpp", "nlohmann::adl_serializer<int>::from_json(j, n);",
         false},
        {"a panel feature", "panels/pets/A.cpp", "bool b = look.value(\"unlocked\", false);", false},
        {"a folder of its own", "tools/A.cpp", "int n = j.get<int>();", false},
        {"an optional's value", "game/A.cpp", "int n = chosen.value() + maybe.value_or(1);", true},
        {"a variant or tuple element", "game/A.cpp", "auto a = std::get<0>(t) + std::get<int>(v);", true},
        {"a picture's pixel", "world/A.cpp", "auto p = pic.at(xs[c * 3 + 1], ys[r]);", true},
        {"a cast of an element by index", "game/A.cpp", "int n = static_cast<int>(xs[i]) + static_cast<int>(m.size());",
         true},
        {"a cast of what a keyed element gives", "game/A.cpp", "auto n = static_cast<int>(names[\"k\"].size());", true},
        {"a shift by a variable", "app/A.cpp", "int n = (v >> shift) & 1; n >>= 2;", true},
        {"a conversion's declaration", "game/A.cpp", "void from_json(const nlohmann::json& j, Item& item);", true},
        {"the tolerant parse", "net/A.cpp", "auto j = jsonParse(body, &why);", true},
        {"another class's parse", "rml/A.cpp", "sheet.parse(text, where, dir); StyleSheet::parse(t, w, d);", true},
        {"a built-in table", "panels/enhance/ObsidianTables.cpp",
         "static const json t = nlohmann::json::parse(obsidianTableText(2));", true},
        {"a comment", "game/A.cpp", "int n = 0;  // not x.value(\"k\", false) nor j.get<int>()", true},
        {"a string literal", "game/A.cpp", "const char* t = \"x.value(\\\"k\\\", false) j.at(\\\"k\\\")\";", true},
        {"the readers themselves", "util/Json.cpp", "return value.get<double>();", true},
        {"a test", "tests/game/ATest.cpp", "EXPECT_TRUE(j.value(\"k\", false));", true},
        {"a benchmark", "bench/A.cpp", "auto s = j.get<std::string>();", true},
        {"a fuzz target", "fuzz/A.cpp", "auto s = j.at(\"k\");", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the whole table, so each row empties the tree itself. Otherwise
        // the file of a refused row would still be there and turn a later passing row's status
        // into 1.
        fs::remove_all(root_);
        write(c.path, std::string("// one read\n") + c.code + "\n");
        const Result r = run();
        if (c.passes) {
            EXPECT_EQ(r.status, 0) << r.output;
        } else {
            // Exactly 1 is asked for, not just any failure, so a script that cannot be started
            // (127 from a shell) does not count as a refusal.
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_NE(r.output.find(std::string(c.path) + ":2:"), std::string::npos) << r.output;
        }
    }
}

// Every throwing form in one file, one a line: each is reported at its own
// line, and the count is the number of forms.
TEST_F(CheckReads, EveryThrowingFormInOneFileIsReportedAtItsLine) {
    // The array has 21 strings but 19 reads: doc.value( and json::parse( each run on into the next
    // string, to cover a call whose arguments start on the following line.
    const char* const forms[] = {
        "bool b = x.value(\"k\", false);",
        "int n = p->value(key, 0);",
        "double d = v.get<double>();",
        "auto s = it->template get<std::string>();",
        "const auto& r = v.get_ref<const std::string&>();",
        "v.get_to(out);",
        "auto a = doc.at(\"name\");",
        "auto b = doc.at(key);",
        "auto c = list.at(3);",
        "auto d = doc->at(json::json_pointer(\"/a\"));",
        "auto e = json::parse(body);",
        "auto f = nlohmann::json::parse(body, nullptr, false);",
        "auto g = nlohmann::ordered_json::parse(body);",
        "auto h = json::from_msgpack(bytes);",
        "auto i = doc.value(",
        "    \"k\", 0);",
        "auto k = json::parse(",
        "    body);",
        "int l = static_cast<int>(j[\"k\"]);",
        "std::istringstream(text) >> j;",
        "nlohmann::from_json(j[\"k\"], n);",
    };
    std::string text = "// every form\n";
    for (const char* line : forms) text += std::string(line) + "\n";
    write("game/Forms.cpp", text);
    const Result r = run();
    EXPECT_EQ(r.status, 1) << r.output;
    for (const int line : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 21, 22})
        EXPECT_NE(r.output.find("game/Forms.cpp:" + std::to_string(line) + ":"), std::string::npos) << line << "\n"
                                                                                                    << r.output;
    // The loop above only proves that the expected lines are present. The total catches extra
    // reports, such as a continuation line counted as a read of its own or one read reported
    // twice.
    EXPECT_NE(r.output.find("check-reads: 19 throwing read(s)"), std::string::npos) << r.output;
}

// Both trees hold a read that is refused elsewhere, so status 0 means that neither was scanned.
TEST_F(CheckReads, LeavesBuildTreesAlone) {
    // An empty CMakeCache.txt is enough to mark a build tree; its content plays no part. The read
    // below it lies two folders deeper, so the whole subtree has to be skipped.
    write("build-x/CMakeCache.txt", "");
    write("build-x/_deps/json/A.cpp", "int n = j.get<int>();\n");
    // The folder's name gives no hint of a build here, so the marker file has to decide.
    write("out/CMakeCache.txt", "");
    write("out/B.cpp", "int n = j.get<int>();\n");
    // An ordinary source file outside the build trees, with a read through jsonIntField, which is
    // accepted.
    write("game/Fine.cpp", "int n = jsonIntField(j, \"n\", 0);\n");
    const Result r = run();
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace qz::test::check_reads
