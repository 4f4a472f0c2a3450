// The pet window's radar chart: drawing a new two-series chart into its TGA
// file, and asking again for one already on disk.
//   BM_PetWindowRadarDraw    a chart with new values each time (drawn and
//                            written)
//   BM_PetWindowRadarCached  the same chart again (a file lookup only)
// Run with --benchmark_repetitions=3 for min / median.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "panels/pets/PetRadar.h"

namespace {

std::string benchDir() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qz-bench-radar-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

void BM_PetWindowRadarDraw(benchmark::State& state) {
    const std::string dir = benchDir();
    double a[5] = {1200, 2400, 1800, 3000, 2100}, b[5] = {3600, 7200, 5400, 9000, 6300};
    double n = 0;
    for (auto _ : state) {
        a[0] = 1000 + n;  // a new chart each time
        n += 1;
        benchmark::DoNotOptimize(qz::petWindowRadar(dir, a, b));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PetWindowRadarDraw)->Unit(benchmark::kMillisecond);

void BM_PetWindowRadarCached(benchmark::State& state) {
    const std::string dir = benchDir();
    const double a[5] = {1200, 2400, 1800, 3000, 2100}, b[5] = {3600, 7200, 5400, 9000, 6300};
    qz::petWindowRadar(dir, a, b);
    for (auto _ : state) benchmark::DoNotOptimize(qz::petWindowRadar(dir, a, b));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PetWindowRadarCached)->Unit(benchmark::kMicrosecond);

}  // namespace
