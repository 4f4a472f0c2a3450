// The recharge window: its number and ladder rules, the amounts the player
// types or steps, exchanges and claims with their results, and the window
// drawn from a result.
#include <gtest/gtest.h>

#include <string>

#include "hud/HudState.h"
#include "market/MarketCatalogue.h"
#include "market/Recharge.h"
#include "rml/Rml.h"
#include "tests/market/npc/NpcFixture.h"
#include "util/Format.h"
#include "world/scene/SceneHelpers.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A fraction is cut, not rounded (12.9 gives 12), and a negative value or NaN becomes 0. 1e30 is
// far beyond what a 64-bit integer holds, so it must be clamped to the largest one before the
// conversion; converting it directly would be undefined.
TEST(RechargeRules, GroupedIntByTable) {
    const std::pair<double, const char*> cases[] = {
        {1234567, "1.234.567"}, {999, "999"}, {1000, "1.000"}, {0, "0"}, {-5, "0"}, {12.9, "12"},
        {1e30, "9.223.372.036.854.775.807"}, {std::nan(""), "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(groupedInt(value), text) << value;
}

// A trailing slash on the server's address must not be doubled before the path is added. The rows
// with a file or script scheme expect no page at all, so the function has to look at the scheme
// and not merely append to the text.
TEST(RechargeRules, DonationPageIsTheServiceAddressOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://jogo.exemplo.com", "https://jogo.exemplo.com/recarga"},
        {"https://jogo.exemplo.com/", "https://jogo.exemplo.com/recarga"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/recarga"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& [server, url] : cases) EXPECT_EQ(donationPageUrl(server), url) << server;
}

// Shared by the ladder table and the window tests. Paired with a total of 600, two tiers are
// reached and the third is 400 points away; changing a threshold also moves the expected mark
// positions, bar width and progress text further down.
const json kTiers = json::parse(R"([{"pts": 100, "index": 1, "item": {"name": "A"}},
                                    {"pts": 500, "index": 2, "item": {"name": "B"}},
                                    {"pts": 1000, "index": 3, "item": {"name": "C"}}])");

// The highest tier sets the scale: 600 of 1000 fills 0.6 of the bar, and the marks stand at
// 100/1000 and 500/1000 of its 296 dp, which is 29.6 and 148.0. A total equal to a threshold
// counts as reached. The points value enters none of these numbers, yet without it the whole
// ladder stays empty.
TEST(RechargeRules, LadderByTable) {
    struct Case {
        const char* name;
        json data;
        // The fill is a share from 0 to 1, while next and top are thresholds in points. A next of
        // 0 means that no tier is left to reach.
        double fill, next, top;
        const char* marks;
    };
    const Case cases[] = {
        {"between tiers", {{"points", 1}, {"total", 600}, {"tiers", kTiers}}, 0.6, 1000, 1000,
         R"(<div class="mk on" style="left:29.6dp;"/><div class="mk on" style="left:148.0dp;"/>)"
         R"(<div class="mk" style="left:296.0dp;"/>)"},
        {"all reached", {{"points", 1}, {"total", 1000}, {"tiers", kTiers}}, 1.0, 0, 1000,
         R"(<div class="mk on" style="left:29.6dp;"/><div class="mk on" style="left:148.0dp;"/>)"
         R"(<div class="mk on" style="left:296.0dp;"/>)"},
        {"no tiers", {{"points", 1}, {"total", 50}}, 0.0, 0, 0, ""},
        {"no points: not known", {{"total", 600}, {"tiers", kTiers}}, 0.0, 0, 0, ""},
        {"tiers not an array", {{"points", 1}, {"total", 600}, {"tiers", "x"}}, 0.0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const RechargeLadder l = rechargeLadder(c.data);
        // Compared at the bar's width, so the tolerance is a hundredth of a dp rather than a
        // hundredth of the share, which would let the bar be almost 3 dp off.
        EXPECT_NEAR(l.fill * 296.0, c.fill * 296.0, 0.01) << c.name;
        EXPECT_EQ(l.next, c.next) << c.name;
        EXPECT_EQ(l.top, c.top) << c.name;
        EXPECT_EQ(l.marks, c.marks) << c.name;
    }
    EXPECT_EQ(formatFixed1(static_cast<float>(rechargeLadder(cases[0].data).fill * 296.0)), "177.6");
}

// The states have an order. A tier without an item is empty even when 5000 points are well past
// its 2000, and a claimed tier offers no button although its threshold is reached. Otherwise the
// total decides between the button and the points still missing, 1000 - 600 = 400. Item names are
// escaped, since they go into markup.
TEST(RechargeRules, TierCardByTable) {
    struct Case {
        const char* name;
        json tier;
        double total;
        const char* card;
    };
    const Case cases[] = {
        {"without item", {{"pts", 2000}, {"index", 4}}, 5000,
         R"(<div class="card empty"><div class="cp">2.000</div><div class="sl"><div class="pl">+</div></div>)"
         R"(<div class="nm">Prêmio a definir</div><div class="tg">Livre</div><div class="ac">Em breve</div></div>)"},
        {"reached, unclaimed, bound and unique",
         {{"pts", 500}, {"index", 2}, {"qty", 3}, {"bound", true}, {"uniq", true}, {"item", {{"name", "Asa <b>"}}}},
         600,
         R"(<div class="card ready"><div class="cp">500</div><div class="sl"><div class="pl">+</div>)"
         R"(<div class="q">@3x</div></div><div class="nm">Asa &lt;b&gt;</div><div class="tg"><span class="y">Fixado</span>)"
         R"( · <span class="y">Único</span></div><button class="claim" data-act="claim" data-id="@2">Resgatar</button></div>)"},
        {"claimed", {{"pts", 100}, {"claimed", true}, {"item", {{"name", "A"}}}}, 600,
         R"(<div class="card claimed"><div class="cp">100</div><div class="sl"><div class="pl">+</div></div>)"
         R"(<div class="nm">A</div><div class="tg">Livre</div><div class="ac ok">✓ Resgatado</div></div>)"},
        {"not reached", {{"pts", 1000}, {"item", {{"name", "C"}}}}, 600,
         R"(<div class="card"><div class="cp">1.000</div><div class="sl"><div class="pl">+</div></div>)"
         R"(<div class="nm">C</div><div class="tg">Livre</div><div class="ac">Faltam 400</div></div>)"},
        {"not an object", 7, 600,
         R"(<div class="card empty"><div class="cp">0</div><div class="sl"><div class="pl">+</div></div>)"
         R"(<div class="nm">Prêmio a definir</div><div class="tg">Livre</div><div class="ac">Em breve</div></div>)"},
    };
    // "@N" stands for the decimal text the shop helpers write for N.
    auto expand = [](std::string text) {
        // Marks other than these two stay in the text unexpanded, so a row with a new number must
        // add it here. The match is by prefix: "@25" would be taken as "@2" followed by a 5.
        for (const char* n : {"2", "3"}) {
            const std::string mark = std::string("@") + n;
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), intText(std::atof(n)));
        }
        return text;
    };
    for (const Case& c : cases) EXPECT_EQ(rechargeTierCard(c.tier, c.total), expand(c.card)) << c.name;
}

// The window is already open when a test body starts, so one request for points has been recorded
// before its first line. Replies are handed in as events through result(), which lets a test
// choose how long a request stays pending.
class RechargeTest : public NpcGameTest {
protected:
    void SetUp() override {
        NpcGameTest::SetUp();
        game->openRecharge();
        // A fatal failure here makes the framework skip the test body, which would otherwise use a
        // null window through rml() and value().
        ASSERT_NE(window(), nullptr);
    }
    Rml::ElementDocument* window() { return game->marketState->recharge.rechargeWindow; }
    RechargeState& recharge() { return game->marketState->recharge; }
    // The call itself is reported as successful here; a refusal by the service travels inside the
    // value, as a false "flag" with a message.
    void result(const std::string& method, const json& value) {
        game->handleEvent({"qz:rpcResult", {{"method", method}, {"ok", true}, {"result", value}}});
    }
    // Only the balance varies. This delivers a reply without a request having been made, so it
    // adds nothing to the recorded calls.
    void points(std::int64_t n) {
        result("getRechargePoints", {{"points", n}, {"total", 600}, {"tiers", kTiers}});
    }
    // An absent element gives a text that no expectation matches, so the test fails with a
    // readable message instead of following a null pointer.
    std::string rml(const char* id) {
        Rml::Element* e = window()->GetElementById(id);
        return e ? e->GetInnerRML() : "<missing>";
    }
    std::string value(const char* id) {
        Rml::Element* e = window()->GetElementById(id);
        return e ? e->GetAttribute("value") : "<missing>";
    }
};

TEST_F(RechargeTest, OpeningAsksForPointsAndShowsLoadingUntilThey) {
    stepUndrawn();
    EXPECT_TRUE(ui.isDocumentVisible(window()));
    EXPECT_EQ(rml("grid"), R"(<div id="load">Carregando...</div>)");
    EXPECT_EQ(rml("ptsv"), "0");
    ASSERT_EQ(calls("getRechargePoints").size(), 1u);
    EXPECT_EQ(calls("getRechargePoints")[0], json::array({nullptr}));

    // This reply carries no rates, so the 1 gold and 10 papers per point expected below do not
    // come from it.
    result("getRechargePoints", {{"points", 1234567}, {"total", 600}, {"tiers", kTiers}});
    stepUndrawn();
    EXPECT_EQ(rml("ptsv"), "1.234.567");
    EXPECT_EQ(rml("rtg"), "1 ponto = 1 ouro");
    EXPECT_EQ(rml("rtp"), "1 ponto = 10 papéis");
    EXPECT_EQ(rml("progr"), "Próximo prêmio em <b>400</b> pontos");
    EXPECT_EQ(window()->GetElementById("barf")->GetLocalProperty("width"), "177.6dp");
    EXPECT_NE(rml("grid").find("Resgatar"), std::string::npos);

    // Malformed results keep the data: only this handling ends.
    for (const json& bad : {json(nullptr), json("x"), json::array({1}), json{{"total", 5}}}) {
        // A frame is drawn after each bad reply, so the balance checked is one that survived a
        // redraw and not just text left over from before. The last reply is well formed except
        // that it lacks the points.
        result("getRechargePoints", bad);
        stepUndrawn();
        EXPECT_EQ(rml("ptsv"), "1.234.567") << bad.dump();
    }

    game->rechargeAction("close", "");
    stepUndrawn();
    EXPECT_FALSE(ui.isDocumentVisible(window()));
}

// The rows share one window and run in order, each starting from the amounts the row before left.
// "minus steps down" gives 499 only because the paper amount stood at 500, and that 499 then stays
// through the gold rows. Each amount is capped by the balance on its own: 500 gold and 499 paper
// stand together on 500 points.
TEST_F(RechargeTest, AmountsByTable) {
    struct Case {
        const char* name;
        std::int64_t points;  // -1: no points result yet
        const char* act;      // empty: typed into the field
        // Also selects which field is read back. Typed rows go to slot 0, the gold one, so they
        // must name gold here.
        const char* id;
        const char* typed;
        std::int64_t gold, paper;
        const char* field;
    };
    const Case cases[] = {
        {"max before points is 0", -1, "max", "gold", "", 0, 0, "0"},
        {"minus at 0 stays 0", 500, "minus", "gold", "", 0, 0, "0"},
        {"max takes every point", 500, "max", "paper", "", 0, 500, "500"},
        {"plus at the points stays", 500, "plus", "paper", "", 0, 500, "500"},
        {"minus steps down", 500, "minus", "paper", "", 0, 499, "499"},
        {"letters are dropped", 500, "", "gold", "12a3", 123, 499, "123"},
        {"too many are cut", 500, "", "gold", "9999", 500, 499, "500"},
        {"huge text saturates and is cut", 500, "", "gold", "99999999999999999999999", 500, 499, "500"},
        {"unknown id is gold", 500, "plus", "outro", "", 500, 499, "500"},
    };
    for (const Case& c : cases) {
        // Delivering the balance again must not reset the amounts, because later rows build on
        // them.
        if (c.points >= 0) points(c.points);
        if (*c.act) game->rechargeAction(c.act, c.id);
        else game->rechargeInput(0, c.typed);
        EXPECT_EQ(recharge().rechargeAmounts[0], c.gold) << c.name;
        EXPECT_EQ(recharge().rechargeAmounts[1], c.paper) << c.name;
        const bool paper = std::string(c.id) == "paper";
        EXPECT_EQ(value(paper ? "inp" : "ing"), c.field) << c.name;
    }
    // The paper line multiplies by its rate, 499 x 10 = 4.990, while gold is one to one.
    stepUndrawn();
    EXPECT_EQ(rml("outg"), "Você receberá <b>500</b> ouro");
    EXPECT_EQ(rml("outp"), "Você receberá <b>4.990</b> papéis de ouro");
}

// Exchange and claim share a single busy flag: a pending exchange also blocks a claim, and the
// result of either frees both. The refused actions are proved by the call lists at the end, which
// hold one exchange and one claim.
TEST_F(RechargeTest, ExchangeAndClaimWaitForTheirResults) {
    game->rechargeAction("trade", "gold");
    EXPECT_EQ(game->hud->toastText, "Informe quantos pontos quer trocar.");
    points(500);
    game->rechargeAction("max", "paper");
    game->rechargeAction("trade", "paper");
    game->rechargeAction("trade", "paper");  // busy: refused
    game->rechargeAction("claim", "2");      // busy: refused
    EXPECT_TRUE(recharge().rechargeBusy);

    // With no message in the result a default text is shown. Success also clears the exchanged
    // amount, both in the state and in its field.
    result("rechargeExchange", {{"flag", true}});
    EXPECT_FALSE(recharge().rechargeBusy);
    EXPECT_EQ(game->hud->toastText, "Feito.");
    EXPECT_EQ(recharge().rechargeAmounts[1], 0);
    EXPECT_EQ(value("inp"), "0");

    game->rechargeAction("claim", "2");
    game->rechargeAction("claim", "3");  // busy: refused
    // A refusal ends the wait as well and shows the service's own message.
    result("rechargeClaim", {{"flag", false}, {"message", "Degrau ainda não alcançado."}});
    EXPECT_EQ(game->hud->toastText, "Degrau ainda não alcançado.");
    result("rechargeClaim", "texto");  // a malformed late result ends only its handling
    EXPECT_EQ(game->hud->toastText, "Não foi possível concluir.");

    const std::vector<json> exchanges = calls("rechargeExchange");
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0], json::parse(R"([{"kind": "paper", "points": 500}])"));
    const std::vector<json> claims = calls("rechargeClaim");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0], json::parse(R"([{"index": 2}])"));
    // Opening, then once after every exchange or claim result.
    EXPECT_EQ(calls("getRechargePoints").size(), 4u);
}

// The address is visible only in the log line, so the capture has to exist before the action runs.
// It is built from the address of the service the game is connected to, here the test's own.
TEST_F(RechargeTest, TopUpOpensOnlyTheServicesOwnPage) {
    setEnv("QZ_NO_BROWSER", "1");
    LogCapture log;
    game->rechargeAction("topup", "");
    EXPECT_EQ(game->hud->toastText, "Abrindo a página de doação no navegador.");
    EXPECT_TRUE(log.contains("[recarga] abrindo a pagina de doacao " + service.baseUrl() + "/recarga"))
        << log.all();
}

}  // namespace
}  // namespace qz::test
