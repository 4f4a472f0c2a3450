// The castle war's world view: the map layer of the 39 areas with its
// markers and start-area tags, the side panel with the lists and counters,
// and the press-move-release picking of an area.
#include "panels/guild/CastleWorld.h"

#include <algorithm>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/guild/CastleWarState.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

#include "panels/guild/CastleWorldGrid.inc"

// One grid cell covers 4 x 4 dp of the map, so 190 x 134 cells span 760 x 536 dp. The bounds and
// divisions in areaAtMapPoint depend on these sizes and must change with them.
constexpr int kGridColumns = 190;
constexpr int kGridRows = 134;
static_assert(sizeof(kCastleAreaGrid) == kGridColumns * kGridRows + 1, "the area grid is 190 x 134 cells");

// Indexed by marker kind, the same 0 to 4 that areaMarkerBox takes; the prefix and the area number
// together form the picture's file name.
constexpr const char* kMarkerPrefix[5] = {"o", "h", "b", "k", "t"};

// A missing key or a non-object yields a shared null value, so lookups can be chained without a
// check at each level. The result refers into the document passed in and is valid only as long as
// that is.
const json& memberOf(const json& value, const std::string& key) {
    static const json none;
    if (!value.is_object()) return none;
    auto it = value.find(key);
    return it == value.end() ? none : *it;
}

int worldInt(const json& object, const std::string& key) { return castleInt(jsonNumOr(object, key, 0)); }

// The "tier" of the area's entry in "areas", 1..5 (1 without an entry).
int areaTier(const json& total, int area) {
    const json& entry = memberOf(totalStateMember(total, "areas"), std::to_string(area));
    if (entry.is_null()) return 1;
    // A tier outside the range is pulled to its nearest end: 0 becomes 1 and 9 becomes 5.
    return std::clamp(worldInt(entry, "tier"), 1, 5);
}

// The button carries the area number as its id, which comes back through action() as "area" and
// ends in openArea. The name is shortened to 96 dp because the next column starts at 100, and it
// is shortened before escaping so that the cut cannot split an escape sequence.
std::string areaRow(const json& total, int area, const std::string& middle, const std::string& right) {
    return "<button class=\"hit\" data-act=\"area\" data-id=\"" + std::to_string(area) +
           "\"><div class=\"row\"><span style=\"left:2dp; color:" + castleGradeColour(areaTier(total, area)) + ";\">" +
           escRml(ellipsizeText(areaName(total, area), 96, 11)) +
           "</span><span style=\"left:100dp; color:#c9d6ea;\">" + escRml(middle) +
           "</span><span style=\"left:140dp; color:#7dff8a;\">" + escRml(right) + "</span></div></button>";
}

void marker(std::string& out, const char* prefix, int area, int kind) {
    const float* b = areaMarkerBox(area, kind);
    // A box without a width means the area has no marker of this kind, so nothing is drawn.
    if (b[2] <= 0) return;
    out += "<img class=\"ic\" src=\"web/cw/" + std::string(prefix) + std::to_string(area) + ".png\" style=\"" +
           boxStyle(b[0], b[1], b[2], b[3], 1.0f) + "\"/>";
}

std::string label(float x, float y, float w, float h, float fs, const char* colour, const std::string& text,
                  const char* align = "left", bool bold = false) {
    return textDiv(x, y, w, h, fs, colour, text, align, bold, 1.0f, false, "");
}

}  // namespace

// ---- readers ----

bool worldStateReady(const json& total) { return total.is_object() && total.contains("areas"); }

// The fallback is an empty object, not null. A member that exists is returned whatever its type,
// so callers that iterate must first check for an array or object.
const json& totalStateMember(const json& total, const char* name) {
    static const json empty = json::object();
    if (!total.is_object()) return empty;
    auto it = total.find(name);
    return it == total.end() ? empty : *it;
}

// 0 stands for a player without a team. An area without an owner reads as 0 too, so comparisons
// between the two need a separate test for 0.
int myTeam(const json& total) { return worldInt(total, "myTeam"); }

int areaOwner(const json& total, int area) { return worldInt(totalStateMember(total, "own"), std::to_string(area)); }

// The counts are nested by area and then by team, both as text keys: for area 12 and team 3 the
// number is at "ownInfo", "12", "3".
int areaOwnCount(const json& total, int area, int team) {
    const json& info = memberOf(totalStateMember(total, "ownInfo"), std::to_string(area));
    return worldInt(info, std::to_string(team));
}

std::string areaName(const json& total, int area) {
    const json& areas = totalStateMember(total, "areas");
    const std::string key = std::to_string(area);
    // The key is checked first because indexing a const json object with an absent key is
    // undefined. The numbered fallback name serves only areas without an entry.
    if (areas.is_object() && areas.contains(key)) return jsonStr(areas[key], "name");
    return "Área " + key;
}

bool areaAttackable(const json& total, int area) {
    const json& list = totalStateMember(total, "attack");
    if (!list.is_array()) return false;
    for (const json& v : list)
        if (v.is_number() && castleInt(jsonAsDouble(v)) == area) return true;
    return false;
}

bool areaBossAlive(const json& total, int area) {
    const json& boss = memberOf(totalStateMember(total, "boss"), std::to_string(area));
    const json& data = memberOf(boss, "data");
    if (!data.is_array() || data.empty()) return false;
    // Only the first record of "data" decides: state 2 or a nonzero "osid" means the boss is gone.
    // A record with neither field counts as alive.
    return worldInt(data[0], "state") != 2 && jsonNumOr(data[0], "osid", 0) == 0;
}

std::string teamLabel(int team) { return team <= 0 ? "-" : "Time " + std::to_string(team); }

int areaAtMapPoint(float fx, float fy) {
    // Written as negated comparisons so that NaN is turned away along with negative values, before
    // the conversion to int.
    if (!(fx >= 0) || !(fy >= 0)) return 0;
    const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
    if (dx >= 760 || dy >= 536) return 0;
    // Each cell holds one character whose distance from '0' is the area number, so areas above 9
    // use the characters after '9'; 'A', for instance, is 17. The point (401, 203) falls in column
    // 100 of row 50, which is index 50 * 190 + 100 = 9600.
    const int a = kCastleAreaGrid[(dy / 4) * kGridColumns + dx / 4] - '0';
    return a >= 1 && a <= kCastleAreaCount ? a : 0;
}

const float* areaMarkerBox(int area, int kind) {
    // Arguments out of range get the first box of row 0, so the caller can read four floats
    // without testing the pointer. Area 0 is itself a valid row.
    if (area < 0 || area > kCastleAreaCount || kind < 0 || kind > 4) return kCastleMarkers[0][0];
    return kCastleMarkers[area][kind];
}

void countOwnCastles(const json& total, int counts[kCastleAreaCount + 1]) {
    // The array parameter is really a pointer, so the caller must provide all 40 elements. They
    // are cleared before the early return, which lets callers pass an uninitialised array.
    std::fill(counts, counts + kCastleAreaCount + 1, 0);
    const json& mine = totalStateMember(total, "my");
    if (!mine.is_object()) return;
    for (auto it = mine.begin(); it != mine.end(); ++it) {
        const std::int64_t id = jsonInt64(json(it.key()));
        // A castle's key is its area times 10000 plus a remainder, so 120003 belongs to area 12.
        // Only castles in state 1 are counted.
        const std::int64_t area = id / 10000;
        if (area >= 1 && area <= kCastleAreaCount && worldInt(it.value(), "state") == 1) ++counts[area];
    }
}

// ---- the panel ----

void CastleWorld::opened() {
    // The shared revision starts at 0 and only counts up, so -1 never matches it and the next
    // render is forced to rebuild. The pointer and action code use the same value for that
    // purpose.
    seenRevision = -1;
    selectedArea = 0;
    requestTotalState();
    lastRefresh = game ? game->gameTime : 0.0;
}

void CastleWorld::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    dirty = true;
    seenRevision = -1;
    const int n = castleActionId(id);
    if (act == "tab") {
        tab = std::clamp(n, 0, 2);
        // The general tab also fetches the war anew; the other two are drawn from the state
        // already held.
        if (n == 0) requestTotalState();
    } else if (act == "mode") {
        // Choosing the active mode again switches it off: with mode 2 on, another 2 gives 0, while
        // 3 goes straight to 3.
        mode = n == mode ? 0 : n;
    } else if (act == "area") {
        openArea(n);
    } else {
        // Buttons such as "award", "news" and "rank" are not handled by this view itself and go on
        // to the shared handler with their parsed number.
        sharedAction(act, n);
    }
}

void CastleWorld::openArea(int area) {
    if (area < 1 || area > kCastleAreaCount || !game) return;
    CastleWarState& s = war();
    s.currentMid = area;
    s.currentCastle = 0;
    // The shared state outlives the panels, so the previous area's castles are cleared before the
    // castle map opens; otherwise it would first show them under the new area. The raised revision
    // makes the open views notice.
    s.singleState = json::object();
    ++s.revision;
    game->openSysPanel("castle-war");
    sendRpc("crossContentionOpenSinglePanel", json::array({nullptr, area}));
}

// Runs every frame but rebuilds only when something changed: a raised shared revision, an action
// or a forced -1.
void CastleWorld::render() {
    if (!document || !game) return;
    CastleWarState& s = war();
    if (game->gameTime - lastRefresh > 20.0) {
        // The time is noted before the request goes out, so a slow answer does not cause another
        // request on each following frame.
        lastRefresh = game->gameTime;
        requestTotalState();
    }
    if (s.revision != seenRevision) dirty = true;
    if (!dirty) return;
    dirty = false;
    std::string m = frameMarkup("vframe-castle.png");
    // seenRevision is not updated on this path, so the view stays due for a rebuild until the
    // war's state arrives.
    if (!worldStateReady(s.totalState)) {
        m += label(0, 290, 955, 20, 13, "#c9d6ea", "Carregando...", "center");
        setRmlById(document, "dyn", m);
        return;
    }
    seenRevision = s.revision;
    setRmlById(document, "world", worldMarkup());
    m += sideMarkup();
    setRmlById(document, "dyn", m);
}

// Elements are appended from back to front: map, owner outlines, highlight, mode markers, start
// tags and finally the tip. Changing the order changes what covers what.
std::string CastleWorld::worldMarkup() {
    const json& total = war().totalState;
    const int team = myTeam(total);
    std::string out = "<img class=\"ic\" src=\"web/cw/map.jpg\" style=\"" + boxStyle(0, 0, 760, 535, 1.0f) + "\"/>";
    for (int a = 1; a <= kCastleAreaCount; ++a)
        if (areaOwner(total, a) != 0) marker(out, kMarkerPrefix[0], a, 0);
    if (selectedArea != 0) marker(out, kMarkerPrefix[1], selectedArea, 1);
    for (int a = 1; a <= kCastleAreaCount; ++a) {
        if (mode == 1 && areaBossAlive(total, a)) marker(out, kMarkerPrefix[2], a, 2);
        if (mode == 2 && areaAttackable(total, a)) marker(out, kMarkerPrefix[3], a, 3);
        // The test for team 0 matters: unowned areas have owner 0, so a player without a team
        // would otherwise appear to hold all of them.
        if (mode == 3 && team != 0 && areaOwner(total, a) == team) marker(out, kMarkerPrefix[4], a, 4);
    }
    const json& born = totalStateMember(total, "born");
    if (born.is_object()) {
        for (auto it = born.begin(); it != born.end(); ++it) {
            const std::int64_t area = jsonInt64(json(it.key()));
            const json& v = it.value();
            // Keys come from the server and index kTagAnchors below, so the range check must
            // precede that access. Entries whose first element is not a team number are skipped.
            if (area < 1 || area > kCastleAreaCount || !v.is_array() || v.empty() || !v[0].is_number()) continue;
            const int owner = castleInt(jsonAsDouble(v[0]));
            const float* anchor = kTagAnchors[area];
            // Tags sit 4 dp in from their anchor but never closer than 2 dp to the map's left or
            // top edge: an anchor at -6 gives 2, one at 100 gives 104.
            out += "<div class=\"tag\" style=\"" +
                   boxStyle(std::max(anchor[0] + 4, 2.0f), std::max(anchor[1] + 4, 2.0f), 52, 16, 1.0f) +
                   "background-color:" + (owner == team ? "#1f7a2e" : "#8a1f1f") + ";\">" + escRml(teamLabel(owner)) +
                   "</div>";
        }
    }
    if (selectedArea != 0) {
        const int lord = areaOwner(total, selectedArea);
        out += "<div class=\"tip\" style=\"" + boxStyle(230, 6, 300, 18, 1.0f) + "\">" +
               escRml(areaName(total, selectedArea) + "  ·  Senhor: " + (lord != 0 ? teamLabel(lord) : "nenhum")) +
               "</div>";
    }
    return out;
}

std::string CastleWorld::sideMarkup() {
    const CastleWarState& s = war();
    const json& total = s.totalState;
    const int team = myTeam(total);
    int held = 0;
    if (team != 0)
        for (int a = 1; a <= kCastleAreaCount; ++a)
            if (areaOwner(total, a) == team) ++held;
    std::string m;
    m += label(780, 39, 90, 20, 13, "#ffff00", "Meu time:", "left", true);
    m += label(866, 39, 80, 20, 11.5f, "#ffff00", team != 0 ? teamLabel(team) : "Nenhum");
    m += label(780, 59, 90, 20, 13, "#00ffff", "Dominadas:", "left", true);
    // The total is written into the text, so it has to be changed together with kCastleAreaCount.
    m += label(866, 59, 80, 20, 11.5f, "#00ffff", std::to_string(held) + " de 39");
    m += label(780, 79, 74, 20, 13, "#00ff00", "Rodada:", "left", true);
    m += label(866, 79, 80, 20, 11.5f, "#00ff00",
               jsonNumOr(total, "open", 0) > 0 ? "Aberta" : "Fechada");
    m += tabButton(775, 105, 55, 20, "Geral", "tab", "0", true, tab == 0, 11);
    m += tabButton(832, 105, 55, 20, "Meu time", "tab", "1", true, tab == 1, 11);
    m += tabButton(889, 105, 55, 20, "Eu", "tab", "2", true, tab == 2, 11);
    m += areaDiv(770, 129, 175, 266);

    std::string rows;
    // The list starts at 152 and its height leaves room for the tab's buttons: 240 ends at 392
    // inside the box, 210 ends at 362 above the button at 368, and 184 ends at 336 above the pair
    // starting at 342.
    float listHeight = 240;
    if (tab == 0 || tab == 1) {
        m += label(776, 132, 100, 18, 11, "#ffe28a", "Área", "left", true);
        // Over their columns, and in normal weight, so that the two heads fit
        // their boxes at a legible size instead of running into each other.
        m += label(868, 132, 42, 18, 11, "#ffe28a", "Senhor", "left");
        m += label(912, 132, 34, 18, 11, "#ffe28a", "Nosso", "left");
        for (int a = 1; a <= kCastleAreaCount; ++a) {
            const int ours = team != 0 ? areaOwnCount(total, a, team) : 0;
            // The team tab lists only areas where the team has at least one castle, so it is empty
            // for a player without a team.
            if (tab == 1 && ours <= 0) continue;
            const int lord = areaOwner(total, a);
            rows += areaRow(total, a, lord != 0 ? "T" + std::to_string(lord) : "-", std::to_string(ours));
        }
        listHeight = tab == 1 ? 210 : 240;
    } else {
        // The count's head ends at the list's right edge: in bold at 11 it
        // is wider than the room right of the count's column.
        m += label(776, 132, 74, 18, 11, "#ffe28a", "Área", "left", true);
        m += label(852, 132, 90, 18, 11, "#ffe28a", "Meus castelos", "left", true);
        int counts[kCastleAreaCount + 1];
        countOwnCastles(total, counts);
        for (int a = 1; a <= kCastleAreaCount; ++a)
            if (counts[a] > 0) rows += areaRow(total, a, "", std::to_string(counts[a]));
        listHeight = 184;
    }
    m += "<div class=\"scr\" style=\"" + boxStyle(774, 152, 167, listHeight, 1.0f) + "\"><div class=\"rows\">" + rows +
         "</div></div>";
    if (tab == 1) m += tabButton(778, 368, 158, 22, "Primeira ocupação", "award", "2", true, false, 11);
    if (tab == 2) {
        m += tabButton(778, 342, 158, 22, "Prêmio de posse", "award", "1", true, false, 11);
        m += tabButton(778, 368, 158, 22, "Pontos de batalha", "award", "0", true, false, 11);
    }

    m += areaDiv(770, 400, 175, 112);
    for (int k = 0; k < 2; ++k) {
        const float y = 404.0f + 52.0f * static_cast<float>(k);
        m += label(776, y, 164, 20, 11.5f, k == 0 ? "#ffffff" : "#ffff00", k == 0 ? "Cruzada do Demônio" : "Roubar",
                   "left", true);
        m += label(776, y + 22, 110, 20, 11, "#c9d6ea", "Ataques restantes:");
        // A negative count is shown as a dash instead of a number.
        auto leftText = [](int left) { return left < 0 ? std::string("-") : std::to_string(left); };
        m += label(890, y + 22, 50, 20, 12, "#00c000", leftText(attacksLeft(s.flagState, k == 0 ? "PVE" : "PVP")), "right");
    }
    m += tabButton(775, 518, 104, 22, "Situação recente", "news", "", true, false, 11);
    m += tabButton(883, 518, 62, 22, "Ranking", "rank", "", true, false, 11);
    m += tabButton(14, 577, 60, 20, "Chefe", "mode", "1", true, mode == 1, 11);
    m += tabButton(78, 577, 84, 20, "Pode atacar", "mode", "2", true, mode == 2, 11);
    m += tabButton(166, 577, 112, 20, "Ocupação do time", "mode", "3", true, mode == 3, 11);
    // The hint takes the free line up to the help link: at a legible size
    // it is longer than 470 dp.
    m += label(286, 578, 578, 18, 11, "#c9d6ea",
               "Clique numa área para abrir os castelos. O Inferno, no centro, dá as melhores pedras.");
    m += linkButton(868, 572, 78, "Como jogar", "how");
    return m;
}

// Phase 0 is the press, 1 a move and 2 the release. The pressed area is only highlighted; opening
// waits for the release.
void CastleWorld::pointer(int phase, float x, float y) {
    if (!document || !game) return;
    CastleWarState& s = war();
    if (!worldStateReady(s.totalState)) return;
    // While another castle panel is open the map takes no input, and dropping the selection keeps
    // a later release from picking an area beneath it.
    if (!openCastlePanels().empty()) {
        selectedArea = 0;
        return;
    }
    int area = 0;
    // The map lies at (10, 39) in the panel, so the panel point (411, 242) becomes (401, 203) on
    // the map.
    if (x >= 10 && x < 770 && y >= 39 && y < 574) area = areaAtMapPoint(x - 10, y - 39);
    if (phase == 0) {
        selectedArea = area;
        seenRevision = -1;
    } else if (phase == 1) {
        // The highlight follows a held pointer from area to area. Once it leaves every area the
        // selection is 0 and moving back does not restore it, so dragging off the map cancels the
        // pick.
        if (selectedArea != 0 && area != selectedArea) {
            selectedArea = area;
            seenRevision = -1;
        }
    } else if (phase == 2) {
        // Compared before the selection is cleared. Since moves update the selection, a press on
        // area 5 dragged to 6 opens 6.
        const bool pick = selectedArea != 0 && selectedArea == area;
        selectedArea = 0;
        seenRevision = -1;
        if (pick) openArea(area);
    }
}

}  // namespace qz
