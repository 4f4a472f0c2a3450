#pragma once
// What actor drawing keeps between frames: mounts, pets, fairies, titles and bubbles.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/render/Sprite.h"

namespace qz {

struct ActorDrawState {
    // Fashion change-over per actor id: the fashion shown, since when the
    // actor wears no dress, when the current change began and to what.
    std::unordered_map<std::int64_t, std::string> shownFashion;
    std::unordered_map<std::int64_t, double> noFashionSince;
    std::unordered_map<std::int64_t, double> fashionChangeStart;
    std::unordered_map<std::int64_t, std::string> pendingFashion;

    // Last body and weapon frames drawn per actor id; they bridge frames that
    // are still loading.
    std::unordered_map<std::int64_t, const Sprite*> lastBodyFrame;
    std::unordered_map<std::int64_t, const Sprite*> lastWeaponFrame;

    // The own player's fairy: its last frame and whether its frames were
    // requested (its code is the fairy state's).
    const Sprite* ownFairySprite = nullptr;
    bool ownFairyFramesRequested = false;

    // Per actor id: y and game clock of the top of its decorations (written
    // by the decoration effects) and of its image title.
    std::unordered_map<std::int64_t, std::pair<float, double>> decorationTop;
    std::unordered_map<std::int64_t, std::pair<float, double>> titleTop;

    // Per actor id: the speech bubble markup last built and the theme and
    // text it was built from; a chat line is laid out once, not every frame.
    // An actor who leaves while speaking is never drawn again: an entry not
    // drawn for a second goes at the next sweep (one a second).
    struct BubbleMarkup {
        std::string theme, text, markup;
        double drawnAt = 0.0;  // game clock
    };
    std::unordered_map<std::int64_t, BubbleMarkup> bubbleMarkup;
    double bubbleSweepAt = 0.0;

    // Direction sets of NPC and pet codes whose fetch came back empty: the
    // game clock before which no new fetch starts, and the wait after it.
    std::unordered_map<std::string, std::pair<double, double>> directionRetry;
};

}  // namespace qz
