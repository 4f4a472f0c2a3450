// The playback's per-frame work: the critical-hit freeze, starting each
// group of the round when its time has come, the delayed motions, flight
// phases and fades of the combatants, the buff icons the steps scheduled,
// and the length of one step.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "battle/playback/FairyMagic.h"
#include "battle/playback/PlaybackReaders.h"
#include "battle/playback/SkillFxTables.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// A floating text is dropped this long after it was made.
constexpr double kTextLife = 1.18;
// A buff icon never waits longer than this for its effect.
constexpr double kBuffWaitLimit = 3.0;
// Most of a freeze that one call may make up for, in seconds, so one long frame cannot push the
// timers far ahead.
constexpr double kMaxCatchUp = 0.1;
// resetPlayback keeps the count, so this limit runs on across battles instead of starting again
// with each.
constexpr int kMaxRoundShots = 60;

// N milliseconds shortened by the speed factor, never below F / b.
double stepTime(double n, double floorMs, double s, double b) {
    // The animation speed s shortens the step, and the battle speed b lowers only the floor. With
    // n = 430, s = 2, a floor of 80 and b = 1, the result is 0.215 s.
    return std::max(std::round(n / s), floorMs / b) / 1000.0;
}

// A buff effect queued by the entry's step has not reached its hit yet.
bool buffEffectPlaying(Game& game, const PendingBuffShow& e) {
    const double now = game.gameTime;
    const double s = animSpeedFactor(game);
    for (const SheetFx& fx : game.battle->skillFx.standing) {
        // The effect is recognised by its position and an exactly equal start time, so the entry
        // and its effect must be stamped with the same gameTime.
        if (fx.fromSkill || fx.position != e.pos || fx.start != e.time) continue;
        // The icon is held for half the effect's hit time, at most 0.35 s at speed factor 1,
        // counted from the end of the effect's delay.
        if (now - fx.start - fx.delay < std::min(0.5 * skillFxHitTime(fx.effectId, s), 0.35 / s)) return true;
    }
    return false;
}

// d(N) of the failed flight: never below 0.12 s.
double flightTime(double n, double s) { return std::max(std::round(n / s) / 1000.0, 0.12); }

// Moves the timers forward by the frozen time, so motions resume where they stopped. Timers where
// a negative value means unset, and runBackAt where zero does, are skipped; adding to them could
// turn an idle timer on.
void freeze(BattleActorState& st, double elapsed) {
    st.motionStart += elapsed;
    st.slideStart += elapsed;
    st.hitFlashEnd += elapsed;
    for (double* t : {&st.castStart, &st.pulseStart, &st.stepOutStart, &st.fadeBase, &st.fadeStart})
        if (*t >= 0.0) *t += elapsed;
    if (st.runBackAt > 0.0) st.runBackAt += elapsed;
}

// Starts from the present opacity, so a fade begun during another one does not jump.
// syncBattleBuffs moves the opacity on each call.
void startFade(BattleActorState& st, float to, double seconds, double now) {
    st.fadeFrom = st.opacity;
    st.fadeTo = to;
    st.fadeStart = now;
    st.fadeDuration = seconds;
}

// A cast's step with its bullet: the flight plus the launch and the hit.
double bulletStepTime(const nlohmann::json& values, double s, double b) {
    // Without a bullet a flat 380 ms is used. Otherwise 450 ms go on top of the flight: a flight
    // of 500 ms at s = 2 gives 950 / 2, or 0.475 s. The cap keeps the cast to int in range.
    const double effect = battleNum(values, "bulletEffId", 0.0);
    if (effect < 1.0) return stepTime(380.0, 80.0, s, b);
    return std::max(std::round((projectileFxTime(static_cast<int>(std::min(effect, 2.0e9))) + 390.0 + 60.0) / s),
                    90.0 / b) /
           1000.0;
}

// Shows one scheduled buff entry on its combatant.
void showBuffEntry(Game& game, const PendingBuffShow& e) {
    BattleMembers& b = *game.battle;
    const auto it = b.combatants.find(e.pos);
    if (it == b.combatants.end()) return;
    Combatant& c = it->second;
    // Once the whole incoming list has been taken over, entries still queued for this combatant
    // have nothing left to do.
    if (!c.buffsPending || !c.pendingBuffs.is_array()) return;
    if (!c.buffs.is_array()) c.buffs = nlohmann::json::array();
    const nlohmann::json& incoming = c.pendingBuffs;
    // -2 adds the negative buffs not yet shown, compared by id and name together. It removes
    // nothing and leaves the rest of the list pending.
    if (e.buffId == -2.0) {
        for (const nlohmann::json& buff : incoming) {
            if (jsonMember(buff, "negative") != true) continue;
            const nlohmann::json& id = jsonMember(buff, "buffId");
            const nlohmann::json& name = jsonMember(buff, "name");
            const bool shown = std::any_of(c.buffs.begin(), c.buffs.end(), [&](const nlohmann::json& s) {
                return jsonMember(s, "buffId") == id && jsonMember(s, "name") == name;
            });
            if (!shown) c.buffs.push_back(buff);
        }
    } else if (e.buffId <= 0.0) {
        // Zero, or a negative id other than -2, takes over the whole list, which also drops shown
        // buffs that the new list lacks.
        c.buffs = incoming;
        c.buffsPending = false;
        b.battleDirty = true;
    } else {
        // A positive id updates just that buff. If the incoming list holds it twice, the second
        // replaces the first, so the last one stands.
        for (const nlohmann::json& buff : incoming) {
            if (jsonNumOr(buff, "buffId", 0.0) != e.buffId) continue;
            bool replaced = false;
            for (nlohmann::json& shown : c.buffs) {
                if (jsonNumOr(shown, "buffId", 0.0) != e.buffId) continue;
                shown = buff;
                replaced = true;
            }
            if (!replaced) c.buffs.push_back(buff);
        }
    }
}

// The buff icons whose effect has played (or that waited long enough), then
// the combatants whose whole incoming list can be taken over.
void showPendingBuffs(Game& game) {
    BattleMembers& b = *game.battle;
    PlaybackState& p = b.playback;
    const double now = game.gameTime;
    auto& list = p.pendingBuffShows;
    for (std::size_t i = 0; i < list.size();) {
        // Copied because the entry is erased from the list before it is shown.
        const PendingBuffShow e = list[i];
        if (now - e.time < kBuffWaitLimit && buffEffectPlaying(game, e)) {
            ++i;
            continue;
        }
        // The next entry moves into this index, so i must not advance here.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (testHooks().battleLog)
            SDL_Log("BUFF mostra bid=%d buff=%.0f t=%.3f (+%.3f)", e.pos, e.buffId, now, now - e.time);
        showBuffEntry(game, e);
    }
    // Runs after the loop above, so a combatant whose last entry was just shown can settle in the
    // same call. One with entries still waiting stays in the set; settling it early would show
    // icons before their effects.
    for (auto it = p.buffSettleSet.begin(); it != p.buffSettleSet.end();) {
        const int pos = *it;
        const bool waiting =
            std::any_of(list.begin(), list.end(), [pos](const PendingBuffShow& e) { return e.pos == pos; });
        if (waiting) {
            ++it;
            continue;
        }
        it = p.buffSettleSet.erase(it);
        const auto c = b.combatants.find(pos);
        // The position has already left the set, so a combatant that is gone or no longer pending
        // is simply dropped.
        if (c == b.combatants.end() || !c->second.buffsPending) continue;
        c->second.buffs = c->second.pendingBuffs;
        c->second.buffsPending = false;
        b.battleDirty = true;
    }
}

}  // namespace

// Replaces the whole playback state with a new one and carries four fields across. A new field
// that must outlast a battle has to be added to them, or the final assignment clears it.
void Game::resetPlayback() {
    BattleMembers& b = *battle;
    PlaybackState& p = b.playback;
    // What lives for the whole process survives the battle.
    PlaybackState fresh;
    fresh.pendingBuffShows = std::move(p.pendingBuffShows);
    fresh.buffSettleSet = std::move(p.buffSettleSet);
    fresh.shotCount = p.shotCount;
    fresh.nextShotAt = p.nextShotAt;
    p = std::move(fresh);
    b.playing = false;
}

// The first match decides, in this order: an explicit delay, a failed flight, a pet's speech, a
// capture, then the step's kind. The result is in seconds.
double Game::battleStepDuration(const json& step) {
    const double s = animSpeedFactor(*this), b = battleSpeedFactor(*this);
    const json empty = json::object();
    const json* found = jsonFind(step, "sSObj");
    // Without an object in "sSObj" the lookups go to an empty one and find nothing. The reference
    // may point to the local, so it must not outlive this call.
    const json& values = found && found->is_object() ? *found : empty;
    const double delay = battleNum(step, "delay", 0.0);
    // A delay sent with the step beats every other rule but is held to 190..1600 ms: 50 becomes
    // 190, so 0.19 s at speed factor 1.
    if (delay > 0.0) return stepTime(std::clamp(delay, 190.0, 1600.0), 80.0, s, b);
    const json* flee = jsonFind(values, "fleeFail");
    if (flee && jsonAsNumber(*flee, 0.0) != 0.0) return stepTime(1400.0, 200.0, s, b);
    // The member's presence is enough here, whatever its value, while fleeFail must be a nonzero
    // number.
    if (jsonFind(values, "petSpeech")) return stepTime(1600.0, 200.0, s, b);
    // A missing "bid" becomes -1 and falls to the default of 240 ms. The clamp keeps the cast in
    // range.
    const int bid = static_cast<int>(std::clamp(battleNum(step, "bid", -1.0), -1.0, 1.0e6));
    if (bid == 10500 && jsonFind(values, "captureRatio")) return stepTime(760.0, 120.0, s, b);
    const bool noFx = prefEnabled("noSkillFx");
    switch (bid) {
        case 0: return stepTime(noFx ? 300.0 : 420.0, 80.0, s, b);
        case 1:
        case 2:
        case 11600: return stepTime(430.0, 80.0, s, b);
        case 3:
        case 10140: return stepTime(360.0, 80.0, s, b);
        case 4:
        case 10120:
        case 10160: return stepTime(650.0, 80.0, s, b);
        case 5:
        case 6: return stepTime(noFx ? 330.0 : 460.0, 80.0, s, b);
        case 7: {
            if (noFx) return stepTime(240.0, 70.0, s, b);
            ElfShot shot;
            const double sid = battleNum(step, "sid", -1.0);
            // The range test comes first, so only a valid battle position is cast and passed on.
            // If no such shot applies, the step is timed by its bullet.
            if (sid >= 0.0 && sid < kBattlePositions && elfShotFor(static_cast<int>(sid), values, shot))
                return elfShotTotal(shot);
            return bulletStepTime(values, s, b);
        }
        case 10080: return stepTime(420.0, 80.0, s, b);
        case 10110: return stepTime(300.0, 80.0, s, b);
        case 10130:
        case 10170: return stepTime(1300.0, 80.0, s, b);
        case 14000: return stepTime(610.0, 80.0, s, b);
        default: return stepTime(240.0, 80.0, s, b);
    }
}

// The order matters: the freeze moves nextGroupAt before the groups are tested, and the groups set
// timers and buff entries that the later parts handle in the same call.
void Game::syncBattleBuffs() {
    BattleMembers& b = *battle;
    PlaybackState& p = b.playback;
    const double now = gameTime;
    const double s = animSpeedFactor(*this);

    // 1. Critical-hit freeze: group timing and the two frozen combatants stand still.
    if (p.hitStopUntil > 0.0) {
        // Only time inside the freeze counts. With the last tick at 10.00, the end at 10.05 and
        // now at 10.08, the timers move by 0.05 s, not 0.08.
        const double elapsed = std::clamp(std::min(now, p.hitStopUntil) - p.hitStopTick, 0.0, kMaxCatchUp);
        p.hitStopTick = now;
        if (elapsed > 0.0) {
            p.nextGroupAt += elapsed;
            for (int pos : p.hitStopPos) {
                if (pos < 0) continue;
                const auto it = p.battleActorStates.find(pos);
                if (it != p.battleActorStates.end()) freeze(it->second, elapsed);
            }
        }
        // Zero means no freeze, so the timers are shifted for the last time in the call that
        // reaches the end.
        if (now >= p.hitStopUntil) p.hitStopUntil = 0.0;
    }

    // 2. Groups that have come due.
    while (b.playing && now >= p.nextGroupAt) {
        // Reached only after the last group's time has run out, so the round does not end while
        // its last motions play.
        if (p.playCursor >= p.playList.size()) {
            b.playing = false;
            for (auto& [pos, st] : p.battleActorStates) {
                // Starts the wait for the fade of the dead who have none yet; a fade already timed
                // keeps its own start.
                if (st.dead && st.fadeBase < 0.0) {
                    st.fadeBase = now;
                    st.fadeWait = 0.0;
                }
            }
            // Whatever buffs the steps did not show are handed to the settle set, so the icons end
            // up matching the incoming list.
            for (const auto& [pos, c] : b.combatants)
                if (c.buffsPending) p.buffSettleSet.insert(pos);
            // Set once: result 3 ends the battle at once, any other result 0.18 s later.
            if (b.battleEnded && b.battleEndAt <= 0.0) b.battleEndAt = b.battleResult == 3 ? now : now + 0.18;
            b.battleDirty = true;
            break;
        }
        // A copy: a step may install nothing, but the list must not move under it.
        const json group = p.playList[p.playCursor];
        // Advanced before the steps are played, because trackPetAttackFx takes playCursor - 1 as
        // the group in progress.
        ++p.playCursor;
        if (!group.is_array()) continue;
        for (const json& step : group) playBattleStep(step);
        // Counted from now, not from the old due time, so a late frame delays the following groups
        // instead of bunching them together.
        p.nextGroupAt = now + playGroupDuration(group);
        b.battleDirty = true;
    }

    // 3. Delayed defend.
    for (auto& [pos, st] : p.battleActorStates) {
        if (st.defendAt >= 0.0 && st.defendAt <= now) {
            st.defendAt = -1.0;
            st.motion = 4;
            st.motionStart = now;
            st.facingOverride = -1;
            b.battleDirty = true;
        }
    }

    // 4. Buff icons.
    showPendingBuffs(*this);

    // 5. Screenshots of the round.
    const char* shots = testHooks().battleShots.get();
    if (shots && b.playing && renderer) {
        // Read once, at the first use, so a later change of the setting has no effect. Text that
        // is not a number gives 0, which allows a shot on each call.
        static const double interval = [] {
            const char* ms = testHooks().battleShotsMs.get();
            return ms ? std::atof(ms) / 1000.0 : 0.12;
        }();
        if (now >= p.nextShotAt && p.shotCount < kMaxRoundShots) {
            p.nextShotAt = now + interval;
            // Two digits keep the files in order by name: s07.bmp comes before s12.bmp.
            std::string path = std::string(shots) + "/s" + (p.shotCount < 10 ? "0" : "") +
                               std::to_string(p.shotCount) + ".bmp";
            renderer->requestScreenshot(path);
            ++p.shotCount;
        }
    }

    // 6. Combatant timers.
    for (auto& [pos, st] : p.battleActorStates) {
        if (st.runBackAt > 0.0 && st.runBackAt <= now) {
            st.runBackAt = 0.0;
            // Changes the motion only if it is still 1, so another motion begun in the meantime is
            // not cut short. The timer is cleared either way.
            if (st.motion == 1) {
                st.motion = 0;
                st.motionStart = now;
                st.facingOverride = -1;
            }
        }
        // The three phases are timed from the same start: 0.44, 0.94 and 1.36 s at speed factor 1.
        // The slide back takes 0.40 s and so ends at 1.34 s, just before the last phase. One call
        // advances one phase at most, so after a long frame the rest follow on later calls.
        if (st.fleeTimer >= 0.0) {
            const double t0 = st.fleeTimer;
            if (st.fleePhase == 1 && now >= t0 + flightTime(440.0, s)) {
                setBattleMotion(pos, 5, facingFromVector(st.fleeDirX, st.fleeDirY));
                st.fleePhase = 2;
            } else if (st.fleePhase == 2 && now >= t0 + flightTime(940.0, s)) {
                slideBattleActor(pos, 0.0f, 0.0f, flightTime(400.0, s), 1);
                setBattleMotion(pos, 1, facingFromVector(-st.fleeDirX, -st.fleeDirY));
                st.fleePhase = 3;
            } else if (st.fleePhase == 3 && now >= t0 + flightTime(1360.0, s)) {
                setBattleMotion(pos, 0, -1);
                st.fleeTimer = -1.0;
                st.fleePhase = 0;
            }
        }
        if (pos < 10) {
            // Only positions below 10 fade out here. The opacity test stops the fade from starting
            // again once it is complete, since fadeBase stays set.
            if (st.fadeBase >= 0.0 && now >= st.fadeBase + st.fadeWait && st.fadeStart < 0.0 && st.opacity > 0.01f)
                startFade(st, 0.0f, 0.35, now);
            if (st.dead && st.opacity <= 0.01f) st.dead = false;
        }
        if (st.pulseStart >= 0.0 && now >= st.pulseStart + 0.36 / s) st.pulseStart = -1.0;
        if (st.fadeStart >= 0.0) {
            // A 0.35 s fade that is 0.07 s old gives t = 0.2, so going from 1 to 0 the opacity is
            // 0.8. The 0.01 floor avoids a division by zero.
            const double t = std::clamp((now - st.fadeStart) / std::max(st.fadeDuration, 0.01), 0.0, 1.0);
            st.opacity = st.fadeFrom + (st.fadeTo - st.fadeFrom) * static_cast<float>(t);
            // The opacity is set before the timer is cleared, so the fade ends exactly on its
            // target.
            if (t >= 1.0) st.fadeStart = -1.0;
        }
    }

    // 7-8. Effect queues and floating texts.
    pruneSkillFx();
    auto& texts = p.battleTexts;
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [now](const BattleFloatText& t) { return now - t.time > kTextLife; }),
                texts.end());
}

}  // namespace qz
