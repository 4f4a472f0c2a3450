// Stand-ins: the chat's link markup is passive text here, every character
// counts as shown, and pasted links and Shift+click do nothing.
#include "hud/pending/ChatlogPending.h"

#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/LinkText.h"

namespace qz {

std::string chatLineRml(Game&, const std::string& text, std::size_t limit) {
    (void)limit;
    return linkTextRmlFull(text);
}

int visibleChatLength(const std::string& text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void insertChatLink(Game&, const std::string& token) { (void)token; }

bool Game::shiftClickLink(float x, float y) {
    (void)x, (void)y;
    return false;
}

}  // namespace qz
