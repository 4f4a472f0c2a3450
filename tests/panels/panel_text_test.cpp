// JSON readers and number/text formatting shared by every panel's markup.
#include "panels/PanelText.h"
#include "util/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace qz {
namespace {

using nlohmann::json;

// Checks the JSON readers and the number and text formatters that panel markup is built from,
// mostly by running tables of inputs against expected values. The readers are fed each kind of
// JSON value, including wrong types and missing keys, and must answer with a fallback or an empty
// text. The formatters are checked on rounding, trimmed zeros, grouping and values that are not
// finite. For huge numbers the expected text is not written out: the result is read back as a
// double, and the formatters are compared with each other.
struct NumCase {
    const char* name;
    json object;
    double expected;
};

TEST(JsonNumOr, ReadsEachMemberTypeWithFallback) {
    const NumCase cases[] = {
        {"string number", json{{"n", "7"}}, 7.0},
        {"string leading part", json{{"n", "12.5kg"}}, 12.5},
        {"string not a number", json{{"n", "abc"}}, 0.0},
        {"empty string", json{{"n", ""}}, -1.0},
        {"true", json{{"n", true}}, 1.0},
        {"false", json{{"n", false}}, 0.0},
        {"null", json{{"n", nullptr}}, -1.0},
        {"signed", json{{"n", -3}}, -3.0},
        {"unsigned", json{{"n", 40000000001ull}}, 40000000001.0},
        {"float", json{{"n", 2.25}}, 2.25},
        {"object", json{{"n", json::object()}}, -1.0},
        {"array member", json{{"n", json::array({1})}}, -1.0},
        {"missing", json{{"m", 5}}, -1.0},
        {"array instead of object", json::array({json{{"n", 3}}}), -1.0},
        {"plain number", json(5), -1.0},
        {"binary", json{{"n", json::binary({1, 2})}}, -1.0},
    };
    // The fallback of -1 tells "nothing usable" apart from a real 0. A text is read by its leading
    // number, so "12.5kg" gives 12.5 and "abc" gives 0, while an empty text counts as absent and
    // gives -1.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(jsonDouble(c.object, "n", -1.0, kJsonLoose), c.expected) << c.name;
}

TEST(JsonNumOr, NeverChangesTheObject) {
    const json object = {{"a", 1}};
    // The copy is deliberately not const: operator[] on a mutable nlohmann object inserts a null
    // for a missing key, and a reader built on it would add "n" here.
    json copy = object;
    jsonDouble(copy, "n", 0.0, kJsonLoose);
    jsonStr(copy, "n");
    EXPECT_EQ(copy, object);
}

TEST(JsonStr, ReadsTextsAndIntegerParts) {
    const struct {
        json value;
        const char* expected;
    } cases[] = {
        {40000000001ll, "40000000001"}, {1.5, "1"}, {-2.9, "-2"}, {2.9, "2"}, {"abc", "abc"},
        {false, ""}, {true, ""}, {nullptr, ""}, {json::array(), ""}, {json::object(), ""},
        {18446744073709551615ull, "18446744073709551615"}, {1e300, ""},
    };
    // Fractions are cut towards zero, so -2.9 gives "-2". The largest unsigned 64-bit number keeps
    // all its digits, but 1e300 has no 64-bit integer part and gives an empty text, as booleans,
    // null and containers do.
    for (const auto& c : cases) EXPECT_EQ(jsonStr(json{{"id", c.value}}, "id"), c.expected) << c.value.dump();
    EXPECT_EQ(jsonStr(json::array({1}), "id"), "");
    EXPECT_EQ(jsonStr(json{{"x", 1}}, "id"), "");
}

TEST(FmtNumber, ShortDecimalText) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {100, "100"}, {100.10, "100.1"}, {-3.456, "-3.46"}, {1e-10, "0"}, {2.5, "2.5"}, {0.127, "0.13"},
        {2.999, "3"}, {-0.001, "-0"}, {-7, "-7"}, {2.5000000001, "2.5"}, {-0.5, "-0.5"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    // Rounding to two decimals comes before the trailing zeros go: 2.999 becomes 3.00 and then
    // "3". A small negative keeps its sign as "-0", and NaN is written as "0".
    for (const auto& c : cases) EXPECT_EQ(fmtNumber(c.value), c.expected) << c.value;
}

TEST(FmtThousands, GroupsWithPoints) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234567.5, "1.234.568"}, {-12500, "-12.500"},
        {-0.4, "-0"}, {999.5, "1.000"}, {12500, "12.500"}, {100000, "100.000"}, {1234567.6, "1.234.568"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    // The value is rounded to a whole number before the points are set, so 999.5 becomes 1000 and
    // gains a point.
    for (const auto& c : cases) EXPECT_EQ(fmtThousands(c.value), c.expected) << c.value;
}

// Numbers far past the 64-bit range keep every digit in each formatter: the
// text reads back as the value itself, at its whole length.
TEST(NumberFormatters, HugeValuesKeepEveryDigit) {
    constexpr double kMax = std::numeric_limits<double>::max();
    const struct {
        double value;
        // Digits without the sign. The double nearest to 1e46 lies just below it and has 46
        // digits; the one for 1e47 does not and has 48.
        std::size_t digits;
    } rows[] = {
        {1e15, 16}, {1e46, 46}, {1e47, 48}, {1e63, 64}, {1e64, 65}, {1e300, 301}, {kMax, 309},
        {-1e46, 46}, {-1e63, 64}, {-kMax, 309},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        const std::string sign = r.value < 0 ? "-" : "";
        const std::string plain = fmtNumber(r.value);
        EXPECT_EQ(plain.size(), sign.size() + r.digits) << plain;
        // An exact comparison is right here, because the full digits of a double must read back as
        // that same double.
        EXPECT_EQ(std::strtod(plain.c_str(), nullptr), r.value) << plain;
        EXPECT_EQ(formatDecimals(r.value, 2), plain);
        EXPECT_EQ(formatDecimals(r.value, 0), plain);
        const std::string grouped = fmtThousands(r.value);
        std::string ungrouped;
        for (std::size_t i = 0; i < grouped.size(); ++i) {
            // In "1.000" the point has index 1 and the size is 5, so it stands 4 from the right;
            // each further group adds 4.
            const std::size_t fromRight = grouped.size() - i;  // the dot sits before every third digit
            if (grouped[i] == '.') EXPECT_EQ(fromRight % 4, 0u) << grouped;
            else ungrouped += grouped[i];
        }
        EXPECT_EQ(ungrouped, plain) << grouped;
    }
    // Doubles near 1e15 are 0.125 apart, so these fractions are exact. With one decimal, .25 is a
    // true tie and comes out as .2.
    EXPECT_EQ(fmtNumber(1e15 + 0.25), "1000000000000000.25");
    EXPECT_EQ(formatDecimals(1e15 + 0.25, 1), "1000000000000000.2");
    EXPECT_EQ(formatDecimals(-1e15 - 0.5, 3), "-1000000000000000.5");
    EXPECT_EQ(fmtNumber(-std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(fmtThousands(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(EllipsizeText, CutsAtEstimatedWidthWithoutSplittingCharacters) {
    const struct {
        const char* text;
        float maxWidth;
        float fontSize;
        const char* expected;
    } cases[] = {
        {"Espada Lendária do Dragão", 100, 10, "Espada Lendária..."},
        {"Espada Lendária do Dragão", 60, 10, "Espada L..."},
        {"Espada Lendária do Dragão", 143, 10, "Espada Lendária do Dragão"},
        {"Anel", 60, 10, "Anel"},
        {"", 0, 10, ""},
        {"ãããããããããã", 20, 10, "ã..."},
        {"MMMM", 1, 10, "..."},
    };
    // The width is an estimate from the font size. "ã" takes two bytes in UTF-8, so a cut at any
    // byte could leave half a character. When not even one letter fits, the dots alone remain, but
    // an empty text stays empty.
    for (const auto& c : cases) EXPECT_EQ(ellipsizeText(c.text, c.maxWidth, c.fontSize), c.expected) << c.text;
}

TEST(FmtFloat2, TwoDecimals) {
    EXPECT_EQ(fmtFloat2(0.5f), "0.50");
    // The float nearest to -1.005 is slightly closer to zero, about -1.004999995, so it rounds to
    // -1.00. Unlike fmtNumber, this formatter keeps trailing zeros.
    EXPECT_EQ(fmtFloat2(-1.005f), "-1.00");
    EXPECT_EQ(fmtFloat2(30.5f), "30.50");
}

}  // namespace
}  // namespace qz
