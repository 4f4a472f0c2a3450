// The shared dialog window: one document reused by every dialog of the game.
// Each show replaces the whole content and the callback; the window never
// closes itself on a click, the callback decides.
#include "game/Game.h"
#include "character/CharacterState.h"

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "util/Format.h"

namespace qz {

void Game::modalShow(const std::string& title, const std::string& message, const std::string& body,
                     const std::string& foot, ModalAction callback, float widthDp, float fontSizeDp, bool systemLook,
                     const std::string& closeAction) {
    CharacterState& cs = *characterState;
    if (!cs.modalDoc && ui) {
        cs.modalDoc = ui->loadDocument("modal.rml");
        if (cs.modalDoc) {
            bindActions(cs.modalDoc, "", [this](const std::string& act, const std::string& id) {
                if (!characterState->modalAction) return;
                // A copy: the callback may close the dialog or show another one.
                ModalAction action = characterState->modalAction;
                action(act, id);
            });
        }
    }
    Rml::ElementDocument* doc = cs.modalDoc;
    if (!doc || !ui) return;  // the callback goes out of scope uncalled
    cs.modalAction = std::move(callback);
    setTextById(doc, "head", title);
    setRmlById(doc, "msg", message);
    setPropertyById(doc, "msg", "display", message.empty() ? "none" : "block");
    setRmlById(doc, "body", body);
    setRmlById(doc, "foot", foot);
    setPropertyById(doc, "box", "width", formatDp(widthDp, 1));
    setPropertyById(doc, "box", "font-size", formatFixed1(fontSizeDp) + "dp");
    setClassById(doc, "box", "sys", systemLook);
    setClassById(doc, "box", "pop", !systemLook);
    for (const char* cls : {"dc", "flash", "input", "titled", "long", "ip"}) setClassById(doc, "box", cls, false);
    if (Rml::Element* close = doc->GetElementById("sysx")) close->SetAttribute("data-act", closeAction);
    ui->showDocument(doc);
}

void Game::modalClose() {
    CharacterState& cs = *characterState;
    if (cs.modalDoc && cs.modalDoc->IsVisible() && ui) ui->hideDocument(cs.modalDoc);
    cs.modalAction = nullptr;
    cs.mwMode = 0;
}

bool Game::isModalOpen() const { return characterState->modalDoc && characterState->modalDoc->IsVisible(); }

}  // namespace qz
