// The refine panel as the player drives it: opened by its key, fed pets and
// bag items, places filled from the picker, operations checked, confirmed
// and sent (each call read back as the fake service received it), and the
// service's answers turned into messages and reloads.
#include "RefineFixture.h"

#include <cmath>
#include <limits>

#include "market/MarketState.h"
#include "panels/pets/PetLookup.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Two purple pets (same family), a blue, an orange sacred beast and a white
// pet; star pills, a remover, a protection pill, restoration, rebirth and
// restitution pills, a book, luck stones and elves.
json somePets() {
    // The second argument sets the colour: 1.8 and 1.9 are purple, 1.5 is blue, 2.3 orange and
    // 1.05 white. The order matters as well as the ids, because the cases pick by position too:
    // "#2" is pet 12 and "#4" is pet 14. Pet 14 has 8 stars so that starring asks first, and pet
    // 15 has 12 so that it is already at the maximum.
    return json::array({refinePet(11, 1.8), refinePet(12, 1.9), refinePet(13, 1.5, {{"tid", 41}}),
                        refinePet(14, 2.3, {{"classIds", json::array({10})}, {"starLevel", 8}}),
                        refinePet(15, 1.05, {{"starLevel", 12}})});
}
json someItems() {
    // Tests name these by the first number, the id the bag click uses. Stack sizes carry meaning:
    // 908 is a stack of 9 luck stones, more than the 5 that count, and 909 is a stack of 12 elves,
    // more than the 10 an advanced fusion shows as needed.
    // GoneSlotsArePrunedAndLuckFollowsTheStack edits index 7, which is 908, so new items belong at
    // the end.
    return json::array({refineItem(901, 2083, 507, 3, 4, 5), refineItem(902, 3492, 507, 5, 1, 6),
                        refineItem(903, 44830, 507, 6, 2, 7), refineItem(904, 2078, 507, 2, 1, 8),
                        refineItem(905, 3295, 507, 4, 1, 9), refineItem(906, 2118, 507, 1, 1, 10),
                        refineItem(907, 2076, 506, 0, 1, 11), refineItem(908, 5000, 507, 7, 9, 12),
                        refineItem(909, kElfTemplateId, 508, 0, 12, 13)});
}

TEST_F(RefineTest, OpeningReloadsPetsAndBagAndDrawsTheTabBarAndIntro) {
    Refine& p = open();
    // The whole list of calls is compared, so opening must ask for the pets exactly once, and
    // before the test feeds any data.
    EXPECT_EQ(calls("initViewPetMngP"), std::vector<json>{json::array({nullptr})});
    feed(somePets(), someItems());
    // The first tab's button carries "on"; the others only rtab and hit.
    EXPECT_NE(dyn().find("class=\"rtab on hit\" data-act=\"tab\" data-id=\"0\""), std::string::npos) << dyn();
    EXPECT_NE(dyn().find("class=\"rtab hit\" data-act=\"tab\" data-id=\"7\""), std::string::npos);
    // The star rules' signs reach the reader as text, not as a broken tag.
    Rml::Element* introEl = p.document->GetElementById("intro");
    ASSERT_NE(introEl, nullptr);
    // GetInnerRML gives markup back, so a sign kept as text reads as an entity here. A raw "<" in
    // the rules would have been parsed as the start of a tag and "<=7" would be lost.
    EXPECT_NE(introEl->GetInnerRML().find("&lt;=7"), std::string::npos) << introEl->GetInnerRML();
    EXPECT_NE(introEl->GetInnerRML().find("&gt;=8"), std::string::npos);
    click("#x");
    EXPECT_FALSE(p.open);
}

// One round of clicks on a tab and the places expected after it. In pets and items a 0 is an empty
// place, and the length of each list is part of the check: it is the number of places the tab has
// at that moment.
struct PlaceCase {
    const char* name;
    int tab;
    std::vector<std::pair<const char*, const char*>> clicks;  // act, id
    std::vector<std::int64_t> pets;
    std::vector<std::int64_t> items;
    // With nullptr the toast is not looked at, which is different from expecting none.
    const char* toast;
    int luck;
};
// GoogleTest finds this by argument type and prints the case's name when a test fails, instead of
// the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class RefinePlacing : public RefineTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RefinePlacing, PicksFillThePlacesTheTabAllows) {
    const PlaceCase& c = GetParam();
    Refine& p = openWith(somePets(), someItems());
    act("tab", std::to_string(c.tab));
    for (const auto& [a, id] : c.clicks) act(a, id);
    // Indexed by the panel's own tab and not by c.tab, because a case may ask for a tab out of
    // range: 9 ends on the last tab, and petSlots[9] would be past the end.
    EXPECT_EQ(p.petSlots[static_cast<std::size_t>(p.tab)], c.pets);
    EXPECT_EQ(p.itemSlots[static_cast<std::size_t>(p.tab)], c.items);
    if (c.toast) EXPECT_EQ(toast(), c.toast);
    EXPECT_EQ(p.luckCount, c.luck);
}

// The luck cases start from a stack of 9, which counts as 5. A step of 1 cannot take it above 5,
// and a step of -9 then stops at 1, not at a negative number. Tab 0 has two item places: the star
// pill and the remover share the first, so the later one replaces the earlier, while the
// protection pill goes to the second whatever was placed before. The pet clicks accept an id, a
// position counted from 1 with "#", or a name with "@".
INSTANTIATE_TEST_SUITE_P(
    Cases, RefinePlacing,
    ::testing::Values(
        PlaceCase{"tabAboveRangeIsTheLast", 9, {}, {0}, {}, nullptr, 1},
        PlaceCase{"onePlaceIsReplaced", 0, {{"bagpet", "11"}, {"bagpet", "12"}}, {12}, {0, 0}, nullptr, 1},
        PlaceCase{"samePetTwice", 6, {{"bagpet", "11"}, {"bagpet", "11"}}, {11, 0}, {0}, "mascote repetido!", 1},
        PlaceCase{"twoPlacesFull", 6, {{"bagpet", "11"}, {"bagpet", "12"}, {"bagpet", "13"}}, {11, 12}, {0},
                  "Todos os espaços de mascote estão ocupados. Toque num mascote do quadro para tirá-lo.", 1},
        PlaceCase{"protectionGoesToItsPlace", 0, {{"bagitem", "903"}}, {0}, {0, 903}, nullptr, 1},
        PlaceCase{"removerOverwritesThePill", 0, {{"bagitem", "901"}, {"bagitem", "902"}}, {0}, {902, 0}, nullptr, 1},
        PlaceCase{"wrongItem", 2, {{"bagitem", "905"}}, {0}, {0},
                  "Por favor, coloque o mascote e os itens corretos!", 1},
        PlaceCase{"elfInFusion", 1, {{"bagitem", "909"}}, {0, 0, 0, 0, 0}, {},
                  "Os Elfos alquimia interior são usados sozinhos na Fusion Avançada.", 1},
        PlaceCase{"luckStackOfNineCountsFive", 6, {{"bagitem", "908"}}, {0, 0}, {908}, nullptr, 5},
        PlaceCase{"luckStepsStayInRange", 6, {{"bagitem", "908"}, {"luck", "1"}, {"luck", "-9"}}, {0, 0}, {908},
                  nullptr, 1},
        PlaceCase{"emptiedByItsSlot", 6, {{"bagpet", "11"}, {"bagpet", "12"}, {"slotpet", "0"}}, {0, 12}, {0},
                  nullptr, 1},
        PlaceCase{"byPositionAndByName", 6, {{"bagpet", "#2"}, {"bagpet", "@Mascote14"}}, {12, 14}, {0}, nullptr, 1},
        PlaceCase{"sacredOnlyInRestitution", 4, {{"bagpet", "#4"}}, {14}, {0}, nullptr, 1}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Walks the advanced fusion through its limits with twelve blue pets: pet 1 is the main, pets 2 to
// 11 fill the ten secondaries the blue rule allows, and pet 12 is one too many and must be
// refused.
TEST_F(RefineTest, AdvancedFusionAppendsSecondariesUpToTheRule) {
    json pets = json::array({refinePet(1, 1.5)});
    for (int i = 2; i <= 12; ++i) pets.push_back(refinePet(i, 1.5));
    Refine& p = openWith(pets, someItems());
    act("tab", "1");
    act("bagpet", "1");
    act("act", "adv");
    EXPECT_EQ(toast(), "Fusion Avançada (Azul): de 4 a 10 mascotes secundários + Elfos alquimia interior.");
    // Ten clicks, though the tab has only four fixed secondary places. In advanced mode the list
    // grows instead of reporting that the places are full, and the extra six appear as "+6 fora
    // dos slots" in the text checked below.
    for (int i = 2; i <= 11; ++i) act("bagpet", std::to_string(i));
    EXPECT_EQ(p.fusionSecondaries().size(), 10u);
    act("bagpet", "12");
    EXPECT_EQ(toast(), "Mais do que o número máximo de fusão.");
    EXPECT_NE(dyn().find("Fusion Avançada (Azul): 10/10 mascotes  ·  Elfos 12/10  ·  Chance de sucesso: 100%  (+6 fora dos slots)"),
              std::string::npos)
        << dyn();
    act("act", "join");
    // The order of the arguments is the contract: a null, the main pet, the secondaries in the
    // order they were placed, and last the elves' bag id. The elves were never clicked; the panel
    // adds 909 by itself. Pet 12 must not appear.
    EXPECT_EQ(calls("petJoin"), std::vector<json>({json::array({nullptr, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 909})}));
    // Switching it off cuts the places back to the four fixed secondaries.
    act("act", "adv");
    // Five places are the main and four secondaries, so the six pets beyond them are dropped and
    // not kept hidden for a later send.
    EXPECT_EQ(p.petSlots[1].size(), 5u);
}

// One operation from an open panel to the call it sends. The method is named even where nothing
// may be sent, because the test then checks that this very call is absent.
struct SendCase {
    const char* name;
    // Null stands for the shared bag of somePets; a case gives its own list when it needs a
    // special colour, star count or flag.
    json pets;
    int tab;
    std::vector<std::pair<const char*, const char*>> clicks;
    const char* modalButton;  // nullptr: no dialog expected
    const char* method;
    json args;  // null: nothing sent
    const char* toast;
    // Above 0: this aptitude (1 to 5) is first chosen from the list that its
    // box in the panel opens.
    int aptitude = 0;
};
void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class RefineSending : public RefineTest, public ::testing::WithParamInterface<SendCase> {};

// The steps follow the player: tab, aptitude if the case wants one, places, the operation's
// button, then the dialog. The calls are read only after the dialog is answered, since an
// operation that asks sends nothing before that.
TEST_P(RefineSending, EachOperationChecksConfirmsAndSends) {
    const SendCase& c = GetParam();
    openWith(c.pets.is_null() ? somePets() : c.pets, someItems());
    act("tab", std::to_string(c.tab));
    if (c.aptitude > 0) {
        clickAct("apt", "");
        // The list counts from 0 and the panel's aptType from 1, so aptitude 4 is option 3.
        // Picking an option is not enough: the dialog has to be confirmed with "go" before aptType
        // changes.
        ASSERT_TRUE(clickModal(*game, "opt", std::to_string(c.aptitude - 1))) << "no aptitude list";
        ASSERT_TRUE(answer("go"));
        ASSERT_EQ(panel()->aptType, c.aptitude);
    }
    for (const auto& [a, id] : c.clicks) act(a, id);
    // Both directions are checked, so an operation that starts to ask, or stops asking, fails here
    // even if the call it sends is right.
    if (c.modalButton) EXPECT_TRUE(answer(c.modalButton)) << "no dialog";
    else EXPECT_FALSE(game->isModalOpen()) << "an unexpected dialog";
    const std::vector<json> sent = calls(c.method);
    // Comparing the full list also catches a call sent twice.
    if (c.args.is_null()) EXPECT_TRUE(sent.empty()) << json(sent).dump();
    else EXPECT_EQ(sent, std::vector<json>{c.args});
    if (c.toast) EXPECT_EQ(toast(), c.toast);
}

// Gives the expected arguments for one pet and one item, with the operation's extra fields merged
// by the fixture. The star, removal, restoration, rebirth and restitution cases use it; book and
// fusion send plain lists instead.
json starArgs(long long pet, long long item, json extra) { return refineArgs(pet, item, extra); }

const json kNoPets = nullptr;

// The star cases sit on both sides of a limit: 7 stars send at once, 8 ask first, and 8 with the
// protection pill placed send at once again, now with its id as safeItemId. The fusion cases with
// five pets change one thing each: the main's colour, a bound secondary, another species or worn
// equipment. Only the bound one still sends, after a question. The two Miragem cases put the blue
// pet once as the second and once as the main, so a check of just one place would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefineSending,
    ::testing::Values(
        SendCase{"starSevenStarsAtOnce", json::array({refinePet(11, 1.8, {{"starLevel", 7}})}), 0,
                 {{"bagpet", "11"}, {"bagitem", "901"}, {"act", "star"}}, nullptr, "petStar",
                 starArgs(11, 901, {{"useProtection", false}}), nullptr},
        SendCase{"starEightAsks", kNoPets, 0, {{"bagpet", "14"}, {"bagitem", "901"}, {"act", "star"}}, "go", "petStar",
                 starArgs(14, 901, {{"useProtection", false}}), nullptr},
        SendCase{"starEightCancelled", kNoPets, 0, {{"bagpet", "14"}, {"bagitem", "901"}, {"act", "star"}}, "cancel",
                 "petStar", nullptr, nullptr},
        SendCase{"starProtected", kNoPets, 0,
                 {{"bagpet", "14"}, {"bagitem", "901"}, {"bagitem", "903"}, {"act", "star"}}, nullptr, "petStar",
                 starArgs(14, 901, {{"useProtection", true}, {"safeItemId", 903}}), nullptr},
        SendCase{"starAtTwelve", kNoPets, 0, {{"bagpet", "15"}, {"bagitem", "901"}, {"act", "star"}}, nullptr,
                 "petStar", nullptr, "Valor de estrelas atuais:12, alcançou o valor máximo de estrelas!"},
        SendCase{"starClearNeedsTheRemover", kNoPets, 0, {{"bagpet", "14"}, {"bagitem", "901"}, {"act", "starclear"}},
                 nullptr, "petStarClear", nullptr, "Coloque a Pílula de Fênix para remover as estrelas."},
        SendCase{"starClear", kNoPets, 0, {{"bagpet", "14"}, {"bagitem", "902"}, {"act", "starclear"}}, "go",
                 "petStarClear", starArgs(14, 902, json::object()), nullptr},
        SendCase{"fusionThreeSecondaries", kNoPets, 1,
                 {{"bagpet", "11"}, {"bagpet", "12"}, {"bagpet", "13"}, {"bagpet", "14"}, {"act", "join"}}, nullptr,
                 "petJoin", nullptr, "Coloque os 4 mascotes secundários."},
        SendCase{"fusionOrangeMain",
                 json::array({refinePet(1, 2.2), refinePet(2, 2.2), refinePet(3, 2.2), refinePet(4, 2.2),
                              refinePet(5, 2.2)}),
                 1, {{"bagpet", "1"}, {"bagpet", "2"}, {"bagpet", "3"}, {"bagpet", "4"}, {"bagpet", "5"}, {"act", "join"}},
                 nullptr, "petJoin", nullptr, "A integração chegou ao limite. Não é possível integrar!"},
        SendCase{"fusionBoundAsks",
                 json::array({refinePet(1, 1.2), refinePet(2, 1.2, {{"binded", 1}}), refinePet(3, 1.2),
                              refinePet(4, 1.2), refinePet(5, 1.2)}),
                 1, {{"bagpet", "1"}, {"bagpet", "2"}, {"bagpet", "3"}, {"bagpet", "4"}, {"bagpet", "5"}, {"act", "join"}},
                 "go", "petJoin", json::array({nullptr, 1, 2, 3, 4, 5}), nullptr},
        SendCase{"fusionOtherSpecies",
                 json::array({refinePet(1, 1.2), refinePet(2, 1.2), refinePet(3, 1.2, {{"tid", 77}}),
                              refinePet(4, 1.2), refinePet(5, 1.2)}),
                 1, {{"bagpet", "1"}, {"bagpet", "2"}, {"bagpet", "3"}, {"bagpet", "4"}, {"bagpet", "5"}, {"act", "join"}},
                 nullptr, "petJoin", nullptr, "Por favor, coloque mascotes da mesma espécie!"},
        SendCase{"fusionEquipped",
                 json::array({refinePet(1, 1.2), refinePet(2, 1.2, {{"petEquips", {{"a", 1}}}}), refinePet(3, 1.2),
                              refinePet(4, 1.2), refinePet(5, 1.2)}),
                 1, {{"bagpet", "1"}, {"bagpet", "2"}, {"bagpet", "3"}, {"bagpet", "4"}, {"bagpet", "5"}, {"act", "join"}},
                 nullptr, "petJoin", nullptr,
                 "O equipamento de estimação no mascote deve primeiro ser retirado, para ser integrado."},
        SendCase{"restoration", kNoPets, 2, {{"bagpet", "11"}, {"bagitem", "904"}, {"act", "xsd"}}, nullptr, "petXsd",
                 starArgs(11, 904, json::object()), nullptr},
        SendCase{"restorationWithoutPill", kNoPets, 2, {{"bagpet", "11"}, {"act", "xsd"}}, nullptr, "petXsd", nullptr,
                 "Por favor, coloque o mascote e os itens corretos!"},
        SendCase{"rebirth", kNoPets, 3, {{"bagpet", "11"}, {"bagitem", "905"}, {"act", "pzxsd"}}, nullptr, "petPzXsd",
                 starArgs(11, 905, json::object()), nullptr},
        SendCase{"restitutionWithoutClassIds", kNoPets, 4, {{"bagpet", "11"}, {"bagitem", "906"}, {"act", "xd"}},
                 nullptr, "petXd", starArgs(11, 906, json::object()), nullptr},
        SendCase{"book", kNoPets, 5, {{"bagpet", "12"}, {"bagitem", "907"}, {"act", "book"}}, nullptr, "petBook",
                 json::array({nullptr, 12, 907}), nullptr},
        SendCase{"elementUnchosen", kNoPets, 7, {{"bagpet", "12"}, {"act", "element"}}, nullptr, "petElement", nullptr,
                 "Selecione o elemento a ser modificado"},
        SendCase{"miragemBluePet", kNoPets, 6, {{"bagpet", "11"}, {"bagpet", "13"}, {"act", "eat"}}, nullptr,
                 "petEat", nullptr, "Os dois mascotes precisam ser Roxo ou acima.", 1},
        SendCase{"miragemBlueMain", kNoPets, 6, {{"bagpet", "13"}, {"bagpet", "12"}, {"act", "eat"}}, nullptr,
                 "petEat", nullptr, "Os dois mascotes precisam ser Roxo ou acima.", 4}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// Pressing the operation twice is intended: the first press finds no aptitude and only opens the
// list, and choosing one does not carry on to the send. The second press asks for confirmation,
// naming the pet in the second place.
TEST_F(RefineTest, MiragemAsksTheAptitudeThenConfirmsWithTheSecondarysName) {
    Refine& p = openWith(somePets(), someItems());
    act("tab", "6");
    act("bagpet", "11");
    act("bagpet", "12");
    act("bagitem", "908");
    // The stack of 9 counts as 5 when placed, so this leaves 3 stones.
    act("luck", "-2");
    act("act", "eat");
    // No aptitude yet: the list opens; choosing the third sets it.
    ASSERT_TRUE(clickModal(*game, "opt", "2")) << "no aptitude list";
    ASSERT_TRUE(answer("go"));
    EXPECT_EQ(p.aptType, 3);
    EXPECT_NE(dyn().find("Qualificação: Físico"), std::string::npos);
    act("act", "eat");
    EXPECT_NE(modalMessage(*game).find("Mascote12"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(answer("go"));
    // The two pets, the luck item's id, two numbers and an empty text. Both numbers are 3 here:
    // the luck count is 5 - 2, and the aptitude is option 2 counted from 1.
    EXPECT_EQ(calls("petEat"), std::vector<json>{json::array({11, 12, 908, 3, 3, ""})});
}

struct ChanceCase {
    const char* name;
    // Whole pets and not ids, because the chance depends on their growth, family and classIds,
    // which each case varies.
    json main, second;
    int luckStones;  // 0: no luck item placed
    // In percent; -1 means that the pair cannot be used at all, which differs from a chance of 0.
    int chance;
};
void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }

class RefineMiragemChance : public RefineTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(RefineMiragemChance, ChanceFollowsBandsFamilyAndLuck) {
    const ChanceCase& c = GetParam();
    Refine& p = openWith(json::array({c.main, c.second}), someItems());
    act("tab", "6");
    act("bagpet", std::to_string(petIdOf(c.main)));
    act("bagpet", std::to_string(petIdOf(c.second)));
    if (c.luckStones > 0) {
        act("bagitem", "908");
        // The stack of 9 is placed as 5 stones and the luck action takes a step, not a total. For
        // 2 stones the step is 2 - 5 = -3, for 1 stone it is -4.
        act("luck", std::to_string(c.luckStones - 5));
    }
    EXPECT_EQ(p.miragemChance(), c.chance);
}

// The numbers add up from parts. Two purple pets of one family start at 40 and of different
// families at 10; each luck stone adds 20, so two stones give 80 and 50. Two orange pets of one
// family start at 50 and each sacred beast among them adds 15: one gives 65, two give 80, and a
// stone then makes 100. The sacred mark counts as a number, inside a list or as text. One blue pet
// is enough for -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefineMiragemChance,
    ::testing::Values(
        ChanceCase{"purpleSameFamily", refinePet(1, 1.8), refinePet(2, 1.9), 0, 40},
        ChanceCase{"purpleOtherFamily", refinePet(1, 1.8), refinePet(2, 1.9, {{"classId", 9}}), 0, 10},
        ChanceCase{"purpleSameTwoStones", refinePet(1, 1.8), refinePet(2, 1.9), 2, 80},
        ChanceCase{"purpleOtherTwoStones", refinePet(1, 1.8), refinePet(2, 1.9, {{"classId", 9}}), 2, 50},
        ChanceCase{"orangeSacred", refinePet(1, 2.2, {{"classIds", 10}}), refinePet(2, 2.4, {{"classIds", {10}}}), 0, 80},
        ChanceCase{"orangeSacredOneStone", refinePet(1, 2.2, {{"classIds", 10}}), refinePet(2, 2.4, {{"classIds", {10}}}),
                   1, 100},
        ChanceCase{"blueBelow", refinePet(1, 1.5), refinePet(2, 1.9), 0, -1},
        // Only classIds 10 makes a sacred beast: an empty text, another
        // number, or an empty list weighs as any pet.
        ChanceCase{"purpleEmptyClassIds", refinePet(1, 1.8, {{"classIds", ""}}), refinePet(2, 1.9, {{"classIds", ""}}),
                   0, 40},
        ChanceCase{"orangeEmptyClassIds", refinePet(1, 2.2, {{"classIds", ""}}), refinePet(2, 2.4, {{"classIds", ""}}),
                   0, 50},
        ChanceCase{"orangeOtherClassIds", refinePet(1, 2.2, {{"classIds", 9}}),
                   refinePet(2, 2.4, {{"classIds", json::array()}}), 0, 50},
        ChanceCase{"orangeSacredAsText", refinePet(1, 2.2, {{"classIds", "10"}}), refinePet(2, 2.4), 0, 65}),
    [](const ::testing::TestParamInfo<ChanceCase>& info) { return std::string(info.param.name); });

// An answer of the service and the message the player should read. ok is whether the call itself
// went through; reply is its content, which can still report a failure.
struct ResultCase {
    const char* name;
    const char* method;
    bool ok;
    json reply;
    const char* shown;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class RefineResults : public RefineTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RefineResults, TheMessageShowsAFifthOfASecondLater) {
    const ResultCase& c = GetParam();
    openWith(somePets(), someItems());
    // A known toast is put up first, so that the next check can tell "nothing new yet" from an
    // earlier message left on the screen.
    game->showToast("antes");
    result(c.method, c.ok, c.reply);
    EXPECT_EQ(toast(), "antes");  // not yet
    // Longer than the fifth of a second the panel waits, so the message is up by now.
    play(0.3);
    EXPECT_EQ(toast(), c.shown);
}

// JSON text cannot write this value, so the cases pass it as a C++ double.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// What counts as failure is narrow. A boolean false in isSuccess, or as the whole reply, fails,
// and so does a call that did not go through; the number 0, broken text or an odd shape is read as
// success. petEat is the other way round: the number 1 in succ is not enough to succeed. The
// reply's own text wins over the standard message if it is a text that is not empty, with msg used
// when message is empty; a number there is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefineResults,
    ::testing::Values(
        ResultCase{"starFailedWithMessage", "petStar", true, {{"isSuccess", false}, {"message", "Falhou feio"}},
                   "Falhou feio"},
        ResultCase{"starFailed", "petStar", true, {{"isSuccess", false}}, "Aprimoramento falhou!"},
        ResultCase{"msgWhenMessageEmpty", "petStar", true, {{"message", ""}, {"msg", "outro texto"}}, "outro texto"},
        ResultCase{"bareFalse", "petBook", true, false, "O mascote falhou em aprender essa habilidade!"},
        ResultCase{"callFailed", "petXsd", false, json::object(), "Por favor, coloque o mascote e os itens corretos!"},
        ResultCase{"numberZeroIsSuccess", "petXd", true, {{"isSuccess", 0}}, "Restituição com sucesso."},
        ResultCase{"hostileNumbers", "petElement", true, {{"flag", kNaN}, {"message", 1e308}}, "Elemento modificado."},
        ResultCase{"hostileShape", "petJoin", true, json::array({json::array({1, 2})}), "Integração com sucesso!"},
        ResultCase{"hostileText", "petPzXsd", true, "{\"flag\": false, ", "Renascimento bem sucedido!"},
        ResultCase{"eatFailedIsTheMiragemText", "petEat", true, {{"succ", 1}}, "O Processo de Miragem falhou!"}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST_F(RefineTest, AServerSayJustAfterTheRequestWinsAndALateOneIsIgnored) {
    openWith(somePets(), someItems());
    act("tab", "2");
    act("bagpet", "11");
    act("bagitem", "904");
    act("act", "xsd");
    // The service's own answer is in the event queue once the call is on
    // record: it is handled first, so that only the answers below count.
    ASSERT_EQ(calls("petXsd").size(), 1u);
    play(1.0);
    push("onSystemSay", json::array({"Pílula usada com sorte."}));
    result("petXsd", true, {{"flag", true}});
    play(0.3);
    // The reply alone would have shown the standard success text, so this proves that the server's
    // line took its place.
    EXPECT_EQ(toast(), "Pílula usada com sorte.");
    // Four seconds after the send the say belongs to something else.
    act("bagitem", "904");
    act("act", "xsd");
    ASSERT_EQ(calls("petXsd").size(), 2u);
    play(4.0);
    push("onSystemSay", json::array({"Outra coisa."}));
    result("petXsd", true, {{"flag", true}});
    play(0.3);
    // The exclamation mark matters: the restitution operation petXd has nearly the same text, but
    // ends it with a full stop.
    EXPECT_EQ(toast(), "Restituição com sucesso!");
}

// The reply reports a failed fusion, and the secondaries are emptied all the same. No request is
// sent first: the panel acts on the answer by its method name.
TEST_F(RefineTest, AFusionResultEmptiesTheSecondariesAndKeepsTheMain) {
    Refine& p = openWith(somePets(), someItems());
    act("tab", "1");
    // Leaves the places as 11, 12, 13, 14 and an empty one. Placing does not compare colour or
    // species; those rules are checked when the fusion is pressed.
    for (const char* id : {"11", "12", "13", "14"}) act("bagpet", id);
    result("petJoin", true, {{"flag", false}});
    EXPECT_EQ(p.petSlots[1], (std::vector<std::int64_t>{11, 0, 0, 0, 0}));
}

// The outcome of a Miragem waits for the player: "go" sends ensurePetEat for the pet, "cancel"
// only shows a message.
TEST_F(RefineTest, MiragemOutcomeIsAppliedOrLeft) {
    Refine& p = openWith(somePets(), someItems());
    act("tab", "6");
    act("bagpet", "11");
    act("bagpet", "12");
    // The reply is awkward on purpose: aptType 9 is outside 1 to 5 and must still give a name, and
    // the new value is lower than the old one, 10.25 against 10.5, which is shown in red. It has
    // no petId, so the confirmation has to use the main pet in place.
    result("petEat", true, {{"succ", true}, {"aptType", 9}, {"oldValue", 10.5}, {"newValue", 10.25}});
    // The second pet is gone once the result arrives, before the player decides about the values.
    EXPECT_EQ(p.petSlots[6], (std::vector<std::int64_t>{11, 0}));
    const std::string text = modalMessage(*game);
    EXPECT_NE(text.find("Energia Qualificação: 10.5 para"), std::string::npos) << text;
    EXPECT_NE(text.find("#ff0000;\">10.25"), std::string::npos) << text;
    ASSERT_TRUE(answer("go"));
    EXPECT_EQ(calls("ensurePetEat"), std::vector<json>{json::array({11})});
    result("petEat", true, {{"succ", true}, {"oldValue", 1}, {"newValue", 2}});
    ASSERT_TRUE(answer("cancel"));
    EXPECT_EQ(toast(), "Resultado não aplicado.");
}

// With no pet placed the id can only come from the reply, which may hold anything. It must become
// a 64-bit integer without overflow, since converting a double outside that range is undefined in
// C++.
TEST_F(RefineTest, MiragemOutcomeOfAnUnplacedPetKeepsTheRepliedIdInRange) {
    openWith(somePets(), someItems());
    act("tab", "6");
    // petId is written as JSON source, quotes included, so that a row can be a number or a text. A
    // number too large or too small stops at the end of the range; a text gives its leading
    // digits, or 0 if it has none.
    const struct {
        const char* petId;
        std::int64_t sent;
    } rows[] = {
        {"1e300", std::numeric_limits<std::int64_t>::max()},
        {"-1e300", std::numeric_limits<std::int64_t>::min()},
        {"18446744073709551615", std::numeric_limits<std::int64_t>::max()},
        {"9007199254740993", 9007199254740993},  // every digit, not the nearest double
        {"\"NaN\"", 0},
        {"\"12abc\"", 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.petId);
        // The record of calls grows over the rows, so each row counts from here and then looks at
        // the last one.
        const std::size_t before = calls("ensurePetEat").size();
        // Parsed from text so that long integers reach the panel as the service would write them.
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: going through one would give a
        // neighbouring number.
        result("petEat", true, json::parse(std::string(R"({"succ": true, "oldValue": 1, "newValue": 2, "petId": )") +
                                           row.petId + "}"));
        ASSERT_TRUE(answer("go"));
        const std::vector<json> sent = calls("ensurePetEat");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back(), json::array({row.sent}));
        result("ensurePetEat", true, json::object());
    }
}

// New lists arrive while places are filled. A place whose pet or item is gone must become empty,
// or the next operation would send an id that no longer exists.
TEST_F(RefineTest, GoneSlotsArePrunedAndLuckFollowsTheStack) {
    Refine& p = openWith(somePets(), someItems());
    act("tab", "6");
    act("bagpet", "11");
    act("bagitem", "908");
    EXPECT_EQ(p.luckCount, 5);
    json items = someItems();
    // Index 7 is the luck stack 908. It shrinks from 9 to 3, so the count must fall from 5 to 3.
    items[7]["stackNum"] = 3;
    json pets = somePets();
    // Index 0 is pet 11, the one in the first place.
    pets.erase(0);
    feed(pets, items);
    EXPECT_EQ(p.petSlots[6][0], 0);
    EXPECT_EQ(p.luckCount, 3);
    items.erase(7);
    feed(pets, items);
    EXPECT_EQ(p.itemSlots[6][0], 0);
    // Without a luck item the count returns to its lowest value, 1, and not to 0.
    EXPECT_EQ(p.luckCount, 1);
    // Before any pet list the placed ids wait.
    act("bagpet", "12");
    // An empty pet list is taken as not loaded yet, so it does not prune: pet 12 stays.
    feed(json::array(), items);
    EXPECT_EQ(p.petSlots[6][0], 12);
}

// A click on a place empties it, so an empty place is marked inert; a full
// one takes the click and is emptied.
TEST_F(RefineTest, AnEmptyPlaceIsMarkedInertAndAFullOneEmptiesOnAClick) {
    Refine& p = openWith(somePets(), someItems());
    act("tab", "6");
    act("bagpet", "11");
    // Looks the element up anew on each use, so that the check after the click does not rest on a
    // pointer from before the panel was redrawn.
    const auto place = [&](const char* id) {
        return p.document->QuerySelector(std::string("[data-act=\"slotpet\"][data-id=\"") + id + "\"]");
    };
    ASSERT_NE(place("0"), nullptr) << dyn();
    ASSERT_NE(place("1"), nullptr) << dyn();
    EXPECT_FALSE(place("0")->HasAttribute("disabled")) << "the place holds a pet";
    EXPECT_TRUE(place("1")->HasAttribute("disabled")) << "the empty place";
    click("[data-act=\"slotpet\"][data-id=\"0\"]");
    EXPECT_EQ(p.petSlots[6], (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(place("0")->HasAttribute("disabled")) << "emptied by the click";
}

// Clicks on a tab and pieces of text or markup that must all be in the drawn panel; their order
// and what lies between them are not checked.
struct ViewCase {
    const char* name;
    json pets;
    int tab;
    std::vector<std::pair<const char*, const char*>> clicks;
    std::vector<const char*> shown;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class RefineViews : public RefineTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(RefineViews, TheTabShowsWhatIsPlaced) {
    const ViewCase& c = GetParam();
    openWith(c.pets.is_null() ? somePets() : c.pets, someItems());
    act("tab", std::to_string(c.tab));
    for (const auto& [a, id] : c.clicks) act(a, id);
    // Expectations and not assertions, so that one run lists every missing piece.
    for (const char* text : c.shown) EXPECT_NE(dyn().find(text), std::string::npos) << text << "\n" << dyn();
}

// The button's class shows its state: "off" when it cannot be used, "red" when it is the main
// action and ready, and two spaces where neither word applies. The star button is off in
// sevenStars because no pill is placed. Growth 1.60 is the top of the blue band, 1.30 to 1.60, so
// rebirth is off even with its pill, while the white pet keeps a red button beside its warning.
// whiteFusion counts filled places, 2 of 4, although those two pets have another colour than the
// main.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefineViews,
    ::testing::Values(
        ViewCase{"sevenStars", json::array({refinePet(1, 1.2, {{"starLevel", 7}})}), 0, {{"bagpet", "1"}},
                 {"Valor de estrelas atuais:7, chance de sucesso:30%", "Perde a pílula", "gbtn off hit\" data-act=\"act\" data-id=\"star\""}},
        ViewCase{"eightStarsProtected", kNoPets, 0, {{"bagpet", "14"}, {"bagitem", "901"}, {"bagitem", "903"}},
                 {"Protegido", "gbtn red hit\" data-act=\"act\" data-id=\"star\""}},
        ViewCase{"twelveStars", kNoPets, 0, {{"bagpet", "15"}, {"bagitem", "902"}},
                 {"Máximo", "alcançou o valor máximo", "gbtn  hit\" data-act=\"act\" data-id=\"starclear\""}},
        ViewCase{"blueAtTheTopOfItsBand", json::array({refinePet(1, 1.6)}), 3, {{"bagpet", "1"}, {"bagitem", "905"}},
                 {"1.30 a 1.60", "No máximo da cor", "gbtn off hit\" data-act=\"act\" data-id=\"pzxsd\""}},
        ViewCase{"whiteRebirth", json::array({refinePet(1, 1.05)}), 3, {{"bagpet", "1"}, {"bagitem", "905"}},
                 {"Branco não renasce", "gbtn red hit\" data-act=\"act\" data-id=\"pzxsd\""}},
        ViewCase{"whiteFusion", kNoPets, 1, {{"bagpet", "15"}, {"bagpet", "11"}, {"bagpet", "12"}},
                 {"Chance de sucesso:100%  ·  Secundários 2/4 (mesma espécie e cor)"}},
        ViewCase{"greenAdvanced", json::array({refinePet(1, 1.2)}), 1, {{"bagpet", "1"}, {"act", "adv"}},
                 {"Fusion Avançada só com principal Azul ou Roxo.", ">Integrar</button>"}},
        ViewCase{"element", json::array({refinePet(1, 1.2, {{"element", 5}})}), 7, {{"bagpet", "1"}},
                 {"Água", "500.000", "Selecione o elemento"}},
        ViewCase{"sevenSkills", json::array({refinePet(1, 1.2, {{"skills", json::array({1, 2, 3, 4, 5, 6, 7})}})}), 5,
                 {{"bagpet", "1"}}, {"7 / 15"}},
        ViewCase{"noPetOfTheColour", kNoPets, 0, {{"cf", "4"}, {"cf", "1"}}, {"Nenhum mascote desta cor."}},
        ViewCase{"shopPrices", kNoPets, 5, {}, {"100 ouro", "300 ouro", "600 ouro"}},
        ViewCase{"elfPrice", kNoPets, 1, {}, {"30 pts", "data-act=\"bagitem\" data-id=\"909\""}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// Thirteen pets need two pages. A jump of 5 stops on the last one, which is page 1 counted from 0
// and reads "2/2" on the panel.
TEST_F(RefineTest, ThePetGridPagesAndClampsThePage) {
    json pets = json::array();
    for (int i = 1; i <= 13; ++i) pets.push_back(refinePet(i, 1.2));
    Refine& p = openWith(pets, someItems());
    act("pp", "5");
    EXPECT_EQ(p.petPage, 1);
    EXPECT_NE(dyn().find(">2/2<"), std::string::npos) << dyn();
    EXPECT_NE(dyn().find("data-act=\"bagpet\" data-id=\"13\""), std::string::npos);
}

// The offer out of range comes first, while the buy entry is still untouched; after a valid one
// the check for 0 would say nothing.
TEST_F(RefineTest, TheShopOpensTheBuyDialogAndAnOfferOutOfRangeDoesNothing) {
    openWith(somePets(), someItems());
    act("shop", "6");
    EXPECT_EQ(game->marketState->buyEntry.shopSlotId, 0);
    act("shop", "4");
    // The same number as the template of bag item 902, the remover.
    EXPECT_EQ(game->marketState->buyEntry.shopSlotId, 3492);
    EXPECT_EQ(game->marketState->buyEntry.name, "Pílula de Fênix");
}

// The bag's action takes a position counted from 0, so "1" is pet 12, unlike the "#" form of
// bagpet, which counts from 1.
TEST_F(RefineTest, ASecondTapOnABagPetSoonAfterPlacesIt) {
    Refine& p = openWith(somePets(), someItems());
    act("tab", "6");
    // Two taps on the bag's second pet place in the same moment: placed.
    game->bagItemAction("pet", "1");
    EXPECT_EQ(p.petSlots[6][0], 0);
    game->bagItemAction("pet", "1");
    EXPECT_EQ(p.petSlots[6][0], 12);
    // Two taps half a second apart are two single taps.
    game->bagItemAction("pet", "0");
    play(0.5);
    game->bagItemAction("pet", "0");
    // Pet 12 holds the first place, so a wrongly accepted double tap would have put pet 11 here.
    EXPECT_EQ(p.petSlots[6][1], 0);
}

// Lists with wrong types, numbers far out of range and entries that are not objects. Reaching the
// end is most of the test: nothing in the drawing or the clicks may throw or crash on them.
TEST_F(RefineTest, HostilePetsAndBagNeverStopTheView) {
    Refine& p = open();
    const json pets = json::array({json{{"id", "x"}}, 5, json{{"id", 1e308}, {"growRate", kNaN}, {"level", -1e308},
                                                              {"starLevel", "9e999"}, {"property", "oops"}},
                                   json{{"petId", 3}, {"classIds", "junk"}, {"skills", {{"a", 1}}}}});
    // One entry is a text that itself contains JSON, and others have a negative id or a count that
    // is not a number.
    const json items = json::array({nullptr, "{\"instanceId\": 5, \"stackNum\": 1e308}",
                                    json{{"instanceId", -4}}, json{{"id", 6}, {"count", kNaN}, {"slotId", "z"}}});
    feed(pets, items);
    // Each tab reads other fields of the pets and items, so each has to be drawn and clicked with
    // the bad data in place. The "on" class shows that the tab bar was still drawn to the end of
    // its chosen button.
    for (int t = 0; t < kRefineTabs; ++t) {
        act("tab", std::to_string(t));
        act("bagpet", "#1");
        act("bagitem", "#1");
        act("act", "x");
        EXPECT_NE(dyn().find("rtab on hit"), std::string::npos);
    }
    // The bad stack sizes must not push the count below its lowest value.
    EXPECT_GE(p.luckCount, 1);
}

}  // namespace
}  // namespace qz::test
