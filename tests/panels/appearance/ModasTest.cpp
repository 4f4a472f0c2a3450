// The fashion wardrobe as the player drives it: opened by its key, fed the
// wardrobe document as the service answers it, clicked through its views,
// and its calls checked as the fake service received them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/appearance/Modas.h"
#include "app/ui/Ui.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The entry's own stock is zero in both materials, so whatever covers crystalNeed and orbNeed must
// come from the document's "crystal" and "orb". With the defaults it needs 20 crystals and 2 orbs,
// which the 50 and 5 of `wardrobe()` cover. The 150 in autoBuyGold is the sum the activation
// question quotes.
json entry(long long id, const char* name, int colour, bool owned, double recipes = 0, double crystalNeed = 20) {
    return {{"id", id},          {"name", name},     {"color", colour},      {"owned", owned},
            {"recipeHave", recipes}, {"crystalNeed", crystalNeed}, {"orbNeed", 2}, {"crystalHave", 0},
            {"orbHave", 0},      {"autoBuyGold", 150}, {"iconCode", "4130220000601"}};
}

// `extra` is laid over the defaults key by key: a known key is replaced and a new one added, as
// {"need", 5} is for a fragment that takes five pieces instead of the usual ten.
json recipe(long long id, int type, int colour, double count, json extra = json::object()) {
    json r = {{"recipeId", id}, {"type", type}, {"color", colour}, {"count", count}, {"iconCode", "4130220000611"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

// A key in `extra` replaces the whole value under it, so passing "normal" swaps the full list and
// leaves the flying entries, recipes and exchange offers in place. The held counts matter to the
// cases below: 501 is held twice, 502 once and 503 three times, and only 502 is on offer in the
// exchange.
json wardrobe(json extra = json::object()) {
    json doc = {{"normal", json::array({entry(1, "Traje Real", 4, true), entry(2, "Manto", 3, false, 1)})},
                {"fly", json::array({entry(11, "Asa", 4, false, 1)})},
                {"crystal", 50},
                {"orb", 5},
                {"recipes", json::array({recipe(501, 1, 3, 2), recipe(502, 1, 4, 1), recipe(503, 1, 2, 3)})},
                {"exchange", json::array({{{"recipeId", 502}, {"money", 1200}}})}};
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

class ModasTest : public PanelFixture<Modas> {
protected:
    ModasTest() : PanelFixture("modas") {}
    // A failed ASSERT in the base SetUp returns from that function only, so the fatal flag is
    // checked before a map is entered with a fixture that is not ready.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 85);
    }
    // Opens the panel, runs one view and then answers the wardrobe's request with `doc`. It throws
    // where a test would use ASSERT, because ASSERT needs a function returning void and this one
    // hands back the panel; gtest reports the exception as a failure.
    Modas& openWith(const json& doc) {
        game->openSysPanel("modas");
        Modas* p = panel();
        if (!p) throw std::runtime_error("no wardrobe panel");
        view();
        result("getModasWardrobe", true, doc);
        return *p;
    }
    // The placeholder keeps a missing element apart from an empty one: a comparison with "" passes
    // only if the element exists and holds nothing.
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    Rml::Element* find(const std::string& selector) {
        return panel()->document ? panel()->document->QuerySelector(selector) : nullptr;
    }
    // Unlike `act()`, which takes an action by name even for an id that is not drawn, this needs
    // the element in the document, so it also proves that the control was on screen. The closing
    // `view()` lets the next check read the result. The ASSERT leaves only this helper; the test
    // itself goes on.
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << inner("dyn");
        e->DispatchEvent("click", {});
        view();
    }
    // Presses the dialog's "go" or "cancel" button. A false return from `clickModal` means there
    // was no dialog, which fails here instead of letting a missing question pass as an answer.
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        view();
    }
};

// --- selection and navigation ------------------------------------------------

struct Step {
    const char* act;
    // Text as a click area carries it: a plain id, or "list:value" for the paged lists, so "0:-1"
    // steps list 0 back by one page.
    const char* id;
};
struct NavCase {
    const char* name;
    std::vector<Step> steps;
    // `page0` is the page of list 0 and `chosen` is how many recipes are picked for conversion,
    // not which ones.
    int page0, turn, tab, chosen;
    float scroll;
};
// gtest finds this through the type's namespace and prints the case's name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class ModasNavigation : public ModasTest, public ::testing::WithParamInterface<NavCase> {};

// The steps go in by name without a redraw check between them, so a case can send what no button
// offers, such as page 3 of list 5. Only the state after the last step is compared.
TEST_P(ModasNavigation, StateFollowsTheClicks) {
    const NavCase& c = GetParam();
    Modas& p = openWith(wardrobe());
    for (const Step& s : c.steps) act(s.act, s.id);
    EXPECT_EQ(p.listPage[0], c.page0);
    EXPECT_EQ(p.turn, c.turn);
    EXPECT_EQ(p.tab, c.tab);
    EXPECT_EQ(static_cast<int>(p.chosenRecipes.size()), c.chosen);
    EXPECT_EQ(p.listScroll, c.scroll);
}

// The wardrobe's two normal entries fit one page, so "0:2" stays on page 0. Directions run 0 to 7:
// one step back from 0 gives 7, and two steps on from there give 1. Three recipes fill the
// conversion, so a second 501 is refused although two are held. 502 is held once, so picking it
// twice leaves one. Slot 4 is past a list of one and removes nothing, while slot 0 empties it. 999
// is not held and drops out on the conversion tab.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ModasNavigation,
    ::testing::Values(NavCase{"pageStaysWithinItsList", {{"page", "0:-1"}, {"page", "0:2"}, {"page", "0:-1"}}, 0, 0, 0, 0, 0},
                      NavCase{"pageOfAnUnknownList", {{"page", "5:3"}, {"page", "x"}}, 0, 0, 0, 0, 0},
                      NavCase{"turnWrapsBothWays", {{"turn", "-1"}}, 0, 7, 0, 0, 0},
                      NavCase{"turnPastSeven", {{"turn", "-1"}, {"turn", "1"}, {"turn", "1"}}, 0, 1, 0, 0, 0},
                      NavCase{"fourthRecipeRefused",
                              {{"tab", "3"}, {"cpick", "501"}, {"cpick", "502"}, {"cpick", "503"}, {"cpick", "501"}},
                              0, 0, 3, 3, 0},
                      NavCase{"slotBeyondTheListOnlyRebuilds", {{"tab", "3"}, {"cpick", "501"}, {"cslot", "4"}}, 0, 0, 3,
                              1, 0},
                      NavCase{"slotTakesItsRecipeOut", {{"tab", "3"}, {"cpick", "501"}, {"cslot", "0"}}, 0, 0, 3, 0, 0},
                      NavCase{"recipeHeldOnceChosenTwice", {{"tab", "3"}, {"cpick", "502"}, {"cpick", "502"}}, 0, 0, 3,
                              1, 0},
                      NavCase{"lostRecipeDropped", {{"tab", "3"}, {"cpick", "999"}}, 0, 0, 3, 0, 0},
                      NavCase{"gotoActivate", {{"goto-activate", "11"}}, 0, 0, 1, 0, 0}),
    [](const ::testing::TestParamInfo<NavCase>& info) { return std::string(info.param.name); });

TEST_F(ModasTest, ATabSwitchFadesAndSlidesButTheSameTabDoesNot) {
    Modas& p = openWith(wardrobe());
    EXPECT_TRUE(p.openFade);
    // The switch time is kept from the opening and compared later, so the test does not depend on
    // what the clock reads.
    const double opening = p.tabSwitchTime;
    act("tab", "0");
    EXPECT_TRUE(p.openFade);
    EXPECT_EQ(p.tabSwitchTime, opening);
    act("tab", "2");
    // A real click, so the exchange window's button must be on the extraction tab. Choosing tab 2
    // again then closes the exchange even though the tab itself does not change.
    click("[data-act=exopen]");
    EXPECT_TRUE(p.exchangeOpen);
    act("tab", "2");
    EXPECT_FALSE(p.exchangeOpen);
    EXPECT_FALSE(p.openFade);
    // Opened again: the opening fade without the slide.
    game->openSysPanel("modas");
    // The second opening is read through the old `p`, so the panel object has to outlive a
    // reopening, and so does the chosen tab.
    view();
    EXPECT_TRUE(p.openFade);
    EXPECT_EQ(p.tab, 2);
}

// --- calls and their confirmations -------------------------------------------

struct CallCase {
    const char* name;
    std::vector<Step> steps;
    const char* question;  // the dialog's text, empty for none
    // Read only when `question` is not empty; the cases without a question leave it at true.
    bool yes;
    const char* method;
    // The full argument list as sent, which starts with null in each of these calls and carries
    // the real argument second.
    json args;  // null: nothing sent
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class ModasCalls : public ModasTest, public ::testing::WithParamInterface<CallCase> {};

// A case passes through one of two gates, the expected question or the proof that there is none,
// and only then are the sent calls read. Comparing the whole vector also catches a call sent
// twice.
TEST_P(ModasCalls, SendsAfterItsQuestion) {
    const CallCase& c = GetParam();
    // Replaces the normal entries only. Entry 2 costs 150 gold to complete and entry 3 costs 0,
    // which separates the question from the immediate send; flying entry 11 and the exchange offer
    // of 502 stay from `wardrobe()`.
    openWith(wardrobe(json{{"normal", json::array({entry(2, "Manto", 3, false, 1),
                                                    json{{"id", 3}, {"recipeHave", 1}, {"autoBuyGold", 0}}})}}));
    for (const Step& s : c.steps) act(s.act, s.id);
    if (*c.question) {
        EXPECT_EQ(modalMessage(*game), c.question);
        answer(c.yes);
    } else {
        // Trying to cancel is the probe: it returns false when no dialog is open.
        EXPECT_FALSE(clickModal(*game, "cancel")) << "an unexpected question";
    }
    const std::vector<json> sent = calls(c.method);
    if (c.args.is_null())
        EXPECT_TRUE(sent.empty()) << json(sent).dump();
    else
        EXPECT_EQ(sent, std::vector<json>{c.args});
}

// One press of autobuy switches it on, so entry 2 asks for its 150 gold, while entry 3 costs 0 and
// goes out at once. The draw questions quote 288, 300 and 2880 although this wardrobe carries no
// extraction costs. An exchange takes its price from the offer, 1200 for 502, and an unlisted 777
// asks about 0 yet is still sent. Conversion keeps the order of picking, repeats included. The
// twenty-digit id is over the 64-bit range and ends at INT64_MAX; it is picked without opening the
// conversion tab, where an id not held would drop out.
INSTANTIATE_TEST_SUITE_P(
    Calls, ModasCalls,
    ::testing::Values(
        CallCase{"apply", {{"apply", "4021"}}, "", true, "applyModa", json::array({nullptr, 4021})},
        CallCase{"receive", {{"receive", "11"}}, "", true, "neoReceive", json::array({nullptr, {{"dressId", 11}}})},
        CallCase{"activateWithoutAutoBuyNeverAsks", {{"activate", "2"}}, "", true, "neoActivate",
                 json::array({nullptr, {{"dressId", 2}, {"autoBuy", false}}})},
        CallCase{"activateBuyingAsksForTheGold", {{"autobuy", ""}, {"activate", "2"}},
                 "Você está prestes a gastar 150 de ouros. Tem certeza?", true, "neoActivate",
                 json::array({nullptr, {{"dressId", 2}, {"autoBuy", true}}})},
        CallCase{"activateBuyingRefused", {{"autobuy", ""}, {"activate", "2"}},
                 "Você está prestes a gastar 150 de ouros. Tem certeza?", false, "neoActivate", json()},
        CallCase{"activateBuyingForNothingSendsAtOnce", {{"autobuy", ""}, {"activate", "3"}}, "", true, "neoActivate",
                 json::array({nullptr, {{"dressId", 3}, {"autoBuy", true}}})},
        CallCase{"freeExtractionAtOnce", {{"extract", "free"}}, "", true, "neoExtract", json::array({nullptr, "free"})},
        CallCase{"tenGoldDraws", {{"extract", "gold10"}}, "Você está prestes a gastar 288 de ouros. Tem certeza?", true,
                 "neoExtract", json::array({nullptr, "gold10"})},
        CallCase{"pointDraw", {{"extract", "point"}}, "Confirmar gasto de 300 Pontos de Moda em 1 sorteio?", true,
                 "neoExtract", json::array({nullptr, "point"})},
        CallCase{"pointDrawsRefused", {{"extract", "point10"}}, "Confirmar gasto de 2880 Pontos de Moda em 10 sorteios?",
                 false, "neoExtract", json()},
        CallCase{"exchangeAtItsCost", {{"exchange", "502"}}, "Confirmar o custo de 1200 pontos para trocar?", true,
                 "neoExchange", json::array({nullptr, {{"recipeId", 502}}})},
        CallCase{"exchangeOfAnUnlistedRecipeCostsNothing", {{"exchange", "777"}},
                 "Confirmar o custo de 0 pontos para trocar?", true, "neoExchange",
                 json::array({nullptr, {{"recipeId", 777}}})},
        CallCase{"transformAll", {{"tab", "3"}, {"cpick", "503"}, {"cpick", "501"}, {"cpick", "503"}, {"transform", "all"}},
                 "", true, "neoTransform",
                 json::array({nullptr, {{"recipeIds", {503, 501, 503}}, {"all", true}}})},
        CallCase{"transformOneHugeIdSaturates", {{"cpick", "99999999999999999999"}, {"transform", "one"}}, "", true,
                 "neoTransform",
                 json::array({nullptr, {{"recipeIds", {INT64_MAX}}, {"all", false}}})}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST_F(ModasTest, ExtractAgainRepeatsOnlyAConfirmedKind) {
    Modas& p = openWith(wardrobe());
    act("extract", "gold");
    answer(false);
    // A refused draw must not be remembered as the last kind; otherwise the repeat below could ask
    // for the single gold draw.
    EXPECT_TRUE(p.lastExtractKind.empty());
    // Opens the reveal with a made-up ten-card gold draw, without a call to the service, so the
    // only extraction that can be recorded later comes from the repeat button.
    act("fakeextract");
    EXPECT_TRUE(p.overlayOpen);
    EXPECT_NE(inner("ovb").find("Extrair de novo"), std::string::npos);
    click("#ovb [data-act=ovagain]");
    EXPECT_FALSE(p.overlayOpen);
    answer(true);
    // One call only: the refused "gold" left none behind, and the repeat went out as gold10 after
    // its own question.
    EXPECT_EQ(calls("neoExtract"), std::vector<json>{json::array({nullptr, "gold10"})});
}

// --- the activation tab ----------------------------------------------------

TEST_F(ModasTest, ActivationWithNoEntriesShowsAnEmptyInactiveDetail) {
    // The document has no crystal or orb either, so the tab must draw from nothing but defaults.
    Modas& p = openWith(json{{"normal", json::array()}, {"fly", json::array()}});
    act("tab", "1");
    // Index 2 is the activation tab's own selection, apart from the two gallery lists; 0 stands
    // for no entry.
    EXPECT_EQ(p.picked[2], 0);
    const std::string v = inner("dyn");
    EXPECT_NE(v.find("Livro de Modas"), std::string::npos);
    EXPECT_NE(v.find("Livro de Aeronaves"), std::string::npos);
    EXPECT_EQ(v.find("(Receita)"), std::string::npos);
    EXPECT_NE(v.find("Não Ativado"), std::string::npos);
    // The recipe count falls back to none held of one needed. The style is matched together with
    // the text to pin the colour of a shortfall to this very "0/1".
    EXPECT_NE(v.find("color:#ff8a7a; text-align:center; font-weight:bold; white-space:nowrap; overflow:hidden;\">0/1<"),
              std::string::npos)
        << v;
    EXPECT_EQ(find("[data-act=activate]"), nullptr);
}

TEST_F(ModasTest, ActivationMarksBooksByTheirFirstRecipeAndTheWardrobesStock) {
    // The first recipe lacks orbs; the later one is ready. Crystals come from the wardrobe (50).
    json lacking = entry(2, "Manto", 3, false, 1);
    // Nine orbs are more than the wardrobe's 5, so this entry has its recipe but is not ready. It
    // comes before the ready one on purpose: the book's header must follow the first recipe found.
    lacking["orbNeed"] = 9;
    // Needs 40 crystals and the default 2 orbs. Its own stock is 0, so it is ready only if the
    // wardrobe's 50 and 5 are counted.
    json ready = entry(3, "Veste", 2, false, 1, 40);
    ready["crystalHave"] = 0;
    Modas& p = openWith(json{{"normal", json::array({entry(1, "Traje", 12, true), lacking, ready})},
                             {"fly", json::array()},
                             {"crystal", 50},
                             {"orb", 5}});
    act("tab", "1");
    EXPECT_EQ(p.picked[2], 2);  // the first entry not owned
    std::vector<Rml::Element*> ok;
    panel()->document->QuerySelectorAll(ok, "#dyn .leafok");
    // Just the ready entry is marked; the one short of orbs is not, although its recipe is held.
    EXPECT_EQ(ok.size(), 1u);
    const std::string v = inner("dyn");
    // The header says "(Receita)" from the first recipe, the ready row "(Ativar)".
    const std::size_t header = v.find("(Receita)");
    // Without this check a missing text would give npos, the largest position, and the order test
    // after it would fail without a clear reason. Standing before the first row's name is what
    // ties this text to the header and not to a row.
    ASSERT_NE(header, std::string::npos);
    EXPECT_LT(header, v.find("Traje"));
    EXPECT_NE(v.find("(Ativar)"), std::string::npos);
    // An owned entry uses its quality colour (12 reads as 8), others grey.
    EXPECT_NE(v.find("color:#000000; text-align:left; font-weight:normal; white-space:nowrap; overflow:hidden; "
                     "font-effect: shadow(1dp 1dp 0dp #000);\">Traje<"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find("color:#bdbdbd; text-align:left; font-weight:normal; white-space:nowrap; overflow:hidden; "
                     "font-effect: shadow(1dp 1dp 0dp #000);\">Veste<"),
              std::string::npos);
    EXPECT_NE(v.find("Cristal Mágico: 50  Orbe Eterna: 5"), std::string::npos);
    // The selected entry keeps its activate button while it lacks orbs, and the automatic purchase
    // is offered with it.
    EXPECT_NE(find("[data-act=activate][data-id=\"2\"]"), nullptr);
    EXPECT_NE(find("[data-act=autobuy]"), nullptr);
}

TEST_F(ModasTest, TheTreeScrollsWithinItsRows) {
    json many = json::array();
    for (int i = 1; i <= 28; ++i) many.push_back(entry(i, "Moda", 1, true));
    Modas& p = openWith(json{{"normal", many}, {"fly", json::array()}});
    act("tab", "1");
    // 2 headers + 28 rows = 30 rows of 16.5 dp: 495 dp in a 313 dp box.
    EXPECT_EQ(p.dragZone[0], 18.0f);
    EXPECT_EQ(p.dragZone[3], 384.8f);
    // The first argument is the phase: 0 press, 1 move, 2 release. The drag runs 500 dp up, well
    // over the 182 dp (495 - 313) that the rows leave to scroll.
    p.pointer(0, 100, 300);
    p.pointer(1, 100, 0);
    p.pointer(2, 100, -200);
    view();
    EXPECT_FLOAT_EQ(p.listScroll, 182.0f);
    p.pointer(0, 100, 100);
    // No move comes before this release, so the release itself must apply its position: 182 - 300
    // is below zero and is held at 0.
    p.pointer(2, 100, 400);
    view();
    EXPECT_EQ(p.listScroll, 0.0f);
}

// --- the recipe grid and the conversion tab ---------------------------------

TEST(ModasOrder, MostHeldThenRarerThenLowerId) {
    // Five pieces put 8 first. The three with two pieces are split by colour, 5 before 2, and the
    // equal pair 3 and 4 by the lower id. The entry with neither count nor colour must sort last
    // without an error.
    std::vector<json> list = {recipe(9, 1, 2, 2), recipe(4, 1, 5, 2), recipe(3, 1, 5, 2), recipe(8, 1, 1, 5),
                              json{{"recipeId", 1}}};
    introsortByCount(list.begin(), list.end());
    std::vector<double> ids;
    for (const json& r : list) ids.push_back(r["recipeId"].get<double>());
    EXPECT_EQ(ids, (std::vector<double>{8, 3, 4, 9, 1}));
}

TEST_F(ModasTest, TheExtractionGridMarksReadyFragmentsAndSaysWhenEmpty) {
    // Both are fragments. The first has no "need" and is measured against ten, so 12 is ready; the
    // second has 4 of its 5.
    Modas& p = openWith(wardrobe(json{{"recipes", json::array({recipe(601, 2, 4, 12), recipe(602, 2, 3, 4, {{"need", 5}})})}}));
    act("tab", "2");
    std::string v = inner("dyn");
    EXPECT_NE(v.find("class=\"cell o ready\""), std::string::npos) << v;
    // The closing quote right after the colour class shows that this cell does not carry "ready".
    EXPECT_NE(v.find("class=\"cell p\""), std::string::npos);
    EXPECT_NE(v.find(">12/10<"), std::string::npos);
    EXPECT_NE(v.find(">4/5<"), std::string::npos);
    act("bagtab", "recipe");
    EXPECT_FALSE(p.bagShowsFragments);
    // The document holds fragments only, so the recipe side of the bag has nothing to list.
    EXPECT_NE(inner("dyn").find("Nenhuma receita."), std::string::npos);
}

TEST_F(ModasTest, ConversionLiveOnlyWithThreeRecipesAndTheGridFitsWithoutScroll) {
    json thirteen = json::array();
    for (int i = 0; i < 13; ++i) thirteen.push_back(recipe(500 + i, 1, 3, 1));
    Modas& p = openWith(wardrobe(json{{"recipes", thirteen}}));
    act("tab", "3");
    // Thirteen recipes in 6 columns make three rows, 120 dp in all, so this 100 dp drag has
    // nothing to scroll.
    p.pointer(0, 500, 200);
    p.pointer(2, 500, 100);
    view();
    EXPECT_EQ(p.listScroll, 0.0f);  // 6 columns, three rows of 40 dp in 264.6
    click("[data-act=cpick][data-id=\"500\"]");
    click("[data-act=cpick][data-id=\"501\"]");
    // Two picks leave only the picture of a dead button; the click area appears with the third.
    // Real clicks are used so that its absence and presence are both taken from the document.
    EXPECT_EQ(find("[data-act=transform]"), nullptr);
    EXPECT_NE(inner("dyn").find("web/qzc-cbtn-off.png"), std::string::npos);
    EXPECT_NE(inner("dyn").find("web/qzc-cell.png"), std::string::npos);
    click("[data-act=cpick][data-id=\"502\"]");
    click("[data-act=transform][data-id=\"all\"]");
    EXPECT_EQ(calls("neoTransform"),
              std::vector<json>{json::array({nullptr, {{"recipeIds", {500, 501, 502}}, {"all", true}}})});
}

// --- the extraction reveal ---------------------------------------------------

TEST_F(ModasTest, TheRevealOpensWithItsCardsAndClosesOnOk) {
    Modas& p = openWith(wardrobe());
    act("fakeextract");
    view();
    Rml::Element* ov = find("#ov");
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov->GetProperty("display"), "block");
    const std::string v = inner("ov");
    EXPECT_NE(v.find("Extração de Ouros 10x"), std::string::npos);
    EXPECT_NE(v.find("rbox orange"), std::string::npos);
    EXPECT_NE(v.find("LARANJA! *"), std::string::npos);
    EXPECT_NE(v.find("bônus do dia +30"), std::string::npos);
    // Kept to compare after another view with nothing changed in between.
    const std::string buttons = inner("ovb");
    view();
    EXPECT_EQ(inner("ovb"), buttons) << "the buttons are rewritten every frame";
    click("#ovb [data-act=ovclose]");
    EXPECT_FALSE(p.overlayOpen);
    view();
    EXPECT_EQ(ov->GetProperty("display"), "none");
    // The hidden overlay is emptied too, not only switched off by its display property.
    EXPECT_EQ(inner("ov"), "");
}

struct RevealCase {
    const char* name;
    const char* sentKind;  // an extraction that goes out without a question
    // Number of cards in the reply; with 0 the card width is not checked.
    int cards;
    double oranges, points, bonus;
    // The kind the reply names, set apart from the kind sent. In these cases "bonus" comes with
    // the repeat button and "free" without it.
    const char* resultKind;
    int columnsWide;        // card width in dp once turned
    bool again;             // "Extrair de novo" offered
    const char* summary;
};
void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.name; }

class ModasReveals : public ModasTest, public ::testing::WithParamInterface<RevealCase> {};

// The service's draw as it answers the wardrobe's own call, then two seconds later every card turned.
TEST_P(ModasReveals, CardsTurnIntoTheirLayout) {
    const RevealCase& c = GetParam();
    Modas& p = openWith(wardrobe());
    // The call has to go out first, because a reply is taken only for a call this panel has made.
    act("extract", c.sentKind);
    json items = json::array();
    for (int i = 0; i < c.cards; ++i) items.push_back({{"name", "Carta"}, {"color", 2}, {"num", 1}});
    result("neoExtract", true,
           json{{"extract", {{"label", "Sorteio"}, {"items", items}, {"oranges", c.oranges}, {"points", c.points},
                             {"dailyBonus", c.bonus}, {"kind", c.resultKind}}}});
    ASSERT_TRUE(p.overlayOpen);
    // Two seconds are enough for the last of up to six cards to finish turning, so the fronts can
    // be counted.
    game->update(2.0);
    view();
    const std::string v = inner("ov");
    std::size_t fronts = 0;
    // Stepping on by one after a match keeps the search from finding the same place forever.
    // Colour 2 gives the blue front, so the count equals the number of turned cards.
    for (std::size_t at = 0; (at = v.find("qzfx-front-blue", at)) != std::string::npos; ++at) ++fronts;
    EXPECT_EQ(fronts, static_cast<std::size_t>(c.cards));
    if (c.cards > 0)
        EXPECT_NE(v.find("width:" + std::to_string(c.columnsWide) + ".00dp; height:100.00dp;"), std::string::npos) << v;
    EXPECT_NE(v.find("width:560.00dp"), std::string::npos);  // a wide screen caps the box
    // Compared as two truth values, so a case checks both that the orange frame shows when it
    // should and that it is missing when it should not: 2.7 has it, 0.9 does not.
    EXPECT_EQ(v.find("rbox orange") != std::string::npos, c.oranges >= 1);
    EXPECT_NE(v.find(c.summary), std::string::npos) << v;
    EXPECT_EQ(v.find("bônus do dia") != std::string::npos, c.bonus != 0);
    EXPECT_EQ(inner("ovb").find("Extrair de novo") != std::string::npos, c.again);
}

// Up to three cards are 110 dp wide; four and six use 84. The summary pieces also pin what follows
// the count: with no points the daily bonus comes straight after "6 item(ns)", and with no bonus
// the line ends after the points. A reply of no cards still opens the reveal because it brings 120
// points.
INSTANTIATE_TEST_SUITE_P(
    Draws, ModasReveals,
    ::testing::Values(RevealCase{"threeFreeCards", "free", 3, 0, 0, 0, "free", 110, false, ">3 item(ns)<"},
                      RevealCase{"fourCardsNarrow", "bonus", 4, 0, 30, 0, "bonus", 84, true,
                                 "4 item(ns) · <b style=\"color:#ffe58b; font-weight:bold;\">+30 Pontos de Moda</b><"},
                      RevealCase{"sixCardsTwoRows", "bonus", 6, 2.7, 0, 5, "bonus", 84, true, "6 item(ns) <b"},
                      RevealCase{"noCards", "bonus", 0, 0, 120, 0, "free", 0, false, ">0 item(ns) · "},
                      RevealCase{"orangeBelowOne", "bonus", 2, 0.9, 10, 0, "bonus", 110, true, "2 item(ns)"}),
    [](const ::testing::TestParamInfo<RevealCase>& info) { return std::string(info.param.name); });

// The ends are compared within a millionth, since a curve solved in floating point need not hit 0
// and 1 exactly.
TEST(ModasEase, EndsAndMiddle) {
    EXPECT_NEAR(viewEase(0.0), 0.0, 1e-6);
    EXPECT_NEAR(viewEase(1.0), 1.0, 1e-6);
    EXPECT_GT(viewEase(0.5), 0.8);  // the curve rises fast and settles
}

// --- legible at every window size --------------------------------------------

class ModasWindowSizes : public ModasTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // gtest sets the parameter before it builds the fixture, so `GetParam()` can already be used
    // when the window size is asked for.
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(ModasWindowSizes, TheSmallestTextStaysReadableAndTheWindowFits) {
    Modas& p = openWith(wardrobe());
    const SDL_Point size = GetParam();
    // Both factors count: the panel's own scale and the interface's dp ratio together turn its dp
    // into window pixels.
    const float pxPerDp = p.appliedScale * game->ui->dpRatio();
    // Small windows may go down to 9 px, others must keep 11. For the 11 dp text at 1280x720 that
    // means at least about 1 px per dp, while the 410 dp height allows at most 720 / 410, about
    // 1.76. At 800x600 the range is about 0.82 to 1.14, there limited by the 700 dp width.
    const float floorPx = size.x <= 800 || size.y <= 600 ? 9.0f : 11.0f;
    EXPECT_GE(11.0f * pxPerDp, floorPx - 0.01f) << "scale " << p.appliedScale;
    EXPECT_LE(700.0f * pxPerDp, static_cast<float>(size.x));
    EXPECT_LE(410.0f * pxPerDp, static_cast<float>(size.y));
}

INSTANTIATE_TEST_SUITE_P(Windows, ModasWindowSizes,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         [](const ::testing::TestParamInfo<SDL_Point>& info) {
                             // gtest accepts only letters, digits and underscores in a case name,
                             // hence "w1280_720" and no "x" or brackets around the numbers.
                             return "w" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
                         });

// --- hostile answers ---------------------------------------------------------

TEST_F(ModasTest, MalformedAnswersKeepTheWardrobe) {
    Modas& p = openWith(wardrobe());
    // A copy, not a reference, or the comparison would be of the document with itself.
    const json before = p.data;
    result("getModasWardrobe", true, json{{"score", 5}});
    // The payload is a proper wardrobe with an emptied list, so only the failure flag can be the
    // reason to leave it aside.
    result("getModasWardrobe", false, wardrobe(json{{"normal", json::array()}}));
    result("getModasWardrobe", true, "not json");
    push("onModasWardrobe", json::array());
    push("onModasWardrobe", json::array({json::object()}));
    push("onModasWardrobe", json::array({42}));
    EXPECT_EQ(p.data, before);
    act("tab", "1");
    act("tab", "3");
    // A tab number that does not exist, sent between valid ones: the extraction tab must still
    // draw afterwards.
    act("tab", "9");
    act("tab", "2");
    EXPECT_FALSE(inner("dyn").empty());
}

}  // namespace
}  // namespace qz::test
