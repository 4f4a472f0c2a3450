#include "util/Format.h"

#include <algorithm>
#include <cstdio>

namespace qz {

std::string formatDp(double value, int decimals) {
    char buf[352];  // room for the widest double printf can write, plus "dp"
    std::snprintf(buf, sizeof buf, "%.*fdp", std::clamp(decimals, 0, 17), value);
    return buf;
}

std::string formatFixed1(double value) {
    char buf[352];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

}  // namespace qz
