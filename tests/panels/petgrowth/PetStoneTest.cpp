// The pet stone window: its clicks and their checks, the quantity kept within
// what the bag and the silver allow, the documents of results and pushes,
// the security password of dismantling, and the views of the bag and the
// three benches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/PetStone.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/ShellMouse.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Builds one catalogue entry. The icon code is a fixed prefix followed by the id, so gem 901 gets
// 4130220000901. A next of 0 means that no higher gem can be made from this one.
json gem(int id, const char* label, double value, int level, int next, double cost, double dust) {
    return {{"id", id},       {"name", std::string("Gema ") + label}, {"label", label}, {"value", value},
            {"level", level}, {"next", next},                       {"cost", cost},   {"dust", dust},
            {"icon", "4130220000" + std::to_string(id)}};
}

// The document most tests start from. Twelve of gem 901 at a cost of 100000 with 250000 silver
// allow two composes by either limit. The three pieces carry their stones as an object, as the
// JSON text of an object and as a bare number, so each way of reading them is met. Their eids
// exceed 32 bits and must be carried whole.
json stoneDoc(json extra = json::object()) {
    json doc = {{"open", true},
                {"silver", 250000},
                {"dust", 7},
                {"bag", {{{"sid", 901}, {"n", 12}}, {{"sid", 911}, {"n", 1}}, {{"sid", 905}, {"n", 3}}}},
                {"catalog",
                 {gem(901, "Ataque", 12.5, 1, 902, 100000, 3), gem(902, "Ataque", 15, 2, 0, 150000, 10),
                  gem(911, "Defesa Mágica", 8, 1, 0, 0, 3), gem(905, "Vida", 40, 5, 0, 0, 10)}},
                {"equips",
                 {{{"eid", 880000000001LL}, {"name", "Coleira"}, {"iconCode", "4130220000950"},
                   {"stones", {{"1", 911}, {"3", 901}}}},
                  {{"eid", 880000000002LL}, {"name", "Sino"}, {"stones", "{\"2\": 901}"}},
                  {{"eid", 880000000003LL}, {"name", "Laço"}, {"stones", 17}}}}};
    // Only top-level keys are replaced, each as a whole: an extra with a "bag" drops all three
    // default gems and does not add to them. The same holds for "catalog" and "equips".
    doc.update(extra);
    return doc;
}

// Checks work on two levels: the panel's own fields (tab, quantity, chosen gems) and the markup
// drawn into the "dyn" element. The quantity field is looked up by its own id, apart from that
// text.
class PetStoneTest : public PanelFixture<PetStone> {
protected:
    PetStoneTest() : PanelFixture("pet-stone") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the map is entered on a half-built fixture.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 130);
    }
    // Opens the window and answers its call with doc. A null doc leaves the call unanswered, which
    // is how a test sees the window while it still waits.
    PetStone& openStone(const json& doc = stoneDoc()) {
        EXPECT_TRUE(game->openSysPanel("pet-stone"));
        PetStone* p = panel();
        // ASSERT macros need a function that returns void, so a missing panel is reported by
        // throwing instead of returning a reference to nothing.
        if (!p) throw std::runtime_error("no stone panel");
        view();
        if (!doc.is_null()) result("initPetStonePanel", true, doc);
        return *p;
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
    // Searches the raw markup. Texts are mostly given with their surrounding > and <, so that
    // ">1/1<" matches the whole text of an element and not a part of a longer one.
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    Rml::Element* field() { return panel()->document->GetElementById("in-qty"); }
    // The player types into the quantity field.
    void type(const std::string& text) {
        // The change event is sent straight to the field with the new text as its value; no key
        // presses are involved. The view that follows lets the panel redraw with the quantity it
        // kept.
        field()->DispatchEvent("change", {{"value", text}});
        view();
    }
    std::string fieldDisplay() { return field()->GetLocalProperty("display"); }
};

// Each opening sends initPetStonePanel again, and so does refresh: two openings make two calls and
// the refresh a third. Until an answer comes the window shows its loading text and hides the
// quantity field.
TEST_F(PetStoneTest, OpeningAsksForTheDocumentEveryTime) {
    openStone(nullptr);
    EXPECT_TRUE(shows(">Carregando...<"));
    EXPECT_EQ(fieldDisplay(), "none");
    act("close");
    EXPECT_FALSE(panel()->open);
    openStone(nullptr);
    EXPECT_EQ(calls("initPetStonePanel").size(), 2u);
    act("refresh");
    EXPECT_EQ(calls("initPetStonePanel").size(), 3u);
}

// The rows run in order on one panel and each starts from the state the last one left. For
// example, gem 901 allows two composes, so the second step of 1 stays at 2; changing tab puts the
// quantity back to 1; and a step of 9 on gem 905 stops at the three held.
TEST_F(PetStoneTest, TabsPagesAndStepsStayInRange) {
    PetStone& p = openStone();
    const struct {
        const char* act;
        const char* id;
        int tab, bagPage, quantity;
    } rows[] = {{"tab", "7", 2, 0, 1},   {"tab", "-3", 0, 0, 1},  {"page", "-1", 0, 0, 1}, {"page", "1", 0, 1, 1},
                {"page", "1", 0, 2, 1},  {"page", "-5", 0, 0, 1}, {"step", "-1", 0, 0, 1}, {"gem", "901", 0, 0, 1},
                {"step", "1", 0, 0, 2},  {"step", "1", 0, 0, 2},  {"max", "", 0, 0, 2},    {"tab", "2", 2, 0, 1},
                {"gem", "905", 2, 0, 1}, {"step", "9", 2, 0, 3},  {"tab", "x", 0, 0, 1}};
    for (const auto& row : rows) {
        // The action is called directly, with no drawing between rows, so bagPage can climb to 2
        // although three gems fill only one page. Here only the lower bound of 0 is kept; the
        // upper one is applied when the bag is drawn.
        p.action(row.act, row.id);
        EXPECT_EQ(p.tab, row.tab) << row.act << " " << row.id;
        EXPECT_EQ(p.bagPage, row.bagPage) << row.act << " " << row.id;
        EXPECT_EQ(p.quantity, row.quantity) << row.act << " " << row.id;
    }
    // The view pulls a page beyond the last back: three gems make one page.
    act("page", "4");
    EXPECT_EQ(p.bagPage, 0);
    EXPECT_TRUE(shows(">1/1<"));
}

// A step at its bound, the maximum already chosen and a page arrow with no
// page to turn to carry the disabled mark on their click areas; mouse clicks
// that move the quantity or the page move the marks.
TEST_F(PetStoneTest, StepsMaximumAndPagesAtTheirBoundAreMarkedInert) {
    json doc = stoneDoc();
    // Twenty-four more gems beside the default three make 27, which is more than one page of
    // twenty, so the forward arrow has a page to turn to.
    for (int i = 0; i < 24; ++i) doc["bag"].push_back({{"sid", 1000 + i}, {"n", 1}});
    PetStone& p = openStone(doc);
    ASSERT_TRUE(mapDrawn()) << "the loading screen lies over the window until the map is ready";
    // Draws first and then looks the element up anew, so the mark read is the current one and no
    // element pointer is kept across a redraw.
    const auto control = [&](const char* act, const char* id) {
        view();
        frame(0);
        return find(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
    };
    // A control that isn't there fails the test and counts as not inert; the null check keeps the
    // attribute from being read through a null pointer.
    const auto inert = [&](const char* act, const char* id) {
        Rml::Element* e = control(act, id);
        EXPECT_NE(e, nullptr) << act << ":" << id;
        return e && e->HasAttribute("disabled");
    };
    // The ASSERT leaves only this lambda when a click fails; the test itself goes on with the next
    // check.
    const auto click = [&](const char* act, const char* id) {
        ASSERT_TRUE(shellClickElement(ui, *game, control(act, id))) << act << ":" << id;
        view();
    };
    EXPECT_TRUE(inert("page", "-1")) << "the first page";
    EXPECT_FALSE(inert("page", "1"));
    EXPECT_TRUE(inert("step", "-1")) << "one at least";
    EXPECT_FALSE(inert("step", "1"));
    // No gem is chosen yet, so the maximum lies above the quantity of 1 and both the step up and
    // the maximum button are live.
    EXPECT_FALSE(inert("max", ""));
    click("gem", "901");
    ASSERT_EQ(p.composeGem, 901);
    EXPECT_EQ(p.maxQuantity(), 2) << "twelve stones make two";
    click("step", "1");
    EXPECT_EQ(p.quantity, 2);
    EXPECT_TRUE(inert("step", "1")) << "the maximum";
    EXPECT_TRUE(inert("max", ""));
    EXPECT_FALSE(inert("step", "-1"));
    click("page", "1");
    EXPECT_EQ(p.bagPage, 1);
    EXPECT_FALSE(inert("page", "-1"));
    EXPECT_TRUE(inert("page", "1")) << "27 gems make two pages";
}

// The maximum is the smaller of count / 5 and silver / cost, rounded down and kept within 1 to
// 999. Four gems make none but still give 1, and 5000 gems make 1000 but give 999. With 50 gems
// and silver for half a compose the result is 1. A cost of zero or below sets no silver limit, and
// a silver of 1e300 leaves the bag's 10 in force.
TEST_F(PetStoneTest, TheComposeMaximumFollowsTheBagAndTheSilver) {
    const struct {
        int count;
        double cost, silver;
        int most;
    } rows[] = {{12, 100000, 250000, 2}, {4, 100000, 250000, 1}, {12, 0, 0, 2},       {5000, 0, 0, 999},
                {50, 100000, 50000, 1},  {50, -3, 0, 10},        {50, 100000, 1e300, 10}};
    PetStone& p = openStone();
    for (const auto& row : rows) {
        result("initPetStonePanel", true,
               stoneDoc({{"silver", row.silver},
                         {"bag", {{{"sid", 901}, {"n", row.count}}}},
                         {"catalog", {gem(901, "Ataque", 12.5, 1, 902, row.cost, 3)}}}));
        // The same gem is pressed for every row and stays chosen: in the compose tab a repeated
        // press does not clear it, unlike in the inlay tab.
        act("gem", "901");
        act("max");
        EXPECT_EQ(p.quantity, row.most) << row.count << " gems, cost " << row.cost;
    }
    // No gem chosen, and the inlay tab: up to 999. Dismantling: what the bag holds.
    act("tab", "1");
    EXPECT_EQ(p.maxQuantity(), 999);
    act("tab", "2");
    act("gem", "901");
    // The bag still holds the 50 gems of the last row. Dismantling takes them one by one, so
    // neither the five per compose nor the silver counts here.
    EXPECT_EQ(p.maxQuantity(), 50);
    // Id 0 clears the choice. In the dismantling tab that leaves a maximum of 1, not the 999 of
    // the inlay tab.
    act("gem", "0");
    EXPECT_EQ(p.maxQuantity(), 1);
}

TEST_F(PetStoneTest, TypedQuantitiesAreKeptWithinTheMaximum) {
    // 20000 gems would allow 4000 composes and the silver far more, so the cap of 999 is the only
    // upper limit the typed values can meet.
    PetStone& p = openStone(stoneDoc({{"bag", {{{"sid", 901}, {"n", 20000}}}}, {"silver", 1e12}}));
    act("gem", "901");
    // Text without a leading number, zero and negative numbers all become 1; "12x" is read up to
    // its first letter as 12; a number too large for a 32-bit int ends at 999 and does not wrap
    // round.
    const std::pair<const char*, int> rows[] = {{"0", 1}, {"abc", 1}, {"3", 3}, {"5000", 999}, {"-4", 1},
                                                {"12x", 12}, {"99999999999999", 999}};
    for (const auto& [typed, kept] : rows) {
        type(typed);
        EXPECT_EQ(p.quantity, kept) << typed;
        // The field itself is rewritten with the quantity kept, so what the player reads is what
        // will be sent.
        EXPECT_EQ(getValueById(panel()->document, "in-qty"), std::to_string(kept)) << typed;
    }
    EXPECT_EQ(fieldDisplay(), "block");
    // The end-to-end test taps this field at (250, 205). With its corner at (202, 194) and a size
    // of 60 x 22 the tap falls inside; a move of the field has to keep that true.
    EXPECT_EQ(field()->GetLocalProperty("left"), "202dp");
    EXPECT_EQ(field()->GetLocalProperty("top"), "194dp");
    act("tab", "1");
    EXPECT_EQ(fieldDisplay(), "none");
}

// The compose and inlay tabs each keep a chosen gem of their own, so a new bag can drop one choice
// and leave the other.
TEST_F(PetStoneTest, DocumentsMergeTheCatalogueAndDropGemsNoLongerHeld) {
    PetStone& p = openStone();
    act("gem", "901");
    act("tab", "1");
    act("gem", "911");
    // A result without a bag changes nothing but shows its message.
    result("composePetStone", false, json{{"message", "Prata insuficiente."}, {"catalog", json::array()}});
    EXPECT_EQ(toast(), "Prata insuficiente.");
    EXPECT_EQ(p.composeGem, 901);
    EXPECT_EQ(p.inlayGem, 911);
    // A push [A, B] applies B; the catalogue keeps the entries B lacks.
    push("onPetStonePanel", json::array({stoneDoc({{"dust", 1}}),
                                         stoneDoc({{"dust", 99}, {"bag", {{{"sid", 911}, {"n", 2}}}},
                                                   {"catalog", {gem(911, "Sorte", 3, 2, 0, 0, 1)}}})}));
    // The bag of B holds two of gem 911 and nothing else: the compose choice of 901 falls to 0
    // while the inlay choice of 911 stands.
    EXPECT_EQ(p.composeGem, 0);
    EXPECT_EQ(p.inlayGem, 911);
    EXPECT_EQ(jsonStr(p.catalogEntry(911), "label"), "Sorte");
    EXPECT_EQ(jsonStr(p.catalogEntry(901), "label"), "Ataque");
    EXPECT_TRUE(shows(">Pedra disponível: 99<"));
    // A push that carries the document as JSON text reads the same; one of
    // another kind changes nothing.
    push("onPetStonePanel", json::array({stoneDoc({{"dust", 5}}).dump()}));
    EXPECT_TRUE(shows(">Pedra disponível: 5<"));
    // None of these yields an object to apply: null, a number, broken JSON text, an empty array,
    // and an array whose last entry is itself an array. The dust shown must stay at 5 after each.
    for (const json& bad : {json(nullptr), json(17), json("{"), json::array(), json::array({json::array()})}) {
        push("onPetStonePanel", bad);
        EXPECT_TRUE(shows(">Pedra disponível: 5<")) << bad.dump();
    }
}

TEST_F(PetStoneTest, ResultsShowTheServersMessageOrTheRefusal) {
    // A message in the reply is shown as it is. A refusal without one, or with a reply that isn't
    // an object, gives the general text. The text "true" for needSecurityPassword still gives the
    // ordinary toast. A failed initPetStonePanel stays silent, and so does the result of a method
    // that isn't this panel's.
    const struct {
        const char* method;
        bool ok;
        json reply;
        const char* toast;
    } rows[] = {{"composePetStone", true, stoneDoc({{"message", "Síntese concluída!"}}), "Síntese concluída!"},
                {"petStoneSet", false, json::object(), "O servidor recusou a ação."},
                {"removePetStone", false, "texto", "O servidor recusou a ação."},
                {"resolvePetStone", true, json{{"needSecurityPassword", "true"}, {"message", "Outra"}}, "Outra"},
                {"initPetStonePanel", false, json{{"message", "Nada"}}, ""},
                {"initPetStones", false, json{{"message", "De outro"}}, ""}};
    openStone();
    for (const auto& row : rows) {
        // Cleared for each row, since a toast left from the row before would hide a missing one or
        // spoil the rows that expect none.
        game->hud->toastText.clear();
        result(row.method, row.ok, row.reply);
        EXPECT_EQ(toast(), row.toast) << row.method;
    }
}

// The password demand arrives as a successful result of the same call. It opens a modal and leaves
// the rest of the document unapplied; the answer repeats the call with the password as a fourth
// argument.
TEST_F(PetStoneTest, DismantlingAsksForThePasswordAndSendsItOnce) {
    PetStone& p = openStone();
    act("tab", "2");
    act("resolve");
    EXPECT_EQ(toast(), "Coloque primeiro a gema a decompor.");
    EXPECT_TRUE(calls("resolvePetStone").empty());
    act("gem", "905");
    act("step", "1");
    act("resolve");
    ASSERT_EQ(calls("resolvePetStone").size(), 1u);
    EXPECT_EQ(calls("resolvePetStone")[0], json::array({nullptr, 905, 2}));
    result("resolvePetStone", true, stoneDoc({{"needSecurityPassword", true}, {"message", "Sua senha:"}, {"dust", 1}}));
    EXPECT_FALSE(shows(">Pedra disponível: 1<"));  // not applied
    ASSERT_NE(game->characterState->modalDoc, nullptr);
    EXPECT_NE(game->characterState->modalDoc->GetInnerRML().find("type=\"password\""), std::string::npos);
    // The answer goes with the gem and count of the moment the server asked.
    act("step", "-1");
    Rml::Element* input = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(input, nullptr);
    input->SetAttribute("value", "segredo");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    ASSERT_EQ(calls("resolvePetStone").size(), 2u);
    EXPECT_EQ(calls("resolvePetStone")[1], json::array({nullptr, 905, 2, "segredo"}));
    result("resolvePetStone", true, stoneDoc({{"dust", 27}, {"message", "Decomposição concluída!"}}));
    EXPECT_EQ(toast(), "Decomposição concluída!");
    // The password goes out with the call only; the panel's stored document must not hold it
    // afterwards.
    EXPECT_EQ(p.data.dump().find("segredo"), std::string::npos);
    // An empty answer sends nothing.
    p.resolveWithPassword(905, 1, "");
    EXPECT_EQ(calls("resolvePetStone").size(), 2u);
}

TEST_F(PetStoneTest, ClosedFeatureKeepsTheBagAndRefusesTheBenches) {
    openStone(stoneDoc({{"open", false}}));
    EXPECT_TRUE(shows("As Joias Shaku abrem no nível 100. As gemas que você ganhar antes ficam guardadas nesta bolsa."));
    EXPECT_NE(find("[data-act=gem][data-id=\"901\"]"), nullptr);
    EXPECT_EQ(fieldDisplay(), "none");
    // The closed check comes before the others: compose has no gem chosen here, yet the toast
    // names the level and does not ask for a gem.
    for (const char* a : {"compose", "resolve", "equip", "hole"}) {
        game->hud->toastText.clear();
        act(a, "1");
        EXPECT_EQ(toast(), "As Joias Shaku abrem no nível 100.") << a;
    }
    act("gem", "901");
    EXPECT_EQ(panel()->composeGem, 901);  // choosing works while closed
    EXPECT_TRUE(calls("composePetStone").empty());
}

// The rows run in order and share the panel's state. With a gem chosen, a click on a hole sets it,
// even in an occupied hole; without one, a filled hole is emptied and an empty one only gives a
// hint, with a text of its own for hole 1.
TEST_F(PetStoneTest, HolesSetSwapOrRemoveGemsOfTheChosenPiece) {
    PetStone& p = openStone();
    act("tab", "1");
    const struct {
        const char* equip;
        const char* gem;  // chosen in the bag first, or none
        const char* hole;
        const char* method;
        json args;
        const char* toast;
    } rows[] = {
        {nullptr, nullptr, "2", nullptr, nullptr, "Escolha primeiro uma peça de mascote da lista."},
        {nullptr, "901", "2", nullptr, nullptr, "Escolha primeiro uma peça de mascote da lista."},
        // The gem chosen above goes into an occupied hole: the server swaps.
        {"880000000001", "901", "3", "petStoneSet", json::array({nullptr, 880000000001LL, 3, 901}), ""},
        {"880000000001", nullptr, "1", "removePetStone", json::array({nullptr, 880000000001LL, 1}), ""},
        {"880000000001", nullptr, "4", nullptr, nullptr, "Escolha uma gema na bolsa e clique na casa."},
        {"880000000003", nullptr, "1", nullptr, nullptr, "A 1ª casa só aceita a Gema Mística."},
        {"880000000002", nullptr, "2", "removePetStone", json::array({nullptr, 880000000002LL, 2}), ""},
    };
    std::size_t sent = 0;
    for (const auto& row : rows) {
        game->hud->toastText.clear();
        if (row.equip) act("equip", row.equip);
        // Gem 901 is still chosen from the row before when the third row names it again. A second
        // press in this tab would clear it, so it is pressed only when nothing is chosen.
        if (row.gem && p.inlayGem == 0) act("gem", row.gem);
        act("hole", row.hole);
        EXPECT_EQ(toast(), row.toast) << row.hole;
        if (row.method) {
            const std::vector<json> made = calls(row.method);
            ASSERT_FALSE(made.empty()) << row.method;
            EXPECT_EQ(made.back(), row.args);
            // The answer is the default document again, so the rows that follow find the same
            // holes filled as at the start.
            result(row.method, true, stoneDoc());
            ++sent;
        }
    }
    // Three rows name a method: one set and two removals. An equal sum proves that the rows with
    // only a toast sent nothing.
    EXPECT_EQ(calls("removePetStone").size() + calls("petStoneSet").size(), sent);
    // A gem chosen is sent once and then forgotten.
    EXPECT_EQ(p.inlayGem, 0);
    // A second click on the same gem clears the choice.
    act("gem", "911");
    act("gem", "911");
    EXPECT_EQ(p.inlayGem, 0);
}

// The bench's figures come from the catalogue: two composes at 100000 need 200000 silver, and the
// line with the bonus takes 12,5 from gem 901 and 15 from gem 902, the entry its next points to.
TEST_F(PetStoneTest, ComposeSendsTheGemAndQuantityAndTheReplyUpdatesTheBag) {
    PetStone& p = openStone();
    act("compose");
    EXPECT_EQ(toast(), "Coloque primeiro a gema a sintetizar.");
    EXPECT_TRUE(shows(">Clique numa gema da bolsa.<"));
    EXPECT_TRUE(shows(">Prata necessária: 0  (5 iguais por gema feita)<"));
    act("gem", "901");
    type("2");
    EXPECT_TRUE(shows(">Gema Ataque (12)<"));
    EXPECT_TRUE(shows(">Sai: Gema Ataque<"));
    EXPECT_TRUE(shows(">Prata necessária: 200000  (5 iguais por gema feita)<"));
    EXPECT_TRUE(shows(">Ataque +12,5   (nível seguinte: +15)<"));
    act("compose");
    ASSERT_EQ(calls("composePetStone").size(), 1u);
    EXPECT_EQ(calls("composePetStone")[0], json::array({nullptr, 901, 2}));
    result("composePetStone", true,
           stoneDoc({{"bag", {{{"sid", 901}, {"n", 2}}, {{"sid", 902}, {"n", 2}}}}, {"message", "Síntese concluída!"}}));
    EXPECT_EQ(toast(), "Síntese concluída!");
    EXPECT_EQ(p.quantity, 1);  // two gems make none: the quantity falls to its floor
    EXPECT_TRUE(shows(">Gema Ataque (2)<"));
    EXPECT_NE(find("[data-act=gem][data-id=\"902\"]"), nullptr);
    // A gem at the top level says so, while its product cell still shows.
    act("gem", "905");
    EXPECT_TRUE(shows(">A Perfeita (Nv. 5) não entra na Síntese.<"));
}

// Of the 24 entries 21 count. An id of 0, a count of 0 and an entry whose values aren't numbers
// are left out, so the last real gem, 1020, stands alone on the second page.
TEST_F(PetStoneTest, TheBagPagesTwentyGemsAndSkipsEmptyEntries) {
    json bag = json::array();
    for (int i = 0; i < 21; ++i) bag.push_back({{"sid", 1000 + i}, {"n", i == 3 ? 1 : 2}});
    bag.push_back({{"sid", 0}, {"n", 4}});
    bag.push_back({{"sid", 2000}, {"n", 0}});
    bag.push_back({{"sid", "x"}, {"n", "y"}});
    PetStone& p = openStone(stoneDoc({{"bag", bag}}));
    EXPECT_TRUE(shows(">1/2<"));
    EXPECT_EQ(p.bagEntries().size(), 21u);
    act("page", "1");
    EXPECT_TRUE(shows(">2/2<"));
    EXPECT_NE(find("[data-act=gem][data-id=\"1020\"]"), nullptr);
    EXPECT_EQ(find("[data-act=gem][data-id=\"1000\"]"), nullptr);
    // An empty bag: one page of twenty empty cells.
    result("initPetStonePanel", true, stoneDoc({{"bag", json::array()}}));
    // The second page was open when the bag became empty; the view pulls it back to the first, and
    // an empty bag still counts as one page.
    EXPECT_TRUE(shows(">1/1<"));
    EXPECT_EQ(find("[data-act=gem]"), nullptr);
    int cells = 0;
    // The closing quote is part of the search, so only elements whose class is exactly "cell" are
    // counted.
    for (std::size_t at = dyn().find("class=\"cell\""); at != std::string::npos; at = dyn().find("class=\"cell\"", at + 1))
        ++cells;
    EXPECT_EQ(cells, 22);  // the bag's twenty and the compose bench's two
}

TEST_F(PetStoneTest, TheInlayBenchListsPiecesAndTheirHoles) {
    json equips = stoneDoc()["equips"];
    // These four pieces have no stones entry at all and count as having no gems. With the three
    // default ones they make seven, enough for a second page.
    for (int i = 0; i < 4; ++i) equips.push_back({{"eid", 10 + i}, {"name", "Peça " + std::to_string(i)}});
    PetStone& p = openStone(stoneDoc({{"equips", equips}}));
    act("tab", "1");
    EXPECT_TRUE(shows(">1/2<"));
    EXPECT_TRUE(shows(">Escolha uma peça da lista.<"));
    EXPECT_TRUE(shows(">2/5 gemas<"));  // hole object
    EXPECT_TRUE(shows(">1/5 gemas<"));  // the JSON text of one
    EXPECT_TRUE(shows(">0/5 gemas<"));  // anything else
    act("equip", "880000000001");
    // The bonuses are listed in the order of the holes: gem 911 in hole 1 comes before gem 901 in
    // hole 3.
    EXPECT_TRUE(shows(">Defesa Mágica +8, Ataque +12,5<")) << dyn();
    EXPECT_FALSE(shows(">Mística<"));  // hole 1 holds a gem
    act("equip", "880000000003");
    EXPECT_TRUE(shows(">Mística<"));
    EXPECT_TRUE(shows(">★<"));
    for (int h = 1; h <= 6; ++h) EXPECT_NE(find("[data-act=hole][data-id=\"" + std::to_string(h) + "\"]"), nullptr) << h;
    act("eqpage", "1");
    EXPECT_TRUE(shows(">2/2<"));
    EXPECT_TRUE(shows(">Peça 3<"));
    act("eqpage", "5");
    // Pages count from 0, so the last of two is 1. A jump of 5 from there is pulled back to it.
    EXPECT_EQ(p.equipPage, 1);
    act("gem", "901");
    EXPECT_TRUE(shows(">Gema escolhida: Gema Ataque. Clique numa casa de 2 a 6 (casa ocupada = troca).<"));
}

// Each document goes to the same panel in turn, so a later one also meets what an earlier one
// left. Numbers such as 1e300 fit no integer, and in C++ converting such a double to an int is
// undefined, so they have to be bounded while being read.
TEST_F(PetStoneTest, HostileDocumentsAreReadDefensively) {
    const json bad[] = {
        stoneDoc({{"bag", "muitos"}}),
        stoneDoc({{"bag", {{{"sid", 1e300}, {"n", -1e300}}, {{"sid", "901"}, {"n", "12"}}, 7, nullptr}}}),
        stoneDoc({{"catalog", {{{"id", "x"}}, 3, {{"id", 901}, {"next", 1e300}, {"value", "NaN"}, {"level", -1e9}}}}}),
        stoneDoc({{"equips", {{{"eid", "9e99"}, {"stones", {{"1", "texto"}, {"2", 1e300}}}}, "peça"}}}),
        stoneDoc({{"silver", "1e400"}, {"dust", json::array()}, {"open", "true"}}),
    };
    PetStone& p = openStone();
    for (const json& doc : bad) {
        result("initPetStonePanel", true, doc);
        for (int t = 0; t < 3; ++t) {
            act("tab", std::to_string(t));
            act("gem", "901");
            act("max");
            // This id still fits in a signed 64-bit integer, close to its upper end, and matches
            // no piece.
            act("equip", "9000000000000000000");
        }
        // Checked once per document, after the round of all three tabs, whatever counts and costs
        // it claimed.
        EXPECT_GE(p.quantity, 1) << doc.dump();
        EXPECT_LE(p.quantity, 999) << doc.dump();
    }
    EXPECT_FALSE(dyn().empty());
}

TEST(PetStoneTexts, LabelsCutOnAWholeCharacter) {
    // The length is counted in UTF-8 bytes. Up to six bytes stay whole; a longer label keeps at
    // most five and gets a dot. "Poção" has seven bytes: the fifth would split the ã, so the cut
    // falls back to four and gives "Poç.". "ÁÉÍÓÚ" likewise keeps two letters of two bytes each.
    const std::pair<const char*, const char*> rows[] = {{"Ataque", "Ataque"},  {"Defesa Mágica", "Defes."},
                                                        {"Lobo", "Lobo"},      {"Poção", "Poç."},
                                                        {"Mística", "Míst."},  {"", ""},
                                                        {"ÁÉÍÓÚ", "ÁÉ."}};
    for (const auto& [label, shown] : rows) EXPECT_EQ(petStoneCellLabel(label), shown) << label;
}

TEST(PetStoneTexts, BonusesUseADecimalComma) {
    // Values are rounded to two decimals and lose their trailing zeros: 0.126 becomes 0,13 and
    // 12.0000001 becomes 12. NaN reads as 0.
    const std::pair<double, const char*> rows[] = {{2.5, "2,5"},   {3.10, "3,1"},   {12, "12"}, {12.0000001, "12"},
                                                   {-2.25, "-2,25"}, {0.126, "0,13"}, {std::nan(""), "0"}};
    for (const auto& [value, text] : rows) EXPECT_EQ(petStoneBonus(value), text) << value;
    // Levels outside the usual range, below zero or too high, still get a colour. EXPECT_STREQ
    // compares the characters, where EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(petStoneLevelColour(-4), "#9a9a9a");
    EXPECT_STREQ(petStoneLevelColour(9), "#ffd964");
}

}  // namespace
}  // namespace qz::test
