// The game's generic modal dialogs: one shared modal with a message, buttons
// and an optional input, answered through a callback. Only the state the
// rest of the game reads is kept until the dialog view arrives.
#include "game/Game.h"
#include "character/CharacterState.h"

#include <cstdio>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"

namespace qz {

// Keeps one dialog box as an open flag, a message and a callback in characterState->modal, and
// draws it in a shared document when modalShow is used. confirmModal, inputModal and modalShow
// store their state through buttonModal, so a new box replaces the previous message and callback,
// and the previous callback is not called. A click in the document goes to whichever callback is
// stored at that moment, until modalClose clears it.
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

// Drops the callback without calling it. A second call finds viewDoc null and hides nothing;
// modalDoc stays loaded for the next modalShow.
void Game::modalClose() {
    if (characterState->modal.viewDoc && ui) ui->hideDocument(characterState->modal.viewDoc);
    characterState->modal.viewDoc = nullptr;
    characterState->modal.open = false;
    characterState->modal.action = nullptr;
    characterState->modal.message.clear();
    characterState->mwMode = 0;
}

// Reports the stored flag, not what is on screen: it is true after buttonModal even when no
// document was shown.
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
    // The state goes in before any view work, so the message and callback are already set if the
    // function returns early for want of a document.
    buttonModal(messageMarkup, {}, std::move(handler), widthDp, "", title);
    // The shared modal document, loaded on first use; its buttons answer
    // through the callback of the box on screen.
    if (!characterState->modalDoc && ui) {
        characterState->modalDoc = ui->loadDocument("modal.rml");
        // Bound in the same block as the load, so later calls add no second handler. The lambda
        // reads the stored callback at click time instead of capturing this call's handler.
        bindActions(characterState->modalDoc, "", [this](const std::string& act, const std::string& id) {
            auto answer = characterState->modal.action;  // the answer may close or replace the box
            if (characterState->modal.open && answer) answer(act, id);
        });
    }
    Rml::ElementDocument* doc = characterState->modalDoc;
    if (!doc || !ui) return;
    setTextById(doc, "head", title);
    setRmlById(doc, "msg", messageMarkup);
    setPropertyById(doc, "msg", "display", messageMarkup.empty() ? "none" : "block");
    setRmlById(doc, "body", bodyMarkup);
    setRmlById(doc, "foot", footerMarkup);
    if (Rml::Element* close = doc->GetElementById("sysx")) close->SetAttribute("data-act", closeAction);
    if (Rml::Element* box = doc->GetElementById("box")) {
        // Replaces the whole class list, so the look of the previous box does not linger; any
        // style but 1 gives "pop".
        box->SetClassNames(style == 1 ? "sys" : "pop");
        char length[32];
        std::snprintf(length, sizeof length, "%.1fdp", static_cast<double>(widthDp));
        box->SetProperty("width", length);
        std::snprintf(length, sizeof length, "%.1fdp", static_cast<double>(fontSizeDp));
        box->SetProperty("font-size", length);
    }
    ui->showDocument(doc);
    characterState->modal.viewDoc = doc;
}

}  // namespace qz
