// Test hooks of the movement: a scripted key and joystick sequence
// (QZ_MOVE_TEST), a scripted joystick drag (QZ_JOY_TEST) and the world-map
// panel opened after entering a map (QZ_MAP_TEST). None is needed to play.
#include "harness/Harness.h"

#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/Movement.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// Drives the player's movement from timed scripts so that a run can be checked from its log.
// runMoveTestHooks, called frame by frame, notes when the player's id is first known and hands
// that moment to the two scripts, which wait six seconds from it. Keys are queued as SDL events,
// while the joystick is held by writing the press into MovementState and calling dragJoystick.
// Progress is kept in MovementState, where a negative time means not yet begun.
void pushKey(Game& game, SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = game.ui && game.ui->window() ? SDL_GetWindowID(game.ui->window()) : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

float screenCentreX(const Game& game) { return game.renderer ? static_cast<float>(game.renderer->windowWidth) / 2.0f : 0.0f; }
float screenCentreY(const Game& game) { return game.renderer ? static_cast<float>(game.renderer->windowHeight) / 2.0f : 0.0f; }
// Pixels per dp: 1 without a UI and at least 0.5, so the knob's distance cannot shrink to nothing.
float dpScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// The joystick held at the screen centre, its knob `dp` away at `degrees`.
void holdJoystickAt(Game& game, float degrees, float dp) {
    MovementState& m = game.world->movement;
    const float cx = screenCentreX(game), cy = screenCentreY(game);
    // The origin is set only when no press is held, so calls repeated frame by frame move the knob
    // and leave the origin alone.
    if (!m.joyPressed) {
        m.joyOriginX = cx;
        m.joyOriginY = cy;
        m.joyPressed = true;
        m.joyActive = false;
    }
    const float r = degrees * static_cast<float>(M_PI) / 180.0f, s = dpScale(game);
    // Screen y grows downwards, so 270 degrees puts the knob above the centre and 180 puts it to
    // the left. With dp 40 and a scale of 1.5 it stands 60 pixels away.
    dragJoystick(game, cx + std::cos(r) * dp * s, cy + std::sin(r) * dp * s);
}

// One step of the QZ_MOVE_TEST script: keys go through the real event path,
// the joystick (which a desktop press does not arm) is held directly.
struct MoveStep {
    double at;  // seconds after the script began
    enum Kind { KeyDown, KeyUp, JoyLeft, JoyUp, JoyRelease } kind;
    SDL_Keycode key;
};
// Times must not decrease, since runMoveScript stops at the first entry that is not yet due. Up
// and Down overlap from 3.8 to 4.6, so two opposite keys are held for a while. The joystick
// entries carry key 0, which their cases do not read.
constexpr MoveStep kMoveScript[] = {
    {0.0, MoveStep::KeyDown, SDLK_RIGHT}, {1.2, MoveStep::KeyUp, SDLK_RIGHT},  {1.8, MoveStep::KeyDown, SDLK_DOWN},
    {3.0, MoveStep::KeyUp, SDLK_DOWN},    {3.6, MoveStep::KeyDown, SDLK_UP},   {3.8, MoveStep::KeyDown, SDLK_DOWN},
    {4.6, MoveStep::KeyUp, SDLK_UP},      {4.8, MoveStep::KeyUp, SDLK_DOWN},   {5.4, MoveStep::JoyLeft, 0},
    {6.4, MoveStep::JoyUp, 0},            {7.4, MoveStep::JoyRelease, 0},      {8.0, MoveStep::KeyDown, SDLK_LEFT},
    {9.0, MoveStep::KeyUp, SDLK_LEFT},
};
constexpr int kMoveSteps = static_cast<int>(sizeof kMoveScript / sizeof kMoveScript[0]);

void runMoveScript(Game& game, double known) {
    MovementState& m = game.world->movement;
    if (m.moveTestDone || game.gameTime < known + 6.0) return;
    if (m.moveTestStart < 0.0) {
        m.moveTestStart = game.gameTime;
        SDL_Log("MOVETEST inicio pos=%.0f,%.0f mapa=%d", static_cast<double>(game.player.x),
                static_cast<double>(game.player.y), game.world->mapId);
    }
    const double t = game.gameTime - m.moveTestStart;
    // A loop, because one slow frame can pass several entries: if t goes from 3.5 to 4.7, the
    // steps at 3.6, 3.8 and 4.6 run in this frame, in order.
    while (m.moveTestStep < kMoveSteps && t >= kMoveScript[m.moveTestStep].at) {
        const MoveStep& step = kMoveScript[m.moveTestStep++];
        switch (step.kind) {
        case MoveStep::KeyDown: pushKey(game, step.key, true); break;
        case MoveStep::KeyUp: pushKey(game, step.key, false); break;
        case MoveStep::JoyLeft: holdJoystickAt(game, 180.0f, 40.0f); break;
        case MoveStep::JoyUp: holdJoystickAt(game, 270.0f, 40.0f); break;
        case MoveStep::JoyRelease: endWorldPress(game); break;
        }
        // moveTestStep has already moved on, so the first step is logged as passo 1.
        SDL_Log("MOVETEST t=%.1f passo %d pos=%.0f,%.0f udcr=%d fila=%d", t, m.moveTestStep,
                static_cast<double>(game.player.x), static_cast<double>(game.player.y), static_cast<int>(m.movesSent),
                m.moveQueued ? 1 : 0);
    }
    // The end is told once the player stands: a frame that stalled may have
    // carried the last walk past the script's own end, and what a run checks
    // after the end (no footsteps while standing) needs the walk over.
    if (m.moveTestStep >= kMoveSteps && t >= kMoveScript[kMoveSteps - 1].at + 1.0 && !game.player.moving) {
        m.moveTestDone = true;
        SDL_Log("MOVETEST fim udcr=%d (enfileirados substituidos=%d) em %.1f s", static_cast<int>(m.movesSent),
                static_cast<int>(m.movesReplaced), t);
    }
}

// Holds the joystick for four seconds at an angle given as "angle" or "angle:swing", in degrees,
// logging the position frame by frame. joyTestPhase goes from 0 (waiting) to 1 (held) to 2
// (finished).
void runJoyTest(Game& game, double known, const char* value) {
    MovementState& m = game.world->movement;
    if (m.joyTestPhase == 2 || game.gameTime < known + 6.0) return;
    float angle = 0.0f, amplitude = 0.0f;
    angle = static_cast<float>(std::atof(value));
    if (const char* colon = std::strchr(value, ':')) amplitude = static_cast<float>(std::atof(colon + 1));
    // atof also accepts "nan" and "inf", which would turn the knob's position into NaN through cos
    // and sin.
    if (!std::isfinite(angle)) angle = 0.0f;
    if (!std::isfinite(amplitude)) amplitude = 0.0f;
    const Actor& a = game.player;
    if (m.joyTestPhase == 0) {
        m.joyTestPhase = 1;
        m.joyTestStart = game.gameTime;
        m.joyTestLastX = a.x;
        m.joyTestLastY = a.y;
        SDL_Log("JOYTEST inicio pos=%.1f,%.1f ang=%.0f osc=%.0f", static_cast<double>(a.x), static_cast<double>(a.y),
                static_cast<double>(angle), static_cast<double>(amplitude));
    }
    const double t = game.gameTime - m.joyTestStart;
    if (t >= 4.0) {
        m.joyTestPhase = 2;
        endWorldPress(game);
        SDL_Log("JOYTEST fim pos=%.1f,%.1f", static_cast<double>(a.x), static_cast<double>(a.y));
        return;
    }
    // The angle swings with a period of 2*pi/9, about 0.7 seconds: "90:30" sweeps between 60 and
    // 120 degrees.
    holdJoystickAt(game, angle + amplitude * static_cast<float>(std::sin(9.0 * t)), 40.0f);
    const float step = std::hypot(a.x - m.joyTestLastX, a.y - m.joyTestLastY);
    m.joyTestLastX = a.x;
    m.joyTestLastY = a.y;
    SDL_Log("JOYTEST t=%.3f pos=%.1f,%.1f passo=%.2f dir=%d andando=%d rota=%zu walkT=%.3f", t, static_cast<double>(a.x),
            static_cast<double>(a.y), static_cast<double>(step), a.facing, a.moving ? 1 : 0, a.path.size(), a.walkTime);
}

}  // namespace

void runMoveTestHooks(Game& game) {
    const char* const moveTest = testHooks().moveTest.get();
    const char* const joyTest = testHooks().joyTest.get();
    static const bool mapTest = testHooks().mapTest.get() != nullptr;
    // Leaves before game.world is touched; with a switch set, the world must exist.
    if (!moveTest && !joyTest && !mapTest) return;
    MovementState& m = game.world->movement;
    if (game.player.id <= 0) return;
    // Taken once, so the delays below count from the first frame with a valid player id.
    if (m.hooksPlayerKnownAt < 0.0) m.hooksPlayerKnownAt = game.gameTime;
    const double known = m.hooksPlayerKnownAt;
    if (mapTest && !m.mapTestDone && game.gameTime >= known + 4.0) {
        m.mapTestDone = true;
        openMapPanel(game);
    }
    if (joyTest) runJoyTest(game, known, joyTest);
    if (moveTest) runMoveScript(game, known);
}

}  // namespace qz
