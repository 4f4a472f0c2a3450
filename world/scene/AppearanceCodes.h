#pragma once
// Small shared helpers of the appearance drawing: composite wing codes (one
// wing drawn from two sprite sheets), the facing of a direction value and
// the soft colour-region weight of the dye recolouring.
#include <array>
#include <cstdint>
#include <string>

namespace qz {

// One composite wing: its code prefix and the prefixes of its two sheets.
struct WingCombo {
    const char* prefix;       // first ten characters of the composite code
    const char* firstSheet;   // replaces the prefix for the first sheet
    const char* secondSheet;  // replaces the prefix for the second sheet
    // Per facing class 0..4, the x (of the 360-unit frame) where the body
    // drawing cross-fades between the sheets; class 2 has none. Row 0 for
    // normal size, row 1 for codes drawn enlarged.
    std::array<std::array<float, 5>, 2> seams;
    std::array<std::uint8_t, 4> tint;  // RGBA
    bool tinted;  // the first sheet alone, multiplied by the tint, no seam
};

// The row whose prefix equals the code's first ten characters; null for
// codes of ten characters or fewer and for codes in no row.
const WingCombo* findWingCombo(const std::string& code);
// True for a composite code, with both sheet codes written; false leaves
// the outputs untouched.
bool wingBundleNames(const std::string& code, std::string& first, std::string& second);
// The low three bits of a direction value (0..7).
int facingIndex(unsigned direction);
// How strongly the colour (r, g, b in 0..1) lies inside all half-spaces
// (each nx, ny, nz, w): 1 well inside, 0 beyond 0.02 outside any, a linear
// ramp 0.04 wide across each border. An empty list gives 1.
double softRegionWeight(const double (*planes)[4], int count, double r, double g, double b);

}  // namespace qz
