// Labels above actors: which labels are placed, what a slot writes into its
// element and when, the pool's growth, the bitmap-font fallback, and the VIP
// tag and world label texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "hud/chat/SpeechBubbles.h"
#include "world/scene/ActorDrawing.h"
#include <cstdint>
#include "app/render/Renderer.h"
#include "world/scene/ActorLabels.h"
#include "game/Game.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "net/NetEvent.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "world/scene/WorldFrame.h"

namespace qz::test {
namespace {

// Fixture for the label tests. Labels claim pool slots in the order they are drawn, so the i-th
// drawActorLabel call after beginLabels lands in slot i, and the same slot serves the i-th label
// of the next frame. The tests rely on this to find a label's element again.
class ActorLabelsTest : public GameTest {
protected:
    // The base fixture is set up first, since makeGame builds on it. A fatal failure here keeps
    // the test body from running, so the tests can use labelsDoc without checking it.
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        ASSERT_NE(game->labelsDoc, nullptr);
    }
    // Enters a 400 x 120 map standing at (x, 60). The 320 x 240 window shows
    // the map's whole height at 2 pixels per unit, so the view's top-left
    // corner is (x - 80, 0).
    void enterAt(float x) {
        game->handleEvent(NetEvent{"qz:entered", nlohmann::json{{"characterId", 101},
                                                                {"state", {{"posX", x}, {"posY", 60}}},
                                                                {"scene", {{"mapId", 1001},
                                                                           {"name", "Banco"},
                                                                           {"width", 400},
                                                                           {"height", 120}}}}});
        // The view is worked out here from the position just received, so this must come after the
        // event and before the checks below. Those checks pin the mapping behind the transforms
        // expected later: pixel = (world - view corner) * 2. With x = 180 the corner is 100, so
        // world x 110 lands on pixel 20.
        beginLabels();
        ASSERT_FLOAT_EQ(game->world->viewLeft, x - 80.0f);
        ASSERT_FLOAT_EQ(game->world->viewTop, 0.0f);
        ASSERT_FLOAT_EQ(game->world->viewScale, 2.0f);
    }
    // Alt+H on the map hides or shows the interface.
    void setUiHidden(bool hidden) {
        // The key toggles the state, so it is sent only when the state differs; otherwise a case
        // that wants the current state would flip it.
        if (game->hud->uiHidden != hidden) {
            // onKeyDown receives only the key symbol, so Alt has to come from SDL's global
            // modifier state. It is cleared afterwards so that later keys do not count as Alt
            // combinations.
            SDL_SetModState(KMOD_LALT);
            game->onKeyDown(SDLK_h);
            SDL_SetModState(KMOD_NONE);
        }
        ASSERT_EQ(game->hud->uiHidden, hidden);
    }
    // The start of a world frame as far as labels go: the view onto the map
    // and an empty label pool.
    void beginLabels() { beginWorldView(*game); }
    // Slots outlive the frame that filled them, so i may name one the current frame has not used.
    // An index past the pool's size throws, which fails the test instead of reading out of range.
    Rml::Element* slotElement(std::size_t i) { return game->world->labelSlots.at(i).element; }
};

TEST_F(ActorLabelsTest, HiddenNamesUiAndOutlinePassSkipLabels) {
    struct Case {
        bool hideNames, uiHidden, hovered;
        const char* className;
        bool placed;  // by the normal drawing; a hovered actor's outline pass places nothing
    };
    // hideNames drops the classes name, title and subtitle but keeps guild, while a hidden
    // interface drops the guild label too. An empty class name still gives a label.
    const Case cases[] = {
        {true, false, false, "guild", true},    {true, false, false, "name", false},
        {true, false, false, "title", false},   {true, false, false, "subtitle", false},
        {false, false, false, "name", true},    {false, true, false, "guild", false},
        {false, false, true, "name", true},     {false, false, true, "guild", true},
        {false, false, false, "", true},
    };
    enterAt(180.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.className << " hide=" << c.hideNames << " ui=" << c.uiHidden
                                          << " hovered=" << c.hovered);
        game->prefs["hideNames"] = c.hideNames;
        setUiHidden(c.uiHidden);
        // Resets labelsUsed to zero for each case, which is what lets the last check of the loop
        // compare the total with 0 or 1 directly.
        beginLabels();
        // The actor drawn through the frame's depth list, which draws a
        // hovered one first in the outline pass.
        std::vector<DepthEntry> list{DepthEntry{game->player.y, &game->player, nullptr, nullptr}};
        int outlineDraws = 0, normalDraws = 0;
        std::size_t placedInOutline = 0, placedNormally = 0;
        // The callback runs once per pass: twice for a hovered actor, first with outlinePass set,
        // and once otherwise. Taking the growth of labelsUsed around each draw tells which pass
        // placed the label; the final total alone could not.
        drawDepthList(*game, list, c.hovered ? &game->player : nullptr, nullptr, [&](const DepthEntry&) {
            const std::size_t before = game->world->labelsUsed;
            drawActorLabel(*game, "Ana", c.className, 0, 0, 0xffffffffu, false, 1.0f);
            const std::size_t placed = game->world->labelsUsed - before;
            if (game->world->outlinePass) ++outlineDraws, placedInOutline += placed;
            else ++normalDraws, placedNormally += placed;
        });
        EXPECT_EQ(outlineDraws, c.hovered ? 1 : 0);
        EXPECT_EQ(normalDraws, 1);
        EXPECT_EQ(placedInOutline, 0u);
        EXPECT_EQ(placedNormally, c.placed ? 1u : 0u);
        EXPECT_EQ(game->world->labelsUsed, c.placed ? 1u : 0u);
    }
}

TEST_F(ActorLabelsTest, SlotWritesClassMarkupColourOpacityAndTransform) {
    enterAt(180.0f);
    // The colour holds red in its lowest byte, so 0xff332211 becomes #112233. The top byte does
    // not reach the text colour: the guild label below has 0x00 there and is still written as
    // #c0b0a0. Opacity comes from the last argument instead.
    drawActorLabel(*game, "<span>Ana</span>", "name", 110.0f, 10.5f, 0xff332211u, false, 0.5f);
    drawActorLabel(*game, "Guilda", "guild", 150.0f, -10.0f, 0x00a0b0c0u, true, 1.0f);
    ASSERT_EQ(game->world->labelSlots.size(), 2u);
    Rml::Element* a = slotElement(0);
    Rml::Element* b = slotElement(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetParentNode(), game->labelsDoc);
    EXPECT_EQ(a->GetTagName(), "div");
    // The class passed in is added after a fixed "lb".
    EXPECT_EQ(a->GetClassNames(), "lb name");
    EXPECT_EQ(a->GetInnerRML(), "<span>Ana</span>");
    EXPECT_EQ(game->world->labelSlots[0].color, "#112233");
    EXPECT_EQ(game->world->labelSlots[1].color, "#c0b0a0");
    EXPECT_TRUE(a->IsPropertyUnchanged("color", "#112233"));
    EXPECT_TRUE(a->IsPropertyUnchanged("opacity", "0.500000"));
    // The view corner is (100, 0), so (110, 10.5) becomes ((110 - 100) * 2, 10.5 * 2) = (20, 21),
    // written with one decimal.
    EXPECT_TRUE(a->IsPropertyUnchanged("transform", "translate(20.0px, 21.0px)"));
    EXPECT_EQ(b->GetClassNames(), "lb guild");
    // The bottom flag adds a shift by the element's own height, so its lower edge, not its top,
    // rests on the point. The y of -20 shows that a point above the window is still placed.
    EXPECT_TRUE(b->IsPropertyUnchanged("transform", "translate(100.0px, -20.0px) translateY(-100%)"));
}

// A slot remembers what it last wrote and compares new values with that, not with the element.
// Changing the element behind the slot's back is therefore invisible to it, and a mark that
// survives proves that nothing was written.
TEST_F(ActorLabelsTest, SecondIdenticalFrameRewritesOnlyTransforms) {
    enterAt(180.0f);
    drawActorLabel(*game, "Ana", "name", 110.0f, 10.0f, 0xff0000ffu, false, 1.0f);
    drawActorLabel(*game, "Bia", "title", 120.0f, 10.0f, 0xff00ff00u, false, 0.75f);
    // Anything written again would overwrite these marks.
    for (std::size_t i = 0; i < 2; ++i) {
        Rml::Element* el = slotElement(i);
        el->SetInnerRML("marca");
        el->SetClassNames("marca");
        el->SetProperty("color", "#010203");
        el->SetProperty("opacity", "0.25");
    }
    // Entering again also restarts the label count, so the two draws below reuse slots 0 and 1
    // with their remembered values.
    enterAt(170.0f);  // the view moves 10 units left
    drawActorLabel(*game, "Ana", "name", 110.0f, 10.0f, 0xff0000ffu, false, 1.0f);
    drawActorLabel(*game, "Bia", "title", 120.0f, 10.0f, 0xff00ff00u, false, 0.75f);
    for (std::size_t i = 0; i < 2; ++i) {
        Rml::Element* el = slotElement(i);
        EXPECT_EQ(el->GetInnerRML(), "marca") << i;
        EXPECT_EQ(el->GetClassNames(), "marca") << i;
        EXPECT_TRUE(el->IsPropertyUnchanged("color", "#010203")) << i;
        EXPECT_TRUE(el->IsPropertyUnchanged("opacity", "0.25")) << i;
    }
    // The view corner is now 90, so world x 110 gives (110 - 90) * 2 = 40 and 120 gives 60. The
    // labels did not move on the map, yet their transforms must follow the view.
    EXPECT_TRUE(slotElement(0)->IsPropertyUnchanged("transform", "translate(40.0px, 20.0px)"));
    EXPECT_TRUE(slotElement(1)->IsPropertyUnchanged("transform", "translate(60.0px, 20.0px)"));

    // A changed text is written; the rest of the slot stays.
    beginLabels();
    drawActorLabel(*game, "Carla", "name", 110.0f, 10.0f, 0xff0000ffu, false, 1.0f);
    EXPECT_EQ(slotElement(0)->GetInnerRML(), "Carla");
    // Each value is compared on its own, so new text does not cause the class to be written again.
    EXPECT_EQ(slotElement(0)->GetClassNames(), "marca");
}

TEST_F(ActorLabelsTest, AStillLabelKeepsItsStylesAndAMovedOrRecolouredOneIsWritten) {
    // Before every frame the element's transform and colour are overwritten
    // with marks; a label that writes nothing leaves them.
    struct Case {
        float x, y;
        std::uint32_t colour;
        bool bottom;
        const char* transform;  // null: the mark stays
        const char* color;      // null: the mark stays
    };
    // The rows are successive frames of one slot, so each expectation depends on the rows before
    // it and the order matters. In the third row 10.02 gives pixel 20.04, which is still written
    // as 20.0. The last row returns to the first row's values, which are written again because
    // only the latest ones are remembered.
    const Case cases[] = {
        {110.0f, 10.0f, 0xff0000ffu, false, "translate(20.0px, 20.0px)", "#ff0000"},
        {110.0f, 10.0f, 0xff0000ffu, false, nullptr, nullptr},
        {110.0f, 10.02f, 0xff0000ffu, false, nullptr, nullptr},  // moved less than the written tenth
        {111.0f, 10.0f, 0xff0000ffu, false, "translate(22.0px, 20.0px)", nullptr},
        {111.0f, 10.0f, 0xff0000ffu, true, "translate(22.0px, 20.0px) translateY(-100%)", nullptr},
        {111.0f, 10.0f, 0x8000ff00u, true, nullptr, "#00ff00"},
        {111.0f, 10.0f, 0xff00ff00u, true, nullptr, nullptr},  // only the alpha differs
        {110.0f, 10.0f, 0xff0000ffu, false, "translate(20.0px, 20.0px)", "#ff0000"},
    };
    enterAt(180.0f);
    const std::string mark = "translate(1.0px, 1.0px)";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Before the first draw the pool has no slot 0 to mark.
        if (i > 0) {
            slotElement(0)->SetProperty("transform", mark);
            slotElement(0)->SetProperty("color", "#010203");
        }
        beginLabels();
        drawActorLabel(*game, "Ana", "name", c.x, c.y, c.colour, c.bottom, 1.0f);
        Rml::Element* el = slotElement(0);
        // One check covers both outcomes: the element holds either the newly written value or the
        // mark set before the frame.
        EXPECT_TRUE(el->IsPropertyUnchanged("transform", c.transform ? c.transform : mark.c_str())) << i;
        EXPECT_TRUE(el->IsPropertyUnchanged("color", c.color ? c.color : "#010203")) << i;
    }
}

TEST_F(ActorLabelsTest, PoolGrowsByOneElementPerExtraLabel) {
    // Children the document already has are counted first, so only the growth caused by the pool
    // is compared.
    const int before = game->labelsDoc->GetNumChildren();
    const std::size_t frames[] = {2, 1, 5, 3};
    std::size_t largest = 0;
    for (std::size_t count : frames) {
        beginLabels();
        for (std::size_t i = 0; i < count; ++i)
            drawActorLabel(*game, "L" + std::to_string(i), "name", 0, 0, 0xffffffffu, false, 1.0f);
        // The pool follows the largest frame so far and does not shrink: frames of 2, 1, 5 and 3
        // labels leave it at 2, 2, 5 and 5 slots.
        largest = std::max(largest, count);
        EXPECT_EQ(game->world->labelsUsed, count);
        EXPECT_EQ(game->world->labelSlots.size(), largest);
        EXPECT_EQ(game->labelsDoc->GetNumChildren(), before + static_cast<int>(largest));
    }
    // Only the frame of five labels reached slot 4; the later frame of three left its text in
    // place.
    EXPECT_EQ(slotElement(4)->GetInnerRML(), "L4");
}

TEST_F(ActorLabelsTest, WithoutLabelsDocumentBitmapFontDrawsFoldedTextOrQuest) {
    renderer.setRenderHook(nullptr);  // count only the labels' quads
    // A null document is what selects the bitmap-font path.
    game->labelsDoc = nullptr;
    struct Case {
        const char* markup;
        const char* className;
        int quads;  // visible characters, twice for the shadow
    };
    // Spaces draw no quad: "Ana Bia" has 6 visible characters, doubled to 12. Text with markup is
    // not parsed but replaced whole, so "Mestre" counts as the 5 characters of "Quest", giving 10.
    const Case cases[] = {
        {"Ana Bia", "name", 12},
        {"Joa\xc3\xa3o", "name", 10},  // folded to "Joao"
        {"<span>Mestre</span>", "title", 10},
        {"Eu <3 voce", "subtitle", 10},  // any '<' gives "Quest"
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(renderer.beginFrame());
        drawActorLabel(*game, c.markup, c.className, 100.0f, 80.0f, 0xffffffffu, true, 1.0f);
        renderer.endFrame();
        EXPECT_EQ(renderer.frameQuads, c.quads) << c.markup;
    }
    // The fallback draws straight to the renderer and takes no slots.
    EXPECT_TRUE(game->world->labelSlots.empty());
}

TEST(VipTag, LevelsOneToNineCarryTheirColour) {
    struct Case {
        int level;
        const char* expected;
    };
    // Levels outside 1 to 9 give an empty string, so the result can be put before a name
    // unconditionally. The trailing space is part of the tag and separates it from that name.
    const Case cases[] = {
        {0, ""},
        {10, ""},
        {-1, ""},
        {3, "<span style=\"color: #35d2ff;\">VIP3</span> "},
        {1, "<span style=\"color: #ffffff;\">VIP1</span> "},
        {9, "<span style=\"color: #fff94d;\">VIP9</span> "},
        {8, "<span style=\"color: #1a1d24; font-effect: outline(1dp #e0eeffc8);\">VIP8</span> "},
    };
    for (const Case& c : cases) EXPECT_EQ(vipTagRml(c.level), c.expected) << c.level;
    for (int level = 1; level <= 9; ++level) {
        // Level 8, whose text is nearly black, is the only one with an outline.
        EXPECT_EQ(vipTagRml(level).find("outline") != std::string::npos, level == 8) << level;
        EXPECT_NE(vipTagRml(level).find(">VIP" + std::to_string(level) + "</span> "), std::string::npos);
    }
}

TEST(WorldLabel, IsMundoAndTheNumber) {
    EXPECT_EQ(worldLabel(12), "Mundo 12");
    EXPECT_EQ(worldLabel(-1), "Mundo -1");
    EXPECT_EQ(worldLabel(0), "Mundo 0");
}

// A label stands centred over the point it is given (an actor's head or
// feet), whatever its length: names, titles and bubbles alike.
TEST_F(ActorLabelsTest, LabelsAndBubblesAreCentredOnTheirAnchor) {
    // The label layer alone, as the map screen shows it; the login window
    // the game opens with would cover it.
    if (game->loginDoc) ui.hideDocument(game->loginDoc);
    ui.showDocument(game->labelsDoc);
    struct Span {
        // The starting values describe an empty span: any matching pixel lowers minX and raises
        // maxX. If nothing matches, maxX stays -1, which the test checks before it uses the
        // centre.
        int minX = 1 << 20, maxX = -1;
        double centre() const { return (minX + maxX) / 2.0; }
    };
    auto spanOf = [&](auto match) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        Span s;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Four bytes per pixel, rows stored one after another without padding.
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                if (match(p[0], p[1], p[2])) s.minX = std::min(s.minX, x), s.maxX = std::max(s.maxX, x);
            }
        return s;
    };
    struct Case {
        const char* what;
        std::string markup;
        const char* kind;
        bool bottom;
    };
    // The bottom flag also chooses which pixels are measured further down: the bubble is found by
    // its paper, the other labels by their text colour.
    const Case cases[] = {
        {"short name", "Ana", "name", false},
        {"long title", "Mestre das Montanhas Geladas", "title", false},
        {"bubble", speechBubbleRml("", "Olá, pessoal!", -1), "bubble", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        beginLabels();
        const WorldState& w = *game->world;
        // The view mapping inverted: the world point that falls on pixel (160, 120), the middle of
        // the 320 x 240 window, wherever the view happens to stand.
        const float ax = w.viewLeft + 160.0f / w.viewScale, ay = w.viewTop + 120.0f / w.viewScale;
        drawActorLabel(*game, c.markup, c.kind, ax, ay, 0xffff00ffu, c.bottom, 1.0f);
        // Runs after the last draw, when the number of labels used in this frame is final.
        releaseUnusedLabels(*game);
        ui.update();
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        renderer.endFrame();
        // Magenta text, or the bubble's light paper.
        const Span span = c.bottom ? spanOf([](int r, int g, int b) { return r > 225 && g > 205 && b > 165 && b < 215; })
                                   : spanOf([](int r, int g, int b) { return r > 150 && b > 150 && g < 90; });
        ASSERT_GE(span.maxX, 0) << "nothing drawn";
        // A few stray pixels near the middle would pass the centre check, so a minimum width is
        // required first.
        EXPECT_GT(span.maxX - span.minX, 10);
        EXPECT_NEAR(span.centre(), 160.0, 4.0) << span.minX << ".." << span.maxX;
    }
}

}  // namespace
}  // namespace qz::test
