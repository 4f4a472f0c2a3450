// Short animated sheets over actors: the level-up burst over the own
// character and other players, and the life and mana recovery flashes.
// Each start is a record per actor; the world drawing plays and expires
// them, the battle drawing plays the burst over the own combatant.
#include "character/CharacterState.h"
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

constexpr int kLifeFx = 10013;
constexpr int kManaFx = 10014;
constexpr std::uint32_t kOutlineColor = 0xff132228u;  // red 40, green 34, blue 19
constexpr std::uint32_t kOpaqueWhite = 0xffffffffu;

// The level-up burst's length in seconds at the current speed.
double levelUpSeconds(const Game& game) {
    const double ms = std::round(1167.0 / static_cast<double>(animSpeedFactor(game)));
    return ms / 1000.0;
}

double fxSeconds(const Game& game, int effectId) { return effectId == kLevelUpFx ? levelUpSeconds(game) : 1.5; }

int fxFrames(int effectId) { return effectId == kLevelUpFx ? 86 : effectId == kLifeFx ? 53 : 55; }

std::int64_t throttleKey(std::int64_t actorId, int effectId) {
    // Actor ids are far below the range where this could overflow; a stray
    // huge id only shares its throttle slot.
    const std::int64_t limit = (INT64_MAX - 100000) / 100000;
    return std::clamp<std::int64_t>(actorId, -limit, limit) * 100000 + effectId;
}

// Whether this actor's effect started less than `seconds` ago. A key never
// stored means never started (not "started at clock 0"), so the first
// effects of a fresh game clock are not swallowed.
bool startedWithin(const ActorFxState& fx, std::int64_t key, double now, double seconds) {
    const auto it = fx.actorFxLast.find(key);
    return it != fx.actorFxLast.end() && now - it->second < seconds;
}

// The picture of the effect's frame at progress t (0..1), when loaded and sized.
const Sprite* fxFrame(Game& game, int effectId, double t) {
    const int frames = fxFrames(effectId);
    const double scaled = std::floor(static_cast<double>(frames) * t);
    const int n = static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(frames - 1))) + 1;
    const Sprite* s =
        game.fetchImage("/skill-effect/" + std::to_string(effectId) + "_f" + std::to_string(n) + ".png", false);
    if (!s || s->sourceWidth <= 0 || s->sourceHeight <= 0) return nullptr;
    return s;
}

// The dark ring around the burst: 8 directions at two distances, the larger first.
void drawOutlined(Renderer& r, const Sprite& s, float left, float top, float w, float h, float far, float near) {
    static const float kDirs[8][2] = {{1, 0},        {-1, 0},        {0, 1},        {0, -1},
                                      {0.71f, 0.71f}, {-0.71f, 0.71f}, {0.71f, -0.71f}, {-0.71f, -0.71f}};
    for (float d : {far, near})
        for (const auto& dir : kDirs)
            r.drawSilhouette(s, left + dir[0] * d, top + dir[1] * d, w, h, s.u0, s.v0, s.u1, s.v1, kOutlineColor);
    r.drawQuad(s, left, top, w, h, s.u0, s.v0, s.u1, s.v1, kOpaqueWhite);
}

}  // namespace

void Game::startActorFx(std::int64_t actorId, int effectId) {
    if (actorId == 0) return;
    ActorFxState& fx = characterState->fx;
    std::vector<ActorFx>& list = fx.actorFx[actorId];
    const std::int64_t key = throttleKey(actorId, effectId);
    if (effectId == kLevelUpFx) {
        const double length = levelUpSeconds(*this);
        for (const ActorFx& rec : list)
            if (rec.effectId == kLevelUpFx && gameTime - rec.start < length) return;
        if (actorId != player.id) {
            if (startedWithin(fx, key, gameTime, 1.2)) return;
            fx.actorFxLast[key] = gameTime;
        }
    } else {
        if (startedWithin(fx, key, gameTime, 0.9)) return;
        fx.actorFxLast[key] = gameTime;
    }
    loadSkillEffect(effectId);
    list.push_back({effectId, gameTime});
}

void Game::detectRecoveryFx(float hp, float hpMax, float mp, float mpMax) {
    ActorFxState& fx = characterState->fx;
    const bool quiet = battle->battleOpen || player.inBattle;
    if (fx.hudPrevMp >= 0.0f && mp > fx.hudPrevMp + 1.0f && mp <= mpMax + 1.0f && !quiet)
        startActorFx(player.id, kManaFx);
    fx.hudPrevMp = mp;
    if (fx.hudPrevHp >= 0.0f && hp > fx.hudPrevHp + 1.0f && hp <= hpMax + 1.0f && !quiet)
        startActorFx(player.id, kLifeFx);
    fx.hudPrevHp = hp;
}

void Game::drawLevelUpFx(std::int64_t actorId, float x, float baseY, float topY, float height) {
    if (world->outlinePass || !renderer) return;
    ActorFxState& fx = characterState->fx;
    const auto it = fx.actorFx.find(actorId);
    if (it == fx.actorFx.end()) return;
    std::vector<ActorFx>& list = it->second;
    for (std::size_t i = 0; i < list.size();) {
        const ActorFx rec = list[i];
        const double t = (gameTime - rec.start) / fxSeconds(*this, rec.effectId);
        if (t >= 1.0) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        const Sprite* s = fxFrame(*this, rec.effectId, t);
        if (!s) continue;  // still loading: the clock goes on
        const float fullW = static_cast<float>(s->sourceWidth), fullH = static_cast<float>(s->sourceHeight);
        if (rec.effectId == kLevelUpFx) {
            const float u = height * 0.78f;
            const float sx = u / fullW, sy = u / fullH;
            const float left = x - u / 2.0f + static_cast<float>(s->trimX) * sx;
            const float top = topY + height * 0.82f - u + static_cast<float>(s->trimY) * sy;
            drawOutlined(*renderer, *s, left, top, static_cast<float>(s->width) * sx, static_cast<float>(s->height) * sy,
                         4.0f, 2.0f);
        } else {
            const float sy = 155.0f / fullH;
            const float k = rec.effectId == kLifeFx ? 10.0f : 12.0f;
            const float left = x + k - fullW * sy / 2.0f + static_cast<float>(s->trimX) * sy;
            const float top = baseY - 155.0f + static_cast<float>(s->trimY) * sy;
            renderer->drawQuad(*s, left, top, static_cast<float>(s->width) * sy, static_cast<float>(s->height) * sy,
                               s->u0, s->v0, s->u1, s->v1, kOpaqueWhite, false, true);
        }
    }
    if (list.empty()) fx.actorFx.erase(it);
}

void Game::drawBattleLevelUpFx(std::int64_t actorId, float x, float y, float size) {
    if (!renderer || !ui) return;
    const auto it = characterState->fx.actorFx.find(actorId);
    if (it == characterState->fx.actorFx.end()) return;
    const float e = ui->dpRatio();
    for (const ActorFx& rec : it->second) {
        if (rec.effectId != kLevelUpFx) continue;
        const double t = (gameTime - rec.start) / levelUpSeconds(*this);
        if (t < 0.0 || t >= 1.0) continue;
        const Sprite* s = fxFrame(*this, kLevelUpFx, t);
        if (!s) continue;
        const float w = size * 0.78f;
        const float sx = w * e / static_cast<float>(s->sourceWidth), sy = w * e / static_cast<float>(s->sourceHeight);
        const float left = (x - w / 2.0f) * e + static_cast<float>(s->trimX) * sx;
        const float top = (y - w) * e + static_cast<float>(s->trimY) * sy;
        drawOutlined(*renderer, *s, left, top, static_cast<float>(s->width) * sx, static_cast<float>(s->height) * sy,
                     2.0f * e, 1.0f * e);
    }
}

}  // namespace qz
