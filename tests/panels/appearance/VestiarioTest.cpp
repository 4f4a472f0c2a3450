// The skin wardrobe as the player drives it: the documents the service
// pushes and the selections they repair, every click and the call it sends,
// the gold-lock retry of a paid call, and the markup and pixels drawn from
// the document.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "panels/appearance/Vestiario.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"
#include "support/LaterDoc.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Builds one weapon look as it stands in the wardrobe document. The level is ten times the id, so
// look 9 reads "nível 90" and look 1 "10" in the detail checks. Without flags a look is neither
// owned, in use nor locked.
json lookEntry(int tid, const char* name, json flags = json::object()) {
    json w = {{"tid", tid},   {"name", name}, {"lvl", 10 * tid}, {"iconCode", "img/star-on.png"},
              {"stars", 2},   {"points", 40}, {"next", 95},      {"perStar", 1.5},
              {"attrName", "Ataque"}};
    // Flags are laid over the defaults key by key: a new key is added and an existing one
    // replaced, as when StarStepsAndMastery passes points 95 and next 0.
    for (auto it = flags.begin(); it != flags.end(); ++it) w[it.key()] = it.value();
    return w;
}

// The pet counterpart of lookEntry. Skins are keyed by "gid" rather than "tid" and carry no level,
// so the two id spaces stay apart in the checks.
json petSkinEntry(int gid, const char* name, json flags = json::object()) {
    json s = {{"gid", gid}, {"name", name}, {"resCode", "1037"}, {"stars", 1}, {"points", 35}, {"next", 95},
              {"perStar", 2}, {"attrName", "Vida"}};
    for (auto it = flags.begin(); it != flags.end(); ++it) s[it.key()] = it.value();
    return s;
}

// The document that most tests start from. Its entries cover the states that matter: look 1 owned
// and equipped, 2 in use, 3 not owned, 9 locked; skin 11 owned, 12 in use, 13 temporary and not
// owned. Many expected ids below rest on these, notably the starting selection of look 2 and skin
// 12, so changing an entry here shifts other tests.
json wardrobeDoc(json extra = json::object()) {
    json doc = {{"weapons", json::array({lookEntry(1, "Espada", {{"owned", true}, {"equipped", true}}),
                                         lookEntry(2, "Sabre", {{"owned", true}, {"inUse", true}}),
                                         lookEntry(3, "Lâmina"), lookEntry(9, "Montante", {{"locked", true}})})},
                {"pet", {{"skins", json::array({petSkinEntry(11, "Raposa", {{"owned", true}}),
                                                petSkinEntry(12, "Dragão", {{"owned", true}, {"inUse", true}}),
                                                petSkinEntry(13, "Fênix", {{"temp", true}})})},
                         {"totals", json::array({{{"name", "Vida"}, {"val", 3}, {"max", 30}}})},
                         {"stars", 3},
                         {"maxStars", 15}}},
                {"totals", json::array({{{"name", "Ataque"}, {"val", 1.25}, {"max", 15}},
                                        {{"name", "Defesa"}, {"val", 0}, {"max", 15}}})},
                {"stars", 4},
                {"maxStars", 20},
                {"steps", json::array({35, 95, 190, 310, 455})},
                {"buffLeft", 0},
                {"buffCost", 30},
                {"unlockCost", 100},
                {"papel", 1234},
                {"ouro", 56},
                {"use", 2}};
    // The merge is shallow: an extra replaces a whole top-level value. Passing "pet" with only
    // "skins" therefore drops the pet's totals, stars and maxStars.
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

class VestiarioTest : public PanelFixture<Vestiario> {
protected:
    VestiarioTest() : PanelFixture("vestiario") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before the map is entered.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 85);
    }
    // Opens the panel and then delivers the document wrapped in a one-element array, as a push's
    // argument list; other tests push the bare object, and the panel takes both. It throws on a
    // missing panel because gtest's fatal assertions need a function returning void, and this one
    // returns a reference.
    Vestiario& openWith(const json& doc) {
        game->openSysPanel("vestiario");
        Vestiario* p = panel();
        if (!p) throw std::runtime_error("no wardrobe panel");
        view();
        push("onVestiarioData", json::array({doc}));
        return *p;
    }
    // Gives the markup inside the "dyn" element. Without a document or element it gives a
    // placeholder, so a failed text check prints a readable reason instead of crashing on a null
    // pointer.
    std::string dyn() {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // Writes the password straight into the input's value attribute, with no key events. ASSERT_NE
    // leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    void typePassword(const std::string& text) {
        Rml::Element* input =
            game->characterState->modalDoc ? game->characterState->modalDoc->GetElementById("m-in") : nullptr;
        ASSERT_NE(input, nullptr) << "no password prompt";
        input->SetAttribute("value", text);
    }
};

// --- documents ------------------------------------------------------------

struct WardrobeDocCase {
    const char* name;
    LaterDoc before;  // the clicks' selection first: {"sel": tid, "psel": gid}
    LaterDoc payload;
    int tid;
    int gid;
};
// gtest finds this by argument lookup and prints the case name in failures rather than the raw
// contents of the struct.
void PrintTo(const WardrobeDocCase& c, std::ostream* os) { *os << c.name; }

class VestiarioDocuments : public VestiarioTest, public ::testing::WithParamInterface<WardrobeDocCase> {};

// Clicks make the selections first, then a single document arrives, so any change in the ids comes
// from the panel's reaction to that document.
TEST_P(VestiarioDocuments, EachDocumentRepairsTheSelections) {
    const WardrobeDocCase& c = GetParam();
    Vestiario& p = openWith(wardrobeDoc());
    // "sel" acts on the list of the current mode, hence the switch to mode 2 before the skin is
    // chosen and back to 1 after it. A case that leaves out a key selects id 0, which no list
    // holds.
    act("sel", c.before.get().value("sel", "0"));
    act("aba", "2");
    act("sel", c.before.get().value("psel", "0"));
    act("aba", "1");
    push("onVestiarioData", c.payload);
    EXPECT_EQ(p.selectedTid, c.tid);
    EXPECT_EQ(p.selectedGid, c.gid);
}

// The rule these rows pin down: keep the selected id if the new list still has it, else take the
// entry in use, else the first, else 0. For example, 77 is not among 1, 2, 3 and 9, so look 2,
// which is in use, replaces it. Only a boolean true counts as in use; 1 and "true" do not. A
// payload without "weapons" is ignored whole, so 77 and 78 survive it even though its skin list is
// empty.
INSTANTIATE_TEST_SUITE_P(
    Documents, VestiarioDocuments,
    ::testing::Values(
        WardrobeDocCase{"theSelectedLookStaysThoughAnotherIsInUse", QZ_LATER_DOC({{"sel", "3"}, {"psel", "13"}}),
                     QZ_LATER_DOC(json::array({wardrobeDoc()})), 3, 13},
        WardrobeDocCase{"aGoneLookGivesWayToTheOneInUse", QZ_LATER_DOC({{"sel", "77"}, {"psel", "78"}}), QZ_LATER_DOC(wardrobeDoc()), 2, 12},
        WardrobeDocCase{"nothingInUseSelectsTheFirst", QZ_LATER_DOC({{"sel", "77"}, {"psel", "78"}}),
                     QZ_LATER_DOC(wardrobeDoc({{"weapons", json::array({lookEntry(5, "A"), lookEntry(6, "B")})},
                               {"pet", {{"skins", json::array({petSkinEntry(21, "C"), petSkinEntry(22, "D")})}}}})),
                     5, 21},
        WardrobeDocCase{"emptyListsSelectNothing", QZ_LATER_DOC({{"sel", "77"}}), QZ_LATER_DOC(wardrobeDoc({{"weapons", json::array()}, {"pet", 5}})),
                     0, 0},
        WardrobeDocCase{"aFlagThatIsNotTrueIsNotInUse", QZ_LATER_DOC({{"sel", "77"}, {"psel", "78"}}),
                     QZ_LATER_DOC(wardrobeDoc({{"weapons", json::array({lookEntry(5, "A"), lookEntry(6, "B", {{"inUse", 1}})})},
                               {"pet", {{"skins", json::array({petSkinEntry(21, "C"), petSkinEntry(22, "D", {{"inUse", "true"}})})}}}})),
                     5, 21},
        WardrobeDocCase{"aDocumentWithoutWeaponsChangesNothing", QZ_LATER_DOC({{"sel", "77"}, {"psel", "78"}}),
                     QZ_LATER_DOC(json::array({{{"pet", {{"skins", json::array()}}}}})), 77, 78},
        WardrobeDocCase{"otherShapesChangeNothing", QZ_LATER_DOC({{"sel", "3"}, {"psel", "11"}}), QZ_LATER_DOC(json::array({"x", 5})), 3, 11},
        WardrobeDocCase{"aNullPayloadChangesNothing", QZ_LATER_DOC({{"sel", "3"}, {"psel", "11"}}), QZ_LATER_DOC(json(nullptr)), 3, 11}),
    [](const ::testing::TestParamInfo<WardrobeDocCase>& info) { return std::string(info.param.name); });

TEST_F(VestiarioTest, AMalformedDocumentKeepsTheLastGoodOne) {
    Vestiario& p = openWith(wardrobeDoc());
    for (const json& bad : {json("texto"), json(3), json::array(), json::object(),
                            json{{"weapons", "x"}, {"pet", json::array({1})}, {"steps", "y"}, {"totals", 4}}})
        EXPECT_NO_THROW(push("onVestiarioData", bad)) << bad.dump();
    EXPECT_EQ(p.weaponList(), json::array());  // the last, an object with weapons, is taken as it is
    EXPECT_EQ(p.selectedTid, 0);
    // With selection 0 there is no look to act on, so neither click may send a call or open a box;
    // an empty modal message stands for no box.
    act("unlock");
    act("apply");
    EXPECT_TRUE(calls("applyVestiarioSkin").empty());
    EXPECT_EQ(modalMessage(*game), "");
    // The element inside the list is itself an array, not an object, so it is ignored and the
    // earlier data stays in place.
    push("onVestiarioData", json::array({json::array({1})}));
    EXPECT_TRUE(p.data.contains("weapons"));
}

// --- clicks ---------------------------------------------------------------

struct WardrobeClickCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> clicks;
    const char* method;  // the call sent, empty for none
    // The full argument list, null first and then the id. It is compared only when a method is
    // named, so rows without a call leave it as a null value.
    json args;
    // 1 is the character's looks and 2 the pet's skins.
    int mode;
    // 1 pays with paper and 2 with gold.
    int payMethod;
    int tid;
    int gid;
};
void PrintTo(const WardrobeClickCase& c, std::ostream* os) { *os << c.name; }

class VestiarioClicks : public VestiarioTest, public ::testing::WithParamInterface<WardrobeClickCase> {};

TEST_P(VestiarioClicks, EachClickChangesItsStateOrSendsItsCall) {
    const WardrobeClickCase& c = GetParam();
    Vestiario& p = openWith(wardrobeDoc());
    for (const auto& [a, id] : c.clicks) act(a, id);
    // All four calls are checked in every row, so a click that sends the wrong call fails as
    // surely as one that sends none. Comparing with a one-element vector also catches a call sent
    // twice. The empty method name matches none of them, which demands silence from all four.
    for (const char* m : {"applyVestiarioSkin", "applyVestiarioPetSkin", "unlockVestiarioSkin", "activateVestiarioBuff"}) {
        const std::vector<json> sent = calls(m);
        if (std::string(m) == c.method)
            EXPECT_EQ(sent, std::vector<json>{c.args}) << m;
        else
            EXPECT_TRUE(sent.empty()) << m << " " << json(sent).dump();
    }
    EXPECT_EQ(p.mode, c.mode);
    EXPECT_EQ(p.payMethod, c.payMethod);
    EXPECT_EQ(p.selectedTid, c.tid);
    EXPECT_EQ(p.selectedGid, c.gid);
}

// Each row starts at mode 1, paper, look 2 and skin 12. Stepping follows list order 1, 2, 3, 9 and
// stops at the ends: next, next, prev goes 2, 3, 9, 3. An id outside the list steps as if from the
// first entry, so "abc" and then next lands on 2. Tab and mode values must match exactly: " 2"
// falls back to paper and "22" to the character. An id too large for an int becomes 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Clicks, VestiarioClicks,
    ::testing::Values(
        WardrobeClickCase{"applyTheSelected", {{"sel", "1"}, {"apply", ""}}, "applyVestiarioSkin", json::array({nullptr, 1}),
                  1, 1, 1, 12},
        WardrobeClickCase{"originalSendsZero", {{"original", ""}}, "applyVestiarioSkin", json::array({nullptr, 0}), 1, 1, 2, 12},
        WardrobeClickCase{"nextOnTheLastStays", {{"sel", "9"}, {"next", ""}}, "", json(), 1, 1, 9, 12},
        WardrobeClickCase{"prevOnTheFirstStays", {{"sel", "1"}, {"prev", ""}}, "", json(), 1, 1, 1, 12},
        WardrobeClickCase{"stepsWithoutWrapping", {{"next", ""}, {"next", ""}, {"prev", ""}}, "", json(), 1, 1, 3, 12},
        WardrobeClickCase{"anUnknownSelectionStepsFromTheFirst", {{"sel", "abc"}, {"next", ""}}, "", json(), 1, 1, 2, 12},
        WardrobeClickCase{"goldTab", {{"tab", "2"}}, "", json(), 1, 2, 2, 12},
        WardrobeClickCase{"anyOtherTabIsPaper", {{"tab", "2"}, {"tab", " 2"}}, "", json(), 1, 1, 2, 12},
        WardrobeClickCase{"anyOtherModeIsTheCharacter", {{"aba", "2"}, {"aba", "22"}}, "", json(), 1, 1, 2, 12},
        WardrobeClickCase{"applyWithoutASelection", {{"sel", "404"}, {"apply", ""}}, "", json(), 1, 1, 404, 12},
        WardrobeClickCase{"petApply", {{"aba", "2"}, {"sel", "11"}, {"papply", ""}}, "applyVestiarioPetSkin",
                  json::array({nullptr, 11}), 2, 1, 2, 11},
        WardrobeClickCase{"petOffSendsZero", {{"aba", "2"}, {"poff", ""}}, "applyVestiarioPetSkin", json::array({nullptr, 0}), 2,
                  1, 2, 12},
        WardrobeClickCase{"petStepsItsOwnList", {{"aba", "2"}, {"next", ""}, {"next", ""}}, "", json(), 2, 1, 2, 13},
        WardrobeClickCase{"petApplyWithoutASkin", {{"aba", "2"}, {"sel", "404"}, {"papply", ""}}, "", json(), 2, 1, 2, 404},
        WardrobeClickCase{"applyInThePetModeStillActsOnTheLook", {{"aba", "2"}, {"apply", ""}}, "applyVestiarioSkin",
                  json::array({nullptr, 2}), 2, 1, 2, 12},
        WardrobeClickCase{"aHugeIdSaturates", {{"sel", "99999999999999999999"}}, "", json(), 1, 1, 2147483647, 12}),
    [](const ::testing::TestParamInfo<WardrobeClickCase>& info) { return std::string(info.param.name); });

// The box holds the look and currency from the moment it opened. Look 3 with gold is asked for,
// the panel is then moved to look 1 with paper, and confirming must still send 3 and 2; otherwise
// the player would pay for something other than what the question named.
TEST_F(VestiarioTest, TheUnlockBoxKeepsTheLookAndCurrencyOfItsOpening) {
    openWith(wardrobeDoc());
    act("sel", "3");
    act("tab", "2");
    act("unlock");
    EXPECT_EQ(modalMessage(*game), "Desbloquear o visual Lâmina por 100 Ouro?");
    act("sel", "1");
    act("tab", "1");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(calls("unlockVestiarioSkin"), std::vector<json>{json::array({nullptr, 3, 2})});
}

TEST_F(VestiarioTest, TheBlessingAsksOnlyWhileItIsNotRunning) {
    Vestiario& p = openWith(wardrobeDoc({{"buffLeft", 2}}));
    act("buff");
    EXPECT_EQ(modalMessage(*game), "");
    // 2.6 seconds run past the 2 that were left, so the remainder has to stop at 0 rather than go
    // negative, and the blessing can be bought again.
    game->update(2.6);
    EXPECT_EQ(p.buffSecondsLeft(), 0);
    act("buff");
    EXPECT_EQ(modalMessage(*game), "Ativar a Bênção x2 por 1 hora custa 30 Ouro. Confirmar?");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(calls("activateVestiarioBuff"), std::vector<json>{json::array({nullptr})});
    // The blessing is paid in gold, so its call is remembered for a repeat after the password,
    // just as a gold unlock is.
    EXPECT_EQ(p.pendingMethod, "activateVestiarioBuff");
}

// --- the gold lock --------------------------------------------------------

const json& goldLocked() {
    // The refusal travels inside the result: the gold-lock test delivers it with the call's own ok
    // flag set to true, and the panel answers a gold payment with its password box.
    static const json doc = {{"flag", false}, {"msg", "Ouro bloqueado: desbloqueie com a senha."}};
    return doc;
}

// One path through the password box. The first unlock is part of the final count, so unlocksAfter
// is 2 when the payment was repeated and 1 when it was not.
struct WardrobeLockCase {
    const char* name;
    const char* currency;    // the tab before the unlock
    bool ownPassword;        // the password is typed in this panel's box (else the bag's call answers)
    bool cancel;             // the box is cancelled instead
    bool passwordOk;         // the "unlockMoney" call's ok flag
    json passwordReply;      // and its result
    int unlocksAfter;        // unlock calls in all once the password's answer is in
};
void PrintTo(const WardrobeLockCase& c, std::ostream* os) { *os << c.name; }

class VestiarioGoldLock : public VestiarioTest, public ::testing::WithParamInterface<WardrobeLockCase> {};

// Plays an unlock that is refused for locked gold, then the password's answer, and counts the
// unlock calls. The repeat must happen once at most, since each one is a payment.
TEST_P(VestiarioGoldLock, AGoldPaymentIsRepeatedOnceAfterItsOwnPassword) {
    const WardrobeLockCase& c = GetParam();
    Vestiario& p = openWith(wardrobeDoc());
    act("sel", "3");
    act("tab", c.currency);
    act("unlock");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    result("unlockVestiarioSkin", true, json::array({goldLocked()}));
    const bool remembered = std::string(c.currency) == "2";
    // A paper row ends here, because only gold payments are remembered. Its password fields and
    // unlocksAfter are not read.
    if (!remembered) {
        EXPECT_FALSE(game->isModalOpen()) << "gold paper is never repeated";
        EXPECT_EQ(p.pendingMethod, "");
        return;
    }
    ASSERT_TRUE(game->isModalOpen()) << "no password box";
    // Cancelling must clear the remembered call at once; a password accepted later elsewhere would
    // otherwise trigger a payment the player had given up.
    if (c.cancel) {
        ASSERT_TRUE(clickModal(*game, "cancel"));
        view();
        EXPECT_EQ(p.pendingMethod, "");
    } else if (c.ownPassword) {
        ASSERT_NO_FATAL_FAILURE(typePassword("1234"));
        ASSERT_TRUE(clickModal(*game, "go"));
        view();
        EXPECT_EQ(calls("unlockMoney"), std::vector<json>{json::array({nullptr, "1234"})});
    }
    // without its own password call, the answer is the bag's
    if (!c.cancel) result("unlockMoney", c.passwordOk, c.passwordReply);
    // Parentheses pick the vector's count-and-value constructor; braces would build a two-element
    // list instead. With unlocksAfter 2 this is the same call twice, with look 3 and currency 2
    // unchanged in the repeat.
    std::vector<json> expected(static_cast<std::size_t>(c.unlocksAfter), json::array({nullptr, 3, 2}));
    EXPECT_EQ(calls("unlockVestiarioSkin"), expected);
    // a second successful password repeats nothing more
    result("unlockMoney", true, {{"ok", true}});
    // The late success also follows the wrong, failed and cancelled passwords, so those rows prove
    // that no remembered payment lingers: their count stays 1, and the repeated row stays at 2.
    EXPECT_EQ(calls("unlockVestiarioSkin").size(), expected.size());
}

// A repeat needs both the call's ok flag and a result that reports success. The wrong-password row
// has the flag true but a negative result, the failed-call row has the flag false, and each leaves
// the count at 1. The bag row sends no password from this panel, so even a good answer is not
// taken as its own.
INSTANTIATE_TEST_SUITE_P(
    GoldLock, VestiarioGoldLock,
    ::testing::Values(WardrobeLockCase{"goldIsRepeated", "2", true, false, true, {{"ok", true}, {"success", true}}, 2},
                      WardrobeLockCase{"paperIsNotRemembered", "1", true, false, true, json(), 1},
                      WardrobeLockCase{"aWrongPasswordRepeatsNothing", "2", true, false, true,
                               {{"ok", false}, {"success", false}}, 1},
                      WardrobeLockCase{"aFailedPasswordCallRepeatsNothing", "2", true, false, false, json(), 1},
                      WardrobeLockCase{"theBagsPasswordRepeatsNothing", "2", false, false, true, {{"ok", true}}, 1},
                      WardrobeLockCase{"aCancelledPasswordForgetsTheCall", "2", true, true, true, json(), 1}),
    [](const ::testing::TestParamInfo<WardrobeLockCase>& info) { return std::string(info.param.name); });

// A gold unlock that fails for a reason other than the lock, here too little gold, must drop the
// remembered call and open no password box.
TEST_F(VestiarioTest, AnyOtherResultOfTheRememberedCallForgetsIt) {
    Vestiario& p = openWith(wardrobeDoc());
    act("tab", "2");
    act("sel", "3");
    act("unlock");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(p.pendingMethod, "unlockVestiarioSkin");
    result("unlockVestiarioSkin", false, {{"msg", "Ouro insuficiente."}});
    EXPECT_EQ(p.pendingMethod, "");
    EXPECT_FALSE(game->isModalOpen());
}

// --- the view -------------------------------------------------------------

TEST(VestiarioTexts, PercentAndDuration) {
    // Values round to two decimals with a comma, and trailing zeros go: 2.346 gives "2,35%" and
    // 0.5 gives "0,5%". A tiny negative must not show as minus zero, and a huge value is capped so
    // that the text stays bounded.
    const std::vector<std::pair<double, const char*>> percents = {
        {15, "15%"}, {0.5, "0,5%"}, {1.25, "1,25%"}, {0, "0%"}, {2.346, "2,35%"}, {-0.001, "0%"}, {1e300, "1000000000000000%"}};
    for (const auto& [v, text] : percents) EXPECT_EQ(Vestiario::percentText(v), text) << v;
    // Two units are shown and the rest is cut, not rounded. 90061 is 86400 + 3600 + 61, so it
    // reads "1d 1h" and loses the minute; 3599 stays at 59 minutes. Negative time counts as zero.
    const std::vector<std::pair<long long, const char*>> durations = {
        {90061, "1d 1h"}, {3599, "0h 59min"}, {11100, "3h 5min"}, {86400, "1d 0h"}, {190800, "2d 5h"}, {-5, "0h 0min"}};
    for (const auto& [v, text] : durations) EXPECT_EQ(Vestiario::durationText(v), text) << v;
}

TEST_F(VestiarioTest, TheDetailsFollowTheLookAndTheCurrency) {
    openWith(wardrobeDoc());
    act("sel", "3");
    EXPECT_TRUE(shows("Desbloquear (100 Papel)")) << dyn();
    act("tab", "2");
    // The cost is the same 100 in both currencies; the tab changes the currency named and the
    // balance shown, here the document's "ouro" of 56.
    EXPECT_TRUE(shows("Desbloquear (100 Ouro)"));
    EXPECT_TRUE(shows("Você tem: 56"));
    act("sel", "2");  // owned and in use while a look is applied
    EXPECT_TRUE(shows("Usar original"));
    // Look 2 still has its inUse flag in this document. Only the top-level "use" changed to 0, and
    // that alone replaces the button for going back to the original with the plain in-use text.
    push("onVestiarioData", wardrobeDoc({{"use", 0}}));
    EXPECT_TRUE(shows("Visual em uso"));
    EXPECT_FALSE(shows("Usar original"));
    act("sel", "1");
    EXPECT_TRUE(shows("Aplicar visual"));
    EXPECT_TRUE(shows("Nível da arma: 10 (equipada)"));
    act("sel", "9");  // locked wins over owned
    push("onVestiarioData", wardrobeDoc({{"weapons", json::array({lookEntry(9, "Montante", {{"locked", true}, {"owned", true}})})}}));
    EXPECT_TRUE(shows("Disponível no nível 90"));
    EXPECT_TRUE(shows("opacity: 0.3;"));
    EXPECT_FALSE(shows("Aplicar visual"));
}

TEST_F(VestiarioTest, StarStepsAndMastery) {
    // The "x" step is deliberate: it reads as 0, so it counts as reached and draws green like the
    // steps of 35 and 95. The step of 190 lies above the 95 points and stays white. A "next" of 0
    // marks the mastery as complete.
    openWith(wardrobeDoc({{"steps", json::array({35, 95, "x", 190})},
                       {"weapons", json::array({lookEntry(1, "Espada", {{"points", 95}, {"next", 0}})})}}));
    const std::string d = dyn();
    EXPECT_NE(d.find("Maestria completa (95)"), std::string::npos) << d;
    // the bar fills to points of 455
    EXPECT_NE(d.find("width:42.38dp;"), std::string::npos) << d;
    // Finds the label, takes the nearest "color:" before it, skips those six characters and reads
    // the seven of "#rrggbb". It relies on the markup having no space after the colon and on the
    // label's own colour being the last one set before it.
    const auto colourOf = [&](const std::string& text) {
        const std::size_t at = d.find(text);
        if (at == std::string::npos) return std::string("<ausente>");
        const std::size_t c = d.rfind("color:", at);
        return d.substr(c + 6, 7);
    };
    EXPECT_EQ(colourOf("1ª estrela: 35 pts"), "#8dffb0");
    EXPECT_EQ(colourOf("2ª estrela: 95 pts"), "#8dffb0");
    EXPECT_EQ(colourOf("3ª estrela: 0 pts"), "#8dffb0");
    EXPECT_EQ(colourOf("4ª estrela: 190 pts"), "#ffffff");
}

// The time is shown in minutes and seconds even for a full hour, so 3600 reads "60:00". The dimmed
// style goes with a running blessing and must vanish when the price returns.
TEST_F(VestiarioTest, TheBlessingCountsDownOnceASecond) {
    Vestiario& p = openWith(wardrobeDoc({{"buffLeft", 3600}}));
    EXPECT_TRUE(shows("Ativa: 60:00 (chefe conta 2)"));
    EXPECT_TRUE(shows("opacity: 0.5;"));
    game->update(1.0);
    view();
    EXPECT_TRUE(shows("Ativa: 59:59 (chefe conta 2)")) << dyn();
    game->update(0.3);
    view();
    // After 1.3 seconds 3598.7 are left, yet the shown value is still 3599: a part of a second
    // must not change the text.
    EXPECT_EQ(p.shownBuffLeft, 3599);
    game->update(3600);
    view();
    EXPECT_TRUE(shows("30 Ouro por 1 hora"));
    EXPECT_FALSE(shows("opacity: 0.5;"));
}

TEST_F(VestiarioTest, ThePetModeShowsItsSkins) {
    openWith(wardrobeDoc());
    act("aba", "2");
    EXPECT_TRUE(shows("Dragão")) << dyn();
    act("sel", "13");
    EXPECT_TRUE(shows("Ative esta skin na VezaDud"));
    // The closing "<" in the expected text is the start of the next tag, which proves that nothing
    // follows the bracket.
    EXPECT_TRUE(shows("Temporária (estrela vale 2x)<"));  // not owned: no time left shown
    EXPECT_TRUE(shows("opacity: 0.35;"));
    // The new pet object lists skin 13 alone and keeps it selected. Now that it is owned, its
    // 90061 seconds appear as "1d 1h", the same form durationText gives.
    push("onVestiarioData", wardrobeDoc({{"pet", {{"skins", json::array({petSkinEntry(13, "Fênix", {{"temp", true}, {"owned", true}, {"left", 90061}})})}}}}));
    EXPECT_TRUE(shows("Temporária (estrela vale 2x) - 1d 1h"));
    EXPECT_TRUE(shows("Usar no mascote"));
    // Skin 12 is absent from the last document, and a click does not repair the selection as a
    // document does, so the panel has to draw with an id that names no skin.
    act("sel", "12");
    EXPECT_TRUE(shows("Nenhuma"));
}

}  // namespace
}  // namespace qz::test
