// The fake content server's generated sprite sheets, fetched and decoded by
// the real asset loader: every facing and frame has its own colour, the
// figure its white stripe on the right.
#include <gtest/gtest.h>
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/AssetLoader.h"
#include "support/FakeService.h"
#include "world/scene/FrameSheets.h"

namespace qz::test {
namespace art_sheets_test {

using Px = std::array<int, 4>;

// The figure colour tests/service/routes_art.py documents.
Px figureColour(int kindBase, int state, int facing, int frame) {
    // Red tells the facing, green the frame, blue the sheet and state. Facing 6, frame 14, state 1
    // on base 64 gives 190, 48, 70. The remainder keeps green at 254 or less, so frames 118 apart
    // share a colour.
    return {40 + 25 * facing, 20 + 2 * (frame % 118), kindBase + 6 * state, 255};
}

Px pixel(const AssetResult& r, int x, int y) {
    // Four bytes per pixel, row after row. Nothing checks the bounds, so callers compare the image
    // size first.
    const std::uint8_t* p = &r.data[(static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Waits (at most 20 s) for the results of every request.
std::map<std::uint64_t, AssetResult> collect(AssetLoader& loader, std::size_t n) {
    std::map<std::uint64_t, AssetResult> got;
    // 2000 rounds with a pause of 10 ms make the 20 s. On a timeout the map comes back short, so
    // its size must be checked before at() is used.
    for (int i = 0; i < 2000 && got.size() < n; ++i) {
        std::vector<AssetResult> batch;
        loader.drainResults(batch, 100);
        // emplace keeps the first result of an id, so the size counts answered requests, not
        // results.
        for (AssetResult& r : batch) got.emplace(r.id, std::move(r));
        if (got.size() < n) SDL_Delay(10);
    }
    return got;
}

TEST(ArtSheets, EveryFacingAndFrameHasItsOwnColourAlonePerRequestAndInBatches) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    AssetLoader loader(svc.baseUrl(), "", 2);
    struct Case {
        std::string url;
        bool urgent;
        int width, height;
        Px colour;
        int x, y;          // a point inside the figure
        int stripeX;       // a point of its white stripe
    };
    // The first two rows differ only in facing, 190 against 165 in red, so an image cut from the
    // wrong row is noticed.
    const std::vector<Case> cases = {
        {fashionFrameUrl("3010100000021", "walk", 6, 14), true, 200, 200, figureColour(64, 1, 6, 14), 90, 100, 125},
        {fashionFrameUrl("3010100000021", "walk", 5, 14), false, 200, 200, figureColour(64, 1, 5, 14), 90, 100, 125},
        {fashionFrameUrl("3010100000021", "idle", 6, 0), false, 200, 200, figureColour(64, 0, 6, 0), 75, 60, 121},
        {wingIdleFrameUrl("2070390003", 3, 86), false, 360, 380, figureColour(192, 0, 3, 86), 150, 200, 230},
        {"/weapon-bundles/2070470000511/attack/1/2.png?weaponRenderer=4&weaponFrame=2&frameWidth=200&frameHeight=200"
         "&midX=100&footY=150&av=13",
         false, 200, 200, figureColour(128, 3, 1, 2), 135, 100, 155},
        {"/corpo/guerreiro/mountIdle/7/3.png", true, 200, 200, figureColour(0, 8, 7, 3), 100, 149, 129},
    };
    std::map<std::uint64_t, const Case*> byId;
    // Results are matched by id because they may arrive in any order. The pointers stay valid as
    // the vector never changes.
    for (const Case& c : cases) byId[loader.requestImage(c.url, c.url, c.urgent)] = &c;
    // This request must be answered too, as a failure, which is why one more result than cases is
    // awaited.
    const std::uint64_t bad = loader.requestImage("/corpo/guerreiro/swim/0/0.png", "bad", true);

    const auto got = collect(loader, cases.size() + 1);
    ASSERT_EQ(got.size(), cases.size() + 1);
    EXPECT_FALSE(got.at(bad).ok) << "unknown states are not drawn";
    for (const auto& [id, c] : byId) {
        const AssetResult& r = got.at(id);
        ASSERT_TRUE(r.ok) << c->url;
        ASSERT_EQ(r.width, c->width) << c->url;
        ASSERT_EQ(r.height, c->height) << c->url;
        EXPECT_EQ(pixel(r, c->x, c->y), c->colour) << c->url;
        EXPECT_EQ(pixel(r, c->stripeX, c->y), (Px{255, 255, 255, 255})) << c->url;
        // The corner lies outside the figure and must be fully transparent, colour bytes included.
        EXPECT_EQ(pixel(r, 2, 2), (Px{0, 0, 0, 0})) << c->url;
    }
}

}  // namespace art_sheets_test
}  // namespace qz::test
