// One frame of the game: clocks, per-frame views, the performance beacon, the
// event drain with its per-event guard, assets and movement.
#include "game/Game.h"
#include "game/StartState.h"
#include "battle/Battle.h"
#include "panels/events/EventsState.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "app/BenchScene.h"
#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "assets/Discord.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "game/HarnessDoor.h"
#include "net/HttpClient.h"
#include "net/NetThread.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "hud/Hud.h"
#include "hud/settings/Settings.h"
#include "world/World.h"
#include "util/TestHooks.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

// The beacon goes to one server every few seconds: one kept-alive client
// spares it a connection and handshake each time. Touched only by whoever
// holds beaconBusy; the request thread keeps its own reference, so a beacon
// still in flight at exit outlives this one.
std::shared_ptr<HttpClient> beaconClient(const std::string& baseUrl) {
    // Lives across calls and is replaced only when the base address changes. A thread still using
    // the old client keeps it alive through its own reference.
    static std::shared_ptr<HttpClient> client;
    if (!client || client->baseUrl() != baseUrl) client = std::make_shared<HttpClient>(baseUrl);
    return client;
}

// At most one beacon is in flight. exchange returns the previous value, so a caller that finds
// true leaves, and its beacon is dropped, not queued.
void sendBeacon(const std::string& baseUrl, const std::string& path) {
    if (beaconBusy.exchange(true)) return;
    try {
        // The client is fetched in the calling thread, while beaconBusy is held, and the lambda
        // owns copies of client and path. The detached thread thus refers to nothing of the caller
        // that could go away.
        std::thread([client = beaconClient(baseUrl), path] {
            (void)client->get(path, 5000);
            beaconBusy.store(false);
        }).detach();
    } catch (const std::exception&) {
        // If the thread cannot be started, nobody else would lower the flag, and every later
        // beacon would be skipped.
        beaconBusy.store(false);
    }
}

// The JSON of a test hook's variable; a refused value is logged and reads as no object.
nlohmann::json hookJson(const char* variable, const std::string& text) {
    std::string why;
    nlohmann::json value = jsonParse(text, &why);
    if (value.is_discarded()) SDL_Log("TESTE: %s recusado: %s", variable, why.c_str());
    return value;
}

}  // namespace

// The try sits inside the loop, so a throwing event ends only its own handling and the rest of the
// batch still runs. Whatever that handler changed before the throw stays changed.
void Game::handleEvents(const std::vector<NetEvent>& events) {
    for (const NetEvent& ev : events) {
        try {
            handleEvent(ev);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[evento %s] excecao ignorada: %s\n", ev.name.c_str(), e.what());
        }
    }
}

// Views are refreshed before the network events are drained, so what an event changes shows up
// there in the next frame. gameTime advances in the middle: checks above that point see the
// previous frame's time.
void Game::update(double dt) {
    if (start->loginSideWanted) {
        // Lowered before the call, so a wish raised during the fetch start is kept for the next
        // frame.
        start->loginSideWanted = false;
        startLoginSideFetch();
    }
    // 1-2. Discord presence and its one-time reward.
    if (screenState == kScreenMap && hudPlayerLevel > 0) updateDiscordPresence(player.name, hudPlayerLevel);
    if (screenState == kScreenMap && takeDiscordCardShown() && net) net->rpc("discordReward", json::array({nullptr}));

    // 3. Alternative skill icons.
    const bool alt = player.classId == 7 && player.gender != 1;
    // The atomic is written and the two views rebuilt only on a real change, not each frame.
    if (alt != altSkillIcons.load()) {
        altSkillIcons.store(alt);
        battle->skillsDirty = true;
        battle->hotbarDirty = true;
    }

    // 4. The connection-lost popup comes back whenever nothing covers it.
    if (start->connectionLost && !isModalOpen()) showDisconnectPopup();
    updateIdleTimers(*this);
    if (!hud->chat.pendingChatLink.empty() && gameTime >= hud->chat.pendingChatLinkAt) {
        // The link is taken out and the member cleared before insertion, so it is inserted once.
        // The explicit clear is needed because a moved-from string has no guaranteed content.
        std::string link = std::move(hud->chat.pendingChatLink);
        hud->chat.pendingChatLink.clear();
        insertChatLink(*this, link);
    }
    sfxTestTick();

    // 8. Test hooks before the views.
    const TestHooks& hooks = testHooks();
    // fireOnce comes last in the condition: the short circuit keeps the single shot from being
    // spent before its time has come. The hooks below follow the same order.
    if (hooks.secpwTest && gameTime > 2.5 && hooks.secpwTest.fireOnce()) {
        securityPasswordSetup();
    }
    if (hooks.teleTest && screenState != kScreenMap) syncNpc();
    if (hooks.banTest && gameTime > 2.0 && hooks.banTest.fireOnce()) {
        handleEvent({"qz:banned", {{"account", "conta_teste"},
                                   {"reason", "xingou outros jogadores no chat"},
                                   {"banUntil", "permanente"}}});
        handleEvent({"qz:failed", {{"text", "A conta conta_teste esta banida."}}});
    }
    if (hooks.secTest && gameTime > 2.0 && hooks.secTest.fireOnce()) {
        // Text that is not a number gives 0 and so the mildest notice. 2 sets risk only; 3 or more
        // sets risk and banned together.
        const int n = std::atoi(hooks.secTest.value.c_str());
        const char* detail = n >= 3   ? "Este personagem foi banido permanentemente por seguranca."
                             : n == 2 ? "Esta conta esta em risco de ban por tentar forcar comandos."
                                      : "Comandos digitados no jogo foram removidos por seguranca.";
        securityNotice({{"message", "Olá sou o Vuzara, tem certeza que deseja continuar com esse cheat? "
                                    "Comandos digitados no chat foram desativados."},
                        {"detail", detail},
                        {"attemptCount", n},
                        {"risk", n > 1},
                        {"banned", n > 2},
                        {"characterName", "PersonagemTeste"},
                        {"banUntil", n >= 3 ? "permanente" : ""}});
    }

    // 9. Per-frame views.
    updateCustomCursor(*this);
    syncSkillTip();
    packageChoiceTick();

    // 10. Zoom easing.
    if (world->zoom != world->zoomTarget) {
        // Exponential easing gives the same motion at any frame rate. At 60 frames per second the
        // factor is 1 - exp(-14/60), about 0.21, so a zoom from 1 to 2 first moves to about 1.21.
        world->zoom = world->zoom + (world->zoomTarget - world->zoom) * static_cast<float>(1.0 - std::exp(-14.0 * dt));
        // Easing alone only creeps towards the target; the snap makes both values equal, so the
        // outer test stops the work.
        if (std::fabs(world->zoomTarget - world->zoom) < 0.001f) world->zoom = world->zoomTarget;
    }

    // 11. Start-screen scale.
    if (!mobile) {
        // The floor keeps the divisions below finite if the ratio is zero or tiny.
        const float d = std::max(ui->dpRatio(), 0.5f);
        // Fits a 932 by 430 stage into 78% of the width and 74% of the height, and the tighter
        // side wins. At 1920 by 1080 with ratio 1, height allows 1.859 and width 1.607, so s is
        // 1.607.
        const float s = std::min(static_cast<float>(renderer->windowHeight) / d * 0.74f / 430.0f,
                                 static_cast<float>(renderer->windowWidth) / d * 0.78f / 932.0f);
        // Skips changes too small to see, so the transform is not set again each frame.
        if (std::fabs(s - start->loginStageScale) > 0.002f) {
            start->loginStageScale = s;
            char text[48];
            std::snprintf(text, sizeof text, "scale(%.4f)", s);
            if (worldsDoc) setPropertyById(worldsDoc, "wrap", "transform", text);
            if (lobbyDoc) setPropertyById(lobbyDoc, "wrap", "transform", text);
        }
        pollLobbyStats();
    }

    // 12. Start screens and HUD.
    refreshLoginScreen();
    refreshHud();

    // 13. Frame rate.
    start->fpsFrames += 1;
    start->fpsTime += dt;
    if (start->fpsTime >= 1.0) {
        // Averages over the real span, which is slightly more than a second: 61 frames in 1.01 s
        // give 60.
        start->fps = static_cast<int>(std::lround(start->fpsFrames / start->fpsTime));
        start->fpsFrames = 0;
        start->fpsTime = 0.0;
    }

    // 14. Clocks.
    start->blinkClock += dt;
    gameTime += dt;

    updateMusic();
    sendClientPrefs(*this);
    pollLongBuffs(*this);
    hotbarDragTest();

    // 16. Performance beacon.
    start->beaconTimer += dt;
    // The timer also runs during the benchmark, so a beacon that came due there goes out in the
    // first frame after it.
    if (start->beaconTimer >= 5.0 && screenState != kScreenBenchmark) {
        start->beaconTimer = 0.0;
        char path[512];
        // Counts four bytes per pixel: shifting by 18 equals times 4, then divided by 2^20. One
        // 2048-pixel page gives 16. The cast comes first so the product is computed in 64 bits.
        const long long texMb =
            imageAtlas ? (static_cast<long long>(imageAtlas->pageSize()) * imageAtlas->pageSize() *
                          imageAtlas->pageCount()) >> 18
                       : 0;
        std::snprintf(path, sizeof path,
                      "/__mcdbg?k=qzbg1&ev=nativegame&plat=%s&tela=%d&fps=%d&mapa=%d&x=%d&y=%d&jog=%zu&fundo=%zu"
                      "&off=%d&dc=%d&q=%d&tex=%dMB&spr=%zu&masc=%d&cls=%d&dir=%d&and=%d&npc=%zu&obj=%zu&arma=%d"
                      "&asa=%d",
                      platform.c_str(), static_cast<int>(screenState), start->fps, world->mapId, clampToInt<int>(player.x),
                      clampToInt<int>(player.y), world->scenePlayers.size(), world->backgroundTiles.size(), start->offline ? 1 : 0,
                      renderer->frameBatches, renderer->frameQuads, static_cast<int>(texMb), images.size(),
                      world->walkMask.empty() ? 0 : 1, player.classId, player.facing, player.moving ? 1 : 0,
                      world->sceneNpcs.size(), world->sceneObjects.size(), player.weaponResCode.empty() ? 0 : 1,
                      player.wingResCode.empty() ? 0 : 1);
        sendBeacon(serverUrl, path);
    }

    // 17. The benchmark runs instead of everything below.
    if (screenState == kScreenBenchmark) {
        if (bench) bench->update(dt);
        return;
    }

    // 18. Events, each inside its own guard.
    resetHiddenZoom();
    // The batch is drained into a local list first; events that arrive while it is handled wait
    // for the next frame.
    std::vector<NetEvent> events;
    if (net) net->drainEvents(events);
    handleEvents(events);

    // 19. Finished assets.
    assetStep();

    // 20-21.
    vuzaraQuizTick();
    const bool panelOffline = hooks.panelOffline.set;
    if (panelOffline && hooks.quizFake && gameTime > 3.0 && hooks.quizFake.fireOnce()) {
        const json quiz = hookJson("QZ_QUIZ_FAKE", hooks.quizFake.value);
        if (quiz.is_object()) {
            vuzaraQuiz(quiz);
            // Set after vuzaraQuiz so that this value stands. It starts the countdown partway: a
            // duration of 20 leaves 12.4 s.
            eventsState->quizDeadline = gameTime + 0.62 * eventsState->quizDuration;
        }
    }
    if (panelOffline && hooks.giftFake && gameTime > 3.0 && hooks.giftFake.fireOnce()) {
        const json gift = hookJson("QZ_GIFT_FAKE", hooks.giftFake.value);
        if (gift.is_object()) mineGiftPopupPush(gift);
    }
    if (panelOffline && hooks.quizFakeResult && gameTime > 7.0 && hooks.quizFakeResult.fireOnce()) {
        const json result = hookJson("QZ_QUIZ_FAKE_RESULT", hooks.quizFakeResult.value);
        if (result.is_object()) {
            // The choice is stored before the result is shown, with -1 when the hook names none.
            // The late close time below keeps the result on screen for 600 s.
            eventsState->quizChoice = jsonInt(result, "pick", -1);
            vuzaraQuizResult(result);
            eventsState->quizCloseAt = gameTime + 600.0;
        }
    }
    // Static, because the command list is worked off over many frames.
    static std::string sayRest;
    static double sayNext = 0.0;
    if (hooks.testLeave && screenState == kScreenMap && gameTime > 9.0 && net && hooks.testLeave.fireOnce()) {
        start->leaveHookFired = true;
        if (hooks.testLeave.value == "worlds") net->backToWorlds();
        else net->backToCharacters();
    }
    if (hooks.sayCmd && screenState == kScreenMap && gameTime > 9.0 && net) {
        if (hooks.sayCmd.fireOnce()) sayRest = hooks.sayCmd.value;
        // Sends one item per 2 s, split at semicolons: "a;b" sends a, then b two seconds later. An
        // empty item sends nothing but still uses up its slot. Without a semicolon, substr takes
        // the whole rest.
        if (!sayRest.empty() && gameTime >= sayNext) {
            const std::size_t semi = sayRest.find(';');
            std::string item = sayRest.substr(0, semi);
            sayRest = semi == std::string::npos ? std::string() : sayRest.substr(semi + 1);
            if (!item.empty()) net->rpc("say", json::array({nullptr, 0, item}));
            sayNext = gameTime + 2.0;
        }
    }

    // 22-23. Movement and footprints in the map.
    if (screenState == kScreenMap) {
        // Runs after the event drain, so the step starts from what this frame's events set.
        movementStep(dt);
        if (!world->walkMask.empty()) stampFootprints(*this);
    }

    // 24. World environment views.
    callHarness(*this, HarnessPoint::Scene);
    syncAnnouncementBanner(*this);
    syncLoadingScreen(*this);
    updateFireworks(*this);
}

}  // namespace qz
