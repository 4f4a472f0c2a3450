// The systems window: which systems it lists (enabled list, level, search,
// categories), its actions (pins, opening, closing), the drag scrolling of
// the tile grid and the fetch of the enabled list from the service.
#include "panels/SystemsWindow.h"
#include "HubFixture.h"
#include "panels/SystemsState.h"
#include "panels/pets/PetsState.h"
#include "panels/vip/VipState.h"
#include "social/SocialState.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "../game/GameFixture.h"
#include "../support/FakeService.h"
#include "../support/ScreenText.h"
#include "../support/ShellMouse.h"
#include "app/ui/EventScaling.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "harness/Harness.h"
#include "panels/SystemsCatalogue.h"
#include "hud/HudState.h"

namespace {

using Keys = std::vector<std::string>;

// Common ground for the window tests. State is driven in two steps: an action or a direct write to
// systemsState changes the data, then syncSystemsMenu() turns it into elements, which the helpers
// below read back from the document. A test that skips the second step sees the old tiles.
class SystemsWindowTest : public qz::test::HubFixture {
protected:
    // The base set-up has to come first, because the lines after it already use game_ and the
    // fixture's own ui folder.
    void SetUp() override {
        HubFixture::SetUp();
        // This call takes no game, so what it resets lives outside game_ and would otherwise carry
        // over from one test to the next.
        qz::resetSystemsScriptState();
        // The window is tested with the real markup, copied into the fixture's folder.
        // MissingDocumentOpensNothing removes this copy again.
        write("systems.rml", qz::test::readFile(qz::test::sourceDir() + "/ui/systems.rml"));
        game_->screenState = qz::kScreenMap;
        // Level 80 is past the level 70 that "fairy" asks for, so the full list counts 61 entries.
        // At level 69 it counts 60.
        game_->playerLevel = 80;
    }

    // Opens the window and runs one sync so that the tiles exist on return. The result is null
    // when the document could not be loaded, which is why callers assert on it before going on.
    Rml::ElementDocument* openWindow() {
        game_->openSystems();
        syncSystemsMenu(*game_);
        return game_->systemsState->systemsDoc;
    }

    // How the document layer writes back a "%.2fdp" style value.
    static std::string dpText(float v) {
        // Sends the number through a throwaway element, so the expected text is formatted by the
        // same code as the value it is compared with. A hand-written "78.00dp" could differ from
        // what the library writes back, for example in its trailing zeros.
        Rml::ElementPtr probe = std::make_unique<Rml::Element>("div");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2fdp", static_cast<double>(v));
        probe->SetProperty("left", buf);
        return probe->GetLocalProperty("left");
    }

    // Rebuilds the view now.
    void rebuild() {
        // Without the flag the sync leaves the grid as it is, so a test that writes to the state
        // directly must come through here to see the effect.
        game_->systemsState->systemsDirty = true;
        syncSystemsMenu(*game_);
    }

    // A missing document or container gives an empty list. The pointers belong to the document,
    // and a rebuild writes the markup anew, so query again after each rebuild instead of keeping
    // them.
    std::vector<Rml::Element*> elements(const std::string& containerId, const std::string& selector) {
        std::vector<Rml::Element*> out;
        if (!game_->systemsState->systemsDoc) return out;
        Rml::Element* c = game_->systemsState->systemsDoc->GetElementById(containerId);
        if (c) c->QuerySelectorAll(out, selector);
        return out;
    }

    // Gives the keys in document order, but only for tiles that have markup. Rows outside the
    // visible band have none, so the full list of 61 yields 16 keys at the top. Use
    // categoryCounts() when the whole length matters.
    Keys tileKeys() {
        Keys keys;
        for (Rml::Element* e : elements("grid", ".tl")) keys.push_back(e->GetAttribute("data-id", std::string()));
        return keys;
    }

    // Category id -> count shown on its button.
    std::map<std::string, std::string> categoryCounts() {
        std::map<std::string, std::string> out;
        // A button without a count element is recorded as "?", so it fails a comparison with a
        // number instead of dropping out of the map.
        for (Rml::Element* b : elements("cats", ".cat")) {
            std::vector<Rml::Element*> c;
            b->QuerySelectorAll(c, ".c");
            out[b->GetAttribute("data-id", std::string())] = c.empty() ? "?" : c[0]->GetInnerRML();
        }
        return out;
    }

    // Returns a list rather than one id so that two lit buttons, or none during a search, show up
    // in the comparison.
    Keys categoriesOn() {
        Keys on;
        for (Rml::Element* b : elements("cats", ".cat"))
            if (b->IsClassSet("on")) on.push_back(b->GetAttribute("data-id", std::string()));
        return on;
    }

    // Window pixels of a point given in window dp (no drag offset).
    std::pair<float, float> pixelsOf(float wx, float wy) {
        // The window is 405.5 by 297.5 dp and sits centred on the screen. With 1280 pixels at
        // ratio 2 the screen is 640 dp wide, the left margin is (640 - 405.5) / 2 = 117.25 dp, and
        // wx = 150 lands at 267.25 dp, or 534.5 pixels.
        const float r = ui_->dpRatio();
        const float w = static_cast<float>(renderer_->pixelWidth());
        const float h = static_cast<float>(renderer_->pixelHeight());
        return {(wx + (w / r - 405.5f) * 0.5f) * r, (wy + (h / r - 297.5f) * 0.5f) * r};
    }

    // Phase 0 is the press, 1 a move and 2 the release. The call goes straight to the drag
    // handler, past the interface and the pointer chain, so it makes no click; tests that need one
    // call openFeatureByKey() themselves.
    void pointer(int phase, float wx, float wy) {
        auto [x, y] = pixelsOf(wx, wy);
        systemsListDrag(*game_, phase, x, y);
    }
};

// No reply and an empty reply are different states: the first lists the whole catalogue, the
// second only the entries that do not depend on the service.
TEST_F(SystemsWindowTest, BeforeAnyReplyEveryEntryIsListedAndAnEmptyListLeavesTheFourAlwaysShown) {
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_TRUE(ui_->isDocumentVisible(game_->systemsState->systemsDoc));
    EXPECT_EQ(categoryCounts()["all"], "61");

    game_->applyEnabledKeys("qz:syspanel", nlohmann::json::parse(R"({"ok": true, "enabledKeys": []})"));
    // Applying a list only marks the view as stale. The tiles change at the sync that follows.
    EXPECT_TRUE(game_->systemsState->systemsDirty);
    syncSystemsMenu(*game_);
    EXPECT_EQ(tileKeys(), (Keys{"mail", "time-cards", "world-boss", "achievements"}));
    const auto counts = categoryCounts();
    // Categories without entries get no button, while "favs" keeps its button at a count of 0.
    EXPECT_EQ(counts.size(), 4u);  // all, favs, main, events
    EXPECT_EQ(counts.at("all"), "4");
    EXPECT_EQ(counts.at("favs"), "0");
    EXPECT_EQ(counts.at("main"), "2");
    EXPECT_EQ(counts.at("events"), "2");
}

// A payload counts only if the name matches exactly, the body is an object, "ok" is not false and
// "enabledKeys" is an array. A missing "ok" is accepted, as the first call here shows.
TEST_F(SystemsWindowTest, EnabledListPayloadsThatChangeNothing) {
    ASSERT_NE(openWindow(), nullptr);
    game_->applyEnabledKeys("qz:syspanel", nlohmann::json::parse(R"({"enabledKeys": ["pray"]})"));
    // The list kept here is ["pray"], not the empty start value, so a rejected payload that
    // cleared it would be noticed.
    const nlohmann::json before = game_->systemsState->enabledSystems;
    struct Case {
        const char* name;
        const char* payload;
    } cases[] = {
        {"qz:syspanelx", R"({"enabledKeys": []})"},
        {"onSysPanel", R"({"enabledKeys": []})"},
        {"qz:syspanel", R"({"ok": false, "enabledKeys": []})"},
        {"qz:syspanel", R"({"ok": true})"},
        {"qz:syspanel", R"({"enabledKeys": "mail"})"},
        {"qz:syspanel", R"([{"enabledKeys": []}])"},
        {"qz:syspanel", R"(null)"},
    };
    for (const Case& c : cases) {
        // The accepted list above left the flag set. It is lowered before each case so that a
        // raised flag can only come from the payload under test.
        game_->systemsState->systemsDirty = false;
        game_->applyEnabledKeys(c.name, nlohmann::json::parse(c.payload));
        EXPECT_EQ(game_->systemsState->enabledSystems, before) << c.name << " " << c.payload;
        EXPECT_FALSE(game_->systemsState->systemsDirty) << c.payload;
    }
    // "ok" of another type does not veto the list.
    game_->applyEnabledKeys("qz:syspanel", nlohmann::json::parse(R"({"ok": 0, "enabledKeys": ["x"]})"));
    EXPECT_EQ(game_->systemsState->enabledSystems, nlohmann::json::parse(R"(["x"])"));
}

// The level rule is applied on top of the enabled list, and again when no list has arrived.
TEST_F(SystemsWindowTest, FairyNeedsLevelSeventyEvenWhenEnabled) {
    // The number and the null are not keys and are passed over: at level 70 the tiles are the four
    // permanent ones plus "fairy", which makes 5.
    game_->systemsState->enabledSystems = nlohmann::json::parse(R"(["fairy", 5, null])");
    for (int level : {1, 69, 70, 120}) {
        game_->playerLevel = level;
        // Opened inside the loop, after the first level is set. The list written before the
        // opening survives it, since level 1 shows 4 tiles and not the full catalogue.
        if (!game_->systemsState->systemsDoc) openWindow();
        rebuild();
        const Keys keys = tileKeys();
        const bool listed = std::find(keys.begin(), keys.end(), "fairy") != keys.end();
        EXPECT_EQ(listed, level >= 70) << level;
        EXPECT_EQ(keys.size(), level >= 70 ? 5u : 4u) << level;
    }
    // Null stands for "no reply yet", so the full catalogue is back, less "fairy" at level 69: 61
    // - 1 = 60.
    game_->systemsState->enabledSystems = nullptr;
    game_->playerLevel = 69;
    rebuild();
    EXPECT_EQ(categoryCounts()["all"], "60");
}

// The fallback happens in the sync and is written into systemsCategory itself, so the choice does
// not return by itself when the category gains entries again.
TEST_F(SystemsWindowTest, SelectedCategoryFallsBackToAllWhenItLosesEveryEntry) {
    ASSERT_NE(openWindow(), nullptr);
    openFeatureByKey(*game_, "cat", "pet");
    syncSystemsMenu(*game_);
    EXPECT_EQ(categoriesOn(), Keys{"pet"});
    EXPECT_EQ(tileKeys().front(), "pet-arena");

    // "combine" adds nothing to "pet", so the selected category has no entry left and its button
    // goes away.
    game_->applyEnabledKeys("qz:syspanel", nlohmann::json::parse(R"({"enabledKeys": ["combine"]})"));
    syncSystemsMenu(*game_);
    EXPECT_EQ(game_->systemsState->systemsCategory, "all");
    EXPECT_EQ(categoriesOn(), Keys{"all"});
    // The tiles keep the catalogue's order. "combine" stands between the permanent entries and is
    // not appended after them.
    EXPECT_EQ(tileKeys(), (Keys{"mail", "time-cards", "world-boss", "combine", "achievements"}));
    // An unknown category id also falls back.
    openFeatureByKey(*game_, "cat", "nao-existe");
    syncSystemsMenu(*game_);
    EXPECT_EQ(game_->systemsState->systemsCategory, "all");
}

TEST_F(SystemsWindowTest, SearchFoldsAccentsCaseAndSpacesAndIgnoresCategories) {
    ASSERT_NE(openWindow(), nullptr);
    // "main" holds just "mail" and "time-cards", so finding "monster-heart" below proves that the
    // search looks past the selected category.
    openFeatureByKey(*game_, "cat", "main");
    // The last text starts inside a word and runs across a space, so the match is on any stretch
    // of the folded name, not on word beginnings. Outer spaces are dropped first.
    for (const char* typed : {"coracao", "CORACAO", "CORAÇÃO", "Coração", "  coracao  ", "oração mon"}) {
        game_->systemsState->systemsSearch = typed;
        rebuild();
        EXPECT_EQ(tileKeys(), Keys{"monster-heart"}) << typed;
        // No category is lit while a search is on, though the choice of "main" is still stored.
        EXPECT_TRUE(categoriesOn().empty()) << typed;
        EXPECT_EQ(game_->systemsState->systemsDoc->GetElementById("ph")->GetLocalProperty("display"), "none");
        EXPECT_EQ(game_->systemsState->systemsDoc->GetElementById("empty")->GetLocalProperty("display"), "none");
    }
    game_->systemsState->systemsSearch = "zzz";
    rebuild();
    EXPECT_TRUE(tileKeys().empty());
    // "empty" is the notice for a search without results. It was hidden as long as one tile
    // matched.
    EXPECT_EQ(game_->systemsState->systemsDoc->GetElementById("empty")->GetLocalProperty("display"), "block");
    // Choosing a category clears the search.
    openFeatureByKey(*game_, "cat", "main");
    EXPECT_EQ(game_->systemsState->systemsSearch, "");
    syncSystemsMenu(*game_);
    EXPECT_EQ(tileKeys(), (Keys{"mail", "time-cards"}));
    EXPECT_EQ(categoriesOn(), Keys{"main"});
    EXPECT_EQ(game_->systemsState->systemsDoc->GetElementById("ph")->GetLocalProperty("display"), "block");
}

// Pins are kept in the order they were made. A ninth pushes out the oldest, so after nine pins
// "mail" is gone and "modas" is last.
TEST_F(SystemsWindowTest, PinsKeepEightAndAToggleUnpins) {
    ASSERT_NE(openWindow(), nullptr);
    const Keys nine = {"mail", "pray", "combine", "alchemy", "enigma", "guess", "puzzle", "palace", "modas"};
    for (const std::string& k : nine) openFeatureByKey(*game_, "fav", k);
    EXPECT_EQ(game_->systemsState->systemFavourites, (Keys{"pray", "combine", "alchemy", "enigma", "guess", "puzzle", "palace",
                                             "modas"}));
    // The same action pins and unpins. Taking one from the middle leaves the others in order.
    openFeatureByKey(*game_, "fav", "enigma");
    EXPECT_EQ(game_->systemsState->systemFavourites,
              (Keys{"pray", "combine", "alchemy", "guess", "puzzle", "palace", "modas"}));
    // A pin made while a drag is on is ignored.
    game_->systemsState->systemsDragging = true;
    // "mail" is not pinned at this point, so an accepted toggle would raise the count from 7 to 8.
    openFeatureByKey(*game_, "fav", "mail");
    EXPECT_EQ(game_->systemsState->systemFavourites.size(), 7u);
    game_->systemsState->systemsDragging = false;

    openFeatureByKey(*game_, "cat", "favs");
    syncSystemsMenu(*game_);
    EXPECT_EQ(tileKeys(), (Keys{"pray", "combine", "alchemy", "guess", "puzzle", "palace", "modas"}));
    EXPECT_EQ(elements("favs", ".fv").size(), 7u);
    // The star of a pinned tile is lit.
    for (Rml::Element* star : elements("grid", ".st img"))
        EXPECT_EQ(star->GetAttribute("src", std::string()), "img/star-on.png");
    // A pinned key the service does not enable stays pinned but is not shown.
    game_->applyEnabledKeys("qz:syspanel", nlohmann::json::parse(R"({"enabledKeys": ["pray"]})"));
    syncSystemsMenu(*game_);
    // "mail" is listed whatever the service enables, yet it does not appear here because it is no
    // longer pinned. The six other pins wait in the state until the service enables them again.
    EXPECT_EQ(tileKeys(), Keys{"pray"});
    EXPECT_EQ(game_->systemsState->systemFavourites.size(), 7u);
}

TEST_F(SystemsWindowTest, EmptyFavouritesStripShowsTheHint) {
    ASSERT_NE(openWindow(), nullptr);
    auto hint = elements("favs", ".em");
    // Exactly one hint stands in for the missing pins; no placeholder is drawn per free slot.
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0]->GetInnerRML(), "Toque na estrela de um sistema para fixá-lo aqui.");
}

// The mail count and the time-cards dot use the same class, so the test lights one at a time and
// expects a single match.
TEST_F(SystemsWindowTest, MailBadgeCountsUpToNinetyNine) {
    ASSERT_NE(openWindow(), nullptr);
    // 99 is the last number written out; from 100 on the text stays "99+", whatever the count.
    for (auto [unread, text] : std::vector<std::pair<int, std::string>>{{99, "99"}, {100, "99+"}, {5000, "99+"}}) {
        game_->socialState->mailBadgeCount = unread;
        rebuild();
        auto badges = elements("grid", ".nd");
        ASSERT_EQ(badges.size(), 1u);
        EXPECT_EQ(badges[0]->GetInnerRML(), text);
    }
    game_->socialState->mailBadgeCount = 0;
    // The hint is an end time on the game clock, so it is lit while gameTime has not reached it.
    // With no unread mail, the dot found below can only be this one.
    game_->vipState->timeCardHintUntil = game_->gameTime + 10.0;
    rebuild();
    auto dots = elements("grid", ".nd");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->GetParentNode()->GetAttribute("data-id", std::string()), "time-cards");
}

// Checks the grid's arithmetic: four columns, rows 60 dp apart and the first row 3 dp down. Tile 5
// is 5 / 4 = row 1 and 5 % 4 = column 1, hence a top of 60 + 3 = 63.
TEST_F(SystemsWindowTest, TileMarkupPlacesTilesAndLeavesOutThoseBelowTheBand) {
    ASSERT_NE(openWindow(), nullptr);
    auto tiles = elements("grid", ".tl");
    // Rows at y = 3, 63, 123, 183 are inside the band; 243 > 195 is not.
    ASSERT_EQ(tiles.size(), 16u);
    // Tile 5: column 1, row 1.
    EXPECT_EQ(tiles[5]->GetLocalProperty("left"), dpText(78.0f));
    EXPECT_EQ(tiles[5]->GetLocalProperty("top"), dpText(63.0f));
    EXPECT_EQ(tiles[0]->GetAttribute("data-id", std::string()), "mail");
    auto stars = elements("grid", ".st");
    ASSERT_EQ(stars.size(), 16u);
    EXPECT_EQ(stars[5]->GetAttribute("data-act", std::string()), "fav");
    // The star is placed in grid coordinates, not inside its tile: 78 + 59 = 137 across and 63 + 2
    // = 65 down.
    EXPECT_EQ(stars[5]->GetLocalProperty("left"), dpText(137.0f));
    EXPECT_EQ(stars[5]->GetLocalProperty("top"), dpText(65.0f));
    auto cats = elements("cats", ".cat");
    ASSERT_GE(cats.size(), 3u);
    EXPECT_EQ(cats[2]->GetLocalProperty("top"), dpText(51.0f));

    game_->systemsState->systemsScroll = 130.0f;
    rebuild();
    tiles = elements("grid", ".tl");
    // y = row * 60 + 3 - 130: row 1 ends at -9 (< -6) and row 6 starts at 233 (> 195): rows 2..5 stay.
    ASSERT_FALSE(tiles.empty());
    // Two rows of four lie above the band, so the first tile with markup is entry 2 * 4 = 8 of the
    // catalogue.
    EXPECT_EQ(tiles.front()->GetAttribute("data-id", std::string()), qz::systemCatalogue()[8].key);
    EXPECT_EQ(tiles.size(), 16u);
}

// The rebuild writes the clamped value back into the state, so out-of-range values from a drag,
// the wheel or a shorter list are corrected at the next sync.
TEST_F(SystemsWindowTest, ScrollIsClampedAndShortListsCannotScroll) {
    ASSERT_NE(openWindow(), nullptr);
    game_->systemsState->systemsScroll = 5000.0f;
    rebuild();
    // 61 entries: 16 rows, limit 16 * 60 + 6 - 189.
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 16 * 60 + 6 - 189);
    game_->systemsState->systemsScroll = -40.0f;
    rebuild();
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 0.0f);

    game_->applyEnabledKeys("qz:syspanel", nlohmann::json::parse(R"({"enabledKeys": ["pray"]})"));
    game_->systemsState->systemsScroll = 50.0f;
    syncSystemsMenu(*game_);
    EXPECT_EQ(tileKeys().size(), 5u);
    // Five entries need two rows, and 2 * 60 + 6 - 189 = -63. A negative limit counts as 0, so the
    // list stays at the top.
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 0.0f);
}

// The same press can end as a click or as a scroll. What decides is the distance from the press
// point, with 6 dp still counting as a click and 7 dp as a drag.
TEST_F(SystemsWindowTest, SmallMovesClickAndLargerMovesScroll) {
    registerPanel("mail");
    ASSERT_NE(openWindow(), nullptr);
    game_->systemsState->systemsScroll = 20.0f;
    rebuild();
    // Press at the grid's top edge, wiggle within 6 dp, release: no scroll,
    // and the click of the release opens the tile.
    pointer(0, 150.0f, 72.0f);
    EXPECT_TRUE(game_->systemsState->systemsDragArmed);
    // Each offset is measured from the press, not from the last position: going from -6 to 6 is a
    // move of 12 dp and still no drag.
    for (float dy : {3.0f, -6.0f, 6.0f}) pointer(1, 150.0f, 72.0f + dy);
    pointer(2, 150.0f, 78.0f);
    EXPECT_FALSE(game_->systemsState->systemsDragging);
    EXPECT_FALSE(game_->systemsState->systemsDragArmed);
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 20.0f);
    openFeatureByKey(*game_, "sys", "mail");
    EXPECT_TRUE(isOpen("mail"));
    EXPECT_FALSE(game_->systemsState->systemsOpen);

    // Reopen; 7 dp upwards scrolls by the full 7 dp and the release opens nothing.
    game_->openSystems();
    syncSystemsMenu(*game_);
    // Opening "mail" above left an entry in this list. It is emptied so that the check after the
    // drag can show that nothing was opened.
    game_->sysPanels.clear();
    pointer(0, 150.0f, 200.0f);
    pointer(1, 150.0f, 193.0f);
    EXPECT_TRUE(game_->systemsState->systemsDragging);
    // The scroll was 20 before the window closed. A result of 7, not 27, shows that it was back at
    // 0 when this press came.
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 7.0f);
    EXPECT_TRUE(game_->systemsState->systemsDirty);
    // The release leaves systemsDragging set on purpose: the click that follows it must find the
    // flag, or the tile under the pointer would open at the end of every scroll.
    pointer(2, 150.0f, 193.0f);
    openFeatureByKey(*game_, "sys", "mail");
    openFeatureByKey(*game_, "fav", "mail");
    EXPECT_TRUE(game_->sysPanels.empty());
    EXPECT_TRUE(game_->systemsState->systemFavourites.empty());
    EXPECT_TRUE(game_->systemsState->systemsOpen);
    // The next press clears the drag.
    pointer(0, 10.0f, 10.0f);
    EXPECT_FALSE(game_->systemsState->systemsDragging);
    EXPECT_FALSE(game_->systemsState->systemsDragArmed);
}

// The four points sit just past each side of the grid. The top edge is 72, where a press still
// counts, and with the 189 dp of visible height it ends at 261, so 71 and 262 are both outside.
TEST_F(SystemsWindowTest, PressOutsideTheGridOrWithTheWindowClosedNeverScrolls) {
    ASSERT_NE(openWindow(), nullptr);
    struct Case {
        float x, y;
    } outside[] = {{97.0f, 100.0f}, {404.0f, 100.0f}, {150.0f, 71.0f}, {150.0f, 262.0f}};
    for (const Case& c : outside) {
        pointer(0, c.x, c.y);
        EXPECT_FALSE(game_->systemsState->systemsDragArmed) << c.x << "," << c.y;
        // A move of 50 dp is far beyond the click limit, so the scroll stays at 0 only because the
        // press was not armed.
        pointer(1, c.x, c.y - 50.0f);
        EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 0.0f);
        pointer(2, c.x, c.y - 50.0f);
    }
    openFeatureByKey(*game_, "close", "");
    EXPECT_FALSE(game_->systemsState->systemsOpen);
    pointer(0, 150.0f, 100.0f);
    EXPECT_FALSE(game_->systemsState->systemsDragArmed);
}

// A system that can be opened closes the window; one that cannot leaves it open and says so in a
// toast.
TEST_F(SystemsWindowTest, SysActionsOpenPanelsOrSayNotYet) {
    registerPanel("time-cards");
    ASSERT_NE(openWindow(), nullptr);
    // Both hints are lit, so the test can tell that opening one system puts out its own hint and
    // leaves the other alone.
    game_->vipState->timeCardHintUntil = 99.0;
    game_->socialState->mailGlowUntil = 99.0;
    openFeatureByKey(*game_, "sys", "time-cards");
    EXPECT_TRUE(isOpen("time-cards"));
    EXPECT_FALSE(game_->systemsState->systemsOpen);
    EXPECT_EQ(game_->vipState->timeCardHintUntil, 0.0);
    EXPECT_EQ(game_->socialState->mailGlowUntil, 99.0);

    game_->openSystems();
    openFeatureByKey(*game_, "sys", "nao-existe");
    EXPECT_TRUE(game_->systemsState->systemsOpen);
    EXPECT_EQ(game_->hud->toastText, "Este sistema ainda nao chegou ao app.");
    openFeatureByKey(*game_, "sys", "mail");  // not registered here
    // The mail glow goes out on the click itself, even though no panel is registered and nothing
    // opens.
    EXPECT_EQ(game_->socialState->mailGlowUntil, 0.0);
    EXPECT_TRUE(game_->systemsState->systemsOpen);

    // These four close the window without a panel having been registered for them. The window is
    // opened again for each, since the one before has closed it.
    for (const char* special : {"casino", "battle", "palace", "world-boss"}) {
        game_->openSystems();
        openFeatureByKey(*game_, "sys", special);
        EXPECT_FALSE(game_->systemsState->systemsOpen) << special;
    }
    game_->openSystems();
    // An unknown action does not act on the key that comes with it: the window stays open with a
    // rebuild pending.
    openFeatureByKey(*game_, "other", "mail");
    EXPECT_TRUE(game_->systemsState->systemsOpen);
    EXPECT_TRUE(game_->systemsState->systemsDirty);
}

// Being open and being visible are separate. systemsOpen holds the player's choice, and the sync
// shows the document only while the map is on screen.
TEST_F(SystemsWindowTest, LeavingTheMapHidesTheWindowWithoutClosingIt) {
    ASSERT_NE(openWindow(), nullptr);
    game_->screenState = qz::kScreenCharacters;
    syncSystemsMenu(*game_);
    EXPECT_FALSE(ui_->isDocumentVisible(game_->systemsState->systemsDoc));
    EXPECT_TRUE(game_->systemsState->systemsOpen);
    game_->screenState = qz::kScreenMap;
    syncSystemsMenu(*game_);
    EXPECT_TRUE(ui_->isDocumentVisible(game_->systemsState->systemsDoc));
    // A plain frame rebuilds nothing.
    Rml::Element* grid = game_->systemsState->systemsDoc->GetElementById("grid");
    // The grid's content is swapped for a marker behind the window's back. A rebuild would
    // overwrite it, so finding it after the sync proves that none took place.
    grid->SetInnerRML("<div id=\"marca\"></div>");
    syncSystemsMenu(*game_);
    EXPECT_NE(game_->systemsState->systemsDoc->GetElementById("marca"), nullptr);
}

TEST_F(SystemsWindowTest, SearchFieldChangesRebuildTheList) {
    ASSERT_NE(openWindow(), nullptr);
    game_->systemsState->systemsScroll = 30.0f;
    Rml::Element* field = game_->systemsState->systemsDoc->GetElementById("srch");
    ASSERT_NE(field, nullptr);
    // The event is sent by hand in place of typing. Its handler stores the text and resets the
    // scroll at once, while the tiles wait for the sync.
    field->DispatchEvent("change", {{"value", "balo"}});
    EXPECT_EQ(game_->systemsState->systemsSearch, "balo");
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 0.0f);
    syncSystemsMenu(*game_);
    EXPECT_EQ(tileKeys(), Keys{"dialog-balloons"});
}

// The document is loaded when the window is opened, so removing the file after the set-up is
// enough to make the load fail.
TEST_F(SystemsWindowTest, MissingDocumentOpensNothing) {
    std::filesystem::remove(dir_ / "ui" / "systems.rml");
    game_->openSystems();
    EXPECT_EQ(game_->systemsState->systemsDoc, nullptr);
    EXPECT_FALSE(game_->systemsState->systemsOpen);
    syncSystemsMenu(*game_);  // no document: nothing to do, nothing to crash
    systemsListDrag(*game_, 0, 1.0f, 1.0f);
    EXPECT_FALSE(game_->systemsState->systemsDragArmed);
    // Once the document is there, the next call opens it.
    write("systems.rml", qz::test::readFile(qz::test::sourceDir() + "/ui/systems.rml"));
    // The failure is not remembered. Each opening without a document tries to load it again.
    game_->openSystems();
    EXPECT_NE(game_->systemsState->systemsDoc, nullptr);
    EXPECT_TRUE(game_->systemsState->systemsOpen);
}

// This refresh rides on syncSystemsMenu() even when the window has not been opened, as here. Its
// time is set back to 0 once it has run, which keeps it from repeating each frame.
TEST_F(SystemsWindowTest, PetListRefreshRunsOnceWhenDueInTheMap) {
    game_->petsState->petListRefreshAt = game_->gameTime + 0.6;
    syncSystemsMenu(*game_);
    EXPECT_GT(game_->petsState->petListRefreshAt, 0.0);
    // 0.7 is past the 0.6 set above, so the refresh is due from here on and only the screen holds
    // it back.
    game_->gameTime += 0.7;
    game_->screenState = qz::kScreenCharacters;
    syncSystemsMenu(*game_);
    EXPECT_GT(game_->petsState->petListRefreshAt, 0.0);  // waits for the map
    game_->screenState = qz::kScreenMap;
    syncSystemsMenu(*game_);
    EXPECT_EQ(game_->petsState->petListRefreshAt, 0.0);
}

// In play the sync is reached through refreshHud(), which leaves the window alone while there is
// no HUD document.
TEST_F(SystemsWindowTest, TheHudRefreshDrivesTheWindowOnlyWhileTheHudExists) {
    game_->openSystems();
    ASSERT_NE(game_->systemsState->systemsDoc, nullptr);
    game_->refreshHud();  // no HUD document: the window view does not run
    EXPECT_FALSE(ui_->isDocumentVisible(game_->systemsState->systemsDoc));
    // A minimal HUD with just the favourites bar is enough for the refresh to run and to fill in
    // the bar's signature.
    write("hudmin.rml", "<rml><body><div id=\"favbar\"><div id=\"favbar-in\"></div></div></body></rml>");
    game_->hudDoc = ui_->loadDocument("hudmin.rml");
    ASSERT_NE(game_->hudDoc, nullptr);
    game_->refreshHud();
    EXPECT_TRUE(ui_->isDocumentVisible(game_->systemsState->systemsDoc));
    EXPECT_FALSE(game_->systemsState->favBarSignature.empty());
}

TEST_F(SystemsWindowTest, ChoosingACategoryEmptiesTheSearchField) {
    ASSERT_NE(openWindow(), nullptr);
    // The text lives in two places, the input field and systemsSearch. Both are set here because a
    // category choice has to empty both, or the field would show a search that is no longer
    // applied.
    qz::setValueById(game_->systemsState->systemsDoc, "srch", "abc");
    game_->systemsState->systemsSearch = "abc";
    openFeatureByKey(*game_, "cat", "look");
    EXPECT_EQ(qz::getValueById(game_->systemsState->systemsDoc, "srch"), "");
    EXPECT_EQ(game_->systemsState->systemsCategory, "look");
    EXPECT_FLOAT_EQ(game_->systemsState->systemsScroll, 0.0f);
}

// Every category row shows its whole label beside its count, inside its
// button: the longest labels ("Equip. e Forja", "Visual e Coleção") were cut
// at the count's column.
TEST_F(SystemsWindowTest, CategoryLabelsAreDrawnWholeBesideTheirCounts) {
    ASSERT_NE(openWindow(), nullptr);
    // Lays the document out first; the offsets and sizes read below mean nothing before that.
    game_->systemsState->systemsDoc->UpdateDocument();
    const std::vector<Rml::Element*> rows = elements("cats", ".cat");
    ASSERT_GE(rows.size(), 8u);
    // Returns left, top, right and bottom in pixels, the order in which the comparisons below
    // index it.
    auto box = [](Rml::Element* e) {
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        return std::array<float, 4>{at.x, at.y, at.x + e->GetOffsetWidth(), at.y + e->GetOffsetHeight()};
    };
    for (Rml::Element* row : rows) {
        std::vector<Rml::Element*> l, c;
        row->QuerySelectorAll(l, ".l");
        row->QuerySelectorAll(c, ".c");
        ASSERT_EQ(l.size(), 1u);
        ASSERT_EQ(c.size(), 1u);
        const std::string label = l[0]->GetInnerRML();
        // The label's letters as laid out, clipped or not: its scroll extent.
        // Nothing clips them, so they must fit the row and leave the count clear.
        const Rml::Vector2f at = l[0]->GetAbsoluteOffset();
        const std::array<float, 4> lb{at.x, at.y, at.x + l[0]->GetScrollWidth(), at.y + l[0]->GetScrollHeight()};
        const auto r = box(row), cb = box(c[0]);
        for (const auto& inner : {lb, cb})
            EXPECT_TRUE(inner[0] >= r[0] - 0.5f && inner[1] >= r[1] - 0.5f && inner[2] <= r[2] + 0.5f &&
                        inner[3] <= r[3] + 0.5f)
                << label << " runs out of its button";
        // Half a pixel of slack absorbs rounding in the layout. The label's right end may touch
        // the count's left side but not pass it.
        EXPECT_LE(lb[2], cb[0] + 0.5f) << label << " runs into its count";
        // The limits start reversed, so a label without any drawn text leaves top above bottom and
        // fails the assertion below instead of passing with a made-up centre.
        float top = 1e9f, bottom = -1e9f;
        for (const qz::test::ReadText& t : qz::test::readableTexts(game_->systemsState->systemsDoc))
            if (t.element == l[0]) top = std::min(top, t.box.top), bottom = std::max(bottom, t.box.bottom);
        ASSERT_LT(top, bottom) << label << " draws no text";
        EXPECT_NEAR((top + bottom) / 2, (r[1] + r[3]) / 2, 1.5f) << label << " is not centred in its row";
    }
}

// The close control is the round red picture with its cross that the other
// windows close with, not a bare brown square.
TEST_F(SystemsWindowTest, TheCloseControlDrawsTheWindowsClosePicture) {
    // The fixture's folder holds only what the tests put there, so the picture has to be copied in
    // before the window is drawn.
    std::filesystem::create_directories(dir_ / "ui" / "img");
    std::filesystem::copy_file(qz::test::sourceDir() + "/ui/img/btn-close.png", dir_ / "ui" / "img" / "btn-close.png",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NE(openWindow(), nullptr);
    // The interface is drawn from inside the renderer's frame. The hook captures this test, so it
    // is taken out again once the pixels are read.
    renderer_->setRenderHook([this] { ui_->render(); });
    // Pictures load in the background. Waiting after each frame lets what that frame asked for
    // arrive, so that a later one can draw it.
    for (int i = 0; i < 3; ++i) {
        renderer_->beginFrame();
        ui_->update();
        renderer_->endFrame();
        ui_->images()->waitIdle();
    }
    int w = 0, h = 0;
    const std::vector<std::uint8_t> shot = renderer_->readPixels(w, h);
    renderer_->setRenderHook(nullptr);
    Rml::Element* close = game_->systemsState->systemsDoc->GetElementById("x");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetAttribute("data-act", std::string()), "close");
    const qz::test::ScreenBox b = qz::test::screenBox(close);
    ASSERT_GT(b.width(), 10.0f);
    // Takes a point as fractions of the control's box and returns its pixel. The shot has four
    // bytes per pixel, row after row: in a picture 100 wide, x = 10 and y = 2 start at byte (2 *
    // 100 + 10) * 4 = 840.
    auto at = [&](float fx, float fy) {
        const int x = static_cast<int>(b.left + b.width() * fx), y = static_cast<int>(b.top + b.height() * fy);
        return &shot[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    };
    const std::uint8_t* middle = at(0.5f, 0.5f);
    EXPECT_GT(middle[0], 200) << "the cream cross at the middle";
    // High blue is what tells the cream cross from the red disc, which is also strong in the first
    // channel.
    EXPECT_GT(middle[2], 170) << "the cream cross at the middle";
    // The points lie above, left and right of the centre, between the arms of the cross and the
    // rim, where only the disc shows.
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.2f}, std::pair{0.2f, 0.5f}, std::pair{0.8f, 0.5f}}) {
        const std::uint8_t* p = at(fx, fy);
        EXPECT_TRUE(p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2])
            << "red disc at (" << fx << ", " << fy << "): " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

// The enabled list fetched from the service when the window opens.
class SystemsFetchTest : public SystemsWindowTest {
protected:
    // The address is asked for during set-up, before the test body runs, so the service is created
    // on the first call. Later calls return the same one.
    std::string serverUrl() override {
        if (!service_) service_ = std::make_unique<qz::test::FakeService>();
        return service_->baseUrl();
    }

    // Polls frames until the outstanding fetch has been read (bounded by
    // the fetch's own 10 s timeout).
    void waitForFetch() {
        // 1200 rounds of 10 ms make 12 s, a little more than the fetch's own timeout. The sync
        // inside the loop is what reads the reply, so sleeping alone would not end the wait.
        for (int i = 0; i < 1200 && qz::systemsFetchPending(); ++i) {
            syncSystemsMenu(*game_);
            if (qz::systemsFetchPending()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // An assertion in a helper leaves only the helper. The test goes on after it, but is
        // already marked as failed.
        ASSERT_FALSE(qz::systemsFetchPending());
    }

    // Null until serverUrl() is first called, which is why the tests check it before using it.
    std::unique_ptr<qz::test::FakeService> service_;
};

TEST_F(SystemsFetchTest, ReplyReplacesTheEnabledListAndBrokenRepliesKeepIt) {
    ASSERT_TRUE(service_ && service_->running()) << (service_ ? service_->error() : "");
    // The rule must be in place before the window opens, because opening it sends the request.
    service_->script(R"([{"path": "/api/system-panel", "times": 1, "json": {"ok": true, "enabledKeys": ["pray"]}}])");
    ASSERT_NE(openWindow(), nullptr);
    waitForFetch();
    EXPECT_EQ(game_->systemsState->enabledSystems, nlohmann::json::parse(R"(["pray"])"));
    EXPECT_EQ(tileKeys(), (Keys{"mail", "time-cards", "world-boss", "pray", "achievements"}));

    struct Case {
        const char* rule;
    } broken[] = {
        {R"([{"path": "/api/system-panel", "times": 1, "status": 500, "json": {"enabledKeys": []}}])"},
        {R"([{"path": "/api/system-panel", "times": 1, "body": "{nao e json"}])"},
        {R"([{"path": "/api/system-panel", "times": 1, "json": {"ok": false, "enabledKeys": []}}])"},
        {R"([{"path": "/api/system-panel", "times": 1, "json": ["mail"]}])"},
        {R"([{"path": "/api/system-panel", "times": 1, "action": "close"}])"},
    };
    // Each round opens the window again while it is still open, which starts a new fetch. Whatever
    // goes wrong, be it status, syntax, veto, shape or connection, the fetch ends and the last
    // good list stays.
    for (const Case& c : broken) {
        service_->script(c.rule);
        game_->openSystems();
        waitForFetch();
        EXPECT_EQ(game_->systemsState->enabledSystems, nlohmann::json::parse(R"(["pray"])")) << c.rule;
    }
}

// The latest opening wins: replies are not applied in the order in which they arrive, and an
// abandoned one is not applied at all.
TEST_F(SystemsFetchTest, OpeningAgainAbandonsTheOutstandingFetch) {
    ASSERT_TRUE(service_ && service_->running()) << (service_ ? service_->error() : "");
    service_->script(R"([{"path": "/api/system-panel", "times": 1, "delayMs": 400, "json": {"enabledKeys": ["pray"]}},
                         {"path": "/api/system-panel", "times": 1, "json": {"enabledKeys": ["combine"]}}])");
    ASSERT_NE(openWindow(), nullptr);
    // Open again once the first request has reached the service, so that
    // it is the one held by the slow rule.
    for (int i = 0; i < 500 && service_->stats().find("/api/system-panel") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    game_->openSystems();
    waitForFetch();
    EXPECT_EQ(game_->systemsState->enabledSystems, nlohmann::json::parse(R"(["combine"])"));
    // The slow first reply lands in its own slot, which nobody reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    for (int i = 0; i < 5; ++i) syncSystemsMenu(*game_);
    EXPECT_EQ(game_->systemsState->enabledSystems, nlohmann::json::parse(R"(["combine"])"));
}

}  // namespace

namespace {

// The mouse and the wheel as the shell hands them on: the wheel to the
// panels' wheel and then the interface; a button or a move to the interface
// first, and only what it leaves to the game's pointer chain.
class SystemsWindowMouseTest : public SystemsWindowTest {
protected:
    // Each event is followed by a sync and a layout, as a frame would do, so the next event meets
    // up-to-date elements.
    void mouse(Uint32 type, float x, float y) {
        qz::test::shellMouse(*ui_, *game_, type, x, y, qz::test::MouseReach::PointerChain);
        settle();
    }
    // The pointer is moved there first, so that the interface knows which element lies under the
    // wheel. Negative clicks scroll the grid down.
    void wheel(float x, float y, int clicks) {
        mouse(SDL_MOUSEMOTION, x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = clicks;
        e.wheel.mouseX = static_cast<Sint32>(x);
        e.wheel.mouseY = static_cast<Sint32>(y);
        game_->sysPanelsWheel(x, y, qz::wheelScrollAmount(e.wheel));
        ui_->processEvent(e);
        settle();
    }
    void settle() {
        // The sync comes before the update: it writes the new markup, which the update then lays
        // out.
        syncSystemsMenu(*game_);
        ui_->update();
    }
    // Window pixels of the middle of the tile of `key`; false when not shown.
    bool tileCentre(const std::string& key, float& x, float& y) {
        // Reads laid-out positions, so settle() must have run since the last rebuild. When the key
        // has no tile, x and y are left untouched.
        for (Rml::Element* e : elements("grid", ".tl"))
            if (e->GetAttribute("data-id", std::string()) == key) {
                x = e->GetAbsoluteLeft() + e->GetOffsetWidth() / 2.0f;
                y = e->GetAbsoluteTop() + e->GetOffsetHeight() / 2.0f;
                return e->GetOffsetWidth() > 0.0f;
            }
        return false;
    }
    // Press and release fall on the same point, so the movement is 0 and the release counts as a
    // click.
    void click(float x, float y) {
        mouse(SDL_MOUSEMOTION, x, y);
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
    }
};

TEST_F(SystemsWindowMouseTest, ATileClickedAfterAWheelScrollOpensItsSystem) {
    registerPanel("mail");
    ASSERT_NE(openWindow(), nullptr);
    settle();
    auto [gx, gy] = pixelsOf(250.0f, 160.0f);
    wheel(gx, gy, -2);  // towards the player: the grid scrolls down
    ASSERT_GT(game_->systemsState->systemsScroll, 0.0f);
    // Four clicks up against two down overshoot the top, and the clamp brings the scroll to
    // exactly 0 whatever one click is worth.
    wheel(gx, gy, 4);  // and back up to the top, where the mail tile is
    ASSERT_FLOAT_EQ(game_->systemsState->systemsScroll, 0.0f);
    float x = 0, y = 0;
    ASSERT_TRUE(tileCentre("mail", x, y));
    click(x, y);
    EXPECT_TRUE(isOpen("mail"));
    EXPECT_FALSE(game_->systemsState->systemsOpen);
}

TEST_F(SystemsWindowMouseTest, DraggingTheGridWithTheMouseScrollsIt) {
    ASSERT_NE(openWindow(), nullptr);
    settle();
    auto [x, y] = pixelsOf(250.0f, 200.0f);
    mouse(SDL_MOUSEMOTION, x, y);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    // The steps are meant in dp but the mouse reports pixels, hence the ratio. The first 20 dp
    // already pass the click limit and turn the press into a drag.
    mouse(SDL_MOUSEMOTION, x, y - 20.0f * ui_->dpRatio());
    mouse(SDL_MOUSEMOTION, x, y - 40.0f * ui_->dpRatio());
    // The full 40 dp count, including the part before the drag was recognised. The tolerance of 1
    // leaves room for rounding to whole pixels.
    EXPECT_NEAR(game_->systemsState->systemsScroll, 40.0f, 1.0f);
    mouse(SDL_MOUSEBUTTONUP, x, y - 40.0f * ui_->dpRatio());
    EXPECT_NEAR(game_->systemsState->systemsScroll, 40.0f, 1.0f);
}

}  // namespace
