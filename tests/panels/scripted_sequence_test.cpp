// The scripted interface sequence (QZ_OPEN_SEQ) and the automatic open of
// the systems window (QZ_SYS_OPEN): timing, step parsing and dispatch.
#include "panels/SystemsWindow.h"
#include "HubFixture.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "panels/SystemsState.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "../game/GameFixture.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "support/ClientProcess.h"
#include "harness/Harness.h"
#include "panels/SystemsCatalogue.h"
#include "util/TestHooks.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace {

using qz::test::LogCapture;
using qz::test::panelLog;
using Log = std::vector<std::string>;

class ScriptedSequenceTest : public qz::test::HubFixture {
protected:
    void SetUp() override {
        for (const char* v : kVariables) unsetenv(v);
        qz::reloadTestHooksForTest();
        HubFixture::SetUp();
        qz::resetSystemsScriptState();
        write("systems.rml", qz::test::readFile(qz::test::sourceDir() + "/ui/systems.rml"));
        game_->screenState = qz::kScreenMap;
    }
    void TearDown() override {
        for (const char* v : kVariables) unsetenv(v);
        qz::reloadTestHooksForTest();
        qz::resetSystemsScriptState();
        HubFixture::TearDown();
    }

    // Runs the per-frame view at game time t, then lays the documents out
    // as the frame does after the game's update.
    void frameAt(double t) {
        game_->gameTime = t;
        syncSystemsMenu(*game_);
        ui_->update();
    }
    // A frame with the panels' own views between the script and the layout,
    // in the program's order: what a reply brought reaches the markup there.
    void framePanelsAt(double t) {
        game_->gameTime = t;
        syncSystemsMenu(*game_);
        game_->syncSysPanels();
        ui_->update();
    }
    // Runs the view the settling margin before t: from t on the map has been
    // ready long enough for the first step.
    void readyBefore(double t) { frameAt(t - qz::kScriptSettleSeconds); }
    // Runs the view at game time t and draws the frame, which takes the
    // picture asked for in it.
    void drawnFrameAt(double t) {
        frameAt(t);
        ASSERT_TRUE(renderer_->beginFrame());
        renderer_->endFrame();
    }

    // When each step of a script "s0,s1,..." ran and when its picture was
    // taken, in game time, over frames `frame` game seconds apart from
    // `start` (the first step is due then) until `end`; -1 for what did not
    // come. `beforeFrame` runs ahead of each frame's view.
    struct Timeline {
        std::vector<double> ran, shot;
    };
    Timeline runTimeline(int steps, double start, double frame, double end,
                         const std::function<void(double)>& beforeFrame = {}) {
        const std::filesystem::path shots = dir_ / "shots";
        std::filesystem::remove_all(shots);
        std::filesystem::create_directories(shots);
        std::string seq;
        for (int k = 0; k < steps; ++k) seq += (k ? ",s" : "s") + std::to_string(k);
        setenv("QZ_OPEN_SEQ", seq.c_str(), 1);
        setenv("QZ_SEQ_SHOT", shots.string().c_str(), 1);
        qz::reloadTestHooksForTest();
        LogCapture log;
        Timeline out{std::vector<double>(steps, -1.0), std::vector<double>(steps, -1.0)};
        readyBefore(start);
        for (double t = start; t < end + frame / 2; t += frame) {
            if (beforeFrame) beforeFrame(t);
            drawnFrameAt(t);
            for (int k = 0; k < steps; ++k) {
                if (out.ran[k] < 0.0 && log.hasLine("OPEN s" + std::to_string(k))) out.ran[k] = t;
                if (out.shot[k] < 0.0 && std::filesystem::exists(shots / ("passo" + std::to_string(k) + ".bmp")))
                    out.shot[k] = t;
            }
        }
        return out;
    }

    static constexpr const char* kVariables[] = {"QZ_OPEN_SEQ", "QZ_SEQ_SHOT", "QZ_SYS_OPEN", "QZ_SYS_SCROLL"};
};

TEST_F(ScriptedSequenceTest, TheFirstStepWaitsForTheMapToSettleThenOneEveryTwoAndAHalfSeconds) {
    setenv("QZ_OPEN_SEQ", "bag,,mail", 1);
    qz::reloadTestHooksForTest();
    registerPanel("mail");
    LogCapture log;
    frameAt(2.0);  // the map is ready from here on
    frameAt(2.0 + qz::kScriptSettleSeconds - 0.1);
    EXPECT_FALSE(log.contains("OPEN bag")) << "the map has not been ready for the margin yet";
    frameAt(2.0 + qz::kScriptSettleSeconds);
    EXPECT_TRUE(log.contains("OPEN bag"));
    EXPECT_FALSE(log.contains("OPEN mail"));
    frameAt(2.0 + qz::kScriptSettleSeconds + 2.4);
    EXPECT_FALSE(isOpen("mail"));
    frameAt(2.0 + qz::kScriptSettleSeconds + 2.5);
    EXPECT_TRUE(log.contains("OPEN mail"));
    EXPECT_TRUE(isOpen("mail"));
    // Nothing repeats and the empty step was dropped.
    panelLog().clear();
    for (double t = 10.0; t < 30.0; t += 1.0) frameAt(t);
    EXPECT_TRUE(panelLog().empty());
}

TEST_F(ScriptedSequenceTest, TheFirstStepWaitsForTheOpenPanelsReplies) {
    setenv("QZ_OPEN_SEQ", "bag", 1);
    qz::reloadTestHooksForTest();
    registerPanel("mail");
    LogCapture log;
    ASSERT_TRUE(game_->openSysPanel("mail"));
    panel("mail")->sendRpc("getMailList", nlohmann::json::array());
    for (double t = 2.0; t < 12.0; t += 0.5) frameAt(t);
    EXPECT_FALSE(log.contains("OPEN bag")) << "the open panel still waits for its reply";
    game_->sysPanelsRpcResult("getMailList", true, nlohmann::json::object());
    frameAt(12.0);
    frameAt(12.0 + qz::kScriptSettleSeconds - 0.1);
    EXPECT_FALSE(log.contains("OPEN bag")) << "the margin counts from the reply";
    frameAt(12.0 + qz::kScriptSettleSeconds);
    EXPECT_TRUE(log.contains("OPEN bag"));
}

TEST_F(ScriptedSequenceTest, AReplyThatNeverComesHoldsTheFirstStepOnlyForHalfAMinute) {
    setenv("QZ_OPEN_SEQ", "bag", 1);
    qz::reloadTestHooksForTest();
    registerPanel("mail");
    LogCapture log;
    ASSERT_TRUE(game_->openSysPanel("mail"));
    panel("mail")->sendRpc("getMailList", nlohmann::json::array());
    for (double t = 2.0; t <= 30.0; t += 0.5) frameAt(t);
    EXPECT_FALSE(log.contains("OPEN bag"));
    for (double t = 30.5; t <= 30.0 + qz::kScriptSettleSeconds + 0.5; t += 0.5) frameAt(t);
    EXPECT_TRUE(log.contains("OPEN bag"));
}

TEST_F(ScriptedSequenceTest, LeavingTheMapPausesTheSequence) {
    setenv("QZ_OPEN_SEQ", "mail", 1);
    qz::reloadTestHooksForTest();
    registerPanel("mail");
    game_->screenState = qz::kScreenCharacters;
    frameAt(20.0);
    EXPECT_FALSE(isOpen("mail"));
    game_->screenState = qz::kScreenMap;
    frameAt(20.1);
    EXPECT_FALSE(isOpen("mail")) << "the map has only just come back";
    frameAt(20.1 + qz::kScriptSettleSeconds);
    EXPECT_TRUE(isOpen("mail"));
}

TEST_F(ScriptedSequenceTest, TheFirstStepWaitsUntilTheLoadingScreenHasGone) {
    setenv("QZ_OPEN_SEQ", "mail", 1);
    qz::reloadTestHooksForTest();
    registerPanel("mail");
    write("loading.rml", qz::test::readFile(qz::test::sourceDir() + "/ui/loading.rml"));
    game_->gameTime = 10.0;
    qz::showLoadingScreen(*game_);
    ASSERT_TRUE(game_->world->panels.loading.active);
    frameAt(20.0);
    EXPECT_FALSE(isOpen("mail")) << "no step while the loading screen covers the map";
    // Nothing arrives: the load gives up at its limit and fades out.
    for (double t = 20.0; t < 60.0 && game_->world->panels.loading.active; t += 0.1) {
        game_->gameTime = t;
        qz::syncLoadingScreen(*game_);
    }
    ASSERT_FALSE(game_->world->panels.loading.active);
    const double gone = game_->gameTime + 0.1;
    frameAt(gone);
    EXPECT_FALSE(isOpen("mail")) << "the map has only just shown";
    frameAt(gone + qz::kScriptSettleSeconds);
    EXPECT_TRUE(isOpen("mail"));
}

TEST_F(ScriptedSequenceTest, SplittingKeepsSpacesAndDropsEmptySteps) {
    setenv("QZ_OPEN_SEQ", ",, mail ,mail,", 1);
    qz::reloadTestHooksForTest();
    registerPanel("mail");
    LogCapture log;
    readyBefore(13.0);
    frameAt(13.0);
    EXPECT_TRUE(log.contains("OPEN  mail "));
    EXPECT_FALSE(isOpen("mail"));  // " mail " is not the key "mail"
    frameAt(15.5);
    EXPECT_TRUE(isOpen("mail"));
}

TEST_F(ScriptedSequenceTest, StepsDispatchToTheirTargets) {
    struct Case {
        const char* step;
        std::function<void(qz::Game&)> check;
    };
    registerPanel("test-claim");
    const std::vector<Case> cases = {
        {"sysact:fav:mail",
         [](qz::Game& g) { EXPECT_EQ(g.systemsState->systemFavourites, std::vector<std::string>{"mail"}); }},
        {"sysq:balo",
         [](qz::Game& g) {
             EXPECT_EQ(g.systemsState->systemsSearch, "balo");
             EXPECT_TRUE(g.systemsState->systemsDirty);
         }},
        {"systems", [](qz::Game& g) { EXPECT_TRUE(g.systemsState->systemsOpen); }},
        {"sysact:close", [](qz::Game& g) { EXPECT_FALSE(g.systemsState->systemsOpen); }},
    };
    for (const Case& c : cases) {
        qz::resetSystemsScriptState();
        setenv("QZ_OPEN_SEQ", c.step, 1);
        qz::reloadTestHooksForTest();
        const double due = 13.0 + game_->gameTime;
        readyBefore(due);
        frameAt(due);
        c.check(*game_);
    }
}

TEST_F(ScriptedSequenceTest, PanelActionStepsReachOnlyCreatedPanels) {
    registerPanel("clan");
    setenv("QZ_OPEN_SEQ", "pact:clan:buy:7,pact:clan,pact:nunca:buy", 1);
    qz::reloadTestHooksForTest();
    LogCapture log;
    readyBefore(13.0);
    frameAt(13.0);
    ASSERT_TRUE(log.contains("OPEN pact:clan:buy:7"));
    EXPECT_TRUE(panelLog().empty());  // never opened or preloaded: nothing
    ASSERT_TRUE(game_->preloadSysPanel("clan"));
    panel("clan")->dirty = false;
    panelLog().clear();
    qz::resetSystemsScriptState();
    readyBefore(13.1);
    frameAt(13.1);
    frameAt(15.7);  // "pact:clan" has no ':' after the key
    frameAt(18.3);
    EXPECT_EQ(panelLog(), Log{"clan:action:buy:7:clean"});
}

TEST_F(ScriptedSequenceTest, ModalStepsNeedTheModalDocument) {
    registerPanel("mdump");
    LogCapture log;
    setenv("QZ_OPEN_SEQ", "mdump,mclass:big,mset:m-in=5,mact:ok:2", 1);
    qz::reloadTestHooksForTest();
    readyBefore(13.0);
    for (double t = 13.0; t < 23.0; t += 2.5) frameAt(t);
    EXPECT_TRUE(isOpen("mdump"));  // without a modal document "mdump" is a panel key
    EXPECT_FALSE(log.contains("MDUMP"));

    write("modal.rml",
          "<rml><body><div id=\"box\"><div id=\"head\">t</div><div id=\"msg\">m</div>"
          "<div id=\"foot\"></div><input id=\"m-in\" type=\"text\"/></div>"
          "</body></rml>");
    std::vector<std::string> acts;
    game_->modalShow("t", "m", "", "<button>ok</button><button>nao</button>",
                     [&](const std::string& a, const std::string& i) { acts.push_back(a + "|" + i); }, 300.0f, 11.0f,
                     false, "close");
    ASSERT_TRUE(game_->isModalOpen());
    qz::resetSystemsScriptState();
    readyBefore(30.0);
    for (double t = 30.0; t < 40.0; t += 2.5) frameAt(t);
    EXPECT_TRUE(log.contains("MDUMP box vis="));
    EXPECT_TRUE(log.contains("MDUMP foot[1] <button>"));
    EXPECT_TRUE(game_->characterState->modalDoc->GetElementById("box")->IsClassSet("big"));
    EXPECT_EQ(qz::getValueById(game_->characterState->modalDoc, "m-in"), "5");
    EXPECT_EQ(acts, std::vector<std::string>{"ok|2"});
    game_->modalClose();
}

TEST_F(ScriptedSequenceTest, AWaitStepHoldsTheLaterStepsUntilItsButtonShows) {
    write("modal.rml",
          "<rml><body><div id=\"box\"><div id=\"head\">t</div><div id=\"msg\">m</div>"
          "<div id=\"foot\"></div></div></body></rml>");
    registerPanel("mail");
    LogCapture log;
    setenv("QZ_OPEN_SEQ", "wait:modal:sim,mail", 1);
    qz::reloadTestHooksForTest();
    readyBefore(13.0);
    for (double t = 13.0; t < 30.0; t += 2.5) frameAt(t);
    EXPECT_FALSE(isOpen("mail")) << "no dialog yet";
    game_->modalShow("t", "m", "", "<button data-act=\"nao\">não</button>", [](const std::string&, const std::string&) {},
                     300.0f, 11.0f, false, "close");
    ASSERT_TRUE(game_->isModalOpen());
    frameAt(31.0);
    EXPECT_FALSE(isOpen("mail")) << "a dialog without the button";
    EXPECT_EQ(log.count("OPEN wait:modal:sim: esperando"), 1);
    game_->modalClose();
    game_->modalShow("t", "m", "", "<button data-act=\"sim\">sim</button>", [](const std::string&, const std::string&) {},
                     300.0f, 11.0f, false, "close");
    frameAt(32.0);
    EXPECT_FALSE(log.hasLine("OPEN wait:modal:sim")) << "not before a layout has placed the button";
    frameAt(32.05);
    EXPECT_TRUE(log.hasLine("OPEN wait:modal:sim"));
    EXPECT_FALSE(isOpen("mail")) << "the next step keeps its interval after the wait";
    frameAt(34.4);
    EXPECT_FALSE(isOpen("mail")) << "the interval counts from the end of the wait, not from when it came due";
    frameAt(34.6);
    EXPECT_TRUE(isOpen("mail"));
    EXPECT_FALSE(isOpen("wait:modal:sim")) << "a wait step is no panel key";
    game_->modalClose();
}

TEST_F(ScriptedSequenceTest, AWaitOnAPanelKeyHoldsUntilThePanelIsOpenWithItsReplies) {
    // testpanel.rml has a visible button data-act="buy" data-id="9".
    struct Case {
        const char* wait;
        bool open;        // the panel is open
        bool answered;    // its call has its reply
        bool polled;      // a poll report came after the reply
        bool passes;
    };
    const Case cases[] = {
        {"wait:mail", false, true, true, false},
        {"wait:mail", true, false, true, false},
        {"wait:mail", true, true, true, true},
        // The pushes a reply announces come with the next poll.
        {"wait:mail", true, true, false, false},
        {"wait:mail:buy:9", true, false, true, false},
        {"wait:mail:buy:9", true, true, true, true},
        {"wait:mail:buy:9", true, true, false, false},
        {"wait:mail:buy", true, true, true, true},
        {"wait:mail:buy:8", true, true, true, false},
        {"wait:mail:vender", true, true, true, false},
        {"wait:nenhum", true, true, true, false},
    };
    registerPanel("mail");
    registerPanel("clan");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wait) + (c.open ? " open" : " closed") + (c.answered ? " answered" : " waiting") +
                     (c.polled ? " polled" : ""));
        qz::resetSystemsScriptState();
        game_->openSysPanel("clan");  // closes mail
        ASSERT_FALSE(isOpen("mail"));
        if (c.open) ASSERT_TRUE(game_->openSysPanel("mail"));
        game_->syncSysPanels();  // the view shows the document
        ui_->update();
        setenv("QZ_OPEN_SEQ", (std::string("nada,") + c.wait + ",clan").c_str(), 1);
        qz::reloadTestHooksForTest();
        LogCapture log;
        readyBefore(100.0);
        frameAt(100.0);
        ASSERT_TRUE(log.hasLine("OPEN nada"));
        // The call goes out after the first step, which it would hold.
        if (c.open) panel("mail")->sendRpc("getMailList", nlohmann::json::array());
        frameAt(102.5);  // the wait comes due
        EXPECT_FALSE(log.hasLine(std::string("OPEN ") + c.wait)) << "no wait ends while a call is out";
        if (c.open && c.answered) game_->sysPanelsRpcResult("getMailList", true, nlohmann::json::object());
        frameAt(102.55);
        if (c.open && c.answered && !c.polled) EXPECT_FALSE(log.hasLine(std::string("OPEN ") + c.wait)) << "no poll yet";
        if (c.polled) game_->handleEvent({"qz:state", {{"pingMs", 20}}});
        frameAt(102.6);
        EXPECT_FALSE(log.hasLine(std::string("OPEN ") + c.wait)) << "not in the frame its condition came to hold";
        frameAt(102.65);
        EXPECT_EQ(log.hasLine(std::string("OPEN ") + c.wait), c.passes) << "the wait ended";
        frameAt(105.2);
        EXPECT_EQ(log.hasLine("OPEN clan"), c.passes) << "the step after it ran";
        if (c.open && !c.answered) game_->sysPanelsRpcResult("getMailList", true, nlohmann::json::object());
        if (!c.polled) game_->handleEvent({"qz:state", {{"pingMs", 20}}});
    }
}

// A panel whose reply brings a picture: its view writes the picture's
// markup into the document once the reply has come, as the feature panels do.
class PictureReplyPanel : public qz::SysPanel {
public:
    explicit PictureReplyPanel(std::string markup) : markup_(std::move(markup)) {}
    const char* documentFile() override { return "testpanel.rml"; }
    float width() override { return 400.0f; }
    float height() override { return 300.0f; }
    void rpc(const std::string&, bool, const nlohmann::json&) override {
        answered = true;
        dirty = true;
    }
    void render() override {
        if (!dirty || !document) return;
        dirty = false;
        if (answered) qz::setRmlById(document, "out", markup_);
    }
    bool answered = false;

private:
    std::string markup_;
};

// The reply is read in the game's update, its markup is written by the
// panel's view later in that frame and the picture it names is asked for by
// the layout after it: a wait that ended in the frame of the reply would
// let the next step's picture come before the icon does. Here the icon's
// download is held open, so the wait must still hold while it is on its way.
TEST_F(ScriptedSequenceTest, AWaitOnAPanelHoldsForThePicturesItsReplyBrings) {
    if (!qz::SysPanel::registry().count("icone")) saved_["icone"] = std::nullopt;
    qz::SysPanel::registerFactory("icone", [] {
        return std::make_shared<PictureReplyPanel>("<img src=\"remote/icone.png\" style=\"width:32px;height:32px;\"/>");
    });
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    std::atomic<bool> asked{false};
    qz::UiImageStore* store = qz::activeUiImageStore();
    ASSERT_NE(store, nullptr);
    store->setFetcher([&](const std::string&, std::vector<std::uint8_t>&) {
        asked = true;
        std::lock_guard<std::mutex> wait(gate);  // until the test lets it go
        return false;
    });
    registerPanel("clan");
    setenv("QZ_OPEN_SEQ", "nada,wait:icone,clan", 1);
    qz::reloadTestHooksForTest();
    ASSERT_TRUE(game_->openSysPanel("icone"));
    LogCapture log;
    readyBefore(100.0);
    framePanelsAt(100.0);
    ASSERT_TRUE(log.hasLine("OPEN nada"));
    game_->sysPanels["icone"]->sendRpc("getIcon", nlohmann::json::array());
    framePanelsAt(102.5);  // the wait comes due
    game_->sysPanelsRpcResult("getIcon", true, nlohmann::json::object());
    game_->handleEvent({"qz:state", {{"pingMs", 20}}});
    framePanelsAt(102.55);  // the reply's frame: its markup and the icon's request come after the script
    EXPECT_FALSE(log.hasLine("OPEN wait:icone")) << "the reply's picture is not even asked for yet";
    for (double t = 102.6; t < 104.0; t += 0.05) framePanelsAt(t);
    // The layout queued it; the interface-file pool asks for it in its own time.
    for (int i = 0; i < 5000 && !asked.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(asked.load()) << "the layout asked for the icon";
    EXPECT_FALSE(log.hasLine("OPEN wait:icone")) << "the icon is still on its way";
    held.unlock();
    store->waitIdle();
    framePanelsAt(104.0);
    framePanelsAt(104.05);
    EXPECT_TRUE(log.hasLine("OPEN wait:icone")) << "the icon is in: the wait ends";
    store->setFetcher(nullptr);
}

// A panel that shows one figure, whose image its view writes into the markup
// when the figure is set to another one, as the bestiary's animation does.
class FigurePanel : public qz::SysPanel {
public:
    const char* documentFile() override { return "testpanel.rml"; }
    float width() override { return 400.0f; }
    float height() override { return 300.0f; }
    void render() override {
        if (!document || shown == written) return;
        written = shown;
        qz::setRmlById(document, "out",
                       "<img id=\"fig\" src=\"" + shown + "\" style=\"position:absolute;left:100px;top:100px;"
                       "width:64px;height:64px;\"/>");
    }
    std::string shown = "fig-a.png";
    std::string written;
};

// Pixels of an RGB colour in a saved screenshot; -1 when it cannot be read.
long shotPixelsOf(const std::filesystem::path& path, int r, int g, int b) {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    if (!qz::test::readFinishedScreenshot(path, px, w, h)) return -1;
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        n += std::abs(px[i] - r) <= 2 && std::abs(px[i + 1] - g) <= 2 && std::abs(px[i + 2] - b) <= 2 ? 1 : 0;
    return n;
}

// At a fast clock a frame spans much of a figure's idle cycle, so that two
// pictures an interval apart may show one frame of it twice. An image wait
// takes its own picture again frame after frame until that picture shows
// another image of the watched element than the step before's did, and only
// then lets the script go on. An image counts once a frame has drawn it: a
// file that never loads is no change, nor one whose download is under way,
// nor one decoded after the frame of the picture had drawn the element
// without it.
TEST_F(ScriptedSequenceTest, AnImageWaitRetakesItsPictureUntilTheFigureShowsAnotherImage) {
    if (!qz::SysPanel::registry().count("figura")) saved_["figura"] = std::nullopt;
    qz::SysPanel::registerFactory("figura", [] { return std::make_shared<FigurePanel>(); });
    registerPanel("clan");
    const int kA[3] = {200, 30, 40}, kB[3] = {30, 200, 40};
    std::vector<std::uint8_t> pngB;
    for (const auto& [name, c] : {std::pair{"ui/fig-a.png", kA}, std::pair{"fig-b.png", kB}}) {
        std::vector<unsigned char> px(16 * 16 * 4, 255);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = c[0], px[i + 1] = c[1], px[i + 2] = c[2];
        ASSERT_NE(stbi_write_png((dir_ / name).string().c_str(), 16, 16, 4, px.data(), 16 * 4), 0);
    }
    {
        std::ifstream in(dir_ / "fig-b.png", std::ios::binary);
        pngB.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Image b comes from the content server, its download held open until the test lets it go.
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    qz::UiImageStore* store = qz::activeUiImageStore();
    ASSERT_NE(store, nullptr);
    store->setFetcher([&](const std::string& key, std::vector<std::uint8_t>& out) {
        std::lock_guard<std::mutex> wait(gate);
        if (key != "remote/fig-b.png") return false;
        out = pngB;
        return true;
    });
    const std::filesystem::path shots = dir_ / "shots", second = shots / "passo1.bmp";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    setenv("QZ_OPEN_SEQ", "nada,wait:figura:#fig,clan", 1);
    setenv("QZ_SEQ_SHOT", shots.string().c_str(), 1);
    qz::reloadTestHooksForTest();
    ASSERT_TRUE(game_->openSysPanel("figura"));
    auto* figure = dynamic_cast<FigurePanel*>(game_->sysPanels["figura"].get());
    ASSERT_NE(figure, nullptr);
    renderer_->setRenderHook([this] { ui_->render(); });
    // A frame in the program's order: the script, the panels' views, the
    // layout, the drawing (which takes the picture asked for in it).
    auto frame = [&](double t) {
        game_->gameTime = t;
        syncSystemsMenu(*game_);
        game_->syncSysPanels();
        ASSERT_TRUE(renderer_->beginFrame());
        ui_->update();
        renderer_->endFrame();
    };
    auto pixelsOf = [&](const std::filesystem::path& shot, const int (&c)[3]) {
        return shotPixelsOf(shot, c[0], c[1], c[2]);
    };
    LogCapture log;
    readyBefore(100.0);
    frame(100.0);  // the first step's picture; the layout asks for image a
    store->waitIdle();
    frame(100.05);
    ASSERT_TRUE(log.hasLine("OPEN nada"));
    frame(101.0);
    frame(102.6);  // the wait comes due: its picture
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_GT(pixelsOf(second, kA), 2000) << "image a, as the step before left it";
    double t = 102.65;
    auto retaken = [&](const char* why) {
        std::filesystem::remove(second);
        frame(t);
        t += 0.05;
        EXPECT_TRUE(std::filesystem::exists(second)) << why << ": its picture is taken again";
        EXPECT_FALSE(log.hasLine("OPEN wait:figura:#fig")) << why << ": the wait holds";
    };
    for (int i = 0; i < 2; ++i) retaken("the same image");
    figure->shown = "fig-missing.png";
    for (int i = 0; i < 2; ++i) retaken("a file that never loads");
    figure->shown = "remote/fig-b.png";
    for (int i = 0; i < 3; ++i) retaken("its download under way");
    EXPECT_EQ(pixelsOf(second, kB), 0);
    held.unlock();
    store->waitIdle();  // decoded now, but no frame has drawn it yet
    ASSERT_TRUE(qz::isUiImageReady("remote/fig-b.png"));
    retaken("decoded after the last picture was drawn");
    EXPECT_GT(pixelsOf(second, kB), 2000) << "the picture retaken now shows image b";
    EXPECT_EQ(pixelsOf(second, kA), 0);
    EXPECT_EQ(log.count("OPEN wait:figura:#fig: esperando"), 1);
    std::filesystem::remove(second);
    frame(t);
    EXPECT_TRUE(log.hasLine("OPEN wait:figura:#fig")) << "its picture shows another image: the wait ends";
    EXPECT_FALSE(std::filesystem::exists(second)) << "and that picture is kept";
    for (t += 0.05; t < 104.9; t += 0.05) frame(t);
    EXPECT_FALSE(isOpen("clan")) << "the step after keeps its interval from the wait's end";
    for (; t < 106.0; t += 0.05) frame(t);
    EXPECT_TRUE(isOpen("clan"));
    renderer_->setRenderHook(nullptr);
    store->setFetcher(nullptr);
}

// A loaded machine may take many seconds over a picture: a wait on a panel
// holds for the pictures its reply brings well past the few seconds that
// polls which stopped answering hold it, so that the next step's picture
// shows them. The picture's download is held open until more than those few
// seconds of wall time have passed since the wait came due, by the clock
// the wait reads, and the wait still holds then.
TEST_F(ScriptedSequenceTest, AWaitOnAPanelHoldsForASlowPicturePastThePollsFewSeconds) {
    if (!qz::SysPanel::registry().count("lento")) saved_["lento"] = std::nullopt;
    // One large picture, drawn where a picture of the screen finds it.
    qz::SysPanel::registerFactory("lento", [] {
        return std::make_shared<PictureReplyPanel>(
            "<img src=\"remote/lento.png\" style=\"position:absolute;left:100px;top:100px;"
            "width:64px;height:64px;\"/>");
    });
    registerPanel("clan");
    const int kColour[3] = {40, 60, 220};
    std::vector<std::uint8_t> png;
    {
        std::vector<unsigned char> px(16 * 16 * 4, 255);
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = kColour[0], px[i + 1] = kColour[1], px[i + 2] = kColour[2];
        const std::filesystem::path file = dir_ / "lento.png";
        ASSERT_NE(stbi_write_png(file.string().c_str(), 16, 16, 4, px.data(), 16 * 4), 0);
        std::ifstream in(file, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    std::atomic<bool> asked{false};
    qz::UiImageStore* store = qz::activeUiImageStore();
    ASSERT_NE(store, nullptr);
    store->setFetcher([&](const std::string& key, std::vector<std::uint8_t>& out) {
        if (key != "remote/lento.png") return false;
        asked = true;
        std::lock_guard<std::mutex> wait(gate);  // until the test lets it go
        out = png;
        return true;
    });
    const std::filesystem::path shots = dir_ / "shots", after = shots / "passo2.bmp";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    setenv("QZ_OPEN_SEQ", "nada,wait:lento,clan", 1);
    setenv("QZ_SEQ_SHOT", shots.string().c_str(), 1);
    qz::reloadTestHooksForTest();
    ASSERT_TRUE(game_->openSysPanel("lento"));
    renderer_->setRenderHook([this] { ui_->render(); });
    // A frame in the program's order: the script, the panels' views, the
    // layout, the drawing (which takes the picture asked for in it).
    auto frame = [&](double t) {
        game_->gameTime = t;
        syncSystemsMenu(*game_);
        game_->syncSysPanels();
        ASSERT_TRUE(renderer_->beginFrame());
        ui_->update();
        renderer_->endFrame();
    };
    LogCapture log;
    readyBefore(100.0);
    frame(100.0);
    frame(100.05);
    ASSERT_TRUE(log.hasLine("OPEN nada"));
    game_->sysPanels["lento"]->sendRpc("getPicture", nlohmann::json::array());
    game_->sysPanelsRpcResult("getPicture", true, nlohmann::json::object());
    game_->handleEvent({"qz:state", {{"pingMs", 20}}});
    // Frames until the wait has come due and holds: its clock starts in
    // that frame, at the latest when the frame has ended.
    double t = 100.1;
    for (int i = 0; i < 400 && !log.hasLine("OPEN wait:lento: esperando"); ++i, t += 0.05) frame(t);  // hang guard only
    ASSERT_TRUE(log.hasLine("OPEN wait:lento: esperando"));
    const Uint64 dueBy = SDL_GetTicks64();
    for (int i = 0; i < 5000 && !asked.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(asked.load()) << "the layout asked for the picture";
    // Frames on, the picture still on its way, until the polls' hold is
    // past by the wait's own clock.
    while (SDL_GetTicks64() <= dueBy + 5000) {
        frame(t);
        t += 0.05;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Past the interval of a step after a wait that had ended: its picture
    // would be taken without the slow one.
    for (int i = 0; i < 60; ++i, t += 0.05) frame(t);
    EXPECT_FALSE(log.hasLine("OPEN wait:lento")) << "the picture is still on its way: the wait holds";
    EXPECT_FALSE(std::filesystem::exists(after)) << "no picture of the step after yet";
    held.unlock();
    store->waitIdle();
    for (int i = 0; i < 400 && !std::filesystem::exists(after); ++i, t += 0.05) frame(t);  // hang guard only
    EXPECT_TRUE(log.hasLine("OPEN wait:lento")) << "the picture is in: the wait ends";
    ASSERT_TRUE(std::filesystem::exists(after)) << "the step after the wait came due";
    frame(t);
    EXPECT_GT(shotPixelsOf(after, kColour[0], kColour[1], kColour[2]), 2000) << "its picture shows the slow picture";
    renderer_->setRenderHook(nullptr);
    store->setFetcher(nullptr);
}

// With a picture before each step, a step comes due, its picture is taken
// at the end of that frame and the step runs in the next one. The interval
// counts from when the step came due, so that those frames do not add up
// over a script at a low frame rate (a fourfold clock at 8 frames a second
// is half a game second a frame).
TEST_F(ScriptedSequenceTest, StepsKeepTheirIntervalWithAPictureBeforeEachAtFewFramesASecond) {
    constexpr int kSteps = 7;
    double start = 0.0;
    for (const double frame : {0.5, 0.6, 0.3}) {
        SCOPED_TRACE("frames " + std::to_string(frame) + " game s apart");
        qz::resetSystemsScriptState();
        start += 100.0;
        const Timeline line = runTimeline(kSteps, start, frame, start + kSteps * qz::kScriptStepSeconds + 3.0);
        ASSERT_GE(line.ran[0], 0.0);
        for (int k = 0; k < kSteps; ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            ASSERT_GE(line.ran[k], 0.0) << "every step ran";
            // Its picture shows the screen before it, drawn in the frame after
            // the previous step ran (whose effects it shows), and it runs in the next one.
            EXPECT_NEAR(line.shot[k], line.ran[k] - frame, 1e-6);
            if (k > 0) EXPECT_GT(line.shot[k], line.ran[k - 1] + 1e-6);
            // An interval after the step before, and less than a frame
            // more: only the frame it came due in, never its picture's.
            if (k > 0) {
                EXPECT_GE(line.ran[k] - line.ran[k - 1], qz::kScriptStepSeconds - 1e-6);
                EXPECT_LT(line.ran[k] - line.ran[k - 1], qz::kScriptStepSeconds + frame - 1e-6);
            }
        }
    }
}

// "wait:flight" after the step that asked for the take-off: a refusal's
// toast lasts three game seconds, which the step's interval and a frame or
// two outlast, the longer the frames the sooner. The wait ends on the
// answer all the same; an answer to an earlier take-off does not count, and
// without an answer the wait holds.
TEST_F(ScriptedSequenceTest, AFlightWaitEndsOnTheAnswerThoughTheRefusalsToastHasGone) {
    registerPanel("mail");
    const auto refusal = [&] {
        game_->handleEvent({"onFixFlyState", nlohmann::json::array({{{"flag", "false"}, {"reason", "missingFlyDress"}}})});
    };
    double start = 0.0;
    for (const double frame : {0.5, 1.0, 2.0}) {
        for (const bool answered : {true, false}) {
            SCOPED_TRACE("frames " + std::to_string(frame) + " game s apart" + (answered ? "" : ", no answer"));
            qz::resetSystemsScriptState();
            setenv("QZ_OPEN_SEQ", "nada,wait:flight,mail", 1);
            qz::reloadTestHooksForTest();
            start += 100.0;
            game_->gameTime = start - 10.0;
            refusal();  // an earlier take-off's answer
            LogCapture log;
            readyBefore(start);
            bool sent = false;
            for (double t = start; t < start + 20.0; t += frame) {
                frameAt(t);
                if (answered && !sent && log.hasLine("OPEN nada")) {
                    refusal();
                    sent = true;
                }
            }
            EXPECT_LT(game_->hud->toastUntil, start + 20.0) << "the toast has long gone";
            EXPECT_EQ(log.hasLine("OPEN wait:flight"), answered);
            EXPECT_EQ(log.hasLine("OPEN mail"), answered);
        }
    }
}

// "wait:toast" after the step that brings a toast up: a toast lasts 2.5
// game seconds (a refusal of a take-off 3), which frames of a few game
// seconds each can cover from its start to its end. The wait ends on the
// toast all the same, whenever it came after the step before ran: before
// the wait came due or while it waits, and gone by the next frame; a toast
// from before that step does not count, and without one the wait holds.
TEST_F(ScriptedSequenceTest, AToastWaitEndsOnAToastThatCameAndWentBetweenTwoFrames) {
    registerPanel("mail");
    struct Toast {
        const char* name;
        std::function<void(qz::Game&)> show;
    };
    const Toast toasts[] = {
        {"a message", [](qz::Game& g) { g.showToast("Ouro insuficiente"); }},
        {"a refused take-off",
         [](qz::Game& g) {
             g.handleEvent({"onFixFlyState", nlohmann::json::array({{{"flag", "false"}, {"reason", "missingFlyDress"}}})});
         }},
    };
    double start = 0.0;
    for (const Toast& toast : toasts) {
        for (const double frame : {0.5, 1.0, 2.0, 4.0}) {
            // Game seconds after "nada" ran from which the toast comes up,
            // in the first frame's update (before the script), or none.
            for (const double after : {0.1, 2.4, 3.0, -1.0}) {
                SCOPED_TRACE(std::string(toast.name) + ", frames " + std::to_string(frame) + " game s apart, toast " +
                             (after < 0.0 ? "never" : std::to_string(after) + " s after the step before"));
                qz::resetSystemsScriptState();
                setenv("QZ_OPEN_SEQ", "nada,wait:toast,mail", 1);
                qz::reloadTestHooksForTest();
                start += 100.0;
                game_->gameTime = start - 10.0;
                toast.show(*game_);  // an earlier one, gone before the steps begin
                LogCapture log;
                readyBefore(start);
                double ranAt = -1.0;
                bool shown = false;
                double shownAt = -1.0, lastFrame = -1.0;
                for (double t = start; t < start + 30.0; t += frame) {
                    game_->gameTime = t;
                    if (ranAt >= 0.0 && after >= 0.0 && !shown && t >= ranAt + after - 1e-9) {
                        toast.show(*game_);
                        shown = true;
                        shownAt = t;
                    }
                    frameAt(t);
                    lastFrame = t;
                    if (ranAt < 0.0 && log.hasLine("OPEN nada")) ranAt = t;
                }
                ASSERT_GE(ranAt, 0.0) << "the first step ran";
                EXPECT_LT(game_->hud->toastUntil, lastFrame) << "the toast has long gone";
                EXPECT_EQ(log.hasLine("OPEN wait:toast"), shown) << "shown at " << shownAt;
                EXPECT_EQ(log.hasLine("OPEN mail"), shown);
            }
        }
    }
}

// "wait:battle" after the step that starts a fight: a fight the service
// ends at once (a flight, a refusal) can open and close inside one long
// frame. The wait ends on it all the same, as "wait:!battle" on a close
// that a new fight followed within the frame; a fight from before the step
// does not count, and without one the wait holds.
TEST_F(ScriptedSequenceTest, ABattleWaitEndsOnAFightThatCameAndWentBetweenTwoFrames) {
    registerPanel("mail");
    const auto open = [&] {
        game_->handleEvent({"onBattleStart", nlohmann::json::array({{{"battleFieldId", "b1"}, {"cList", nlohmann::json::object()}}})});
    };
    struct Row {
        const char* wait;
        bool openBefore;  // a fight is up when the steps begin
        std::function<void()> between;  // what comes inside one frame, after the step before
    };
    const Row rows[] = {
        {"wait:battle", false, [&] { open(); game_->closeBattle(); }},
        {"wait:battle", false, nullptr},
        {"wait:!battle", true, [&] { game_->closeBattle(); open(); }},
        {"wait:!battle", true, nullptr},
    };
    double start = 0.0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.wait) + (row.between ? "" : ", nothing between"));
        game_->closeBattle();
        qz::resetSystemsScriptState();
        setenv("QZ_OPEN_SEQ", (std::string("nada,") + row.wait + ",mail").c_str(), 1);
        qz::reloadTestHooksForTest();
        start += 100.0;
        game_->gameTime = start - 10.0;
        open();
        game_->closeBattle();  // an earlier fight, over before the steps begin
        if (row.openBefore) open();
        LogCapture log;
        readyBefore(start);
        bool done = false;
        for (double t = start; t < start + 30.0; t += 4.0) {
            game_->gameTime = t;
            if (!done && row.between && log.hasLine("OPEN nada")) {
                row.between();
                done = true;
            }
            frameAt(t);
        }
        const bool expected = row.between != nullptr;
        EXPECT_EQ(log.hasLine(std::string("OPEN ") + row.wait), expected);
        EXPECT_EQ(log.hasLine("OPEN mail"), expected);
    }
    game_->closeBattle();
}

// A step that runs late (its picture held while another is asked for in the
// same frames, as the panel script's are) still leaves the next one an
// interval less a frame, and the script comes back to its pace after it.
TEST_F(ScriptedSequenceTest, AStepThatRanLateLeavesTheNextAnIntervalLessAFrame) {
    constexpr double kFrame = 0.25;
    constexpr double kStart = 50.0;
    // Step 1's picture comes due at 52.5; other pictures hold it for 1.5 s.
    const Timeline line = runTimeline(4, kStart, kFrame, kStart + 12.0, [&](double t) {
        if (t >= kStart + qz::kScriptStepSeconds - 1e-6 && t < kStart + qz::kScriptStepSeconds + 1.5 - 1e-6)
            renderer_->requestScreenshot((dir_ / "shots" / "outra.bmp").string());
    });
    for (int k = 0; k < 4; ++k) ASSERT_GE(line.ran[k], 0.0) << "step " << k << " ran";
    EXPECT_NEAR(line.ran[1], kStart + qz::kScriptStepSeconds + 1.5 + kFrame, 1e-6) << "its picture waited for the others";
    EXPECT_NEAR(line.shot[2], line.ran[1] + qz::kScriptStepSeconds - kFrame, 1e-6)
        << "the next step leaves the late one's effects an interval less a frame";
    EXPECT_NEAR(line.shot[3], line.shot[2] + qz::kScriptStepSeconds, 1e-6) << "then the interval again";
}

// Where a frame is more than half an interval long (a slow machine, a fast
// clock), the next step's picture still waits for the second frame after
// the step ran: a click it pushed is handled in the first, and what that
// click sent for or changed is drawn in the next one.
TEST_F(ScriptedSequenceTest, AtLongFramesAPictureNeverComesInTheFrameAfterTheStepBefore) {
    constexpr double kFrame = 1.6;
    const Timeline line = runTimeline(4, 60.0, kFrame, 60.0 + 8 * 2 * kFrame);
    for (int k = 1; k < 4; ++k) {
        ASSERT_GE(line.ran[k], 0.0) << "step " << k << " ran";
        EXPECT_GE(line.shot[k], line.ran[k - 1] + 2 * kFrame - 1e-6) << "step " << k;
    }
}

TEST_F(ScriptedSequenceTest, BagUseStepFindsTheInstanceOfATemplate) {
    game_->inventory = nlohmann::json::parse(
        R"({"items": [{"templateId": "9"}, {"templateId": 9.7, "instanceId": 0}, {"templateId": 9, "instanceId": 44}]})");
    LogCapture log;
    setenv("QZ_OPEN_SEQ", "buse:9,buse:3", 1);
    qz::reloadTestHooksForTest();
    readyBefore(13.0);
    frameAt(13.0);
    EXPECT_TRUE(log.contains("BUSE tid=9 inst=0"));  // the first numeric match has instance 0
    frameAt(15.6);
    EXPECT_TRUE(log.contains("BUSE tid=3 inst=0"));
}

TEST_F(ScriptedSequenceTest, AutomaticOpenOfTheSystemsWindow) {
    setenv("QZ_SYS_OPEN", "1", 1);
    qz::reloadTestHooksForTest();
    setenv("QZ_SYS_SCROLL", "42.5", 1);
    qz::reloadTestHooksForTest();
    frameAt(8.0);
    EXPECT_FALSE(game_->systemsState->systemsOpen);
    frameAt(8.1);
    EXPECT_TRUE(game_->systemsState->systemsOpen);
    EXPECT_NE(game_->systemsState->systemsDoc, nullptr);
    openFeatureByKey(*game_, "close", "");
    frameAt(30.0);
    EXPECT_FALSE(game_->systemsState->systemsOpen);  // only once
}

TEST_F(ScriptedSequenceTest, TapWithoutADocumentPushesNothing) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    setenv("QZ_OPEN_SEQ", "tap:char,tap:pet,tap:bag", 1);
    qz::reloadTestHooksForTest();
    LogCapture log;
    readyBefore(13.0);
    for (double t = 13.0; t < 21.0; t += 2.5) frameAt(t);
    ASSERT_TRUE(log.contains("OPEN tap:bag")) << "every step ran";
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP), 0);
}

TEST_F(ScriptedSequenceTest, TapPushesAClickOnTheFirstVisibleChild) {
    write("bag.rml",
          "<rml><head><style>body{position:absolute;left:0;top:0;width:400px;height:300px;}"
          "#a{display:none;} #b{position:absolute;left:100px;top:50px;width:80px;height:40px;}</style></head>"
          "<body><div id=\"a\">x</div><div id=\"b\">y</div></body></rml>");
    game_->openBag();  // loads the window and shows it in the map
    ASSERT_NE(game_->inventoryState->bagDocument, nullptr);
    ASSERT_TRUE(ui_->isDocumentVisible(game_->inventoryState->bagDocument));
    ui_->update();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    setenv("QZ_OPEN_SEQ", "tap:bag", 1);
    qz::reloadTestHooksForTest();
    readyBefore(13.0);
    frameAt(13.0);
    SDL_Event events[8];
    const int n = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(events[0].type, static_cast<Uint32>(SDL_MOUSEMOTION));
    EXPECT_EQ(events[1].type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
    EXPECT_EQ(events[2].type, static_cast<Uint32>(SDL_MOUSEBUTTONUP));
    EXPECT_EQ(events[1].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(events[1].button.clicks, 1);
    EXPECT_EQ(events[1].button.x, 116);
    EXPECT_EQ(events[1].button.y, 54);
}

}  // namespace
