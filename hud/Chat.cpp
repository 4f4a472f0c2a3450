// The chat log, the chat input and links pasted into it.
#include "game/Game.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/render/TextureAtlas.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "assets/AssetLoader.h"
#include "assets/AssetResult.h"
#include "assets/BuildNumber.h"
#include "game/GameServices.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"

namespace qz {

void Game::addChatLine(int channel, const std::string& speaker, const std::string& text, std::int64_t speakerId,
                       int level) {
    (void)speakerId, (void)level;
    chatLog_.emplace_back(channel, speaker, text);
}

void Game::clearChatLog() { chatLog_.clear(); }

void Game::insertChatLink(const std::string& token) { (void)token; }

void Game::openChat() {
    chatOpen = true;
    if (hudDoc) focusChatRequest = true;
}

void Game::sendChatInput() {
    // Without the chat code there is nobody to send to: the text only joins
    // the history the keyboard browses.
    std::string text = hudDoc ? getValueById(hudDoc, "cinput") : typedChat;
    if (!text.empty()) {
        chatHistory.push_back(text);
        chatHistoryIndex = static_cast<int>(chatHistory.size());
    }
    if (hudDoc) setValueById(hudDoc, "cinput", "");
    typedChat.clear();
}

bool Game::shiftClickLink(float x, float y) { (void)x, (void)y; return false; }

}  // namespace qz
