// The battle scene frame: the map turned into a blurred, dimmed backdrop,
// the shake and camera punch, the ground, the combatants sorted by depth,
// the effects and overlays, and the labels handed to the battle window.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleFx.h"
#include "battle/BattlePlayback.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneDraw.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "world/WorldState.h"
#include "world/env/Environment.h"
#include "world/scene/ActorDrawing.h"
#include "util/TestHooks.h"

namespace qz {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The combatants drawn this frame, by depth: the player's side over the
// opposing side, each side from the top of the screen down.
std::vector<std::pair<float, const Combatant*>> battleDrawList(Game& game) {
    BattleMembers& b = *game.battle;
    std::vector<std::pair<float, const Combatant*>> list;
    list.reserve(b.combatants.size());
    for (const auto& [pos, c] : b.combatants) {
        if (c.vanished) continue;
        const auto& states = b.playback.battleActorStates;
        const auto actor = states.find(pos);
        if (pos < 10 && c.dead && !(actor != states.end() && actor->second.dead)) continue;
        if (actor != states.end() && !(actor->second.opacity > 0.01f)) continue;
        float x = 0.0f, y = 0.0f;
        game.battleActorPos(c, x, y);
        list.emplace_back(y + (pos >= 10 ? 10000.0f : 0.0f), &c);
    }
    std::sort(list.begin(), list.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    return list;
}

}  // namespace

std::vector<int> Game::battleDrawOrder() {
    std::vector<int> order;
    for (const auto& entry : battleDrawList(*this)) order.push_back(entry.second->position);
    return order;
}

void Game::drawBattle() {
    if (!renderer) return;
    Renderer& r = *renderer;
    BattleMembers& b = *battle;
    BattleScene& scene = b.scene;
    SceneFrame f;
    f.dp = std::max(ui ? ui->dpRatio() : 1.0f, 0.01f);
    f.widthDp = static_cast<float>(r.pixelWidth()) / f.dp;
    f.heightDp = static_cast<float>(r.pixelHeight()) / f.dp;
    f.now = gameTime;
    f.ownId = player.id;
    // The labels are built in last frame's spare buffer, so that its room is reused.
    f.labels.swap(scene.labelsSpare);
    f.labels.clear();
    const float W = static_cast<float>(r.pixelWidth()), H = static_cast<float>(r.pixelHeight());
    const bool ambient = prefEnabled("ambientFx");

    // 1. Backdrop: what is drawn so far becomes a blurred copy under a veil.
    r.markBackdrop(sceneRgba(230, 230, 230, 255));
    r.setScreenView();
    r.drawQuad(r.whiteTexture, 0, 0, W, H, 0, 0, 1, 1, sceneRgba(0, 1, 2, 31));
    // 2.
    if (ambient) drawBattleWeather(*this, f.widthDp, f.heightDp);
    // 3. Shake.
    const double dt = std::clamp(f.now - scene.lastFrameAt, 0.0, 0.1);
    scene.lastFrameAt = f.now;
    float& shake = b.fxElements.battleShake;
    shake = std::max(0.0f, shake - 4.0f * static_cast<float>(dt));
    const double t = f.now, k = static_cast<double>(shake) * shake * 5.0;
    scene.shakeX = static_cast<float>((std::sin(83.0 * t + 1.3) * 0.4 + std::sin(47.0 * t) * 0.6) * k);
    scene.shakeY = static_cast<float>((std::sin(97.0 * t + 2.1) * 0.4 + std::sin(59.0 * t + 0.7) * 0.6) * k);
    f.shakeX = scene.shakeX;
    f.shakeY = scene.shakeY;
    // 4.
    f.ultimate = drawUltimateFx();
    // 5. Camera punch.
    f.zoom = 1.0f;
    f.zoomX = f.widthDp * 0.5f;
    f.zoomY = f.heightDp * 0.46f;
    const double u = (f.now - scene.punchStart) / 1.1;
    const auto punched = b.combatants.find(scene.punchPos);
    if (u >= 0.0 && u <= 1.0 && punched != b.combatants.end()) {
        float px = 0.0f, py = 0.0f;
        battleActorPos(punched->second, px, py);
        f.zoomX = px;
        f.zoomY = py - 30.0f;
        f.zoom = static_cast<float>(1.0 + 0.07 * std::sin(u * kPi));
    }
    scene.punchZoom = f.zoom;
    scene.punchX = f.zoomX;
    scene.punchY = f.zoomY;
    auto applyPunch = [&] {
        if (f.zoom != 1.0f) r.setScreenZoom(f.zoomX * f.dp, f.zoomY * f.dp, f.zoom);
    };
    applyPunch();
    // 6. Boss and low HP.
    static const bool fakeBoss = testHooks().fakeBoss.get() != nullptr;
    static const bool fakeLowHp = testHooks().fakeLowhp.get() != nullptr;
    const int firstLiving = firstLivingOpponent();
    scene.bossPresent = false;
    scene.ownLowHp = 0.0f;
    for (const auto& [pos, c] : b.combatants) {
        if (pos < 10 && !c.dead && (c.bossFlag == 1 || (fakeBoss && pos == firstLiving))) scene.bossPresent = true;
        const bool own = pos >= 10 && c.type == 2 && f.ownId != 0 && (c.id == f.ownId || c.cid == f.ownId);
        if (own && !c.dead && (c.hp / std::max(c.hpMax, 1.0) < 0.25 || fakeLowHp)) scene.ownLowHp = 1.0f;
    }
    // 7. Boss tint, ground and logo.
    if (!f.ultimate) {
        if (scene.bossPresent) {
            r.setScreenView();
            drawBossDim();
            applyPunch();
        }
        const float gw = f.widthDp * 0.78f * 0.82f, gh = gw * 0.6f;
        const float cx = f.widthDp * 0.5f + f.shakeX;
        const float cy = (f.heightDp * 0.58f - f.heightDp * 0.46f) * 0.82f + f.heightDp * 0.46f + f.shakeY;
        const std::uint32_t tone = sceneRgba(77, 77, 77, 102);
        if (const Sprite* ground = fetchImage("/flash-hud/battle-ground.png", false)) {
            if (ambient)
                drawBattleGround(*ground, cx, cy, gw, gh, tone);
            else
                drawSprite(*this, ground, (cx - gw * 0.5f) * f.dp, (cy - gh * 0.5f) * f.dp, gw * f.dp, gh * f.dp,
                           false, tone);
        }
        if (const Sprite* logo = fetchImage("/flash-hud/battle-logo.png", false)) {
            const float lw = gw * 0.29f, lh = gw * 0.29f * 180.0f / 440.0f * 0.6f;
            drawSprite(*this, logo, (cx - lw * 0.5f) * f.dp, (cy - lh * 0.5f) * f.dp, lw * f.dp, lh * f.dp, false,
                       tone);
        }
    }
    // 8. Screenshot hooks.
    if (scene.firstFrameAt < 0.0) scene.firstFrameAt = f.now;
    const char* everyDir = testHooks().ambientShotEvery.get();
    static int everyCount = 0;
    if (everyDir && *everyDir && !scene.everyShotTaken && f.now - scene.firstFrameAt >= 0.5) {
        scene.everyShotTaken = true;
        r.requestScreenshot(std::string(everyDir) + "/luta" + std::to_string(++everyCount) + ".bmp");
    }
    static double runFirstFrame = -1.0;
    if (runFirstFrame < 0.0) runFirstFrame = f.now;
    // 9.
    if (ambient) {
        drawBattleAmbient(f.widthDp, f.heightDp);
        if (!f.ultimate) drawAmbientLayer(false);
    }
    // 10. Pointer and targets from last frame's hit boxes.
    battlePointerQuestions(*this, f);
    // 11. Scene scale.
    const float fit = mobile ? 1.15f : 2.0f * std::max(1.0f, 0.72f * std::min(f.heightDp / 570.0f, f.widthDp / 900.0f));
    f.scale = static_cast<float>(battleZoom) / 100.0f * fit / 0.82f;
    scene.battleSceneScale = f.scale;
    if (!f.ultimate) drawBattleSummons(0, f.scale);
    // 12-13. The combatants by depth. The head map holds only the positions
    // drawn this frame; last frame's entries of those are reused.
    const auto drawList = battleDrawList(*this);
    f.heads.swap(scene.headsKept);
    std::erase_if(f.heads, [&](const auto& head) {
        return std::none_of(drawList.begin(), drawList.end(),
                            [&](const auto& entry) { return entry.second->position == head.first; });
    });
    for (const auto& entry : drawList) drawCombatant(*this, *entry.second, f);
    // 14. Effects and overlays.
    if (ambient && !f.ultimate) {
        drawAmbientLayer(true);
        drawBattleParticles(*this, f.widthDp, f.heightDp);
    }
    drawBattleSummons(1, f.scale);
    drawSkillSheetFx(f.heads);
    drawBattleFx(f.heads);
    drawElfSkillFx(f.heads);
    r.setScreenView();
    if (!f.ultimate) drawHurtFx();
    drawKoSkinFx();
    drawCritFx(f.heads);
    drawBattleIntro();
    // The one screenshot hook (QZ_AMBIENT_SHOT), three seconds into the
    // fight, asked for once this frame's overlays are drawn and taken as it
    // ends. With an overlay's test hook it shows a frame that drew that
    // overlay at its strongest: the critical burst's lines once drawn (its
    // hook restarts them at their brightest), the hurt pulse on the frame it
    // starts at its peak. A frame after that lands anywhere on the pulse's
    // fade, the longer the frames the further: at half its strength the
    // red no longer stands out over the ground's yellow.
    const char* oneShot = testHooks().ambientShot.get();
    static bool oneShotTaken = false;
    static const bool fakeCrit = testHooks().fakeCrit.get() != nullptr;
    static const bool fakeHurt = testHooks().fakeHurt.get() != nullptr;
    const PlaybackState& pb = battle->playback;
    if (oneShot && *oneShot && !oneShotTaken && f.now - runFirstFrame >= 3.0 && (!fakeCrit || pb.fakeCritDrawn) &&
        (!fakeHurt || pb.fakeHurtPeakAt == f.now)) {
        oneShotTaken = true;
        r.requestScreenshot(oneShot);
        SDL_Log("AMBIENT shot tema=%d mapa=%d", mapAmbientKind(world->mapId), world->mapId);
    }
    scene.headsKept.swap(f.heads);
    // 15.
    scene.labelsSpare = std::move(scene.battleNamesRml);
    scene.battleNamesRml = std::move(f.labels);
}

void battleViewZoom(Game& game, float& factor, float& centreX, float& centreY) {
    const BattleScene& scene = game.battle->scene;
    factor = scene.punchZoom;
    centreX = scene.punchX;
    centreY = scene.punchY;
}

}  // namespace qz
