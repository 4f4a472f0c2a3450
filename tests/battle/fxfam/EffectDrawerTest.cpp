// The battle effect drawer's frame loop: its frame time after a pause, the
// timed screenshots it requests one per frame, and effects whose caster has
// left the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

// Drives the battle drawer by hand: a test starts a battle, draws one frame, then alternates steps
// of the game clock with further frames and looks at what each frame left in the battle's state.
// Particles age by a capped frame time, while a strike's impact and end follow the clock itself,
// so one long step can carry an effect past its impact.
class EffectDrawerTest : public BattleTest {
protected:
    // The keys are battle positions: the tests cast from 10 at 0, and leave 7 empty for the
    // missing caster.
    static json fighters() {
        return {{"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                {"10", {{"type", 1}, {"name", "Aliado"}, {"hp", 500}, {"hpMax", 500}}}};
    }
    // A failed assertion here leaves just this helper; the calling test goes on.
    void drawFrame() {
        ASSERT_TRUE(renderer.beginFrame());
        game->drawBattle();
        renderer.endFrame();
    }
    // This is the live list, so a count to compare against must be saved before the next frame.
    std::vector<BattleParticle>& particles() { return game->battle->fxElements.battleParticles; }
};

TEST_F(EffectDrawerTest, AFrameAfterAPauseAgesTheListsByAtMostFiftyMilliseconds) {
    startBattle(fighters());
    drawFrame();
    const std::size_t before = particles().size();
    game->addBattleParticle(100, 100, 0, 0, 1.0f, 2.0f, 5, 0);
    ASSERT_EQ(particles().size(), before + 1);
    advance(0.3);
    drawFrame();
    ASSERT_EQ(particles().size(), before + 1);
    // The 0.3 s pause counts as 0.05 s, so a life of 1.0 falls to 0.95; the next 0.02 s is under
    // the cap and counts in full, giving 0.93.
    EXPECT_NEAR(particles().back().life, 0.95f, 1e-4);
    advance(0.02);
    drawFrame();
    EXPECT_NEAR(particles().back().life, 0.93f, 1e-4);
}

TEST_F(EffectDrawerTest, AnEffectWhoseCasterLeftDrawsNothingAndStillExpires) {
    startBattle(fighters());
    drawFrame();
    // Position 7 stands nowhere on this field.
    game->startSkillFx(0, 7, std::vector<int>{0}, false, 360.0);
    ASSERT_EQ(game->battle->skillFx.running.size(), 1u);
    // A copy, since later frames remove the running entry.
    const SkillFx fx = game->battle->skillFx.running.front();
    advance(fx.duration);  // past the strike's impact time
    drawFrame();
    ASSERT_EQ(game->battle->skillFx.running.size(), 1u);
    EXPECT_FALSE(game->battle->skillFx.running.front().impactDone) << "no impact without a caster";
    EXPECT_TRUE(particles().empty());
    advance(0.8);
    drawFrame();
    EXPECT_TRUE(game->battle->skillFx.running.empty());
}

TEST_F(EffectDrawerTest, TheStrikeLandsOnceAtItsImpactTime) {
    startBattle(fighters());
    drawFrame();
    game->startSkillFx(0, 10, std::vector<int>{0}, false, 360.0);
    const SkillFx fx = game->battle->skillFx.running.front();
    // The impact falls at 0.9 of the duration: the first frame is 0.03 s before it, the second
    // 0.02 s after.
    advance(0.9 * fx.duration - 0.03);
    drawFrame();
    EXPECT_FALSE(game->battle->skillFx.running.front().impactDone);
    EXPECT_TRUE(particles().empty());
    advance(0.05);
    drawFrame();
    EXPECT_TRUE(game->battle->skillFx.running.front().impactDone);
    const std::size_t burst = particles().size();
    EXPECT_GT(burst, 30u) << "the big fire impact";
    EXPECT_GT(game->battle->fxElements.battleShake, 0.0f);
    advance(0.02);
    drawFrame();
    // Not an equality, because particles may expire meanwhile; a second burst would raise the
    // count.
    EXPECT_LE(particles().size(), burst) << "the impact bursts only once";
}

TEST_F(EffectDrawerTest, ScreenshotsDueInOneFrameAreTakenOnePerFrame) {
    const std::filesystem::path dir = cache / "shots";
    std::filesystem::create_directories(dir);
    setEnv("QZ_WK_SHOT", (dir.string() + "/").c_str());
    startBattle(fighters());
    drawFrame();
    game->startSkillFx(0, 10, std::vector<int>{0}, false, 360.0);
    const auto& schedule = game->battle->skillFx.wkShots;
    ASSERT_GE(schedule.size(), 2u) << "this family takes three shots";
    // Drawing takes entries off the schedule, so the expected order is copied first.
    const std::vector<std::pair<double, std::string>> due(schedule.begin(), schedule.end());
    advance(due[1].first - game->gameTime + 0.001);  // the first two are due now
    ASSERT_TRUE(renderer.beginFrame());
    game->drawBattle();
    // Read before the frame ends, which is why drawFrame is not used here.
    EXPECT_EQ(renderer.pendingScreenshot(), due[0].second);
    renderer.endFrame();
    // The clock has not moved since the last frame: the second shot was already due and had
    // waited.
    ASSERT_TRUE(renderer.beginFrame());
    game->drawBattle();
    EXPECT_EQ(renderer.pendingScreenshot(), due[1].second);
    renderer.endFrame();
    EXPECT_EQ(schedule.size(), due.size() - 2);
}

}  // namespace
}  // namespace qz::test
