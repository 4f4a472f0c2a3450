// The game's generic modal dialogs: one shared modal with a message, buttons
// and an optional input, answered through a callback. Only the state the
// rest of the game reads is kept until the dialog view arrives.
#include "game/Game.h"
#include "character/CharacterState.h"

namespace qz {

void Game::buttonModal(const std::string& message, const std::vector<std::pair<std::string, std::string>>& buttons,
                       std::function<void(const std::string&, const std::string&)> callback, float widthDp,
                       const std::string& inputMarkup, const std::string& title) {
    (void)buttons, (void)widthDp, (void)inputMarkup, (void)title;
    characterState->modal.open = true;
    characterState->modal.message = message;
    characterState->modal.action = std::move(callback);
}

void Game::confirmModal(const std::string& title, const std::string& messageMarkup, const std::string& okLabel,
                        const std::string& cancelLabel,
                        std::function<void(const std::string& act, const std::string& id)> handler,
                        const std::string& inputMarkup) {
    buttonModal(messageMarkup, {{"go", okLabel}, {"cancel", cancelLabel}}, std::move(handler), 300.0f, inputMarkup,
                title);
}

void Game::modalClose() {
    characterState->modal.open = false;
    characterState->modal.action = nullptr;
    characterState->modal.message.clear();
}

bool Game::isModalOpen() const { return characterState->modal.open; }

void Game::inputModal(const std::string& messageMarkup, const std::string& inputMarkup,
                      std::function<void(const std::string& act, const std::string& id)> handler) {
    buttonModal(messageMarkup, {{"go", "Confirmar"}, {"cancel", "Cancelar"}}, std::move(handler), 250.0f, inputMarkup,
                "Por favor, digite");
}

void Game::modalShow(const std::string& title, const std::string& messageMarkup, const std::string& bodyMarkup,
                     const std::string& footerMarkup,
                     std::function<void(const std::string& act, const std::string& id)> handler, float widthDp,
                     float fontSizeDp, int style, const std::string& closeAction) {
    (void)bodyMarkup, (void)footerMarkup, (void)fontSizeDp, (void)style, (void)closeAction;
    buttonModal(messageMarkup, {}, std::move(handler), widthDp, "", title);
}

}  // namespace qz
