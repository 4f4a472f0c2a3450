// The item tooltip's markup: header, general lines, closing lines and the
// equipment sections, read from item documents as the service sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/ItemTooltip.h"
#include "inventory/Items.h"
#include "tests/game/GameFixture.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Counts the places where piece begins. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The tests hand item documents to the game's itemTooltipRml and look for pieces of the returned
// markup. Most go through tip and the case tables of checkCases; where a count, a changing value
// or an item that is no object matters, the test builds the markup itself. Only the required level
// test has to push player state first.
class ItemTooltipTest : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // The text must be valid JSON, as json::parse throws on anything else and the test then fails
    // before a tooltip is built.
    std::string tip(const char* itemJson) { return game->itemTooltipRml(json::parse(itemJson)); }
};

// One row of a table: an item and the pieces its tooltip must and must not hold. The pieces are
// looked for separately, so their order in the markup is not checked; where order matters, one
// longer piece spans the neighbours.
struct TipCase {
    const char* name;
    const char* item;
    // Each piece must occur at least once; an empty list checks nothing.
    std::vector<std::string> present;
    // None of these may occur anywhere in the tooltip, not even inside a longer word.
    std::vector<std::string> absent;
};

// A free function cannot reach the fixture's protected tip, so each test passes it in as a lambda.
// The checks do not stop the test, so one run reports all failing rows, with the case name, the
// piece and the whole markup.
void checkCases(const std::vector<TipCase>& cases, const std::function<std::string(const char*)>& build) {
    for (const TipCase& c : cases) {
        const std::string rml = build(c.item);
        for (const std::string& p : c.present) EXPECT_NE(rml.find(p), std::string::npos) << c.name << ": " << p << "\n" << rml;
        for (const std::string& a : c.absent) EXPECT_EQ(rml.find(a), std::string::npos) << c.name << ": " << a << "\n" << rml;
    }
}

// The prefix depends on several fields together: q 7 gives "Forte" at quality 2 but nothing at
// quality 3, and preNameType 6 removes the prefix that q 2 would otherwise be read for. An item
// that is not equipment gets no prefix from q.
TEST_F(ItemTooltipTest, HeaderNamePrefixAndBinding) {
    // The type 18 marks equipment whether it comes as a string or as a number. Searches are case
    // sensitive, so the absent "Fixado<" does not match inside "Desfixado". In the last row the
    // element, quality and set size are all given, yet position 22 keeps them out of the tooltip.
    checkCases(
        {
            {"no name: template id", R"({"templateId": 1234})", {"</div>Item 1234</div>", "Desfixado"}, {"Fixado<"}},
            {"fractional template id", R"({"templateId": 12.5})", {"Item 12.5"}, {}},
            {"equipment q 7 quality 2", R"({"templateType": "18", "name": "Espada", "q": 7, "quality": 2})",
             {"Forte Espada", "color: #1f6bff;"}, {}},
            {"equipment q 7 quality 3", R"({"templateType": 18, "name": "Espada", "q": 7, "quality": 3})",
             {"</div>Espada</div>"}, {"Forte", "Avançado"}},
            {"preNameType 6 wins over q", R"({"templateType": "18", "name": "Espada", "q": 2, "preNameType": 6})",
             {"</div>Espada</div>"}, {"Forte", "Normal"}},
            {"prefix only for equipment", R"({"name": "Poção", "q": 2})", {"</div>Poção</div>"}, {"Forte"}},
            {"binded as a string", R"({"name": "A", "binded": "1"})", {"<div class=\"bind fx\">Fixado</div>"},
             {"Desfixado"}},
            {"escaped name and icon hue", R"({"name": "<A&B>", "iconPath": "/i/x.png", "iconHue": 2})",
             {"&lt;A&amp;B&gt;", "<img src=\"/i/x.png#cf=h2000\"/>"}, {}},
            {"sublime, aura and element", R"({"templateType": "18", "name": "E", "sublimeId": 3, "auraGrade": 9,
              "elementName": "Fogo"})",
             {"<span style=\"color: #ffcf5a;\"> +3</span>", "<span style=\"color: #ffcf4a;\"> Aura IX</span>",
              "<span style=\"color: #8d62ff;\">[Fogo]</span>"}, {}},
            {"a plain item has no element tag", R"({"templateType": "18", "name": "E", "position": 22, "elementName": "Fogo",
              "quality": 3, "suitSize": 4})",
             {}, {"[Fogo]", "Raridade", "Conjunto"}},
        },
        [this](const char* item) { return tip(item); });
}

// The element tag takes the service's colour only when it is one; anything
// else (a quote that would end the style, a second property, a word) shows
// the default colour and leaves the markup whole.
TEST_F(ItemTooltipTest, TheElementColourIsOnlyEverAColour) {
    const struct {
        // The text of elementColor as the service would send it, including text that is no colour.
        const char* given;
        // The colour the style must end up with; #8d62ff is the default for refused text.
        const char* shown;
    } cases[] = {
        {"#f00", "#f00"},
        {"#00ff00", "#00ff00"},
        {"#00ff0080", "#00ff0080"},
        {"rgb(10, 20, 30)", "rgb(10, 20, 30)"},
        {"rgba(10,20,30,0.5)", "rgba(10,20,30,0.5)"},
        {"red;\"><b>x</b><span style=\"", "#8d62ff"},
        {"#fff; display: none", "#8d62ff"},
        {"#ggg", "#8d62ff"},
        {"#12345", "#8d62ff"},
        {"rgb(1,2,x)", "#8d62ff"},
        {"url(a.png)", "#8d62ff"},
        {"vermelho", "#8d62ff"},
    };
    for (const auto& c : cases) {
        // Built as an object instead of parsed from text, so the quotes in c.given need no
        // escaping and reach the tooltip as they stand.
        const json item = {{"templateType", "18"}, {"name", "E"}, {"elementName", "Fogo"}, {"elementColor", c.given}};
        const std::string rml = game->itemTooltipRml(item);
        // The piece runs from the opening span to its end, so anything added after the colour
        // breaks the match. "#fff; display: none" begins with a good colour and is still refused
        // as a whole, and "#12345" is refused where three, six and eight digits pass.
        EXPECT_NE(rml.find(std::string("<span style=\"color: ") + c.shown + ";\">[Fogo]</span>"), std::string::npos)
            << c.given << "\n" << rml;
        EXPECT_EQ(rml.find("<b>x</b>"), std::string::npos) << c.given;
        EXPECT_EQ(rml.find("display: none"), std::string::npos) << c.given;
    }
}

// Filled stars carry the class f, while the picture name alone counts filled and empty ones
// together; the two counts give both the level and the length of the row.
TEST_F(ItemTooltipTest, StarsAndCelestialGrowth) {
    const std::string twenty = tip(R"({"templateType": "18", "starLevel": 20, "starMax": 10})");
    // Level 20 is capped at 15, and the row grows past its starMax of 10 to hold them. Both counts
    // being 15 means that no empty star is left.
    EXPECT_EQ(countOf(twenty, "<img class=\"f\" src=\"img/star.png\"/>"), 15u);
    EXPECT_EQ(countOf(twenty, "img/star.png"), 15u);
    // Here upgradeNum gives the level in place of starLevel, and without starMax the row has ten
    // stars: three filled and seven empty.
    const std::string three = tip(R"({"templateType": "18", "upgradeNum": 3})");
    EXPECT_EQ(countOf(three, "<img class=\"f\""), 3u);
    EXPECT_EQ(countOf(three, "img/star.png"), 10u);
    // At position 15 the level is written as growth, 4 of 20, in place of stars, followed by stage
    // and order.
    const std::string celestial =
        tip(R"({"templateType": "18", "position": 15, "starLevel": 4, "mwStage": 2, "mwStageMax": 5, "mwOrder": 3})");
    EXPECT_EQ(countOf(celestial, "img/star.png"), 0u);
    EXPECT_NE(celestial.find("Crescimento 4/20  ·  Estágio 2/5  ·  Ordem 3</div>"), std::string::npos) << celestial;
    // The celestialWeapon flag, here the string "1", removes the stars at another position too,
    // but it does not bring the growth line with it.
    const std::string flagged = tip(R"({"templateType": "18", "position": 3, "starLevel": 4, "celestialWeapon": "1"})");
    EXPECT_EQ(countOf(flagged, "img/star.png"), 0u);
    EXPECT_EQ(flagged.find("Crescimento"), std::string::npos);
}

TEST_F(ItemTooltipTest, DescriptionFilters) {
    // The \n in the raw string is a JSON escape that becomes a line break when parsed, so the
    // description arrives as nine lines. Those that repeat the name, are blank, or repeat what the
    // tooltip shows elsewhere are dropped. "Ataque: +15%" goes because a number follows a short
    // label; "Ataque: forte" stays for its word, and the last label stays for its length although
    // 15 follows.
    const std::string rml = tip(R"({"templateType": "18", "name": "Elmo", "effectLines": ["Cura 10"],
        "description": "Elmo\nRaridade: azul\nAtaque: +15%\nAtaque: forte\nUm rotulo bem comprido demais: 15\nNivel Exigido: 3\n\nConsumivel x\nBoa peça"})");
    for (const char* kept : {"<p>Ataque: forte</p>", "<p>Um rotulo bem comprido demais: 15</p>", "<p>Boa peça</p>"})
        EXPECT_NE(rml.find(kept), std::string::npos) << kept;
    // Most of these are searched without their paragraph tags, so the text must not turn up in
    // another part of the tooltip either.
    for (const char* dropped : {"<p>Elmo</p>", "Raridade: azul", "Ataque: +15%", "Nivel Exigido: 3<", "<p></p>",
                                "Consumivel x"})
        EXPECT_EQ(rml.find(dropped), std::string::npos) << dropped;
    // The same lines on an item that is not equipment stay.
    const std::string potion = tip(R"({"name": "P", "desc": "Ataque: +15%\nConsumivel x"})");
    EXPECT_NE(potion.find("<p>Ataque: +15%</p>"), std::string::npos);
    EXPECT_NE(potion.find("<p>Consumivel x</p>"), std::string::npos);
}

// Absent and zero differ for some fields: tradable 0 writes the line and a missing tradable writes
// none, while a missing endureLeft counts as full, 100/100, and an endureLeft of 0 gives 0/100 in
// the danger class.
TEST_F(ItemTooltipTest, GeneralAndClosingLines) {
    // The class of a plain item is taken from its name, as "Pacote de ouro" gives "Pacote", unless
    // typeLabel is set. Equipment shows no quantity even with stackNum 3. A stat of 12 with
    // percent 1 reads +12%, and an empty effect line leaves no empty row. Lines without a class
    // keep the space after ln, which the pieces match exactly.
    checkCases(
        {
            {"stack of five with a price", R"({"name": "Erva", "stackNum": 5, "sellPrice": 10, "quality": 1})",
             {"<div class=\"ln stat\">Quantidade:5</div>", "<div class=\"ln \">Na mochila: 5</div>",
              "Preco de venda: 10 Prata cada", "Raridade: verde.", "Classe do item: Item de mochila"}, {}},
            {"class lines", R"({"name": "Pacote de ouro", "useTargetLabel": "voce", "reqLevel": 9, "reqClassText": "Mago"})",
             {"Classe do item: Pacote", "usar em: voce", "nível exigido: 9", "profissão exigida: Mago"}, {}},
            {"type label wins", R"({"name": "Pacote", "typeLabel": "Especial"})", {"Classe do item: Especial"}, {}},
            {"tradable", R"({"name": "A", "tradable": 0, "effectDurationText": "1h", "endureMax": 40})",
             {"Nao comercializavel", "Duracao do efeito: 1h", "Resistencia Maxima: 40"}, {}},
            {"tradable absent", R"({"name": "A"})", {}, {"Nao comercializavel", "Preco", "Quantidade", "Raridade"}},
            {"effect lines", R"({"name": "A", "effectLines": ["Cura 50", "", 3]})",
             {"<div class=\"ln good\">Cura 50</div>"}, {"ln good\"></div>"}},
            {"equipment stat lines", R"({"templateType": "18", "stackNum": 3, "statLines": [{"label": "Ataque", "value": 12,
              "percent": 1}, "Defesa +4", {"label": ""}, 7]})",
             {"<div class=\"ln stat\">Ataque: +12%</div>", "<div class=\"ln stat\">Defesa +4</div>", "Equipamento"},
             {"Quantidade", "Na mochila", "Classe do item"}},
            {"durability", R"({"templateType": "18", "endureMax": 100})",
             {"<div class=\"ln \">Resistência do Equipamento: 100/100</div>"}, {"Resistencia Maxima"}},
            {"durability worn out", R"({"templateType": "18", "endureMax": 100, "endureLeft": 0})",
             {"<div class=\"ln danger\">Resistência do Equipamento: 0/100</div>"}, {}},
            {"no durability for kind 11", R"({"templateType": "18", "endureMax": 100, "kind": 11})", {},
             {"Resistência do Equipamento"}},
            {"status line", R"({"templateType": "18", "positionName": "Arma", "reqClassLabel": "Guerreiro"})",
             {"<div class=\"status\">Posição do Equip.: Arma</div>", "Usar em: Guerreiro"}, {}},
        },
        [this](const char* item) { return tip(item); });
}

TEST_F(ItemTooltipTest, RequiredLevelAgainstThePlayersLevel) {
    // The level has to be known before the tooltips are built, so a refused push ends the test
    // here. Against level 25, a requirement of 30 is marked as danger and one of 20 is a plain
    // line.
    ASSERT_TRUE(game->handlePlayerPush("onInitViewProp", json::array({{{"level", 25}}})));
    EXPECT_NE(tip(R"({"templateType": "18", "reqLevel": 30})").find("<div class=\"ln danger\">Nivel Exigido: 30</div>"),
              std::string::npos);
    EXPECT_NE(tip(R"({"templateType": "18", "reqLevel": 20})").find("<div class=\"ln \">Nivel Exigido: 20</div>"),
              std::string::npos);
}

// A null, an array, a string and a number all give the tooltip of an item without fields: template
// id 0 and not bound. None of them may throw.
TEST_F(ItemTooltipTest, NonObjectItemsGiveADefaultTooltip) {
    for (const json& item : {json(nullptr), json::array({1, 2}), json("x"), json(3)}) {
        const std::string rml = game->itemTooltipRml(item);
        EXPECT_NE(rml.find("Item 0"), std::string::npos) << item.dump();
        EXPECT_NE(rml.find("Desfixado"), std::string::npos);
    }
}

// Some sections depend on others: an artifact skill shows only when the celestial skill has no
// name, the forge bonus needs an upgrade level besides its percentage, and no section appears for
// an item that is not equipment.
TEST_F(ItemTooltipTest, EquipmentSections) {
    // Socket values are cut to whole numbers and held within 0 to 14: 20 becomes 14, -3 becomes 0,
    // 4.7 becomes 4, and "x" is skipped, so four entries give three pictures. An empty line keeps
    // its row while the number 5 is dropped. At skill level 0 the effect text is hidden. In the
    // attached properties, complete must be the boolean true, as the 1 on "Agi" adds no mark.
    checkCases(
        {
            {"section without lines is nothing", R"({"templateType": "18", "extraSections": [{"title": "T", "slots": [1]}]})",
             {}, {"class=\"sec\"", "jewel"}},
            {"empty lines keep title and sockets",
             R"({"templateType": "18", "extraSections": [{"title": "Gemas", "color": "#abc", "lines": ["", "L1", 5],
                "slots": [20, -3, "x", 4.7], "wingSlots": [1, 0]}, 3]})",
             {"<div class=\"sec\"><div class=\"stl\" style=\"color: #abc;\">Gemas</div><div class=\"ln \"></div>"
              "<div class=\"ln \">L1</div><div class=\"jw\"><img src=\"img/jewel_14.png\"/><img src=\"img/jewel_0.png\"/>"
              "<img src=\"img/jewel_4.png\"/></div><div class=\"jw wf\"><img src=\"img/wing_feather.png\"/>"
              "<img src=\"img/wing_hole.png\"/></div></div>"},
             {}},
            {"celestial skill locked", R"({"templateType": "18", "celestialSkill": {"main": {"name": "Raio", "level": 0,
              "effect": "dano"}, "growth": 12}, "artifactSkillName": "Art"})",
             {"Habilidade Celestial", "<span style=\"font-weight: bold;\">Magia: </span>",
              "<span style=\"font-weight: bold; color: #c9c9c9;\">Raio</span><span style=\"color: #ff6b6b;\"> (bloqueada)</span>",
              "Crescimento atual da arma: 12"},
             {"dano", "Magia do Artefato"}},
            {"celestial skill without a name lets the artifact show",
             R"({"templateType": "18", "celestialSkill": {"main": {"name": ""}}, "artifactSkillName": "Art",
                "artifactSkillEffect": "brilha"})",
             {"<div class=\"sec\"><div class=\"stl\">Magia do Artefato</div><div class=\"ln \">Art</div>"
              "<div class=\"ln good\">brilha</div></div>"},
             {"Habilidade Celestial"}},
            {"unlock lines and growing skills",
             R"({"templateType": "18", "celestialSkill": {"main": {"name": "Raio", "level": 2, "maxLevel": 5, "effect": "fere",
                 "reqGrowth": 300, "reqLevel": 60, "nextLevel": 3},
                 "growing": [{"name": "Eco", "level": 0, "reqGrowth": 0, "reqLevel": 1}, {"name": "Vento", "level": 1,
                 "maxLevel": 3, "effect": "sopra"}, 4]}})",
             {"<span style=\"font-weight: bold; color: #8ff0a4;\">Raio II</span><span style=\"opacity: 0.5;\"> / máx IIIII</span>",
              "fere</div>", "Nv III libera com crescimento da arma 300 + nível do personagem 60.",
              "Habilidade crescente:", "· <span style=\"font-weight: bold;\">Eco</span> <span style=\"color: #ff6b6b;\">(bloqueada)</span>",
              "<span style=\"color: #ffe66d;\">I</span><span style=\"opacity: 0.5;\"> / máx III</span>", "sopra</div>",
              "Crescimento atual da arma: 0"},
             {"Libera com"}},
            {"attached properties", R"({"templateType": "18", "blessing": [{"label": "For", "color": "#f00", "value": "+3",
              "complete": true}, {"label": "Agi", "value": "1", "complete": 1}]})",
             {"Propriedade Anexada:", "<div class=\"ln\">For: <span style=\"color: #f00;\">+3</span>"
              "<span style=\"color: #fa5b05;\">(Completo)</span></div>", "<div class=\"ln\">Agi: <span style=\"color: ;\">1</span></div>"},
             {}},
            {"set size line", R"({"templateType": "18", "suitSize": 4})",
             {"<div class=\"sec\"><div class=\"stl\">Conjunto / Rede</div><div class=\"ln\"><span class=\"bdg\">[Inativo] </span>"
              "Conjunto completo: equipe as 4 pecas para ativar</div></div>"},
             {}},
            {"set active", R"({"templateType": "18", "suitSize": 4, "suitActive": 1})", {"bdg on\">[Ativo] </span>Conjunto"}, {}},
            {"set view without active falls back", R"({"templateType": "18", "suitView": 0, "suitLabel": "Dragao", "suitSize": 3})",
             {"equipe as 3 pecas"}, {"Dragao"}},
            {"set view with label and active", R"({"templateType": "18", "suitView": null, "suitLabel": "Dragao", "suitActive": 0,
              "suitSize": 3})",
             {"[Inativo] </span>Dragao"}, {"equipe as"}},
            {"network and resonance", R"({"templateType": "18", "elementCriticalPct": 2.5, "elementSpeedPct": 3,
              "suitBonusLines": [{"label": "HP", "value": 5, "percent": 1}, {"label": "MP", "value": 7}],
              "activeEquipName": "Anel", "netLabel": "Rede X", "netActive": 1})",
             {"Ressonancia Elemental: Critico +2.5%", "Ressonancia Elemental: Velocidade +3%", "HP: +5%</div>", "MP: +7</div>",
              "[Ativo] </span>Ativa com: Anel", "[Ativo] </span>Rede X"},
             {}},
            {"forge bonus and maker", R"({"templateType": "18", "upgradeNum": 2, "starBonusPct": 6, "maker": "Ana"})",
             {"<div class=\"sec\"><div class=\"ln \">+6% bonus de forja</div></div>",
              "<div class=\"sec\"><div class=\"ln maker\">Forjado por: Ana</div></div>"},
             {}},
            {"no forge bonus without stars", R"({"templateType": "18", "starBonusPct": 6})", {}, {"bonus de forja"}},
            {"sections only for equipment", R"({"name": "P", "maker": "Ana", "suitSize": 4})", {}, {"Forjado", "Conjunto"}},
        },
        [this](const char* item) { return tip(item); });
}

// These are free functions, so the test needs neither the fixture nor a game.
TEST(ItemTooltipHelpers, QualityLookupsAndLowerCase) {
    EXPECT_STREQ(qualityTextColor(1), "#1aff1a");
    EXPECT_STREQ(qualityTextColor(6), "#f4f7ff");
    // Qualities 1 to 6 have a colour of their own; 0 and 7 lie just outside and fall back to
    // white.
    EXPECT_STREQ(qualityTextColor(0), "#ffffff");
    EXPECT_STREQ(qualityTextColor(7), "#ffffff");
    EXPECT_STREQ(qualityBorderColor(3), "#c03bff");
    // Outside its range the border lookup gives an empty string and not white, so a caller can
    // tell that there is no border colour.
    EXPECT_STREQ(qualityBorderColor(-1), "");
    EXPECT_STREQ(qualityColorName(5), "vermelho");
    EXPECT_STREQ(qualityColorName(9), "");
    // Only A to Z change. The bytes of "Ç" lie outside ASCII and must pass through untouched, or
    // the UTF-8 text would break.
    EXPECT_EQ(toLowerAscii("AbC Ç9"), "abc Ç9");
    // The text is escaped here, and an empty class still leaves the space after ln.
    EXPECT_EQ(tooltipLine("", "a<b"), "<div class=\"ln \">a&lt;b</div>");
    EXPECT_EQ(tooltipLine("good", "x"), "<div class=\"ln good\">x</div>");
}

}  // namespace
}  // namespace qz
