#pragma once
// Angle constants of the effect drawing, in the single precision the
// sprites are placed in. Each file takes them with a using-declaration in its
// own unnamed namespace, so files batched into one unity source share them.

namespace qz::fxmath {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.2831853f;
inline constexpr float kDeg = 57.29578f;  // degrees per radian

}  // namespace qz::fxmath
