// Combatant bodies, wings and weapons: the colour suffixes, the weapon frame
// addresses, the timing of monster motions and the forced death pose, and a
// player character drawn through the real renderer with its facing, its
// wings behind or in front of the body and its weapon.
#include <string>
#include <utility>

#include "battle/BattleScene.h"
#include "battle/playback/CombatantSprites.h"
#include "tests/battle/sprites/SpritesFixture.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/Bundles.h"

namespace qz::test {
namespace {

using nlohmann::json;

// The frame name is what stands between the last "/" and ".png", here "0003", and it appears both
// in the path and as weaponFrame. A path where that piece cannot be cut out gives an empty
// address. The "/" is searched in the whole string, query included, which is why "?x=1/2" fails.
TEST(WeaponFrameUrl, NamesTheBodyFrame) {
    const struct {
        const char* framePath;
        const char* url;
    } cases[] = {
        {"/t/body/idle/5/0003.png", "/weapon-bundles/W/idle/5/0003.png?weaponRenderer=4&weaponFrame=0003"
                                    "&frameWidth=200&frameHeight=200&midX=100&footY=150&av=13"},
        {"/a/b.png?x=1/2", ""},            // the last "/" after ".png"
        {"/t/body/idle/5/0003.webp", ""},  // no ".png"
        {"b.png", ""},                     // no "/"
        {"/x.png/frame", ""},              // the last "/" after ".png"
    };
    // 100.9 and 150.2 must come out as midX=100 and footY=150: the fraction is dropped, since
    // rounding would give 101.
    for (const auto& c : cases)
        EXPECT_EQ(weaponFrameUrl("W", "idle", 5, c.framePath, 100.9f, 150.2f), c.url) << c.framePath;
}

class CombatantSpritesTest : public SpritesTest {};

TEST_F(CombatantSpritesTest, ColourSuffixes) {
    json list = json::object();
    // A hue of 60 becomes 57296, one radian in thousandths of a degree, and 400 becomes 171887,
    // three times that, which is the result for the limit of 180. A hue of 40 shifts nothing: with
    // full brightness there is no suffix at all, and with brightness 80 it is written as h0.
    const struct {
        int pos, type, hue, bright;
        bool pet;
        const char* suffix;
    } cases[] = {
        {0, 1, 0, 100, false, ""},            {1, 1, 40, 100, false, ""},
        {2, 1, 40, 80, false, "#cf=h0,b80"},  {3, 1, 60, 100, false, "#cf=h57296,b100"},
        {4, 1, -60, 0, false, "#cf=h-57296,b0"}, {5, 39, 60, 100, true, ""},  // an enemy pet
        {6, 1, 400, 100, false, "#cf=h171887,b100"},                          // held to 180 degrees
    };
    for (const auto& c : cases) {
        json e = fighter(c.type, 900 + c.pos, "m");
        e["colorCode"] = c.hue;
        e["brightCode"] = c.bright;
        e["resCode"] = "2001";
        // The battle's fighters are keyed by position written as text, and the lookup after the
        // start uses the same number.
        list[std::to_string(c.pos)] = e;
    }
    startBattle(list);
    for (const auto& c : cases)
        EXPECT_EQ(battleColourSuffix(*game, game->battle->combatants.at(c.pos)), c.suffix) << c.pos;
}

TEST_F(CombatantSpritesTest, MonsterAttackPlaysOnceThenIdles) {
    startBattle({{"2", {{"type", 1}, {"id", 902}, {"name", "Lobo"}, {"hp", 50}, {"hpMax", 50}, {"resCode", "2001"}}},
                 {"12", fighter(1, 912, "aliado")}});
    // The key has to equal the game's own request address character by character, version query
    // included, or the delivered frame is never found.
    auto frameKey = [](int k) { return "/npc-motions/2001/attack/0/" + std::to_string(k) + ".png?v=npc-hd-v42"; };
    for (int k = 0; k < 9; ++k) deliver(frameKey(k), {50, 50, 10, 5, 40, 45, {200, 10 + 20 * k, 90, 255}});

    const Combatant& c = game->battle->combatants.at(2);
    const double s = animSpeedFactorOf(), f = battleSpeedFactorOf();
    // A frame lasts the longer of two times, each shortened by its own speed factor. With both
    // factors at 1 that is 0.042 s, so nine frames take 0.378 s and exceed the minimum of 0.36 s;
    // the motion then lasts 0.378 s.
    const double T = std::max(0.042 / s, 0.028 / f);
    const double lasts = std::max(9 * T, 0.36 / s);
    BattleActorState& st = game->setBattleMotion(2, 2, -1);
    const double t0 = st.motionStart;
    for (int k = 0; k < 9; ++k) {
        // The clock is set to the middle of each frame, so that rounding cannot tip the choice
        // into a neighbour. advance() takes a step, not a time, hence the subtraction of the
        // current time.
        advance(t0 + (k + 0.5) * T - game->gameTime);
        EXPECT_EQ(game->battleActorSprite(c, st, false), readySprite(*game, frameKey(k))) << "frame " << k;
        EXPECT_EQ(st.motion, 2);
    }
    // Two milliseconds before the end; the step of 0.004 below lands two milliseconds after it.
    advance(t0 + lasts - 0.002 - game->gameTime);
    EXPECT_EQ(game->battleActorSprite(c, st, false), readySprite(*game, frameKey(8))) << "the last frame holds";
    EXPECT_EQ(st.motion, 2);
    advance(0.004);
    // The call is made for its effect: asking for the sprite is what notices the end of the motion
    // and switches the state to idle.
    game->battleActorSprite(c, st, false);
    EXPECT_EQ(st.motion, 0) << "back to idle once the motion has played";
    // Idle starts its own clock at this moment instead of continuing that of the attack.
    EXPECT_DOUBLE_EQ(st.motionStart, game->gameTime);
}

// The chooser keeps the frame keys of a sheet between frames: a frame that
// arrives later, another motion and another look of the same position must
// each show in the next frame.
TEST_F(CombatantSpritesTest, KeptFrameKeysFollowArrivalsMotionsAndLooks) {
    json wolf = {{"type", 1}, {"id", 902}, {"name", "Lobo"}, {"hp", 50}, {"hpMax", 50}, {"resCode", "2001"}};
    startBattle({{"2", wolf}, {"12", fighter(1, 912, "aliado")}});
    auto key = [](const std::string& res, const char* motion, int k, const std::string& suffix = "") {
        return "/npc-motions/" + res + "/" + motion + "/0/" + std::to_string(k) + ".png?v=npc-hd-v42" + suffix;
    };
    // All frames of this test share one picture, so the checks compare which sprite is returned,
    // not its colours.
    const BoxImage look{50, 50, 10, 5, 40, 45, {200, 90, 30, 255}};
    const double s = animSpeedFactorOf(), f = battleSpeedFactorOf();
    // Hurt frames last longer than attack frames: 0.108 s against 0.042 s when both speed factors
    // are 1.
    const double attackT = std::max(0.042 / s, 0.028 / f), hurtT = std::max(0.108 / s, 0.06 / f);
    // A pointer and not a copy: the switch further down changes this combatant, and its new
    // resCode is read through here.
    const Combatant* c = &game->battle->combatants.at(2);

    // A frame put on disk after its first request failed comes with the retry.
    auto arrive = [&](const std::string& k) {
        // The file goes straight into the disk cache under the path the game would request, so the
        // next fetch can find it there.
        const std::vector<std::uint8_t> png = boxPng(look);
        DiskCache disk(cache.string() + "/assets/");
        ASSERT_TRUE(disk.write(imageRequestPath(k), png.data(), png.size()));
        // Waits for at most 2000 rounds, about 4 s of real time for the loading and 20 s of game
        // time for the delay before a retry. An ASSERT in this lambda leaves only the lambda, not
        // the test.
        for (int i = 0; i < 2000 && !imageReady(*game, k); ++i) {
            SDL_Delay(2);
            advance(0.01);
            game->assetStep();
            game->fetchImage(k, true);
        }
        ASSERT_TRUE(imageReady(*game, k)) << k;
    };
    // The attack from its start to the middle of frame `frame`.
    BattleActorState* st = nullptr;
    auto attackAt = [&](double frame) {
        // The motion is restarted for each check, because arrive() moves the game clock and may
        // carry it past the end of the attack.
        st = &game->setBattleMotion(2, 2, -1);
        advance(st->motionStart + frame * attackT - game->gameTime);
        return game->battleActorSprite(*c, *st, false);
    };

    // Attack frame 0 only: the wanted frame 5 falls back to it.
    deliver(key("2001", "attack", 0), look);
    // Asking at 5.5 means the middle of frame 5, which is not there yet.
    EXPECT_EQ(attackAt(5.5), readySprite(*game, key("2001", "attack", 0)));
    // Frame 3 arrives: the nearest earlier ready frame is now 3.
    arrive(key("2001", "attack", 3));
    EXPECT_EQ(attackAt(5.5), readySprite(*game, key("2001", "attack", 3)));
    // Frame 5 itself arrives.
    arrive(key("2001", "attack", 5));
    EXPECT_EQ(attackAt(5.5), readySprite(*game, key("2001", "attack", 5)));

    // Another motion of the same position takes its own sheet.
    arrive(key("2001", "hurt", 1));
    // Motion 3 uses the "hurt" sheet, and 1.5 frame times is the middle of frame 1, the only one
    // delivered.
    st = &game->setBattleMotion(2, 3, -1);
    advance(st->motionStart + 1.5 * hurtT - game->gameTime);
    EXPECT_EQ(game->battleActorSprite(*c, *st, false), readySprite(*game, key("2001", "hurt", 1)));

    // A switch in the round puts another monster at the same position; its
    // draw state, and with it the kept keys, stays.
    deliver(key("2002", "hurt", 1), look);
    // The switch event names the new look "2002" for position 2. Its hurt frame was delivered
    // beforehand, so only a stale key could keep the old sprite on show.
    game->handleEvent(NetEvent{
        "onBattlePlayList",
        json::array({json::array({json::array({{{"bid", 10110}, {"sid", 2}, {"tid", 2},
                                                  {"sSObj", {{"petSwitch", 1}, {"psPhase", "in"}, {"psInRes", "2002"}}}}}),
                                  json::array()})})});
    game->syncBattleBuffs();
    // Checked before the sprite is asked for: if the look had not changed, the comparisons below
    // would say nothing about the kept keys.
    ASSERT_EQ(c->resCode, "2002");
    st = &game->setBattleMotion(2, 3, -1);
    advance(st->motionStart + 1.5 * hurtT - game->gameTime);
    const Sprite* shown = game->battleActorSprite(*c, *st, false);
    EXPECT_EQ(shown, readySprite(*game, key("2002", "hurt", 1)));
    EXPECT_NE(shown, readySprite(*game, key("2001", "hurt", 1)));
}

TEST_F(CombatantSpritesTest, KnockedOutAllyLiesDownAtOnce) {
    json ally = fighter(1, 912, "aliado");
    ally["hp"] = 0;
    ally["resCode"] = "2001";
    json enemy = fighter(1, 902, "inimigo");
    enemy["hp"] = 0;
    enemy["resCode"] = "2001";
    startBattle({{"12", ally}, {"2", enemy}});
    BattleActorState& a = game->battleActorState(12);
    // Asking for the sprite is what forces the pose; the state is read only afterwards.
    game->battleActorSprite(game->battle->combatants.at(12), a, false);
    EXPECT_EQ(a.motion, 5);
    // The death motion is dated 10 s back, so it counts as long finished and the ally lies down
    // without falling first.
    EXPECT_DOUBLE_EQ(a.motionStart, game->gameTime - 10.0);
    BattleActorState& e = game->battleActorState(2);
    game->battleActorSprite(game->battle->combatants.at(2), e, false);
    EXPECT_EQ(e.motion, 0) << "an enemy is not forced into the death pose here";
}

// A class-3 player character with wings and a weapon, drawn in a 200 dp box.
class ArmedCombatantTest : public SpritesTest {
protected:
    static constexpr const char* kWing = "2070390000001";
    static constexpr const char* kWeapon = "2070100000001";
    // The box is 200 dp wide and the body frame 200 pixels, so a pixel of the frame is one dp and
    // coordinates in the picture can be added to kX and kY directly.
    static constexpr float kX = 300.0f, kY = 150.0f, kSize = 200.0f;
    // Three clearly different colours, so that a single screen point tells which layer is on top
    // there.
    const Rgba body{40, 160, 60, 255}, wing{210, 40, 200, 255}, weapon{240, 220, 30, 255};

    static std::string bodyFrame(int facing) { return "/t/body/idle/" + std::to_string(facing) + "/0.png"; }
    // The wing's full request address, used as its key. Its frame is 360 by 380 with the anchor at
    // 178, 275, the numbers that wingBox() calculates with.
    static std::string wingFrame(int facing) {
        return "/weapon-bundles/" + std::string(kWing) + "/idle/" + std::to_string(facing) +
               "/0.png?wingRenderer=legacy&av=25&pasteShiftX=80&pasteShiftY=124&frameWidth=360&frameHeight=380"
               "&midX=178&footY=275";
    }

    void SetUp() override {
        SpritesTest::SetUp();
        json idle = json::object();
        // All eight facings are in the catalog, but pictures are delivered below only for 1 and 5,
        // the two that the tests draw.
        for (int f = 0; f < 8; ++f) idle[std::to_string(f)] = json::array({bodyFrame(f)});
        json male = {{"geometry",
                      {{"frameWidth", 200}, {"frameHeight", 200}, {"midX", 100}, {"footY", 150}, {"realFootY", 164}}},
                     {"motions", {{"idle", {{"directions", idle}}}}}};
        game->handleEvent(NetEvent{"qz:catalog", json{{"classes", {{"3", {{"male", male}}}}}}});
        // The wing and weapon codes come with the map character. The fighter below has neither and
        // shares only the id 5001 with it.
        game->handleEvent(NetEvent{"onCreateChars", json::array({json::array({{{"id", 5001},
                                                                                {"name", "Vizinho"},
                                                                                {"classId", 3},
                                                                                {"gender", 0},
                                                                                {"x", 100},
                                                                                {"y", 100},
                                                                                {"weaponResCode", kWeapon},
                                                                                {"wingResCode", kWing}}})})});
        json p = fighter(2, 5001, "Vizinho");
        p["classId"] = 3;
        p["gender"] = 0;
        startBattle({{"11", p}, {"2", fighter(1, 902, "Lobo")}});
        for (int f : {1, 5}) {
            // The coloured boxes inside the frames: the body from 70, 50 to 130, 150 and the wings
            // 120 by 100 from 118, 155. findPoints() and wingBox() repeat these numbers, so they
            // have to change together.
            deliver(bodyFrame(f), {200, 200, 70, 50, 130, 150, body});
            deliver(wingFrame(f), {360, 380, 118, 155, 238, 255, wing});
        }
        // The weapon exists for facing 5 only; the test that turns to facing 1 relies on that
        // frame being absent. The anchor 100, 150 matches the catalog's geometry.
        deliver(weaponFrameUrl(kWeapon, "idle", 5, bodyFrame(5), 100, 150), {200, 200, 130, 80, 160, 140, weapon});
    }

    // The three passes of the battle screen for position 11 in the box.
    void drawCombatant() {
        const Combatant& c = game->battle->combatants.at(11);
        BattleActorState& st = game->battleActorState(11);
        drawOver([&] {
            // The sprite is chosen first because this call also settles the facing and frame path
            // in the state that the weapon passes receive. The weapon pass with false comes before
            // the body and the one with true after it, so the order of these lines is the order of
            // the layers.
            const Sprite* sprite = game->battleActorSprite(c, st, true);
            game->drawBattleWeapon(c, st, kX, kY, kSize, false);
            drawSprite(*game, sprite, kX * dp(), kY * dp(), kSize * dp(), kSize * dp(), false, 0xffffffffu);
            game->drawBattleWeapon(c, st, kX, kY, kSize, true);
        });
    }

    using Point = std::pair<float, float>;
    static bool inBox(float x, float y, float l, float t, float r, float b, float margin) {
        // A positive margin shrinks the box and a negative one widens it. With 1.5 the body's 370
        // to 430 becomes 371.5 to 428.5, and with -1.5 it becomes 368.5 to 431.5, so chosen points
        // stay off the blended edges.
        return x > l + margin && x < r - margin && y > t + margin && y < b - margin;
    }
    // Points (dp, on a 4 dp grid) inside both the body box and the wing box,
    // inside the body box only, and inside the wing box only.
    bool findPoints(float wl, float wt, Point& both, Point& bodyOnly, Point& wingOnly) const {
        bool haveBoth = false, haveBody = false, haveWing = false;
        for (float y = wt; y < wt + 100; y += 4)
            for (float x = wl; x < wl + 120; x += 4) {
                const bool inBody = inBox(x, y, kX + 70, kY + 50, kX + 130, kY + 150, 1.5f);
                const bool nearBody = inBox(x, y, kX + 70, kY + 50, kX + 130, kY + 150, -1.5f);
                const bool inWing = inBox(x, y, wl, wt, wl + 120, wt + 100, 1.5f);
                const bool nearWeapon = inBox(x, y, kX + 130, kY + 80, kX + 160, kY + 140, -1.5f);
                if (inWing && inBody && !haveBoth) both = {x, y}, haveBoth = true;
                // A wing-only point must also keep clear of the weapon, whose colour would
                // otherwise be read there.
                if (inWing && !nearBody && !nearWeapon && !haveWing) wingOnly = {x, y}, haveWing = true;
            }
        // The scan stays 2 dp inside the body box, which also keeps it off the weapon that begins
        // at the body's right edge.
        for (float y = kY + 52; y < kY + 148 && !haveBody; y += 4)
            for (float x = kX + 72; x < kX + 128 && !haveBody; x += 4)
                if (!inBox(x, y, wl, wt, wl + 120, wt + 100, -1.5f)) bodyOnly = {x, y}, haveBody = true;
        // False when one of the three areas has no grid point; the tests assert this before they
        // read any colour.
        return haveBoth && haveBody && haveWing;
    }

    // The wing box (dp) of a facing: the frame is pasted at the body's anchor.
    void wingBox(int facing, float& left, float& top) const {
        float ox = 0.0f, oy = 0.0f;
        wingPasteOffset(defaultBodyResCode(3, 0), static_cast<unsigned>(facing), false, ox, oy);
        // Lays the wing anchor on the body anchor, then adds the box's place in its frame. Before
        // the paste offset this gives 100 - 178 + 300 + 118 = 340 for the left and 150 - 275 + 150
        // + 155 = 180 for the top.
        left = (100.0f - 178.0f + ox) + kX + 118.0f;
        top = (150.0f - 275.0f + oy) + kY + 155.0f;
    }
};

TEST_F(ArmedCombatantTest, FacingForwardWingsInFrontWeaponBeside) {
    drawCombatant();
    // Read after the drawing, which is what fills in the facing, the frame path and the motion
    // name.
    const BattleActorState& st = game->battleActorState(11);
    EXPECT_EQ(st.facing, 5) << "the player's side faces 5 by default";
    EXPECT_EQ(st.framePath, bodyFrame(5));
    EXPECT_EQ(st.motionName, "idle");
    float wl = 0, wt = 0;
    wingBox(5, wl, wt);
    Point both{}, bodyOnly{}, wingOnly{};
    ASSERT_TRUE(findPoints(wl, wt, both, bodyOnly, wingOnly));
    EXPECT_TRUE(near(at(both.first, both.second), wing)) << "the wings are drawn over the body";
    EXPECT_TRUE(near(at(bodyOnly.first, bodyOnly.second), body)) << at(bodyOnly.first, bodyOnly.second);
    EXPECT_TRUE(near(at(wingOnly.first, wingOnly.second), wing)) << at(wingOnly.first, wingOnly.second);
    // The middle of the weapon box: 300 + 145 across and 150 + 110 down.
    EXPECT_TRUE(near(at(445, 260), weapon)) << at(445, 260);
}

TEST_F(ArmedCombatantTest, FacingAwayWingsBehindAndTheLastWeaponFrameStays) {
    drawCombatant();  // facing 5: the weapon frame of facing 5 is ready and remembered
    // Position, motion and facing: idle again, but turned to 1, where the body is drawn over the
    // wings.
    game->setBattleMotion(11, 0, 1);
    drawCombatant();
    const BattleActorState& st = game->battleActorState(11);
    EXPECT_EQ(st.facing, 1);
    EXPECT_EQ(st.framePath, bodyFrame(1));
    float wl = 0, wt = 0;
    wingBox(1, wl, wt);
    Point both{}, bodyOnly{}, wingOnly{};
    ASSERT_TRUE(findPoints(wl, wt, both, bodyOnly, wingOnly));
    // The same kind of point showed the wing colour at facing 5, so the order of the layers
    // depends on the facing.
    EXPECT_TRUE(near(at(both.first, both.second), body)) << "the body covers the wings";
    EXPECT_TRUE(near(at(wingOnly.first, wingOnly.second), wing)) << "the wings show beside the body";
    EXPECT_TRUE(near(at(445, 260), weapon)) << "the facing-1 weapon frame is loading: the last one stays";
}

TEST_F(ArmedCombatantTest, KnockedOutPlayerHasNoWingsNorWeapon) {
    game->applyCombatantState(11, json{{"rHp", 0}});
    drawCombatant();
    // Black is the bare background. The standing body ends at 430, so a weapon or a wing would be
    // what coloured this point.
    EXPECT_TRUE(near(at(445, 260), {0, 0, 0, 255})) << at(445, 260);
}

}  // namespace
}  // namespace qz::test
