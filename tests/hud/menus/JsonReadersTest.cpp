// The readers with a rule of their own: each row is one value as the
// service might send it (right type, wrong type, text, huge, missing).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "util/Hash.h"
#include "util/Json.h"

namespace qz::menus_json_test {
namespace {

using json = nlohmann::json;

// Tables of input values and expected results fix how loosely typed JSON becomes numbers, texts
// and flags; a last test covers a hash that yields floats. Most tables wrap their value with
// under(), so the reader looks it up under "v", and use kNoKey for the absent member, while
// jsonFirstNum and jsonAsFloat get their JSON directly. The tests share nothing but these
// constants, so a row can be added to one table without touching the others.
const json kNoKey = json::object();
// What jsonGroupedText gives for null, a boolean, an object or a missing member. Written as bytes,
// it does not depend on the encoding of the source.
const std::string kDash = "\xE2\x80\x94";

// The value under "v", or an object without "v" for a missing member.
json under(const json& value) { return json{{"v", value}}; }

// The order of the key list decides, and the search stops at the first key present: AM true with
// mAttack 3 gives 0, not 3. The result -1 means that no listed key was found, or that the value is
// no object at all.
TEST(JsonFirstNum, FirstPresentKeyWinsWhateverItHolds) {
    struct Case {
        const char* name;
        json obj;
        float expected;
    };
    // Two kinds of overflow end differently: the number 1e300 fits a double and is held to the
    // largest float, while the text "1e999" does not even fit a double and reads as 0.
    const Case cases[] = {
        {"second key as text", json{{"mAttack", "12.5"}}, 12.5f},
        {"first present key is not a number", json{{"AM", true}, {"mAttack", 3}}, 0.0f},
        {"first key as number", json{{"AM", 7}, {"mAttack", 3}}, 7.0f},
        {"null counts as present", json{{"AM", nullptr}, {"finalMAttack", 4}}, 0.0f},
        {"third key", json{{"finalMAttack", -2.5}}, -2.5f},
        {"huge saturates", json{{"AM", 1e300}}, std::numeric_limits<float>::max()},
        {"text overflowing a double", json{{"AM", "1e999"}}, 0.0f},
        {"empty object", json::object(), -1.0f},
        {"array", json::array({1, 2}), -1.0f},
        {"number", json(5), -1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsonFirstNum(c.obj, {"AM", "mAttack", "finalMAttack"}), c.expected) << c.name;
    // An empty key list matches nothing, so the member AM does not help.
    EXPECT_EQ(jsonFirstNum(json{{"AM", 1}}, {}), -1.0f);
}

// The family alone ("2070380") is enough; one digit less, or the family at the end of a longer
// code, gives an empty text. The same digits as a number are refused too.
TEST(JsonResCode, OnlyTextsThatBeginWithTheFamily) {
    const std::pair<json, std::string> cases[] = {
        {under("2070380123"), "2070380123"},
        {under("2070380"), "2070380"},
        {under("207038"), ""},
        {under("1112070380"), ""},
        {under(2070380123), ""},
        {under(nullptr), ""},
        {kNoKey, ""},
        {json::array({"2070380123"}), ""},
    };
    for (const auto& [obj, expected] : cases) EXPECT_EQ(jsonResCode(obj, "v"), expected) << obj.dump();
}

TEST(JsonInt64Field, TextNumbersAndEverythingElse) {
    // Values outside the range stop at these limits instead of wrapping: 18446744073709551615, the
    // largest unsigned 64-bit number, gives kMax and not -1. Fractions are cut towards zero, so
    // -3.99 gives -3.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::pair<json, std::int64_t> cases[] = {
        {under("42abc"), 42},
        {under("abc"), 0},
        {under(""), 0},
        {under(" -17"), -17},
        {under(3.99), 3},
        {under(-3.99), -3},
        {under(true), 0},
        {under(nullptr), 0},
        {under(json::array()), 0},
        {kNoKey, 0},
        {under(9007199254740993LL), 9007199254740993LL},  // kept exact, not through a double
        {under(1e300), kMax},
        {under(-1e300), kMin},
        {under(18446744073709551615ULL), kMax},
        {under("99999999999999999999"), kMax},
    };
    for (const auto& [obj, expected] : cases) EXPECT_EQ(jsonInt64Field(obj, "v"), expected) << obj.dump();
}

// The fraction is cut before grouping, so -0.5 becomes "0" without a sign, and the sign takes no
// part in the groups: -123 stays "-123". Texts pass unchanged. The smallest int64 has a row
// because its negation does not fit the type.
TEST(JsonGroupedText, DigitsGroupedByThrees) {
    const std::pair<json, std::string> cases[] = {
        {under(1234567), "1.234.567"},
        {under(123), "123"},
        {under(0), "0"},
        {under(1000), "1.000"},
        {under(1234.9), "1.234"},
        {under(-1234), "-1.234"},
        {under(-123), "-123"},
        {under(-0.5), "0"},
        {under("12:30"), "12:30"},
        {under(""), ""},
        {under(nullptr), kDash},
        {under(true), kDash},
        {under(json::object()), kDash},
        {kNoKey, kDash},
        {under(std::numeric_limits<std::int64_t>::min()), "-9.223.372.036.854.775.808"},
        {under(18446744073709551615ULL), "9.223.372.036.854.775.807"},
        {under(1e300), "9.223.372.036.854.775.807"},
    };
    for (const auto& [obj, expected] : cases) EXPECT_EQ(jsonGroupedText(obj, "v"), expected) << obj.dump();
}

// The text "50" is not converted: it gives the default 7, like a boolean or null.
TEST(JsonFloatClamped, HeldToTheRangeOnlyWhenANumber) {
    const std::pair<json, float> cases[] = {
        {under(500), 160.0f},  {under(-500), -120.0f}, {under(50.5), 50.5f},  {under("50"), 7.0f},
        {under(true), 7.0f},   {under(nullptr), 7.0f}, {kNoKey, 7.0f},        {under(1e300), 160.0f},
        {under(-1e300), -120.0f},
    };
    for (const auto& [obj, expected] : cases)
        EXPECT_EQ(jsonFloatClamped(obj, "v", 7.0f, -120.0f, 160.0f), expected) << obj.dump();
    // The default is not clamped.
    EXPECT_EQ(jsonFloatClamped(kNoKey, "v", 999.0f, 0.0f, 1.0f), 999.0f);
}

// Among the texts here only "", "0" and "false" are false, compared exactly: "False" and "00" are
// true.
TEST(JsonFlag, TruthOfEachType) {
    const std::pair<json, bool> cases[] = {
        {under(true), true},         {under(false), false},     {under("0"), false},   {under("false"), false},
        {under(""), false},          {under("False"), true},    {under("no"), true},   {under("00"), true},
        {under(0.0), false},         {under(0.5), true},        {under(-1), true},     {under(nullptr), false},
        {under(json::array()), false}, {kNoKey, false},
    };
    for (const auto& [obj, expected] : cases) EXPECT_EQ(jsonFlag(obj, "v"), expected) << obj.dump();
}

TEST(JsonAsFloat, PositionalArguments) {
    const std::pair<json, float> cases[] = {
        {json(" 7.5x"), 7.5f}, {json("x"), 0.0f},       {json(3), 3.0f},           {json(-2.25), -2.25f},
        {json::array(), 0.0f}, {json(nullptr), 0.0f},   {json(true), 0.0f},        {json("1e999"), 0.0f},
        {json(1e300), std::numeric_limits<float>::max()}, {json("-1e300"), -std::numeric_limits<float>::max()},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(jsonAsFloat(value), expected) << value.dump();
}

TEST(HashToUnit, RepeatableAndHalfOpen) {
    EXPECT_EQ(hashToUnit(0, 0), 0.0f);
    EXPECT_EQ(hashToUnit(17, 4), hashToUnit(17, 4));
    std::set<float> seen;
    for (std::uint32_t i = 0; i < 5000; ++i) {
        // The second argument stays at 9, so the spread comes from the first one alone.
        const float v = hashToUnit(i, 9);
        // An assertion ends the test at the first value out of range instead of reporting
        // thousands.
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        seen.insert(v);
    }
    // Up to 99 repeats pass, as two inputs may land on the same float.
    EXPECT_GT(seen.size(), 4900u);  // spread, not a handful of values
}

}  // namespace
}  // namespace qz::menus_json_test
