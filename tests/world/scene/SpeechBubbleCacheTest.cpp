// The speech bubble's markup is kept per speaker while the bubble shows; a
// speaker who leaves the scene while speaking takes his entry with him,
// while the player, still speaking, keeps his.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "support/SignedInMap.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SpeechBubbleCacheTest : public SignedInMapTest {
protected:
    void push(const std::string& name, json args) { game->handleEvent({name, std::move(args)}); }
    bool cached(std::int64_t id) { return game->world->actorDraw.bubbleMarkup.count(id) != 0; }
};

TEST_F(SpeechBubbleCacheTest, ASpeakerWhoLeavesTakesHisBubbleWithHim) {
    const std::int64_t self = game->player.id;
    const float x = game->player.x, y = game->player.y;
    push("onCreateCharactor", json::array({{{"id", 7001}, {"name", "Vizinho"}, {"posX", x + 40.0f}, {"posY", y}}}));
    ASSERT_EQ(game->world->scenePlayers.count(7001), 1u);
    for (std::int64_t id : {std::int64_t{7001}, self})
        push("onSay", json::array({{{"msg", "oi"}, {"name", "Vizinho"}, {"channelId", 0}, {"id", id}}}));
    frame();
    frame();
    ASSERT_TRUE(cached(7001));
    ASSERT_TRUE(cached(self));

    push("onDestroyCharactor", json::array({7001}));
    for (int i = 0; i < 12; ++i) frame(0.25);  // 3 s, the player's own bubble still up
    EXPECT_FALSE(cached(7001));
    EXPECT_TRUE(cached(self));
}

}  // namespace
}  // namespace qz::test
