// Character looks and sprites drawn over panel documents: the figure's box
// with and without wings, the stripped copies that are drawn, the preview
// zoom, the overhang measure and the sprite helpers.
#include "HubFixture.h"

#include "game/SceneTypes.h"
#include "panels/CharacterLook.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace qz::test {
namespace {

// Checks how a character's figure is measured, copied for a preview and drawn over a panel
// document. The fixture tests share one game, panel and actor: they set a wing preference, a
// motion entry and a wing code, then compare the box that comes back. Measuring also requests a
// wing's frames, so the sprite tests measure once, put a sprite into the image entry that appeared
// and measure again. The tests without the fixture pass plain values to the copy, preview and
// overhang functions. The last ones draw for real and check the preview flag or count quads.
class LookPanel : public SysPanel {
public:
    const char* documentFile() override { return "testpanel.rml"; }
    float width() override { return 400; }
    float height() override { return 300; }
};

// Edges around the figure's origin, with y growing downwards: a top of -150 and a bottom of 8 make
// the plain figure 158 high.
struct Box {
    float left, right, top, bottom;
};

class CharacterLookTest : public HubFixture {
protected:
    // The base set-up has to run first, because the panel borrows the game it creates. Class 2
    // with gender 0 is what the motion key "2:m" stands for, so changing either here detaches the
    // actor from withMotion().
    void SetUp() override {
        HubFixture::SetUp();
        panel_.game = game_.get();
        actor_.id = 1000;
        actor_.classId = 2;
        actor_.gender = 0;
    }
    // The four results come back through references in the order left, right, top, bottom. For a
    // wing that needs downloaded frames the call has a side effect too: it creates the image
    // entries that provideWingFrame() fills.
    Box box() {
        Box b{};
        panel_.prepareCharacterLook(actor_, b.left, b.right, b.top, b.bottom);
        return b;
    }
    // An entry with default values is enough; without one the box ignores the wing even when the
    // wing is switched on.
    void withMotion() { game_->motionSets["2:m"] = MotionSet{}; }
    // Makes the idle frame of a wing code available, as if downloaded.
    void provideWingFrame(const std::string& code, const Sprite& sprite) {
        const std::string prefix = "/weapon-bundles/" + code + "/idle/0/0.png";
        bool found = false;
        for (auto& [key, entry] : game_->images) {
            // A match at position 0 means the key starts with the prefix, so whatever follows
            // ".png" in the key does not matter, and every matching entry gets the sprite.
            if (key.rfind(prefix, 0) == 0) {
                entry.state = 2;
                entry.sprite = sprite;
                found = true;
            }
        }
        // A fatal assertion in a helper leaves just the helper, so the test goes on to its box
        // check. It fails here when box() was not called for this wing code beforehand.
        ASSERT_TRUE(found) << "the box asked for the wing frame";
    }
    LookPanel panel_;
    Actor actor_;
};

// Failures are reported from these lines, not from the caller, so the label is what tells the
// checks apart.
void expectBox(const Box& b, float l, float r, float t, float bottom, const char* what) {
    EXPECT_NEAR(b.left, l, 0.01f) << what;
    EXPECT_NEAR(b.right, r, 0.01f) << what;
    EXPECT_NEAR(b.top, t, 0.01f) << what;
    EXPECT_NEAR(b.bottom, bottom, 0.01f) << what;
}

// Top of the wing image for the default body geometry.
constexpr float kWingTop = (150.0f - 164.0f) * 1.1f + 3.96f - 302.5f;

// Each check after the first takes away one condition for wings: first the preference is off while
// code and motion exist, then the preference is on but the motion entry is gone.
TEST_F(CharacterLookTest, PlainBoxWithoutWingsOrWithWingsHidden) {
    expectBox(box(), -50, 50, -150, 8, "no wings");
    actor_.visibleWingResCode = "2070100001";
    withMotion();
    game_->prefs["showWings"] = false;
    expectBox(box(), -50, 50, -150, 8, "showWings off");
    game_->prefs["showWings"] = true;
    game_->motionSets.clear();
    expectBox(box(), -50, 50, -150, 8, "no motion entry");
}

TEST_F(CharacterLookTest, WingStillLoadingGivesTheProvisionalBox) {
    game_->prefs["showWings"] = true;
    withMotion();
    actor_.visibleWingResCode = "2070100001";
    expectBox(box(), -70, 70, -160, 20, "loading");
}

TEST_F(CharacterLookTest, BundleWingBoxScaledUnlessItEndsIn001) {
    game_->prefs["showWings"] = true;
    withMotion();
    const struct {
        const char* code;
        float k;
    } cases[] = {{"2070390099001", 1.0f}, {"2070390099123", 1.45f}, {"2070390097005", 1.45f}};
    for (const auto& c : cases) {
        actor_.visibleWingResCode = c.code;
        // The wing image is 396 by 418 and is scaled about a point 195.8 from its left and 275
        // from its top. With kWingTop at -313.94, a factor of 1 keeps that top and gives a bottom
        // of 104.06; 1.45 moves them to -437.69 and 168.41. No sprite is provided here, so this
        // box does not wait for a download.
        const float top = kWingTop + 275 - 275 * c.k;
        expectBox(box(), -195.8f * c.k, 200.2f * c.k, std::min(top, -150.0f), kWingTop + 275 + 143 * c.k, c.code);
    }
}

TEST_F(CharacterLookTest, LoadedWingSpriteMapsItsTrimmedBox) {
    game_->prefs["showWings"] = true;
    withMotion();
    actor_.visibleWingResCode = "2070100001";
    box();  // asks for the frames
    Sprite square;
    square.sourceWidth = square.sourceHeight = 360;
    square.trimX = 36;
    square.trimY = 18;
    square.width = 288;
    square.height = 180;
    provideWingFrame("2070100001", square);
    const float s = 220.0f / 360.0f;
    // A square source is fitted into 220 by 220 starting at x -110 and 127.6 below kWingTop. The
    // trim offsets are scaled alike: left is -110 + 22 = -88, right is 88 and top is -186.34 + 11
    // = -175.34. The wing's bottom, -65.34, lies above the feet, so the body's 8 wins.
    const float top = kWingTop + 127.6f + 18 * s;
    expectBox(box(), -110 + 36 * s, -110 + (36 + 288) * s, std::min(-150.0f, top), std::max(8.0f, top + 180 * s),
              "square");

    actor_.visibleWingResCode = "2070100002";
    box();
    Sprite tall = square;
    tall.sourceHeight = 380;
    provideWingFrame("2070100002", tall);
    // A source that is not square fills the full 396 by 418 area, each axis with its own scale.
    // Both are 1.1 here, which puts the left edge at -195.8 + 39.6 = -156.2 and the right at
    // 160.6.
    const float sx = 396.0f / 360.0f, sy = 418.0f / 380.0f;
    expectBox(box(), -195.8f + 36 * sx, -195.8f + 324 * sx, kWingTop + 18 * sy, std::max(8.0f, kWingTop + 198 * sy),
              "not square");

    actor_.visibleWingResCode = "2070100003";
    box();
    Sprite broken = square;
    // The scale divides by the source size, so a loaded sprite with a zero width has to fall back
    // to the box used while loading.
    broken.sourceWidth = 0;
    provideWingFrame("2070100003", broken);
    expectBox(box(), -70, 70, -160, 20, "zero source size");
}

TEST(CharacterLookCopy, StripsEverythingButTheLook) {
    Actor a;
    a.id = 7;
    a.name = "Ana";
    a.activeTitleName = "Heroína";
    a.speechText = "oi";
    a.guildEmblemRml = "e";
    a.flyerResCode = a.flyerFrontResCode = a.mountResCode = a.fairyResCode = a.petResCode = "x";
    a.nucleusAttr = "fogo";
    a.decorations = {{1, 3}, {2, 3}};
    a.path = {{1, 2}};
    a.combatPower = 99;
    a.vipLevel = 3;
    a.memberType = 2;
    a.height = 30;
    a.isFlying = a.inBattle = a.dead = a.moving = true;
    a.x = 50;
    a.y = 60;
    a.weaponResCode = "w1";
    a.dressResCode = "d1";
    a.visibleWingResCode = "asa";
    a.bodyDyeHue = 40;
    a.specialTitleName = "Especial";
    // Facing 11 comes out as 3, eight less, so a turning preview may pass a growing number.
    // Without a weapon override the actor's own weapon stays.
    const Actor c = characterLookCopy(a, 11, std::nullopt);
    EXPECT_TRUE(c.name.empty() && c.activeTitleName.empty() && c.speechText.empty() && c.guildEmblemRml.empty());
    EXPECT_TRUE(c.flyerResCode.empty() && c.flyerFrontResCode.empty() && c.mountResCode.empty());
    EXPECT_TRUE(c.fairyResCode.empty() && c.nucleusAttr.empty() && c.petResCode.empty());
    EXPECT_TRUE(c.decorations.empty() && c.path.empty());
    EXPECT_EQ(c.combatPower + c.vipLevel + c.memberType, 0);
    EXPECT_EQ(c.height, 0);
    EXPECT_FALSE(c.isFlying || c.inBattle || c.dead || c.moving);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.facing, 3);
    // Flipping bit 59 gives the copy an id different from the actor's, while small ids such as 7
    // still map to distinct values.
    EXPECT_EQ(c.id, 7 ^ (std::int64_t{1} << 59));
    EXPECT_EQ(c.weaponResCode, "w1");
    EXPECT_EQ(c.dressResCode, "d1");
    EXPECT_EQ(c.visibleWingResCode, "asa");
    EXPECT_EQ(c.bodyDyeHue, 40);
    EXPECT_EQ(c.specialTitleName, "Especial");
    EXPECT_EQ(characterLookCopy(a, 0, std::string("w2")).weaponResCode, "w2");
}

// A hue of -1 leaves both dyes alone. Any other hue in the table goes to the dress when fashion is
// kept and to the body when it is not, never to both; an empty wing code means the actor's own
// wing. Unlike characterLookCopy(), this copy keeps the flyer and the pet.
TEST(SelfPreviewCopy, FashionAndDyeRules) {
    Actor p;
    p.name = "Eu";
    p.dressResCode = "d9";
    p.bodyDyeHue = 5;
    p.visualDyes["d9"] = 6;
    p.flyerResCode = "voo";
    p.petResCode = "pet";
    p.visibleWingResCode = "asa";
    const struct {
        const char* what;
        bool keepFashion;
        int hue;
        const char* wing;
        const char* dress;
        int bodyHue;
        int dressHue;
        const char* shownWing;
    } cases[] = {
        {"keep all", true, -1, "", "d9", 5, 6, "asa"},
        {"body without dress", false, -1, "", "", 5, 6, "asa"},
        {"hue to the dress", true, 30, "", "d9", 5, 30, "asa"},
        {"hue to the body without fashion", false, 30, "", "", 30, 6, "asa"},
        {"preview wing", true, -1, "asa2", "d9", 5, 6, "asa2"},
    };
    for (const auto& c : cases) {
        const Actor copy = selfPreviewCopy(p, 2, c.keepFashion, c.hue, c.wing);
        EXPECT_EQ(copy.dressResCode, c.dress) << c.what;
        EXPECT_EQ(copy.bodyDyeHue, c.bodyHue) << c.what;
        EXPECT_EQ(copy.visualDyes.at("d9"), c.dressHue) << c.what;
        EXPECT_EQ(copy.visibleWingResCode, c.shownWing) << c.what;
        EXPECT_TRUE(copy.name.empty()) << c.what;
        EXPECT_EQ(copy.flyerResCode, "voo") << c.what;
        EXPECT_EQ(copy.petResCode, "pet") << c.what;
        EXPECT_EQ(copy.facing, 2) << c.what;
    }
}

TEST(SelfPreviewPlacement, ZoomFitsTheFrameWidth) {
    MotionSet motion;
    float ax = 0, ay = 0, s = 0;
    ASSERT_TRUE(selfPreviewPlacement(&motion, 10, 20, 220, ax, ay, s));
    // The zoom is the box width over the frame width times 1.1: 220 / (200 * 1.1) = 1.
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_FLOAT_EQ(ax, 10 + 100 * 1.1f - 12);
    EXPECT_FLOAT_EQ(ay, 20 + 164 * 1.1f - 3.96f);
    float bx = 0, by = 0, t = 0;
    ASSERT_TRUE(selfPreviewPlacement(nullptr, 10, 20, 220, bx, by, t));  // defaults 200, 100 and 164
    EXPECT_FLOAT_EQ(bx, ax);
    EXPECT_FLOAT_EQ(by, ay);
    EXPECT_FLOAT_EQ(t, s);
    // Zero frame width or zero box width leaves no usable zoom, so the function reports failure
    // and callers must check the result before using the outputs.
    motion.frameWidth = 0;
    EXPECT_FALSE(selfPreviewPlacement(&motion, 0, 0, 220, bx, by, t));
    EXPECT_FALSE(selfPreviewPlacement(nullptr, 0, 0, 0, bx, by, t));
}

// A preview asked for by height gets the box width whose zoom draws the
// whole frame that high, whatever the frame's proportions.
TEST(SelfPreviewWidthForHeight, TheFrameIsDrawnAsHighAsAsked) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        bool motion;
        float frameWidth, frameHeight, height, width;
    } cases[] = {
        {"square frame", true, 200, 200, 150, 150},
        {"taller than wide", true, 200, 280, 140, 100},
        {"wider than tall", true, 300, 200, 120, 180},
        {"no motion entry: the default square body", false, 0, 0, 150, 150},
        {"no frame height", true, 200, 0, 150, 0},
        {"negative width", true, -200, 200, 150, 0},
        {"non-finite height", true, 200, nan, 150, 0},
        {"infinite width", true, inf, 200, 150, 0},
    };
    for (const auto& c : cases) {
        MotionSet motion;
        motion.frameWidth = c.frameWidth;
        motion.frameHeight = c.frameHeight;
        // The width is the height times the frame's width over its height: 140 * 200 / 280 = 100.
        // The zoom for 100 is then 100 / 220, and 280 * 1.1 times that is 140 again.
        const float width = selfPreviewWidthForHeight(c.motion ? &motion : nullptr, c.height);
        EXPECT_FLOAT_EQ(width, c.width) << c.what;
        float ax = 0, ay = 0, s = 0;
        if (c.width > 0) {
            // the placement's zoom then draws the frame (times the figure's
            // 1.1) exactly `height` high
            ASSERT_TRUE(selfPreviewPlacement(c.motion ? &motion : nullptr, 0, 0, width, ax, ay, s)) << c.what;
            EXPECT_NEAR(s * (c.motion ? c.frameHeight : 200.0f) * 1.1f, c.height, 1e-3) << c.what;
        } else {
            // Unusable frame sizes yield a width of 0, which the placement refuses, so the two
            // functions can be chained without a check in between.
            EXPECT_FALSE(selfPreviewPlacement(&motion, 0, 0, width, ax, ay, s)) << c.what;
        }
    }
}

TEST(OverhangOfFrame, OnlyTallFiguresOverhang) {
    // The trimmed height is scaled to the frame and compared with 100: 75 * 400 / 200 = 150
    // overhangs by 50. A scaled height of 105 still counts as 0, so a small excess is ignored, and
    // a zero source height is not divided by.
    const struct {
        float frameHeight;
        int sourceHeight, height;
        float expected;
    } cases[] = {{200, 200, 150, 50}, {200, 200, 105, 0}, {200, 200, 100, 0}, {400, 200, 75, 50},
                 {200, 0, 150, 0},    {200, 200, 0, 0}};
    for (const auto& c : cases) {
        Sprite frame;
        frame.sourceHeight = c.sourceHeight;
        frame.height = c.height;
        EXPECT_NEAR(overhangOfFrame(c.frameHeight, frame), c.expected, 0.01f) << c.height;
    }
}

// First the motion entry is absent, then it exists but no frame has been loaded; both must read as
// no overhang.
TEST_F(CharacterLookTest, OverhangWithoutAFrameIsZero) {
    EXPECT_EQ(panel_.selfLookOverhang(0, true), 0.0f);
    withMotion();
    EXPECT_EQ(panel_.selfLookOverhang(0, false), 0.0f);
}

// Drawing may change the game-wide preview flag on the way but has to put back the value it found,
// so both starting values are tried. The zero scale and zero width calls must simply return.
TEST_F(CharacterLookTest, DrawingKeepsThePreviewFlagAndNeverFailsWithoutFrames) {
    game_->ownLookPreview = false;
    panel_.drawCharacterLook(actor_, 100, 200, 0.8f, 2);
    panel_.drawCharacterLook(actor_, 100, 200, 0.0f, 2, std::string("w"));
    panel_.drawSelfPreview(0, 0, 220, 0, true, -1);
    panel_.drawSelfPreview(0, 0, 0, 0, true, 10);
    EXPECT_FALSE(game_->ownLookPreview);
    game_->ownLookPreview = true;
    panel_.drawCharacterLook(actor_, 100, 200, 0.8f, 2);
    EXPECT_TRUE(game_->ownLookPreview);
}

TEST_F(CharacterLookTest, SpritesWithoutSourceSizeDrawNothing) {
    Sprite sprite;
    sprite.page = renderer_->whiteTexture;
    sprite.u1 = sprite.v1 = 1;
    sprite.width = sprite.height = 10;
    // The first, empty frame gives the count to subtract, so what remains is the quads added by
    // the draw call, which has to run between beginFrame() and endFrame().
    auto quadsDrawn = [&](auto draw) {
        renderer_->beginFrame();
        renderer_->endFrame();
        const int base = renderer_->frameQuads;
        renderer_->beginFrame();
        draw();
        renderer_->endFrame();
        return renderer_->frameQuads - base;
    };
    EXPECT_EQ(quadsDrawn([&] { panel_.drawSprite(sprite, 0, 0, 20, 20, 0xffffffffu, 0); }), 0);
    // Nothing but the source size changes between the two checks, so it alone decides whether the
    // quad appears.
    sprite.sourceWidth = sprite.sourceHeight = 10;
    EXPECT_EQ(quadsDrawn([&] { panel_.drawSprite(sprite, 0, 0, 20, 20, 0xffffffffu, 0); }), 1);
    EXPECT_EQ(quadsDrawn([&] { panel_.drawSpriteCropped(sprite, 0, 0, 20, 20, 10, 5); }), 1);
    EXPECT_EQ(quadsDrawn([&] { panel_.drawSpriteCropped(sprite, 0, 0, 20, 20, 0, 5); }), 0);
    Sprite empty;
    EXPECT_EQ(quadsDrawn([&] { panel_.drawSprite(empty, 0, 0, 20, 20, 0xffffffffu, 1); }), 0);
}

}  // namespace
}  // namespace qz::test
