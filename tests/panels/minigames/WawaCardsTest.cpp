// The fortune panel's card game: hand names and the flip's easing as
// tables; then the card page in a game signed in to the fake service: a
// whole round (deal, mark, exchange, award), the gates and questions of the
// card clicks, the award table's defaults, replies the service refuses and
// the frozen flip of the automation act.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/minigames/Wawa.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "support/ModalClicks.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Pins the order in which hand names win. A run of four beats a pair, so 1,1,2,3,4 is "Straight 4"
// and not "OnePair". Card order does not matter: 6,4,2,5,3 still makes a run of five. A single
// card of 0 or -1 turns the whole hand into the waiting name.
TEST(WawaCardRules, HandsAreNamedByTheirCountsAndRuns) {
    struct Row {
        std::array<int, 5> cards;
        const char* name;
    };
    const Row rows[] = {
        {{3, 3, 3, 3, 3}, "Tudo igual"},       {{1, 2, 3, 4, 5}, "Straight 5"},      {{6, 4, 2, 5, 3}, "Straight 5"},
        {{2, 3, 4, 5, 5}, "Straight 4"},       {{5, 3, 4, 3, 6}, "Straight 4"},      {{1, 2, 3, 4, 6}, "Nenhum"},
        {{4, 4, 4, 2, 2}, "Full house"},       {{6, 6, 6, 1, 2}, "Three-of-a-Kind"}, {{1, 1, 2, 2, 3}, "TwoPair"},
        {{5, 5, 1, 2, 3}, "OnePair"},          {{2, 2, 2, 2, 6}, "Four-of-a-Kind"},  {{1, 2, 3, 0, 5}, "Aguardando cartas"},
        {{-1, 2, 3, 4, 5}, "Aguardando cartas"}, {{1, 1, 2, 3, 4}, "Straight 4"},
    };
    for (const Row& r : rows) EXPECT_EQ(cardHandName(r.cards), r.name) << r.cards[0] << r.cards[1] << r.cards[2];

    // The flip starts fast and settles at its end.
    EXPECT_NEAR(easeFlip(0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(easeFlip(1.0f), 1.0f, 1e-4);
    // A linear flip would stand at 0.25 here, so passing 0.6 after a quarter of the time is what
    // proves the fast start.
    EXPECT_GT(easeFlip(0.25f), 0.6f);
    float last = 0;
    // Steps of 0.05 must never fall back. Equal neighbours are allowed, which leaves room for the
    // flat end of the curve.
    for (int i = 1; i <= 20; ++i) {
        const float e = easeFlip(static_cast<float>(i) / 20.0f);
        EXPECT_GE(e, last) << i;
        last = e;
    }
}

// Drives the card page through the click areas of its document and reads the result back from the
// markup, the toast and the calls the service received.
class WawaCardsTest : public SignedInPanelTest<Wawa> {
protected:
    WawaCardsTest() : SignedInPanelTest("guess") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        // An ASSERT that fails in the base set-up only returns from that function, so without this
        // check the reset below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
    }
    // Opens the panel and switches it to the card page. The state goes to the service before the
    // panel opens, because opening already asks for it; an empty object leaves the service as it
    // is. Both the opening and the mode click are followed by a wait for the card state, so the
    // caller starts from a settled page.
    Wawa& cards(const json& state = json::object()) {
        if (!state.empty()) service.control(json{{"op", "fortune-set"}, {"cards", state}}.dump());
        game->openSysPanel("guess");
        Wawa& p = *panel();
        settle("initCardPlayPanel");
        frame(0);
        click("mode", "2");
        settle("initCardPlayPanel");
        frame(0);
        return p;
    }
    // Clicks the element that carries both the action and the id, so a test fails when the page
    // offers no such area. act() needs no element and is used where the action must arrive without
    // one.
    void click(const std::string& a, const std::string& id = "") {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* e = doc ? doc->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (!e) {
            // This failure is not fatal: the click is skipped, the markup is printed and the test
            // runs on to its next expectation.
            ADD_FAILURE() << "nothing to click for " << a << " " << id << "\n" << dyn();
            return;
        }
        e->DispatchEvent("click", {});
        frame(0);
    }
    int count(const std::string& text) {
        const std::string m = dyn();
        int n = 0;
        for (std::size_t at = m.find(text); at != std::string::npos; at = m.find(text, at + 1)) ++n;
        return n;
    }
    // Matches plain text, so the markup must write data-act directly before data-id. If that order
    // changes, the checks that an area is absent would pass without testing anything.
    bool hasArea(const char* act, const std::string& id = "") {
        return shows(std::string("data-act=\"") + act + "\" data-id=\"" + id + "\"");
    }
    // Until the flips of the last deal or exchange have ended.
    void untilStill() { ASSERT_TRUE(pumpUntil([&] { return !panel()->cardAnimating; }, 1.0 / 30.0)); }
};

// The steps build on each other. The deal gives 2,3,4,5,5, a run of four; trading the fifth card
// for a 6 makes a run of five; its award of 45000 lifts the balance from 500 to 45500.
TEST_F(WawaCardsTest, ARoundIsDealtExchangedAndPaid) {
    setEnv("QZ_SAY_LOG", "1");
    Wawa& p = cards();
    // Before the first round: card backs without click areas, the start button.
    EXPECT_EQ(p.mode, 2);
    EXPECT_TRUE(shows("Por favor, clique no botao para iniciar"));
    EXPECT_FALSE(hasArea("card", "1"));
    EXPECT_TRUE(shows("Licenciando hoje:0/5"));
    EXPECT_TRUE(shows("A troca de custos:0 Ouro"));
    // A null value in the state must not reach the page as the word itself.
    EXPECT_FALSE(shows(">null<"));
    EXPECT_TRUE(shows("Lamp.:500"));

    click("start");
    settle("startGame");
    EXPECT_EQ(toast(), "Cartas abertas. Escolha cartas para trocar ou receba a recompensa.");
    ASSERT_EQ(calls("startGame").size(), 1u);
    EXPECT_EQ(calls("startGame")[0], json::array({nullptr}));
    EXPECT_TRUE(p.cardAnimating);  // the cards turn one after another
    untilStill();
    settle("initCardPlayPanel");
    frame(0);
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{2, 3, 4, 5, 5}));
    EXPECT_TRUE(shows(">Straight 4<"));
    EXPECT_TRUE(shows(">Cristal:9000<"));  // the service's award table
    EXPECT_TRUE(shows("Licenciando hoje:1/5"));
    EXPECT_TRUE(shows("web/wc-face5.png"));

    // Starting again while the round is open, or exchanging nothing, is refused.
    click("change");
    EXPECT_EQ(toast(), "Ponto bateu no cartao que deseja substituir.");
    ASSERT_TRUE(hasArea("card", "5"));
    click("card", "5");
    // Card ids on the page count from 1, the marks from 0, so card "5" is marked[4].
    EXPECT_TRUE(p.marked[4]);
    // Marking turns the card too, so its new picture can only be looked for once that flip has
    // ended.
    untilStill();
    EXPECT_TRUE(shows("web/wc-face-sel.png"));  // a marked card shows its back
    click("change");
    settle("changeCard");
    EXPECT_EQ(toast(), "Cartas trocadas.");
    // After the leading null come five flags in card order; only the marked fifth card is true.
    EXPECT_EQ(calls("changeCard")[0], json::array({nullptr, false, false, false, false, true}));
    // The marks are gone after the exchange, so the next one starts with nothing chosen.
    EXPECT_FALSE(p.marked[4]);
    untilStill();
    settle("initCardPlayPanel");
    frame(0);
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{2, 3, 4, 5, 6}));
    EXPECT_EQ(count(">Straight 5<"), 2);  // the list's row and the expected award
    EXPECT_FALSE(shows("wc-face-sel.png"));

    // The award after its question.
    click("award");
    ASSERT_NE(modalMessage(*game).find("Receber a recompensa correspondente ao cartão atual?"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    frame(0);
    settle("getCardAward");
    EXPECT_EQ(toast(), "Straight 5: ganhar 45000 Cristal.");
    settle("initCardPlayPanel");
    // The award is followed by two refreshes, the card state and then the panel's own data. The
    // round's end and the new balance are read only after both.
    settle("extractCardActivityGetData");
    frame(0);
    EXPECT_FALSE(p.roundOpen());
    EXPECT_TRUE(shows("Lamp.:45500"));
    EXPECT_TRUE(shows("Por favor, clique no botao para iniciar"));
    EXPECT_EQ(count(">Straight 5<"), 1) << "no expected award without a round, only the list's row";
    EXPECT_TRUE(hasArea("start"));
}

// Each row sets the service's state, opens the page afresh, clicks once and checks three outcomes:
// the question, the toast and whether a call went out. Questions are declined, so a row that asks
// must send nothing.
TEST_F(WawaCardsTest, CardClicksAskAndCountTheirCosts) {
    struct Row {
        const char* name;
        json cards;      // the service's card state
        double tier;     // the player's membership
        const char* act;
        const char* question;  // "" when nothing is asked
        const char* toast;     // "" when nothing is said
        bool sends;            // the call goes out at once
    };
    // The rows sit on both sides of each limit. With changeTime 4 the fifth exchange is still
    // free, with 5 the sixth asks for gold. At tier 0 a max of 9 may still grow and 10 may not,
    // while tier 2 may still buy at 19.
    const Row rows[] = {
        {"five free exchanges", {{"hand", {2, 3, 4, 5, 5}}, {"changeTime", 4}}, 0, "change", "", "Cartas trocadas.", true},
        {"the sixth costs 5", {{"hand", {2, 3, 4, 5, 5}}, {"changeTime", 5}}, 0, "change",
         "Você vai gastar 5 de ouro para trocar as cartas marcadas. Confirmar?", "", false},
        {"a round bought at 9", {{"max", 9}}, 0, "addplay",
         "Você vai gastar 40 de ouro para aumentar em 1 o número máximo de tentativas. Confirmar?", "", false},
        {"the first bought round", {{"max", 5}}, 0, "addplay",
         "Você vai gastar 20 de ouro para aumentar em 1 o número máximo de tentativas. Confirmar?", "", false},
        {"at the bound", {{"max", 10}}, 0, "addplay", "", "O número de tentativas atingiu o máximo hoje, não pode aumentar!", false},
        {"a higher tier's bound", {{"max", 19}}, 2, "addplay",
         "Você vai gastar 40 de ouro para aumentar em 1 o número máximo de tentativas. Confirmar?", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        service.control(json{{"op", "fortune-set"}, {"data", {{"pmLevel", r.tier}}}}.dump());
        Wawa& p = cards(r.cards);
        // An exchange without a marked card is refused before any cost is looked at, so one card
        // is marked first.
        if (std::string(r.act) == "change") click("card", "2");
        // Clears what the previous row or the opening said; otherwise a row that expects silence
        // would see an old toast.
        game->hud->toastText.clear();
        // The recorded calls pile up over the rows, so each row compares with the count taken just
        // before its click.
        const std::size_t before = calls(std::string(r.act) == "change" ? "changeCard" : "addPlayTime").size();
        click(r.act);
        frame(0);
        const std::string question = modalMessage(*game);
        if (*r.question) {
            EXPECT_NE(question.find(r.question), std::string::npos) << question;
            ASSERT_TRUE(clickModal(*game, "cancel"));
            frame(0);
        } else {
            // No question means either that no modal document exists yet or that it is hidden.
            Rml::ElementDocument* modal = game->characterState->modalDoc;
            EXPECT_FALSE(modal && modal->IsVisible()) << question;
        }
        const char* method = std::string(r.act) == "change" ? "changeCard" : "addPlayTime";
        // Only a row that sends has an answer to wait for.
        if (r.sends) settle(method);
        frame(0);
        EXPECT_EQ(toast(), r.toast);
        EXPECT_EQ(calls(method).size(), before + (r.sends ? 1 : 0));
        act("close");
        (void)p;
    }
}

TEST_F(WawaCardsTest, TheDaysLastRoundTurnsTheStartOff) {
    Wawa& p = cards({{"now", 5}, {"max", 5}});
    EXPECT_TRUE(shows("web/wc-btn-off.png"));
    EXPECT_TRUE(shows("opacity: 0.55;\">Comecar a licenca"));
    EXPECT_FALSE(hasArea("start"));
    // Sends the action without a click area, which shows that the handler checks the limit itself
    // and does not rely on the page hiding the button.
    act("start");  // arriving anyway
    EXPECT_EQ(toast(), "Limite de tentativas atingido.");
    EXPECT_TRUE(calls("startGame").empty());
    EXPECT_FALSE(p.roundOpen());
}

TEST_F(WawaCardsTest, AwardDefaultsFollowTheLevelAndTheServiceTable) {
    // The default points scale with the player's level, so the numbers below hold only at level
    // 12.
    ASSERT_EQ(game->playerLevel, 12);
    // c = 0.5 x (1 + 0.0125 x (12 - 60)) = 0.2; a row with "point" keeps it,
    // one without a name keeps the built-in name.
    Wawa& p = cards({{"awards", {{"8", {{"point", 0}}}, {"9", {{"name", ""}, {"x", 1}}}, {"1", {{"name", "Quina"}}}}}});
    // The service's keys count from 1 and the rows from 0: "1" is rows[0], "8" is rows[7] and "9"
    // is rows[8].
    const std::vector<CardAward> rows = p.awardTable();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].name, "Quina");
    // A row that sends only a name still gets default points: 0.2 x 144000 = 28800.
    EXPECT_DOUBLE_EQ(rows[0].point, 28800);
    EXPECT_DOUBLE_EQ(rows[6].point, 1440);  // TwoPair, no row sent
    EXPECT_EQ(rows[7].name, "OnePair");
    // A sent 0 is a value of its own and is not replaced by the default.
    EXPECT_DOUBLE_EQ(rows[7].point, 0);
    EXPECT_EQ(rows[8].name, "Nenhum");
    EXPECT_DOUBLE_EQ(rows[8].point, 120);
    EXPECT_TRUE(shows(">Cristal:1440<"));
    EXPECT_TRUE(shows(">Quina<"));
}

TEST_F(WawaCardsTest, RefusedCardCallsSaySoAndKeepTheHand) {
    Wawa& p = cards();
    click("start");
    settle("startGame");
    untilStill();
    settle("initCardPlayPanel");
    frame(0);
    struct Row {
        const char* method;
        json reply;
        const char* toast;
    };
    // An "ok" reply alone is not enough: an exchange or a start with an empty result, or an award
    // that is plain text, counts as refused. A bought round may answer with the bare number or
    // with an object holding "now".
    const Row rows[] = {
        {"changeCard", {{"ok", false}, {"result", {{"message", "x"}}}}, "O servidor nao trocou as cartas."},
        {"changeCard", {{"ok", true}, {"result", json::object()}}, "O servidor nao trocou as cartas."},
        {"getCardAward", {{"ok", true}, {"result", "nada"}}, "O servidor nao liberou a recompensa."},
        {"addPlayTime", {{"ok", true}, {"result", 7}}, "Tentativas aumentadas para 7."},
        {"addPlayTime", {{"ok", true}, {"result", {{"now", 3}}}}, "Tentativas aumentadas para 3."},
        {"addPlayTime", {{"ok", false}, {"result", nullptr}}, "Nao foi possivel aumentar as tentativas."},
        {"startGame", {{"ok", true}, {"result", json::object()}}, "O servidor nao iniciou a rodada de cartas."},
    };
    for (const Row& r : rows) {
        // The scripted reply serves one call only, and sendRpc goes past the page's gates and
        // questions, so each row tests just the handling of its reply.
        script(r.method, {{"ok", r.reply["ok"]}, {"result", r.reply["result"]}, {"times", 1}});
        p.sendRpc(r.method, json::array({nullptr}));
        settle(r.method);
        frame(0);
        EXPECT_EQ(toast(), r.toast) << r.method;
        settle("initCardPlayPanel");
        frame(0);
        EXPECT_EQ(p.cardValues(), (std::array<int, 5>{2, 3, 4, 5, 5})) << r.method;
    }
    // A card-state reply without cards cannot erase the dealt hand; with its
    // own cards it replaces the state.
    result("initCardPlayPanel", true, {{"now", 2}});
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{2, 3, 4, 5, 5}));
    EXPECT_DOUBLE_EQ(jsonNumOr(p.cardData, "now", 0), 2);
    result("initCardPlayPanel", true, {{"s1", 6}, {"s2", 6}});
    // This reply replaces the state instead of merging, so the three cards it leaves out read as
    // 0.
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{6, 6, 0, 0, 0}));
    result("initCardPlayPanel", true, "lixo");
    // A reply that is no object is dropped and the last state stays.
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{6, 6, 0, 0, 0}));
    // A merged exchange keeps the dealt cards it does not name and the day's table.
    result("initCardPlayPanel", true, {{"s1", 1}, {"s2", 2}, {"s3", 3}, {"s4", 4}, {"s5", 4}, {"awards", {{"5", {{"point", 7}}}}}});
    // The 0 for s2 does not overwrite the dealt 2, s5 goes from 4 to 5, the empty table leaves row
    // "5" at 7 points, and useTime ends up under "now".
    p.mergeRound({{"s2", 0}, {"s5", 5}, {"awards", json::object()}, {"useTime", 4}});
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(jsonNumOr(p.cardData, "now", 0), 4);
    EXPECT_DOUBLE_EQ(p.awardTable()[4].point, 7);
}

TEST_F(WawaCardsTest, TheAutomatedHandFreezesItsFlips) {
    Wawa& p = cards();
    // No round has been dealt here: the act itself puts in the cards 1 to 5 and holds the flip at
    // 0.26. Since cardAnimating stays true, untilStill() would never succeed in this test.
    act("fakeflip", "0.26");
    EXPECT_EQ(p.cardValues(), (std::array<int, 5>{1, 2, 3, 4, 5}));
    const std::string first = dyn();
    wait(0.5);
    // A still picture rebuilt every frame: card 1 half turned (narrow), card 5 not started.
    EXPECT_TRUE(p.cardAnimating);
    // Half a second has passed, so equal markup proves that the clock no longer moves the flip.
    EXPECT_EQ(dyn(), first);
    EXPECT_TRUE(shows(">Straight 5<"));
    EXPECT_TRUE(shows("web/wc-back.png"));
}

}  // namespace
}  // namespace qz::test
