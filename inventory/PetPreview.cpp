// Animated previews of pets and creatures: the idle-frame decorator, the
// link popup's pet box and the size of the pet tooltip's image box.
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "app/render/Sprite.h"
#include "app/ui/UiImages.h"
#include "game/Game.h"
#include "game/GameShared.h"
#include "hud/HudState.h"
#include "inventory/PetCard.h"
#include "inventory/PetReaders.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Twenty-six frames at 0.051 s each make one idle cycle of about 1.33 s.
constexpr int kIdleFrames = 26;
constexpr double kIdleFrameSeconds = 0.051;
const char* const kFrameVersion = ".png?v=npc-hd-v42";
const std::string kDecoratorHead = "image(";
const std::string kDecoratorTail = " contain center)";

// QZ_PET_FRAME freezes the animation on one frame (read once).
int frozenFrame() {
    // The value -1 means the animation runs. Text without a leading number freezes on frame 0,
    // because atoi yields 0 for it, and "40" is clamped to 25.
    static const int frame = [] {
        const char* v = testHooks().petFrame.get();
        return v && *v ? std::clamp(std::atoi(v), 0, kIdleFrames - 1) : -1;
    }();
    return frame;
}

}  // namespace

// Builds the decorator from the motion code, or from the still icon when the record has neither
// code. Callers pass the last result back as previous, so its image can stand in until the new
// frame is ready.
std::string Game::npcIdleFrameSprite(const json& creature, const std::string& previous, float* scale) {
    if (scale) *scale = 1.0f;
    std::string code = jsonAsText(jsonFind(creature, "resCode"));
    if (code.empty()) code = jsonAsText(jsonFind(creature, "imgCode"));
    if (code.empty()) {
        const std::string icon = creatureIconUrl(creature);
        return icon.empty() ? std::string() : kDecoratorHead + icon + kDecoratorTail;
    }
    int facing = 1;
    if (motionMutex && npcFacing) {
        std::lock_guard<std::mutex> lock(*motionMutex);
        // emplace leaves an existing entry alone, so added is true only when the code is first
        // seen. The lock covers both the insert and the read of facing, since the fetch thread
        // works on the same map.
        auto [it, added] = npcFacing->emplace(code, 1);
        facing = it->second;
        // One fetch per code in a run; facing 1 until the thread stores the real one.
        if (added && threadShared) std::thread(&Game::fetchNpcFacing, NpcFacingFetch{threadShared, serverUrl, code}).detach();
    }
    const int frozen = frozenFrame();
    // Time is clamped before the cast so the frame count fits a long long. At gameTime 2.0 the
    // division gives 39.2, and 39 % 26 selects frame 13.
    const int frame =
        frozen >= 0 ? frozen
                    : static_cast<int>(static_cast<long long>(std::clamp(gameTime / kIdleFrameSeconds, 0.0, 1.0e15)) %
                                       kIdleFrames);
    std::string fallback;
    // Head and tail are 6 and 16 characters long, so only a previous value longer than 22 holds a
    // URL between them; this also keeps the substr length from wrapping below zero.
    if (previous.size() > 22 && previous.rfind(kDecoratorHead, 0) == 0 &&
        previous.size() >= kDecoratorHead.size() + kDecoratorTail.size())
        fallback = previous.substr(kDecoratorHead.size(), previous.size() - kDecoratorHead.size() - kDecoratorTail.size());
    const std::string dir = "/npc-motions/" + code + "/idle/" + std::to_string(facing) + "/";
    const std::string url =
        readyFramePath(dir, frame, kIdleFrames, std::string(kFrameVersion) + creatureColorFilter(creature), fallback);
    // The scale is measured on frame 0 without the colour filter. It stays at 1 while that image
    // is unavailable and never falls below 1.
    if (scale)
        if (const Sprite* first = fetchImage(dir + "0" + kFrameVersion, false)) *scale = std::max(first->scale, 1.0f);
    return kDecoratorHead + url + kDecoratorTail;
}

// The link state is filled before the document check, so it is up to date even when there is no
// popup to write to. A pet that isn't an object becomes an empty one.
void Game::openLinkPreview(const json& pet) {
    LinkState& links = hud->links;
    links.linkPreview = pet.is_object() ? pet : json::object();
    links.linkPreviewFrame.clear();
    bool tall = false;
    const std::string card = petCardRml(links.linkPreview, tall);
    links.linkPreviewTall = tall;
    Rml::ElementDocument* doc = links.linkPopupDoc;
    if (!doc) return;
    setRmlById(doc, "lpet", card);
    setPropertyById(doc, "lpet", "height", tall ? "424dp" : "386dp");
    setPropertyById(doc, "lpet", "border", std::string("1dp ") + petQualityOf(links.linkPreview).colour);
    setPropertyById(doc, "lpet", "display", "block");
}

// Enlarges the box about its own centre: half of the added size is taken off left and top. At
// scale 1.2 the width grows from 257.4 to 308.88 and left moves from 67.3 to 41.56, so the centre
// stays at 196. Scales of 1 or less keep the base box.
void Game::layoutPetTip(Rml::ElementDocument* document, float scale) {
    float left = 67.3f, top = -11.25f, width = 257.4f, height = 292.5f;
    if (scale > 1.0f) {
        left = 67.3f - (scale - 1.0f) * 257.4f * 0.5f;
        top = -11.25f - (scale - 1.0f) * 292.5f * 0.5f;
        width = 257.4f * scale;
        height = 292.5f * scale;
    }
    setPropertyById(document, "ptip-body", "left", fmtFloat2(left) + "dp");
    setPropertyById(document, "ptip-body", "top", fmtFloat2(top) + "dp");
    setPropertyById(document, "ptip-body", "width", fmtFloat2(width) + "dp");
    setPropertyById(document, "ptip-body", "height", fmtFloat2(height) + "dp");
}

}  // namespace qz
