// Weather answers, the day clock and its blending, the rain and snow
// particle targets, the festive day clock, ambient kinds per map and the
// ambient particles each kind creates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/render/Renderer.h"
#include "battle/BattleFx.h"
#include "support/LogCapture.h"
#include "tests/world/env/EnvTestFixture.h"
#include "world/env/Environment.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

// Base for the tests of this file that need a game. Forced weather and phases come from
// environment variables, which belong to the whole process, so they are cleared before and after
// each test. Every change of a variable is followed by a reload of the hooks so that the new value
// takes effect.
class WeatherTest : public EnvTest {
protected:
    void SetUp() override {
        EnvTest::SetUp();
        for (const char* v : {"QZ_WEATHER", "QZ_MOOD_PHASE", "QZ_BATTLE_LOG"}) unsetenv(v);
        qz::reloadTestHooksForTest();
    }
    void TearDown() override {
        // A variable left set here would force its weather or phase on the next test, since setenv
        // outlives the game object.
        for (const char* v : {"QZ_WEATHER", "QZ_MOOD_PHASE"}) unsetenv(v);
        qz::reloadTestHooksForTest();
        EnvTest::TearDown();
    }
    // Frames of the map scene's weather: the request, then one tick.
    void weatherFrames(double seconds, bool battle = false) {
        // The tolerance absorbs the rounding of the summed steps: ten times 0.1 gives
        // 0.9999999999999999, so a plain comparison with 1.0 would run an eleventh frame.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) {
            game->update(0.1);
            requestWeather(*game);
            updateWeather(*game, 320, 240, battle);
        }
    }
    int countKind(int kind) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matches.
        for (const WeatherParticle& p : game->world->env.weatherParticles) n += p.kind == kind;
        return n;
    }
    // Goes through the game pointer on each call, so after makeGame() it reads the new game's
    // state. A reference kept across makeGame() would not.
    const EnvironmentState& env() const { return game->world->env; }
};

// The answers go one after another into the same game. The later, sparser ones therefore also
// prove that a missing field falls back to its default instead of keeping the value of the answer
// before.
TEST_F(WeatherTest, AnswersSetKindDayClockAndSchedule) {
    enterMap(2000, 480, 480);
    advance(1.0);
    struct Case {
        const char* result;
        int kind, mapId;
        double nextIn, phase, length;
    };
    // In these cases the change is due 2 s after the announced time, with a floor of 30: 5 gives
    // 30, 100 gives 102, and a missing field gives 602. A day length of 10 is raised to 60, a
    // missing one is 7200, and a missing phase is 0.25. Names are matched with their case, so
    // "Rain" counts as clear.
    const Case cases[] = {
        {R"({"weather":"rain","mapId":7,"nextChangeIn":5,"dayPhase":0.5,"dayLength":10})", kWeatherRain, 7, 30, 0.5, 60},
        {R"({"weather":"snow","mapId":2000,"nextChangeIn":100,"dayPhase":0.75,"dayLength":3600})", kWeatherSnow, 2000, 102, 0.75, 3600},
        {R"({"weather":"sun"})", kWeatherSun, 2000, 602, 0.25, 7200},
        {R"({"weather":"Rain"})", kWeatherClear, 2000, 602, 0.25, 7200},
        {R"({})", kWeatherClear, 2000, 602, 0.25, 7200},
    };
    for (const Case& c : cases) {
        rpcResult("getWeather", true, json::parse(c.result));
        EXPECT_TRUE(env().weatherKnown) << c.result;
        EXPECT_EQ(env().weatherKind, c.kind) << c.result;
        EXPECT_EQ(env().weatherMapId, c.mapId) << c.result;
        EXPECT_NEAR(env().weatherNextChange, game->gameTime + c.nextIn, 1e-9) << c.result;
        EXPECT_DOUBLE_EQ(env().dayPhase, c.phase) << c.result;
        EXPECT_DOUBLE_EQ(env().dayLength, c.length) << c.result;
        // The phase is stored with the moment it was valid, so both must be replaced together for
        // the day to run on correctly from there.
        EXPECT_DOUBLE_EQ(env().dayPhaseAt, game->gameTime) << c.result;
        // The festive day clock takes the same answer.
        EXPECT_TRUE(env().moodKnown) << c.result;
        EXPECT_DOUBLE_EQ(env().moodPhase, c.phase) << c.result;
        EXPECT_DOUBLE_EQ(env().moodDayLength, c.length) << c.result;
    }
}

TEST_F(WeatherTest, RefusedOrMalformedAnswersChangeNothing) {
    enterMap(2000, 480, 480);
    // The starting state differs both from the defaults (clear, 0.25) and from the rain in the
    // answers below, so a reset shows as well as an overwrite.
    rpcResult("getWeather", true, json::parse(R"({"weather":"snow","dayPhase":0.4})"));
    struct Case {
        const char* method;
        bool ok;
        const char* result;
        bool logged;
    };
    // A refused call is dropped without a log line, and so is the result of another method. A
    // successful getWeather whose result is not an object is logged, including an array that
    // merely wraps a good answer.
    const Case cases[] = {
        {"getWeather", false, R"({"weather":"rain"})", false},
        {"getWeather", true, R"("rain")", true},
        {"getWeather", true, R"([null, {"weather":"rain"}])", true},
        {"getWeather", true, R"(null)", true},
        {"getKoSkins", true, R"({"weather":"rain"})", false},
    };
    for (const Case& c : cases) {
        // One capture per case, so that a line logged for an earlier case cannot satisfy a later
        // one.
        LogCapture log;
        rpcResult(c.method, c.ok, json::parse(c.result));
        EXPECT_EQ(env().weatherKind, kWeatherSnow) << c.result;
        EXPECT_DOUBLE_EQ(env().dayPhase, 0.4) << c.result;
        EXPECT_DOUBLE_EQ(env().moodPhase, 0.4) << c.result;
        EXPECT_EQ(log.contains("[clima] resposta invalida de getWeather"), c.logged) << c.result;
    }
}

TEST_F(WeatherTest, NothingHappensBeforeAnAnswer) {
    enterMap(2000, 480, 480);
    weatherFrames(3.0);
    EXPECT_FALSE(env().weatherKnown);
    // Exact zeros are asked for, not near ones: without a known weather the blending must not even
    // start in the 30 frames.
    EXPECT_EQ(env().rainAmount, 0.0f);
    EXPECT_EQ(env().snowAmount, 0.0f);
    EXPECT_EQ(env().sunAmount, 0.0f);
    EXPECT_EQ(env().nightAmount, 0.0f);
    EXPECT_TRUE(env().weatherParticles.empty());
}

TEST_F(WeatherTest, ForcedWeatherBlendsAmountsAndFillsTargets) {
    // The hook's text is a weather and optionally a day phase after a comma. Without a phase the
    // expected night is 0. At phase 0.75 the sun gives way to the night, so "sun,0.75" expects a
    // sun amount of 0.
    struct Case {
        const char* forced;
        int mapId;
        float rain, snow, sun, night;
        int drops, flakesAtLeast;
    };
    // Map 2000 allows weather; map 521 (bubbles, kind 8) never has any.
    const Case cases[] = {
        {"rain", 2000, 1, 0, 0, 0, 170, 0},
        {"snow,0.75", 2000, 0, 1, 0, 1, 0, 100},
        {"sun", 2000, 0, 0, 1, 0, 0, 0},
        {"sun,0.75", 2000, 0, 0, 0, 1, 0, 0},
        {"rain", 521, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new game for each case, otherwise the amounts and particles of the previous weather
        // would still be fading while this one is measured.
        makeGame();
        setenv("QZ_WEATHER", c.forced, 1);
        qz::reloadTestHooksForTest();
        enterMap(c.mapId, 480, 480);
        // The amounts approach their targets gradually; 300 frames bring them within the 0.02
        // allowed below.
        weatherFrames(30.0);
        EXPECT_NEAR(env().rainAmount, c.rain, 0.02) << c.forced;
        EXPECT_NEAR(env().snowAmount, c.snow, 0.02) << c.forced;
        EXPECT_NEAR(env().sunAmount, c.sun, 0.02) << c.forced;
        EXPECT_NEAR(env().nightAmount, c.night, 0.02) << c.forced;
        EXPECT_LE(countKind(0), 170) << c.forced;
        // Drops that hit the ground are replaced on the next tick.
        EXPECT_GE(countKind(0), c.drops * 6 / 10) << c.forced;
        EXPECT_GE(countKind(2), c.flakesAtLeast) << c.forced;
        // With no drops expected the lower bound above is 0 and would accept up to 170 drops, so
        // the dry cases need a check of their own.
        if (c.drops == 0) {
            EXPECT_EQ(countKind(0), 0) << c.forced;
        }
        // The day stands still while forced.
        EXPECT_DOUBLE_EQ(env().dayLength, 1e9) << c.forced;
    }
}

// In battle the snow amount still rises while no flake is made. The second half changes rain to
// clear within one game, to see the drops already there disappear.
TEST_F(WeatherTest, BattleMakesNoFlakesAndRainEndsCleanly) {
    setenv("QZ_WEATHER", "snow", 1);
    qz::reloadTestHooksForTest();
    enterMap(2000, 480, 480);
    weatherFrames(20.0, true);
    EXPECT_GT(env().snowAmount, 0.9f);
    EXPECT_EQ(countKind(2), 0);

    makeGame();
    setenv("QZ_WEATHER", "rain", 1);
    qz::reloadTestHooksForTest();
    enterMap(2000, 480, 480);
    weatherFrames(20.0);
    // Without this check the zero at the end could also mean that it never rained.
    ASSERT_GT(countKind(0), 100);
    setenv("QZ_WEATHER", "clear", 1);
    qz::reloadTestHooksForTest();
    weatherFrames(20.0);
    EXPECT_LT(env().rainAmount, 0.02f);
    EXPECT_EQ(countKind(0), 0);
}

TEST_F(WeatherTest, FestiveDayClockNightFactor) {
    makeGame();
    // The in-between values fit a smoothstep from 19 h to 21 h. For example 0.6041666667 x 24 + 6
    // is 20.5 h, three quarters of the way, and 0.75 x 0.75 x (3 - 1.5) = 0.84375.
    struct Case {
        const char* phase;
        float night;
    };
    // Hour = phase x 24 + 6: 0.25 noon, 0.75 midnight, 20 h and 4 h halfway.
    const Case cases[] = {{"0.25", 0.0f}, {"0.75", 1.0f}, {"0.583333333", 0.5f}, {"0.916666667", 0.5f},
                          {"0.8", 1.0f},  {"0.5", 0.0f},  {"0.6041666667", 0.84375f}};
    for (const Case& c : cases) {
        setenv("QZ_MOOD_PHASE", c.phase, 1);
        qz::reloadTestHooksForTest();
        // No frame runs between the cases: the factor follows the phase at once, unlike the
        // blended amounts of the weather.
        EXPECT_NEAR(moodNight(*game), c.night, 1e-3) << c.phase;
        EXPECT_TRUE(env().moodKnown);
    }
    // The phase is already known to the old game, so clearing the variable is not enough; only a
    // new game starts without one.
    unsetenv("QZ_MOOD_PHASE");
    qz::reloadTestHooksForTest();
    makeGame();
    EXPECT_EQ(moodNight(*game), 0.0f);  // no phase known, no service
}

TEST_F(WeatherTest, NightTintFollowsWeatherOrFestiveObjects) {
    // A festive map (the tree's star) without weather tints by its lamps.
    setenv("QZ_MOOD_PHASE", "0.75", 1);
    qz::reloadTestHooksForTest();
    enterMap(2000, 480, 480, json::array({json{{"url", "/obj/arvore.png"}, {"x", 10}, {"y", 10},
                                                 {"fx", {{"type", "natal-star"}, {"x", 40}, {"y", 20}, {"glow", 30}}}}}));
    ASSERT_TRUE(game->world->sceneObjects.at(0).starFx);
    // With 5 % of the gap closed per frame, 120 frames leave 0.95 to the power of 120, about
    // 0.002, which is enough for the 0.99 asked for below.
    for (int i = 0; i < 120; ++i) {
        game->update(0.05);
        ASSERT_TRUE(renderer.beginFrame());
        drawStreetLamps(*game, 0, 0, 1, true);
        renderer.endFrame();
    }
    std::uint32_t colour = 0;
    const float festive = nightTint(*game, colour);
    EXPECT_GT(env().lampFade, 0.99f);
    EXPECT_NEAR(festive, env().lampFade * 0.36078432f, 1e-6);
    EXPECT_LE(festive, 0.3608f);
    EXPECT_EQ(colour, 0xff160604u);
    // With the weather in force the tint is its night, blue, up to 0.56.
    setenv("QZ_WEATHER", "clear,0.75", 1);
    qz::reloadTestHooksForTest();
    // The star and the festive midnight are still in place, so this also shows that a weather in
    // force takes precedence over the lamps.
    weatherFrames(10.0);
    colour = 0;
    EXPECT_GT(env().nightAmount, 0.99f);
    EXPECT_NEAR(nightTint(*game, colour), env().nightAmount * 0.56f, 1e-6);
    EXPECT_EQ(colour, 0xff220a06u);
    // At noon the festive lamps fade out by 5 % of the gap per frame.
    unsetenv("QZ_WEATHER");
    qz::reloadTestHooksForTest();
    // A new game drops the lamp fade and the weather reached above, so the fade must still be
    // exactly 0 after one frame at noon.
    makeGame();
    setenv("QZ_MOOD_PHASE", "0.25", 1);
    qz::reloadTestHooksForTest();
    enterMap(2000, 480, 480, json::array({json{{"url", "/obj/arvore.png"}, {"fx", {{"type", "natal-star"}}}}}));
    ASSERT_TRUE(renderer.beginFrame());
    drawStreetLamps(*game, 0, 0, 1, true);
    renderer.endFrame();
    EXPECT_EQ(env().lampFade, 0.0f);
}

TEST(AmbientKindTest, MapsToKinds) {
    struct Case {
        int mapId, kind;
    };
    // Kinds go by single ids, not ranges: 12, 13, 14 and 15 give 0, 1, 3 and 0. They are not the
    // particle kinds of the next tests either: map 34 has kind 4 here, but its petals are
    // particles of kind 1.
    const Case cases[] = {{301, 0}, {521, 8}, {524, 8}, {531, 8}, {34, 4}, {13, 1}, {23, 2}, {14, 3}, {61, 6},
                          {1, 7},   {2, 0},   {12, 0},  {15, 0},  {540, 0}, {150003, 0}, {150007, 5}, {999, 5}, {0, 5},
                          {527, 5}, {542, 0}, {150001, 0}, {150006, 0}, {150000, 5}};
    for (const Case& c : cases) EXPECT_EQ(mapAmbientKind(c.mapId), c.kind) << c.mapId;
}

class AmbientParticlesTest : public WeatherTest {
protected:
    // The checks count the particles the frames leave. The game never
    // leaves its start screen here, and the fixture's hook would draw that
    // screen's documents over every frame, a third of what a frame cost:
    // these frames are drawn without them.
    void SetUp() override {
        // The base must run first, because it puts the hook in place that the next line takes off.
        WeatherTest::SetUp();
        renderer.setRenderHook(nullptr);
    }
    void tick(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) {
            game->update(0.1);
            // A failed ASSERT leaves only this helper, not the test that called it; the test goes
            // on with fewer frames.
            ASSERT_TRUE(renderer.beginFrame());
            game->drawWorld();
            // The ambient particles are drawn after the world and in screen view, so the view has
            // to be set back first.
            renderer.setScreenView();
            requestWeather(*game);
            drawAmbientParticles(*game);
            renderer.endFrame();
        }
    }
    int ambient(int kind) const {
        int n = 0;
        for (const AmbientParticle& p : game->world->env.ambientParticles) n += p.kind == kind;
        return n;
    }
};

TEST_F(AmbientParticlesTest, MainKindPerMapAndRainStopsTheCalmOnes) {
    struct Case {
        const char* weather;
        int mapId, kind, count;
    };
    const Case cases[] = {
        {"clear", 5, 0, 10},    // plain map: leaves
        {"clear", 301, 0, 22},  // the garden map: more leaves
        {"clear", 23, 2, 18},   // embers
        {"clear", 34, 1, 14},   // petals
        {"rain", 5, 0, 0},      // no leaves in the rain
        {"rain", 999, 4, 14},   // dust motes of a map without weather go on
    };
    for (const Case& c : cases) {
        makeGame();
        setenv("QZ_WEATHER", c.weather, 1);
        qz::reloadTestHooksForTest();
        enterMap(c.mapId, 2000, 1500);
        // The comparison needs the std::string, since two const char pointers would compare
        // addresses. Rain gets 300 frames so that leaves can land and vanish; the clear cases must
        // have their full number after three.
        tick(std::string(c.weather) == "rain" ? 30.0 : 0.3);  // fallen leaves lie a second, then go
        if (c.count == 0) {
            EXPECT_EQ(ambient(c.kind), 0) << c.mapId << " " << c.weather;
        } else {
            EXPECT_GE(ambient(c.kind), c.count) << c.mapId << " " << c.weather;
        }
        // Up to two particles more than the listed number are accepted, so 10 leaves may be 12.
        // Where none are expected, the exact check above is the stricter one.
        EXPECT_LE(ambient(c.kind), c.count + 2) << c.mapId << " " << c.weather;
        if (std::string(c.weather) == "rain") {
            EXPECT_EQ(ambient(21), 0) << "no clouds in the rain";
        }
    }
}

}  // namespace
}  // namespace qz::test
