// The round buttons of the fight's command menu and of the pet's bar, laid
// out through the real runtime where the command bar places them, at the
// three window sizes players use: every text of a button (its sign and its
// label) stands inside the button's rim, at the midline of each line within
// the circle, and at a size a player reads at that window. With
// QZ_TEST_SHOTS set each bar is also kept as a picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "battle/BattleUi.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"
#include "util/Format.h"

namespace qz::test {
namespace {

struct LabelSize {
    int width, height;
    float floorPx;  // the smallest text a player reads at this size
};

bool inside(Rml::Element* e, Rml::Element* ancestor) {
    for (; e; e = e->GetParentNode())
        if (e == ancestor) return true;
    return false;
}

class CommandLabelsFitTest : public GameTest, public ::testing::WithParamInterface<LabelSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
    void SetUp() override {
        GameTest::SetUp();
        doc = ui.loadDocument("battle.rml");
        ASSERT_NE(doc, nullptr);
        ui.showDocument(doc);
        ui.update();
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

TEST_P(CommandLabelsFitTest, EveryLabelOfTheCommandMenuStandsInsideItsButton) {
    showBar("menu", "petbar");
    EXPECT_EQ(misfits("menu"), std::vector<std::string>{});
}

TEST_P(CommandLabelsFitTest, EveryLabelOfThePetBarStandsInsideItsButton) {
    showBar("petbar", "menu");
    EXPECT_EQ(misfits("petbar"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, CommandLabelsFitTest,
                         ::testing::Values(LabelSize{800, 600, 9.0f}, LabelSize{1280, 720, 11.0f},
                                           LabelSize{1920, 1080, 11.0f}),
                         [](const ::testing::TestParamInfo<LabelSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
