// The readers panels use on loose payloads: flags under each of their rules,
// shapes (objects that may arrive as text, lists that may be missing) and
// numbers read with a fallback.
#include "util/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace qz {
namespace panel_readers_test {

using nlohmann::json;

// The member "v" of an object built from `literal`: "" leaves it out,
// "nan" is the NaN a value built in-process can hold.
json holderOf(const char* literal) {
    // Starts as an object and not as null, so leaving "v" out tests a missing member and not a
    // value of the wrong type. A malformed literal makes json::parse throw, so a slip in a table
    // cannot pass for a missing member.
    json obj = json::object();
    const std::string text = literal;
    if (text == "nan")
        obj["v"] = std::nan("");
    else if (!text.empty())
        obj["v"] = json::parse(text);
    return obj;
}

// One row holds the answers of every flag reader for one value of "v". The readers differ mainly
// over text: "1" in quotes is false under isTrue, true under truthy and false under strict.
struct FlagRow {
    const char* literal;
    bool isTrue;      // jsonIsTrue, jsonKeyIsSet, jsonIsSet
    bool truthy;      // jsonTruthy
    bool flagOrTrue;  // jsonFlagOr with fallback true
    bool flagOrFalse; // jsonFlagOr with fallback false
    bool numFlag;     // jsonNumFlag
    bool hasValue;    // jsonHasValue
    bool strict;      // jsonBoolStrict
};

TEST(PanelFlagReaders, EachRuleOverEveryKindOfMember) {
    // Mind the two empty rows: "" leaves the member out, while R"("")" is a member holding empty
    // text. Where the two jsonFlagOr columns differ, the fallback was used: missing, null, arrays
    // and objects. Any other text than "", "0" and "false" counts as true there, even "yes".
    const FlagRow rows[] = {
        {"", false, false, true, false, false, false, false},
        {"null", false, false, true, false, false, false, false},
        {"true", true, true, true, true, true, true, true},
        {"false", false, false, false, false, false, false, false},
        {"1", true, true, true, true, true, true, false},
        {"-3", true, true, true, true, true, true, false},
        {"0.5", true, true, true, true, true, true, false},
        {"18446744073709551615", true, true, true, true, true, true, false},
        {"0", false, false, false, false, false, false, false},
        {"0.0", false, false, false, false, false, false, false},
        {"nan", true, true, true, true, true, true, false},
        {R"("1")", false, true, true, true, true, true, false},
        {R"("true")", false, true, true, true, false, true, false},
        {R"("2")", false, false, true, true, true, true, false},
        {R"(" 1")", false, false, true, true, true, true, false},
        {R"("0")", false, false, false, false, false, true, false},
        {R"("false")", false, false, false, false, false, true, false},
        {R"("")", false, false, false, false, false, false, false},
        {R"("True")", false, false, true, true, false, true, false},
        {R"("yes")", false, false, true, true, false, true, false},
        {"[]", false, false, true, false, false, true, false},
        {"[1]", false, false, true, false, false, true, false},
        {"{}", false, false, true, false, false, true, false},
    };
    for (const FlagRow& row : rows) {
        const json obj = holderOf(row.literal);
        SCOPED_TRACE(row.literal);
        // Three readers are held to one column, so they must agree on each row: true and non-zero
        // numbers are set, and no text is, not even "1".
        EXPECT_EQ(jsonIsTrue(obj, "v"), row.isTrue);
        EXPECT_EQ(jsonKeyIsSet(obj, "v"), row.isTrue);
        EXPECT_EQ(jsonIsSet(obj, "v"), row.isTrue);
        // Adds just the texts "1" and "true" to the rule above, matched exactly: " 1" and "True"
        // stay false.
        EXPECT_EQ(jsonTruthy(obj, "v"), row.truthy);
        EXPECT_EQ(jsonFlagOr(obj, "v", true), row.flagOrTrue);
        EXPECT_EQ(jsonFlagOr(obj, "v", false), row.flagOrFalse);
        // Text counts by the number it starts with, so "2" and " 1" are set while "true" in quotes
        // is not; the JSON value true still is.
        EXPECT_EQ(jsonNumFlag(obj, "v"), row.numFlag);
        // Asks whether there is something in the member, not whether it means yes: the texts "0"
        // and "false" and an empty list all count, while the number 0, false and empty text do
        // not.
        EXPECT_EQ(jsonHasValue(obj, "v"), row.hasValue);
        EXPECT_EQ(jsonBoolStrict(obj, "v"), row.strict);
    }
}

// Two of these values contain the text "v", as the whole value or as an element; neither may pass
// for a member of that name.
TEST(PanelFlagReaders, AValueThatIsNotAnObjectHoldsNoFlag) {
    for (const json& value : {json(), json(true), json(1), json("v"), json::array({true}), json::array({"v", 1})}) {
        SCOPED_TRACE(value.dump());
        EXPECT_FALSE(jsonIsTrue(value, "v"));
        EXPECT_FALSE(jsonTruthy(value, "v"));
        // With no member to read, this reader hands back its fallback, here true, where the others
        // answer false.
        EXPECT_TRUE(jsonFlagOr(value, "v", true));
        EXPECT_FALSE(jsonNumFlag(value, "v"));
        EXPECT_FALSE(jsonHasValue(value, "v"));
        EXPECT_FALSE(jsonBoolStrict(value, "v"));
    }
}

// Text is read as far as it forms a decimal number: "3.5x" gives 3.5 and " 4" gives 4. Booleans
// are not numbers here and give the fallback. No row has a real value of -1, so a -1 can only be
// the fallback.
TEST(JsonNumberLoose, NumbersAndLeadingDecimalTextElseTheFallback) {
    const struct {
        const char* literal;
        double expected;  // with fallback -1
    } rows[] = {
        {"", -1},         {"null", -1},          {"true", -1},        {"false", -1},
        {"7", 7},         {"-2.5", -2.5},        {"0", 0},            {R"("3.5x")", 3.5},
        {R"(" 4")", 4},   {R"("-0.25")", -0.25}, {R"("")", -1},       {R"("abc")", -1},
        {R"(".")", -1},   {"[5]", -1},           {R"({"a":5})", -1},  {"18446744073709551615", 18446744073709551615.0},
        {R"("1e999")", -1},  // not a finite number: no value to use
    };
    for (const auto& row : rows) EXPECT_EQ(jsonNumberLoose(holderOf(row.literal), "v", -1), row.expected) << row.literal;
    EXPECT_EQ(jsonNumberLoose(json::array({5}), "v", -1), -1);
    // A second fallback, 9, shows that the caller's own value comes back and not a fixed one.
    EXPECT_EQ(jsonNumberLoose(json(), "v", 9), 9);
}

// The default 5 stands in for a missing member, null, empty text and a list. Text without a
// number, such as "abc", gives 0 instead, and booleans give 1 or 0.
TEST(JsonIntField, NumOrTruncatedTowardZeroAndSaturated) {
    // 4294967296 is 2^32, whose low 32 bits are all zero: cutting it down to an int would give 0,
    // so INT_MAX proves that the value is clamped.
    const struct {
        const char* literal;
        int expected;  // with default 5
    } rows[] = {
        {"", 5},          {"null", 5},         {R"("")", 5},      {"7.9", 7},     {"-7.9", -7},
        {R"("12.5")", 12}, {R"("abc")", 0},    {"true", 1},       {"false", 0},   {"[3]", 5},
        {"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"4294967296", INT_MAX},
    };
    for (const auto& row : rows) EXPECT_EQ(jsonIntField(holderOf(row.literal), "v", 5), row.expected) << row.literal;
}

// 123456789012345678 is above 2^53, so a detour through double would turn it into
// 123456789012345680; both the text and the number must keep every digit. Unlike jsonIntField,
// true gives 0 here.
TEST(JsonInt64OfOneValue, DecimalTextNumbersTruncatedElseZero) {
    const struct {
        const char* literal;
        std::int64_t expected;
    } rows[] = {
        {R"("123456789012345678")", 123456789012345678}, {"123456789012345678", 123456789012345678},
        {"12.9", 12}, {"-12.9", -12}, {R"("9x")", 9}, {R"("x9")", 0}, {"true", 0}, {"null", 0}, {"{}", 0}, {"[1]", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(jsonInt64(json::parse(row.literal)), row.expected) << row.literal;
}

// An empty result means that there is no integer to show, which keeps it apart from "0", the
// result for 0.5. 1e19 parses as a floating value beyond the 64-bit signed range and gives "",
// while the larger 18446744073709551615 is held as an unsigned integer and printed exactly. Text
// is not converted, even "12".
TEST(JsonAsIntegerText, IntegersExactlyDecimalsTruncatedEverythingElseEmpty) {
    const struct {
        const char* literal;
        const char* expected;
    } rows[] = {
        {"18446744073709551615", "18446744073709551615"}, {"-9223372036854775808", "-9223372036854775808"},
        {"123456789012345678", "123456789012345678"}, {"12.9", "12"}, {"-12.9", "-12"}, {"0.5", "0"},
        {"1e19", ""}, {"-1e19", ""}, {R"("12")", ""}, {"true", ""}, {"null", ""}, {"[1]", ""}, {"{}", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(jsonAsIntegerText(json::parse(row.literal)), row.expected) << row.literal;
}

TEST(JsonAsObject, ObjectsAndWholeObjectTextElseAnEmptyObject) {
    const json object = {{"a", 1}, {"n", {{"b", json::array({1, 2})}}}};
    // Text counts only when all of it is one object: blanks around it are allowed, but a second
    // object, a trailing word, a comment or a missing end gives the empty object.
    const struct {
        json input;
        json expected;
    } rows[] = {
        {object, object},
        {json(object.dump()), object},
        {json(" \n\t" + object.dump() + " \r\n"), object},
        {json::object(), json::object()},
        {json(""), json::object()},
        {json("   "), json::object()},
        {json("[1,2]"), json::object()},
        {json("null"), json::object()},
        {json("3"), json::object()},
        {json("\"s\""), json::object()},
        {json("{\"a\":"), json::object()},
        {json("{\"a\":1} x"), json::object()},
        {json("{\"a\":1}{}"), json::object()},
        {json("{\"a\":1} // note"), json::object()},
        {json("/* note */ {\"a\":1}"), json::object()},
        {json(), json::object()},
        {json(true), json::object()},
        {json(0), json::object()},
        {json(2.5), json::object()},
        {json::array(), json::object()},
        {json::array({{{"a", 1}}}), json::object()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(jsonAsObject(row.input), row.expected) << row.input.dump();
        EXPECT_EQ(jsonToObject(row.input), row.expected) << row.input.dump();
        // view may refer to held, so held must live as long as view is used; a new one for each
        // row keeps the result of the row before out of the comparison.
        json held;
        const json& view = jsonObjectView(row.input, held);
        EXPECT_EQ(view, row.expected) << row.input.dump();
        // An object is read where it lies; anything else is made in `held`.
        EXPECT_EQ(&view == &row.input, row.input.is_object()) << row.input.dump();
    }
}

// The copy goes all the way down: writing 5 and 6 into it, one at the top and one in the nested
// object, leaves 1 and 2 in the source.
TEST(JsonAsObject, TheResultIsACopy) {
    const json source = {{"a", 1}, {"n", {{"b", 2}}}};
    json copy = jsonAsObject(source);
    copy["a"] = 5;
    copy["n"]["b"] = 6;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(source, (json{{"a", 1}, {"n", {{"b", 2}}}}));
}

TEST(JsonAsObject, TextNestedTooDeeplyIsRejectedWithoutExhaustingTheStack) {
    // The brackets match, so the text is well formed and depth is the one reason to reject it. A
    // recursive walk over it would need 200000 nested calls.
    const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_EQ(jsonAsObject(json(deep)), json::object());
}

// Text is not parsed here: "[1,2]" gives an empty array, whereas jsonAsObject does read an object
// out of text.
TEST(JsonArrayOrEmpty, ArraysAreCopiedEverythingElseIsEmpty) {
    for (const json& value : {json(), json::object(), json(3), json("[1,2]"), json(true), json({{"a", 1}})})
        EXPECT_EQ(jsonArrayOrEmpty(value), json::array()) << value.dump();
    const json list = json::array({{{"a", 1}}, {{"b", json::array({2})}}});
    json copy = jsonArrayOrEmpty(list);
    ASSERT_EQ(copy, list);
    // Writes inside an element, so a copy that still shared its elements with the list would show
    // 9 there.
    copy[0]["a"] = 9;
    EXPECT_EQ(list[0]["a"], 1);
}

// Compares addresses and not just values: the result refers into data, so it is valid only as long
// as data lives and is not changed.
TEST(JsonObjectAt, TheMemberObjectItselfElseOneSharedEmptyObject) {
    // Being const, data is read through the subscript that never inserts, so looking up a member
    // cannot alter it.
    const json data = {{"viewer", {{"guildId", 4}}}, {"list", json::array({1})}, {"name", "x"}, {"none", nullptr}};
    EXPECT_EQ(&jsonObjectAt(data, "viewer"), &data["viewer"]);
    const json& empty = jsonObjectAt(data, "list");
    EXPECT_EQ(empty, json::object());
    // A member of another type, a null one and a missing one all give the very same empty object,
    // so callers can hold the reference without owning anything.
    for (const char* key : {"name", "none", "missing"}) EXPECT_EQ(&jsonObjectAt(data, key), &empty) << key;
    // An array is not searched for an element that has the key.
    EXPECT_EQ(&jsonObjectAt(json::array({data}), "viewer"), &empty);
    EXPECT_EQ(&jsonObjectAt(json(), "viewer"), &empty);
}

TEST(JsonListAt, ArrayCopiedObjectValuesInKeyOrderElseEmpty) {
    // "b" is written before "a" on purpose: nlohmann::json keeps members sorted by key, so the
    // list made from "table" starts with id 1, from "a", then id 2. The keys themselves are
    // dropped.
    const json data = {{"list", json::array({3, "a"})},
                       {"table", {{"b", {{"id", 2}}}, {"a", {{"id", 1}}}}},
                       {"text", "[1]"},
                       {"none", nullptr},
                       {"count", 3}};
    EXPECT_EQ(jsonListAt(data, "list"), json::array({3, "a"}));
    EXPECT_EQ(jsonListAt(data, "table"), json::array({{{"id", 1}}, {{"id", 2}}}));
    // The text "[1]" stays text and gives an empty list, as do null, a number and a missing
    // member.
    for (const char* key : {"text", "none", "count", "missing"}) EXPECT_EQ(jsonListAt(data, key), json::array()) << key;
    EXPECT_EQ(jsonListAt(json::array({data}), "list"), json::array());
}

}  // namespace panel_readers_test
}  // namespace qz
