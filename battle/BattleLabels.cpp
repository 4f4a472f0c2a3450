// What the pointer is over in the battle scene (the target a pending command
// would take, the combatant whose detail card shows) and the text layer
// drawn over the combatants: buff badges, chain labels, detail cards and
// name tags.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "battle/BattlePlayback.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneDraw.h"
#include "battle/BattleState.h"
#include "battle/WorldBattleCalls.h"
#include "battle/playback/SkillFxTables.h"
#include "game/Game.h"
#include "hud/menus/Menus.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

// An integer test hook, read once; `unset` when absent or empty.
int intHook(const EnvHook& hook, int unset) {
    // Text that isn't a number reads as 0 and not as `unset`, because atoi gives 0 for it.
    const char* v = hook.get();
    return v && *v ? std::atoi(v) : unset;
}

// Indexed by pet quality. battleNameColour caps the index at 5, so a quality of 9 takes the last
// entry, and 4 and 5 look the same.
const char* kPetQualityColours[6] = {"#ffffff", "#1aff1a", "#1f6bff", "#c03bff", "#ff6a00", "#ff6a00"};

std::string labelDp(float value) { return formatFixed1(value) + "dp"; }

// Appends the style property "name:<value>dp;" to the labels without
// building the text apart first.
void appendDp(std::string& out, const char* name, float value) {
    // The name goes in unchanged, so callers put a space in front of every property after the
    // first (" top", " width").
    out += name;
    out += ':';
    out += formatFixed1(value);
    out += "dp;";
}

// How many characters a UTF-8 text has (its lead bytes).
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    // Continuation bytes look like 10xxxxxx and are skipped: "ação" is 6 bytes but counts as 4.
    for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
    return n;
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The counter moves on lead bytes alone, so the cut falls just before a whole character.
        // With `count` 2, "ação" is cut at byte 3, where "ã" begins, and gives "aç".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
    }
    return text;
}

// A skill missing from the table counts as 0 targets. The result goes into the test log lines and
// steers nothing else here.
int skillTargetCount(const Game& game, std::int64_t skillId) {
    const auto it = game.battle->skillTable.find(skillId);
    return it == game.battle->skillTable.end() ? 0 : it->second.targetNum;
}

}  // namespace

// Lengths here are bytes, not characters: up to 16 bytes pass unchanged, and a longer name keeps
// at most 13 bytes before " ...".
std::string battleNameText(const std::string& name) {
    if (name.size() <= 16) return name;
    // If byte 13 is the second byte of an "ã", the cut steps back to 12, since half a character
    // would leave invalid UTF-8.
    std::size_t cut = 13;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + " ...";
}

// The order of the tests is the priority: pet quality, then the combatant's own colour, then the
// boss flags, then white. A pet whose quality is -1 falls through to the later tests.
std::string battleNameColour(const Combatant& c) {
    if (c.isPet && c.quality >= 0) return kPetQualityColours[std::min(c.quality, 5)];
    if (c.c >= 0) return hexColor(static_cast<std::uint32_t>(c.c & 0xFFFFFF));
    if (c.bossFlag == 1) return "#ff0000";
    if (c.bossFlag == 2) return "#00ff00";
    return "#ffffff";
}

// Works on the boxes that addBattleHitBox has collected since the last call and empties the list
// afterwards, so it has to run once the combatants have registered theirs. Game::mobile skips the
// pointer tests, but the highlight and aim map are still refreshed.
void battlePointerQuestions(Game& game, SceneFrame& frame) {
    BattleMembers& b = *game.battle;
    static const int fakeMouse = intHook(testHooks().fakeMouseBid, -1000);
    // True even for a hook set to empty text. The fake target is then -1000, which counts as no
    // target.
    static const bool fakeMouseSet = testHooks().fakeMouseBid.get() != nullptr;
    static const bool battleLog = testHooks().battleLog.get() != nullptr;
    static std::size_t loggedSize = static_cast<std::size_t>(-1);
    const BattlePointer& pointer = battlePointer(game);
    const float px = pointer.x, py = pointer.y;
    auto contains = [&](const BattleHitBox& box) {
        return box.x <= px && px <= box.x + box.width && box.y <= py && py <= box.y + box.height;
    };
    int target = -1;
    if (!game.mobile) {
        if (game.battleCanCommand()) {
            // Walks backwards so that the box registered last wins where two overlap. Positions
            // from 10 up are passed over, so an own-side box lying on top doesn't hide the
            // opponent under it.
            for (auto it = b.battleHitBoxes.rbegin(); it != b.battleHitBoxes.rend(); ++it) {
                if (it->position < 10 && contains(*it)) {
                    target = it->position;
                    break;
                }
            }
            if (fakeMouseSet) target = fakeMouse;
        }
        if (b.battleOpen) {
            // Unlike the target search, this stops at the topmost box under the pointer even when
            // that combatant can't be hovered, so nothing beneath it gets a card.
            for (auto it = b.battleHitBoxes.rbegin(); it != b.battleHitBoxes.rend(); ++it) {
                if (!contains(*it)) continue;
                if (game.battleSlotHoverable(it->position)) {
                    // A redraw is asked for only when the card moves to another combatant or had
                    // already lapsed. Resting on the same one just extends its time.
                    if (it->position != b.hoverPos || frame.now >= b.hoverUntil) b.battleDirty = true;
                    b.hoverPos = it->position;
                    b.hoverUntil = frame.now + 0.15;
                }
                break;
            }
        }
    }
    const bool allies = game.pickTargetsAllies();
    // The upper bound matters because the test hook can supply a position past 9.
    b.targetUnderPointer = target >= 0 && target <= 9 && !allies;
    BattleScene& scene = b.scene;
    scene.highlighted.clear();
    if (target >= 0 && !allies) {
        std::map<int, int> hit;
        int side = 0;
        game.areaPreview(target, hit, side);
        for (const auto& [pos, role] : hit)
            if (pos < 10) scene.highlighted.insert(pos);
        // With no area preview to go by, the combatant under the pointer is still marked by
        // itself.
        if (hit.empty()) scene.highlighted.insert(target);
        // Logged only when the number of highlighted positions changes, so a resting pointer
        // doesn't fill the log every frame.
        if (fakeMouseSet && battleLog && scene.highlighted.size() != loggedSize) {
            loggedSize = scene.highlighted.size();
            SDL_Log("BATALHA hover %d alvos=%zu magia %lld num %d", target, loggedSize,
                    static_cast<long long>(b.choiceSkillId), skillTargetCount(game, b.choiceSkillId));
        }
    }
    // Must come after both searches; boxes left in the list would be tested again next time at
    // outdated places.
    b.battleHitBoxes.clear();

    // The aim map of a marked target, and its photograph for the tests.
    const char* aimShot = testHooks().aimShot.get();
    scene.aimMap.clear();
    int ownSide = 0;
    game.refreshAreaPreview(scene.aimMap, ownSide);
    scene.aimOwnSide = ownSide != 0;
    // One picture per mark: aimShotFor remembers the mark's time, and a new mark brings a new
    // time. The wait of 0.45 holds the shot back until the mark has stood for a while.
    if (aimShot && *aimShot && !scene.aimMap.empty() && frame.now - b.targetMarkAt > 0.45 &&
        scene.aimShotFor != b.targetMarkAt && game.renderer) {
        scene.aimShotFor = b.targetMarkAt;
        ++scene.aimShots;
        std::string items;
        for (const auto& [pos, role] : scene.aimMap) items += " " + std::to_string(pos) + ":" + std::to_string(role);
        SDL_Log("BATALHA mira foto %d cor %d alvos%s magia %lld num %d", scene.aimShots, ownSide, items.c_str(),
                static_cast<long long>(b.choiceSkillId), skillTargetCount(game, b.choiceSkillId));
        game.renderer->requestScreenshot(std::string(aimShot) + "/mira" + std::to_string(scene.aimShots) + ".bmp");
    }
}

// The order of calls matters, since battlePointerQuestions gives overlapping boxes to the latest
// one.
void addBattleHitBox(Game& game, int position, float x, float y, float width, float height) {
    game.battle->battleHitBoxes.push_back({position, x, y, width, height});
}

std::string Game::hpCardRow(float top, const std::string& label, double current, double maximum,
                            const std::string& colour, float innerWidth) {
    // Only the bar is clamped, while the text prints the numbers as they come. 30 of 120 fills
    // 25%, 150 of 120 fills 100%, and a maximum of 0 leaves the bar empty instead of dividing by
    // it.
    const double p = maximum > 0.0 ? std::clamp(current / maximum, 0.0, 1.0) * 100.0 : 0.0;
    std::string out;
    out.reserve(360);
    out += "<div class=\"hl\" style=\"top:" + labelDp(top) + "; color:" + colour + ";\">" + escapeRml(label) + "</div>";
    out += "<div class=\"hv\" style=\"top:" + labelDp(top) + "; width:" + labelDp(innerWidth) + ";\">" + groupDigitsD(current) +
           " / " + groupDigitsD(maximum) + "</div>";
    out += "<div class=\"hbar\" style=\"top:" + labelDp(top + 8.4f) + "; width:" + labelDp(innerWidth) +
           ";\"><div class=\"hfill\" style=\"width:" + formatFixed1(p) + "%; background-color:" + colour +
           ";\"></div></div>";
    return out;
}

// Appends up to four blocks to frame.labels: buff badges, chain label, detail card and name tag.
// The badge row and the name tag are cached by position, so a field that affects their look must
// also be part of the comparison that guards the cache.
void appendCombatantLabels(Game& game, const Combatant& c, SceneFrame& frame) {
    BattleMembers& b = *game.battle;
    const int pos = c.position;
    const float s = frame.scale, z = frame.zoom;
    float x = 0.0f, y = 0.0f;
    game.battleActorPos(c, x, y);
    x += frame.shakeX;
    y += frame.shakeY;
    // Scales the distance from the zoom centre: with centre 100 and zoom 2, a point at 130 lands
    // on 160. The shake was added before this, so it grows with the zoom too.
    const float lx = (x - frame.zoomX) * z + frame.zoomX;
    const float ly = (y - frame.zoomY) * z + frame.zoomY;
    std::string& out = frame.labels;

    const std::string colour = battleNameColour(c);
    const std::string name = battleNameText(c.name);

    // A dead opponent loses badges and chain label, while the own side keeps them.
    if (pos >= 10 || !c.dead) {
        const float h = pos >= 10 ? (c.isPet ? 71.2f : 67.1f) : 57.6f;
        float r = ly - z * h * s;
        if (c.buffs.is_array() && !c.buffs.empty()) {
            const long long n = static_cast<long long>(c.buffs.size());
            // Badges stand four to a row, rounded up, at 15 dp a row plus a 1 dp gap. Five buffs
            // make (5 + 3) / 4 = 2 rows and lift the top by 31 dp.
            r = r - static_cast<float>((n + 3) / 4) * 20.0f * 0.75f - 1.0f;
            // The row is formatted again only when its buffs or its place change.
            BattleMembers::BadgeRow& row = b.badgeRows[pos];
            if (row.markup.empty() || row.centreX != lx || row.top != r || row.buffs != c.buffs) {
                row.markup = game.buffBadgesRml(c.buffs, lx, r, 0.75f, false, nullptr);
                row.buffs = c.buffs;
                row.centreX = lx;
                row.top = r;
            }
            out += row.markup;
        }
        const auto& chains = b.playback.battleChains;
        const auto chain = chains.find(pos);
        if (chain != chains.end() && chain->second.start + chain->second.duration >= frame.now &&
            !game.isOwnOrOwnPet(c)) {
            std::string text = chain->second.name;
            // Only ASCII letters change. Bytes of accented letters are left alone, which keeps the
            // UTF-8 valid.
            for (char& ch : text)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            if (chain->second.stacks > 1) text += " \xC3\x97" + std::to_string(chain->second.stacks);
            const float g = pos < 10 ? 66.0f : (c.isPet ? 79.0f : 75.0f);
            // Takes the higher of two places. For an opponent without badges at zoom and scale 1,
            // 10 dp above `r` wins (67.6 against 66). At zoom 2 the scaled height wins (132
            // against 125.2). Badges raise `r`, so the label clears them as well.
            const float top = std::min(r - 10.0f, ly - z * g * s);
            const auto chainColour = static_cast<std::uint32_t>(fxKindColor(chain->second.element));
            out += "<div class=\"chain\" style=\"";
            appendDp(out, "left", lx - 40.0f);
            appendDp(out, " top", top);
            appendDp(out, " width", 80.0f);
            out += " color:";
            out += hexColor(chainColour);
            out += ";\">";
            out += escapeRml(text);
            out += "</div>";
        }
    }

    static const int fakeHover = intHook(testHooks().fakeHover, -1000);
    // Renewed on every call, so the card of the hooked position never lapses while its labels are
    // being built.
    if (fakeHover == pos) {
        b.hoverPos = pos;
        b.hoverUntil = frame.now + 1.0;
    }

    if (b.hoverPos == pos && frame.now < b.hoverUntil) {
        float cw = 92.0f, o = 0.0f;
        std::string header;
        if (c.type == 2) {
            // Guild names are looked up by id, or by cid when the id is 0. A missing or empty name
            // gives the "no clan" text.
            const std::int64_t key = c.id != 0 ? c.id : c.cid;
            const auto guild = b.battleGuildNames.find(key);
            std::string text = className(c.classId) + " \xC2\xB7 " +
                               (guild != b.battleGuildNames.end() && !guild->second.empty()
                                    ? "Cl\xC3\xA3 " + guild->second
                                    : std::string("Sem cl\xC3\xA3"));
            std::size_t count = characterCount(text);
            if (count > 46) {
                text = firstCharacters(text, 46) + "...";
                count = 47;
            }
            // The width follows the header's characters, not bytes, so accents don't widen the
            // card. 38 characters come to 91.5 and keep the minimum of 92, while 40 give 96.
            cw = std::max(static_cast<float>(count) * 2.25f + 6.0f, 92.0f);
            header = "<div class=\"hs\" style=\"top:" + labelDp(1.5f) + "; width:" + labelDp(cw - 8.0f) + ";\">" +
                     escapeRml(text) + "</div>";
            o = 6.0f;
        }
        const float iw = cw - 8.0f;
        const bool withSp = pos >= 10 && c.spMax > 0.0;
        // The extra 12 dp is one more bar row, matching the step between rows at 11, 23 and 35.
        // The header line pushes everything down by `o`.
        const float height = o + (withSp ? 49.0f : 37.0f);
        out += "<div class=\"hcard\" style=\"left:" + labelDp(lx - cw * 0.5f) + "; top:" + labelDp(z * 10.0f + ly) +
               "; width:" + labelDp(cw) + "; height:" + labelDp(height) + ";\">" + header;
        out += "<div class=\"hn\" style=\"top:" + labelDp(o + 2.0f) + "; width:" + labelDp(iw) + ";\">N\xC3\xADvel " +
               std::to_string(c.level) + "</div>";
        out += game.hpCardRow(o + 11.0f, "HP", c.hp, c.hpMax, "#ff4a4a", iw);
        out += game.hpCardRow(o + 23.0f, "MP", c.mp, c.mpMax, "#5bbdff", iw);
        if (withSp) out += game.hpCardRow(o + 35.0f, "SP", c.sp, c.spMax, "#f0b72a", iw);
        out += "</div>";
    }

    NameTagPlace& place = b.scene.nameTagPlaces[pos];
    // Place and font text are rebuilt only when position, scale or zoom change. Colour and opacity
    // can change without a move, so they are written fresh below.
    if (place.box.empty() || place.x != lx || place.y != ly || place.scale != s || place.zoom != z) {
        place.box.clear();
        appendDp(place.box, "left", lx - s * 40.0f);
        appendDp(place.box, " top", z * 0.2f + ly);
        appendDp(place.box, " width", s * 80.0f);
        place.font.clear();
        // At scale 1 the font string stays empty and the `nm` class alone decides the sizes.
        if (s != 1.0f) {
            appendDp(place.font, " font-size", s * 7.4f);
            appendDp(place.font, " height", s * 9.0f);
            appendDp(place.font, " line-height", s * 8.0f);
        }
        place.x = lx;
        place.y = ly;
        place.scale = s;
        place.zoom = z;
    }
    out += "<div class=\"nm\" style=\"";
    out += place.box;
    out += " color:";
    out += colour;
    out += ';';
    out += place.font;
    const auto actor = b.playback.battleActorStates.find(pos);
    const float alpha = actor == b.playback.battleActorStates.end() ? 1.0f : actor->second.opacity;
    // A dead own-side combatant is always shown at half opacity, whatever the playback says.
    // Others follow the playback, and a value of 0.99 or more writes no property.
    if (c.dead && pos >= 10)
        out += " opacity:0.5;";
    else if (alpha < 0.99f) {
        out += " opacity:";
        out += formatFixed1(std::clamp(alpha, 0.0f, 1.0f));
        out += ';';
    }
    out += "\">";
    out += escapeRml(name);
    out += "</div>";
}

}  // namespace qz
