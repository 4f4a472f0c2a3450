// The per-frame view of the system panels: timed preloads after entering the
// map, the automation hooks, then every created panel's document follows its
// `open` flag, gets its scale and is rendered while shown.
#include "panels/PanelScale.h"
#include "panels/SysPanel.h"
#include "panels/SystemsHubMeasure.h"
#include "panels/SystemsWindow.h"
#include "panels/WindowGuard.h"

#include "app/render/Renderer.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "app/ui/WindowDrag.h"
#include "assets/AssetLoader.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "util/StepPace.h"
#include "util/TestHooks.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace qz {
namespace {

std::vector<std::string> splitOn(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// One step of the scripted interface sequence, given to every open panel.
// A pointer step holds one press or more ("|" between them), given in turn.
void runStep(Game& game, const std::string& step) {
    if (step.rfind("ptr:", 0) == 0) {
        for (const std::string& press : splitOn(step.substr(4), '|')) {
            int phase = 0;
            float x = 0, y = 0;
            if (std::sscanf(press.c_str(), "%d,%f,%f", &phase, &x, &y) != 3) return;
            for (auto& [key, panel] : game.sysPanels)
                if (panel && panel->open) guardWindow(game, key, [&, p = panel.get()] { p->pointer(phase, x, y); });
        }
        return;
    }
    const std::size_t colon = step.find(':');
    const std::string act = step.substr(0, colon);
    const std::string id = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    for (auto& [key, panel] : game.sysPanels)
        if (panel && panel->open) {
            panel->dirty = true;
            guardWindow(game, key, [&, p = panel.get()] { p->action(act, id); });
        }
}

// Game seconds between two steps of the panel script.
constexpr double kPanelStepSeconds = 1.5;

struct HookState {
    bool openFired = false;
    bool worldsFired = false;
    bool tipFired = false;
    std::vector<std::string> steps;
    std::size_t nextStep = 0;
    StepPace pace;
    bool ranLastFrame = false;  // a step ran in the previous frame
    std::string shotDir;
    int shotNumber = 0;
    bool stepArmed = false;     // the "before" shot was asked for; run the step next frame
    double afterShotAt = -1.0;  // from when the "after" shot may be asked for
    Uint64 afterShotDeadline = 0;  // wall ticks: the shot is taken then even if never settled
    HeldThroughLayout afterShotReady;  // settled with no picture loading, through a layout
    bool waitLogged = false;    // the running "wait:KEY" step has said what it waits for
    bool dragRead = false;
    std::vector<std::string> dragSegments;
    std::size_t nextDrag = 0;
    double nextDragAt = -1.0;
    bool dragPending = false;  // a segment was pushed; report the offsets on the next tick
};

// Window pixels -> SDL's event coordinates (points).
// QZ_WINDRAG: one drag segment per second through the real event path, then
// the offsets every dragged document ended with.
void runWindowDrag(Game& game, HookState& hooks, bool mapReady) {
    if (!hooks.dragRead) {
        if (const char* list = testHooks().windrag.nonEmpty()) {
            hooks.dragRead = true;
            hooks.dragSegments = splitOn(list, ';');
        }
    }
    if (hooks.dragSegments.empty() || !mapReady) return;
    if (hooks.nextDragAt < 0.0) {
        if (!scriptedStepsMayStart(game)) return;
        hooks.nextDragAt = game.gameTime + 1.0;
    }
    if (game.gameTime < hooks.nextDragAt) return;
    hooks.nextDragAt = game.gameTime + 1.0;
    if (hooks.dragPending && game.ui && game.ui->context()) {
        hooks.dragPending = false;
        for (Rml::ElementDocument* doc : game.ui->context()->documentsInStackingOrder()) {
            const WindowOffset off = windowDragOffset(doc);
            if (off.x != 0.0f || off.y != 0.0f)
                SDL_Log("WINDRAG %s -> %.1f,%.1f", docFileName(doc).c_str(), off.x, off.y);
        }
    }
    if (hooks.nextDrag >= hooks.dragSegments.size()) return;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const std::string& segment = hooks.dragSegments[hooks.nextDrag++];
    if (std::sscanf(segment.c_str(), "%f,%f,%f,%f", &x0, &y0, &x1, &y1) != 4) return;
    SDL_Window* window = game.ui ? game.ui->window() : nullptr;
    pushPointerMove(window, x0, y0);
    pushPointerButton(window, true, x0, y0);
    if (x0 != x1 || y0 != y1)
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8.0f;
            pushPointerMove(window, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, SDL_BUTTON_LMASK);
        }
    pushPointerButton(window, false, x1, y1);
    hooks.dragPending = true;
}

// What keeps the panels from settling, for the log.
std::string unsettledText(const Game& game) {
    std::string out;
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && panel->open)
            for (const auto& [method, count] : panel->callsAwaiting)
                out += key + " espera " + method + " (" + std::to_string(count) + "); ";
    return out;
}

// "wait:KEY": the script holds until panel KEY is open and has its replies.
bool waitStepDone(const Game& game, const std::string& key) {
    const auto it = game.sysPanels.find(key);
    return it != game.sysPanels.end() && it->second && it->second->open && it->second->document &&
           it->second->callsAwaiting.empty();
}

// "waitimg:TEXT": the script holds until the image store has a picture whose
// key contains TEXT and every such picture is ready. A step that picks a
// picture fetched from the service waits on it this way before the next
// screenshot, since its reply arrives before the picture does.
bool imageStepDone(const Game& game, const std::string& text) {
    bool any = false;
    for (const auto& [key, entry] : game.images) {
        if (key.find(text) == std::string::npos) continue;
        if (entry.state != 2) return false;
        any = true;
    }
    return any;
}

// False while another picture is asked for in this frame (the step script's):
// the renderer keeps one per frame, so this one is asked for in the next.
bool requestShot(Game& game, const HookState& hooks, const char* stem) {
    if (hooks.shotDir.empty() || !game.renderer) return true;
    if (!game.renderer->pendingScreenshot().empty()) return false;
    game.renderer->requestScreenshot(hooks.shotDir + stem + std::to_string(hooks.shotNumber) + ".bmp");
    return true;
}

// Offline the panel hook opens 8 s of game time after the start; with
// QZ_SYSPANEL_AT from that time on, as soon as no interface picture is read,
// downloaded or decoded and no download is in flight, so that its pictures
// show a start screen once it is whole rather than after a margin.
bool offlineHooksDue(const Game& game) {
    if (game.gameTime > 8.0) return true;
    const char* at = testHooks().syspanelAt.nonEmpty();
    return at && game.gameTime > std::atof(at) && uiImagesLoading() == 0 &&
           (!game.assets || game.assets->inFlight.load() == 0);
}

void runHooks(Game& game, HookState& hooks, bool offline, bool mapReady) {
    if (!hooks.openFired && (offline ? offlineHooksDue(game) : scriptedStepsMayBegin(game))) {
        if (const char* key = testHooks().syspanel.nonEmpty()) {
            hooks.openFired = true;
            if (std::string(key) == "bag")
                game.openBag();
            else
                game.openSysPanel(key);
            if (const char* script = testHooks().syspanelDo.nonEmpty()) {
                hooks.steps = splitOn(script, ';');
                // The panel the hook opened gets a few seconds to show; a
                // script that begins with a wait ("wait:", "waitimg:") is
                // held by what it waits for instead, from now on.
                const bool waitsFirst = !hooks.steps.empty() && hooks.steps.front().rfind("wait", 0) == 0;
                hooks.pace.dueAt(waitsFirst ? game.gameTime : game.gameTime + 3.0);
                // Its own folder keeps its pictures apart from the step
                // script's, which are numbered the same.
                if (const char* dir = testHooks().syspanelShot.nonEmpty()) hooks.shotDir = dir;
                else if (const char* dir = testHooks().seqShot.nonEmpty()) hooks.shotDir = dir;
            }
        }
    }
    // The "after" picture of a step: from 0.75 s of game time on, once the
    // panels have settled, bounded in wall time, so that a reply that never
    // comes still gets its picture, showing what is missing. The replies
    // keep the service's pace, not the game clock's, so a picture timed in
    // game seconds alone could come before the window it is meant to show.
    // The next step waits for it, so that it shows this step alone. A step
    // that changes a window's frame or pictures waits for them too: they are
    // read and decoded off the main thread, at the machine's pace.
    if (hooks.afterShotAt >= 0.0 && game.gameTime >= hooks.afterShotAt) {
        const bool settled = openPanelsSettled(game);
        const int pictures = uiImagesLoading();
        // A reply read in this frame is built into its markup, and the
        // markup's pictures asked for, only later in the frame.
        const bool ready =
            hooks.afterShotReady.met(settled && pictures == 0, game.ui ? game.ui->layoutPasses() : 0);
        if (ready || SDL_GetTicks64() >= hooks.afterShotDeadline) {
            if (requestShot(game, hooks, "/do")) {
                if (!settled)
                    SDL_Log("PAINEL foto do passo %d sem as respostas: %s", hooks.shotNumber,
                            unsettledText(game).c_str());
                if (pictures > 0)
                    SDL_Log("PAINEL foto do passo %d com %d imagens ainda carregando", hooks.shotNumber, pictures);
                hooks.afterShotAt = -1.0;
                hooks.afterShotReady.reset();
            }
        }
    }
    // The steps are free to run once the step before has its picture.
    hooks.pace.frameAt(game.gameTime, hooks.afterShotAt < 0.0);
    const bool ranLastFrame = std::exchange(hooks.ranLastFrame, false);
    if (hooks.nextStep < hooks.steps.size() && hooks.pace.due(game.gameTime)) {
        const std::string& step = hooks.steps[hooks.nextStep];
        if (!hooks.shotDir.empty() && !hooks.stepArmed) {
            // The frame drawn now still shows the state before the step;
            // never the frame after a step ran, which may not show all it
            // started yet.
            if (!ranLastFrame) {
                ++hooks.shotNumber;
                if (requestShot(game, hooks, "/passo")) hooks.stepArmed = true;
                else --hooks.shotNumber;
            }
        } else if (step.rfind("wait:", 0) == 0 && !waitStepDone(game, step.substr(5))) {
            if (!hooks.waitLogged) SDL_Log("PAINEL espera %s", step.c_str() + 5);
            hooks.waitLogged = true;
        } else if (step.rfind("waitimg:", 0) == 0 && !imageStepDone(game, step.substr(8))) {
            if (!hooks.waitLogged) SDL_Log("PAINEL espera a imagem %s", step.c_str() + 8);
            hooks.waitLogged = true;
        } else {
            const bool imageWait = step.rfind("waitimg:", 0) == 0;
            if (hooks.waitLogged && imageWait) SDL_Log("PAINEL imagem %s pronta", step.c_str() + 8);
            else if (hooks.waitLogged) SDL_Log("PAINEL %s aberto", step.c_str() + 5);
            hooks.waitLogged = false;
            if (step.rfind("wait:", 0) != 0 && !imageWait) runStep(game, step);
            ++hooks.nextStep;
            hooks.stepArmed = false;
            hooks.pace.ran(game.gameTime, kPanelStepSeconds, step.rfind("wait:", 0) == 0 || imageWait);
            hooks.ranLastFrame = true;
            if (!hooks.shotDir.empty()) {
                hooks.afterShotAt = game.gameTime + 0.75;
                hooks.afterShotDeadline = SDL_GetTicks64() + 20000;
            }
        }
    }
    if (offline && !hooks.worldsFired && game.gameTime > 6.0) {
        if (const char* counts = testHooks().fakeWorlds.nonEmpty()) {
            hooks.worldsFired = true;
            nlohmann::json worlds = nlohmann::json::array();
            int number = 0;
            for (const std::string& part : splitOn(counts, ',')) {
                ++number;
                worlds.push_back({{"id", number},
                                  {"name", "Mundo " + std::to_string(number)},
                                  {"clients", std::atoi(part.c_str())},
                                  {"max", 50}});
            }
            game.readWorldList(worlds);
            game.renderWorldList();
            game.screenState = kScreenWorlds;
        }
    }
    runWindowDrag(game, hooks, mapReady);
    if (offline && !hooks.tipFired && game.gameTime > 8.0 && game.hudDoc && testHooks().tipPreview.nonEmpty()) {
        hooks.tipFired = true;
        setRmlById(game.hudDoc, "wbtip", "<b>Bênção do Mundo</b><br/>Experiência +20%<br/>Restam 29:59");
        setPropertyById(game.hudDoc, "wbtip", "display", "block");
        setPropertyById(game.hudDoc, "wbtip", "top", "73dp");
    }
}

std::string scaleText(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

}  // namespace

void Game::syncSysPanels() {
    static double mapEntryTime = -1.0;
    static std::int64_t lastClanMailId = 0;
    static std::int64_t lastForgeId = 0;
    const bool offline = testHooks().panelOffline.nonEmpty() != nullptr;
    static HookState hooks;

    // Timed preloads: clan and mail 3 s, forge 8 s after entering the map,
    // once per character.
    const bool inMap = screenState == kScreenMap;
    const std::int64_t id = player.id;
    if (!inMap) {
        mapEntryTime = -1.0;
    } else {
        if (mapEntryTime < 0.0) mapEntryTime = gameTime;
        if (id > 0 && id != lastClanMailId && gameTime - mapEntryTime > 3.0) {
            lastClanMailId = id;
            preloadSysPanel("clan");
            preloadSysPanel("mail");
        }
    }
    if (inMap && id > 0 && id != lastForgeId && mapEntryTime >= 0.0 && gameTime - mapEntryTime > 8.0) {
        lastForgeId = id;
        preloadSysPanel("forge");
    }

    linkTick();
    runHooks(*this, hooks, offline, mapShownWithoutLoadingScreen(*this));
    runMeasureHooks(*this, inMap);

    for (auto& [key, panel] : sysPanels) {
        if (!panel || !panel->document) continue;
        Rml::ElementDocument* doc = panel->document;
        const bool shown = (inMap || offline) && panel->open;
        if (shown != doc->IsVisible(false)) {
            if (shown)
                ui->showWindow(doc);
            else
                doc->Hide();
            panel->dirty = true;
        }
        if (!shown) {
            panel->columnOffsetX = 0.0f;  // a hidden window returns to the centre
            // A closed window whose view is written whole at the next open
            // gives its document back (its elements, layout and pictures'
            // references); the open loads it again. Closed rather than
            // unloaded here: the context removes it at its next update,
            // outside any event dispatch.
            if (!panel->open && panel->reloadsDocument()) {
                doc->Close();
                panel->document = nullptr;
                panel->documentGivenBack = true;
            }
            continue;
        }
        routePanelPointer(*this, key, doc);
        SysPanel* shownPanel = panel.get();
        const bool drawn = guardWindow(*this, key, [&] {
            SysPanel* panel = shownPanel;
            const float s = panel->panelScale();
            if (std::fabs(s - panel->appliedScale) > 0.001f) {
                panel->appliedScale = s;
                if (Rml::Element* win = doc->GetElementById("win")) {
                    const bool unit = std::fabs(s - 1.0f) <= 0.001f;
                    win->SetProperty("transform", unit ? std::string("none") : "scale(" + scaleText(s) + ")");
                    win->SetAttribute("data-zoom", unit ? std::string("1.000") : scaleText(s));
                }
            }
            placeOffHudColumn(*panel, s);
            panel->render();
        });
        // Closed by the guard: off the screen now, not one frame later.
        if (!drawn && !panel->open) doc->Hide();
    }

    releaseHeldPanelPointer(*this);
    syncItemTip();
}

}  // namespace qz
