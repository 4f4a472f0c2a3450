// The pet evolution window as the player drives it: opened by its key, fed
// the service's two documents, clicked through its actions and the shared
// dialog, every call checked as the fake service received it.
#include "PetEvolutionFixture.h"

#include <cstdlib>
#include <limits>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "util/Json.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The amounts are the player's means that the cost checks below are measured against: a price of
// 1001 Natural Power, 150 gold or 2 prayers is just out of reach or clearly so. The level passes
// the gate unless a test lowers it or sets a higher minLevel.
json evoDoc(json pets, double level = 130) {
    return {{"flag", true}, {"level", level}, {"pets", std::move(pets)}, {"npPnt", 1000}, {"gold", 100},
            {"protectNum", 1}};
}

// Gives an empty text when no dialog is open, so a comparison fails instead of reading through a
// null document.
std::string modalInput(Game& game) {
    Rml::ElementDocument* doc = game.characterState->modalDoc;
    return doc ? getValueById(doc, "m-in") : std::string();
}

TEST_F(PetEvolutionTest, OpeningAsksForBothDocumentsAndWaitsWithTheLoadingText) {
    PetEvolution& p = open();
    // Comparing the whole list checks the number of calls as well as the arguments: one request
    // per document, with a single null argument.
    EXPECT_EQ(calls("getPetEvolutionData"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(calls("getPetHandbookData"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos) << dyn();
    EXPECT_NE(dyn().find("petevo-evo.png"), std::string::npos);
    // Closing only hides the window.
    click("[data-act=close]");
    EXPECT_FALSE(p.open);
    EXPECT_EQ(calls("getPetEvolutionData").size(), 1u);
}

// One row of the opening rule: the first document pushed after opening, and the tab it must lead
// to.
struct OpeningTab {
    const char* name;
    LaterDoc evo;
    int tab;
};
// GoogleTest picks this overload up by argument-dependent lookup. Without it a failure would print
// the row as raw bytes.
void PrintTo(const OpeningTab& row, std::ostream* os) { *os << row.name; }

class PetEvolutionOpeningTab : public PetEvolutionTest, public ::testing::WithParamInterface<OpeningTab> {};

// An evolvable pet leads to tab 0 even beside a feather pet, a feather pet alone to tab 1, and
// neither to tab 0. A level below the minimum overrides the pets and leads to tab 3. Level 100
// fails even without a minLevel, so the window has a minimum of its own.
TEST_P(PetEvolutionOpeningTab, TheFirstDocumentChoosesTheTab) {
    PetEvolution& p = openWith(GetParam().evo);
    EXPECT_EQ(p.tab, GetParam().tab);
    // A later document keeps the tab the first one chose.
    push("onGetPetEvolutionData", json::array({evoDoc(json::array({evoPet(1, 1, 1, "feather")}))}));
    // Without this rule a reload after an action could move the player off the tab being used.
    EXPECT_EQ(p.tab, GetParam().tab);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PetEvolutionOpeningTab,
    ::testing::Values(
        OpeningTab{"evolvable", QZ_LATER_DOC(evoDoc(json::array({evoPet(1, 1, 1, "feather"), evoPet(2, 1, 1, "evolution")}))), 0},
        OpeningTab{"featherOnly", QZ_LATER_DOC(evoDoc(json::array({evoPet(1, 1, 1, "feather")}))), 1},
        OpeningTab{"neither", QZ_LATER_DOC(evoDoc(json::array({evoPet(1, 1, 1, nullptr)}))), 0},
        OpeningTab{"belowLevelWithoutMinLevel", QZ_LATER_DOC(evoDoc(json::array({evoPet(1, 1, 1, "evolution")}), 100)), 3},
        OpeningTab{"belowItsMinLevel", QZ_LATER_DOC([] {
                       json d = evoDoc(json::array({evoPet(1, 1, 1, "feather")}), 130);
                       // The same pet at level 130 opens tab 1 when there is no minLevel. Raising
                       // the minimum above 130 is what turns the result into tab 3.
                       d["minLevel"] = 140;
                       return d;
                   }()), 3}),
    [](const ::testing::TestParamInfo<OpeningTab>& info) { return std::string(info.param.name); });

// The click comes before the first document, while the window would still be free to choose. The
// feather pet would lead to tab 1, so staying on 2 shows that the click won.
TEST_F(PetEvolutionTest, AClickedTabCancelsTheDocumentsChoiceAndReopeningRestoresIt) {
    PetEvolution& p = open();
    click("[data-act=tab][data-id=\"2\"]");
    EXPECT_EQ(p.tab, 2);
    push("onGetPetEvolutionData", json::array({evoDoc(json::array({evoPet(1, 1, 1, "feather")}))}));
    EXPECT_EQ(p.tab, 2);
    // Opening again makes the next document count as a first one, and the same pets now lead to
    // tab 1.
    ASSERT_TRUE(game->openSysPanel("pet-evolution"));
    push("onGetPetEvolutionData", json::array({evoDoc(json::array({evoPet(1, 1, 1, "feather")}))}));
    EXPECT_EQ(p.tab, 1);
}

TEST_F(PetEvolutionTest, PickersOrderByTemplateThenGrowthKeepingTheDocumentOrderOtherwise) {
    PetEvolution& p = openWith(evoDoc(json::array({evoPet(1, 5, 2.5, "evolution"), evoPet(2, 5, "3", "evolution"),
                                                   evoPet(3, 7, 0, "evolution"), evoPet(4, 5, 2.5, "evolution"),
                                                   evoPet(5, 9, 9, "feather"), json("texto")})));
    std::vector<long long> ids;
    for (const json* pet : p.eligiblePets("evolution")) ids.push_back(jsonInt64Field(*pet, "id"));
    // Template 7 comes first. Among the three of template 5, the growth given as text "3" counts
    // as a number and beats 2.5, and pets 1 and 4 tie and stay in document order. Pet 5 has no
    // evolution and the text entry is no pet, so both are left out.
    EXPECT_EQ(ids, (std::vector<long long>{3, 2, 1, 4}));
}

// An action with its argument, and the four selection values expected once it has run. A row
// depends on the rows before it, so the order of the table matters.
struct ActionCase {
    const char* act;
    const char* id;
    int tab, evoPage, featherPage, contractType;
};

TEST_F(PetEvolutionTest, SelectionActionsClampAndStep) {
    json pets = json::array();
    for (int i = 1; i <= 40; ++i) pets.push_back(evoPet(i, 1, 1, "evolution"));  // four picker pages
    PetEvolution& p = openWith(evoDoc(pets));
    // Applied in order, each row showing the state after it.
    const ActionCase rows[] = {
        {"page", "+1", 0, 1, 0, 1},  {"page", "1", 0, 1, 0, 1},   {"page", "+2", 0, 3, 0, 1},
        {"page", "-2", 0, 1, 0, 1},  {"type", "9", 0, 1, 0, 4},   {"type", "0", 0, 1, 0, 1},
        {"type", "3", 0, 1, 0, 3},   {"tab", "7", 3, 1, 0, 3},    {"page", "+3", 3, 1, 3, 3},
        {"tab", "-4", 0, 1, 3, 3},   {"tab", "texto", 0, 1, 3, 3},
    };
    // A signed page value is a step from the current page: 1 with +2 gives 3, the last of the
    // four. The plain "1" is not added to page 1. Types are held to 1 through 4 and tabs to 0
    // through 3, and a tab given as text reads as 0. On tab 3 the step moves featherPage and
    // leaves evoPage alone.
    for (const ActionCase& row : rows) {
        act(row.act, row.id);
        EXPECT_EQ(p.tab, row.tab) << row.act << " " << row.id;
        EXPECT_EQ(p.evoPage, row.evoPage) << row.act << " " << row.id;
        EXPECT_EQ(p.featherPage, row.featherPage) << row.act << " " << row.id;
        EXPECT_EQ(p.contractType, row.contractType) << row.act << " " << row.id;
    }
    act("bkKind", "2");
    EXPECT_EQ(p.bookKind, 2);
    act("bkKind", "2");  // the same kind with no monster: back to the overview
    EXPECT_EQ(p.bookKind, 0);
    act("bkKind", "2");
    // The id is larger than 32 bits can hold, so a narrower conversion on the way would change it.
    act("bkMon", "99000000000");
    EXPECT_EQ(p.bookMonsterId, 99000000000LL);
    act("bkKind", "2");  // with a monster: the kind stays, the monster goes
    EXPECT_EQ(p.bookKind, 2);
    EXPECT_EQ(p.bookMonsterId, 0);
}

// Pet 12 has template 7 against 5 for pet 11, so it is first in the order and is what the lost
// selection falls back to.
TEST_F(PetEvolutionTest, EvolveAsksThenSendsTheSelectedPetAndReloadsAfterTheResult) {
    PetEvolution& p = openWith(evoDoc(json::array({evoPet(11, 5, 1, "evolution"), evoPet(12, 7, 1, "evolution")})));
    act("pickEvo", "999");  // a pet that left the list: the first eligible one is used
    act("evolve");
    EXPECT_EQ(p.evoPetId, 12);
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_NE(modalMessage(*game).find("Você está OK Evolução"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("toPetEnvolution"), std::vector<json>{json::array({nullptr, 12})});
    // The outcome may come wrapped in "_result", as here, or as the plain object, as in other
    // tests; both are read.
    result("toPetEnvolution", true, json{{"_result", {{"flag", true}}}});
    EXPECT_EQ(toast(), "Evolução sucesso!");
    // The evolved pet may no longer be eligible, so the selection is cleared and the next use
    // picks the first pet of the reloaded list.
    EXPECT_EQ(p.evoPetId, 0);
    // One load from the opening and one from the result.
    EXPECT_EQ(calls("getPetEvolutionData").size(), 2u);
}

TEST_F(PetEvolutionTest, AnUnboundPetIsNotSentForEvolution) {
    json pet = evoPet(11, 5, 1, "evolution");
    // Pets without a "binded" member are sent in the other tests, so the refusal needs an explicit
    // 0. The dialog still opens, but its confirm button sends nothing.
    pet["binded"] = 0;
    openWith(evoDoc(json::array({pet})));
    act("evolve");
    EXPECT_NE(modalMessage(*game).find("não vinculados"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_TRUE(calls("toPetEnvolution").empty());
}

// A row sets the pet's stage, whether protection is switched on, and the two costs. The player's
// means are the same in all rows.
struct FeatherCheck {
    const char* name;
    int stage;
    bool protect;
    double protectNeed, costNP;
    const char* toast;  // empty: sent
};
void PrintTo(const FeatherCheck& row, std::ostream* os) { *os << row.name; }

class PetEvolutionFeatherCheck : public PetEvolutionTest, public ::testing::WithParamInterface<FeatherCheck> {};

// Prayers matter when protection is on and the stage is not a lock. A need of 2 against 1 prayer
// is refused at stage 4 but passes at stages 3 and 6, and also passes at stage 4 without
// protection. A need of exactly 1 is enough. Natural Power is checked without protection too: 1001
// against 1000 is refused.
TEST_P(PetEvolutionFeatherCheck, SendsOnlyWhatThePlayerCanPay) {
    const FeatherCheck& row = GetParam();
    json pet = evoPet(21, 1, 1, nullptr);
    pet["feather"] = {{"round", 0}, {"stage", row.stage}, {"costNP", row.costNP}, {"protectNeed", row.protectNeed}};
    PetEvolution& p = openWith(evoDoc(json::array({pet})));  // 1000 Natural Power, 1 prayer
    if (row.protect) act("protect");
    act("feather");
    // The stage is taken at the click, even when the call is then refused, because the result is
    // later compared with it.
    EXPECT_EQ(p.featherStage, row.stage);
    if (*row.toast) {
        EXPECT_EQ(toast(), row.toast);
        EXPECT_TRUE(calls("toPetFeather").empty());
    } else {
        // The protection choice is passed on as the player set it, even at a lock where it costs
        // no prayers.
        EXPECT_EQ(calls("toPetFeather"), std::vector<json>{json::array({nullptr, 21, row.protect})});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PetEvolutionFeatherCheck,
    ::testing::Values(FeatherCheck{"plain", 4, false, 2, 100, ""},
                      FeatherCheck{"protectedAtALock", 3, true, 2, 100, ""},
                      FeatherCheck{"protectedAtSix", 6, true, 2, 100, ""},
                      FeatherCheck{"protectedShortOfPrayers", 4, true, 2, 100, "Orações não suficientes!"},
                      FeatherCheck{"protectedWithPrayers", 4, true, 1, 100, ""},
                      FeatherCheck{"shortOfNaturalPower", 4, false, 0, 1001, "Sua natureza não é suficiente"}),
    [](const ::testing::TestParamInfo<FeatherCheck>& info) { return std::string(info.param.name); });

TEST_F(PetEvolutionTest, TheTopOfTheFeatherIsOnlyAMessage) {
    json pet = evoPet(21, 1, 1, nullptr);
    pet["feather"] = {{"top", true}};
    openWith(evoDoc(json::array({pet})));
    // The top is checked before anything is asked, so no dialog opens.
    act("featherNext");
    EXPECT_EQ(toast(), "O animal ganhou o nível mais alto!");
    EXPECT_FALSE(game->isModalOpen());
}

// The locks lie three stages apart, and the target is the next one strictly above the present
// stage: 4 leads to 6, while 6, itself a lock, leads to 9. Rounds count from 0 and are shown from
// 1, so round 0 reads as "volta 1".
TEST_F(PetEvolutionTest, FeatherNextAsksForTheNextLockAndChecksTheGold) {
    for (const auto& [stage, asked] : std::vector<std::pair<int, const char*>>{{4, "volta 1 Nível 6?"},
                                                                               {6, "volta 1 Nível 9?"}}) {
        json pet = evoPet(21, 1, 1, nullptr);
        pet["feather"] = {{"round", 0}, {"stage", stage}, {"costGold", 150}};
        openWith(evoDoc(json::array({pet})));  // 100 gold
        act("featherNext");
        EXPECT_NE(modalMessage(*game).find(asked), std::string::npos) << modalMessage(*game);
        EXPECT_NE(modalMessage(*game).find("Gastar 150 ouros"), std::string::npos);
        // The gold is compared after the confirmation, not before the question: the dialog offers
        // the step for 150 although the player has 100, and confirming gives the message instead
        // of a call.
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_EQ(toast(), "Você não possui moedas de ouro o suficiente");
    }
    EXPECT_TRUE(calls("toPetFeatherNextStep").empty());
}

// A row pairs the pet's state at the click with one made-up result and the toast it must give. The
// method decides how the result is read.
struct ResultToast {
    const char* name;
    const char* method;
    int round, stage;  // the selected pet's, at the click
    LaterDoc result;
    const char* toast;
};
void PrintTo(const ResultToast& row, std::ostream* os) { *os << row.name; }

class PetEvolutionResultToast : public PetEvolutionTest, public ::testing::WithParamInterface<ResultToast> {};

// A feather result is judged against the round and stage taken at the click. From round 1, stage
// 5, a failure that returns stage 3 is a fall and one that returns stage 5 is a plain failure. A
// success with a higher round announces the next round, otherwise the new stage.
TEST_P(PetEvolutionResultToast, ShowsTheServersOutcomeAndReloads) {
    const ResultToast& row = GetParam();
    json pet = evoPet(21, 1, 1, nullptr);
    pet["feather"] = {{"round", row.round}, {"stage", row.stage}};
    openWith(evoDoc(json::array({pet})));
    // This also runs for the contract and activation rows, whose toasts do not use the round or
    // stage.
    act("feather");  // takes the pet's round and stage
    result(row.method, true, row.result.get());
    EXPECT_EQ(toast(), row.toast);
    // The reload follows refusals and malformed results as well, so the window does not keep
    // showing old figures.
    EXPECT_EQ(calls("getPetEvolutionData").size(), 2u);
}

// A contract gives 20 experience for a multiplier of 1, so ten ones give +200, and a missing or
// non-array list counts as a single contract. If a number above 1 is in the list, the highest is
// shown instead: 1, 3 and 2.7 give 3x, and the text "9" is ignored. Activation differs: its
// "activedNum" may be text, but "actived" must be a true boolean, so 1 still reads as partial
// progress.
INSTANTIATE_TEST_SUITE_P(
    Results, PetEvolutionResultToast,
    ::testing::Values(
        ResultToast{"featherLevel", "toPetFeather", 0, 4, QZ_LATER_DOC({{"success", true}, {"round", 0}, {"stage", 5}}),
                    "Emplumagem com sucesso, subiu para o Nível 5! Volta 1"},
        ResultToast{"featherRound", "toPetFeather", 0, 8, QZ_LATER_DOC({{"success", true}, {"round", 1}, {"stage", 0}}),
                    "Emplumagem com sucesso, subindo para a próxima volta!"},
        ResultToast{"featherFall", "toPetFeather", 1, 5, QZ_LATER_DOC({{"success", false}, {"round", 1}, {"stage", 3}}),
                    "A pena falha, cai para a volta 2 Nível 3!"},
        ResultToast{"featherKept", "toPetFeather", 1, 5, QZ_LATER_DOC({{"success", false}, {"round", 1}, {"stage", 5}}),
                    "Falha na emplumagem!"},
        // A flag of another kind reads as unset; the reload still follows.
        ResultToast{"featherSuccessAsText", "toPetFeather", 1, 5, QZ_LATER_DOC({{"success", "sim"}, {"round", 1}, {"stage", 5}}),
                    "Falha na emplumagem!"},
        ResultToast{"featherHugeNumbers", "toPetFeather", 1, 5,
                    QZ_LATER_DOC({{"success", true}, {"round", 1e300}, {"stage", -1e300}}),
                    "Emplumagem com sucesso, subindo para a próxima volta!"},
        ResultToast{"refusedWithMessage", "toPetFeather", 0, 0, QZ_LATER_DOC({{"flag", false}, {"message", "Sem pena."}}),
                    "Sem pena."},
        ResultToast{"refusedWithout", "toPetFeatherNextStep", 0, 0, QZ_LATER_DOC({{"flag", false}}), "O servidor recusou a acao."},
        ResultToast{"contractBest", "contractPetTen", 0, 0, QZ_LATER_DOC({{"mults", {1, 3, 2.7, "9", nullptr}}}), "Experiência 3x!"},
        ResultToast{"contractTenOnes", "contractPetTen", 0, 0, QZ_LATER_DOC({{"mults", json::array({1, 1, 1, 1, 1, 1, 1, 1, 1, 1})}}),
                    "+200 de experiência"},
        ResultToast{"contractNoMults", "contractPet", 0, 0, QZ_LATER_DOC(json::object()), "+20 de experiência"},
        ResultToast{"contractMultsNotArray", "ensureBuyContractPet", 0, 0, QZ_LATER_DOC({{"mults", "3"}}), "+20 de experiência"},
        ResultToast{"activationDone", "activePet", 0, 0, QZ_LATER_DOC({{"actived", true}}), "Monstro ativado no Livro da Evolução!"},
        ResultToast{"activationPart", "activePetGold", 0, 0, QZ_LATER_DOC({{"activedNum", 700}}), "Infundido: 700/1.500"},
        ResultToast{"activationFlagAsText", "activePet", 0, 0, QZ_LATER_DOC({{"actived", 1}, {"activedNum", "9"}}),
                    "Infundido: 9/1.500"},
        ResultToast{"activationNotObject", "activePet", 0, 0, QZ_LATER_DOC(json("texto")), "O servidor recusou a acao."}),
    [](const ::testing::TestParamInfo<ResultToast>& info) { return std::string(info.param.name); });

// An activation changes the handbook and spends the player's means, so both documents are asked
// for again, even after a failed call.
TEST_F(PetEvolutionTest, ActivationResultsReloadBothDocuments) {
    openWith(evoDoc(json::array()));
    result("activePet", false, json::array());
    EXPECT_EQ(toast(), "O servidor recusou a acao.");
    EXPECT_EQ(calls("getPetHandbookData").size(), 2u);
    EXPECT_EQ(calls("getPetEvolutionData").size(), 2u);
}

TEST_F(PetEvolutionTest, ResultsOfOtherWindowsCallsAreLeftAlone) {
    openWith(evoDoc(json::array()));
    result("initMarriage", true, json{{"_result", {{"flag", false}, {"message", "outro"}}}});
    // The reload's own result must not count as an action's result. If it did, each reload would
    // ask for the next one.
    result("getPetEvolutionData", true, json::object());
    EXPECT_NE(toast(), "outro");
    EXPECT_EQ(calls("getPetEvolutionData").size(), 1u);
}

// A result that is not an object says nothing by itself, so the call's success flag decides
// whether it is a refusal. Both cases reload, which with the opening makes three loads.
TEST_F(PetEvolutionTest, ANonObjectResultSaysRefusedOnlyWhenTheCallFailed) {
    openWith(evoDoc(json::array()));
    result("contractPet", true, json(5));
    EXPECT_NE(toast(), "O servidor recusou a acao.");
    result("contractPet", false, json(5));
    EXPECT_EQ(toast(), "O servidor recusou a acao.");
    EXPECT_EQ(calls("getPetEvolutionData").size(), 3u);
}

TEST_F(PetEvolutionTest, ContractSendsTheSelectedKindAndStopsAtTheTopLevel) {
    json doc = evoDoc(json::array());
    // Kind 1 is at the top level and kinds 2 and 3 are free to grow, so the same action is refused
    // or sent depending on the selected kind.
    doc["contract"] = {{"state", {{"hp", 50}, {"speed", 3}}}};
    PetEvolution& p = openWith(doc);
    act("contract");  // kind 1, "hp", at 50
    EXPECT_EQ(toast(), "Nível mais alto foi atingido e não pode mais aumentar");
    act("type", "2");
    // The argument picks the call: "1" sends contractPet and "10" sends contractPetTen. They are
    // different methods, so the second goes out without waiting for the first one's result.
    act("contract", "1");
    act("contract", "10");
    result("contractPetTen", true, json::object());  // the repeat guard lets the next one go
    act("autobuy");
    act("type", "3");
    act("contract", "10");  // with auto-buy: asked first
    ASSERT_TRUE(game->isModalOpen());
    act("type", "4");  // changed while the dialog waits: the kind of the click goes
    ASSERT_TRUE(clickModal(*game, "go"));
    // The last argument is the auto-buy setting at the time of the call: false for the first two
    // contracts, true for the one confirmed after the switch.
    EXPECT_EQ(calls("contractPet"), std::vector<json>{json::array({nullptr, 2, false})});
    EXPECT_EQ(calls("contractPetTen"),
              (std::vector<json>{json::array({nullptr, 2, false}), json::array({nullptr, 3, true})}));
    EXPECT_TRUE(p.autoBuy);
}

TEST_F(PetEvolutionTest, AskingForGoldConfirmsAndBuysTheKindSelectedWhenTheResultCame) {
    PetEvolution& p = openWith(evoDoc(json::array()));
    act("type", "3");
    // The service answers a contract with a price instead of an outcome. The contract is still
    // undecided, so a question follows in place of a toast.
    result("contractPet", true, json{{"_result", {{"ensureBuy", true}, {"money", 40}}}});
    EXPECT_EQ(calls("getPetEvolutionData").size(), 1u);  // no reload
    ASSERT_TRUE(game->isModalOpen());
    EXPECT_NE(modalMessage(*game).find("gastar 40 de ouros"), std::string::npos) << modalMessage(*game);
    act("type", "1");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The kind was fixed when the result arrived, so the purchase is for 3 even though the
    // selection has since moved to 1.
    EXPECT_EQ(calls("ensureBuyContractPet"), std::vector<json>{json::array({nullptr, 3})});
    EXPECT_EQ(p.contractType, 1);
    // "ensureBuy" of another kind is no request for gold.
    result("contractPet", true, json{{"ensureBuy", "true"}, {"money", 40}});
    EXPECT_EQ(calls("getPetEvolutionData").size(), 2u);
}

// A handbook with one series holding monster 501, where need less actived is what remains to be
// infused. The extra braces matter: a brace list made of pairs that start with a text becomes an
// object, so one more level is needed to get an array with one element.
json bookWith(double need, double actived, const json& goldRate, double pm = 1, double np = 1000) {
    return {{"pmLevel", pm}, {"goldRate", goldRate}, {"npPnt", np}, {"gold", 1000},
            {"series", {{{"kind", 1}, {"monsters", {{{"id", 501}, {"need", need}, {"activedNum", actived}}}}}}}};
}

// With 1500 needed and 1000 given, 500 remain. At rate 3 that is 166.67, rounded up to 167 gold,
// because rounding down would leave the monster short. A rate of 0 is used as 1 and costs 500,
// which avoids a division by zero, and a null rate falls back to 5 and costs 100.
TEST_F(PetEvolutionTest, GoldActivationCostsTheRemainderOverTheRateRoundedUp) {
    for (const auto& [rate, cost] : std::vector<std::pair<json, const char*>>{
             {3, "Gastar 167 de ouro"}, {0, "Gastar 500 de ouro"}, {json(), "Gastar 100 de ouro"}}) {
        openWith(evoDoc(json::array()), bookWith(1500, 1000, rate));
        act("bkMon", "501");
        act("bkGold");
        EXPECT_NE(modalMessage(*game).find(cost), std::string::npos) << modalMessage(*game);
        ASSERT_TRUE(clickModal(*game, "go"));
        result("activePetGold", true, json::object());  // the repeat guard lets the next one go
    }
    // The "num" sent is the gold to spend, not the points it buys.
    EXPECT_EQ(calls("activePetGold"),
              (std::vector<json>{json::array({nullptr, {{"pid", 501}, {"num", 167}, {"moneyType", "gold"}}}),
                                 json::array({nullptr, {{"pid", 501}, {"num", 500}, {"moneyType", "gold"}}}),
                                 json::array({nullptr, {{"pid", 501}, {"num", 100}, {"moneyType", "gold"}}})}));
    // A remainder past the 64-bit range asks for the most gold a request holds.
    json book = bookWith(1e300, 0, 1);
    // The player's gold has to exceed the cost as well, or the request would stop at the gold
    // check before the limit is reached.
    book["gold"] = 1e308;
    openWith(evoDoc(json::array()), book);
    act("bkMon", "501");
    act("bkGold");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("activePetGold").back(),
              json::array({nullptr, {{"pid", 501}, {"num", std::numeric_limits<std::int64_t>::max()}, {"moneyType", "gold"}}}));
}

// The rows cover VIP level 0, a remainder of exactly 0, a remainder of -100, which counts as
// activated too, and a player with no Natural Power. In each case the message comes in place of
// the dialog.
TEST_F(PetEvolutionTest, ActivationChecksTheVipTheRemainderAndTheNaturalPower) {
    const struct {
        json book;
        const char* act;
        const char* toast;
    } rows[] = {
        {bookWith(1500, 0, 5, 0), "bkGold", "Somente usuários VIP podem usar essa função"},
        {bookWith(1500, 1500, 5), "bkGold", "Este monstro já está ativado no Livro."},
        {bookWith(1500, 1600, 5), "bkInfuse", "Este monstro já está ativado no Livro."},
        {bookWith(1500, 0, 5, 1, 0), "bkInfuse", "Sua natureza não é suficiente"},
    };
    for (const auto& row : rows) {
        openWith(evoDoc(json::array()), row.book);
        act("bkMon", "501");
        act(row.act);
        EXPECT_EQ(toast(), row.toast);
        EXPECT_FALSE(game->isModalOpen());
    }
    // The selection accepts an id the handbook does not have, so the action itself must look the
    // monster up and stop when it finds none.
    act("bkMon", "777");  // no such monster: nothing at all
    act("bkGold");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(calls("activePetGold").empty());
}

// The offer is the smaller of what remains, 1500 - 1200 = 300, and what the player has, 1000. The
// player passes two dialogs, one for the amount and one to confirm it, and the call goes out after
// the second.
TEST_F(PetEvolutionTest, InfusionOffersAtMostTheRemainderAndSendsTheConfirmedAmount) {
    openWith(evoDoc(json::array()), bookWith(1500, 1200, 5, 1, 1000));
    act("bkMon", "501");
    act("bkInfuse");
    EXPECT_NE(modalMessage(*game).find("falta 300, você tem 1000"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "n-max"));
    // The maximum button fills in 300 and not the 1000 the player owns, so nothing is spent beyond
    // the need.
    EXPECT_EQ(modalInput(*game), "300");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_NE(modalMessage(*game).find("Usar 300 de Poder Natural?"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("activePet"), std::vector<json>{json::array({nullptr, {{"pid", 501}, {"num", 300}}})});
}

TEST_F(PetEvolutionTest, AstroNeedsLevelSeventy) {
    json low = evoDoc(json::array(), 60);
    // Both documents carry a level below 70, so the refusal holds whichever of them the check
    // reads.
    openWith(low, {{"level", 65}});
    act("astro");
    EXPECT_EQ(toast(), "Apenas nivel 70+");
}

TEST_F(PetEvolutionTest, HelpShowsTheTabsTitleAndText) {
    // The feather pet makes the window open on tab 1, and the first help text is therefore the
    // feather's.
    openWith(evoDoc(json::array({evoPet(1, 1, 1, "feather")})));
    act("help");
    EXPECT_NE(modalMessage(*game).find("Cada volta é dividida em 3 secções"), std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "outside"));
    EXPECT_FALSE(game->isModalOpen());
    act("tab", "3");
    act("help");
    EXPECT_NE(modalMessage(*game).find("1.500 de Poder Natural"), std::string::npos);
}

TEST_F(PetEvolutionTest, FrameShowsTheLevelGateExceptOnTheHandbook) {
    json doc = evoDoc(json::array({evoPet(1, 1, 1, "evolution")}), 119);
    doc["minLevel"] = 120;
    PetEvolution& p = openWith(doc);
    EXPECT_EQ(p.tab, 3);  // below the level the handbook opens
    // The gate does not lock the tabs. The player can still go to one, and the missing level is
    // explained where its body would be.
    click("[data-act=tab][data-id=\"0\"]");
    EXPECT_NE(dyn().find("precisa chegar a 120 Nível"), std::string::npos) << dyn();
    // The handbook: the evolution frame, the three preloads and the dark strip.
    click("[data-act=tab][data-id=\"3\"]");
    const std::string book = dyn();
    EXPECT_EQ(book.find("precisa chegar"), std::string::npos);
    // The three backgrounds are drawn almost transparent behind the handbook, so their pictures
    // are requested before the player switches to a tab that shows them.
    for (const char* image : {"petevo-evo.png", "petevo-feather.png", "petevo-contract.png"})
        EXPECT_NE(book.find(std::string("opacity: 0.01; decorator: image(web/") + image), std::string::npos) << image;
    EXPECT_NE(book.find("#00000090"), std::string::npos);
    EXPECT_NE(book.find("#b8892e"), std::string::npos);
    // At the level, the body of the tab instead of the gate.
    doc["level"] = 120;
    push("onGetPetEvolutionData", json::array({doc}));
    click("[data-act=tab][data-id=\"1\"]");
    EXPECT_EQ(dyn().find("precisa chegar"), std::string::npos);
    EXPECT_NE(dyn().find("decorator: image(web/petevo-feather.png fill)"), std::string::npos);
    EXPECT_NE(dyn().find("#3a2a14"), std::string::npos);
}

// Pushes as a broken or hostile service might send them: logged nowhere,
// never thrown, nothing kept but a whole object.
TEST_F(PetEvolutionTest, MalformedPushesChangeNothing) {
    PetEvolution& p = openWith(evoDoc(json::array({evoPet(1, 1, 1, "feather")})));
    const json before = p.data;
    // A usable push is an array whose first element is an object. These payloads miss that in
    // different ways, including an object written as text, which is not parsed.
    for (const json& payload : {json(), json::array(), json(5), json("texto"), json::array({json::array()}),
                                json::array({"{\"flag\":true}"}), json::array({nullptr})}) {
        push("onGetPetEvolutionData", payload);
        push("onGetPetHandbookData", payload);
        EXPECT_EQ(p.data, before) << payload.dump();
    }
    // An object whose members are all of the wrong kind is kept and drawn.
    const json hostile = {{"flag", true},      {"level", "1e308"}, {"minLevel", -1e308}, {"pets", "texto"},
                          {"contract", 5},     {"npPnt", nullptr}, {"series", {1, "x"}}};
    push("onGetPetEvolutionData", json::array({hostile}));
    push("onGetPetHandbookData", json::array({hostile}));
    EXPECT_TRUE(p.eligiblePets("evolution").empty());
    // With no pets, no valid contract state and no monster to work on, these actions must return
    // without throwing, which would fail the test.
    for (const char* a : {"evolve", "feather", "featherNext", "contract", "bkGold", "bkInfuse", "astro"}) act(a);
    // The number is too large for 64 bits, so the conversion of an action's argument must survive
    // overflow.
    for (const char* a : {"tab", "page", "type", "bkMon", "pickEvo"}) act(a, "99999999999999999999999");
    EXPECT_NE(dyn().find("petevo-"), std::string::npos);
}

// The picture's size and scale, the box it goes into, and the expected rectangle. The y grows
// downwards, so a figure standing on the bottom has y + h equal to the box height.
struct Fit {
    const char* name;
    float sw, sh, scale, bw, bh;
    float x, y, w, h;
};

// A 100 by 200 picture in a 150 box is limited by its height: the factor is 0.75, giving 75 by
// 150, and (150 - 75) / 2 = 37.5 centres it. The 40 by 40 picture could grow more than five times
// in its box, so the zoom limit decides there. A scale above 1 enlarges the fitted figure beyond
// the box, while 0.5 does not shrink it.
TEST(PetFigureFit, FitsTheNaturalOutlineStandingOnTheBottom) {
    const Fit rows[] = {
        {"tallInSquare", 100, 200, 1, 150, 150, 37.5f, 0, 75, 150},
        {"capped", 40, 40, 1, 271.8f, 217.4f, (271.8f - 40 * kPetFigureMaxZoom) / 2, 217.4f - 40 * kPetFigureMaxZoom,
         40 * kPetFigureMaxZoom, 40 * kPetFigureMaxZoom},
        // Scale 2: natural 50 x 50, fitted as it is in 50 x 50, then doubled around it.
        {"scaleTwo", 100, 100, 2, 50, 50, -25, -25, 100, 100},
        {"scaleBelowOne", 100, 100, 0.5f, 100, 100, 0, 0, 100, 100},
    };
    for (const Fit& row : rows) {
        const FigureRect r = fitPetFigure(row.sw, row.sh, row.scale, 0, 0, row.bw, row.bh);
        EXPECT_NEAR(r.x, row.x, 0.01) << row.name;
        EXPECT_NEAR(r.y, row.y, 0.01) << row.name;
        EXPECT_NEAR(r.w, row.w, 0.01) << row.name;
        EXPECT_NEAR(r.h, row.h, 0.01) << row.name;
    }
    // The box's corner is simply added: 37.5 + 10 across and 0 + 20 down.
    const FigureRect moved = fitPetFigure(100, 200, 1, 10, 20, 150, 150);
    EXPECT_NEAR(moved.x, 47.5, 0.01);
    EXPECT_NEAR(moved.y, 20, 0.01);
}

TEST_F(PetEvolutionTest, FiguresWithoutACodeAreNotRecorded) {
    PetEvolution& p = open();
    // A code of "0" counts as having no picture, so no figure is recorded for it.
    p.addFigure("0", 0, 0, 10, 10);
    p.addFigure("", 0, 0, 10, 10);
    p.addFigure("pet-7", 1, 2, 3, 4);
    // Exactly one entry also shows that drawing the loading text recorded no figures.
    ASSERT_EQ(p.figures.size(), 1u);
    EXPECT_EQ(p.figures[0].resCode, "pet-7");
}

}  // namespace
}  // namespace qz::test
