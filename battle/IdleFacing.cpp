// Which way an NPC or pet sprite faces while it stands idle in a battle:
// published by the game service per resource code and side, fetched once
// per code in the background while the scene draws with the defaults.
#include <SDL.h>

#include <algorithm>
#include <thread>

#include "game/Game.h"
#include "net/HttpClient.h"
#include "util/Json.h"

namespace qz {
namespace {

constexpr int kAllyDefault = 5;
constexpr int kEnemyDefault = 1;

// A direction of the document: numbers, booleans and decimal text are read,
// truncated toward zero and held to 0..7; anything else gives `fallback`.
int facingValue(const nlohmann::json& value, int fallback) {
    const double raw = jsonAsDouble(value, fallback, kJsonLoose);
    return static_cast<int>(std::clamp(raw, 0.0, 7.0));
}

}  // namespace

int Game::requestIdleFacing(const std::string& resCode, bool playerSide) {
    if (!motionMutex || !npcFacing) return playerSide ? kAllyDefault : kEnemyDefault;
    std::lock_guard<std::mutex> lock(*motionMutex);
    auto& table = *npcFacing;
    const auto found = table.find(resCode + (playerSide ? ":a" : ":e"));
    if (found != table.end()) return found->second;
    // Both sides get their default at once, so a code is fetched only once.
    table[resCode + ":a"] = kAllyDefault;
    table[resCode + ":e"] = kEnemyDefault;
    std::thread(&Game::fetchIdleFacing, threadShared, serverUrl, resCode).detach();
    return playerSide ? kAllyDefault : kEnemyDefault;
}

void Game::fetchIdleFacing(std::shared_ptr<ThreadShared> shared, std::string baseUrl, std::string resCode) {
    if (!shared) return;
    const HttpResponse response =
        httpGet(baseUrl, "/npc-pet-facing/" + resCode + ".json?v=npc-hd-v42&facing=2", 6);
    const nlohmann::json body = jsonParse(response.body);
    if (!body.is_object()) return;  // the defaults stay for the run
    std::lock_guard<std::mutex> lock(shared->motionMutex);
    if (const nlohmann::json* ally = jsonFind(body, "allyIdleDirection"))
        shared->npcFacing[resCode + ":a"] = facingValue(*ally, kAllyDefault);
    if (const nlohmann::json* enemy = jsonFind(body, "enemyIdleDirection"))
        shared->npcFacing[resCode + ":e"] = facingValue(*enemy, kEnemyDefault);
}

}  // namespace qz
