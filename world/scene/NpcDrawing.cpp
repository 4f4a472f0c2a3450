// NPCs of the map: animated figures from the NPC motion images, player-like
// characters, the pulsing portal and a placeholder box while nothing can be
// shown; then the quest marker, the speech bubble and the name label. The
// record keeps its last frame, hit box and pick record between frames, so an
// NPC whose frames are still loading keeps showing its last one.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "app/ui/Ui.h"
#include "game/Actor.h"
#include "game/Game.h"
#include "world/scene/LabelStack.h"
#include "hud/HudState.h"
#include "hud/SceneMarks.h"
#include "hud/chat/SpeechBubbles.h"
#include "util/Escape.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/SceneDrawing.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

namespace {

constexpr const char* kPortalCode = "2060090000094";
constexpr const char* kPortalImage = "ui:img/portal-toca.png";
constexpr const char* kPortalObject = "/scene-object/2020040000005.png";
// The bytes run alpha, blue, green, red from high to low: 0x6d in the lowest byte is red 109, 0x5a
// is blue 90. A colour written in the usual red-first order would swap red and blue.
constexpr std::uint32_t kNpcNameColor = 0xff5aff6du;  // rgb(109, 255, 90)
constexpr std::uint32_t kPlaceholderColor = 0x96c8ffc8u;  // rgba(200, 255, 200, 150)
// At 24 steps a second the walk cycle lasts 0.625 s; the idle cycle lasts 2.6 s at 0.1 s a frame.
// These counts also bound the frame number in the image URL, so they must match the number of
// images per motion.
constexpr int kWalkFrames = 15;
constexpr int kIdleFrames = 26;

// Resource codes that have a marker height: inclusive runs of consecutive codes.
struct CodeRun {
    // Both ends belong to the run, so a single code is written with first equal to last.
    std::int64_t first, last;
};
// npcMarkerHeights() expands these runs to one entry per code, so a very wide run costs memory,
// not just a row here.
constexpr CodeRun kMarkerCodes[] = {
    {2050070000001, 2050070000006}, {2050070100000, 2050070100000}, {2050080000002, 2050080000003},
    {2050080000006, 2050080000006}, {2050080010005, 2050080010005}, {2060090000001, 2060090000029},
    {2060090000031, 2060090000038}, {2060090000040, 2060090000049}, {2060090000052, 2060090000053},
    {2060090000055, 2060090000075}, {2060090000077, 2060090000094}, {2060090000100, 2060090000100},
    {2060090000109, 2060090000117}, {2060090000119, 2060090000120}, {2060090000141, 2060090000141},
    {2060090000173, 2060090000173}, {2060090000177, 2060090000178}, {2060090000186, 2060090000186},
    {2060090000188, 2060090000188}, {2060090000193, 2060090000195}, {2060090000300, 2060090000301},
    {2060090001126, 2060090001127}, {2060090001144, 2060090001147}, {2060090001149, 2060090001151},
    {2060090001153, 2060090001155}, {2060090001159, 2060090001159}, {2060090100001, 2060090100002},
    {2060090100004, 2060090100006}, {2060090100008, 2060090100040}, {2060090100043, 2060090100046},
    {2060090100048, 2060090100051}, {2060090100053, 2060090100053}, {2060090100055, 2060090100060},
    {2060090100062, 2060090100068}, {2060090100070, 2060090100077}, {2060090100079, 2060090100080},
    {2060090100083, 2060090100088}, {2060090100090, 2060090100093}, {2060090100095, 2060090100096},
    {2060090100098, 2060090100098}, {2060090100100, 2060090100100}, {2060090100102, 2060090100102},
    {2060090100104, 2060090100105}, {2060090100110, 2060090100110}, {2060090100114, 2060090100114},
    {2060090100116, 2060090100116}, {2060090100120, 2060090100121}, {2060090100124, 2060090100125},
    {2060090200001, 2060090200001}, {2060090200003, 2060090200003}, {2060090200005, 2060090200005},
    {2060090200007, 2060090200008}, {2060090200018, 2060090200020}, {2060090200022, 2060090200024},
    {2060090200027, 2060090200031}, {2060090200033, 2060090200034}, {2060090200039, 2060090200040},
    {2060090200054, 2060090200055}, {2060090200057, 2060090200057}, {2060090200066, 2060090200067},
    {2060090300001, 2060090300006}, {2060090300008, 2060090300011}, {2060090400003, 2060090400004},
    {2060090400006, 2060090400006}, {2060090400011, 2060090400011}, {2060090400014, 2060090400014},
    {2060090400016, 2060090400016}, {2060090400023, 2060090400024}, {2060090400026, 2060090400026},
    {2060090400073, 2060090400085}, {2060090400087, 2060090400091}, {2060100000001, 2060100000027},
    {2060100000029, 2060100000055}, {2060100001000, 2060100001000}, {2060100001056, 2060100001127},
    {2060100001129, 2060100001130}, {2060100001133, 2060100001133}, {2060100001135, 2060100001135},
    {2060100001137, 2060100001137}, {2060100001139, 2060100001144}, {2060100001146, 2060100001146},
    {2060100001148, 2060100001149}, {2060100001153, 2060100001153}, {2060100001155, 2060100001191},
    {2060100001193, 2060100001194}, {2060100001196, 2060100001197}, {2060100001199, 2060100001200},
    {2060100001202, 2060100001203}, {2060100001205, 2060100001206}, {2060100001208, 2060100001209},
    {2060100001211, 2060100001212}, {2060100001214, 2060100001215}, {2060100001217, 2060100001218},
    {2060100001220, 2060100001238}, {2060100001245, 2060100001245}, {2060100001247, 2060100001247},
    {2060100001249, 2060100001249}, {2060100001258, 2060100001270}, {2060100001901, 2060100001901},
    {2060100100000, 2060100100004}, {2060100100006, 2060100100017}, {2060100100019, 2060100100021},
    {2060100100032, 2060100100032}, {2060100100043, 2060100100043}, {2060100100045, 2060100100045},
    {2060100100048, 2060100100048}, {2060100100051, 2060100100052}, {2060100100054, 2060100100054},
    {2060100100056, 2060100100056}, {2060100100059, 2060100100060}, {2060100200001, 2060100200004},
    {2060100200006, 2060100200007}, {2060100200009, 2060100200019}, {2060100200022, 2060100200034},
    {2060100200040, 2060100200044}, {2060100200046, 2060100200047}, {2060100200050, 2060100200053},
    {2060100200056, 2060100200056}, {2060100200058, 2060100200059}, {2060100200062, 2060100200062},
    {2060100200065, 2060100200068}, {2060100200070, 2060100200070}, {2060100200072, 2060100200072},
    {2060100200075, 2060100200077}, {2060100200115, 2060100200115}, {2060100200127, 2060100200128},
    {2060100200130, 2060100200130}, {2060100200132, 2060100200132}, {2060100200136, 2060100200136},
    {2060100200150, 2060100200150}, {2060100200160, 2060100200160}, {2060100200176, 2060100200176},
    {2060100200237, 2060100200238}, {2060100200275, 2060100200276}, {2060100300001, 2060100300023},
};

// Rows whose marker sits elsewhere than the usual -111.
struct MarkerRow {
    std::int64_t first, last;
    // Offset from the NPC's y at scale 1. World y grows downward, so a more negative height puts
    // the marker higher.
    int height;
};
// These rows overwrite the entries made from kMarkerCodes. If two rows covered the same code, the
// later one would win.
constexpr MarkerRow kMarkerRows[] = {
    {2050070100000, 2050070100000, -89},  {2060090000001, 2060090000001, -96},
    {2060090000037, 2060090000037, -27},  {2060090000094, 2060090000094, -81},
    {2060090000115, 2060090000115, -399}, {2060100300001, 2060100300004, -126},
    {2060100300005, 2060100300005, -90},  {2060100300006, 2060100300006, -126},
    {2060100300007, 2060100300007, -90},
};

double npcClock(const Game& game) { return std::isfinite(game.gameTime) ? game.gameTime : 0.0; }

// int(v) mod n with truncation toward zero, kept in 0..n-1; not a number gives 0.
int cycleIndex(double v, int n) {
    // Infinity must stop here too: fmod of it is not a number, and converting that to int is
    // undefined.
    if (!std::isfinite(v)) return 0;
    // fmod keeps the sign of its first operand, hence the correction below: -3.7 with n = 15
    // truncates to -3 and becomes 12.
    double r = std::fmod(std::trunc(v), static_cast<double>(n));
    if (r < 0.0) r += n;
    return std::clamp(static_cast<int>(r), 0, n - 1);
}

// A ready entry of the image cache, looked up without asking for it.
const Sprite* readyImage(Game& game, const std::string& url) {
    // find() leaves the cache untouched, where operator[] would add an empty entry for each frame
    // that is probed. The returned pointer refers into the cache, which keeps ownership.
    auto it = game.images.find(url);
    return it != game.images.end() && it->second.state == 2 ? &it->second.sprite : nullptr;
}

// "pc:<class>:<gender>"; a number that is missing or unreadable is 0.
void readPlayerCode(const std::string& code, int& classId, int& gender) {
    // Both outputs are set first, so every early return leaves defined values. "pc:3:1" gives 3
    // and 1; "pc:x:1" gives 0 and 0, because a failed first number ends the reading.
    classId = gender = 0;
    // Skips "pc:" without checking it; the caller must have tested the prefix, as drawNpc does.
    const char* p = code.data() + 3;
    const char* end = code.data() + code.size();
    auto number = [&](int& out) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        // from_chars accepts a minus sign but no plus, so a plus is stepped over by hand.
        if (p < end && *p == '+') ++p;
        long long v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec == std::errc::invalid_argument) return false;
        // On overflow from_chars leaves v unchanged, so the limit is chosen from the sign, which p
        // still points at. It must be read before p moves to r.ptr.
        if (r.ec == std::errc::result_out_of_range) v = (p < end && *p == '-') ? INT_MIN : INT_MAX;
        out = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
        p = r.ptr;
        return true;
    };
    if (!number(classId)) return;
    if (p >= end || *p != ':') return;
    ++p;
    number(gender);
}

// Negating INT64_MIN overflows a signed 64-bit integer, so that one id is mapped to the largest
// value instead.
std::int64_t negatedId(std::int64_t id) { return id == INT64_MIN ? INT64_MAX : -id; }

// Number of UTF-8 characters (bytes that are not continuation bytes).
std::size_t utf8Length(const std::string& s) {
    // Counting bytes would overstate the label width in drawName for text beyond ASCII: a two-byte
    // letter such as C3 A9 counts once, since A9 is a continuation byte.
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0u) != 0x80u) ++n;
    return n;
}

// The portal object the portal NPC stands on, or null.
const SceneObject* portalUnder(const Game& game, const Npc& npc) {
    for (const SceneObject& o : game.world->sceneObjects) {
        // kPortalObject is 31 characters long, so a shorter URL cannot contain it and the text
        // search is skipped.
        if (o.url.size() < 31 || o.url.find(kPortalObject) == std::string::npos) continue;
        // The offsets lead from the object's top left corner to the ring's centre; drawPortal uses
        // the same pair, so change them together. The test below is a square of 90 units to each
        // side, and the first match in list order wins.
        const float cx = o.x + 122.45f, cy = o.y + 102.6f;
        if (std::fabs(npc.x - cx) <= 90.0f && std::fabs(npc.y - cy) <= 90.0f) return &o;
    }
    return nullptr;
}

void drawPortal(Game& game, Npc& npc, const SceneObject& portal) {
    // Set before the early return, so the portal has its hit box even while its image is loading
    // or during the outline pass.
    npc.hitX = portal.x, npc.hitY = portal.y, npc.hitW = 245.0f, npc.hitH = 206.0f;
    const Sprite* s = game.fetchImage(kPortalImage, false);
    if (!s || !s->page || game.world->outlinePass || !game.renderer || s->sourceWidth <= 0) return;
    // 24 steps a second: over steps 0..10 the ring shrinks and fades, over
    // 11..21 it comes back.
    const int p = cycleIndex(npcClock(game) * 24.0, 22);
    // The pulse h falls from 1.0 at step 0 to 0.01 at step 10, restarts at 0.09 on step 11, climbs
    // to 0.9 at step 20 and is 1.0 at step 21. One round takes 22/24 of a second.
    const double h = p == 21 ? 1.0 : p > 10 ? (p - 10) * 0.09 : 1.0 - p * 0.099;
    // The same value goes into all four colour bytes below, so the colour dims together with the
    // opacity. Step 5 gives h = 0.505 and a = 129.
    const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(h, 0.0, 1.0) * 255.0 + 0.5);
    // The diameter moves far less than the opacity: 180 units at h = 1, about 128 at h = 0.01.
    const float d = static_cast<float>((h * 0.292 + 0.708) * 180.0);
    // World units per source pixel. The trim offsets are scaled by it too, so the cropped image
    // lands where it sat in the full square and the ring stays centred.
    const float k = d / static_cast<float>(s->sourceWidth);
    const float cx = portal.x + 122.45f, cy = portal.y + 102.6f;
    game.renderer->drawQuad(*s, cx - d * 0.5f + static_cast<float>(s->trimX) * k,
                            cy - d * 0.5f + static_cast<float>(s->trimY) * k, static_cast<float>(s->width) * k,
                            static_cast<float>(s->height) * k, s->u0, s->v0, s->u1, s->v1,
                            a | (a << 8) | (a << 16) | (a << 24), false, true);
}

void drawPlayerLike(Game& game, Npc& npc, int marker) {
    Actor actor;
    actor.id = negatedId(npc.id);
    readPlayerCode(npc.resCode, actor.classId, actor.gender);
    actor.x = npc.x;
    actor.y = npc.y;
    actor.facing = npc.facing;
    actor.name = npc.name;
    actor.nameColor = kNpcNameColor;
    drawActor(game, actor, false);
    // A fixed box reaching 40 units to each side, from 150 above the NPC's y to 10 below it; it
    // does not follow the actual frame.
    npc.hitX = npc.x - 40.0f, npc.hitY = npc.y - 150.0f, npc.hitW = 80.0f, npc.hitH = 160.0f;
    npc.pickSprite = actor.pickSprite;
    npc.pickX = actor.pickX;
    npc.pickY = actor.pickY;
    npc.pickW = actor.pickW;
    npc.pickH = actor.pickH;
    npc.pickLimitY = actor.pickLimitY;
    float top = 0.0f;
    drawQuestMarker(game, marker, npc, npc.y - 98.0f, top);
}

// The frame to show: the wanted one, else an earlier loaded frame of the
// same cycle, else the last frame drawn; only the wanted one is asked for.
const Sprite* motionFrame(Game& game, Npc& npc) {
    const bool walk = npc.walking;
    const int n = walk ? kWalkFrames : kIdleFrames;
    const int f = npcFrameIndex(npc, npcClock(game));
    std::string url = npcFrameUrl(npc, walk, f);
    const Sprite* s = game.fetchImage(url, false);
    // Searches backward from the wanted frame, nearest first, and wraps round: f = 2, j = 5, n =
    // 15 gives frame 12. The added n is needed because % keeps a negative sign.
    for (int j = 1; !s && j < n; ++j) {
        url = npcFrameUrl(npc, walk, ((f - j) % n + n) % n);
        s = readyImage(game, url);
    }
    if (s) {
        // The URL is kept, not the sprite pointer, so the next use looks the frame up again and
        // gets null if it is no longer ready. The remembered frame may show another facing or
        // motion.
        npc.lastFrameUrl = url;
        return s;
    }
    return npc.lastFrameUrl.empty() ? nullptr : readyImage(game, npc.lastFrameUrl);
}

void drawMotionFrame(Game& game, Npc& npc, const Sprite& s) {
    float size = 200.0f * npc.scale;
    // The NPC's position is a point halfway across the frame and 162/200 of the way down it.
    float left = npc.x - 100.0f * npc.scale;
    float top = npc.y - 162.0f * npc.scale;
    if (s.scale > 1.0f && std::isfinite(s.scale)) {
        // Frames larger than the standard size grow around their centre.
        const float g = (s.scale - 1.0f) * size * 0.5f;
        size *= s.scale;
        left -= g;
        top -= g;
    }
    drawSprite(game, &s, left, top, size, size, false, 0xffffffffu);
    npc.pickSprite = s;
    npc.pickX = left, npc.pickY = top, npc.pickW = size, npc.pickH = size;
    npc.pickLimitY = 1e9f;
    // Without a source width there is no ratio to compute; the hit box of an earlier frame then
    // stays in place.
    if (s.sourceWidth <= 0) return;
    // The hit box wraps only the visible part plus 8 units on each side. With size 200,
    // sourceWidth 400, trimX 100 and width 200, k is 0.5, hitX is left + 42 and hitW is 116. The
    // width ratio also serves the vertical values, as the frame is drawn square.
    const float k = size / static_cast<float>(s.sourceWidth);
    npc.hitX = left + static_cast<float>(s.trimX) * k - 8.0f;
    npc.hitY = top + static_cast<float>(s.trimY) * k - 8.0f;
    npc.hitW = static_cast<float>(s.width) * k + 16.0f;
    npc.hitH = static_cast<float>(s.height) * k + 16.0f;
}

void drawSpeech(Game& game, const Npc& npc, float markerTop) {
    const NpcSceneState& st = game.world->npcScene;
    // Written as a negated comparison, so the bubble ends exactly at speechUntil and a time that
    // is not a number shows none.
    if (st.speechNpcId != npc.id || !(st.speechUntil > game.gameTime) || game.hud->uiHidden ||
        game.world->outlinePass)
        return;
    const bool box = npc.hitW > 0.0f;
    const float ax = box ? npc.hitX + npc.hitW * 0.5f : npc.x;
    float ay = box ? npc.hitY : npc.y - 150.0f;
    // Zero means that no marker was drawn. Otherwise the smaller y wins, so the bubble sits above
    // both the figure and its marker.
    if (markerTop != 0.0f) ay = std::min(ay, markerTop);
    const float dp = game.ui ? game.ui->dpRatio() : 1.0f;
    // Turns a gap of 8 dp into world units, so it looks the same at each zoom: dp ratio 2 at zoom
    // 0.5 gives 32 units. The lower limits keep a zero zoom from dividing by zero.
    ay -= std::max(dp, 0.5f) / std::max(game.world->frame.worldZoom, 0.01f) * 8.0f;
    drawActorLabel(game, speechBubbleRml("wood", st.speechText, -1), "bubble", ax, ay, 0xffffffffu, true, 1.0f);
}

void drawName(Game& game, const Npc& npc) {
    if (npc.resCode == kPortalCode || npc.name.empty()) return;
    float opacity = 1.0f;
    const float zoom = game.world->frame.worldZoom;
    if (game.screenState == kScreenMap && zoom > 0.0f) {
        // The label fades while it would cover the own player's body.
        const float dp = game.ui ? game.ui->dpRatio() : 1.0f;
        // An estimate of 7 dp per character, not a measured width: 5 characters at ratio 1 and
        // zoom 0.5 count as 70 units.
        const float w = static_cast<float>(utf8Length(npc.name)) * 7.0f * dp / zoom;
        const float left = npc.x - w * 0.5f;
        const float px = game.player.x, py = game.player.y;
        const float labelTop = npc.y + 12.0f;
        // Overlap of two rectangles: the label, 16 dp high, and a body 60 units wide from 112
        // above the player's y to 6 below it.
        if (px + 30.0f > left && px - 30.0f < left + w && labelTop < py + 6.0f &&
            labelTop + dp * 16.0f / zoom > py - 112.0f)
            opacity = 0.15f;
    }
    // The named local lives until the method returns and so spans the label call; an unnamed
    // temporary would be destroyed before it.
    const LabelPlate plate(game, npcPlateKey(npc.id));
    // The name is plain text put into RML markup, so its special characters must be escaped.
    drawActorLabel(game, escapeRml(npc.name), "npc", npc.x, npc.y + 12.0f, kNpcNameColor, false, opacity);
}

}  // namespace

const std::unordered_map<std::string, int>& npcMarkerHeights() {
    // Built once, on the first call; later calls return the same table, so the reference stays
    // valid while the program runs.
    static const std::unordered_map<std::string, int> table = [] {
        std::unordered_map<std::string, int> t;
        t.reserve(700);
        for (const CodeRun& r : kMarkerCodes)
            for (std::int64_t c = r.first; c <= r.last; ++c) t[std::to_string(c)] = -111;
        // Must follow the loop over the runs, which would otherwise reset these codes to -111.
        for (const MarkerRow& r : kMarkerRows)
            for (std::int64_t c = r.first; c <= r.last; ++c) t[std::to_string(c)] = r.height;
        return t;
    }();
    return table;
}

// Maps the NPC's state to a marker number, with 0 for no marker. States 1 and 3 are translated,
// 102 to 104 pass through, and the rest, including 2, give 0.
int npcMarkerNumber(int state) {
    if (state == 1) return 102;
    if (state == 3) return 104;
    if (state >= 102 && state <= 104) return state;
    return 0;
}

std::string npcFrameUrl(const Npc& npc, bool walk, int frame) {
    std::string url = "/npc-motions/" + npc.resCode + (walk ? "/walk/" : "/idle/") +
                      std::to_string(std::clamp(npc.facing, 0, 7)) + "/" + std::to_string(frame);
    // The colour filter takes precedence over the enlarged variant. The suffix is part of the text
    // readyImage searches for, so fetching and lookup must both build their URLs here. The 1.01
    // threshold lets a scale just above 1 from rounding keep the plain image.
    if (!npc.colorFilter.empty())
        url += ".png?v=npc-hd-v42#cf=" + npc.colorFilter;
    else if (npc.scale > 1.01f)
        url += ".png?v=npc-hd-v42#cf=f";
    else
        url += ".png?v=npc-hd-v42";
    return url;
}

int npcFrameIndex(const Npc& npc, double clock) {
    // Walking follows the NPC's own walkTime, not the shared clock: 1.0 s is step 24, which is
    // frame 9.
    if (npc.walking) return cycleIndex(npc.walkTime * 24.0, kWalkFrames);
    // The id offsets NPCs of the same figure so they do not idle in step.
    const std::uint64_t magnitude =
        npc.id < 0 ? 0u - static_cast<std::uint64_t>(npc.id) : static_cast<std::uint64_t>(npc.id);
    // The remainder keeps the offset below 37 s however large the id is. Id 50 gives 1.85 s, which
    // at 0.1 s a step starts it on frame 18.
    const double offset = static_cast<double>(magnitude % 997u) * 0.037;
    const double step = npc.npcType == 21 ? 0.0667 : 0.1;
    return cycleIndex((offset + clock) / step, kIdleFrames);
}

void drawNpc(Game& game, Npc& npc) {
    if (npc.resCode.empty()) return;
    const int marker = npcMarkerNumber(npc.state);
    float markerTop = 0.0f;

    // A portal NPC standing on its object is drawn as the ring alone, without marker, bubble or
    // name. With no object near, it goes on to the motion images like other NPCs.
    if (npc.resCode == kPortalCode) {
        if (const SceneObject* portal = portalUnder(game, npc)) {
            drawPortal(game, npc, *portal);
            return;
        }
    }
    if (npc.resCode.starts_with("pc:")) {
        drawPlayerLike(game, npc, marker);
        return;
    }
    bool drawn = false;
    if (npc.resCode.starts_with("2060") || npc.resCode.starts_with("2050")) {
        if (const Sprite* s = motionFrame(game, npc)) {
            drawMotionFrame(game, npc, *s);
            drawn = true;
        }
    }
    // The box leaves the hit box and pick record as they were, so values from an earlier frame
    // remain in use.
    if (!drawn && npc.resCode != kPortalCode && !game.world->outlinePass && game.renderer)
        game.renderer->drawQuad(game.renderer->whiteTexture, npc.x - 10.0f, npc.y - 50.0f, 20.0f, 48.0f, 0, 0, 1, 1,
                                kPlaceholderColor);

    if (marker != 0) {
        const auto& heights = npcMarkerHeights();
        float base;
        // The table comes first, scaled with the figure: -111 at scale 2 is 222 units above y.
        // Next comes the hit box, where adding 8 removes the margin from drawMotionFrame, and last
        // a fixed height when no frame has set a box.
        if (auto it = heights.find(npc.resCode); it != heights.end())
            base = npc.y + static_cast<float>(it->second) * npc.scale;
        else if (npc.hitW > 0.0f)
            base = npc.hitY + 8.0f;
        else
            base = npc.y - 122.0f * npc.scale;
        drawQuestMarker(game, marker, npc, base, markerTop);
    }
    // Must come after the figure and the marker, because it places the bubble from this frame's
    // hit box and markerTop.
    drawSpeech(game, npc, markerTop);
    drawName(game, npc);
}

void drawPortalNpcs(Game& game) {
    // Iterates by reference because drawNpc writes the hit box, pick record and last frame URL
    // into the record; a copy would lose them between frames.
    for (auto& [id, npc] : game.world->sceneNpcs)
        if (isPortalNpc(npc)) drawNpc(game, npc);
}

}  // namespace qz
