// The crafting tab's page and the side list: the class selector and its
// chooser, the recipe rows, the material rows with the stacks the craft
// takes, the success-chance question, the forging bar, the item blocks with
// their pages, and the temporary bag's stacks with their pull.
#include "ForgeFixture.h"

#include "rml/Rml.h"
#include "support/ShellMouse.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Helpers shared by the crafting tests. Inventory is handed to the panel as plain JSON, so a test
// decides exactly which stacks exist, and clicks go through act or pick with the same action names
// the markup carries in data-act.
class ForgeCraftPageTest : public ForgeViewTest {
protected:
    // The default type 601 is one the crafting list accepts; a test that needs a stack left out
    // passes another type, as 503 for a gem. The slot derives from iid % 100, so ids that differ
    // by a multiple of 100 would share a slot.
    static json stack(int iid, int tid, int colour, int count, int type = 601) {
        return {{"instanceId", iid}, {"templateId", tid}, {"itemType", type}, {"color", colour}, {"stackNum", count},
                {"slotId", 2100 + iid % 100}, {"name", "Material " + std::to_string(tid)}, {"iconCode", "4030010000111"}};
    }
    // Each id gets its own template (iid 40 gives 30040), so swords stay distinct items. Type 103
    // matches the "primary-103" slot the tests open, which is what brings them into the equipment
    // block.
    static json sword(int iid) {
        return {{"instanceId", iid}, {"templateId", 30000 + iid}, {"templateType", "18"}, {"kind", 1}, {"type", 103},
                {"color", 2}, {"name", "Espada " + std::to_string(iid)}, {"iconCode", "4030200990203"}};
    }
    // Every call sent so far answered (the test game has no session, so the
    // service refuses them) and those answers taken in.
    void settle() {
        // The returned list is ignored: the call is made for its effect on the requests still
        // waiting. The step after it lets the panel take the refusals in, so that they can't
        // arrive later and undo a result the test gives by hand.
        calls("marcador");
        stepUndrawn();
    }
    // The sword recipe (three of 101, one of 202) chosen in its slot.
    Forge& withRecipe(const json& recipes = json()) {
        // A null argument means the default recipe. A list passed in must hold at least one
        // recipe, as the first one is the recipe that gets chosen.
        Forge& p = loaded();
        json list = recipes;
        if (list.is_null())
            list = json::array({{{"id", 7001}, {"type", 103}, {"name", "Espada"}, {"iconCode", "4030200990203"},
                                 {"requirements", json::array({json::array({101, 3}), json::array({202, 1})})}}});
        // The order matters: the recipes must be in before the slot is opened and the recipe
        // chosen, since the choice names an id from this list.
        result("getForgeData", true, {{"recipes", list}});
        act(p, "sub", "primary-103");
        act(p, "recipe", std::to_string(list[0].value("id", 0)));
        return p;
    }
};

// Follows one selector through three states: no class, chooser open, class chosen. Positions and
// font sizes are compared as exact text, so a change of layout or of number format shows up here.
TEST_F(ForgeCraftPageTest, TheClassSelectorReadsTheChosenClassAndTheChooserMarksIt) {
    Forge& p = loaded();
    // The selector's field is too narrow for either text as it is drawn:
    // each takes two lines.
    const std::string prompt = "font-size:8.06dp; color:#edffff; text-align:left; font-weight:bold; white-space:nowrap; "
                               "overflow:hidden; font-effect: shadow(0dp 0.62dp #000000);\">";
    EXPECT_NE(markup(p).find(prompt + "Escolha a</div>"), std::string::npos) << "no class: the prompt at 8.06 dp";
    EXPECT_NE(markup(p).find(prompt + "profissão</div>"), std::string::npos);
    act(p, "classpick");
    ASSERT_TRUE(p.classPickOpen);
    // The nine rows include the prompt row with id -1, which stands for no class; eight are real
    // choices.
    EXPECT_EQ(hits(markup(p), "data-act=\"classopt\""), 9);
    EXPECT_NE(markup(p).find("data-act=\"classopt\" data-id=\"-1\""), std::string::npos);
    EXPECT_NE(markup(p).find("class=\"opt optsel\" style=\"left:124.00dp; top:123.00dp;"), std::string::npos)
        << "no class yet: the prompt row is the selected one";
    act(p, "classopt", "5");
    EXPECT_FALSE(p.classPickOpen);
    EXPECT_EQ(markup(p).find("data-act=\"classopt\""), std::string::npos) << "the chooser closed";
    // The words of the chosen class fit the field at 9.92 dp, where the prompt had to go down to
    // 8.06 dp. The size thus depends on the text, and the two strings differ in nothing else.
    const std::string chosen = "font-size:9.92dp; color:#edffff; text-align:left; font-weight:bold; white-space:nowrap; "
                               "overflow:hidden; font-effect: shadow(0dp 0.62dp #000000);\">";
    EXPECT_NE(markup(p).find(chosen + "Caçador</div>"), std::string::npos);
    EXPECT_NE(markup(p).find(chosen + "Solar</div>"), std::string::npos);
    act(p, "classpick");
    // The mark has moved from 123 dp to 208 dp, and the count after it makes sure the prompt row
    // has lost it.
    EXPECT_NE(markup(p).find("class=\"opt optsel\" style=\"left:124.00dp; top:208.00dp;"), std::string::npos);
    EXPECT_EQ(hits(markup(p), "optsel"), 1);
    act(p, "tab", "2");
    EXPECT_NE(markup(p).find("data-act=\"classopt\""), std::string::npos) << "drawn over any tab while open";
}

// Three recipes with the same need, one piece of 101, so that the difference between their rows
// comes from being chosen, being craftable or being locked, not from the materials.
TEST_F(ForgeCraftPageTest, RecipeRowsShowTheirStateAndATidyName) {
    Forge& p = withRecipe(json::array(
        {{{"id", 7001}, {"type", 103}, {"name", "  Arco   de  Aço "}, {"requirements", json::array({json::array({101, 1})})}},
         {{"id", 7002}, {"type", 103}, {"requirements", json::array({json::array({101, 1})})}},
         {{"id", 7003}, {"type", 103}, {"name", "Bloqueada"}, {"forgeLocked", true},
          {"requirements", json::array({json::array({101, 1})})}}}));
    // Four pieces cover the single piece each recipe asks for, the locked one included. Its row
    // must still be drawn as off.
    inventory({{"items", json::array({stack(1, 101, 1, 4)})}});
    const std::string& m = markup(p);
    EXPECT_NE(m.find(">Arco de Aço</div>"), std::string::npos) << "inner runs of spaces as one, none at the ends";
    // The row's name is the text just before its click area.
    const std::size_t row = m.find("data-act=\"recipe\" data-id=\"7002\"");
    ASSERT_NE(row, std::string::npos);
    // Walks back from the click area: the nearest closing tag ends the name, and the nearest '>'
    // before that tag starts it. This holds only while the name's div is the last one before the
    // click area.
    const std::size_t end = m.rfind("</div>", row);
    const std::size_t begin = m.rfind('>', end - 1) + 1;
    const std::string shown = m.substr(begin, end - begin);
    // The ellipsis is three bytes in UTF-8, hence the 3. The size test comes first because size()
    // - 3 would wrap round on a shorter string and compare would throw.
    EXPECT_TRUE(shown.rfind("Equipament", 0) == 0 && shown.size() > 3 &&
                shown.compare(shown.size() - 3, 3, "…") == 0)
        << "\"" << shown << "\": a recipe without a name is named by its id, cut to the row its bold letters fill";
    EXPECT_EQ(hits(m, "web/fg-recipe-on.png"), 1);
    EXPECT_EQ(hits(m, "web/fg-recipe-ready.png"), 1) << "the other craftable recipe";
    EXPECT_EQ(hits(m, "web/fg-recipe-off.png"), 1) << "the locked one";
    EXPECT_NE(m.find("data-act=\"recipe\" data-id=\"7003\""), std::string::npos);
    // The locked row keeps its click area and can be chosen; what changes is the page, which shows
    // a notice for it.
    act(p, "recipe", "7003");
    EXPECT_NE(markup(p).find(">Em breve</div>"), std::string::npos) << "a locked recipe chosen";
}

// Each case picks stack 1 for the first requirement, three pieces of 101, and leaves 202 without a
// choice, so the second row shows what an unserved requirement looks like.
TEST_F(ForgeCraftPageTest, MaterialRowsShowTheNeedsAndThePlacedStacks) {
    struct Case {
        const char* name;
        json items;
        int colour;             // chosen for 101 by a pick of stack 1 (-1: none chosen)
        const char* frame;      // expected ring of the first row, or null
        const char* badge;      // expected pieces badge of the first row, or null
    };
    // The third case holds 2 pieces of the 3 needed, so the pick must leave 101 without a colour.
    // Colour 0 in the second case is a real choice, which is why -1 and not 0 stands for none.
    const Case cases[] = {
        {"purple stack", json::array({stack(1, 101, 3, 5), stack(2, 202, 1, 1)}), 3, "web/fg-put-purple.png", ">x3</div>"},
        {"colour 0 has no ring", json::array({stack(1, 101, 0, 5), stack(2, 202, 1, 1)}), 0, nullptr, ">x3</div>"},
        {"too few pieces", json::array({stack(1, 101, 3, 2), stack(2, 202, 1, 1)}), -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The panel is loaded and the recipe chosen anew for every case, before that case's
        // inventory goes in.
        Forge& p = withRecipe();
        inventory({{"items", c.items}});
        pick(p, "aux", "1");
        // count is asked first because operator[] on a map would insert a colour 0 for 101, and
        // that would read as a choice.
        EXPECT_EQ(p.matColor.count(101) ? p.matColor[101] : -1, c.colour) << c.name;
        const std::string& m = markup(p);
        // Three slots are drawn although the recipe has two requirements. Only the click areas and
        // the drop targets follow the number of requirements.
        EXPECT_EQ(hits(m, "web/fg-mat-slot.png"), 3) << c.name;
        EXPECT_EQ(hits(m, "web/fg-put-slot.png"), 3) << c.name;
        EXPECT_NE(m.find(">x3</div>"), std::string::npos) << c.name << ": the need of the first row";
        EXPECT_EQ(hits(m, "data-act=\"cycle\""), 2) << c.name << ": one area per requirement";
        EXPECT_NE(m.find("data-act=\"cycle\" data-id=\"101\""), std::string::npos) << c.name;
        if (c.frame) EXPECT_NE(m.find(c.frame), std::string::npos) << c.name;
        EXPECT_EQ(m.find("web/fg-put-green.png"), std::string::npos) << c.name << ": 202 has no colour chosen";
        ASSERT_EQ(p.dropTargets.size(), 2u) << c.name;
        // A drop target is named by the template it takes, with the prefix "tid:", and the targets
        // come in the order of the requirements.
        EXPECT_EQ(p.dropTargets[0].id, "tid:101");
        EXPECT_EQ(p.dropTargets[1].x, 274);
        // The placed badge shows the pieces the craft takes, not the size of the stack: 5 pieces
        // against a need of 3 read x3, the same text as the need, hence two hits.
        if (c.badge) EXPECT_EQ(hits(m, c.badge), 2) << c.name << ": the need and the placed pieces";
    }
}

// The slot is open but no recipe is chosen, so there are no requirements to cycle or drop on,
// while the side list still offers what could be used.
TEST_F(ForgeCraftPageTest, WithoutARecipeOnlyMaterialsAreListedAndNoRowActs) {
    Forge& p = loaded();
    act(p, "sub", "primary-103");
    inventory({{"items", json::array({stack(1, 101, 1, 4, 601), stack(2, 303, 2, 2, 503), sword(40)})}});
    const std::string& m = markup(p);
    EXPECT_EQ(m.find("data-act=\"cycle\""), std::string::npos);
    EXPECT_TRUE(p.dropTargets.empty());
    EXPECT_NE(m.find("data-act=\"aux\" data-id=\"1\""), std::string::npos) << "the type 601 material";
    EXPECT_EQ(m.find("data-act=\"aux\" data-id=\"2\""), std::string::npos) << "a gem is no crafting material";
    EXPECT_NE(m.find("data-act=\"auxbag\" data-id=\"40\""), std::string::npos) << "the bag's equipment first";
    EXPECT_NE(m.find(">Equipamento</div>"), std::string::npos);
    EXPECT_NE(m.find(">Material</div>"), std::string::npos);
    EXPECT_EQ(m.find("web/fg-btn-criar-on.png"), std::string::npos);
}

// The question depends on the whole set of placed stacks: it goes out once every requirement is
// served, isn't repeated while the set stays the same, and goes out again after the choice has
// been broken and restored.
TEST_F(ForgeCraftPageTest, TheChancesAreAskedOncePerChoiceOfStacks) {
    Forge& p = withRecipe();
    // Both stacks of 101 cover the need of 3, one with colour 2 and 3 pieces, the other with
    // colour 3 and 6 pieces. This leaves the automatic choice something to decide.
    inventory({{"items", json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1), stack(3, 101, 3, 6)})}});
    EXPECT_TRUE(calls("getMakeColor").empty()) << "no colour chosen: no question";
    act(p, "cycle", "202");
    EXPECT_TRUE(calls("getMakeColor").empty()) << "101 still unserved";
    // Serves 101 as well. Of its two stacks the one with colour 3 is taken, as the question below
    // shows with id 3.
    act(p, "auto");
    act(p, "refresh");  // a rebuild with the same stacks asks nothing new
    std::vector<json> asked = calls("getMakeColor");
    ASSERT_EQ(asked.size(), 1u);
    // The materials are keyed by the requirement's position counted from 1, as text. num is the
    // need, 3, and not the 6 pieces the stack holds.
    const json mats = {{"1", {{"id", 3}, {"num", 3}, {"tid", 101}, {"color", 3}}},
                       {"2", {{"id", 2}, {"num", 1}, {"tid", 202}, {"color", 1}}}};
    // The recipe id travels as text, "7001", though the recipe data gives it as a number.
    EXPECT_EQ(asked[0], (json::array({nullptr, mats, "7001"})));
    stepUndrawn();  // the test game's refusal of the question, before the answer given here
    result("getMakeColor", true, {{"canMake", true}, {"colorPerList", {{"makePer1", 55}, {"makePer4", 5}}}});
    EXPECT_NE(markup(p).find(">55%</div>"), std::string::npos);
    EXPECT_NE(markup(p).find("web/fg-btn-criar-on.png"), std::string::npos);
    // Taking the colour away leaves a requirement unserved, so the answer already held no longer
    // applies: the button goes off and all four chances fall back to zero.
    act(p, "cycle", "101");  // colour 3 is the highest offered: no colour any more
    EXPECT_FALSE(p.canMake) << "a changed choice waits for a new answer";
    EXPECT_NE(markup(p).find("web/fg-btn-criar-off.png"), std::string::npos);
    EXPECT_EQ(hits(markup(p), ">0%</div>"), 4);
    act(p, "cycle", "101");
    // The list covers the whole test, so the second question is entry 1. It names colour 3 again:
    // the same stack is asked about anew, because clearing the choice dropped the earlier answer.
    asked = calls("getMakeColor");
    ASSERT_EQ(asked.size(), 2u) << "the new stacks are asked about";
    EXPECT_EQ(asked[1][1]["1"]["color"], 3);
}

// Growing the bar must not rebuild the page, so the test compares the markup before and after a
// second of forging and reads the width from the live element instead.
TEST_F(ForgeCraftPageTest, WhileTheBarRunsItWidensWithoutARebuildAndTheButtonIsOff) {
    Forge& p = withRecipe();
    inventory({{"items", json::array({stack(1, 101, 2, 3), stack(2, 202, 1, 1)})}});
    act(p, "auto");
    // The automatic choice has just sent a chance question. Its refusal has to be taken in here,
    // or it could come after the answer below and turn canMake off before the craft starts.
    settle();
    result("getMakeColor", true, {{"canMake", true}, {"colorPerList", {{"makePer1", 70}}}});
    act(p, "craft");
    // A start time of zero or more means the bar is running.
    ASSERT_GE(p.craftStart, 0);
    EXPECT_NE(markup(p).find(">Processando...</div>"), std::string::npos);
    EXPECT_NE(markup(p).find("<div id=\"craftfill\" class=\"fill\""), std::string::npos);
    EXPECT_NE(markup(p).find("web/fg-btn-criar-off.png"), std::string::npos);
    // A copy, not a reference, so that the later comparison has the text as it stood when the bar
    // began.
    const std::string built = markup(p);
    const double started = p.craftStart;
    while (game->gameTime < started + 1) stepUndrawn(0.1);
    // Written as a plain true check, so that a failure doesn't print two whole pages.
    EXPECT_TRUE(markup(p) == built) << "the bar grows by its width alone";
    Rml::Element* fill = p.document->GetElementById("craftfill");
    ASSERT_NE(fill, nullptr);
    const std::string width = fill->GetLocalProperty("width");
    ASSERT_FALSE(width.empty());
    // The bar gains half its 210.8 dp each second: 105.4 dp after one second, full after two. The
    // tolerance is one 0.1 s step, 10.54 dp, since the width may date from the frame before.
    const double expected = (game->gameTime - started) * 0.5 * 210.8;
    // atof reads the leading number and stops at the unit that follows it.
    EXPECT_NEAR(std::atof(width.c_str()), expected, 0.1 * 0.5 * 210.8 + 0.01) << width << ": the bar of the last frame or so";
}

// Nineteen swords are one more than a page of 18 cells, the smallest number that gives a second
// page.
TEST_F(ForgeCraftPageTest, ItemBlocksPageTheirCellsAndBadges) {
    Forge& p = loaded();
    act(p, "sub", "primary-103");
    json items = json::array();
    for (int i = 0; i < 19; ++i) items.push_back(sword(40 + i));
    inventory({{"items", items}});
    EXPECT_EQ(hits(markup(p), "data-act=\"auxbag\""), 18);
    EXPECT_NE(markup(p).find(">1 / 2</div>"), std::string::npos);
    // The arrows with no page to turn to carry the disabled mark in the
    // document, those of the one-page material block both.
    const auto inert = [&](const std::string& id) {
        Rml::Element* arrow = p.document->QuerySelector("[data-act=bagpg][data-id=\"" + id + "\"]");
        EXPECT_NE(arrow, nullptr) << id;
        return arrow && arrow->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("Equipamento|-1"));
    EXPECT_FALSE(inert("Equipamento|1"));
    EXPECT_TRUE(inert("Material|-1"));
    EXPECT_TRUE(inert("Material|1"));
    // The id joins the block's name and the step, so each block turns its own page.
    act(p, "bagpg", "Equipamento|1");
    EXPECT_EQ(hits(markup(p), "data-act=\"auxbag\""), 1);
    EXPECT_NE(markup(p).find(">2 / 2</div>"), std::string::npos);
    EXPECT_FALSE(inert("Equipamento|-1"));
    EXPECT_TRUE(inert("Equipamento|1"));
    act(p, "bagpg", "Equipamento|1");
    // Pages count from 0 here and from 1 on screen: index 1 is the page shown as 2 / 2, and the
    // extra step forward must end there again.
    EXPECT_EQ(p.bagPage["Equipamento"], 1) << "a page past the last is taken back when the page is built";
    EXPECT_EQ(hits(markup(p), "data-act=\"auxbag\""), 1);
    EXPECT_NE(markup(p).find(">1 / 1</div>"), std::string::npos) << "the empty material block";
    // Badges keep their right edge however long the text.
    const json item = {{"iconCode", "4030010000111"}};
    // Right edge: 20.00 + 13.60 = 33.60 dp for two characters, and 12.20 + 21.40 = 33.60 dp for
    // four. The badge grows to the left by 3.90 dp for each further character.
    EXPECT_NE(p.itemIcon(item, 0, 0, 28, "12", 20, 30, false).find("left:20.00dp; top:29.00dp; width:13.60dp;"),
              std::string::npos);
    EXPECT_NE(p.itemIcon(item, 0, 0, 28, "1234", 20, 30, false).find("left:12.20dp; top:29.00dp; width:21.40dp;"),
              std::string::npos);
    // An item without an icon code yields no markup at all, not an empty frame.
    EXPECT_EQ(p.itemIcon(json::object(), 0, 0, 28, "", 20, 30, true), "");
}

// Covers which auxiliary stacks are offered and that a second pull can't start while one is
// waiting. The list is keyed by slot; t is the template, n the pieces and c the colour.
TEST_F(ForgeCraftPageTest, TemporaryBagStacksTheOperationTakesArePulledOnceAtATime) {
    Forge& p = withRecipe();
    result("getTBag", true,
           {{"tempList", {{"3", {{"t", 101}, {"n", 4}, {"c", 2}, {"name", "Minério"}, {"iconCode", "4030010000111"}}},
                          {"5", {{"t", 999}, {"n", 1}}},
                          {"7", {{"t", 202}, {"n", 0}}}}}});
    const std::string& m = markup(p);
    EXPECT_NE(m.find("data-act=\"auxpull\" data-id=\"3\""), std::string::npos);
    EXPECT_EQ(hits(m, "data-act=\"auxpull\""), 1) << "not of the recipe, or empty";
    EXPECT_NE(m.find(">Aux</div>"), std::string::npos);
    // The picks are sent by name even though no such area is drawn, so the handler itself has to
    // refuse them and not rely on the markup.
    pick(p, "auxpull", "5");
    pick(p, "auxpull", "9");
    EXPECT_TRUE(calls("tempToBag").empty()) << "a stack the operation does not take, and none at all";
    pick(p, "auxpull", "3");
    pick(p, "auxpull", "3");
    // The panel remembers when the pull began and which template and colour it is for; a negative
    // pullAt means none is under way.
    EXPECT_GE(p.pullAt, 0);
    EXPECT_EQ(p.pullTemplate, 101);
    EXPECT_EQ(p.pullColor, 2);
    // The second pull came while the first was under way; the test game has
    // no session, so the service then refuses the first.
    const std::vector<json> sent = calls("tempToBag");
    ASSERT_EQ(sent.size(), 1u);
    // The slot goes out as a number, although the click area carries it as text.
    EXPECT_EQ(sent[0], (json::array({nullptr, 3})));
    // The refusal clears the pull. Without that, every later pull would be ignored, which the last
    // pick of this test checks.
    ASSERT_TRUE(until([&] { return p.pullAt < 0; }));
    EXPECT_EQ(toast(), "Não foi possível tirar da bolsa auxiliar (libere espaço na mochila).");
    pick(p, "auxpull", "3");
    EXPECT_EQ(calls("tempToBag").size(), 2u) << "a refused pull leaves the way open";
}

// One table for the filter on the auxiliary bag. Some operations go by the item type, others by
// the template: the same template 16 is taken for "open" and not for "remove", and 2330 for
// "repair" but not for "upgrade".
TEST_F(ForgeCraftPageTest, EachOperationTakesItsOwnTemporaryBagStacks) {
    struct Case {
        int tab;
        const char* side;
        int templateId, type;
        bool taken;
    };
    const Case cases[] = {
        {0, "", 5, 600, true},      {0, "", 5, 606, false},     {1, "gem", 1, 503, true},  {1, "open", 16, 0, true},
        {1, "remove", 16, 601, false}, {1, "soul", 1662, 0, true}, {1, "prefix", 1, 601, true}, {1, "prefix", 1, 600, false},
        {2, "", 1, 605, true},      {3, "", 1, 503, true},      {4, "repair", 2330, 0, true}, {4, "upgrade", 2330, 0, false},
        {5, "pet-color", 2335, 0, true}, {5, "pet-star", 5, 0, true}, {5, "pet-contain", 4842, 0, true},
    };
    Forge& p = loaded();
    for (const Case& c : cases) {
        // The tab comes first, then the operation within it. One panel serves all cases, so both
        // are set each time and nothing is left from the row before; the crafting tab is tested
        // without a side operation or a recipe.
        act(p, "tab", std::to_string(c.tab));
        if (c.tab != 0) act(p, "side", c.side);
        EXPECT_EQ(p.tempBagAccepts(c.templateId, c.type), c.taken)
            << "tab " << c.tab << " " << c.side << " template " << c.templateId << " type " << c.type;
    }
}

// Built on the plain fixture, because the script must be in place before the panel opens and sends
// its first request.
TEST_F(ForgeTest, AnUnansweredDataRequestIsGivenUpAfterSixSeconds) {
    // The first call (the data request) is answered long after the give-up.
    service.script(R"([{"path": "/api/rpc", "times": 1, "delayMs": 9000, "json": {"ok": true, "result": {}}}])");
    // The reply is held for 9 s, well past the give-up. Steps of 0.25 s end the first wait before
    // 5.75 s and the second soon after 6.5 s, one on each side of the limit.
    EXPECT_TRUE(game->openSysPanel("forge"));
    Forge* p = panel();
    ASSERT_NE(p, nullptr);
    view();
    ASSERT_TRUE(p->dataPending);
    const double asked = game->gameTime;
    while (game->gameTime < asked + 5.5) stepUndrawn(0.25);
    EXPECT_TRUE(p->dataPending) << "still waiting before six seconds";
    while (game->gameTime < asked + 6.5) stepUndrawn(0.25);
    EXPECT_FALSE(p->dataPending);
    // Giving up must clear the pending flag, otherwise the panel would take the request as still
    // open and never ask again.
    game->preloadSysPanel("forge");
    EXPECT_TRUE(p->dataPending) << "a later preload asks again";
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

using json = nlohmann::json;

// Helpers for the synthesis and jewel tabs, where stacks need their own item type and at times
// extra fields.
class ForgeBatchTest : public ForgeViewTest {
protected:
    // extra is merged last, so it can add fields such as nextJewelTid or replace one of the
    // defaults.
    static json stack(int iid, int tid, int type, int colour, int count, const json& extra = json::object()) {
        json s = {{"instanceId", iid}, {"templateId", tid}, {"itemType", type}, {"color", colour}, {"stackNum", count},
                  {"slotId", 2100 + iid % 100}, {"name", "Pilha " + std::to_string(iid)}, {"iconCode", "4030010000111"}};
        s.update(extra);
        return s;
    }
    // Data and inventory go in before the tab is opened. The character object carries bonuses, and
    // the one known template, 8002, gives a jewel's result a name without a stack of it in the
    // bag.
    Forge& onTab(int tab, const json& items, const json& character = json::object()) {
        Forge& p = loaded();
        result("getForgeData", true,
               {{"recipes", json::array()},
                {"character", character},
                {"materialTemplates", {{"8002", {{"name", "Gema Média"}, {"iconCode", "4030010000112"}, {"color", 2}}}}}});
        inventory({{"items", items}});
        act(p, "tab", std::to_string(tab));
        return p;
    }
    // Every call sent so far refused by the service and that answer taken in.
    void settle() {
        calls("marcador");
        stepUndrawn();
    }
};

// Each row starts from 5 units and presses minus some times. The bonus of 10 is present in every
// row, yet colour 3 shows a plain 20% a unit: 5 units give 100%, 2 units 40%.
TEST_F(ForgeBatchTest, SynthesisChanceFollowsTheUnitsAndTheStacksColour) {
    struct Case {
        const char* name;
        int colour;
        int steps;  // "qty" presses of -1 from 5
        const char* chance;
    };
    const Case cases[] = {
        {"colour 4 with the bonus, 5 units", 4, 0, ">40%</div>"},
        {"colour 3, 5 units", 3, 0, ">100%</div>"},
        {"colour 3, 2 units", 3, 3, ">40%</div>"},
        {"below 2 stays 2", 3, 6, ">40%</div>"},
    };
    for (const Case& c : cases) {
        Forge& p = onTab(2, json::array({stack(1, 501, 602, c.colour, 9)}), {{"synthVipBonus", 10}});
        pick(p, "aux", "1");
        for (int i = 0; i < c.steps; ++i) act(p, "qty", "-1");
        EXPECT_NE(markup(p).find(c.chance), std::string::npos) << c.name;
        // Six presses would give -1, but the quantity stops at 2.
        EXPECT_EQ(p.mixQty, std::max(5 - c.steps, 2)) << c.name;
        // The minus picture is off only at 2, the lowest quantity. Its click area remains there,
        // so the handler has to hold the limit itself.
        EXPECT_EQ(markup(p).find("web/fg-qty-minus-off.png") != std::string::npos, p.mixQty < 3) << c.name;
        EXPECT_NE(markup(p).find("data-act=\"qty\" data-id=\"-1\""), std::string::npos) << c.name;
    }
}

// Stack 1 has 4 pieces against the 5 units of an attempt, stack 2 has 12, and stack 3 is a jewel.
// The test goes from nothing picked, to too few, to a pick that may be sent.
TEST_F(ForgeBatchTest, SynthesisSendsOnceForAStackThatHoldsTheUnits) {
    Forge& p = onTab(2, json::array({stack(1, 501, 602, 2, 4), stack(2, 502, 603, 1, 12), stack(3, 503, 503, 1, 9)}));
    EXPECT_NE(markup(p).find(">Materiais sintéticos</div>"), std::string::npos);
    EXPECT_NE(markup(p).find("data-act=\"aux\" data-id=\"2\""), std::string::npos);
    EXPECT_EQ(markup(p).find("data-act=\"aux\" data-id=\"3\""), std::string::npos) << "a jewel is not synthesised";
    EXPECT_NE(markup(p).find(">Descrição: </span><br/>"), std::string::npos) << "the help text at the top";
    act(p, "mixall");
    EXPECT_TRUE(calls("materialMixAll").empty()) << "nothing picked";
    pick(p, "aux", "1");
    EXPECT_NE(markup(p).find("web/fg-btn-mixall-off.png"), std::string::npos) << "4 pieces, 5 units an attempt";
    act(p, "mixall");
    EXPECT_TRUE(calls("materialMixAll").empty());
    pick(p, "aux", "2");
    EXPECT_NE(markup(p).find("web/fg-btn-mixone-on.png"), std::string::npos);
    act(p, "mixall");
    act(p, "mixall");
    const std::vector<json> sent = calls("materialMixAll");
    ASSERT_EQ(sent.size(), 1u) << "a second one before the reply is ignored";
    // The arguments after the leading null are the units for an attempt and then the instance id
    // of the stack, not its template.
    EXPECT_EQ(sent[0], (json::array({nullptr, 5, 2})));
    EXPECT_NE(markup(p).find("web/fg-btn-mixone-off.png"), std::string::npos) << "waiting for the reply";
    settle();
    EXPECT_FALSE(p.mixPending);
    EXPECT_EQ(toast(), "Falha na sintetização!");
    // A reply that carries success reports finalNum, the number of materials made, and leaves the
    // stack picked for the next attempt.
    result("materialMixAll", true, {{"flag", true}, {"finalNum", 7}});
    EXPECT_EQ(toast(), "Sintetização de 7 materiais com sucesso!");
    act(p, "mixone");
    EXPECT_EQ(calls("materialMixOne").size(), 1u) << "the pick stays after a reply";
}

// The synthesis and jewel buttons keep their click areas, marked disabled
// while they have nothing to send: no stack picked, a stack short of the
// units an attempt takes, a jewel at the end of its chain. A stack picked
// with the mouse that holds the units takes the mark away.
TEST_F(ForgeBatchTest, MixAndUpgradeButtonsWithNothingToSendAreMarkedInert) {
    // Both kinds of stack are in the bag at once, so the test can change tabs without a new
    // inventory. Stack 4 has pieces enough and lacks only a next jewel, which isolates the end of
    // the chain as the cause.
    Forge& p = onTab(2, json::array({stack(1, 501, 602, 2, 4), stack(2, 502, 603, 1, 12),
                                     stack(3, 8001, 503, 2, 6, {{"nextJewelTid", 8002}}), stack(4, 8201, 503, 1, 6)}));
    // A frame is run before the lookup, so the element is current and laid out. Pointers aren't
    // kept between steps, as a rebuild may replace the elements.
    const auto element = [&](const char* act, const char* id) {
        frame(0);
        return p.document->QuerySelector(std::string("[data-act=\"") + act + "\"][data-id=\"" + id + "\"]");
    };
    const auto inert = [&](const char* act) {
        Rml::Element* e = element(act, "");
        EXPECT_NE(e, nullptr) << act;
        return e && e->HasAttribute("disabled");
    };
    // A pick takes two clicks, with the page brought up to date after each and the row looked up
    // again. An ASSERT here leaves only the lambda, so the tests of pickedItem after the first
    // picks are what stop the whole test.
    const auto pickByMouse = [&](const char* id) {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(shellClickElement(ui, *game, element("aux", id))) << id;
            view();
        }
    };
    ASSERT_TRUE(mapDrawn()) << "the loading screen lies over the window until the map is ready";
    EXPECT_TRUE(inert("mixone")) << "nothing picked";
    EXPECT_TRUE(inert("mixall"));
    pickByMouse("1");
    ASSERT_EQ(p.pickedItem, 1);
    EXPECT_TRUE(inert("mixone")) << "4 pieces, 5 units an attempt";
    pickByMouse("2");
    ASSERT_EQ(p.pickedItem, 2);
    EXPECT_FALSE(inert("mixone"));
    EXPECT_FALSE(inert("mixall"));
    ASSERT_TRUE(shellClickElement(ui, *game, element("mixone", "")));
    view();
    EXPECT_EQ(calls("materialMixOne").size(), 1u) << "the mouse reaches the button";
    EXPECT_TRUE(inert("mixone")) << "waiting for the reply";
    // The stack picked for synthesis doesn't count on the jewel tab, which starts with its buttons
    // inert.
    act(p, "tab", "3");
    EXPECT_TRUE(inert("jewelone")) << "nothing picked";
    pickByMouse("4");
    EXPECT_TRUE(inert("jewelall")) << "the end of its chain";
    pickByMouse("3");
    EXPECT_FALSE(inert("jewelone"));
    EXPECT_FALSE(inert("jewelall"));
}

// The result of an upgrade can be given under nextJewelTid or nextJewelId, and both must be
// understood. Stack 3 has neither and so can't be upgraded, although its 6 pieces would do.
TEST_F(ForgeBatchTest, JewelUpgradesNeedTheNextJewelOfTheChain) {
    Forge& p = onTab(3, json::array({stack(1, 8001, 503, 2, 6, {{"nextJewelTid", 8002}}),
                                     stack(2, 8101, 503, 1, 6, {{"nextJewelId", 8102}}),
                                     stack(3, 8201, 503, 1, 6)}));
    EXPECT_EQ(p.nextJewel(nullptr), json(nullptr));
    pick(p, "aux", "1");
    EXPECT_EQ(p.nextJewel(p.pickFrom(p.jewelItems(), false)).value("name", ""), "Gema Média");
    EXPECT_NE(markup(p).find("web/fg-btn-aprimall-on.png"), std::string::npos);
    EXPECT_NE(markup(p).find(">100%</div>"), std::string::npos) << "5 jewels";
    // Three presses bring 5 jewels down to 2, at 20% each. The quantity stays when another stack
    // is picked, which is why the call at the end sends 2.
    for (int i = 0; i < 3; ++i) act(p, "gemqty", "-1");
    EXPECT_NE(markup(p).find(">40%</div>"), std::string::npos) << "2 jewels";
    pick(p, "aux", "2");
    // With no template and no stack to take a name from, the name is made from the id.
    EXPECT_EQ(p.nextJewel(p.pickFrom(p.jewelItems(), false)).value("name", ""), "Gema 8102")
        << "a result neither the templates nor the bag know";
    pick(p, "aux", "3");
    EXPECT_NE(markup(p).find("web/fg-btn-aprim-off.png"), std::string::npos) << "the end of its chain";
    act(p, "jewelone");
    EXPECT_TRUE(calls("jewelUpdateOne").empty());
    pick(p, "aux", "1");
    act(p, "jewelall");
    act(p, "jewelall");
    const std::vector<json> sent = calls("jewelUpdateAll");
    ASSERT_EQ(sent.size(), 1u);
    // Units first, then the instance id, the same order as for synthesis.
    EXPECT_EQ(sent[0], (json::array({nullptr, 2, 1})));
}

TEST(ForgeHelp, TheFontSizeFitsTheLinesTheTextNeeds) {
    struct Case {
        std::string text;
        float height;
        float size;
    };
    // A line holds 98 characters, so one more letter starts a second line. At 15 dp of height the
    // size is then 15 × 10.2 / 20.8, about 7.36.
    const std::string line98(98, 'a');
    // The last case shows the lower limit: twelve lines need 114.8 dp, and scaling to 60.2 dp
    // would give about 5.35, but the size stops at 6.6.
    const Case cases[] = {
        {"", 60.2f, 10.2f},
        {line98, 11.4f, 10.2f},                           // one line: 11.4 dp
        {line98 + "a", 15.0f, 15.0f * 10.2f / 20.8f},     // two lines: 20.8 dp
        {"a<br/>b<br/>c", 30.2f, 10.2f},                  // three lines: 30.2 dp
        {"<span class=\"in\" style=\"color:#00FF00\">50</span><br/>é", 20.8f, 10.2f},
        {"a<br/>b<br/>c<br/>d<br/>e<br/>f<br/>g<br/>h<br/>i<br/>j<br/>k<br/>l", 60.2f, 6.6f},
    };
    for (const Case& c : cases) EXPECT_NEAR(qz::Forge::helpFontSize(c.text, c.height), c.size, 0.001f) << c.text;
    // An unknown key gives empty text rather than a failure.
    EXPECT_EQ(qz::Forge::helpText("nada"), "");
    EXPECT_EQ(qz::Forge::helpFontSize(qz::Forge::helpText("mix"), 62), 10.2f) << "the synthesis box holds its text";
}

}  // namespace
}  // namespace qz::test
