#pragma once
// 64-bit FNV-1a: the program's one cheap, stable hash (cache file names,
// integrity trailers, change detection of generated markup). Not for
// anything an adversary may choose.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qz {

inline constexpr std::uint64_t kFnv1a64Basis = 0xcbf29ce484222325ULL;

// Continues from `seed` (the offset basis for a fresh hash), so a hash can be
// computed over several pieces. The byte form takes unsigned bytes only, so
// that fnv1a64("text", seed) can never mean a pointer and a length.
std::uint64_t fnv1a64(const std::uint8_t* data, std::size_t size, std::uint64_t seed = kFnv1a64Basis);
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t seed = kFnv1a64Basis);

// A repeatable pseudo-random number in [0, 1) from two integers (32-bit
// wrap-around mixing): the same pair always gives the same value. Placement
// noise, not a hash of content.
float hashToUnit(std::uint32_t x, std::uint32_t y);

}  // namespace qz
