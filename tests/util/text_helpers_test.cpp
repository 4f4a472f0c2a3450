/*
 * Pins the exact output of the text helpers: markup escaping, the 64-bit FNV-1a hash and
 * fixed-point number formatting. Inputs and expected results sit in tables, and functions with two
 * forms are run on the same rows so that the forms cannot drift apart. The remaining checks cover
 * seeding and output length.
 */
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(EscapeRml, EscapesOnlyTheFourSpecialCharacters) {
    struct Case {
        std::string in, out;
    };
    // Existing entities are not recognised, so "&amp;" becomes "&amp;amp;" and escaping twice
    // changes the text. The NUL row gives its length, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a < b > c", "a &lt; b &gt; c"},
        {"\"x\" & 'y'", "&quot;x&quot; &amp; 'y'"},
        {"a\"b&c<d>e'f", "a&quot;b&amp;c&lt;d&gt;e'f"},
        {"&amp;", "&amp;amp;"},
        {"a\xC3\xA7\xC3\xA3o \xE2\x82\xAC", "a\xC3\xA7\xC3\xA3o \xE2\x82\xAC"},
        {std::string("nul\0x", 5), std::string("nul\0x", 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(qz::escapeRml(c.in), c.out) << c.in;
}

TEST(Fnv1a64, KnownValues) {
    const struct {
        // A std::string, so that the row with a single zero byte keeps its length; that byte
        // hashes differently from no input.
        std::string bytes;
        std::uint64_t hash;
    } rows[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
        {std::string("\0", 1), 0xaf63bd4c8601b7dfull},
        // Whole blocks of eight bytes, and blocks with bytes left over.
        {"01234567", 0x593c2a4dd0080bfdull},
        {"0123456789abcdef0", 0x353d49cf45a687d7ull},
        {"The quick brown fox jumps over the lazy dog", 0xf3f9b7f5e7e47110ull},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(qz::fnv1a64(row.bytes), row.hash) << row.bytes;
        EXPECT_EQ(qz::fnv1a64(reinterpret_cast<const std::uint8_t*>(row.bytes.data()), row.bytes.size()), row.hash)
            << row.bytes;
    }
}

TEST(Fnv1a64, ContinuesFromASeed) {
    // The hash so far is all the state there is, so data can be hashed in pieces if each result
    // seeds the next call.
    EXPECT_EQ(qz::fnv1a64("bar", qz::fnv1a64("foo")), qz::fnv1a64("foobar"));
}

TEST(FormatDp, FixedDecimalsAndTheUnit) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // 12.25 is exact in binary and goes to the even 12.2, while 0.015 is stored just below the
    // half and gives 0.01. A negative value rounded to zero keeps its sign.
    const struct {
        double value;
        int decimals;
        const char* text;
    } rows[] = {
        {-3.14159, 2, "-3.14dp"}, {0.5, 2, "0.50dp"}, {30.0, 2, "30.00dp"}, {12.25, 1, "12.2dp"},
        {12.26, 1, "12.3dp"},     {-0.04, 1, "-0.0dp"}, {7.0, 0, "7dp"},
        // Exact halves go to the even digit; the binary value decides the rest.
        {0.125, 2, "0.12dp"},     {0.375, 2, "0.38dp"}, {2.5, 0, "2dp"},   {3.5, 0, "4dp"},
        {0.015, 2, "0.01dp"},     {-0.0, 2, "-0.00dp"}, {1e22, 0, "10000000000000000000000dp"},
        {0.1, 17, "0.10000000000000001dp"}, {kInf, 2, "infdp"}, {-kInf, 1, "-infdp"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(qz::formatDp(row.value, row.decimals), row.text) << row.value;
        // Starts with text in it to show that appendDp adds to the string instead of replacing it.
        std::string appended = "left:";
        qz::appendDp(appended, row.value, row.decimals);
        EXPECT_EQ(appended, std::string("left:") + row.text) << row.value;
    }
    EXPECT_EQ(qz::formatDp(-3.14159f), "-3.14dp");
    EXPECT_EQ(qz::formatDp(1e308).size(), 309u + 3u + 2u);  // every digit, never cut
}

TEST(FormatFixed, AnyCountOfDecimalsWithEveryDigit) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // A negative count acts as zero decimals: 3.5 with -3 gives "4".
    const struct {
        double value;
        int decimals;
        const char* text;
    } rows[] = {
        {2.5, 0, "2"},      {3.5, -3, "4"},      {-0.04, 1, "-0.0"}, {0.125, 2, "0.12"},
        {1e22, 1, "10000000000000000000000.0"}, {0.1, 20, "0.10000000000000000555"},
    };
    for (const auto& row : rows) EXPECT_EQ(qz::formatFixed(row.value, row.decimals), row.text) << row.value;
    EXPECT_EQ(qz::formatFixed(-kMax, 2).size(), 1u + 309u + 3u);
    // Sign, 309 whole digits, point and 400 decimals: 711 characters, so a fixed buffer sized for
    // common values would not do.
    EXPECT_EQ(qz::formatFixed(-kMax, 400).size(), 1u + 309u + 1u + 400u);
    EXPECT_EQ(qz::formatFixed(1e-300, 400).substr(0, 6), "0.0000");
}

}  // namespace
