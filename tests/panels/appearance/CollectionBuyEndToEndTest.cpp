// The costume album in the real program, clicked with the mouse where its
// controls are drawn: a page chosen in the list shows its details, and "Comprar" asks,
// buys and shows one purchase fewer left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::collection_buy {
namespace {

using json = nlohmann::json;

class CollectionBuyEndToEndTest : public PanelEndToEndTest<> {};

// How many pixels differ between two pictures in the box [x0, x1) x [y0, y1)
// given in hundredths of the window.
long changedIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h, int x0, int y0,
               int x1, int y1) {
    long changed = 0;
    for (int y = h * y0 / 100; y < h * y1 / 100; ++y)
        for (int x = w * x0 / 100; x < w * x1 / 100; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

TEST_F(CollectionBuyEndToEndTest, APageShowsItsDetailsAndComprarBuys) {
    ASSERT_TRUE(startPanel("1280x720",
                           "collection,wait:collection,nada,ptap:collection:341.5:85,wait:collection,nada,"
                           "ptap:collection:122.5:162.2,wait:modal:go,press:modal:go,wait:collection,nada,nada"))
        << client.error();
    std::vector<unsigned char> album, page, asked, bought, later;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(2, album, w, h)) << log();
    ASSERT_TRUE(shot(5, page, w, h)) << log();
    ASSERT_TRUE(shot(8, asked, w, h)) << log();
    ASSERT_TRUE(shot(10, bought, w, h)) << log();
    ASSERT_TRUE(shot(11, later, w, h)) << log();
    keepShots("collection-buy");
    // The album's detail side is the right third of it, its offer the top
    // of its left column.
    EXPECT_GT(changedIn(album, page, w, h, 55, 22, 77, 82), 2000) << "the chosen page's details are not drawn";
    // The confirmation darkens the whole window.
    EXPECT_GT(changedIn(page, asked, w, h, 0, 0, 100, 100), static_cast<long>(w) * h / 3);
    ASSERT_TRUE(client.waitUntil([&] { return rpcCount("buyMYyanliao") >= 1; }, 120)) << log();
    EXPECT_EQ(rpcCount("buyMYyanliao"), 1);
    // "Restante: 5" became "Restante: 4", and nothing else of the offer moves.
    const long offer = changedIn(page, bought, w, h, 21, 22, 38, 39);
    EXPECT_GT(offer, 5) << "the purchase left the offer as it was";
    EXPECT_LT(offer, 400);
    EXPECT_LT(changedIn(bought, later, w, h, 21, 22, 38, 39), 3);
}

}  // namespace
}  // namespace qz::test::collection_buy
