// Messages a panel shows to the player.
#include "HubFixture.h"
#include "hud/HudState.h"
#include "util/TestHooks.h"

#include <cstdlib>

namespace {

class PanelSayTest : public qz::test::HubFixture {};

TEST_F(PanelSayTest, ShowsAToastAndLogsOnlyWhenAsked) {
    registerPanel("test-say");
    // Preloading creates the entry read below; at() would throw without it.
    ASSERT_TRUE(game_->preloadSysPanel("test-say"));
    qz::SysPanel* panel = game_->sysPanels.at("test-say").get();
    game_->gameTime = 10.0;

    ::unsetenv("QZ_SAY_LOG");
    // Changing the environment alone is not relied on: the hooks are reloaded after each change.
    qz::reloadTestHooksForTest();
    testing::internal::CaptureStderr();
    panel->say("<b>Resgatado</b> com sucesso");
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("[say]"), std::string::npos);
    EXPECT_EQ(game_->hud->toastText, "Resgatado com sucesso");
    // A toast stays for 2.5 seconds of game time: 10.0 + 2.5.
    EXPECT_DOUBLE_EQ(game_->hud->toastUntil, 12.5);

    ::setenv("QZ_SAY_LOG", "1", 1);
    qz::reloadTestHooksForTest();
    testing::internal::CaptureStderr();
    panel->say("<b>Oi</b>");
    const std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("QZ_SAY_LOG");
    qz::reloadTestHooksForTest();
    // The log keeps the tags of the raw message, while the toast shows it without them.
    EXPECT_NE(err.find("[say] <b>Oi</b>\n"), std::string::npos) << err;
    EXPECT_EQ(game_->hud->toastText, "Oi");
}

}  // namespace
