// The dye colour codes: the two-ink layout, what decoding accepts, and the
// names and swatches the dye panel shows for an ink.
#include "panels/appearance/DyeCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

namespace qz {
namespace {

// Checks the dye colour code as plain arithmetic: packing two inks for a target, unpacking them
// again, and naming a single ink. A code is the target's base plus the main ink times 10000 plus
// the detail ink, so a character with inks 1001 and 1014 gets 200000000 + 10010000 + 1014 =
// 210011014. The tests share only the two bases below and keep no state, so their order does not
// matter.
constexpr int kChar = 200000000;
constexpr int kPet = 100000000;

// Two zero inks give plain 0 for either target, without the base, while one zero ink keeps it: a
// pet with main ink 1003 alone gets 100000000 + 10030000 = 110030000.
TEST(DyeCodes, EncodingPutsBothInksAfterTheTargetsBase) {
    const struct {
        bool pet;
        int mainInk, detailInk, code;
    } cases[] = {
        {false, 1001, 1014, kChar + 1001 * 10000 + 1014},
        {true, 1001, 1014, kPet + 1001 * 10000 + 1014},
        {false, 0, 0, 0},
        {true, 0, 0, 0},
        {false, 0, 1005, kChar + 1005},
        {true, 1003, 0, kPet + 1003 * 10000},
        {false, 180, 1001, kChar + 180 * 10000 + 1001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeDyeCode(c.pet, c.mainInk, c.detailInk), c.code)
            << (c.pet ? "pet " : "character ") << c.mainInk << "/" << c.detailInk;
}

// One bad ink rejects the whole pair: 205000001 splits into 500 and 1, and 500 lies between the
// hues, which end at 360, and the palette of 1001 to 1024. A value below the pet base is read as
// one ink for both parts.
TEST(DyeCodes, DecodingKeepsOnlyAcceptableInks) {
    const struct {
        int code;
        std::pair<int, int> inks;
        const char* why;
    } cases[] = {
        {kChar + 1001 * 10000 + 1014, {1001, 1014}, "a character's two palette inks"},
        {kPet + 1001 * 10000 + 1014, {1001, 1014}, "the pet base reads the same pair"},
        {kChar + 1005, {0, 1005}, "no main ink"},
        {kChar + 180 * 10000 + 1001, {180, 1001}, "a legacy hue beside a palette ink"},
        {kChar + 1024 * 10000 + 360, {1024, 360}, "the largest inks"},
        {180, {180, 180}, "a legacy hue paints both parts"},
        {1007, {1007, 1007}, "a palette colour paints both parts"},
        {0, {0, 0}, "no dye"},
        {360, {360, 360}, "the last hue"},
        {361, {0, 0}, "past the hues"},
        {500, {0, 0}, "between the hues and the palette"},
        {1000, {0, 0}, "just below the palette"},
        {1025, {0, 0}, "just past the palette"},
        {99999999, {0, 0}, "below the pet base"},
        {-5, {0, 0}, "negative"},
        {INT_MIN, {0, 0}, "the smallest int"},
        {kChar + 500 * 10000 + 1, {0, 0}, "a main ink that is neither hue nor palette"},
        {kChar + 1001 * 10000 + 9999, {0, 0}, "a detail ink out of range"},
        {kPet, {0, 0}, "the bare pet base"},
        {kChar, {0, 0}, "the bare character base"},
        {300000000, {0, 0}, "past both bases"},
        {INT_MAX, {0, 0}, "the largest int"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeDyeCode(c.code), c.inks) << c.code << ": " << c.why;
}

// Detail ink 0 is in the set because it has to come back as 0 and not as a copy of the main ink,
// which is what a bare ink without a base decodes to.
TEST(DyeCodes, EveryPaletteInkSurvivesTheRoundTrip) {
    for (bool pet : {false, true})
        for (int mainInk = 1001; mainInk <= 1024; ++mainInk)
            for (int detailInk : {0, 1001, 1012, 1024})
                EXPECT_EQ(decodeDyeCode(encodeDyeCode(pet, mainInk, detailInk)), std::make_pair(mainInk, detailInk))
                    << mainInk << "/" << detailInk;
}

// A palette swatch is numbered by the ink minus 1000, so 1014 uses picture 14. Naming does no
// range check: 1000 and 1025, which decoding refuses, still get the legacy name, but no swatch. A
// negative ink shares the name of 0 but not its picture.
TEST(DyeCodes, NamesAndSwatchesOfInks) {
    const struct {
        int ink;
        const char* name;
        const char* swatch;
    } cases[] = {
        {0, "Original", "web/praca-sw0.png"},
        {-3, "Original", ""},
        {1001, "Carmesim", "web/praca-sw1.png"},
        {1005, "Âmbar", "web/praca-sw5.png"},
        {1007, "Limão", "web/praca-sw7.png"},
        {1013, "Céu", "web/praca-sw13.png"},
        {1014, "Safira", "web/praca-sw14.png"},
        {1015, "Índigo", "web/praca-sw15.png"},
        {1024, "Sombra", "web/praca-sw24.png"},
        {180, "Tom antigo (180)", ""},
        {1, "Tom antigo (1)", ""},
        {1000, "Tom antigo (1000)", ""},
        {1025, "Tom antigo (1025)", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dyeInkName(c.ink), c.name) << c.ink;
        EXPECT_EQ(dyeSwatchPath(c.ink), c.swatch) << c.ink;
    }
}

}  // namespace
}  // namespace qz
