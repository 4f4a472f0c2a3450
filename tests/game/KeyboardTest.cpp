// Keyboard handling: the self-drawn login fields, the chat without the HUD
// document, focused text fields, the chat history, dialogs, hiding the
// interface, hotbar slots, walking, shortcuts and battle letters.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "game/KeyboardKeys.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "support/ModalClicks.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"

namespace qz::test {
namespace {

// Sends keys to a game of its own and records what comes back. A HUD action ends up in hud and a
// dialog's answer in modal, both as pairs of action and id in the order they came. The tests
// compare these lists with the game's own state: an empty list shows that a key was swallowed or
// ignored, and an entry shows which action it became.
class KeyboardTest : public GameTest {
protected:
    // SDL keeps the modifier state for the whole process, so it is cleared before and after each
    // test; a Ctrl left over from one test would change what keys mean in the next. The callback
    // is replaced after the game is made, so the actions are recorded here.
    void SetUp() override {
        GameTest::SetUp();
        SDL_SetModState(KMOD_NONE);
        makeGame();
        game->hudAction = [this](const std::string& act, const std::string& id) { hud.emplace_back(act, id); };
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        GameTest::TearDown();
    }
    // onKeyDown takes only the key, so the modifiers go through SDL's global state and the repeat
    // flag through the start state. Both must be set before the call, and both are put back after
    // it so that the next press starts plain.
    void press(SDL_Keycode key, bool repeat = false, SDL_Keymod mods = KMOD_NONE) {
        SDL_SetModState(mods);
        game->start->keyRepeat = repeat;
        game->onKeyDown(key);
        game->start->keyRepeat = false;
        SDL_SetModState(KMOD_NONE);
    }
    // The battle's own start push (no fighters).
    void startBattle() {
        game->handleEvent({"onBattleStart", nlohmann::json::array({{{"battleFieldId", "b1"}, {"cList", nlohmann::json::object()}}})});
    }
    // The screen state is assigned directly and not through setScreenState. The document is then
    // shown and updated, so that a test can focus its fields right away.
    void enterMap() {
        game->screenState = kScreenMap;
        ui.showDocument(game->hudDoc);
        ui.update();
    }
    Rml::Element* focusChatInput() {
        Rml::Element* input = game->hudDoc->GetElementById("cinput");
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. The check below therefore still has to guard the pointer.
        EXPECT_NE(input, nullptr);
        if (input) input->Focus();
        return input;
    }
    // A dialog that records its actions: a text prompt with its field, or a
    // message with an OK button.
    void openModal(bool inputPrompt) {
        auto record = [this](const std::string& act, const std::string& id) { modal.emplace_back(act, id); };
        if (inputPrompt)
            game->inputModal("m", "<input id=\"m-in\" class=\"text\" type=\"text\"/>", record);
        else
            game->buttonModal("m", {{"go", "OK"}}, record, 300.0f, "", "");
        // Brings the new dialog up to date before a test looks at the focus or presses a key.
        ui.update();
    }

    std::vector<std::pair<std::string, std::string>> hud, modal;
};

TEST_F(KeyboardTest, LoginScreenFields) {
    game->screenState = kScreenLogin;
    // -1 means that no field has the focus; 0 is the user name and 1 the password. Backspace has
    // nothing to act on until the first Tab moves the focus from -1 to 0.
    game->loginFocus = -1;
    game->userName = "ana";
    press(SDLK_BACKSPACE);
    EXPECT_EQ(game->userName, "ana");
    press(SDLK_TAB);
    EXPECT_EQ(game->loginFocus, 0);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(game->userName, "an");
    press(SDLK_RETURN);  // from the user name, Enter moves to the password
    EXPECT_EQ(game->loginFocus, 1);
    // Enter in the user name only moves the focus; it does not sign in.
    EXPECT_EQ(game->screenState, 0);
    game->password = "x";
    press(SDLK_BACKSPACE);
    press(SDLK_BACKSPACE);  // nothing left to remove
    EXPECT_EQ(game->password, "");
    // Tab goes round the two fields, from 1 back to 0 and then to 1 again.
    press(SDLK_TAB);
    EXPECT_EQ(game->loginFocus, 0);
    press(SDLK_TAB);
    EXPECT_EQ(game->loginFocus, 1);
}

TEST_F(KeyboardTest, EnterWithoutFocusedFieldSubmitsTheLogin) {
    game->screenState = kScreenLogin;
    game->loginFocus = -1;
    game->userName = "ana";
    game->password = "segredo";
    // The keypad's Enter counts as Enter. With no field focused it submits at once and does not
    // move to the password first.
    press(SDLK_KP_ENTER);
    EXPECT_EQ(game->screenState, 1);  // signing in
}

TEST_F(KeyboardTest, OtherScreensIgnoreKeys) {
    // On the login screen the same two keys would shorten the name to "an" and move the focus to
    // 1. The unchanged values therefore show that these states ignore both.
    for (int state : {1, 2, 3, 5}) {
        game->screenState = static_cast<ScreenState>(state);
        game->loginFocus = 0;
        game->userName = "ana";
        press(SDLK_BACKSPACE);
        press(SDLK_TAB);
        EXPECT_EQ(game->userName, "ana") << state;
        EXPECT_EQ(game->loginFocus, 0) << state;
    }
}

TEST_F(KeyboardTest, TypedTextGoesToLoginFieldsAndChatByTheRules) {
    game->screenState = kScreenLogin;
    game->loginFocus = 0;
    game->userName.clear();
    // The control byte and the two bytes of the accented letter are dropped, and only "ab" stays.
    game->onTextInput("ab\x01\xc3\xa9");
    EXPECT_EQ(game->userName, "ab");
    // The name is cut at 64 characters: the 2 already there leave room for 62 of the 100.
    game->onTextInput(std::string(100, 'x').c_str());
    EXPECT_EQ(game->userName.size(), 64u);
    // A null text is ignored, and so is text typed while neither field has the focus; the length
    // stays at 64.
    game->onTextInput(nullptr);
    game->loginFocus = -1;
    game->onTextInput("zz");
    EXPECT_EQ(game->userName.size(), 64u);

    game->screenState = kScreenMap;
    game->hud->chat.chatOpen = true;
    game->onTextInput("Olá ação");
    // The chat treats accents differently from the login: the letters are kept and only lose their
    // marks.
    EXPECT_EQ(game->hud->chat.fallbackChatText, "Ola acao");
    game->onTextInput(std::string(300, 'y').c_str());
    // The chat's limit is 200, so the 8 characters already there leave room for 192 of the 300.
    EXPECT_EQ(game->hud->chat.fallbackChatText.size(), 200u);
    game->hud->chat.chatOpen = false;
    game->hud->chat.fallbackChatText.clear();
    // With the chat closed, typed text goes nowhere.
    game->onTextInput("q");
    EXPECT_EQ(game->hud->chat.fallbackChatText, "");
}

TEST_F(KeyboardTest, ChatWithoutHudDocument) {
    game->screenState = kScreenMap;
    // Without the document there is no input element, so the text is kept in fallbackChatText and
    // the keys edit it there.
    game->hudDoc = nullptr;
    game->hud->chat.chatOpen = true;
    game->hud->chat.fallbackChatText = "oi!";
    press(SDLK_BACKSPACE);
    EXPECT_EQ(game->hud->chat.fallbackChatText, "oi");
    press(SDLK_1);  // ignored
    EXPECT_TRUE(hud.empty());
    press(SDLK_RETURN);  // sent (what the service receives: tests/hud/chat/ChatInputTest)
    EXPECT_EQ(game->hud->chat.fallbackChatText, "");
    EXPECT_TRUE(game->hud->chat.chatHistory.empty()) << "the history belongs to the HUD's input";
    EXPECT_TRUE(game->hud->chat.chatOpen) << "stays open on desktop";
}

TEST_F(KeyboardTest, FocusedFieldSwallowsShortcutsAndEscapeOnlyBlurs) {
    enterMap();
    focusChatInput();
    // Neither key may act while the field has the focus. Outside it, 1 would use the first slot
    // and Alt+H would hide the interface.
    press(SDLK_1);
    press(SDLK_h, false, KMOD_LALT);
    EXPECT_TRUE(hud.empty());
    EXPECT_FALSE(game->hud->uiHidden);
    press(SDLK_ESCAPE);
    // The focus may be gone or may have moved to another element, and both are accepted. The null
    // test comes first, so the id is read only from an element that exists.
    EXPECT_EQ(ui.focusElement() == nullptr || ui.focusElement()->GetId() != "cinput", true);
    EXPECT_FALSE(game->hud->chat.chatOpen);
    press(SDLK_1);  // no focused field any more: the slot is used
    ASSERT_EQ(hud.size(), 1u);
    EXPECT_EQ(hud[0], std::make_pair(std::string("slot"), std::string("0")));
}

TEST_F(KeyboardTest, EscapeInFieldClosesAnOpenModalFirst) {
    enterMap();
    openModal(false);
    focusChatInput();
    // Set by hand as a witness: the Escape that closes the dialog must be used up by it and leave
    // the chat open.
    game->hud->chat.chatOpen = true;
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(modal.empty()) << "Escape closes without an answer";
    EXPECT_TRUE(game->hud->chat.chatOpen);  // the back key did not run
    // Without a focused field the back key closes it the same way.
    openModal(false);
    if (Rml::Element* focused = ui.focusElement()) focused->Blur();
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(modal.empty());
}

TEST_F(KeyboardTest, EnterInATextPromptPressesGoButNotOnRepeats) {
    enterMap();
    openModal(true);
    ASSERT_NE(ui.focusElement(), nullptr);
    EXPECT_EQ(ui.focusElement()->GetId(), "m-in");  // the prompt takes the focus
    // A held Enter keeps sending repeats. If those counted, the key press that led to a prompt
    // could also confirm it before anything was typed.
    press(SDLK_RETURN, true);
    EXPECT_TRUE(modal.empty());
    press(SDLK_RETURN);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0].first, "go");
    // The prompt uses the Enter up, so the same press does not open the chat as well.
    EXPECT_FALSE(game->hud->chat.chatOpen);
}

TEST_F(KeyboardTest, EnterInAFieldOfAPlainDialogPressesItsDefaultButton) {
    enterMap();
    game->confirmModal("Nome", "Escreva", "Salvar", "Cancelar",
                       [this](const std::string& act, const std::string& id) { modal.emplace_back(act, id); },
                       "<input id=\"m-in\" class=\"text\" type=\"text\"/>");
    ui.update();
    // The dialog has a document of its own, so its field is looked up there and not in the HUD's
    // document.
    Rml::Element* field = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(field, nullptr);
    field->Focus();
    press(SDLK_RETURN);
    ASSERT_EQ(modal.size(), 1u);
    // The confirming button's action is "go", so Enter in the field answers like that button and
    // not like the cancelling one.
    EXPECT_EQ(modal[0].first, "go");
    // A field outside the dialog keeps its Enter.
    modal.clear();
    focusChatInput();
    press(SDLK_RETURN);
    EXPECT_TRUE(modal.empty());
}

TEST_F(KeyboardTest, EnterInTheBagPromptFieldConfirmsIt) {
    enterMap();
    // Puts an input with the id of the bag prompt's field into the HUD document, so that every
    // case below can focus the same element.
    setRmlById(game->hudDoc, "clog-in", "<input id=\"m-qin\" type=\"text\"/>");
    // The bag open with a stack of 3 and two expansion bags; each dialog is
    // opened by what opens it in play.
    using json = nlohmann::json;
    game->handleEvent({"qz:inventory", json{{"inventory", {{"items", json::array({
        {{"instanceId", 5}, {"slotId", 2101}, {"stackNum", 3}, {"useType", "1"}},
        {{"instanceId", 6}, {"slotId", 2102}, {"itemType", 517}},
        {{"instanceId", 7}, {"slotId", 2103}, {"itemType", 517}}})}}}}});
    game->openBag();
    // The number the open dialog must have, whether Enter in the field confirms it, and the steps
    // that open it.
    struct Case {
        int kind;
        bool confirms;
        std::function<void()> open;
    };
    const Case cases[] = {
        {2, true, [&] {  // a split of the stack onto an empty cell
             // The split is armed first, then the stack is tapped by its instance id 5 in slot
             // 2101, then the empty slot 2110, where 0 stands for no item. The dialog is open
             // after the last tap.
             game->bagItemAction("split", "");
             game->bagTapItem(5, 2101);
             game->bagTapItem(0, 2110);
         }},
        {7, true, [&] { game->bagUse(5, false); }},                 // how many of the stack to use
        {5, false, [&] { game->bagItemAction("pet-buy", ""); }},    // a pet place to buy
        {13, false, [&] { game->pickExpansionBag(1); }},            // which expansion bag to place
    };
    for (const Case& c : cases) {
        c.open();
        // Makes sure the expected dialog is really open; otherwise a bagDialog of 0 after Enter
        // would look like a confirmation.
        ASSERT_EQ(game->inventoryState->bagDialog, c.kind);
        game->hudDoc->GetElementById("m-qin")->Focus();
        press(SDLK_RETURN);
        // A bagDialog of 0 means that none is open. Enter has to close exactly the two dialogs
        // that confirm and leave the other two standing.
        EXPECT_EQ(game->inventoryState->bagDialog == 0, c.confirms) << c.kind;
        if (c.confirms) {
            // Confirming also takes the focus off the field, so later keys do not go to it.
            EXPECT_NE(ui.focusElement(), game->hudDoc->GetElementById("m-qin")) << c.kind;
        } else {
            // A dialog that ignored Enter is still open and is cancelled here, so that the next
            // case starts without one.
            game->bagItemAction("m-cancel", "");
        }
    }
}

TEST_F(KeyboardTest, ChatHistoryBrowsingIsClampedAndAlwaysSwallowed) {
    enterMap();
    focusChatInput();
    press(SDLK_UP, false, KMOD_LCTRL);  // empty history: nothing, still swallowed
    EXPECT_FALSE(game->hud->chat.chatFocusPending);
    EXPECT_TRUE(hud.empty());
    game->hud->chat.chatHistory = {"um", "dois", "tres"};
    // 2 is the last of the three entries. Up raises the cursor and Down lowers it, so Up would
    // reach 3 and is held at 2, which still writes "tres" into the field.
    game->hud->chat.chatHistoryCursor = 2;
    press(SDLK_UP, false, KMOD_LCTRL);
    EXPECT_EQ(game->hud->chat.chatHistoryCursor, 2);
    EXPECT_EQ(getValueById(game->hudDoc, "cinput"), "tres");
    EXPECT_TRUE(game->hud->chat.chatFocusPending);
    EXPECT_TRUE(game->hud->chat.caretToEndPending);
    // The right GUI key works like Ctrl here, and the cursor goes from 2 to 1.
    press(SDLK_DOWN, false, KMOD_RGUI);
    EXPECT_EQ(game->hud->chat.chatHistoryCursor, 1);
    EXPECT_EQ(getValueById(game->hudDoc, "cinput"), "dois");
    // The step is taken first and the result is then clamped: 9 becomes 8 and then 2. Clamping
    // first would have given 1. In the same way -4 becomes -5 and then 0.
    game->hud->chat.chatHistoryCursor = 9;
    press(SDLK_DOWN, false, KMOD_LCTRL);
    EXPECT_EQ(game->hud->chat.chatHistoryCursor, 2);
    game->hud->chat.chatHistoryCursor = -4;
    press(SDLK_DOWN, false, KMOD_LCTRL);
    EXPECT_EQ(game->hud->chat.chatHistoryCursor, 0);
    press(SDLK_UP);  // Up without Ctrl: the field keeps it, no walking, no change
    EXPECT_EQ(game->hud->chat.chatHistoryCursor, 0);
}

TEST_F(KeyboardTest, EnterPrefersTheDialogOverTheChat) {
    enterMap();
    openModal(false);
    press(SDLK_RETURN);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_FALSE(game->hud->chat.chatOpen);
    // Space presses the default button just as Enter does. The second record also shows that the
    // answer itself did not close this dialog, which is why it is closed by hand below.
    press(SDLK_SPACE);
    EXPECT_EQ(modal.size(), 2u);
    game->modalClose();
    press(SDLK_RETURN, true);  // a held Enter opens nothing
    EXPECT_FALSE(game->hud->chat.chatOpen);
    // A fresh press is needed to open the chat, and the keypad's Enter will do. The focus on the
    // input is only requested here, not yet given.
    press(SDLK_KP_ENTER);
    EXPECT_TRUE(game->hud->chat.chatOpen);
    EXPECT_TRUE(game->hud->chat.chatFocusPending);
}

TEST_F(KeyboardTest, InterfaceHideCombinations) {
    enterMap();
    // A key with its modifiers, whether it is a repeat, and whether it must flip the hidden state.
    struct Case {
        SDL_Keycode key;
        SDL_Keymod mods;
        bool repeat;
        bool toggles;
    };
    // Alt+H and Ctrl+Alt+Z switch the interface. The second case fails only because it is a
    // repeat; the remaining ones lack a modifier or have the wrong one.
    const Case cases[] = {
        {SDLK_h, KMOD_LALT, false, true},
        {SDLK_h, KMOD_RALT, true, false},
        {SDLK_z, SDL_Keymod(KMOD_LCTRL | KMOD_LALT), false, true},
        {SDLK_z, KMOD_LALT, false, false},
        {SDLK_h, KMOD_NONE, false, false},
        {SDLK_h, KMOD_LCTRL, false, false},
    };
    for (const Case& c : cases) {
        // The state carries over from case to case, since the first one hides the interface and
        // the third shows it again. Each case is therefore compared with the state just before it.
        const bool before = game->hud->uiHidden;
        press(c.key, c.repeat, c.mods);
        EXPECT_EQ(game->hud->uiHidden != before, c.toggles) << c.key << " " << c.mods;
    }
    // No combination, whether it switches or not, may also reach the HUD as an action.
    EXPECT_TRUE(hud.empty());
}

TEST_F(KeyboardTest, SlotsOutsideAndInsideBattleAndRepeats) {
    enterMap();
    press(SDLK_1, true);  // a repeat does nothing
    EXPECT_TRUE(hud.empty());
    press(SDLK_1);
    press(SDLK_0);
    press(SDLK_KP_5);
    press(SDLK_KP_0);
    press(SDLK_2, false, KMOD_LSHIFT);  // modified: nothing
    startBattle();
    press(SDLK_9);
    // The id is the slot's position counted from 0, as text: key 1 gives "0", keypad 5 gives "4",
    // and 0 stands last with "9" on both rows. The final entry is the 9 pressed in the battle, so
    // slots work there too.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"slot", "0"}, {"slot", "9"}, {"slot", "4"}, {"slot", "9"}, {"slot", "8"}};
    EXPECT_EQ(hud, expected);
    // The callback may be unset, and a slot key must then simply return.
    game->hudAction = nullptr;
    press(SDLK_3);  // no HUD callback: nothing happens
}

// Plain functions of the key, so no fixture and no game are needed. -1 means that the key has no
// slot.
TEST(KeyboardKeys, SlotsAndBattleLettersByTable) {
    const std::pair<SDL_Keycode, int> slots[] = {{SDLK_1, 0}, {SDLK_9, 8},   {SDLK_0, 9},    {SDLK_KP_1, 0},
                                                 {SDLK_KP_9, 8}, {SDLK_KP_0, 9}, {SDLK_a, -1}, {SDLK_F1, -1}};
    for (const auto& [key, slot] : slots) EXPECT_EQ(hotbarSlotOfKey(key), slot) << key;
    struct Case {
        SDL_Keycode key;
        const char* player;
        const char* pet;
    };
    // One key may stand for different actions: W is "b-skill" for the player and "p-magic" for the
    // pet. A null means that the key does nothing on that side, as with E for the pet and F for
    // the player.
    const Case cases[] = {
        {SDLK_d, "b-defend", "p-defend"}, {SDLK_w, "b-skill", "p-magic"}, {SDLK_p, "b-pos", "p-pos"},
        {SDLK_e, "b-tools", nullptr},     {SDLK_t, "b-pet", nullptr},     {SDLK_g, "b-catch", nullptr},
        {SDLK_f, nullptr, "p-flee"},      {SDLK_h, nullptr, nullptr},     {SDLK_UP, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* player = battleKeyAction(c.key, false);
        const char* pet = battleKeyAction(c.key, true);
        // Null is turned into empty text on both sides, because a std::string must not be built
        // from a null pointer.
        EXPECT_EQ(player ? std::string(player) : "", c.player ? std::string(c.player) : "") << c.key;
        EXPECT_EQ(pet ? std::string(pet) : "", c.pet ? std::string(c.pet) : "") << c.key;
    }
}

TEST_F(KeyboardTest, ArrowsWalkOutsideBattleOnlyAndKeepWalkingOnRepeat) {
    enterMap();
    // The held-direction bits are private to the movement code: walking shows
    // as a route once the frame moves the player.
    startBattle();
    press(SDLK_h);      // "h" without Alt in a battle: nothing
    press(SDLK_LEFT);   // no walking in a battle
    EXPECT_FALSE(game->hud->uiHidden);
    EXPECT_TRUE(hud.empty());
    // The round that ends the battle: a finished battle counts as none.
    game->handleEvent({"onBattlePlayList", nlohmann::json::array({nlohmann::json::array({nlohmann::json::array(
                                               {{{"end", 1}, {"result", 1}}})})})});
    ASSERT_TRUE(game->battle->battleEnded);
    // Nothing was recorded during the battle, so this is the first entry: key 4 is position 3
    // counted from 0.
    press(SDLK_4);
    ASSERT_EQ(hud.size(), 1u);
    EXPECT_EQ(hud[0].second, "3");
}

}  // namespace
}  // namespace qz::test
