// The dye panel's drawn preview: the player's own look (through the own-look
// drawer, without the following pet, fairy and core) or the active pet's
// idle loop, in the colours of the current inks, alone or undyed beside
// dyed. The pixels are dyed where the images are decoded: the pet frames
// carry the code in their key's "#cf=d" suffix, the own look hands it to
// the actor drawing. The frame keys are made once per pet and dye, so a
// frame of the preview allocates nothing.
#include "panels/appearance/DyePreview.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/Sprite.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/appearance/DyeCodes.h"
#include "panels/appearance/DyePanel.h"

namespace qz {

namespace {

constexpr int kPetFrames = 26;
constexpr double kPetFrameSeconds = 0.06;

}  // namespace

bool dyePreviewActive(const Game& game) { return game.ownLookPreview; }

const std::vector<std::string>& DyePanel::petFrameList() {
    if (petFramesOf != petResCode || petFrames.empty()) {
        petFrames.clear();
        for (int i = 0; i < kPetFrames; ++i)
            petFrames.push_back("/npc-motions/" + petResCode + "/idle/1/" + std::to_string(i) + ".png?v=npc-hd-v42");
        petFramesOf = petResCode;
        dyedFrames.clear();
    }
    return petFrames;
}

const std::vector<std::string>& DyePanel::dyedFrameList(int code) {
    const std::vector<std::string>& frames = petFrameList();
    if (dyedFrames.empty() || code != dyedFramesOf) {
        dyedFrames.clear();
        const std::string suffix = "#cf=d" + std::to_string(code);
        for (const std::string& url : frames) dyedFrames.push_back(url + suffix);
        dyedFramesOf = code;
    }
    return dyedFrames;
}

// The dyed frame at `index`, the next ones queued behind it; while it
// decodes, the nearest earlier dyed frame that is ready, else null.
const Sprite* DyePanel::dyedFrame(int code, std::size_t index) {
    const std::vector<std::string>& keys = dyedFrameList(code);
    const std::size_t n = keys.size();
    const std::size_t ahead = std::min<std::size_t>(n, 10), first = std::min(ahead, n - index);
    prefetchImages(*game, keys.data() + index, first);
    prefetchImages(*game, keys.data(), ahead - first);
    if (const Sprite* s = game->fetchImage(keys[index], false)) return s;
    for (std::size_t b = 1; b < n; ++b)
        if (const Sprite* s = readyImageOnly(*game, keys[(index + n - b) % n])) return s;
    return nullptr;
}

void DyePanel::drawOver(float x, float y, float scale) {
    const int* inks = currentInks();
    const int code = encodeDyeCode(petTab, inks[0], inks[1]);
    if (compare) {
        drawPreview(x, y, scale, -27.0f, 132.0f, 190.0f, 0);
        drawPreview(x, y, scale, 81.0f, 132.0f, 190.0f, code);
    } else {
        drawPreview(x, y, scale, -18.0f, 62.0f, 280.0f, code);
    }
}

void DyePanel::drawPreview(float x, float y, float scale, float dx, float dy, float size, int code) {
    if (!game) return;
    if (!petTab) {
        game->ownLookPreview = true;
        drawSelfPreview(x + scale * dx, y + scale * dy, scale * size, game->player.facing & 7, true, code);
        game->ownLookPreview = false;
        return;
    }
    if (petResCode.empty()) return;
    const std::vector<std::string>& frames = petFrameList();
    const std::size_t frame = static_cast<std::size_t>(
        static_cast<std::int64_t>(game->gameTime > 0.0 ? game->gameTime / kPetFrameSeconds : 0.0) % kPetFrames);
    // Every undyed frame is asked for, so the loop is there while the dyed ones decode.
    for (const std::string& url : frames) game->fetchImage(url, false);
    const Sprite* sprite = code < 1 ? game->fetchImage(frames[frame], false) : dyedFrame(code, frame);
    if (!sprite) sprite = game->fetchImage(frames[frame], false);
    if (!sprite) sprite = game->fetchImage(frames[0], false);
    if (!sprite) return;
    if (sprite->scale > 1.0f) {
        const float grow = (sprite->scale - 1.0f) * size * 0.5f;
        dx -= grow;
        dy -= grow;
        size *= sprite->scale;
    }
    drawSprite(*sprite, x + scale * dx, y + scale * dy, scale * size, scale * size, 0xffffffffu, 0);
}

}  // namespace qz
