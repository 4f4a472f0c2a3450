// The dye panel's drawn preview: the player's own look (through the own-look
// drawer, without the following pet, fairy and core) or the active pet's
// idle loop, in the colours of the current inks, alone or undyed beside
// dyed. The pixels are dyed where the images are decoded: the pet frames
// carry the code in their key's "#cf=d" suffix, the own look hands it to
// the actor drawing.
#include "panels/appearance/DyePreview.h"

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
    }
    return petFrames;
}

const std::string& DyePanel::suffixOf(int code) {
    if (code != dyeSuffixOf) {
        dyeSuffix = code < 1 ? std::string() : "#cf=d" + std::to_string(code);
        dyeSuffixOf = code;
    }
    return dyeSuffix;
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
    const std::int64_t frame =
        static_cast<std::int64_t>(game->gameTime > 0.0 ? game->gameTime / kPetFrameSeconds : 0.0) % kPetFrames;
    // Every undyed frame is asked for, so the loop is there while the dyed ones decode.
    for (const std::string& url : frames) game->fetchImage(url, false);
    const std::string& suffix = suffixOf(code);
    const Sprite* sprite = suffix.empty() ? game->fetchImage(frames[static_cast<std::size_t>(frame)], false)
                                          : animatedFrameImage(*game, frames, frame, suffix);
    if (!sprite) sprite = game->fetchImage(frames[static_cast<std::size_t>(frame)], false);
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
