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

namespace qz {

// Finds the drawing scale and the world point at the window's upper left corner. On Windows at
// 1920 by 1080, with display scale and zoom 1 and a 4000 by 3000 map, the scale is about 1.331 and
// the view about 1442 units wide. A camera at x 100 is then held at 721, which makes left 0.
float Game::worldView(float& left, float& top, float& scale) {
    const float W = static_cast<float>(renderer->windowWidth), H = static_cast<float>(renderer->windowHeight);
    // The lower limit keeps the divisions below away from zero.
    const float d = std::max(ui->displayScale(), 0.25f);
    const float w = W / d, h = H / d;
    static const bool windows = platform == "windows";
    const float base = windows ? std::min(h / 1080.0f, w / 1920.0f) * 1.3314695f
                               : std::max(std::min(h / 570.0f, w / 900.0f) * 0.72f, 1.0f) * 0.976f;
    // The smallest scale at which the map still fills the window in both directions, before zoom
    // is applied.
    const float cover = std::max(h / std::max(mapHeight, 1.0f), w / std::max(mapWidth, 1.0f));
    scale = std::max(base, cover) * d * zoom;
    const float vw = scale > 0.0f ? W / scale : 0.0f, vh = scale > 0.0f ? H / scale : 0.0f;
    // A view wider than the map would give std::clamp a lower bound above its upper one, which is
    // undefined, so the map is centred instead. A map 1000 wide in a view of 1442 gives a left
    // edge of -221.
    const float cx = mapWidth > vw ? std::clamp(cameraX, vw / 2.0f, mapWidth - vw / 2.0f) : mapWidth / 2.0f;
    const float cy = mapHeight > vh ? std::clamp(cameraY, vh / 2.0f, mapHeight - vh / 2.0f) : mapHeight / 2.0f;
    left = cx - vw / 2.0f;
    top = cy - vh / 2.0f;
    return top;
}

// A flying player goes straight to the target without asking the walk mask; otherwise the mask
// finds the route. An empty route means nothing is sent and the current path stays.
void Game::walkTo(float x, float y) {
    std::vector<Point> path = player.isFlying ? std::vector<Point>{{player.x, player.y}, {x, y}}
                                              : walkMask.findPath({player.x, player.y}, {x, y});
    if (path.empty()) return;
    sendWalkRoute(path);
    // The route is sent with its starting point, which is then dropped for the local walk because
    // the player already stands there.
    path.erase(path.begin());
    player.setPath(std::move(path));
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
    const float animFactor = static_cast<float>((speed - 1) / 9.0 * 0.5 + 1.0) * (battleActive ? 1.5f : 1.0f);
    stepActorAlongPath(player, 240.0f * static_cast<float>(dt) * animFactor);
    stepPlayerMovement();
    // 4. Other players.
    for (auto& [id, actor] : scenePlayers) stepActorAlongPath(actor, 240.0f * static_cast<float>(dt));
    // 5. NPC gliding.
    const float step = 55.0f * static_cast<float>(dt);
    for (auto& [id, npc] : sceneNpcs) {
        if (!npc.moving) continue;
        const float dx = npc.targetX - npc.x, dy = npc.targetY - npc.y;
        const float dist = std::hypot(dx, dy);
        // Landing exactly on the target prevents overshooting and swinging back. It also catches a
        // distance of zero, which the other branch would divide by.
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
    if (net) net->walking.exchange(player.walking ? 1 : 0);
    // 9. Flight test.
    static bool flyRead = false;
    static std::string flyValue;
    static double flyStart = -1.0, flyStop = -1.0;
    static int flyPhase = 0;
    if (!flyRead) {
        flyRead = true;
        if (const char* v = SDL_getenv("QZ_FLY_TEST")) flyValue = v;
    }
    if (!flyValue.empty() && player.id > 0 && net) {
        // The flight starts 4 seconds after the first step with a character and a connection. A
        // value of "3" ends it 3 seconds after it began; a value of 1 or less, or plain text, sets
        // no end.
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
    static const bool autowalk = SDL_getenv("QZ_AUTOWALK") != nullptr;
    if (autowalk && !player.walking && playerIdleTime > 4.0) {
        // The heading turns with the game time, so successive walks of 260 units go different
        // ways.
        const double a = std::fmod(gameTime * 1.7, 6.283);
        const float tx = std::clamp(player.x + static_cast<float>(std::cos(a) * 260.0), 0.0f, mapWidth);
        const float ty = std::clamp(player.y + static_cast<float>(std::sin(a) * 260.0), 0.0f, mapHeight);
        std::vector<Point> path = walkMask.findPath({player.x, player.y}, {tx, ty});
        if (!path.empty()) {
            sendWalkRoute(path);
            path.erase(path.begin());
            player.setPath(std::move(path));
        }
    }
    // 11. Camera.
    const float k = static_cast<float>(1.0 - std::exp(-8.0 * dt));
    cameraX += (player.x - cameraX) * k;
    cameraY += (player.y - cameraY) * k;
    // 12.
    playerIdleTime += dt;
}

// Blocks the ground under objects, once for each. Those with a radius are stamped at once; a star
// needs its image size, so it is tried again on later calls until the image is there.
void Game::stampFootprints() {
    for (SceneObject& o : sceneObjects) {
        if (o.footprintStamped) continue;
        if (o.footRadiusX > 0.0f) {
            walkMask.blockEllipse(o.footX, o.footY, o.footRadiusX, o.footRadiusY);
            o.footprintStamped = true;
        } else if (o.star) {
            const Sprite* s = fetchImage(o.url, false);
            if (s && s->sourceWidth > 0) {
                const float w = static_cast<float>(s->sourceWidth), h = static_cast<float>(s->sourceHeight);
                o.height = h;
                // A 200 by 400 image at (100, 50) blocks an ellipse around (200, 386) with radii
                // 90 and 52, near the foot of the picture.
                walkMask.blockEllipse(o.x + 0.5f * w, o.y + 0.84f * h, 0.45f * w, 0.13f * h);
                o.footprintStamped = true;
            }
        }
    }
}

void Game::drawFrame() {
    if (screenState == 5 && bench) {
        bench->drawOverlay();
        return;
    }
    // When no frame could be begun, neither drawing nor endFrame may follow.
    if (!renderer->beginFrame()) return;
    if (screenState == 4) drawWorld();
    renderer->setScreenView();
    renderer->endFrame();
}

}  // namespace qz
