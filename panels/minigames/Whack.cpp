/*
 * Runs a whack-a-mole round on the game clock: critters rise from nine holes, taps score them, and
 * the whole scene is rebuilt as markup text. action() starts a round; from then on render() is the
 * heartbeat that spawns, retires critters, ends the round and decides when to redraw. pointer()
 * feeds tap(), which judges a strike against the same WhackHole::riseAt() curve the drawing uses,
 * so what can be hit follows what is visible. Both sides share the holes, the effect list and the
 * counters, with hudDirty telling render() that the numbers changed outside its own timing.
 */
#include "panels/minigames/Whack.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/farm/FarmState.h"
#include "rml/core/ElementDocument.h"
#include "rml/core/Event.h"
#include "rml/core/EventListener.h"
#include "util/PrivateFile.h"

namespace qz {

namespace {

// Joined to the cache directory by recordPath(); the content is the bare decimal number that
// parseWhackRecord() reads back.
constexpr const char* kRecordFile = "bate_bicho.txt";
// A record is a handful of digits; a longer file is read only this far.
constexpr std::size_t kRecordReadLimit = 32;

// baseStay is the time in seconds a critter stays up before the round's speed-up and the random
// part are applied; motion is the folder name of its animation frames.
struct Kind {
    double baseStay;
    const char* motion;
};
// Indexed by WhackHole::kind, so the order is fixed: entry 3, the gold one, stays 0.4 s less than
// the others.
constexpr Kind kKinds[5] = {{1.15, "2060100000014"},
                            {1.15, "2060100000015"},
                            {1.15, "2060100001070"},
                            {0.75, "2060100200009"},
                            {1.15, "2060100000037"}};

// tap() draws an index from 0 to 3 for this list, so a change of its length has to be made there
// too.
const char* const kWords[4] = {"POW!", "BAM!", "TOING!", "PLAFT!"};


// (1 - c)^3 for c clamped to 0..1.
float sink(float c) {
    const float k = 1.0f - std::clamp(c, 0.0f, 1.0f);
    return k * k * k;
}

}  // namespace

float easeOutCubic(float t) {
    const float k = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - k * k * k;
}

// The default branch covers WordBubble. buildBoardMarkup() divides by this value to get an
// effect's progress, so it must stay above zero.
double whackFxLifetime(int kind) {
    switch (kind) {
        case WhackFx::ScoreText: return 0.8;
        case WhackFx::Spark: return 0.45;
        case WhackFx::Dust: return 0.35;
        default: return 0.4;
    }
}

// Reading stops at the first character that is not a digit, so " -12abc" gives -12 and "abc" gives
// 0.
int parseWhackRecord(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        any = true;
        // Once the value has passed the int range, further digits are consumed but no longer
        // added, so the long long cannot overflow however long the text is. "99999999999" stops at
        // 9999999999 and is then held to 2147483647.
        if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
    }
    if (!any) return 0;
    if (negative) return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

// An untouched critter rises for 0.12 s, stands for `stay` seconds and sinks for 0.16 s. A struck
// one follows a separate curve counted from hitAt: fully up for the first 35 percent of 0.32 s,
// about 0.11 s, then down. render() frees the hole slightly after either curve reaches 0, so
// changing these times means changing the limits there as well.
float WhackHole::riseAt(double now) const {
    if (!active) return 0.0f;
    if (hitAt < 0.0) {
        const double d = now - spawnAt;
        if (d < 0.12) return easeOutCubic(static_cast<float>(d / 0.12));
        if (d < stay + 0.12) return 1.0f;
        return sink(static_cast<float>((d - 0.12 - stay) / 0.16));
    }
    const double v = (now - hitAt) / 0.32;
    if (v < 0.35) return 1.0f;
    return sink(static_cast<float>((v - 0.35) / 0.65));
}

// Each panel gets its own seed, so the sequence of holes and kinds is not fixed from one panel to
// the next.
Whack::Whack() : rng(std::random_device{}()) { resetHoles(); }
Whack::~Whack() = default;

std::shared_ptr<SysPanel> Whack::makePanel() { return std::make_shared<Whack>(); }

// Round, critters, effects and hammer are all timed by the game clock; without a game it stands at
// 0.
double Whack::now() const { return game ? game->gameTime : 0.0; }

void Whack::resetHoles() { holes.fill(WhackHole{}); }

void Whack::sfx(const char* file, float volume) {
    if (game) game->playSfx(file, volume);
}

// Keeps the top 24 bits of the draw and scales them by 2 to the power -24. A float holds 24 bits
// exactly, so the largest result stays below 1 instead of rounding up to it.
float Whack::uniform() { return static_cast<float>(static_cast<double>(rng() >> 8) * 5.9604644775390625e-8); }

float Whack::randRange(float a, float b) { return a + uniform() * (b - a); }

// The two parts are joined without a separator, so cacheDir has to end with one. Without a game
// the name is relative to the working directory.
std::string Whack::recordPath() const { return (game ? game->cacheDir : std::string()) + kRecordFile; }

void Whack::opened() {
    // The file is read once per panel object; later openings keep the record in memory, which
    // endGame() keeps up to date.
    if (!recordLoaded) {
        recordLoaded = true;
        std::ifstream in(recordPath(), std::ios::binary);
        char buf[kRecordReadLimit] = {};
        in.read(buf, sizeof buf);
        // A short file makes read() fail although bytes arrived, so the length comes from gcount()
        // and not from the stream state. A file that could not be opened gives an empty text and
        // with it a record of 0.
        record = parseWhackRecord(std::string(buf, static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount()))));
    }
    // Opening always returns to the start cover, so a round that was running when the panel closed
    // is dropped without being scored.
    phase = Idle;
    fx.clear();
    resetHoles();
    hudDirty = true;
    dirty = true;
}

void Whack::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") {
        open = false;
        if (reopenMining && game) game->openSysPanel("mining");
    } else if (act == "play") {
        phase = Playing;
        startAt = now();
        // Leaves half a second of empty board before the first critter. Scores and holes are
        // cleared here, while the record stays.
        nextSpawnAt = startAt + 0.5;
        score = combo = bestCombo = hits = 0;
        fx.clear();
        resetHoles();
        hudDirty = true;
    }
}

void Whack::pointer(int phaseOfPointer, float x, float y) {
    const float bx = x - kBoardX, by = y - kBoardY;
    // Written as a negated test so that a NaN coordinate, for which each comparison is false, is
    // turned away as well. Points outside the board neither move the hammer nor count as a miss.
    if (!(bx >= 0.0f && by >= 0.0f && bx <= kBoardW && by <= kBoardH)) return;
    // Pointer phase 1 just moves the hammer, while phase 0 strikes; other phases are ignored.
    if (phaseOfPointer == 1) {
        hammerX = bx;
        hammerY = by;
    } else if (phaseOfPointer == 0) {
        tap(bx, by);
    }
}

void Whack::addSparks(float x, float y, const std::string& colour, int count) {
    // The angle is drawn from a full turn, 6.2832 radians, so the sparks scatter in random
    // directions.
    for (int i = 0; i < count; ++i) fx.push_back({WhackFx::Spark, x, y, now(), "", colour, uniform() * 6.2832f});
}

// The hammer swings on every tap, even on the cover, but scoring needs a running round. A strike
// that finds no target counts as a miss, and that includes one on a critter already hit.
void Whack::tap(float x, float y) {
    const double t = now();
    hammerX = x;
    hammerY = y;
    hammerAt = t;
    if (phase != Playing) return;
    int target = -1;
    for (int i = 0; i < 9 && target < 0; ++i) {
        const WhackHole& h = holes[static_cast<std::size_t>(i)];
        const float cx = holeX(i), cy = holeY(i);
        // The critter must be at least 35 percent out, which it is about 0.016 s after it spawns.
        // The box reaches 66 dp above and 22 dp below the centre while rows lie 62 dp apart, so
        // boxes of neighbouring rows overlap. The lower index wins: at x 60, y 60 with holes 0 and
        // 3 both up, hole 0 is struck.
        if (h.active && h.hitAt < 0.0 && h.riseAt(t) >= 0.35f && std::fabs(x - cx) <= 36.0f && y >= cy - 66.0f &&
            y <= cy + 22.0f)
            target = i;
    }
    if (target >= 0) {
        WhackHole& h = holes[static_cast<std::size_t>(target)];
        const float cx = holeX(target), cy = holeY(target);
        h.hitAt = t;
        if (h.kind == 4) {
            // The penalty stops at zero, so a score of 1 becomes 0. The combo is lost, while
            // `hits` and bestCombo keep their values.
            score = score - 2 > 0 ? score - 2 : 0;
            combo = 0;
            fx.push_back({WhackFx::ScoreText, cx, cy - 34, t, "-2", "#ff5a4a", 0.0f});
            fx.push_back({WhackFx::WordBubble, cx, cy - 34, t, "AI!", "#ff5a4a", 0.0f});
            addSparks(cx, cy - 34, "#ff5a4a", 6);
            sfx("whack_bad.wav", 0.75f);
        } else {
            const bool gold = h.kind == 3;
            ++hits;
            ++combo;
            bestCombo = std::max(bestCombo, combo);
            // The combo was raised just above, so the fifth hit in a row already counts double. A
            // gold hit that brings the combo to 10 has m = 3 and earns 9 points, shown as "+9 x3".
            const int m = combo / 5 + 1;
            const int points = m * (gold ? 3 : 1);
            // Far below any reachable score; keeps a hostile clock from overflowing it.
            if (score <= INT_MAX - points) score += points;
            std::string text = "+" + std::to_string(points);
            if (m > 1) text += " x" + std::to_string(m);
            fx.push_back({WhackFx::ScoreText, cx, cy - 34, t, text, gold ? "#ffe066" : "#fff6d0", 0.0f});
            const int word = std::uniform_int_distribution<int>(0, 3)(rng);
            fx.push_back({WhackFx::WordBubble, cx, cy - 40, t, kWords[word], gold ? "#ffd23a" : "#ffe9a6", 0.0f});
            addSparks(cx, cy - 34, gold ? "#ffd23a" : "#fff3a8", gold ? 12 : 8);
            if (gold) {
                sfx("whack_gold.wav", 0.85f);
                sfx("whack_hit.wav", 0.5f);
            } else {
                sfx("whack_hit.wav", 0.85f);
            }
        }
        // Any struck critter, the pirate too, shakes the board; a miss does not.
        shakeUntil = t + 0.12;
    } else {
        combo = 0;
        fx.push_back({WhackFx::Dust, x, y, t, "", "", 0.0f});
        sfx("whack_miss.wav", 0.55f);
    }
    hudDirty = true;
}

void Whack::spawnCritter() {
    std::vector<int> free;
    for (int i = 0; i < 9; ++i)
        if (!holes[static_cast<std::size_t>(i)].active) free.push_back(i);
    // With all nine holes taken the spawn is skipped, not postponed; render() sets the next spawn
    // time regardless.
    if (free.empty()) return;
    const int pick = free[static_cast<std::size_t>(
        std::uniform_int_distribution<int>(0, static_cast<int>(free.size()) - 1)(rng))];
    const double t = now();
    // The elapsed share of the round, 0 at the start and near 1 at the end, which shortens the
    // stay below.
    const float p = static_cast<float>((t - startAt) / kRoundSeconds);
    WhackHole& h = holes[static_cast<std::size_t>(pick)];
    h.active = true;
    h.kind = 0;
    h.spawnAt = t;
    // The value must be negative, because riseAt(), tap() and render() read zero or more as
    // already struck.
    h.hitAt = -1.0;
    const float u = uniform();
    // One draw decides the kind: 12 percent gold, 14 percent pirate, 24 percent kind 0 and 25
    // percent each for kinds 1 and 2. A draw of 0.2, for example, is a pirate.
    h.kind = u < 0.12f ? 3 : u < 0.26f ? 4 : u < 0.5f ? 0 : u < 0.75f ? 1 : 2;
    // An ordinary critter stays 1.05 to 1.25 s at the start of a round and about 0.55 to 0.75 s at
    // its end. Gold falls to roughly 0.15 to 0.35 s.
    h.stay = kKinds[h.kind].baseStay - 0.5 * p + (uniform() * 0.2 - 0.1);
    sfx("whack_pop.wav", 0.35f);
}

void Whack::endGame() {
    phase = Ended;
    // A tie writes nothing. The record in memory is raised before the file is written, so a failed
    // write still shows the new best while this panel lives.
    if (score > record) {
        record = score;
        std::string why;
        if (replacePrivateFile(recordPath(), std::to_string(score), &why))
            SDL_Log("[bate-bicho] novo recorde: %d", score);
        else
            SDL_Log("[bate-bicho] recorde nao gravado: %s", why.c_str());
    }
    sfx("whack_end.wav", 0.8f);
    hudDirty = true;
}

void Whack::render() {
    const double t = now();
    if (phase == Playing) {
        const double elapsed = t - startAt;
        // The end is tested before spawning, so no critter appears in the frame that closes the
        // round.
        if (elapsed >= kRoundSeconds) {
            endGame();
        } else if (t >= nextSpawnAt) {
            spawnCritter();
            const float p = static_cast<float>(elapsed / kRoundSeconds);
            // In the second half of the round, about one spawn in three brings a second critter at
            // the same moment.
            if (p > 0.5f && randRange(0.0f, 1.0f) < 0.35f) spawnCritter();
            // The gap shrinks from 0.77..0.93 s at the start to 0.32..0.48 s at the end. It is
            // counted from this frame, so a long pause does not release a burst of overdue
            // critters.
            nextSpawnAt = t + 0.85 - 0.45 * p + (uniform() * 0.16 - 0.08);
        }
        for (WhackHole& h : holes) {
            if (!h.active) continue;
            const bool hit = h.hitAt >= 0.0;
            // Both limits lie 0.01 to 0.02 s past the end of the matching riseAt() curve, so a
            // critter is out of sight before its hole is cleared for reuse.
            const bool done = hit ? t - h.hitAt > 0.34 : t - h.spawnAt > h.stay + 0.12 + 0.17;
            if (!done) continue;
            // Letting a critter get away costs the combo, but a pirate that leaves unharmed does
            // not, as sparing it is the right move.
            const bool escaped = !hit && h.kind != 4;
            h = WhackHole{};
            if (escaped) {
                combo = 0;
                hudDirty = true;
            }
        }
    }
    // While playing, the time bar moves each frame, so the HUD is rebuilt without waiting for the
    // flag.
    if (hudDirty || phase == Playing) buildHud();
    // Caps the costly board rebuild at 60 per second of game time; the round logic above still
    // runs on every call.
    if (t - lastBoardAt >= 1.0 / 60.0) {
        lastBoardAt = t;
        buildBoard();
    }
}

std::string Whack::buildHudMarkup(double t) const {
    std::string out = "<div class=\"tx tl\">Passar Tempo · Bate-Bicho</div><button class=\"hit x\" data-act=\"close\">X</button>";
    out += txClassDiv("Pontos", 18, 34, 80, 11, "lab", "");
    out += txClassDiv(std::to_string(score), 18, 45, 80, 20, "big", "");
    out += txClassDiv("Combo", 104, 34, 70, 11, "lab", "");
    const bool hot = combo >= 5;
    // From five hits on, the multiplier comes first: a combo of 7 reads "x2  (7)".
    const std::string comboText =
        hot ? "x" + std::to_string(combo / 5 + 1) + "  (" + std::to_string(combo) + ")" : std::to_string(combo);
    out += txClassDiv(comboText, 104, 47, 70, 16, "big", hot ? " color:#ff9a3c; font-size:13dp;" : " font-size:13dp;");
    out += txClassDiv("Recorde", 270, 34, 72, 11, "lab", " text-align:right;");
    out += txClassDiv(std::to_string(record), 270, 45, 72, 20, "big", " text-align:right;");
    // The share of time left: full on the start cover, empty once the round has ended.
    double k = 1.0;
    if (phase == Playing)
        k = std::max(kRoundSeconds - (t - startAt), 0.0) / kRoundSeconds;
    else if (phase == Ended)
        k = 0.0;
    // Rounded up, so the text starts at "30 s" and shows "1 s" through the last second.
    const std::string timeText =
        phase == Playing ? std::to_string(static_cast<int>(std::ceil(std::clamp(k, 0.0, 1.0) * kRoundSeconds))) + " s"
                         : "30 s";
    out += txClassDiv(timeText, 180, 34, 84, 11, "lab", " text-align:center;");
    out += "<div style=\"" + plainBoxStyle(180, 49, 84, 9) + " border-radius:5dp; background-color:#050d1acc; border:1dp #e2be5c99;\">" +
           "<div style=\"" + plainBoxStyle(1, 1, static_cast<float>(std::clamp(k, 0.0, 1.0) * 82.0), 7) +
           " border-radius:4dp; background-color:" + (k < 0.25 ? "#ff6a4a" : "#7fe08a") + ";\"></div></div>";
    out += txClassDiv("Toque nos bichinhos. Não bata no Pirata!", 16, 304, 328, 13, "lab", " text-align:center;");
    out += txClassDiv("Dourado vale 3  ·  5 acertos seguidos dobram os pontos", 16, 318, 328, 13, "lab",
                      " text-align:center; color:#ecd774;");
    return out;
}

void Whack::buildHud() {
    hudDirty = false;
    if (document) setRmlById(document, "hud", buildHudMarkup(now()));
}

// Not const, because drawing also drops expired effects and updates critterFrame. Later elements
// lie over earlier ones, so the order grass, holes, effects, hammer, cover matters.
std::string Whack::buildBoardMarkup(double now) {
    const float t = static_cast<float>(now);
    std::string out;
    out.reserve(16384);
    for (int i = 0; i < 26; ++i) {
        // Tuft positions follow from the index alone, so they stay put between rebuilds and only
        // the sway angle depends on time. Tuft 7, for example, lands at 331.1 - 320 + 4 = 15.1 dp.
        const float x = std::fmod(static_cast<float>(i) * 47.3f, 320.0f) + 4.0f;
        const float y = std::fmod(static_cast<float>(i) * 83.7f, 208.0f) + 4.0f;
        const float a = std::sin(static_cast<float>(i) + 2.0f * t) * 8.0f;
        out += "<div class=\"grass\" style=\"left:" + fmtFloat2(x) + "dp; top:" + fmtFloat2(y) +
               "dp; transform-origin: 50% 100%; transform: rotate(" + fmtFloat2(a) + "deg);\"></div>";
    }
    for (int i = 0; i < 9; ++i) {
        const WhackHole& h = holes[static_cast<std::size_t>(i)];
        const float cx = holeX(i), cy = holeY(i);
        out += "<div class=\"mound\" style=\"" + plainBoxStyle(cx - 52, cy - 6, 104, 38) + "\"></div>";
        out += "<div class=\"hole\" style=\"" + plainBoxStyle(cx - 42, cy, 84, 26) + "\"></div>";
        const float r = h.riseAt(now);
        if (r > 0.01f) {
            // The height of the critter's pivot inside the clip box: 82 when fully out, 146 when
            // hidden. The 170 dp picture starts 138 above it, which matches its transform origin
            // at 81 percent.
            const float y = (1.0f - r) * 64.0f + 82.0f;
            float sx = 1.0f, sy = 1.0f, rot = 0.0f;
            if (h.hitAt >= 0.0) {
                const float k = std::clamp(static_cast<float>((now - h.hitAt) / 0.12), 0.0f, 1.0f);
                sx = 1.0f + 0.18f * k;
                sy = 1.0f - 0.4f * k;
            } else {
                rot = std::sin(static_cast<float>((now - h.spawnAt) * 9.0)) * 4.0f;
            }
            out += "<div class=\"clip\" style=\"" + plainBoxStyle(cx - 36, cy - 73, 72, 86) + "\">";
            if (h.kind == 3)
                out += "<div style=\"" + plainBoxStyle(6, y - 54, 60, 60) + " border-radius:30dp; background-color:#ffd23a55;\"></div>";
            const int kind = std::clamp(h.kind, 0, 4);
            const double frameClock = (static_cast<double>(i) * 0.37 + now) / 0.06;
            // A frame lasts 0.06 s and the cycle has 26. The 0.37 s offset per hole keeps equal
            // critters out of step. The remainder is taken before the cast, as converting a
            // non-finite or oversized double to int is undefined.
            const int f = std::isfinite(frameClock) ? static_cast<int>(std::fmod(std::floor(std::fabs(frameClock)), 26.0)) : 0;
            // One remembered path per kind, shared by the holes showing that kind and handed back
            // to readyFramePath() on the next call.
            std::string& last = critterFrame[static_cast<std::size_t>(kind)];
            last = readyFramePath(std::string("/npc-motions/") + kKinds[kind].motion + "/idle/1/", f, 26,
                                  ".png?v=npc-hd-v42", last);
            out += "<div style=\"" + plainBoxStyle(-48, y - 138, 170, 170) + " decorator: image(" + last +
                   " contain center); transform-origin: 50% 81%; transform: rotate(" + fmtFloat2(rot) + "deg) scale(" +
                   fmtFloat2(sx) + ", " + fmtFloat2(sy) + ");\"></div>";
            if (h.kind == 4)
                out += "<div class=\"tx\" style=\"" + plainBoxStyle(46, y - 52, 16, 16) +
                       " line-height:15dp; text-align:center; font-size:11dp; font-weight:bold; color:#fff; "
                       "background-color:#d8402e; border-radius:8dp;\">!</div>";
            if (h.hitAt >= 0.0)
                for (int l = 0; l < 3; ++l) {
                    // Three stars a third of a turn apart (2.094 radians) circle above a struck
                    // critter on a flat ellipse.
                    const double a = (now - h.hitAt) * 12.0 + l * 2.094;
                    out += "<div class=\"spark\" style=\"left:" + fmtFloat2(std::cos(a) * 18.0 + 36.0) + "dp; top:" +
                           fmtFloat2((y - 46.0) + std::sin(a) * 5.0) + "dp; background-color:#fff3a8;\"></div>";
                }
            out += "</div>";
        }
        // Drawn after the critter, so the front rim covers its lower edge and it seems to come out
        // of the hole.
        out += "<div class=\"lip\" style=\"" + plainBoxStyle(cx - 46, cy + 12, 92, 16) + "\"></div>";
    }
    std::vector<WhackFx> kept;
    kept.reserve(fx.size());
    for (WhackFx& e : fx) {
        const double life = whackFxLifetime(e.kind);
        const double age = now - e.at;
        // Also drops an effect whose age is NaN. Survivors are moved to `kept`, in their old
        // order, and replace the list after the loop.
        if (!(age < life)) continue;
        const float h = static_cast<float>(age / life);
        switch (e.kind) {
            case WhackFx::ScoreText:
                out += "<div class=\"tx pop\" style=\"" + plainBoxStyle(e.x - 40, e.y - 10 - easeOutCubic(h) * 34, 80, 18) +
                       " line-height:18dp; font-size:" + fmtFloat2((1 - h) * 3 + 13) + "dp; color:" + e.colour +
                       "; opacity:" + fmtFloat2(1 - h * h) + ";\">" + escRml(e.text) + "</div>";
                break;
            case WhackFx::Spark: {
                const float d = easeOutCubic(h) * 34 + 8;
                out += "<div class=\"spark\" style=\"left:" + fmtFloat2(e.x + std::cos(e.angle) * d) + "dp; top:" +
                       fmtFloat2(e.y + std::sin(e.angle) * d * 0.8f + 18 * h * h) + "dp; background-color:" + e.colour +
                       "; opacity:" + fmtFloat2(1 - h) + ";\"></div>";
                break;
            }
            case WhackFx::Dust:
                for (int l : {-1, 1}) {
                    const float s = 18 * h + 8;
                    out += "<div class=\"dust\" style=\"" +
                           plainBoxStyle(e.x + static_cast<float>(l) * 9 * (h + 0.5f) - s / 2, e.y + 6 - s / 2 - 6 * h, s, 0.7f * s) +
                           " opacity:" + fmtFloat2((1 - h) * 0.6f) + ";\"></div>";
                }
                break;
            default: {
                // The bubble grows from 0.6 to about 1.05 in the first quarter of its life, then
                // shrinks slowly to 0.95.
                const float s = h < 0.25f ? 1.8f * h + 0.6f : 1.05f - 0.1f * h;
                out += "<div style=\"" + plainBoxStyle(e.x - 30, e.y - 46, 60, 30) + " transform: rotate(-8deg) scale(" +
                       fmtFloat2(s) + "); opacity:" + fmtFloat2(1 - h * h) + ";\"><div style=\"" + plainBoxStyle(6, 2, 48, 26) +
                       " border-radius:12dp; background-color:#2a1400; transform: rotate(12deg);\"></div><div style=\"" +
                       plainBoxStyle(4, 4, 52, 22) + " border-radius:10dp; background-color:" + e.colour +
                       ";\"></div><div class=\"tx\" style=\"" + plainBoxStyle(0, 4, 60, 22) +
                       " line-height:22dp; text-align:center; font-size:12dp; font-weight:bold; color:#7a1a0a;\">" +
                       escRml(e.text) + "</div></div>";
                break;
            }
        }
        kept.push_back(std::move(e));
    }
    fx = std::move(kept);
    const float d = static_cast<float>(now - hammerAt);
    // The swing goes from -35 to 50 degrees in 0.06 s and back by 0.2 s, then rests at -35. The
    // initial hammerAt of -10 puts a new panel straight in the resting pose.
    const float a = d < 0.06f ? d / 0.06f * 85 - 35 : d < 0.2f ? 50 - (d - 0.06f) / 0.14f * 85 : -35.0f;
    out += "<div style=\"" + plainBoxStyle(hammerX - 6, hammerY - 44, 56, 56) + " transform-origin: 6dp 44dp; transform: rotate(" +
           fmtFloat2(-a) + "deg); pointer-events: none;\"><div class=\"ham-h\" style=\"" + plainBoxStyle(22, 10, 8, 40) +
           " transform: rotate(35deg);\"></div><div class=\"ham-k\" style=\"" + plainBoxStyle(6, 0, 40, 18) +
           " transform: rotate(35deg);\"><div class=\"band\" style=\"" + plainBoxStyle(4, 0, 5, 16) +
           "\"></div><div class=\"band\" style=\"" + plainBoxStyle(29, 0, 5, 16) + "\"></div></div></div>";
    if (phase != Playing) {
        out += "<div class=\"cover\">";
        if (phase == Idle) {
            out += "<div class=\"tx big\" style=\"" + plainBoxStyle(0, 40, 328, 22) +
                   " line-height:22dp; text-align:center; font-size:17dp;\">Bate-Bicho</div>";
            out += "<div class=\"desc\" style=\"" + plainBoxStyle(30, 70, 268, 60) +
                   "\">Bata nos bichinhos que saem dos buracos antes que eles se escondam. 30 segundos, cada vez mais "
                   "rápido. A mineração continua enquanto você joga.</div>";
        } else {
            out += "<div class=\"tx big\" style=\"" + plainBoxStyle(0, 34, 328, 22) +
                   " line-height:22dp; text-align:center; font-size:17dp;\">Fim!</div>";
            out += "<div class=\"tx\" style=\"" + plainBoxStyle(0, 62, 328, 30) +
                   " line-height:30dp; text-align:center; font-size:26dp; font-weight:bold; color:#ffe08a;\">" +
                   std::to_string(score) + " pontos</div>";
            // endGame() has already raised the record, so a new best shows up here as equality; a
            // tie with the old one reads the same. A score of 0 is never announced as a record.
            const std::string note =
                score >= 1 && score >= record ? " · NOVO RECORDE!" : " · recorde " + std::to_string(record);
            out += "<div class=\"desc\" style=\"" + plainBoxStyle(20, 98, 288, 40) + "\">" + std::to_string(hits) +
                   " acertos · maior combo " + std::to_string(bestCombo) + " " + note + "</div>";
        }
        out += "<button class=\"hit btn\" data-act=\"play\" style=\"" + plainBoxStyle(104, 150, 120, 28) + "\">" +
               (phase == Idle ? "Começar" : "Jogar de novo") + "</button></div>";
    }
    return out;
}

void Whack::buildBoard() {
    const double t = now();
    if (document) {
        if (t < shakeUntil) {
            // The shake starts at 3 dp and fades to nothing over the 0.12 s set by tap().
            const float k = static_cast<float>((shakeUntil - t) / 0.12 * 3.0);
            const float tf = static_cast<float>(t);
            setPropertyById(document, "board", "transform",
                            "translate(" + fmtFloat2(std::sin(90 * tf) * k) + "dp, " + fmtFloat2(std::cos(70 * tf) * k) +
                                "dp)");
        } else {
            setPropertyById(document, "board", "transform", "none");
        }
    }
    // Built even without a document, since this call is also what removes expired effects.
    std::string markup = buildBoardMarkup(t);
    if (document) setRmlById(document, "board", markup);
}

}  // namespace qz
