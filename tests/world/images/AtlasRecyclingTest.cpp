// Recycling of the least-used atlas page and the flush of every image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/render/TextureAtlas.h"
#include "support/LogCapture.h"
#include "tests/world/images/ImageQueueFixture.h"
#include "world/World.h"
#include "world/scene/FrameSheets.h"

namespace qz::test {
namespace atlas_recycling_test {

// Small pages of 64 pixels: four 30 x 30 images fill one (a pixel of padding
// around each). The atlases are the game's own, only smaller.
class AtlasRecycling : public ImageQueueTest {
protected:
    void SetUp() override {
        ImageQueueTest::SetUp();
        delete game->imageAtlas;
        game->imageAtlas = new TextureAtlas(renderer, 64, 3);
        delete game->dyeAtlas;
        game->dyeAtlas = new TextureAtlas(renderer, 64, 2);
    }

    // A ready image of the cache, decoded into the atlas, last looked up at `seen`.
    std::string place(TextureAtlas& atlas, int page, int index, double seen) {
        const std::vector<std::uint8_t> px(30 * 30 * 4, 200);
        Sprite sprite = atlas.addTrimmed(px.data(), 30, 30);
        EXPECT_EQ(atlas.pageOf(sprite.page), page) << "image " << index;
        const std::string key = "/img/" + std::to_string(page) + "/" + std::to_string(index) + ".png";
        SpriteEntry& e = game->images[key];
        e.state = 2;
        e.sprite = sprite;
        e.lastUsed = seen;
        return key;
    }

    // Three full pages whose images were last seen at the given times.
    std::vector<std::vector<std::string>> fill(TextureAtlas& atlas, const std::vector<std::vector<double>>& seen) {
        std::vector<std::vector<std::string>> keys(seen.size());
        for (std::size_t p = 0; p < seen.size(); ++p)
            for (std::size_t i = 0; i < seen[p].size(); ++i)
                keys[p].push_back(place(atlas, static_cast<int>(p), static_cast<int>(i), seen[p][i]));
        return keys;
    }

    int state(const std::string& key) { return entry(key)->state; }
    bool pageForgotten(const std::vector<std::string>& keys) {
        for (const std::string& k : keys)
            if (state(k) != 0 || entry(k)->sprite.page) return false;
        return true;
    }
    bool pageKept(const std::vector<std::string>& keys) {
        for (const std::string& k : keys)
            if (state(k) != 2) return false;
        return true;
    }
};

TEST_F(AtlasRecycling, UnforcedRecycleFreesTheLeastRecentlySeenPage) {
    game->gameTime = 50.0;
    const auto keys = fill(*game->imageAtlas, {{49.5, 49.0, 49.9, 49.2}, {40.0, 41.0, 30.0, 42.0}, {45.0, 45, 45, 45}});
    ASSERT_EQ(game->imageAtlas->pageCount(), 3);
    LogCapture log;
    EXPECT_TRUE(recycleFullAtlas(*game, false));
    EXPECT_TRUE(pageForgotten(keys[1]));
    EXPECT_TRUE(pageKept(keys[0]));
    EXPECT_TRUE(pageKept(keys[2]));
    EXPECT_EQ(game->imageAtlas->pageCount(), 3) << "recycling never drops a page";
    EXPECT_TRUE(log.contains("Atlas cheio: pagina 1 reciclada (4 imagens, ultima vista ha 8.0 s)")) << log.all();
    // The freed images are fetched again when next wanted; a new image fits on the page.
    game->fetchImage(keys[1][0], false);
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Normal), std::vector<std::string>{keys[1][0]});
    place(*game->imageAtlas, 1, 9, 50.0);
}

TEST_F(AtlasRecycling, UnforcedRecycleDeclinesWhileEveryPageIsOnScreenOncePerClock) {
    game->gameTime = 50.0;
    const auto keys = fill(*game->imageAtlas, {{49.0, 10, 10, 10}, {49.0, 49, 49, 49}, {49.0, 49, 49, 49}});
    EXPECT_FALSE(recycleFullAtlas(*game, false));
    EXPECT_EQ(sheets().atlasRefusedAt, 50.0);
    for (auto& [key, e] : game->images) e.lastUsed = 1.0;  // all long unseen now, but the clock has not moved
    EXPECT_FALSE(recycleFullAtlas(*game, false)) << "one unforced attempt per clock value";
    game->gameTime = 50.1;
    EXPECT_TRUE(recycleFullAtlas(*game, false));
    EXPECT_TRUE(pageForgotten(keys[0]));
}

TEST_F(AtlasRecycling, ForcedRecycleSparesThePinnedOwnFramesForTheFewestPixelsOnScreen) {
    game->gameTime = 50.0;
    // Page 0 is the least recently seen, but holds the own character's idle frame.
    const auto keys =
        fill(*game->imageAtlas, {{20.0, 20, 20, 20}, {49.5, 49.5, 49.5, 10}, {49.5, 30, 30, 30}});
    MotionSet set;
    set.frames[0][0] = {keys[0][0]};
    Actor own;
    own.moving = true;  // no walk row requested
    keepOwnFramesWarm(*game, own, &set);
    ASSERT_EQ(game->hud->images.protectedKeys.front(), keys[0][0]);
    game->gameTime = 50.2;  // the warm-up touched the pinned frame at 50.0
    LogCapture log;
    EXPECT_TRUE(recycleFullAtlas(*game, true));
    EXPECT_TRUE(pageKept(keys[0]));
    EXPECT_TRUE(pageKept(keys[1]));
    EXPECT_TRUE(pageForgotten(keys[2])) << "one image on screen against three (and the pinned one)";
    EXPECT_EQ(sheets().atlasForcedAt, 50.2);
    EXPECT_TRUE(log.contains("Atlas cheio: em uso 0.0 Mpx no total, 0.0 Mpx na pagina escolhida")) << log.all();
    EXPECT_TRUE(log.contains("pagina 2 reciclada (4 imagens, ultima vista ha 0.7 s, forcado)")) << log.all();
}

TEST_F(AtlasRecycling, OtherPlayersLoseTheFairyFramesThatWereFreed) {
    game->gameTime = 50.0;
    const auto keys = fill(*game->imageAtlas, {{10.0, 10, 10, 10}, {49.0, 49, 49, 49}});
    upsertScenePlayer(*game, {{"id", 7001}, {"name", "Vizinho"}, {"posX", 300}, {"posY", 300}});
    upsertScenePlayer(*game, {{"id", 7002}, {"name", "Outro"}, {"posX", 320}, {"posY", 300}});
    ASSERT_EQ(game->world->scenePlayers.count(7001), 1u);
    Actor& onFreedPage = game->world->scenePlayers.at(7001);
    Actor& onKeptPage = game->world->scenePlayers.at(7002);
    // As the fairy drawing keeps them: the frame last drawn, frames asked for.
    onFreedPage.fairySprite = &game->images.at(keys[0][1]).sprite;
    onKeptPage.fairySprite = &game->images.at(keys[1][0]).sprite;
    onFreedPage.fairyFramesRequested = onKeptPage.fairyFramesRequested = true;

    ASSERT_TRUE(recycleFullAtlas(*game, false));
    EXPECT_EQ(onFreedPage.fairySprite, nullptr);
    EXPECT_EQ(onKeptPage.fairySprite, &game->images.at(keys[1][0]).sprite);
    EXPECT_TRUE(onFreedPage.fairyFramesRequested) << "its frames come back through the cache";

    flushImageAtlas(*game, "troca de mapa");
    EXPECT_EQ(onKeptPage.fairySprite, nullptr);
    EXPECT_FALSE(onKeptPage.fairyFramesRequested);
    EXPECT_FALSE(onFreedPage.fairyFramesRequested);
}

TEST_F(AtlasRecycling, NoPagesNoRecycle) {
    ASSERT_EQ(game->imageAtlas->pageCount(), 0);
    EXPECT_FALSE(recycleFullAtlas(*game, false));
    EXPECT_FALSE(recycleFullAtlas(*game, true));
}

TEST_F(AtlasRecycling, FlushForgetsEveryImageOnceWithinTenSeconds) {
    game->gameTime = 100.0;
    const auto keys = fill(*game->imageAtlas, {{99.0, 98.0}});
    game->fetchImage("/img/failed.png", false);
    game->fetchImage("/img/loading.png", false);
    SpriteEntry& failed = game->images["/img/failed.png"];
    failed.state = 3;  // as the drain leaves a failed download
    failed.failures = 4;
    failed.retryAt = 103.0;
    takeQueued();

    LogCapture log;
    flushImageAtlas(*game, "troca de mapa");
    EXPECT_TRUE(pageForgotten(keys[0]));
    EXPECT_EQ(state("/img/failed.png"), 0);
    EXPECT_EQ(entry("/img/failed.png")->failures, 0);
    EXPECT_EQ(state("/img/loading.png"), 1) << "a loading image completes normally";
    EXPECT_TRUE(log.contains("Atlas liberado (troca de mapa): 3 imagens serao pedidas de novo")) << log.all();
    EXPECT_EQ(game->lastImageFlushAt, 100.0);
    EXPECT_EQ(game->imageAtlas->pages.front().images, 0);

    // The images come back through the normal path.
    for (const std::string& k : keys[0]) game->fetchImage(k, true);
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Urgent), keys[0]);

    // Four seconds later: nothing is emptied; failed images wait for the window.
    game->gameTime = 104.0;
    SpriteEntry& again = game->images[keys[0][0]];
    again.state = 3;
    again.retryAt = 105.0;
    const auto kept = place(*game->imageAtlas, 0, 5, 104.0);
    flushImageAtlas(*game, "cheio");
    EXPECT_EQ(state(kept), 2);
    EXPECT_EQ(entry(keys[0][0])->retryAt, 110.0);
    EXPECT_EQ(game->lastImageFlushAt, 100.0);
    EXPECT_FALSE(log.contains("Atlas liberado (cheio)"));
    EXPECT_FALSE(sheets().atlasFlushRequested);
}

TEST_F(AtlasRecycling, DyeAtlasRecyclesThePageWithTheFewestPixelsOnScreen) {
    game->gameTime = 50.0;
    const auto shown = fill(*game->dyeAtlas, {{49.5, 49.5, 49.5, 49.5}, {10.0, 12.0}});
    LogCapture log;
    EXPECT_TRUE(recycleFullDyeAtlas(*game));
    EXPECT_TRUE(pageKept(shown[0]));
    EXPECT_TRUE(pageForgotten(shown[1]));
    EXPECT_TRUE(log.contains("Atlas das tintas cheio: pagina 1 reciclada (2 imagens, 0.0 Mpx na tela)")) << log.all();

    // Nothing on screen anywhere: the page seen longer ago goes.
    const auto idle = fill(*game->dyeAtlas, {{}, {5.0}});
    for (const std::string& k : shown[0]) game->images[k].lastUsed = 20.0;
    EXPECT_TRUE(recycleFullDyeAtlas(*game));
    EXPECT_TRUE(pageForgotten(idle[1]));
    EXPECT_TRUE(pageKept(shown[0]));
}

}  // namespace atlas_recycling_test
}  // namespace qz::test
