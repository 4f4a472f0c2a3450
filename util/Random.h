#pragma once
// Randomness of the visual effects. Particles draw from one process-wide
// pseudo-random source with values 0..32767 (no sequence is relied on);
// decorations that every client must show alike use the fixed integer
// hashes below instead.
#include <cstdint>

namespace qz {

inline constexpr int kFxRandMax = 32767;

// The next value 0..32767 of the process-wide effect source (main thread).
int fxRand();
// Restarts the effect source (tests that want a repeatable run).
void fxRandSeed(std::uint32_t seed);
// a + fxRand() x (b - a) / 32767.
float randRange(float a, float b);

// The shared 32-bit integer mix: y = (x ^ (x >> 13)) x 1274126177, then y ^ (y >> 16).
constexpr std::uint32_t mixHash(std::uint32_t x) {
    const std::uint32_t y = (x ^ (x >> 13)) * 1274126177u;
    return y ^ (y >> 16);
}
// mixHash scaled into [0, 1).
inline float unitHash(std::uint32_t x) { return static_cast<float>(static_cast<double>(mixHash(x)) * (1.0 / 4294967296.0)); }

}  // namespace qz
