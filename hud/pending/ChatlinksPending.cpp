// Smallest forms of the emote table, the chat panel's link lookup, the
// replay request and the achievement tooltip, each within its contract.
#include "hud/pending/ChatlinksPending.h"

#include <SDL.h>

#include "game/Game.h"
#include "hud/HudState.h"

namespace qz {

namespace {

constexpr const char* kEmoteNames[] = {"sorriso", "choro",   "bravo",   "susto",     "coracao", "diamante", "pocao",
                                       "mago",    "guerreiro", "elfa",  "anao",      "dragao",  "caveira",  "demonio",
                                       "tesouro", "orbe",    "cristal", "mana",      "moedas",  "escudo",   "ossos",
                                       "levelup", "missao",  "batalha", "ceifeiro"};
constexpr int kEmoteCount = static_cast<int>(sizeof kEmoteNames / sizeof kEmoteNames[0]);

}  // namespace

int emoteIndex(const std::string& name) {
    for (int i = 0; i < kEmoteCount; ++i)
        if (name == kEmoteNames[i]) return i;
    return -1;
}

std::string emoteImgRml(int index, int sizeDp) {
    if (index < 0 || index >= kEmoteCount) return {};
    const std::string size = std::to_string(sizeDp);
    return std::string("<img src=\"img/emote/") + kEmoteNames[index] +
           ".png\" style=\"position: static; display: inline-block; width: " + size + "dp; height: " + size +
           "dp; vertical-align: middle;\"/>";
}

// The log draws no links yet: no chat link under any point, and no point in
// the chat's boxes.
Rml::Element* chatLinkAt(Game&, float, float, bool* inChat) {
    if (inChat) *inChat = false;
    return nullptr;
}

void showChatLog(Game& game) { game.hud->chatOpen = true; }

void watchReplay(Game&, std::int64_t replayId) {
    SDL_Log("[batalha] replay %lld pedido sem tela de batalha", static_cast<long long>(replayId));
}

std::string achievementTipMarkup(std::int64_t) { return {}; }

}  // namespace qz
