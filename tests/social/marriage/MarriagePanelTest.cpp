// The marriage panel as the player drives it: opened by its key, fed by the
// service's results and pushes, clicked through its document and the shared
// dialog; every call checked as the fake service received it.
#include "MarriageFixture.h"

#include "character/CharacterState.h"
#include "market/MarketState.h"
#include "util/Json.h"
#include "social/bond/BondPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json weddingDoc(int stage) { return fakeWeddingData(stage); }

// One panel object lives through the whole test, so p stays valid while results and pushes replace
// its data, and each step starts from the document the previous one left.
TEST_F(MarriageTest, OpensByKeyLoadsItsDataAndKeepsTheLastDocumentOnFailures) {
    Marriage& p = open();
    // Comparing the whole list also proves that opening sends the call once. The single null is
    // the leading argument that the other calls checked here carry too.
    EXPECT_EQ(calls("initMarriage"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(calls("initQuestManager"), std::vector<json>{json::array({nullptr})});
    Rml::Element* bg = p.document->GetElementById("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_NE(bg->GetProperty("decorator").find("mframe-marriage.png"), std::string::npos);
    // Before any data: no journey, ten locked buds.
    EXPECT_NE(dyn().find("Jornada não iniciada"), std::string::npos);

    // The document arrives wrapped in "_result" here, while other tests send it bare; both forms
    // have to be understood.
    result("initMarriage", true, json{{"_result", weddingDoc(3)}});
    EXPECT_NE(dyn().find("Etapa 3 de 10"), std::string::npos);
    EXPECT_NE(dyn().find("Etapa 3 — Doces do Casamento"), std::string::npos);
    // A failed, empty or non-object result leaves the document as it was.
    for (const auto& [ok, value] : std::vector<std::pair<bool, json>>{
             {false, weddingDoc(5)}, {true, json::object()}, {true, "texto"}, {true, json::array()}}) {
        // The first case carries a valid stage 5 document but reports failure, so it shows that
        // the success flag counts and not just the shape of the value.
        result("initMarriage", ok, value);
        EXPECT_EQ(jsonInt(p.data, "stage"), 3) << value.dump();
    }
    // A panel push replaces it; a malformed push is dropped.
    push("onMarriagePanel", json::array({weddingDoc(6)}));
    EXPECT_NE(dyn().find("Etapa 6 — O Bolo dos Noivos"), std::string::npos);
    // A push is a list of arguments with the document first. Here the first argument is text, and
    // in the next push there is none at all; stage 6 must survive both.
    push("onMarriagePanel", json::array({"texto"}));
    push("onMarriagePanel", json::array());
    EXPECT_EQ(jsonInt(p.data, "stage"), 6);
}

// 9310 is also the character that travel falls back to when a stage has no place of its own.
TEST_F(MarriageTest, NpcTapOpensThePanel) {
    game->clickNpc(9310);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->open);
}

// One journey button per row: the document the service sends, the element
// clicked and the call it must make, argument for argument.
struct JourneyStep {
    const char* name;
    int stage;
    json tweak;  // merged over the sample document
    // Buttons are found by the action they carry, not by label or position, so a moved or renamed
    // button does not break a row.
    const char* selector;
    const char* method;
    // The complete argument list, leading null included; an extra or missing argument fails the
    // row.
    json args;
};

void PrintTo(const JourneyStep& row, std::ostream* os) { *os << row.name; }

class MarriageStepTest : public MarriageTest, public ::testing::WithParamInterface<JourneyStep> {};

// These steps send their call without a question first. Steps that cost gold or lose progress go
// through the dialog and have tests of their own.
TEST_P(MarriageStepTest, SendsItsCallAtOnce) {
    const JourneyStep& row = GetParam();
    json doc = weddingDoc(row.stage);
    doc.merge_patch(row.tweak);
    openWith(doc);
    click(row.selector);
    // Equality with a list of one element checks the arguments and the number of calls together.
    EXPECT_EQ(calls(row.method), std::vector<json>{row.args});
    EXPECT_FALSE(game->isModalOpen());
    // A second click before the result is dropped by the repeat guard;
    // its result, refused or not, reloads the panel.
    click(row.selector);
    EXPECT_EQ(calls(row.method).size(), 1u);
    // Opening has already loaded the document, so the reload is measured against a count taken
    // here and not against a fixed number.
    const std::size_t loads = calls("initMarriage").size();
    result(row.method, false, json::object());
    EXPECT_EQ(calls("initMarriage").size(), loads + 1);
}

// Tweaks make the button available where the sample does not: "start" empties the blockers, and
// "cake" takes back the player's own delivery. Accept and decline share a method and differ in the
// flag after the null. The silver tier row clicks no card, so "simples" is the tier chosen from
// the start.
INSTANTIATE_TEST_SUITE_P(
    Steps, MarriageStepTest,
    ::testing::Values(
        JourneyStep{"start", 0, {{"startBlockers", json::array()}}, "[data-act=jstart]", "startWeddingJourney",
                    json::array({nullptr})},
        JourneyStep{"accept", 0, {{"invite", {{"fromName", "Lúcia"}}}}, "[data-act=jaccept]", "answerWeddingInvite",
                    json::array({nullptr, true})},
        JourneyStep{"decline", 0, {{"invite", {{"fromName", "Lúcia"}}}}, "[data-act=jdecline]",
                    "answerWeddingInvite", json::array({nullptr, false})},
        JourneyStep{"silverTier", 2, json::object(), "[data-act=jbuy]", "buyWedding",
                    json::array({nullptr, "simples"})},
        JourneyStep{"cake", 6, {{"progress", {{"cakeMe", false}}}}, "[data-act=jcake]", "deliverCake",
                    json::array({nullptr})},
        JourneyStep{"ring", 7, json::object(), "[data-act=jring]", "forgeRing", json::array({nullptr})},
        JourneyStep{"rehearse", 8, json::object(), "[data-act=jrehearse]", "rehearseWedding",
                    json::array({nullptr})}),
    [](const ::testing::TestParamInfo<JourneyStep>& info) { return std::string(info.param.name); });

// A disabled button is still clickable; it is harmless because its action was exchanged for
// selecting tab 0, not because the click is swallowed.
TEST_F(MarriageTest, DisabledStepsOnlySelectTheJourneyAgain) {
    json doc = weddingDoc(0);  // a blocker stands
    openWith(doc);
    Rml::Element* start = find(".btn.off");
    ASSERT_NE(start, nullptr) << dyn();
    EXPECT_EQ(start->GetInnerRML(), "Iniciar a jornada");
    EXPECT_EQ(start->GetAttribute("data-act"), "tab");
    click(".btn.off");
    EXPECT_EQ(panel()->tab, 0);
    EXPECT_TRUE(calls("startWeddingJourney").empty());
}

TEST_F(MarriageTest, GoldTierAsksFirstAndBuysTheTierChosenAtTheClick) {
    openWith(weddingDoc(2));
    click("[data-act=tier][data-id=luxuoso]");
    EXPECT_EQ(panel()->selectedTier, "luxuoso");
    // The state is checked in the document too: the chosen card must have been drawn again with
    // the class "on".
    EXPECT_NE(find(".card.hov.on[data-id=luxuoso]"), nullptr) << dyn();
    click("[data-act=jbuy]");
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_NE(modalMessage(*game).find("gastar 2.000 de ouros"), std::string::npos) << modalMessage(*game);
    // Another card while the question is open changes nothing of the purchase.
    click("[data-act=tier][data-id=real]");
    // The tier is fixed when the question is asked. The question named 2.000 gold for luxuoso, so
    // confirming must buy luxuoso although real was selected in between.
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("buyWedding"), std::vector<json>{json::array({nullptr, "luxuoso"})});
}

TEST_F(MarriageTest, BuyingWithoutAGoldPriceGoesAtOnce) {
    json doc = weddingDoc(2);
    // Changed in place by index, since a merge patch would replace the whole list of tiers and not
    // just this price.
    doc["tiers"][3]["price"] = 0;  // luxuoso, gold at 0
    openWith(doc);
    for (const char* key : {"luxuoso", "nenhum"}) {
        // The action is called directly, so the key needs no card on the page to be selected.
        panel()->action("tier", key);
        click("[data-act=jbuy]");
        EXPECT_FALSE(game->isModalOpen()) << key;
        result("buyWedding", true, json::object());  // frees the repeat guard
    }
    // The outer parentheses keep the macro from splitting the list at its commas. The order of the
    // two calls is checked as well.
    EXPECT_EQ(calls("buyWedding"),
              (std::vector<json>{json::array({nullptr, "luxuoso"}), json::array({nullptr, "nenhum"})}));
}

TEST_F(MarriageTest, DivorceAsksThroughTheSharedDialog) {
    json doc = weddingDoc(11);
    // The fraction is cut off, not rounded: 1234567.9 is shown as 1.234.567, where rounding would
    // give 1.234.568.
    doc["divorcePrice"] = 1234567.9;
    openWith(doc);
    click("[data-act=tab][data-id=\"2\"]");
    click("[data-act=divorce]");
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_NE(modalMessage(*game).find("Desfazer o casamento custa 1.234.567 de prata."), std::string::npos)
        << modalMessage(*game);
    // Cancelling sends nothing and must leave the button usable, which the second click on it
    // confirms.
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(calls("divorceMarriage").empty());
    click("[data-act=divorce]");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("divorceMarriage"), std::vector<json>{json::array({nullptr})});
}

TEST_F(MarriageTest, DivorcePriceDefaultsAndQuittingTheJourneyConfirms) {
    json married = weddingDoc(11);
    // Without a price in the document the question falls back to 500.000.
    married.erase("divorcePrice");
    openWith(married);
    panel()->action("divorce", "");
    EXPECT_NE(modalMessage(*game).find("custa 500.000 de prata"), std::string::npos);
    // A click beside the dialog counts as a refusal; the check at the end that no divorce was sent
    // covers this step.
    ASSERT_TRUE(clickModal(*game, "outside"));
    // The couple's document is replaced by one in mid journey, which is what brings up the button
    // for quitting.
    result("initMarriage", true, weddingDoc(5));
    click("[data-act=jquit]");
    EXPECT_NE(modalMessage(*game).find("todo o progresso é perdido"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("abandonWeddingJourney"), std::vector<json>{json::array({nullptr})});
    EXPECT_TRUE(calls("divorceMarriage").empty());
}

TEST_F(MarriageTest, InvitationPushAsksReloadsAndAnswers) {
    open();
    const std::size_t loads = calls("initMarriage").size();
    // The name comes from another player and goes into markup, so its "<" has to appear as "&lt;"
    // in the message.
    push("onWeddingInvite", json::array({json{{"fromName", "Lúcia <3"}}}));
    ASSERT_TRUE(game->isModalOpen());
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
    EXPECT_EQ(modalMessage(*game).rfind("Lúcia &lt;3 convida você para a Jornada do Casamento.", 0), 0u)
        << modalMessage(*game);
    EXPECT_EQ(calls("initMarriage").size(), loads + 1);
    // Cancel is an answer here, not a mere closing: it sends false to the service, unlike in the
    // divorce question.
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(calls("answerWeddingInvite"), std::vector<json>{json::array({nullptr, false})});

    // Without a name the text starts with the invitation; a text payload shows nothing.
    result("answerWeddingInvite", true, json::object());
    push("onWeddingInvite", json::array({json::object()}));
    EXPECT_EQ(modalMessage(*game).rfind(" convida você", 0), 0u) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    // Makes sure no dialog is left from before, so that the check after the text payload speaks of
    // that push alone.
    game->modalClose();
    push("onWeddingInvite", json::array({"Lúcia"}));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("answerWeddingInvite"),
              (std::vector<json>{json::array({nullptr, false}), json::array({nullptr, true})}));
}

// Nothing is opened first, so the push itself has to create and open the panel before it can ask.
TEST_F(MarriageTest, InvitationOpensThePanelWhenNoneExists) {
    push("onWeddingInvite", json::array({json{{"fromName", "Lúcia"}}}));
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->open);
    EXPECT_TRUE(game->isModalOpen());
}

TEST_F(MarriageTest, MarriageDoneShowsTheCouplesPageOnTheNextOpening) {
    openWith(weddingDoc(10));
    panel()->action("close", "");
    // Lets the closing take effect before the push arrives, so that the push meets a closed
    // window.
    view();
    const std::size_t loads = calls("initMarriage").size();
    push("onMarriageDone", json::array());
    EXPECT_EQ(calls("initMarriage").size(), loads + 1);
    // The news reloads the data in the background but must not bring the window up by itself.
    EXPECT_FALSE(panel()->open);
    result("initMarriage", true, weddingDoc(11));
    open();
    EXPECT_NE(dyn().find("Casado(a) com Lúcia Estrela"), std::string::npos) << dyn();
    // The couple's tab is selected although the test clicked none; the choice made at the push has
    // to last until the next opening.
    EXPECT_NE(find(".opt.on[data-id=\"2\"]"), nullptr);
}

TEST_F(MarriageTest, VowsTakeUpTo120CharactersAndRefuseOnlySpaces) {
    openWith(weddingDoc(9));
    click("[data-act=jvows]");
    ASSERT_TRUE(game->isModalOpen());
    Rml::Element* input = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetAttribute("maxlength"), "120");
    // Spaces alone count as empty, so the dialog stays open and its field can be filled again.
    setValueById(game->characterState->modalDoc, "m-in", "   ");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_TRUE(game->isModalOpen());
    const std::string vows(120, 'a');
    // Two spaces, 120 letters and one space make 123 characters. All 120 letters must arrive, so
    // the text has to be trimmed before any limit of 120 is applied to it.
    setValueById(game->characterState->modalDoc, "m-in", "  " + vows + " ");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    // The single entry also shows that the attempt with spaces sent nothing.
    EXPECT_EQ(calls("writeVows"), std::vector<json>{json::array({nullptr, vows})});
}

// A stage with the progress it finds in the document, followed by the destination expected from
// them.
struct TravelRow {
    const char* name;
    int stage;
    json progress;  // replaces the sample's
    int map;
    std::int64_t npc;
    float x, y;
};

void PrintTo(const TravelRow& row, std::ostream* os) { *os << row.name; }

class MarriageTravelTest : public MarriageTest, public ::testing::WithParamInterface<TravelRow> {};

TEST_P(MarriageTravelTest, ClosesAndTravelsToTheStagesPlace) {
    const TravelRow& row = GetParam();
    json doc = weddingDoc(row.stage);
    // Assigned, not merged, so the sample's own boss or portal cannot stand in for the one a row
    // leaves out.
    doc["progress"] = row.progress;
    openWith(doc);
    panel()->action("jgo", "");
    EXPECT_FALSE(panel()->open);
    // Travel is kept in the market's state and not in the panel, so it can be read after the
    // window has closed.
    const NpcTravelState& t = game->marketState->travel;
    EXPECT_EQ(t.travelMapId, row.map);
    EXPECT_EQ(t.travelNpcId, row.npc);
    EXPECT_FLOAT_EQ(t.travelX, row.x);
    EXPECT_FLOAT_EQ(t.travelY, row.y);
}

// A boss without an npc gets 9410 and a portal 9411, while an npc in the data wins, as 77 does. If
// the stage's own place is missing or progress is no object, the trip goes to 9310 on map 300.
// Places count for their own stage alone: stage 10 ignores a boss, and so does stage 3.
INSTANTIATE_TEST_SUITE_P(
    Places, MarriageTravelTest,
    ::testing::Values(
        TravelRow{"boss", 4, {{"boss", {{"map", 9}, {"x", 2057}, {"y", 1309}}}}, 9, 9410, 2057, 1309},
        TravelRow{"bossWithNpc", 4, {{"boss", {{"map", 9}, {"npc", 77}, {"x", 1}, {"y", 2}}}}, 9, 77, 1, 2},
        TravelRow{"bossMissing", 4, json::object(), 300, 9310, 2960, 2040},
        TravelRow{"portal", 10, {{"portal", {{"map", 30}, {"x", 1250}, {"y", 1420}}}}, 30, 9411, 1250, 1420},
        TravelRow{"portalMissing", 10, {{"boss", {{"map", 9}}}}, 300, 9310, 2960, 2040},
        TravelRow{"candies", 3, {{"boss", {{"map", 9}}}}, 300, 9310, 2960, 2040},
        TravelRow{"malformed", 4, "texto", 300, 9310, 2960, 2040}),
    [](const ::testing::TestParamInfo<TravelRow>& info) { return std::string(info.param.name); });

TEST_F(MarriageTest, GiftShopFollowsTheBagAndOpensTheNpcShop) {
    openWith(weddingDoc(1));
    click("[data-act=tab][data-id=\"1\"]");
    EXPECT_NE(dyn().find("Na bolsa: 0"), std::string::npos);
    // The shop is already on screen when the bag arrives, so the count has to change without
    // another click.
    bag(json::array({json{{"templateId", 99205}, {"num", 3}}}));
    const std::string shop = dyn();
    EXPECT_NE(shop.find("Na bolsa: 3"), std::string::npos) << shop;
    EXPECT_EQ(panel()->bagSignature, "3,0,0,0,0,");
    click("[data-act=shop]");
    EXPECT_FALSE(panel()->open);
}

TEST_F(MarriageTest, SampleHookKeepsItsDocument) {
    // Has to be set before the panel opens, because the sample must be in place on the first page
    // shown.
    setEnv("QZ_FAKE_WEDDING", "4");
    open();
    EXPECT_NE(dyn().find("O Cupido Sombrio surgiu na Cidadela"), std::string::npos) << dyn();
    // The calls still go; their answers and the panel push do not replace the sample.
    EXPECT_EQ(calls("initMarriage").size(), 1u);
    result("initMarriage", true, weddingDoc(7));
    push("onMarriagePanel", json::array({weddingDoc(7)}));
    EXPECT_EQ(jsonInt(panel()->data, "stage"), 4);
    panel()->action("jgo", "");
    // The button follows the sample as well: its boss lies on map 9, while the stage 7 document
    // just refused has no boss stage to travel to.
    EXPECT_EQ(game->marketState->travel.travelMapId, 9);
    EXPECT_EQ(game->marketState->travel.travelNpcId, 9410);
}

TEST_F(MarriageTest, SampleHookStages) {
    struct Row {
        const char* value;
        bool married, inJourney;
        int stage;
    };
    // The number is read from the front: blanks and a plus sign are skipped, text after the digits
    // is ignored, and "x" gives 0. -2 is kept as it is but counts neither as married nor as a
    // journey.
    for (const Row& row : {Row{"11", true, false, 11}, Row{"x", false, false, 0}, Row{" +3abc", false, true, 3},
                           Row{"-2", false, false, -2}}) {
        const json doc = fakeWeddingData(fakeWeddingStage(row.value));
        EXPECT_EQ(doc["married"], row.married) << row.value;
        EXPECT_EQ(doc["inJourney"], row.inJourney) << row.value;
        EXPECT_EQ(doc["stage"], row.stage) << row.value;
        EXPECT_EQ(doc.contains("marriage"), row.married) << row.value;
    }
}

TEST_F(MarriageTest, MalformedDocumentsEndOnlyTheirOwnHandling) {
    Marriage& p = open();
    // Almost every field has the wrong type. "sim" must not pass for married, while the text "2"
    // is still read as stage 2, whose title then ends after the dash because no entry supplies a
    // name.
    const json odd = {{"married", "sim"}, {"inJourney", true}, {"stage", "2"}, {"stages", "x"}, {"tiers", 5},
                      {"progress", json::array()}, {"partner", "Lúcia"}, {"bag", 3}, {"startBlockers", "x"},
                      {"marriage", 7}, {"hint", 9}};
    result("initMarriage", true, odd);
    EXPECT_NE(dyn().find("Etapa 2 — "), std::string::npos) << dyn();
    for (int tab : {0, 1, 2, 5}) {
        p.action("tab", std::to_string(tab));
        view();
        EXPECT_FALSE(dyn().empty()) << tab;
    }
    // Runs one step beyond the journey at both ends, 0 and 11, so the pages without a stage body
    // meet the malformed data too.
    for (int stage = 0; stage <= 11; ++stage) {
        json doc = odd;
        doc["stage"] = stage;
        // Here the lists are real but their elements are not, which reaches the code that walks
        // them; the document above fails before that, at the type of the list.
        doc["tiers"] = json::array({5, json{{"key", 1}}, nullptr});
        doc["stages"] = json::array({3, nullptr, json{{"n", "x"}}});
        result("initMarriage", true, doc);
        p.action("tab", "0");
        view();
        EXPECT_NE(dyn().find("Etapa " + std::to_string(stage)), std::string::npos) << stage;
        panel()->action("jgo", "");
        panel()->action("jbuy", "");
        // Travelling has closed the window, so it is opened again for the next stage, and a
        // question the purchase may have raised is closed after it.
        ASSERT_TRUE(game->openSysPanel("marriage"));
        game->modalClose();
    }
}

}  // namespace
}  // namespace qz::test
