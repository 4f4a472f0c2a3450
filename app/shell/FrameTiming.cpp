/*
 * Pure helpers that decide how long a frame counts, which slow frames earn a log line and how long
 * to sleep. None of them sleeps, logs or reads a clock: the caller passes times in and acts on the
 * result. The only state carried between calls is the aimed start that capWaitMs updates through
 * its reference.
 */
#include "app/shell/FrameTiming.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

double clampFrameSeconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also catches NaN
    return seconds > kMaxFrameSeconds ? kMaxFrameSeconds : seconds;
}

std::optional<double> clockRateFrom(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const double rate = std::strtod(text, &end);
    // Text left after the number, as in "2x", rejects the whole value. strtod also reads "nan",
    // which fails both comparisons and so is refused by the negated range test.
    if (end == text || *end != '\0' || !(rate >= 1.0 && rate <= kMaxClockRate)) return std::nullopt;
    return rate;
}

std::optional<int> fpsCapFrom(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long cap = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || cap < 1 || cap > kUncappedFps) return std::nullopt;
    return static_cast<int>(cap);
}

int loopFpsCap(int gameCap, std::optional<int> testCap) { return testCap ? *testCap : gameCap; }

double gameFrameSeconds(double wallSeconds, double clockRate) {
    // Clamping comes before scaling: a 1 s stall at rate 4 gives 0.25 * 4 = 1 game second, not 4.
    return clampFrameSeconds(wallSeconds) * clockRate;
}

std::optional<std::string> hitchLine(double gapMs, bool hitchLog) {
    if (!hitchLog || !(gapMs > kHitchGapMs)) return std::nullopt;
    char buf[64];
    std::snprintf(buf, sizeof buf, "HITCH %.0f ms", gapMs);
    return std::string(buf);
}

std::optional<std::string> slowFrameLine(double workMs, const FrameWork& parts, bool hitchLog) {
    double limit = hitchLog ? kSlowFrameMsHitchLog : kSlowFrameMs;
    if (!(workMs > limit)) return std::nullopt;
    char buf[160];
    std::snprintf(buf, sizeof buf, "TRAVADA %.0f ms: jogo %.0f ms | telas %.0f ms | desenho %.0f ms",
                  workMs, parts.gameMs, parts.screensMs, parts.drawMs);
    return std::string(buf);
}

int stallSleepMs(bool minimised, bool frameBegun) {
    if (minimised) return kMinimisedSleepMs;
    if (!frameBegun) return kNoFrameSleepMs;
    return 0;
}

double capWaitMs(int fpsCap, double frameStartMs, double nowMs, double& nextStartMs) {
    if (fpsCap <= 0 || fpsCap >= kUncappedFps) {
        nextStartMs = 0;
        return 0;
    }
    const double period = 1000.0 / fpsCap;
    // With a cap of 50 the period is 20 ms: a first frame starting at 100 aims for 120, and work
    // ending at 105 waits 15. If the next frame starts at 122, it is within a period of its aim,
    // so the new aim is 140 rather than 142.
    if (nextStartMs <= 0 || std::fabs(frameStartMs - nextStartMs) > period) nextStartMs = frameStartMs;
    nextStartMs += period;
    const double wait = nextStartMs - nowMs;
    return wait > 0 ? wait : 0;
}

}  // namespace qz
