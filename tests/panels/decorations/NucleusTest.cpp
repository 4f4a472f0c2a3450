// The nucleus panel as the player drives it: opened by its key, fed the
// service's documents, clicked through its menu and answered through the
// shared gold dialog, every call checked as the fake service received it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "panels/decorations/Nucleus.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace nucleus_panel {
namespace {

using json = nlohmann::json;

// Unlike a typical shop core, the price defaults to 0, which makes the core free: buying it raises
// no gold question unless the test passes a price.
json core(int id, const char* category, bool owned = false, bool equipped = false, double price = 0) {
    return {{"id", id},       {"name", "Nucleo " + std::to_string(id)}, {"categoryKey", category},
            {"owned", owned}, {"equipped", equipped},                    {"price", price},
            {"attributeKey", "vitality"}};
}

// Wraps the cores in the shape the panel reads, an object with an "items" array.
json panelDoc(std::vector<json> cores) { return json{{"items", json(cores)}}; }

class NucleusTest : public PanelFixture<Nucleus> {
protected:
    NucleusTest() : PanelFixture("nucleus") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 60);
    }

    // Opening sends the panel's three requests and leaves them unanswered, so the returned panel
    // is on its menu with no documents.
    Nucleus& open() {
        game->openSysPanel("nucleus");
        view();
        return *panel();
    }
    // Answers only the cores request. The panel stays on its menu, so cards and buttons are not
    // drawn and act() goes straight to the panel's action.
    Nucleus& openWith(const json& doc) {
        Nucleus& p = open();
        result("initNucleusPanel", true, doc);
        return p;
    }
    // A click as the player makes it: on the element when the view shows
    // it, else as the framework's scripted step hands it.
    void act(const std::string& a, const std::string& id = "") {
        Rml::ElementDocument* doc = panel()->document;
        Rml::Element* e = doc ? doc->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]") : nullptr;
        if (e) {
            e->DispatchEvent("click", {});
        } else {
            panel()->dirty = true;
            panel()->action(a, id);
        }
        view();
    }
    // An empty result means that the panel has no document or no "dyn" element.
    std::string dyn() {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    // The assertion leaves only this helper, not the test that called it, so the test's later
    // checks still run after a missing dialog.
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        view();
    }
};

TEST_F(NucleusTest, OpensOnTheMenuAskingForItsThreeDocuments) {
    Nucleus& p = open();
    EXPECT_EQ(p.view, 0);
    // Exactly one call each, with null as the only argument.
    for (const char* m : {"initNucleusPanel", "initNucleusScrolls", "initNucleusFort"})
        EXPECT_EQ(calls(m), std::vector<json>{json::array({nullptr})}) << m;
    for (const char* text : {">Agente do Núcleo<", ">Loja<", ">Fortificação<", ">Habilidades<", ">Abrir<"})
        EXPECT_NE(dyn().find(text), std::string::npos) << text << "\n" << dyn();
    act("menu", "fort");
    EXPECT_EQ(p.view, 2);
    // Entering the fortification asks for its document again, so the second call joins the one
    // made on opening. The scroll view does the same below.
    EXPECT_EQ(calls("initNucleusFort").size(), 2u);
    act("back");
    EXPECT_EQ(p.view, 0);
    act("menu", "hab");
    EXPECT_EQ(p.view, 3);
    EXPECT_EQ(calls("initNucleusScrolls").size(), 2u);
    act("back");
    act("menu", "loja");
    EXPECT_EQ(p.view, 1);
    act("back");
    act("back");  // on the menu: closes
    EXPECT_FALSE(p.open);
    // Reopening must start on the menu, whatever view was used before.
    open();
    EXPECT_EQ(p.view, 0);
}

TEST_F(NucleusTest, TheNucleusAgentOpensThePanel) {
    game->clickNpc(9303);
    // Has to be fatal, because the next line dereferences the panel.
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->open);
    EXPECT_EQ(calls("initNucleusPanel").size(), 1u);
}

// One document and the ids expected from it, in the order the panel must hold them.
struct LoadCase {
    const char* name;
    json doc;
    std::vector<int> ids;
};

TEST_F(NucleusTest, CoresAreLoadedFromItemsOrListAndSorted) {
    Nucleus& p = open();
    // "items" wins when both lists are present. Cores 4 and 2 come out as 2, 4. Only positive ids
    // survive, read from "nid" if there is no "id", so 0, -2 and the bare number 5 are dropped. An
    // object is read through its values, its keys being ignored.
    const LoadCase cases[] = {
        {"items first", {{"items", json::array({core(3, "solar")})}, {"list", json::array({core(4, "solar")})}}, {3}},
        {"list alone", {{"list", {core(4, "solar"), core(2, "music")}}}, {2, 4}},
        {"nid, and no positive id", {{"items", {{{"nid", 7}}, core(0, "solar"), core(-2, "solar"), 5}}}, {7}},
        {"an object of cores", {{"items", {{"b", core(9, "reaper")}, {"a", core(8, "reaper")}}}}, {8, 9}},
    };
    for (const LoadCase& c : cases) {
        result("initNucleusPanel", true, c.doc);
        std::vector<int> ids;
        for (const json& k : p.cores) ids.push_back(nucleusCoreId(k));
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // Documents without cores change nothing, nor a failed call.
    for (const json& bad : {json(), json(3), json::array(), json{{"activeId", 1}}, json("items")}) {
        // Each bad document is tried both as an answer and as a push. The two cores expected below
        // are 8 and 9, left by the last case above.
        result("initNucleusPanel", true, bad);
        push("onNucleusPanel", bad);
        EXPECT_EQ(p.cores.size(), 2u) << bad.dump();
    }
    // The document itself is good here, so only the failed flag can be what keeps it out.
    result("initNucleusPanel", false, panelDoc({core(1, "solar")}));
    EXPECT_EQ(p.cores.size(), 2u);
    // The last document of a push.
    push("onNucleusState", json::array({panelDoc({core(1, "solar")}), panelDoc({core(6, "music")})}));
    // Fatal so that cores[0] is never read from an empty list.
    ASSERT_EQ(p.cores.size(), 1u);
    EXPECT_EQ(nucleusCoreId(p.cores[0]), 6);
}

TEST_F(NucleusTest, TheSelectionMovesToTheBestCoreWhenItsCoreIsGone) {
    Nucleus& p = openWith(panelDoc({core(1, "solar"), core(2, "solar", true), core(3, "solar", true, true),
                                    core(4, "music", true)}));
    EXPECT_EQ(p.selectedId, 3);  // the equipped one of the category
    // Choosing a card also switches to its category and opens that section.
    act("card", "4");
    EXPECT_EQ(p.selectedId, 4);
    EXPECT_EQ(p.category, "music");
    EXPECT_TRUE(p.openCategories.count("music"));
    // The rows depend on their order, since each starts from the selection the previous one left:
    // 4 is gone, so the owned 5 beats the unowned 1; then nothing in music is owned, so the first,
    // 7, is taken; then music has no cores, so the search covers all of them and the owned 10
    // beats 9.
    const std::pair<std::vector<json>, int> reloads[] = {
        {{core(1, "music"), core(5, "music", true)}, 5},  // owned before first
        {{core(7, "music"), core(8, "music")}, 7},        // the first
        {{core(9, "solar"), core(10, "reaper", true)}, 10},  // none in the category: over all
    };
    for (const auto& [cores, expected] : reloads) {
        result("initNucleusPanel", true, panelDoc(cores));
        EXPECT_EQ(p.selectedId, expected);
    }
    EXPECT_EQ(p.category, "reaper");
    // Only categories that still have cores are listed, so music has disappeared.
    EXPECT_EQ(p.categoryKeys(), (std::vector<std::string>{"solar", "reaper"}));
}

TEST(NucleusReaders, AttributesButtonsAndColours) {
    // Short codes and full keys lead to the same attribute. A text that matches none, such as
    // "Strength" or an empty one, falls back to agility.
    const std::pair<const char*, const char*> attrs[] = {
        {"SAB", "wisdom"}, {"blk", "black"}, {"BLACK", "black"}, {"STR", "strength"}, {"vitality", "vitality"},
        {"Strength", "agility"}, {"", "agility"}, {"SABEDORIA", "wisdom"},
    };
    for (const auto& [text, key] : attrs) EXPECT_STREQ(nucleusAttribute(text).key, key) << text;
    // An empty elementKey is passed over rather than returned, and attributeKey comes before
    // attributeCode. The text is returned as found, "wis" and not "wisdom"; turning it into an
    // attribute is a separate step.
    EXPECT_EQ(nucleusAttributeKeyOf({{"elementKey", ""}, {"attributeKey", "wis"}, {"attributeCode", "STR"}}), "wis");
    EXPECT_EQ(nucleusAttributeKeyOf(json::object()), "agility");
    EXPECT_EQ(nucleusCategoryOf({{"familyKey", "music"}}), "music");
    EXPECT_EQ(nucleusCategoryOf({{"categoryKey", 5}}), "5");
    // Flags may arrive as booleans, numbers or texts: "1" and 1 count as set, while the text
    // "false" counts as not set.
    EXPECT_EQ(nucleusButtonFor({{"active", "1"}, {"equipped", 1}}).act, "remove");
    EXPECT_EQ(nucleusButtonFor({{"owned", true}}).label, "Ativar");
    EXPECT_EQ(nucleusButtonFor({{"owned", "false"}}).label, "Comprar");
    EXPECT_STREQ(nucleusScrollColor("matk"), "#c060ff");
    EXPECT_STREQ(nucleusScrollColor("outro"), "#3fdc6e");
    EXPECT_EQ(nucleusCategoryTitle("reaper"), std::string("Nucleo Ceifeiro"));
    // An unknown category has no title and gives a null pointer, so callers need a text of their
    // own for it.
    EXPECT_EQ(nucleusCategoryTitle("x"), nullptr);
}

TEST_F(NucleusTest, CoreButtonsBuyAfterTheGoldQuestionActivateAndRemove) {
    openWith(panelDoc({core(1, "solar", true, true), core(2, "solar", false, false, 300), core(3, "music"),
                       core(4, "music", true)}));
    // Core 2 costs 300, so the click only raises the question; the purchase must not go out before
    // the player agrees.
    act("do", "2");
    EXPECT_EQ(modalMessage(*game), SysPanel::goldConfirmText(300)) << modalMessage(*game);
    EXPECT_TRUE(calls("buyNucleus").empty());
    answer(true);
    result("buyNucleus", false, json::object());  // its answer lets the method go out again
    act("do", "3");  // free: no question
    // Ids travel as texts, followed by the core's attribute. The list also proves the order and
    // that core 2 was bought once.
    EXPECT_EQ(calls("buyNucleus"),
              (std::vector<json>{json::array({nullptr, "2", "vitality"}), json::array({nullptr, "3", "vitality"})}));
    // The same button action picks its call from the core's state: core 4 is owned but not
    // equipped and is activated, core 1 is equipped and is removed.
    act("do", "4");
    act("do", "1");
    EXPECT_EQ(calls("equipNucleus"), std::vector<json>{json::array({nullptr, "4", "vitality"})});
    EXPECT_EQ(calls("equipOffNucleus"), std::vector<json>{json::array({nullptr, "1", "vitality"})});
    act("do", "99");  // no such core
    // An id that is not a number selects nothing. Core 1 is still the selection, which also shows
    // that pressing the buttons of other cores did not move it.
    act("card", "abc");
    EXPECT_EQ(panel()->selectedId, 1);
}

TEST_F(NucleusTest, FortificationAsksItsFixedGoldAndGrows) {
    Nucleus& p = open();
    result("initNucleusFort", true, {{"grade", 3}, {"costAdvanced", 999}});
    // The question asks 200 even though the document carries a costAdvanced of 999; option 1
    // likewise asks its fixed 10.
    act("fgrow", "2");
    EXPECT_EQ(modalMessage(*game), SysPanel::goldConfirmText(200));
    answer(false);
    act("fgrow", "1");
    EXPECT_EQ(modalMessage(*game), SysPanel::goldConfirmText(10));
    answer(true);
    // A single call with option 1 also proves that the cancelled option 2 sent nothing.
    EXPECT_EQ(calls("nucleusFortGrow"), std::vector<json>{json::array({nullptr, 1})});
    result("nucleusFortGrow", true, {{"grade", 4}});
    EXPECT_EQ(p.fort["grade"], 4);
    // A failed answer tells the player and leaves the grade from the last good one, 4.
    result("nucleusFortGrow", false, json::object());
    EXPECT_EQ(toast(), "Nao foi possivel fortificar o Nucleo.");
    EXPECT_EQ(p.fort["grade"], 4);
    push("onNucleusFort", json::array({{{"grade", 9}}}));
    EXPECT_EQ(p.fort["grade"], 9);
    // A pushed document without a grade leaves the known grade at 9.
    push("onNucleusFort", json{{"pts", 1}});
    EXPECT_EQ(p.fort["grade"], 9);
}

TEST_F(NucleusTest, ADoubleTapOnAScrollCardRunsItOnce) {
    Nucleus& p = open();
    result("initNucleusScrolls", true,
           {{"scrolls", {{{"key", "cleanse"}, {"owned", true}}, {{"name", "sem chave"}}, {{"key", "patk"}, {"price", 0}}}}});
    // The entry without a key is dropped, since calls name a scroll by its key. The first one left
    // becomes the selection.
    ASSERT_EQ(p.scrolls.size(), 2u);
    EXPECT_EQ(p.selectedScroll, "cleanse");
    // Cleanse is already selected, yet this is only the first tap of a pair and nothing is sent.
    // The second tap sends the toggle, and the third counts as a first one again.
    act("scard", "cleanse");
    EXPECT_TRUE(calls("toggleNucleusScroll").empty());
    act("scard", "cleanse");
    EXPECT_EQ(calls("toggleNucleusScroll"), std::vector<json>{json::array({nullptr, "cleanse"})});
    act("scard", "cleanse");  // a new pair begins
    // The button needs no double tap, and the price of 0 means no gold question either. It also
    // moves the selection to its scroll.
    act("sdo", "patk");
    EXPECT_EQ(calls("buyNucleusScroll"), std::vector<json>{json::array({nullptr, "patk"})});
    EXPECT_EQ(calls("toggleNucleusScroll").size(), 1u);
    EXPECT_EQ(p.selectedScroll, "patk");
    result("buyNucleusScroll", false, json::object());
    EXPECT_EQ(toast(), "Nao foi possivel atualizar o pergaminho.");
    // A "scrolls" value that is not a list leaves the loaded ones in place.
    result("initNucleusScrolls", true, {{"scrolls", "x"}});
    EXPECT_EQ(p.scrolls.size(), 2u);
}

TEST_F(NucleusTest, CoreResultsAreToldWithTheCoresNameAndCode) {
    openWith(panelDoc({core(1, "solar", true)}));
    struct Case {
        const char* method;
        bool ok;
        json result;
        const char* toast;
    };
    json bought = panelDoc({core(1, "solar", true, true)});
    // The toast takes its code from this field: core 1 with "SAB" is told as "Nucleo 1 SAB".
    bought["items"][0]["lockedAttributeKey"] = "SAB";
    // An accepted call whose result holds no document, be it true or false, is still told as a
    // failure. A failed call shows the message it carries. The same document gives a different
    // text for each method.
    const Case cases[] = {
        {"buyNucleus", true, true, "Nao foi possivel atualizar o Nucleo."},
        {"equipNucleus", true, false, "Nao foi possivel atualizar o Nucleo."},
        {"equipNucleus", false, {{"message", "Sem ouro."}}, "Sem ouro."},
        {"buyNucleus", true, bought, "Nucleo 1 SAB comprado e ativado."},
        {"equipNucleus", true, bought, "Nucleo 1 SAB ativado."},
        {"equipOffNucleus", true, bought, "Nucleo removido."},
    };
    for (const Case& c : cases) {
        // Resets the toast, because the first two cases expect the same text and the second could
        // otherwise pass on what the first left behind.
        game->showToast("-");
        result(c.method, c.ok, c.result);
        EXPECT_EQ(toast(), c.toast) << c.method;
    }
}

TEST_F(NucleusTest, TheSampleHookFillsTheFortificationAndScrolls) {
    // The variable has to be set before the hooks are reloaded, and the hooks reloaded before the
    // panel opens.
    setenv("QZ_FAKE_SCROLLS", "1", 1);
    reloadTestHooksForTest();
    Nucleus& p = open();
    // Undone right after opening, ahead of the checks, so the sample data cannot leak into other
    // tests of the same process.
    unsetenv("QZ_FAKE_SCROLLS");
    reloadTestHooksForTest();
    // No answer was delivered in this test, so these values can only come from the hook.
    EXPECT_EQ(jsonIntField(p.fort, "grade", 0), 12);
    EXPECT_EQ(jsonIntField(p.fort, "maxGrade", 0), 50);
    std::vector<std::string> keys;
    for (const json& s : p.scrolls) keys.push_back(jsonStr(s, "key"));
    EXPECT_EQ(keys, (std::vector<std::string>{"cleanse", "matk", "patk", "speed"}));
}

}  // namespace
}  // namespace nucleus_panel
}  // namespace qz::test
