// The temporary bag panel: the countdown, the grid and its scrolling, on the
// real "tempbag.rml".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "inventory/TempBag.h"
#include "rml/Rml.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(TempBagTimer, TextsOfTheCountdown) {
    struct Row {
        std::size_t count;
        double expiresIn, remaining;
        const char* text;
    };
    // The fields are days, hours and minutes, not hours, minutes and seconds: 90000 s is 1 day and
    // 1 hour, 01:01:00, and 3000 s is 50 minutes. 90 s shows as 02 because a started minute is not
    // cut off. An expiresIn of zero or less means unknown and gives dashes, while a known time
    // that has run out stays at zeros. More than one item changes the wording.
    const std::vector<Row> rows = {
        {0, 90, 90, "Nenhum item em espera"},
        {1, 0, 0, "Expira em --:--:--"},
        {3, -5, -5, "Expira em --:--:--"},
        {1, 90, 90, "Expira em 00:00:02"},
        {1, 90, 60, "Expira em 00:00:01"},
        {1, 90, 0, "Expira em 00:00:00"},
        {1, 90, -30, "Expira em 00:00:00"},
        {2, 3000, 3000, "Próximo item expira em 00:00:50"},
        {1, 90000, 90000, "Expira em 01:01:00"},
    };
    for (const Row& r : rows) EXPECT_EQ(tempBagTimerText(r.count, r.expiresIn, r.remaining), r.text) << r.text;
    // For a huge value only the start of the text is pinned; rfind with position 0 returns 0
    // exactly when the text begins with it.
    EXPECT_EQ(tempBagTimerText(1, 1e300, 1e300).rfind("Expira em ", 0), 0u);
}

// Seven cells fit a row and rows are 52 dp apart, the last one 50 dp high: 15 items make 3 rows, 2
// * 52 + 50 = 154, and 40 make 6, 5 * 52 + 50 = 310. An empty bag keeps the height of one row.
TEST(TempBagGrid, ContentHeight) {
    EXPECT_FLOAT_EQ(TempBag::contentHeight(0), 50.0f);
    EXPECT_FLOAT_EQ(TempBag::contentHeight(1), 50.0f);
    EXPECT_FLOAT_EQ(TempBag::contentHeight(15), 154.0f);
    EXPECT_FLOAT_EQ(TempBag::contentHeight(40), 310.0f);
}

class TempBagPanelTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }

    // One frame, then the panels' per-frame view.
    void step(double dt = 1.0 / 30.0) {
        frame(dt);
        game->syncSysPanels();
    }
    void SetUp() override {
        GameTest::SetUp();
        // The panels draw outside the map screen too (no sign-in here).
        setEnv("QZ_PANEL_OFFLINE", "1");
        makeGame();
    }

    // Sends the list before opening the panel, then runs a step so the document is filled when the
    // caller reads it. The game keeps ownership of the returned panel.
    TempBag* openWith(const json& inventory) {
        game->handleEvent({"qz:inventory", {{"inventory", inventory}}});
        EXPECT_TRUE(game->openSysPanel("tempbag"));
        TempBag* panel = dynamic_cast<TempBag*>(game->sysPanels.at("tempbag").get());
        step();
        return panel;
    }

    // A missing element gives a marker text, so the comparison fails with a readable message
    // instead of a null access.
    std::string inner(TempBag* panel, const std::string& id) {
        Rml::Element* e = panel->document ? panel->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool warn(TempBag* panel) {
        Rml::Element* e = panel->document ? panel->document->GetElementById("timer") : nullptr;
        return e && e->IsClassSet("warn");
    }
};

TEST_F(TempBagPanelTest, CountdownRunsOnTheGameClock) {
    TempBag* panel = openWith({{"tempBag", {{{"name", "Baú"}, {"tempExpiresIn", 90}}}}});
    EXPECT_EQ(inner(panel, "timer"), "Expira em 00:00:02");
    EXPECT_TRUE(warn(panel));
    // 30 s of game time leave about a minute of the 90 s; no real time has to pass.
    step(30.0);
    EXPECT_EQ(inner(panel, "timer"), "Expira em 00:00:01");
    step(60.0);
    EXPECT_EQ(inner(panel, "timer"), "Expira em 00:00:00");
    // The same list in a new document keeps the old base.
    game->handleEvent({"qz:inventory", {{"inventory", {{"tempBag", {{{"name", "Baú"}, {"tempExpiresIn", 90}}}}}}}});
    // Were the count started anew by the repeated list, the text would go back to 00:00:02.
    step();
    EXPECT_EQ(inner(panel, "timer"), "Expira em 00:00:00");
    EXPECT_EQ(inner(panel, "foot"), "1 item em espera · cada item some 1 dia depois de entrar");
}

TEST_F(TempBagPanelTest, TheNearestExpiryAndTheFallbacks) {
    struct Row {
        const char* what;
        json inventory;
        const char* timer;
        bool warn;
    };
    // The warning shows at 3000 s and not at 7200 s. A zero on the item counts as no expiry, so
    // the top-level value is used, and when that is zero too only dashes remain. A tempBag that is
    // not a list reads as empty.
    const std::vector<Row> rows = {
        {"smallest of two", {{"tempBag", {{{"tempExpiresIn", 7200}}, {{"tempExpiresIn", 3000}}}}},
         "Próximo item expira em 00:00:50", true},
        {"text seconds", {{"tempBag", {{{"tempExpiresIn", "90000"}}}}}, "Expira em 01:01:00", false},
        {"top-level fallback", {{"tempBag", {{{"tempExpiresIn", 0}}}}, {"tempBagExpiresIn", 7200}},
         "Expira em 00:02:00", false},
        {"no expiry anywhere", {{"tempBag", {{{"tempExpiresIn", 0}}, json::object()}}, {"tempBagExpiresIn", 0}},
         "Expira em --:--:--", false},
        {"no list", {{"tempBag", "x"}}, "Nenhum item em espera", false},
    };
    // The rows share one game, so each also checks that the expiry of the row before it is
    // replaced.
    for (const Row& r : rows) {
        TempBag* panel = openWith(r.inventory);
        EXPECT_EQ(inner(panel, "timer"), r.timer) << r.what;
        EXPECT_EQ(warn(panel), r.warn) << r.what;
    }
}

TEST_F(TempBagPanelTest, CellsShowIconInitialQualityAndCount) {
    // "É" takes two bytes in UTF-8, so the initial must be cut by character and not by byte. The
    // third item gives its colour as text.
    TempBag* panel = openWith({{"tempBag",
                                {{{"name", "Élfico"}, {"color", 7}, {"stackNum", 1}},
                                 {{"iconPath", "img/tile.png"}, {"color", 2}, {"count", 6}},
                                 {{"itemName", "Pena"}, {"color", "5"}}}}});
    const std::string grid = inner(panel, "grid");
    EXPECT_NE(grid.find("<div class=\"ini\">É</div>"), std::string::npos) << grid;
    EXPECT_NE(grid.find("img/tile.png"), std::string::npos);
    EXPECT_NE(grid.find("border-color:#1f6bff;"), std::string::npos);
    EXPECT_NE(grid.find("border-color:#ff2020;"), std::string::npos);
    EXPECT_NE(grid.find(">6<"), std::string::npos);
    // A stack of one shows no number, although the first item states it.
    EXPECT_EQ(grid.find(">1<"), std::string::npos);
    // The third cell starts at 2 * 52 = 104 dp, still in the first row.
    EXPECT_NE(grid.find("left:104.00dp; top:0.00dp;"), std::string::npos);
    EXPECT_NE(inner(panel, "foot").find("3 itens em espera"), std::string::npos);

    TempBag* empty = openWith({{"tempBag", json::array()}});
    EXPECT_NE(inner(empty, "grid").find("Nenhum item em espera."), std::string::npos);
}

TEST_F(TempBagPanelTest, DraggingScrollsOnlyInsideTheGridPastFourDp) {
    json many = json::array();
    for (int i = 0; i < 40; ++i) many.push_back({{"name", "I" + std::to_string(i)}});
    TempBag* panel = openWith({{"tempBag", many}});
    struct Row {
        const char* what;
        float x, y, dy;
        float scroll;
    };
    // The rows run in order on one panel and the scroll carries over: 5 is left by the fourth row,
    // the fifth hits the end at 104, the sixth comes back to 0. A press at y 99 or x 384 is
    // already outside the grid. Past the threshold the whole distance counts, so 5 dp scroll by 5,
    // not by 1.
    const std::vector<Row> rows = {
        {"above the grid", 100, 99, -50, 0},  {"right of the grid", 384, 150, -50, 0},
        {"three dp", 100, 150, -3, 0},        {"five dp", 100, 150, -5, 5},
        {"past the end", 100, 300, -300, 104}, {"back above the top", 100, 150, 300, 0},
    };
    for (const Row& r : rows) {
        // The first argument is the phase: 0 presses, 1 moves, 2 releases.
        panel->pointer(0, r.x, r.y);
        panel->pointer(1, r.x, r.y + r.dy);
        panel->pointer(2, r.x, r.y + r.dy);
        EXPECT_FLOAT_EQ(panel->scroll, r.scroll) << r.what;
    }
    // No move is sent between press and release, so the release itself must apply the 100 dp. That
    // is still under the limit of 104, and the next step writes it into the grid as a negative
    // top.
    panel->pointer(0, 100, 200);
    panel->pointer(2, 100, 100);
    step();
    EXPECT_NE(inner(panel, "grid").find("top:-100.00dp;"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
