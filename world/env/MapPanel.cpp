// The map panel. The world tab draws the world painting with a node per
// reachable map (the current one larger); hovering a node shows what the
// service's world-map manifest says of it and a click asks the service to
// transport the player. The local tab shows the current map's picture with
// NPC markers; the player's arrow, route and the other players are rewritten
// into a separate live layer at most every 0.16 s, so that the markup of the
// picture and the markers is rebuilt only when the NPCs change.
#include "world/env/MapPanel.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Files.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Positions are in the units of a 900 x 570 painting, not in panel dp; worldNodeToPanel converts
// them. Lookups go by map id, so the row order matters just for equal distances in the
// nearest-node search, where the earlier row wins.
constexpr std::array<WorldMapNode, 44> kNodes1 = {{
    {1, 342, 185.05f},     {2, 396.4f, 212.8f},    {15, 393.45f, 235.05f}, {17, 347.1f, 242.5f},
    {8, 305.6f, 235.05f},  {14, 267.25f, 276.2f},  {5, 355, 268},          {40, 284, 373.7f},
    {16, 357.95f, 318.25f}, {6, 384.4f, 270.85f},  {4, 290.25f, 139.05f},  {3, 349.1f, 148.15f},
    {18, 417.15f, 347},    {7, 393.45f, 355},      {19, 368.35f, 380.95f}, {23, 358.75f, 408.85f},
    {29, 342, 429},        {36, 345.05f, 460.3f},  {41, 287.15f, 476.85f}, {42, 300.95f, 497.75f},
    {21, 302.5f, 519.75f}, {20, 380.95f, 459.3f},  {38, 266, 429},         {39, 266, 313},
    {30, 434.4f, 432.15f}, {43, 574.05f, 445.4f},  {22, 563.25f, 422.7f},  {35, 602.25f, 403.65f},
    {34, 549.6f, 360.2f},  {31, 627, 347},         {13, 535.1f, 294.65f},  {32, 647.2f, 288.85f},
    {12, 582.3f, 218.25f}, {26, 515.55f, 163.95f}, {25, 454.65f, 154.6f},  {9, 440, 228.25f},
    {24, 454.7f, 86.75f},  {28, 504.25f, 58.95f},  {27, 541.85f, 85.75f},  {10, 515.55f, 116.9f},
    {33, 587.3f, 325.5f},  {11, 319.85f, 353},     {37, 391, 110.5f},      {44, 271, 517},
}};

// The second painting's nodes. Being listed here is also what makes isWorldMapPage2 open the world
// tab on page 2, so a map moved between the tables changes its page as well.
constexpr std::array<WorldMapNode, 10> kNodes2 = {{
    {55, 385, 138},
    {56, 427, 205},
    {71, 471, 266},
    {61, 296, 449},
    {67, 333, 415},
    {70, 383, 375},
    {525, 532, 477},
    {88, 570, 200},
    {300, 301, 295},
    {301, 338, 281},
}};

// The map area of both tabs inside the 600 x 410 panel.
constexpr float kClipX = 4, kClipY = 27, kClipW = 592, kClipH = 379;

std::string box(float x, float y, float w, float h) { return boxStyle(x, y, w, h, 1.0f); }
std::string hit(float x, float y, float w, float h, const std::string& act, const std::string& id) {
    return hitButton(x, y, w, h, act, id, 1.0f);
}
// Neither argument is escaped: a path that comes from data has to be escaped by the caller, as
// buildLocalBody does with the background.
std::string img(const std::string& src, const std::string& style) {
    return "<img src=\"" + src + "\" style=\"" + style + "\"/>";
}

// The integer part of a coordinate, for the NPC hash (NaN and huge values
// held so that the conversion is defined).
std::int64_t truncCoordinate(float v) {
    // Clamping would let NaN through, and converting NaN to an integer is undefined, so it is
    // sorted out first.
    if (std::isnan(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(static_cast<double>(v), -1e15, 1e15));
}

// A decimal id read from a click's data-id; 0 when it is not a number.
std::int64_t idFromText(const std::string& text) {
    // Reading stops at the first character that isn't a digit, and numbers too large for 64 bits
    // are held at the limit; callers narrow the result themselves.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<std::int64_t>(v);
}

// The Christmas mini picture of map 9, looked up once per run.
bool hasXmasMiniPicture(Game& game) {
    static const bool present = game.ui && isRegularFile(game.ui->uiDir + "img/xmas/cidadela-bg-mini.jpg");
    return present;
}

}  // namespace

// Any page other than 2 gives the first table. The pointer refers to constant data and stays valid
// for the whole run.
const WorldMapNode* worldMapNodes(int page, std::size_t& count) {
    if (page == 2) {
        count = kNodes2.size();
        return kNodes2.data();
    }
    count = kNodes1.size();
    return kNodes1.data();
}

// A map found on neither page counts as page 1.
bool isWorldMapPage2(int mapId) {
    return std::any_of(kNodes2.begin(), kNodes2.end(), [mapId](const WorldMapNode& n) { return n.mapId == mapId; });
}

// Gives panel coordinates, including the clip's offset. The factors 663.18524 and 398.94736 are
// the size of the painting in buildWorldBody, and the last terms are its corner plus the clip
// origin (-53.83 + 4, 0 + 27), so both places must change together. Map 1 at (342, 185.05) lands
// near (201.7, 156.1).
std::pair<float, float> worldNodeToPanel(float x, float y) {
    const float px = ((x / 900.0f) * 514.7f + 42.6f - 44.0f) * 0.001953125f * 663.18524f - 49.830238f;
    const float py = ((y / 570.0f) * 310.0f + 54.0f - 55.0f) / 308.0f * 398.94736f + 27.000015f;
    return {px, py};
}

// Frame 0 is the resting corner and has a name of its own; the moving frames have two digits, so 7
// gives "web/map-turn-07.png".
std::string mapTurnFrame(int i) {
    if (i == 0) return "web/map-turn.png";
    return std::string("web/map-turn-") + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
}

std::string mapMarkerIcon(int npcType, int state) {
    // A positive state wins over the type, so a trader with such a state gets the quest icon
    // instead of the trade one.
    if (state > 0) return "/flash-hud/map-markers/quest_cantake.png";
    switch (npcType) {
        case 2:
        case 5:
            return "/flash-hud/map-markers/trade.png";
        case 3:
            return "/flash-hud/map-markers/mail.png";
        case 8:
            return "/flash-hud/map-markers/treatment.png";
        case 9:
            return "/flash-hud/map-markers/send.png";
        default:
            return "/flash-hud/map-markers/dialogue.png";
    }
}

std::string mapTabButton(float x, float y, const std::string& icon, const std::string& label, const std::string& act) {
    // The button is a sibling placed after the picture and label with the same box, so that the
    // whole 84 x 24 tab takes the click.
    return "<div class=\"pl\" style=\"" + box(x, y, 84, 24) + "\">" + img(icon, box(5, 2, 20, 20)) +
           "<div class=\"plt\">" + escapeRml(label) + "</div></div>" + hit(x, y, 84, 24, act, "");
}

std::string worldTipMarkup(const json& mapsById, int v) {
    static const json kEmpty = json::object();
    const std::string key = std::to_string(v);
    const json* found = mapsById.is_object() ? jsonFind(mapsById, key) : nullptr;
    // No entry and an entry that isn't an object both become the empty object, which the last
    // lines show as "Carregando..."; an entry with other data but no usable monsters shows "Sem
    // monstros".
    const json& entry = found && found->is_object() ? *found : kEmpty;

    std::string name = jsonString(entry, "name");
    if (name.empty()) {
        if (v == 300) name = "Orvel Center";
        else if (v == 301) name = "Vila Élfica da Fonte Cristalina";
        else name = "Mapa " + std::to_string(v);
    }
    std::string out = "<div class=\"tn\">" + escapeRml(name) + "</div>";

    // The level is cut to a whole number, so 7.9 shows 7. Values below 1 or not finite are left
    // out, and the cap keeps the integer conversion defined.
    if (const json* level = jsonFind(entry, "level"); level && level->is_number()) {
        const double l = jsonAsDouble(*level);
        if (std::isfinite(l) && l >= 1.0)
            out += "<div class=\"tl\">N&#237;vel sugerido: " +
                   std::to_string(static_cast<long long>(std::min(l, 1e15))) + "</div>";
    }

    static const json kNone = json::array();
    const json* m = jsonFind(entry, "sampleMonsters");
    const json* ic = jsonFind(entry, "sampleMonsterIcons");
    const json& monsters = m && m->is_array() ? *m : kNone;
    const json& icons = ic && ic->is_array() ? *ic : kNone;
    std::string iconList, nameList;
    // Names and icons are paired by position, and the icon list may be shorter. Monsters A, B, C
    // with icons for A alone give one picture and the text "B, C".
    for (std::size_t j = 0; j < monsters.size(); ++j) {
        if (!monsters[j].is_string()) continue;
        const std::string icon = j < icons.size() && icons[j].is_string() ? jsonAsString(icons[j]) : "";
        if (!icon.empty()) {
            iconList += "<span class=\"mf\"><img src=\"" + escapeRml(iconPath(icon)) + "\"/></span>";
        } else {
            if (!nameList.empty()) nameList += ", ";
            nameList += jsonAsString(monsters[j]);
        }
    }
    const json* lbl = jsonFind(entry, "monsterLevelLabel");
    const std::string label = lbl && lbl->is_string() ? jsonAsString(*lbl) : "";
    // The level label appears once: above the icons if there are some, otherwise in front of the
    // names. Names are joined raw and escaped together at the end.
    if (!iconList.empty()) out += "<div class=\"tl\">" + escapeRml(label) + "</div><div class=\"mfs\">" + iconList + "</div>";
    if (!nameList.empty())
        out += "<div class=\"tm\">" + (iconList.empty() ? escapeRml(label) + " &#183; " : std::string()) +
               escapeRml(nameList) + "</div>";
    if (iconList.empty() && nameList.empty())
        out += std::string("<div class=\"tm\">") + (entry.empty() ? "Carregando..." : "Sem monstros") + "</div>";
    return out;
}

// ---- the panel ----

// Called by the registry on first use (panels/PanelFeatures.inc), which also
// keeps this file's object in the program.
void registerWorldMapPanels(PanelRegistry& registry) {
    registry["map"] = [] { return std::make_shared<MapPanel>(); };
}

MapPanel::~MapPanel() = default;

void MapPanel::opened() {
    // Every opening starts on the local tab, with the page already chosen for the current map in
    // case the player switches.
    worldTab = false;
    const int mapId = game ? game->world->mapId : 0;
    page = isWorldMapPage2(mapId) ? 2 : 1;
    // Test hook, read at every opening.
    if (const char* test = testHooks().mapTest.get()) {
        const std::string v = test;
        if (v == "world") {
            worldTab = true;
        } else if (v == "world2") {
            worldTab = true;
            page = 2;
        }
    }
    // Forces new markup, because the map and its NPCs may have changed while the panel was closed.
    npcHash = -1;
    dirty = true;
}

void MapPanel::requestManifest() {
    if (manifestRequested) return;
    // Set before sending, so one panel object asks at most once however often the world tab is
    // chosen. The answer comes back through event() under the same "qz:worldmap" name.
    manifestRequested = true;
    if (game && game->net) game->net->apiRequest("/api/world-map/manifest", "qz:worldmap", nullptr);
}

std::pair<float, float> MapPanel::toLocalMap(float x, float y) const {
    const float W1 = std::max(game->world->mapWidth, 1.0f), H1 = std::max(game->world->mapHeight, 1.0f);
    // The picture covers the clip, so the larger scale wins and the overflow is cut evenly. A 1600
    // x 1200 map gets s = 0.37 and a vertical offset of -32.5, which puts point (800, 600) at
    // (296, 189.5). The result is relative to the clip, not the panel.
    const float s = std::max(kClipH / H1, kClipW / W1);
    // Points outside the visible cut are held at its edge, so their markers stay in view. NaN
    // passes through the clamp and is replaced by 0 in the return.
    const float lx = std::clamp((kClipW - s * W1) * 0.5f + s * x, 0.0f, kClipW);
    const float ly = std::clamp((kClipH - s * H1) * 0.5f + s * y, 0.0f, kClipH);
    return {std::isnan(lx) ? 0.0f : lx, std::isnan(ly) ? 0.0f : ly};
}

// Closing, picking and travelling return early because they change nothing in the markup; the
// other actions fall through to the end and cause a rebuild.
void MapPanel::action(const std::string& act, const std::string& id) {
    const int mapId = game ? game->world->mapId : 0;
    if (act == "close") {
        open = false;
        return;
    }
    if (act == "wpick") {
        float best = 2116.0f;  // 46 dp squared
        std::int32_t found = 0;
        std::size_t count = 0;
        // A click beside the nodes takes the nearest one of the shown page, measured from the last
        // stored pointer position. At 46 dp or more from every node nothing happens.
        const WorldMapNode* nodes = worldMapNodes(page == 2 ? 2 : 1, count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto [px, py] = worldNodeToPanel(nodes[i].x, nodes[i].y);
            const float d2 = (px - pointerX) * (px - pointerX) + (py - pointerY) * (py - pointerY);
            if (d2 < best) {
                best = d2;
                found = nodes[i].mapId;
            }
        }
        // Passed on as a normal travel action, so that the repeat guard and the current-map check
        // apply here too.
        if (found > 0) action("travel", std::to_string(found));
        return;
    }
    if (act == "travel") {
        const std::int64_t n = idFromText(id);
        if (n < 1 || !game) return;
        // A second request for the same map within half a second is dropped, which absorbs double
        // clicks; another destination goes through at once.
        if (n == lastTravelId && game->gameTime - lastTravelTime < 0.5) return;
        lastTravelId = static_cast<std::int32_t>(std::min<std::int64_t>(n, INT32_MAX));
        lastTravelTime = game->gameTime;
        // Choosing the current map sends nothing and leaves the panel open.
        if (n == mapId) return;
        sendRpc("useTransport", json::array({n, true, {{"teamPrompt", true}, {"tollPrompt", true}}}));
        open = false;
        return;
    }
    if (act == "tab-world") {
        worldTab = true;
        // Returns to the page of the current map, even if the player had turned to the other one
        // before leaving the tab.
        page = isWorldMapPage2(mapId) ? 2 : 1;
        requestManifest();
    } else if (act == "tab-local") {
        worldTab = false;
    } else if (act == "page") {
        page = page == 2 ? 1 : 2;
    } else if (act == "page1") {
        page = 1;
    } else if (act == "page2") {
        page = 2;
    } else if (act == "chk-npc") {
        showNpcs = !showNpcs;
    } else if (act == "chk-ip") {
        showTransport = !showTransport;
    } else if (act == "bg" && game) {
        const float W = game->world->mapWidth, H = game->world->mapHeight;
        const float W1 = std::max(W, 1.0f), H1 = std::max(H, 1.0f);
        const float s = std::max(kClipH / H1, kClipW / W1);
        // The inverse of toLocalMap, with the clip origin taken off first because the pointer is
        // in panel coordinates. On a 1600 x 1200 map, pointer (300, 216.5) gives (800, 600). The
        // target is then held inside the map and rounded to whole units.
        float x = (pointerX - kClipX - (kClipW - s * W1) * 0.5f) / s;
        float y = (pointerY - kClipY - (kClipH - s * H1) * 0.5f) / s;
        x = std::round(std::clamp(x, 0.0f, std::max(W, 0.0f)));
        y = std::round(std::clamp(y, 0.0f, std::max(H, 0.0f)));
        walkTo(*game, x, y);
    } else if (act == "npc" && game) {
        const std::int64_t npcId = idFromText(id);
        // Copied first: walking may change the records.
        std::vector<std::pair<float, float>> goals;
        // The walk orders are given after this loop has ended, so a change to sceneNpcs can't
        // invalidate its iterator. An id that isn't in the scene gives no order.
        for (const auto& [key, npc] : game->world->sceneNpcs)
            if (npc.id == npcId) goals.emplace_back(npc.x, npc.y);
        for (const auto& [x, y] : goals) walkTo(*game, x, y);
    }
    dirty = true;
}

void MapPanel::event(const std::string& name, const json& data) {
    if (name != "qz:worldmap") return;
    if (!data.is_object()) {
        SDL_Log("[mapa] manifesto do mapa-mundi ignorado: %s em vez de objeto", data.type_name());
        return;
    }
    // The manifest is accepted both wrapped in "worldMap" and bare.
    const json* inner = jsonFind(data, "worldMap");
    const json& use = inner && inner->is_object() ? *inner : data;
    const json* maps = jsonFind(use, "mapsById");
    if (!maps || !maps->is_object()) {
        SDL_Log("[mapa] manifesto do mapa-mundi sem \"mapsById\"; mantido o anterior");
        return;
    }
    mapsById = *maps;
    // A value that is neither a node id nor the -1 of no hover, so the next updateWorldTip sees a
    // change and rewrites an open "Carregando..." tip with the new data.
    tipNodeId = -2;
}

void MapPanel::pointer(int phase, float x, float y) {
    // Other phases leave the position alone, so "wpick" and "bg" in action() work with the last
    // phase 2 event, which has to be delivered before them.
    if (phase != 2) return;
    pointerX = x;
    pointerY = y;
}

void MapPanel::buildWorldBody(std::string& out) {
    const int mapId = game ? game->world->mapId : 0;
    const int shownPage = page == 2 ? 2 : 1;
    // The painting is wider than the 592 dp clip, so its sides are cut off by the negative left
    // offset and the clip's edge.
    std::string nodes = img("web/map-art" + std::to_string(shownPage) + ".jpg",
                            box(-53.830238f, 0.000015258789f, 663.18524f, 398.94736f));
    std::string clicks;
    std::size_t count = 0;
    const WorldMapNode* table = worldMapNodes(shownPage, count);
    for (std::size_t i = 0; i < count; ++i) {
        const WorldMapNode& n = table[i];
        const auto [px, py] = worldNodeToPanel(n.x, n.y);
        // Children of the clip are placed relative to it, so its origin is taken off the panel
        // coordinates.
        const float a = px - kClipX, b = py - kClipY;
        const bool current = n.mapId == mapId;
        const float c = current ? 13.0f : 11.0f;
        nodes += img(current ? "web/map-node-cur.png" : "web/map-node.png", box(a - c, b - c, 2 * c, 2 * c));
        clicks += hit(a - 12, b - 12, 24, 24, "travel", std::to_string(n.mapId));
        // The place names are written at 11 dp, the least that reads at the
        // floor of a small window, where the panel keeps its written size
        // beside the HUD's side column.
        if (n.mapId == 300)
            nodes += textDiv(a - 118, b - 8, 104, 16, 11.0f, "#1a1206", "Orvel Center", "right", true, 1.0f, false,
                             " font-effect: outline(1.5dp #ffffff);");
        if (n.mapId == 301)
            nodes += textDiv(a + 14, b - 8, 104, 16, 11.0f, "#1f8a2a", "Vila Élfica", "left", true, 1.0f, false,
                             " font-effect: outline(1.5dp #ffffff);");
    }
    // The page-wide pick area comes after the pictures but before the node buttons, so a direct
    // hit reaches the node's own button and the rest of the painting falls back to the
    // nearest-node search.
    nodes += hit(0, 0, kClipW, kClipH, "wpick", "");
    out += "<div class=\"clip\" style=\"" + box(kClipX, kClipY, kClipW, kClipH) + "\">" + nodes + clicks + "</div>";
}

void MapPanel::buildPageTurn(std::string& out) {
    // The box ends at (596, 406), exactly the lower right corner of the clip.
    const float x = 452.8855f, y = 264.29294f, w = 143.1145f, h = 141.70706f;
    // All 32 frames are in the markup from the start with just the first one visible;
    // animatePageTurn swaps opacities, so turning needs no rebuild.
    for (int i = 0; i < 32; ++i)
        out += "<img id=\"wturn" + std::to_string(i) + "\" src=\"" + mapTurnFrame(i) + "\" style=\"" + box(x, y, w, h) +
               (i != 0 ? " opacity:0;" : "") + "\"/>";
    out += hit(x, y, w, h, page == 1 ? "page2" : "page1", "");
    // Must match the frame left visible above, otherwise animatePageTurn would hide the wrong
    // image.
    turnFrame = 0;
}

namespace {

Rml::Element* hoverElementOf(Game* game) {
    return game && game->ui ? game->ui->hoverElement() : nullptr;
}

}  // namespace

void MapPanel::animatePageTurn() {
    Rml::Element* hover = hoverElementOf(game);
    if (!document || !hover) return;
    const std::string act = hover->GetAttribute("data-act", std::string());
    int f = 0;
    if (act == "page1" || act == "page2") {
        // Frame 0 is never part of the running cycle, so seeing it here means that the pointer has
        // just arrived and the clock starts.
        if (turnFrame == 0) turnStart = game->gameTime;
        const double age = std::clamp(game->gameTime - turnStart, 0.0, 1e9);
        // 24 frames a second over frames 1 to 31, repeated while the pointer stays: an age of 0.5
        // s gives frame 13 and 1.5 s gives 12 % 31 + 1 with 36 in place of 12, that is frame 6.
        f = static_cast<int>(static_cast<long long>(age * 24.0) % 31) + 1;
    }
    if (f == turnFrame) return;
    Rml::Element* oldFrame = document->GetElementById("wturn" + std::to_string(turnFrame));
    Rml::Element* newFrame = document->GetElementById("wturn" + std::to_string(f));
    // If the markup lacks one of the images, turnFrame stays as it was, so it still names the
    // visible frame.
    if (!oldFrame || !newFrame) return;
    newFrame->SetProperty("opacity", "1");
    oldFrame->SetProperty("opacity", "0");
    turnFrame = f;
}

void MapPanel::updateWorldTip() {
    int v = -1;
    if (Rml::Element* hover = hoverElementOf(game); hover && hover->GetAttribute("data-act", std::string()) == "travel")
        v = static_cast<int>(std::clamp<long long>(idFromText(hover->GetAttribute("data-id", std::string("0"))),
                                                   INT32_MIN, INT32_MAX));
    // The tip is rewritten when the hovered node changes, not in every frame; resetting tipNodeId
    // is how other methods ask for a refresh.
    if (v == tipNodeId) return;
    tipNodeId = v;
    if (!document) return;
    Rml::Element* tip = document->GetElementById("wtip");
    if (!tip) return;
    const WorldMapNode* node = nullptr;
    // Both pages are searched, because the id alone doesn't say which table it belongs to.
    for (int p = 1; p <= 2; ++p) {
        std::size_t count = 0;
        const WorldMapNode* table = worldMapNodes(p, count);
        for (std::size_t i = 0; i < count; ++i)
            if (table[i].mapId == v) node = &table[i];
    }
    if (v <= 0 || !node) {
        setPropertyById(document, "wtip", "display", "none");
        return;
    }
    const auto [px, py] = worldNodeToPanel(node->x, node->y);
    setRmlById(document, "wtip", worldTipMarkup(mapsById, v));
    // Placed to the right of the node and slightly above it, then held inside the panel. Map 1
    // gets left 215.7 and top 146.1; map 31, near x 412.8, is held at 386.
    setPropertyById(document, "wtip", "left", fmtFloat2(std::clamp(px + 14.0f, 8.0f, 386.0f)) + "dp");
    setPropertyById(document, "wtip", "top", fmtFloat2(std::clamp(py - 10.0f, 31.0f, 336.0f)) + "dp");
    setPropertyById(document, "wtip", "display", "block");
}

// Needs a game, which render() checks before calling. Markup order is stacking order here:
// picture, overlay, walk area, then the NPC markers.
void MapPanel::buildLocalBody(std::string& out) {
    const WorldState& world = *game->world;
    std::string path = world.mapId == 9 && hasXmasMiniPicture(*game) ? "img/xmas/cidadela-bg-mini.jpg" : world.backgroundPath;
    const float W = world.mapWidth, H = world.mapHeight;
    const float W1 = std::max(W, 1.0f), H1 = std::max(H, 1.0f);
    const float s = std::max(kClipH / H1, kClipW / W1);
    std::string inner;
    // Without a background path the markers and the walk area are still drawn.
    if (!path.empty())
        inner += img(escapeRml(path), box((kClipW - s * W1) * 0.5f, (kClipH - s * H1) * 0.5f, s * W, s * H));
    inner += img("web/map-ov.png", box(0, 0, kClipW, kClipH));
    // Lies below the NPC buttons added later, so a click on a marker gives "npc" and a click
    // elsewhere walks to the point.
    inner += hit(0, 0, kClipW, kClipH, "bg", "");
    int transport = 0, others = 0;
    for (const auto& [key, npc] : world.sceneNpcs) {
        // An NPC with neither coordinate above 0 is treated as not placed and gets no marker.
        if (npc.x <= 0 && npc.y <= 0) continue;
        // Type 9 has its own switch and its own limit of 30. The others share the second switch
        // and a limit of 60, and types in the hidden list don't use up that limit.
        if (npc.npcType == 9) {
            if (!showTransport || transport >= 30) continue;
            ++transport;
        } else {
            static constexpr int kHidden[] = {4, 10, 19, 21, 22, 23, 24, 28};
            if (!showNpcs || std::find(std::begin(kHidden), std::end(kHidden), npc.npcType) != std::end(kHidden) ||
                others >= 60)
                continue;
            ++others;
        }
        const auto [lx, ly] = toLocalMap(npc.x, npc.y);
        inner += img(mapMarkerIcon(npc.npcType, npc.state), box(lx - 11, ly - 11, 22, 22));
        // The click area is 5 dp larger than the icon on every side.
        inner += hit(lx - 16, ly - 16, 32, 32, "npc", std::to_string(npc.id));
    }
    out += "<div class=\"clip\" style=\"" + box(kClipX, kClipY, kClipW, kClipH) + "\">" + inner + "</div>";
}

std::string MapPanel::buildLiveLayer() {
    const WorldState& world = *game->world;
    const Actor& me = game->player;
    const auto [px, py] = toLocalMap(me.x, me.y);
    std::string inner;
    if (!me.path.empty()) {
        std::pair<float, float> prev{px, py}, q{px, py};
        for (const auto& point : me.path) {
            q = toLocalMap(point.first, point.second);
            const float dx = q.first - prev.first, dy = q.second - prev.second;
            const float len = std::sqrt(dx * dx + dy * dy);
            // Very short steps draw no line, but `prev` still moves on. From (100, 100) to (130,
            // 140) the bar is 50 long, turned by 53.13 degrees about its left middle; the 0.8
            // offset centres its 1.6 dp height on the path.
            if (len > 0.5f)
                inner += "<div class=\"seg\" style=\"left:" + fmtFloat2(prev.first) + "dp; top:" +
                         fmtFloat2(prev.second - 0.8f) + "dp; width:" + fmtFloat2(len) +
                         "dp; height:1.6dp; transform-origin: 0 50%; transform: rotate(" +
                         fmtFloat2(std::atan2(dy, dx) * 57.2958f) + "deg);\"></div>";
            prev = q;
        }
        // After the loop q is the last path point, so the dot marks the destination.
        inner += "<div class=\"dot\" style=\"" + box(q.first - 3, q.second - 3, 6, 6) + "\"></div>";
    }
    int shown = 0;
    for (const auto& [id, actor] : world.scenePlayers) {
        // At most 24 players are drawn, taken in the container's order and not by distance.
        if (shown++ >= 24) break;
        const auto [lx, ly] = toLocalMap(actor.x, actor.y);
        inner += "<div class=\"peer\" style=\"" + box(lx - 9, ly - 9, 18, 18) + "\"></div>";
    }
    // Added last so that the player's arrow lies above the route and the other players.
    inner += img("web/map-player.png", box(px - 23, py - 23, 46, 46));
    return "<div class=\"clip\" style=\"" + box(kClipX, kClipY, kClipW, kClipH) + "\">" + inner + "</div>";
}

void MapPanel::render() {
    if (!game) return;
    const WorldState& world = *game->world;
    // 1. NPC hash of the local tab, in wrapping 64-bit arithmetic.
    std::uint64_t hash = 0;
    // On the world tab the hash stays 0, so NPC changes don't rebuild a picture that doesn't show
    // them.
    if (!worldTab) {
        for (const auto& [key, npc] : world.sceneNpcs) {
            // Multiplied as unsigned because a signed overflow would be undefined; the later
            // widening keeps the sign. Coordinates count by their whole part, so a move from 100.2
            // to 100.9 causes no rebuild.
            const std::int32_t kind3 = static_cast<std::int32_t>(static_cast<std::uint32_t>(npc.npcType) * 3u);
            const std::uint64_t term = static_cast<std::uint64_t>(npc.id) + static_cast<std::uint64_t>(npc.state) +
                                       7u * static_cast<std::uint64_t>(truncCoordinate(npc.x)) +
                                       13u * static_cast<std::uint64_t>(truncCoordinate(npc.y)) +
                                       static_cast<std::uint64_t>(static_cast<std::int64_t>(kind3));
            hash = hash * 31u + term;
        }
    }
    if (static_cast<std::int64_t>(hash) != npcHash) {
        npcHash = static_cast<std::int64_t>(hash);
        dirty = true;
    }
    // 2. The panel markup.
    if (dirty) {
        // Cleared before building, so anything that sets it again asks for another rebuild in the
        // next frame.
        dirty = false;
        std::string out = img("web/map-local.png", box(0, 0, 600, 410));
        const std::string title = world.mapName.empty() ? "Mapa " + std::to_string(world.mapId) : world.mapName;
        out += textDiv(60, 3, 480, 18, 13.5f, "#ffe9a6", title, "center", true, 1.0f, false,
                       " font-effect: outline(1dp #140a02);");
        if (worldTab) {
            buildWorldBody(out);
            out += mapTabButton(12, 376, "web/map-player.png", "Local", "tab-local");
            buildPageTurn(out);
        } else {
            buildLocalBody(out);
            out += mapTabButton(504, 376, "/flash-hud/topright_button_map.png", "Mundo", "tab-world");
        }
        out += hit(569, 2, 27, 25, "close", "");
        setRmlById(document, "dyn", out);
        // Makes the live layer due in this same call, so that a tab switch doesn't leave the old
        // tab's route standing for up to 0.16 s.
        lastLiveUpdate = 0.0;
    }
    // 3. Tooltip and page turn, or the tooltip hidden.
    if (worldTab) {
        // Both look up elements by id, so they have to run after the new markup is in place.
        updateWorldTip();
        animatePageTurn();
    } else if (tipNodeId != -1) {
        // Hides the tip once on leaving the world tab; -1 also keeps this branch from running
        // again in later frames.
        tipNodeId = -1;
        if (document && document->GetElementById("wtip")) setPropertyById(document, "wtip", "display", "none");
    }
    // 4. The live layer.
    if (game->gameTime - lastLiveUpdate >= 0.16) {
        lastLiveUpdate = game->gameTime;
        // On the world tab the layer is emptied, since the route and the arrow belong to the local
        // picture.
        setRmlById(document, "live", worldTab ? std::string() : buildLiveLayer());
    }
}

// ---- opening ----

bool openMapPanel(Game& game) {
    // Both refusals tell the player why and return false before the panel is created or opened.
    if (game.world->mapId == 2000) {
        game.showToast("O mapa nao pode ser aberto durante o evento da Arena.");
        return false;
    }
    if (game.world->mapLocked) {
        game.showToast("O mapa nao pode ser aberto dentro do labirinto.");
        return false;
    }
    return game.openSysPanel("map");
}

namespace {

MapPanel* openMapPanelOf(Game& game) {
    auto it = game.sysPanels.find("map");
    // A panel that was created but is closed counts as absent, so openMapTab opens it instead of
    // switching its tab.
    if (it == game.sysPanels.end() || !it->second || !it->second->open) return nullptr;
    return dynamic_cast<MapPanel*>(it->second.get());
}

}  // namespace

void openMapTab(Game& game, bool world) {
    MapPanel* panel = openMapPanelOf(game);
    if (!panel) {
        openMapPanel(game);
        // Looked up again because opening may have been refused; then there is no tab to choose.
        panel = openMapPanelOf(game);
        if (!panel) return;
    } else if (panel->worldTab == world) {
        panel->open = false;
        return;
    }
    // Goes through action() even right after opening, because that is where the world tab requests
    // the manifest and picks its page.
    panel->action(world ? "tab-world" : "tab-local", "");
}

}  // namespace qz
