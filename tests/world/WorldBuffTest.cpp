// World-buff right click, package choice and the pet-card helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "inventory/InventoryState.h"
#include "game/GameHelpers.h"
#include "world/scene/WorldBuffs.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "battle/BattleState.h"

namespace qz {
namespace {

using json = nlohmann::json;
using test::GameTest;

// ---- free helpers ----------------------------------------------------------

TEST(PetCardHelpers, LevelTicksTruncateAndClamp) {
    // The fraction is cut off, not rounded, so 3.9 gives three strokes. The result is then held
    // between one and nine: 0.5 and -4 rise to one, 12 falls to nine. NaN also gives one stroke.
    const std::pair<double, std::string> cases[] = {{0.5, "I"},   {3.9, "III"},       {12, "IIIIIIIII"},
                                                    {-4, "I"},    {9.0, "IIIIIIIII"}, {1.0, "I"},
                                                    {std::nan(""), "I"}};
    for (const auto& [level, ticks] : cases) EXPECT_EQ(levelTicks(level), ticks) << level;
}

TEST(PetCardHelpers, InsideCentredWindowAroundTheScreenCentre) {
    struct Case {
        float x, y, width;
        bool inside;
    };
    // The centre of the 800 x 600 screen is (400, 300). A width of 526 reaches 263 to each side,
    // so x 664, at 264, is outside, while 530 reaches 265. The edge itself counts as inside: 505
    // lies exactly 205 below the centre, half of 410.
    const Case cases[] = {
        {400, 300, 1, true},      // centre, tiny window
        {400, 300, 526, true},    // centre, drop window
        {664, 300, 526, false},   // 264 right of the centre: outside 526
        {664, 300, 530, true},    // ... inside 530
        {400, 506, 526, false},   // 206 below: outside the 410 height
        {400, 505, 526, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(insideCentredWindow(c.x, c.y, 800, 600, c.width, 410, nullptr), c.inside)
            << c.x << "," << c.y << " w" << c.width;
}

TEST(PetCardHelpers, MonsterCardKeepsLifeAndElementInOrder) {
    std::vector<StatLine> lines = {{"Ataque", "1"}, {"Elemento", "Fogo"}, {"Defesa", "2"}, {"Vida", "300"}};
    // The helper works like std::remove_if: it moves the kept lines to the front and returns the
    // new end, so the caller must erase the tail. Kept lines stay in input order, hence Elemento
    // before Vida.
    lines.erase(keepMonsterCardStats(lines.begin(), lines.end()), lines.end());
    EXPECT_EQ(lines, (std::vector<StatLine>{{"Elemento", "Fogo"}, {"Vida", "300"}}));
    std::vector<StatLine> none = {{"Ataque", "1"}};
    // With nothing to keep, the returned end equals begin, and erasing from there would empty the
    // list.
    EXPECT_EQ(keepMonsterCardStats(none.begin(), none.end()), none.begin());
}

TEST(PetCardHelpers, NumberReadersOfTheBag) {
    EXPECT_EQ(jsonNumberValue(json(12.5), 0), 12.5);
    EXPECT_EQ(jsonNumberValue(json("42"), -1), 42);
    // Text must be a number from first to last character. A trailing letter, an empty string or
    // "inf" yields the fallback, whereas booleans count as 1 and 0 and null takes the fallback
    // too.
    EXPECT_EQ(jsonNumberValue(json("42abc"), -1), -1);
    EXPECT_EQ(jsonNumberValue(json(""), -1), -1);
    EXPECT_EQ(jsonNumberValue(json("inf"), -1), -1);
    EXPECT_EQ(jsonNumberValue(json(true), -1), 1);
    EXPECT_EQ(jsonNumberValue(json(false), -1), 0);
    EXPECT_EQ(jsonNumberValue(json(), -1), -1);
    EXPECT_EQ(numberText(7.0), "7");
    // A tiny residue disappears from the text, while a real fraction such as 2.5 stays.
    EXPECT_EQ(numberText(7.0000001), "7");
    EXPECT_EQ(numberText(2.5), "2.5");
    EXPECT_EQ(numberText(-3), "-3");
}

// ---- pet card skills -------------------------------------------------------

class PetCardSkillTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // petCardAddSkill appends here. GoogleTest builds a new fixture for each test, so the list
    // starts empty.
    std::vector<SkillLine> lines;
};

TEST_F(PetCardSkillTest, BuiltInSkillFillsWhatTheTableLacks) {
    game->petCardAddSkill(lines, json(6936));
    // A fatal check, because the lines below index the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].id, 6936);
    EXPECT_EQ(lines[0].name, "Pânico");
    EXPECT_EQ(lines[0].description, "Dano magico com 55% de chance de atordoar por 1 turno.");
    EXPECT_EQ(lines[0].iconUrl, iconPath("4140200100411"));
}

TEST_F(PetCardSkillTest, IdSourcesNamesAndFallbacks) {
    SkillInfo def;
    def.name = "  Golpe da Tabela \n";
    def.iconCode = "4140200100001";
    def.description = "Da tabela.";
    // This row shares its id with a built-in skill, so the second case can show which source wins.
    // Its name has surrounding blanks and a newline, which must be trimmed from the card.
    game->battle->skillTable[6936] = def;
    struct Case {
        const char* name;
        json value;
        std::int64_t id;
        std::string skillName, iconUrl, description;
    };
    // An id may come from several members, as a number or as numeric text, and a zero is passed
    // over for the next one. Each text is settled separately: skill 45511 brings its own name and
    // description but still gets a looked-up icon. An id found nowhere, such as 99, gets a
    // generated name and empty texts.
    const Case cases[] = {
        {"zero sid falls to id", {{"sid", 0}, {"id", 99}}, 99, "Magia 99", "", ""},
        {"table beats the built-in rows", {{"skillId", "6936"}}, 6936, "Golpe da Tabela",
         iconPath("4140200100001"), "Da tabela."},
        {"own members first and trimmed",
         {{"skill", 4042}, {"name", " Minha "}, {"iconUrl", "/x.png"}, {"desc", "\tTexto\r\n"}}, 4042, "Minha",
         "/x.png", "Texto"},
        {"numbers and booleans as text", {{"value", 45511}, {"name", 12}, {"info", true}}, 45511, "12",
         iconPath("4140200100174"), "true"},
        {"a numeric string value itself", json("72543"), 72543, "Ventos da Recuperacao", iconPath("4140200000090"),
         "Revive 1 aliado com 30% do HP."},
    };
    for (const Case& c : cases) {
        // Without this the skills of earlier cases would remain and the size check would fail from
        // the second case on.
        lines.clear();
        game->petCardAddSkill(lines, c.value);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].id, c.id) << c.name;
        EXPECT_EQ(lines[0].name, c.skillName) << c.name;
        EXPECT_EQ(lines[0].iconUrl, c.iconUrl) << c.name;
        EXPECT_EQ(lines[0].description, c.description) << c.name;
    }
}

TEST_F(PetCardSkillTest, NothingForBadIdsRepeatsOrAFullCard) {
    // Null, plain text, a negative number, an object without an id, an array and a fraction below
    // one all leave the card untouched.
    for (const json& bad : {json(), json("texto"), json(-5), json::object(), json::array({1, 2}), json(0.4)})
        game->petCardAddSkill(lines, bad);
    EXPECT_TRUE(lines.empty());
    game->petCardAddSkill(lines, json(4042));
    // Repeats are recognised by id alone, so a different name does not make a second entry.
    game->petCardAddSkill(lines, json{{"id", 4042}, {"name", "outra"}});
    EXPECT_EQ(lines.size(), 1u);
    // Skill 4042 already holds one place, so 1001 to 1014 fill the other fourteen of fifteen and
    // the last six calls add nothing.
    for (int id = 1; id <= 20; ++id) game->petCardAddSkill(lines, json(1000 + id));
    EXPECT_EQ(lines.size(), kPetCardSkillLimit);
    EXPECT_EQ(lines.back().id, 1014);  // the sixteenth distinct skill (1015) is not added
}

// ---- world-buff right click ------------------------------------------------

class WorldBuffClickTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->screenState = kScreenMap;
        frame();  // shows the HUD
        ASSERT_TRUE(ui.isDocumentVisible(game->hudDoc));
        // The icon fills its "wb" parent, so the pointer lands on the child while the class and
        // the id sit on the parent. The click code therefore has to look above the hovered
        // element.
        setRmlById(game->hudDoc, "b-player",
                   "<div class=\"wb hit\" data-id=\"77\" style=\"position:absolute; left:0; top:0; width:100%; "
                   "height:100%;\"><div id=\"wb-icon\" style=\"position:absolute; left:0; top:0; width:100%; "
                   "height:100%;\"></div></div>");
        // The new elements need a layout pass before their absolute position can be read.
        ui.update();
        Rml::Element* icon = game->hudDoc->GetElementById("wb-icon");
        ASSERT_NE(icon, nullptr);
        const int x = static_cast<int>(icon->GetAbsoluteLeft() + 2);
        const int y = static_cast<int>(icon->GetAbsoluteTop() + 2);
        ui.context()->ProcessMouseMove(x, y);
        // worldBuffClick gets no coordinates, so the tests rely on this hover. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_EQ(ui.hoverElement(), icon);
    }
};

TEST_F(WorldBuffClickTest, RightPressOnABuffIsConsumedOthersAreNot) {
    struct Case {
        const char* name;
        int button, phase, state;
        bool mobile, consumed;
    };
    // Each later row changes one condition of the first, so a wrong result points to that
    // condition.
    const Case cases[] = {
        {"right press", SDL_BUTTON_RIGHT, 0, 4, false, true},
        {"left press", SDL_BUTTON_LEFT, 0, 4, false, false},
        {"right release", SDL_BUTTON_RIGHT, 2, 4, false, false},
        {"right move", SDL_BUTTON_RIGHT, 1, 4, false, false},
        {"mobile", SDL_BUTTON_RIGHT, 0, 4, true, false},
        {"not in the map", SDL_BUTTON_RIGHT, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        // The button is read from this field, as the call carries only the phase.
        game->start->lastMouseButton = c.button;
        game->mobile = c.mobile;
        game->screenState = static_cast<ScreenState>(c.state);
        EXPECT_EQ(game->worldBuffClick(c.phase), c.consumed) << c.name;
    }
    game->mobile = false;
    // The last case left another screen state behind, which would make the pointer check below
    // fail.
    game->screenState = kScreenMap;
    game->start->lastMouseButton = SDL_BUTTON_RIGHT;
    EXPECT_TRUE(game->handlePointer(0, 1, 1)) << "the pointer chain stops at the buff";
}

TEST_F(WorldBuffClickTest, OutsideABuffOrWithTheHudHiddenNothingIsConsumed) {
    game->start->lastMouseButton = SDL_BUTTON_RIGHT;
    Rml::Element* wb = game->hudDoc->GetElementById("wb-icon")->GetParentNode();
    // The class alone marks a buff: without it the same hovered icon is ignored, and the id has no
    // say in whether the press is consumed.
    wb->SetClass("wb", false);
    EXPECT_FALSE(game->worldBuffClick(0));
    wb->SetClass("wb", true);
    wb->RemoveAttribute("data-id");  // an empty id is passed on and finds no buff
    EXPECT_TRUE(game->worldBuffClick(0));
    // The class is back in place by now, so only the hidden HUD can explain the refusal.
    ui.hideDocument(game->hudDoc);
    EXPECT_FALSE(game->worldBuffClick(0));
}

}  // namespace
}  // namespace qz
