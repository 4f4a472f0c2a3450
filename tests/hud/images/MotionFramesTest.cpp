// Frame lists with look-ahead, fallbacks to ready frames, flying-mount
// loops, body frames by actor state, the NPC/pet facing tables and the
// fashion frame choice, through the real image cache and loader.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameShared.h"
#include "hud/HudState.h"
#include "hud/images/FashionFrames.h"
#include "hud/images/ImageCache.h"
#include "hud/images/MotionFrames.h"
#include "support/FakeService.h"
#include "support/LogCapture.h"
#include "tests/world/images/ImageQueueFixture.h"
#include "world/World.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The number in each name equals the frame's position in the list, so a test can turn an expected
// index straight into a path.
std::vector<std::string> frameKeys(const std::string& base, int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back(base + std::to_string(i) + ".png");
    return keys;
}

using FrameListTest = ImageQueueTest;

// The index wraps around the list in both directions: 7 in a list of 3 gives frame 1, and -1 in a
// list of 12 gives frame 11. The requests run on from there, wrapping again at the end, and stop
// at ten or at the list's length, so a short list never asks for a frame twice.
TEST_F(FrameListTest, LookAheadRequestsTheWantedFrameAndUpToNineMore) {
    struct Case {
        int count;
        std::int64_t index;
        std::vector<int> requested;  // in request order
    };
    const Case cases[] = {
        {3, 7, {1, 2, 0}},
        {30, 25, {25, 26, 27, 28, 29, 0, 1, 2, 3, 4}},
        {12, -1, {11, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {1, 5, {0}},
    };
    int listNo = 0;
    for (const Case& c : cases) {
        // A directory per case keeps the keys apart. With a shared one, a frame looked up by an
        // earlier case would already be in the cache and could be missing from this case's
        // requests.
        const std::string base = "/frames/" + std::to_string(listNo++) + "/";
        const std::vector<std::string> keys = frameKeys(base, c.count);
        // Empties the queue, so that the list compared below holds this case's requests alone.
        takeQueued();
        // Moves the clock off zero; otherwise the lastUsed check could not tell a used frame from
        // an unseen one, whose value is 0.0.
        frame(1.0);
        EXPECT_EQ(animFrameImage(*game, keys, c.index, "#cf=d5"), nullptr);
        std::vector<std::string> want;
        // The queue carries the plain path, while the cache entry looked up below is filed under
        // the path plus its suffix.
        for (int i : c.requested) want.push_back(base + std::to_string(i) + ".png");
        EXPECT_EQ(paths(takeQueued(), AssetPriority::Normal), want) << c.count << " frames, index " << c.index;
        // The look-ahead has to leave this counter as it found it; a leftover depth would carry
        // over into the next lookup.
        EXPECT_EQ(game->hud->images.prefetchDepth, 0);
        for (std::size_t k = 0; k < c.requested.size(); ++k) {
            const SpriteEntry* e = entry(keys[static_cast<std::size_t>(c.requested[k])] + "#cf=d5");
            ASSERT_NE(e, nullptr);
            // Only the wanted frame counts as used; the look-ahead stays unseen.
            EXPECT_DOUBLE_EQ(e->lastUsed, k == 0 ? game->gameTime : 0.0) << "frame " << c.requested[k];
        }
    }
    const std::vector<std::string> keys = frameKeys("/frames/empty/", 4);
    EXPECT_EQ(animFrameImage(*game, {}, 0, "#cf=d5"), nullptr);
    EXPECT_EQ(animFrameImage(*game, keys, 0, ""), nullptr) << "no suffix: nothing";
    // Covers both calls above: the last round of the loop drained the queue, so anything in it now
    // would come from the empty list or the missing suffix.
    EXPECT_TRUE(takeQueued().empty());
}

TEST_F(FrameListTest, FlyerLoopsRequestEveryFrameOfTheirFacing) {
    EXPECT_EQ(flyerFrameUrl("2070380000007", 3, 12),
              "/weapon-bundles/2070380000007/idle/3/12.png?flyer=1&av=1&frameWidth=360&frameHeight=380&midX=178"
              "&footY=275");
    // A count of 0 is treated like a loop of one frame, so it still requests frame 0.
    struct Case {
        int frames;
        int expected;  // frames requested
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{4, 4}}) {
        takeQueued();
        frame(0.37);
        // The frame count is part of the code, F0, F1 and F4, so each case has URLs no other case
        // has requested.
        EXPECT_EQ(flyingMountFrame(*game, "F" + std::to_string(c.frames), 2, c.frames, 15.0f, 77), nullptr);
        const std::vector<std::string> got = paths(takeQueued(), AssetPriority::Normal);
        // This must stop the test on a mismatch, because front() below is undefined on an empty
        // vector.
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.expected)) << c.frames << " frames";
        EXPECT_EQ(got.front(), flyerFrameUrl("F" + std::to_string(c.frames), 2, 0));
    }
}

// Frames served by the fake content server, so they become ready through
// the loader and the drain.
class ReadyFramesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        writePlainImageSettings();
        makeGame(service.baseUrl());
        // With the gate closed, a file served as held stays in loading for the whole test, which
        // makes the fallback cases independent of timing.
        service.control(R"({"op": "content-gate", "name": "slow", "open": false})");
    }
    void TearDown() override {
        // The gate opens before the base class tears down, so that no request is still held by the
        // service while the game goes away.
        service.control(R"({"op": "content-gate", "name": "slow", "open": true})");
        GameTest::TearDown();
    }
    // With held set, the reply waits behind the gate that SetUp closed; such a key must not be
    // passed to load(), which would run to its limit.
    void serve(const std::string& path, bool held = false) {
        json op{{"op", "content-png"}, {"path", path}, {"width", 4}, {"height", 4}, {"rgba", {10, 200, 10, 255}}};
        if (held) op["gate"] = "slow";
        service.control(op.dump());
    }
    // Looks the keys up and runs frames without moving the clock until they are in.
    bool load(const std::vector<std::string>& keys) {
        // The lookup is what starts the loading; the frames below then take in what has arrived.
        // After 1500 rounds with a 4 ms pause, at least 6 seconds, it gives up and returns false,
        // so a file that fails to load shows up as a timeout.
        for (const std::string& k : keys) game->fetchImage(k, false);
        for (int i = 0; i < 1500; ++i) {
            frame(0.0);
            bool all = true;
            for (const std::string& k : keys) all = all && imageReady(*game, k);
            if (all) return true;
            SDL_Delay(4);
        }
        return false;
    }
    // Tests compare these pointers, so they load the key first: if both sides were null, the
    // comparison would pass without proving anything.
    const Sprite* sprite(const std::string& key) { return readySprite(*game, key); }
    FakeService service;
};

// Frames 2, 3 and 9 are ready and 4 is held. Asking for 4 steps back to 3 and not to 2, so the
// nearest one wins; asking for 0 steps back past the start to 9.
TEST_F(ReadyFramesTest, WhileTheWantedFrameLoadsTheNearestEarlierReadyOneIsShown) {
    const std::vector<std::string> keys = frameKeys("/walk/", 10);
    for (int i : {2, 3, 9}) serve(keys[static_cast<std::size_t>(i)]);
    serve(keys[4], true);
    // Readiness belongs to the key with its suffix, which is why the same files give nothing for
    // d6 further down.
    ASSERT_TRUE(load({keys[2] + "#cf=d5", keys[3] + "#cf=d5", keys[9] + "#cf=d5"}));
    EXPECT_EQ(animFrameImage(*game, keys, 4, "#cf=d5"), sprite(keys[3] + "#cf=d5"));
    EXPECT_EQ(animFrameImage(*game, keys, 3, "#cf=d5"), sprite(keys[3] + "#cf=d5"));
    EXPECT_EQ(animFrameImage(*game, keys, 0, "#cf=d5"), sprite(keys[9] + "#cf=d5")) << "wrapping past the start";
    EXPECT_EQ(animFrameImage(*game, keys, 0, "#cf=d6"), nullptr) << "another dye is another image";
}

TEST_F(ReadyFramesTest, BodyFramesFollowStateFacingAndSex) {
    auto list = [](const std::string& motion, int facing) {
        return json::array({"/b/" + motion + "/" + std::to_string(facing) + "/0.png",
                            "/b/" + motion + "/" + std::to_string(facing) + "/1.png"});
    };
    // The gaps in this table drive the cases: idle has facings 0 and 5, walk and death only 0,
    // mountIdle only 5. The mount frames use "mount" in their path, so the sprite shown tells
    // which list it came from.
    json male = {{"motions",
                  {{"idle", {{"directions", {{"0", list("idle", 0)}, {"5", list("idle", 5)}}}}},
                   {"walk", {{"directions", {{"0", list("walk", 0)}}}}},
                   {"death", {{"directions", {{"0", list("death", 0)}}}}},
                   {"mountIdle", {{"directions", {{"5", list("mount", 5)}}}}}}}};
    game->handleEvent({"qz:catalog", json{{"classes", {{"3", {{"male", male}}}}}}});
    Actor actor;
    actor.id = 42;
    actor.classId = 3;
    actor.gender = 1;
    const MotionSet* set = bodyMotionFor(*game, actor);
    ASSERT_NE(set, nullptr) << "no 3:f set: the 3:m set stands in";
    // The death frames are left out on purpose, so that the dead actor has to fall back.
    for (const char* path : {"/b/idle/0/0.png", "/b/idle/0/1.png", "/b/idle/5/0.png", "/b/idle/5/1.png",
                             "/b/walk/0/0.png", "/b/walk/0/1.png", "/b/mount/5/0.png", "/b/mount/5/1.png"})
        serve(path);
    ASSERT_TRUE(load({"/b/idle/0/0.png", "/b/idle/0/1.png", "/b/idle/5/0.png", "/b/idle/5/1.png", "/b/walk/0/0.png",
                      "/b/walk/0/1.png", "/b/mount/5/0.png", "/b/mount/5/1.png"}));
    // Either frame of the list will do, since the one on show depends on the running animation.
    // The null check comes first because an unloaded frame's sprite would be null too and would
    // match a missing result.
    auto isOneOf = [&](const Sprite* got, const std::string& motion, int facing) {
        return got && (got == sprite("/b/" + motion + "/" + std::to_string(facing) + "/0.png") ||
                       got == sprite("/b/" + motion + "/" + std::to_string(facing) + "/1.png"));
    };
    struct Case {
        const char* what;
        int facing;
        bool moving, dead, mounted, inBattle;
        const char* motion;  // expected list; null for no frame
        int listFacing;
    };
    // The motion is settled before the facing: walking at facing 5 takes the walk list of facing
    // 0, although idle has a list for 5. When the death frames are not ready, the idle list of the
    // actor's own facing is used. Being in battle turns the mount pose off.
    const Case cases[] = {
        {"standing", 5, false, false, false, false, "idle", 5},
        {"standing, no list of its facing", 2, false, false, false, false, "idle", 0},
        {"walking, empty list of facing 5", 5, true, false, false, false, "walk", 0},
        {"dead, death frames not loaded", 5, false, true, false, false, "idle", 5},
        {"standing on a mount", 5, false, false, true, false, "mount", 5},
        {"on a mount in battle", 5, false, false, true, true, "idle", 5},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so that a path, a mount or a flag does not leak into the next
        // one.
        Actor a = actor;
        a.facing = c.facing;
        a.dead = c.dead;
        a.inBattle = c.inBattle;
        if (c.mounted) a.mountResCode = "2060100500001";
        // One target point is enough to make the actor count as walking.
        if (c.moving) a.setPath({{500.0f, 500.0f}});
        EXPECT_TRUE(isOneOf(actorMotionFrame(*game, *set, a), c.motion, c.listFacing)) << c.what;
    }
    // A walking actor whose walk frames never arrive shows its first idle frame.
    json unloaded = male;
    // The only walk frame listed is one this test neither serves nor loads, so the walk list
    // exists but has nothing ready.
    unloaded["motions"]["walk"] = {{"directions", {{"0", json::array({"/b/walk/0/9.png"})}}}};
    game->handleEvent({"qz:catalog", json{{"classes", {{"3", {{"male", unloaded}}}}}}});
    Actor walker = actor;
    walker.setPath({{500.0f, 500.0f}});
    // Looked up again after the second catalogue, because the pointer obtained from the first one
    // may no longer hold.
    const MotionSet* walkSet = bodyMotionFor(*game, walker);
    ASSERT_NE(walkSet, nullptr);
    EXPECT_EQ(actorMotionFrame(*game, *walkSet, walker), sprite("/b/idle/0/0.png"))
        << "walking without walk frames: the first idle frame of its facing";
}

TEST_F(ReadyFramesTest, FashionFallsBackToANearFacingThenToItsStillImage) {
    const std::string code = "2060100300001";
    // The version query is part of the cache key but not of the path the service files the image
    // under, so the serve calls below cut the key at the question mark.
    auto key = [&](const char* motion, int facing, int frame) {
        return "/fashion-motions/" + code + "/" + motion + "/" + std::to_string(facing) + "/" + std::to_string(frame) +
               ".png?v=fashion-run-walkcycle-v11";
    };
    Actor a;
    a.id = -1234;
    a.dressResCode = code;
    a.facing = 2;
    a.setPath({{900.0f, 900.0f}});
    // The generated art would serve every frame: only what the test serves exists.
    service.control(json{{"op", "art-missing"}, {"prefix", "/fashion-motions/" + code + "/"}}.dump());
    // Nothing ready: null while the still image loads too.
    const std::string skin = fashionSkinUrl(code);
    service.control(json{{"op", "content-png"}, {"path", skin.substr(0, skin.find('?'))}, {"width", 4}, {"height", 4},
                         {"rgba", {1, 1, 1, 255}}, {"gate", "slow"}}
                        .dump());
    // The single walk frame on offer belongs to facing 3, while the actor faces 2, so its own
    // facing cannot supply anything.
    serve(key("walk", 3, 0).substr(0, key("walk", 3, 0).find('?')));
    EXPECT_EQ(fashionSprite(*game, a), nullptr);
    ASSERT_TRUE(load({key("walk", 3, 0)}));
    EXPECT_EQ(fashionSprite(*game, a), sprite(key("walk", 3, 0))) << "facing 3 is next to facing 2";
    // One frame borrowed from a neighbouring facing is enough to draw, but does not make the cycle
    // ready.
    EXPECT_FALSE(fashionCycleReady(*game, a));
    // Standing: the idle cycle at 10 frames per second with the actor's phase.
    Actor standing = a;
    // Both the path and the flag are cleared, since the copy was taken from a walking actor.
    standing.path.clear();
    standing.moving = false;
    EXPECT_FALSE(fashionCycleReady(*game, standing));
    EXPECT_EQ(game->hud->images.warmedOutfits.count(code), 1u) << "an outfit is warmed once per dye";
}

// The fetch is called directly on the test's thread, without a game, so its result can be read
// from the shared record as soon as it returns.
TEST(NpcPetMotions, MalformedRepliesAreLoggedAndLeaveNoRecord) {
    FakeService svc;
    ASSERT_TRUE(svc.running()) << svc.error();
    LogCapture log;
    auto shared = std::make_shared<ThreadShared>();
    struct Case {
        const char* id;
        const char* body;  // null: the service's own table
        bool kept;
        // Each mask has bit f set for facing f. [0, 2, 2.7] gives 0b101, because 2.7 truncates to
        // 2 and a repeated facing sets the same bit. Values outside 0 to 7 wrap: -1 becomes 7 and
        // 9 becomes 1.
        int walk, run, idle;
        const char* logged;
    };
    // A reply that is not an object, or not valid JSON, is logged and dropped. In 9004 the object
    // is valid but holds no usable number, so the record goes too.
    const Case cases[] = {
        {"9001", R"({"walk": [0, 2, 2.7], "idle": []})", true, 0b101, 0, 0, nullptr},
        {"9002", R"([0, 1, 2])", false, 0, 0, 0, "[cena] direcoes de 9002 recusadas"},
        {"9003", R"({"walk": [0, 1)", false, 0, 0, 0, "[cena] direcoes de 9003 recusadas"},
        {"9004", R"({"walk": "0,1", "run": [null, "2"]})", false, 0, 0, 0, nullptr},
        {"9005", R"({"walk": [-1, 9, 1e300]})", true, 0b10000011, 0, 0, nullptr},  // 7, 1 and 0
        {"9006", nullptr, false, 0, 0, 0, nullptr},  // unknown: 404
    };
    for (const Case& c : cases) {
        if (c.body)
            svc.control(json{{"op", "content-put"}, {"path", std::string("/raw/npc-pet-motions/") + c.id + ".json"},
                             {"text", c.body}}
                            .dump());
        {
            // The inner block releases the lock before the fetch, which works on the same record;
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard<std::mutex> lock(shared->motionMutex);
            // A record is already there before the fetch, with walk at -1. A refused reply
            // therefore has to remove it, not merely avoid adding one.
            shared->motionCounts[c.id] = MotionFacingMasks{-1, 0, 0};
        }
        // Only the cases with a body go through /raw, where the text was put; 9006 asks the
        // service's own table and gets the 404.
        fetchNpcPetMotions(shared, svc.baseUrl() + (c.body ? "/raw" : ""), c.id);
        // Held to the end of the round, because the iterator points into the shared map.
        std::lock_guard<std::mutex> lock(shared->motionMutex);
        const auto it = shared->motionCounts.find(c.id);
        ASSERT_EQ(it != shared->motionCounts.end(), c.kept) << c.id;
        if (c.kept) {
            EXPECT_EQ(it->second.walk, c.walk) << c.id;
            EXPECT_EQ(it->second.run, c.run) << c.id;
            EXPECT_EQ(it->second.idle, c.idle) << c.id;
        }
        // A null here means the log is not checked, not that it must be empty.
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.id;
        }
    }
}

}  // namespace
}  // namespace qz::test
