// Turns the service's NPC and player records into the scene's own records,
// chooses between glide, walk and jump for a position change, and fetches an
// NPC's idle facing in the background.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "game/GameHelpers.h"
#include "hud/settings/LanguagePack.h"
#include "net/HttpClient.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// A few NPCs whose server records are known to be wrong on the live maps,
// and the client's corrections of them. Empty texts keep the record's.
struct NpcCorrection {
    std::int64_t id;
    const char* name;
    const char* resCode;
    float x, y;
};

constexpr NpcCorrection kNpcCorrections[] = {
    {951, "Tigrinho", "2060100100015", 670.0f, 830.0f},
    {455, "", "", 1060.0f, 578.0f},
    {9300, "", "", 1514.0f, 1167.0f},
};

}  // namespace

bool npcPreviewOn(Game& game) {
    if (game.world->npcPreview < 0) {
        const char* v = testHooks().npcPreview.get();
        game.world->npcPreview = (v && std::strcmp(v, "0") == 0) ? 0 : 1;
    }
    return game.world->npcPreview == 1;
}

bool readNpcJson(Game& game, const json& record, std::int64_t defaultId, bool logSkipped) {
    if (!record.is_object()) {
        if (logSkipped) SDL_Log("[cena] registro de NPC ignorado: nao e um objeto (%s)", record.type_name());
        return false;
    }
    std::int64_t id = record.contains("nid") ? jsonAsId(record["nid"]) : 0;
    if (id == 0 && record.contains("id")) id = jsonAsId(record["id"]);
    if (id == 0) id = defaultId;
    if (id == 0) {
        if (logSkipped) SDL_Log("[cena] registro de NPC ignorado: sem id");
        return false;
    }

    Npc& npc = game.world->sceneNpcs[id];
    npc.id = id;

    const std::string name = translateText("tbl_npc", std::to_string(id), "name", jsonString(record, "name"));
    if (!name.empty()) npc.name = name;
    const std::string resCode = jsonString(record, "resCode");
    if (!resCode.empty()) npc.resCode = resCode;
    const std::string iconCode = jsonString(record, "iconCode");
    if (!iconCode.empty()) npc.iconCode = iconCode;

    const bool hasX = record.contains("x"), hasY = record.contains("y");
    if (hasX || hasY) {
        // A place given as something no number can be read from (null, an
        // object, words) is kept as the corner it reads as, but marked: a
        // walk there would end nowhere near the NPC, and the player is told
        // the data was bad instead.
        const auto unread = [&](const char* key) {
            return record.contains(key) &&
                   !std::isfinite(jsonDouble(record, key, std::nan(""), {JsonText::DecimalOrDefault, true, false}));
        };
        npc.placeUnread = unread("x") || unread("y");
        const float u = hasX ? worldCoordinate(jsonFloat(record, "x", 0.0f, kJsonDecimalText)) : npc.x;
        const float v = hasY ? worldCoordinate(jsonFloat(record, "y", 0.0f, kJsonDecimalText)) : npc.y;
        if (npc.placed && record.contains("walk") && jsonFloat(record, "walk", 0.0f, kJsonDecimalText) > 0.0f) {
            // The NPC glides there from where it stands; the movement step
            // carries it along.
            npc.walking = std::fabs(u - npc.x) + std::fabs(v - npc.y) > 1.0f;
        } else {
            npc.x = u;
            npc.y = v;
            npc.walking = false;
        }
        npc.goalX = u;
        npc.goalY = v;
        npc.placed = true;
    }

    if (record.contains("posDir")) npc.facing = std::clamp(jsonInt(record, "posDir", 0, kJsonDecimalText), 0, 7);
    if (record.contains("npcType")) npc.npcType = jsonInt(record, "npcType", 0, kJsonDecimalText);
    if (record.contains("scale")) {
        float s = jsonFloat(record, "scale", 1.0f, kJsonDecimalText);
        if (!std::isfinite(s)) s = 1.0f;
        npc.scale = std::clamp(s, 0.5f, 2.0f);
    }
    if (record.contains("colorFilter")) npc.colorFilter = jsonString(record, "colorFilter");
    if (record.contains("layer"))
        npc.layer = std::clamp(jsonInt(record, "layer", 1, kJsonDecimalText), -2000000000, 2000000000);

    if (npcPreviewOn(game)) {
        for (const NpcCorrection& c : kNpcCorrections) {
            if (c.id != id) continue;
            if (*c.name) npc.name = c.name;
            if (*c.resCode) npc.resCode = c.resCode;
            npc.x = c.x;
            npc.y = c.y;
        }
    }
    return true;
}

void upsertScenePlayer(Game& game, const json& record) {
    if (!record.is_object()) {
        SDL_Log("[cena] registro de jogador ignorado: %s em vez de objeto", record.type_name());
        return;
    }
    const std::int64_t id = record.contains("id") ? jsonAsId(record["id"]) : 0;
    if (id == 0 || id == game.player.id) return;
    if (record.contains("posMapId") && game.world->mapId > 0 && jsonInt(record, "posMapId", 0, kJsonDecimalText) != game.world->mapId) return;

    const float x =
        worldCoordinate(jsonFloat(record, "posX", jsonFloat(record, "x", 0.0f, kJsonDecimalText), kJsonDecimalText));
    const float y =
        worldCoordinate(jsonFloat(record, "posY", jsonFloat(record, "y", 0.0f, kJsonDecimalText), kJsonDecimalText));

    auto it = game.world->scenePlayers.find(id);
    if (it == game.world->scenePlayers.end()) {
        Actor fresh;
        fresh.id = id;
        fresh.x = x;
        fresh.y = y;
        fresh.facing = jsonInt(record, "posDir", 0, kJsonDecimalText) & 7;
        it = game.world->scenePlayers.emplace(id, std::move(fresh)).first;
    }
    Actor& actor = it->second;
    applyActorJson(game, actor, record);
    actor.present = true;  // seen by this presence round

    if (actor.moving) return;
    const float d = std::hypot(x - actor.x, y - actor.y);
    if (d > 600.0f) {
        placeActorAt(actor, x, y);
    } else if (d > 40.0f) {
        actor.setPath({{x, y}});
    }
}

void Game::fetchNpcFacing(NpcFacingFetch state) {
    if (!state.shared) return;
    const std::string path = "/npc-pet-facing/" + state.key + ".json?v=npc-hd-v42&facing=2";
    const HttpResponse response = httpGet(state.serverUrl, path, 6);
    if (response.status < 200 || response.status >= 300) return;
    std::string why;
    const json body = jsonParse(response.body, &why);
    if (body.is_discarded()) SDL_Log("NPC: resposta de %s recusada: %s", path.c_str(), why.c_str());
    if (!body.is_object()) return;
    auto it = body.find("enemyIdleDirection");
    if (it == body.end() || !it->is_number()) return;
    const double raw = jsonAsDouble(*it, std::nan(""));
    if (!std::isfinite(raw)) return;
    const int facing = static_cast<int>(std::clamp(raw, -1.0, 8.0));
    std::lock_guard<std::mutex> lock(state.shared->motionMutex);
    state.shared->npcFacing[state.key] = std::clamp(facing, 0, 7);
}

}  // namespace qz
