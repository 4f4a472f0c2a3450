// The soul window's help at 800 x 600, where the window is zoomed to stay
// legible: between a coloured bold run and the plain text beside it (and
// between the yellow rule numbers and their text) the space stays drawn.
// Each text line of the help is read across in pixel columns, each column
// classed by the colour of its ink over the help's own background: every
// change of colour that starts a word leaves a space's columns between the
// two words' solid ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/PanelEndToEnd.h"

namespace qz::test::prs_help {
namespace {

struct Shot {
    const std::vector<unsigned char>& px;
    int w, h;
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// The ink of a pixel over `bg`: 0 none, 1 the help's plain text (#e6ecfa),
// 2 the cyan runs (#7fe9ff), 3 the yellow ones (#ffe9a6, #ffe15a).
// Antialiased edges blend with the background and keep the ratio of red to
// blue over it.
int inkOf(std::array<int, 3> c, std::array<int, 3> bg) {
    const int dr = c[0] - bg[0], dg = c[1] - bg[1], db = c[2] - bg[2];
    if (std::max({dr, dg, db}) < 40) return 0;
    if (db <= 0) return 3;
    const double q = static_cast<double>(dr) / db;
    return q < 0.75 ? 2 : q < 1.35 ? 1 : 3;
}

struct Boundary {
    int x, gap, width;  // where the gap starts, the columns between the two words' solid ink, the width of the word after
};

class PrsHelpPixelTest : public PanelEndToEndTest<> {};

TEST_F(PrsHelpPixelTest, WordsBesideTheColouredRunsKeepTheirSpaceAt800x600) {
    ASSERT_TRUE(startPanel("800x600", "systems,sysact:sys:pet-soul,wait:pet-soul,nada")) << client.error();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(3, px, w, h)) << log();
    const Shot s{px, w, h};
    // The help is the only place of the window with the cyan runs.
    int cx0 = w, cx1 = -1, cy0 = h, cy1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = s.at(x, y);
            if (std::abs(c[0] - 0x7f) <= 6 && std::abs(c[1] - 0xe9) <= 6 && std::abs(c[2] - 0xff) <= 6) {
                cx0 = std::min(cx0, x), cx1 = std::max(cx1, x), cy0 = std::min(cy0, y), cy1 = std::max(cy1, y);
            }
        }
    ASSERT_GE(cx1, 0) << "no cyan run drawn";
    // Its background: the commonest colour among those runs, and the help's
    // box: where that colour is, on the runs' rows (a few pixels in, off
    // the box's edge).
    std::map<std::array<int, 3>, int> count;
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) ++count[s.at(x, y)];
    const auto bg = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int x0 = w, x1 = -1;
    for (int y = cy0; y <= cy1; ++y)
        for (int x = 0; x < w; ++x)
            if (s.at(x, y) == bg) x0 = std::min(x0, x), x1 = std::max(x1, x);
    x0 += 4;
    x1 -= 4;
    ASSERT_LT(x0, cx0);
    // Its text lines: runs of rows with ink.
    std::vector<Boundary> boundaries;
    auto rowHasInk = [&](int y) {
        for (int x = x0; x <= x1; ++x)
            if (inkOf(s.at(x, y), bg)) return true;
        return false;
    };
    for (int y = std::max(0, cy0 - 12); y <= std::min(h - 1, cy1 + 12);) {
        if (!rowHasInk(y)) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < h && rowHasInk(y)) ++y;
        // Each column: the commonest ink on the line's rows, 0 without
        // any; and whether a glyph covers more than half of one of its pixels.
        std::vector<int> cols;
        std::vector<bool> solid;
        for (int x = x0; x <= x1; ++x) {
            int n[4] = {0, 0, 0, 0};
            bool over = false;
            for (int r = top; r < y; ++r) {
                ++n[inkOf(s.at(x, r), bg)];
                const auto c = s.at(x, r);
                over = over || std::max({c[0] - bg[0], c[1] - bg[1], c[2] - bg[2]}) >= 128;
            }
            cols.push_back(n[1] + n[2] + n[3] == 0 ? 0 : static_cast<int>(std::max_element(n + 1, n + 4) - n));
            solid.push_back(over);
        }
        struct Span {
            int ink, from, len;
        };
        std::vector<Span> spans;
        for (int i = 0; i < static_cast<int>(cols.size());) {
            int j = i;
            while (j < static_cast<int>(cols.size()) && cols[j] == cols[i]) ++j;
            spans.push_back({cols[i], i, j - i});
            i = j;
        }
        // A word of another colour after a gap: a space stands there unless
        // what follows is a mark (";" "," "." are a column or two wide).
        for (std::size_t k = 0; k + 2 < spans.size(); ++k) {
            const Span &a = spans[k], &gap = spans[k + 1], &b = spans[k + 2];
            if (!a.ink || gap.ink || !b.ink || a.ink == b.ink || b.len < 3) continue;
            // From the last solid column of the word before to the first of the word after.
            int l = a.from + a.len - 1, r = b.from;
            while (l > a.from && !solid[static_cast<std::size_t>(l)]) --l;
            while (r < b.from + b.len - 1 && !solid[static_cast<std::size_t>(r)]) ++r;
            boundaries.push_back({x0 + gap.from, r - l - 1, b.len});
        }
    }
    // The six rule numbers, the cyan runs beside plain text ("obter Pedra",
    // "Verdadeira para", "a Árvore", "Alma e", "de Fragmento", "Coleta
    // permite", "recebe Cristal") and the yellow figures of the sixth rule
    // ("Grátis: 10%", "10% de", "Ouro: 20%"): two words that touch leave
    // no gap and are not counted.
    EXPECT_EQ(boundaries.size(), 16u);
    std::string narrow;
    for (const Boundary& b : boundaries) {
        if (b.gap < 4) narrow += " x=" + std::to_string(b.x) + " gap " + std::to_string(b.gap) + ";";
    }
    // A space of this size is 3 pixels, and the letters' sides stand off
    // their advances: words apart leave 4 columns or more between their
    // solid ink, words that touch 3 or fewer.
    EXPECT_EQ(narrow, "") << "spaces drawn too narrow between the help's words of two colours";
    keepShots("prs-help-800x600");
}

}  // namespace
}  // namespace qz::test::prs_help
