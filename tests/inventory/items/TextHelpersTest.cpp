// Trimming, the truth of a JSON member and the banded gradient.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "inventory/Items.h"
#include "inventory/TextHelpers.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Checks three text helpers on plain values, without a game: tables of inputs and expected results
// for trimming and truth, and exact pieces of markup for the gradient. The gradient tests fix its
// number format as well as its colours, so a change of rounding or of decimals shows up here.
TEST(TrimWhitespace, CutsBlanksAtBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"  a b\t\r\n", "a b"}, {"\t \n", ""}, {"", ""}, {"x", "x"}, {"\na\tb\n", "a\tb"}, {" ü ", "ü"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trimWhitespace(in), out) << '[' << in << ']';
}

// Text is false only when empty, so "0" is true; empty arrays and objects are true, and so is NaN,
// unlike in JavaScript. An absent member is false.
TEST(JsonMemberTruthy, FollowsTheTypeOfTheMember) {
    const json obj = {{"s0", "0"},         {"empty", ""},       {"zero", 0.0},        {"izero", 0},
                      {"neg", -3},         {"u", 7u},           {"t", true},          {"f", false},
                      {"null", nullptr},   {"arr", json::array()}, {"obj", json::object()},
                      {"nan", std::numeric_limits<double>::quiet_NaN()}};
    const std::pair<const char*, bool> cases[] = {
        {"s0", true},  {"empty", false}, {"zero", false}, {"izero", false}, {"neg", true},  {"u", true},
        {"t", true},   {"f", false},     {"null", false}, {"arr", true},    {"obj", true},  {"nan", true},
        {"absent", false},
    };
    for (const auto& [key, truth] : cases) EXPECT_EQ(jsonMemberTruthy(obj, key), truth) << key;
    // A value that is not an object has no members, so an array is not indexed by "0" and the
    // answer is false.
    EXPECT_FALSE(jsonMemberTruthy(json::array({1, 2}), "0"));
    EXPECT_FALSE(jsonMemberTruthy(json("text"), "text"));
}

TEST(GradientBands, StepsFromStartToEndWithoutSeams) {
    const BandColor red{255, 0, 0, 1.0}, blue{0, 0, 255, 0.0};
    EXPECT_EQ(gradientBandsRml(0, 0, 10, 10, red, blue, 0, ""), "");
    EXPECT_EQ(gradientBandsRml(0, 0, 10, 10, red, blue, -2, ""), "");
    // A single band takes the start colour, and the extra style text goes in before the closing
    // quote. Its height is 10 plus an overlap of 0.05.
    EXPECT_EQ(gradientBandsRml(1, 2, 30, 10, red, blue, 1, " z-index:1;"),
              "<div style=\"left:1.00dp; top:2.00dp; width:30.00dp; height:10.05dp; "
              "background-color:#ff0000ff; z-index:1;\"></div>");
    const std::string two = gradientBandsRml(0, 0, 10, 10, red, blue, 2, "");
    EXPECT_NE(two.find("background-color:#ff0000ff;"), std::string::npos);
    EXPECT_NE(two.find("background-color:#0000ff00;"), std::string::npos) << "the last band is the end colour";

    const std::string four = gradientBandsRml(0, 0, 10, 10, red, red, 4, "");
    // Four bands over a height of 10 start every 2.5, and each is 2.55 tall, so it reaches 0.05
    // into the next and leaves no gap.
    for (const char* top : {"top:0.00dp", "top:2.50dp", "top:5.00dp", "top:7.50dp"})
        EXPECT_NE(four.find(top), std::string::npos) << top;
    std::size_t at = 0;
    int tall = 0;
    while ((at = four.find("height:2.55dp", at)) != std::string::npos) ++tall, ++at;
    EXPECT_EQ(tall, 4);
}

TEST(GradientBands, AlphaAndChannelsStayWithinAByte) {
    struct Case {
        BandColor colour;
        const char* text;
    };
    // Alpha is scaled to 255 and clamped: 1.2 would be 306 and becomes ff, while -0.1 becomes 00.
    // Among the channels 300 becomes ff, -5 becomes 00 and 12.9 becomes 0c.
    const Case cases[] = {
        {{10, 20, 30, 1.2}, "#0a141eff"},
        {{10, 20, 30, -0.1}, "#0a141e00"},
        {{300, -5, 12.9, 0.5}, "#ff000c80"},  // channels truncate and stay in a byte; 127.5 rounds up
    };
    for (const Case& c : cases) {
        const std::string band = gradientBandsRml(0, 0, 1, 1, c.colour, c.colour, 1, "");
        EXPECT_NE(band.find(c.text), std::string::npos) << band;
    }
}

}  // namespace
}  // namespace qz
