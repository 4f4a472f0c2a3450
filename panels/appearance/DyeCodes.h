#pragma once
// A dye travels as one integer, its colour code: 0 for none, a legacy hue
// (1..360) or palette colour (1001..1024) that paints both parts, or a
// two-ink code base + main * 10000 + detail, whose base tells a character
// (200000000) from a pet (100000000). The dye panel, its scheme file and the
// "#cf=d" suffix of image keys all use this layout.
#include <string>
#include <utility>

namespace qz {

// The two-ink code of a character (or its worn fashion) or a pet; 0 when
// both inks are 0. The inks are taken as they are.
inline int encodeDyeCode(bool pet, int mainInk, int detailInk) {
    if (mainInk == 0 && detailInk == 0) return 0;
    return (pet ? 100000000 : 200000000) + mainInk * 10000 + detailInk;
}

// The (main, detail) inks of a code; (0, 0) for anything that is not a dye
// made of acceptable inks (none, a hue 0..360 or a palette colour).
std::pair<int, int> decodeDyeCode(int code);

// An ink the code layout accepts: 0, a hue 1..360 or a palette colour.
bool dyeInkAcceptable(int ink);

// The name the player reads for an ink: "Original" for none, the palette
// name, or "Tom antigo (N)" for any other value.
std::string dyeInkName(int ink);

// The interface image of an ink's swatch ("web/praca-swN.png"); empty for
// an ink that has none (legacy hues, out of range).
std::string dyeSwatchPath(int ink);

}  // namespace qz
