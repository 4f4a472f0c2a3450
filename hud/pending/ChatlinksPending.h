#pragma once
// What the chat links call before its owners' forms exist: the emote table
// and picture markup, the chat panel's link lookup and open flag, the replay
// request and the achievement tooltip.
#include <cstdint>
#include <string>

namespace Rml {
class Element;
}

namespace qz {

class Game;

// Index 0..24 of the emote with that name (exact, case-sensitive); -1 for none.
int emoteIndex(const std::string& name);
// <img src="img/emote/{name}.png" style="position: static; display:
// inline-block; width: {size}dp; height: {size}dp; vertical-align: middle;"/>
std::string emoteImgRml(int index, int sizeDp);

// The chat link (".lk.hit") under a point of "clog" or "cpin", or null;
// *inChat tells whether the point lies in one of the two boxes.
Rml::Element* chatLinkAt(Game& game, float x, float y, bool* inChat = nullptr);
// Opens the chat panel and has its log drawn again.
void showChatLog(Game& game);

// Asks to watch a battle replay.
void watchReplay(Game& game, std::int64_t replayId);
// The tooltip of an achievement the achievements window knows; empty otherwise.
std::string achievementTipMarkup(std::int64_t achievementId);

}  // namespace qz
