// The chat input: links put into it travel as their tokens, a line goes to
// the service on the chosen channel (or as a super speaker's message), the
// history keeps the last distinct lines, and whispers start from a name.
#include "game/Game.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "hud/chat/LinkMarkup.h"
#include "hud/chat/Links.h"
#include "net/NetThread.h"

namespace qz {

namespace {

void trimTrailingSpaces(std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    // With nothing but spaces, or an empty text, the erase starts at 0 and leaves an empty string.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

void rememberSent(ChatState& chat, const std::string& text) {
    // A line already in the history leaves both its place and the cursor as they are. A new one
    // pushes out the oldest when the list is full, and the cursor moves to it.
    for (const std::string& entry : chat.chatHistory)
        if (entry == text) return;
    if (chat.chatHistory.size() >= ChatState::kMaxHistory) chat.chatHistory.erase(chat.chatHistory.begin());
    chat.chatHistory.push_back(text);
    chat.chatHistoryCursor = static_cast<int>(chat.chatHistory.size()) - 1;
}

void say(Game& game, int channel, const std::string& text) {
    if (game.net) game.net->rpc("say", nlohmann::json::array({nullptr, channel, text}));
}

}  // namespace

std::string expandChatLinks(const Game& game, const std::string& text) {
    std::string out = text;
    for (const auto& [label, token] : game.hud->chat.pendingChatLinks) {
        // An empty label would match at every position, so it is skipped.
        if (label.empty() || label.size() > out.size()) continue;
        // The search continues behind the inserted token; a token containing its own label would
        // otherwise be replaced without end.
        for (std::size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + token.size()))
            out.replace(at, label.size(), token);
    }
    return out;
}

void openChat(Game& game) {
    game.hud->chat.chatOpen = true;
    // The focus is only marked as pending here, and only when there is a document whose input can
    // take it.
    if (game.hudDoc) game.hud->chat.chatFocusPending = true;
}

void sendChatInput(Game& game) {
    ChatState& chat = game.hud->chat;
    // Without a HUD document the line comes from the fallback text and goes to channel 0; speaker,
    // links and history play no part.
    if (!game.hudDoc) {
        trimTrailingSpaces(chat.fallbackChatText);
        if (!chat.fallbackChatText.empty()) say(game, 0, chat.fallbackChatText);
        chat.fallbackChatText.clear();
        if (game.mobile) chat.chatOpen = false;
        return;
    }
    showEmotePicker(game, false);
    // Links must be expanded before the pending list is cleared below, and before the letter
    // count, which is taken on the expanded text.
    std::string text = expandChatLinks(game, getValueById(game.hudDoc, "cinput"));
    trimTrailingSpaces(text);

    if (chat.speakerItemId > 0) {
        // After dropping the speaker the text is still sent, as an ordinary chat line. An empty
        // text with the rightful owner leaves the speaker armed.
        if (chat.speakerOwnerId != game.player.id) {
            // Another character is playing now: the speaker was not theirs.
            chat.speakerItemId = 0;
            game.applySpeakerChannel();
        } else if (!text.empty()) {
            const int letters = visibleChatLength(text);
            if (letters > chat.speakerLetterLimit) {
                game.showToast("Super alto-falante: " + std::to_string(letters) + " letras, o limite é " +
                               std::to_string(chat.speakerLetterLimit) + ".");
                // Returning here keeps the input and its pending links, so the player can shorten
                // the message and send again.
                return;
            }
            if (game.net)
                game.net->rpc("useItem", nlohmann::json::array(
                                             {nullptr, {{"instanceId", chat.speakerItemId}, {"msg", text}}}));
            game.scheduleInventoryReload(0.35);
            chat.speakerItemId = 0;
            game.applySpeakerChannel();
            // Emptying the text stops the message from also going out as a normal line; it
            // therefore does not enter the history either.
            text.clear();
        }
    }

    chat.pendingChatLinks.clear();
    if (!text.empty()) {
        rememberSent(chat, text);
        say(game, chat.chatSendChannel, text);
    }
    setValueById(game.hudDoc, "cinput", "");
}

void startWhisper(Game& game, const std::string& name) {
    if (!game.prefEnabled("allowPrivateMessages")) {
        game.showToast("Mensagens privadas estao desativadas nas configuracoes.");
        return;
    }
    if (!game.hudDoc || name.empty()) return;
    ChatState& chat = game.hud->chat;
    chat.chatOpen = true;
    chat.chatFocusPending = true;
    // This replaces whatever was typed so far; the caret is then put at the end so the message can
    // follow the name.
    setValueById(game.hudDoc, "cinput", "/w " + name + " ");
    chat.caretToEndPending = true;
}

void bindChatPanel(Game& game) {
    if (!game.hudDoc) return;
    // The handler keeps this raw pointer, so the game object must outlive the binding.
    Game* g = &game;
    bindEnter(game.hudDoc, "cinput", [g] { sendChatInput(*g); });
    bindChatLogPointer(game);
    game.applySpeakerChannel();
}

}  // namespace qz
