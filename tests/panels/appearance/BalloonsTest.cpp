// The dialog balloons as the player drives them against the fake service:
// theme ids as the panel compares them, the preview and the card grid it
// draws, the drag that scrolls the grid (and swallows the click that ends
// it), the buy behind the gold question only when it costs gold, the equip,
// and refusals that keep the catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/PanelText.h"
#include "panels/appearance/Balloons.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "util/Json.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::balloons_test {
namespace {

using json = nlohmann::json;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(BalloonThemeId, LowerCasesAndDashesAndNamesTheDefault) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wood_Dark", "wood-dark"}, {"", "wood"}, {"ROSE", "rose"}, {"a_b_C", "a-b-c"}, {"metal", "metal"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(balloonThemeId(in), out) << in;
}

class BalloonsTest : public SignedInPanelTest<Balloons> {
protected:
    BalloonsTest() : SignedInPanelTest("dialog-balloons") {}

    Balloons& open() { return openPanel("getDialogBalloons"); }
    std::string cards() { return inner("cards"); }
    // A click on the panel's button with that action and id, as the player makes it.
    bool click(const std::string& act, const std::string& id) {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* target =
            doc ? doc->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (!target) return false;
        target->DispatchEvent("click", {});
        frame(0);
        return true;
    }
    void drag(float fromY, float toY) {
        panel()->pointer(0, 300, fromY);
        panel()->pointer(1, 300, toY);
        panel()->pointer(2, 300, toY);
        frame(0);
    }
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no question to answer";
        frame(0);
    }
};

TEST_F(BalloonsTest, TheGridShowsEveryBalloonAndTheWornOneAsEquipped) {
    Balloons& p = open();
    EXPECT_EQ(calls("getDialogBalloons").front(), json::array({nullptr}));
    EXPECT_EQ(p.selectedTheme, "wood");
    const std::string c = cards();
    EXPECT_EQ(count(c, "web/bal-frame-"), 7);
    EXPECT_EQ(count(c, "web/bal-frame-owned-equipped.png"), 1);
    EXPECT_EQ(count(c, "web/bal-btn-off.png"), 1);
    EXPECT_EQ(count(c, "data-act=\"go\""), 6) << "the worn balloon has no button";
    EXPECT_EQ(c.find("data-act=\"go\" data-id=\"wood\""), std::string::npos);
    EXPECT_NE(c.find("opacity:0.55;\">Equipado<"), std::string::npos) << c;
    EXPECT_NE(c.find(">Animado | 500 Ouros<"), std::string::npos);
    EXPECT_NE(c.find(">Comprar 500 Ouros<"), std::string::npos);
    EXPECT_NE(c.find(">Estatico | 0 Ouros<"), std::string::npos);
    EXPECT_NE(inner("dyn").find("web/bal-prev-wood.png"), std::string::npos);
    EXPECT_NE(inner("dyn").find("O balão de sempre, de madeira clara."), std::string::npos);
    // No text the player reads below 11 dp.
    EXPECT_EQ(c.find("font-size:9"), std::string::npos);
    EXPECT_EQ(c.find("font-size:10"), std::string::npos);
}

TEST_F(BalloonsTest, ThemesAreComparedAsIdsAndTheWornThemeIsEquippedWithoutItsFlag) {
    Balloons& p = open();
    push("onDialogBalloons",
         {{"activeTheme", "Metal"},
          {"items", {{{"theme", "Wood_Dark"}, {"name", ""}}, {{"name", "Sem tema"}}, {{"theme", "METAL"}}}}});
    EXPECT_EQ(p.selectedTheme, "wood") << "the balloon without a theme is wood, still listed";
    const std::string c = cards();
    EXPECT_NE(c.find("web/bal-card-wood-dark.png"), std::string::npos);
    EXPECT_NE(c.find(">wood-dark<"), std::string::npos) << "a balloon without a name shows its id";
    EXPECT_NE(c.find("web/bal-card-wood.png"), std::string::npos) << "a balloon without a theme is wood";
    EXPECT_EQ(count(c, "web/bal-frame-owned-equipped.png"), 1);
    EXPECT_EQ(c.find("data-act=\"go\" data-id=\"metal\""), std::string::npos);
    ASSERT_TRUE(click("sel", "wood-dark"));
    EXPECT_EQ(p.selectedTheme, "wood-dark");
    EXPECT_NE(cards().find("web/bal-frame-active.png"), std::string::npos);
    // A push that still lists it keeps the selection; the last catalogue of a list counts.
    push("onDialogBalloons", json::array({{{"items", json::array()}},
                                          {{"activeTheme", "metal"}, {"items", {{{"theme", "wood_dark"}}}}}}));
    EXPECT_EQ(p.selectedTheme, "wood-dark");
    // Pushes without a catalogue change nothing.
    for (const json& payload : {json::array(), json("x"), json{{"activeTheme", "rose"}}}) {
        push("onDialogBalloons", payload);
        EXPECT_EQ(p.selectedTheme, "wood-dark") << payload;
        EXPECT_NE(cards().find("wood-dark"), std::string::npos) << payload;
    }
}

TEST_F(BalloonsTest, DraggingScrollsTheGridWithinItsLimitAndSwallowsTheClick) {
    Balloons& p = open();
    struct Case {
        float from, to;
        float scroll;
        bool moved;
    };
    // Seven balloons: three rows, 66.5 dp to scroll.
    const Case cases[] = {
        {150, 100, 0, false},   // above the grid: no drag
        {200, 203, 0, false},   // too short to be a drag
        {300, 240, 60, true},   // the cards follow the pointer up
        {300, 100, 66.5f, true},  // held at the limit
        {200, 400, 0, true},    // and at the top
    };
    for (const Case& c : cases) {
        drag(c.from, c.to);
        EXPECT_NEAR(p.scroll, c.scroll, 0.01) << c.from << " -> " << c.to;
        EXPECT_EQ(p.dragMoved, c.moved) << c.from << " -> " << c.to;
    }
    // The click that ends a drag selects nothing; after a short press it does.
    ASSERT_TRUE(click("sel", "rose"));
    EXPECT_EQ(p.selectedTheme, "wood");
    drag(200, 203);
    ASSERT_TRUE(click("sel", "rose"));
    EXPECT_EQ(p.selectedTheme, "rose");
    // Six balloons or fewer do not scroll.
    push("onDialogBalloons", {{"items", {{{"theme", "a"}}, {{"theme", "b"}}, {{"theme", "c"}}, {{"theme", "d"}}}}});
    drag(300, 200);
    EXPECT_EQ(p.scroll, 0.0f);
}

TEST_F(BalloonsTest, BuyingAsksForGoldOnlyWhenItCostsAndEquippingGoesAtOnce) {
    Balloons& p = open();
    // A free balloon not owned is bought at once.
    ASSERT_TRUE(click("go", "flower"));
    settle("buyDialogBalloon");
    EXPECT_EQ(calls("buyDialogBalloon"), std::vector<json>{json::array({{{"theme", "flower"}}})});
    EXPECT_NE(cards().find(">Equipar<"), std::string::npos);
    EXPECT_EQ(toast(), "Balão comprado.");
    // One that costs gold asks first.
    ASSERT_TRUE(click("go", "rose"));
    EXPECT_EQ(p.selectedTheme, "rose");
    EXPECT_NE(modalMessage(*game).find("500"), std::string::npos) << modalMessage(*game);
    answer(false);
    wait(0.2);
    EXPECT_EQ(calls("buyDialogBalloon").size(), 1u);
    ASSERT_TRUE(click("go", "rose"));
    answer(true);
    settle("buyDialogBalloon");
    EXPECT_EQ(calls("buyDialogBalloon").back(), json::array({{{"theme", "rose"}}}));
    // An owned balloon is worn without a question.
    ASSERT_TRUE(click("go", "rose"));
    settle("equipDialogBalloon");
    EXPECT_EQ(calls("equipDialogBalloon"), std::vector<json>{json::array({{{"theme", "rose"}}})});
    EXPECT_EQ(jsonStr(p.catalog, "activeTheme"), "rose");
    EXPECT_EQ(cards().find("data-act=\"go\" data-id=\"rose\""), std::string::npos);
    EXPECT_NE(cards().find("data-act=\"go\" data-id=\"wood\""), std::string::npos);
}

TEST_F(BalloonsTest, ARefusalShowsItsMessageAndKeepsTheCatalogue) {
    Balloons& p = open();
    const json before = p.catalog;
    struct Case {
        json reply;
        const char* toast;
    };
    const Case cases[] = {
        {{{"ok", true}, {"result", {{"ok", false}, {"message", "Ouro insuficiente."}}}, {"times", 1}},
         "Ouro insuficiente."},
        {{{"ok", false}, {"error", "falhou"}, {"times", 1}}, "O servidor recusou a operacao."},
    };
    for (const Case& c : cases) {
        script("buyDialogBalloon", c.reply);
        game->hud->toastText.clear();
        ASSERT_TRUE(click("go", "flower"));
        settle("buyDialogBalloon");
        EXPECT_EQ(toast(), c.toast) << c.reply;
        EXPECT_EQ(p.catalog, before) << c.reply;
    }
    // Before any catalogue the preview says so and the grid is empty.
    act("close");
    script("getDialogBalloons", {{"ok", false}, {"error", "falhou"}, {"times", 1}});
    push("onDialogBalloons", {{"items", json::array()}});
    open();
    EXPECT_NE(inner("dyn").find("Catalogo de baloes ainda nao carregado."), std::string::npos) << inner("dyn");
    EXPECT_EQ(cards(), "");
}

}  // namespace
}  // namespace qz::test::balloons_test
