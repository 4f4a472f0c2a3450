// The stone-seal pages of the equipment tab: the button of each operation,
// the stone a hole asks for, the soul stone of an item's level, the grade
// warnings of the material slot, the dusts, the prefix needs and the upgrade
// chances, all read from the page the panel draws.
#include "ForgeFixture.h"

#include <array>
#include <string>
#include <vector>

namespace qz::test::seal_pages {
namespace {

using json = nlohmann::json;

// Recipe 801 leads to 802, which gives the upgrade page a next item to preview. Its five
// requirements are more than the three material slots of the prefix page, so the tests can see
// where the list is cut. Template 104 stands fourth and is therefore not accepted there.
const json& recipesDoc() {
    static const json doc = json::array({
        {{"id", 801}, {"name", "Elmo"}, {"nextEquTid", 802},
         {"requirements", json::array({{{"templateId", 101}, {"num", 1}}, {{"templateId", 102}, {"num", 1}},
                                       {{"templateId", 103}, {"num", 1}}, {{"templateId", 104}, {"num", 1}},
                                       {{"templateId", 105}, {"num", 1}}})}},
        {{"id", 802}, {"name", "Elmo Real"}, {"iconCode", "4030010000101"},
         {"requirements", json::array({{{"templateId", 101}, {"num", 2}}})}},
    });
    return doc;
}

json worn(const json& item) {
    // A null item still makes a worn slot: writing a key into a null json turns it into an object.
    // Slot 3 then holds an item with just a position and an instance id.
    json slot = item;
    slot["position"] = 3;
    slot["instanceId"] = 30;
    return {{"slots", json::array({slot})}};
}

// Opens a chosen page with given data and reads it back, either as raw markup for pictures,
// colours and acts, or as plain words for texts that run across several tags.
class ForgeSealPageTest : public ForgeViewTest {
protected:
    // Tab 1 on `side` with the slot 3 item worn (and picked), the bag and the seal data.
    Forge& page(const std::string& sideKey, const json& item, const json& bag = json::array(),
                const json& seal = json::object()) {
        // All the data goes in before the tab and the side page are opened, and the pick comes
        // last because it needs the worn list to be there. With a null item nothing is picked
        // here, but a pick from an earlier call may still stand.
        Forge& p = loaded();
        result("getForgeData", true, {{"recipes", recipesDoc()}});
        inventory({{"items", bag}});
        game->handleEvent({"qz:equipment", json{{"equipment", worn(item)}}});
        result("stoneSealGetData", true, {{"data", seal}});
        act(p, "tab", "1");
        act(p, "side", sideKey);
        if (!item.is_null()) pick(p, "auxeq", "3");
        return p;
    }
    // The texts of the view, in order, one space between runs.
    std::string words(Forge& p) {
        std::string out;
        bool inTag = false;
        for (char c : markup(p)) {
            if (c == '<') {
                inTag = true;
                // Tags become a single space, so a text split over several elements can be
                // searched as one: "<b>A</b><i>B</i>" reads "A B ". Entities stay as written,
                // which is why the grade warning is searched in the raw markup instead.
                if (!out.empty() && out.back() != ' ') out += ' ';
            } else if (c == '>') {
                inTag = false;
            } else if (!inTag) {
                out += c;
            }
        }
        return out;
    }
    // Looks for a part of the text, so a missing caption and one worded differently both give
    // false. The checks print words(p) to tell them apart.
    bool has(Forge& p, const std::string& text) { return words(p).find(text) != std::string::npos; }
};

// The picture and the act are checked apart because they do not always agree: the upgrade button
// without a pick is drawn "off" but still has its act, while "signature" without a pick and
// "remove" with a worn item have none.
TEST_F(ForgeSealPageTest, TheButtonFollowsTheOperationAndThePick) {
    const json item = {{"templateId", 801}, {"color", 3}};
    // The unpicked cases first: the panel keeps its pick between openings.
    const struct {
        const char* side;
        bool picked;
        const char* graphic;
        const char* left;
        int goActs;
    } cases[] = {
        {"open", false, "fg-btn-abrir-on.png", "273.55dp", 1},
        {"upgrade", false, "fg-btn-aprimorar-off.png", "271.20dp", 1},
        {"signature", false, "fg-btn-modif-off.png", "273.55dp", 0},
        {"enchant", true, "fg-btn-encantar-on.png", "273.25dp", 1},
        {"enchantColor", true, "fg-btn-modif-on.png", "273.55dp", 1},
        {"remove", true, "fg-btn-desmontar-off.png", "269.75dp", 0},
    };
    for (const auto& c : cases) {
        Forge& p = page(c.side, c.picked ? item : json());
        const std::string& m = markup(p);
        const std::size_t at = m.find(c.graphic);
        ASSERT_NE(at, std::string::npos) << c.side;
        // Reads the first "left:" after the button's picture, skips its five characters and takes
        // as many as the expected value has. The ASSERT above matters, as find must not start from
        // npos.
        EXPECT_EQ(m.substr(m.find("left:", at) + 5, std::string(c.left).size()), c.left) << c.side;
        EXPECT_EQ(hits(m, "data-act=\"sockgo\""), c.goActs) << c.side;
        EXPECT_EQ(hits(m, "data-act=\"upgpreview\""), std::string(c.side) == "upgrade" ? 1 : 0) << c.side;
        // Closed so that the next row opens the panel afresh. The pick outlives this.
        act(p, "close");
    }
}

TEST_F(ForgeSealPageTest, AHoleAsksForTheStoneOfItsGradeUpToTen) {
    // For a worn item the holes come from the seal data of its slot, not from the item. The last
    // row shows it: the item says 9 holes, but seal data without "equip" asks for Branco, not the
    // Laranja that 9 holes in the seal data give. At 10 there is no stone to ask for and no red.
    const struct {
        json seal;  // of slot 3
        const char* text;
        bool lacking;
    } cases[] = {
        {{{"equip", {{"holeNum", 3}}}}, "Diamante Verde x1 (tem 0)", true},
        {{{"equip", {{"holeNum", 4}}}}, "Diamante Azul x1 (tem 2)", false},
        {{{"equip", {{"holeNum", 9}}}}, "Diamante Laranja x1 (tem 0)", true},
        {{{"equip", {{"holeNum", 10}}}}, "Furos no maximo", false},
        {{{"lvl", 2}}, "Diamante Branco x1 (tem 0)", true},
    };
    // Two stones of the kind the 4-hole row asks for, hence "tem 2" there and "tem 0" in the
    // others.
    const json stones = json::array({{{"instanceId", 160}, {"templateId", 16}, {"color", 2}, {"stackNum", 2}}});
    for (const auto& c : cases) {
        Forge& p = page("open", {{"templateId", 801}, {"holeNum", 9}}, stones, {{"3", c.seal}});
        EXPECT_TRUE(has(p, c.text)) << c.seal.dump() << "\n" << words(p);
        // Red is the sign of a missing stone, so the colour must be in the markup exactly when the
        // row lacks one.
        EXPECT_EQ(markup(p).find("color:#ff2020") != std::string::npos, c.lacking) << c.seal.dump();
        act(p, "close");
    }
    // A bag item counts its own holes, whatever the worn slot's seal data says.
    Forge& p = page("open", json(), json::array({{{"instanceId", 41}, {"templateType", "18"}, {"kind", 1}, {"binded", 1}, {"holeNum", 9}}}),
                    {{"3", {{"equip", {{"holeNum", 1}}}}}});
    // The bag item has 9 holes and the seal data of slot 3 has 1. The answer for 9 shows that the
    // worn slot's data is not used for it.
    pick(p, "auxbag", "41");
    EXPECT_TRUE(has(p, "Diamante Laranja x1 (tem 0)")) << words(p);
}

TEST_F(ForgeSealPageTest, TheSoulStoneFollowsTheLevelElseTheColour) {
    // The levels 80 and 81 sit on the two sides of a step, Intermediaria and Avancada, and 81
    // comes under "needLevel", the other accepted key. A level of 0 counts as no level, so the
    // colour decides: 5 gives Avancada, 2 gives Intermediaria.
    const struct {
        json item;
        const char* text;
    } cases[] = {
        {json(), "Escolha o equip."},  // first: the panel keeps its pick between openings
        {{{"reqLevel", 60}}, "Pedra Espiritual Basica x1 (tem 0)"},
        {{{"reqLevel", 80}}, "Pedra Espiritual Intermediaria x1 (tem 1)"},
        {{{"needLevel", 81}}, "Pedra Espiritual Avancada x1 (tem 0)"},
        {{{"reqLevel", 101}}, "Pedra Espiritual Especial x1 (tem 0)"},
        {{{"reqLevel", 0}, {"color", 5}}, "Pedra Espiritual Avancada x1 (tem 0)"},
        {{{"color", 2}}, "Pedra Espiritual Intermediaria x1 (tem 1)"},
    };
    const json stones = json::array({{{"instanceId", 660}, {"templateId", 1660}, {"stackNum", 1}}});
    for (const auto& c : cases) {
        Forge& p = page("soul", c.item, stones);
        EXPECT_TRUE(has(p, c.text)) << c.item.dump() << "\n" << words(p);
        act(p, "close");
    }
    // The second soul mode doubles the price. The same single stone that was enough for x1 now
    // falls short of x2 and turns the text red.
    Forge& p = page("soul", {{"reqLevel", 80}}, stones);
    act(p, "soulmode", "2");
    EXPECT_TRUE(has(p, "Pedra Espiritual Intermediaria x2 (tem 1)")) << words(p);
    EXPECT_NE(markup(p).find("color:#ff2020"), std::string::npos) << "one stone is not enough for two";
}

TEST_F(ForgeSealPageTest, TheMaterialSlotWarnsOfALowGradeByOperation) {
    // The limit depends on the page: colour 3 warns for "element" but not for "signature", where 2
    // does. The soul page shows no such warning even at colour 0.
    const struct {
        const char* side;
        int colour;
        bool warns;
    } cases[] = {{"element", 3, true}, {"element", 4, false}, {"signature", 3, false},
                 {"signature", 2, true}, {"bind", 2, true}, {"soul", 0, false}};
    for (const auto& c : cases) {
        // Both items take the row's colour, so whichever one the page accepts carries the grade
        // under test.
        const json bag = json::array({{{"instanceId", 610}, {"templateId", 101}, {"itemType", 601}, {"color", c.colour}},
                                      {{"instanceId", 660}, {"templateId", 1659}, {"color", c.colour}}});
        Forge& p = page(c.side, {{"templateId", 801}}, bag);
        act(p, "mat", std::string(c.side) == "soul" ? "660" : "610");
        EXPECT_EQ(hits(markup(p), "&lt; Classe 4"), c.warns ? 1 : 0) << c.side << " " << c.colour;
        act(p, "close");
    }
}

TEST_F(ForgeSealPageTest, DustsPrefixNeedsAndUpgradeChances) {
    {
        Forge& p = page("enchant", {{"templateId", 801}});
        EXPECT_TRUE(has(p, "Poeira infinita (tem 0)")) << words(p);
        act(p, "side", "enchantColor");
        EXPECT_TRUE(has(p, "Pó mágico (tem 0)")) << words(p);
        EXPECT_TRUE(has(p, "Poeira mágica")) << "the page's own caption";
        act(p, "close");
    }
    {
        Forge& p = page("prefix", {{"templateId", 801}, {"color", 3}});
        // An item of colour 3 asks for materials of colour 4, and one of colour 5 gives -1 below.
        // The needs belong to the prefix page alone and go when another page opens.
        EXPECT_EQ(p.prefixNeeds.size(), 3u) << "the first three of five requirements";
        EXPECT_EQ(p.prefixMinColor, 4);
        EXPECT_EQ(hits(markup(p), "data-act=\"prefslot\""), 3);
        act(p, "close");
        Forge& q = page("prefix", {{"templateId", 801}, {"color", 5}});
        EXPECT_EQ(q.prefixMinColor, -1);
        act(q, "side", "open");
        EXPECT_TRUE(q.prefixNeeds.empty()) << "another page empties the needs";
        act(q, "close");
    }
    Forge& p = page("upgrade", {{"templateId", 801}});
    EXPECT_TRUE(has(p, "Elmo Real")) << "the next recipe is previewed";
    // The chances arrive in their own reply after the page is drawn. 0.1 is shown and 0.09 is not,
    // so the smallest chance listed lies between them. Two pills in total mean that makePer4 and
    // legendaryChance, both 12.5, do not each get one.
    result("getEnhancePreview", true,
           {{"colorPerList", {{"makePer1", 0.1}, {"makePer2", 0.09}, {"makePer4", 12.5}}}, {"legendaryChance", 12.5}});
    EXPECT_TRUE(has(p, "Verde: 0.1%")) << words(p);
    EXPECT_FALSE(has(p, "Azul:"));
    EXPECT_TRUE(has(p, "Laranja Lendario: 12.5%"));
    EXPECT_EQ(hits(markup(p), "class=\"pill\""), 2);
}

TEST_F(ForgeSealPageTest, ThePrefixTakesOneColourOfTheRecipesMaterialsAndSendsThemInSlotOrder) {
    auto mat = [](int iid, int templ, int type, int colour) {
        return json{{"instanceId", iid}, {"templateId", templ}, {"itemType", type}, {"color", colour}, {"stackNum", 1}};
    };
    // 610, 611 and 612 are the right set. The others each fail for one reason: 613 has a fitting
    // template but another colour than the first pick, 614 is below the colour 4 the item asks
    // for, and 615 is of the fourth requirement, beyond the three slots.
    const json bag = json::array({mat(610, 101, 601, 4), mat(611, 102, 602, 4), mat(612, 103, 603, 4),
                                  mat(613, 102, 602, 5), mat(614, 101, 601, 3), mat(615, 104, 604, 4)});
    Forge& p = page("prefix", {{"templateId", 801}, {"color", 3}}, bag);
    // The order carries the test: 610 goes in first and fixes the colour that 613 is then compared
    // with, and its slot being taken makes the second 610 a repeat. The second "sockgo" meets one
    // filled slot of three.
    const struct {
        const char* act;
        const char* id;
        const char* said;  // "": nothing said
    } steps[] = {
        {"sockgo", "", "Coloque todos os materiais da receita nos slots."},
        {"aux", "614", "Este prefixo pede materiais da cor do equipamento (ou acima)."},
        {"aux", "610", ""},
        {"aux", "613", "Nao misture cores: os materiais precisam ser da mesma cor."},
        {"aux", "615", "Esse material nao esta na receita deste equipamento (ou o slot ja esta cheio)."},
        {"aux", "610", "Esse material ja esta em outro slot."},
        {"sockgo", "", "Coloque todos os materiais da receita nos slots."},
        {"aux", "612", ""},
        {"aux", "611", ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.act) + " " + s.id);
        // The toast is not cleared between steps, so a step that should say nothing must leave the
        // earlier text unchanged.
        const std::string before = toast();
        if (std::string(s.act) == "aux")
            pick(p, s.act, s.id);
        else
            act(p, s.act, s.id);
        EXPECT_EQ(toast(), *s.said ? std::string(s.said) : before);
    }
    // The two early presses were stopped at the missing materials, so the call checked below is
    // the first one sent.
    EXPECT_EQ(calls("stoneSealModifyPrefix").size(), 0u);
    // Set before the press and left on, so it also answers the question about the rolled prefix
    // when the reply comes in. The commit below then follows without another click.
    setEnv("QZ_MODAL_AUTO", "1");
    act(p, "sockgo");
    // The picks came as 610, 612, 611, but the list goes out in the order of the recipe's
    // requirements: templates 101, 102, 103.
    EXPECT_EQ(calls("stoneSealModifyPrefix"), (std::vector<json>{{nullptr, 3, {610, 611, 612}, 0}}))
        << "each material in the slot of its own template, whatever the order of the picks";
    result("stoneSealModifyPrefix", true, {{"flag", true}, {"newPrefix", 12}});
    EXPECT_EQ(calls("stoneSealCommitPrefix"), (std::vector<json>{{nullptr, 3, 0}})) << "the rolled prefix kept";
    EXPECT_EQ(p.prefixMats, (std::array<std::int64_t, 3>{0, 0, 0})) << "the spent materials leave the slots";
}

}  // namespace
}  // namespace qz::test::seal_pages
