// Opening and preloading panels by key: creation on first use, the closing
// rules between panels and their families, and clicks reaching the panel.
#include "HubFixture.h"

#include <algorithm>

using qz::test::panelLog;
using qz::test::PanelSpec;
using Log = std::vector<std::string>;

namespace {

class HubOpenTest : public qz::test::HubFixture {
protected:
    // The keys are chosen for the family rules: "castle-warx" shares the first ten characters of
    // "castle-war" but has no hyphen after them. "test-missing" names a document that is not
    // written until its test does so.
    void SetUp() override {
        HubFixture::SetUp();
        for (const char* key : {"clan", "mail", "pet-guard", "pet-guard-inside", "pet-talent", "pet-talent-stones",
                                "castle-war", "castle-war-world", "castle-war-rank", "castle-warx"})
            registerPanel(key);
        registerPanel("test-stay", PanelSpec{.staysOpen = true});
        registerPanel("test-missing", PanelSpec{.document = "missing.rml"});
    }
};

// Keys must match exactly, including case and trailing spaces. A refused key must leave the map
// empty, which a plain operator[] lookup would break by inserting a null entry.
TEST_F(HubOpenTest, UnknownKeyAnswersFalseAndCreatesNoEntry) {
    for (const char* key : {"nao-existe", "Clan", "clan ", ""}) {
        EXPECT_FALSE(game_->openSysPanel(key)) << key;
        EXPECT_FALSE(game_->preloadSysPanel(key)) << key;
    }
    EXPECT_TRUE(game_->sysPanels.empty());
}

TEST_F(HubOpenTest, FirstOpenCreatesLoadsAndOpensThePanel) {
    ASSERT_TRUE(game_->openSysPanel("clan"));
    auto* clan = panel("clan");
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(clan->game, game_.get());
    ASSERT_NE(clan->document, nullptr);
    EXPECT_TRUE(clan->open);
    EXPECT_TRUE(clan->dirty);
    EXPECT_FALSE(clan->document->IsVisible(false));  // shown by the per-frame view, not here
    EXPECT_EQ(panelLog(), Log{"clan:opened"});
}

TEST_F(HubOpenTest, ReopeningAnOpenPanelMarksItDirtyAndCallsOpenedAgain) {
    ASSERT_TRUE(game_->openSysPanel("clan"));
    auto* clan = panel("clan");
    // Cleared by hand, so the later check proves that the second open set it again.
    clan->dirty = false;
    const auto* firstDocument = clan->document;
    ASSERT_TRUE(game_->openSysPanel("clan"));
    EXPECT_TRUE(clan->open);
    EXPECT_TRUE(clan->dirty);
    EXPECT_EQ(clan->document, firstDocument);  // loaded once
    EXPECT_EQ(panelLog(), (Log{"clan:opened", "clan:opened"}));
}

// Each case opens one panel over others and checks who survives. "pet-guard" and "pet-talent" are
// different families in spite of the common "pet-", while everything beginning with "castle-war"
// belongs together. A panel with staysOpen is left alone by outsiders.
TEST_F(HubOpenTest, FamiliesAndStayingPanels) {
    struct Case {
        const char* name;
        std::vector<std::string> openFirst;
        std::string open;
        std::vector<std::string> expectOpen;
        std::vector<std::string> expectClosed;
    };
    const Case cases[] = {
        {"pet guard pair", {"pet-guard"}, "pet-guard-inside", {"pet-guard", "pet-guard-inside"}, {}},
        {"pet talent pair", {"pet-talent-stones"}, "pet-talent", {"pet-talent", "pet-talent-stones"}, {}},
        {"other family closes", {"pet-guard"}, "pet-talent", {"pet-talent"}, {"pet-guard"}},
        {"robbery is castle-war-world",
         {"castle-war", "castle-war-rank", "clan"},
         "robbery",
         {"castle-war", "castle-war-rank", "castle-war-world"},
         {"clan"}},
        {"prefix of ten characters", {"castle-warx"}, "castle-war", {"castle-war", "castle-warx"}, {}},
        {"outsider closes castle war", {"castle-war", "castle-war-rank"}, "mail", {"mail"},
         {"castle-war", "castle-war-rank"}},
        {"staying panel stays", {"test-stay"}, "clan", {"test-stay", "clan"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Panels live on from case to case, so their flags are reset directly; opening or closing
        // through the game would run the very rules under test.
        for (auto& [key, p] : game_->sysPanels) p->open = false;
        for (const std::string& key : c.openFirst) {
            // Preloading creates the panel without closing others, and the flag is then set by
            // hand. That lets a case start with any mix of open panels.
            ASSERT_TRUE(game_->preloadSysPanel(key));
            panel(key)->open = true;
        }
        // Drops the preload lines, which the check at the end of the loop would reject.
        panelLog().clear();
        ASSERT_TRUE(game_->openSysPanel(c.open));
        for (const std::string& key : c.expectOpen) EXPECT_TRUE(isOpen(key)) << key;
        for (const std::string& key : c.expectClosed) {
            EXPECT_FALSE(isOpen(key)) << key;
            EXPECT_NE(std::find(panelLog().begin(), panelLog().end(), key + ":closed"), panelLog().end()) << key;
        }
        // Nobody else is told anything but the opened panel.
        const std::string opened = c.open == "robbery" ? "castle-war-world" : c.open;
        for (const std::string& line : panelLog())
            EXPECT_TRUE(line == opened + ":opened" || line.ends_with(":closed")) << line;
    }
    // The alias must not leave an entry under its own name. count() is used because indexing would
    // create one.
    EXPECT_FALSE(game_->sysPanels.count("robbery"));
}

// The panels are preloaded in a different order from their keys, so the log shows key order and
// not creation order. All closings come before the new panel's "opened".
TEST_F(HubOpenTest, ClosingWalksInKeyOrderAndSkipsClosedPanels) {
    for (const char* key : {"pet-talent", "clan", "castle-war", "mail"}) ASSERT_TRUE(game_->preloadSysPanel(key));
    panel("pet-talent")->open = true;
    panel("clan")->open = true;
    panel("castle-war")->open = true;  // "mail" stays closed and must not be told "closed"
    panelLog().clear();
    ASSERT_TRUE(game_->openSysPanel("pet-guard"));
    EXPECT_EQ(panelLog(), (Log{"castle-war:closed", "clan:closed", "pet-talent:closed", "pet-guard:opened"}));
}

// The load failure has to be found before the closing rules run, otherwise the player would lose
// "clan" and get nothing for it. The entry stays in the map with a null document, and that
// remembers the failure.
TEST_F(HubOpenTest, MissingDocumentFailsOnceAndLeavesTheOpenPanelAlone) {
    ASSERT_TRUE(game_->openSysPanel("clan"));
    EXPECT_FALSE(game_->openSysPanel("test-missing"));
    ASSERT_TRUE(game_->sysPanels.count("test-missing"));
    EXPECT_EQ(game_->sysPanels["test-missing"]->document, nullptr);
    EXPECT_TRUE(isOpen("clan"));
    // The document is not tried again: no second file write makes it appear.
    write("missing.rml", qz::test::kPanelDocument);
    EXPECT_FALSE(game_->openSysPanel("test-missing"));
    EXPECT_FALSE(game_->preloadSysPanel("test-missing"));
    EXPECT_TRUE(isOpen("clan"));
    EXPECT_EQ(panelLog(), Log{"clan:opened"});
}

// The panel is told "preload" on each call, even while it is open, but the flag keeps its value
// both ways: closed stays closed and open stays open.
TEST_F(HubOpenTest, PreloadNeverChangesTheOpenFlag) {
    ASSERT_TRUE(game_->preloadSysPanel("mail"));
    auto* mail = panel("mail");
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(mail->document, nullptr);
    EXPECT_FALSE(mail->open);
    ASSERT_TRUE(game_->preloadSysPanel("mail"));
    EXPECT_FALSE(mail->open);
    ASSERT_TRUE(game_->openSysPanel("mail"));
    ASSERT_TRUE(game_->preloadSysPanel("mail"));
    EXPECT_TRUE(mail->open);
    EXPECT_EQ(panelLog(), (Log{"mail:preload", "mail:preload", "mail:opened", "mail:preload"}));
    EXPECT_FALSE(game_->preloadSysPanel("robbery"));  // the alias belongs to opening only
}

// A log line holds key, act, id and the state of the dirty flag when the action ran. "buy:9:dirty"
// therefore shows the flag was set before the call, and a missing data-id arrives as an empty
// string, hence the two colons in "close::dirty".
TEST_F(HubOpenTest, ClickOnDataActMarksDirtyThenCallsAction) {
    ASSERT_TRUE(game_->openSysPanel("clan"));
    auto* clan = panel("clan");
    clan->dirty = false;
    panelLog().clear();
    clan->document->GetElementById("inner")->Click();  // inside the element that carries data-act
    clan->document->GetElementById("bare")->Click();   // data-act without data-id
    // Reset again so that the ignored click can be seen to leave the flag alone.
    clan->dirty = false;
    clan->document->GetElementById("plain")->Click();  // no data-act: ignored
    EXPECT_EQ(panelLog(), (Log{"clan:action:buy:9:dirty", "clan:action:close::dirty"}));
    EXPECT_FALSE(clan->dirty);
}

TEST_F(HubOpenTest, ClickOnTheDocumentOfADestroyedPanelDoesNothing) {
    ASSERT_TRUE(game_->openSysPanel("clan"));
    // Taken before the map is cleared: the document outlives its panel, so a click on it can still
    // arrive and must not reach the destroyed object.
    Rml::ElementDocument* stale = panel("clan")->document;
    game_->sysPanels.clear();  // what leaving the world does
    panelLog().clear();
    stale->GetElementById("inner")->Click();
    EXPECT_TRUE(panelLog().empty());
    // A new panel under the key gets a document of its own.
    ASSERT_TRUE(game_->openSysPanel("clan"));
    EXPECT_NE(panel("clan")->document, stale);
}

}  // namespace
