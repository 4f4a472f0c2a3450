// Movement step in the map, the world view, walks of the player and the
// frame drawing entry of the application shell.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/BenchScene.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "game/GameServices.h"
#include "game/HarnessDoor.h"
#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "world/scene/WorldFrame.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"
#include "hud/HudState.h"
#include "world/scene/HudEditing.h"
#include "world/scene/Movement.h"
#include "hud/images/ActorHelpers.h"
#include "hud/images/WalkRoutes.h"

namespace qz {

using json = nlohmann::json;
using Point = Game::Point;

// The equipment position of the wings.
constexpr int kWingPosition = 22;

// The sizing is done in dp (window pixels divided by the display scale) and turned back into
// pixels per world unit at the end. The result is the world position of the window's top left
// corner plus that scale. For an 1800 by 1140 window at display scale 2 and zoom 1, away from
// Windows, w is 900 and h is 570, the base is 0.976, the scale 1.952, and about 922 world units
// fit across.
WorldView worldView(Game& game) {
    const WorldState* world = game.world.get();
    const float W = static_cast<float>(game.renderer->windowWidth), H = static_cast<float>(game.renderer->windowHeight);
    const float d = std::max(game.ui->displayScale(), 0.25f);
    const float w = W / d, h = H / d;
    static const bool windows = game.platform == "windows";
    const float base = windows ? std::min(h / 1080.0f, w / 1920.0f) * 1.3314695f
                               : std::max(std::min(h / 570.0f, w / 900.0f) * 0.72f, 1.0f) * 0.976f;
    // The smallest scale at which the map fills the window both ways; it wins over the base on
    // small maps. The zoom is multiplied in afterwards, so a zoom below 1 can still leave the view
    // larger than the map.
    const float cover = std::max(h / std::max(world->mapHeight, 1.0f), w / std::max(world->mapWidth, 1.0f));
    const float scale = std::max(base, cover) * d * world->zoom;
    const float vw = scale > 0.0f ? W / scale : 0.0f, vh = scale > 0.0f ? H / scale : 0.0f;
    // Clamping holds the view inside the map. When the map is no wider than the view, the lower
    // bound would pass the upper one, which std::clamp does not allow, so the map is centred
    // instead.
    const float cx = world->mapWidth > vw ? std::clamp(world->cameraX, vw / 2.0f, world->mapWidth - vw / 2.0f) : world->mapWidth / 2.0f;
    const float cy = world->mapHeight > vh ? std::clamp(world->cameraY, vh / 2.0f, world->mapHeight - vh / 2.0f) : world->mapHeight / 2.0f;
    return {cx - vw / 2.0f, cy - vh / 2.0f, scale};
}

// In flight the walk mask is ignored and the route is the straight line from the player to the
// target. Both kinds of route go on to walkAlong, which drops their first point as the place the
// player already stands on.
void walkTo(Game& game, float x, float y) {
    const Point from{game.player.x, game.player.y};
    walkAlong(game, game.player.isFlying ? std::vector<Point>{from, {x, y}} : game.world->walkMask.findPath(from, {x, y}));
}

// Expects a path that begins at the player's own position. The whole route is sent before that
// first point is erased for the local walk. An empty path changes nothing: no order goes out and a
// walk under way continues.
void walkAlong(Game& game, std::vector<Point> path) {
    if (path.empty()) return;
    sendWalkRoute(game, path);
    path.erase(path.begin());
    game.player.setPath(std::move(path));
}

void Game::movementStep(double dt) {
    // 1. Wing-effect check once a minute, while wings are worn.
    double& wingCheckAt = world->movement.wingCheckAt;
    if (gameTime >= wingCheckAt) {
        // The next check is set before the test for wings, so a player without them is looked at
        // again a minute later, not on the next frame.
        wingCheckAt = gameTime + 60.0;
        if (equipAtPosition(kWingPosition) && net) net->rpc("checkLimitWingEffect", json::array({nullptr}));
    }
    // 2-3. The player.
    const float animFactor = static_cast<float>((speed - 1) / 9.0 * 0.5 + 1.0) * (battle->battleOpen ? 1.5f : 1.0f);
    // A follower far behind its captain catches up faster.
    const float ownFactor = std::max(teamFollowSpeed(player.id, player), animFactor);
    // The budget is 240 world units per second times the factor. Speed 1 gives a factor of 1.0 and
    // speed 10 gives 1.5, and an open battle multiplies that by 1.5; at factor 1 a frame of 16 ms
    // covers 3.84 units. The larger of the follow and speed factors counts, not their product.
    stepActorAlongPath(*this, player, 240.0f * static_cast<float>(dt) * ownFactor);
    easeActorLift(player, dt);
    stepPlayerMovement(*this);
    // 4. Other players; the team's queued followers are placed by the queue instead.
    const std::vector<std::int64_t> followers = teamFollowers();
    for (auto& [id, actor] : world->scenePlayers) {
        if (std::find(followers.begin(), followers.end(), id) != followers.end()) continue;
        stepActorAlongPath(*this, actor, 240.0f * static_cast<float>(dt) * teamFollowSpeed(id, actor));
        easeActorLift(actor, dt);
    }
    updateTeamQueue(followers, dt);
    // 5. NPC gliding.
    const float step = 55.0f * static_cast<float>(dt);
    for (auto& [id, npc] : world->sceneNpcs) {
        if (!npc.walking) continue;
        const float dx = npc.goalX - npc.x, dy = npc.goalY - npc.y;
        const float dist = std::hypot(dx, dy);
        // Landing exactly on the goal prevents overshooting it, and it also takes the case of zero
        // distance, which the division below could not handle.
        if (dist <= step) {
            npc.x = npc.goalX;
            npc.y = npc.goalY;
            npc.walking = false;
        } else {
            npc.x += dx / dist * step;
            npc.y += dy / dist * step;
            npc.facing = facingFromDelta(dx, dy, npc.facing);
        }
        npc.walkTime += dt;
    }
    // 7. The network thread polls faster while the player walks.
    if (net) net->walking.exchange(player.moving ? 1 : 0);
    // 8. Footsteps.
    footstepSfx(dt);
    // 9. Flight test.
    static bool flyRead = false;
    static std::string flyValue;
    // These statics last as long as the process, so the test flight runs once and is not repeated
    // on another entry into the world.
    static double flyStart = -1.0, flyStop = -1.0;
    static int flyPhase = 0;
    if (!flyRead) {
        flyRead = true;
        if (const char* v = testHooks().flyTest.get()) flyValue = v;
    }
    if (!flyValue.empty() && player.id > 0 && net) {
        // The clock starts when the player and the network both exist. A value of "10" begins the
        // flight 4 s later and ends it 10 s after that; a value of 1 or less sets no stop time, so
        // this code sends no stop.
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
        // The angle comes from the game clock, so walks started at different times head different
        // ways, 260 units out and held within the map.
        const double a = std::fmod(gameTime * 1.7, 6.283);
        const float tx = std::clamp(player.x + static_cast<float>(std::cos(a) * 260.0), 0.0f, world->mapWidth);
        const float ty = std::clamp(player.y + static_cast<float>(std::sin(a) * 260.0), 0.0f, world->mapHeight);
        walkTo(*this, tx, ty);
    }
    // 11. Camera.
    const float k = static_cast<float>(1.0 - std::exp(-8.0 * dt));
    // The exponential factor makes the easing independent of the frame rate: 16 ms closes about 12
    // percent of the gap, the same as two steps of 8 ms toward a still player. The camera is not
    // limited to the map here; worldView does that on its own copy.
    world->cameraX += (player.x - world->cameraX) * k;
    world->cameraY += (player.y - world->cameraY) * k;
    // 12.
    world->playerIdleTime += dt;
}

// Blocks the ground under scene objects in the walk mask, once per object thanks to
// footprintStamped. Objects with a glow size can be stamped at once, while star objects need their
// image size first, so this has to be called again until the images are there.
void stampFootprints(Game& game) {
    for (SceneObject& o : game.world->sceneObjects) {
        if (o.footprintStamped) continue;
        if (o.glowW > 0.0f) {
            game.world->walkMask.blockEllipse(o.glowX, o.glowY, o.glowW, o.glowH);
            o.footprintStamped = true;
        } else if (o.starFx) {
            const Sprite* s = game.fetchImage(o.url, false);
            // Without a usable image the object stays unmarked and is tried again on the next
            // call; until then its ground is not blocked.
            if (s && s->sourceWidth > 0) {
                const float w = static_cast<float>(s->sourceWidth), h = static_cast<float>(s->sourceHeight);
                o.objectHeight = h;
                // The ellipse sits near the foot of the image. A 200 by 100 image gives a centre
                // 100 right of and 84 below the object's position, with 90 and 13 passed as its
                // size.
                game.world->walkMask.blockEllipse(o.x + 0.5f * w, o.y + 0.84f * h, 0.45f * w, 0.13f * h);
                o.footprintStamped = true;
            }
        }
    }
}

namespace {

// A failed or lost call: its move goes out again 1.5 s later, unless a
// newer move already waits.
void scheduleMoveRepeat(MovementState& m, double now) {
    // After resetMoveState lastMove is null, and the array test then keeps a late failure from
    // queueing an empty move.
    if (!m.moveQueued && m.lastMove.is_array()) {
        m.queuedMove = m.lastMove;
        m.moveQueued = true;
    }
    m.moveRetryAt = now + 1.5;
}

// Callers make sure that no call is in flight. The move is taken into a local and the slot emptied
// before sending, so the same move is not sent a second time from the queue.
void sendQueuedMove(Game& game) {
    MovementState& m = game.world->movement;
    json next = std::move(m.queuedMove);
    m.queuedMove = nullptr;
    m.moveQueued = false;
    sendMoveNow(game, next);
}

bool moveTestOn() {
    static const bool on = testHooks().moveTest.get() != nullptr;
    return on;
}

}  // namespace

// Entry point for outgoing moves; it also records the route's destination, which
// stepPlayerMovement uses to resume after a battle. A route of two or more points counts as
// walking. A move without one ends that, unless it is persisted, as the battle stand is, which
// leaves routeWalking as it was.
void sendMoveArgs(Game& game, json args) {
    MovementState& m = game.world->movement;
    if (args.is_array() && args.size() > 1 && args[1].is_object()) {
        const json& move = args[1];
        const json& route = jsonMember(move, "route");
        if (route.is_array() && route.size() > 1) {
            m.routeWalking = true;
            // The clamp keeps the value within what a float can hold, since the conversion of a
            // larger double would be undefined.
            m.routeEndX = static_cast<float>(std::clamp(jsonDouble(move, "x", 0.0), -1.0e9, 1.0e9));
            m.routeEndY = static_cast<float>(std::clamp(jsonDouble(move, "y", 0.0), -1.0e9, 1.0e9));
        } else if (!jsonBool(move, "persist", false)) {
            m.routeWalking = false;
        }
    }
    if (m.moveInFlight) {
        // Only the newest waiting move survives: the service wants the
        // latest position, not every one in between.
        m.queuedMove = std::move(args);
        m.moveQueued = true;
        ++m.movesReplaced;
        return;
    }
    sendMoveNow(game, args);
}

// Marks the call as in flight even when there is no network object. Such a move then meets the 6 s
// timeout in stepPlayerMovement and is queued again from lastMove.
void sendMoveNow(Game& game, const json& args) {
    MovementState& m = game.world->movement;
    m.lastMove = args;
    ++m.movesSent;
    if (moveTestOn()) {
        const std::string text = args.is_array() && args.size() > 1 ? args[1].dump() : args.dump();
        SDL_Log("MOVETEST udcr -> %s", text.substr(0, 140).c_str());
    }
    m.moveInFlight = true;
    m.moveSentAt = game.gameTime;
    if (game.net) game.net->rpc("udcr", args);
}

void Game::onMoveRpcResult(const std::string& method, bool ok, const json& result) {
    if (method != "udcr") return;
    MovementState& m = world->movement;
    if (moveTestOn())
        SDL_Log("MOVETEST udcr <- ok=%d %.0f ms %s", ok ? 1 : 0, (gameTime - m.moveSentAt) * 1000.0,
                result.dump().substr(0, 120).c_str());
    // Must be cleared before sendQueuedMove, which sets it again for the next call. On success a
    // waiting move goes out at once, without regard to moveRetryAt; after a failure it waits for
    // the retry time.
    m.moveInFlight = false;
    if (!ok) {
        scheduleMoveRepeat(m, gameTime);
        return;
    }
    if (m.moveQueued) sendQueuedMove(*this);
}

// The budget is a distance, and what is left after reaching one point is spent on the next, so
// short segments do not slow the actor. With a budget of 10 and the first point 4 units away, the
// remaining 6 go toward the second.
void stepActorAlongPath(Game&, Actor& actor, float budget) {
    const float total = budget;
    while (budget > 0.0f && !actor.path.empty()) {
        const auto [tx, ty] = actor.path.front();
        const float dx = tx - actor.x, dy = ty - actor.y;
        const float dist = std::hypot(dx, dy);
        if (dist > 0.0f) actor.facing = facingFromDelta(dx, dy, actor.facing);
        // A point at zero distance is taken by this branch, so the division below does not meet a
        // zero.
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
    // Walk time advances when the actor was moving before this step and still is after it. It
    // grows with the distance budget, so a faster actor also animates faster.
    const bool was = actor.moving;
    actor.moving = !actor.path.empty();
    // The walk animation runs on the distance budget (240 px per second).
    if (actor.moving && was) actor.walkTime += total / 240.0f;
}

// Drops the waiting move and the last one sent, so neither is repeated later, along with the
// battle flags and held input. Nothing is sent to the service.
void resetMoveState(Game& game) {
    MovementState& m = game.world->movement;
    m.moveInFlight = false;
    m.moveQueued = false;
    m.queuedMove = nullptr;
    m.lastMove = nullptr;
    m.routeWalking = false;
    m.battleStandSent = false;
    m.resumeAfterBattle = false;
    game.stopMoveInput();
}

namespace {

void walkRounded(Game& game, float x, float y) {
    walkTo(game, std::round(x), std::round(y));
}

}  // namespace

// Runs after the player's path step in movementStep, so a walk ordered here is first walked on the
// next frame. Calls in flight are settled first, then battle entry and exit, and held input last.
void stepPlayerMovement(Game& game) {
    if (game.screenState != kScreenMap) return;
    MovementState& m = game.world->movement;
    Actor& a = game.player;
    const double now = game.gameTime;
    const bool inBattle = game.battle->battleOpen;

    // 1-2. Test hooks and the trace line.
    callHarness(game, HarnessPoint::Movement);
    static const bool trace = testHooks().moveTrace.get() != nullptr;
    if (trace && (m.joyActive || m.arrowKeys != 0 || a.moving)) {
        const double ms = m.lastTraceAt < 0.0 ? 0.0 : (now - m.lastTraceAt) * 1000.0;
        m.lastTraceAt = now;
        SDL_Log("MOVETRACE dt=%.1fms pos=%.1f,%.1f cam=%.1f,%.1f dir=%d andando=%d rota=%zu joy=%.2f,%.2f udcr_voo=%d", ms,
                static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(game.world->cameraX),
                static_cast<double>(game.world->cameraY), a.facing, a.moving ? 1 : 0, a.path.size(),
                static_cast<double>(m.joyDirX), static_cast<double>(m.joyDirY), m.moveInFlight ? 1 : 0);
    }

    // 3. A call without an answer for 6 s counts as lost.
    if (m.moveInFlight && now - m.moveSentAt > 6.0) {
        // The repeat is due 1.5 s after this point, so a move without an answer goes out again
        // about 7.5 s after it was first sent.
        m.moveInFlight = false;
        scheduleMoveRepeat(m, now);
    }
    // 4. The waiting move, once no call is out and the retry time has come.
    if (m.moveQueued && !m.moveInFlight && now >= m.moveRetryAt) sendQueuedMove(game);

    // 5. Battle entry: the stand goes out once, persisted.
    if (inBattle && !m.battleStandSent) {
        // This flag also remembers that a battle was on, which is how the exit is noticed below.
        // Held input is dropped here so that it does not steer the player afterwards.
        m.battleStandSent = true;
        m.pointerHeld = false;
        m.arrowKeys = 0;
        releaseJoystick(game);
        // The route is worth resuming when more than 24 units remain; a player 10 units short of
        // the end stays there.
        m.resumeAfterBattle = m.routeWalking && std::hypot(a.x - m.routeEndX, a.y - m.routeEndY) > 24.0f;
        m.resumeX = m.routeEndX;
        m.resumeY = m.routeEndY;
        // If another move is still in flight, the stand waits in the queue and replaces whatever
        // waited there.
        sendMoveArgs(game, moveArgs(game, a.x, a.y, a.facing, json::array(), true, false));
    }
    // 6-7. Battle exit, and the route resumed 0.3 s later.
    if (!inBattle && m.battleStandSent) {
        m.battleStandSent = false;
        m.battleEndedAt = now;
    }
    // The route is planned anew from where the player stands now to the stored end.
    if (m.resumeAfterBattle && !inBattle && m.battleEndedAt > 0.0 && now - m.battleEndedAt > 0.3) {
        m.resumeAfterBattle = false;
        m.battleEndedAt = 0.0;
        walkTo(game, m.resumeX, m.resumeY);
    }

    // 8. Input gate.
    if (game.hud->hudEditorOpen || inBattle) {
        // The early return leaves inputMoving as it is, so a walk begun with keys still gets its
        // stop order from step 12 once input is allowed again.
        m.pointerHeld = false;
        m.arrowKeys = 0;
        return;
    }
    // 9. Held pointer: walk on toward it once the player has arrived.
    if (m.pointerHeld && a.path.empty() && now >= m.nextHoldWalkAt) walkTowardPointer(game);

    // 10. Direction of keys plus joystick.
    float vx = static_cast<float>(((m.arrowKeys & 8) ? 1 : 0) - ((m.arrowKeys & 4) ? 1 : 0));
    // World y grows downward, so the down key adds and the up key subtracts. Opposite keys cancel
    // each other.
    float vy = static_cast<float>(((m.arrowKeys & 2) ? 1 : 0) - ((m.arrowKeys & 1) ? 1 : 0));
    if (m.joyActive) {
        vx += m.joyDirX;
        vy += m.joyDirY;
    }
    // 11. Keys or joystick held: a walk order 160 units ahead every 80 ms.
    if (m.arrowKeys != 0 || m.joyActive) {
        m.inputMoving = true;
        // A zero direction, as with left and right held together, gives no order and would break
        // the division below. While a key is held, 80 ms at 240 units per second covers about 19
        // units, so the target 160 units ahead keeps moving on before it is reached.
        if ((vx != 0.0f || vy != 0.0f) && now >= m.nextInputWalkAt) {
            const float len = std::sqrt(vx * vx + vy * vy);
            vx /= len;
            vy /= len;
            if (a.isFlying || game.world->walkMask.empty()) {
                walkRounded(game, a.x + 160.0f * vx, a.y + 160.0f * vy);
            } else {
                // Slide along walls: the first free direction among the
                // turned ones.
                static constexpr float kAngles[] = {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 85.0f, -85.0f};
                bool walked = false;
                for (const float deg : kAngles) {
                    // Rotates the wanted direction, trying small turns before large ones. Heading
                    // right, (1, 0) turned by 30 degrees becomes about (0.87, 0.5), which is right
                    // and down.
                    const float r = deg * static_cast<float>(M_PI) / 180.0f;
                    const float dx = std::cos(r) * vx - std::sin(r) * vy;
                    const float dy = std::cos(r) * vy + std::sin(r) * vx;
                    // The probe looks 28 units ahead, while the order aims 160 units out; walkTo
                    // finds the way for the rest.
                    if (game.world->walkMask.lineWalkable({a.x, a.y}, {a.x + 28.0f * dx, a.y + 28.0f * dy})) {
                        walkRounded(game, a.x + 160.0f * dx, a.y + 160.0f * dy);
                        walked = true;
                        break;
                    }
                }
                if (!walked) {
                    // Walled in: a walk to the player's own position ends the current one. The
                    // test for moving avoids a new order every 80 ms while the player stands
                    // against the wall, and the facing still turns toward it.
                    if (a.moving) walkRounded(game, a.x, a.y);
                    a.facing = facingFromDelta(100.0f * vx, 100.0f * vy, a.facing);
                }
            }
            m.nextInputWalkAt = now + 0.08;
        }
        return;
    }
    // 12. Keys and joystick let go: the player stops; a click walk goes on.
    if (m.inputMoving) {
        // Clearing the flag makes the stop go out once. A click walk does not set it and so is
        // left alone. The order to the player's own place cancels what remains of the last 160
        // units.
        m.inputMoving = false;
        walkRounded(game, a.x, a.y);
    }
}



}  // namespace qz
