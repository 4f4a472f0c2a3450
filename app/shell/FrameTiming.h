#pragma once
// Frame timing rules of the main loop: the elapsed time handed to the game,
// the slow-frame lines of the performance log and the pacing sleeps.
#include <optional>
#include <string>

namespace qz {

inline constexpr double kMaxFrameSeconds = 0.25;  // longer gaps (debugger, drag) count as this
inline constexpr double kHitchGapMs = 40.0;
inline constexpr double kSlowFrameMs = 60.0;
inline constexpr double kSlowFrameMsHitchLog = 30.0;
inline constexpr int kMinimisedSleepMs = 50;
inline constexpr int kNoFrameSleepMs = 16;
inline constexpr int kUncappedFps = 120;          // the cap value that means "no cap"

// Seconds since the previous frame clamped to 0..kMaxFrameSeconds.
double clampFrameSeconds(double seconds);

inline constexpr double kMaxClockRate = 16.0;

// Game seconds per wall second asked for by a test run (QZ_CLOCK_RATE): a
// decimal number from 1 to kMaxClockRate. Null, empty, unreadable or out of
// range: nullopt (the caller keeps 1).
std::optional<double> clockRateFrom(const char* text);

// The frame cap a test run sets over the player's (QZ_FPS_CAP), so that a
// run whose checks go by game time draws fewer frames: a whole number from 1
// to kUncappedFps (that value: no cap). Null, empty, unreadable or out of
// range: nullopt (the settings' cap stays).
std::optional<int> fpsCapFrom(const char* text);

// The cap the main loop paces by: the test run's when it set one, the
// game's (the player's settings) otherwise.
int loopFpsCap(int gameCap, std::optional<int> testCap);

// The game time of one frame: the clamped wall seconds times the clock rate,
// so a frame of a faster clock may advance up to kMaxFrameSeconds * rate.
double gameFrameSeconds(double wallSeconds, double clockRate);

// "HITCH %.0f ms" when logging hitches and the gap between two frames is over
// 40 ms; nothing otherwise.
std::optional<std::string> hitchLine(double gapMs, bool hitchLog);

// Time spent in the three parts of one frame's work.
struct FrameWork {
    double gameMs = 0;    // game update
    double screensMs = 0; // interface documents
    double drawMs = 0;    // drawing and presenting
};

// "TRAVADA %.0f ms: jogo %.0f ms | telas %.0f ms | desenho %.0f ms" when the
// frame's work took over 60 ms (30 ms when logging hitches).
std::optional<std::string> slowFrameLine(double workMs, const FrameWork& parts, bool hitchLog);

// Sleep before the cap: while minimised, or when no frame could be begun.
int stallSleepMs(bool minimised, bool frameBegun);

// Milliseconds to wait after a frame's work so that frames start 1000 / cap ms
// apart on average. `nextStartMs` carries the aimed start of the next frame
// from one call to the next (0 before the first): each aim is the previous one
// plus a period, so a sleep that woke late or was cut to whole milliseconds is
// made up by the next wait instead of lowering the frame rate. A frame that
// starts more than a period away from its aim begins a new schedule rather
// than racing to catch up. 0 (and no schedule) for the "no cap" value or any
// cap outside 1..119; times are milliseconds on one monotonic clock.
double capWaitMs(int fpsCap, double frameStartMs, double nowMs, double& nextStartMs);

}  // namespace qz
