// Travel from the quest manager to a quest's start or finish NPC, and the map
// names the panel shows: the world-map manifest is asked for once per run,
// by this panel or the NPC dialog, whichever needs it first.
#include <cstdint>
#include <string>

#include "game/Game.h"
#include "net/NetThread.h"
#include "panels/PanelText.h"
#include "quests/QuestsState.h"
#include "quests/manager/QuestManager.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

using json = nlohmann::json;

// Returns an empty string while the name is unknown, which includes the time before the manifest
// has arrived. Callers therefore need their own fallback text. The first call also triggers the
// request.
std::string Quests::mapName(int mapId) {
    if (!game) return {};
    if (game->questsState && !game->questsState->mapNamesRequested) {
        game->questsState->mapNamesRequested = true;
        if (game->net) game->net->apiRequest("/api/world-map/manifest", "qz:mapnames", nullptr);
    }
    if (!game->world) return {};
    const auto it = game->world->mapNames.find(mapId);
    // Each entry is a pair whose first part is the name.
    return it == game->world->mapNames.end() ? std::string() : it->second.first;
}

void Quests::goNpc(const json& quest, bool finish) {
    const std::int64_t finishNpc = jsonInt64(quest, "finishNpc", 0, kJsonLoose);
    // A finish trip falls back to the start NPC when no finish NPC is given: finishNpc 0 with
    // startNpc 42 gives 42.
    const std::int64_t npcId = finish && finishNpc >= 1 ? finishNpc : jsonInt64(quest, "startNpc", 0, kJsonLoose);
    const std::string prefix = finish ? "finish" : "start";
    const int mapId = jsonInt(quest, prefix + "NpcMap", 0, kJsonLoose);
    const float x = jsonFloat(quest, prefix + "NpcX", 0.0f, kJsonLoose);
    const float y = jsonFloat(quest, prefix + "NpcY", 0.0f, kJsonLoose);
    std::string name = jsonStr(quest, (prefix + "NpcName").c_str());
    if (name.empty()) name = jsonStr(quest, "npcName");

    // Maps count from 1, so 0, the default for a missing key, means the place is unknown.
    if (mapId < 1) {
        say("Localização do NPC não disponível.");
        return;
    }
    if (!game) return;
    // On the current map the panel closes and the walk begins without a question. Another map
    // needs a teleport, so the player confirms it first.
    if (game->world && mapId == game->world->mapId) {
        open = false;
        game->questGoToNpc(mapId, npcId, x, y);
        return;
    }
    std::string where = mapName(mapId);
    if (where.empty()) where = "mapa " + std::to_string(mapId);
    Game* g = game;
    // The callback runs after this method has returned, so it captures plain copies of the target
    // and no reference to `quest`. The trip goes ahead even if the panel is gone by then; only
    // closing it is skipped.
    confirmBox("Teleportar", name + " está em " + where + ".\nDeseja teleportar para lá?", "Teleportar",
               [g, mapId, npcId, x, y](bool yes) {
                   if (!yes || !g) return;
                   // The panel is looked up again: the world may have been left meanwhile.
                   auto it = g->sysPanels.find("quests");
                   if (it != g->sysPanels.end() && it->second) it->second->open = false;
                   g->questGoToNpc(mapId, npcId, x, y);
               },
               false, "Cancelar");
}

// `label` and `side` go into the markup unescaped, so callers must pass text that is already valid
// there; the NPC and map names are escaped here. `side` becomes the data-id of the "go" link.
std::string Quests::npcLine(const std::string& label, const std::string& npcName, int mapId, const char* side) {
    std::string out = "<div class=\"desc\">" + label;
    // Without a map there is nowhere to travel, so the name stays plain text with no link.
    if (mapId < 1) return out + escapeRml(npcName) + "</div>";
    out += "<span class=\"nn lnk\" data-act=\"go\" data-id=\"";
    out += side;
    out += "\">" + escapeRml(npcName) + "</span>";
    std::string where = mapName(mapId);
    if (where.empty()) where = "Mapa " + std::to_string(mapId);
    return out + " <span class=\"mp\">" + escapeRml(where) + "</span></div>";
}

}  // namespace qz
