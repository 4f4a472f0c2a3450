#pragma once
// The game as the application shell sees it: the calls the frame loop and the
// event routing make, nothing else. The shell never includes the game's own
// headers; the game implements this interface and makeGame() (defined with
// the game) builds it at the end of start-up.
#include <SDL_keycode.h>

#include <memory>
#include <string>

namespace qz {

class Renderer;
class Ui;

class ShellGame {
public:
    virtual ~ShellGame() = default;

    // ---- frame ----------------------------------------------------------------
    virtual void update(double dt) = 0;
    // Begins and ends the renderer's frame itself.
    virtual void drawFrame() = 0;
    // The frame-rate cap from the player's settings; 120 means none.
    virtual int frameRateCap() const = 0;
    // True once after the game asked for a new update check.
    virtual bool takeUpdateCheckRequest() = 0;

    // ---- input ----------------------------------------------------------------
    // Whether key and text events an interface document consumed still reach
    // the game (map and benchmark screens, or no login document).
    virtual bool takesConsumedEvents() const = 0;
    virtual void keyPressed(SDL_Keycode key, bool repeat) = 0;
    virtual void onArrowKey(SDL_Keycode key, bool pressed) = 0;
    virtual void onTextInput(const char* text) = 0;
    // A real (not finger) mouse button press: 1 left, 2 middle, 3 right.
    virtual void mouseButtonPressed(int button, int clicks, bool shift) = 0;
    // Pointer phases: 0 press, 1 move, 2 release. True when the windows took it.
    virtual bool handlePointer(int phase, float x, float y) = 0;
    virtual void onMouseDown(float x, float y) = 0;
    virtual void onMouseMove(float x, float y) = 0;
    virtual void onMouseUp(float x, float y) = 0;
    virtual bool shiftClickLink(float x, float y) = 0;
    virtual void sysPanelsWheel(float x, float y, float amount) = 0;
    virtual void beginHudPinch() = 0;
    virtual void hudPinch(float ratio) = 0;
    virtual void endHudPinch() = 0;

    // ---- lifecycle --------------------------------------------------------------
    virtual void flushImagesFor(const char* reason) = 0;
    virtual void stopMoveInput() = 0;
};

// Builds the game object; defined in game/.
std::unique_ptr<ShellGame> makeGame(Renderer& renderer, Ui& ui, std::string serverUrl, std::string cacheDir,
                                    std::string platform, std::string launcherSecret);

}  // namespace qz
