// The fly-to-bag effect: which inventory gains fly, how waves queue, where
// they start, how long they last, and the delayed inventory reload.
#include "HubFixture.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"

#include "../game/GameFixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "panels/FlyToBag.h"
#include "harness/Harness.h"
#include "panels/SystemsCatalogue.h"
#include "util/TestHooks.h"

namespace {

using nlohmann::json;

// Feeds inventories to flyInventoryGains and steps the game clock through syncFlyToBag to check
// the effect from counting to landing. The first inventory only sets flyCounts; a later one is
// compared with those counts, and the gains go to flyActive, or to flyPending while a wave is
// running. syncFlyToBag moves the slots of the document, ends a wave by the clock and starts the
// waiting one, and it also handles the delayed inventory reload. The clock moves only when a test
// changes gameTime, so the exact times decide the results.
json item(std::int64_t templateId, int stack, const char* icon = "/icon/item/a.png") {
    return json{{"templateId", templateId}, {"stackNum", stack}, {"iconPath", icon}};
}

json inventoryOf(json items) { return json{{"items", std::move(items)}}; }

// The effect's switches come from environment variables that are held by the test hooks, so a
// change takes effect only after reloadTestHooksForTest. Tests that set one therefore do it in the
// order setenv, reload, resetSystemsScriptState, and only then send the first inventory.
class FlyToBagTest : public qz::test::HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        unsetenv("QZ_FLYFX_SLOW");
        qz::reloadTestHooksForTest();
        unsetenv("QZ_FLYFX_DEMO");
        qz::reloadTestHooksForTest();
        qz::resetSystemsScriptState();
        // The real document is copied in, so the element ids the tests look up (f0, fi1, fq0,
        // ring) are those of the interface itself.
        write("flyfx.rml", qz::test::readFile(qz::test::sourceDir() + "/ui/flyfx.rml"));
        game_->screenState = qz::kScreenMap;
        // Tests that set absolute times, such as 100.0 + 1.27, count on this start value.
        game_->gameTime = 100.0;
    }
    // The environment belongs to the whole process, so a switch left set would change the tests
    // that run after this one. The base class is torn down last because the resets come before its
    // game goes away.
    void TearDown() override {
        unsetenv("QZ_FLYFX_SLOW");
        qz::reloadTestHooksForTest();
        unsetenv("QZ_FLYFX_DEMO");
        qz::reloadTestHooksForTest();
        unsetenv("QZ_FLYFX_CLOSED");
        qz::reloadTestHooksForTest();
        qz::resetSystemsScriptState();
        HubFixture::TearDown();
    }

    // Sets the baseline counts: a fresh game has none yet, so its first
    // inventory only counts, as the first one after entering does.
    void baseline(const json& inventory) {
        game_->flyInventoryGains(inventory);
        EXPECT_TRUE(game_->inventoryState->flyActive.empty()) << "the first inventory flew";
    }

    // The character window takes an equipped item off into the bag: a
    // click selects the worn item, "remove" sends it to a free bag cell.
    void takeOffAnEquippedItem() {
        game_->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::array({{{"instanceId", 44}, {"position", 3}}})}}}}});
        game_->characterAction("slot", "44");
        game_->characterAction("remove", "");
        // The pending reload shows that the removal went through; without it the quiet period
        // after a removal would not be under test.
        ASSERT_TRUE(game_->inventoryState->inventoryReloadPending) << "the item was not taken off";
    }

    // Gives a question mark when the document or slot does not exist, so that a comparison with an
    // expected value fails instead of dereferencing null.
    std::string slotStyle(int j, const char* name) {
        Rml::Element* e = game_->inventoryState->flyDoc ? game_->inventoryState->flyDoc->GetElementById("f" + std::to_string(j)) : nullptr;
        return e ? e->GetLocalProperty(name) : std::string("?");
    }

    bool shown() { return game_->inventoryState->flyDoc && ui_->isDocumentVisible(game_->inventoryState->flyDoc); }
};

TEST_F(FlyToBagTest, CountsAddUpOverTheThreeArraysAndSkipIdsBelowOne) {
    const json inv = json::parse(R"({
        "items": [{"templateId": 5, "stackNum": 3}, {"templateId": 5, "count": 2}, {"itemId": 9},
                  {"templateId": 0, "itemId": "12", "num": "4"}, {"templateId": -3}, "lixo", null,
                  {"templateId": "7.9", "stackNum": 0, "count": 6}],
        "questItems": [{"templateId": 5, "stackNum": 1}],
        "petItems": {"templateId": 40},
        "outros": [{"templateId": 99}]})");
    // Template 5 adds up to 3 + 2 from the bag and 1 from the quest items, 6 in all. An id of 0
    // gives way to itemId "12", "7.9" is cut to 7, a stack of 0 gives way to the count of 6, and
    // an entry without an amount counts as 1. Pet items must be an array, so the lone object with
    // id 40 adds nothing, and the unknown key is not read.
    const auto counts = qz::countInventoryItems(inv);
    EXPECT_EQ(counts, (std::map<std::int64_t, int>{{5, 6}, {7, 6}, {9, 1}, {12, 4}}));
    EXPECT_TRUE(qz::countInventoryItems(json()).empty());
    EXPECT_TRUE(qz::countInventoryItems(json::array()).empty());
}

TEST_F(FlyToBagTest, ItemFieldReaders) {
    struct Case {
        const char* item;
        const char* icon;
        const char* colour;
    } cases[] = {
        {R"({"iconPath": "/x.png", "color": 3})", "/x.png", "#c03bff"},
        {R"({"iconPath": 1234, "color": 9, "quality": "2"})", "1234", "#1f6bff"},
        {R"({"iconPath": "", "iconCode": "img/a.png", "q": 6})", "img/a.png", "#f4f7ff"},
        {R"({"qualityType": 1})", "", "#1aff1a"},
        {R"({"color": "x", "colorCode": 0, "quality": true})", "", "#ffd36a"},
        {R"({"colorCode": 4.7})", "", "#ff6a00"},
        {R"({"colorCode": 5})", "", "#ff2020"},
    };
    // Each reader takes the first usable field and passes over the others. Colour 9 is out of
    // range, so quality "2" decides; 4.7 is cut to 4; an empty iconPath gives way to iconCode. The
    // text "x", the code 0 and the boolean true are all unusable, which leaves the default colour
    // rather than that of quality 1.
    for (const Case& c : cases) {
        const json it = json::parse(c.item);
        EXPECT_EQ(qz::flyItemIcon(it), c.icon) << c.item;
        EXPECT_EQ(qz::itemQualityColour(qz::flyItemQuality(it)), c.colour) << c.item;
    }
}

TEST_F(FlyToBagTest, GrownStackAndNewItemFlyWithTheirCounts) {
    baseline(inventoryOf(json::array({item(5, 3), item(8, 1)})));
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());
    // Against the baseline, template 5 gains 5 - 3 = 2, template 8 gains nothing and template 7 is
    // new with 1. A gain of one shows no number, so the second entry's count is empty.
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 5), item(8, 1), item(7, 1, "/icon/item/b.png")})));
    ASSERT_EQ(game_->inventoryState->flyActive.size(), 2u);
    EXPECT_EQ(game_->inventoryState->flyActive[0].count, "x2");
    EXPECT_EQ(game_->inventoryState->flyActive[0].icon, "/icon/item/a.png");
    EXPECT_EQ(game_->inventoryState->flyActive[1].count, "");
    EXPECT_EQ(game_->inventoryState->flyActive[1].icon, "/icon/item/b.png");
    EXPECT_EQ(game_->inventoryState->flyActive[1].colour, "#ffd36a");
    ASSERT_TRUE(shown());
    Rml::Element* img = game_->inventoryState->flyDoc->GetElementById("fi1");
    EXPECT_EQ(img->GetAttribute("src", std::string()), "/icon/item/b.png");
    EXPECT_EQ(game_->inventoryState->flyDoc->GetElementById("fq0")->GetInnerRML(), "x2");
    // The new totals replace the old ones as soon as the gains are taken, so sending the same
    // inventory again yields no gain.
    EXPECT_EQ(game_->inventoryState->flyCounts.at(5), 5);
}

TEST_F(FlyToBagTest, TwoStacksOfOneTemplateFlyOnceWithTheTotalGain) {
    baseline(inventoryOf(json::array({item(5, 3)})));
    // Gains are worked out per template, not per stack: 10 + 4 - 3 = 11, flown as one entry.
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 10), item(5, 4)})));
    ASSERT_EQ(game_->inventoryState->flyActive.size(), 1u);
    EXPECT_EQ(game_->inventoryState->flyActive[0].count, "x11");
}

TEST_F(FlyToBagTest, ItemsWithoutIconAreCountedButNotFlownAndEightIsTheLimit) {
    baseline(inventoryOf(json::array()));
    json items = json::array();
    items.push_back(json{{"templateId", 1}, {"stackNum", 2}});  // no icon: taken, dropped
    for (int t = 2; t <= 11; ++t) items.push_back(item(t, 1));
    game_->flyInventoryGains(inventoryOf(items));
    // The iconless one is skipped without using a place: templates 2..9 fly.
    ASSERT_EQ(game_->inventoryState->flyActive.size(), 8u);
    // All eleven templates are counted, including 10 and 11, which found no place in the wave.
    // They are no longer new for the next inventory.
    EXPECT_EQ(game_->inventoryState->flyCounts.size(), 11u);
    EXPECT_EQ(game_->inventoryState->flyCounts.at(1), 2);
}

TEST_F(FlyToBagTest, NothingFliesRightAfterTheCharacterWindowTookAnItemOff) {
    baseline(inventoryOf(json::array({item(5, 1)})));
    takeOffAnEquippedItem();
    // At 2.9 s after the removal the effect still keeps quiet, while the counts go on being
    // updated.
    game_->gameTime += 2.9;
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1), item(6, 1)})));
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());
    EXPECT_EQ(game_->inventoryState->flyCounts.at(6), 1);
    // Now 3.9 s after the removal, the quiet period is over, so from here on only the comparison
    // of counts can hold a flight back.
    game_->gameTime += 1.0;
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1), item(6, 1)})));
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());  // already counted: it never flies later
    // Template 6 grows from 1 to 2, a real gain after the quiet period, which shows that the
    // effect resumes.
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1), item(6, 2)})));
    EXPECT_EQ(game_->inventoryState->flyActive.size(), 1u);
}

TEST_F(FlyToBagTest, WithoutTheDocumentGainsAreDroppedButCounted) {
    // The file has to be gone before the first gain, or the effect could load the document and
    // keep it in flyDoc.
    std::filesystem::remove(dir_ / "ui" / "flyfx.rml");
    baseline(inventoryOf(json::array()));
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 2)})));
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());
    EXPECT_EQ(game_->inventoryState->flyDoc, nullptr);
    EXPECT_EQ(game_->inventoryState->flyCounts.at(5), 2);
    game_->syncFlyToBag();  // nothing to animate, nothing to crash
}

TEST_F(FlyToBagTest, StartPointIsTheOpenBagOrTheScreenFallback) {
    // The same lower bound of 0.5 on the pixel ratio is applied here as in the expected positions,
    // which are in pixels: the target lies 30 dp above the bottom edge, so 30 x s pixels.
    const float s = std::max(ui_->dpRatio(), 0.5f);
    const float W = static_cast<float>(renderer_->pixelWidth());
    const float H = static_cast<float>(renderer_->pixelHeight());
    baseline(inventoryOf(json::array()));
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1)})));
    EXPECT_FLOAT_EQ(game_->inventoryState->flyFrom.first, W * 0.5f);
    EXPECT_FLOAT_EQ(game_->inventoryState->flyFrom.second, H * 0.55f);
    EXPECT_FLOAT_EQ(game_->inventoryState->flyTo.first, W * 0.5f);
    EXPECT_FLOAT_EQ(game_->inventoryState->flyTo.second, H - s * 30.0f);

    write("bag.rml", qz::test::kPanelDocument);
    game_->openBag();  // loads the window and shows it in the map
    ASSERT_NE(game_->inventoryState->bagDocument, nullptr);
    ASSERT_TRUE(ui_->isDocumentVisible(game_->inventoryState->bagDocument));
    // Dropping the running wave makes the next gain start a wave of its own. With a wave still
    // active it would only join the queue, and flyFrom would keep the earlier start point.
    game_->inventoryState->flyActive.clear();
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 2)})));
    // The window takes 80 % of the screen height out of its 752 dp, kept between 0.6 and 1. A
    // screen 705 dp high gives 564 / 752 = 0.75, one of 940 dp or more gives 1.
    const float scale = std::clamp(H / s * 0.8f / 752.0f, 0.6f, 1.0f);
    EXPECT_FLOAT_EQ(game_->bagScale(), scale);
    // The middle of the pet places, under the middle of the grid (200 dp in the window).
    EXPECT_NEAR(game_->inventoryState->flyFrom.first, W * 0.5f + (200.0f - qz::kBagWindowWidth / 2.0f) * scale * s, 0.01f);
    EXPECT_NEAR(game_->inventoryState->flyFrom.second, (H / s * 0.5f + 166.0f * scale) * s, 0.01f);
}

TEST_F(FlyToBagTest, AGainDuringAWaveFliesRightAfterIt) {
    baseline(inventoryOf(json::array({item(5, 1)})));
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 2)})));
    ASSERT_EQ(game_->inventoryState->flyActive.size(), 1u);
    game_->gameTime += 0.5;
    game_->syncFlyToBag();
    // Template 5 stays at 2 and adds nothing; 6 and 7 are new, so two entries wait while the first
    // wave keeps its single one.
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 2), item(6, 3), item(7, 1)})));
    EXPECT_EQ(game_->inventoryState->flyActive.size(), 1u);
    ASSERT_EQ(game_->inventoryState->flyPending.size(), 2u);
    EXPECT_EQ(game_->inventoryState->flyPending[0].count, "x3");
    // One item lasts 1.28 s: still running just before, the next wave right after.
    game_->gameTime = 100.0 + 1.27;
    game_->syncFlyToBag();
    EXPECT_EQ(game_->inventoryState->flyActive.size(), 1u);
    game_->gameTime = 100.0 + 1.29;
    game_->syncFlyToBag();
    ASSERT_EQ(game_->inventoryState->flyActive.size(), 2u);
    EXPECT_EQ(game_->inventoryState->flyActive[0].count, "x3");
    EXPECT_TRUE(game_->inventoryState->flyPending.empty());
    // The second wave is timed from the frame that starts it, 101.29, not from the computed end of
    // the first at 101.28.
    EXPECT_DOUBLE_EQ(game_->inventoryState->flyStart, game_->gameTime);
    EXPECT_TRUE(shown());
    // That wave of two ends (1 x 0.09 + 1.28 s later) and hides the document.
    game_->gameTime += 1.38;
    game_->syncFlyToBag();
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());
    EXPECT_FALSE(shown());
    EXPECT_EQ(game_->inventoryState->flyShownMask, 0);
}

TEST_F(FlyToBagTest, PendingItemsStopAtEight) {
    baseline(inventoryOf(json::array()));
    game_->flyInventoryGains(inventoryOf(json::array({item(1, 1)})));
    json more = json::array();
    // Template 1 gains one more and the other eleven are new, so twelve gains compete for the
    // eight waiting places.
    for (int t = 1; t <= 12; ++t) more.push_back(item(t, 2));
    game_->flyInventoryGains(inventoryOf(more));
    EXPECT_EQ(game_->inventoryState->flyPending.size(), 8u);
}

TEST_F(FlyToBagTest, SlotsRiseSwoopLandAndTheRingPulses) {
    baseline(inventoryOf(json::array()));
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1)})));
    const double start = game_->gameTime;
    game_->syncFlyToBag();  // c = 0: rising, fully transparent
    // The mask holds one bit per visible slot, so 1 means slot 0 alone.
    EXPECT_EQ(game_->inventoryState->flyShownMask, 1);
    EXPECT_EQ(slotStyle(0, "display"), "block");
    EXPECT_EQ(slotStyle(0, "opacity"), "0");
    game_->gameTime = start + 0.5;  // swooping
    game_->syncFlyToBag();
    EXPECT_EQ(slotStyle(0, "opacity"), "1");
    EXPECT_NE(slotStyle(0, "transform"), "");
    game_->gameTime = start + 1.0;  // landed 0.1 s ago: slot hidden, ring growing
    game_->syncFlyToBag();
    // The bit goes as soon as the slot lands, although the wave itself lasts until 1.28 s so that
    // the ring can finish its pulse.
    EXPECT_EQ(game_->inventoryState->flyShownMask, 0);
    EXPECT_EQ(slotStyle(0, "display"), "none");
    Rml::Element* ring = game_->inventoryState->flyDoc->GetElementById("ring");
    EXPECT_EQ(ring->GetLocalProperty("display"), "block");
    EXPECT_FALSE(ring->GetLocalProperty("width").empty());
}

TEST_F(FlyToBagTest, SlowFactorFourStretchesAOneItemWaveToFiveSeconds) {
    setenv("QZ_FLYFX_SLOW", "4", 1);
    qz::reloadTestHooksForTest();
    qz::resetSystemsScriptState();
    baseline(inventoryOf(json::array()));
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1)})));
    const double start = game_->gameTime;
    // The factor stretches the whole wave: 4 x 1.28 = 5.12 s. The two checks stand 0.01 s on
    // either side of that end.
    game_->gameTime = start + 5.11;
    game_->syncFlyToBag();
    EXPECT_EQ(game_->inventoryState->flyActive.size(), 1u);
    game_->gameTime = start + 5.13;
    game_->syncFlyToBag();
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());
}

TEST_F(FlyToBagTest, SlowFactorBelowOneCountsAsOne) {
    setenv("QZ_FLYFX_SLOW", "0.1", 1);
    qz::reloadTestHooksForTest();
    qz::resetSystemsScriptState();
    baseline(inventoryOf(json::array()));
    game_->flyInventoryGains(inventoryOf(json::array({item(5, 1)})));
    // With a factor of 1 the wave of one item ends at 1.28 s, so it must be over at this moment.
    game_->gameTime += 1.29;
    game_->syncFlyToBag();
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());
}

TEST_F(FlyToBagTest, DelayedInventoryReload) {
    struct Case {
        const char* name;
        bool bagOpen;
        int state;
        double after;
        bool stillPending;
    } cases[] = {
        {"not yet due", false, 4, 0.3, true},
        {"due in the map", false, 4, 0.4, false},
        {"bag open drops it", true, 4, 0.0, false},
        {"outside the map drops it", false, 3, 0.0, false},
    };
    // A reload is due from the exact moment t0 + 0.4 on, which is why the second case ends at
    // equality. The last two cases advance the clock by nothing: an open bag or another screen
    // discards the request at once instead of keeping it for later.
    for (const Case& c : cases) {
        if (c.bagOpen) game_->openBag();
        else game_->bagClearSelection();
        game_->screenState = static_cast<qz::ScreenState>(c.state);
        const double t0 = game_->gameTime;
        game_->scheduleInventoryReload(0.4);
        EXPECT_TRUE(game_->inventoryState->inventoryReloadPending);
        EXPECT_DOUBLE_EQ(game_->inventoryState->inventoryReloadAt, t0 + 0.4);
        game_->gameTime = t0 + c.after;
        game_->syncFlyToBag();
        EXPECT_EQ(game_->inventoryState->inventoryReloadPending, c.stillPending) << c.name;
    }
}

TEST_F(FlyToBagTest, DemonstrationFliesTheFirstFiveItems) {
    setenv("QZ_FLYFX_DEMO", "0", 1);
    qz::reloadTestHooksForTest();
    setenv("QZ_FLYFX_CLOSED", "1", 1);
    qz::reloadTestHooksForTest();
    qz::resetSystemsScriptState();
    json items = json::array();
    for (int t = 1; t <= 7; ++t) items.push_back(item(t, 2));
    items.push_back(json{{"templateId", 50}, {"stackNum", 1}});  // no icon path: not listed
    // The inventory is stored in the game directly instead of being sent through
    // flyInventoryGains, so the flights seen below come from the demonstration and not from a
    // comparison of counts.
    game_->inventory = inventoryOf(items);
    game_->syncFlyToBag();
    EXPECT_TRUE(game_->inventoryState->flyActive.empty());  // first run at clock + 3
    game_->gameTime += 3.0;
    game_->syncFlyToBag();
    ASSERT_EQ(game_->inventoryState->flyActive.size(), 5u);
    EXPECT_EQ(game_->inventoryState->flyActive[0].count, "x2");
    // The counts take in all eight entries, including the two beyond the fifth and the one without
    // an icon.
    EXPECT_EQ(game_->inventoryState->flyCounts.size(), 8u);
    unsetenv("QZ_FLYFX_CLOSED");
    qz::reloadTestHooksForTest();
}

}  // namespace
