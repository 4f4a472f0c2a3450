// Toasts, the connection-lost popup and its way back to the login screen,
// and the reactions to remote calls that got no answer.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class MessagesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // Whole frames until the game clock has moved on by `seconds`.
    void runFor(double seconds) {
        const double end = game->gameTime + seconds;
        while (game->gameTime < end) frame(std::min(0.25, end - game->gameTime + 1e-9));
    }
};

TEST_F(MessagesTest, ToastDropsMarkupButKeepsEntities) {
    const std::pair<std::string, std::string> cases[] = {
        {"<b>Ouro</b> +50", "Ouro +50"},
        {"a > b", "a  b"},
        {"x <unterminated", "x "},
        {"Ouro &amp; prata", "Ouro &amp; prata"},
        {"<font color='#ff0'>Vitória</font>!", "Vitória!"},
        {"", ""},
    };
    for (const auto& [given, shown] : cases) {
        game->showToast(given);
        EXPECT_EQ(game->hud->toastText, shown) << given;
        EXPECT_DOUBLE_EQ(game->hud->toastUntil, game->gameTime + 2.5) << given;
    }
}

TEST_F(MessagesTest, NewerToastReplacesTheOlderAndLastsItsOwnTime) {
    game->showToast("primeiro");
    runFor(0.5);
    game->showToast("segundo");
    const double shownAt = game->gameTime;
    EXPECT_EQ(game->hud->toastText, "segundo");
    EXPECT_DOUBLE_EQ(game->hud->toastUntil, shownAt + 2.5);
}

TEST_F(MessagesTest, TransportFailuresTellThePlayerByMethod) {
    struct Case {
        const char* method;
        std::string toast;  // what is shown right after the failure; empty for nothing
    };
    const Case cases[] = {
        {"udcr", ""},
        {"syncMyLongBuffs", ""},
        {"watchBattle", "Sem resposta do servidor: a acao nao foi confirmada. Tente de novo."},
        {"replayWatch", "Falha ao abrir o replay."},  // within 4 s: only its own toast
        {"getMailCount", "Falha ao abrir o replay."},  // throttled: nothing new
    };
    runFor(5.0);
    for (const Case& c : cases) {
        game->onRpcNetFail(c.method);
        EXPECT_EQ(game->hud->toastText, c.toast) << c.method;
    }
    runFor(4.1);
    game->onRpcNetFail("getMailCount");
    EXPECT_EQ(game->hud->toastText, "Sem resposta do servidor: a acao nao foi confirmada. Tente de novo.");
}

TEST_F(MessagesTest, DisconnectPopupComesBackUntilItsButtonLeadsToTheLogin) {
    game->handleEvent({"qz:entered", json::object()});
    game->statusText = "texto antigo";
    game->handleEvent({"qz:disconnected", json::object()});
    EXPECT_TRUE(game->statusText.empty());
    ASSERT_TRUE(game->isModalOpen());
    Rml::ElementDocument* modal = game->characterState->modalDoc;
    ASSERT_NE(modal, nullptr);
    frame();
    EXPECT_TRUE(ui.isDocumentVisible(modal));
    EXPECT_TRUE(modal->GetElementById("box")->IsClassSet("dc"));
    EXPECT_TRUE(modal->GetElementById("box")->IsClassSet("sys"));
    EXPECT_EQ(modal->GetElementById("head")->GetInnerRML(), "Conexão perdida");

    // Closed any other way, it comes back on the next frame.
    game->modalClose();
    frame();
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_TRUE(ui.isDocumentVisible(modal));
    EXPECT_FALSE(game->takeUpdateCheckRequest());

    // Its button: back to the login screen, the status in error style, one update check.
    Rml::Element* button = modal->QuerySelector("[data-act=\"dc-ok\"]");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetInnerRML(), "Voltar ao login");
    button->Click();
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(game->screenState, kScreenLogin);
    EXPECT_EQ(game->statusText, "Conexão perdida. Entre novamente para continuar.");
    EXPECT_TRUE(game->statusIsError);
    EXPECT_TRUE(game->takeUpdateCheckRequest());
    EXPECT_FALSE(game->takeUpdateCheckRequest());
    frame();
    EXPECT_FALSE(ui.isDocumentVisible(modal));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(ui.isDocumentVisible(game->loginDoc));
}

}  // namespace
}  // namespace qz::test
