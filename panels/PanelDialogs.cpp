// The decisions panels ask of the player (confirmation, yes/no, spending
// gold, a line of text, a choice from a list), all shown on the game's one
// shared modal document and answered through callbacks.
#include "panels/SysPanel.h"

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "character/CharacterState.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/TestHooks.h"

#include <cstdlib>
#include <string>

namespace qz {

namespace {

// Seconds within which a second tap on the same row chooses it.
constexpr double kDoubleTapWindow = 0.45;

// The entry field of askText; a length below 1 falls back to the usual 24.
std::string textInputMarkup(bool password, int maxLength) {
    const std::string length = std::to_string(maxLength > 0 ? maxLength : 24);
    if (password)
        return "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"" + length +
               "\" style=\"width: 100%;\"/>";
    return "<input id=\"m-in\" class=\"text\" type=\"text\" maxlength=\"" + length + "\"/>";
}

// Turns a callback for "yes" only into the yes/no callback confirmBox takes; a "no" is dropped
// without a word. The wrapper itself is never empty, so confirmBox's own null check always passes,
// and the check on onYes in here is what keeps an empty callback from throwing
// std::bad_function_call.
std::function<void(bool)> yesWrapper(std::function<void()> onYes) {
    return [onYes = std::move(onYes)](bool yes) {
        if (yes && onYes) onYes();
    };
}

}  // namespace

// The handler captures the game and the callback but not the panel, so it does not depend on the
// panel that asked. Any act other than "go", "cancel" and "outside" is ignored and leaves the
// dialog open.
SysPanel::ModalHandler SysPanel::confirmBoxHandler(Game* game, std::function<void(bool)> callback) {
    return [game, callback = std::move(callback)](const std::string& act, const std::string&) {
        bool answer;
        if (act == "go")
            answer = true;
        else if (act == "cancel" || act == "outside")
            answer = false;
        else
            return;
        // Closed first, so the callback may open the next dialog.
        auto keep = callback;
        // keep sits on the stack, so the answer can still be delivered if closing the dialog
        // destroys this handler together with its captured callback.
        if (game) game->modalClose();
        if (keep) keep(answer);
    };
}

void SysPanel::confirmBox(const std::string& title, const std::string& text, const std::string& okLabel,
                          std::function<void(bool)> callback, bool raw, const std::string& cancelLabel) {
    // With the test hook set no dialog appears and the callback runs before confirmBox returns:
    // "1" answers yes, while "0" or text that is no number gives 0 from atoi and answers no. This
    // comes before the game check, so it works without a game too.
    if (const char* automatic = testHooks().modalAuto.get()) {
        if (callback) callback(std::atoi(automatic) > 0);
        return;
    }
    if (!game) return;
    // Raw text goes in as markup, so its caller must already have escaped whatever came from the
    // player or the server.
    const std::string message = raw ? text : nlToHtmlBr(text);
    game->confirmModal(title, message, okLabel, cancelLabel, confirmBoxHandler(game, std::move(callback)), "");
}

void SysPanel::askYes(const std::string& text, std::function<void()> onYes) {
    confirmBox("Confirmar", text, "Sim", yesWrapper(std::move(onYes)), false, "Cancelar");
}

std::string SysPanel::goldConfirmText(double amount) {
    return "Você está prestes a gastar " + fmtThousands(amount) + " de ouros. Tem certeza?";
}

// Only asks; nothing is deducted here, so onYes has to do the spending.
void SysPanel::goldConfirm(double amount, std::function<void()> onYes) {
    confirmBox("Gastar ouro", goldConfirmText(amount), "Tenho certeza", yesWrapper(std::move(onYes)), false, "Cancelar");
}

// Strips the space character only, tabs and line breaks stay. "  a b " gives b = 2 and e = 5,
// hence "a b"; a text of nothing but spaces ends with b equal to e and gives "".
std::string SysPanel::trimSpaces(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

namespace {

// The answer rules of the text entry; holds only the game, so that a modal
// still shown after its panel went away never reaches the panel.
void answerTextEntry(Game* game, const std::string& act, const std::function<void(const std::string&)>& callback) {
    if (!game) return;
    if (act == "cancel" || act == "outside") {
        game->modalClose();
        return;
    }
    if (act != "go") return;
    // The field is read before the dialog is closed, because it lives in the modal document.
    // Without a document the entry counts as blank and is refused below.
    const std::string entered =
        SysPanel::trimSpaces(game->characterState->modalDoc ? getValueById(game->characterState->modalDoc, "m-in") : std::string());
    if (entered.empty()) return;  // refused silently; the dialog stays open
    // callback refers to the copy stored inside the running handler, so it is copied again before
    // modalClose can release that handler.
    auto keep = callback;
    game->modalClose();
    if (keep) keep(entered);
}

}  // namespace

void SysPanel::askTextClick(const std::string& act, const std::function<void(const std::string&)>& callback) const {
    answerTextEntry(game, act, callback);
}

void SysPanel::askText(const std::string& title, const std::string& prompt,
                       std::function<void(const std::string&)> callback, bool password, int maxLength) const {
    if (!game) return;
    // inputModal below is given no title, so for a plain entry this message is the only place
    // where the title can show, and then only if the prompt is empty.
    const std::string message = nlToHtmlBr(prompt.empty() ? title : prompt);
    Game* g = game;
    auto handler = [g, callback = std::move(callback)](const std::string& act, const std::string&) {
        answerTextEntry(g, act, callback);
    };
    if (password) {
        game->confirmModal(title, message, "OK", "Cancelar", std::move(handler),
                           textInputMarkup(true, maxLength));
        // The field exists only once confirmModal has built the document, so focus is set after
        // the call, and each link on the way to the element is checked.
        if (game->characterState->modalDoc && game->ui && game->ui->context()) {
            if (Rml::Element* input = game->characterState->modalDoc->GetElementById("m-in")) input->Focus();
        }
    } else {
        game->inputModal(message, textInputMarkup(false, maxLength), std::move(handler));
    }
}

// Each row carries its index as data-id, which pickListHandler reads back with atoi, so rows must
// keep the order of options. A selected of -1 marks no row.
std::string SysPanel::pickListBody(const std::vector<std::pair<std::string, std::string>>& options, int selected) {
    std::string body = "<div class=\"list\">";
    for (std::size_t i = 0; i < options.size(); ++i) {
        body += "<button class=\"opt";
        if (static_cast<int>(i) == selected) body += " selected";
        body += "\" data-act=\"opt\" data-id=\"" + std::to_string(i) + "\"><span class=\"l\">" + escapeRml(options[i].first) +
                "</span>";
        if (!options[i].second.empty()) body += "<small class=\"b\">" + escapeRml(options[i].second) + "</small>";
        body += "</button>";
    }
    body += "</div>";
    return body;
}

// The "off" class does not remove data-act from the button, so pickListHandler checks for itself
// that a row is chosen before it accepts "go".
std::string SysPanel::pickListFooter(int selected, const std::string& confirmLabel) {
    std::string footer = "<button class=\"btn\" data-act=\"cancel\">Cancelar</button><button class=\"btn primary";
    if (selected < 0) footer += " off";
    footer += "\" data-act=\"go\">" + escapeRml(confirmLabel) + "</button>";
    return footer;
}

// state is shared by all redraws of one list: first is the chosen index or -1, second the game
// time of the last tap. rebuild is weak because the function behind it creates this very handler.
SysPanel::ModalHandler SysPanel::pickListHandler(Game* game, ListState state,
                                                 std::weak_ptr<std::function<void()>> rebuild,
                                                 std::function<void(int)> callback) {
    return [game, state, rebuild, callback](const std::string& act, const std::string& id) {
        auto answer = [&](int index) {
            auto keep = callback;
            if (game) game->modalClose();
            if (keep) keep(index);
        };
        if (act == "cancel" || act == "outside") {
            // Leaving the list does call the callback, with -1, unlike askText, where a cancel is
            // silent.
            answer(-1);
        } else if (act == "go") {
            if (state && state->first >= 0) answer(state->first);
        } else if (act == "opt" && state) {
            const int index = std::atoi(id.c_str());
            const double now = game ? game->gameTime : 0.0;
            // Row 2 tapped at 10.0 and again at 10.3 is 0.3 apart and answers 2; tapped again at
            // 10.5 instead, it only restarts the window. The first tap cannot match, since state
            // starts at -1.
            if (index == state->first && now - state->second < kDoubleTapWindow) {
                answer(index);
                return;
            }
            // Stored before the redraw, which reads state->first to mark the row and enable the
            // confirm button.
            state->first = index;
            state->second = now;
            if (auto fn = rebuild.lock()) (*fn)();
        }
    };
}

void SysPanel::pickList(const std::string& title, const std::string& text,
                        const std::vector<std::pair<std::string, std::string>>& options,
                        std::function<void(int)> callback, const std::string& confirmLabel) {
    if (const char* automatic = testHooks().modalAuto.get()) {
        // The hook counts rows from 1: "3" picks index 2, and "0" gives -1, the same answer as a
        // cancel.
        if (callback) callback(std::atoi(automatic) - 1);
        return;
    }
    if (!game) return;
    auto state = std::make_shared<std::pair<int, double>>(-1, 0.0);
    auto rebuild = std::make_shared<std::function<void()>>();
    // A strong pointer captured by the function it points to would form a cycle and never be
    // freed.
    std::weak_ptr<std::function<void()>> weak = rebuild;
    Game* g = game;
    *rebuild = [g, state, weak, options, title, text, confirmLabel, callback]() {
        g->modalShow(title, nlToHtmlBr(text), pickListBody(options, state->first),
                     pickListFooter(state->first, confirmLabel), pickListHandler(g, state, weak, callback), 214.0f,
                     11.0f, false, "close");
    };
    // The only strong reference that outlives this call. Once it is replaced, the old list's
    // lock() fails, and a tap there still records its row but redraws nothing.
    listDialog = rebuild;  // replaces (and releases) any earlier list dialog
    (*rebuild)();
}

}  // namespace qz
