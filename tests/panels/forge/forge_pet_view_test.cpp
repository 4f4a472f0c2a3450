// The pet equipment tab's pages: the pick cell, the material cells and
// their counts, the numbers of the requirement rules, the hint of what is
// missing, which buttons can be clicked, the reset columns, the enchantment
// lines and the containment preview.
#include "app/ui/WindowDrag.h"
#include "ForgeFixture.h"

#include "panels/PanelMarkup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qz::test::pet_view {
namespace {

using json = nlohmann::json;

// The text of the div drawn at the box, or "(none)" when the page has none there.
std::string textAt(const std::string& m, float x, float y, float w, float h) {
    // The search is for the box's style text, so the caller's numbers must be formatted exactly as
    // the page formats them. The first div with that box wins. Its style may go on after the box,
    // which is why the content starts at the next closing quote and bracket. Tags inside the div
    // are kept, and an inner div would end the text early.
    const std::size_t at = m.find(qz::plainBoxStyle(x, y, w, h));
    if (at == std::string::npos) return "(none)";
    const std::size_t open = m.find("\">", at);
    const std::size_t close = m.find("</div>", open);
    return m.substr(open + 2, close - open - 2);
}
// The text the page shows, tags left out (entities kept).
std::string visible(const std::string& m) {
    // Pieces from neighbouring elements run together without a space, and expected texts have to
    // be written that way, as in "12Defesa". Since entities stay as they are, a ">" on the page is
    // looked for as "&gt;".
    std::string out;
    bool tag = false;
    for (char c : m) {
        if (c == '<') tag = true;
        else if (c == '>') tag = false;
        else if (!tag) out += c;
    }
    return out;
}
bool shows(const std::string& m, const std::string& text) { return visible(m).find(text) != std::string::npos; }
// The hint line has one fixed box on these pages, so "(none)" here means that the page gives no
// hint at all.
std::string hintOf(const std::string& m) { return textAt(m, 110, 379, 375, 9); }
// A button that cannot be pressed is drawn without its action attribute, so looking for the
// attribute is enough to tell the two states apart.
bool clickable(const std::string& m, const std::string& act) { return m.find("data-act=\"" + act + "\"") != std::string::npos; }
// Builds the whole image tag, with the opacity when dim. Because the closing quote follows at
// once, looking for the bright form does not match a dim cell, or the other way round.
std::string frameAt(const char* name, float x, float y, bool dim) {
    return std::string("<img src=\"web/fg-") + name + ".png\" style=\"" + qz::plainBoxStyle(x, y, 34, 34) +
           (dim ? " opacity:0.60;" : "") + "\"/>";
}
std::string gold(const std::string& t) { return "<span class=\"in\" style=\"color:#ffe28a; font-weight:bold;\">" + t + "</span>"; }

// The extra keys are written last and win over the defaults. There is no "binded" among the
// defaults, so a piece is unbound unless the case says otherwise.
json petItem(std::int64_t iid, json extra) {
    json e = {{"instanceId", iid}, {"templateType", "18"}, {"kind", 9}, {"name", "Coleira"}, {"iconCode", "4030100000001"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
    return e;
}
json stack(std::int64_t iid, int templ, int count) {
    return {{"instanceId", iid}, {"templateId", templ}, {"itemType", 552}, {"stackNum", count}, {"iconCode", "4030200180046"}};
}

class ForgePetViewTest : public ForgeViewTest {
protected:
    // The inventory is sent before the tab and the operation are opened, so the first page drawn
    // already has the bag and the silver. The check on p.side catches a key that is not an
    // operation.
    Forge& petPage(const std::string& key, const json& bag, double money = 0) {
        Forge& p = loaded();
        inventory({{"items", bag}, {"currencies", {{"money", money}}}});
        act(p, "tab", "5");
        act(p, "side", key);
        EXPECT_EQ(p.side, key);
        return p;
    }
    // The page with the item placed by a double click on its side-list cell.
    const std::string& placed(Forge& p, std::int64_t iid) {
        // A pick toggles, so this works only while the item is not already in the slot; the check
        // on petPickRef fails if the click took it out instead. Tests that loop over cases
        // therefore pick the item again at the end of each round.
        pick(p, "auxpet", std::to_string(iid));
        EXPECT_EQ(p.petPickRef(), iid);
        return markup(p);
    }
};

// The bag holds stacks of materials and a million in silver, so that on the star, upgrade and
// reset pages the lack of an item is what keeps the buttons shut. The star page is the one that
// gives no hint for it.
TEST_F(ForgePetViewTest, WithNothingPlacedEveryPageAsksForAnItemAndNothingCanBePressed) {
    const struct {
        const char* key;
        const char* hint;
        const char* absent;  // a part of the page drawn only for a placed item
    } pages[] = {
        {"pet-star", "(none)", nullptr},
        {"pet-equip", "Selecione um equipamento de mascote (na bolsa à direita).", nullptr},
        {"pet-color", "Selecione um equipamento de mascote (na bolsa à direita).", nullptr},
        {"pet-bind", "Selecione um equipamento de mascote (na bolsa à direita).", nullptr},
        {"pet-reset", "Selecione um equipamento de mascote (na bolsa à direita).", "class=\"synbox\""},
        {"pet-sublime", "Selecione um equipamento de mascote (na bolsa à direita).", "Atual: "},
        {"pet-contain", "Coloque um pet encantado", "class=\"benbox\""},
    };
    Forge& p = petPage("pet-star", json::array({stack(900, 5, 9), stack(901, 2333, 99), stack(902, 3491, 9)}), 1e6);
    for (const auto& c : pages) {
        SCOPED_TRACE(c.key);
        act(p, "side", c.key);
        const std::string& m = markup(p);
        EXPECT_NE(m.find("<img src=\"web/fg-sk-pick-empty.png\""), std::string::npos);
        EXPECT_FALSE(clickable(m, "petclear"));
        EXPECT_EQ(hintOf(m), c.hint);
        EXPECT_FALSE(clickable(m, "petgo"));
        EXPECT_FALSE(clickable(m, "pstarone"));
        EXPECT_FALSE(clickable(m, "pstarall"));
        if (c.absent) EXPECT_EQ(m.find(c.absent), std::string::npos);
        // The operation list: the chosen row lit.
        EXPECT_EQ(hits(m, "border-color:#ffe28a; background-color:#2a2440;"), 1);
    }
}

// The chance shown follows the stepper and not the bag: four stones are held, but the stepper
// stands at 5, so star 3 gives 5 x 16 = 80 %. The two items give their star value under different
// keys, "starLevel" and "star".
TEST_F(ForgePetViewTest, StarPageShowsTheValueTheChanceAndTheSteppersEnds) {
    Forge& p = petPage("pet-star", json::array({petItem(501, {{"starLevel", 3}}), petItem(502, {{"star", 10}}),
                                                 stack(900, 5, 4)}));
    std::string m = placed(p, 501);
    EXPECT_NE(m.find(gold("3/10")), std::string::npos);
    EXPECT_TRUE(shows(m, "Valor de"));
    // Five stones a try at star 3: 80 %.
    EXPECT_NE(m.find("<span class=\"in\" style=\"color:#6df08a; font-weight:bold;\">80%</span>"), std::string::npos);
    EXPECT_TRUE(clickable(m, "pstarone"));
    EXPECT_TRUE(clickable(m, "pstarall"));
    EXPECT_FALSE(clickable(m, "petgo")) << "the star page has no operation button";
    EXPECT_EQ(textAt(m, 369, 256, 32, 10), "4") << "the stones held";
    EXPECT_NE(m.find("web/fg-qty-minus-off.png\" style=\"" + qz::plainBoxStyle(1, 1, 14.9f, 26)), std::string::npos)
        << "the target starts at 1";
    // Three steps down take the stones from 5 to their least, 2, which gives 2 x 16 = 32 %. Twelve
    // steps up push the target from 1 past its end, and it stays at 10.
    for (int i = 0; i < 3; ++i) act(p, "pstarqty", "-1");
    for (int i = 0; i < 12; ++i) act(p, "pstartarget", "1");
    m = markup(p);
    EXPECT_NE(m.find("<span class=\"in\" style=\"color:#6df08a; font-weight:bold;\">32%</span>"), std::string::npos);
    EXPECT_EQ(textAt(m, 206.8f, 328, 19.8f, 14.1f), "2");
    EXPECT_EQ(textAt(m, 379.8f, 328, 19.8f, 14.1f), "10");
    // Now each stepper stands at one end: the stones can go no lower and the target no higher.
    // Exactly one minus and one plus must be dimmed.
    EXPECT_EQ(hits(m, "web/fg-qty-minus-off.png"), 1);
    EXPECT_EQ(hits(m, "web/fg-qty-plus-off.png"), 1);

    // 502 replaces 501 in the slot without clearing it first. At 10 stars the chance is 0 and both
    // star buttons go, but the piece can still be taken out.
    pick(p, "auxpet", "502");
    m = markup(p);
    EXPECT_NE(m.find(gold("10/10")), std::string::npos);
    EXPECT_NE(m.find(gold("0%")), std::string::npos);
    EXPECT_FALSE(clickable(m, "pstarone"));
    EXPECT_FALSE(clickable(m, "pstarall"));
    EXPECT_TRUE(clickable(m, "petclear"));
}

// When several things are wrong the page names one, so the order of its checks matters: an unbound
// piece at the last tier gets the binding hint, not the one about the tier. At level 60 the need
// is 10 items and 36000 silver, so three items leave 7 missing, and 35999 is short by one.
TEST_F(ForgePetViewTest, UpgradePageNamesWhatIsMissing) {
    const struct {
        const char* name;
        json item;
        json bag;  // besides the item
        double money;
        const char* hint;
        bool enabled;
    } cases[] = {
        {"three of ten", {{"binded", 1}, {"reqLevel", 60}}, json::array({stack(900, 2333, 3)}), 1e6,
         "Você precisa de mais Espírito de peças (7 faltando).", false},
        {"at the last tier", {{"binded", 1}, {"nextEquTid", 0}}, json::array({stack(900, 2333, 9)}), 1e6,
         "Este equipamento já está no nível máximo de aprimoramento.", false},
        {"at the last tier, unbound", {{"nextEquTid", 0}}, json::array({stack(900, 2333, 9)}), 1e6,
         "O equipamento precisa estar VINCULADO (binding) para ser aprimorado.", false},
        {"short of silver", {{"binded", 1}, {"reqLevel", 60}}, json::array({stack(900, 2333, 10)}), 35999,
         "Fundos insuficientes!", false},
        {"ready", {{"binded", 1}, {"reqLevel", 60}, {"nextEquTid", 77}, {"nextEquName", "Coleira <II>"}},
         json::array({stack(900, 2333, 10)}), 36000, "(none)", true},
    };
    // The page starts with an empty bag because each case sends its own. The operation stays open
    // meanwhile, so only the pick has to be made again.
    Forge& p = petPage("pet-equip", json::array());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json bag = c.bag;
        bag.push_back(petItem(501, c.item));
        inventory({{"items", bag}, {"currencies", {{"money", c.money}}}});
        const std::string m = placed(p, 501);
        EXPECT_EQ(hintOf(m), c.hint);
        EXPECT_EQ(clickable(m, "petgo"), c.enabled);
        EXPECT_TRUE(shows(m, "Aprimorar"));
        // Takes the piece out again. Left in, it would be removed by the next round's placed call,
        // which expects to put it in.
        pick(p, "auxpet", "501");
    }
    // The first case again, for its cells and the last tier's mark.
    inventory({{"items", json::array({stack(900, 2333, 3), petItem(501, {{"binded", 1}, {"reqLevel", 60}})})},
               {"currencies", {{"money", 1e6}}}});
    const std::string m = placed(p, 501);
    // Both material cells show the same stack of 3 and are dim, since 3 does not reach the 10
    // needed.
    EXPECT_NE(m.find(frameAt("sk-req-base", 277, 252, true)), std::string::npos);
    EXPECT_NE(m.find(frameAt("sk-req-base", 376, 251, true)), std::string::npos);
    EXPECT_EQ(textAt(m, 277, 274, 32, 10), "3");
    EXPECT_EQ(textAt(m, 376, 273, 32, 10), "3");
    EXPECT_TRUE(shows(m, "Item base: 10"));
    EXPECT_NE(m.find(gold("10")), std::string::npos);
    EXPECT_TRUE(shows(m, "você precisa de moedas: 36000")) << "the level cost 60 x 60 x 10";
    EXPECT_NE(m.find(gold("36000")), std::string::npos);
}

// The item carries the name and icon of a next tier although "nextEquTid" is 0. The id alone
// decides, so neither of them may reach the page.
TEST_F(ForgePetViewTest, UpgradeAtTheLastTierShowsTheMarkAndNoPreview) {
    Forge& p = petPage("pet-equip", json::array({petItem(501, {{"binded", 1}, {"nextEquTid", 0}, {"nextEquName", "Outra"},
                                                                {"nextEquIconCode", "4030100000002"}})}));
    const std::string m = placed(p, 501);
    EXPECT_NE(m.find("<span class=\"in\" style=\"color:#ff6a00; font-weight:bold;\">MÁX</span>"), std::string::npos);
    EXPECT_EQ(m.find("4030100000002"), std::string::npos);
    EXPECT_EQ(m.find("Outra"), std::string::npos);
}

// The chance falls as the colour rises: 80 % without a colour, 30 % at 2, 20 % at 3 and 0 % at 4.
// A missing colour is reckoned as 0 but written as "-". An orange piece needs nothing, so the
// count over the first cell is not drawn at all.
TEST_F(ForgePetViewTest, ColourPageShowsNeedChanceAndColour) {
    const struct {
        const char* name;
        json item;
        json bag;
        const char* need;    // the need count shown over the first cell
        const char* chance;  // with its span
        const char* colour;
        const char* hint;
    } cases[] = {
        {"colour 2 at 50", {{"binded", 1}, {"color", 2}, {"position", 50}}, json::array({stack(900, 2334, 1)}), "4",
         "<span class=\"in\" style=\"color:#6df08a; font-weight:bold;\">30%</span>", "2",
         "Você precisa de 4x Lingjia esmagada (você tem 1)."},
        {"no colour key", {{"binded", 1}}, json::array({stack(900, 2334, 1)}), "1",
         "<span class=\"in\" style=\"color:#6df08a; font-weight:bold;\">80%</span>", "-", "(none)"},
        {"orange", {{"binded", 1}, {"color", 4}}, json::array({stack(900, 2334, 1)}), "(none)",
         "<span class=\"in\" style=\"color:#ffe28a; font-weight:bold;\">0%</span>", "4", "A cor já está no máximo (laranja)."},
        {"purple, short of silver", {{"binded", 1}, {"color", 3}, {"reqLevel", 10}}, json::array({stack(900, 2335, 8)}), "8",
         "<span class=\"in\" style=\"color:#6df08a; font-weight:bold;\">20%</span>", "3", "Fundos insuficientes!"},
    };
    Forge& p = petPage("pet-color", json::array());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json bag = c.bag;
        bag.push_back(petItem(501, c.item));
        // 999 silver is chosen for the last case: level 10 costs 10 x 10 x 10 = 1000, one more
        // than is held. The other items have no level, so their cost is 0 and the silver never
        // stops them.
        inventory({{"items", bag}, {"currencies", {{"money", 999}}}});
        const std::string m = placed(p, 501);
        EXPECT_EQ(textAt(m, 281, 265, 32, 10), c.need);
        EXPECT_NE(m.find(c.chance), std::string::npos);
        EXPECT_TRUE(shows(m, std::string("Cor atual: ") + c.colour + "/4"));
        EXPECT_EQ(hintOf(m), c.hint);
        pick(p, "auxpet", "501");
    }
}

// The percentages are rounded, 4.6 to 5, and held at 1000000000, so 1e300 still prints as a plain
// number. If both are missing or 0 the page shows "-"; as soon as one is set both are written, the
// other as +0%.
TEST_F(ForgePetViewTest, BindPageShowsTheBindNumbers) {
    const struct {
        json item;
        const char* bind;
    } cases[] = {{{{"binded", 1}}, "-"},
                 {{{"binded", 1}, {"bindMainPropNum1", 0}, {"bindMainPropNum2", 0}}, "-"},
                 {{{"binded", 1}, {"bindMainPropNum1", 4.6}, {"bindMainPropNum2", 0}}, "+5% / +0%"},
                 {{{"binded", 1}, {"bindMainPropNum2", 1e300}}, "+0% / +1000000000%"}};
    Forge& p = petPage("pet-bind", json::array());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.dump());
        // No silver is sent here and the button must still be live. One item of template 2809 is
        // enough for a piece with no level and no slot.
        inventory({{"items", json::array({petItem(501, c.item), stack(900, 2809, 1)})}});
        const std::string m = placed(p, 501);
        EXPECT_TRUE(shows(m, std::string("Vínculo: ") + c.bind));
        EXPECT_NE(m.find(gold(c.bind)), std::string::npos);
        EXPECT_EQ(hintOf(m), "(none)");
        EXPECT_TRUE(clickable(m, "petgo"));
        pick(p, "auxpet", "501");
    }
}

// An orange piece in an upper slot takes 8 crystals, and its class list doubles that to 16. The
// bag has exactly 16, so the silver, one short of 30000, is the only thing left to name in the
// hint.
TEST_F(ForgePetViewTest, ResetPageShowsTheCrystalsNeededAndBothColumns) {
    const json view = {{"atributosCur", json::array({{{"label", "Ataque <físico>"}, {"value", 12}}})},
                       {"ligacaoCur", json::array({{{"label", "Defesa"}, {"value", 2.5}, {"percent", true}}})},
                       {"atributosMax", "não é lista"}};
    Forge& p = petPage("pet-reset", json::array({petItem(501, {{"binded", 1}, {"color", 4}, {"position", 56},
                                                                {"reqClassId", "|1|2|"}, {"petResetView", view}}),
                                                 stack(900, 3491, 16)}),
                       29999);
    const std::string m = placed(p, 501);
    EXPECT_TRUE(shows(m, "Na bolsa: 16 / 16"));
    EXPECT_EQ(hintOf(m), "Prata insuficiente: o reset custa 30000 de moeda de prata (você tem 29999).");
    EXPECT_NE(m.find("<span class=\"in\" style=\"color:#ff7a7a; font-weight:bold;\">30000</span>"), std::string::npos);
    // The angle brackets of the label arrive as entities, which shows that item text is escaped
    // before it goes into the markup. The percent sign is added only to the entry flagged as a
    // percentage.
    EXPECT_TRUE(shows(m, "AtualAtaque &lt;físico&gt; 12Defesa 2.5%"));
    // "atributosMax" is a text and not a list, yet its column is still drawn, so two boxes are
    // expected and the page does not break.
    EXPECT_EQ(hits(m, "class=\"synbox\""), 2);
    EXPECT_NE(m.find("Máximo"), std::string::npos);
    EXPECT_FALSE(clickable(m, "petgo"));
}

// The two pieces give their level under different keys, "sublimeId" and "sublime". At 50 there is
// no next level, so the next attributes and the chance turn into dashes and the hint names the
// maximum. At 7 the page shows the step to 8 with the rates from "sublimeView".
TEST_F(ForgePetViewTest, SublimePageAtTheTopAndBelowIt) {
    const json attrs = json::array({{{"label", "L1"}, {"value", 5}, {"percent", true}}, {{"label", "L2"}, {"value", 2.5}}});
    Forge& p = petPage("pet-sublime",
                       json::array({petItem(501, {{"binded", 1}, {"color", 3}, {"sublimeId", 50}}),
                                    petItem(502, {{"binded", 1}, {"color", 3}, {"sublime", 7},
                                                  {"sublimeView", {{"rate", 40}, {"baseRate", 30}, {"failStreak", 2},
                                                                   {"curAttrs", attrs}, {"nextAttrs", attrs}, {"dustNeed", 2}}}}),
                                    stack(900, 4841, 1)}));
    std::string m = placed(p, 501);
    EXPECT_TRUE(shows(m, "Encantamento: 50 (máx)"));
    EXPECT_NE(m.find("<span class=\"in\" style=\"color:#8ff0a4; font-weight:bold;\">- (máximo)</span>"), std::string::npos);
    EXPECT_TRUE(shows(m, "Chance: -"));
    EXPECT_NE(m.find("style=\"color:#ffcf5a; font-weight:bold;\">-<"), std::string::npos);
    EXPECT_EQ(hintOf(m), "Encantamento já no máximo (50).");
    pick(p, "auxpet", "502");
    m = markup(p);
    EXPECT_TRUE(shows(m, "Encantamento: 7 &gt; 8"));
    EXPECT_TRUE(shows(m, "Atual: L1 +5% · L2 +2.5"));
    EXPECT_TRUE(shows(m, "Chance: 40% (base 30%)"));
    // The view asks for 2 of the dust and the bag has 1, so this is the only condition still
    // failing: the piece is bound and its colour is 3.
    EXPECT_EQ(hintOf(m), "Você precisa de Poeira infinita (item 4841).");
    EXPECT_FALSE(clickable(m, "petgo"));
}

// The effect's sign depends on the slot: position 53 shows the share as a reduction, 0.125 as
// -12.50%, and position 56 as a gain, 0.3 as +30.00%.
TEST_F(ForgePetViewTest, ContainPageShowsTheElementsAndTheirEffect) {
    Forge& p = petPage("pet-contain",
                       json::array({petItem(501, {{"sublimeId", 2}, {"sublimeElement", 6}, {"position", 53},
                                                  {"sublimeElementNum", 0.125}}),
                                    petItem(502, {{"sublimeId", 2}, {"sublimeElement", 1}, {"position", 56},
                                                  {"sublimeElementNum", 0.3}}),
                                    stack(900, 4842, 1)}),
                       5);
    std::string m = placed(p, 501);
    EXPECT_EQ(textAt(m, 235, 240, 106, 25), "Seleção de Elemento");
    EXPECT_TRUE(shows(m, "Visualização do efeitto: Selecione os elementos "));
    // Choosing the element the piece already has counts as no choice for the button, and the
    // selector keeps its prompt. The effect is still previewed for it, and the selector stays
    // clickable so that another one can be taken.
    act(p, "petelem", "6");  // the element it has
    m = markup(p);
    EXPECT_EQ(textAt(m, 235, 240, 106, 25), "Seleção de Elemento");
    EXPECT_TRUE(shows(m, "Elemento: Fogo")) << "no \" > \" part";
    EXPECT_FALSE(shows(m, "Elemento: Fogo &gt;"));
    EXPECT_EQ(hintOf(m), "Selecione o elemento a ser encantado");
    EXPECT_TRUE(shows(m, "Visualização do EfeitoDano ao elemento Fogo-12.50%"));
    EXPECT_NE(m.find("style=\"color:#33FF66;\">Fogo<"), std::string::npos);
    EXPECT_FALSE(clickable(m, "petgo"));
    EXPECT_TRUE(clickable(m, "petcombo"));
    // Leaves the page and comes back. The chosen element 6 is kept, and no new choice is made
    // before 502 is placed. For a piece with element 1 the same choice is a real change, so the
    // selector now names it and the button works.
    act(p, "side", "pet-star");
    act(p, "side", "pet-contain");
    pick(p, "auxpet", "502");
    m = markup(p);
    EXPECT_EQ(textAt(m, 235, 240, 106, 25), "Fogo");
    EXPECT_TRUE(shows(m, "Elemento: Luz &gt; Fogo"));
    EXPECT_TRUE(shows(m, "Dano ao elemento Fogo+30.00%"));
    EXPECT_EQ(hintOf(m), "(none)");
    EXPECT_TRUE(clickable(m, "petgo"));
}

// Entries are joined by a middle dot, each value with a plus sign, and a missing value is written
// as +0. An empty list and a null both give "-", so the page has no blank after "Atual: ".
TEST(ForgePetMarkup, AttributeSummaryAndGlyph) {
    const json attrs = json::array({{{"label", "L1"}, {"value", 5}, {"percent", true}}, {{"label", "L2"}, {"value", 2.5}}});
    EXPECT_EQ(Forge::petAttrSummary(attrs), "L1 +5% · L2 +2.5");
    EXPECT_EQ(Forge::petAttrSummary(json::array()), "-");
    EXPECT_EQ(Forge::petAttrSummary(json()), "-");
    EXPECT_EQ(Forge::petAttrSummary(json::array({{{"label", "x"}}})), "x +0");
    // The size passed in is the height, and the width follows from the glyph's own proportions:
    // the arrow at 5 high is 7.92 wide, the dot 5.
    EXPECT_EQ(Forge::fgGlyphImg("arrow", 345, 250, 5, "#cfe6ee"),
              "<img src=\"web/fg-g-arrow.png\" style=\"" + qz::plainBoxStyle(345, 250, 7.92f, 5) + " image-color:#cfe6ee;\"/>");
    EXPECT_NE(Forge::fgGlyphImg("dot", 0, 0, 5, "#fff").find(qz::plainBoxStyle(0, 0, 5, 5)), std::string::npos);
}

// Dragging must end in the same state as a double click. The piece is placed by a pick, taken out,
// and then dropped from its bag cell onto the pick cell.
TEST_F(ForgePetViewTest, TheSideListOffersThePagesMaterialAndABagCellDropsOnThePickCell) {
    Forge& p = petPage("pet-color", json::array({petItem(501, {{"color", 3}, {"binded", 1}}), stack(900, 2334, 3),
                                                 stack(901, 2335, 2), stack(902, 2809, 4)}));
    std::string m = placed(p, 501);
    // Colour 3 takes template 2335 only: one material cell.
    EXPECT_EQ(hits(m, "data-act=\"aux\" data-id=\"901\""), 1);
    EXPECT_EQ(hits(m, "data-act=\"aux\" data-id=\"900\""), 0);
    // Drop targets are collected while the page is drawn, so the list is checked for being filled
    // before the pick cell is looked for at 183, 243.
    ASSERT_FALSE(p.dropTargets.empty());
    bool eq = false;
    for (const auto& t : p.dropTargets) eq = eq || (t.act == "eq" && t.x == 183 && t.y == 243);
    EXPECT_TRUE(eq);
    // The slot has to be empty before the drop, or the 501 found afterwards could be left over
    // from the first pick.
    pick(p, "auxpet", "501");
    EXPECT_EQ(p.petPick, 0);
    p.dropItem({"eq", "", 183, 243, 34, 34}, {"auxpet", "501", "", 0, 0, 34, 34});
    view();
    EXPECT_EQ(p.petPick, 501);
}

// Drawn through the real renderer at 1280 x 720 (the boxes, in panel dp, a
// few dp larger than the cell and the button for the centring): the placed
// piece's quality ring in the pick cell, and the operation button lit only
// once the piece is bound.
TEST_F(ForgePetViewTest, ThePlacedPieceAndTheLitButtonShowOnScreen) {
    // Three pictures are compared: nothing placed, an unbound piece and the same piece bound. Each
    // is counted for a colour in a small box, so the test does not depend on the exact edges.
    Forge& p = petPage("pet-bind", json::array());
    // Past the first replies, then the map's loading screen: stepped undrawn,
    // as no check reads those frames; the pictures the map asks for land first.
    for (int i = 0; i < 90; ++i) stepUndrawn(0.25);
    ASSERT_TRUE(passLoadingScreen(0.25));
    inventory({{"items", json::array({petItem(501, {{"color", 3}}), stack(900, 2809, 1)})}});
    int w = 0, h = 0;
    // Lets the page settle before reading, so that the picture shows the latest bag and pick.
    // readPixels also sets w and h, which near needs, so near may only be called after a draw.
    auto draw = [&] {
        settleDrawn(12);
        return renderer.readPixels(w, h);
    };
    // Pixels of the panel box (dp) near the colour.
    // The panel is centred and grown by its scale, so that its smallest text
    // reads, and moved by the offset the view gives it off the HUD's column.
    const float s = p.panelScale();
    // Panel point 375, 205 lies at the middle of the window, so a box is placed by its scaled
    // distance from there, plus the sideways shift. At 1280 wide, x = 181 starts at 640 + shift -
    // 194 x s. The box is not checked against the picture's edges, so it must lie inside the
    // window.
    auto near = [&](const std::vector<std::uint8_t>& px, float bx, float by, float bw, float bh, int r, int g, int b) {
        const int shift = static_cast<int>(windowDragOffset(p.document).x);
        const int x0 = w / 2 + shift + static_cast<int>((bx - 375) * s), y0 = h / 2 + static_cast<int>((by - 205) * s);
        long n = 0;
        for (int y = y0; y < y0 + static_cast<int>(bh * s); ++y)
            for (int x = x0; x < x0 + static_cast<int>(bw * s); ++x) {
                const std::uint8_t* c = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                // A pixel counts when its red, green and blue differ from the wanted colour by
                // less than 60 in total. Each pixel takes four bytes, and the fourth is left out.
                n += std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) < 60;
            }
        return n;
    };
    const std::vector<std::uint8_t> empty = draw();
    // near indexes the buffer by w and h, so a picture of another size has to stop the test here.
    ASSERT_EQ(empty.size(), static_cast<std::size_t>(w) * h * 4);
    pick(p, "auxpet", "501");
    const std::vector<std::uint8_t> unbound = draw();
    // The bag's fingerprint (stacks and instances) must change for the page to be rebuilt.
    inventory({{"items", json::array({petItem(501, {{"color", 3}, {"binded", 1}}), stack(900, 2809, 2)})}});
    const std::vector<std::uint8_t> bound = draw();
    EXPECT_TRUE(clickable(markup(p), "petgo")) << hintOf(markup(p));
    EXPECT_EQ(near(empty, 181, 241, 38, 38, 0xc0, 0x3b, 0xff), 0) << "no ring without a piece";
    EXPECT_GT(near(unbound, 181, 241, 38, 38, 0xc0, 0x3b, 0xff), 60) << "the purple ring of the placed piece";
    // The limits leave a gap, under 20 for a dim button and over 60 for a lit one, so that a few
    // stray pixels of a similar colour do not decide the result.
    EXPECT_LT(near(unbound, 261, 346, 74, 10, 0xe5, 0xbd, 0x5e), 20) << "the button is dim while the piece is unbound";
    EXPECT_GT(near(bound, 261, 346, 74, 10, 0xe5, 0xbd, 0x5e), 60) << "and lit once it is bound";
}

}  // namespace
}  // namespace qz::test::pet_view
