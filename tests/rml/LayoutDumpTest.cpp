// Box-tree dumps of the documents in tests/rml/layout/<group>/<name>.rml
// against <name>.txt. QZ_REBASELINE=1 writes the expectations instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RmlTestSupport.h"
#include "rml/layout/BoxTreeDump.h"
#include "support/SourceDir.h"

namespace {

namespace fs = std::filesystem;

// Returns paths relative to the layout directory, with forward or native separators as the file
// system gives them, so the group directory stays part of each case. A missing directory gives an
// empty list instead of the exception the iterator would throw.
std::vector<std::string> layoutCases() {
    std::vector<std::string> out;
    fs::path dir = fs::path(qz::test::sourceDir()) / "tests/rml/layout";
    if (!fs::exists(dir)) return out;
    for (auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".rml") out.push_back(fs::relative(entry.path(), dir).string());
    // Directory iteration has no specified order; sorting keeps the order of the test cases the
    // same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Reads in binary so that the comparison is byte for byte. A file that can't be opened reads as an
// empty string, which is why the test checks that the expectation exists first.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LayoutDump : public testing::TestWithParam<std::string> {};

TEST_P(LayoutDump, MatchesExpectation) {
    fs::path dir = fs::path(qz::test::sourceDir()) / "tests/rml/layout";
    fs::path input = dir / GetParam();
    fs::path expected = input;
    expected.replace_extension(".txt");
    rmltest::ContextFixture f;
    f.images["e.png"] = {24, 24};
    Rml::ElementDocument* doc = f.context->LoadDocumentFromMemory(readFile(input), input.filename().string());
    ASSERT_NE(doc, nullptr);
    doc->Show();
    f.context->Update();
    std::string dump = Rml::Layout::dumpBoxTree(doc);
    // Only the exact value "1" rewrites expectations. The case then counts as skipped, not passed,
    // since nothing was compared.
    if (const char* r = std::getenv("QZ_REBASELINE"); r && std::string(r) == "1") {
        std::ofstream(expected, std::ios::binary) << dump;
        GTEST_SKIP() << "expectation written: " << expected;
    }
    ASSERT_TRUE(fs::exists(expected)) << "no expectation; run with QZ_REBASELINE=1";
    EXPECT_EQ(dump, readFile(expected)) << GetParam();
}

// gtest accepts only letters, digits and underscores here, so "flex/row.rml" becomes
// "flex_row_rml". Two paths that differ only in punctuation would get the same name, which gtest
// rejects.
INSTANTIATE_TEST_SUITE_P(RmlLayoutFiles, LayoutDump, testing::ValuesIn(layoutCases()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace
