// The special pet's attacks: detection in the play list, victims, contact or
// distance, the animations made for each case, the step delay, and a frame
// drawn through the real renderer at its combatant.
#include <cmath>
#include <string>
#include <vector>

#include "battle/playback/PetAttackFx.h"
#include "tests/battle/sprites/SpritesFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

// The roles of sid and tid depend on bid. In a cast (3 or 7) or a plain attack (1) sid acts on
// tid, but in a hit (5 or 6) sid is the one hit and tid the attacker.
json step(int bid, int sid, int tid) { return json{{"bid", bid}, {"sid", sid}, {"tid", tid}, {"sSObj", json::object()}}; }

// Steps 3 and 7 are magic by number alone, even when it comes as text. Step 10110 needs a skill in
// its sSObj and is refused when petSwitch or hasMagicStep is set. An sSObj or step that is not an
// object gives false and must not throw.
TEST(PetAttackSteps, MagicSteps) {
    const struct {
        json step;
        bool magic;
    } cases[] = {
        {step(3, 1, 2), true},
        {step(7, 1, 2), true},
        {json{{"bid", "3"}}, true},
        {step(5, 1, 2), false},
        {step(10110, 1, 2), false},
        {json{{"bid", 10110}, {"sSObj", {{"skillId", 9}}}}, true},
        {json{{"bid", 10110}, {"sSObj", {{"skill", 9}, {"petSwitch", 1}}}}, false},
        {json{{"bid", 10110}, {"sSObj", {{"skill", 9}, {"hasMagicStep", 1}}}}, false},
        {json{{"bid", 10110}, {"sSObj", "skill"}}, false},
        {json::array(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isMagicStep(c.step), c.magic) << c.step.dump();
}

TEST(PetAttackSteps, FrameAddresses) {
    // The part of the name before the slash gets _m added in the address, so solo_contato/junto is
    // read from solo_contato_m/junto.
    EXPECT_EQ(petFxFrameUrl(*petFxSheet("solo_contato/junto"), 3), "/pet-fx/2060100994101/solo_contato_m/junto/3.png?v=1");
    EXPECT_EQ(petFxFrameUrl(kPetFxSheets[9], 21), "/pet-fx/2060100994101/area_distancia_m/no_alvo/21.png?v=1");
    EXPECT_EQ(petFxSheet("nada"), nullptr);
    EXPECT_TRUE(isPetFxResource("2060100994101"));
    // One digit more than the real code: the whole text has to match, not just its beginning.
    EXPECT_FALSE(isPetFxResource("20601009941010"));
}

// Positions 15 and 16 are both of type 39 and differ in resCode, which alone makes 15 the special
// pet. Positions 2 to 4 are its enemies and 10 is a fighter on its own side.
class PetAttackTest : public SpritesTest {
protected:
    void SetUp() override {
        SpritesTest::SetUp();
        json pet = fighter(39, 7001, "Dragao");
        pet["resCode"] = kPetFxResource;
        json plainPet = fighter(39, 7002, "Lobinho");
        plainPet["resCode"] = "2001";
        startBattle({{"15", pet}, {"16", plainPet}, {"2", fighter(1, 902, "A")}, {"3", fighter(1, 903, "B")},
                     {"4", fighter(1, 904, "C")}, {"10", fighter(2, 101, "Eu")}});
    }

    // Installs the groups and plays the step at (group, index) from the installed list.
    void play(const json& groups, std::size_t g, std::size_t i) {
        // The list has to be installed first, because tracking a cast looks ahead in it for the
        // hits that name the victims.
        game->startPlayList(groups);
        game->trackPetAttackFx(game->battle->playback.playList[g][i]);
    }
    const SpecialFxState& fx() const { return game->battle->specialFx; }
    // Names come in list order, so comparing them checks both which animations were made and their
    // sequence.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const PetFx& p : fx().petFx) out.emplace_back(p.sheet->name);
        return out;
    }
};

TEST_F(PetAttackTest, RecognisesOnlyTheSpecialPet) {
    EXPECT_TRUE(game->isPetFxCombatant(15));
    EXPECT_FALSE(game->isPetFxCombatant(16));
    EXPECT_FALSE(game->isPetFxCombatant(2));
    EXPECT_FALSE(game->isPetFxCombatant(19));
}

TEST_F(PetAttackTest, AreaAttackAtDistanceAndItsImpacts) {
    // The hits on 2 and 4 name 15 as attacker and make them victims. The hit on 3 comes from 16
    // and is not counted. Two victims choose the area animations, and no plain attack came before,
    // so it is at a distance.
    const json groups = json::array({json::array({step(3, 15, 2), step(5, 2, 15), step(5, 4, 15)}),
                                     json::array({step(5, 3, 16)})});
    play(groups, 0, 0);
    EXPECT_TRUE(game->isPetFxAttacker(15));
    EXPECT_EQ(fx().petVictims, (std::vector<int>{2, 4}));
    EXPECT_FALSE(fx().petContact);
    ASSERT_EQ(names(), (std::vector<std::string>{"area_distancia/atras", "area_distancia/frente"}));
    EXPECT_EQ(fx().petFx[0].layer, 0);
    EXPECT_EQ(fx().petFx[1].layer, 1);
    EXPECT_EQ(fx().petFx[0].targets, (std::vector<int>{2, 4}));
    // The area animation belongs to its list of targets and not to one combatant, hence -1.
    EXPECT_EQ(fx().petFx[0].actor, -1);

    game->trackPetAttackFx(step(5, 2, 15));
    ASSERT_EQ(fx().petFx.size(), 3u);
    EXPECT_EQ(std::string(fx().petFx[2].sheet->name), "area_distancia/no_alvo");
    EXPECT_EQ(fx().petFx[2].actor, 2);
    EXPECT_FLOAT_EQ(fx().petFx[2].dy, -75.0f);
    // The impact is dated 0.1 s back, so it is already under way when the hit is seen.
    EXPECT_NEAR(fx().petFx[2].start, game->gameTime - 0.1, 1e-9);
    game->trackPetAttackFx(step(5, 3, 15));
    EXPECT_EQ(fx().petFx.size(), 3u) << "3 is not among the victims";

    game->trackPetAttackFx(game->battle->playback.playList[0][0]);
    EXPECT_EQ(fx().petFx.size(), 3u) << "the same attack seen twice within 1.2 s";
}

TEST_F(PetAttackTest, ContactAfterAPlainAttackRangedAfterWithdrawal) {
    // A plain attack puts the pet in petMelee, which turns its next magic step into a contact
    // attack.
    game->trackPetAttackFx(step(1, 15, 3));
    EXPECT_EQ(fx().petMelee.count(15), 1u);
    const json one = json::array({json::array({step(7, 15, 3), step(5, 3, 15)})});
    play(one, 0, 0);
    EXPECT_TRUE(fx().petContact);
    EXPECT_TRUE(fx().petFx.empty()) << "contact on one enemy: only the impact shows";
    // Step 6 counts as a hit just like step 5, and it is the hit that starts the contact
    // animation, dated 0.12 s back.
    game->trackPetAttackFx(step(6, 3, 15));
    ASSERT_EQ(names(), (std::vector<std::string>{"solo_contato/junto"}));
    EXPECT_NEAR(fx().petFx[0].start, game->gameTime - 0.12, 1e-9);
    EXPECT_FLOAT_EQ(fx().petFx[0].dy, -80.0f);
    EXPECT_EQ(game->petAttackStepDelay(one[0][0]), 0.0) << "a melee pet needs no magic delay";

    // Step 10080 takes the pet out of petMelee and ends the pending attack, so the same magic step
    // now needs a delay.
    game->trackPetAttackFx(step(10080, 15, -1));
    EXPECT_EQ(fx().petMelee.count(15), 0u);
    EXPECT_FALSE(game->isPetFxAttacker(15));
    const double f = animSpeedFactorOf();
    // At factor 1 the delay is max(0.50, 0.72) = 0.72 s; at factor 2 the fixed 0.24 s counts for
    // more and it is max(0.37, 0.36) = 0.37 s.
    EXPECT_DOUBLE_EQ(game->petAttackStepDelay(one[0][0]), std::max(0.26 / f + 0.24, 0.72 / f));
    // No delay for a step that is not magic, nor for a magic step of the ordinary pet.
    EXPECT_EQ(game->petAttackStepDelay(step(5, 15, 3)), 0.0);
    EXPECT_EQ(game->petAttackStepDelay(step(3, 16, 3)), 0.0);
}

TEST_F(PetAttackTest, RangedSingleAttackFliesToTheEnemy) {
    // The hit is in the group after the cast, so the search for victims has to go on past the end
    // of a group.
    const json groups = json::array({json::array({step(3, 15, 2)}), json::array({step(5, 2, 15)})});
    play(groups, 0, 0);
    ASSERT_EQ(names(), (std::vector<std::string>{"solo_distancia/1_lancamento", "solo_distancia/2_projetil"}));
    float px = 0, py = 0, vx = 0, vy = 0;
    game->battleActorPos(game->battle->combatants.at(15), px, py);
    game->battleActorPos(game->battle->combatants.at(2), vx, vy);
    // A pet to the right of its enemy faces left, so the launch is flipped and its 78 unit offset
    // changes sign to stay on the enemy's side.
    const bool mirror = px > vx;
    const PetFx& launch = fx().petFx[0];
    EXPECT_EQ(launch.mirror, mirror);
    EXPECT_FLOAT_EQ(launch.dx, mirror ? -78.0f : 78.0f);
    EXPECT_FLOAT_EQ(launch.dy, -105.0f);
    const PetFx& bolt = fx().petFx[1];
    const double f = animSpeedFactorOf();
    EXPECT_EQ(bolt.target, 2);
    // The bolt leaves after the launch part. At factor 1 it starts at 0.26 s and flies 0.36 s,
    // arriving at 0.62 s; at factor 2 only 0.05 s would be left, so the 0.22 s minimum applies.
    EXPECT_NEAR(bolt.start, game->gameTime + 0.26 / f, 1e-9);
    EXPECT_NEAR(bolt.flight, std::max(0.62 / f - 0.26, 0.22), 1e-9);
}

TEST_F(PetAttackTest, AnotherCasterEndsThePendingAttack) {
    const json groups = json::array({json::array({step(3, 15, 2), step(5, 2, 15)})});
    play(groups, 0, 0);
    ASSERT_TRUE(game->isPetFxAttacker(15));
    // A cast by 10 ends the pet's attack, but the launch and bolt already made stay in the list
    // and play on.
    game->trackPetAttackFx(step(3, 10, 2));
    EXPECT_FALSE(game->isPetFxAttacker(15));
    game->trackPetAttackFx(step(5, 2, 15));
    EXPECT_EQ(fx().petFx.size(), 2u) << "no impact after the attack ended";
}

TEST_F(PetAttackTest, ScanStopsAtAnotherCaster) {
    // The hit on 3 also names 15, but it comes after the cast of 10 and so no longer belongs to
    // this attack.
    const json groups = json::array({json::array({step(3, 15, 2), step(5, 2, 15), step(3, 10, 3), step(5, 3, 15)})});
    play(groups, 0, 0);
    EXPECT_EQ(fx().petVictims, (std::vector<int>{2}));
    advance(1.3);  // a later attack of the pet, not the same one seen again
    const json none = json::array({json::array({step(3, 15, 2), step(5, 12, 15)})});  // its own side is no victim
    play(none, 0, 0);
    // Without a victim no attack is pending, and the one from the first play is gone too.
    EXPECT_FALSE(game->isPetFxAttacker(15));
}

TEST_F(PetAttackTest, ClearingForgetsEverything) {
    // The melee mark makes the next attack a contact one. With two victims that starts an
    // animation at once, unlike contact on a single enemy, so there are both a mark and effects to
    // clear.
    game->trackPetAttackFx(step(1, 15, 3));
    play(json::array({json::array({step(3, 15, 2), step(5, 2, 15), step(5, 3, 15)})}), 0, 0);
    ASSERT_FALSE(fx().petFx.empty());
    game->clearBattleFx();
    EXPECT_TRUE(fx().petFx.empty());
    EXPECT_TRUE(fx().petMelee.empty());
    EXPECT_EQ(fx().petAttacker, -1);
    EXPECT_TRUE(fx().petVictims.empty());
}

TEST_F(PetAttackTest, FrameDrawnAtItsCombatantAndRemovedWhenDone) {
    const PetFxSheet* sheet = petFxSheet("solo_contato/junto");
    // Layer 1 on combatant 2, raised by 80 and started 0.12 s ago, the same values a contact hit
    // uses.
    game->addPetFx(sheet, 1, 2, 0.0f, -80.0f, -0.12, false);
    const double r = 24.0 * animSpeedFactorOf();
    // The frame showing after 0.12 s at r frames a second, counted from 0: at factor 1 that is
    // floor(2.88) = 2. Only this one is delivered.
    const int k = static_cast<int>(std::floor(0.12 * r));
    const Rgba colour{60, 230, 220, 255};
    deliver(petFxFrameUrl(*sheet, k), {100, 100, 25, 25, 75, 75, colour});
    const float scale = 1.0f, f = scale * 0.31875f;
    drawOver([&] { game->drawBattleSummons(0, scale); });
    EXPECT_TRUE(fx().petPrefetched) << "a special pet in the battle warms its frames once";
    EXPECT_TRUE(fx().petFx[0].prefetched);
    EXPECT_EQ(game->images.at(petFxFrameUrl(*sheet, 13)).state, 1) << "every frame was asked for";
    float x = 0, y = 0;
    game->battleActorPos(game->battle->combatants.at(2), x, y);
    // The expected point follows the draw: scene shake, 3.1 up, and the -80 offset scaled by f
    // like the image itself.
    x += game->battle->scene.shakeX;
    y += game->battle->scene.shakeY - 3.1f - 80.0f * f;
    // The image (200 x 200 half pixels) has its anchor (200, 225) on (x, y); its box is the middle half.
    const float cx = x - 100.0f * f, cy = y - 125.0f * f;
    EXPECT_TRUE(near(at(cx, cy), {0, 0, 0, 255})) << "layer 1 is not drawn in the layer 0 pass";
    drawOver([&] { game->drawBattleSummons(1, scale); });
    EXPECT_TRUE(near(at(cx, cy), colour)) << at(cx, cy);
    // The box reaches 50 * f from its centre, so 60 * f to the right is just outside it.
    EXPECT_TRUE(near(at(cx + 60.0f * f, cy), {0, 0, 0, 255})) << at(cx + 60.0f * f, cy);
    // Fourteen more frame times on top of the 0.12 s take the animation past its end.
    advance(14.0 / r);
    drawOver([&] { game->drawBattleSummons(0, scale); });
    EXPECT_TRUE(fx().petFx.empty()) << "ended in whichever pass meets it first";
}

}  // namespace
}  // namespace qz::test
