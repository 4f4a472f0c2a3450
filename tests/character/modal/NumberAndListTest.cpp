// The number dialog's limits and buttons, and the list choice's selection,
// double tap and confirmation, answered by clicks on the dialog.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "tests/character/modal/ModalFixture.h"

namespace qz::test {
namespace {

// Opens the number dialog and the list dialog on a real game, answers them through clickModal and
// checks the field text, the markup and whether the dialog is still open. The callback from
// collect() appends each reported value to numbers, so comparing with a one-element vector also
// proves that the report came exactly once. Because numbers lives for the whole test, it has to be
// cleared before a new round whose reports are counted.
class NumberListTest : public ModalTest {
protected:
    std::string field() { return getValueById(game->characterState->modalDoc, "m-in"); }
    // Sets the value directly, so text that is no number or lies outside the limits can reach the
    // buttons.
    void type(const std::string& text) { setValueById(game->characterState->modalDoc, "m-in", text); }
    std::vector<int> numbers;
    std::function<void(int)> collect() {
        return [this](int n) { numbers.push_back(n); };
    }
};

TEST_F(NumberListTest, NumberStartsWithinItsLimits) {
    struct Case {
        int initial, maximum;
        std::string start;
    };
    // The start value is held between 1 and the maximum, and a maximum of 0 counts as 1: 5 of 0
    // starts at 1, -3 of 20 at 1, 50 of 20 at 20.
    for (const Case& c : {Case{5, 0, "1"}, Case{5, 1, "1"}, Case{0, 20, "1"}, Case{-3, 20, "1"}, Case{50, 20, "20"},
                          Case{7, 20, "7"}}) {
        // The dialog of the previous case is still open here, so each round also checks that a new
        // call replaces the old field value.
        game->flashNumber("Quantos?", c.initial, c.maximum, collect());
        ASSERT_TRUE(game->isModalOpen());
        EXPECT_EQ(field(), c.start) << c.initial << "/" << c.maximum;
        EXPECT_EQ(element("head")->GetInnerRML(), "Por favor, digite");
        EXPECT_TRUE(boxHas("ip"));
    }
    // These read the dialog left open by the last case. The minus label is the typographic sign,
    // so a plain hyphen would not match.
    EXPECT_NE(element("body")->GetInnerRML().find(">máximo<"), std::string::npos);
    EXPECT_NE(element("body")->GetInnerRML().find(">−<"), std::string::npos);
}

TEST_F(NumberListTest, NumberButtonsAndConfirmation) {
    struct Case {
        std::string typed;
        const char* act;
        std::string field;                // the field afterwards
        // Empty means that the dialog must stay open without a report. When a value is set the
        // dialog has closed and field is not compared, which is why those rows leave it blank.
        std::optional<int> reported;      // what the caller receives
    };
    // Limits are applied when a button acts. An empty field steps up to 1, and twenty nines, too
    // large for a 64-bit integer, still count as above the maximum and report 99.
    const Case cases[] = {
        {"500", "go", "", 99},       // above the maximum: the maximum
        {"0", "go", "0", {}},        // nothing, the dialog stays
        {"abc", "go", "abc", {}},
        {"99", "n+1", "99", {}},     // held at the maximum
        {"1", "n-1", "1", {}},       // held at 1
        {"40", "n-1", "39", {}},
        {"", "n+1", "1", {}},
        {"3", "n-max", "99", {}},
        {"12", "go", "", 12},
        {"99999999999999999999", "go", "", 99},
    };
    for (const Case& c : cases) {
        numbers.clear();
        game->flashNumber("Quantos?", 1, 99, collect());
        type(c.typed);
        ASSERT_TRUE(clickModal(*game, c.act)) << c.act;
        if (c.reported) {
            EXPECT_FALSE(game->isModalOpen()) << c.typed;
            EXPECT_EQ(numbers, std::vector<int>{*c.reported}) << c.typed;
        } else {
            EXPECT_TRUE(game->isModalOpen()) << c.typed << " " << c.act;
            EXPECT_TRUE(numbers.empty()) << c.typed << " " << c.act;
            EXPECT_EQ(field(), c.field) << c.typed << " " << c.act;
        }
    }
    // The close box (which sends "cancel" here) and the veil close without a report.
    numbers.clear();
    game->flashNumber("Quantos?", 4, 9, collect());
    EXPECT_FALSE(modalElement(*game, "close")) << "the prompt's close box sends cancel";
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(game->isModalOpen());
    // Cancel has closed the first dialog, so the veil needs a new one; the single check at the end
    // covers both.
    game->flashNumber("Quantos?", 4, 9, collect());
    ASSERT_TRUE(clickModal(*game, "outside"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(numbers.empty());
}

TEST_F(NumberListTest, ListSelectsDoubleTapsAndConfirms) {
    // The second text is an optional note: an empty one writes no small element, as the first
    // button shows. The data-id is the zero-based position, and that is the number reported.
    const std::vector<std::pair<std::string, std::string>> options = {
        {"Um", ""}, {"D<2>", "nota & mais"}, {"Três", "c"}};
    game->listModal("Escolha", "Qual <um>?", options, "Pegar", collect());
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_EQ(element("head")->GetInnerRML(), "Escolha");
    EXPECT_EQ(inlineStyle("box", "width"), "214dp");
    EXPECT_EQ(element("body")->GetInnerRML(),
              "<div class=\"list\"><button class=\"opt\" data-act=\"opt\" data-id=\"0\"><span class=\"l\">Um</span>"
              "</button><button class=\"opt\" data-act=\"opt\" data-id=\"1\"><span class=\"l\">D&lt;2&gt;</span>"
              "<small class=\"b\">nota &amp; mais</small></button><button class=\"opt\" data-act=\"opt\" "
              "data-id=\"2\"><span class=\"l\">Três</span><small class=\"b\">c</small></button></div>");
    EXPECT_TRUE(modalElement(*game, "go")->IsClassSet("off"));

    ASSERT_TRUE(clickModal(*game, "go"));  // nothing selected: nothing happens
    EXPECT_TRUE(game->isModalOpen());
    ASSERT_TRUE(clickModal(*game, "opt", "1"));  // first tap selects
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(modalElement(*game, "opt", "1")->IsClassSet("selected"));
    EXPECT_FALSE(modalElement(*game, "go")->IsClassSet("off"));
    // The interval runs from the latest tap, not the first: the third tap comes 0.8 s after the
    // first but 0.3 s after the second, and it chooses.
    game->update(0.5);  // a late second tap only selects again
    ASSERT_TRUE(clickModal(*game, "opt", "1"));
    EXPECT_TRUE(numbers.empty());
    game->update(0.3);  // a quick one chooses
    ASSERT_TRUE(clickModal(*game, "opt", "1"));
    EXPECT_EQ(numbers, std::vector<int>{1});
    EXPECT_FALSE(game->isModalOpen());

    // Another option moves the selection; "go" reports it; close and the veil are ignored.
    numbers.clear();
    game->listModal("Escolha", "", options, "Pegar", collect());
    ASSERT_TRUE(clickModal(*game, "opt", "0"));
    ASSERT_TRUE(clickModal(*game, "opt", "2"));
    EXPECT_FALSE(modalElement(*game, "opt", "0")->IsClassSet("selected"));
    // Both clicks come after a selection, and the later report of 2 shows that they left the
    // selection as it was.
    ASSERT_TRUE(clickModal(*game, "close"));
    ASSERT_TRUE(clickModal(*game, "outside"));
    EXPECT_TRUE(game->isModalOpen());
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(numbers, std::vector<int>{2});

    // Cancel closes without a report.
    numbers.clear();
    game->listModal("Escolha", "", options, "Pegar", collect());
    // A selection is made first, so the check shows that cancel drops it instead of reporting 0.
    ASSERT_TRUE(clickModal(*game, "opt", "0"));
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(numbers.empty());
}

}  // namespace
}  // namespace qz::test
