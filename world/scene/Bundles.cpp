// Weapon and wing bundle frames. A wing's idle animation runs on the game
// clock; while later frames are still loading the newest ready earlier
// frame (or, while none of the look is ready, the one last shown for the
// same caller) stands in, so a wing never flickers away; a look whose
// frames fail shows none.
#include "world/scene/Bundles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "world/scene/AppearanceCodes.h"
#include "hud/images/BodyAnchors.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Numeric.h"

namespace qz {

namespace {

constexpr int kWingFrames = 44;      // idle frames 0, 2, ..., 86
constexpr int kBundleWingFrameSpan = 88;
constexpr double kWingStep = 0.066;  // seconds per frame

constexpr const char* kWingSuffix =
    ".png?wingRenderer=legacy&av=25&pasteShiftX=80&pasteShiftY=124&frameWidth=360&frameHeight=380&midX=178"
    "&footY=275";

constexpr const char* kSmallWeapons[] = {"2070470000511", "2070470000521", "2070470000611", "2070470000621"};

}  // namespace

std::string weaponBundleFrameUrl(const MotionSet& body, const std::string& bundleId, const char* motion, int facing,
                                 const std::string& bodyFramePath) {
    const std::size_t slash = bodyFramePath.rfind('/');
    std::string stem = slash == std::string::npos ? bodyFramePath : bodyFramePath.substr(slash + 1);
    const std::size_t png = stem.find(".png");
    if (png != std::string::npos) stem.resize(png);
    return "/weapon-bundles/" + bundleId + "/" + (motion ? motion : "") + "/" + std::to_string(facing) + "/" + stem +
           ".png?weaponRenderer=4&weaponFrame=" + stem + "&frameWidth=200&frameHeight=200&midX=" +
           std::to_string(clampToInt<int>(body.midX)) + "&footY=" + std::to_string(clampToInt<int>(body.footY)) +
           "&av=13";
}

void wingPasteOffset(std::int64_t bodyCode, unsigned facing, bool walkingOnFoot, float& dx, float& dy) {
    addBodyAnchor(bodyCode, static_cast<int>(facing & 7u), walkingOnFoot, dx, dy);
}

std::int64_t defaultBodyResCode(int classId, int sex) {
    static constexpr int kClassOffset[] = {1, 6, 2, 5, 3, 4};
    if (classId < 1 || classId > 6) return 0;
    return (sex == 1 ? 2050080000100LL : 2050070000100LL) + kClassOffset[classId - 1];
}

float weaponMotionScale(const std::string& code, const std::string& motion) {
    if (motion == "attack" || motion == "skill") return 1.0f;
    for (const char* small : kSmallWeapons)
        if (code == small) return 0.6f;
    return 1.0f;
}

float weaponGlowStrength(const std::string& code, const std::string& motion) { return weaponMotionScale(code, motion); }

int dualFacing(unsigned facing) {
    static constexpr int kDual[] = {0, 1, 2, 3, 4, 3, 2, 1};
    return kDual[facing & 7u];
}

const Sprite* weaponBundleSprite(Game& game, const std::string& code, int facing, std::uint64_t key) {
    const double clock = std::max(game.gameTime, 0.0);
    const int n = static_cast<int>(std::fmod(std::floor(clock / kWingStep) * 2.0, kBundleWingFrameSpan));
    std::string cacheKey = code;
    cacheKey += '/';
    cacheKey += std::to_string(facing);
    WorldState& w = *game.world;
    WorldState::BundleFrames& frames = w.bundleFrames[cacheKey];
    std::vector<std::string>& urls = frames.urls;
    if (urls.empty()) {
        const std::string base = "/weapon-bundles/" + code + "/idle/" + std::to_string(facing) + "/";
        urls.reserve(kWingFrames);
        for (int i = 0; i < kBundleWingFrameSpan; i += 2) urls.push_back(base + std::to_string(i) + kWingSuffix);
    }
    auto url = [&urls](int frame) -> const std::string& { return urls[static_cast<std::size_t>(frame / 2)]; };

    // Every frame is asked for from the first draw on. Inside one world
    // frame the clock stands and no image changes state, so asking again
    // for a list already asked for would change nothing, unless the earlier
    // asking left the use times alone and this one refreshes them.
    const bool touching = game.hud->images.prefetchDepth <= 0;
    const bool drawing = (w.worldFrameSerial & 1u) != 0;
    if (!drawing || frames.askedInFrame != w.worldFrameSerial || (touching && !frames.askedTouching)) {
        for (const std::string& u : urls) game.fetchImage(u, false);
        frames.askedInFrame = drawing ? w.worldFrameSerial : 0;
        frames.askedTouching = touching;
    }

    const Sprite* found = game.fetchImage(url(n), false);
    for (int back = 1; !found && back < kWingFrames; ++back) {
        const int frame = ((n - 2 * back) % kBundleWingFrameSpan + kBundleWingFrameSpan) % kBundleWingFrameSpan;
        const auto it = game.images.find(url(frame));
        if (it != game.images.end() && it->second.state == 2) found = &it->second.sprite;
    }
    if (!found) {
        const auto last = game.world->lastBundleFrame.find(key);
        if (last == game.world->lastBundleFrame.end()) return nullptr;
        // The last frame only bridges a look that is still loading: once the
        // wanted frame of this look has failed (and while it is asked for
        // again), the figure shows no wing rather than another look's.
        const auto wanted = game.images.find(url(n));
        if (wanted != game.images.end() && (wanted->second.state == 3 || wanted->second.failures > 0)) {
            game.world->lastBundleFrame.erase(last);
            return nullptr;
        }
        const auto it = game.images.find(last->second);
        return it != game.images.end() && it->second.state == 2 ? &it->second.sprite : nullptr;
    }
    for (int back = 0; back < kWingFrames; ++back) {
        const int frame = ((n - 2 * back) % kBundleWingFrameSpan + kBundleWingFrameSpan) % kBundleWingFrameSpan;
        const std::string& path = url(frame);
        const auto it = game.images.find(path);
        if (it != game.images.end() && &it->second.sprite == found) {
            std::string& last = game.world->lastBundleFrame[key];
            if (last != path) last = path;
            break;
        }
    }
    return found;
}

const Sprite* battleWingSprites(Game& game, const std::string& wing, unsigned facing, std::uint64_t key, float& dx,
                                      float& dy, int classId, int sex, const Sprite** second) {
    dx = dy = 0.0f;
    if (second) *second = nullptr;
    if (wing.empty()) return nullptr;
    wingPasteOffset(defaultBodyResCode(classId, sex), facing, false, dx, dy);
    std::string first, other;
    if (wingBundleNames(wing, first, other)) {
        const int dual = dualFacing(facing);
        const Sprite* secondSprite = weaponBundleSprite(game, other, dual, key ^ (1ULL << 61));
        if (second) *second = secondSprite;
        return weaponBundleSprite(game, first, dual, key ^ (1ULL << 60));
    }
    return weaponBundleSprite(game, wing, static_cast<int>(facing & 7u), key ^ (1ULL << 60));
}

}  // namespace qz
