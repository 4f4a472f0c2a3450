// scripts/check-reads run over small made-up trees: each case writes one
// file into an empty tree and expects the verdict and, for a refusal, the
// file and line in the report.
#include "support/SourceDir.h"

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

struct Result {
    int status = -1;
    std::string output;
};

class CheckReads : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qz-check-reads-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& path, const std::string& text) {
        const fs::path full = root_ / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    Result run() {
        const fs::path script = fs::path(qz::test::sourceDir()) / "scripts" / "check-reads";
        const std::string command = "python3 '" + script.string() + "' --root '" + root_.string() + "' 2>&1";
        Result r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
        const int raw = ::pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return r;
    }

    fs::path root_;
};

struct Case {
    const char* name;
    const char* path;
    const char* code;  // the file's second line (the first is a comment)
    bool passes;
};

TEST_F(CheckReads, RefusesThrowingReadsOutsideTheReadersHome) {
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
        {"a panel feature", "panels/pets/A.cpp", "bool b = look.value(\"unlocked\", false);", false},
        {"a folder of its own", "tools/A.cpp", "int n = j.get<int>();", false},
        {"an optional's value", "game/A.cpp", "int n = chosen.value() + maybe.value_or(1);", true},
        {"a variant or tuple element", "game/A.cpp", "auto a = std::get<0>(t) + std::get<int>(v);", true},
        {"a container's checked element", "game/A.cpp", "auto a = list.at(i) + byName.at(key);", true},
        {"a comment", "game/A.cpp", "int n = 0;  // not x.value(\"k\", false) nor j.get<int>()", true},
        {"a string literal", "game/A.cpp", "const char* t = \"x.value(\\\"k\\\", false) j.at(\\\"k\\\")\";", true},
        {"the readers themselves", "util/Json.cpp", "return value.get<double>();", true},
        {"a test", "tests/game/ATest.cpp", "EXPECT_TRUE(j.value(\"k\", false));", true},
        {"a benchmark", "bench/A.cpp", "auto s = j.get<std::string>();", true},
        {"a fuzz target", "fuzz/A.cpp", "auto s = j.at(\"k\");", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        write(c.path, std::string("// one read\n") + c.code + "\n");
        const Result r = run();
        if (c.passes) {
            EXPECT_EQ(r.status, 0) << r.output;
        } else {
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_NE(r.output.find(std::string(c.path) + ":2:"), std::string::npos) << r.output;
        }
    }
}

TEST_F(CheckReads, LeavesBuildTreesAlone) {
    write("build-x/CMakeCache.txt", "");
    write("build-x/_deps/json/A.cpp", "int n = j.get<int>();\n");
    write("out/CMakeCache.txt", "");
    write("out/B.cpp", "int n = j.get<int>();\n");
    write("game/Fine.cpp", "int n = jsonIntField(j, \"n\", 0);\n");
    const Result r = run();
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace qz::test::check_reads
