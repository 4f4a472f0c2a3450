// The image cache through the program's own path: lookups, the loader's
// requests to the fake content server, the drain that places or fails the
// results, the back-off of failed images, "ui:" keys from the interface
// directory, colour-filtered keys and the quality setting's halving.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/TextureAtlas.h"
#include "assets/AssetResult.h"
#include "hud/HudState.h"
#include "hud/images/ImageCache.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class ImageCacheTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
    }

    // At quality 1 images keep their size (the highest quality doubles small ones).
    void start(bool plain = true) {
        if (plain) writePlainImageSettings();
        makeGame(service.baseUrl());
    }
    // A path the content server answers with 404 and logs.
    void serveMissing(const std::string& path) {
        serveText(path, "x");
        service.control(json{{"op", "content-drop"}, {"path", path}}.dump());
    }

    void servePng(const std::string& path, int width, int height) {
        service.control(json{{"op", "content-png"}, {"path", path}, {"width", width}, {"height", height},
                             {"rgba", {200, 40, 40, 255}}}
                            .dump());
    }
    void serveText(const std::string& path, const std::string& text) {
        service.control(json{{"op", "content-put"}, {"path", path}, {"text", text}}.dump());
    }

    // Frames that leave the game clock where it is, until `done` holds.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1500; ++i) {
            frame(0.0);
            if (done()) return true;
            SDL_Delay(4);
        }
        return false;
    }
    const SpriteEntry& entry(const std::string& key) { return game->images.at(key); }
    bool settled(const std::string& key) {
        const auto it = game->images.find(key);
        return it != game->images.end() && (it->second.state == 2 || it->second.state == 3);
    }

    // How often the content server was asked for `path` (single or batched).
    int timesRequested(const std::string& path) {
        const json log = json::parse(service.control(R"({"op": "content-log"})"), nullptr, false);
        int count = 0;
        for (const json& line : log.value("log", json::array())) {
            if (!line.is_string()) continue;
            const std::string text = line.get<std::string>();
            std::size_t at = 0;
            while ((at = text.find(path, at)) != std::string::npos) {
                const std::size_t end = at + path.size();
                const bool whole = text[at - 1] == ' ' && (end == text.size() || text[end] == ' ' || text[end] == '?');
                if (whole) ++count;
                at = end;
            }
        }
        return count;
    }

    FakeService service;
};

TEST(ImageRequestPath, TheFilterSuffixNeverReachesTheLoader) {
    struct Case {
        const char* key;
        const char* path;
    };
    const Case cases[] = {
        {"/art/a.png", "/art/a.png"},
        {"/art/a.png#cf=d12", "/art/a.png"},
        {"/art/a.png#cf=h120000,b90#cf=d3", "/art/a.png"},  // cut at the first
        {"ui:img/logo.png#cf=f", "ui:img/logo.png"},
        {"/f.png?v=fashion-run-walkcycle-v11#cf=d7", "/f.png?v=fashion-run-walkcycle-v11"},
        {"#cf=d1", ""},
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(imageRequestPath(c.key), c.path) << c.key;
}

TEST_F(ImageCacheTest, EdgeCasesOfOneLookupEach) {
    start();
    servePng("/art/ok.png", 8, 6);
    serveText("/art/corrupt.png", "isto nao e uma imagem");
    serveMissing("/art/missing.png");
    struct Case {
        const char* key;
        int state;     // after the result was drained
        int width;     // of the sprite when placed
    };
    const Case cases[] = {
        {"/art/ok.png", 2, 8},
        {"/art/missing.png", 3, 0},
        {"/art/corrupt.png", 3, 0},
        {"ui:img/logo-natal.png", 2, -1},  // read from the interface directory
        {"ui:img/nao-existe.png", 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game->fetchImage(c.key, false), nullptr) << c.key;
        EXPECT_EQ(entry(c.key).state, 1) << c.key;
    }
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(std::begin(cases), std::end(cases), [&](const Case& c) { return settled(c.key); });
    }));
    for (const Case& c : cases) {
        const SpriteEntry& e = entry(c.key);
        EXPECT_EQ(e.state, c.state) << c.key;
        EXPECT_EQ(e.failures, 1) << c.key << ": every result counts before placing";
        if (c.state == 2) {
            EXPECT_TRUE(e.sprite.page) << c.key;
            if (c.width > 0) {
                EXPECT_EQ(e.sprite.sourceWidth, c.width) << c.key;
            }
            EXPECT_EQ(game->fetchImage(c.key, false), &e.sprite) << c.key;
        } else {
            EXPECT_FALSE(e.sprite.page) << c.key;
            EXPECT_NEAR(e.retryAt - game->gameTime, 1.5, 1e-9) << c.key;
            EXPECT_EQ(game->fetchImage(c.key, false), nullptr) << c.key;
            EXPECT_EQ(e.state, 3) << c.key << ": no new request before the back-off";
        }
    }
    EXPECT_TRUE(game->imageRequests.empty());
    EXPECT_EQ(timesRequested("ui:img/logo-natal.png"), 0) << "interface pictures never go to the server";
    EXPECT_EQ(timesRequested("/art/missing.png"), 1);
}

TEST_F(ImageCacheTest, FailuresWaitLongerEachTimeUpToFifteenSeconds) {
    start();
    const std::string key = "/art/never.png";
    serveMissing(key);
    for (int n = 1; n <= 11; ++n) {
        ASSERT_EQ(game->fetchImage(key, false), nullptr);
        ASSERT_EQ(entry(key).state, 1) << "attempt " << n;
        ASSERT_TRUE(pumpUntil([&] { return entry(key).state == 3; })) << "attempt " << n;
        const double delay = std::min(1.5 * n, 15.0);
        EXPECT_EQ(entry(key).failures, n);
        EXPECT_NEAR(entry(key).retryAt - game->gameTime, delay, 1e-9) << "after " << n << " failures";
        // Just before the delay has run out nothing is asked again.
        frame(delay - 0.05);
        EXPECT_EQ(game->fetchImage(key, false), nullptr);
        EXPECT_EQ(entry(key).state, 3) << "after " << n << " failures";
        frame(0.05);
    }
    EXPECT_EQ(timesRequested(key), 11);
}

// The network comes back when an answer follows a request that got none:
// what failed for want of an answer is asked again at once, the first time,
// its back-off kept from then on until it loads, however often the network
// comes and goes (a batch of downloads cut while single ones go through
// flips it many times a second); an image the server refused keeps waiting
// out its back-off all along.
TEST_F(ImageCacheTest, TheNetworkComingBackAsksAgainOnceAndKeepsEachBackOff) {
    start();
    const std::string refused = "/art/refused.png", dropped = "/__test/drop?image=kept";
    serveMissing(refused);
    game->fetchImage(refused, false);
    ASSERT_TRUE(pumpUntil([&] { return settled(refused); }));
    ASSERT_EQ(entry(refused).state, 3);
    const double refusedRetryAt = entry(refused).retryAt;
    game->fetchImage(dropped, false);  // the server closes the connection without a word
    ASSERT_TRUE(pumpUntil([&] { return entry(dropped).state == 3; }));
    ASSERT_EQ(entry(dropped).failures, 1);
    double droppedRetryAt = -1.0;
    for (int round = 1; round <= 3; ++round) {
        // Another request the server drops: the network is away.
        const std::string away = "/__test/drop?round=" + std::to_string(round);
        game->fetchImage(away, false);
        ASSERT_TRUE(pumpUntil([&] { return entry(away).state == 3; })) << "round " << round;
        frame(0.0);
        ASSERT_EQ(game->assetNetState, 2) << "round " << round << ": the network is away";
        const std::string answered = "/art/back-" + std::to_string(round) + ".png";
        servePng(answered, 4, 4);
        game->fetchImage(answered, false);
        ASSERT_TRUE(pumpUntil([&] { return entry(answered).state == 2; })) << "round " << round;
        frame(0.0);
        if (round == 1) {
            EXPECT_EQ(entry(dropped).retryAt, 0.0) << "no answer: asked again at once";
            EXPECT_EQ(entry(dropped).failures, 1) << "its back-off kept";
            game->fetchImage(dropped, false);
            ASSERT_TRUE(pumpUntil([&] { return entry(dropped).state == 3; }));
            EXPECT_EQ(entry(dropped).failures, 2);
            droppedRetryAt = entry(dropped).retryAt;
            EXPECT_NEAR(droppedRetryAt - game->gameTime, 3.0, 1e-9);
        } else {
            EXPECT_EQ(entry(dropped).failures, 2) << "round " << round;
            EXPECT_EQ(entry(dropped).retryAt, droppedRetryAt) << "round " << round << ": its back-off was reset";
            EXPECT_EQ(game->fetchImage(dropped, false), nullptr);
            EXPECT_EQ(entry(dropped).state, 3) << "round " << round << ": asked again before its back-off ran out";
        }
        EXPECT_EQ(entry(refused).failures, 1) << "round " << round;
        EXPECT_EQ(entry(refused).retryAt, refusedRetryAt) << "round " << round;
        EXPECT_EQ(game->fetchImage(refused, false), nullptr);
        EXPECT_EQ(entry(refused).state, 3) << "round " << round << ": asked again before its back-off ran out";
    }
    EXPECT_EQ(timesRequested(refused), 1);
}

// Pictures left unseen (a fight's figures once it is over, another map's
// objects) give their atlas page back, storage and all, once none on it has
// been looked up for half a minute; a page still seen stays, and a picture
// of a page given back is fetched again when next wanted.
TEST_F(ImageCacheTest, APageWhosePicturesGoUnseenIsGivenBack) {
    start();
    // Four of these fill the first page (a picture this large is placed at
    // half its size); the fifth opens a second.
    const int side = game->imageAtlas->pageSize() - 16;
    std::vector<std::string> keys;
    for (int i = 0; i < 5; ++i) {
        keys.push_back("/art/big-" + std::to_string(i) + ".png");
        servePng(keys.back(), side, side);
    }
    for (const std::string& key : keys) {
        game->fetchImage(key, false);
        ASSERT_TRUE(pumpUntil([&] { return settled(key); })) << key;
        ASSERT_EQ(entry(key).state, 2) << key;
    }
    ASSERT_EQ(game->imageAtlas->pageCount(), 2);
    const std::size_t twoPages = game->imageAtlas->textureBytes();
    // A fight's effect, on the effects' atlas, where the scene keeps no
    // page of its own.
    const std::string effect = "/skill-effect/7701/0.png";
    servePng(effect, 64, 64);
    game->fetchImage(effect, false);
    ASSERT_TRUE(pumpUntil([&] { return settled(effect); }));
    ASSERT_EQ(entry(effect).state, 2);
    ASSERT_EQ(game->skillAtlas->pageCount(), 1);
    const Sprite* first = &entry(keys[0]).sprite;
    ASSERT_EQ(game->imageAtlas->pageOf(first->page), 0);
    ASSERT_EQ(game->imageAtlas->pageOf(entry(keys[4]).sprite.page), 1);
    // 20 s with the last picture still looked up: its page stays.
    for (int s = 0; s < 20; ++s) {
        game->fetchImage(keys[4], false);
        frame(1.0);
    }
    EXPECT_EQ(game->imageAtlas->pageCount(), 2);
    EXPECT_EQ(entry(keys[4]).state, 2);
    // Then 40 s without it.
    for (int s = 0; s < 40; ++s) frame(1.0);
    EXPECT_EQ(game->imageAtlas->pageCount(), 1) << "the unseen page was kept";
    EXPECT_LT(game->imageAtlas->textureBytes(), twoPages);
    EXPECT_EQ(entry(keys[4]).state, 0) << "a picture of the page given back stays ready";
    EXPECT_EQ(entry(keys[0]).state, 2) << "the first page is kept";
    EXPECT_EQ(game->skillAtlas->pageCount(), 0) << "the fight's effects were kept";
    EXPECT_EQ(entry(effect).state, 0);
    // Wanted again: fetched again, on a page of its own once more.
    game->fetchImage(keys[4], false);
    ASSERT_TRUE(pumpUntil([&] { return settled(keys[4]); }));
    EXPECT_EQ(entry(keys[4]).state, 2);
    EXPECT_EQ(game->imageAtlas->pageCount(), 2);
}

// A page full of pictures gone unseen but for a small one still drawn (the
// town's figures beside a finished fight's) has the small one moved to a page
// of its own, which holds only the rows it needs, and is given back: the
// picture stays ready through the move, frame after frame.
TEST_F(ImageCacheTest, APageMostlyUnseenHasItsSeenPicturesMovedOffAndIsGivenBack) {
    start();
    // Two of these (placed at half their size), one below the other beside
    // the scene's blocks, and the small one reach the first page's last rows.
    const int side = game->imageAtlas->pageSize() - 16;
    std::vector<std::string> keys;
    for (int i = 0; i < 2; ++i) {
        keys.push_back("/art/wide-" + std::to_string(i) + ".png");
        servePng(keys.back(), side, side);
    }
    const std::string small = "/art/still-seen.png";
    servePng(small, 64, 48);
    keys.push_back(small);
    for (const std::string& key : keys) {
        game->fetchImage(key, false);
        ASSERT_TRUE(pumpUntil([&] { return settled(key); })) << key;
        ASSERT_EQ(entry(key).state, 2) << key;
    }
    ASSERT_EQ(game->imageAtlas->pageCount(), 1);
    const std::size_t fullPage = game->imageAtlas->textureBytes();
    ASSERT_GE(fullPage, std::size_t{48} << 20);
    // A minute with only the small picture looked up, each frame drained and
    // the picture drawable at every one.
    for (int i = 0; i < 240; ++i) {
        ASSERT_NE(game->fetchImage(small, false), nullptr) << "the seen picture went missing at frame " << i;
        frame(0.25);
        SDL_Delay(2);
    }
    EXPECT_EQ(game->imageAtlas->pageCount(), 1);
    EXPECT_LE(game->imageAtlas->textureBytes(), fullPage / 4) << "the page mostly unseen was kept";
    EXPECT_EQ(entry(small).state, 2);
    EXPECT_EQ(game->imageAtlas->pageOf(entry(small).sprite.page), 0);
    EXPECT_EQ(entry(small).sprite.width, 64);
    EXPECT_EQ(entry(keys[0]).state, 0) << "a picture unseen for a minute stays placed";
    // An unseen picture wanted again comes back.
    game->fetchImage(keys[0], false);
    ASSERT_TRUE(pumpUntil([&] { return settled(keys[0]); }));
    EXPECT_EQ(entry(keys[0]).state, 2);
}

// A page whose pictures still seen fill a third of it or so (the town's
// among a round of fights and windows gone unseen) has them moved off and
// is given back, when that gives back a quarter of it at least: packed as
// tightly as it packed them, below the last rows of another page or on a
// page of their own. Otherwise it stays as it is and nothing on it is asked
// for again. Pictures a prefetch keeps asking for, never drawn, would come
// straight back: they count with the seen.
struct SeenShareCase {
    const char* name;
    int width;       // of each picture, 300 px tall: one a row when wider than half the page
    int seen;        // of the 13 pictures that fill the page, the first ones looked up throughout
    int askedAhead;  // the ones after them, asked for by a prefetch throughout
    int second;      // pictures of the same size on a second page, all seen
    int storedMb;    // what the pages hold once the page is moved off; 0 when it stays
};

class SeenShareTest : public ImageCacheTest, public ::testing::WithParamInterface<SeenShareCase> {};

TEST_P(SeenShareTest, APageMostlyUnseenIsCompactedWhenTheMoveGivesBackAQuarterOfIt) {
    const SeenShareCase& c = GetParam();
    start();
    frame(1.0);  // a clock past its start, so that the first lookups count as uses
    // One row each below the scene's blocks: thirteen reach the page's last rows.
    std::vector<std::string> keys;
    for (int i = 0; i < 13; ++i) {
        keys.push_back("/art/row-" + std::to_string(c.width) + "-" + std::to_string(i) + ".png");
        servePng(keys.back(), c.width, 300);
    }
    for (const std::string& key : keys) {
        game->fetchImage(key, false);
        ASSERT_TRUE(pumpUntil([&] { return settled(key); })) << key;
        ASSERT_EQ(entry(key).state, 2) << key;
        ASSERT_EQ(entry(key).sprite.width, c.width) << key << ": placed at its own size";
    }
    TextureAtlas& atlas = *game->imageAtlas;
    ASSERT_EQ(atlas.pageCount(), 1);
    ASSERT_EQ(atlas.textureBytes(), std::size_t{64} << 20);
    std::vector<std::string> seen(keys.begin(), keys.begin() + c.seen);
    const std::vector<std::string> ahead(keys.begin() + c.seen, keys.begin() + c.seen + c.askedAhead);
    for (int i = 0; i < c.second; ++i) {
        keys.push_back("/art/row-" + std::to_string(c.width) + "-second-" + std::to_string(i) + ".png");
        servePng(keys.back(), c.width, 300);
        game->fetchImage(keys.back(), false);
        ASSERT_TRUE(pumpUntil([&] { return settled(keys.back()); })) << keys.back();
        ASSERT_EQ(atlas.pageOf(entry(keys.back()).sprite.page), 1) << keys.back();
        seen.push_back(keys.back());
    }
    const int pagesBefore = atlas.pageCount();
    const std::size_t storedBefore = atlas.textureBytes();
    const bool moved = c.storedMb > 0;
    // Each frame every seen picture is looked up and must draw: through the
    // move too, from its old place until its new one is ready. A page that
    // stays is never closed for a move, not for a frame.
    int frames = 0;
    auto lookUp = [&] {
        for (const std::string& key : seen)
            if (!game->fetchImage(key, false)) return ::testing::AssertionFailure() << key << " at frame " << frames;
        {
            CacheTouchHold prefetch(*game);
            for (const std::string& key : ahead) game->fetchImage(key, false);
        }
        if (!moved && (atlas.pageCount() != pagesBefore || atlas.pageClosed(0)))
            return ::testing::AssertionFailure() << "the page was compacted at frame " << frames;
        frame(0.25);
        ++frames;
        SDL_Delay(2);
        return ::testing::AssertionSuccess();
    };
    // A minute of game time: the others unseen for more than the half
    // minute after which pages are looked at again.
    while (frames < 240) ASSERT_TRUE(lookUp());
    if (!moved) {
        EXPECT_EQ(atlas.pageCount(), pagesBefore);
        EXPECT_FALSE(atlas.pageClosed(0)) << "the page was compacted";
        EXPECT_EQ(atlas.textureBytes(), storedBefore);
        for (const std::string& key : ahead)
            EXPECT_LT(entry(key).lastUsed, 2.0) << key << ": asked for ahead only, never drawn since";
        EXPECT_TRUE(game->imageRequests.empty()) << "pictures of the kept page were asked for again";
        for (const std::string& key : keys) EXPECT_EQ(entry(key).state, 2) << key;
        return;
    }
    // The move waits on the loader: as long as it takes, the clock going on.
    auto compacted = [&] {
        return atlas.pageCount() == 1 && !atlas.pageClosed(0) && game->imageRequests.empty() &&
               atlas.textureBytes() < storedBefore;
    };
    while (frames < 4000 && !compacted()) ASSERT_TRUE(lookUp());
    ASSERT_TRUE(compacted()) << "the page mostly unseen was kept: " << atlas.pageCount() << " pages, "
                             << atlas.textureBytes() << " bytes";
    EXPECT_EQ(atlas.textureBytes(), std::size_t(c.storedMb) << 20);
    for (const std::string& key : seen) {
        EXPECT_EQ(entry(key).state, 2) << key;
        EXPECT_EQ(atlas.pageOf(entry(key).sprite.page), 0) << key;
        EXPECT_EQ(entry(key).sprite.width, c.width) << key;
    }
    for (int i = c.seen; i < 13; ++i) EXPECT_EQ(entry(keys[static_cast<std::size_t>(i)]).state, 0) << keys[i];
    // An unseen picture wanted again comes back.
    game->fetchImage(keys[12], false);
    ASSERT_TRUE(pumpUntil([&] { return settled(keys[12]); }));
    EXPECT_EQ(entry(keys[12]).state, 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, SeenShareTest,
                         ::testing::Values(
                             // 36 % seen packed tight, 15 % one a row: they fit half a page.
                             SeenShareCase{"AThirdSeenTightlyPacked", 4000, 5, 0, 0, 32},
                             SeenShareCase{"AFewSeenLooselyPacked", 2100, 4, 0, 0, 32},
                             // 43 % seen, more than half a page one a row, but they fit
                             // below a second page's rows: 64 + 32 MB become 64.
                             SeenShareCase{"AThirdSeenBesideASecondPage", 3000, 8, 0, 5, 64},
                             // 57 % seen: most of the page is still in use.
                             SeenShareCase{"MostSeen", 4000, 8, 0, 0, 0},
                             // 36 % seen and 28 % asked for ahead: as much in use.
                             SeenShareCase{"AThirdSeenMoreAskedAhead", 4000, 5, 4, 0, 0},
                             // 30 % seen, but one a row they reach more than half.
                             SeenShareCase{"AThirdSeenLooselyPacked", 2100, 8, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<SeenShareCase>& info) { return std::string(info.param.name); });

TEST_F(ImageCacheTest, OneRequestPerKeyWhileItLoads) {
    start();
    servePng("/art/twice.png", 4, 4);
    service.control(R"({"op": "content-gate", "name": "hold", "open": false})");
    service.control(R"({"op": "content-png", "path": "/art/held.png", "width": 4, "height": 4,
                        "rgba": [1, 2, 3, 255], "gate": "hold"})");
    EXPECT_EQ(game->fetchImage("/art/held.png", true), nullptr);
    EXPECT_EQ(game->fetchImage("/art/held.png", false), nullptr) << "the second lookup of the frame returns null";
    EXPECT_EQ(game->imageRequests.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        frame(0.5);
        EXPECT_EQ(game->fetchImage("/art/held.png", false), nullptr);
    }
    EXPECT_EQ(game->imageRequests.size(), 1u);
    service.control(R"({"op": "content-gate", "name": "hold", "open": true})");
    ASSERT_TRUE(pumpUntil([&] { return entry("/art/held.png").state == 2; }));
    EXPECT_EQ(timesRequested("/art/held.png"), 1);
    EXPECT_TRUE(game->imageRequests.empty());
}

TEST_F(ImageCacheTest, FilteredKeysAskForThePathAndKeepTheirOwnEntry) {
    start();
    servePng("/art/dyed.png", 6, 6);
    const std::string dyed = "/art/dyed.png#cf=d12";
    const std::string hued = "/art/dyed.png#cf=h90000#cf=d12";
    EXPECT_EQ(game->fetchImage(dyed, false), nullptr);
    EXPECT_EQ(game->fetchImage(hued, false), nullptr);
    EXPECT_EQ(game->images.count("/art/dyed.png"), 0u) << "the bare path is a separate entry, not made here";
    ASSERT_TRUE(pumpUntil([&] { return settled(dyed) && settled(hued); }));
    EXPECT_EQ(entry(dyed).state, 2);
    EXPECT_EQ(entry(hued).state, 2);
    EXPECT_TRUE(entry(dyed).sprite.page);
    EXPECT_TRUE(entry(dyed).sprite.u0 != entry(hued).sprite.u0 || entry(dyed).sprite.v0 != entry(hued).sprite.v0)
        << "two filters of one file are two images";
    // The second request may be served from the disk cache; the filter never goes out.
    EXPECT_GE(timesRequested("/art/dyed.png"), 1);
    EXPECT_EQ(service.control(R"({"op": "content-log"})").find("#cf"), std::string::npos);
    EXPECT_EQ(game->fetchImage("/art/dyed.png", false), nullptr);
    EXPECT_EQ(entry("/art/dyed.png").state, 1);
}

TEST_F(ImageCacheTest, PrefetchesLeaveTheLastUseAlone) {
    start();
    frame(3.0);
    {
        CacheTouchHold prefetch(*game);
        game->fetchImage("/art/ahead.png", false);
        EXPECT_EQ(game->hud->images.prefetchDepth, 1);
    }
    EXPECT_EQ(game->hud->images.prefetchDepth, 0);
    EXPECT_DOUBLE_EQ(entry("/art/ahead.png").lastUsed, 0.0);
    game->fetchImage("/art/ahead.png", false);
    EXPECT_DOUBLE_EQ(entry("/art/ahead.png").lastUsed, game->gameTime);
}

// The quality setting decides whether large images are halved.
class ImageQualityTest : public ImageCacheTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImageQualityTest, LargeImagesAreHalvedBelowTheHighestQuality) {
    start(GetParam() < 2);
    servePng("/art/large.png", 400, 360);
    servePng("/art/narrow.png", 360, 359);
    game->fetchImage("/art/large.png", false);
    game->fetchImage("/art/narrow.png", false);
    ASSERT_TRUE(pumpUntil([&] { return settled("/art/large.png") && settled("/art/narrow.png"); }));
    ASSERT_EQ(entry("/art/large.png").state, 2);
    ASSERT_EQ(entry("/art/narrow.png").state, 2);
    EXPECT_EQ(entry("/art/large.png").sprite.sourceWidth, GetParam() < 2 ? 200 : 400);
    EXPECT_EQ(entry("/art/large.png").sprite.sourceHeight, GetParam() < 2 ? 180 : 360);
    EXPECT_EQ(entry("/art/narrow.png").sprite.sourceWidth, 360) << "one side under 360: never halved";
}

INSTANTIATE_TEST_SUITE_P(Quality, ImageQualityTest, ::testing::Values(1, 2));

// Preparation of decoded pixels by key, size, quality and platform.
class ImagePreparationTest : public GameTest {
protected:
    void startOn(const std::string& platform, int quality) {
        std::ofstream(cache / "hud.json") << json{{"quality", quality}}.dump();
        game = std::make_unique<Game>(renderer, ui, "http://127.0.0.1:9", cache.string() + "/", platform,
                                      "segredo-local");
    }
    static AssetResult decoded(int width, int height) {
        AssetResult r;
        r.ok = true;
        r.width = width;
        r.height = height;
        r.data.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 128);
        return r;
    }
};

TEST_F(ImagePreparationTest, SizesAndScalesByKeyQualityAndPlatform) {
    struct Case {
        const char* platform;
        int quality;
        const char* key;
        int width, height;
        int wantWidth, wantHeight;
        float scale;
    };
    const Case cases[] = {
        {"linux", 2, "/npc-motions/9/idle/0/0.png", 800, 800, 800, 800, 2.0f},
        {"android", 2, "/npc-motions/9/idle/0/0.png", 800, 800, 400, 400, 2.0f},
        {"linux", 1, "/npc-motions/9/idle/0/0.png", 400, 400, 200, 200, 1.0f},
        {"linux", 1, "/art/odd.png", 361, 361, 180, 180, 1.0f},
        {"linux", 1, "/art/wide.png", 360, 359, 360, 359, 1.0f},
        {"linux", 0, "/skill-effect/1/0.png", 900, 900, 900, 900, 1.0f},
        {"android", 2, "/art/fx.png#cf=n", 400, 400, 400, 400, 1.0f},
        {"linux", 2, "/icon/item/1.png", 260, 260, 260, 260, 1.0f},
        {"linux", 2, "/art/small.png", 260, 260, 520, 520, 1.0f},
        {"linux", 2, "ui:img/small.png", 100, 100, 100, 100, 1.0f},
        {"android", 2, "/art/small.png", 260, 260, 260, 260, 1.0f},
        {"linux", 1, "/art/small.png", 100, 100, 100, 100, 1.0f},
    };
    for (const Case& c : cases) {
        startOn(c.platform, c.quality);
        AssetResult r = decoded(c.width, c.height);
        game->adjustDecodedImage(r, c.key, false);
        EXPECT_TRUE(r.handled) << c.key;
        EXPECT_EQ(r.width, c.wantWidth) << c.platform << " q" << c.quality << " " << c.key;
        EXPECT_EQ(r.height, c.wantHeight) << c.platform << " q" << c.quality << " " << c.key;
        EXPECT_FLOAT_EQ(r.scale, c.scale) << c.key;
        EXPECT_EQ(r.data.size(), static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4) << c.key;
        game.reset();
    }
}

TEST(ImageHalving, EachPixelIsTheTruncatedMeanOfItsFourSources) {
    AssetResult r;
    r.width = 3;
    r.height = 3;
    r.scale = 1.5f;
    // Columns 0-1 of rows 0-1 hold 1, 2, 3, 6 in every channel; the odd
    // last column and row are dropped.
    const std::uint8_t v[9] = {1, 2, 200, 3, 6, 200, 250, 250, 250};
    for (std::uint8_t x : v)
        for (int c = 0; c < 4; ++c) r.data.push_back(x);
    r.halve();
    ASSERT_EQ(r.width, 1);
    ASSERT_EQ(r.height, 1);
    ASSERT_EQ(r.data.size(), 4u);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.data[static_cast<std::size_t>(c)], 3) << "(1+2+3+6) >> 2";
    EXPECT_FLOAT_EQ(r.scale, 1.5f);
    AssetResult thin;
    thin.width = 1;
    thin.height = 8;
    thin.data.assign(32, 9);
    thin.halve();
    EXPECT_EQ(thin.width, 1) << "a half-size below 1 leaves the image alone";
    EXPECT_EQ(thin.height, 8);
}

}  // namespace
}  // namespace qz::test
