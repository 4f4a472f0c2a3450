// Movement step in the map, the world view, walks of the player and the
// frame drawing entry of the application shell.
#include "game/Game.h"
#include "character/CharacterState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/BenchScene.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/GameServices.h"
#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "world/scene/WorldFrame.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;
using Point = Game::Point;

WorldView worldView(Game& game) {
    const WorldState* world = game.world.get();
    const float W = static_cast<float>(game.renderer->windowWidth), H = static_cast<float>(game.renderer->windowHeight);
    const float d = std::max(game.ui->displayScale(), 0.25f);
    const float w = W / d, h = H / d;
    static const bool windows = game.platform == "windows";
    const float base = windows ? std::min(h / 1080.0f, w / 1920.0f) * 1.3314695f
                               : std::max(std::min(h / 570.0f, w / 900.0f) * 0.72f, 1.0f) * 0.976f;
    const float cover = std::max(h / std::max(world->mapHeight, 1.0f), w / std::max(world->mapWidth, 1.0f));
    const float scale = std::max(base, cover) * d * world->zoom;
    const float vw = scale > 0.0f ? W / scale : 0.0f, vh = scale > 0.0f ? H / scale : 0.0f;
    const float cx = world->mapWidth > vw ? std::clamp(world->cameraX, vw / 2.0f, world->mapWidth - vw / 2.0f) : world->mapWidth / 2.0f;
    const float cy = world->mapHeight > vh ? std::clamp(world->cameraY, vh / 2.0f, world->mapHeight - vh / 2.0f) : world->mapHeight / 2.0f;
    return {cx - vw / 2.0f, cy - vh / 2.0f, scale};
}

void walkTo(Game& game, float x, float y) {
    std::vector<Point> path = game.player.isFlying ? std::vector<Point>{{game.player.x, game.player.y}, {x, y}}
                                              : game.world->walkMask.findPath({game.player.x, game.player.y}, {x, y});
    if (path.empty()) return;
    sendWalkRoute(game, path);
    path.erase(path.begin());
    game.player.setPath(std::move(path));
}

void Game::movementStep(double dt) {
    // 1. Wing-effect check once a minute.
    static double wingCheckAt = 0.0;
    if (gameTime >= wingCheckAt) {
        wingCheckAt = gameTime + 60.0;
        const json* wings = nullptr;
        if (characterState->equipment.is_object() && characterState->equipment.contains("22")) wings = &characterState->equipment["22"];
        if (wings && !wings->is_null() && net) net->rpc("checkLimitWingEffect", json::array({nullptr}));
    }
    // 2-3. The player.
    const float animFactor = static_cast<float>((speed - 1) / 9.0 * 0.5 + 1.0) * (battle->battleActive ? 1.5f : 1.0f);
    stepActorAlongPath(*this, player, 240.0f * static_cast<float>(dt) * animFactor);
    stepPlayerMovement(*this);
    // 4. Other players.
    for (auto& [id, actor] : world->scenePlayers) stepActorAlongPath(*this, actor, 240.0f * static_cast<float>(dt));
    // 5. NPC gliding.
    const float step = 55.0f * static_cast<float>(dt);
    for (auto& [id, npc] : world->sceneNpcs) {
        if (!npc.moving) continue;
        const float dx = npc.targetX - npc.x, dy = npc.targetY - npc.y;
        const float dist = std::hypot(dx, dy);
        if (dist <= step) {
            npc.x = npc.targetX;
            npc.y = npc.targetY;
            npc.moving = false;
        } else {
            npc.x += dx / dist * step;
            npc.y += dy / dist * step;
            npc.facing = facingFromDelta(dx, dy, npc.facing);
        }
        npc.walkTime += dt;
    }
    // 7. The network thread polls faster while the player walks.
    if (net) net->walking.exchange(player.moving ? 1 : 0);
    // 9. Flight test.
    static bool flyRead = false;
    static std::string flyValue;
    static double flyStart = -1.0, flyStop = -1.0;
    static int flyPhase = 0;
    if (!flyRead) {
        flyRead = true;
        if (const char* v = testHooks().flyTest.get()) flyValue = v;
    }
    if (!flyValue.empty() && player.id > 0 && net) {
        if (flyStart < 0.0) flyStart = gameTime + 4.0;
        if (flyPhase == 0 && gameTime >= flyStart) {
            flyPhase = 1;
            net->rpc("beginFlying", json::array({nullptr}));
            const double secs = std::atof(flyValue.c_str());
            if (secs > 1.0) flyStop = gameTime + secs;
        } else if (flyPhase == 1 && flyStop > 0.0 && gameTime >= flyStop) {
            flyPhase = 2;
            net->rpc("stopFlying", json::array({nullptr}));
        }
    }
    // 10. Automatic walking for soak runs.
    const bool autowalk = testHooks().autowalk.set;
    if (autowalk && !player.moving && world->playerIdleTime > 4.0) {
        const double a = std::fmod(gameTime * 1.7, 6.283);
        const float tx = std::clamp(player.x + static_cast<float>(std::cos(a) * 260.0), 0.0f, world->mapWidth);
        const float ty = std::clamp(player.y + static_cast<float>(std::sin(a) * 260.0), 0.0f, world->mapHeight);
        std::vector<Point> path = world->walkMask.findPath({player.x, player.y}, {tx, ty});
        if (!path.empty()) {
            sendWalkRoute(*this, path);
            path.erase(path.begin());
            player.setPath(std::move(path));
        }
    }
    // 11. Camera.
    const float k = static_cast<float>(1.0 - std::exp(-8.0 * dt));
    world->cameraX += (player.x - world->cameraX) * k;
    world->cameraY += (player.y - world->cameraY) * k;
    // 12.
    world->playerIdleTime += dt;
}

void stampFootprints(Game& game) {
    for (SceneObject& o : game.world->sceneObjects) {
        if (o.footprintStamped) continue;
        if (o.footRadiusX > 0.0f) {
            game.world->walkMask.blockEllipse(o.footX, o.footY, o.footRadiusX, o.footRadiusY);
            o.footprintStamped = true;
        } else if (o.star) {
            const Sprite* s = game.fetchImage(o.url, false);
            if (s && s->sourceWidth > 0) {
                const float w = static_cast<float>(s->sourceWidth), h = static_cast<float>(s->sourceHeight);
                o.height = h;
                game.world->walkMask.blockEllipse(o.x + 0.5f * w, o.y + 0.84f * h, 0.45f * w, 0.13f * h);
                o.footprintStamped = true;
            }
        }
    }
}

void Game::drawFrame() {
    if (screenState == kScreenBenchmark && bench) {
        bench->drawOverlay();
        return;
    }
    if (!renderer->beginFrame()) return;
    if (screenState == kScreenMap) drawWorld();
    renderer->setScreenView();
    renderer->endFrame();
}

void sendStandPosition(Game& game) {
    if (game.net)
        game.net->rpc("move", json::array({nullptr, json::array({json::array({game.player.x, game.player.y})}), game.player.facing}));
    game.world->playerIdleTime = 0.0;
}

void sendWalkRoute(Game& game, const std::vector<Point>& path) {
    json points = json::array();
    for (const Point& p : path) points.push_back(json::array({p.first, p.second}));
    if (game.net) game.net->rpc("move", json::array({nullptr, points, game.player.facing}));
    game.world->playerIdleTime = 0.0;
}

void stepActorAlongPath(Game&, Actor& actor, float budget) {
    const float total = budget;
    while (budget > 0.0f && !actor.path.empty()) {
        const auto [tx, ty] = actor.path.front();
        const float dx = tx - actor.x, dy = ty - actor.y;
        const float dist = std::hypot(dx, dy);
        if (dist > 0.0f) actor.facing = facingFromDelta(dx, dy, actor.facing);
        if (dist <= budget) {
            actor.x = tx;
            actor.y = ty;
            budget -= dist;
            actor.path.erase(actor.path.begin());
        } else {
            actor.x += dx / dist * budget;
            actor.y += dy / dist * budget;
            budget = 0.0f;
        }
    }
    const bool was = actor.moving;
    actor.moving = !actor.path.empty();
    // The walk animation runs on the distance budget (240 px per second).
    if (actor.moving && was) actor.walkTime += total / 240.0f;
}

void resetMoveState(Game& game) {
    game.world->heldUp = game.world->heldDown = game.world->heldLeft = game.world->heldRight = false;
}

void stepPlayerMovement(Game&) {}

void Game::onMoveRpcResult(const std::string& method, bool ok, const json& result) { (void)method, (void)ok, (void)result; }

void Game::onArrowKey(SDL_Keycode key, bool pressed) {
    switch (key) {
    case SDLK_UP: world->heldUp = pressed; break;
    case SDLK_DOWN: world->heldDown = pressed; break;
    case SDLK_LEFT: world->heldLeft = pressed; break;
    case SDLK_RIGHT: world->heldRight = pressed; break;
    default: break;
    }
}

}  // namespace qz
