// Key presses the interface runtime passes on: the self-drawn login fields,
// the chat typed without the HUD document, focused text fields, the chat
// history, the back key, dialog default buttons, opening the chat, hiding
// the interface, hotbar slots, walking, panel shortcuts and battle letters.
// The order of the checks matters: a focused text field swallows keys before
// any shortcut, and an open dialog claims Enter before the chat does.
#include "game/Game.h"
#include "game/StartState.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "app/render/BitmapFont.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/KeyboardKeys.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "battle/Battle.h"
#include "hud/Hud.h"
#include "hud/chat/Chat.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

bool isEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

bool isTextFieldTag(const std::string& tag) { return tag == "input" || tag == "textarea" || tag == "select"; }

bool bagPromptTakesEnter(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 9; }

}  // namespace

int hotbarSlotOfKey(SDL_Keycode key) {
    if (key >= SDLK_1 && key <= SDLK_9) return static_cast<int>(key - SDLK_1);
    if (key == SDLK_0) return 9;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<int>(key - SDLK_KP_1);
    if (key == SDLK_KP_0) return 9;
    return -1;
}

const char* battleKeyAction(SDL_Keycode key, bool petTurn) {
    if (petTurn) {
        switch (key) {
            case SDLK_d: return "p-defend";
            case SDLK_w: return "p-magic";
            case SDLK_p: return "p-pos";
            case SDLK_f: return "p-flee";
            default: return nullptr;
        }
    }
    switch (key) {
        case SDLK_d: return "b-defend";
        case SDLK_w: return "b-skill";
        case SDLK_e: return "b-tools";
        case SDLK_t: return "b-pet";
        case SDLK_g: return "b-catch";
        case SDLK_p: return "b-pos";
        default: return nullptr;
    }
}

void Game::onKeyDown(SDL_Keycode key) {
    if (screenState != kScreenMap) {
        if (screenState != kScreenLogin) return;
        if (key == SDLK_BACKSPACE) {
            if (loginFocus >= 0) {
                std::string& field = loginFocus == 0 ? userName : password;
                if (!field.empty()) field.pop_back();
            }
        } else if (key == SDLK_TAB) {
            loginFocus = loginFocus == 0 ? 1 : 0;
        } else if (isEnter(key)) {
            if (loginFocus != 0) submitLogin();
            else loginFocus = 1;
        }
        return;
    }

    if (hud->chat.chatOpen && !hudDoc) {
        if (key == SDLK_BACKSPACE) {
            if (!hud->chat.fallbackChatText.empty()) hud->chat.fallbackChatText.pop_back();
        } else if (isEnter(key)) {
            sendChatInput(*this);
        }
        return;
    }

    const SDL_Keymod mods = SDL_GetModState();
    const bool shift = (mods & KMOD_SHIFT) != 0, ctrl = (mods & KMOD_CTRL) != 0;
    const bool alt = (mods & KMOD_ALT) != 0, gui = (mods & KMOD_GUI) != 0;

    // 1. A focused text field keeps its keys.
    Rml::Element* focused = ui && ui->context() ? ui->focusElement() : nullptr;
    if (focused && isTextFieldTag(focused->GetTagName())) {
        if (isEnter(key) && !start->keyRepeat) {
            Rml::Element* box = characterState->modalDoc ? characterState->modalDoc->GetElementById("box") : nullptr;
            if (isModalOpen() && characterState->modalAction && box && box->IsClassSet("ip")) {
                auto action = characterState->modalAction;  // the call may replace the dialog
                action("go", "");
                return;
            }
            // A field of a dialog that is not an input prompt: Return presses its default button.
            if (isModalOpen() && characterState->modalAction && focused->GetOwnerDocument() == characterState->modalDoc) {
                pressDefaultButton();
                return;
            }
            const std::string& id = focused->GetId();
            if (bagPromptTakesEnter(inventoryState->bagDialog) && (id == "m-pass" || id == "m-qin")) {
                focused->Blur();
                bagItemAction("m-ok", "");
                return;
            }
        }
        if (key == SDLK_ESCAPE) {
            if (isModalOpen()) modalClose();
            else focused->Blur();
            return;
        }
        if ((key == SDLK_UP || key == SDLK_DOWN) && (ctrl || gui) && focused->GetId() == "cinput" && hudDoc &&
            !hud->chat.chatHistory.empty()) {
            const int top = static_cast<int>(hud->chat.chatHistory.size()) - 1;
            hud->chat.chatHistoryCursor = std::clamp(hud->chat.chatHistoryCursor + (key == SDLK_UP ? 1 : -1), 0, top);
            setValueById(hudDoc, "cinput", hud->chat.chatHistory[static_cast<std::size_t>(hud->chat.chatHistoryCursor)]);
            hud->chat.chatFocusPending = true;
            hud->chat.caretToEndPending = true;
        }
        return;
    }

    // 2-4. Back key, dialog default button, chat.
    if (key == SDLK_ESCAPE) {
        handleBackKey();
        return;
    }
    if ((isEnter(key) || key == SDLK_SPACE) && pressDefaultButton()) return;
    if (isEnter(key)) {
        if (!start->keyRepeat) openChat(*this);
        return;
    }

    // 5. Alt+H and Ctrl+Alt+Z hide or show the interface.
    if ((key == SDLK_h || (key == SDLK_z && ctrl)) && alt) {
        if (!start->keyRepeat) hud->uiHidden = !hud->uiHidden;
        return;
    }
    // 6-7. Other modified keys do nothing; only the arrows react to repeats.
    if (shift || ctrl || alt || gui) return;
    if (start->keyRepeat) {
        onArrowKey(key, true);
        return;
    }

    const int slot = hotbarSlotOfKey(key);
    if (!battle->battleOpen || battle->battleEnded) {
        if (slot >= 0) {
            if (hudAction) hudAction("slot", std::to_string(slot));
        } else if (key == SDLK_RIGHT || key == SDLK_LEFT || key == SDLK_DOWN || key == SDLK_UP) {
            onArrowKey(key, true);
        } else {
            handlePanelHotkey(key);
        }
        return;
    }

    if (slot >= 0) {
        if (hudAction) hudAction("slot", std::to_string(slot));
        return;
    }
    if (key == SDLK_a) {
        this->autoBattleTick();
        return;
    }
    const char* action = battleKeyAction(key, battle->petPhase);
    if (action) this->battleAction(action, "");
}

}  // namespace qz
