// What lies under a point of the scene: the box and pixel tests of a drawn
// sprite, the priorities between NPCs, players and the own character, the
// portal, hidden players; and the small shared helpers (preferences, stats,
// server colours, one-decimal numbers, markup text).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/render/Sprite.h"
#include "game/Game.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/SceneHelpers.h"
#include "util/Format.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A 4 x 2 trimmed image at (2, 1) of an 8 x 4 source; its mask is opaque
// except the pixel (1, 0) of the trimmed image.
Sprite maskedSprite(bool withMask) {
    // The eight pixels of the 4 x 2 image fit in one mask byte. 0xfd is 1111 1101 in binary, so
    // only bit 1 is clear, the pixel (1, 0). Without the flag the mask pointer stays null.
    Sprite s;
    s.width = 4, s.height = 2, s.trimX = 2, s.trimY = 1, s.sourceWidth = 8, s.sourceHeight = 4;
    if (withMask) s.mask = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0xfd});
    return s;
}

TEST(ScenePickRecord, BoxAndPixelTests) {
    // The records below keep pointers to these two sprites, so the sprites must outlive them.
    const Sprite masked = maskedSprite(true), plain = maskedSprite(false);
    // Drawn twice its size at (100, 200): the trimmed box spans x 104..112, y 202..206.
    const PickRecord r{&masked, 100.0f, 200.0f, 16.0f, 8.0f, 1e9f};
    const PickRecord noMask{&plain, 100.0f, 200.0f, 16.0f, 8.0f, 1e9f};
    // The last number is a lower limit in y: at 203 it cuts the box short, though the image itself
    // reaches down to 206.
    const PickRecord limited{&masked, 100.0f, 200.0f, 16.0f, 8.0f, 203.0f};
    struct Case {
        const PickRecord* record;
        float x, y, margin;
        bool box, pixel;
        const char* what;
    };
    // At double size the point (106.5, 202.5) lies 2.5 and 0.5 into the trimmed box, which halves
    // to column 1, row 0, the transparent pixel. The point at x 103 is one unit left of the box,
    // so a margin of 2 takes it in, while the pixel test has no margin.
    const Case cases[] = {
        {&r, 104.0f, 202.0f, 0, true, true, "top-left pixel"},
        {&r, 106.5f, 202.5f, 0, true, false, "the transparent pixel"},
        {&noMask, 106.5f, 202.5f, 0, true, true, "no mask: every pixel"},
        {&r, 111.9f, 205.9f, 0, true, true, "inside the far corner"},
        {&r, 112.0f, 204.0f, 0, false, false, "right edge is outside"},
        {&r, 103.0f, 204.0f, 0, false, false, "left of the trim"},
        {&r, 103.0f, 204.0f, 2, true, false, "margin widens the box only"},
        {&limited, 108.0f, 203.5f, 0, false, false, "below the lower limit"},
        {&limited, 108.0f, 202.5f, 0, true, true, "above the lower limit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boxContainsPoint(*c.record, c.x, c.y, c.margin), c.box) << c.what;
        EXPECT_EQ(spritePixelHit(*c.record, c.x, c.y), c.pixel) << c.what;
    }
    // A record of zero size is unusable, and even a margin of 100 around its own position must not
    // turn it into a hit.
    const PickRecord empty{&plain, 0.0f, 0.0f, 0.0f, 0.0f, 1e9f};
    EXPECT_FALSE(empty.usable());
    EXPECT_FALSE(boxContainsPoint(empty, 0.0f, 0.0f, 100.0f));
}

TEST(ScenePickRecord, JsonColorOr) {
    // Each key holds one way a colour may arrive: hash text, hex text, decimal text or a number,
    // plus the values that must be refused.
    const json obj = {{"hash", "#ff0000"}, {"hex", "0x00ff00"}, {"num", 255}, {"zeroText", "0"}, {"zero", 0},
                      {"neg", -5},         {"dec", "16711680"}, {"empty", ""}, {"bool", true},   {"big", 0x1ffffff},
                      {"float", 255.9}};
    struct Case {
        const char* key;
        std::uint32_t expected;
    };
    // The default has 0x12 as its top byte, while each parsed colour has 0xff there, so the two
    // can't be confused. Results keep red in the lowest byte: 255 is blue as 0x0000ff and becomes
    // 0xffff0000. Zero counts as no colour, as number or text; 255.9 loses its fraction, and
    // 0x1ffffff gives plain white.
    const std::uint32_t d = 0x12345678u;
    const Case cases[] = {
        {"hash", 0xff0000ffu}, {"hex", 0xff00ff00u}, {"num", 0xffff0000u}, {"zeroText", d},
        {"zero", d},           {"neg", d},           {"dec", 0xff0000ffu},  {"empty", d},
        {"bool", d},           {"missing", d},       {"big", 0xffffffffu},  {"float", 0xffff0000u},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonColorOr(obj, c.key, d), c.expected) << c.key;
    // An array has no keys to look up, so it gives the default instead of throwing.
    EXPECT_EQ(jsonColorOr(json::array({1}), "num", d), d);
}

TEST(ScenePickRecord, FormatAndEscape) {
    EXPECT_EQ(formatFixed1(3.14159f), "3.1");
    // The float nearest to -0.05 lies slightly beyond it, so rounding to one decimal gives -0.1.
    EXPECT_EQ(formatFixed1(-0.05f), "-0.1");
    // A huge value is written whole, never cut to a shorter (wrong) number.
    const std::string huge = formatFixed1(1e30f);
    // 31 digits before the point plus ".0" make 33 characters. The float is not exactly 1e30, so
    // just the leading digits are compared.
    EXPECT_EQ(huge.size(), 33u);
    EXPECT_EQ(huge.substr(0, 5), "10000");
    EXPECT_EQ(huge.substr(huge.size() - 2), ".0");
    // The ampersands that the escaping itself adds must not be escaped a second time.
    EXPECT_EQ(rmlEscaped("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
}

class ScenePickTest : public GameTest {
protected:
    // Builds the Game directly so that a test can choose the platform. A second call replaces the
    // game, so positions and other state must be set again.
    void start(const char* platform = "linux") {
        game = std::make_unique<Game>(renderer, ui, "http://127.0.0.1:9", cache.string() + "/", platform, "s");
        game->player.id = 1000;
        game->world->mapId = 8;
    }
    // Reads the record straight into the scene, without an NPC push. Layer 1 stands on the ground;
    // the tests use layer 3 for an NPC in the air.
    void npc(std::int64_t id, float x, float y, const char* resCode, int layer = 1) {
        readNpcJson(*game, json{{"id", id}, {"x", x}, {"y", y}, {"resCode", resCode}, {"layer", layer}}, 0);
    }
    // Each call is a complete presence list, so players left out of it are swept.
    void players(const json& list) { game->handleEvent(NetEvent{"qz:presence", list}); }
    void push(const char* name, const json& args) { game->handleEvent(NetEvent{name, args}); }
};

TEST_F(ScenePickTest, PrioritiesBetweenNpcsPlayersAndSelf) {
    start();
    npc(1, 500, 500, "2060100100001");
    npc(2, 500, 520, "2060100100002");
    npc(3, 800, 500, "2060090000094");   // the portal
    npc(4, 1200, 500, "2060100100003", 3);  // in the air
    npc(5, 1500, 500, "");              // no figure
    players(json::parse(R"([{"id": 7, "posX": 510, "posY": 530}, {"id": 8, "posX": 820, "posY": 500},
                            {"id": 9, "posX": 300, "posY": 300}])"));
    game->player.x = 300, game->player.y = 300;

    struct Case {
        float x, y;
        std::int64_t npc, actor;
        bool self;
        const char* what;
    };
    // The points lie 30 to 50 above the stored y of the figure they should hit, as a figure
    // reaches upwards from its position. x 470 is 30 left of the NPCs at 500 but 40 left of player
    // 7, which is too far to hit that player; x 760 likewise reaches the portal at 800 but not
    // player 8 at 820.
    const std::vector<Case> standing = {
        {470, 470, 2, 0, false, "of two standing NPCs the lower one wins"},
        {505, 500, 0, 7, false, "a player lower than the NPCs wins"},
        {800, 470, 0, 8, false, "the portal loses to a player"},
        {760, 470, 3, 0, false, "the portal alone is picked"},
        {1200, 450, 0, 0, false, "an NPC in the air is not picked while walking"},
        {1500, 450, 0, 0, false, "an NPC without a figure is never picked"},
        {300, 250, 0, 9, false, "another player before the own character at equal y"},
        {2000, 2000, 0, 0, false, "nothing"},
    };
    for (const Case& c : standing) {
        // All three results are compared in each case, with 0 standing for a null pointer, so a
        // second, unwanted pick also fails.
        const ScenePick p = pickActorAt(*game, c.x, c.y);
        EXPECT_EQ(p.npc ? p.npc->id : 0, c.npc) << c.what;
        EXPECT_EQ(p.actor ? p.actor->id : 0, c.actor) << c.what;
        EXPECT_EQ(p.self, c.self) << c.what;
    }

    // A flying player beats a standing NPC at the same point.
    push("onBeginFlying", json::array({json{{"id", 7}}}));
    ScenePick p = pickActorAt(*game, 500, 480);
    EXPECT_EQ(p.actor ? p.actor->id : 0, 7);

    // Flying, the own character sees the NPC in the air (priority 2).
    push("onBeginFlying", json::array({json{{"id", 1000}}}));
    // The same point gave nothing in the table above, while the own character was walking.
    p = pickActorAt(*game, 1200, 450);
    EXPECT_EQ(p.npc ? p.npc->id : 0, 4);

    // Other players hidden: never picked; the own character still is.
    game->applySettingsJson(json{{"opt", {{"hideOtherPlayers", true}}}});
    EXPECT_TRUE(game->prefEnabled("hideOtherPlayers"));
    // Player 7 won at this point earlier; hiding must take that player out of the pick.
    p = pickActorAt(*game, 505, 500);
    EXPECT_EQ(p.actor, nullptr);
    // Player 9 stands on the same spot and came first before; with that player hidden the pick
    // falls through to the own character.
    p = pickActorAt(*game, 300, 250);
    EXPECT_TRUE(p.self);
    EXPECT_EQ(p.actor, nullptr);
}

TEST_F(ScenePickTest, MobileNeverPicksTheOwnCharacter) {
    start("android");
    ASSERT_TRUE(game->mobile);
    game->player.x = 300, game->player.y = 300;
    EXPECT_FALSE(pickActorAt(*game, 300, 250).self);
    // The same point on the desktop platform does hit the own character, so the false above comes
    // from the platform and not from a missed point.
    start("linux");
    game->player.x = 300, game->player.y = 300;
    EXPECT_TRUE(pickActorAt(*game, 300, 250).self);
}

TEST_F(ScenePickTest, PreferencesAndStats) {
    start();
    EXPECT_FALSE(game->prefEnabled("neverStored"));
    // This preference is on although the test stores no value for it, unlike the unknown name
    // above.
    EXPECT_TRUE(game->prefEnabled("ambientFx"));
    push("onInitViewProp", json::array({json{{"hp", "120.5"}, {"flag", true}, {"lv", 12}}}));
    // Names are tried in order and a missing one is skipped; the number may arrive as text.
    EXPECT_FLOAT_EQ(statByNames(*game, {"currentHp", "hp"}, 0.0f), 120.5f);
    // "flag" exists but is no number, so the default comes back at once and "lv" with its 12 is
    // not reached.
    EXPECT_FLOAT_EQ(statByNames(*game, {"flag", "lv"}, -1.0f), -1.0f) << "a boolean ends the search";
    EXPECT_FLOAT_EQ(statByNames(*game, {"nothing", "lv"}, 0.0f), 12.0f);
    EXPECT_FLOAT_EQ(statByNames(*game, {"nothing"}, 7.0f), 7.0f);
}

}  // namespace
}  // namespace qz::test
