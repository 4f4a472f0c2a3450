// The favourites bar of the HUD: its buttons, width and toggle position,
// which pins it leaves out, and when it is rebuilt.
#include "panels/SystemsWindow.h"
#include "HubFixture.h"
#include "panels/SystemsState.h"
#include "panels/vip/VipState.h"
#include "social/SocialState.h"

#include <vector>

#include "harness/Harness.h"
#include "panels/SystemsCatalogue.h"
#include "hud/HudState.h"

namespace {

using Keys = std::vector<std::string>;

// Runs syncFavBar against a small HUD page and reads back the buttons, sizes, classes and
// signature it leaves behind. SetUp loads the page into hudDoc; the tests then put pins, level,
// enabled list or badge state into the game state and call syncFavBar, which turns them into
// markup inside favbar-in. The signature kept in systemsState decides whether a later call builds
// again, so a test that wants a second build must change an input or clear that signature.
const char* kHud =
    "<rml><head><style>body{position:absolute;left:0;top:0;width:100%;height:100%;}"
    "#favbar{position:absolute;left:300dp;top:0;height:34dp;}"
    "#favs-toggle{position:absolute;top:0;width:18dp;height:18dp;}</style></head>"
    "<body><div id=\"favbar\"><div id=\"favbar-in\"></div></div><div id=\"favs-toggle\"></div></body></rml>";

class FavouritesBarTest : public qz::test::HubFixture {
protected:
    // The level is the first field of the bar's signature, so the 50 set here is the 50 that the
    // signature test expects. A test that needs another level must set it before its first sync.
    void SetUp() override {
        HubFixture::SetUp();
        qz::resetSystemsScriptState();
        write("hudfav.rml", kHud);
        game_->hudDoc = ui_->loadDocument("hudfav.rml");
        ASSERT_NE(game_->hudDoc, nullptr);
        game_->screenState = qz::kScreenMap;
        game_->playerLevel = 50;
    }

    Rml::Element* byId(const char* id) { return game_->hudDoc->GetElementById(id); }

    // Looked up afresh on each call, because a rebuild replaces the button elements and pointers
    // from an earlier list would no longer be valid.
    std::vector<Rml::Element*> buttons() {
        std::vector<Rml::Element*> out;
        byId("favbar-in")->QuerySelectorAll(out, ".fb");
        return out;
    }

    Keys buttonKeys() {
        Keys keys;
        for (Rml::Element* b : buttons()) keys.push_back(b->GetAttribute("data-id", std::string()));
        return keys;
    }

    // Sets the value on a loose element and reads it back, so the expected text has gone through
    // the same number formatting as the property it is compared with.
    static std::string dp(float v) {
        Rml::ElementPtr probe = std::make_unique<Rml::Element>("div");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2fdp", static_cast<double>(v));
        probe->SetProperty("left", buf);
        return probe->GetLocalProperty("left");
    }
};

TEST_F(FavouritesBarTest, NoFavouritesGiveTheEmptyBar) {
    // The page starts with an empty bar, so old content is planted first; otherwise a count of 0
    // would not show that the sync removed anything.
    byId("favbar-in")->SetInnerRML("<span>velho</span>");
    syncFavBar(*game_);
    EXPECT_EQ(byId("favbar-in")->GetNumChildren(), 0);
    EXPECT_EQ(byId("favbar")->GetLocalProperty("width"), dp(36.0f));
    EXPECT_EQ(byId("favs-toggle")->GetLocalProperty("left"), dp(327.0f));
    EXPECT_TRUE(byId("favbar")->IsClassSet("empty"));
    EXPECT_TRUE(byId("favs-toggle")->IsClassSet("empty"));
}

TEST_F(FavouritesBarTest, EightPinsWithTwoNotEnabledShowSixButtons) {
    game_->systemsState->systemFavourites = {"mail", "pray", "combine", "alchemy", "enigma", "guess", "puzzle", "achievements"};
    // The list leaves out four of the eight pins, yet only combine and enigma disappear: mail and
    // achievements show without being listed.
    game_->systemsState->enabledSystems = nlohmann::json::parse(R"(["pray", "alchemy", "guess", "puzzle"])");
    syncFavBar(*game_);
    EXPECT_EQ(buttonKeys(), (Keys{"mail", "pray", "alchemy", "guess", "puzzle", "achievements"}));
    // Buttons stand 34 dp apart from 3 dp on, and the bar is 6 dp wider than its buttons: 6 x 34 +
    // 6 = 210. The empty bar keeps 36 instead of shrinking to 6.
    const float lefts[] = {3, 37, 71, 105, 139, 173};
    auto list = buttons();
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->GetLocalProperty("left"), dp(lefts[i])) << i;
        EXPECT_EQ(list[i]->GetAttribute("data-act", std::string()), "fav-open");
    }
    EXPECT_EQ(byId("favbar")->GetLocalProperty("width"), dp(210.0f));
    EXPECT_FALSE(byId("favbar")->IsClassSet("empty"));
    EXPECT_FALSE(byId("favs-toggle")->IsClassSet("empty"));
}

TEST_F(FavouritesBarTest, ThreePinsPlaceTheToggle) {
    game_->systemsState->systemFavourites = {"pray", "nao-catalogado", "combine", "monster-heart"};
    syncFavBar(*game_);
    EXPECT_EQ(buttonKeys(), (Keys{"pray", "combine", "monster-heart"}));
    // Three buttons count, not four pins: 3 x 34 + 6 = 108. The toggle follows half the width, 309
    // + 108 / 2 = 363, as the empty bar gave 309 + 36 / 2 = 327.
    EXPECT_EQ(byId("favbar")->GetLocalProperty("width"), dp(108.0f));
    EXPECT_EQ(byId("favs-toggle")->GetLocalProperty("left"), dp(363.0f));
    // The bar shows the catalogue label, not the accented display label.
    std::vector<Rml::Element*> names;
    byId("favbar-in")->QuerySelectorAll(names, ".n");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2]->GetInnerRML(), "Coracao Monstro");
    EXPECT_EQ(game_->systemsState->systemFavourites.size(), 4u);  // the unknown pin stays in the list
}

TEST_F(FavouritesBarTest, PinnedFairyShowsAtAnyLevel) {
    game_->playerLevel = 1;
    game_->systemsState->systemFavourites = {"fairy"};
    syncFavBar(*game_);
    EXPECT_EQ(buttonKeys(), Keys{"fairy"});
}

TEST_F(FavouritesBarTest, RebuildsOnlyWhenTheSignatureChanges) {
    game_->systemsState->systemFavourites = {"mail", "pray"};
    syncFavBar(*game_);
    const std::string signature = game_->systemsState->favBarSignature;
    // The fields are level, HUD badge state, enabled list and pins; the star stands for an enabled
    // list that has not been set.
    EXPECT_EQ(signature, "50|0|*,mail,pray");

    // Unread mail alone does not rebuild: the HUD's badge state drives it.
    game_->socialState->mailBadgeCount = 3;
    syncFavBar(*game_);
    std::vector<Rml::Element*> dots;
    byId("favbar-in")->QuerySelectorAll(dots, ".ndot");
    EXPECT_TRUE(dots.empty());

    // The HUD refresh changes its badge state and empties the signature.
    game_->hud->hudBadgeState = 1;
    game_->systemsState->favBarSignature.clear();
    syncFavBar(*game_);
    byId("favbar-in")->QuerySelectorAll(dots, ".ndot");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0]->GetParentNode()->GetAttribute("data-id", std::string()), "mail");

    // Same state next frame: the markup is left alone.
    byId("favbar-in")->SetInnerRML("<span id=\"marca\"></span>");
    syncFavBar(*game_);
    EXPECT_NE(game_->hudDoc->GetElementById("marca"), nullptr);

    // A level, enabled list or pin change rebuilds.
    game_->systemsState->enabledSystems = nlohmann::json::parse(R"(["pray"])");
    syncFavBar(*game_);
    EXPECT_EQ(game_->hudDoc->GetElementById("marca"), nullptr);
    EXPECT_EQ(game_->systemsState->favBarSignature, "50|1|[\"pray\"],mail,pray");
}

TEST_F(FavouritesBarTest, TimeCardDotFollowsTheHint) {
    game_->systemsState->systemFavourites = {"time-cards"};
    game_->vipState->timeCardHintUntil = game_->gameTime + 5.0;
    syncFavBar(*game_);
    std::vector<Rml::Element*> dots;
    byId("favbar-in")->QuerySelectorAll(dots, ".ndot");
    EXPECT_EQ(dots.size(), 1u);
}

TEST_F(FavouritesBarTest, WithoutTheHudDocumentNothingHappens) {
    game_->hudDoc = nullptr;
    game_->systemsState->systemFavourites = {"mail"};
    syncFavBar(*game_);
    // The signature must stay empty here: if it were stored without a page to fill, the same pins
    // would look unchanged once a page exists.
    EXPECT_EQ(game_->systemsState->favBarSignature, "");
}

}  // namespace
