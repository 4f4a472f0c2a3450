// Fairy magics: a class-7 caster's magic is played with frame sequences of
// its own. A cast is recognised and timed, its frames are preloaded and
// pinned in the skill-effect atlas one step ahead, and when it plays the
// caster holds its cast pose, a burst may glow on the caster, a bolt flies
// to every target and an impact (another one on a debuffed target) plays
// on each target.
#include "battle/playback/FairyMagic.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattlePlayback.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Frames per magic and kind: variants 0 and 1, then 2 and 3 (0: no sheet).
constexpr int kSheetFrames[5][4][2] = {
    {{0, 0}, {16, 16}, {32, 52}, {0, 0}},
    {{0, 0}, {20, 20}, {48, 64}, {0, 0}},
    {{0, 0}, {0, 0}, {48, 60}, {0, 0}},
    {{0, 0}, {16, 16}, {28, 48}, {48, 64}},
    {{28, 36}, {20, 20}, {40, 56}, {56, 72}},
};
// Impact lead in flight frames: [kind 2 / 3][magic][awakened].
constexpr int kImpactLead[2][5][2] = {
    {{5, 18}, {6, 8}, {0, 0}, {5, 10}, {13, 20}},
    {{5, 18}, {6, 8}, {0, 0}, {12, 16}, {13, 20}},
};

// QZ_ELF_AWAKEN as an integer; -1 when unset.
int awakenHook() {
    // The hook is read once and kept for the life of the process. Text that is not a number parses
    // as 0, which elfShotFor takes as not awakened; a negative value leaves the step's own flag in
    // charge.
    static const int value = [] {
        const char* v = testHooks().elfAwaken.get();
        return v ? static_cast<int>(std::strtol(v, nullptr, 10)) : -1;
    }();
    return value;
}

// Null means the hook is unset. elfTargets tests for null alone, so even an empty text replaces
// the step's debuff marks; it parses as 0 and then no target counts as debuffed.
const char* debuffHookText() {
    const char* v = testHooks().elfDebuff.get();
    return v;
}

// An empty text counts as unset here, unlike in debuffHookText. A non-empty one becomes the front
// part of the screenshot file names.
const char* shotHook() {
    const char* v = testHooks().elfShot.get();
    return v && *v ? v : nullptr;
}

// The screenshots the hook still waits for (time, name), and the casts so far.
std::vector<std::pair<double, std::string>>& shotSchedule() {
    // startElfSkillFx appends to this list and drawElfSkillFx takes entries out, so it has to
    // outlive both the cast and the frame.
    static std::vector<std::pair<double, std::string>> schedule;
    return schedule;
}
int& shotCounter() {
    static int counter = 0;
    return counter;
}

// A position read from a step value: a number within the battle's range.
bool readPosition(const nlohmann::json& v, int& out) {
    if (!v.is_number()) return false;
    const double d = jsonAsDouble(v);
    // The negated comparison refuses NaN as well as negatives, and the upper bound keeps the cast
    // below within int. A fraction is cut off: 3.7 reads as position 3. On failure out keeps its
    // old value.
    if (!(d >= 0.0) || d > 1.0e6) return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace

// The result is the row in kSheetFrames and kImpactLead, or -1 for an id that is no fairy magic.
// Magics 0 to 2 own a single id plus a run of nine, magics 3 and 4 one run of ten: 9117 gives 1,
// 9131 gives 3.
int elfMagicIndex(std::int64_t id) {
    if (id == 9101 || (id >= 9104 && id <= 9112)) return 0;
    if (id == 9102 || (id >= 9113 && id <= 9121)) return 1;
    if (id == 9103 || (id >= 9122 && id <= 9130)) return 2;
    if (id >= 9131 && id <= 9140) return 3;
    if (id >= 9141 && id <= 9150) return 4;
    return -1;
}

ElfSheet elfSheet(int magic, int kind, int variant) {
    // Indices out of range and a zero in the frame table both yield a default ElfSheet, so callers
    // check frames before they use a sheet.
    if (magic < 0 || magic > 4 || kind < 0 || kind > 3 || variant < 0 || variant > 3) return {};
    const int frames = kSheetFrames[magic][kind][variant / 2];
    if (frames == 0) return {};
    ElfSheet s;
    // Magic, kind and variant each fill one decimal place of the sheet number: magic 4, kind 2,
    // variant 3 gives 7700 + 400 + 20 + 3 = 8123, with 56 frames from the second column.
    s.sheet = 7700 + 100 * magic + 10 * kind + variant;
    s.frames = frames;
    if (kind == 1) {
        // The bolt's width is read again in drawElfSkillFx, where a width below 280 selects the
        // shorter gaps at both ends of the flight.
        const bool large = variant >= 2 || magic == 4;
        s.width = large ? 280 : 240;
        s.height = large ? 128 : 112;
    } else {
        s.width = 320;
        s.height = 400;
    }
    return s;
}

int elfImpactLead(int kind, int magic, bool awakened) {
    if (magic < 0 || magic > 4) return 0;
    // Kind 3 reads the second table and other kinds the first; the two differ only for magic 3.
    // The lead is how many flight frames before the bolt's arrival the impact starts.
    return kImpactLead[kind == 3 ? 1 : 0][magic][awakened ? 1 : 0];
}

double elfShotTotal(const ElfShot& shot) {
    // Magic 2 has no flight, so impact frames take its place. At normal speed that is 12 * 0.036 +
    // 0.301 = 0.733 s, against 0.301 + 0.52 + 0.02 = 0.841 s for a bolt magic without a burst.
    if (shot.magic == 2) return (shot.awakened ? 16.0 : 12.0) * shot.flightFrame + shot.releaseSpan;
    return shot.flight + shot.releaseSpan + 0.02;
}

// The cast runs in three parts: frames 0 to 5 at the normal pace, frame 6 held until castHold,
// then frame 7 onwards. With frameTime 0.043 and castHold 0.301 the hold lasts one frame; with
// castHold 0.784 it lasts about 0.53 s.
int elfCastFrame(const BattleActorState& state, double elapsed, double frameTime, int frames) {
    if (!(frameTime > 0.0) || frames <= 0) return 0;
    const double last = static_cast<double>(frames - 1);
    if (elapsed < 6.0 * frameTime) return static_cast<int>(std::clamp(elapsed / frameTime, 0.0, last));
    const double hold = state.castHold;
    if (elapsed < hold - 0.000001) return std::min(6, frames - 1);
    // The small offset matches the one in the hold test, so a time just short of castHold through
    // rounding gives 7 and not a value below it. A sheet with fewer frames stays on its last one.
    return static_cast<int>(std::clamp((elapsed - hold + 0.000001) / frameTime + 7.0, 0.0, last));
}

std::string elfFramePath(int sheet, int frame) {
    return "/skill-effect/" + std::to_string(sheet) + "_f" + std::to_string(frame) + ".png";
}

void facingVector(int facing, float& x, float& y) {
    // The double modulo brings negative facings into 0 to 7 as well: -1 becomes 7 and takes the
    // second pair of values.
    const int f = ((facing % 8) + 8) % 8;
    x = f <= 3 ? 137.0f : 69.0f;
    y = f <= 3 ? 85.0f : 74.0f;
}

// Decides whether a step is a fairy cast and, if so, works out its timing. The checks that return
// false come before shot is written, so a refused step leaves the caller's shot as it was.
bool Game::elfShotFor(int pos, const json& values, ElfShot& shot) {
    if (prefEnabled("noSkillFx")) return false;
    auto skillOf = [&](const char* key) {
        const double v = jsonNumberOr(values, key, -1.0);
        // A missing or non-matching value ends as -1. The range test comes before the cast because
        // converting a huge double or NaN to an integer is undefined.
        return v >= 0.0 && v < 1.0e15 ? elfMagicIndex(static_cast<std::int64_t>(v)) : -1;
    };
    int magic = skillOf("baseSkillId");
    if (magic < 0) magic = skillOf("skillId");
    if (magic < 0) return false;
    const auto it = battle->combatants.find(pos);
    if (it == battle->combatants.end() || it->second.type != kCombatantPlayer) return false;
    const Combatant& c = it->second;
    // For the own character, class and gender come from the player record and not from the
    // combatant. A player id of 0 matches nobody, so combatants with id 0 are not mistaken for the
    // own one.
    const bool own = player.id != 0 && (c.id == player.id || c.cid == player.id);
    const int classId = own ? player.classId : c.classId;
    const int gender = own ? player.gender : c.gender;
    if (classId != 7) return false;

    shot = ElfShot{};
    shot.magic = magic;
    shot.awakened = awakenHook() >= 0 ? (awakenHook() != 0 ? 1 : 0) : (jsonNumberOr(values, "elfAwaken", 0.0) != 0.0);
    const char* debuff = debuffHookText();
    shot.debuffAll = debuff && std::strtol(debuff, nullptr, 10) != 0;
    // Awakening selects the pair 2 and 3, and a gender other than 1 the odd number of the pair.
    // elfSheet relies on this when it halves the variant to find the frame column.
    shot.variant = shot.awakened * 2 + (gender != 1 ? 1 : 0);

    const double s = animSpeedFactor(*this), b = battleSpeedFactor(*this), S = std::max(s, 0.1);
    // The release frame shrinks with the animation speed but has a floor set by the battle speed.
    // With s = 2 and b = 1, 43 / 2 rounds to 22 ms and the floor raises it to 28 ms, so
    // releaseSpan is 0.196 s.
    shot.release = std::max(std::round(43.0 / s), 28.0 / b) / 1000.0;
    shot.flightFrame = 36.0 / S / 1000.0;
    shot.frame = 28.0 / S / 1000.0;
    shot.releaseSpan = 7.0 * shot.release;
    // A magic with a burst holds the cast until the burst has mostly played. Awakened at normal
    // speed that is 28 * 0.028 = 0.784 s in place of 0.301 s.
    if (elfSheet(magic, 0, shot.variant).frames > 0)
        shot.releaseSpan = std::max(shot.releaseSpan, (shot.awakened ? 28.0 : 22.0) * shot.frame);
    shot.single = magic == 2;
    shot.flight = magic == 2 ? 0.0 : 520.0 / S / 1000.0;
    return true;
}

std::vector<ElfTarget> Game::elfTargets(int caster, int target, const json& values, const ElfShot& shot) {
    std::vector<int> candidates;
    const json& bullets = jsonMember(values, "bulletTargets");
    if (bullets.is_array())
        for (const json& v : bullets) {
            int p = -1;
            // Keeps the listed order, drops repeats and leaves out the caster, so one target
            // cannot receive two bolts or impacts from a cast.
            if (readPosition(v, p) && p != caster && std::find(candidates.begin(), candidates.end(), p) == candidates.end())
                candidates.push_back(p);
        }
    // The step's own target stands in only when the list gave nobody. If that target is the
    // caster, the result stays empty and no bolt or impact is made.
    if (candidates.empty() && target >= 0 && target != caster) candidates.push_back(target);

    std::set<int> debuffed;
    const json& marks = jsonMember(values, "elfDebuffTargets");
    if (marks.is_array())
        for (const json& v : marks) {
            int p = -1;
            if (readPosition(v, p)) debuffed.insert(p);
        }

    const int mainTarget = std::find(candidates.begin(), candidates.end(), target) != candidates.end()
                         ? target
                         : (candidates.empty() ? -1 : candidates.front());
    const bool hook = debuffHookText() != nullptr;
    std::vector<ElfTarget> out;
    out.reserve(candidates.size());
    for (int c : candidates) {
        ElfTarget t;
        t.pos = c;
        // Awakened magic 1 strikes its main target at full strength of effect and the others with
        // the plain sheets: subtracting 2 turns variant 2 or 3 into 0 or 1.
        t.secondary = shot.magic == 1 && shot.awakened && c != mainTarget;
        t.variant = t.secondary ? shot.variant - 2 : shot.variant;
        const bool isDebuffed = hook ? shot.debuffAll : debuffed.count(c) > 0;
        // Kind 3 is used only where the table has frames for it, which is the case for magics 3
        // and 4; elsewhere a debuffed target gets the ordinary impact.
        t.kind = isDebuffed && elfSheet(shot.magic, 3, t.variant).frames > 0 ? 3 : 2;
        // The main target goes to the front because startElfSkillFx treats index 0 as the main one
        // in its log and staggers magic 2 by index.
        if (c == mainTarget) out.insert(out.begin(), t);
        else out.push_back(t);
    }
    return out;
}

// Called ahead of a cast and again by startElfSkillFx. Without values the targets are unknown, so
// the burst and the ordinary impact of the shot's variant are fetched.
void Game::preloadElfSkillFx(const ElfShot& shot, int caster, int target, const json* values) {
    std::vector<std::pair<int, int>> needed{{0, shot.variant}};
    std::vector<ElfTarget> targets;
    if (values) targets = elfTargets(caster, target, *values, shot);
    for (const ElfTarget& t : targets) {
        needed.emplace_back(t.kind, t.variant);
        needed.emplace_back(1, t.variant);
    }
    if (targets.empty()) needed.emplace_back(2, shot.variant);
    // Targets often share sheets; sorting first lets unique remove repeats that are not
    // neighbours.
    std::sort(needed.begin(), needed.end());
    needed.erase(std::unique(needed.begin(), needed.end()), needed.end());

    std::vector<std::string> paths;
    for (const auto& [kind, variant] : needed) {
        const ElfSheet sheet = elfSheet(shot.magic, kind, variant);
        for (int n = 1; n <= sheet.frames; ++n) {
            paths.push_back(elfFramePath(sheet.sheet, n));
            // Bursts and impacts are drawn in two passes, behind and in front, and need both
            // layers. Bolts have a single layer.
            if (kind != 1) paths.push_back(elfFramePath(sheet.sheet + kElfFrontLayer, n));
        }
    }
    auto& pins = battle->pinnedFrames;
    for (auto it = pins.begin(); it != pins.end();) {
        // Expired pins are dropped before new ones are added, so the map does not keep the frames
        // of old casts.
        if (it->second < gameTime) it = pins.erase(it);
        else ++it;
    }
    for (const std::string& path : paths) {
        double& until = pins[path];
        // The later time wins, so preloading again lengthens a pin and does not cut one short.
        until = std::max(until, gameTime + 5.0);
        fetchImage(path, false);
    }
}

bool Game::isElfCasting(const BattleActorState& state) const {
    // castStart was copied from motionStart, so the exact comparison holds. Once another motion
    // starts at a different time the two differ, and the cast counts as over without castStart
    // being cleared.
    return state.castStart >= 0.0 && state.motion == 2 && state.motionStart == state.castStart;
}

void Game::startElfSkillFx(int caster, int target, const json& values, const ElfShot& shot,
                           BattleActorState& casterState) {
    SpecialFxState& sf = battle->specialFx;
    const double now = gameTime;
    preloadElfSkillFx(shot, caster, target, &values);
    BattleActorState& st = setBattleMotion(caster, 2, -1);
    st.castHold = shot.releaseSpan;
    // castStart must be taken after setBattleMotion, from the state it returned; isElfCasting
    // compares these two values.
    st.castStart = st.motionStart;
    // The caller's state may be a different object from the one setBattleMotion returned, and then
    // needs the same hold and start.
    if (&casterState != &st) {
        casterState.castHold = st.castHold;
        casterState.castStart = st.castStart;
    }
    const std::vector<ElfTarget> targets = elfTargets(caster, target, values, shot);

    const ElfSheet burst = elfSheet(shot.magic, 0, shot.variant);
    if (burst.frames > 0) sf.elfFx.push_back({caster, burst.sheet, burst.frames, now, shot.frame, false, 0.38f});

    for (std::size_t i = 0; i < targets.size(); ++i) {
        const ElfTarget& t = targets[i];
        double impactAt = 0.0;
        if (shot.magic == 2) {
            // Magic 2 strikes without a bolt. Its impacts follow one another by 0.045 s in groups
            // of five, so the sixth target starts together with the first.
            impactAt = now + shot.releaseSpan + static_cast<double>(i % 5) * 0.045;
        } else {
            const int lead = elfImpactLead(t.kind, shot.magic, !t.secondary && shot.awakened != 0);
            // The impact starts before the bolt arrives, but not before the cast. Awakened magic 4
            // at normal speed: 0.784 + 0.52 - 20 * 0.036 = 0.584 s after now.
            impactAt = std::max(now + shot.releaseSpan + shot.flight - lead * shot.flightFrame, now);
        }
        const ElfSheet impact = elfSheet(shot.magic, t.kind, t.variant);
        if (impact.frames > 0)
            sf.elfFx.push_back({t.pos, impact.sheet, impact.frames, impactAt, shot.flightFrame,
                                t.pos >= 10 && shot.magic != 2, 1.0f});
        const ElfSheet bolt = shot.magic == 2 ? ElfSheet{} : elfSheet(shot.magic, 1, t.variant);
        if (bolt.frames > 0)
            sf.elfBolts.push_back({caster, t.pos, bolt.sheet, bolt.frames, bolt.width, bolt.height,
                                   now + shot.releaseSpan, shot.flight, shot.flightFrame});
        if (testHooks().battleLog)
            SDL_Log("ELFO alvo %d%s debuff=%s impacto=%d disparo=%d", t.pos, i == 0 ? " (principal)" : "",
                    t.kind == 3 ? "pegou" : "nao", impact.sheet, bolt.sheet);
    }

    if (shotHook()) {
        const int n = shotCounter()++;
        const double E = now + shot.releaseSpan, F = shot.flight;
        const std::string prefix = std::to_string(n) + "_m" + std::to_string(shot.magic) + "_";
        const std::pair<double, const char*> phases[] = {
            {E - 2.5 * shot.release, "1puxando"},         {E + 0.012, "2solta"},
            {E + 0.5 * F + 0.02, "3voo"},                 {E + F + 0.03, "4chega"},
            {E + F + 8.0 * shot.flightFrame, "5impacto"}, {E + F + 18.0 * shot.flightFrame, "6depois"}};
        for (const auto& [at, phase] : phases) shotSchedule().emplace_back(at, prefix + phase);
    }
    if (testHooks().battleLog)
        SDL_Log("ELFO magia=%d desperta=%d debuff=%d var=%d alvos=%zu soltura=%.0fms voo=%.0fms t=%.3f", shot.magic,
                shot.awakened, shot.debuffAll ? 1 : 0, shot.variant, targets.size(), shot.releaseSpan * 1000.0,
                shot.flight * 1000.0, now);
    // New effects are appended, so cutting from the front drops the oldest and keeps the last
    // kElfFxLimit.
    if (sf.elfFx.size() > static_cast<std::size_t>(kElfFxLimit))
        sf.elfFx.erase(sf.elfFx.begin(), sf.elfFx.end() - kElfFxLimit);
}

void Game::logMissingElfFrame(int sheet, int frame) {
    if (!testHooks().battleLog) return;
    static std::set<long long> logged;
    // Sheet and frame are packed into one key, 7712 and 3 giving 7712003, so a missing frame is
    // logged once and not on each redraw.
    if (logged.insert(static_cast<long long>(sheet) * 1000 + frame).second)
        SDL_Log("ELFO FALTOU quadro %d_f%d", sheet, frame);
}

void Game::drawSkillEffect(int pos, float x, float y, bool front) {
    if (!renderer) return;
    const float p = ui ? ui->dpRatio() : 1.0f;
    for (const ElfFx& fx : battle->specialFx.elfFx) {
        if (fx.pos != pos || fx.start > gameTime || !(fx.frameTime > 0.0)) continue;
        // Time since the start counted in frames: 0.1 s at 0.036 s per frame is 2.78, which shows
        // frame 3, as file names count from 1. Finished effects are skipped here and removed later
        // by drawElfSkillFx.
        const double step = (gameTime - fx.start) / fx.frameTime;
        if (step >= static_cast<double>(fx.frames)) continue;
        const int n = static_cast<int>(step) + 1;
        const int sheet = front ? fx.sheet + kElfFrontLayer : fx.sheet;
        const Sprite* sp = fetchImage(elfFramePath(sheet, n), false);
        if (!sp) {
            logMissingElfFrame(sheet, n);
            continue;
        }
        if ((sp->width <= 1 && sp->height <= 1) || sp->sourceWidth <= 0) continue;
        const float boxW = static_cast<float>(sp->sourceWidth) * 0.5f;
        const float left = x - boxW * 0.5f, top = y - 165.0f;
        // Trimmed sprites are placed by the gap cut from their source image. Mirrored, the right
        // gap becomes the left one: source 320, trimX 40, width 200 leaves 80.
        const float trimX = fx.mirror ? static_cast<float>(sp->sourceWidth - sp->trimX - sp->width)
                                      : static_cast<float>(sp->trimX);
        // The effect's own alpha dims the back layer alone; the burst's 0.38 does not touch its
        // front layer.
        const float alpha = front ? 1.0f : std::clamp(fx.alpha, 0.0f, 1.0f);
        const auto a = static_cast<std::uint32_t>(alpha * 255.0f + 0.5f);
        renderer->drawQuad(*sp, (left + trimX * 0.5f) * p, (top + static_cast<float>(sp->trimY) * 0.5f) * p,
                           static_cast<float>(sp->width) * 0.5f * p, static_cast<float>(sp->height) * 0.5f * p,
                           sp->u0, sp->v0, sp->u1, sp->v1, (a << 24) | 0x00ffffffu, fx.mirror);
    }
}

void Game::drawElfSkillFx(const std::map<int, Point>& positions) {
    SpecialFxState& sf = battle->specialFx;
    const double now = gameTime;
    const float p = ui ? ui->dpRatio() : 1.0f;
    const float k = battle->scene.battleSceneScale;
    for (const ElfBolt& bolt : sf.elfBolts) {
        if (!renderer || bolt.start > now || now > bolt.start + bolt.flight) continue;
        const auto from = positions.find(bolt.from), to = positions.find(bolt.to);
        if (from == positions.end() || to == positions.end()) continue;
        const float ax = to->second.first, ay = to->second.second - 8.0f * k;
        const float dx = ax - from->second.first, dy = ay - from->second.second;
        // The floor of 1 avoids dividing by zero when caster and target share a point.
        const float L = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
        const float ux = dx / L, uy = dy / L, h = k * 0.5f;
        const bool small = bolt.width < 280;
        // The flight starts and ends short of the bodies. At scale 1 a small bolt starts 17 units
        // from the caster and stops 32.5 before the aim point.
        const float lead = (small ? 34.0f : 62.0f) * h, tail = (small ? 65.0f : 90.0f) * h;
        const float sx = from->second.first + ux * lead, sy = from->second.second + uy * lead;
        const float ex = ax - ux * tail, ey = ay - uy * tail;
        const float c = bolt.flight > 0.0 ? static_cast<float>(std::clamp((now - bolt.start) / bolt.flight, 0.0, 1.0))
                                          : 1.0f;
        const float px = sx + (ex - sx) * c, py = sy + (ey - sy) * c;
        const double loops = bolt.frameTime > 0.0 ? (now - bolt.start) / bolt.frameTime : 0.0;
        const int frame =
            static_cast<int>(std::fmod(std::clamp(loops, 0.0, 1.0e9), static_cast<double>(std::max(bolt.frames, 1)))) + 1;
        const Sprite* sp = fetchImage(elfFramePath(bolt.sheet, frame), false);
        if (!sp) {
            logMissingElfFrame(bolt.sheet, frame);
            continue;
        }
        if (sp->sourceWidth <= 0 || sp->sourceHeight <= 0) continue;
        const float boxL = px - static_cast<float>(sp->sourceWidth) * h * 0.5f;
        const float boxT = py - static_cast<float>(sp->sourceHeight) * h * 0.5f;
        const float angle = std::atan2(uy, ux) * 57.2957795f;
        // The trimmed quad is offset inside its full box, yet it turns about the box's centre, so
        // the bolt stays on its line whatever was trimmed.
        renderer->drawQuadRotated(*sp, (boxL + static_cast<float>(sp->trimX) * h) * p,
                                  (boxT + static_cast<float>(sp->trimY) * h) * p,
                                  static_cast<float>(sp->width) * h * p, static_cast<float>(sp->height) * h * p,
                                  px * p, py * p, angle, sp->u0, sp->v0, sp->u1, sp->v1, 0xffffffffu);
    }
    if (const char* prefix = shotHook()) {
        auto& schedule = shotSchedule();
        for (auto it = schedule.begin(); it != schedule.end(); ++it) {
            if (it->first > now) continue;
            if (renderer) renderer->requestScreenshot(std::string(prefix) + it->second + ".bmp");
            SDL_Log("ELFO foto %s atraso=%.0fms", it->second.c_str(), (now - it->first) * 1000.0);
            schedule.erase(it);
            // One screenshot is requested per call; others that are due wait for later frames, and
            // the logged delay shows by how much. The break is also required because erase
            // invalidates the iterator.
            break;
        }
    }
    // Cleanup follows the drawing, so a bolt is kept through its last moment. Effects stay 0.05 s
    // beyond their last frame.
    sf.elfBolts.erase(std::remove_if(sf.elfBolts.begin(), sf.elfBolts.end(),
                                     [now](const ElfBolt& b) { return now > b.start + b.flight; }),
                      sf.elfBolts.end());
    sf.elfFx.erase(std::remove_if(sf.elfFx.begin(), sf.elfFx.end(),
                                  [now](const ElfFx& f) {
                                      return now > static_cast<double>(f.frames) * f.frameTime + f.start + 0.05;
                                  }),
                   sf.elfFx.end());
}

}  // namespace qz
