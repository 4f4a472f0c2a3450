#pragma once
// The image cache's helpers beside Game::fetchImage: the path a key asks the
// loader for, find-only probes that never create entries or requests, the
// prefetch scope and the protected keys the recyclers spare.
#include <string>

namespace qz {

class Game;
struct Sprite;
struct SpriteEntry;

// The key cut before its first "#cf=" (the colour filter never goes to the
// loader); keys shorter than 4 characters are used whole.
std::string imageRequestPath(const std::string& key);
// The entry of a key, or null; no entry is created and nothing is requested.
SpriteEntry* findImageEntry(Game& game, const std::string& key);
// Whether the key's image is ready, by a find-only probe.
bool imageReady(Game& game, const std::string& key);
// The key's sprite when ready, by a find-only probe (no use counted); else null.
const Sprite* readySprite(Game& game, const std::string& key);
// Protects a frame key (and, while a dyed actor is drawn, its dyed variant)
// from the recyclers' choice of the page to empty.
void addFrameUrl(Game& game, const std::string& key);

// Raises the prefetch depth for its lifetime: lookups made meanwhile do not
// count as uses, so prefetched frames nobody draws age out of the atlas first.
class CacheTouchHold {
public:
    explicit CacheTouchHold(Game& game);
    ~CacheTouchHold();
    CacheTouchHold(const CacheTouchHold&) = delete;
    CacheTouchHold& operator=(const CacheTouchHold&) = delete;

private:
    Game& game_;
};

}  // namespace qz
