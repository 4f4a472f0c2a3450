// The scripted interface sequence of automated runs: QZ_SYSPANEL opens a
// panel once the map has settled (shown, its art and the open panels'
// replies in, for a short margin), QZ_SYSPANEL_DO then gives every open
// panel one step every 1.5 s, starting 3 s later; a pointer step may hold
// several presses, "|" between them. The hook fires once per
// process, so this file holds the only test that sets it.
#include "HubFixture.h"
#include "harness/Harness.h"
#include "panels/SystemsCatalogue.h"
#include "panels/SystemsWindow.h"
#include "util/TestHooks.h"

#include <cstdlib>

using qz::test::panelLog;
using Log = std::vector<std::string>;

namespace {

class HubScriptTest : public qz::test::HubFixture {};

TEST_F(HubScriptTest, StepsReachEveryOpenPanel) {
    static bool ran = false;
    if (ran) GTEST_SKIP() << "the hook fires once per process";
    ran = true;
    registerPanel("test-script");
    registerPanel("test-script-b");
    ::setenv("QZ_SYSPANEL", "test-script", 1);
    qz::reloadTestHooksForTest();
    ::setenv("QZ_SYSPANEL_DO", "close;ptr:0,10,20|1,30,40;ptr:x;buy:9:extra;wait:test-script-c;go", 1);
    qz::reloadTestHooksForTest();
    qz::resetSystemsScriptState();
    game_->screenState = qz::kScreenMap;
    game_->gameTime = 100.0 - qz::kScriptSettleSeconds;
    game_->syncSysPanels();
    EXPECT_FALSE(panel("test-script") && panel("test-script")->open) << "the map has only just settled";
    game_->gameTime = 100.0;
    game_->syncSysPanels();
    ::unsetenv("QZ_SYSPANEL");
    qz::reloadTestHooksForTest();
    ::unsetenv("QZ_SYSPANEL_DO");
    qz::reloadTestHooksForTest();
    ASSERT_TRUE(panel("test-script") && panel("test-script")->open);
    ASSERT_TRUE(game_->preloadSysPanel("test-script-b"));
    panel("test-script-b")->open = true;  // a second open panel gets the steps too
    auto steps = [&] {
        Log out;
        for (const std::string& l : panelLog())
            if (l.find(":render:") == std::string::npos) out.push_back(l);
        return out;
    };
    panelLog().clear();
    game_->gameTime = 102.9;
    game_->syncSysPanels();
    EXPECT_TRUE(steps().empty()) << "nothing before 3 s";
    game_->gameTime = 103.0;
    game_->syncSysPanels();
    EXPECT_EQ(steps(), (Log{"test-script:action:close::dirty", "test-script-b:action:close::dirty"}));
    panelLog().clear();
    game_->gameTime = 104.0;
    game_->syncSysPanels();
    EXPECT_TRUE(steps().empty()) << "steps are 1.5 s apart";
    game_->gameTime = 104.5;
    game_->syncSysPanels();
    EXPECT_EQ(steps(), (Log{"test-script:pointer:0:10:20", "test-script-b:pointer:0:10:20", "test-script:pointer:1:30:40",
                            "test-script-b:pointer:1:30:40"}))
        << "the presses of one step in turn";
    panelLog().clear();
    game_->gameTime = 106.0;
    game_->syncSysPanels();  // "ptr:x" does nothing
    game_->gameTime = 107.5;
    game_->syncSysPanels();
    EXPECT_EQ(steps(), (Log{"test-script:action:buy:9:extra:dirty", "test-script-b:action:buy:9:extra:dirty"}));

    // "wait:KEY" holds the script, past its time, until that panel is open
    // and has the replies to its calls; it reaches no panel itself.
    registerPanel("test-script-c");
    panelLog().clear();
    game_->gameTime = 112.0;
    game_->syncSysPanels();
    EXPECT_TRUE(steps().empty()) << "the panel waited for is not there";
    game_->openSysPanel("test-script-c");
    ASSERT_TRUE(isOpen("test-script-c"));
    panel("test-script-c")->sendRpc("getState", nlohmann::json::array());
    panelLog().clear();
    game_->gameTime = 114.0;
    game_->syncSysPanels();
    EXPECT_TRUE(steps().empty()) << "its call has no reply yet";
    game_->sysPanelsRpcResult("getState", true, nlohmann::json::object());
    panelLog().clear();
    game_->gameTime = 114.1;
    game_->syncSysPanels();
    EXPECT_TRUE(steps().empty()) << "the wait ends without reaching a panel";
    game_->gameTime = 115.5;
    game_->syncSysPanels();
    EXPECT_TRUE(steps().empty()) << "the next step keeps its 1.5 s after the wait ended";
    game_->gameTime = 115.7;
    game_->syncSysPanels();
    EXPECT_EQ(steps(), (Log{"test-script-c:action:go::dirty"})) << "opening it closed the others";
}

}  // namespace

namespace {

int takeMouseEvents(std::vector<SDL_Event>& out) {
    SDL_Event e;
    int n = 0;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) == 1) {
        out.push_back(e);
        ++n;
    }
    return n;
}

TEST_F(HubScriptTest, WindowDragSegmentsArePushedOncePerSecond) {
    static bool ran = false;
    if (ran) GTEST_SKIP() << "the hook reads its list once per process";
    ran = true;
    ::setenv("QZ_WINDRAG", "10,20,90,20;bad;5,5,5,5", 1);
    qz::reloadTestHooksForTest();
    game_->screenState = qz::kScreenMap;
    game_->gameTime = 300.0;
    std::vector<SDL_Event> events;
    takeMouseEvents(events);
    events.clear();
    game_->syncSysPanels();
    ::unsetenv("QZ_WINDRAG");
    qz::reloadTestHooksForTest();
    EXPECT_EQ(takeMouseEvents(events), 0);
    game_->gameTime = 301.0;
    game_->syncSysPanels();
    ASSERT_EQ(takeMouseEvents(events), 11);  // move, press, eight moves, release
    EXPECT_EQ(events[0].type, SDL_MOUSEMOTION);
    EXPECT_EQ(events[1].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(events[10].type, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(events[9].motion.x, events[10].button.x);
    events.clear();
    game_->gameTime = 301.5;
    game_->syncSysPanels();
    EXPECT_EQ(takeMouseEvents(events), 0) << "one segment per second";
    game_->gameTime = 302.0;
    game_->syncSysPanels();
    EXPECT_EQ(takeMouseEvents(events), 0) << "a malformed segment pushes nothing";
    game_->gameTime = 303.0;
    game_->syncSysPanels();
    EXPECT_EQ(takeMouseEvents(events), 3) << "same start and end: move, press and release only";
}

}  // namespace
