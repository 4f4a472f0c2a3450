// The target prompt's rows and button names: when the targets split into a
// front and a back row, in which order they stand, and how long names are cut.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/TargetPrompt.h"

namespace qz::test {
namespace {

struct RowsCase {
    const char* what;
    std::vector<TargetEntry> entries;
    std::vector<std::vector<int>> rows;  // positions per row, as shown
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.what; }

class TargetRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(TargetRows, SplitAtTheClearGapAndRunLeftToRight) {
    const auto rows = targetRows(GetParam().entries);
    std::vector<std::vector<int>> got;
    for (const auto& row : rows) {
        got.emplace_back();
        for (const TargetEntry& e : row) got.back().push_back(e.position);
    }
    EXPECT_EQ(got, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetRows,
    ::testing::Values(
        RowsCase{"no target", {}, {{}}},
        RowsCase{"one target", {{3, 40.0f, 90.0f}}, {{3}}},
        // Three in one line: small even steps, no gap stands out.
        RowsCase{"one line", {{0, 30.0f, 81.0f}, {1, 40.0f, 82.0f}, {2, 20.0f, 80.0f}}, {{2, 0, 1}}},
        // Front row around 100, back row around 60: the drop of 30 is >= 4 and >= 30 % of 45.
        RowsCase{"front and back",
                 {{0, 30.0f, 100.0f}, {1, 40.0f, 105.0f}, {5, 35.0f, 60.0f}, {6, 25.0f, 62.0f}},
                 {{0, 1}, {6, 5}}},
        // The largest drop is 3.5 points: below 4, one row.
        RowsCase{"small gap", {{0, 10.0f, 50.0f}, {1, 20.0f, 48.0f}, {2, 30.0f, 44.5f}}, {{0, 1, 2}}},
        // The largest drop (5) is below 30 % of the span (20): one row.
        RowsCase{"gap below a third of the span",
                 {{0, 10.0f, 100.0f}, {1, 20.0f, 96.0f}, {2, 30.0f, 92.0f}, {3, 40.0f, 87.0f}, {4, 50.0f, 84.0f},
                  {5, 60.0f, 80.0f}},
                 {{0, 1, 2, 3, 4, 5}}},
        // Two equal largest drops: the first one cuts.
        RowsCase{"tie cuts at the first", {{0, 10.0f, 100.0f}, {1, 20.0f, 80.0f}, {2, 30.0f, 60.0f}}, {{0}, {1, 2}}}));

struct NameCase {
    const char* name;
    const char* shown;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class TargetName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TargetName, LongNamesAreCutWithinCharacters) { EXPECT_EQ(targetButtonName(GetParam().name), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Cases, TargetName,
                         ::testing::Values(NameCase{"", ""}, NameCase{"Lobo Cinz", "Lobo Cinz"},  // 9 bytes: whole
                                           NameCase{"Lobo Cinza", "Lobo Ci..."},                 // 10 bytes
                                           NameCase{"Dragao Ancestral", "Dragao ..."},           // 17 bytes
                                           // A two-byte letter that starts at the eighth byte is left out whole.
                                           NameCase{"Escorpi\xc3\xa3o Rei", "Escorpi..."},
                                           // The eighth byte is the second byte of "ç": cut before the letter.
                                           NameCase{"Lobo C\xc3\xa7" "ador", "Lobo C..."}));

TEST(TargetButtons, RowsAndColumnsAreCentredUnderThePrompt) {
    EXPECT_FLOAT_EQ(targetButtonTop(0), 54.0f);
    EXPECT_FLOAT_EQ(targetButtonTop(1), 104.8f);
    EXPECT_FLOAT_EQ(targetButtonLeft(0, 1), 202.5f);  // 234.5 - 29 - 3
    EXPECT_FLOAT_EQ(targetButtonLeft(0, 3), 140.5f);  // 234.5 - 91 - 3
    EXPECT_FLOAT_EQ(targetButtonLeft(2, 3), 264.5f);  // two steps of 62
}

}  // namespace
}  // namespace qz::test
