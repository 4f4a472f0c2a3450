// stores: the smallest bodies of neighbours' operations until theirs land.
#include "inventory/pending/StoresPending.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qz {

std::string gradientBandsRml(double left, double top, double width, double height, BandColour from, BandColour to,
                             int bands, const std::string& extraStyle) {
    std::string out;
    for (int i = 0; i < bands; ++i) {
        const double f = bands < 2 ? 0.0 : static_cast<double>(i) / (bands - 1);
        auto channel = [f](double a, double b) {
            return static_cast<int>(std::clamp(a + (b - a) * f, 0.0, 255.0));
        };
        const double alpha = std::clamp(std::round((from.alpha + (to.alpha - from.alpha) * f) * 255.0), 0.0, 255.0);
        const double bandTop = top + i * height / bands;
        const double bandHeight = top + (i + 1) * height / bands - bandTop + 0.05;
        char text[200];
        std::snprintf(text, sizeof text,
                      "<div style=\"left:%.2fdp; top:%.2fdp; width:%.2fdp; height:%.2fdp; "
                      "background-color:#%02x%02x%02x%02x;",
                      left, bandTop, width, bandHeight, channel(from.red, to.red), channel(from.green, to.green),
                      channel(from.blue, to.blue), static_cast<int>(alpha));
        out += text + extraStyle + "\"/>";
    }
    return out;
}

std::string petCardRadar(const std::string&, const std::vector<double>&) { return {}; }

}  // namespace qz
