/*
 * Draws effect values from one unlocked linear congruential state word.
 */
#include "util/Random.h"

namespace qz {

namespace {
std::uint32_t fxRandState = 1;
}

int fxRand() {
    fxRandState = fxRandState * 1103515245u + 12345u;
    // Bits 16 to 30: state 1 first yields 16838.
    return static_cast<int>((fxRandState >> 16) & 0x7fffu);
}

void fxRandSeed(std::uint32_t seed) { fxRandState = seed; }

float randRange(float a, float b) { return a + static_cast<float>(fxRand()) * (b - a) / 32767.0f; }

}  // namespace qz
