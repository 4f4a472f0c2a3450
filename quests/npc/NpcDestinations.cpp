// The destination lists of transport and planting NPCs: the two-column
// teleport window (portrait and speech on the left, scrolling rows on the
// right) and the compact list over the planting NPC's frame. Every row sends
// "go" with the destination's id. Also the QZ_TELE_TEST hook that opens a
// transport NPC outside the map.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/LayoutMarkup.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "game/SceneTypes.h"
#include "quests/QuestsState.h"
#include "quests/npc/NpcDialogView.h"
#include "quests/record/MarkupPen.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// Teleport window: the list area and the row pitch.
constexpr float kTeleListW = 320.0f, kTeleListH = 278.0f, kTeleRowStep = 47.0f, kTeleRowGap = 5.0f;
// Compact list: the list area and the row pitch.
constexpr float kPlantListH = 192.4f, kPlantRowStep = 35.5f, kPlantRowGap = 4.4f, kPlantRowW = 301.2f,
                kPlantRowH = 31.1f;

// Returns the world map's entry for the destination, or null when the map is not known. The
// pointer refers to the world's own table, so it is meant for immediate use.
const std::pair<std::string, int>* teleMapEntry(const Game& game, const NpcTeleport& t) {
    const auto& names = game.world->mapNames;
    const auto it = names.find(t.mapId);
    return it == names.end() ? nullptr : &it->second;
}

// The NPC's picture path from the scene, empty when it has none.
std::string telePortraitPath(const Game& game) {
    // Covers both an NPC that has left the scene and one without an icon; the window then draws
    // the initial instead.
    const auto& npcs = game.world->sceneNpcs;
    const auto it = npcs.find(game.questsState->npcId);
    if (it == npcs.end() || it->second.iconCode.empty()) return {};
    return iconPath(it->second.iconCode);
}

// Starts with a space because it is appended to a style that already has other properties.
const char* const kTeleShadow = " font-effect: shadow(1dp 1dp #000000);";

// Writes the window in two parts: the fixed left side and headings go to "dyn", the rows to
// "tgrid". Rows are placed by npcScroll, so each scroll step needs a rebuild, which
// npcDialogPointer asks for by setting npcDirty.
void buildTeleportWindow(Game& game, const std::string& initial) {
    QuestsState& q = *game.questsState;
    Rml::ElementDocument* doc = q.npcDoc;
    const std::size_t n = q.npcTeleports.size();

    std::string left;
    left += "<div class=\"tport\" style=\"" + boxStyleFixed1(45, 44, 104, 104) + "\"></div>";
    const std::string portrait = telePortraitPath(game);
    if (!portrait.empty()) {
        left += "<img class=\"piece\" src=\"" + escapeRml(portrait) + "\" style=\"" + boxStyleFixed1(57, 56, 80, 80) +
                "\"/>";
    } else {
        // The initial fills the same 104 by 104 box as the frame, so the layout does not change
        // when there is no portrait.
        left += textBlock(initial, 45, 44, 104, 104, 40, "#f0d488", "center", "");
    }
    left += "<img class=\"piece\" src=\"img/tele-ring.png\" style=\"" + boxStyleFixed1(41, 40, 112, 112) + "\"/>";
    left += textBlock(q.npcName, 18, 156, 158, 20, 15, "#f0d488", "center", kTeleShadow);
    left += textBlock("TELETRANSPORTE", 18, 176, 158, 14, 9, "#8f8466", "center", " letter-spacing: 2dp;");
    left += "<div class=\"tquote\" style=\"" + boxStyleFixed1(22, 200, 150, 150) + "\"></div>";
    left += textBlock("\xe2\x80\x9c", 30, 196, 30, 34, 30, "#c9a24a", "left", " font-weight: normal;");
    left += "<div class=\"tx wrap\" style=\"" + boxStyleFixed1(34, 226, 128, 118) +
            " font-size:11.5dp; line-height:16dp; color:#d8e2ea; font-weight:normal;\">" +
            escapeRml(npcTravelSpeech(q)) + "</div>";
    left += "<div class=\"tsep\" style=\"" + boxStyleFixed1(186, 44, 1, 310) + "\"></div>";
    left += textBlock("Escolha o destino", 202, 40, 220, 22, 15, "#f0e2b8", "left", kTeleShadow);
    left += textBlock(teleportCountText(n), 398, 42, 118, 20, 10, "#8f8466", "right", "");
    left += "<div class=\"tline\" style=\"" + boxStyleFixed1(200, 66, 318, 1) + "\"></div>";
    setRmlById(doc, "dyn", left);

    // The last row has no gap after it, so one gap is taken off. Ten rows give 47 * 10 - 5 - 278 =
    // 187; six give -1, which becomes 0, so the list does not scroll.
    q.npcScrollMax = std::max(0.0f, kTeleRowStep * static_cast<float>(n) - kTeleRowGap - kTeleListH);
    // Clamped on each build, because the stored scroll may be too large for a list that has become
    // shorter.
    q.npcScroll = std::clamp(q.npcScroll, 0.0f, q.npcScrollMax);

    std::string rows = "<div style=\"left:0; top:0; width:" + formatDp(kTeleListW, 1) +
                       "; height:" + formatDp(kTeleListH, 1) + ";\">";
    for (std::size_t i = 0; i < n; ++i) {
        const float y = kTeleRowStep * static_cast<float>(i) - q.npcScroll;
        // A row is 47 - 5 = 42 dp high, so one placed above -44 lies wholly outside. With a scroll
        // of 100, rows 0 and 1 fall at -100 and -53 and are skipped, while row 2 at -6 is partly
        // visible and is written.
        if (y < -44.0f || y > kTeleListH) continue;  // outside the visible band: not written at all
        const NpcTeleport& t = q.npcTeleports[i];
        // The row carries the destination's id and not its index, so skipping rows does not affect
        // what a click sends.
        rows += "<div class=\"trow hit\" data-act=\"go\" data-id=\"" + std::to_string(t.id) +
                "\" style=\"left:0; top:" + formatDp(y, 1) + ";\">";
        rows += "<img src=\"img/tele-portal.png\" style=\"" + boxStyleFixed1(8, 6, 30, 30) + "\"/>";
        rows += textBlock(teleportName(game, t), 46, 4, 180, 19, 13, "#f4e8c6", "left", kTeleShadow);
        rows += textBlock(teleportLevelLine(game, t), 46, 22, 180, 15, 10, "#8fa3b2", "left", " font-weight: normal;");
        // An empty cost means the trip is shown as free, in the same box but with green colours.
        if (!t.cost.empty()) {
            rows += "<div class=\"tcost\" style=\"" + boxStyleFixed1(226, 11, 82, 20) + "\">" + escapeRml(t.cost) +
                    " moedas</div>";
        } else {
            rows += "<div class=\"tcost\" style=\"" + boxStyleFixed1(226, 11, 82, 20) +
                    " color:#9ad8a8; border-color:#4f9a6288;\">Grátis</div>";
        }
        rows += "</div>";
    }
    rows += "</div>";
    setRmlById(doc, "tgrid", rows);
}

// Fills the planting NPC's own frame. Unlike the teleport window it sets "face" and "speech" as
// separate elements, shows the destination's own name with no level line, and writes all rows,
// including those scrolled out of view.
void buildPlantList(Game& game, const std::string& initial) {
    QuestsState& q = *game.questsState;
    Rml::ElementDocument* doc = q.npcDoc;
    setTextById(doc, "face", initial);
    setTextById(doc, "speech", npcTravelSpeech(q));

    const std::size_t n = q.npcTeleports.size();
    // Same rule as the teleport window with this list's sizes: eight rows give 35.5 * 8 - 4.4 -
    // 192.4 = 87.2, while five fit and give 0.
    q.npcScrollMax = std::max(0.0f, kPlantRowStep * static_cast<float>(n) - kPlantRowGap - kPlantListH);
    q.npcScroll = std::clamp(q.npcScroll, 0.0f, q.npcScrollMax);

    std::string rows;
    for (std::size_t i = 0; i < n; ++i) {
        // All pieces of a row share this y, so they move together when the list scrolls.
        const float y = kPlantRowStep * static_cast<float>(i) - q.npcScroll;
        const NpcTeleport& t = q.npcTeleports[i];
        const std::string box = boxStyleFixed1(0, y, kPlantRowW, kPlantRowH);
        rows += "<img class=\"piece\" src=\"web/npc-teleport-row.png\" style=\"" + box + "\"/>";
        rows += "<div class=\"tx\" style=\"" + boxStyleFixed1(10.4f, y, 215, kPlantRowH) +
                " line-height:31.1dp; font-size:11dp; color:#ffe9a6;\">" + escapeRml(t.name) + "</div>";
        if (!t.cost.empty()) {
            rows += "<div class=\"tx\" style=\"" + boxStyleFixed1(215, y, 76, kPlantRowH) +
                    " line-height:31.1dp; font-size:10dp; color:#ffe27a; text-align:right;\">" + escapeRml(t.cost) +
                    " moedas</div>";
        }
        // Written after the image and texts and with the same box as the image, so it lies over
        // the whole row and takes the click.
        rows += "<button class=\"hit\" data-act=\"go\" data-id=\"" + std::to_string(t.id) + "\" style=\"" + box +
                "\"></button>";
    }
    setRmlById(doc, "tgrid", rows);

    setRmlById(doc, "dyn",
               "<div class=\"tx\" style=\"" + boxStyleFixed1(10.4f, 60.2f, 14, 10.6f) +
                   " line-height:10.6dp; font-size:9dp; color:#ffe28a;\">" + escapeRml(q.npcName) +
                   "</div><div class=\"tx\" style=\"" + boxStyleFixed1(25, 60.2f, 62.4f, 10.6f) +
                   " line-height:10.6dp; font-size:8.5dp; color:#fff0a0; text-align:right;\">Teletransporte</div>");
}

}  // namespace

// The world map's name wins over the one sent with the destination, which serves while the map is
// unknown or its name is empty.
std::string teleportName(const Game& game, const NpcTeleport& destination) {
    const auto* entry = teleMapEntry(game, destination);
    return entry && !entry->first.empty() ? entry->first : destination.name;
}

std::string teleportLevelLine(const Game& game, const NpcTeleport& destination) {
    const auto* entry = teleMapEntry(game, destination);
    // The second part of the map entry is its level. A level below 1 or an unknown map gives the
    // general text instead of "Nível 0".
    if (entry && entry->second >= 1) return "Nível " + std::to_string(entry->second);
    return "Viagem imediata";
}

std::string teleportCountText(std::size_t count) {
    // Only 1 takes the singular, so an empty list reads "0 destinos".
    return std::to_string(count) + (count == 1 ? " destino" : " destinos");
}

std::string npcTravelSpeech(const QuestsState& q) {
    // The NPC's own service text is used when it has one; both layouts show this speech.
    std::string speech = jsonText(q.npcInfo, "onServiceText");
    return speech.empty() ? std::string("Desejo-lhe uma boa viagem!") : speech;
}

// `compact` selects the planting layout. Either builder needs q.npcDoc loaded, and both update
// npcScroll and npcScrollMax for the drag code.
void buildNpcDestinations(Game& game, bool compact, const std::string& initial) {
    if (compact) buildPlantList(game, initial);
    else buildTeleportWindow(game, initial);
}

void npcTeleTestStep(Game& game) {
    QuestsState& q = *game.questsState;
    // Meant to be called repeatedly: it returns at once until the hook is on and the game time has
    // passed 2.5, and again after it has fired.
    if (q.npcTeleTestFired || !testHooks().teleTest || !(game.gameTime > 2.5)) return;
    // Set before the dialog is opened, so the test runs only once.
    q.npcTeleTestFired = true;
    q.npcTeleTestActive = true;
    q.npcName = "Intendente";
    // Opens the dialog with made-up data in place of a real NPC's: "funcInfo" holds six entries
    // separated by "|", each with three fields separated by commas.
    game.npcDialog({{"npcName", "Intendente"},
                    {"funcInfo", "12,Panfaculdades,10|13,Academia de Dança Ling,10|14,Academia Marcial,10|"
                                 "15,Academia Arcana,10|16,Academia das Artes,10|17,Academia dos Mares,10"}});
}

}  // namespace qz
