// The privilege cards: the info document and what is kept of it, the
// purchase question, the pages of the mining flow and what moves them, the
// collection page opening once per run, the reminder time, the main view
// (best card, tiles, veiled controls, window classes, the per-second redraw
// that writes only on change and the automatic refresh) and the mining
// layer's pages.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/vip/TimeCardsPanel.h"
#include "panels/vip/VipState.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/ScreenText.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A card entry as the service sends it. left is in seconds: member() passes 86400.0 * 20 and the
// panel shows "faltam 20 d 0 h". A card is inactive with nothing left unless the caller says
// otherwise.
json tier(const char* id, const char* name, int price, int days, bool active = false, double left = 0) {
    return {{"id", id}, {"name", name}, {"price", price}, {"days", days}, {"active", active}, {"left", left}};
}

// Ids run from 5001 and names from "Minério 0", so 5003 is "Minério 2". From the fifth entry on
// they are rare, but only the fifth, 5005, is locked. A list of four or fewer therefore has no
// locked entry.
json materials(int count) {
    json out = json::array();
    for (int k = 0; k < count; ++k)
        out.push_back({{"tid", 5001 + k}, {"name", "Minério " + std::to_string(k)}, {"icon", "4030200100014"},
                       {"locked", k == 4}, {"rare", k >= 4}});
    return out;
}

// No card owned: every box veiled.
json info() {
    // The order weekly, monthly, annual matters: member() and the tile test reach the monthly card
    // by index 1. The 200000 gold covers the dearest card at 98000, so a purchase question is not
    // held back by the balance unless a test lowers it.
    return {{"tiers", json::array({tier("w", "Cartão Semanal", 3000, 7), tier("m", "Cartão Mensal", 12000, 30),
                                   tier("a", "Cartão Anual", 98000, 365)})},
            {"gold", 200000},
            {"anyActive", false},
            {"mine", {{"allowed", false}, {"gloveTid", 7001}, {"gloveName", "Luva"}, {"gloveSpeed", 30},
                      {"materials", materials(6)}}}};
}

// The monthly card owned, a running boost, gold paper and mining allowed.
json member() {
    // Works on a fresh copy of info(), so a test may change its document without touching
    // another's.
    json d = info();
    d["tiers"][1] = tier("m", "Cartão Mensal", 12000, 30, true, 86400.0 * 20);
    d["anyActive"] = true;
    // 600 seconds left is the "10:00" that the per-second redraw test starts from.
    d["xp"] = {{"mult", 5}, {"perm", false}, {"left", 600}};
    // hours above zero is what makes the gold paper claimable. Tests set it to 0 to veil the claim
    // box or to leave pending materials as the only reason for a reminder.
    d["paper"] = {{"hours", 2}, {"amount", 100}, {"nextIn", 1800}};
    d["mine"]["allowed"] = true;
    return d;
}

// Drives the panel with documents from two sources: a file read at opening through openWith(), or
// a result() delivered while it is open. Checks read the markup of "dyn" (main view) and "pop"
// (mining layer), and the panel's own fields.
class TimeCardsPanelTest : public PanelFixture<TimeCards> {
protected:
    TimeCardsPanelTest() : PanelFixture("time-cards") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the map is entered on a half-built game.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 60);
    }
    // Opens the panel on that document through the test file hook, so that
    // nothing is asked of the service.
    TimeCards& openWith(const json& doc) {
        const std::string path = (cache / "tcard.json").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole document is on disk before the panel opens and reads it.
        std::ofstream(path) << doc.dump();
        setEnv("QZ_TCARD_FAKE", path.c_str());
        // A non-fatal check, because the fatal ones return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(game->openSysPanel("time-cards"));
        view();
        return *panel();
    }
    Rml::Element* element(const char* id) { return panel()->document->GetElementById(id); }
    // A missing element gives a marker text instead of a null access, so a failed search for some
    // text prints what was wrong.
    std::string inner(const char* id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool winHas(const char* cls) { return element("win")->IsClassSet(cls); }
    // Game time passing through the game's own frames.
    void pass(double seconds) {
        // Four equal frames, so pass(1.5) moves the clock in steps of 0.375 s and a countdown can
        // run out between two of them. The view is run once, after the last frame.
        for (int i = 0; i < 4; ++i) stepUndrawn(seconds / 4);
        view();
    }
    static bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};

// Covers both styles at their borders. The clock form ends at 3599 s, and from 3600 s both styles
// use words. Fractions are dropped, the word form never goes below "1 min", and a negative time
// counts as none.
TEST(TimeCardDuration, ClockStyleUnderAnHourAndWordsOtherwise) {
    struct Case {
        double seconds;
        bool clock;
        const char* text;
    };
    // 90000 s is 86400 + 3600, hence "1 d 1 h". 1e300 is held at the largest 64-bit number of
    // seconds: 9223372036854775807 / 86400 gives 106751991167300 days with 55807 s over, which is
    // 15 whole hours.
    const Case cases[] = {
        {59, true, "00:59"},       {59, false, "1 min"},        {3599, true, "59:59"},
        {3600, true, "1 h 0 min"}, {3600, false, "1 h 0 min"},  {90000, false, "1 d 1 h"},
        {90000, true, "1 d 1 h"},  {-5, true, "00:00"},         {-5, false, "1 min"},
        {61.9, false, "1 min"},    {7322, false, "2 h 2 min"},  {1e300, false, "106751991167300 d 15 h"},
    };
    for (const Case& c : cases) EXPECT_EQ(timeCardDuration(c.seconds, c.clock), c.text) << c.seconds << " " << c.clock;
}

// Compares the whole markup, so spacing counts. An "off" button has no data-act or data-id and
// therefore no action to run. The line height is the height less 2, here 26 to 24.
TEST(TimeCardButton, InertOffAndTwoBlanksForNoClass) {
    EXPECT_EQ(timeCardButton("Começar", 350, 354, 110, 26, "start", "", "off"),
              "<button class=\"bt off\" style=\"left:350.00dp; top:354.00dp; width:110.00dp; height:26.00dp; "
              "line-height:24.00dp;\">Começar</button>");
    EXPECT_EQ(timeCardButton("Voltar", 200, 354, 100, 26, "back", "", ""),
              "<button class=\"bt  hit\" data-act=\"back\" data-id=\"\" style=\"left:200.00dp; top:354.00dp; "
              "width:100.00dp; height:26.00dp; line-height:24.00dp;\">Voltar</button>");
}

TEST_F(TimeCardsPanelTest, OpeningTakesTheTestFileOrAsksTheService) {
    // A broken file falls back to the service; before the answer only the
    // loading text shows.
    const std::string path = (cache / "broken.json").string();
    // The JSON is cut off inside the array, so the file exists but cannot be parsed.
    std::ofstream(path) << "{\"tiers\": [";
    setEnv("QZ_TCARD_FAKE", path.c_str());
    ASSERT_TRUE(game->openSysPanel("time-cards"));
    view();
    EXPECT_EQ(calls("timeCardInfo"), (std::vector<json>{json::array({nullptr})}));
    EXPECT_TRUE(has(inner("dyn"), "Carregando...")) << inner("dyn");
    // Results without "tiers", failed ones and those of other methods are not kept.
    result("timeCardInfo", true, json{{"ok", true}});
    // The payload is a complete document, so only the failure flag can keep it out. The same
    // document under another method's name follows below.
    result("timeCardInfo", false, info());
    EXPECT_EQ(toast(), "Cartões de Privilégio indisponíveis agora.");
    result("getVipShopConfig", true, info());
    EXPECT_TRUE(has(inner("dyn"), "Carregando...")) << "only timeCard methods feed the panel";
    // The document may come wrapped in "_result"; the panel takes it out before looking for
    // "tiers".
    result("timeCardInfo", true, {{"_result", info()}});
    EXPECT_TRUE(has(inner("dyn"), "Nenhum cartão ativo")) << inner("dyn");
    EXPECT_TRUE(has(inner("dyn"), "200.000"));
    // A bare acknowledgement of another timeCard method keeps the data.
    result("timeCardMineStop", true, true);
    EXPECT_TRUE(has(inner("dyn"), "Nenhum cartão ativo"));
    panel()->action("close", "");
    EXPECT_FALSE(panel()->open);

    // A readable file is the data; nothing is sent.
    TimeCards& p = openWith(member());
    // Recorded calls add up over the test, so this is still the single call of the first opening.
    EXPECT_EQ(calls("timeCardInfo").size(), 1u);
    EXPECT_TRUE(has(inner("dyn"), "Cartão Mensal <span")) << inner("dyn");
    EXPECT_EQ(p.page, 0);
}

TEST_F(TimeCardsPanelTest, ThePurchaseQuestionNamesTheCardAndItsLastPrice) {
    json doc = info();
    // A second entry with the id "m". The question keeps the name Cartão Mensal and takes the
    // price of the later entry, 15500 instead of 12000.
    doc["tiers"].push_back(tier("m", "Mensal de novo", 15500, 30));
    openWith(doc);
    struct Case {
        const char* id;
        const char* question;
    };
    // The last case is an id that no card has: the name falls back to the annual card and the
    // price to 0.
    const Case cases[] = {{"w", "Comprar Cartão Semanal por 3.000 Ouro?"},
                          {"m", "Comprar Cartão Mensal por 15.500 Ouro?"},
                          {"a", "Comprar Cartão Anual por 98.000 Ouro?"},
                          {"zz", "Comprar Cartão Anual por 0 Ouro?"}};
    for (const Case& c : cases) {
        act("buy", c.id);
        EXPECT_EQ(modalMessage(*game), c.question) << c.id;
        // The question has to be closed before the next purchase asks its own, and cancelling also
        // proves that no call leaves.
        ASSERT_TRUE(clickModal(*game, "cancel"));
    }
    EXPECT_TRUE(calls("timeCardBuy").empty()) << "no sends nothing";
    act("buy", "m");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The calls start with a null argument; the card's id comes second.
    EXPECT_EQ(calls("timeCardBuy"), (std::vector<json>{json::array({nullptr, "m"})}));
    act("claim");
    EXPECT_EQ(calls("timeCardClaim"), (std::vector<json>{json::array({nullptr})}));
}

TEST_F(TimeCardsPanelTest, ACardThePurseCannotPaySaysSoAndTheServicesRefusalShowsOnItsCard) {
    // 46.580 Ouro held: the annual card's button says the balance is short
    // and asks nothing; the weekly card asks, and the service's refusal
    // shows its reason in the window, named for the card, without the
    // service's tag.
    json doc = info();
    // Enough for the cards at 3000 and 12000 but not for the one at 98000, so one document shows
    // both kinds of button.
    doc["gold"] = 46580;
    openWith(doc);
    const std::string shown = inner("dyn");
    EXPECT_TRUE(has(shown, "data-act=\"buy\" data-id=\"a\"")) << shown;
    const std::size_t annual = shown.find("data-id=\"a\"");
    // Fatal, because substr() throws when it is given the position of a failed search.
    ASSERT_NE(annual, std::string::npos);
    // Only the 400 characters after the annual button's id are searched, so the short-balance text
    // of another card could not satisfy the check.
    EXPECT_TRUE(has(shown.substr(annual, 400), "Saldo insuficiente")) << shown.substr(annual, 400);
    EXPECT_FALSE(has(shown.substr(shown.find("data-id=\"w\""), 400), "Saldo insuficiente"));
    act("buy", "a");
    EXPECT_FALSE(game->isModalOpen()) << modalMessage(*game);
    EXPECT_TRUE(calls("timeCardBuy").empty());

    act("buy", "w");
    EXPECT_EQ(modalMessage(*game), "Comprar Cartão Semanal por 3.000 Ouro?");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("timeCardBuy"), (std::vector<json>{json::array({nullptr, "w"})}));
    // The service's text arrives before the result it explains. The panel holds it until the
    // refusal comes, then shows it after the card's name with the leading "[Cartão]" removed.
    push("onSystemSay", json::array({"[Cartão] Ouro insuficiente: faltam 420."}));
    // A refusal is a call that succeeded and returned false, not a failed call.
    result("timeCardBuy", true, false);
    EXPECT_TRUE(has(inner("dyn"), ">Cartão Semanal: Ouro insuficiente: faltam 420.<")) << inner("dyn");
    // Without a text of the service, a plain refusal.
    act("buy", "w");
    ASSERT_TRUE(clickModal(*game, "go"));
    // Checked before the second result arrives: starting the purchase is what clears the old text,
    // so the plain refusal below cannot be a mix of both.
    EXPECT_FALSE(has(inner("dyn"), "faltam 420")) << "a new purchase forgets the old refusal";
    result("timeCardBuy", true, false);
    EXPECT_TRUE(has(inner("dyn"), ">Cartão Semanal: Compra recusada.<")) << inner("dyn");
}

TEST_F(TimeCardsPanelTest, TheMiningPagesFollowTheActions) {
    // Starts with a document that forbids mining, so "mine" may only answer with a toast and has
    // to leave the page at 0.
    TimeCards& p = openWith(info());
    act("mine");
    EXPECT_EQ(toast(), "A mineração offline é do Cartão Mensal ou Anual.");
    EXPECT_EQ(p.page, 0);
    json doc = member();
    // An armed material, which the first step of the table expects as the choice already made.
    doc["mine"]["tid"] = 5002;
    result("timeCardInfo", true, doc);
    // page, chosen and toast are the state expected after the action; an empty toast means that
    // the step says nothing.
    struct Step {
        const char* act;
        const char* id;
        int page;
        std::int64_t chosen;
        const char* toast;
    };
    // Pages: 0 main, 1 materials, 2 start, 3 collection, 4 after arming. The steps build on one
    // another. Ids are read as leading digits: "abc" gives 0, which "next" refuses as no choice,
    // "5001xyz" gives 5001, and a number too large is held at INT64_MAX. The last step also shows
    // that a pick is taken while the main page is up.
    const Step steps[] = {
        {"mine", "", 1, 5002, ""},                              // the armed material is the first choice
        {"pick", "5005", 1, 5002, "Minério raro exige nível 60."},  // locked: the earlier choice stays
        {"pick", "5003", 1, 5003, ""},
        {"next", "", 2, 5003, ""},
        {"back", "", 1, 5003, ""},
        {"pick", "abc", 1, 0, ""},
        {"next", "", 1, 0, "Escolha um material."},
        {"pick", "5001xyz", 1, 5001, ""},
        {"next", "", 2, 5001, ""},
        {"close", "", 0, 5001, ""},
        {"showcollect", "", 3, 5001, ""},
        {"later", "", 0, 5001, ""},
        {"pick", "99999999999999999999", 0, INT64_MAX, ""},
    };
    for (const Step& s : steps) {
        // Clears the previous step's toast, which would otherwise be read as this step's.
        game->hud->toastText.clear();
        act(s.act, s.id);
        EXPECT_EQ(p.page, s.page) << s.act << " " << s.id;
        EXPECT_EQ(p.chosenTid, s.chosen) << s.act << " " << s.id;
        EXPECT_EQ(toast(), s.toast) << s.act << " " << s.id;
    }
    EXPECT_TRUE(p.open);
    act("close");
    EXPECT_FALSE(p.open) << "a close on the main page closes the panel";

    // Without "materials" any id is taken.
    json bare = member();
    // With no list there is no locked mark to find, so 5005, refused in the table above, is now
    // accepted.
    bare["mine"].erase("materials");
    TimeCards& q = openWith(bare);
    act("mine");
    act("pick", "5005");
    EXPECT_EQ(q.chosenTid, 5005);
    act("next");
    act("start");
    EXPECT_EQ(calls("timeCardMineStart"), (std::vector<json>{json::array({nullptr, 5005})}));
    EXPECT_EQ(q.page, 2) << "the page waits for the result";
    json refused = member();
    // ok decides whether the page moves, while "tiers" decides whether the data is kept. This
    // result has ok false and tiers present, so the page stays at 2 but the gold becomes 7. The
    // next one is the reverse: ok true, no tiers, page 4.
    refused["ok"] = false;
    refused["gold"] = 7;
    result("timeCardMineStart", true, refused);
    EXPECT_EQ(q.page, 2);
    EXPECT_TRUE(has(inner("dyn"), ">7<")) << "the refusal's data is still taken";
    result("timeCardMineStart", true, json{{"ok", true}});
    EXPECT_EQ(q.page, 4) << "an armed result without tiers still moves on";
    act("goodnight");
    EXPECT_EQ(q.page, 0);
    act("stopmine");
    EXPECT_EQ(calls("timeCardMineStop"), (std::vector<json>{json::array({nullptr})}));
    act("collect");
    EXPECT_EQ(calls("timeCardMineCollect"), (std::vector<json>{json::array({nullptr})}));
}

TEST_F(TimeCardsPanelTest, CollectionOpensOncePerRunAndTheReminderFollowsWhatWaits) {
    json back = member();
    // No gold paper waits, so the 40 pending units alone must open the collection page and set the
    // reminder.
    back["paper"]["hours"] = 0;
    back["mine"]["pend"] = 40;
    back["mine"]["last"] = {{"units", 40}, {"secs", 3600}};
    TimeCards& p = openWith(back);
    EXPECT_EQ(p.page, 3);
    // The reminder is a point in game time, 1800 s after the document was taken; 0 stands for no
    // reminder.
    EXPECT_DOUBLE_EQ(game->vipState->timeCardHintUntil, game->gameTime + 1800);
    act("later");
    result("timeCardInfo", true, back);
    // The document still has 40 units pending, so only the collectShown flag keeps the page from
    // opening.
    EXPECT_EQ(p.page, 0) << "the second info of the run does not open it again";
    act("showcollect");
    // member() has no pending units and the paper is set to 0 hours, so neither reason for a
    // reminder is left.
    json collected = member();
    collected["paper"]["hours"] = 0;
    result("timeCardMineCollect", true, collected);
    EXPECT_EQ(p.page, 0) << "with nothing left the collection page closes";
    EXPECT_EQ(game->vipState->timeCardHintUntil, 0.0);
    result("timeCardInfo", true, member());
    EXPECT_GT(game->vipState->timeCardHintUntil, game->gameTime) << "gold paper waiting sets it again";
    // Closing keeps the run's memory; opening again starts on the main page.
    act("close");
    ASSERT_TRUE(game->openSysPanel("time-cards"));
    view();
    EXPECT_EQ(p.page, 0);
    // The flag outlives closing and opening, unlike the page, which starts again at 0.
    EXPECT_TRUE(p.collectShown);
}

TEST_F(TimeCardsPanelTest, TheHintPushAsksAgainOnlyWhileOpen) {
    openWith(info());
    push("onTimeCardHint", json::array({json::object()}));
    // Opening from the file asked nothing, so this one call comes from the push.
    EXPECT_EQ(calls("timeCardInfo").size(), 1u);
    act("close");
    push("onTimeCardHint", json::array({json::object()}));
    EXPECT_EQ(calls("timeCardInfo").size(), 1u);
}

TEST_F(TimeCardsPanelTest, TheBestActiveCardNamesTheHeaderAndTheWindow) {
    struct Case {
        const char* name;
        std::vector<json> tiers;
        const char* header;
        const char* own;
    };
    // The highest price wins among active cards. For equal prices the order is weekly, monthly,
    // annual; both of those cases list the cards the other way round, so taking the first entry of
    // the document would fail. The unknown id costs more than any real card and still must not
    // win.
    const Case cases[] = {
        {"none", {tier("w", "Semanal", 3000, 7), tier("m", "Mensal", 12000, 30)}, "Nenhum cartão ativo", nullptr},
        {"dearer wins", {tier("w", "Semanal", 3000, 7, true, 100), tier("a", "Anual", 98000, 365, true, 100)},
         "Anual <span", "own-a"},
        {"equal prices: weekly before monthly",
         {tier("m", "Mensal", 5000, 30, true, 100), tier("w", "Semanal", 5000, 7, true, 100)}, "Semanal <span",
         "own-w"},
        {"equal prices: monthly before annual",
         {tier("a", "Anual", 5000, 365, true, 100), tier("m", "Mensal", 5000, 30, true, 100)}, "Mensal <span",
         "own-m"},
        {"unknown kinds never count", {tier("x", "Outro", 99999, 1, true, 100)}, "Nenhum cartão ativo", nullptr},
    };
    TimeCards& p = openWith(info());
    for (const Case& c : cases) {
        json doc = info();
        doc["tiers"] = c.tiers;
        result("timeCardInfo", true, doc);
        p.render();
        EXPECT_TRUE(has(inner("dyn"), c.header)) << c.name << ": " << inner("dyn");
        // Tries the three window classes for each case, so a class left over from the previous
        // case is caught as well.
        for (const char* own : {"own-w", "own-m", "own-a"})
            EXPECT_EQ(winHas(own), c.own && std::string(c.own) == own) << c.name << " " << own;
    }
    // A kind missing from the tiers leaves its tile out: two buy buttons.
    json doc = info();
    doc["tiers"].erase(1);
    result("timeCardInfo", true, doc);
    const std::string text = inner("dyn");
    EXPECT_TRUE(has(text, "data-id=\"w\"") && has(text, "data-id=\"a\"") && !has(text, "data-id=\"m\"")) << text;
}

TEST_F(TimeCardsPanelTest, TheBottomBoxesVeilWhatCannotBeUsed) {
    TimeCards& p = openWith(info());
    std::string text = inner("dyn");
    EXPECT_TRUE(has(text, "Sem cartão"));
    // Veiled controls carry no action at all, so the tests look for the absence of data-act and
    // not only for a veil.
    EXPECT_FALSE(has(text, "data-act=\"claim\"") || has(text, "data-act=\"mine\"") || has(text, "data-act=\"showcollect\""));
    EXPECT_FALSE(winHas("claim"));

    json doc = member();
    doc["mine"]["pend"] = 12;
    result("timeCardInfo", true, doc);
    p.render();
    text = inner("dyn");
    EXPECT_TRUE(has(text, "data-act=\"claim\"") && has(text, "Receber 100")) << text;
    EXPECT_TRUE(has(text, "data-act=\"showcollect\"") && has(text, "Coletar 12")) << text;
    EXPECT_TRUE(has(text, "data-act=\"mine\"") && has(text, ">Escolher<")) << text;
    EXPECT_TRUE(has(text, "faltam 20 d 0 h")) << text;
    EXPECT_TRUE(has(text, "Renovar +30 dias")) << text;
    EXPECT_TRUE(has(text, "ribbon.png"));
    EXPECT_TRUE(winHas("claim"));

    doc["paper"]["hours"] = 0;
    doc["mine"]["armed"] = true;
    doc["mine"]["name"] = "Ferro";
    // With a glove speed of 0 the box falls back to the speed of the armed run, hence 45 s. The
    // armed flag also turns the button from "Escolher" into "Trocar".
    doc["mine"]["gloveSpeed"] = 0;
    doc["mine"]["speed"] = 45;
    result("timeCardInfo", true, doc);
    p.render();
    text = inner("dyn");
    EXPECT_FALSE(has(text, "data-act=\"claim\"")) << text;
    EXPECT_TRUE(has(text, "class=\"veil\"")) << text;
    EXPECT_TRUE(has(text, "Luva: 45 s por coleta")) << text;
    EXPECT_TRUE(has(text, ">Trocar<")) << text;
    EXPECT_FALSE(winHas("claim"));
}

TEST_F(TimeCardsPanelTest, EachSecondRedrawsButWritesOnlyWhatChanged) {
    // Without a running countdown nothing visible changes from one second
    // to the next: the element keeps its children.
    TimeCards& p = openWith(info());
    // Writing the element's inner markup creates new children, so the same first child afterwards
    // means that nothing was written.
    Rml::Element* first = element("dyn")->GetFirstChild();
    ASSERT_NE(first, nullptr);
    pass(2.2);
    EXPECT_EQ(element("dyn")->GetFirstChild(), first) << "an unchanged view was written again";
    // The running boost's clock moves every second.
    result("timeCardInfo", true, member());
    p.render();
    const std::string before = inner("dyn");
    EXPECT_TRUE(has(before, "x5  ·  10:00")) << before;
    // From 600 s, 1.1 s later the clock reads 09:58. The check stops at "09:5" so that it does not
    // depend on the exact second drawn.
    pass(1.1);
    EXPECT_TRUE(has(inner("dyn"), "x5  ·  09:5")) << inner("dyn");
}

TEST_F(TimeCardsPanelTest, ARunOutCountdownAsksAgainAtMostEveryFiveSeconds) {
    // The service's own answers run out just as soon, so whichever info is
    // held, only the five-second rule holds the calls back.
    service.control(R"({"op": "tcard-set", "data": {"xp": {"mult": 5, "perm": false, "left": 1}}})");
    json doc = member();
    // The boost runs out after 1 s, so the first question falls between 1 and 1.5 s of game time.
    doc["xp"]["left"] = 1;
    openWith(doc);
    pass(1.5);
    EXPECT_EQ(calls("timeCardInfo").size(), 1u);
    pass(1.0);
    pass(1.0);
    // 3.5 s have passed since opening, at most 2.5 s since the first question.
    EXPECT_EQ(calls("timeCardInfo").size(), 1u) << "not again within 5 s";
    // Brings the total to 7.5 s. The five-second wait ends by 6.5 s at the latest, so the second
    // question must be out, and a third cannot come before 11 s.
    pass(4.0);
    EXPECT_EQ(calls("timeCardInfo").size(), 2u);
    act("close");
    pass(6.0);
    EXPECT_EQ(calls("timeCardInfo").size(), 2u) << "a closed panel asks nothing";
}

// The classes "ra" and "rb" take turns, one per opening; both are checked each time so that they
// are never set together.
TEST_F(TimeCardsPanelTest, OpeningAgainAlternatesTheEntrance) {
    openWith(info());
    EXPECT_TRUE(element("in")->IsClassSet("ra"));
    EXPECT_FALSE(element("in")->IsClassSet("rb"));
    act("close");
    ASSERT_TRUE(game->openSysPanel("time-cards"));
    view();
    EXPECT_TRUE(element("in")->IsClassSet("rb"));
    EXPECT_FALSE(element("in")->IsClassSet("ra"));
}

TEST_F(TimeCardsPanelTest, TheMaterialPageLaysOutTwoRowsOfFiveAPage) {
    json doc = member();
    // Eleven entries are one more than a page holds: 5001 to 5010 fill the first page and 5011
    // stands alone on the second.
    doc["mine"]["materials"] = materials(11);
    doc["mine"]["tid"] = 5007;
    TimeCards& p = openWith(doc);
    act("mine");
    EXPECT_EQ(element("pop")->GetProperty("display"), "block");
    std::string text = inner("pop");
    // Columns are 70 apart from 146 and rows 88 apart from 170. 5010 is the tenth entry: fifth
    // column, 146 + 4 * 70 = 426, second row, 170 + 88 = 258.
    for (auto [tid, box] : std::vector<std::pair<int, const char*>>{
             {5001, "left:146.00dp; top:170.00dp;"}, {5005, "left:426.00dp; top:170.00dp;"}, {5006, "left:146.00dp; top:258.00dp;"},
             {5010, "left:426.00dp; top:258.00dp;"}})
        EXPECT_TRUE(has(text, "data-id=\"" + std::to_string(tid) + "\" style=\"" + box)) << tid << ": " << text;
    EXPECT_FALSE(has(text, "data-id=\"5011\"")) << "the eleventh is on the second page";
    EXPECT_TRUE(has(text, ">1/2<")) << text;
    EXPECT_TRUE(has(text, "class=\"mat hit sel\" data-act=\"pick\" data-id=\"5007\"")) << text;
    // A locked material keeps its pick action, because the click is what brings up the toast with
    // the reason.
    EXPECT_TRUE(has(text, "class=\"mat hit lock\" data-act=\"pick\" data-id=\"5005\"")) << text;
    EXPECT_TRUE(has(text, "border-color:#f0cd6e;")) << "the chosen slot's gold border";
    EXPECT_FALSE(has(text, "data-act=\"matpage\" data-id=\"-1\"")) << "no page before the first";
    EXPECT_EQ(p.page, 1);
    // The pages move and stop at the ends; the choice stays through them.
    struct Step {
        const char* id;
        int page;
    };
    // The id is a step, not a page number. From page 0, "1" goes to 1 and a second "1" stays
    // there, "x" counts as no step, "-1" goes back to 0 and stays, and the last "1" leaves the
    // second page up for the checks below.
    for (const Step& s : {Step{"1", 1}, Step{"1", 1}, Step{"x", 1}, Step{"-1", 0}, Step{"-1", 0}, Step{"1", 1}}) {
        act("matpage", s.id);
        EXPECT_EQ(p.materialPage, s.page) << s.id;
    }
    text = inner("pop");
    EXPECT_TRUE(has(text, "data-id=\"5011\" style=\"left:146.00dp; top:170.00dp;")) << text;
    EXPECT_FALSE(has(text, "data-id=\"5001\""));
    EXPECT_TRUE(has(text, ">2/2<") && has(text, "data-act=\"matpage\" data-id=\"-1\"")) << text;
    EXPECT_FALSE(has(text, "data-act=\"matpage\" data-id=\"1\"")) << "no page after the last";
    EXPECT_EQ(p.chosenTid, 5007);
    // An armed material of a later page opens that page; six need no pager.
    doc["mine"]["tid"] = 5011;
    // Opens again without closing first; the document is read anew. 5011 is the eleventh entry, so
    // "mine" starts on page 1.
    openWith(doc);
    act("mine");
    EXPECT_EQ(p.materialPage, 1);
    // The armed id is still 5011, which a list of six does not contain, so the first page opens.
    doc["mine"]["materials"] = materials(6);
    doc["mine"]["materials"][0]["name"] = "Cristal Azul Celeste";
    openWith(doc);
    act("mine");
    EXPECT_EQ(p.materialPage, 0);
    EXPECT_FALSE(has(inner("pop"), "matpage"));
    const std::string cutName = inner("pop");
    EXPECT_TRUE(has(cutName, ">Cristal Az") && has(cutName, "...</div>") && !has(cutName, "Celeste"))
        << "a long name ends in \"...\" inside its box: " << cutName;
}

// Laid out and drawn: no material of a long list, on any page, lies over the
// page's buttons; every material is shown on one of the pages.
TEST_F(TimeCardsPanelTest, ALongMaterialListNeverRunsUnderTheButtons) {
    json doc = member();
    // 23 entries make pages of 10, 10 and 3, matching the three rounds of the loop.
    doc["mine"]["materials"] = materials(23);
    openWith(doc);
    act("mine");
    std::vector<std::string> seen;
    for (int pageNo = 0; pageNo < 3; ++pageNo) {
        // The frames let the new page be laid out before the screen boxes are measured.
        stepUndrawn();
        stepUndrawn();
        std::vector<Rml::Element*> mats, buttons;
        element("pop")->QuerySelectorAll(mats, ".mat");
        element("pop")->QuerySelectorAll(buttons, ".bt");
        EXPECT_EQ(mats.size(), pageNo < 2 ? 10u : 3u) << "page " << pageNo;
        for (Rml::Element* m : mats) {
            seen.push_back(m->GetAttribute("data-id", std::string()));
            for (Rml::Element* b : buttons)
                EXPECT_FALSE(overlaps(screenBox(m), screenBox(b)))
                    << "page " << pageNo << ": material " << seen.back() << " under \"" << b->GetInnerRML() << "\"";
        }
        act("matpage", "1");
    }
    // Together with the first and last ids, the count shows that the pages neither skip nor repeat
    // part of the list.
    EXPECT_EQ(seen.size(), 23u);
    EXPECT_EQ(seen.front(), "5001");
    EXPECT_EQ(seen.back(), "5023");
}

TEST_F(TimeCardsPanelTest, TheStartPageCountsWithTheGlove) {
    struct Case {
        const char* name;
        json glove;
        std::vector<std::string> shown;
    };
    // The most that can be gathered is hours * 3600 / seconds per unit: 12 * 3600 / 30 = 1440, and
    // with speed 0 taken as 1, 2 * 3600 / 1 = 7200. Without a glove the start button is off even
    // though a speed is given.
    const Case cases[] = {
        {"a glove of 30 s", {{"gloveTid", 7001}, {"gloveName", "Luva"}, {"gloveSpeed", 30}, {"maxHours", 12}},
         {"Luva  ·  30 s por coleta", "Conta até 12 h por vez  -&gt;  até 1.440 Minério 2.",
          "class=\"bt main hit\" data-act=\"start\""}},
        {"no glove", {{"gloveTid", 0}, {"gloveSpeed", 30}},
         {"Sem Luva de Coleta (equipe uma)", "color:#ff9a7a", "<button class=\"bt off\" style=\"left:350.00dp;"}},
        {"speed 0 counts as 1 s", {{"gloveTid", 7001}, {"gloveSpeed", 0}, {"maxHours", 2}},
         {"até 7.200 Minério 2."}},
        {"armed: the switch-off button", {{"gloveTid", 7001}, {"gloveSpeed", 30}, {"armed", true}},
         {"data-act=\"stopmine\"", "data-act=\"back\" data-id=\"\" style=\"left:240.00dp;"}},
    };
    for (const Case& c : cases) {
        json doc = member();
        // Lays the case's keys over member()'s mining data; keys it does not name keep their
        // values.
        for (auto& [k, v] : c.glove.items()) doc["mine"][k] = v;
        TimeCards& p = openWith(doc);
        act("mine");
        act("pick", "5003");
        act("next");
        ASSERT_EQ(p.page, 2);
        const std::string text = inner("pop");
        for (const std::string& s : c.shown) EXPECT_TRUE(has(text, s)) << c.name << ": " << s << "\n" << text;
        // Two closes are needed: the first goes from the start page to the main page, the second
        // closes the panel for the next case.
        act("close");
        act("close");
    }
}

TEST_F(TimeCardsPanelTest, TheCollectionPageCountsByQuality) {
    json doc = member();
    doc["mine"]["pend"] = 31;
    doc["mine"]["last"] = {{"units", 31}, {"secs", 7200}};
    doc["mine"]["pendList"] = json::array({{{"name", "Ferro"}, {"icon", "4030200100014"}, {"n", 20}, {"q", -2}},
                                           {{"name", "Ferro"}, {"n", 10}, {"q", 3}},
                                           {{"name", "Ferro"}, {"n", 1}, {"q", 0}}});
    // Pending units in the opening document bring up the collection page by themselves.
    TimeCards& p = openWith(doc);
    ASSERT_EQ(p.page, 3);
    std::string text = inner("pop");
    EXPECT_TRUE(has(text, "Você ficou 2 h 0 min offline")) << text;
    EXPECT_TRUE(has(text, "31 Ferro")) << text;
    EXPECT_TRUE(has(text, "materiais guardados para coletar"));
    EXPECT_TRUE(has(text, "left:267.00dp; top:230.00dp;")) << text;
    EXPECT_TRUE(has(text, "left:329.00dp; top:230.00dp;")) << text;
    // Quality -2 counts as 0, so Branco gets 20 + 1 = 21 and Roxo, quality 3, gets 10. Qualities
    // without a count have no box, which leaves the two positions checked above.
    EXPECT_TRUE(has(text, ">21<") && has(text, ">10<") && has(text, ">Roxo<") && has(text, ">Branco<")) << text;
    // Every count adds to its quality, a negative one too; the sums hold at
    // the ends of the 64-bit range.
    doc["mine"]["pendList"] = json::array({{{"name", "Ferro"}, {"n", 7}, {"q", 1}}, {{"name", "Ferro"}, {"n", -2}, {"q", 1}},
                                           {{"name", "Ferro"}, {"n", 9e18}, {"q", 2}}, {{"name", "Ferro"}, {"n", 9e18}, {"q", 2}},
                                           {{"name", "Ferro"}, {"n", -9e18}, {"q", 4}}, {{"name", "Ferro"}, {"n", -9e18}, {"q", 4}},
                                           {{"name", "Ferro"}, {"n", 1}, {"q", 4}}});
    // Verde is 7 - 2 = 5. Azul, twice 9e18, is held at the largest 64-bit value. Laranja is held
    // at the smallest, and the 1 added afterwards leaves it far below zero, so it is not drawn.
    result("timeCardInfo", true, doc);
    p.render();
    text = inner("pop");
    EXPECT_TRUE(has(text, ">5<") && has(text, ">Verde<")) << text;
    EXPECT_TRUE(has(text, ">9.223.372.036.854.775.807<") && has(text, ">Azul<")) << text;
    EXPECT_FALSE(has(text, ">Laranja<")) << "a sum held at the bottom is no count to show\n" << text;
    // A quality above 5 counts as 5.
    doc["mine"]["pendList"] = json::array({{{"name", "Ouro"}, {"n", 3}, {"q", 9}}});
    result("timeCardInfo", true, doc);
    p.render();
    text = inner("pop");
    EXPECT_TRUE(has(text, ">Vermelho<") && has(text, "tempo offline ÷ segundos da luva")) << text;
    // Back to the main page the layer is hidden and emptied once.
    act("later");
    EXPECT_EQ(element("pop")->GetProperty("display"), "none");
    EXPECT_EQ(inner("pop"), "");
    EXPECT_TRUE(p.popMarkup.empty());
}

TEST_F(TimeCardsPanelTest, MalformedDocumentsDrawWithDefaults) {
    TimeCards& p = openWith(info());
    // Wrong types where lists, objects or numbers are expected, and numbers far outside the 64-bit
    // range. Converting such a number to an integer unchecked is undefined in C++, so the panel
    // has to limit it first.
    const json bad[] = {
        json{{"tiers", "w"}},
        json{{"tiers", json::array({1, "x", nullptr, json::array()})}, {"mine", "muito"}},
        json{{"tiers", json::array({{{"id", 5}, {"price", "abc"}, {"active", 1}, {"left", -1e308}}})},
             {"anyActive", true}, {"xp", 3}, {"paper", {{"hours", 1e300}, {"amount", "x"}, {"nextIn", -4}}},
             {"mine", {{"allowed", true}, {"armed", true}, {"pend", 1e19}, {"pendList", {1, {{"q", "9"}}}},
                       {"materials", {{{"tid", 1e30}}, "x"}}}}},
        json{{"tiers", json::array({tier("a", "Anual", 98000, 0, true, 5e18)})}, {"gold", -1e300}},
        // Counts past the 64-bit range both ways, twice in one quality.
        json{{"mine", {{"allowed", true}, {"pend", -1e300},
                       {"pendList", {{{"n", -1e300}, {"q", 1}}, {{"n", -1e300}, {"q", 1}}, {{"n", 1e300}, {"q", 2}},
                                     {{"n", 1e300}, {"q", 2}}, {{"n", -9e18}, {"q", 3}}, {{"n", -9e18}, {"q", 3}}}}}}},
    };
    for (const json& doc : bad) {
        SCOPED_TRACE(doc.dump());
        result("timeCardInfo", true, doc);
        p.render();
        EXPECT_FALSE(has(inner("dyn"), "Carregando...")) << "the document was taken";
        // Walks through the mining pages on the bad data with the id "1", since those pages read
        // parts of the document that the main view does not.
        for (const char* a : {"mine", "pick", "next", "showcollect", "later"}) act(a, "1");
        p.render();
        act("close");
        // The file variable still points to the info() document, so the panel reads good data
        // again before the next bad document arrives.
        ASSERT_TRUE(game->openSysPanel("time-cards"));
        view();
    }
}

}  // namespace
}  // namespace qz::test
