// Frame and input routing between the shell, the updater, the interface
// runtime and the game object.
//
// The game object (app.game, seen through ShellGame) exists for the whole frame loop;
// every call below is guarded so a failed start-up that never built it still
// quits cleanly.
#include <SDL.h>

#include <utility>

#include "app/shell/AppCallbacks.h"
#include "app/shell/AppRouting.h"
#include "app/shell/AppState.h"
#include "app/ui/EventScaling.h"
#include "app/shell/TouchTracker.h"

namespace qz {

bool updaterFinished(AppState& app) {
    return app.updater.iterate();
}

void updateGame(AppState& app) {
    if (!app.game) return;
    app.game->update(app.frameSeconds);
    app.fpsCap = loopFpsCap(app.game->frameRateCap(), app.testFpsCap);
    if (app.game->takeUpdateCheckRequest()) app.updater.checkAgain();
}

void updateScreens(AppState& app) {
    app.ui.update();
}

bool drawFrame(AppState& app) {
    if (app.game) {
        app.game->drawFrame();  // begins and ends the renderer's frame itself
        return app.renderer.windowWidth > 0 && app.renderer.windowHeight > 0;
    }
    if (!app.renderer.beginFrame()) return false;
    app.renderer.endFrame();  // the render hook draws the interface documents
    return true;
}

namespace {

bool isMouseEvent(const SDL_Event& e) {
    return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
           e.type == SDL_MOUSEWHEEL;
}

// Pointer phases: 0 press, 1 move, 2 release.
int pointerPhase(Uint32 type) {
    if (type == SDL_MOUSEBUTTONDOWN) return 0;
    if (type == SDL_MOUSEMOTION) return 1;
    return 2;
}

// Consumed interface events still reach the game in the map and benchmark
// screens, and while the login document is missing (the game then draws its
// own login screen).
bool gameTakesConsumedEvents(const ShellGame* game) {
    if (!game) return false;
    return game->takesConsumedEvents();
}

void routeToGame(ShellGame* game, const SDL_Event& e) {
    if (!game) return;
    switch (e.type) {
    case SDL_KEYDOWN:
        game->keyPressed(e.key.keysym.sym, e.key.repeat != 0);
        break;
    case SDL_TEXTINPUT:
        game->onTextInput(e.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP: {
        const int phase = pointerPhase(e.type);
        const float x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
        const float y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
        // The windows' pointer chain first; the world gets what it leaves.
        if (game->handlePointer(phase, x, y)) break;
        if (phase == 0) game->onMouseDown(x, y);
        else if (phase == 1) game->onMouseMove(x, y);
        else game->onMouseUp(x, y);
        break;
    }
    default:
        break;
    }
}

// Whether a mouse button event, or a move while such a press is held, stays
// off the game because it belongs to a multi-click whose first press the
// interface took. A double click on a window's close button closes the
// window at the first click; the second lands where the window was and
// must not walk the character there.
bool keptFromGame(MouseGesture& gesture, const SDL_Event& e, bool consumed) {
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        gesture.pressKeptFromGame = !consumed && e.button.clicks >= 2 && gesture.lastPressTakenByUi;
        gesture.lastPressTakenByUi = consumed || gesture.pressKeptFromGame;
        return gesture.pressKeptFromGame;
    }
    if (e.type == SDL_MOUSEBUTTONUP) return std::exchange(gesture.pressKeptFromGame, false);
    return e.type == SDL_MOUSEMOTION && gesture.pressKeptFromGame;
}

// Interface runtime, then the game. Positions are in pixels already.
AppResult routePointerAndKeys(const InputRoute& route, const SDL_Event& e) {
    const bool consumed = route.ui.processEvent(e);
    if (keptFromGame(route.gesture, e, consumed)) return AppResult::Continue;
    if (consumed && (isMouseEvent(e) || !gameTakesConsumedEvents(route.game))) return AppResult::Continue;
    routeToGame(route.game, e);
    return AppResult::Continue;
}

// A mouse event standing for a pointer phase of the primary finger.
SDL_Event fingerAsMouse(Uint32 type, Uint32 windowId, float x, float y) {
    SDL_Event m{};
    m.type = type;
    if (type == SDL_MOUSEMOTION) {
        m.motion.windowID = windowId;
        m.motion.which = SDL_TOUCH_MOUSEID;
        m.motion.state = SDL_BUTTON_LMASK;
        m.motion.x = static_cast<Sint32>(x);
        m.motion.y = static_cast<Sint32>(y);
    } else {
        m.button.windowID = windowId;
        m.button.which = SDL_TOUCH_MOUSEID;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        m.button.clicks = 1;
        m.button.x = static_cast<Sint32>(x);
        m.button.y = static_cast<Sint32>(y);
    }
    return m;
}

AppResult routeTouch(AppState& app, const SDL_TouchFingerEvent& f) {
    const InputRoute route{app.ui, app.game.get(), app.gesture};
    // Finger positions are fractions of the window; the game works in pixels.
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(app.window, &pw, &ph);
    const float x = f.x * static_cast<float>(pw), y = f.y * static_cast<float>(ph);
    std::vector<TouchAction> actions;
    if (f.type == SDL_FINGERDOWN) actions = app.touch.fingerDown(f.fingerId, x, y);
    else if (f.type == SDL_FINGERMOTION) actions = app.touch.fingerMotion(f.fingerId, x, y);
    else actions = app.touch.fingerUp(f.fingerId, x, y);
    const Uint32 windowId = app.window ? SDL_GetWindowID(app.window) : 0;
    for (const TouchAction& a : actions) {
        switch (a.kind) {
        case TouchAction::Kind::PointerDown:
            routePointerAndKeys(route, fingerAsMouse(SDL_MOUSEBUTTONDOWN, windowId, a.x, a.y));
            break;
        case TouchAction::Kind::PointerMove:
            routePointerAndKeys(route, fingerAsMouse(SDL_MOUSEMOTION, windowId, a.x, a.y));
            break;
        case TouchAction::Kind::PointerUp:
            routePointerAndKeys(route, fingerAsMouse(SDL_MOUSEBUTTONUP, windowId, a.x, a.y));
            break;
        case TouchAction::Kind::PinchBegin:
            if (app.game) app.game->beginHudPinch();
            break;
        case TouchAction::Kind::Pinch:
            if (app.game) app.game->hudPinch(a.ratio);
            break;
        case TouchAction::Kind::PinchEnd:
            if (app.game) app.game->endHudPinch();
            break;
        }
    }
    return AppResult::Continue;
}

}  // namespace

AppResult routeInput(const InputRoute& route, const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN && route.game && e.button.which != SDL_TOUCH_MOUSEID) {
        route.game->mouseButtonPressed(e.button.button, e.button.clicks, (SDL_GetModState() & KMOD_SHIFT) != 0);
        if (e.button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_SHIFT) &&
            route.game->shiftClickLink(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))
            return AppResult::Continue;
    }
    return routePointerAndKeys(route, e);
}

}  // namespace qz

qz::AppResult SDL_AppEvent(void* appstate, SDL_Event* event) {
    using qz::AppResult;
    auto& app = *static_cast<qz::AppState*>(appstate);
    if (event->type == SDL_QUIT) return AppResult::Success;

    // While an update downloads or waits to be applied only the window's size
    // may change; the update document stays in front of everything.
    if (app.updater.busy()) {
        if (qz::isResizeEvent(*event)) app.ui.processEvent(*event);
        return AppResult::Continue;
    }

    SDL_Event e = *event;
    qz::scaleEventToPixels(e, qz::pixelDensity(app.window));

    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return qz::routeTouch(app, e.tfinger);
    case SDL_KEYUP:
        // Movement keys end even when a document takes the release.
        if (app.game) app.game->onArrowKey(e.key.keysym.sym, false);
        break;
    case SDL_MOUSEWHEEL:
        if (app.game)
            app.game->sysPanelsWheel(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY),
                                     qz::wheelScrollAmount(e.wheel));
        break;
    case SDL_APP_LOWMEMORY:
        if (app.game) app.game->flushImagesFor("memoria baixa");
        app.ui.releaseTextures();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        if (app.game) app.game->stopMoveInput();
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        if (app.game) app.game->flushImagesFor("segundo plano");
        if (app.game) app.game->stopMoveInput();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (app.game) app.game->stopMoveInput();
        }
        break;
    default:
        break;
    }
    return qz::routeInput({app.ui, app.game.get(), app.gesture}, e);
}
