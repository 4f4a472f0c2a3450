// The pet window's preview: the selected pet standing idle in "pimg",
// animated from its motion frames and facing the way the game server's
// facing table says. Runs on every shown frame; the document is written only
// when the frame shown changes.
#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/render/Sprite.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "rml/Rml.h"
#include "game/Game.h"
#include "game/GameShared.h"
#include "panels/GameLinks.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetMarkup.h"
#include "panels/pets/PetViews.h"
#include "panels/pets/PetsState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr int kIdleFrames = 26;
constexpr double kIdleFrameSeconds = 0.06;
const char* const kFrameSuffix = ".png?v=npc-hd-v42";
const std::string kDecorHead = "image(";
const std::string kDecorTail = " contain center)";

// The facing of a resource code from the shared table. The first asker
// stores the placeholder 1 and starts the one fetch of that code; the
// network wait happens on the fetch thread, outside the lock.
int facingOf(Game& game, const std::string& res) {
    if (!game.motionMutex || !game.npcFacing) return 1;
    std::lock_guard<std::mutex> lock(*game.motionMutex);
    const auto [it, added] = game.npcFacing->emplace(res, 1);
    if (added && game.threadShared)
        std::thread(&Game::fetchNpcFacing, NpcFacingFetch{game.threadShared, game.serverUrl, res}).detach();
    return it->second;
}

}  // namespace

int petPreviewFrame(double clock, const char* frozen) {
    if (frozen) {
        errno = 0;
        const long v = std::strtol(frozen, nullptr, 10);
        if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return v < 0 ? INT_MIN : INT_MAX;
        return static_cast<int>(v);
    }
    const double ticks = std::floor(clock / kIdleFrameSeconds);
    if (!(ticks >= 0.0) || ticks > 9.0e15) return 0;
    return static_cast<int>(static_cast<long long>(ticks) % kIdleFrames);
}

PreviewBox petPreviewBox(float spriteScale) {
    PreviewBox box;
    if (spriteScale > 1.0f) scaleRectAboutCentre(spriteScale, box.x, box.y, box.width, box.height);
    return box;
}

void petPreviewStep(Game& game) {
    PetsState& s = *game.petsState;
    const json* pet = game.findPet(s.selectedPetId);
    const std::string res = pet ? petText(*pet, {"resCode", "imgCode"}) : std::string();
    std::string decor;
    float k = 1.0f;
    if (!res.empty()) {
        const int facing = facingOf(game, res);
        const int frame = petPreviewFrame(game.gameTime, testHooks().petFrame.get());
        std::string fallback;
        const std::string& last = s.petPreviewDecor;
        if (last.size() >= kDecorHead.size() + kDecorTail.size() + 1)
            fallback = last.substr(kDecorHead.size(), last.size() - kDecorHead.size() - kDecorTail.size());
        const std::string dir = "/npc-motions/" + res + "/idle/" + std::to_string(facing) + "/";
        decor = kDecorHead + readyFramePath(dir, frame, kIdleFrames, kFrameSuffix, fallback) + kDecorTail;
        if (decor != s.petPreviewDecor)
            if (const Sprite* first = game.fetchImage(dir + "0" + kFrameSuffix, false))
                if (first->scale > 1.0f) k = first->scale;
    }
    if (decor == s.petPreviewDecor) return;
    s.petPreviewDecor = decor;
    if (testHooks().petDebug) SDL_Log("pet quadro: %s", decor.c_str());
    setPropertyById(s.petDoc, "pimg", "display", decor.empty() ? "none" : "block");
    if (decor.empty()) return;
    setPropertyById(s.petDoc, "pimg", "decorator", decor);
    const PreviewBox box = petPreviewBox(k);
    setPropertyById(s.petDoc, "pimg", "left", dpText(box.x));
    setPropertyById(s.petDoc, "pimg", "top", dpText(box.y));
    setPropertyById(s.petDoc, "pimg", "width", dpText(box.width));
    setPropertyById(s.petDoc, "pimg", "height", dpText(box.height));
}

}  // namespace qz
