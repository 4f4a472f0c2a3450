#include "util/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using qz::JsonNumberRules;

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A value from its JSON text; "inf" and "-inf" stand for the infinite
// numbers a value built in-process can hold (the parser refuses them).
json value(const char* literal) {
    const double inf = std::numeric_limits<double>::infinity();
    if (std::string(literal) == "inf") return json(inf);
    if (std::string(literal) == "-inf") return json(-inf);
    return json::parse(literal);
}

// The object every row reads "v" from; a row whose text is empty reads from
// an object without the member.
json holder(const char* literal) {
    json obj = json::object();
    if (*literal) obj["v"] = value(literal);
    return obj;
}

struct IntRow {
    const char* literal;  // JSON text of the member, "" when it is missing
    JsonNumberRules rules;
    std::int64_t int64;   // jsonInt64 with default -7
    int int32;            // jsonInt with default -7
};

const IntRow kIntRows[] = {
    {"", qz::kJsonNumbersOnly, -7, -7},
    {"null", qz::kJsonNumbersOnly, -7, -7},
    {"42", qz::kJsonNumbersOnly, 42, 42},
    {"-42", qz::kJsonNumbersOnly, -42, -42},
    {"12.9", qz::kJsonNumbersOnly, 12, 12},      // truncates toward zero
    {"-12.9", qz::kJsonNumbersOnly, -12, -12},
    {"16777217", qz::kJsonNumbersOnly, 16777217, 16777217},  // above 2^24 nothing is lost
    {"9007199254740993", qz::kJsonNumbersOnly, 9007199254740993, kIntMax},  // above 2^53 too
    {"18446744073709551615", qz::kJsonNumbersOnly, kI64Max, kIntMax},
    {"-9223372036854775808", qz::kJsonNumbersOnly, kI64Min, kIntMin},
    {"3e9", qz::kJsonNumbersOnly, 3000000000, kIntMax},
    {"-3e9", qz::kJsonNumbersOnly, -3000000000, kIntMin},
    {"1e308", qz::kJsonNumbersOnly, kI64Max, kIntMax},
    {"-1e308", qz::kJsonNumbersOnly, kI64Min, kIntMin},
    {"inf", qz::kJsonNumbersOnly, -7, -7},
    {"-inf", qz::kJsonNumbersOnly, -7, -7},
    {"true", qz::kJsonNumbersOnly, -7, -7},
    {"true", qz::kJsonLoose, 1, 1},
    {"false", qz::kJsonLoose, 0, 0},
    {"\"12\"", qz::kJsonNumbersOnly, -7, -7},
    {"\"12.7\"", qz::kJsonDecimalText, 12, 12},
    {"\"1e3\"", qz::kJsonDecimalText, 1000, 1000},
    {"\"1e3\"", qz::kJsonIntegerText, 1, 1},
    {"\"9007199254740993\"", qz::kJsonIntegerText, 9007199254740993, kIntMax},
    {"\"99999999999999999999\"", qz::kJsonIntegerText, kI64Max, kIntMax},
    {"\"1e999\"", qz::kJsonDecimalText, -7, -7},
    {"\"abc\"", qz::kJsonDecimalText, 0, 0},
    {"\"abc\"", qz::kJsonIntegerText, 0, 0},
    {"\"\"", qz::kJsonDecimalText, 0, 0},
    {"\"\"", qz::kJsonLoose, -7, -7},
    {"\"0xFF\"", qz::kJsonIntegerOrHexText, 255, 255},
    {"\"#ff00ff\"", qz::kJsonIntegerOrHexText, 0xff00ff, 0xff00ff},
    {"\"255\"", qz::kJsonIntegerOrHexText, 255, 255},
    {"\"zz\"", qz::kJsonIntegerOrHexText, -7, -7},
    {"[1]", qz::kJsonLoose, -7, -7},
    {"{\"v\":1}", qz::kJsonLoose, -7, -7},
};

TEST(JsonRead, IntegersTruncateSaturateAndFallBack) {
    for (const IntRow& row : kIntRows) {
        SCOPED_TRACE(row.literal);
        const json obj = holder(row.literal);
        EXPECT_EQ(qz::jsonInt64(obj, "v", -7, row.rules), row.int64);
        EXPECT_EQ(qz::jsonInt(obj, "v", -7, row.rules), row.int32);
        if (const json* v = qz::jsonFind(obj, "v")) {
            EXPECT_EQ(qz::jsonAsInt64(*v, -7, row.rules), row.int64);
            EXPECT_EQ(qz::jsonAsInt(*v, -7, row.rules), row.int32);
        }
    }
}

struct RealRow {
    const char* literal;
    JsonNumberRules rules;
    double real;   // jsonDouble with default -7
    float single;  // jsonFloat with default -7
};

const RealRow kRealRows[] = {
    {"", qz::kJsonNumbersOnly, -7.0, -7.0f},
    {"null", qz::kJsonNumbersOnly, -7.0, -7.0f},
    {"2.5", qz::kJsonNumbersOnly, 2.5, 2.5f},
    {"16777217", qz::kJsonNumbersOnly, 16777217.0, 16777216.0f},
    {"1e308", qz::kJsonNumbersOnly, 1e308, FLT_MAX},    // beyond float: the largest float
    {"-1e308", qz::kJsonNumbersOnly, -1e308, -FLT_MAX},
    {"inf", qz::kJsonNumbersOnly, -7.0, -7.0f},
    {"-inf", qz::kJsonNumbersOnly, -7.0, -7.0f},
    {"\"2.5\"", qz::kJsonNumbersOnly, -7.0, -7.0f},
    {"\"2.5\"", qz::kJsonDecimalText, 2.5, 2.5f},
    {"\" 3x\"", qz::kJsonDecimalText, 3.0, 3.0f},
    {"\"\"", qz::kJsonDecimalText, 0.0, 0.0f},
    {"\"\"", qz::kJsonLoose, -7.0, -7.0f},
    {"\"nan\"", qz::kJsonDecimalText, -7.0, -7.0f},
    {"\"inf\"", qz::kJsonLoose, -7.0, -7.0f},
    {"true", qz::kJsonDecimalText, -7.0, -7.0f},
    {"true", qz::kJsonLoose, 1.0, 1.0f},
    {"[]", qz::kJsonLoose, -7.0, -7.0f},
};

TEST(JsonRead, RealsKeepPrecisionAndStayFinite) {
    for (const RealRow& row : kRealRows) {
        SCOPED_TRACE(row.literal);
        const json obj = holder(row.literal);
        EXPECT_EQ(qz::jsonDouble(obj, "v", -7.0, row.rules), row.real);
        EXPECT_EQ(qz::jsonFloat(obj, "v", -7.0f, row.rules), row.single);
    }
}

struct BoolRow {
    const char* literal;
    bool strict;  // default true
    bool loose;   // default true
};

const BoolRow kBoolRows[] = {
    {"", true, true},           {"null", true, true},      {"false", false, false}, {"true", true, true},
    {"0", true, false},         {"2", true, true},         {"inf", true, true},   {"\"\"", true, false},
    {"\"0\"", true, false},     {"\"false\"", true, false}, {"\"no\"", true, true}, {"[]", true, true},
};

TEST(JsonRead, BooleansStrictOrLoose) {
    for (const BoolRow& row : kBoolRows) {
        SCOPED_TRACE(row.literal);
        const json obj = holder(row.literal);
        EXPECT_EQ(qz::jsonBool(obj, "v", true), row.strict);
        EXPECT_EQ(qz::jsonBool(obj, "v", true, qz::JsonTruth::Loose), row.loose);
    }
}

struct StringRow {
    const char* literal;
    const char* text;  // default "d"
};

const StringRow kStringRows[] = {
    {"", "d"}, {"null", "d"}, {"\"\"", ""}, {"\"a<b\"", "a<b"}, {"12", "d"}, {"true", "d"}, {"[\"x\"]", "d"},
};

TEST(JsonRead, StringsOnlyFromStrings) {
    for (const StringRow& row : kStringRows) {
        SCOPED_TRACE(row.literal);
        EXPECT_EQ(qz::jsonString(holder(row.literal), "v", "d"), row.text);
    }
}

TEST(JsonRead, AnythingButAnObjectHasNoMembers) {
    for (const char* literal : {"null", "3", "\"v\"", "[{\"v\":1}]", "true"}) {
        SCOPED_TRACE(literal);
        const json value = json::parse(literal);
        EXPECT_EQ(qz::jsonFind(value, "v"), nullptr);
        EXPECT_TRUE(qz::jsonMember(value, "v").is_null());
        EXPECT_EQ(qz::jsonInt(value, "v", 5), 5);
        EXPECT_EQ(qz::jsonDouble(value, "v", 5.0, qz::kJsonLoose), 5.0);
        EXPECT_EQ(qz::jsonString(value, "v", "d"), "d");
    }
}

TEST(JsonRead, MemberIsTheStoredValueOrOneSharedNull) {
    const json obj = {{"scene", {{"id", 3}}}};
    EXPECT_EQ(&qz::jsonMember(obj, "scene"), &obj["scene"]);
    // The missing case is a value that outlives the call, the same every time.
    const json& missing = qz::jsonMember(obj, "state");
    EXPECT_TRUE(missing.is_null());
    EXPECT_EQ(&missing, &qz::jsonMember(json::array(), "x"));
}

}  // namespace

namespace {

TEST(JsonRead, MemberOrCopiesOrFallsBackOnMissingAndNull) {
    const json obj = {{"list", {1, 2}}, {"none", nullptr}, {"zero", 0}};
    EXPECT_EQ(qz::jsonMemberOr(obj, "list", json::array()), json({1, 2}));
    EXPECT_EQ(qz::jsonMemberOr(obj, "none", json::array()), json::array());
    EXPECT_EQ(qz::jsonMemberOr(obj, "gone", json::object()), json::object());
    EXPECT_EQ(qz::jsonMemberOr(obj, "zero", json::array()), json(0));
    EXPECT_EQ(qz::jsonMemberOr(json(5), "list", json("d")), json("d"));
}

}  // namespace

namespace {

TEST(JsonRead, IdsAreNumbersOrDecimalTextReadExactly) {
    const struct {
        const char* literal;
        std::int64_t id;
    } rows[] = {
        {"", 0},          {"null", 0},     {"41", 41},          {"41.9", 41}, {"\"41\"", 41}, {"\"-12abc\"", -12},
        {"\"1e3\"", 1},   {"true", 0},     {"[41]", 0},         {"inf", 0}, {"1e308", kI64Max},
        {"\"9007199254740993\"", 9007199254740993},             {"9007199254740993", 9007199254740993},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.literal);
        EXPECT_EQ(qz::jsonId(holder(row.literal), "v"), row.id);
        if (*row.literal) {
            EXPECT_EQ(qz::jsonAsId(value(row.literal)), row.id);
        }
    }
}

}  // namespace

namespace {

std::string nested(int depth, const char* open, const char* close, const char* inner = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

}  // namespace

// Nesting is limited before the recursive parts of the library ever see the
// document; brackets inside strings do not count.
TEST(JsonParse, RefusesDocumentsNestedPastTheLimitAndBrokenText) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {nested(qz::kJsonMaxDepth, "[", "]"), true},
        {nested(qz::kJsonMaxDepth + 1, "[", "]"), false},
        {nested(100000, "[", "]"), false},
        {nested(qz::kJsonMaxDepth, "{\"b\":", "}", "1"), true},
        {"[" + nested(qz::kJsonMaxDepth, "{\"b\":", "}", "1") + "]", false},
        {"{\"s\":\"" + std::string(100000, '[') + "\"}", true},
        {"[\"\\\"[[[[\"]", true},
        {"{\"a\": [1, 2", false},
        {"", false},
        {std::string(100000, ']'), false},
        // A string ends at a quote after an even run of backslashes: one
        // that reads "\\\"" as an escaped quote swallows the next level.
        {nested(qz::kJsonMaxDepth, "[\"a\\\\\",", "]", "1"), true},
        {nested(qz::kJsonMaxDepth + 1, "[\"a\\\\\",", "]", "1"), false},
        {nested(qz::kJsonMaxDepth + 1, "[\"\\\\\\\\\",", "]", "1"), false},
        {"[\"" + std::string(40, 'x') + "\\\\\\\"]]]]{{\"," + nested(qz::kJsonMaxDepth - 1, "[", "]") + "]", true},
        {"[\"" + std::string(40, 'x') + "\\\\\\\"]]]]{{\"," + nested(qz::kJsonMaxDepth, "[", "]") + "]", false},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Brackets and quotes at every place of an eight-byte stretch, in long
    // runs of other bytes.
    for (int pad = 0; pad < 16; ++pad) {
        const std::string before(static_cast<std::size_t>(pad), ' ');
        const std::string filler = "[" + std::string(static_cast<std::size_t>(pad) + 7, '1') + ",";
        all.push_back({before + nested(qz::kJsonMaxDepth, "[", "]"), true});
        all.push_back({before + nested(qz::kJsonMaxDepth + 1, "[", "]"), false});
        all.push_back({before + nested(qz::kJsonMaxDepth, filler.c_str(), "]", "1"), true});
        all.push_back({before + nested(qz::kJsonMaxDepth + 1, filler.c_str(), "]", "1"), false});
        all.push_back({before + "[\"" + before + "[{\"," + nested(qz::kJsonMaxDepth - 1, "[", "]") + "]", true});
        all.push_back({before + "[\"" + before + "[{\"," + nested(qz::kJsonMaxDepth, "[", "]") + "]", false});
        // Many shallow members one after another: each closing bracket
        // counts, or the depth adds up past the limit.
        std::string siblings = before + "[";
        for (int i = 0; i < qz::kJsonMaxDepth; ++i)
            siblings += "[" + std::string(11, '1') + "], {\"a\": " + std::string(11, '1') + "}," + before;
        all.push_back({siblings + "1]", true});
    }
    for (const Case& c : all) {
        std::string error;
        const json v = qz::jsonParse(c.text, &error, qz::kJsonMaxDepth);
        EXPECT_EQ(!v.is_discarded(), c.accepted) << c.text.substr(0, 60);
        EXPECT_EQ(error.empty(), c.accepted) << error;
    }
}

// The reason given for a refusal: nesting past the limit is named wherever
// it stands in the text, ahead of broken syntax before or after it; text
// that nests no deeper than the limit is only broken.
TEST(JsonParse, NamesDeepNestingAheadOfBrokenSyntax) {
    const std::string tooDeep = "aninhamento acima de " + std::to_string(qz::kJsonMaxDepth) + " niveis";
    const std::string broken = "JSON invalido";
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {nested(qz::kJsonMaxDepth + 1, "[", "]"), tooDeep},
        {"{\"a\": tru, \"b\": " + nested(qz::kJsonMaxDepth + 1, "[", "]") + "}", tooDeep},
        {"[1,, " + nested(qz::kJsonMaxDepth, "{\"b\":", "}", "1") + "]", tooDeep},
        {nested(qz::kJsonMaxDepth + 1, "[", "]") + " x", tooDeep},
        {nested(qz::kJsonMaxDepth + 1, "[", ""), tooDeep},
        {"{\"a\": tru, \"b\": " + nested(qz::kJsonMaxDepth - 1, "[", "]") + "}", broken},
        {nested(qz::kJsonMaxDepth, "[", "]") + " x", broken},
        {"[\"" + std::string(300, '[') + "\", 1,]", broken},
        {"", broken},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(qz::jsonParse(c.text, &error, qz::kJsonMaxDepth).is_discarded()) << c.text.substr(0, 60);
        EXPECT_EQ(error, c.reason) << c.text.substr(0, 60);
    }
}

namespace {

// The same document: the same kinds of value at the same places (an
// unsigned 1 is not a signed 1 nor 1.0), the same numbers to the bit.
bool sameDocument(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case json::value_t::object:
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameDocument(*ia, *ib)) return false;
        return true;
    case json::value_t::array:
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameDocument(a[i], b[i])) return false;
        return true;
    case json::value_t::number_float: {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
    }
}

// Checks that jsonParse accepts `text` exactly when the library's parser
// does, and builds the same document from it.
void expectSameAsLibrary(const std::string& text) {
    const json ours = qz::jsonParse(text);
    const json theirs = json::parse(text, nullptr, false);
    ASSERT_EQ(ours.is_discarded(), theirs.is_discarded()) << "[" << text << "]";
    if (!theirs.is_discarded()) EXPECT_TRUE(sameDocument(ours, theirs)) << "[" << text << "] -> " << ours.dump();
}

}  // namespace

TEST(JsonParse, AcceptsAndBuildsWhatTheLibraryDoesFromTheSameText) {
    const std::vector<std::string> texts = {
        "", " ", "null", "true", "false", "nul", "tru", "fals", "truex", "nullnull", "True", "NULL",
        "0", "-0", "00", "01", "-01", "1", "-", "+1", "1.", ".5", "1.5", "-1.5", "1e5", "1E5", "1e+5", "1e-5",
        "1e", "1e+", "1.e5", "1.5e", "-0.0", "0e0", "123456789", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "9223372036854775807", "9223372036854775808",
        "1e308", "-1e308", "1e309", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308",
        "0.1", "3.141592653589793238462643383279", "1x", "1 2", "[1,]", "[,1]", "[1 2]", "[]", "[ ]", "{}", "{ }",
        "[[]]", "[{}]", "{\"a\":1}", "{\"a\" : 1 , \"b\" : [ 2 , 3 ] }", "{\"a\":1,}", "{,}", "{\"a\"}", "{\"a\":}",
        "{1:2}", "{\"a\":1 \"b\":2}", "{\"a\":1,\"a\":2}", "{\"a\":{\"x\":1},\"a\":[2]}", "{\"b\":1,\"a\":2}",
        "\"\"", "\"abc\"", "\"abc", "\"a\\\"b\"", "\"\\\\\"", "\"\\/\"", "\"\\b\\f\\n\\r\\t\"", "\"\\x\"", "\"\\\"",
        "\"\\u0041\"", "\"\\u00e9\"", "\"\\u00E9\"", "\"\\u20AC\"", "\"\\u0000\"", "\"\\u12\"", "\"\\u12G4\"",
        "\"\\uD83D\\uDE00\"", "\"\\uD83D\"", "\"\\uD83Dx\"", "\"\\uD83D\\u0041\"", "\"\\uDE00\"", "\"\\uDBFF\\uDFFF\"",
        "\"\\uD800\\uDC00\"", "\"\\uD83D\\", "\"\\uD83D\\u\"",
        "\"a\tb\"", "\"a\nb\"", std::string("\"a\0b\"", 5), "\"\x7f\"", "\"\x1f\"", "\"\x20\"",
        "\"\xc3\xa9\"", "\"\xc3\"", "\"\xc3x\"", "\"\xc0\x80\"", "\"\xc1\xbf\"", "\"\xc2\x80\"", "\"\xdf\xbf\"",
        "\"\xe0\x9f\xbf\"", "\"\xe0\xa0\x80\"", "\"\xed\x9f\xbf\"", "\"\xed\xa0\x80\"", "\"\xef\xbf\xbf\"",
        "\"\xe2\x82\"", "\"\xe2\x82\xac\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf0\x90\x80\x80\"", "\"\xf4\x8f\xbf\xbf\"",
        "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xff\"", "\"\x80\"", "\"\xf0\x9f\x98\"",
        "\xef\xbb\xbf{}", "\xef\xbb\xbf", "\xef\xbb{}", "\xef{}", " \xef\xbb\xbf{}", "\xef\xbb\xbf\xef\xbb\xbf{}",
        "\xc3\xa9", "[\"\xc3\xa9\"]", " \t\r\n[ \t\r\n1 \t\r\n] \t\r\n", "\f[1]", "[1]\f", "\v1",
        "[1] x", "[1]]", "[[1]", "{\"a\":[1,{\"b\":null}]}", "[true,false,null,\"x\",1,-1,1.5,{},[]]",
        std::string("[1]\0x", 5), std::string("\0", 1), std::string("1\0", 2), std::string("[1\0]", 4),
        std::string(" \0 ", 3), std::string("{\"a\":1}\0{", 9),
        "/*c*/1", "1//c", "[1,/*c*/2]", "nan", "NaN", "Infinity", "-Infinity", "'a'", "{'a':1}",
    };
    for (const std::string& text : texts) ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary(text));

    // Every byte after a backslash, as a lone byte in a string, and leading
    // each two-byte stretch of the continuation and boundary bytes.
    for (int b = 0; b < 256; ++b) {
        const std::string c(1, static_cast<char>(b));
        ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary("\"\\" + c + "\""));
        ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary("\"" + c + "\""));
        ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary("[" + c + "]"));
        for (int second : {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0})
            for (int third : {0x7F, 0x80, 0xBF, 0xC0})
                ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary(
                    "\"" + c + static_cast<char>(second) + static_cast<char>(third) + "\x80\""));
    }

    // Objects of many members in no order, names given twice and names that
    // are the start of others or differ only past the first byte or in a
    // byte above 0x7F, nested in arrays and in each other.
    {
        const char* const names[] = {"a", "ab", "abc", "b", "B", "", "\\u0000", "a\\u0000", "\xc3\xa9", "\xc3\xa8",
                                     "e", "z", "zz", "id", "x", "y", "1", "10", "2", "~", "\\u00e9"};
        std::uint32_t order = 7;
        for (int round = 0; round < 50; ++round) {
            std::string text = "{";
            for (int m = 0; m < 60; ++m) {
                order = order * 1103515245u + 12345u;
                const char* name = names[(order >> 8) % std::size(names)];
                if (m) text += ", ";
                text += std::string("\"") + name + "\": ";
                if (m % 7 == 3)
                    text += "[{\"" + std::string(name) + "\": " + std::to_string(m) + ", \"a\": {\"b\": " +
                            std::to_string(round) + ", \"a\": 1}}, " + std::to_string(m) + "]";
                else
                    text += std::to_string(m * 1000 + round);
            }
            text += "}";
            ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary(text));
            ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary("[" + text + ", " + text + "]"));
        }
    }

    // Objects whose members come in the order of their names, as a sorted
    // writer puts them, with a name given again right after itself or after
    // later ones, and names that are the start of the next.
    {
        const char* const names[] = {"", "1", "10", "2", "B", "a", "ab", "abc", "b", "id", "x", "y", "z", "zz",
                                     "~", "\xc3\xa8", "\xc3\xa9"};
        std::uint32_t order = 11;
        for (int round = 0; round < 40; ++round) {
            std::string text = "{";
            std::size_t at = 0;
            for (int m = 0; at < std::size(names); ++m) {
                order = order * 1103515245u + 12345u;
                const std::uint32_t pick = (order >> 8) % 8;
                // Mostly the next name; now and then the same one again or
                // one already given.
                const std::size_t name = pick == 0 && at > 0 ? at - 1 : pick == 1 ? (order >> 12) % (at + 1) : at++;
                if (m) text += ", ";
                text += std::string("\"") + names[name] + "\": ";
                text += m % 5 == 2 ? "{\"b\": " + std::to_string(m) + ", \"a\": [" + std::to_string(round) + "]}"
                                   : std::to_string(m * 1000 + round);
            }
            text += "}";
            ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary(text));
            ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary("[" + text + ", {\"k\": " + text + "}]"));
        }
    }

    // Random pieces of JSON put together, most of them broken somewhere.
    const char* const pieces[] = {"{", "}", "[", "]", ",", ":", "\"k\"", "\"j\"", "\"\"", "\"a\\u00e9\"", "\"\\uD834\\uDD1E\"",
                                  "1", "-2", "3.5e-1", "0", "true", "null", " ", "\"\xc3\xa9\"", "\"x", "e",
                                  ".", "-", "\\", "\xe2\x82\xac", "18446744073709551616", "1e999", "\t\n"};
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::size_t accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int n = 1 + static_cast<int>(next() % 12);
        for (int k = 0; k < n; ++k) text += pieces[next() % std::size(pieces)];
        const json theirs = json::parse(text, nullptr, false);
        accepted += theirs.is_discarded() ? 0 : 1;
        ASSERT_NO_FATAL_FAILURE(expectSameAsLibrary(text));
    }
    // Valid documents too, not only broken ones, among the random texts.
    EXPECT_GT(accepted, 500u);
}
