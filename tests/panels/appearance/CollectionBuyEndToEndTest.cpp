// The costume album in the real program, clicked with the mouse where its
// controls are drawn: a page chosen in the list shows its details, and "Comprar" asks,
// buys and shows one purchase fewer left, as the text the player reads says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PanelEndToEnd.h"

namespace qz::test::collection_buy {
namespace {

using json = nlohmann::json;

class CollectionBuyEndToEndTest : public PanelEndToEndTest<> {
protected:
    // What each "text:KEY" step of the run logged: the text runs the player
    // read in that panel, one list a step.
    std::vector<std::vector<std::string>> shownTexts(const std::string& key) {
        std::vector<std::vector<std::string>> out;
        std::vector<std::string> runs;
        const std::string text = log(), run = "OPEN-TEXT " + key + ": ", end = "OPEN-TEXT " + key + " fim";
        for (std::size_t at = 0; at < text.size();) {
            std::size_t next = text.find('\n', at);
            if (next == std::string::npos) next = text.size();
            const std::string line = text.substr(at, next - at);
            at = next + 1;
            if (const std::size_t r = line.find(run); r != std::string::npos) {
                runs.push_back(line.substr(r + run.size()));
            } else if (line.find(end) != std::string::npos) {
                out.push_back(runs);
                runs.clear();
            }
        }
        return out;
    }
};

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
                           "collection,wait:collection,nada,ptap:collection:341.5:85,wait:collection,text:collection,"
                           "ptap:collection:122.5:162.2,wait:modal:go,press:modal:go,wait:collection,text:collection,nada"))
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
    // The offer read "Restante: 5" before the purchase and "Restante: 4"
    // after it, and nothing of it moves afterwards.
    const std::vector<std::vector<std::string>> read = shownTexts("collection");
    ASSERT_EQ(read.size(), 2u) << log();
    auto reads = [](const std::vector<std::string>& runs, const std::string& text) {
        return std::find(runs.begin(), runs.end(), text) != runs.end();
    };
    EXPECT_TRUE(reads(read[0], "Restante: 5")) << ::testing::PrintToString(read[0]);
    EXPECT_TRUE(reads(read[1], "Restante: 4")) << ::testing::PrintToString(read[1]);
    EXPECT_FALSE(reads(read[1], "Restante: 5")) << ::testing::PrintToString(read[1]);
    EXPECT_LT(changedIn(bought, later, w, h, 21, 22, 38, 39), 3);
}

}  // namespace
}  // namespace qz::test::collection_buy
