/*
 * Converts between the one-integer colour code and the two inks the dye panel edits, and gives
 * inks their names and swatch images. dyeInkAcceptable is the common gate: decoding, the panel's
 * clicks and its scheme file pass their inks through it. A code that fails it decodes to (0, 0),
 * which reads as undyed.
 */
#include "panels/appearance/DyeCodes.h"

#include <cstdint>

namespace qz {

namespace {

constexpr int kPaletteFirst = 1001;
constexpr int kPaletteLast = 1024;

// One name per palette colour in ink order, so 1001 is "Carmesim" and 1024 "Sombra". Widening the
// range without adding names would leave null entries, from which dyeInkName cannot build a
// string.
const char* const kPaletteNames[kPaletteLast - kPaletteFirst + 1] = {
    "Carmesim", "Rubi",  "Coral",  "Brasa",    "Âmbar",   "Ouro",     "Limão",     "Esmeralda",
    "Jade",     "Menta", "Turquesa", "Gelo",   "Céu",     "Safira",   "Índigo",    "Ametista",
    "Violeta",  "Magenta", "Rosa", "Chocolate", "Prata",  "Neve",     "Grafite",   "Sombra",
};

bool inPalette(int ink) { return ink >= kPaletteFirst && ink <= kPaletteLast; }

}  // namespace

bool dyeInkAcceptable(int ink) { return (ink >= 0 && ink <= 360) || inPalette(ink); }

std::pair<int, int> decodeDyeCode(int code) {
    if (code >= 100000000) {
        // 64-bit arithmetic: the code may lie near the int range's top.
        for (const std::int64_t base : {std::int64_t{200000000}, std::int64_t{100000000}}) {
            // 210010005 leaves 10010005 over the first base, so main 1001 and detail 5. 110010005
            // goes negative there and is matched by the second base.
            const std::int64_t rest = static_cast<std::int64_t>(code) - base;
            if (rest < 0 || rest >= 100000000) continue;
            const int mainInk = static_cast<int>(rest / 10000), detailInk = static_cast<int>(rest % 10000);
            if (dyeInkAcceptable(mainInk) && dyeInkAcceptable(detailInk)) return {mainInk, detailInk};
            return {0, 0};
        }
        return {0, 0};
    }
    if (code >= 0 && code <= 360) return {code, code};
    if (inPalette(code)) return {code, code};
    return {0, 0};
}

std::string dyeInkName(int ink) {
    // Negative values share the name of the undyed ink.
    if (ink <= 0) return "Original";
    if (inPalette(ink)) return kPaletteNames[ink - kPaletteFirst];
    return "Tom antigo (" + std::to_string(ink) + ")";
}

std::string dyeSwatchPath(int ink) {
    if (ink == 0) return "web/praca-sw0.png";
    if (inPalette(ink)) return "web/praca-sw" + std::to_string(ink - 1000) + ".png";
    return {};
}

}  // namespace qz
