#pragma once
// How much of a box changed between two screenshots of one size (RGBA rows
// `w` pixels wide): the pixels whose three colour channels differ by more
// than `least` in sum. Pixels past either picture's end are not counted.
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace qz::test {

inline long pixelsChangedIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int x0,
                            int y0, int x1, int y1, int least = 40) {
    long changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            if (i + 3 >= a.size() || i + 3 >= b.size()) continue;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
            if (d > least) ++changed;
        }
    return changed;
}

// The same for a box given as fractions of a `w` x `h` picture.
inline long pixelsChangedInShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h,
                                 double x0, double y0, double x1, double y1) {
    return pixelsChangedIn(a, b, w, static_cast<int>(w * x0), static_cast<int>(h * y0), static_cast<int>(w * x1),
                           static_cast<int>(h * y1));
}

}  // namespace qz::test
