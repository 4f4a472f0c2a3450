// The battle document's generated parts: the command bar's numbers, the pet
// panels, the spectator bar, the buff strip and tooltip, the banners'
// curves and the revive popup's texts, each checked against the cases a
// player meets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleUi.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Calls the battle screen's pure helpers with fixed inputs and compares the numbers, markup
// strings and frame values they return; no window, renderer or service takes part. The markup
// builders are checked as text: markupCount tells how often a piece occurs, while find and substr
// check attributes, their order and which slot they belong to. A change of attribute order,
// spacing or rounding in the generated markup therefore fails here even if it would look the same
// on screen. The tests share no state and can run in any order, but within some of them an input
// or list is changed step by step, so later checks there depend on the earlier lines.
int markupCount(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes behind the whole match, so overlapping occurrences count once. `what`
    // must not be empty: the step would be zero and the loop would find the same place forever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// ---- command bar numbers ----

struct IntCase {
    int in, out;
};

// Steps are multiples of five from 50 to 130, with the nearest one chosen: 72 goes down to 70, 73
// up to 75, 127 to 125 and 128 to 130.
TEST(BattleScaleStep, RoundsToFivesWithinRange) {
    // The two ends of int catch a version that adds its rounding offset before clamping, which
    // would overflow. The lowest int is written as a subtraction because 2147483648 alone does not
    // fit an int.
    const IntCase cases[] = {{72, 70}, {73, 75}, {48, 50}, {133, 130}, {70, 70}, {100, 100},
                             {-7, 50}, {2147483647, 130}, {-2147483647 - 1, 50}, {127, 125}, {128, 130}};
    for (const IntCase& c : cases) EXPECT_EQ(battleScaleStep(c.in), c.out) << c.in;
}

// The result stays within 1 to 10 and rounds to the nearest whole speed. Text that is no number
// gives 1, and so does "nan", which has to be caught apart because every ordered comparison with
// it is false; "inf" is ordered and clamps to 10.
TEST(BattleSpeedFromText, RoundsAndClamps) {
    const struct {
        const char* text;
        int out;
    } cases[] = {{"0", 1}, {"12", 10}, {"5.6", 6}, {"5.4", 5}, {"", 1}, {"abc", 1}, {"nan", 1}, {"inf", 10}, {"-3", 1}};
    for (const auto& c : cases) EXPECT_EQ(battleSpeedFromText(c.text), c.out) << c.text;
}

// The first argument is the end time, the second the current time. 10.2 seconds left shows 11,
// exactly 10 stays 10, and an end already past gives 0.
TEST(Countdown, WholeSecondsRoundedUpNeverNegative) {
    EXPECT_EQ(countdownSeconds(110.2, 100.0), 11);
    EXPECT_EQ(countdownSeconds(110.0, 100.0), 10);
    EXPECT_EQ(countdownSeconds(90.0, 100.0), 0);
    // The cap must apply before the conversion to int, since converting a double outside int's
    // range is undefined behaviour.
    EXPECT_EQ(countdownSeconds(1e300, 0.0), 1000000);
}

// The result 163.5 at height 600 means 273 dp are set aside before halving: (600 - 273) / 2. At
// 300 the same sum gives 13.5, so the floor of 32 takes over.
TEST(CommandBarTop, HalfOfWhatIsLeftWithAFloor) {
    EXPECT_FLOAT_EQ(commandBarTop(600.0f), 163.5f);
    EXPECT_FLOAT_EQ(commandBarTop(300.0f), 32.0f);
}

// ---- pet swap grid ----

json pets(int n) {
    json list = json::array();
    // Ids start at 100, so the pet at index i has id 100 + i and an active id of 0 matches none of
    // them. Quality cycles through 0 to 5.
    for (int i = 0; i < n; ++i) list.push_back({{"id", 100 + i}, {"quality", i % 6}, {"lv", 10 + i}, {"iconCode", "p" + std::to_string(i)}});
    return list;
}

// A row holds seven pets. The first row lives in the top and bottom pieces, which are drawn even
// for an empty list, and each further row adds one band of 41.67 dp: 106 for 7 pets, 147.67 for 8,
// 189.34 for 15.
TEST(PetSwapGrid, RowsFollowThePetCount) {
    const struct {
        int pets, bands;
        float height;
        int slots;
    } cases[] = {{0, 0, 106.0f, 0}, {7, 0, 106.0f, 7}, {8, 1, 147.67f, 8}, {15, 2, 189.34f, 15}};
    for (const auto& c : cases) {
        const PetSwapView v = petSwapGrid(pets(c.pets), 0);
        EXPECT_EQ(markupCount(v.markup, "battle-swap-top.png"), 1) << c.pets;
        EXPECT_EQ(markupCount(v.markup, "battle-swap-bottom.png"), 1) << c.pets;
        EXPECT_EQ(markupCount(v.markup, "battle-swap-band.png"), c.bands) << c.pets;
        EXPECT_NEAR(v.heightDp, c.height, 0.01f) << c.pets;
        EXPECT_EQ(markupCount(v.markup, "data-act=\"swap-pick\""), c.slots) << c.pets;
    }
}

// Index 7, id 107, wraps to the left column. The bottom piece moves down with the new row: 116.3 +
// 31.3 = 147.6, which is the eight-pet height of 147.67 apart from rounding.
TEST(PetSwapGrid, EighthPetStartsTheSecondRowAndBottomFollows) {
    const std::string m = petSwapGrid(pets(8), 0).markup;
    EXPECT_NE(m.find("data-id=\"107\" style=\"left:13.8dp; top:72.3dp;"), std::string::npos) << m;
    EXPECT_NE(m.find("battle-swap-bottom.png\" style=\"top:116.3dp; height:31.3dp;"), std::string::npos) << m;
}

TEST(PetSwapGrid, FightingPetIsActiveDimmedWithoutLevel) {
    // The two pets spell their fields differently (petId, q, level against id, quality, lv), and
    // both spellings must be read. Their qualities lie outside the range on purpose: 9 ends up as
    // orange, -2 as white.
    json list = json::array({{{"petId", 7}, {"q", 9}, {"level", 33}, {"iconCode", "img/pet7.png"}},
                             {{"id", 8}, {"quality", -2}, {"lv", 4}, {"iconCode", "x"}}});  // "x" names no icon
    const std::string m = petSwapGrid(list, 7).markup;
    const std::size_t first = m.find("data-id=\"7\"");
    const std::size_t second = m.find("data-id=\"8\"");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // The markup is cut at the second id so that a match in one pet's slot cannot satisfy a check
    // meant for the other.
    const std::string a = m.substr(first, second - first), b = m.substr(second);
    // Being the fighting pet takes precedence over the quality colour; the last check of this test
    // passes 0 as the active id to see that colour.
    EXPECT_NE(a.find("battle-swap-slot-active.png"), std::string::npos);
    EXPECT_NE(a.find("<img src=\"img/pet7.png\" style=\"opacity:0.55;\"/>"), std::string::npos) << a;
    EXPECT_NE(a.find("<div class=\"pb\"></div>"), std::string::npos);
    EXPECT_EQ(a.find("class=\"pl\""), std::string::npos);
    EXPECT_NE(b.find("battle-swap-slot-white.png"), std::string::npos);
    EXPECT_NE(b.find("<div class=\"pl\">4</div>"), std::string::npos);
    EXPECT_EQ(b.find("<img"), std::string::npos);
    // Quality 9 of a pet that is not fighting would be orange.
    EXPECT_NE(petSwapGrid(list, 0).markup.find("battle-swap-slot-orange.png"), std::string::npos);
}

// ---- pet magic panel ----

TEST(PetMagic, NoSkillsShowsTheEmptyTextUnderThreeTabs) {
    // The arguments are the skills, the open tab and the chosen skill id. Tab 0 is open here, so
    // its image is the "-s" one while tab 1 keeps the plain one.
    const std::string m = petMagicRml(json::array(), 0, 0);
    EXPECT_EQ(markupCount(m, "data-act=\"pm-tab\""), 3);
    EXPECT_NE(m.find("web/fs-ptab0-s.png"), std::string::npos);
    EXPECT_NE(m.find("web/fs-ptab1.png"), std::string::npos);
    EXPECT_NE(m.find("Este mascote não tem magias."), std::string::npos);
    EXPECT_NE(petMagicRml(nullptr, 0, 0).find("Este mascote não tem magias."), std::string::npos);
}

// Seven skills fill tab 0 with five and leave two for tab 1. Tab 2 has no rows, yet the "no magic"
// text stays away because it depends on the whole list, not on the open tab.
TEST(PetMagic, TabsHoldFiveSkillsEach) {
    json skills = json::array();
    for (int i = 0; i < 7; ++i) skills.push_back({{"skillId", 10 + i}, {"name", "S" + std::to_string(i)}});
    EXPECT_EQ(markupCount(petMagicRml(skills, 0, 0), "class=\"pmrow\""), 5);
    EXPECT_EQ(markupCount(petMagicRml(skills, 1, 0), "class=\"pmrow\""), 2);
    EXPECT_EQ(markupCount(petMagicRml(skills, 2, 0), "class=\"pmrow\""), 0);
    EXPECT_EQ(petMagicRml(skills, 2, 0).find("não tem magias"), std::string::npos);
}

// A button's data-id is "skillId:level". Without a track the skill itself becomes level 1; a
// missing `learned` counts as learned, while 0 and false both disable the button. A missing level
// is taken from the position, so the second entry gives 442:2. Level 7 is capped to 3 in the class
// but kept in the data-id.
TEST(PetMagic, LevelButtonsFollowTheTrack) {
    const struct {
        json skill;
        const char* expected;
    } cases[] = {
        {{{"skillId", 40}, {"name", "Fogo"}},
         "class=\"pml pl1 en hit\" data-act=\"pm-lv\" data-id=\"40:1\" data-skilltip=\"40\""},
        {{{"skillId", 41}, {"levelTrack", {{{"level", 1}, {"skillId", 411}, {"learned", 0}}}}},
         "class=\"pml pl1 dis hit\" data-act=\"pm-lv\" data-id=\"411:1\""},
        {{{"skillId", 42}, {"levelTrack", {{{"level", 2}, {"skillId", 421}, {"learned", false}}}}},
         "class=\"pml pl2 dis hit\""},
        {{{"skillId", 43}, {"levelTrack", {{{"level", 7}, {"skillId", 431}}}}}, "class=\"pml pl3 en hit\" data-act=\"pm-lv\" data-id=\"431:7\""},
        {{{"skillId", 44}, {"levelTrack", {{{"skillId", 441}}, {{"skillId", 442}}}}}, "data-id=\"442:2\""},
    };
    for (const auto& c : cases)
        EXPECT_NE(petMagicRml(json::array({c.skill}), 0, 0).find(c.expected), std::string::npos) << c.skill.dump();
}

// The fourth entry has no `learned` and so counts as learned. It supplies the row's tip, 504,
// although it gets no button, so the tip has to be searched over the whole track and not just over
// the levels drawn.
TEST(PetMagic, RowTipIsTheLastLearnedLevelAndChosenLevelIsMarked) {
    json skill = {{"skillId", 50},
                  {"name", "Gelo <forte>"},
                  {"levelTrack",
                   {{{"level", 1}, {"skillId", 501}, {"learned", true}},
                    {{"level", 2}, {"skillId", 502}, {"learned", 1}},
                    {{"level", 3}, {"skillId", 503}, {"learned", false}},
                    {{"level", 4}, {"skillId", 504}}}}};
    const std::string m = petMagicRml(json::array({skill}), 0, 502);
    EXPECT_NE(m.find("<div class=\"pmrow\" data-skilltip=\"504\""), std::string::npos) << m;
    EXPECT_NE(m.find("class=\"pml pl2 en sel hit\""), std::string::npos);
    EXPECT_EQ(markupCount(m, "class=\"pml "), 3);  // only the first three levels get a button
    EXPECT_NE(m.find("Gelo &lt;forte&gt;"), std::string::npos);
}

// ---- spectator bar ----

TEST(WatchBar, ReplayRoundsAndSides) {
    // The round shown is held between 1 and the total: 9 of 5 reads 5/5. The lower bound wins when
    // the total is 0, giving 1/0.
    WatchBarInput in;
    in.spectating = in.replaying = true;
    in.replayRounds = 12;
    EXPECT_NE(watchBarRml(in).find("Replay · rodada 1/12"), std::string::npos);
    in.replayRounds = 0;
    EXPECT_NE(watchBarRml(in).find("Replay · rodada 1/0"), std::string::npos);
    in.replayRounds = 5;
    in.replayRound = 9;
    EXPECT_NE(watchBarRml(in).find("rodada 5/5"), std::string::npos);
    EXPECT_EQ(watchBarRml(in).find("wb-side"), std::string::npos);  // no replay id: no side buttons
    // A replay id brings the side buttons. Side A's name is escaped, side B was given none and
    // falls back to "Lado B", and `replaySide` decides which button is marked.
    in.replayId = 3;
    in.replaySide = "B";
    in.sideAName = "Os <Bons>";
    const std::string m = watchBarRml(in);
    EXPECT_NE(m.find("<button class=\"wb hit\" data-act=\"wb-side\" data-id=\"A\">Visão de Os &lt;Bons&gt;</button>"),
              std::string::npos) << m;
    EXPECT_NE(m.find("<button class=\"wb hit sel\" data-act=\"wb-side\" data-id=\"B\">Visão de Lado B</button>"),
              std::string::npos) << m;
}

TEST(WatchBar, LivePlayersWithOneSeparatorBetweenSides) {
    WatchBarInput in;
    in.spectating = true;
    in.targetCid = 2;
    in.spectatorCount = 4;
    const json players = json::array({{{"side", "A"}, {"cid", 1}, {"name", "Ana"}},
                                      {{"side", "A"}, {"cid", 2}, {"name", "Bia"}},
                                      {{"side", "B"}, {"cid", "3"}, {"name", "Caio"}},
                                      {{"side", "B"}, {"cid", 4}, {"name", 77}}});
    // The input holds a pointer, not a copy, so the list must outlive the call that builds the
    // bar.
    in.players = &players;
    const std::string m = watchBarRml(in);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(m.rfind("<span class=\"wt\">Visão:</span>", 0), 0u) << m;
    EXPECT_EQ(markupCount(m, "<span class=\"wv\">x</span>"), 1);
    // The separator belongs where the side changes, between Bia (A) and Caio (B). Caio's cid is a
    // string and the last name a number; both must still come out as text.
    EXPECT_LT(m.find("Bia"), m.find("<span class=\"wv\">"));
    EXPECT_GT(m.find("Caio"), m.find("<span class=\"wv\">"));
    EXPECT_NE(m.find("<button class=\"wb hit sel\" data-act=\"wb-watch\" data-id=\"2\">Bia</button>"), std::string::npos);
    EXPECT_NE(m.find("data-id=\"3\">Caio"), std::string::npos);
    EXPECT_NE(m.find(">77</button>"), std::string::npos);
    EXPECT_NE(m.find("<span class=\"wc\">4 assistindo</span>"), std::string::npos);
}

// A single player leaves nothing to switch to, so just the watcher count remains. With no watchers
// the bar is an empty string, as it is for an input that is not spectating.
TEST(WatchBar, SinglePlayerOrNobodyWatching) {
    WatchBarInput in;
    in.spectating = true;
    const json one = json::array({{{"side", "A"}, {"cid", 1}, {"name", "Ana"}}});
    in.players = &one;
    in.spectatorCount = 1;
    EXPECT_EQ(watchBarRml(in), "<span class=\"wc\">1 assistindo</span>");
    in.spectatorCount = 0;
    EXPECT_EQ(watchBarRml(in), "");
    EXPECT_EQ(watchBarRml(WatchBarInput{}), "");
}

// ---- buff strip and tooltip ----

TEST(BuffStrip, SameBuffOnCharacterAndPetMergesWithTheLargerRounds) {
    json combined = json::array();
    mergeBuffEntries(combined, json::array({{{"name", "Escudo"}, {"iconCode", "b1"}, {"rounds", 2}},
                                            {{"name", "Veneno"}, {"iconCode", "b2"}, {"rounds", 1}}}));
    // Entries merge when name and icon both match: Escudo with b1 goes from 2 to 5 rounds, while
    // Escudo with b9 becomes an entry of its own, making three.
    mergeBuffEntries(combined, json::array({{{"name", "Escudo"}, {"iconCode", "b1"}, {"rounds", 5}},
                                            {{"name", "Escudo"}, {"iconCode", "b9"}, {"rounds", 1}}}));
    ASSERT_EQ(combined.size(), 3u);
    EXPECT_EQ(combined[0]["rounds"], 5);
    EXPECT_EQ(combined[2]["iconCode"], "b9");
    // Fewer rounds never lower the stored value, so the order in which the two sources are merged
    // does not change the number shown.
    mergeBuffEntries(combined, json::array({{{"name", "Escudo"}, {"iconCode", "b1"}, {"rounds", 3}}}));
    EXPECT_EQ(combined[0]["rounds"], 5);
    mergeBuffEntries(combined, "lixo");
    EXPECT_EQ(combined.size(), 3u);
}

TEST(BuffStrip, ChainEntries) {
    ChainEntry chain{"Fogo", "c1", "", 3, 10.0, 20.0};
    json e = chainBuffEntry(chain, 12);
    EXPECT_EQ(e["name"], "Cadeia: Fogo ×3");
    EXPECT_EQ(e["description"], "3 elos. Cadeia elementar ativa (Fogo).");
    EXPECT_EQ(e["negative"], false);
    EXPECT_EQ(e["permanent"], false);
    EXPECT_EQ(e["rounds"], 0);
    // One link drops the "×" count from the name, and a description of its own replaces the
    // generated sentence. A duration of 61 makes the entry permanent where 20 did not, and the
    // tooltip then shows the fight-long text instead of rounds.
    chain.links = 1;
    chain.description = "Queima.";
    chain.duration = 61.0;
    e = chainBuffEntry(chain, 3);
    EXPECT_EQ(e["name"], "Cadeia: Fogo");
    EXPECT_EQ(e["description"], "Queima.");
    EXPECT_EQ(e["negative"], true);
    EXPECT_EQ(e["permanent"], true);
    EXPECT_NE(buffTipRml(e).find("Até o fim da luta"), std::string::npos);
}

// Whole strings are compared, so an extra line would fail too. A description equal to the name is
// left out, 3.7 rounds are cut to 3, one round takes the singular, and `permanent` wins over a
// round count. A name that is not a string falls back to "Buff", or "Debuff" for a negative entry
// without a name.
TEST(BuffTip, Lines) {
    const struct {
        json entry;
        const char* expected;
    } cases[] = {
        {json::object(), "<span class=\"tn\">Buff</span>"},
        {{{"negative", true}}, "<span class=\"tn neg\">Debuff</span>"},
        {{{"name", "Fúria"}, {"description", "Fúria"}, {"rounds", 1}},
         "<span class=\"tn\">Fúria</span><br/><span class=\"tr\">1 rodada</span>"},
        {{{"name", "A&B"}, {"description", "Mais <dano>"}, {"rounds", 3.7}},
         "<span class=\"tn\">A&amp;B</span><br/><span class=\"td\">Mais &lt;dano&gt;</span><br/><span class=\"tr\">3 rodadas</span>"},
        {{{"name", 5}, {"permanent", true}, {"rounds", 9}}, "<span class=\"tn\">Buff</span><br/><span class=\"tr\">Até o fim da luta</span>"},
    };
    for (const auto& c : cases) EXPECT_EQ(buffTipRml(c.entry), c.expected) << c.entry.dump();
}

// The arguments are the badge's left edge, its width and the window's width. The tip is 220 wide
// and centred under the badge: 400 + 10 - 110 = 300. It keeps 4 from either edge, so at 790 it
// stops at 800 - 220 - 4 = 576. In a window narrower than the tip the left margin wins.
TEST(BuffTip, PlacedUnderTheBadgeInsideTheWindow) {
    EXPECT_FLOAT_EQ(buffTipLeft(400.0f, 20.0f, 800.0f), 300.0f);
    EXPECT_FLOAT_EQ(buffTipLeft(10.0f, 20.0f, 800.0f), 4.0f);
    EXPECT_FLOAT_EQ(buffTipLeft(790.0f, 20.0f, 800.0f), 576.0f);
    EXPECT_FLOAT_EQ(buffTipLeft(100.0f, 20.0f, 100.0f), 4.0f);
}

// ---- banners ----

TEST(KoBanner, SkinRows) {
    // The row's fields are C strings; EXPECT_EQ would compare their addresses instead of the text.
    EXPECT_STREQ(koSkinRow("").name, "classic");
    EXPECT_STREQ(koSkinRow("nada").title, "#ffd84a");
    EXPECT_STREQ(koSkinRow("madara").outline, "6dp #c03000");
    EXPECT_STREQ(koSkinRow("gojo").shadow, "#14003a");
}

// Times are in seconds. The banner appears at 0.35 at scale 3.2, has shrunk to 1 by 0.51 and is
// gone at 1.3. Half opacity at 1.225 fits a linear fade that starts at 1.15.
TEST(KoBanner, GrowsInSettlesShakesAndFades) {
    EXPECT_FALSE(koBannerAt(0.34, "classic").shown);
    KoBannerFrame f = koBannerAt(0.35, "classic");
    EXPECT_TRUE(f.shown);
    EXPECT_NEAR(f.scale, 3.2, 1e-9);
    EXPECT_NEAR(f.opacity, 0.0, 1e-9);
    f = koBannerAt(0.51, "classic");
    EXPECT_NEAR(f.scale, 1.0, 1e-9);
    EXPECT_NE(f.dx, 0.0);
    f = koBannerAt(0.8, "classic");
    // Compared exactly, since a settled banner must have no offset left at all, not merely a small
    // one.
    EXPECT_EQ(f.dx, 0.0);
    EXPECT_EQ(f.dy, 0.0);
    EXPECT_NEAR(f.opacity, 1.0, 1e-9);
    EXPECT_NEAR(koBannerAt(1.225, "classic").opacity, 0.5, 1e-9);
    EXPECT_FALSE(koBannerAt(1.3, "classic").shown);
    // The classic skin is fully visible at 0.8, so the visible span depends on the skin and not on
    // the time alone.
    EXPECT_FALSE(koBannerAt(0.8, "akatsuki").shown);
}

// The first argument is the start time or a marker: -2 is hidden but still running, -1 hidden and
// finished. From a real start, the band is running before it is drawn, so `shown` and `running`
// must be read separately.
TEST(IntroBand, NotStartedRunningAndShown) {
    IntroBandFrame f = introBandAt(-2.0, 50.0, 1.0);
    EXPECT_FALSE(f.shown);
    EXPECT_TRUE(f.running);
    f = introBandAt(-1.0, 50.0, 1.0);
    EXPECT_FALSE(f.shown);
    EXPECT_FALSE(f.running);
    f = introBandAt(10.0, 10.3, 1.0);
    EXPECT_FALSE(f.shown);
    EXPECT_TRUE(f.running);
    f = introBandAt(10.0, 10.8, 1.0);
    EXPECT_TRUE(f.shown);
    EXPECT_NEAR(f.scale, 1.0, 1e-9);
    EXPECT_NEAR(f.opacity, 1.0, 1e-9);
    // The third argument multiplies the elapsed time: (11.0 - 10.0) * 1.5 = 1.5.
    f = introBandAt(10.0, 11.0, 1.5);  // j = 1.5: fading out
    EXPECT_NEAR(f.opacity, 0.4, 1e-9);
    EXPECT_FALSE(introBandAt(10.0, 11.7, 1.0).running);
}

TEST(StartBannerAndSkillName, Opacities) {
    EXPECT_NEAR(startBannerOpacity(1.0), 0.0, 1e-9);
    EXPECT_NEAR(startBannerOpacity(0.94), 0.5, 1e-9);
    EXPECT_NEAR(startBannerOpacity(0.5), 1.0, 1e-9);
    EXPECT_NEAR(startBannerOpacity(0.1), 0.5, 1e-9);
    // A negative opacity means the name is not drawn at all, both before time 0 and from 2.0 on.
    // Between them it peaks at 0.6, with half of that at 0.25 and again at 1.5.
    EXPECT_LT(skillNameOpacity(-0.1), 0.0);
    EXPECT_LT(skillNameOpacity(2.0), 0.0);
    EXPECT_NEAR(skillNameOpacity(0.25), 0.3, 1e-9);
    EXPECT_NEAR(skillNameOpacity(0.75), 0.6, 1e-9);
    EXPECT_NEAR(skillNameOpacity(1.5), 0.3, 1e-9);
}

// ---- revive popup ----

TEST(ReviveView, StatesNotesAndKey) {
    ReviveInput in;
    in.hasDoll = true;
    in.gold = 17;
    in.goldCost = 18;
    in.canPayGold = false;
    ReviveView v = reviveView(in);
    // The picture depends on two flags, doll and payable gold, and the four pairs are tried in
    // turn: nogold, none, nodoll, ok.
    EXPECT_EQ(v.decorator, "image(web/revive-nogold.png fill)");
    EXPECT_TRUE(v.goldOff);
    EXPECT_FALSE(v.itemOff);
    // `dollCount` was left at 0 while `hasDoll` is set, and the note then says 1 rather than
    // contradict the open choice.
    EXPECT_EQ(v.dollNote, "Revive com HP cheio · você tem 1");
    EXPECT_EQ(v.goldNote, "Revive com HP cheio · seu saldo: 17");
    EXPECT_EQ(v.killerRml, "Escolha como continuar:");
    // The key joins the doll flag, the gold flag, the doll count, the balance and the killer. The
    // popup uses it to tell whether its content needs redrawing, so a new input that changes the
    // texts belongs in it too.
    EXPECT_EQ(v.key, "10|0|17|");
    in.hasDoll = false;
    EXPECT_EQ(reviveView(in).decorator, "image(web/revive-none.png fill)");
    EXPECT_EQ(reviveView(in).dollNote, "Você não tem nenhuma");
    in.canPayGold = true;
    EXPECT_EQ(reviveView(in).decorator, "image(web/revive-nodoll.png fill)");
    in.hasDoll = true;
    in.dollCount = 1500;
    in.killer = "Lobo <Mau>";
    v = reviveView(in);
    EXPECT_EQ(v.decorator, "image(web/revive-ok.png fill)");
    EXPECT_EQ(v.dollNote, "Revive com HP cheio · você tem 1.500");
    EXPECT_EQ(v.killerRml, "Derrotado por <span>Lobo &lt;Mau&gt;</span>");
    in.dollTimed = true;
    v = reviveView(in);
    // A timed doll is not used up, so its note replaces the count. The key gains "|t" for it, and
    // holds the killer's name unescaped because it is compared, not shown.
    EXPECT_EQ(v.dollNote, "Boneca de Fuga ativa · não gasta");
    EXPECT_EQ(v.key, "11|1500|17|Lobo <Mau>|t");
}

// An empty method name means nothing is to be sent. The item needs a doll and gold needs enough
// balance, while the safe point stays open with neither. An unknown action gives nothing even when
// both flags are set.
TEST(ReviveMethod, OnlyOpenChoices) {
    const struct {
        const char* act;
        bool doll, gold;
        const char* method;
    } cases[] = {{"rv-item", true, false, "reliveUseItem"}, {"rv-item", false, true, ""},
                 {"rv-gold", false, true, "reliveUseGold"}, {"rv-gold", true, false, ""},
                 {"rv-safe", false, false, "toSafe"},       {"rv-outro", true, true, ""}};
    for (const auto& c : cases) EXPECT_EQ(reviveMethod(c.act, c.doll, c.gold), c.method) << c.act;
}

}  // namespace
}  // namespace qz::test
