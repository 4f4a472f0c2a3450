// Ready-made dialogs on the shared window: a message with buttons (with the
// security-password form), confirmation, text entry, number entry and list
// choice. Each shows and returns; the answer comes through the callback,
// which closes the dialog itself.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "world/scene/HudLayoutState.h"
#include "world/WorldState.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "panels/SysPanel.h"
#include "util/Escape.h"

namespace qz {

namespace {

// The security-password field as callers ask for it, and as it is shown.
constexpr const char* kSecurityPasswordMarkup =
    "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>";
constexpr const char* kSecurityPasswordField = "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\"/>";
// Messages longer than this get the wide layout.
constexpr std::size_t kLongMessageBytes = 220;
// Seconds within which a second tap on the same option chooses it.
constexpr double kListDoubleTap = 0.45;
constexpr const char* kPromptTitle = "Por favor, digite";

bool containsText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

void Game::buttonModal(const std::string& message, const std::vector<std::pair<std::string, std::string>>& buttons,
                       ModalAction callback, float widthDp, const std::string& inputMarkup, const std::string& title) {
    const bool password = inputMarkup == kSecurityPasswordMarkup;
    std::string foot;
    for (const auto& [act, label] : buttons) {
        const std::string text = password ? std::string(act == "go" ? "Confirmar" : "Cancelar") : label;
        foot += "<button class=\"fbtn\" data-act=\"" + act + "\">" + text + "</button>";
    }
    std::string shown = message;
    if (password) {
        // The hint names the service's default password, a client setting.
        shown = "<span class=\"ipred\">Proteja sua senha(Padrão é: " +
                escapeRml(world->layout.securityPasswordDefault) + ")</span>";
        if (message.size() >= 8 && containsText(message, "incorret")) shown += "<small>Senha incorreta.</small>";
    }
    modalShow("", shown, password ? std::string(kSecurityPasswordField) : inputMarkup, foot, callback,
              password ? 250.0f : widthDp, 11.0f, false, password ? "cancel" : "close");
    Rml::ElementDocument* doc = characterState->modalDoc;
    if (!doc) return;
    setClassById(doc, "box", "pop", false);
    setClassById(doc, "box", "flash", true);
    setClassById(doc, "box", "input", !inputMarkup.empty());
    setTextById(doc, "head", password ? std::string(kPromptTitle) : title);
    setClassById(doc, "box", "titled", password || !title.empty());
    setClassById(doc, "box", "ip", password);
    setClassById(doc, "box", "long", message.size() > kLongMessageBytes);
}

void Game::confirmModal(const std::string& title, const std::string& message, const std::string& okLabel,
                        const std::string& cancelLabel, ModalAction callback, const std::string& inputMarkup) {
    const bool hasPassword = inputMarkup.size() >= 8 && containsText(inputMarkup, "password");
    const bool isQuestion = containsText(message, "?") || containsText(message, "？");
    const bool okOnly = !hasPassword && (cancelLabel.empty() || cancelLabel == "Fechar" || okLabel == "OK");
    std::string ok = okLabel, cancel = cancelLabel;
    if (okOnly) {
        ok = "OK";
    } else if (isQuestion && (cancel == "Cancelar" || cancel == "Não")) {
        ok = "Sim";
        cancel = "Não";
    } else if (hasPassword) {
        ok = "OK";
    }
    std::vector<std::pair<std::string, std::string>> buttons{{"go", ok}};
    if (!okOnly) buttons.emplace_back("cancel", cancel);
    const bool noTitle = hasPassword || (isQuestion && !okOnly);
    const float width = message.size() > kLongMessageBytes ? 400.0f : 300.0f;
    buttonModal(message, buttons, callback, width, inputMarkup, noTitle ? std::string() : title);
}

void Game::inputModal(const std::string& message, const std::string& inputMarkup, ModalAction callback) {
    buttonModal(message, {{"go", "Confirmar"}, {"cancel", "Cancelar"}}, callback, 250.0f, inputMarkup, kPromptTitle);
    Rml::ElementDocument* doc = characterState->modalDoc;
    if (!doc) return;
    setClassById(doc, "box", "ip", true);
    if (Rml::Element* close = doc->GetElementById("sysx")) close->SetAttribute("data-act", std::string("cancel"));
    if (Rml::Element* field = doc->GetElementById("m-in")) field->Focus();
}

void Game::flashNumber(const std::string& message, int initial, int maximum, std::function<void(int)> onNumber) {
    const int top = maximum < 2 ? 1 : maximum;
    const int start = initial > top ? top : (initial < 1 ? 1 : initial);
    const std::string field = "<input id=\"m-in\" class=\"text num\" type=\"text\" maxlength=\"7\" value=\"" +
                              std::to_string(start) +
                              "\"/><button class=\"fbtn arw\" data-act=\"n-1\">−</button>"
                              "<button class=\"fbtn arw\" data-act=\"n+1\">+</button>"
                              "<button class=\"fbtn max\" data-act=\"n-max\">máximo</button>";
    inputModal(message, field, [this, top, onNumber](const std::string& act, const std::string&) {
        if (act == "cancel" || act == "outside") {
            modalClose();
            return;
        }
        Rml::ElementDocument* doc = characterState->modalDoc;
        // Read as atoi would, without its undefined overflow: strtoll saturates.
        const long long value = std::strtoll(doc ? getValueById(doc, "m-in").c_str() : "", nullptr, 10);
        if (act == "n-1" || act == "n+1" || act == "n-max") {
            long long next = top;
            if (act == "n-1") next = value == LLONG_MIN ? value : value - 1;
            if (act == "n+1") next = value == LLONG_MAX ? value : value + 1;
            next = std::clamp<long long>(next, 1, top);
            if (doc) setValueById(doc, "m-in", std::to_string(next));
            return;
        }
        if (act != "go" || value < 1) return;
        auto keep = onNumber;  // closing destroys this callback
        modalClose();
        if (keep) keep(static_cast<int>(std::min<long long>(value, top)));
    });
}

void Game::listModal(const std::string& title, const std::string& message,
                     const std::vector<std::pair<std::string, std::string>>& options, const std::string& confirmLabel,
                     std::function<void(int)> onChoice) {
    CharacterState& cs = *characterState;
    cs.listOptions = options;
    cs.listSelected = -1;
    cs.listTitle = title;
    cs.listMessage = message;
    cs.listConfirmLabel = confirmLabel;
    cs.modalAction = [this, onChoice](const std::string& act, const std::string& id) {
        CharacterState& state = *characterState;
        auto report = [this, &onChoice](int index) {
            auto keep = onChoice;  // closing destroys this callback
            modalClose();
            if (keep) keep(index);
        };
        if (act == "cancel") {
            modalClose();
        } else if (act == "go") {
            if (state.listSelected >= 0) report(state.listSelected);
        } else if (act == "opt") {
            const int index = static_cast<int>(std::clamp<long long>(std::strtoll(id.c_str(), nullptr, 10), INT_MIN, INT_MAX));
            if (index != state.listSelected || gameTime - state.listTapTime >= kListDoubleTap) {
                state.listSelected = index;
                state.listTapTime = gameTime;
                renderListModal();
            } else {
                report(index);
            }
        }
    };
    renderListModal();
}

void Game::renderListModal() {
    CharacterState& cs = *characterState;
    // The same option and button markup as the panels' list choice.
    const std::string body = SysPanel::pickListBody(cs.listOptions, cs.listSelected);
    const std::string foot = SysPanel::pickListFooter(cs.listSelected, cs.listConfirmLabel);
    modalShow(cs.listTitle, escapeRml(cs.listMessage), body, foot, cs.modalAction, 214.0f, 11.0f, false, "close");
}

}  // namespace qz
