// The achievement catalogue, its chat tooltip and target, and the way into
// the player-information panel.
#include "tests/panels/HubFixture.h"

#include "panels/records/Achievements.h"
#include "panels/records/PlayerInfo.h"

#include <string>

namespace qz::test {
namespace {

using nlohmann::json;

// Feeds JSON lists to readAchieveCatalogue and checks the global achieveCatalogue and the markup
// that achievementTipMarkup builds from it, then calls openPlayerInfo with accepted and refused
// ids. The catalogue, its version and the pending target are globals that outlive a test, so the
// first fixture clears them after each of its tests. The target of the "pinfo" panel is not reset
// here, so its test starts from the values it finds and follows them from row to row.
class AchieveCatalogueTest : public ::testing::Test {
protected:
    void TearDown() override { clearAchievePanelGlobals(); }
};

TEST_F(AchieveCatalogueTest, ReadsRecordsClampingKindAndColour) {
    readAchieveCatalogue(json::parse(R"([
        7, "x", null,
        {"id": 11, "name": "Sem tipo"},
        {"id": "12", "kind": 9, "color": -3, "type": 4, "award": 15, "show": 2, "isAward": 1,
         "name": "N", "desc": "D", "detail": "E", "prize": "P",
         "reqs": [{"id": 5, "name": "Matar", "num": 10}, 3, {"name": "Falar"}]},
        {"id": 13, "kind": 0, "color": 7, "reqs": {"id": 1}},
        {"id": 14, "kind": 3.9, "color": "2"}
    ])"));
    // The loop and the lookups below index up to element 3, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(achieveCatalogue.size(), 4u) << "elements that are not objects add nothing";
    struct Case {
        std::int64_t id;
        int kind, color;
        std::size_t reqs;
    };
    // A missing kind reads as 1, 0 is raised to 1, 9 is lowered to 6 and 3.9 is cut to 3. Colour
    // -3 becomes 0, 7 becomes 4 and the string "2" reads as 2. Record 12 keeps two of its three
    // requirements because the bare 3 is dropped, and the object given as reqs in record 13 counts
    // as none.
    const Case cases[] = {{11, 1, 0, 0}, {12, 6, 0, 2}, {13, 1, 4, 0}, {14, 3, 2, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        const AchieveRecord& r = achieveCatalogue[i];
        EXPECT_EQ(r.id, cases[i].id) << i;
        EXPECT_EQ(r.kind, cases[i].kind) << i;
        EXPECT_EQ(r.color, cases[i].color) << i;
        EXPECT_EQ(r.reqs.size(), cases[i].reqs) << i;
    }
    const AchieveRecord& full = achieveCatalogue[1];
    EXPECT_EQ(full.type, 4);
    EXPECT_EQ(full.award, 15);
    EXPECT_EQ(full.show, 2);
    EXPECT_EQ(full.isAward, 1);
    // Four different letters joined in a fixed order, so two swapped fields would show as well as
    // a missing one.
    EXPECT_EQ(full.name + full.desc + full.detail + full.prize, "NDEP");
    EXPECT_EQ(full.reqs[0].id, 5);
    EXPECT_EQ(full.reqs[0].name, "Matar");
    EXPECT_DOUBLE_EQ(full.reqs[0].num, 10.0);
    EXPECT_EQ(full.reqs[1].name, "Falar");
    EXPECT_DOUBLE_EQ(full.reqs[1].num, 0.0);
    // An empty list empties the catalogue.
    readAchieveCatalogue(json::array());
    EXPECT_TRUE(achieveCatalogue.empty());
}

TEST_F(AchieveCatalogueTest, TooltipOfTheFirstRecordWithTheId) {
    EXPECT_EQ(achievementTipMarkup(1), "") << "before any catalogue";
    readAchieveCatalogue(json::parse(R"([
        {"id": 1, "color": 3, "award": 20, "name": "Caça & <Pesca>", "desc": "Pegue 5 > 4"},
        {"id": 1, "color": 1, "award": 99, "name": "Outra"},
        {"id": 2, "name": "Dois"}
    ])"));
    EXPECT_EQ(achievementTipMarkup(1),
              "<div class=\"th\" style=\"color: #ff7cff;\">Caça &amp; &lt;Pesca&gt;<div class=\"ln\" "
              "style=\"font-size: 10dp; color: #a0b9e6;\">Conquista · 20 pontos</div></div>"
              "<div class=\"ln\">Pegue 5 &gt; 4</div>");
    // Record 2 has no colour, which reads as 0 and gives white.
    EXPECT_NE(achievementTipMarkup(2).find("color: #ffffff;\">Dois<"), std::string::npos);
    EXPECT_EQ(achievementTipMarkup(3), "");
}

TEST_F(AchieveCatalogueTest, ClearingForgetsCatalogueVersionAndTarget) {
    readAchieveCatalogue(json::parse(R"([{"id": 1}])"));
    achieveCatalogueVersion = "v9";  // the achievements panel's reply handling stores it beside the list
    setAchievementsTarget(77, "Ana");
    // Checked before the clearing, so that the zero and the empty name below can only come from
    // it.
    EXPECT_EQ(pendingAchieveTargetId, 77);
    EXPECT_EQ(pendingAchieveTargetName, "Ana");
    clearAchievePanelGlobals();
    EXPECT_TRUE(achieveCatalogue.empty());
    EXPECT_EQ(achieveCatalogueVersion, "");
    EXPECT_EQ(pendingAchieveTargetId, 0);
    EXPECT_EQ(pendingAchieveTargetName, "");
    EXPECT_EQ(achievementTipMarkup(1), "");
}

class PlayerInfoOpenerTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        registerPanel("pinfo");
    }
};

TEST_F(PlayerInfoOpenerTest, StoresTheTargetAndOpensThePanel) {
    struct Case {
        std::int64_t id;
        const char* name;
        int mode;
        bool opens;
        int tab;
    };
    // Ids 0 and -5 open nothing and come first, while the panel is still closed. Mode 1 starts on
    // tab 1, and modes 0 and 2 on tab 0.
    const Case cases[] = {
        {0, "Ninguém", 1, false, 0}, {-5, "Ninguém", 0, false, 0}, {42, "Ana", 0, true, 0},
        {43, "Bia", 1, true, 1},     {44, "Caio", 2, true, 0},
    };
    // The target outlives panels and games: start from whatever it holds.
    std::int64_t lastId = pinfoTargetId;
    std::string lastName = pinfoTargetName;
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        panelLog().clear();
        openPlayerInfo(*game_, c.id, c.name, c.mode);
        if (c.opens) {
            lastId = c.id;
            lastName = c.name;
            ++opened;
            EXPECT_EQ(pinfoStartTab, c.tab);
            // Opening the open panel again runs its opening once more.
            EXPECT_EQ(panelLog(), (std::vector<std::string>{"pinfo:opened"}));
        } else {
            EXPECT_TRUE(panelLog().empty());
        }
        // After a refused row these are still the values from before the call, so a refusal must
        // leave the target untouched.
        EXPECT_EQ(pinfoTargetId, lastId);
        EXPECT_EQ(pinfoTargetName, lastName);
        EXPECT_EQ(isOpen("pinfo"), opened > 0);
    }
}

}  // namespace
}  // namespace qz::test
