// The ready-made dialogs: the confirmation's labels, title and width, the
// button builder's security-password form and the text prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/character/modal/ModalFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

const std::string kPasswordMarkup =
    "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>";

TEST_F(ModalTest, ConfirmationLabelsTitleAndWidth) {
    struct Case {
        std::string title, message, ok, cancel, input;
        std::vector<std::string> buttons;
        std::string shownTitle;
        std::string width;
    };
    const std::string long221(221, 'x'), long220(220, 'x');
    const Case cases[] = {
        // One button "OK": no cancel label, "Fechar", or the confirm label "OK"; the title stays.
        {"Aviso", "Pronto.", "Certo", "", "", {"go=OK"}, "Aviso", "300dp"},
        {"Aviso", "Pronto?", "Certo", "Fechar", "", {"go=OK"}, "Aviso", "300dp"},
        {"Aviso", "Pronto.", "OK", "Cancelar", "", {"go=OK"}, "Aviso", "300dp"},
        // A question with "Cancelar" or "Não" becomes "Sim"/"Não", without a title.
        {"Sair", "Deseja sair?", "Confirmar", "Cancelar", "", {"go=Sim", "cancel=Não"}, "", "300dp"},
        {"Gastar", "Tem certeza？", "Tenho certeza", "Não", "", {"go=Sim", "cancel=Não"}, "", "300dp"},
        // Another cancel label keeps both labels, still without a title.
        {"Sair", "Deseja sair?", "Sair", "Ficar", "", {"go=Sair", "cancel=Ficar"}, "", "300dp"},
        // No question: unchanged, titled.
        {"Sair", "Deseja sair.", "Confirmar", "Cancelar", "", {"go=Confirmar", "cancel=Cancelar"}, "Sair", "300dp"},
        // Long messages get the wide box.
        {"T", long221, "Ir", "Voltar", "", {"go=Ir", "cancel=Voltar"}, "T", "400dp"},
        {"T", long220, "Ir", "Voltar", "", {"go=Ir", "cancel=Voltar"}, "T", "300dp"},
        // A password field other than the security markup: "OK" and no title.
        {"Senha", "Digite", "Entrar", "Cancelar", "<input id=\"m-in\" type=\"password\"/>", {"go=OK", "cancel=Cancelar"},
         "", "300dp"},
    };
    for (const Case& c : cases) {
        game->confirmModal(c.title, c.message, c.ok, c.cancel, recorder(), c.input);
        ASSERT_TRUE(game->isModalOpen());
        EXPECT_EQ(buttons(), c.buttons) << c.message;
        EXPECT_EQ(element("head")->GetInnerRML(), c.shownTitle) << c.message;
        EXPECT_EQ(boxHas("titled"), !c.shownTitle.empty()) << c.message;
        EXPECT_EQ(inlineStyle("box", "width"), c.width) << c.message;
        EXPECT_EQ(boxHas("long"), c.message.size() > 220) << c.message;
        EXPECT_TRUE(boxHas("flash"));
        EXPECT_FALSE(boxHas("pop") || boxHas("sys")) << "the builder's dialogs have neither look";
        EXPECT_EQ(closeAction(), "close");
    }
}

TEST_F(ModalTest, SecurityPasswordFormWinsOverTheCallersChoices) {
    game->buttonModal("Escolha", {{"go", "Pagar"}, {"later", "Depois"}}, recorder(), 380.0f, kPasswordMarkup, "Loja");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"go=Confirmar", "later=Cancelar"}));
    EXPECT_EQ(modalMessage(*game), "<span class=\"ipred\">Proteja sua senha(Padrão é: 807092)</span>");
    EXPECT_EQ(element("head")->GetInnerRML(), "Por favor, digite");
    EXPECT_EQ(inlineStyle("box", "width"), "250dp");
    EXPECT_EQ(closeAction(), "cancel");
    EXPECT_TRUE(boxHas("ip") && boxHas("titled") && boxHas("input") && boxHas("flash"));
    Rml::Element* field = element("m-in");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetAttribute("type", std::string()), "password");
    EXPECT_EQ(field->GetAttribute("style", std::string()), "") << "shown without the style attribute";

    // A rejected password: the hint gains the line under it.
    game->buttonModal("Senha incorreta.", {{"go", "x"}}, recorder(), 300.0f, kPasswordMarkup, "");
    EXPECT_EQ(modalMessage(*game),
              "<span class=\"ipred\">Proteja sua senha(Padrão é: 807092)</span><small>Senha incorreta.</small>");

    // The same field written differently is an ordinary input.
    game->buttonModal("Escolha", {{"go", "Pagar"}}, recorder(), 380.0f,
                      "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\"/>", "Loja");
    EXPECT_EQ(buttons(), std::vector<std::string>{"go=Pagar"});
    EXPECT_EQ(modalMessage(*game), "Escolha");
    EXPECT_EQ(element("head")->GetInnerRML(), "Loja");
    EXPECT_EQ(inlineStyle("box", "width"), "380dp");
    EXPECT_FALSE(boxHas("ip"));
}

TEST_F(ModalTest, ThePasswordHintNamesTheDefaultFromTheClientSettings) {
    game->applySettingsJson({{"securityPasswordDefault", "123456"}});
    game->buttonModal("", {{"go", "x"}}, recorder(), 300.0f, kPasswordMarkup, "");
    EXPECT_EQ(modalMessage(*game), "<span class=\"ipred\">Proteja sua senha(Padrão é: 123456)</span>");
    EXPECT_EQ(game->settingsJson().value("securityPasswordDefault", ""), "123456") << "kept with the settings";
    game->applySettingsJson(nlohmann::json::object());
    EXPECT_EQ(game->world->layout.securityPasswordDefault, "807092");
}

TEST_F(ModalTest, TextPromptIsTitledFocusedAndCancelsFromTheCloseBox) {
    enterMap();
    game->inputModal("Nome do grupo", "<input id=\"m-in\" class=\"text\" type=\"text\" maxlength=\"24\"/>", recorder());
    ui.update();
    EXPECT_EQ(element("head")->GetInnerRML(), "Por favor, digite");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"go=Confirmar", "cancel=Cancelar"}));
    EXPECT_EQ(inlineStyle("box", "width"), "250dp");
    EXPECT_TRUE(boxHas("ip") && boxHas("input") && boxHas("titled"));
    EXPECT_EQ(closeAction(), "cancel");
    ASSERT_NE(ui.focusElement(), nullptr);
    EXPECT_EQ(ui.focusElement()->GetId(), "m-in");
    // Return in the field answers "go" with an empty id (the game core's keys).
    game->onKeyDown(SDLK_RETURN);
    EXPECT_EQ(got, std::vector<std::string>{"go|"});
    // Escape closes without an answer.
    game->onKeyDown(SDLK_ESCAPE);
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
}  // namespace qz::test
