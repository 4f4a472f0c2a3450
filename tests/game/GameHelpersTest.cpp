// Resource-code paths, icon hue suffixes, JSON readers and the actor box test.
#include <gtest/gtest.h>

#include "app/render/Sprite.h"
#include "game/Actor.h"
#include "game/GameHelpers.h"
#include "world/scene/SceneHelpers.h"
#include "world/scene/WalkMask.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Each row is a code and the path it must give. Trailing letters are ignored, so
// "4030010000123xyz" equals the plain code, while text without digits, empty text and "0" give an
// empty path rather than an error.
TEST(ResCodePath, MapsCodesToContentPaths) {
    // The digits group as 1+3+3+6: 4030010000123 is kind 4, folder 030, sub-kind 010, number
    // 000123, and the six-digit number keeps its leading zeros in the path.
    const std::pair<const char*, const char*> cases[] = {
        {"4030010000123", "/icon/item/ITEM_000123.png"},
        {"4020010000005", "/icon/item/SITEM_000005.png"},
        {"4050130000077", "/icon/creature/PC_PLAYER_000077.png"},
        {"3015120004500", "/icon/scene/SCENE_SCENE_004500.jpg"},
        {"1010010000001", "/icon/000001"},
        {"4140200171401", "/icon/skill/SKILL_NORMAL_171401.png"},
        {"4030010000123xyz", "/icon/item/ITEM_000123.png"},
        {"abc", ""},
        {"", ""},
        {"0", ""},
        {"8030010000001", ""},   // kind 8
        {"30010000001", ""},     // kind 0
        {"4025010000001", ""},   // folder 25
        {"4030011000001", ""},   // sub-kind 11
    };
    for (const auto& [code, path] : cases) EXPECT_EQ(resCodePath(code), path) << code;
}

// The range runs from 171401 to 171699 with both ends included, and 1000 is added inside it:
// 171401 becomes 172401, while 171400 and 171700 stay as they are.
TEST(ResCodePath, AlternativeSkillIconsShiftOnlyTheirRange) {
    altSkillIcons = true;
    EXPECT_EQ(resCodePath("4140200171401"), "/icon/skill/SKILL_NORMAL_172401.png");
    EXPECT_EQ(resCodePath("4140200171699"), "/icon/skill/SKILL_NORMAL_172699.png");
    EXPECT_EQ(resCodePath("4140200171700"), "/icon/skill/SKILL_NORMAL_171700.png");
    EXPECT_EQ(resCodePath("4140200171400"), "/icon/skill/SKILL_NORMAL_171400.png");
    // The flag outlives the test, and the table above expects 171401 unshifted, so it must go back
    // to false. A failed EXPECT does not leave the test, so this line is still reached.
    altSkillIcons = false;
}

TEST(IconPath, InterfacePicturesPassUnchanged) {
    EXPECT_EQ(iconPath("img/ui/x.png"), "img/ui/x.png");
    // A bare "img" does not count as an interface picture; it is handled like a code without
    // digits and gives an empty path.
    EXPECT_EQ(iconPath("img"), "");
    EXPECT_EQ(iconPath(""), "");
    EXPECT_EQ(iconPath("4030010000123"), "/icon/item/ITEM_000123.png");
}

TEST(ItemIconHueSuffix, SampleItems) {
    // An explicit iconHue wins over the one derived from the template and is written times 1000:
    // 30 gives h30000, -2 gives h-2000. An explicit 0 means no suffix, even for template 40, which
    // alone gives h129000. With templateId 5 present, itemId 40 is not used in its place.
    const std::pair<json, const char*> cases[] = {
        {json{{"iconCode", "4050130000077"}, {"iconHue", 30}}, ""},
        {json{{"iconCode", "4030010000123"}, {"iconHue", 30}}, "#cf=h30000"},
        {json{{"templateId", 40}}, "#cf=h129000"},
        {json{{"templateId", 40}, {"iconHue", 0}}, ""},
        {json{{"templateId", 40}, {"templateType", "18"}}, ""},
        {json{{"templateId", 41.0}}, "#cf=h153000"},
        {json{{"templateId", 5}, {"itemId", 40}}, ""},
        {json{{"tid", "40"}}, "#cf=h129000"},
        {json{{"iconHue", -2}}, "#cf=h-2000"},
        {json{{"iconCode", 7}, {"templateId", 17}}, "#cf=h180000"},
        {json::array({1}), ""},
    };
    for (const auto& [item, suffix] : cases) EXPECT_EQ(itemIconHueSuffix(item), suffix) << item.dump();
}

TEST(JsonReaders, NeverThrowAndTakeTheirDefaults) {
    const json obj = {{"s", "x"}, {"n", "2.5"}, {"b", true}, {"a", json::array()}, {"f", 3.25}};
    // Text that holds no number reads as 0, not as the default; the default is for a missing key,
    // a boolean, an array or a root that is no object.
    EXPECT_FLOAT_EQ(jsonFloat(obj, "s", 7.0f, kJsonDecimalText), 0.0f);
    EXPECT_FLOAT_EQ(jsonFloat(obj, "n", 7.0f, kJsonDecimalText), 2.5f);
    EXPECT_FLOAT_EQ(jsonFloat(obj, "b", 7.0f, kJsonDecimalText), 7.0f);
    EXPECT_FLOAT_EQ(jsonFloat(obj, "a", 7.0f, kJsonDecimalText), 7.0f);
    EXPECT_FLOAT_EQ(jsonFloat(obj, "f", 7.0f, kJsonDecimalText), 3.25f);
    EXPECT_FLOAT_EQ(jsonFloat(obj, "missing", 7.0f, kJsonDecimalText), 7.0f);
    EXPECT_FLOAT_EQ(jsonFloat(json::array({1}), "f", 7.0f, kJsonDecimalText), 7.0f);
    EXPECT_EQ(jsonString(obj, "s"), "x");
    EXPECT_EQ(jsonString(obj, "f"), "");
    EXPECT_EQ(jsonString(json("s"), "s"), "");
    // Text is read up to the first character that is no digit, and fractions are cut toward zero,
    // so -3.9 gives -3 and not -4.
    EXPECT_EQ(jsonAsId(json("-12abc")), -12);
    EXPECT_EQ(jsonAsId(json(3.9)), 3);
    EXPECT_EQ(jsonAsId(json(-3.9)), -3);
    EXPECT_EQ(jsonAsId(json(true)), 0);
    EXPECT_EQ(jsonAsId(json(nullptr)), 0);
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would end in
    // 992.
    EXPECT_EQ(jsonAsId(json(9007199254740993ULL)), 9007199254740993LL);  // every digit kept
}

TEST(BoxContainsPoint, EdgesOfTheDrawnSprite) {
    Sprite sprite;
    sprite.width = 20;
    sprite.height = 40;
    sprite.trimX = 10;
    sprite.trimY = 5;
    sprite.sourceWidth = 40;
    sprite.sourceHeight = 50;
    PickRecord box;
    box.sprite = &sprite;
    box.x = 100;
    box.y = 200;
    box.w = 80;  // twice the source size
    box.h = 100;
    // Left edge at 100 + 10 * 2 = 120, right at 160; top 210, bottom 290.
    EXPECT_TRUE(boxContainsPoint(box, 120.0f, 250.0f, 0.0f));
    // The right edge is exclusive: 120 + 20 * 2 = 160 is already outside. With a slack of 2 the
    // box reaches to 162, so 161 hits.
    EXPECT_FALSE(boxContainsPoint(box, 160.0f, 250.0f, 0.0f));
    EXPECT_TRUE(boxContainsPoint(box, 161.0f, 250.0f, 2.0f));
    EXPECT_FALSE(boxContainsPoint(box, 130.0f, 209.0f, 0.0f));
    // The point at y 250 lies within 210 to 290, but below the limit of 240, so the limit alone
    // refuses it.
    box.limitY = 240.0f;
    EXPECT_FALSE(boxContainsPoint(box, 130.0f, 250.0f, 0.0f));
}

TEST(ActorRecord, DefaultsAndIndependentCopies) {
    Actor a;
    EXPECT_TRUE(a.name.empty());
    EXPECT_FLOAT_EQ(a.petSide, 1.0f);
    EXPECT_EQ(a.nameColor, 0xff63e0ffu);
    EXPECT_EQ(a.specialTitleColor, 0xffff7dffu);
    EXPECT_DOUBLE_EQ(a.idleSince, -1.0);
    EXPECT_FLOAT_EQ(a.pickLimitY, 1e9f);
    EXPECT_FLOAT_EQ(a.flyerLift, 105.0f);
    EXPECT_FLOAT_EQ(a.mountLift, 35.0f);
    EXPECT_TRUE(a.present);
    a.path = {{1, 2}};
    a.visualDyes["x"] = 3;
    // The path and the dyes are containers; changing them in the copy must leave the first actor's
    // untouched.
    Actor b = a;
    b.path.clear();
    b.visualDyes["x"] = 9;
    EXPECT_EQ(a.path.size(), 1u);
    EXPECT_EQ(a.visualDyes["x"], 3);
    placeActorAt(a, 5, 6);
    EXPECT_FLOAT_EQ(a.x, 5.0f);
    EXPECT_TRUE(a.path.empty());
    EXPECT_FALSE(a.moving);
}

// Setting a path on a standing actor takes the clock from 3 to 0; an empty path stops the walk but
// leaves the clock at 2.
TEST(ActorRecord, SetPathRestartsTheWalkClockOnlyFromStanding) {
    Actor a;
    a.walkTime = 3.0;
    a.setPath({{1, 1}});
    EXPECT_TRUE(a.moving);
    EXPECT_DOUBLE_EQ(a.walkTime, 0.0);
    a.walkTime = 2.0;
    a.setPath({});
    EXPECT_FALSE(a.moving);
    EXPECT_DOUBLE_EQ(a.walkTime, 2.0);
}

TEST(WalkMaskTest, AssignRefusesShortBuffersAndFindsWaysAroundWalls) {
    WalkMask m;
    // A 4 x 4 mask needs 16 bits, two bytes, so one byte is refused and the mask stays empty. An
    // empty mask still answers findPath, with two points.
    m.assign(std::vector<std::uint8_t>(1, 0xff), 4, 4);
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.findPath({0, 0}, {10, 10}).size(), 2u);
    // 200 x 200 units, one bit each, with a wall at x = 100..119 open at the bottom.
    std::vector<std::uint8_t> cells(200 * 200 / 8, 0xff);
    // A set bit is walkable, and bits count from the lowest in each byte: (110, 10) is bit 2110,
    // so bit 6 of byte 263.
    for (int y = 0; y < 160; ++y)
        for (int x = 100; x < 120; ++x) cells[static_cast<std::size_t>((y * 200 + x) / 8)] &= static_cast<std::uint8_t>(~(1u << ((y * 200 + x) % 8)));
    m.assign(std::move(cells), 200, 200);
    EXPECT_FALSE(m.isWalkable(110, 10));
    const auto path = m.findPath({30, 30}, {170, 30});
    // The straight line at y 30 crosses the wall, so a valid way needs at least one point between
    // start and end.
    ASSERT_GE(path.size(), 3u);
    for (const auto& p : path) EXPECT_TRUE(m.isWalkable(p.first, p.second)) << p.first << "," << p.second;
    m.blockEllipse(40, 180, 20, 20);
    EXPECT_FALSE(m.isWalkable(40, 180));
}

}  // namespace
}  // namespace qz
