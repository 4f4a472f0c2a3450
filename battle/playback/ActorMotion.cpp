// The draw state of every battle position: motions, slides, hops, the scale
// pulse and the step values applied to a combatant.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/playback/PlaybackReaders.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"

namespace qz {

namespace {

// Offsets are percent of the window, shrunk by the battle view's zoom.
constexpr float kBattleViewZoom = 0.82f;
// Length at animation speed factor 1; battleMotionOffset divides it by the factor, so at factor 2
// the pulse lasts 0.18 s.
constexpr double kPulseSeconds = 0.36;

}  // namespace

// Indexing inserts a default idle state the first time a position is asked for, so callers always
// get an entry; battleActorPos uses find instead and adds none.
BattleActorState& Game::battleActorState(int position) { return battle->playback.battleActorStates[position]; }

// Restarts the motion clock even when the same motion is already running; facing -1 goes back to
// the side's default.
BattleActorState& Game::setBattleMotion(int position, int motion, int facing) {
    BattleActorState& st = battleActorState(position);
    st.motion = motion;
    st.facingOverride = facing;
    st.motionStart = gameTime;
    return st;
}

void Game::battleSlideOffset(const BattleActorState& st, float& x, float& y) {
    // Once the time is up, or with duration 0, the offset stays at the target, so a figure keeps
    // standing where its last slide ended. Halfway through, smoothstep gives 0.5 and the ease-out
    // 0.875.
    if (st.slideDuration > 0.0 && gameTime < st.slideStart + st.slideDuration) {
        const float t = static_cast<float>(std::clamp((gameTime - st.slideStart) / st.slideDuration, 0.0, 1.0));
        const float e = st.slideMode == 1 ? t * t * (3.0f - 2.0f * t) : 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        x = st.slideFromX + (st.slideToX - st.slideFromX) * e;
        y = st.slideFromY + (st.slideToY - st.slideFromY) * e;
        return;
    }
    x = st.slideToX;
    y = st.slideToY;
}

void Game::slideBattleActor(int position, float toX, float toY, double seconds, int mode) {
    BattleActorState& st = battleActorState(position);
    st.slideMode = mode;
    float x = 0.0f, y = 0.0f;
    // Sampled before the end points and times below are overwritten: an unfinished slide hands
    // over the point it has reached, a finished one its target.
    battleSlideOffset(st, x, y);
    st.slideFromX = x;
    st.slideFromY = y;
    st.slideToX = toX;
    st.slideToY = toY;
    st.slideStart = gameTime;
    st.slideDuration = seconds;
}

bool Game::battleActorPos(const Combatant& c, float& x, float& y) {
    x = y = 0.0f;
    battleSlotPos(c, x, y);
    const auto& states = battle->playback.battleActorStates;
    const auto it = states.find(c.position);
    if (it == states.end()) return true;
    const BattleActorState& st = it->second;
    const float W = battleWidthDp(), H = battleHeightDp();
    float ox = 0.0f, oy = 0.0f;
    battleSlideOffset(st, ox, oy);
    if (st.stepOutStart >= 0.0) {
        // The hop is a triangle: 0 to 1 over stepOutTime, then back to 0 over stepBackTime. With
        // 0.2 s each, 0.3 s after the start gives 0.5; later the share is 0 and the hop adds
        // nothing.
        const double e = gameTime - st.stepOutStart;
        double l = 0.0;
        if (e < st.stepOutTime)
            l = e / st.stepOutTime;
        else if (e < st.stepOutTime + st.stepBackTime)
            l = 1.0 - (e - st.stepOutTime) / st.stepBackTime;
        ox += static_cast<float>(l) * st.hopX;
        oy += static_cast<float>(l) * st.hopY;
    }
    // In a window 1000 dp wide, an offset of 10 percent moves the figure 82 dp.
    x += W * ox / 100.0f * kBattleViewZoom;
    y += H * oy / 100.0f * kBattleViewZoom;
    return true;
}

void Game::battleSlotPercent(const Combatant& c, float& x, float& y) {
    float px = 0.0f, py = 0.0f;
    battleSlotPos(c, px, py);
    const float W = std::max(battleWidthDp(), 1.0f), H = std::max(battleHeightDp(), 1.0f);
    // Undoes the zoom around its fixed point, 50 percent across and 46 percent down. With W 1000,
    // a slot at 418 becomes (418 - 500) / 0.82 + 500 = 400, so 40 percent.
    x = ((px - W * 0.5f) / kBattleViewZoom + W * 0.5f) / W * 100.0f;
    y = ((py - 0.46f * H) / kBattleViewZoom + 0.46f * H) / H * 100.0f;
}

void Game::battleMotionOffset(const BattleActorState& st, float& dx, float& dy, float& scale) {
    dx = dy = 0.0f;
    scale = 1.0f;
    if (st.pulseStart < 0.0) return;
    const double s = animSpeedFactor(*this);
    const float t = static_cast<float>((gameTime - st.pulseStart) / (kPulseSeconds / s));
    if (t < 0.0f || t >= 1.0f) return;
    // An ease-out drives three linear pieces: the scale rises to 1.14 at b 0.38, falls to 1.06 at
    // 0.68 and to 1 at the end. The peak comes early, at about 0.06 s of 0.36 s.
    const float b = 1.0f - std::pow(1.0f - t, 2.6f);
    if (b < 0.38f)
        scale = 1.0f + b / 0.38f * 0.14f;
    else if (b < 0.68f)
        scale = 1.14f - (b - 0.38f) / 0.3f * 0.08f;
    else
        scale = 1.06f - (b - 0.68f) / 0.32f * 0.06f;
}

void Game::applyCombatantState(int position, const json& values) {
    const auto it = battle->combatants.find(position);
    if (it == battle->combatants.end() || !values.is_object()) return;
    Combatant& c = it->second;
    const bool wasDead = c.dead;
    auto num = [&](const char* key) { return battleNum(values, key, 0.0); };
    if (jsonHas(values, "hpMax")) c.hpMax = std::max(num("hpMax"), 1.0);
    if (jsonHas(values, "rHp")) {
        // rHp decides life and death afresh and can bring a combatant back; uHp below cannot,
        // since it keeps a dead one at 0. When both are present only rHp counts.
        c.hp = num("rHp");
        c.dead = c.hp <= 0.0;
    } else if (jsonHas(values, "uHp")) {
        c.hp = c.dead ? 0.0 : num("uHp");
        if (c.hp <= 0.0) c.dead = true;
    }
    if (jsonHas(values, "mpMax")) c.mpMax = num("mpMax");
    // Later keys of the list win.
    if (jsonHas(values, "uMp")) c.mp = num("uMp");
    if (jsonHas(values, "uSp")) c.sp = num("uSp");
    if (jsonHas(values, "hSp")) c.sp = num("hSp");
    if (jsonHas(values, "hMp")) c.mp = num("hMp");
    if (jsonHas(values, "rtSp")) c.sp = num("rtSp");
    // Only the change from alive to dead touches the draw state, so further values for a dead
    // combatant do not reset a fade that has begun.
    if (!wasDead && c.dead) {
        BattleActorState& st = battleActorState(position);
        st.dead = true;
        st.fadeBase = -1.0;
    }
}

}  // namespace qz
