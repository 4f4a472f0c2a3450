// The daily boss figures: codes, colour filters, frame URLs, the frame clock,
// the placement of a figure in its cell and the step's pacing, on tables of
// cases.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/bosses/BossFigures.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The priority belongs to the function, since a json object does not keep the order its keys were
// written in: panelResCode wins although skinResCode is written before it. An empty string, a zero
// or the text "0" counts as missing, so the search goes on to the next key.
TEST(BossFigureCode, FirstUsableKeyInOrderWithNumbersAsTheirDigits) {
    const struct {
        const char* name;
        // Numbers become digits without losing range: 1041.9 is cut, not rounded, an unsigned
        // value above the signed 64-bit maximum stays whole, and 1e300 is held at that maximum.
        json entry;
        const char* code;
    } cases[] = {
        {"empty and zero fall through", {{"panelResCode", ""}, {"resCode", 0}, {"bodyCode", "B77"}}, "B77"},
        {"a float keeps its digits", {{"resCode", 1041.9}}, "1041"},
        {"text zero falls through", {{"panelResCode", "0"}, {"skinResCode", "S1"}}, "S1"},
        {"the first key wins", {{"skinResCode", "S"}, {"panelResCode", "P"}, {"resCode", "R"}}, "P"},
        {"unsigned", {{"resourceCode", 18446744073709551615ull}}, "18446744073709551615"},
        {"negative", {{"resCode", -5}}, "-5"},
        {"huge float held to 64 bits", {{"resCode", 1e300}}, "9223372036854775807"},
        {"null, bool, array and object give nothing",
         {{"panelResCode", nullptr}, {"resCode", true}, {"resourceCode", json::array({1})},
          {"bodyCode", {{"a", 1}}}},
         ""},
        {"no key", {{"id", 2204}}, ""},
        {"not an object", json::array({"panelResCode", "X"}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(bossFigureCode(c.entry), c.code) << c.name;
}

// The coloured ids are no continuous range: 2269 lies between 2268 and 2270 and must still give an
// empty suffix.
TEST(BossFigureFilter, FiveBossesAreRecolouredAndUrlsCarryTheSuffix) {
    const struct {
        int id;
        const char* suffix;
    } cases[] = {{2265, "#cf=h15000,b112"}, {2266, "#cf=h75000,b115"}, {2267, "#cf=h165000,b118"},
                 {2268, "#cf=h-22000,b112"}, {2270, "#cf=h245000,b120"}, {2269, ""}, {2263, ""}, {0, ""}};
    for (const auto& c : cases) EXPECT_EQ(bossFigureFilter(c.id), c.suffix) << c.id;

    // The frame number enters the URL unchanged, counted from 0, and the colour suffix comes after
    // the query string because it starts with the # of a URL fragment.
    EXPECT_EQ(npcIdleFrameUrl("C", 7, "", false), "/npc-motions/C/idle/1/7.png?v=npc-hd-v42");
    EXPECT_EQ(npcIdleFrameUrl("C", 25, "#cf=h165000,b118", false),
              "/npc-motions/C/idle/1/25.png?v=npc-hd-v42#cf=h165000,b118");
    EXPECT_EQ(npcIdleFrameUrl("R", 0, "", true), "/npc-raw-motions/R/idle/1/0.png?v=npc-raw-v1");
}

// One loop lasts 26 × 0.06 = 1.56 s. At 10.3 s, 171 whole frames have passed, and 171 - 6 × 26 =
// 15.
TEST(BossFigureClock, TwentySixFramesOfSixHundredthsOfASecond) {
    const struct {
        double now;
        int frame;
    } cases[] = {{0, 0}, {0.059, 0}, {0.06, 1}, {10.0, 10}, {10.3, 15}, {1.57, 0}, {1.5599, 25}, {-1, 0}, {1e300, 0}};
    for (const auto& c : cases) {
        const int frame = bossIdleFrameAt(c.now);
        EXPECT_GE(frame, 0) << c.now;
        EXPECT_LT(frame, kBossIdleFrames) << c.now;
        // Negative and huge times need only give a valid frame index, so the 0 in their rows is
        // never compared.
        if (c.now >= 0 && c.now < 1e6) EXPECT_EQ(frame, c.frame) << c.now;  // beyond: only in range
    }
}

// The expected boxes share one anchor: the body's middle at x + 57.5 and its feet at y + 136. For
// the cell at 100, 200 that is 157.5 and 336. The raw image gives left 157.5 - 60 = 97.5 and top
// 336 - 140 = 196. The standard image has its feet at 164 of 200, so top is 172; at seven tenths
// they are at 114.8, so top is 221.2.
TEST(BossFigurePlacement, TheBodyStandsOnTheCellsFootLineWhateverTheImage) {
    const struct {
        const char* name;
        json entry;
        float x, y;
        const char* style;
        const char* src;
        bool raw;
    } cases[] = {
        {"standard image", {{"id", 2204}, {"resCode", "C"}}, 100, 200,
         "left:57.50dp; top:172.00dp; width:200.00dp; height:200.00dp;", "/npc-motions/C/idle/1/0.png?v=npc-hd-v42",
         false},
        {"a raw image without height is standard", {{"id", 2204}, {"resCode", "C"}, {"panelRaw", {{"w", 180}, {"h", 0}}}},
         100, 200, "left:57.50dp; top:172.00dp; width:200.00dp; height:200.00dp;",
         "/npc-motions/C/idle/1/0.png?v=npc-hd-v42", false},
        {"raw metrics", {{"id", 2204}, {"resCode", "C"}, {"panelRaw", {{"w", 120}, {"h", 150}, {"midX", 60}, {"footY", 140}}}},
         100, 200, "left:97.50dp; top:196.00dp; width:120.00dp; height:150.00dp;",
         "/npc-raw-motions/C/idle/1/0.png?v=npc-raw-v1", true},
        {"raw metrics sent as text", {{"id", 2204}, {"resCode", "C"}, {"panelRaw", R"({"w":120,"h":150,"midX":60,"footY":140})"}},
         100, 200, "left:97.50dp; top:196.00dp; width:120.00dp; height:150.00dp;",
         "/npc-raw-motions/C/idle/1/0.png?v=npc-raw-v1", true},
        {"boss 2263 at seven tenths", {{"id", 2263}, {"resCode", "C"}}, 100, 200,
         "left:87.50dp; top:221.20dp; width:140.00dp; height:140.00dp;", "/npc-motions/C/idle/1/0.png?v=npc-hd-v42",
         false},
        {"recoloured boss", {{"id", 2267}, {"resCode", "C"}}, 4, 40,
         "left:-38.50dp; top:12.00dp; width:200.00dp; height:200.00dp;",
         "/npc-motions/C/idle/1/0.png?v=npc-hd-v42#cf=h165000,b118", false},
    };
    for (const auto& c : cases) {
        // Fresh slots for each case let the last loop show that only slot 5 was written.
        BossFigureSlots slots;
        // With no remembered frames, each figure starts at frame 0.
        const BossFigureFrames frames;
        std::string markup;
        placeBossFigure(markup, slots, frames, c.entry, 5, c.x, c.y);
        EXPECT_EQ(markup, std::string("<img id=\"bm5\" data-res=\"C\" src=\"") + c.src + "\" style=\"" + c.style + "\"/>")
            << c.name;
        EXPECT_EQ(slots[5].code, "C") << c.name;
        // The slot must hold the same URL as the markup.
        EXPECT_EQ(slots[5].src, c.src) << c.name;
        EXPECT_EQ(slots[5].raw, c.raw) << c.name;
        for (int i = 0; i < 8; ++i)
            if (i != 5) EXPECT_TRUE(slots[static_cast<std::size_t>(i)].code.empty()) << c.name << " slot " << i;
    }
}

TEST(BossFigurePlacement, AnEntryWithoutCodeLeavesItsSlotAndTheMarkupAlone) {
    BossFigureSlots slots;
    // The old code and the "x" below would reveal a call that clears its slot or the markup before
    // it gives up.
    slots[2].code = "old";
    std::string markup = "x";
    placeBossFigure(markup, slots, {}, json{{"id", 2204}, {"panelResCode", 0}}, 2, 0, 0);
    // This entry has a usable code, so only the index, one past slot 7, can stop it; the next call
    // does the same below 0.
    placeBossFigure(markup, slots, {}, json{{"id", 2204}, {"resCode", "C"}}, 8, 0, 0);
    placeBossFigure(markup, slots, {}, json{{"id", 2204}, {"resCode", "C"}}, -1, 0, 0);
    EXPECT_EQ(markup, "x");
    EXPECT_EQ(slots[2].code, "old");
}

TEST(BossFigurePlacement, AFigureStartsFromTheFrameItLastShowedUnderItsColourKey) {
    // The key is the code plus the colour suffix, so two bosses sharing code C keep separate
    // frames: 2267 resumes at 17 and 2204 at 3.
    BossFigureFrames frames = {{"C#cf=h165000,b118", 17}, {"C", 3}};
    BossFigureSlots slots;
    std::string markup;
    placeBossFigure(markup, slots, frames, json{{"id", 2267}, {"resCode", "C"}}, 0, 0, 0);
    EXPECT_EQ(slots[0].src, "/npc-motions/C/idle/1/17.png?v=npc-hd-v42#cf=h165000,b118");
    EXPECT_EQ(slots[0].colorFilter, "#cf=h165000,b118");
    placeBossFigure(markup, slots, frames, json{{"id", 2204}, {"resCode", "C"}}, 1, 0, 0);
    EXPECT_EQ(slots[1].src, "/npc-motions/C/idle/1/3.png?v=npc-hd-v42");
    placeBossFigure(markup, slots, frames, json{{"id", 2204}, {"resCode", "D"}}, 2, 0, 0);
    EXPECT_EQ(slots[2].src, "/npc-motions/D/idle/1/0.png?v=npc-hd-v42");
    // Code D has no entry and starts at 0; a lookup that inserted missing keys would make the size
    // 3.
    EXPECT_EQ(frames.size(), 2u) << "placement only reads the frame memory";
}

TEST(BossFigureStep, StepsComeAtMostEveryEighteenHundredths) {
    BossFigureSlots slots;
    BossFigureFrames frames;
    // This value carries over from row to row, so the order of the steps matters.
    double last = 0;
    const struct {
        // An accepted step sets the time to now instead of adding 0.18: after the jump to 10.0,
        // the call at 10.17 is only 0.17 s later and is refused.
        double now, last;
    } steps[] = {{0.1, 0}, {0.18, 0.18}, {0.3, 0.18}, {0.359, 0.18}, {0.36, 0.36}, {10.0, 10.0}, {10.17, 10.0},
                 {10.3, 10.3}};
    for (const auto& s : steps) {
        // The pacing advances even with a null first argument and empty slots.
        stepBossFigures(nullptr, slots, frames, last, s.now);
        EXPECT_DOUBLE_EQ(last, s.last) << s.now;
    }
}

}  // namespace
}  // namespace qz::test
