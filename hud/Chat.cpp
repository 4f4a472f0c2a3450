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
#include "hud/HudState.h"
#include "hud/Hud.h"

namespace qz {

void Game::addChatLine(int channel, const std::string& speaker, const std::string& text, std::int64_t speakerId,
                       int level) {
    (void)speakerId, (void)level;
    hud->chatLog.emplace_back(channel, speaker, text);
}

void clearChatLog(Game& game) { game.hud->chatLog.clear(); }

void openChat(Game& game) {
    game.hud->chatOpen = true;
    if (game.hudDoc) game.hud->focusChatRequest = true;
}

void sendChatInput(Game& game) {
    // Without the chat code there is nobody to send to: the text only joins
    // the history the keyboard browses.
    std::string text = game.hudDoc ? getValueById(game.hudDoc, "cinput") : game.hud->typedChat;
    if (!text.empty()) {
        game.hud->chatHistory.push_back(text);
        game.hud->chatHistoryIndex = static_cast<int>(game.hud->chatHistory.size());
    }
    if (game.hudDoc) setValueById(game.hudDoc, "cinput", "");
    game.hud->typedChat.clear();
}

}  // namespace qz
