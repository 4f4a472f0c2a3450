#pragma once
// Lengths written into style properties, and numbers as the player reads them.

#include <cstdint>
#include <string>

namespace qz {

// "<value>dp" with `decimals` digits after the point, as printf's "%.*f"
// writes it ("-3.14dp" for -3.14159 and 2 decimals).
std::string formatDp(double value, int decimals = 2);
// The same written at the end of `out`.
void appendDp(std::string& out, double value, int decimals = 2);

// The value with one decimal, as printf's "%.1f" writes it ("214.0").
std::string formatFixed1(double value);
// The value with two decimals, as printf's "%.2f" writes it ("14.25").
std::string formatFixed2(double value);
// The value with `decimals` digits after the point (none for 0 or fewer),
// as printf's "%.*f" writes it, every digit kept however large the value
// ("-1e300" with 2 gives the 301 digits of its integer and ".00").
std::string formatFixed(double value, int decimals);
// The decimal digits of an integer grouped by threes with "." from the
// right, with its sign: -1234567 gives "-1.234.567".
std::string groupedDigits(std::int64_t value);
// A count as the player reads it: the value truncated to a 64-bit integer
// (saturating; not a number counts as 0), negative values as 0, grouped by
// threes with ".": 1234567 gives "1.234.567", 999 gives "999".
std::string groupedInt(double value);
// The same grouping for a battle label: negative values as 0 (1234567 gives
// "1.234.567"), and for a double truncated toward zero.
inline std::string groupDigits(std::int64_t value) { return groupedDigits(value < 0 ? 0 : value); }
inline std::string groupDigitsD(double value) { return groupedInt(value); }
// "#" and the low 24 bits as six lower-case hex digits: 0xFFCC00 gives "#ffcc00".
std::string hexColor(std::uint32_t colour);

// A number as text: "%lld" of its nearest integer when it lies within 1e-6
// of it, else "%g" ("7", "2.5"); a value out of the integer range or not
// finite is written with "%g".
std::string numberText(double value);

}  // namespace qz
