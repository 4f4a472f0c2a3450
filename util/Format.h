#pragma once
// Lengths written into style properties.

#include <string>

namespace qz {

// "<value>dp" with `decimals` digits after the point, as printf's "%.*f"
// writes it ("-3.14dp" for -3.14159 and 2 decimals).
std::string formatDp(double value, int decimals = 2);

// The value with one decimal, as printf's "%.1f" writes it ("214.0").
std::string formatFixed1(double value);

}  // namespace qz
