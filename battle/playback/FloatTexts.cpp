// Floating battle texts: damage, gains, status and chain texts, the counter
// shout, hit totals and shields, with the side effects of a critical hit and
// of the own player being hurt, and their markup every frame.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/playback/PlaybackReaders.h"
#include "battle/playback/SkillFxTables.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Indexed by text kind: 0 damage, 1 health gained, 2 mana gained, 3 status text. kindColour
// clamps, so a larger kind takes the last colour.
const char* const kKindColours[4] = {"#ff3838", "#47ff7b", "#3b82f6", "#ffe76f"};

const char* kindColour(int kind) { return kKindColours[std::clamp(kind, 0, 3)]; }

// Accepts digits and signs in any order, so "-120" and "+35" pass while "12.5" and an empty text
// do not.
bool numericText(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; });
}

bool digitsOnly(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number as text, the value truncated and saturated.
std::string wholeText(double v) {
    // NaN is the one value unequal to itself and is shown as 0. The limits of 9.0e18 lie inside
    // long long, which keeps the cast defined.
    if (!(v == v)) return "0";
    const long long n = static_cast<long long>(std::clamp(v, -9.0e18, 9.0e18));
    return std::to_string(n);
}

std::string opacityText(float v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2f", static_cast<double>(std::clamp(v, 0.0f, 1.0f)));
    return b;
}

std::string dpText(float v) { return formatFixed1(v) + "dp"; }

// A critical number's box; plain numbers and shouts move above it.
struct CritBox {
    // x is the centre of the number and top and bottom its vertical extent, in the dp units of the
    // markup.
    float x, top, bottom;
};

// The first n UTF-8 code points of text.
std::string leadingCodePoints(const std::string& text, long long n) {
    std::size_t i = 0;
    long long count = 0;
    while (i < text.size() && count < n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ++count;
    }
    return text.substr(0, i);
}

bool ownCharacter(const Game& game, const Combatant& c) {
    return c.type == kCombatantPlayer && game.player.id != 0 && (c.id == game.player.id || c.cid == game.player.id);
}

}  // namespace

// Turns a step's values into at most one floating text. The kind is settled first, then the side
// effects of a critical or of the own player being hurt, and last the colour and the entry itself.
void Game::addBattleStatusText(int position, const json& values, int actionCode) {
    PlaybackState& p = battle->playback;
    const double now = gameTime;
    const double s = animSpeedFactor(*this);
    std::string text;
    int colour = -1;
    double size = 0.0;
    const json& status = jsonMember(values, "status");
    if (status.is_object()) {
        const json& t = jsonMember(status, "text");
        if (t.is_string())
            text = jsonAsString(t);
        else if (t.is_number())
            text = wholeText(jsonAsDouble(t));
        // The clamp keeps the value within int before the cast; -1 stands for no colour of its
        // own.
        if (jsonHas(status, "color")) colour = static_cast<int>(std::clamp(battleNum(status, "color", -1.0), -1.0, 2.0e9));
        size = battleNum(status, "size", 0.0);
    } else if (status.is_string()) {
        text = jsonAsString(status);
    }
    const std::string chain = jsonString(values, "chainName");
    // A chain name replaces whatever the status said and takes its colour from the chain's
    // element.
    if (!chain.empty()) {
        text = "Cadeia: " + chain;
        const std::string bonus = jsonString(values, "chainBonus");
        if (!bonus.empty()) text += " \xC2\xB7 " + bonus;
        colour = fxKindColor(static_cast<int>(std::clamp(battleNum(values, "chainElement", 0.0), -1.0, 100.0)));
        size = 0.0;
    }
    const bool numeric = numericText(text);
    int kind = 0;
    // Gained health wins over damage when the text is empty or a number. A text with a leading "+"
    // is kept, anything else is rebuilt from rHp: "250" with rHp 300 shows "+300". Words are left
    // alone and fall through to kind 3.
    if (jsonHas(values, "rHp") && (text.empty() || numeric)) {
        kind = 1;
        if (text.empty() || text[0] != '+') text = "+" + wholeText(battleNum(values, "rHp", 0.0));
    } else if (jsonHas(values, "rMp") && text.empty()) {
        kind = 2;
        text = "+" + wholeText(battleNum(values, "rMp", 0.0));
    } else if (numeric && (actionCode == 5 || actionCode == 6 || actionCode == 10120)) {
        kind = 0;
    } else if (!text.empty()) {
        kind = 3;
    } else {
        // With nothing to show, the method leaves before the shake, hit stop and hurt effects
        // below.
        return;
    }
    // Damage and health gains can be critical, either by flag or by a text size of 45 or more.
    const bool crit = kind <= 1 && (battleNum(values, "cri", 0.0) != 0.0 || size >= 45.0);
    const bool defied = battleNum(values, "defied", 0.0) != 0.0;
    const auto who = battle->combatants.find(position);
    if (crit) {
        // Shakes add up but stop at 1: two criticals close together give 0.55 and then 1.0.
        battle->fxElements.battleShake = std::min(1.0f, battle->fxElements.battleShake + 0.55f);
        if (kind == 0) {
            // The hit stop shortens with the animation speed down to 0.06 s: at speed 2, 0.085 / 2
            // = 0.0425 is raised to 0.06. It records the active actor and the struck position.
            p.hitStopUntil = now + std::max(0.085 / s, 0.06);
            p.hitStopTick = now;
            p.hitStopPos[0] = p.activeActorPos;
            p.hitStopPos[1] = position;
            BattleActorState& st = battleActorState(position);
            st.hitFlashEnd = std::max(st.hitFlashEnd, now + 0.3);
            if (defied && who != battle->combatants.end() &&
                (who->second.type == kCombatantPlayer || who->second.bossFlag == 1)) {
                p.critOverlayTime = now;
                p.critOverlayPos = position;
            }
        }
    }
    if (kind == 0 && position >= 10 && who != battle->combatants.end() && ownCharacter(*this, who->second)) {
        const double value = std::fabs(std::strtod(text.c_str(), nullptr));
        // Strength grows with the share of maximum health lost: 300 of 1000 gives 0.3 * 2.2 + 0.12
        // = 0.78. The floor of 1 on hpMax avoids a division by zero.
        const float v = static_cast<float>(
            std::clamp(value / std::max(who->second.hpMax, 1.0) * 2.2 + 0.12, 0.12, 1.0));
        // Within 0.25 s of the last hurt the stronger value stays, so a weak follow-up does not
        // dim a heavy hit. This reads the old hurtTime and must come before it is set.
        p.hurtStrength = now - p.hurtTime < 0.25 ? std::max(v, p.hurtStrength) : v;
        p.hurtTime = now;
        playDamageSfx(v);
    }
    std::string label;
    if (crit) {
        if (battleNum(values, "lightBurst", 0.0) != 0.0)
            label = "LUZ CRÍTICA!";
        else if (defied)
            label = "CRÍTICO · IGNORE";
        else
            label = "CRÍTICO!";
    }
    if (kind == 0) {
        // Damage ignores the colour sent with the status; reflected damage comes first, then
        // poison, then bleed. Gains lose theirs too, so a status text alone keeps the sent colour.
        colour = -1;
        if (battleNum(values, "reflected", 0.0) != 0.0)
            colour = 0xB46BFF;
        else if (jsonString(values, "dot") == "poison")
            colour = 0xB6F000;
        else if (jsonString(values, "dot") == "bleed")
            colour = 0xA3002A;
    } else if (kind != 3) {
        colour = -1;
    }
    auto& texts = p.battleTexts;
    // The oldest text makes room, which keeps the list within the stack arrays of
    // syncBattleActors.
    if (texts.size() >= kMaxBattleTexts) texts.erase(texts.begin());
    if (testHooks().battleLog) SDL_Log("BATALHA numero bid %d '%s' tipo %d", position, text.c_str(), kind);
    texts.push_back({position, kind, colour, crit, now, text, label});
}

void Game::addHitTotalTexts(int position, int attacker, const json& values) {
    PlaybackState& p = battle->playback;
    // Truncation means an absorbed amount below 1 shows no shield text. The shield text is handled
    // before the returns below, so it appears even when the hit is not added to a total.
    const double absorbed = std::trunc(battleNum(values, "absorbed", 0.0));
    if (absorbed > 0.0)
        pushBattleText(position, 6, wholeText(absorbed),
                       battleNum(values, "shieldBroken", 0.0) != 0.0 ? "ESCUDO QUEBROU" : "ESCUDO", 0);
    // Totals count direct hits by the tracked hitter on someone else; healing, damage over time
    // and reflected damage are left out.
    if (attacker < 0 || attacker != p.hitTotalAttacker || position == attacker || jsonHas(values, "rHp") ||
        jsonFind(values, "dot") || battleNum(values, "reflected", 0.0) != 0.0)
        return;
    const std::string text = jsonString(jsonMember(values, "status"), "text");
    // Signed numbers and words are not counted: "120" is, "+120" is not.
    if (!digitsOnly(text)) return;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value > 0.0)) return;
    auto found = p.hitTotals.try_emplace(position).first;
    HitTotal& total = found->second;
    // Each struck position has its own total, which starts again when a different hitter strikes
    // it.
    if (total.attacker != attacker) total = {attacker, 0, 0.0};
    ++total.count;
    total.total += value;
    // The total appears from the second hit on: 120 then 80 gives "x2" and "TOTAL 200". The count
    // travels in the colour argument, where syncBattleActors reads it as a size.
    if (total.count >= 2)
        pushBattleText(position, 5, "x" + std::to_string(total.count), "TOTAL " + wholeText(total.total),
                       total.count);
}

void Game::pushBattleText(int position, int kind, const std::string& text, const std::string& label, int color) {
    auto& texts = battle->playback.battleTexts;
    // A newer text replaces the one of the same kind at the same position, so "x3" takes the place
    // of "x2" and does not stack on it.
    std::erase_if(texts, [&](const BattleFloatText& t) { return t.position == position && t.kind == kind; });
    if (texts.size() >= kMaxBattleTexts) texts.erase(texts.begin());
    texts.push_back({position, kind, color, false, gameTime, text, label});
}

// Rebuilds the markup from the text list and the current time. It changes no battle state: expired
// texts are skipped here and not removed.
void Game::syncBattleActors(std::string& markup) {
    markup.clear();
    const BattleMembers& b = *battle;
    const PlaybackState& p = b.playback;
    const BattleScene& scene = b.scene;
    const double now = gameTime;
    // Ages are multiplied by this ratio, so at r = 2 a plain number's 0.6 s life passes in 0.3 s.
    // Status texts and the pet's speech use unscaled time.
    const double r = animSpeedFactor(*this) / battleSpeedFactor(*this);

    // The frame's working lists live on the stack: the text list never holds
    // more than kMaxBattleTexts entries (a longer one spills to the heap).
    const std::size_t n = p.battleTexts.size();
    std::array<std::size_t, kMaxBattleTexts> orderRoom{};
    std::array<CritBox, kMaxBattleTexts> boxRoom{};
    std::vector<std::size_t> orderSpill;
    std::vector<CritBox> boxSpill;
    if (n > kMaxBattleTexts) {
        orderSpill.resize(n);
        boxSpill.resize(n);
    }
    std::size_t* const order = n > kMaxBattleTexts ? orderSpill.data() : orderRoom.data();
    CritBox* const boxStore = n > kMaxBattleTexts ? boxSpill.data() : boxRoom.data();
    std::size_t boxCount = 0;
    // The span is made anew at each call and so covers the boxes stored up to that moment.
    auto boxes = [&] { return std::span<const CritBox>(boxStore, boxCount); };

    // Only the newest number of a position is shown (texts of positions
    // without a combatant are never shown).
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::array<std::size_t, kBattlePositions> newest;
    newest.fill(kNone);
    auto slot = [](int position) { return position >= 0 && position < kBattlePositions; };
    for (std::size_t i = 0; i < n; ++i)
        if (p.battleTexts[i].kind <= 2 && slot(p.battleTexts[i].position))
            newest[static_cast<std::size_t>(p.battleTexts[i].position)] = i;

    std::size_t ordered = 0;
    // Criticals go first so their boxes are known before other texts look for room; within each
    // pass the list order is kept.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i)
            if (p.battleTexts[i].crit == (pass == 0)) order[ordered++] = i;

    std::array<int, kBattlePositions> statusCount{};
    const float a = scene.battleSceneScale > 0.0f ? scene.battleSceneScale : 1.0f;
    const float z = scene.punchZoom;
    for (std::size_t o = 0; o < ordered; ++o) {
        const std::size_t i = order[o];
        const BattleFloatText& t = p.battleTexts[i];
        if (!slot(t.position)) continue;
        if (t.kind <= 2 && newest[static_cast<std::size_t>(t.position)] != i) continue;
        const auto found = b.combatants.find(t.position);
        if (found == b.combatants.end()) continue;
        const Combatant& c = found->second;
        float x = 0.0f, y = 0.0f;
        battleActorPos(c, x, y);
        // The scene's shake is added to the body's point first, so the texts move along with the
        // body.
        x += scene.shakeX;
        y += scene.shakeY;
        const bool player = c.type == kCombatantPlayer;
        const float nearX = player ? x + 2.5f : x, nearY = player ? y - 7.65f : y - 5.15f;
        const float F = t.position >= 10 && c.isPet ? -71.2f : (t.position < 10 && !player ? -57.6f : -67.1f);
        const float farX = x + 2.05f, farY = y + F;
        // The anchor slides from near the body's point to a place above it as the scene scale goes
        // from 0 to 1, then is zoomed about the punch point. With z = 1 the punch changes nothing.
        const float X = scene.punchX + z * (nearX + (farX - nearX) * a - scene.punchX);
        const float Y = scene.punchY + z * (nearY + (farY - nearY) * a - scene.punchY);

        if (t.kind <= 3) {
            float top = 0.0f, size = 0.0f, opacity = 0.0f;
            if (t.kind <= 2) {
                const double age = (now - t.time) * r;
                const double L = t.crit ? 0.9 : 0.6, D = t.crit ? 0.3 : 0.13;
                const double B = (t.crit ? 84.0 : 54.0) * 0.41, G = t.crit ? 1.15 : 1.0;
                if (age >= L) continue;
                const double q = std::min(age / 0.06, 1.0), u = age / L;
                // The number pops in large and settles within 0.06 s: a plain one goes from 1.25 *
                // 22.14 = 27.7 dp to 22.14 dp.
                size = static_cast<float>(((1.0 - q) * 0.25 + G) * B);
                opacity = static_cast<float>(q * (age < D ? 1.0 : 1.0 - (age - D) / (L - D)));
                // An eased rise of up to 17 dp. A critical starts 10.332 dp higher to leave room
                // for its label, and its box counts that height too.
                top = Y - 3.0f - static_cast<float>(1.0 - (1.0 - u) * (1.0 - u)) * 17.0f - 1.1f * size -
                      (t.crit ? 10.332f : 0.0f);
                if (t.crit) {
                    boxStore[boxCount++] = {X, top, top + 10.332f + 1.1f * size};
                } else {
                    // A plain number that overlaps a critical box within 80 dp sideways is lifted
                    // above it. The changed top is used for the boxes that follow.
                    for (const CritBox& box : boxes())
                        if (std::fabs(X - box.x) < 80.0f && top < box.bottom && top + 1.1f * size > box.top)
                            top = box.top - 1.05f * size;
                }
            } else {
                // Status texts of one position stack upwards in list order, 44 * 0.41 = 18.04 dp
                // apart, with the oldest lowest.
                const int row = statusCount[static_cast<std::size_t>(t.position)]++;
                const double u = std::clamp((now - t.time) / 1.1, 0.0, 1.0);
                const double e = 1.0 - (1.0 - u) * (1.0 - u);
                size = static_cast<float>((0.12 * e + 0.92) * 8.2);
                // Fades in over the first 18% of 1.1 s and out over the rest. u stops at 1, where
                // the opacity is 0.
                opacity = static_cast<float>(u < 0.18 ? u / 0.18 : 1.0 - (u - 0.18) / 0.82);
                top = static_cast<float>((12.0 - 50.0 * e - 44.0 * row) * 0.41) + Y - 28.0f - size;
            }
            std::string colour = kindColour(t.kind);
            if ((t.kind == 0 || t.kind == 3) && t.color >= 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(t.color) & 0xFFFFFFu);
                colour = hex;
            }
            markup += t.crit ? "<div class=\"fl crit\" style=\"left:" : "<div class=\"fl\" style=\"left:";
            markup += dpText(X - 80.0f);
            markup += "; top:";
            // The floor keeps a number high up from leaving the top of the screen.
            markup += dpText(std::max(top, 2.0f));
            markup += "; font-size:";
            markup += dpText(size);
            markup += "; color:";
            markup += colour;
            markup += "; opacity:";
            markup += opacityText(opacity);
            markup += ";\">";
            if (t.crit) {
                markup += "<div class=\"cl\" style=\"font-size:";
                markup += dpText(8.856f);
                markup += "; color:";
                markup += colour;
                markup += ";\">";
                markup += escapeRml(t.label);
                markup += "</div>";
            }
            markup += escapeRml(t.text);
            markup += "</div>";
            continue;
        }

        const double age = (now - t.time) * r;
        // Life and start of fade by kind: 4 the shout, 5 the hit total, 6 the shield.
        const double L = t.kind == 4 ? 0.52 : (t.kind == 5 ? 1.1 : 0.75);
        const double D = t.kind == 4 ? 0.3 : (t.kind == 5 ? 0.75 : 0.35);
        if (age >= L) continue;
        const float fade = static_cast<float>(std::clamp(age < D ? 1.0 : 1.0 - (age - D) / (L - D), 0.0, 1.0));
        if (t.kind == 4) {
            // The shout shrinks from 22.5 to 15 dp while fading in over 0.08 s, and the loop below
            // lifts it clear of critical boxes as if it were 18 dp high.
            const float pr = static_cast<float>(std::min(age / 0.08, 1.0));
            float top = Y - 60.0f;
            for (const CritBox& box : boxes())
                if (std::fabs(X - box.x) < 80.0f && box.bottom > top && top + 18.0f > box.top) top = box.top - 19.0f;
            appendBattleFxText(markup, "ct", X, top, (1.5f - 0.5f * pr) * 15.0f, pr * fade, t.text);
        } else if (t.kind == 5) {
            // For this kind the colour field holds the hit count. Each hit adds 1.5 dp up to
            // eight: three hits settle at 21.5 dp, eight or more at 29 dp.
            const float k = static_cast<float>(std::min(t.color, 8));
            const float g = static_cast<float>(std::min(age / 0.09, 1.0));
            const float size = (1.4f - 0.4f * g) * (1.5f * k + 17.0f);
            appendBattleFxText(markup, "co", X - 56.0f, Y + 8.0f, size, fade, t.text);
            // The sum follows the count after 0.32 s and fades in over 0.1 s, placed below the
            // count by its current size.
            if (age > 0.32)
                appendBattleFxText(markup, "tt", X - 56.0f, Y + 10.0f + 1.15f * size, 12.0f,
                                   static_cast<float>(std::min((age - 0.32) / 0.1, 1.0)) * fade, t.label);
        } else {
            const float sp = static_cast<float>(std::min(age / 0.26, 1.0));
            // The ring grows from 50 x 70 to 80 x 100 dp in 0.26 s while it fades out. Halving its
            // size in the offsets keeps its centre still.
            if (sp < 1.0f) {
                const float w = 50.0f + 30.0f * sp, h = 70.0f + 30.0f * sp;
                markup += "<div class=\"ring\" style=\"left:" + dpText(X - w / 2.0f) +
                          "; top:" + dpText(Y + 37.0f - h / 2.0f) + "; width:" + dpText(w) + "; height:" + dpText(h) +
                          "; border-radius:" + dpText(w / 2.0f) + "; opacity:" + opacityText(0.9f * (1.0f - sp)) +
                          ";\"></div>";
            }
            const float v = static_cast<float>(13.0 * age / L);
            appendBattleFxText(markup, "sh", X + 46.0f, Y + 18.0f - v, 17.0f, fade, t.text);
            appendBattleFxText(markup, "sh", X + 46.0f, Y + 39.0f - v, 10.0f, fade, t.label);
        }
    }

    // The pet's speech, typed out one code point every 0.04 s.
    const double since = now - p.petSpeechTime;
    const auto speaker = b.combatants.find(p.petSpeechPos);
    if (p.petSpeechPos >= 0 && since < 1.7 && speaker != b.combatants.end()) {
        float x = 0.0f, y = 0.0f;
        battleActorPos(speaker->second, x, y);
        // The bubble rises with the zoom: at 150 it sits 0.5 * 78 = 39 dp higher than at 100.
        y -= (static_cast<float>(battleZoom) / 100.0f - 1.0f) * 78.0f;
        // At 0.21 s five code points are shown. The 1.7 s window ends at 42, so a longer speech is
        // not typed to its end.
        const long long shown = static_cast<long long>(std::floor(std::max(since, 0.0) / 0.04));
        // The caret changes twice a second: shown for the first half second, hidden for the next.
        const bool caret = static_cast<long long>(std::floor(std::max(since, 0.0) * 2.0)) % 2 == 0;
        markup += "<div class=\"sp\" style=\"left:" + dpText(x - 40.0f) + "; top:" + dpText(y - 78.0f) + ";\">" +
                  escapeRml(leadingCodePoints(p.petSpeechText, shown)) + (caret ? "|" : "") + "</div>";
    }
}

}  // namespace qz
