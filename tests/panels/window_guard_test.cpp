// A window whose code throws is closed and the game goes on: a panel that
// fails in its click, in building its view, in a later frame or in a reply
// (an unchecked const subscript of a missing member among them) is
// logged once with its key and the text, closed as its close does, the player
// reads a toast, and a click on the map still walks the character. A listener
// of any other document that throws in a click reaches the same guard through
// the interface context: a window of a close table closes, one the player
// could not open again (the HUD, the battle screen, a start screen) stays and
// drops the click. The mouse goes the way the shell hands it on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

enum class Fault { Click, ViewBuild, LaterFrame, Reply, UncheckedRead };

// A panel on a real document with a close button ("x", data-act "close")
// that throws at the one place its case names.
class FailingPanel final : public SysPanel {
public:
    explicit FailingPanel(Fault fault) : fault_(fault) {}
    const char* documentFile() override { return "bonds.rml"; }
    float width() override { return 760.0f; }
    float height() override { return 480.0f; }
    void action(const std::string& act, const std::string&) override {
        if (fault_ == Fault::Click && act == "close") throw std::runtime_error("clique sem dono");
    }
    void render() override {
        ++frames;
        if (fault_ == Fault::ViewBuild && dirty) {
            // The service's flag sent as a number, read as a boolean.
            const nlohmann::json flag = 1;
            (void)flag.get<bool>();
        }
        if (fault_ == Fault::LaterFrame && frames == 3) throw std::out_of_range("linha 7 de 6");
        dirty = false;
    }
    void rpc(const std::string& method, bool, const nlohmann::json& result) override {
        if (fault_ == Fault::Reply && replyIsOwn && method == "getGuardTest") (void)result.at("lista");
        // A const subscript of a member the reply lacks, which the library leaves unchecked.
        if (fault_ == Fault::UncheckedRead && replyIsOwn && method == "getGuardTest") (void)result["lista"].size();
    }
    void closed() override { ++closes; }
    int frames = 0;
    int closes = 0;

private:
    Fault fault_;
};

constexpr const char* kKey = "guard-test";

class WindowGuardTest : public SignedInMapTest {
protected:
    void TearDown() override {
        SignedInMapTest::TearDown();
        SysPanel::registry().erase(kKey);
    }
    FailingPanel* open(Fault fault) {
        SysPanel::registerFactory(kKey, [fault] { return std::make_shared<FailingPanel>(fault); });
        // A failure in the open itself leaves the panel closed: the cases
        // below fail later, so the open succeeds.
        EXPECT_TRUE(game->openSysPanel(kKey));
        auto it = game->sysPanels.find(kKey);
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<FailingPanel*>(it->second.get());
    }
    // The character walks after a click on the map beside him.
    bool mapAnswersAClick() {
        const float z = game->world->viewScale;
        const float sx = (game->player.x - game->world->viewLeft) * z, sy = (game->player.y - game->world->viewTop) * z;
        const float x0 = game->player.x, y0 = game->player.y;
        // Up and to the right of him: open ground on the first map, clear of the HUD.
        shellClick(ui, *game, sx + 250.0f, sy - 120.0f);
        return pumpUntil([&] { return game->player.moving || game->player.x != x0 || game->player.y != y0; });
    }
};

TEST_F(WindowGuardTest, AFailingWindowIsLoggedClosedAndTheMapGoesOn) {
    const struct {
        const char* name;
        Fault fault;
        const char* text;
    } cases[] = {
        {"click", Fault::Click, "clique sem dono"},
        {"view build", Fault::ViewBuild, "type must be boolean"},
        {"later frame", Fault::LaterFrame, "linha 7 de 6"},
        {"reply", Fault::Reply, "key 'lista' not found"},
        {"unchecked read of a reply", Fault::UncheckedRead, "uso sem verificação"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->sysPanels.erase(kKey);
        game->showToast("");
        LogCapture log;
        FailingPanel* panel = open(c.fault);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->document, nullptr);
        if (c.fault == Fault::Click) {
            frame();
            ASSERT_TRUE(panel->open);
            Rml::Element* close = panel->document->GetElementById("x");
            ASSERT_TRUE(shellClickElement(ui, *game, close));
        } else if (c.fault == Fault::Reply || c.fault == Fault::UncheckedRead) {
            frame();
            panel->sendRpc("getGuardTest", nlohmann::json::array({nullptr}));
            game->handleEvent({"qz:rpcResult", {{"method", "getGuardTest"}, {"ok", true}, {"result", {{"n", 1}}}}});
        } else {
            for (int i = 0; i < 4; ++i) frame();
        }
        const std::string line = std::string("JANELA ") + kKey + " falhou: ";
        EXPECT_EQ(log.countContaining(line), 1) << log.all();
        EXPECT_EQ(log.countContaining(c.text), 1) << log.all();
        EXPECT_FALSE(panel->open);
        EXPECT_EQ(panel->closes, 1);
        EXPECT_EQ(game->hud->toastText, "Não foi possível abrir esta janela.");
        frame();
        EXPECT_FALSE(ui.isDocumentVisible(panel->document));
        EXPECT_TRUE(mapAnswersAClick());
        EXPECT_EQ(log.countContaining(line), 1) << "logged once";
    }
}

// A click listener that throws, set in the capture phase on a whole
// document: the document's own code failing in the middle of a click, before
// the clicked element's listeners run.
class ThrowingClick final : public Rml::EventListener {
public:
    void ProcessEvent(Rml::Event&) override { throw std::logic_error("ouvinte quebrado"); }
};

// The element when it shows with a box; null else.
Rml::Element* shownElement(Rml::ElementDocument* doc, const char* selector) {
    Rml::Element* e = doc ? doc->QuerySelector(selector) : nullptr;
    return e && e->IsVisible(true) && e->GetOffsetWidth() > 0.0f ? e : nullptr;
}

constexpr const char* kClosedToast = "Não foi possível abrir esta janela.";
constexpr const char* kDroppedToast = "Não foi possível concluir esta ação.";

struct ListenerCase {
    const char* name;
    bool onMap;  // signed in on the map; else on the start screens, signed in nowhere
    const char* key;  // as logged
    bool stays;
    const char* clicked;  // selector in the document
    Rml::ElementDocument* (*document)(Game&);
    // Whether the window counts as open (for a start screen: is the screen).
    bool (*open)(Game&);
};

void PrintTo(const ListenerCase& c, std::ostream* os) { *os << c.name; }

const ListenerCase kListenerCases[] = {
    {"Login", false, "login.rml", true, "#enter", [](Game& g) { return g.loginDoc; },
     [](Game& g) { return g.screenState == kScreenLogin; }},
    {"WorldList", false, "worlds.rml", true, "[data-act=\"world\"]", [](Game& g) { return g.worldsDoc; },
     [](Game& g) { return g.screenState == kScreenWorlds; }},
    {"Lobby", false, "lobby.rml", true, "#play", [](Game& g) { return g.lobbyDoc; },
     [](Game& g) { return g.screenState == kScreenCharacters; }},
    // The HUD's bag button: the bag stays shut.
    {"Hud", true, "hud", true, "[data-act=\"Bolsa\"]", [](Game& g) { return g.hudDoc; },
     [](Game& g) { return !g.inventoryState->bagOpen; }},
    {"BattleScreen", true, "battle-screen", true, "[data-act=\"b-attack\"]",
     [](Game& g) { return g.battle->battleDoc; }, [](Game& g) { return g.battle->battleOpen; }},
    // Windows of the game's own close table, outside the panel hub.
    {"Bag", true, "bag", false, "#title", [](Game& g) { return g.inventoryState->bagDocument; },
     [](Game& g) { return g.inventoryState->bagOpen; }},
    {"Character", true, "character", false, "#wtitle", [](Game& g) { return g.characterState->charDoc; },
     [](Game& g) { return g.characterState->charOpen; }},
    {"Skills", true, "skills", false, "#sk-title", [](Game& g) { return g.battle->skills.skillsDocument; },
     [](Game& g) { return g.battle->skills.skillsOpen; }},
};

class WindowListenerGuardTest : public WindowGuardTest, public ::testing::WithParamInterface<ListenerCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!GetParam().onMap) {
            makeGame();
            return;
        }
        ASSERT_TRUE(service.running()) << service.error();
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap && !game->world->panels.loading.active; }));
    }
    // The case's window as the player reaches it; its element to click, null
    // when it never shows.
    Rml::Element* reach(const ListenerCase& c) {
        const std::string name = c.name;
        if (name == "WorldList") {
            game->handleEvent({"qz:worlds", nlohmann::json::array({{{"id", 1}, {"clients", 20}, {"max", 100}}})});
        } else if (name == "Lobby") {
            game->handleEvent({"qz:characters", nlohmann::json{{"list", nlohmann::json::array({{{"cid", 7}, {"name", "Heroi"},
                                                                                  {"classId", 2}, {"level", 5}}})}}});
        } else if (name == "BattleScreen") {
            const nlohmann::json fighters = {
                {"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                {"10", {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500}, {"hpMax", 500}}}};
            game->handleEvent({"onBattleStart", nlohmann::json::array({{{"battleFieldId", "b-1"}, {"cList", fighters}}})});
            game->handleEvent({"onCmdReady", nlohmann::json::array({1, -1, nlohmann::json::array()})});
        } else if (name == "Bag" || name == "Character" || name == "Skills") {
            const char* button = name == "Bag" ? "Bolsa" : name == "Character" ? "Perso" : "Magia";
            frame();
            const std::string selector = std::string("[data-act=\"") + button + "\"]";
            if (!shellClickElement(ui, *game, shownElement(game->hudDoc, selector.c_str()))) return nullptr;
        }
        Rml::Element* target = nullptr;
        // A hang guard only: the window shows within a few frames.
        for (int i = 0; i < 200 && !target; ++i) {
            frame();
            target = shownElement(c.document(*game), c.clicked);
        }
        return target;
    }
    // Outlives the documents it is set on: the interface ends in TearDown.
    ThrowingClick thrower;
};

TEST_P(WindowListenerGuardTest, AThrowingListenerClosesItsWindowOrLeavesItWithTheClickDropped) {
    const ListenerCase& c = GetParam();
    Rml::Element* target = reach(c);
    ASSERT_NE(target, nullptr) << c.clicked;
    Rml::ElementDocument* doc = c.document(*game);
    ASSERT_TRUE(c.open(*game));
    doc->AddEventListener("click", &thrower, true);
    const ScreenState screen = game->screenState;
    LogCapture log;
    EXPECT_NO_THROW(shellClickElement(ui, *game, target));
    const std::string line = std::string("JANELA ") + c.key + " falhou: ouvinte quebrado; " +
                             (c.stays ? "a ação foi descartada" : "a janela foi fechada");
    EXPECT_EQ(log.countContaining(line), 1) << log.all();
    EXPECT_EQ(log.countContaining("JANELA "), 1) << log.all();
    EXPECT_EQ(game->hud->toastText, c.stays ? kDroppedToast : kClosedToast);
    frame();
    frame();
    EXPECT_EQ(c.open(*game), c.stays);
    EXPECT_EQ(ui.isDocumentVisible(doc), c.stays);
    EXPECT_EQ(game->screenState, screen);
    if (c.onMap && !c.stays) {
        EXPECT_TRUE(mapAnswersAClick());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowListenerGuardTest, ::testing::ValuesIn(kListenerCases),
                         [](const ::testing::TestParamInfo<ListenerCase>& info) { return std::string(info.param.name); });

// The next game is made while the last one still runs on the same interface
// (a game replaced by assignment): the last one's end leaves the next one's
// guard in place.
class NextGameGuardTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }
    ThrowingClick thrower;  // outlives the documents it is set on
};

TEST_F(NextGameGuardTest, TheLastGamesEndLeavesTheNextGamesGuard) {
    makeGame();
    frame();
    makeGame();
    Rml::Element* enter = nullptr;
    for (int i = 0; i < 200 && !enter; ++i) {  // a hang guard only
        frame();
        enter = shownElement(game->loginDoc, "#enter");
    }
    ASSERT_NE(enter, nullptr);
    game->loginDoc->AddEventListener("click", &thrower, true);
    LogCapture log;
    EXPECT_NO_THROW(shellClickElement(ui, *game, enter));
    EXPECT_EQ(log.countContaining("JANELA login.rml falhou: ouvinte quebrado; a ação foi descartada"), 1) << log.all();
    EXPECT_EQ(game->hud->toastText, kDroppedToast);
    frame();
    EXPECT_TRUE(ui.isDocumentVisible(game->loginDoc));
}

}  // namespace
}  // namespace qz::test
