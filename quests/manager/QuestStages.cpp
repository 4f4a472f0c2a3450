// The stages tab of the quest manager: each entry of the "loops" list is a
// stage whose quests are accepted quests of type 7 naming it in "subType"
// ("<line>-<stage id>"). A stage is listed while one of its quests runs, or
// while the character's level lies in its range; from its detail the player
// travels to the stage's NPC or gives up its running quest.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "quests/manager/QuestManager.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The stage a "subType" names: the decimal digits after its first "-"; -1
// when it has no "-".
std::int64_t stageIdOfSubType(const std::string& subType) {
    // Reads "3-12" as 12. The scan starts after the first "-" and stops at the first character
    // that is not a digit, so "3-12b" is also 12, and "3-" gives 0 rather than -1.
    const std::size_t dash = subType.find('-');
    if (dash == std::string::npos) return -1;
    std::int64_t id = 0;
    for (std::size_t i = dash + 1; i < subType.size() && subType[i] >= '0' && subType[i] <= '9'; ++i) {
        // The limit leaves room for the step below: while id is at most (INT64_MAX - 9) / 10, id *
        // 10 + 9 still fits in 64 bits. Past it the loop ends and the digits read so far are kept.
        if (id > (INT64_MAX - 9) / 10) break;  // more digits than an id holds
        id = id * 10 + (subType[i] - '0');
    }
    return id;
}

// An entry without an "id" reads as 0. The lookup of running quests, the sort and the selection
// all take the id from here, so they agree on it.
std::int64_t stageIdOf(const json& stage) { return jsonInt64(stage, "id", 0, kJsonLoose); }

// `last` decides which row wins when several share an id: true gives the last one, false the
// first. The result points into `rows`, so the caller must keep that vector alive and unchanged
// while using it; null means no row has the id.
const Quests::StageRow* selectedStageRow(const std::vector<Quests::StageRow>& rows, std::int64_t id, bool last) {
    const Quests::StageRow* found = nullptr;
    for (const Quests::StageRow& row : rows)
        if (stageIdOf(*row.stage) == id) {
            found = &row;
            if (!last) break;
        }
    return found;
}

}  // namespace

// Builds the rows in three steps: index the running quests by stage id, walk "loops" to pick the
// stages to show, then sort. The rows own nothing: `stage` points into `data` and `quest` into
// `stageQuests`. Each call refills `stageQuests`, so rows from an earlier call must not be used
// after a new one.
std::vector<Quests::StageRow> Quests::stageRows() {
    // Kept in a member rather than a local because the returned rows point at its elements.
    stageQuests = collectQuests("accepted");
    std::map<std::int64_t, const json*> running;
    for (const json& quest : stageQuests) {
        if (jsonInt(quest, "type", 0, kJsonLoose) != 7) continue;
        const std::int64_t id = stageIdOfSubType(jsonStr(quest, "subType"));
        // Ids below 0 mean the subType named no stage. If two accepted quests name the same stage,
        // the later one in the list replaces the earlier.
        if (id >= 0) running[id] = &quest;
    }
    std::vector<StageRow> rows;
    const json* loops = jsonFind(data, "loops");
    if (!loops || !loops->is_array()) return rows;
    // Without a game the level counts as 0, so an idle stage then shows only if its range includes
    // 0.
    const double level = game ? static_cast<double>(game->playerLevel) : 0.0;
    for (const json& stage : *loops) {
        if (!stage.is_object()) continue;
        const auto it = running.find(stageIdOf(stage));
        // The running test comes before the level test, so a stage for levels 20 to 30 stays
        // listed for a level 35 character while its quest runs. Once the quest is gone the same
        // stage drops out. Both ends of the range are inclusive.
        if (it != running.end()) {
            rows.push_back({&stage, true, it->second});
        } else if (jsonNumOr(stage, "minLevel", 0.0) <= level && level <= jsonNumOr(stage, "maxLevel", 0.0)) {
            rows.push_back({&stage, false, nullptr});
        }
    }
    // Running stages come first, then ids in ascending order: idle 2, running 7, idle 5 becomes 7,
    // 2, 5. The stable sort keeps entries with equal ids in their "loops" order.
    std::stable_sort(rows.begin(), rows.end(), [](const StageRow& a, const StageRow& b) {
        if (a.running != b.running) return a.running;
        return stageIdOf(*a.stage) < stageIdOf(*b.stage);
    });
    return rows;
}

// Draws the list, the detail of the selected stage and the buttons, all from one set of rows.
// `selected` and the list markup rely on `rows` staying in place until the end of the method.
void Quests::renderStages() {
    const std::vector<StageRow> rows = stageRows();
    const StageRow* selected = selectedStageRow(rows, selectedId, true);
    // The selected stage may have left the list since the last draw. Clearing the id here, before
    // it is compared with detailShownId, makes the detail count as changed.
    if (!selected) selectedId = 0;

    std::string list;
    if (rows.empty()) {
        list = "<div class=\"empty\">Nenhum estágio disponível.</div>";
    } else {
        for (const StageRow& row : rows) {
            // Compares addresses, not ids, so just one row is highlighted even when two share an
            // id. This works because `selected` points into the same vector and the loop takes its
            // rows by reference.
            list += "<div class=\"tq" + std::string(&row == selected ? " on" : "") +
                    "\" style=\"padding-left:8dp;\" data-act=\"sel\" data-id=\"" +
                    fmtNumber(static_cast<double>(stageIdOf(*row.stage))) + "\">" +
                    (row.running ? "<span class=\"g run\">?</span>" : "<span class=\"g new\">!</span>") +
                    "<span style=\"color:#ffffff;\">" +
                    escapeRml(ellipsizeText(jsonStr(*row.stage, "name"), 220.0f, 12.0f)) + "</span></div>";
        }
    }
    setRmlCached("lv", listCache, list, true);

    std::string detail;
    if (!selected) {
        detail = "<div class=\"empty\">Escolha um estágio na lista.</div>";
    } else {
        const json& stage = *selected->stage;
        detail = "<div class=\"in\"><div class=\"ttl\" style=\"color:#ffffff;\">" + escapeRml(jsonStr(stage, "name")) +
                 " (Seguinte reivindicação: 0 Minutos)</div><div class=\"desc\">" + escapeRml(jsonStr(stage, "info")) +
                 "</div>";
        // A running stage shows its quest's title and no travel link. The link appears only for an
        // idle stage with an NPC id above 0, and its "lgo" act is handled by stageAction.
        if (selected->running && selected->quest) {
            detail += "<div class=\"desc rh\">Missão Atual: " + escapeRml(questTitle(*selected->quest)) + "</div>";
        } else if (jsonNumOr(stage, "nid", 0.0) > 0.0) {
            detail += "<div class=\"desc rh\">Abrir NPC: <span class=\"nn lnk\" data-act=\"lgo\" data-id=\"" +
                      fmtNumber(static_cast<double>(stageIdOf(stage))) + "\">" + escapeRml(jsonStr(stage, "npcName")) +
                      "</span>";
            const int mapId = jsonInt(stage, "npcMap", 0, kJsonLoose);
            if (mapId >= 1) {
                // The name can be empty while the world map's names have not arrived, so the
                // number stands in: map 12 shows as "Mapa 12".
                std::string where = mapName(mapId);
                if (where.empty()) where = "Mapa " + std::to_string(mapId);
                detail += " <span class=\"mp\">" + escapeRml(where) + "</span>";
            }
            detail += "</div>";
        }
        detail += "</div>";
    }

    setPropertyById(document, "dv", "bottom", "0dp");
    setPropertyById(document, "rwd", "display", "none");
    // Must be worked out before detailShownId is updated below; afterwards the two ids would
    // always match.
    const bool keep = selectedId == detailShownId;
    setRmlCached("dv", detailCache, detail, keep);
    detailShownId = selectedId;

    const bool runningSelected = selected && selected->running;
    // The key is "LQ" with a running stage selected and "L-" otherwise. The buttons are touched
    // only when it differs from the stored key, so repeated draws in the same state leave them
    // alone.
    const std::string key = std::string("L") + (runningSelected ? "Q" : "-");
    if (key != buttonsKey) {
        buttonsKey = key;
        for (const char* id : {"fin", "ref", "cnt"}) setPropertyById(document, id, "display", "none");
        setPropertyById(document, "quit", "display", runningSelected ? "block" : "none");
        setClassById(document, "quit", "off", false);
        setPropertyById(document, "quit", "left", "8dp");
    }
}

void Quests::stageAction(const std::string& act) {
    // The rows are built afresh, so the action works on the quests accepted now and not on those
    // at the last draw. A selection that is no longer listed does nothing.
    const std::vector<StageRow> rows = stageRows();
    const StageRow* row = selectedStageRow(rows, selectedId, false);
    if (!row) return;
    const json& stage = *row->stage;
    if (act == "lgo") {
        // goNpc reads quest keys, so the stage's "nid" and "npcMap" fields are renamed to the
        // "start" set it looks up when `finish` is false. A missing map becomes 0, which goNpc
        // answers with a message instead of a trip.
        const json start = {{"startNpc", jsonMemberOr(stage, "nid", 0)},
                            {"startNpcMap", jsonMemberOr(stage, "npcMap", 0)},
                            {"startNpcX", jsonMemberOr(stage, "npcX", 0)},
                            {"startNpcY", jsonMemberOr(stage, "npcY", 0)},
                            {"startNpcName", jsonStr(stage, "npcName")}};
        goNpc(start, false);
        return;
    }
    if (act != "quit" || !row->running || !row->quest) return;
    // Copied out because the answer comes later, when `stageQuests` may have been refilled and the
    // row's pointer would no longer hold.
    const std::string qid = jsonStr(*row->quest, "qid");
    Game* g = game;
    confirmBox("Desistir", "Confirmar exclusão de missão?", "Desistir",
               [g, qid](bool yes) {
                   if (!yes || !g) return;
                   // The panel is looked up again: the world may have been left meanwhile.
                   auto it = g->sysPanels.find("quests");
                   if (it != g->sysPanels.end() && it->second)
                       it->second->sendRpc("giveUpQuest", json::array({nullptr, qid}));
               },
               false, "Cancelar");
}

}  // namespace qz
