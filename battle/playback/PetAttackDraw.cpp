// The special pet's attack animations on the battle screen: each layer pass
// ages the list, drops what ended, requests every frame of a new animation
// at once, and draws the animations of its layer at their combatants; and
// the one-time warm-up of the pet's body motions and attack frames.
#include <algorithm>
#include <cmath>

#include "app/ui/Ui.h"
#include "assets/AssetLoader.h"
#include "battle/BattleState.h"
#include "battle/playback/PetAttackFx.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "world/scene/ActorDrawing.h"

namespace qz {

namespace {


// The name is a folder in the image path, and the frame count is how many images are fetched for
// each facing, numbered from 0.
struct BodyMotion {
    const char* name;
    int frames;
};
// The counts add up to 81, so with eight facings the warm-up requests 648 body images. A count
// above the number of images that exist would request files that are not there.
constexpr BodyMotion kPetBodyMotions[] = {{"idle", 26},  {"walk", 15}, {"run", 7},    {"attack", 9},
                                          {"skill", 11}, {"hurt", 6},  {"defend", 6}, {"death", 1}};

// The point an animation attaches to on a combatant: its screen position
// with this frame's shake, lifted to its body's middle.
bool petFxAnchor(Game& game, int id, float& x, float& y) {
    const auto it = game.battle->combatants.find(id);
    if (it == game.battle->combatants.end()) return false;
    game.battleActorPos(it->second, x, y);
    x += game.battle->scene.shakeX;
    y += game.battle->scene.shakeY - (it->second.type == kCombatantPlayer ? 7.65f : 3.1f);
    return true;
}

}  // namespace

// Runs once per layer. Either pass can expire or prefetch an entry of the other layer, since the
// layer test comes only after those two steps.
void Game::drawBattleSummons(int layer, float scale) {
    SpecialFxState& sf = battle->specialFx;
    // The warm-up waits until the special pet is on the field. It stands before the empty-list
    // return, so the images are requested before the first attack rather than during it.
    if (!sf.petPrefetched)
        for (const auto& [pos, c] : battle->combatants)
            if (isPetFxCombatant(pos)) {
                prefetchBattleMotions();
                break;
            }
    if (sf.petFx.empty()) return;
    // Animation frames per second: 24 at speed factor 1, 48 at factor 2.
    const double r = 24.0 * static_cast<double>(animSpeedFactor(*this));
    const float f = scale * 0.31875f;
    const float p = ui ? ui->dpRatio() : 1.0f;

    for (auto it = sf.petFx.begin(); it != sf.petFx.end();) {
        PetFx& fx = *it;
        const int frames = fx.sheet ? fx.sheet->frames : 0;
        // Negative while a delayed animation waits for its start. An entry added with a negative
        // delay is already partly played when first seen.
        const double a = gameTime - fx.start;
        const double k = std::floor(a * r);
        // A standing animation ends after its last frame: 14 frames at 24 per second last about
        // 0.58 s. A flying one loops its frames and ends by its flight time instead.
        const bool ended = fx.target < 0 ? k >= frames : a > fx.flight;
        if (ended) {
            it = sf.petFx.erase(it);
            continue;
        }
        // Done before the layer and start tests, so a delayed animation has its images requested
        // while it still waits.
        if (!fx.prefetched) {
            for (int j = 0; j < frames; ++j) fetchImage(petFxFrameUrl(*fx.sheet, j), true);
            fx.prefetched = true;
        }
        if (fx.layer != layer || a < 0.0) {
            ++it;
            continue;
        }
        // Place and frame.
        float X = 0.0f, Y = 0.0f;
        int frame = 0;
        bool placed = false;
        const bool flying = fx.target >= 0;
        // The flight wraps round its frames: with 8 frames, step 9 shows frame 1. A standing
        // animation is held within its first and last frame.
        if (flying) frame = static_cast<int>(std::fmod(std::max(k, 0.0), static_cast<double>(frames)));
        else frame = static_cast<int>(std::clamp(k, 0.0, static_cast<double>(frames - 1)));
        // Combatants no longer on the field are left out of the average. If none remains, nothing
        // is drawn, but the entry keeps ageing and expires normally.
        if (!fx.targets.empty()) {
            float sx = 0.0f, sy = 0.0f;
            int n = 0;
            for (int id : fx.targets) {
                float tx = 0.0f, ty = 0.0f;
                if (!petFxAnchor(*this, id, tx, ty)) continue;
                sx += tx;
                sy += ty;
                ++n;
            }
            if (n > 0) {
                X = sx / static_cast<float>(n);
                Y = sy / static_cast<float>(n);
                placed = true;
            }
        } else if (!flying) {
            if (petFxAnchor(*this, fx.actor, X, Y)) {
                X += f * fx.dx;
                Y += f * fx.dy;
                placed = true;
            }
        } else {
            float fx0 = 0.0f, fy0 = 0.0f, tx = 0.0f, ty = 0.0f;
            // Both ends are read again on each pass, so the path follows combatants that move or
            // shake. If either is gone, the projectile is not drawn.
            if (petFxAnchor(*this, fx.actor, fx0, fy0) && petFxAnchor(*this, fx.target, tx, ty)) {
                const float t = fx.flight > 0.0 ? static_cast<float>(std::clamp(a / fx.flight, 0.0, 1.0)) : 1.0f;
                // The flight starts 170 units from the pet on the enemy's side and stops 20 units
                // short of the enemy; mirror means the enemy is to the left.
                const float from = fx.mirror ? fx0 - 170.0f * f : fx0 + 170.0f * f;
                const float aim = fx.mirror ? tx + 20.0f * f : tx - 20.0f * f;
                X = from + (aim - from) * t;
                const float y0 = fy0 - 105.0f * f, y1 = ty - 85.0f * f;
                // A straight line plus a sine hump: no lift at either end and 40 units at t = 0.5.
                // Smaller Y is higher on the screen.
                Y = y0 + (y1 - y0) * t - 40.0f * f * std::sin(t * 3.14159265f);
                placed = true;
            }
        }
        if (placed) {
            const Sprite* sprite = fetchImage(petFxFrameUrl(*fx.sheet, frame), true);
            if (sprite && sprite->sourceWidth > 0 && sprite->sourceHeight > 0) {
                // Sheet units are half source pixels, hence the doubling. An image 200 pixels wide
                // is 400 units, or 127.5 at scale 1.
                const float W = 2.0f * static_cast<float>(sprite->sourceWidth);
                const float H = 2.0f * static_cast<float>(sprite->sourceHeight);
                // When mirrored, the anchor is measured from the right edge. With W = 400 and
                // anchorX = 190, the left edge lies 210 units left of X instead of 190.
                const float left = fx.mirror ? X - (W - fx.sheet->anchorX) * f : X - fx.sheet->anchorX * f;
                drawSprite(*this, sprite, left * p, (Y - fx.sheet->anchorY * f) * p, W * f * p, H * f * p,
                           fx.mirror, 0xffffffffu);
            }
        }
        ++it;
    }
}

void Game::prefetchBattleMotions() {
    SpecialFxState& sf = battle->specialFx;
    if (sf.petPrefetched || !assets) return;
    // Set only once assets exist, so a call made too early leaves the warm-up to be tried again on
    // a later pass.
    sf.petPrefetched = true;
    std::string path;
    for (const BodyMotion& m : kPetBodyMotions)
        for (int facing = 0; facing < 8; ++facing)
            for (int i = 0; i < m.frames; ++i) {
                path.assign("/npc-motions/");
                path.append(kPetFxResource).append("/").append(m.name).append("/");
                path.append(std::to_string(facing)).append("/").append(std::to_string(i)).append(".png?v=npc-hd-v42");
                assets->prefetch(path);
            }
    // With skill effects off, the body motions are still needed, but the attack frames are not.
    if (prefEnabled("noSkillFx")) return;
    for (const PetFxSheet& sheet : kPetFxSheets)
        for (int j = 0; j < sheet.frames; ++j) assets->prefetch(petFxFrameUrl(sheet, j));
}

}  // namespace qz
