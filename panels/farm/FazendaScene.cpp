// The farm scene: plots by state, walking animals, bubbles, timers, rising
// texts, the info tip and the header. The heavy markup is rebuilt only when
// the scene's signature changes; every frame only moves styles and texts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/farm/Fazenda.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

using json = nlohmann::json;

// Coordinates here are in scene units, twice the dp used on screen, so the users of this table
// halve them. The index ties a slot to its entry in the "plots" array and to the numbered pictures
// such as grama_0 and sel_0, so reordering rows would misplace both. Neighbouring slots share
// corners: {470, 283.7} ends one edge of slot 0 and starts slot 1.
const FarmPlotSlot farmPlotSlots[kFarmPlotSlots] = {
    {469, 239.6f, 382, 195, 174, 90, {{380.7f, 242.1f}, {470, 283.7f}, {558.2f, 236.9f}, {468, 196}}, {{444, 228}, {470.8f, 240.4f}, {496, 252}}},
    {559.9f, 281.4f, 472, 236, 177, 92, {{470, 283.7f}, {561.6f, 326.4f}, {650.6f, 278.9f}, {558.2f, 236.9f}}, {{534.2f, 269.5f}, {561.7f, 282.2f}, {587.6f, 294.1f}}},
    {653, 324.2f, 563, 278, 180, 93, {{561.6f, 326.4f}, {655.4f, 370.2f}, {745.5f, 322}, {650.6f, 278.9f}}, {{626.7f, 312.1f}, {654.9f, 325.1f}, {681.4f, 337.3f}}},
    {748.6f, 368.2f, 657, 321, 184, 95, {{655.4f, 370.2f}, {751.8f, 415.1f}, {842.7f, 366.2f}, {745.5f, 322}}, {{721.6f, 355.7f}, {750.5f, 369.1f}, {777.7f, 381.6f}}},
    {846.6f, 413.3f, 754, 365, 186, 97, {{751.8f, 415.1f}, {850.6f, 461.1f}, {942.5f, 411.5f}, {842.7f, 366.2f}}, {{818.9f, 400.5f}, {848.6f, 414.2f}, {876.6f, 427}}},
    {947.3f, 459.6f, 853, 410, 190, 99, {{850.6f, 461.1f}, {952.1f, 508.4f}, {1045, 458}, {942.5f, 411.5f}}, {{918.8f, 446.5f}, {949.3f, 460.5f}, {978, 473.7f}}},
    {381.1f, 286.1f, 295, 241, 173, 91, {{293, 288.5f}, {381.4f, 330.8f}, {470, 283.7f}, {380.7f, 242.1f}}, {{356.3f, 274.4f}, {382.9f, 287}, {407.8f, 298.7f}}},
    {471, 328.6f, 383, 282, 177, 93, {{381.4f, 330.8f}, {472.1f, 374.1f}, {561.6f, 326.4f}, {470, 283.7f}}, {{445.6f, 316.6f}, {472.9f, 329.5f}, {498.5f, 341.5f}}},
    {563.3f, 372.1f, 474, 325, 179, 95, {{472.1f, 374.1f}, {565, 418.6f}, {655.4f, 370.2f}, {561.6f, 326.4f}}, {{537.2f, 359.8f}, {565.2f, 373}, {591.4f, 385.4f}}},
    {657.9f, 416.8f, 567, 369, 183, 96, {{565, 418.6f}, {660.4f, 464.2f}, {751.8f, 415.1f}, {655.4f, 370.2f}}, {{631.2f, 404.2f}, {659.8f, 417.7f}, {686.8f, 430.5f}}},
    {755, 462.7f, 662, 414, 186, 98, {{660.4f, 464.2f}, {758.3f, 511}, {850.6f, 461.1f}, {751.8f, 415.1f}}, {{727.6f, 449.7f}, {757, 463.6f}, {784.6f, 476.7f}}},
    {854.7f, 509.7f, 760, 460, 190, 100, {{758.3f, 511}, {858.8f, 559.1f}, {952.1f, 508.4f}, {850.6f, 461.1f}}, {{826.5f, 496.4f}, {856.7f, 510.7f}, {885.1f, 524.1f}}},
    {292.8f, 332.9f, 207, 287, 173, 92, {{205, 335}, {292.5f, 378}, {381.4f, 330.8f}, {293, 288.5f}}, {{268.2f, 321}, {294.5f, 333.7f}, {319.3f, 345.7f}}},
    {381.8f, 376, 294, 329, 176, 94, {{292.5f, 378}, {382.2f, 422}, {472.1f, 374.1f}, {381.4f, 330.8f}}, {{356.7f, 363.9f}, {383.6f, 376.9f}, {409, 389.2f}}},
    {473.1f, 420.3f, 384, 373, 179, 95, {{382.2f, 422}, {474.2f, 467.2f}, {565, 418.6f}, {472.1f, 374.1f}}, {{447.3f, 407.8f}, {475, 421.2f}, {501, 433.8f}}},
    {566.8f, 465.7f, 476, 417, 182, 98, {{474.2f, 467.2f}, {568.6f, 513.6f}, {660.4f, 464.2f}, {565, 418.6f}}, {{540.3f, 452.9f}, {568.7f, 466.6f}, {595.4f, 479.6f}}},
    {662.9f, 512.3f, 571, 463, 185, 99, {{568.6f, 513.6f}, {665.5f, 561.1f}, {758.3f, 511}, {660.4f, 464.2f}}, {{635.8f, 499.1f}, {664.9f, 513.2f}, {692.3f, 526.5f}}},
    {761.6f, 560.1f, 668, 510, 188, 101, {{665.5f, 561.1f}, {765, 610}, {858.8f, 559.1f}, {758.3f, 511}}, {{733.7f, 546.6f}, {763.6f, 561.1f}, {791.7f, 574.7f}}},
};

// Each name is also the file name under img/fazenda/ref/, and the two numbers are the width and
// height from which refImg and bubbleImg derive their boxes. A picture missing from this table is
// not drawn, because both helpers return an empty string for it.
const FarmRefImage farmRefImages[15] = {
    {"abobora", 112, 82}, {"b_erva", 64, 72},   {"b_fome", 72, 76},   {"b_pronto", 64, 71}, {"broto_a", 36, 38},
    {"broto_b", 36, 37},  {"folhas", 44, 36},   {"placa", 50, 64},    {"repolho", 44, 57},  {"tomate", 50, 70},
    {"trigo", 114, 75},   {"b_vazio", 64, 71},  {"b_seca", 64, 71},   {"b_praga", 64, 71},  {"b_palha", 64, 71},
};

// Indexed by the result of cropStage, so the order must stay 0 to 3.
const char* const cropStageNames[4] = {"Semente", "Broto", "Crescendo", "Madura"};

namespace {

// Pairs a tab key with the id of its button; renderHeader walks the pairs to light the open one.
constexpr std::pair<const char*, const char*> kFarmTabButtons[] = {
    {"plant", "tb-plant"}, {"animals", "tb-animals"}, {"store", "tb-store"}, {"orders", "tb-orders"}, {"log", "tb-log"}};

std::string box(float x, float y, float w, float h) {
    return "left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) + "dp; width:" + fmtFloat2(w) + "dp; height:" +
           fmtFloat2(h) + "dp;";
}

// Halves the slot's box from scene units to dp; extra is passed on as additional style text.
std::string plotBoxImg(const std::string& src, const FarmPlotSlot& s, const std::string& extra = {}) {
    return styledImgBox(src, s.boxX / 2.0f, s.boxY / 2.0f, s.boxW / 2.0f, s.boxH / 2.0f, extra);
}

bool hasMember(const json& v, const char* key) { return v.is_object() && v.contains(key); }

// When lo is greater than hi, lo wins, because the max is taken last.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// Maps pen coordinates in the range 0 to 1 onto the slanted pen in scene units. (0, 0) lands on
// (978, 612), (1, 0) on (1172, 520), (0, 1) on (1196, 752) and (1, 1) on (1418, 660). The x * y
// term makes the far side a little longer, so equal steps in pen coordinates are not equal steps
// on screen.
FarmPoint farmPenPoint(float x, float y) {
    return {(978.0f + 194.0f * x) + (218.0f + 28.0f * x) * y, 612.0f - 92.0f * x + 140.0f * y};
}

// The result points into the static table, so callers must not free it; null means the name is
// unknown.
const FarmRefImage* Fazenda::refImageSize(const std::string& name) {
    for (const FarmRefImage& r : farmRefImages)
        if (name == r.name) return &r;
    return nullptr;
}

int Fazenda::cropStage(const json& plot) const {
    const double at = jsonNumOr(plot, "at", 0), ready = jsonNumOr(plot, "ready", 0);
    const double now = serverNowMs();
    if (ready <= now) return 3;
    // The floor of 1 keeps the divisor positive when ready is not later than at.
    const double f = (now - at) / std::max(ready - at, 1.0);
    return f < 0.2 ? 0 : f < 0.5 ? 1 : 2;
}

// Takes a point in scene units and returns an image in dp, centred on it sideways. The anchor is
// the share of the height that stands above the point: "placa" at scale 0.75 is 18.75 by 24 dp,
// and an anchor of 0.95 puts 22.8 dp of it above the point.
std::string Fazenda::refImg(const std::string& name, float x, float y, float scale, float anchor) const {
    const FarmRefImage* r = refImageSize(name);
    if (!r) return {};
    const float w = r->width * scale * 0.5f, h = r->height * scale * 0.5f;
    return styledImgBox("img/fazenda/ref/" + name + ".png", x / 2 - w / 2, y / 2 - anchor * h, w, h, "");
}

// Unlike refImg, this expects x and y already in dp. The point is the bottom centre of the bubble,
// so the picture grows upwards from it.
std::string Fazenda::bubbleImg(const std::string& name, float x, float y, const std::string& id) const {
    const FarmRefImage* r = refImageSize(name);
    if (!r) return {};
    const float w = r->width * 0.45f, h = r->height * 0.45f;
    std::string img = styledImgBox("img/fazenda/ref/" + name + ".png", x - w / 2, y - h, w, h, "");
    // The fixed offset relies on styledImgBox returning markup that starts with "<img"; any other
    // start would put the id in the wrong place.
    if (!id.empty()) img.insert(4, " id=\"" + id + "\"");  // after "<img"
    return img;
}

// Draws three plants at the slot's own planting points. The caller passes the stage in, so the
// plants and the bubble chosen beside them in buildScene agree even if the clock passes a limit in
// between.
std::string Fazenda::cropPlants(const std::string& crop, int stage, int plot) const {
    if (plot < 0 || plot >= kFarmPlotSlots) return {};
    std::string out;
    for (int j = 0; j < 3; ++j) {
        const FarmPoint p = farmPlotSlots[plot].plants[j];
        const char* sprout = j % 2 == 0 ? "broto_a" : "broto_b";
        if (stage <= 1) {
            out += refImg(sprout, p.x, p.y, stage == 0 ? 0.55f : 1.0f, 0.85f);
        } else if (stage == 2) {
            // At this stage "repolho" already shows its own picture at a smaller scale, while the
            // other crops share the leaves.
            out += crop == "repolho" ? refImg("repolho", p.x, p.y, 0.7f, 0.85f) : refImg("folhas", p.x, p.y, 0.9f, 0.85f);
        } else if (crop == "trigo" || crop == "abobora" || crop == "tomate" || crop == "repolho") {
            const float scale = crop == "trigo" ? 0.62f : crop == "abobora" ? 0.55f : crop == "tomate" ? 0.9f : 0.95f;
            out += refImg(crop, p.x, p.y, scale, 0.85f);
        } else {
            // A ripe crop with no field picture of its own is shown as leaves with its 16 dp goods
            // icon on top.
            out += refImg("folhas", p.x, p.y, 1.0f, 0.85f);
            out += styledImgBox(goodsIcon(crop), p.x / 2 - 8, p.y / 2 - 19, 16, 16, "");
        }
    }
    return out;
}

// Returns the side of the square sprite in dp. A bad index or a missing definition falls back to
// 104, so the caller gets a usable size in each case.
float Fazenda::walkerSize(int i) const {
    const json& animals = dataArray("animals");
    if (i < 0 || i >= static_cast<int>(animals.size())) return 104.0f;
    const json* def = jsonFind(dataObject("animalDefs"), jsonStr(animals[i], "k"));
    return def && jsonStr(*def, "res") == "2060100100001" ? 150.0f : 104.0f;
}

// Collects the values whose change must rebuild the markup. Stages and animal states are included
// as one character each, so a crop turning ripe triggers a rebuild by itself. Other inputs of
// buildScene, such as targetPlot or the wet flag, are not in the string and reach the screen
// through dirty or a new syncServerMs.
std::string Fazenda::signature() const {
    std::string sig = tab + "|" + seedTier + "|" + seedSel + "|" +
                      std::to_string(clampToInt<long long>(syncServerMs));
    for (const json& plot : dataArray("plots"))
        sig += hasMember(plot, "crop") ? static_cast<char>('0' + cropStage(plot)) : 'x';
    const double now = serverNowMs();
    // H stands for an animal without a "ready" time, D for one whose time has come and P for one
    // still producing; these match the three cases in buildScene.
    for (const json& a : dataArray("animals"))
        sig += !hasMember(a, "ready") ? 'H' : jsonNumOr(a, "ready", 0) <= now ? 'D' : 'P';
    return sig;
}

// Builds the markup of three layers as strings and leaves the document untouched. It does have a
// side effect: it resets the picture cache of each walker it draws.
Fazenda::SceneLayers Fazenda::buildScene() {
    SceneLayers out;
    const json& plots = dataArray("plots");
    // Plots beyond the slot table have no place on screen, so they are cut off here and every
    // index below is valid for both arrays.
    std::vector<int> order(std::min<std::size_t>(plots.size(), kFarmPlotSlots));
    std::iota(order.begin(), order.end(), 0);
    // Drawn from back to front, because later markup covers earlier markup. Slot 1 with cy 281.4
    // therefore comes before slot 6 with 286.1, although the table runs row by row.
    std::sort(order.begin(), order.end(), [](int a, int b) { return farmPlotSlots[a].cy < farmPlotSlots[b].cy; });
    for (int i : order) {
        const json& plot = plots[i];
        const FarmPlotSlot& s = farmPlotSlots[i];
        const float x = s.cx / 2, y = s.cy / 2;
        const std::string n = std::to_string(i);
        // A closed plot shows grass, a sign and the level it needs, and skips the crop, bubble and
        // timer code.
        if (!jsonIsSet(plot, "open")) {
            out.plots += plotBoxImg("img/fazenda/lote/grama_" + n + ".png", s);
            out.plots += refImg("placa", s.cx, s.cy + 4, 0.75f, 0.95f);
            out.bubbles += "<div class=\"tm\" style=\"left:" + fmtFloat2(x - 22) + "dp; top:" + fmtFloat2(y + 4) +
                           "dp; width:44dp;\">Nv " + fmtNumber(jsonNumOr(plot, "lv", 0)) + "</div>";
            continue;
        }
        // The wet ground and the selection go into the string before the crop, so that the plants
        // are drawn over them.
        if (jsonIsSet(plot, "wet")) out.plots += plotBoxImg("img/fazenda/lote/molhado_" + n + ".png", s);
        if (i == targetPlot && !tab.empty()) out.plots += plotBoxImg("img/fazenda/lote/sel_" + n + ".png", s);
        // One bubble at most per plot, chosen by priority: straw, then a ripe crop, then the first
        // pest, then dryness.
        std::string bubble;
        const std::string crop = jsonStr(plot, "crop");
        if (jsonIsSet(plot, "straw")) {
            out.plots += styledImgBox("img/fazenda/straw.png", x - 30, y - 34, 60, 55, "");
            bubble = "b_palha";
        } else if (!crop.empty()) {
            const int stage = cropStage(plot);
            out.plots += cropPlants(crop, stage, i);
            if (stage == 3) {
                bubble = "b_pronto";
            } else {
                const json* pests = jsonFind(plot, "pests");
                if (pests && pests->is_array() && !pests->empty()) {
                    const std::string first = jsonAsString(pests->front());
                    // Just the first pest in the list is shown, and a kind other than "erva" or
                    // "praga" uses the dry bubble.
                    bubble = first == "erva" ? "b_erva" : first == "praga" ? "b_praga" : "b_seca";
                } else if (jsonIsSet(plot, "dry")) {
                    bubble = "b_seca";
                }
                // Left empty on purpose: renderTimers finds the element by this id and writes the
                // remaining time each frame.
                out.bubbles += "<div class=\"tm\" id=\"tm" + n + "\" style=\"left:" + fmtFloat2(x - 26) +
                               "dp; top:" + fmtFloat2(y + 6) + "dp; width:52dp;\"></div>";
            }
        } else if (!seedSel.empty()) {
            // While a seed is selected, empty open plots are marked with a fainter outline as
            // places to plant.
            out.plots += plotBoxImg("img/fazenda/lote/sel_" + n + ".png", s, " opacity: 0.55;");
        }
        if (!bubble.empty()) out.bubbles += bubbleImg(bubble, x, y - 12, "bb" + n);
    }
    const json& animals = dataArray("animals");
    // The two lists can differ in length, so only indices present in both are used.
    const std::size_t count = std::min(animals.size(), walkers.size());
    const double now = serverNowMs();
    for (std::size_t i = 0; i < count; ++i) {
        FarmWalker& w = walkers[i];
        const float size = walkerSize(static_cast<int>(i));
        const std::string n = std::to_string(i);
        // The wrapper sits at the walker's ground point, and its children are placed relative to
        // it. animateWalkers can then move sprite, bubble and timer together by changing one
        // element.
        out.pets += "<div class=\"pw\" id=\"pw" + n + "\" style=\"left:" + fmtFloat2(w.sx / 2) + "dp; top:" +
                    fmtFloat2(w.sy / 2) + "dp;\">";
        // The ground point lies at 86% of the sprite's height: a size of 104 gives a left of -52
        // and a top of -89.44.
        out.pets += "<div class=\"pet\" id=\"pet" + n + "\" style=\"" + box(-size / 2, -0.86f * size, size, size) +
                    "\"></div>";
        const json& a = animals[i];
        if (!hasMember(a, "ready"))
            out.pets += bubbleImg("b_fome", 0, -0.42f * size);
        else if (jsonNumOr(a, "ready", 0) <= now)
            out.pets += bubbleImg("b_pronto", 0, -0.42f * size);
        else
            out.pets += "<div class=\"tm\" id=\"pt" + n + "\" style=\"left:-26dp; top:2dp; width:52dp;\"></div>";
        out.pets += "</div>";
        // The new elements carry no decorator yet. Without this reset animateWalkers would find
        // the old key, take the picture as already set and leave the animal blank until its frame
        // changed.
        w.decor.clear();
        w.frameKey.clear();
    }
    return out;
}

// Replaces the contents of the three layers, which discards the old elements along with styles and
// texts set on them. It also shows or hides the planting banner and its close button.
void Fazenda::renderScene() {
    const SceneLayers layers = buildScene();
    setRmlById(document, "plots", layers.plots);
    setRmlById(document, "pets", layers.pets);
    setRmlById(document, "bubbles", layers.bubbles);
    const bool mode = !seedSel.empty();
    setPropertyById(document, "mode", "display", mode ? "block" : "none");
    setPropertyById(document, "mode-x", "display", mode ? "block" : "none");
    if (mode)
        setTextById(document, "mode", "Plantando " + goodsName(seedSel) + " (" + std::to_string(seedCount(seedSel)) +
                                          ")  •  toque aqui para parar");
}

// Advances each walker towards its target, dt being in seconds. Positions and targets are kept in
// pen coordinates, while distance and direction are measured in scene units so that they match
// what is seen.
void Fazenda::moveWalkers(double dt) {
    const double now = clock();
    for (FarmWalker& w : walkers) {
        if (w.nextMove > now) {
            w.moving = false;
        } else {
            const FarmPoint to = farmPenPoint(w.tx, w.ty), from = farmPenPoint(w.x, w.y);
            const float dx = to.x - from.x, dy = to.y - from.y;
            const float d = std::hypot(dx, dy);
            // Close enough counts as arrived. The walker rests and receives its next target now;
            // with random values from 0 to 1 the pause lasts 1.5 to 5.5 seconds and the target
            // keeps clear of the pen's edges.
            if (d < 3) {
                w.moving = false;
                w.nextMove = now + 1.5 + 4.0 * nextRandom();
                w.tx = 0.08f + 0.84f * nextRandom();
                w.ty = 0.12f + 0.8f * nextRandom();
            } else {
                w.moving = true;
                // The speed is 34 scene units per second, or 17 dp. At d = 68 and dt = 0.05 the
                // step is 1.7 units, so k is 0.025. The cap at 1 stops a walker from overshooting,
                // and d is at least 3 here, so the division is sound.
                const float k = std::min(1.0f, static_cast<float>(dt) * 34.0f / d);
                w.x += (w.tx - w.x) * k;
                w.y += (w.ty - w.y) * k;
                // With dx as the first argument the angle is counted from straight down the
                // screen: down is 0, right 90, up 180 and left -90 degrees.
                const double deg = std::atan2(dx, dy) * 180.0 / M_PI;
                const int dir = static_cast<int>(std::lround(deg / 45.0));
                // Brings negative steps into 0 to 7, since % keeps the sign in C++: left is -2 and
                // becomes 6.
                w.dir = ((dir % 8) + 8) % 8;
            }
        }
        // Done for resting walkers too, because the scene, the animation and the info tip read sx
        // and sy.
        const FarmPoint p = farmPenPoint(w.x, w.y);
        w.sx = p.x;
        w.sy = p.y;
    }
}

void Fazenda::animateWalkers() {
    const json& animals = dataArray("animals");
    const std::size_t count = std::min(animals.size(), walkers.size());
    // The loop has 26 frames of 0.055 seconds, about 1.43 seconds in all.
    const int base = static_cast<int>(clock() / 0.055) % 26;
    const json& defs = dataObject("animalDefs");
    for (std::size_t i = 0; i < count; ++i) {
        FarmWalker& w = walkers[i];
        const std::string n = std::to_string(i);
        setPropertyById(document, "pw" + n, "left", fmtFloat2(w.sx * 0.5f) + "dp");
        setPropertyById(document, "pw" + n, "top", fmtFloat2(w.sy * 0.5f) + "dp");
        // Walkers lower on the screen are nearer, so they cover those behind them.
        setPropertyById(document, "pw" + n, "z-index", std::to_string(static_cast<int>(w.sy)));
        const json* def = jsonFind(defs, jsonStr(animals[i], "k"));
        if (!def) continue;
        std::string res = jsonStr(*def, "res");
        // The motion code makes a path: only letters, digits, '-' and '_' pass.
        if (res.empty() || res.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
                               std::string::npos)
            continue;
        // The offset of 7 frames per index keeps the animals out of step: with base 20, animal 0
        // shows frame 20 and animal 1 shows frame 1.
        const int frame = (7 * static_cast<int>(i) + base) % 26;
        const std::string dir = "/npc-motions/" + res + (w.moving ? "/walk/" : "/idle/") + std::to_string(w.dir) + "/";
        // The same frame of the same motion asks nothing new: the image store
        // is consulted once per frame step, not once per drawn frame.
        std::string key = dir + std::to_string(frame);
        if (key == w.frameKey && !w.decor.empty()) continue;
        w.frameKey = std::move(key);
        std::string fallback;
        // Recovers the current path from a value shaped like "image(path contain center)": 6 is
        // the length of "image(", and the path ends at the next space. It is handed to
        // readyFramePath as the fallback picture.
        if (w.decor.size() > 7) {
            const std::size_t end = w.decor.find(' ', 6);
            fallback = w.decor.substr(6, end == std::string::npos ? std::string::npos : end - 6);
        }
        const std::string url = readyFramePath(dir, frame, 26, ".png?v=npc-hd-v35", fallback);
        const std::string value = "image(" + url + " contain center)";
        // readyFramePath can return the path already in use, and then the style needs no update.
        if (value != w.decor) {
            w.decor = value;
            setPropertyById(document, "pet" + n, "decorator", value);
        }
    }
}

// Drops texts older than 1.4 seconds, then rebuilds the markup of the rest. A text rises 26 dp per
// second and stays opaque for 0.4 seconds before fading: at age 0.9 it has risen 23.4 dp and has
// opacity 0.5.
void Fazenda::renderFloatTexts() {
    const double now = clock();
    floatTexts.erase(std::remove_if(floatTexts.begin(), floatTexts.end(),
                                    [&](const FarmFloatText& t) { return now - t.born > 1.4; }),
                     floatTexts.end());
    std::string markup;
    for (const FarmFloatText& t : floatTexts) {
        const float age = static_cast<float>(now - t.born);
        const float o = clampf(1.4f - age, 0.0f, 1.0f);
        markup += "<div class=\"fxt\" style=\"left:" + fmtFloat2(t.x - 80) + "dp; top:" +
                  fmtFloat2(t.y - 40 - 26 * age) + "dp; width:160dp; opacity:" + fmtFloat2(o) + ";\">" + escRml(t.text) +
                  "</div>";
    }
    // With no texts alive both strings stay empty, so an idle scene does not touch this layer.
    if (markup != fxMarkup) {
        fxMarkup = markup;
        setRmlById(document, "fx", markup);
    }
}

// Follows its subject every frame, so the tip moves with a walking animal and its countdown and
// bar keep running. A selected plot takes precedence over a selected animal.
void Fazenda::renderInfoTip() {
    const bool shown = selUntil > clock() && (selPlot >= 0 || selAnimal >= 0);
    setPropertyById(document, "tip", "display", shown ? "block" : "none");
    if (!shown) return;
    const json& plots = dataArray("plots");
    const json& animals = dataArray("animals");
    const double now = serverNowMs();
    // The two use different units: a stays in scene units and is halved when placed, while b is
    // already in dp.
    float a = 0, b = 0;
    std::string title, line2, line3;
    const json* subject = nullptr;
    if (selPlot >= 0) {
        // The selection is a plain index, and the list may have become shorter since it was made.
        if (selPlot >= static_cast<int>(plots.size()) || selPlot >= kFarmPlotSlots) return;
        subject = &plots[selPlot];
        a = farmPlotSlots[selPlot].cx;
        b = farmPlotSlots[selPlot].cy / 2;
        title = goodsName(jsonStr(*subject, "crop"));
        line2 = std::string(cropStageNames[cropStage(*subject)]) + " • colhe em " +
                fmtFarmDuration((jsonNumOr(*subject, "ready", 0) - now) / 1000);
        line3 = jsonIsSet(*subject, "wet") ? "Regado! Crescendo mais rápido." : "Sem pragas. Volte mais tarde!";
    } else {
        if (selAnimal >= static_cast<int>(animals.size()) || selAnimal >= static_cast<int>(walkers.size())) return;
        subject = &animals[selAnimal];
        a = walkers[selAnimal].sx;
        b = walkers[selAnimal].sy / 2 - 30;
        const json* def = jsonFind(dataObject("animalDefs"), jsonStr(*subject, "k"));
        title = def ? jsonStr(*def, "name") : jsonStr(*subject, "k");
        line2 = "Produzindo " + (def ? goodsName(jsonStr(*def, "prod")) : std::string());
        line3 = "Pronto em " + fmtFarmDuration((jsonNumOr(*subject, "ready", 0) - now) / 1000);
    }
    const double at = jsonNumOr(*subject, "at", 0), ready = jsonNumOr(*subject, "ready", 0);
    // Share of the waiting time that has passed, held to 0 to 1 so that the bar stays within its
    // 158 dp.
    const float f = clampf(static_cast<float>((now - at) / std::max(ready - at, 1.0)), 0.0f, 1.0f);
    // The limits keep the tip inside the scene when its subject is near an edge.
    setPropertyById(document, "tip", "left", fmtFloat2(clampf(a / 2 - 85, 4, 578)) + "dp");
    setPropertyById(document, "tip", "top", fmtFloat2(clampf(b - 110, 40, 360)) + "dp");
    setTextById(document, "tip-a", title);
    setTextById(document, "tip-b", line2);
    setTextById(document, "tip-d", line3);
    setPropertyById(document, "tip-fill", "width", fmtFloat2(f * 158) + "dp");
}

// Fills the header and the info lines from the current data. render calls it only on a rebuild, so
// values that must change between rebuilds belong in renderTimers or renderInfoTip.
void Fazenda::renderHeader() {
    const std::string name = jsonStr(data, "name");
    setTextById(document, "me-name", name.empty() ? "Minha Roça" : "Roça de " + name);
    setTextById(document, "me-lv", "Nv. " + std::to_string(jsonIntField(data, "level", 1)));
    // A floor of 1 avoids dividing by zero when the needed amount is missing or 0.
    const double xp = jsonNumOr(data, "xp", 0), need = std::max(jsonNumOr(data, "xpNeed", 1), 1.0);
    setPropertyById(document, "me-xpfill", "width", fmtFloat2(clampf(static_cast<float>(xp / need), 0, 1) * 149) + "dp");
    setTextById(document, "me-xptx", "XP " + fmtThousands(xp) + " / " + fmtThousands(need));
    const double coins = jsonNumOr(data, "coins", 0);
    setTextById(document, "me-coins", fmtThousands(coins));
    setTextById(document, "me-prata", "Prata " + fmtThousands(jsonNumOr(data, "prata", 0)));
    int planted = 0, ready = 0, opened = 0;
    for (const json& plot : dataArray("plots")) {
        if (hasMember(plot, "crop")) {
            ++planted;
            if (cropStage(plot) == 3) ++ready;
        }
        if (jsonIsSet(plot, "open")) ++opened;
    }
    setTextById(document, "i-coins", "Moedas da Roça: " + fmtThousands(coins));
    setTextById(document, "i-plots", "Plantações: " + std::to_string(planted) + "/" + std::to_string(opened) +
                                         (ready > 0 ? " (" + std::to_string(ready) + " prontas)" : ""));
    setTextById(document, "i-pets",
                "Mascotes: " + std::to_string(dataArray("animals").size()) + "/" + std::to_string(penCapacity()));
    const json& store = dataObject("store");
    double total = 0;
    // Amounts are cut to whole items before adding, so 2.7 and 1.6 count as 3; values that are not
    // numbers are skipped.
    for (auto it = store.begin(); it != store.end(); ++it)
        if (it.value().is_number()) total += std::trunc(jsonAsDouble(it.value()));
    setTextById(document, "i-store", "Armazém: " + fmtThousands(total) + " itens");
    int waiting = 0, deliverable = 0;
    for (const json& order : dataArray("orders")) {
        if (!hasMember(order, "items")) continue;
        ++waiting;
        // Starts true, so an order with an empty item list counts as deliverable. Each order is
        // compared with the full store, which lets two orders count on the same goods.
        bool all = true;
        const json& items = order["items"];
        if (items.is_array())
            for (const json& item : items)
                all = all && storeCount(jsonStr(item, "k")) >= jsonIntField(item, "n", 0);
        if (all) ++deliverable;
    }
    setTextById(document, "i-orders", "Pedidos: " + std::to_string(waiting) + " esperando");
    // Orders that can be delivered take over the badge; the number waiting appears only when there
    // are none.
    const int badge = deliverable > 0 ? deliverable : waiting;
    setPropertyById(document, "badge", "display", badge > 0 ? "block" : "none");
    setTextById(document, "badge", std::to_string(badge));
    // Some tabs have no button of their own and light a related one: "feira" and "mine" light the
    // store, "anel" the orders. An empty tab lights none.
    const std::string on = tab == "feira" || tab == "mine" ? "store" : tab == "anel" ? "orders" : tab;
    for (const auto& [key, id] : kFarmTabButtons) setClassById(document, id, "on", on == key);
}

// Writes into the tm and pt elements made by buildScene, using the same index in the id.
void Fazenda::renderTimers() {
    const double now = serverNowMs();
    const json& plots = dataArray("plots");
    for (std::size_t i = 0; i < plots.size(); ++i)
        if (!jsonStr(plots[i], "crop").empty())
            setTextById(document, "tm" + std::to_string(i),
                        fmtFarmDuration((jsonNumOr(plots[i], "ready", 0) - now) / 1000));
    const json& animals = dataArray("animals");
    for (std::size_t j = 0; j < animals.size(); ++j)
        if (hasMember(animals[j], "ready"))
            setTextById(document, "pt" + std::to_string(j),
                        fmtFarmDuration((jsonNumOr(animals[j], "ready", 0) - now) / 1000));
}

// Runs one frame. Walkers move before they are drawn and before the tip reads their position, and
// the timers come last so that elements rebuilt in this frame get their text at once.
void Fazenda::render() {
    const double now = clock();
    // The first frame has no predecessor and moves nothing. After a long stall the step is capped
    // at 0.1 seconds, so walkers do not leap.
    const double dt = lastFrame > 0 ? std::min(now - lastFrame, 0.1) : 0.0;
    lastFrame = now;
    if (now - lastFetch > 30.0) {
        // Set before the request goes out, so a slow answer does not cause another request on each
        // following frame.
        lastFetch = now;
        sendRpc("getFazenda", json::array({nullptr}));
    }
    moveWalkers(dt);
    animateWalkers();
    renderFloatTexts();
    renderInfoTip();
    const bool toast = tipUntil > now;
    setPropertyById(document, "toast", "display", toast ? "block" : "none");
    if (toast) setTextById(document, "toast", tip);
    std::string sig = signature();
    if (sig != sceneSig || dirty) {
        sceneSig = std::move(sig);
        // Cleared before the rendering calls, so a request for a rebuild made during them survives
        // until the next frame.
        dirty = false;
        renderScene();
        renderHeader();
        renderWindow();
    }
    renderTimers();
}

}  // namespace qz
