// The world boss window: its readers on tables of cases, and the panel the
// hub creates, driven by the event's pushes the way the network thread
// delivers them, clicked through its document and answered through the
// shared dialog, with the game clock moved by whole frames.
#include "BossFixture.h"

#include "panels/bosses/WorldBoss.h"
#include "panels/SystemsWindow.h"

#include <string>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Readers take whatever JSON a push carries. Booleans count as 1 and 0, and text is read by its
// leading number, so "42abc" gives 42. Text without a number, an overflowing "1e999", null, arrays
// and objects give the caller's fallback, which differs from case to case so that a fixed default
// could not pass.
TEST(WorldBossReaders, PushNumbersAndDamageShares) {
    const struct {
        json value;
        double fallback, expected;
    } numbers[] = {{12.5, 0, 12.5},   {-3, 0, -3},     {true, 0, 1},      {false, 7, 0},       {"42abc", 0, 42},
                   {" 7.5", 0, 7.5},  {"abc", -1, -1}, {"1e999", 5, 5},   {"", 9, 9},          {nullptr, 3, 3},
                   {json::array(), 2, 2}, {json::object(), 1, 1}, {18446744073709551615ull, 0, 18446744073709551615.0}};
    // The comparison is exact. The largest unsigned 64-bit integer has no exact double, so both
    // sides round to 2^64; a reader that went through a signed integer would fail here.
    for (const auto& n : numbers) EXPECT_EQ(wbArgNumber(n.value, n.fallback), n.expected) << n.value.dump();
    const struct {
        double score, maxHp;
        const char* text;
    } shares[] = {{0.0004, 100, "<0,001%"}, {0, 100, "0,000%"}, {12.3456, 100, "12,346%"}, {50, 100, "50,000%"},
                  {-5, 100, "-5,000%"}, {1e308, 1e-308, "0,000%"}};
    // A positive share too small for three decimals is shown as "<0,001%", while a true zero keeps
    // "0,000%". Dividing 1e308 by 1e-308 overflows to infinity, and that too must read as zero.
    for (const auto& s : shares) EXPECT_EQ(wbDamageShareText(s.score, s.maxHp), s.text) << s.score;
}

// Builds the arguments of the battle view push, which are read by position: seconds left at 0,
// health at 2, its maximum at 3, the incentive level at 4, then the rankings, the player's damage
// and the number present. A changed order would silently feed one value into another's place.
json wbView(double secondsLeft, double hp, double maxHp, int strong = 0, json global = json::array(),
          json cls = json::object(), double damage = 0, int online = 3) {
    return json::array({secondsLeft, 0, hp, maxHp, strong, {{"globalRank", global}}, cls, damage, online});
}

class WorldBossTest : public BossTest {
protected:
    // Creates the window only when the hub has none, so a test that came through the systems tile
    // goes on with the panel the tile made.
    WorldBoss& boss() {
        if (!panel("world-boss")) game->preloadSysPanel("world-boss");
        current = "world-boss";
        return *dynamic_cast<WorldBoss*>(panel("world-boss"));
    }
    std::string text(const std::string& id) {
        Rml::Element* e = doc()->GetElementById(id);
        // A missing element gives a marker text, so the comparison fails with a readable message
        // instead of following a null pointer.
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string body() { return text("body"); }
    // Searches the body's markup, not just its visible words, so callers can also look for classes
    // and inline styles.
    bool shows(const std::string& t) { return body().find(t) != std::string::npos; }
    // Frames of the game (pushes, the per-frame views, the clock) of dt
    // seconds, then the views once more, at the clock the frames reached.
    void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) stepUndrawn(dt);
        view();
    }
};

TEST_F(WorldBossTest, TheSystemsTileAsksToEnterAndTheFirstViewPushOpensTheWindow) {
    game->openSystems();
    openFeatureByKey(*game, "sys", "world-boss");
    ASSERT_NE(panel("world-boss"), nullptr) << "the tile creates the window";
    EXPECT_FALSE(panel("world-boss")->open);
    EXPECT_EQ(calls("canEnterWbMap"), std::vector<json>{json::array({nullptr, 101})});
    WorldBoss& p = boss();
    // The health of 500 out of 1000 fills half of the 270 dp bar, 135 dp. The 125.9 seconds are
    // cut, not rounded, to 2:05.
    push("initWbView", wbView(125.9, 500, 1000, 0, json::array({{{"name", "Ana"}, {"score", 10}, {"cid", 101}}}),
                            {{"classRank", json::array()}, {"myRank", 0}, {"myClassRank", "-1"}}, 42, 7));
    EXPECT_TRUE(p.open);
    EXPECT_TRUE(p.viewReady && p.started && p.entered);
    EXPECT_EQ(find("#hpfill")->GetLocalProperty("width"), "135dp");
    EXPECT_EQ(text("hptx"), "500 / 1.000  (50%)");
    EXPECT_EQ(text("info"), "Tempo: 2:05   Presentes: 7   Meu dano: 42");
    // The pushed rank counts from zero: myRank 0 is shown as first place, and a negative rank as
    // none.
    EXPECT_TRUE(shows("Minha posição: 1º   Meu dano: 42"));
    EXPECT_TRUE(shows("class=\"row tx me\""));
    // The bar follows the boss's health, at most twice a second.
    push("onBossHpChanged", json::array({250}));
    // Sixteen frames of about 0.034 s make 0.55 s, just over the half second that may pass between
    // two updates of the bar.
    frames(16, 1.0 / 30.0 + 0.001);
    EXPECT_EQ(find("#hpfill")->GetLocalProperty("width"), "67.5dp");
    EXPECT_EQ(text("hptx"), "250 / 1.000  (25%)");
    // "enter" asks again; the document's own button carries it.
    click("#enter");
    EXPECT_EQ(calls("canEnterWbMap").size(), 2u);
}

TEST_F(WorldBossTest, HealthTimeAndIncentiveReadTheirPushesDefensively) {
    WorldBoss& p = boss();
    // A maximum that is zero, negative or absent counts as 1, and the percentage and the fill stay
    // within 0 to 100 even when health exceeds the maximum. Health below zero shows as 0, numbers
    // sent as text are accepted, and a payload that is no list reads as an empty one.
    const struct {
        json args;
        const char* width;
        const char* hptx;
    } bars[] = {
        {wbView(0, 5, 0), "270dp", "5 / 1  (100%)"},
        {wbView(0, 5, -9), "270dp", "5 / 1  (100%)"},
        {json::array({0, 0, 5}), "270dp", "5 / 1  (100%)"},
        {wbView(0, 2000, 1000), "270dp", "2.000 / 1.000  (100%)"},
        {wbView(0, -50, 1000), "0dp", "0 / 1.000  (0%)"},
        {json::array({0, 0, "250", "1000"}), "67.5dp", "250 / 1.000  (25%)"},
        {json("não é lista"), "0dp", "0 / 1  (0%)"},
    };
    for (const auto& b : bars) {
        push("initWbView", b.args);
        // Without this wait the bar could still show the previous case's width.
        frames(16, 1.0 / 30.0 + 0.001);
        EXPECT_EQ(find("#hpfill")->GetLocalProperty("width"), b.width) << b.args.dump();
        EXPECT_EQ(text("hptx"), b.hptx) << b.args.dump();
    }
    EXPECT_TRUE(shows("O próximo") == false);
    EXPECT_EQ(text("info").rfind("Tempo: 0:00", 0), 0u) << "an end in the past shows 0:00";

    // Level 7 is stored as 5: both incentives off, no next step, the top bonus.
    push("initWbView", wbView(60, 1, 1, 7));
    EXPECT_EQ(p.strongLevel, 5);
    EXPECT_TRUE(shows("Ataque +100%"));
    EXPECT_FALSE(shows("Próximo: +"));
    EXPECT_EQ(attr("[data-id=gold]", "class"), "btn off");
    EXPECT_EQ(attr("[data-id=silver]", "class"), "btn off");
    // The button looks disabled but still answers the click: it explains itself in a toast and
    // opens no dialog, so no silver can be offered for a sixth level.
    click("[data-id=silver]");
    EXPECT_EQ(toast(), "O incentivo já está no máximo.");
    EXPECT_EQ(modalMessage(*game), "");
    // The silver step offers the next level's bonus and chance.
    const struct {
        int level;
        const char* question;
        const char* next;
    } steps[] = {{0, "Gastar 250.000 de prata para +20% de ataque? Chance de sucesso: 100%.",
                  "Próximo: +20% de ataque (prata: 100% de chance)"},
                 {4, "Gastar 250.000 de prata para +100% de ataque? Chance de sucesso: 25%.",
                  "Próximo: +100% de ataque (prata: 25% de chance)"}};
    for (const auto& s : steps) {
        push("updateWbStrongLabel", json::array({s.level}));
        EXPECT_TRUE(shows(s.next)) << s.level;
        click("[data-id=silver]");
        EXPECT_NE(modalMessage(*game).find(s.question), std::string::npos) << modalMessage(*game);
        // Cancelling clears the dialog before the next case reads its question. It must also send
        // nothing: the check at the end of the test expects a single wbStrongBattle call.
        ASSERT_TRUE(clickModal(*game, "cancel"));
    }
    // The level comes as text here and is still read as 3. Each level is worth 20% of attack,
    // hence +60%.
    push("updateWbStrongLabel", json::array({"3"}));
    EXPECT_TRUE(shows("Ataque +60%")) << "the bonus held at level 3";
    click("[data-id=silver]");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("wbStrongBattle"), std::vector<json>{json::array({nullptr, 2})});
}

TEST_F(WorldBossTest, RankingsShowTenRowsAndMarkThePlayersOwnTwice) {
    WorldBoss& p = boss();
    json global = json::array();
    for (int i = 0; i < 15; ++i) global.push_back({{"name", "P" + std::to_string(i)}, {"score", 100 - i}, {"cid", 500 + i}});
    // The player's id now sits in the fifth row, while myRank 2 points to the third, so the two
    // ways of recognising the player mark different rows.
    global[4]["cid"] = 101;
    push("initWbView", wbView(60, 1, 1000, 0, global, {{"myRank", 2}, {"classRank", "nada"}, {"myClassRank", -1}}));
    EXPECT_EQ(count(".row"), 10);
    EXPECT_EQ(count(".row.me"), 2) << "by its id and by its rank";
    EXPECT_TRUE(shows("<span class=\"dmg\">100 (10,000%)</span>"));
    EXPECT_TRUE(shows("Minha posição: 3º"));
    click("[data-act=tab][data-id=\"1\"]");
    EXPECT_EQ(p.rankTab, 1);
    EXPECT_TRUE(shows("Ninguém acertou a Hydra ainda."));
    EXPECT_TRUE(shows("top:108.00dp;")) << "20 dp below the list's top";
    EXPECT_TRUE(shows("Minha posição: -"));
    // The tab number is read from the leading digits and falls back to 0. Tab 1 is active at this
    // point, so the fallback shows as a real change.
    act("tab", "x");
    EXPECT_EQ(p.rankTab, 0);
    act("tab", "1abc");
    EXPECT_EQ(p.rankTab, 1);
}

TEST_F(WorldBossTest, AKnockOutCountsDownAndEndsInOneBattleCheck) {
    WorldBoss& p = boss();
    push("initWbView", wbView(600, 1, 1));
    push("onShowWbTimer", json::array());
    // This short frame leaves 24.99 s, still shown as 25. It also puts the later whole-second
    // frames slightly past the end: after 25 of them 25.01 s have gone by and the countdown is
    // over.
    frames(1, 0.01);
    EXPECT_TRUE(shows("A Hydra te derrubou!"));
    EXPECT_EQ(text("deadleft"), "Você volta a lutar em 25 s");
    frames(5, 1.0);
    EXPECT_EQ(text("deadleft"), "Você volta a lutar em 20 s");
    frames(20, 1.0);
    EXPECT_EQ(p.reviveAt, 0.0);
    EXPECT_TRUE(shows("Guerra automática")) << "back to the battle view";
    // Further frames after the end would expose a check sent again on every frame.
    frames(3, 1.0);
    EXPECT_EQ(calls("wbBattleCheck"), std::vector<json>{json::array({nullptr, 101})});
    // The immediate revive asks for its gold first.
    push("onShowWbTimer", json::array());
    click("[data-act=relive]");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("wbReliveNow"), std::vector<json>{json::array({nullptr, 101})});
    push("onClearTimer", json::array());
    EXPECT_FALSE(shows("A Hydra te derrubou!"));
}

TEST_F(WorldBossTest, TheResultShowsItsAwardUntilItIsReceived) {
    WorldBoss& p = boss();
    push("initWbView", wbView(600, 1, 1));
    // The push says the event is over, but the earlier view push put the player in the map. The
    // window closes only when both the event and the stay have ended.
    push("onStartWb", json::array({false}));
    EXPECT_TRUE(p.open) << "the stay in the map holds the window";
    json award = json::array();
    for (int i = 0; i < 9; ++i) award.push_back({{"iconCode", i == 1 ? "" : "4130220000601"}, {"num", i + 1}, {"name", "Item"}});
    push("onUpdateWbResult", json::array({{{"rank1", 3}, {"rank2", 0}, {"luckyNum", 0}, {"hurt", 123456}, {"money", 50},
                                           {"exp", 7}, {"name", ""}, {"award", award}, {"killed", true}}}));
    frames(16, 1.0 / 30.0 + 0.001);
    EXPECT_TRUE(shows("Resultado do evento"));
    // Unlike myRank, the result's ranks count from one: 3 is third place and 0 means no rank.
    EXPECT_TRUE(shows(">3º</div>"));
    EXPECT_TRUE(shows(">-</div>")) << "class rank 0 and no last blow";
    EXPECT_TRUE(shows(">123.456</div>"));
    EXPECT_TRUE(shows(">0</div>")) << "lucky number 0";
    EXPECT_EQ(count("img.ic"), 6) << "seven places, one item without icon";
    EXPECT_EQ(count(".num"), 7);
    EXPECT_EQ(text("info"), "A Hydra foi derrotada!");
    click("[data-act=take]");
    EXPECT_EQ(calls("takeWbAward"), std::vector<json>{json::array({nullptr, 101})});
    push("onUpdateWbResult", json::array({{{"ok", true}}}));
    EXPECT_TRUE(shows("Prêmio recebido."));
    EXPECT_EQ(attr("button.off", "data-act"), "");
    // OK while still in the map leaves it; the event is over, so it closes.
    click("[data-act=ok]");
    EXPECT_EQ(calls("wbLeaveMap"), std::vector<json>{json::array({nullptr, 101})});
    EXPECT_FALSE(p.open);
}

TEST_F(WorldBossTest, WaitingHidesTheBodyAndTheClosedViewDismisses) {
    WorldBoss& p = boss();
    // Before the battle view only four pushes count.
    for (const char* name : {"onBossHpChanged", "updateWbOnlineNum", "updateWbStrongLabel", "onShowWbTimer"})
        p.event(name, json::array({9}));
    // The damage of 5 is the third argument of this push; myDamage staying 0 below shows that the
    // whole push was dropped.
    p.event("onUpdateWbRank", json::array({{{"globalRank", json::array({1})}}, json::object(), 5}));
    EXPECT_EQ(p.hp, 0.0);
    EXPECT_EQ(p.onlineCount, 0);
    EXPECT_EQ(p.strongLevel, 0);
    EXPECT_EQ(p.reviveAt, 0.0);
    EXPECT_EQ(p.myDamage, 0.0);
    push("onStartWb", json::array({true}));
    EXPECT_TRUE(p.open);
    frames(2, 0.6);
    EXPECT_TRUE(find("#win")->IsClassSet("entry"));
    EXPECT_EQ(body(), "");
    // The wish to collapse is remembered while waiting: the button already turns to "+", but the
    // window takes the class only once the battle view arrives.
    act("mini", "");
    frames(2, 0.6);
    EXPECT_FALSE(find("#win")->IsClassSet("mini")) << "no collapse while waiting";
    EXPECT_EQ(text("mini"), "+");
    push("initWbView", wbView(60, 1, 1));
    frames(2, 0.6);
    EXPECT_TRUE(find("#win")->IsClassSet("mini"));
    EXPECT_FALSE(find("#win")->IsClassSet("entry"));
    act("mini", "");
    // The automatic battle goes out at once; a failed answer turns it off.
    click("[data-act=auto]");
    // The switch turns on before the service answers, so a failed answer has to undo it.
    EXPECT_TRUE(p.autoBattle);
    EXPECT_EQ(calls("wbAutoBattle"), std::vector<json>{json::array({nullptr, 101, true})});
    result("wbAutoBattle", false, json::object());
    EXPECT_FALSE(p.autoBattle);
    EXPECT_EQ(attr("[data-act=auto]", "class"), "btn off");
    // The stay ends and the event is over: the closed view, whose OK closes.
    push("onClearWbView", json::array());
    EXPECT_TRUE(p.open) << "the event still runs";
    push("onStartWb", json::array({false}));
    EXPECT_FALSE(p.open);
    game->openSysPanel("world-boss");
    view();
    EXPECT_TRUE(shows("O Boss Global não está aberto."));
    click("[data-act=ok]");
    EXPECT_FALSE(p.open);
    EXPECT_TRUE(calls("wbLeaveMap").empty()) << "not in the map any more";
}

}  // namespace
}  // namespace qz::test
