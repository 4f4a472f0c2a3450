#pragma once
// A benchmark that fixes its iteration count (its untimed setup costs more
// than the timed part, so the library's own count would run it thousands of
// times) would still run every iteration in the test tree's smoke run, whose
// only question is whether it runs at all. scripts/test sets QZ_BENCH_SMOKE
// there; the figures come from the optimized tree, which runs the full count.
#include <cstdlib>

namespace qz::bench {

inline int fixedIterations(int count) {
    const char* smoke = std::getenv("QZ_BENCH_SMOKE");
    return smoke && *smoke && *smoke != '0' ? 1 : count;
}

}  // namespace qz::bench
