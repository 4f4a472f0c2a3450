#pragma once
// CPU clocks for benchmarks that draw through the software rasteriser, whose
// own threads spend CPU time on a frame after glFinish has returned.
#include <SDL2/SDL.h>

#include <ctime>

namespace qz::bench {

inline double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// glFinish returns when the frame's pixels are done, but the rasteriser's
// threads go on for a while (releasing the scene, meeting at their barrier,
// going to sleep): a few hundred microseconds of CPU that the process clock
// would charge to whatever is timed next. Waits, sleeping, until the other
// threads' CPU time stops growing, so that their wind-down is charged to the
// frame that caused it.
inline void settleRasteriser() {
    double others = processCpuSeconds() - threadCpuSeconds();
    for (int i = 0; i < 50; ++i) {
        SDL_Delay(1);
        const double now = processCpuSeconds() - threadCpuSeconds();
        if (now - others < 20e-6) return;
        others = now;
    }
}

}  // namespace qz::bench
