// Composite wing codes, facings and soft colour regions.
#include "world/scene/AppearanceCodes.h"

#include <algorithm>
#include <cstring>

namespace qz {

namespace {

// Recognises composite wing codes by their first ten characters and rewrites them into the codes
// of their two sheets; two small numeric helpers give a facing and a colour's weight within a
// region.
constexpr std::size_t kPrefixLength = 10;

const WingCombo kWingCombos[] = {
    {"2070390099", "2070390003", "2070390002", {{{175, 169, 0, 170, 175}, {176, 163, 0, 167, 176}}}, {0, 0, 0, 0},
     false},
    {"2070390098", "2070390004", "2070390001", {{{175, 171, 0, 170, 177}, {174, 166, 0, 169, 177}}}, {0, 0, 0, 0},
     false},
    {"2070390097", "2070390001", "2070390001", {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}, {34, 30, 40, 255}, true},
};

}  // namespace

const WingCombo* findWingCombo(const std::string& code) {
    // A bare prefix is refused, so the tail taken by wingBundleNames is never empty.
    if (code.size() <= kPrefixLength) return nullptr;
    for (const WingCombo& row : kWingCombos)
        if (code.compare(0, kPrefixLength, row.prefix) == 0) return &row;
    return nullptr;
}

bool wingBundleNames(const std::string& code, std::string& first, std::string& second) {
    const WingCombo* row = findWingCombo(code);
    if (!row) return false;
    // The tail carries over unchanged: "207039009901" gives "207039000301" and "207039000201".
    const std::string tail = code.substr(kPrefixLength);
    first = row->firstSheet + tail;
    second = row->secondSheet + tail;
    return true;
}

int facingIndex(unsigned direction) { return static_cast<int>(direction & 7u); }

double softRegionWeight(const double (*planes)[4], int count, double r, double g, double b) {
    double weight = 1.0;
    if (!planes) return weight;
    for (int i = 0; i < count; ++i) {
        const double* p = planes[i];
        // A colour 0.01 inside a border weighs 25 * 0.01 + 0.5 = 0.75. The weights multiply, so
        // lying exactly on two borders gives 0.25.
        weight *= std::clamp(25.0 * (p[0] * r + p[1] * g + p[2] * b + p[3]) + 0.5, 0.0, 1.0);
    }
    return weight;
}

}  // namespace qz
