// Frame sheet requests: queues, throttles and the untouched prefetches.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/world/images/ImageQueueFixture.h"
#include "world/World.h"
#include "world/scene/Bundles.h"
#include "world/scene/FrameSheets.h"

namespace qz::test {
namespace frame_sheets_test {

using FrameSheets = ImageQueueTest;

// Builds the frames 0 to count - 1 in request order. Without a suffix the strings are the paths
// that get queued; with the filter suffix they are the cache keys of the same frames.
std::vector<std::string> fashionRow(const std::string& dress, const char* state, int facing, int count,
                                    const std::string& suffix = "") {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(fashionFrameUrl(dress, state, facing, i) + suffix);
    return out;
}

TEST_F(FrameSheets, UrlsOfTheSheets) {
    // Both addresses are compared as whole strings, query included, because the path is also what
    // the cache entry is found by.
    EXPECT_EQ(fashionFrameUrl("3010100000021", "walk", 6, 14),
              "/fashion-motions/3010100000021/walk/6/14.png?v=fashion-run-walkcycle-v11");
    EXPECT_EQ(wingIdleFrameUrl("2070390003", 2, 86),
              "/weapon-bundles/2070390003/idle/2/86.png?wingRenderer=legacy&av=25&pasteShiftX=80&pasteShiftY=124"
              "&frameWidth=360&frameHeight=380&midX=178&footY=275");
    EXPECT_EQ(fashionFrameCount("idle"), 26);
    EXPECT_EQ(fashionFrameCount("run"), 7);
    // An unknown state has no frames, so a loop over its row asks for nothing.
    EXPECT_EQ(fashionFrameCount("swim"), 0);
}

TEST_F(FrameSheets, LookupsChooseTheirQueueCutTheFilterAndTouchUnlessHeld) {
    // The key is what the caller passes and the cache stores under; the path is what should reach
    // the queue once the colour filter is cut off.
    struct Case {
        const char* key;
        bool urgent;
        bool held;
        const char* path;
    };
    // A time other than zero tells a touched entry (7.0) from an untouched one (0.0).
    game->gameTime = 7.0;
    // The cut is made at the first filter: a key with two of them still asks for plain /a/3.png. A
    // bare #cf is requested whole instead of becoming an empty path.
    for (const Case& c : {Case{"/a/1.png", true, false, "/a/1.png"}, Case{"/a/2.png#cf=d120", false, false, "/a/2.png"},
                          Case{"/a/3.png#cf=h9#cf=d1", true, true, "/a/3.png"}, Case{"#cf", false, false, "#cf"}}) {
        {
            // The hold lives in this inner block, so it covers the first lookup and has ended
            // before the second one below.
            std::optional<CacheTouchHold> hold;
            if (c.held) hold.emplace(*game);
            // The first lookup can only start the load, so there is no image to hand back yet.
            EXPECT_EQ(game->fetchImage(c.key, c.urgent), nullptr);
        }
        const auto q = takeQueued();
        ASSERT_EQ(q.size(), 1u) << c.key;
        EXPECT_EQ(q[0].path, c.path);
        EXPECT_EQ(q[0].priority, c.urgent ? AssetPriority::Urgent : AssetPriority::Normal) << c.key;
        ASSERT_NE(entry(c.key), nullptr) << "the whole key is the cache key";
        EXPECT_EQ(entry(c.key)->state, 1);
        // This has to be read before the second lookup, which runs without the hold and could
        // touch the entry.
        EXPECT_EQ(entry(c.key)->lastUsed, c.held ? 0.0 : 7.0) << c.key;
        // A second lookup while loading asks for nothing.
        game->fetchImage(c.key, c.urgent);
        EXPECT_TRUE(takeQueued().empty()) << c.key;
    }
    // The held case must leave the depth balanced at zero.
    EXPECT_EQ(game->hud->images.prefetchDepth, 0);
}

TEST_F(FrameSheets, RowRequestsOfTheFashionLookup) {
    // The three steps below share one cache and build on each other: the hurried prefetch finds
    // frames loading because the first step asked for them.
    Actor actor;
    actor.dressResCode = "3010100000021";
    sheets().colorFilterSuffix = "#cf=d33";
    game->gameTime = 3.0;

    // Urgent, with the filter.
    fashionFrameImage(*game, actor, 3, "walk", 15);
    auto q = takeQueued();
    // The queue holds plain paths while the entries sit under the filtered keys, which is why the
    // two checks build the row differently.
    EXPECT_EQ(paths(q, AssetPriority::Urgent), fashionRow(actor.dressResCode, "walk", 3, 15));
    for (const std::string& key : fashionRow(actor.dressResCode, "walk", 3, 15, "#cf=d33"))
        EXPECT_EQ(entry(key)->lastUsed, 3.0);

    // Normal and untouched, without the filter.
    peekFashionFrame(*game, actor, 3, "walk", 15);
    // The same files are queued a second time because the unfiltered keys are cache entries of
    // their own.
    q = takeQueued();
    EXPECT_EQ(paths(q, AssetPriority::Normal), fashionRow(actor.dressResCode, "walk", 3, 15));
    for (const std::string& key : fashionRow(actor.dressResCode, "walk", 3, 15)) EXPECT_EQ(entry(key)->lastUsed, 0.0);

    // Hurried: the loading filtered frames are promoted, the missing ones asked urgently.
    prefetchFashionFrame(*game, actor, 3, "walk", 15);
    // The third argument of paths() picks promotions. The 15 filtered frames are loading already,
    // so they are moved up and no new urgent request appears.
    q = takeQueued();
    EXPECT_EQ(paths(q, AssetPriority::Urgent, true), fashionRow(actor.dressResCode, "walk", 3, 15));
    EXPECT_TRUE(paths(q, AssetPriority::Urgent).empty());
    // Nothing has asked for facing 4 of the idle row before, so its 26 frames arrive as new urgent
    // requests.
    prefetchFashionFrame(*game, actor, 4, "idle", 26);
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Urgent), fashionRow(actor.dressResCode, "idle", 4, 26));
}

TEST_F(FrameSheets, FrameListRefreshIsThrottledPerFirstUrlAndSuffix) {
    const std::vector<std::string> list = {"/npc/1/0.png", "/npc/1/1.png", "/npc/1/2.png"};
    game->gameTime = 20.0;
    prefetchFrameList(*game, list, "#cf=d7");
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Urgent), list);

    // 0.2 s after the accepted call, so the list with this suffix is still blocked, while the same
    // list with an empty suffix gets through below.
    game->gameTime = 20.2;
    prefetchFrameList(*game, list, "#cf=d7");
    EXPECT_TRUE(takeQueued().empty()) << "within 0.25 s";
    prefetchFrameList(*game, list, "");
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Urgent), list) << "another suffix is another list";

    // All loading: one promotion of the whole list, no new request.
    game->gameTime = 20.3;
    prefetchFrameList(*game, list, "#cf=d7");
    const auto q = takeQueued();
    EXPECT_EQ(paths(q, AssetPriority::Urgent, true), list);
    // Together with the line above, this shows that the queue holds the promotions and nothing
    // else.
    EXPECT_EQ(q.size(), list.size());

    // An empty list has no first address to throttle by and must simply do nothing.
    prefetchFrameList(*game, {}, "");
    EXPECT_TRUE(takeQueued().empty());
}

// Frames are indexed by motion, then facing, then frame. Here motion 0 (idle) has one frame for
// each of the eight facings and motion 1 (walk) has two; the other motions stay empty.
MotionSet walkSet(const std::string& tag) {
    MotionSet set;
    for (int f = 0; f < 8; ++f) {
        set.frames[0][static_cast<std::size_t>(f)] = {"/corpo/" + tag + "/idle/" + std::to_string(f) + "/0.png"};
        set.frames[1][static_cast<std::size_t>(f)] = {"/corpo/" + tag + "/walk/" + std::to_string(f) + "/0.png",
                                                      "/corpo/" + tag + "/walk/" + std::to_string(f) + "/1.png"};
    }
    return set;
}

TEST_F(FrameSheets, AtMostTenOtherPlayersAreWarmedWithinTwoSeconds) {
    const MotionSet set = walkSet("g");
    std::vector<Actor> players(11);
    // Eleven players are one more than the limit, with distinct ids because the waiting time is
    // kept for each player.
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].id = static_cast<std::int64_t>(100 + i);
        players[i].facing = static_cast<int>(i % 8);
    }
    game->gameTime = 10.0;
    for (const Actor& a : players) warmWalkCycle(*game, a, &set);
    auto q = takeQueued();
    // The players share one motion set, so their lookups meet the same 16 keys, and a key that is
    // already loading is not queued again.
    EXPECT_EQ(paths(q, AssetPriority::Normal).size(), 8u * 2u) << "ten players, eight facings of two frames";
    EXPECT_EQ(q.size(), 16u);
    for (const QueuedRequest& r : q) EXPECT_EQ(entry(r.path)->lastUsed, 0.0) << "untouched";

    game->gameTime = 11.0;
    warmWalkCycle(*game, players[10], &set);
    EXPECT_TRUE(takeQueued().empty()) << "the eleventh waits";
    // 2.1 s after the first ten, so a place is free. The dress leads to addresses that were not
    // requested before, which makes the admitted warm-up visible in the queue.
    game->gameTime = 12.1;
    players[10].facing = 7;
    players[10].dressResCode = "3010100000021";
    warmWalkCycle(*game, players[10], &set);
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Normal), fashionRow("3010100000021", "walk", 7, 15))
        << "with fashion shown, the walk row of the dress";
    // Only 0.2 s after this player's own warm-up. The new facing would ask for a different row, so
    // the empty queue comes from the wait and not from frames already loading.
    game->gameTime = 12.3;
    players[10].facing = 2;
    warmWalkCycle(*game, players[10], &set);
    EXPECT_TRUE(takeQueued().empty()) << "within 0.5 s of its last warm-up";
}

TEST_F(FrameSheets, OwnFramesArePinnedPerFacingAndTheStandingWalkRowRequested) {
    const MotionSet set = walkSet("own");
    Actor own;
    own.facing = 2;
    sheets().colorFilterSuffix = "#cf=d5";
    game->gameTime = 30.0;
    keepOwnFramesWarm(*game, own, &set);
    std::vector<std::string> expected;
    // Each picture is pinned twice, plain and then filtered. The order matters because the whole
    // list is compared.
    auto pin = [&](const std::string& u) {
        expected.push_back(u);
        expected.push_back(u + "#cf=d5");
    };
    // Idle is pinned for the current facing only, walking for all eight: 1 + 16 pictures, or 34
    // keys.
    pin(set.frames[0][2][0]);
    for (int f = 0; f < 8; ++f)
        for (const std::string& u : set.frames[1][static_cast<std::size_t>(f)]) pin(u);
    EXPECT_EQ(game->hud->images.protectedKeys, expected);
    // Standing: the walk row of its facing with the filter, a normal touching request.
    const auto q = takeQueued();
    // Pinning 34 keys requests none of them by itself; just the two walk frames of facing 2 are
    // queued.
    EXPECT_EQ(paths(q, AssetPriority::Normal), set.frames[1][2]);
    EXPECT_EQ(entry(set.frames[1][2][0] + "#cf=d5")->lastUsed, 30.0);

    own.facing = 6;
    // The actor has turned, but 0.3 s is too soon for the list to be rebuilt.
    game->gameTime = 30.3;
    keepOwnFramesWarm(*game, own, &set);
    EXPECT_EQ(game->hud->images.protectedKeys, expected) << "within 0.5 s nothing changes";
    // 0.6 s after the list was built and 0.3 s after the refused call, so the wait runs from the
    // last rebuild.
    game->gameTime = 30.6;
    own.moving = true;
    keepOwnFramesWarm(*game, own, &set);
    // The idle frame of the current facing comes first in the list, so the first key reveals the
    // turn.
    EXPECT_EQ(game->hud->images.protectedKeys[0], set.frames[0][6][0]) << "the turn rebuilt the pinned keys";
    EXPECT_TRUE(takeQueued().empty()) << "a walking actor's row is not asked here";
}

TEST_F(FrameSheets, OwnLookWarmsBothHalvesOfAPairedWingInFiveFacings) {
    struct Case {
        const char* wing;
        std::vector<std::string> bundles;
        int facings;
    };
    // A wing with 099 in its code stands for two bundles, 003 and then 002, with the last three
    // digits kept. Any other wing is its own bundle and is warmed in all eight facings.
    for (const Case& c : {Case{"2070390099123", {"2070390003123", "2070390002123"}, 5},
                          Case{"2070390500001", {"2070390500001"}, 8}}) {
        // Both cases run on the same game, so the second also shows that a new wing is warmed
        // after an earlier look was.
        game->applyAppearanceJson(game->player, {{"wingResCode", c.wing}});
        // With an empty motion set there are no body frames, and the queue holds wing frames
        // alone.
        const MotionSet set;
        prefetchOwnLook(*game, set);
        EXPECT_TRUE(sheets().ownLookPrefetched);
        EXPECT_EQ(game->hud->images.prefetchDepth, 0);
        std::vector<std::string> expected;
        // Every second frame from 0 to 86 makes 44 for each facing: 2 * 5 * 44 = 440 requests for
        // the pair and 8 * 44 = 352 for the single wing.
        for (const std::string& b : c.bundles)
            for (int f = 0; f < c.facings; ++f)
                for (int i = 0; i < 88; i += 2) expected.push_back(wingIdleFrameUrl(b, f, i));
        const auto q = takeQueued();
        EXPECT_EQ(paths(q, AssetPriority::Normal), expected) << c.wing;
        EXPECT_EQ(q.size(), expected.size());
        EXPECT_EQ(entry(expected.back())->lastUsed, 0.0);
    }
}

TEST_F(FrameSheets, BattleStatesWarmBodyWeaponAndFashionFrames) {
    // Motions 3, 6 and 2 are attack, death and run. Those left empty add no body frames, although
    // their fashion rows are still requested.
    MotionSet set;
    set.frames[3][0] = {"/corpo/a/attack/0/1.png"};   // attack: only facing 0, used for facing 5
    set.frames[6][5] = {"/corpo/a/death/5/0.png"};    // death: never with a weapon
    set.frames[2][5] = {"/corpo/a/run/5/0"};          // no ".png": no weapon frame either way
    prefetchFashionFrames(*game, set, 5, "3010100000021", "2070470000511");
    // The order is part of the check: a body frame is followed directly by its weapon frame, if it
    // has one, and the fashion rows come after the last body frame.
    std::vector<std::string> expected = {
        "/corpo/a/attack/0/1.png", weaponBundleFrameUrl(set, "2070470000511", "attack", 5, "/corpo/a/attack/0/1.png"),
        "/corpo/a/death/5/0.png", "/corpo/a/run/5/0"};
    for (const char* state : {"attack", "hurt", "defend", "death", "skill", "run"})
        for (const std::string& u : fashionRow("3010100000021", state, 5, fashionFrameCount(state))) expected.push_back(u);
    EXPECT_EQ(paths(takeQueued(), AssetPriority::Normal), expected);
    EXPECT_EQ(entry("/corpo/a/attack/0/1.png")->lastUsed, 0.0);
}

TEST_F(FrameSheets, WeaponFramesOfAMotionSetGoToTheDiskCacheOnly) {
    MotionSet set;
    set.frames[1][0] = {"/corpo/b/walk/0/3.png"};  // every other walk facing is empty: facing 0 stands in
    set.frames[3][1] = {"/corpo/b/attack/1/0.png"};
    set.frames[3][2] = {"/corpo/b/attack/2/0.png"};  // facing 2 is not warmed for attacks
    set.frames[6][1] = {"/corpo/b/death/1/0.png"};   // death is skipped
    prefetchMotionSet(*game, set, "2070470000611");
    std::vector<std::string> expected;
    // The same body frame serves as the source for each facing, but the facing in the weapon
    // address still changes, which gives eight different requests.
    for (int f = 0; f < 8; ++f)
        expected.push_back(weaponBundleFrameUrl(set, "2070470000611", "walk", f, "/corpo/b/walk/0/3.png"));
    expected.push_back(weaponBundleFrameUrl(set, "2070470000611", "attack", 1, "/corpo/b/attack/1/0.png"));
    const auto q = takeQueued();
    // The body frames themselves are not requested, just the eight walk and one attack weapon
    // frames.
    EXPECT_EQ(paths(q, AssetPriority::Prefetch), expected);
    EXPECT_EQ(q.size(), expected.size());
    EXPECT_TRUE(game->images.empty()) << "nothing is decoded or cached as an image";
    // Without a weapon code there is no bundle to fetch from.
    prefetchMotionSet(*game, set, "");
    EXPECT_TRUE(takeQueued().empty());
}

}  // namespace frame_sheets_test
}  // namespace qz::test
