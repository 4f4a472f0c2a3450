// Sending the player to NPCs: walking to one of the current map and opening
// it on arrival, a timed goal around a point, the trip to another map by the
// server's transport (or the guild teleport scroll for the guild map), and
// the per-frame watch over goal and trip.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/BadData.h"
#include "hud/images/WalkRoutes.h"
#include "market/MarketState.h"
#include "market/NpcTravel.h"
#include "net/NetThread.h"
#include "panels/SystemsWindow.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Nearer than this an NPC opens without walking (a world tap), and a walk
// that ends nearer than this opens it.
constexpr float kNpcReach = 250.0f;
// The walk stops this far short of the NPC.
constexpr float kStopShort = 45.0f;
// How long a trip's NPC is waited for once its map is shown.
constexpr double kTravelNpcWait = 5.0;
constexpr int kGuildMap = 49;
constexpr int kGuildScrollTemplate = 2036;

float distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

bool isSpecialKind(int kind) { return kind == 10 || kind == 19 || kind == 20; }

}  // namespace

bool isMazeMap(int mapId) {
    return mapId == 69 || (mapId >= 500 && mapId <= 514) || (mapId >= 517 && mapId <= 520) || mapId == 2003 ||
           mapId == 2004;
}

void shortenRoute(std::vector<std::pair<float, float>>& route, float by) {
    float rest = by;
    while (route.size() >= 2) {
        auto& last = route.back();
        const auto& before = route[route.size() - 2];
        const float g = distance(last.first, last.second, before.first, before.second);
        if (g >= rest) {
            // g > 0 here unless rest is 0, where nothing moves.
            const float t = g > 0.0f ? rest / g : 0.0f;
            last.first += (before.first - last.first) * t;
            last.second += (before.second - last.second) * t;
            return;
        }
        route.pop_back();
        rest -= g;
    }
}

void Game::walkToNpc(const Npc& npc, bool force) {
    NpcTravelState& t = marketState->travel;
    t.npcGoalId = 0;
    t.npcGoalName = npc.name;
    if (npc.placeUnread) {
        // The service gave the NPC no place a walk could reach: the player
        // hears of the bad data rather than watch nothing happen.
        SDL_Log("[npc] %lld sem posicao legivel: dados invalidos", static_cast<long long>(npc.id));
        showToast(kBadDataText);
        return;
    }
    const bool special = isSpecialKind(npc.npcType);
    const float d = distance(player.x, player.y, npc.x, npc.y);
    // A team follower never walks on his own.
    if (followsTeamCaptain()) {
        if (special || d > kNpcReach) teamFollowHint();
        else clickNpc(npc.id);
        return;
    }
    if (!force && d <= kNpcReach) {
        clickNpc(npc.id);
        return;
    }
    const Point from{player.x, player.y}, to{npc.x, npc.y};
    std::vector<Point> route = player.isFlying ? std::vector<Point>{from, to} : world->walkMask.findPath(from, to);
    shortenRoute(route, kStopShort);
    if (route.size() < 2) {
        if (d <= kNpcReach) clickNpc(npc.id);
        return;
    }
    t.npcGoalId = npc.id;
    t.npcGoalTimed = false;
    t.npcGoalRouteEndX = route.back().first;
    t.npcGoalRouteEndY = route.back().second;
    sendWalkRoute(*this, route);
    route.erase(route.begin());
    player.setPath(std::move(route));
}

bool Game::walkToNpcId(std::int64_t npcId) {
    if (screenState != kScreenMap) return false;
    const auto it = world->sceneNpcs.find(npcId);
    if (it == world->sceneNpcs.end()) return false;
    // A copy: the click at the end of the walk may change the scene's table.
    const Npc npc = it->second;
    walkToNpc(npc, true);
    return true;
}

void Game::setNpcGoal(std::int64_t npcId, const std::string& name, float x, float y) {
    NpcTravelState& t = marketState->travel;
    t.npcGoalId = npcId;
    t.npcGoalName = name;
    t.npcGoalX = x;
    t.npcGoalY = y;
    t.npcGoalTimed = true;
    t.npcGoalDeadline = gameTime + 20.0;
}

void Game::questGoToNpc(int mapId, std::int64_t npcId, float x, float y) {
    if (isMazeMap(world->mapId)) {
        showToast("No labirinto não há auxílio de caminho: vá por conta própria.");
        return;
    }
    if (mapId < 1) return;
    if (mapId == world->mapId) {
        if (!walkToNpcId(npcId) && (x > 0.0f || y > 0.0f)) walkTo(*this, x, y);
        return;
    }
    NpcTravelState& t = marketState->travel;
    t.travelNpcId = npcId;
    t.travelMapId = mapId;
    t.travelX = x;
    t.travelY = y;
    t.travelDeadline = gameTime + 25.0;
    t.travelShownAt = -1.0;
    t.travelToPoint = false;
    if (mapId == kGuildMap) {
        std::int64_t scroll = 0;
        const json& items = jsonMember(inventory, "items");
        if (items.is_array()) {
            for (const json& item : items) {
                const char* key = jsonFind(item, "templateId") ? "templateId" : "tid";
                if (jsonInt64(item, key) != kGuildScrollTemplate) continue;
                scroll = jsonInt64(item, "instanceId");
                break;
            }
        }
        if (scroll < 1) {
            t.travelNpcId = 0;
            t.travelMapId = 0;
            showToast("Você não tem Pergaminho de Teleporte da Guilda para ir ao mapa do clã.");
            return;
        }
        buttonModal(
            "Usar o Pergaminho de Teleporte da Guilda para ir ao mapa do clã?", {{"go", "Sim"}, {"cancel", "Não"}},
            [this, scroll](const std::string& act, const std::string&) {
                NpcTravelState& tr = marketState->travel;
                if (act == "cancel" || act == "outside") {
                    modalClose();
                    tr.travelNpcId = 0;
                    tr.travelMapId = 0;
                } else if (act == "go") {
                    modalClose();
                    tr.travelDeadline = gameTime + 25.0;
                    bagUse(scroll, false);
                }
            },
            300.0f, "", "");
        return;
    }
    showToast("Teleportando...");
    SDL_Log("[npc] viagem ao npc %lld no mapa %d", static_cast<long long>(npcId), mapId);
    if (net) net->rpc("useTransport", json::array({mapId, true, {{"teamPrompt", true}, {"tollPrompt", true}}}));
}

void npcTravelRpcResult(Game& game, const std::string& method, bool ok, const json& result) {
    (void)result;
    NpcTravelState& t = game.marketState->travel;
    if (method != "useTransport" || !ok || t.travelMapId <= 0 || t.travelShownAt >= 0.0) return;
    t.travelDeadline = std::max(t.travelDeadline, game.gameTime + 25.0);
}

void Game::npcTravelTick() {
    questTipTick();
    NpcTravelState& t = marketState->travel;
    if (t.travelNpcId > 0 || t.travelMapId > 0) {
        const bool there = screenState == kScreenMap && world->mapId == t.travelMapId;
        auto endTrip = [&t] {
            t.travelNpcId = 0;
            t.travelMapId = 0;
            t.travelToPoint = false;
        };
        if (!there) {
            if (t.travelShownAt >= 0.0) {
                endTrip();  // the player left the trip's map
            } else if (gameTime > t.travelDeadline + 20.0) {
                SDL_Log("[npc] viagem ao mapa %d abandonada: o mapa nao mudou a tempo", t.travelMapId);
                endTrip();
            }
        } else if (!world->panels.loading.active) {
            // The walk waits for the map to be shown: its NPCs and its paths
            // come while it loads, the NPCs a poll after it at times.
            if (t.travelShownAt < 0.0) t.travelShownAt = gameTime;
            const bool keptToPoint =
                !t.travelToPoint || player.path.empty() ||
                distance(player.path.back().first, player.path.back().second, t.travelX, t.travelY) <= 2.0f;
            if (!keptToPoint) {
                endTrip();  // the player walks elsewhere now
            } else if (walkToNpcId(t.travelNpcId)) {
                endTrip();
            } else if (!t.travelToPoint && gameTime > t.travelDeadline && gameTime > t.travelShownAt + kTravelNpcWait) {
                SDL_Log("[npc] npc %lld ainda ausente no mapa %d", static_cast<long long>(t.travelNpcId),
                        t.travelMapId);
                if (t.travelX > 0.0f || t.travelY > 0.0f) {
                    walkTo(*this, t.travelX, t.travelY);
                    t.travelToPoint = true;
                    // Where the walk really ends (the ground may stop it short).
                    if (!player.path.empty()) std::tie(t.travelX, t.travelY) = player.path.back();
                } else {
                    endTrip();
                }
            }
        }
    }
    if (t.npcGoalId <= 0) return;
    if (screenState != kScreenMap) {
        t.npcGoalId = 0;
        return;
    }
    if (t.npcGoalTimed) {
        if (gameTime > t.npcGoalDeadline) {
            t.npcGoalId = 0;
            return;
        }
        const float d = distance(player.x, player.y, t.npcGoalX, t.npcGoalY);
        const bool stopped = player.path.empty() && gameTime > t.npcGoalDeadline - 20.0 + 0.25;
        if (d <= 160.0f || (stopped && d <= 200.0f)) clickNpc(t.npcGoalId);
        return;
    }
    if (battle->battleOpen || world->movement.inputMoving) return;
    const auto it = world->sceneNpcs.find(t.npcGoalId);
    if (it == world->sceneNpcs.end()) {
        t.npcGoalId = 0;
        return;
    }
    if (player.path.empty()) {
        if (distance(player.x, player.y, it->second.x, it->second.y) < kNpcReach) clickNpc(t.npcGoalId);
        else t.npcGoalId = 0;
        return;
    }
    const auto& [ex, ey] = player.path.back();
    if (distance(ex, ey, t.npcGoalRouteEndX, t.npcGoalRouteEndY) > 2.0f) t.npcGoalId = 0;
}

bool Game::tapSceneNpc(const std::string& ids) {
    const TestHooks& hooks = testHooks();
    std::size_t start = 0;
    while (start <= ids.size()) {
        const std::size_t comma = ids.find(',', start);
        const std::string one = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? ids.size() + 1 : comma + 1;
        const auto it = world->sceneNpcs.find(std::atoll(one.c_str()));
        if (it == world->sceneNpcs.end()) continue;
        if (hooks.npcTapReal) {
            // A real tap 40 units above the NPC's feet, through the camera.
            const float z = world->viewScale;
            const float sx = (it->second.x - world->viewLeft) * z;
            const float sy = (it->second.y - 40.0f - world->viewTop) * z;
            onMouseDown(sx, sy);
            onMouseUp(sx, sy);
        } else {
            walkToNpcId(it->first);
        }
        return true;
    }
    return false;
}

void Game::npcTapTestTick() {
    static bool npcTapDone = false;
    static double npcTapNextAt = 0.0;
    const TestHooks& hooks = testHooks();
    const char* list = hooks.npcTap.get();
    if (!list || npcTapDone || screenState != kScreenMap || gameTime < npcTapNextAt) return;
    // At 8 s of game time; with QZ_NPC_TAP_AT from that many seconds on, as
    // soon as the map is whole (its loading screen gone, no picture in
    // flight), for a run whose steps wait on what the tap opens.
    if (gameTime <= 8.0) {
        const char* at = hooks.npcTapAt.nonEmpty();
        if (!at || gameTime <= std::atof(at) || !scriptedStepsMayStart(*this)) return;
    }
    const bool tapped = tapSceneNpc(list);
    if (const char* every = hooks.npcTapEvery.get()) {
        npcTapNextAt = gameTime + std::atof(every);
        return;
    }
    if (!tapped) return;
    npcTapDone = true;
    if (const char* script = hooks.npcDo.get()) {
        marketState->marketScript = script;
        marketState->marketScriptPace.dueAt(gameTime + 3.0);
    }
}

}  // namespace qz
