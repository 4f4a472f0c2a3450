// The battle effect drawer: once per frame of the battle screen it ages and
// draws the impact rings and glows, the auras under marked combatants, the
// running scripted skill effects family by family (oldest first, so newer
// ones draw over older ones) and the particles, and removes what expired.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleFx.h"
#include "battle/fx/FxElements.h"
#include "battle/BattleState.h"
#include "battle/fx/EffectFamilies.h"
#include "battle/fx/EffectTiming.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Turns the frame's centres and foot points into the context the family drawers work from, and
// runs the frame in a fixed order: rings, glows, auras, effects, expiry, particles. Heights are
// not stored but estimated as 2.2 times the drop from centre to foot, at least 20, and the size
// factors s and W derive from them. Families add to the shared element lists while they draw, so a
// new particle is moved and drawn in the same frame, whereas a new glow waits for the next.
float heightOf(const FxPair& centre, const FxPair& foot) {
    return std::max((foot.second - centre.second) * 2.2f, 20.0f);
}

// Only the centre is required. Without a foot point P is the centre, so the height falls to the
// minimum of 20. On failure out is left untouched.
bool lookUp(const FxScene& scene, int id, FxTargetPoint& out) {
    const auto centre = scene.centres.find(id);
    if (centre == scene.centres.end()) return false;
    const auto foot = scene.feet.find(id);
    out.id = id;
    out.qx = centre->second.first;
    out.qy = centre->second.second;
    out.foot = foot != scene.feet.end();
    const FxPair P = out.foot ? foot->second : centre->second;
    out.px = P.first;
    out.py = P.second;
    out.ht = heightOf(centre->second, P);
    return true;
}

// Whether any aura must be drawn: the timetable has a mark, or a
// combatant's buffs name one (the scan stops at the first).
bool auraNeeded(Game& game) {
    if (!game.battle->skillFx.auraMarks.empty()) return true;
    for (const auto& entry : game.battle->combatants) {
        int kind = 0;
        if (game.combatantAura(entry.second, kind) > 0.0f) return true;
    }
    return false;
}

void drawFamily(FxRun& run) {
    switch (run.fx.family) {
        case 0: drawFireStrike(run); break;
        case 1: drawDashWave(run); break;
        case 5: drawHeartbeat(run); break;
        case 6: drawJadeCircles(run); break;
        case 7: drawJadeSpikes(run); break;
        case 8:
        case 9:
        case 10: drawFireBreath(run); break;
        case 11: drawPhantomStrike(run); break;
        case 12: drawHunt(run); break;
        case 13: drawBasaltPeaks(run); break;
        case 14: drawVenomCross(run); break;
        case 15: drawWindColumn(run); break;
        case 16: drawDarts(run); break;
        case 17:
        case 18: drawBlades(run); break;
        case 19: drawAngelFaith(run); break;
        default: drawFrostBolts(run); break;  // 2, 3, 4 and any unknown family
    }
}

}  // namespace

bool FxRun::target(std::size_t index, FxTargetPoint& out) const {
    if (index >= fx.targets.size()) return false;
    if (!lookUp(scene, fx.targets[index], out)) return false;
    out.index = static_cast<int>(index);
    return true;
}

bool FxRun::point(int id, FxTargetPoint& out) const { return lookUp(scene, id, out); }

void Game::drawBattleFx(const std::map<int, Point>& centres) {
    BattleMembers& b = *battle;
    FxFamilyState& state = b.fxFamily;
    const double now = gameTime;
    // A clock that jumps back gives 0 and a stall of 0.3 s gives 0.05, so particles take no big
    // leap. Effect times come from now - fx.start instead and do skip ahead.
    const float dt = static_cast<float>(std::clamp(now - state.fxClock, 0.0, 0.05));
    state.fxClock = now;
    state.centres = centres;

    auto& shots = b.skillFx.wkShots;
    // At most one due shot is served per frame. The loop must stop after the erase, which
    // invalidates the iterator.
    for (auto it = shots.begin(); it != shots.end(); ++it) {
        if (it->first > now) continue;
        if (renderer) renderer->requestScreenshot(it->second);
        shots.erase(it);
        break;
    }

    FxElementsState& elements = b.fxElements;
    // While this fails, effects are neither drawn nor expired, though the clock above has already
    // moved on.
    if (!fxStrip(*this)) return;
    const bool aura = auraNeeded(*this);
    if (b.skillFx.running.empty() && elements.battleParticles.empty() && elements.battleRings.empty() &&
        elements.battleGlows.empty() && !aura)
        return;

    const float z = ui ? std::max(ui->dpRatio(), 0.01f) : 1.0f;
    const FxCanvas canvas{*this, z, 0.1f};
    const FxScene scene{*this, canvas, centres, b.scene.footPoints, now, dt, z};

    drawBattleRings(canvas, elements, dt);
    drawBattleGlows(canvas, elements, dt);
    if (aura) drawCombatantAuras(scene);

    static const bool traceLog = testHooks().wkLog.get() != nullptr;
    // The loop holds references into running, so a family drawer must not add or remove entries
    // there.
    for (SkillFx& fx : b.skillFx.running) {
        const auto centre = centres.find(fx.caster);
        // Skips the drawing only; the effect still expires below.
        if (centre == centres.end()) continue;
        const auto foot = scene.feet.find(fx.caster);
        const FxPair F = foot != scene.feet.end() ? foot->second : centre->second;
        FxRun run{scene, fx};
        run.t = static_cast<float>(now - fx.start);
        run.D = static_cast<float>(fx.duration);
        run.cx = centre->second.first;
        run.cy = centre->second.second;
        run.fx0 = F.first;
        run.fy = F.second;
        // A foot 60 units under the centre gives h = 132, s = 1.1 and W = 2.2.
        run.h = heightOf(centre->second, F);
        run.s = run.h / 120.0f;
        run.W = 2.0f * run.s;
        if (traceLog)
            SDL_Log("WK sid=%d centro=%.1f,%.1f pe=%.1f,%.1f h=%.1f dp=%.2f", fx.caster, run.cx, run.cy, run.fx0,
                    run.fy, run.h, z);
        drawFamily(run);
    }

    auto& running = b.skillFx.running;
    // Expiry comes after drawing, so an effect gets one last frame past its end, and its impact
    // can still fire if a stall skipped the whole tail.
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [now](const SkillFx& fx) { return isSkillFxExpired(fx, now); }),
                  running.end());

    moveBattleParticles(elements, dt);
    drawBattleParticleList(canvas, elements);
}

}  // namespace qz
