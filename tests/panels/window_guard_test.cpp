// A window whose code throws is closed and the game goes on: a panel that
// fails in its click, in building its view, in a later frame or in a reply
// (an unchecked const subscript of a missing member among them) is
// logged once with its key and the text, closed as its close does, the player
// reads a toast, and a click on the map still walks the character. The mouse
// goes the way the shell hands it on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "hud/HudState.h"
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

}  // namespace
}  // namespace qz::test
