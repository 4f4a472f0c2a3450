/*
 * Picks animation and effect frames for the world scene, requesting images as it goes and falling
 * back to one already there while the wanted frame loads. animFrameImage finds its fallback in the
 * shared image cache, while effectFrameImage keeps the last sprite per key in the world's
 * actorDraw state. The other functions have one-line or empty bodies.
 */
#include "hud/SceneServices.h"

#include <algorithm>
#include <string>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

bool actorInDrawBudget(const Game&, const Actor&) { return true; }

bool equipGlowColor(const Game&, std::uint8_t*) { return false; }

const Sprite* animFrameImage(Game& game, const std::vector<std::string>& urls, int index, const std::string& suffix) {
    const int n = static_cast<int>(urls.size());
    if (n == 0 || suffix.empty()) return nullptr;
    // The double modulo wraps negative indices too: -1 with 4 frames gives -1, then 3, so the last
    // frame.
    const int want = ((index % n) + n) % n;
    const int ahead = n <= 10 ? n : 10;
    const Sprite* wanted = nullptr;
    for (int i = 0; i < ahead; ++i) {
        const Sprite* s = game.fetchImage(urls[static_cast<std::size_t>((want + i) % n)] + suffix, false);
        if (i == 0) wanted = s;
    }
    if (wanted) return wanted;
    // The fallback walks backwards with wrap-around and only looks in the cache, requesting
    // nothing: from frame 1 of 4 it tries 0, 3, 2.
    for (int step = 1; step < n; ++step) {
        auto it = game.images.find(urls[static_cast<std::size_t>(((want - step) % n + n) % n)] + suffix);
        if (it != game.images.end() && it->second.state == 2) return &it->second.sprite;
    }
    return nullptr;
}

const Sprite* effectFrameImage(Game& game, const std::string& sheet, int facing, int frames, float fps,
                               std::uint64_t key) {
    if (sheet.empty() || frames < 1) return nullptr;
    const double rate = fps > 0.0f ? static_cast<double>(fps) : 15.0;
    // The cap keeps the conversion in range. At 2.0 s and the default 15 fps the tick is 30, which
    // shows frame 6 of 8.
    const long long tick = static_cast<long long>(std::clamp(game.gameTime * rate, 0.0, 1e12));
    const std::string url = "/npc-motions/" + sheet + "/idle/" + std::to_string(facing & 7) + "/" +
                            std::to_string(tick % frames) + ".png";
    const Sprite* s = game.fetchImage(url, false);
    // Effects sharing a key would also share this fallback frame. A new key starts with null,
    // returned until a frame arrives.
    auto& last = game.world->actorDraw.lastEffectFrame[key];
    if (s) last = s;
    return last;
}

void drawOrbitSprites(Game&, const Sprite*, float, float, float, float, double, int) {}

void drawSparkles(Game&, const Sprite*, float, float, float, float, double, int) {}

std::string npcMotionFrame(Game&, const Actor& actor, const MotionSet&, int) { return actor.weaponResCode; }

std::int64_t ownCombatPower(const Game& game) { return game.player.combatPower; }

void startWhisper(Game& game, const std::string& name) { game.showToast("Sussurro para " + name); }

bool hitGuideTitle(Game&, float, float) { return false; }

}  // namespace qz
