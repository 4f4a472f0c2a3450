// The quest record's vocabulary and readers: type tags and group names, the
// clamped title colours, the two state numberings, repeat quests, the id
// text, the number text and the countdown text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "quests/record/QuestRecord.h"

namespace qz {
namespace {

using json = nlohmann::json;

TEST(QuestRecord, TypeTagsAndGroupNamesCoverEveryType) {
    struct Case {
        int type;
        const char* tag;
        const char* group;
    };
    // Types 1 to 12 each have a group name of their own; values on either side, such as -1, 0 and
    // 13, share the last-resort group and have no tag. Types 5, 7 and 8 have a group but an empty
    // tag, so an empty tag does not mean an unknown type.
    const Case cases[] = {
        {-1, "", "Outras missões"},
        {0, "", "Outras missões"},
        {1, "[novato]", "Missões de Iniciante"},
        {2, "[linha principal]", "Missões Principais"},
        {3, "[Colégio]", "Missões da Faculdade"},
        {4, "[Spur Line]", "Missões Secundárias"},
        {5, "", "Missões de Troca"},
        {6, "[atividade]", "Missões Diárias"},
        {7, "", "Estágios Atuais"},
        {8, "", "Missões de Desafio"},
        {9, "[recompensa]", "Missões de Procura"},
        {10, "[crescer]", "Missões de Fortalecimento"},
        {11, "[Build]", "Missões da Guilda"},
        {12, "[Aventura]", "Encontros Estranhos"},
        {13, "", "Outras missões"},
        {1000, "", "Outras missões"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(questTypeLabel(c.type), c.tag) << c.type;
        EXPECT_EQ(questGroupName(c.type), c.group) << c.type;
    }
}

TEST(QuestRecord, ColourIndexIsTruncatedAndClampedIntoTheTable) {
    struct Case {
        double colour;
        int index;
        const char* hex;
    };
    // Fractions are cut towards zero, so 2.9 gives 2 and -0.5 gives 0. Finite values above 8 stop
    // at 8, but infinity and NaN go to 0 instead of the nearest end.
    const Case cases[] = {
        {0, 0, "#FFFFFF"},   {1, 1, "#00FF00"},  {2, 2, "#0066FF"},    {3, 3, "#FF33FF"},
        {4, 4, "#FA5B05"},   {5, 5, "#FF0000"},  {6, 6, "#33CCAA"},    {7, 7, "#33CCAA"},
        {8, 8, "#FFAE17"},   {12, 8, "#FFAE17"}, {-3, 0, "#FFFFFF"},   {2.9, 2, "#0066FF"},
        {-0.5, 0, "#FFFFFF"}, {std::numeric_limits<double>::quiet_NaN(), 0, "#FFFFFF"},
        {std::numeric_limits<double>::infinity(), 0, "#FFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(questColorIndex(c.colour), c.index) << c.colour;
        // The result indexes the table directly, so it must stay within 0 to 8 for every input.
        EXPECT_STREQ(questColors[questColorIndex(c.colour)], c.hex) << c.colour;
    }
    EXPECT_STREQ(questQualityNames[1], "Verde");
    EXPECT_STREQ(questQualityNames[2], "Azul");
    EXPECT_STREQ(questQualityNames[3], "Roxo");
    EXPECT_STREQ(questQualityNames[4], "Laranja");
}

TEST(QuestRecord, BothStateNumberingsMeanTheSame) {
    struct Case {
        int raw;
        int norm;
        bool accept;
        bool finish;
        int greeting;
    };
    // The short states 1, 2 and 3 stand for 102, 103 and 104; other values pass through unchanged.
    // The accept and finish checks take either numbering, while the greeting rank is given the
    // normalised state. A finishable quest ranks highest with 4, then an acceptable one with 3, a
    // running one with 2 and 101 with 1.
    const Case cases[] = {
        {1, 102, true, false, 3},    {102, 102, true, false, 3}, {2, 103, false, false, 2},
        {103, 103, false, false, 2}, {3, 104, false, true, 4},   {104, 104, false, true, 4},
        {101, 101, false, false, 1}, {105, 105, false, false, 0}, {0, 0, false, false, 0},
        {-1, -1, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normQuestState(c.raw), c.norm) << c.raw;
        EXPECT_EQ(questCanAccept(c.raw), c.accept) << c.raw;
        EXPECT_EQ(questCanFinish(c.raw), c.finish) << c.raw;
        EXPECT_EQ(questGreetingRank(normQuestState(c.raw)), c.greeting) << c.raw;
    }
    // The record's state is read leniently and truncated before it is normalised.
    EXPECT_EQ(questStateOf(json{{"state", 3}}), 104);
    EXPECT_EQ(questStateOf(json{{"state", "2"}}), 103);
    EXPECT_EQ(questStateOf(json{{"state", 104.7}}), 104);
    EXPECT_EQ(questStateOf(json{{"state", json::array()}}), 0);
    // A number too large for an int is held at the largest int, because casting it directly would
    // be undefined behaviour.
    EXPECT_EQ(questStateOf(json{{"state", 1e300}}), 2147483647);
    EXPECT_EQ(questStateOf(json::array()), 0);
    EXPECT_EQ(questStateOf(json{}), 0);
}

TEST(QuestRecord, RepeatQuestsAndIdTexts) {
    struct Case {
        const char* record;
        bool repeat;
        const char* qid;
    };
    // A qid of 0 counts as present, but an empty one gives way to questId. A loop other than 0
    // makes a quest repeat, even -2, and so does an eventOptionIndex of 0 or more.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole ids must not pass through
    // one.
    const Case cases[] = {
        {R"({"qid": 12})", false, "12"},
        {R"({"qid": 0, "questId": 9})", false, "0"},
        {R"({"questId": 57, "loop": 1})", true, "57"},
        {R"({"qid": "", "questId": "abc", "loop": 0})", false, "abc"},
        {R"({"qid": 7.9, "eventOptionIndex": 0})", true, "7"},
        {R"({"qid": "x7", "eventOptionIndex": -1})", false, "x7"},
        {R"({"qid": true, "eventOptionIndex": null})", false, ""},
        {R"({"qid": 9007199254740993, "loop": -2})", true, "9007199254740993"},
    };
    for (const Case& c : cases) {
        const json quest = json::parse(c.record);
        EXPECT_EQ(isRepeatQuest(quest), c.repeat) << c.record;
        EXPECT_EQ(questQidText(quest), c.qid) << c.record;
    }
    // Empty text passes, so a caller that needs a number must check for emptiness as well.
    EXPECT_TRUE(isAllDigits(""));
    EXPECT_TRUE(isAllDigits("0123"));
    EXPECT_FALSE(isAllDigits("12a"));
    EXPECT_FALSE(isAllDigits("-1"));
}

TEST(QuestRecord, AmountTextKeepsWholeNumbersPlainAndTrimsDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    // Values are rounded to two decimals and trailing zeros dropped: 0.999 becomes 1, while 1.25
    // stays. A small negative keeps its sign, so -0.001 reads -0.
    const Case cases[] = {
        {0, "0"},      {1, "1"},         {12.5, "12.5"},   {2.0000000001, "2"}, {0.999, "1"},
        {-0.001, "-0"}, {1.25, "1.25"},  {1.2, "1.2"},     {-7, "-7"},          {1234567, "1234567"},
        {0.1, "0.1"},  {2.999999, "3"},  {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(amountText(c.value), c.text) << c.value;
}

TEST(QuestRecord, TimeLeftCountsHoursMinutesSecondsThenDays) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Part seconds are dropped, and negative or NaN input counts as zero. From 86400 seconds on
    // only whole days are shown, so the extra 5000 seconds after three days vanish. 1e300 comes
    // out as the whole days in 9e18 seconds, an amount that still fits a 64-bit integer.
    const Case cases[] = {
        {0, "Vence em: 0hora0minuto0segundo"},
        {-5, "Vence em: 0hora0minuto0segundo"},
        {59.9, "Vence em: 0hora0minuto59segundo"},
        {3661, "Vence em: 1hora1minuto1segundo"},
        {86399, "Vence em: 23hora59minuto59segundo"},
        {86400, "Vence em:1dia"},
        {3 * 86400 + 5000, "Vence em:3dia"},
        {std::numeric_limits<double>::quiet_NaN(), "Vence em: 0hora0minuto0segundo"},
        {1e300, "Vence em:104166666666666dia"},
    };
    for (const Case& c : cases) EXPECT_EQ(questTimeLeftText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace qz
