// The battle document itself, drawn through the real renderer at the three
// window sizes players use: taps on the field pass through it to the scene,
// its buttons take them, every id the program drives is there, the command
// menu placed where the command bar puts it lies inside the window, and
// every text of a round button of the menu and of the pet's bar (its sign
// and its label) stands inside the button's rim, at the midline of each
// line within the circle, at a size a player reads at that window. With
// QZ_TEST_SHOTS set the blocks are also kept as pictures.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "battle/BattleUi.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/battle/bui/Pixels.h"
#include "tests/game/GameFixture.h"
#include "util/Format.h"

namespace qz::test {
namespace {

struct DocSize {
    int width, height;
    float floorPx;  // the smallest text a player reads at this size
};

bool inside(Rml::Element* e, Rml::Element* ancestor) {
    for (; e; e = e->GetParentNode())
        if (e == ancestor) return true;
    return false;
}

class BattleDocumentTest : public GameTest, public ::testing::WithParamInterface<DocSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
    void SetUp() override {
        GameTest::SetUp();
        doc = ui.loadDocument("battle.rml");
        ASSERT_NE(doc, nullptr);
        ui.showDocument(doc);
        ui.update();
    }
    // A left press and release at a window point; true when the interface took it.
    bool pressAt(float x, float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        ui.processEvent(e);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = static_cast<int>(x);
        down.button.y = static_cast<int>(y);
        const bool taken = ui.processEvent(down);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        ui.processEvent(up);
        return taken;
    }

    // Shows one bar where the command bar puts it, the other hidden.
    void showBar(const std::string& shown, const std::string& hidden) {
        const float ratio = std::max(ui.dpRatio(), 0.5f);
        const float W = static_cast<float>(GetParam().width) / ratio, H = static_cast<float>(GetParam().height) / ratio;
        setPropertyById(doc, hidden, "display", "none");
        setPropertyById(doc, shown, "display", "block");
        setPropertyById(doc, shown, "left", formatFixed1(W - 30.0f - 104.0f - 6.0f) + "dp");
        setPropertyById(doc, shown, "top", formatFixed1(commandBarTop(H)) + "dp");
        setPropertyById(doc, "p-flee", "display", "block");
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + shown + "-labels-" + std::to_string(GetParam().width) +
                                       "x" + std::to_string(GetParam().height) + ".png");
        ui.update();
        ASSERT_TRUE(renderer.beginFrame());
        renderer.endFrame();
    }

    // What is wrong with the texts of every round button of `bar`; each
    // finding names the text and how it misses.
    std::vector<std::string> misfits(const std::string& bar) {
        std::vector<std::string> out;
        std::vector<Rml::Element*> buttons;
        doc->QuerySelectorAll(buttons, "#" + bar + " .cb");
        EXPECT_FALSE(buttons.empty()) << bar;
        const std::vector<ReadText> texts = readableTexts(doc);
        for (Rml::Element* button : buttons) {
            if (!button->IsVisible(true)) continue;
            const ScreenBox b = screenBox(button);
            const float rim = (button->GetOffsetWidth() - button->GetClientWidth()) * 0.5f;
            const float cx = (b.left + b.right) * 0.5f, cy = (b.top + b.bottom) * 0.5f;
            const float radius = b.width() * 0.5f - rim;
            int seen = 0;
            for (const ReadText& t : texts) {
                if (!inside(t.element, button)) continue;
                ++seen;
                const std::string name = button->GetAttribute("data-act") + " \"" + t.text + "\"";
                if (t.px < GetParam().floorPx - 0.05f) out.push_back(name + " drawn at " + std::to_string(t.px) + " px");
                if (t.box.left < b.left + rim - 0.5f || t.box.right > b.right - rim + 0.5f ||
                    t.box.top < b.top + rim - 0.5f || t.box.bottom > b.bottom - rim + 0.5f)
                    out.push_back(name + " runs outside the button's box");
                const float dy = (t.box.top + t.box.bottom) * 0.5f - cy;
                const float chord = std::sqrt(std::max(radius * radius - dy * dy, 0.0f));
                if (t.box.left < cx - chord - 0.5f || t.box.right > cx + chord + 0.5f)
                    out.push_back(name + " runs over the round rim (" + std::to_string(t.box.width()) +
                                  " px wide where the circle is " + std::to_string(2.0f * chord) + ")");
            }
            if (seen < 2) out.push_back(button->GetAttribute("data-act") + " shows no sign and label");
        }
        return out;
    }

    Rml::ElementDocument* doc = nullptr;
};

TEST_P(BattleDocumentTest, IdsTheProgramDrivesArePresent) {
    for (const char* id : {"menu", "petbar", "p-flee", "timer", "timer-n", "prompt", "ptext", "icons", "names", "floats",
                           "bubbles", "swap", "swap-grid", "pmagic", "pmagic-in", "menu-auto", "menu-auto-t", "autoovl",
                           "autoovl-n", "autoovl-x", "spect", "watchbar", "topbuffs", "bufftip", "topalert", "spd", "spd-n",
                           "spd-v", "spd-r", "ko", "ko-t", "ko-s", "introband", "introband-t", "banner", "banner-t",
                           "skillname", "skillname-t", "bl-0", "bl-1", "bl-2", "bl-3", "bl-4", "bl-5", "bl-6"})
        EXPECT_NE(doc->GetElementById(id), nullptr) << id;
    for (const char* act : {"b-attack", "b-skill", "b-tools", "b-defend", "b-catch", "b-pet", "b-pos", "b-auto", "b-info",
                            "b-flee", "p-attack", "p-magic", "p-defend", "p-pos", "p-flee", "t-cancel", "swap-close",
                            "pmagic-close", "auto-cancel", "spect-leave", "spd-open"})
        EXPECT_NE(doc->QuerySelector(std::string("[data-act=\"") + act + "\"]"), nullptr) << act;
}

TEST_P(BattleDocumentTest, FieldTapsPassThroughAndTheMenuTakesItsOwn) {
    const DocSize s = GetParam();
    const float ratio = std::max(ui.dpRatio(), 0.5f);
    const float W = static_cast<float>(s.width) / ratio, H = static_cast<float>(s.height) / ratio;
    setPropertyById(doc, "menu", "display", "block");
    setPropertyById(doc, "menu", "left", formatFixed1(W - 30.0f - 104.0f - 6.0f) + "dp");
    setPropertyById(doc, "menu", "top", formatFixed1(commandBarTop(H)) + "dp");
    setPropertyById(doc, "timer", "display", "block");
    setPropertyById(doc, "timer", "left", formatFixed1(W - 34.0f - 96.0f - 6.0f) + "dp");
    setPropertyById(doc, "timer", "top", formatFixed1(commandBarTop(H) - 30.0f) + "dp");
    setTextById(doc, "timer-n", "30");
    setPropertyById(doc, "banner", "display", "block");
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
        renderer.requestScreenshot(std::string(dir) + "/battle-" + std::to_string(s.width) + "x" +
                                   std::to_string(s.height) + ".png");
    ui.update();
    ASSERT_TRUE(renderer.beginFrame());
    renderer.endFrame();

    Rml::Element* menu = doc->GetElementById("menu");
    const float left = menu->GetAbsoluteLeft(), top = menu->GetAbsoluteTop();
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(left + menu->GetOffsetWidth(), static_cast<float>(s.width));
    EXPECT_GE(top, 0.0f);
    EXPECT_LE(top + menu->GetOffsetHeight(), static_cast<float>(s.height));

    // The attack button: its gold rim is drawn, and a press on it is taken.
    Rml::Element* attack = doc->QuerySelector("[data-act=\"b-attack\"]");
    ASSERT_NE(attack, nullptr);
    const float cx = attack->GetAbsoluteLeft() + attack->GetOffsetWidth() / 2.0f;
    const float rimY = attack->GetAbsoluteTop() + 1.0f * ratio;
    const auto rim = framePixel(renderer, static_cast<int>(cx), static_cast<int>(rimY));
    EXPECT_GT(rim[0], 150) << rim[0] << "," << rim[1] << "," << rim[2];
    EXPECT_GT(rim[0], rim[2] + 50);
    EXPECT_TRUE(pressAt(cx, attack->GetAbsoluteTop() + attack->GetOffsetHeight() / 2.0f));
    // The middle of the field (left of the menu, under the banner) is the scene's.
    EXPECT_FALSE(pressAt(static_cast<float>(s.width) * 0.3f, static_cast<float>(s.height) * 0.7f));
}

TEST_P(BattleDocumentTest, EveryLabelOfTheCommandMenuStandsInsideItsButton) {
    showBar("menu", "petbar");
    EXPECT_EQ(misfits("menu"), std::vector<std::string>{});
}

TEST_P(BattleDocumentTest, EveryLabelOfThePetBarStandsInsideItsButton) {
    showBar("petbar", "menu");
    EXPECT_EQ(misfits("petbar"), std::vector<std::string>{});
}

// While the pet chooses, the countdown stands 30 dp above its bar: the bar's
// caption (with the alone mark its own character down adds) must not be
// printed over "Turno" and the seconds, nor over a button of the bar.
TEST_P(BattleDocumentTest, NoTextOfThePetPhaseLiesOverAnother) {
    const float ratio = std::max(ui.dpRatio(), 0.5f);
    const float W = static_cast<float>(GetParam().width) / ratio, H = static_cast<float>(GetParam().height) / ratio;
    setPropertyById(doc, "timer", "display", "block");
    setPropertyById(doc, "timer", "left", formatFixed1(W - 34.0f - 96.0f - 6.0f) + "dp");
    setPropertyById(doc, "timer", "top", formatFixed1(commandBarTop(H) - 30.0f) + "dp");
    setTextById(doc, "timer-n", "30");
    doc->GetElementById("petbar")->SetClass("flee", true);
    showBar("petbar", "menu");

    std::vector<std::string> clashes;
    const std::vector<ReadText> texts = readableTexts(doc);
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (overlaps(texts[i].box, texts[j].box))
                clashes.push_back("\"" + texts[i].text + "\" (" + texts[i].where + ") over \"" + texts[j].text +
                                  "\" (" + texts[j].where + ")");
    EXPECT_EQ(clashes, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, BattleDocumentTest,
                         ::testing::Values(DocSize{800, 600, 9.0f}, DocSize{1280, 720, 11.0f},
                                           DocSize{1920, 1080, 11.0f}),
                         [](const ::testing::TestParamInfo<DocSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
