// Fairy casts: the timing and targets of a cast, the frames it pins, the
// bursts, impacts and bolts it starts, and the bursts, impacts and bolts
// drawn through the real renderer where the cast puts them.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "battle/playback/FairyMagic.h"
#include "tests/battle/sprites/SpritesFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

// Monsters of type 1 stand at positions 1 to 6 and type 2 fighters at 11 to 13, so 19 is free for
// the empty position case. The fairy at 11 is the caster throughout.
class FairyMagicTest : public SpritesTest {
protected:
    void SetUp() override {
        SpritesTest::SetUp();
        json fairy = fighter(2, 6001, "Fada");
        // Class 7 is what lets position 11 cast, and a gender other than 1 gives an awakened cast
        // variant 3. Changing either one breaks the variant and sheet checks below.
        fairy["classId"] = 7;
        fairy["gender"] = 0;
        json other = fighter(2, 6002, "Guerreiro");
        other["classId"] = 3;
        json list = {{"11", fairy}, {"13", other}};
        for (int p : {1, 2, 3, 4, 5, 6}) list[std::to_string(p)] = fighter(1, 900 + p, "Lobo");
        list["12"] = fighter(2, 6003, "Aliado");
        startBattle(list);
    }

    // EXPECT_TRUE does not stop the test, so a refused cast still returns a shot holding its
    // default values and the checks after it fail as well.
    ElfShot shotFor(int pos, const json& values) {
        ElfShot shot;
        EXPECT_TRUE(game->elfShotFor(pos, values, shot));
        return shot;
    }

    // Returns a reference to the live state, so each call sees what the latest cast, draw or clock
    // step left. Copy an element before doing anything that may shorten the lists.
    const SpecialFxState& fx() const { return game->battle->specialFx; }
};

// The first four cases each change one thing in a cast that would work, skill 9105 from position
// 11, so a failure points at a single condition.
TEST_F(FairyMagicTest, OnlyClassSevenCastsFairyMagic) {
    ElfShot shot;
    EXPECT_FALSE(game->elfShotFor(13, json{{"skillId", 9105}}, shot)) << "class 3";
    EXPECT_FALSE(game->elfShotFor(2, json{{"skillId", 9105}}, shot)) << "a monster";
    EXPECT_FALSE(game->elfShotFor(11, json{{"skillId", 9151}}, shot)) << "not a fairy skill";
    EXPECT_FALSE(game->elfShotFor(19, json{{"skillId", 9105}}, shot)) << "nobody there";
    // Skill 9120 belongs to magic 1 and 9105 to magic 0, so the result tells which of the two ids
    // was used.
    ASSERT_TRUE(game->elfShotFor(11, json{{"baseSkillId", "9120"}, {"skillId", 9105}}, shot));
    EXPECT_EQ(shot.magic, 1) << "the base skill wins, read from a numeric string";
    // A base id that is no fairy skill does not refuse the cast: 1 is passed over and 9135 gives
    // magic 3.
    ASSERT_TRUE(game->elfShotFor(11, json{{"baseSkillId", 1}, {"skillId", 9135}, {"elfAwaken", 1}}, shot));
    EXPECT_EQ(shot.magic, 3);
    EXPECT_EQ(shot.awakened, 1);
    EXPECT_EQ(shot.variant, 3) << "awakened, and the caster's gender is not 1";
}

TEST_F(FairyMagicTest, CastTiming) {
    // S is s held at 0.1 or more. Flight and burst lengths divide by S, while the release divides
    // by s itself.
    const double s = animSpeedFactorOf(), b = battleSpeedFactorOf(), S = std::max(s, 0.1);
    // With both factors at 1 this is max(43, 28) / 1000 = 0.043 s, the release span is 7 * 0.043 =
    // 0.301 s, the flight 0.52 s and the whole step 0.841 s.
    const double release = std::max(std::round(43.0 / s), 28.0 / b) / 1000.0;
    const ElfShot plain = shotFor(11, json{{"skillId", 9105}});
    EXPECT_DOUBLE_EQ(plain.release, release);
    EXPECT_DOUBLE_EQ(plain.releaseSpan, 7 * release);
    EXPECT_DOUBLE_EQ(plain.flight, 520.0 / S / 1000.0);
    EXPECT_DOUBLE_EQ(elfShotTotal(plain), plain.flight + plain.releaseSpan + 0.02);
    const ElfShot burst = shotFor(11, json{{"skillId", 9141}});
    // At factor 1 the burst takes 22 * 28 = 616 ms, longer than the 301 ms of seven releases, so
    // it sets the span.
    EXPECT_DOUBLE_EQ(burst.releaseSpan, std::max(7 * release, 22 * 28.0 / S / 1000.0)) << "magic 4 bursts first";
    const ElfShot single = shotFor(11, json{{"skillId", 9103}});
    EXPECT_TRUE(single.single);
    EXPECT_EQ(single.flight, 0.0);
}

TEST_F(FairyMagicTest, TargetsMainFirstNumbersOnly) {
    const ElfShot shot = shotFor(11, json{{"skillId", 9105}});
    // The main target 12 leads although it is third in the list. The text entry is dropped, 12 is
    // not repeated and the caster 11 is left out, which leaves 12 and 3.
    const auto targets = game->elfTargets(11, 12, json{{"bulletTargets", json::array({3, "x", 12, 11})}}, shot);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].pos, 12);
    EXPECT_EQ(targets[1].pos, 3);
    // Without a bulletTargets entry the main target stands alone.
    const auto alone = game->elfTargets(11, 4, json::object(), shot);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].pos, 4);
    EXPECT_TRUE(game->elfTargets(11, 11, json::object(), shot).empty()) << "never the caster";
}

// Skill 9113 is magic 1. Awakened and with gender 0 the main target gets variant 3, while the
// others fall back to variant 1 and to the shorter lead that goes with it.
TEST_F(FairyMagicTest, AwakenedSecondTargetsUseTheFormerVariant) {
    const json values = {{"skillId", 9113}, {"elfAwaken", 1}, {"bulletTargets", json::array({2, 3, 4})}};
    const ElfShot shot = shotFor(11, values);
    ASSERT_EQ(shot.variant, 3);
    // Position 3 is the middle entry of the list, which shows that the main target is moved to the
    // front and the rest keep their order.
    const auto targets = game->elfTargets(11, 3, values, shot);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].pos, 3);
    EXPECT_FALSE(targets[0].secondary);
    EXPECT_EQ(targets[0].variant, 3);
    for (int i : {1, 2}) {
        EXPECT_TRUE(targets[static_cast<std::size_t>(i)].secondary);
        EXPECT_EQ(targets[static_cast<std::size_t>(i)].variant, 1);
    }
    BattleActorState& caster = game->battleActorState(11);
    game->startElfSkillFx(11, 3, values, shot, caster);
    // The bolts arrive at end. An impact starts its lead, counted in flight frames, before that so
    // its animation is under way on arrival, and the max keeps a long lead from placing the start
    // in the past.
    const double now = game->gameTime, end = now + shot.releaseSpan + shot.flight;
    ASSERT_EQ(fx().elfFx.size(), 3u);
    EXPECT_NEAR(fx().elfFx[0].start, std::max(end - 8 * shot.flightFrame, now), 1e-9) << "awakened lead";
    EXPECT_NEAR(fx().elfFx[1].start, std::max(end - 6 * shot.flightFrame, now), 1e-9) << "not-awakened lead";
    // 7821 is the variant 1 impact of magic 1; variant 3 would be 7823. The three entries are one
    // impact for each target, so this cast adds no burst, and each target also gets its own bolt.
    EXPECT_EQ(fx().elfFx[1].sheet, 7821);
    EXPECT_EQ(fx().elfBolts.size(), 3u);
}

TEST_F(FairyMagicTest, DebuffedTargetsGetTheirOwnImpact) {
    // Position 3 is in both lists: bulletTargets makes it a target and elfDebuffTargets only
    // changes its kind from 2 to 3.
    const json values = {{"skillId", 9135}, {"bulletTargets", json::array({2, 3})}, {"elfDebuffTargets", json::array({3})}};
    const ElfShot shot = shotFor(11, values);
    const auto targets = game->elfTargets(11, 2, values, shot);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].kind, 2);
    EXPECT_EQ(targets[1].kind, 3);
    // Magic 0 has no debuffed impact: a debuffed target keeps the plain one.
    const json plain = {{"skillId", 9105}, {"elfDebuffTargets", json::array({2})}};
    // The sheet table holds only zeros for magic 0 with kind 3, so kind 3 would leave this target
    // without an impact picture.
    EXPECT_EQ(game->elfTargets(11, 2, plain, shotFor(11, plain))[0].kind, 2);
}

TEST_F(FairyMagicTest, SingleMagicOnSixTargets) {
    const json values = {{"skillId", 9103}, {"bulletTargets", json::array({1, 2, 3, 4, 5, 6})}};
    const ElfShot shot = shotFor(11, values);
    game->startElfSkillFx(11, 1, values, shot, game->battleActorState(11));
    // Magic 2 has no flight, so its impacts count from the end of the release instead of from an
    // arrival.
    const double base = game->gameTime + shot.releaseSpan;
    ASSERT_EQ(fx().elfFx.size(), 6u);
    // Each further target waits another 45 ms, up to 180 ms for the fifth; the sixth starts
    // together with the first.
    const double offsets[] = {0, 0.045, 0.09, 0.135, 0.18, 0};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(fx().elfFx[i].start, base + offsets[i], 1e-9) << i;
        EXPECT_FALSE(fx().elfFx[i].mirror);
    }
    EXPECT_TRUE(fx().elfBolts.empty()) << "magic 2 flies no bolts";
    // The cast also writes the pose into the actor state it was given: the hold starts with the
    // motion and lasts for the release span. The clock has not moved since, so the caster still
    // counts as casting.
    const BattleActorState& caster = game->battleActorState(11);
    EXPECT_EQ(caster.motion, 2);
    EXPECT_DOUBLE_EQ(caster.castStart, caster.motionStart);
    EXPECT_DOUBLE_EQ(caster.castHold, shot.releaseSpan);
    EXPECT_TRUE(game->isElfCasting(caster));
}

TEST_F(FairyMagicTest, ImpactsOnThePlayersSideAreMirrored) {
    // The main target 12 comes first and is on the caster's own side, so entry 0 is the mirrored
    // one and entry 1, on monster 2, is not.
    const json values = {{"skillId", 9105}, {"bulletTargets", json::array({12, 2})}};
    game->startElfSkillFx(11, 12, values, shotFor(11, values), game->battleActorState(11));
    ASSERT_EQ(fx().elfFx.size(), 2u);
    EXPECT_TRUE(fx().elfFx[0].mirror);
    EXPECT_FALSE(fx().elfFx[1].mirror);
}

TEST_F(FairyMagicTest, KeepsTheNewestFortyBursts) {
    const json values = {{"skillId", 9103}, {"bulletTargets", json::array({1, 2, 3, 4, 5, 6})}};
    const ElfShot shot = shotFor(11, values);
    // Seven casts of six impacts make 42 entries, two over the limit. The clock stands still
    // meanwhile, so nothing leaves the list by running out.
    for (int i = 0; i < 7; ++i) game->startElfSkillFx(11, 1, values, shot, game->battleActorState(11));
    ASSERT_EQ(fx().elfFx.size(), 40u);
    EXPECT_EQ(fx().elfFx.front().pos, 3) << "the two oldest impacts were dropped";
}

TEST_F(FairyMagicTest, PreloadPinsEveryFrameFiveSeconds) {
    const json values = {{"skillId", 9141}, {"bulletTargets", json::array({2})}};
    const ElfShot shot = shotFor(11, values);
    game->preloadElfSkillFx(shot, 11, 2, &values);
    // The map goes from frame address to expiry time. As a reference it also shows what the second
    // preload leaves. The first one pins 56 + 20 + 80 = 156 frames.
    const auto& pins = game->battle->pinnedFrames;
    // Burst 8101 (28 frames, two layers), bolt 8111 (20 frames), impact 8121 (40 frames, two layers).
    EXPECT_EQ(pins.size(), 28u * 2 + 20 + 40u * 2);
    EXPECT_NEAR(pins.at("/skill-effect/8101_f28.png"), game->gameTime + 5.0, 1e-9);
    // A front layer has its back layer's sheet number plus 5, so 8101 pairs with 8106, and 8116
    // would be the front of bolt 8111.
    EXPECT_EQ(pins.count("/skill-effect/8106_f1.png"), 1u);
    EXPECT_EQ(pins.count("/skill-effect/8116_f1.png"), 0u) << "bolts have no front layer";
    EXPECT_EQ(game->images.at("/skill-effect/8121_f40.png").state, 1) << "requested";
    // Six seconds is past the five second life of the first pins.
    advance(6.0);
    const json other = {{"skillId", 9105}};
    // Position -1 and null values name no target, so there is nothing to tell which impact is
    // needed and the plain one of magic 0 is pinned.
    game->preloadElfSkillFx(shotFor(11, other), 11, -1, nullptr);
    EXPECT_EQ(pins.count("/skill-effect/8101_f1.png"), 0u) << "expired pins go";
    EXPECT_EQ(pins.count("/skill-effect/7721_f1.png"), 1u) << "without values the plain impact is loaded";
}

// A 320 x 400 frame whose opaque middle half is one colour.
BoxImage bigFrame(Rgba colour) { return {320, 400, 80, 100, 240, 300, colour}; }

TEST_F(FairyMagicTest, BurstDrawnBehindFaintAndInFrontFull) {
    const json values = {{"skillId", 9141}, {"bulletTargets", json::array({2})}};
    const ElfShot shot = shotFor(11, values);
    const Rgba back{200, 100, 40, 255}, front{40, 200, 120, 255};
    // Both first frames must be in the cache before the cast, because a request that fails is not
    // repeated until its retry time.
    deliver("/skill-effect/8101_f1.png", bigFrame(back));
    deliver("/skill-effect/8106_f1.png", bigFrame(front));
    game->startElfSkillFx(11, 2, values, shot, game->battleActorState(11));
    // The frame box is 160 x 200 dp centred on x with its top 165 dp above y;
    // its opaque part is the middle half.
    drawOver([&] { game->drawSkillEffect(11, 400, 400, false); });
    // The back layer is blended at 0.38 over black: 200, 100, 40 become 76, 38, 15.
    const Rgba faint{static_cast<int>(200 * 0.38), static_cast<int>(100 * 0.38), static_cast<int>(40 * 0.38), 255};
    // The opaque part covers x 360 to 440 and y 285 to 385. The four samples are its centre, 5 dp
    // left of it, 5 dp above it, and 2 dp inside its lower right corner, so a wrong size or offset
    // fails at least one.
    EXPECT_TRUE(near(at(400, 335), faint)) << at(400, 335);
    EXPECT_TRUE(near(at(355, 335), {0, 0, 0, 255})) << at(355, 335);
    EXPECT_TRUE(near(at(400, 280), {0, 0, 0, 255})) << at(400, 280);
    EXPECT_TRUE(near(at(438, 383), faint)) << at(438, 383);
    // drawOver starts from a fresh background, so only the front layer's colour can appear here.
    drawOver([&] { game->drawSkillEffect(11, 400, 400, true); });
    EXPECT_TRUE(near(at(400, 335), front)) << at(400, 335);
    drawOver([&] { game->drawSkillEffect(12, 400, 400, true); });
    EXPECT_TRUE(near(at(400, 335), {0, 0, 0, 255})) << "another position draws nothing";
}

TEST_F(FairyMagicTest, MirroredImpactOnTheLeftQuarterFlips) {
    const json values = {{"skillId", 9105}, {"bulletTargets", json::array({12})}};
    const ElfShot shot = shotFor(11, values);
    const Rgba colour{230, 60, 60, 255};
    // A centred box looks the same when flipped, so the colour fills just the first 80 of 320
    // pixels, which is 40 of the 160 dp.
    deliver("/skill-effect/7721_f1.png", {320, 400, 0, 100, 80, 300, colour});  // left quarter only
    game->startElfSkillFx(11, 12, values, shot, game->battleActorState(11));
    ASSERT_EQ(fx().elfFx.size(), 1u);
    const ElfFx impact = fx().elfFx[0];
    ASSERT_EQ(impact.sheet, 7721);
    ASSERT_TRUE(impact.mirror);
    // The impact begins later than the cast. Half a frame past its start, frame 1 is showing, well
    // away from the change to frame 2, which was not delivered.
    advance(impact.start - game->gameTime + impact.frameTime * 0.5);
    // This sheet comes out at full strength in the false pass, unlike the faint back layer of a
    // burst.
    drawOver([&] { game->drawSkillEffect(12, 400, 400, false); });
    // Unmirrored the box would span x 320..360 dp; mirrored it spans 440..480.
    EXPECT_TRUE(near(at(460, 335), colour)) << at(460, 335);
    EXPECT_TRUE(near(at(340, 335), {0, 0, 0, 255})) << at(340, 335);
}

TEST_F(FairyMagicTest, BoltFliesBetweenTheTwoPoints) {
    const json values = {{"skillId", 9105}, {"bulletTargets", json::array({2})}};
    const ElfShot shot = shotFor(11, values);
    const Rgba colour{250, 230, 40, 255};
    // With every frame the same colour, the check does not depend on which one is showing at half
    // flight.
    for (int n = 1; n <= 16; ++n)  // the bolt loops its 16 frames
        deliver("/skill-effect/7711_f" + std::to_string(n) + ".png", {240, 112, 60, 28, 180, 84, colour});
    game->startElfSkillFx(11, 2, values, shot, game->battleActorState(11));
    ASSERT_EQ(fx().elfBolts.size(), 1u);
    const ElfBolt bolt = fx().elfBolts[0];
    EXPECT_EQ(bolt.sheet, 7711);
    advance(bolt.start + bolt.flight * 0.5 - game->gameTime);
    const float k = game->battle->scene.battleSceneScale, h = k * 0.5f;
    // The target's point lies 8 * k lower than the caster's, and with that difference the bolt is
    // expected to fly level at y 300.
    std::map<int, std::pair<float, float>> points{{11, {600.0f, 300.0f}}, {2, {200.0f, 300.0f + 8.0f * k}}};
    drawOver([&] { game->drawElfSkillFx(points); });
    const float c = static_cast<float>((game->gameTime - bolt.start) / bolt.flight);
    // The bolt starts 34 * h in front of the caster and stops 65 * h short of the target. With k =
    // 1, h is 0.5 and the path runs from 583 to 232.5, so halfway is 407.75.
    const float from = 600.0f - 34.0f * h, to = 200.0f + 65.0f * h;
    const float x = from + (to - from) * c;
    EXPECT_TRUE(near(at(x, 300), colour)) << at(x, 300) << " at " << x;
    // The opaque half of the 240 x 112 image reaches 60 * h sideways and 28 * h up or down from
    // its centre, so 40 * h above and 80 * h to the right both miss it.
    EXPECT_TRUE(near(at(x, 300 - 40 * h), {0, 0, 0, 255})) << "a flat bolt";
    EXPECT_TRUE(near(at(x + 80 * h, 300), {0, 0, 0, 255})) << at(x + 80 * h, 300);
    // Without the target's point the bolt is skipped, not removed.
    points.erase(2);
    drawOver([&] { game->drawElfSkillFx(points); });
    EXPECT_TRUE(near(at(x, 300), {0, 0, 0, 255}));
    EXPECT_EQ(fx().elfBolts.size(), 1u);
    // From halfway, one more full flight time is well past the arrival. The target's point is
    // still missing, so removal depends on time and not on the bolt being drawable.
    advance(bolt.flight);
    drawOver([&] { game->drawElfSkillFx(points); });
    EXPECT_TRUE(fx().elfBolts.empty()) << "a bolt that arrived is removed";
}

}  // namespace
}  // namespace qz::test
