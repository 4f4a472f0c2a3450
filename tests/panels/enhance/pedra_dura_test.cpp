// The hard-stone seal: its hole and gem rules on tables of cases, and the
// panel opened by its key in a game of the fake service, given its worn
// pieces and bag through the game's own document events, fed its replies the
// way the network thread delivers them and clicked through its document.
#include "ForjaFixture.h"

#include "panels/GameLinks.h"
#include "panels/enhance/PedraDura.h"

#include <cstdlib>
#include <regex>

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(PedraDuraRules, HoleStatesFollowTheBoredHoles) {
    // Hole k is entry k - 1. Above 0 it holds a gem, 0 or less is a bored but empty hole, and a
    // hole past the end of the list is locked. 0 and -1 are locked too, so a bad hole number never
    // indexes before the list.
    const std::vector<int> holes = {7301, 0, -4};
    const struct {
        int k;
        const char* state;
    } cases[] = {{1, "gem"}, {2, "empty"}, {3, "empty"}, {4, "locked"}, {10, "locked"}, {0, "locked"}, {-1, "locked"}};
    for (const auto& c : cases) EXPECT_EQ(pdHoleState(holes, c.k), c.state) << c.k;
    EXPECT_EQ(pdHoleState({}, 1), "locked");
}

TEST(PedraDuraRules, BagGemsAreFoundByTypeJewelIdsOrName) {
    // The types are tried first, in the order itemType, type, typeId, skipping zeros; 503 marks a
    // gem, as a number or as text. Next comes a jewel id above 0, and last a search of the name
    // and description texts for "gema" or "jewel" in either case. An item that is not an object is
    // no gem.
    const struct {
        const char* item;
        bool gem;
    } cases[] = {
        {R"({"itemType": 503})", true},
        {R"({"itemType": 0, "type": 503})", true},
        {R"({"type": 0, "typeId": 503})", true},
        {R"({"itemType": 502, "type": 503})", false},  // the first non-zero type decides
        {R"({"itemType": "503"})", true},
        {R"({"nextJewelTid": 9})", true},
        {R"({"nextJewelTid": 0, "nextJewelId": 4})", true},
        {R"({"nextJewelTid": -1, "nextJewelId": 0})", false},
        {R"({"name": "Gema Azul"})", true},
        {R"({"itemName": "GEMA"})", true},
        {R"({"description": "A shining Jewel"})", true},
        {R"({"info": "jewelry"})", true},
        {R"({"name": "Ge", "itemName": "ma"})", false},  // the parts are joined with blanks
        {R"({"name": "Espada Longa", "itemType": 101})", false},
        {R"({"name": 5, "description": null})", false},
        {R"("gema")", false},
        {R"(null)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PedraDura::isBagGem(json::parse(c.item)), c.gem) << c.item;
}

// A seal record of one piece: `sockets` open on the equipment, the bored
// holes' values, and the columns' records.
json sealPiece(int sockets, json holes, json info = json::array(), int level = 2) {
    // The holes' values become the keys "s1", "s2" and so on: {7301, 0} gives s1 = 7301 and s2 =
    // 0, that is one hole with a stone and one empty. An empty list means nothing is bored.
    json seal = json::object();
    for (std::size_t k = 0; k < holes.size(); ++k) seal["s" + std::to_string(k + 1)] = holes[k];
    // The sockets open on the equipment are separate from the bored holes and limit them: with 5
    // sockets and 2 holes, hole 3 is the next to bore and hole 6 is out of reach. The three
    // synergy values cover rounding, a zero that is left out and a number sent as text.
    return {{"equip", {{"holeNum", sockets}}}, {"lvl", level}, {"data", seal}, {"holeInfo", info},
            {"boreCost", {{"point", 200}, {"item", 2}, {"itemColor", 2}}}, {"succinctCost", {{"point", 240}}},
            {"synergy", json::array({{{"label", "Ataque"}, {"value", 35.456}}, {{"label", "Nada"}, {"value", 0}},
                                     {{"label", "Defesa"}, {"value", "12.5"}}})}};
}

// Helpers that give the panel its three sources: worn pieces and bag arrive as the game's document
// events, the seal as a reply to the panel's own request. Piece numbers are the equipment
// positions, and seal() takes its records under those positions as text, "3" for the weapon.
class PedraDuraTest : public ForjaTest {
protected:
    PedraDura& openSeal() { return open<PedraDura>("dora-stone"); }
    void wear(const json& slots) {
        game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", slots}}}}});
        view();
    }
    void bag(const json& items) {
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", items}}}}});
        view();
    }
    // The second argument is the stone powder shown in the info lines and kept in the panel's
    // powder field.
    void seal(const json& pieces, double point = 1500) {
        result("stoneSealGetData", true, json{{"point", point}, {"data", pieces}});
    }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    std::string sayText() { return toast(); }
};

// The helm at position 1 comes first, both in the list and by position, so a panel that opens on
// piece 3 has picked the weapon by rule and not by order.
json swordAndHelm() {
    return json::array({{{"instanceId", 7001}, {"position", 1}, {"name", "Elmo"}, {"iconCode", "40100001"}},
                        {{"instanceId", 7002}, {"position", 3}, {"name", "Espada Longa"}, {"iconCode", "40300001"}}});
}

TEST_F(PedraDuraTest, OpensByItsKeyAsksForItsStateAndShowsTheLoadingLineFirst) {
    PedraDura& p = openSeal();
    EXPECT_EQ(calls("stoneSealGetData"), std::vector<json>{json::array({nullptr})});
    // Until the first reply the panel shows the loading line and its close button and nothing else
    // to press, so no change can be sent for a seal that is not known yet.
    EXPECT_FALSE(p.loaded);
    EXPECT_TRUE(has("Carregando engastes..."));
    EXPECT_EQ(count("button"), 1);
    EXPECT_EQ(count("[data-act=close]"), 1);
    click("[data-act=close]");
    EXPECT_FALSE(p.open);
}

TEST_F(PedraDuraTest, WithoutWornPiecesEveryChangeOnlyAsksForAPiece) {
    PedraDura& p = openSeal();
    seal(json::object());
    EXPECT_TRUE(p.loaded);
    // 0 stands for no piece. An empty seal is still a loaded one, so the loading line gives way to
    // the empty figure.
    EXPECT_EQ(p.piece, 0);
    // The empty figure: twelve pieces at 0.4, ten locks, a refine button
    // without a click area, the defaults of every info line.
    EXPECT_EQ(count("img[src^=\"/flash-hud/pedra-dura/piece-\"]"), 12);
    const std::string d = dyn();
    const std::regex faded("opacity: 0\\.4;");
    EXPECT_EQ(std::distance(std::sregex_iterator(d.begin(), d.end(), faded), std::sregex_iterator()), 12);
    EXPECT_EQ(count("img[src=\"/flash-hud/pedra-dura/ui-381.png\"]"), 10);
    EXPECT_EQ(count("[data-act=refine]"), 0);
    EXPECT_TRUE(has("btn-atualizar.png\" style=\"") && has("opacity: 0.5;"));
    EXPECT_TRUE(has("(Atributo <span class=\"cy\">1</span> coluna)"));
    EXPECT_TRUE(has("<span style=\"color:#c7b48a;\">—</span>"));
    EXPECT_TRUE(has("<b>Gema de equipamento: </b><span class=\"cy\">Não</span>"));
    EXPECT_TRUE(has("<b>Propriedades gerais: </b>Nenhum"));
    EXPECT_FALSE(has("Custo"));
    EXPECT_FALSE(has("color:#00ffff"));
    // act() sends each action directly, even where no element offers it, such as refine here. The
    // piece is checked before the action's name is looked at, so the unknown "outra" gets the same
    // answer as the real ones.
    for (const char* a : {"seal", "rmone", "gem", "refine", "removeall", "outra"}) {
        // Emptied before each action, or the line left by the one before would satisfy the check.
        game->hud->toastText.clear();
        act(a, "1");
        EXPECT_EQ(sayText(), "Selecione um equipamento.") << a;
    }
    for (const char* m : {"stoneSealBore", "stoneSealSetStone", "stoneSealRemoveStone", "stoneSealRemoveAllStone",
                          "stoneSealSuccinct"})
        EXPECT_TRUE(calls(m).empty()) << m;
    // A column kept from before: the stone text names a gem, the socket is closed.
    act("col", "4");
    EXPECT_TRUE(has("<b>Selo de pedra: </b><span class=\"cy\">Gema</span>"));
    EXPECT_TRUE(has("<b>Gema de equipamento: </b>Não aberto"));
    act("help", "");
    // rfind with position 0 can match at the start alone, so this tests how the help text begins
    // without pinning the rest.
    EXPECT_EQ(sayText().rfind("Como: 1. Clique na imagem do equipamento", 0), 0u);
}

TEST_F(PedraDuraTest, TheDefaultPieceIsTheWeaponElseTheFirstWorn) {
    // No weapon is worn, so the first piece by position is taken: 5, although 7 is listed first.
    // The second item gives its place as "pos", which is read like "position".
    wear(json::array({{{"instanceId", 1}, {"position", 7}}, {{"instanceId", 2}, {"pos", 5}}}));
    PedraDura& p = openSeal();
    seal(json::object());
    EXPECT_EQ(p.piece, 5);
    wear(swordAndHelm());
    act("piece", "1");
    EXPECT_EQ(p.piece, 1);
    // Choosing an empty position does not leave the panel without a piece; it falls back to the
    // default, which is now the weapon at 3.
    act("piece", "9");  // nothing worn there
    EXPECT_EQ(p.piece, 3);
    EXPECT_EQ(p.column, 0);
    EXPECT_TRUE(has("image-color: #ffffff;"));
    EXPECT_TRUE(has("name-3.png"));
    EXPECT_TRUE(has(">Espada Longa<"));
}

TEST_F(PedraDuraTest, ClickingAHoleBoresInOrderOpensTheChooserOrSelects) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    // Five sockets with two holes bored: hole 1 has a stone, 2 is empty, 3 is next, 4 and 5 have
    // to wait for it, and 6 has no socket.
    seal({{"3", sealPiece(5, {7301, 0})}});
    // The rows run in this order on purpose. Hole 2 opens the chooser and hole 1 after it must
    // close it again; the boring call comes last, so a count of 0 holds for the four rows before
    // it.
    const struct {
        int hole;
        const char* say;   // "" nothing said
        bool bores;
        int pick;
    } cases[] = {
        {5, "Abra os furos em ordem — o próximo é o furo 3.", false, 0},
        {6, "Cada furo do selo corresponde a um engaste da peça: abra o engaste 6 no Forjar (Abrir engastes).", false, 0},
        {2, "", false, 2},
        {1, "", false, 0},
        {3, "", true, 0},
    };
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        act("seal", std::to_string(c.hole));
        EXPECT_EQ(sayText(), c.say) << c.hole;
        // The column is selected even when the click is refused, so the info lines explain the
        // hole that was clicked.
        EXPECT_EQ(p.column, c.hole);
        EXPECT_EQ(p.pickHole, c.pick) << c.hole;
        EXPECT_EQ(calls("stoneSealBore").size(), c.bores ? 1u : 0u) << c.hole;
    }
    EXPECT_EQ(calls("stoneSealBore"), std::vector<json>{json::array({nullptr, 3, 0, 2, 0, 0})});
}

TEST_F(PedraDuraTest, HoleKeysStopAtTheFirstMissingOneAndRecordsMayBeText) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    json piece = sealPiece(15, json::array());
    // Reading stops at the missing "s3", so "s4" is never reached, and the text "7" is read as a
    // number: the holes are {0, 7}.
    piece["data"] = {{"s1", 0}, {"s2", "7"}, {"s4", 9}};
    piece["lvl"] = -3;
    // Records may come as JSON text, the whole piece for 3 and just its "equip" for 1; both must
    // be read like objects. An "s1" of null counts as no hole.
    seal({{"3", piece.dump()}, {"1", {{"equip", json({{"holeNum", -2}}).dump()}, {"data", {{"s1", nullptr}}}}}});
    std::vector<int> holes;
    int level = 0;
    p.readSealStones(3, holes, level);
    EXPECT_EQ(holes, (std::vector<int>{0, 7}));
    // A level below 1 is raised to 1. Sockets are held between 0 and 10, which turns the 15 of
    // piece 3 into 10 and the -2 of piece 1 into 0.
    EXPECT_EQ(level, 1);
    EXPECT_EQ(p.readHoleNum(3), 10);
    EXPECT_EQ(p.readHoleNum(1), 0);
    // The vector still holds piece 3's holes here, so the empty result shows that the call clears
    // what it is given before it reads.
    p.readSealStones(1, holes, level);
    EXPECT_TRUE(holes.empty());
    EXPECT_EQ(p.readHoleNum(12), 0);
    // The record list is empty. The caller gets an empty object instead of an error and can look
    // up fields in it as usual.
    EXPECT_EQ(p.readHoleInfo(3, 1), json::object());
}

TEST_F(PedraDuraTest, TheChooserListsTheBagGemsAndSetsTheChosenOne) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    seal({{"3", sealPiece(5, {7301, 0})}});
    // "gem" with the chooser closed sends nothing.
    act("gem", "5003");
    EXPECT_TRUE(calls("stoneSealSetStone").empty());
    // The chooser holds seven gems to a row, so 8 need two rows and 40 need six. Each further row
    // adds 19.9 dp: 71.97 + 4 x 19.9 = 151.57. The box grows around a fixed middle, top plus half
    // the height being about 140.3 in all three cases.
    const struct {
        int gems;
        const char* box;   // the chooser's box in dp
        int rows;
    } cases[] = {
        {0, "class=\"pick\" style=\"left:170.04dp; top:115.78dp; width:179.92dp; height:49.07dp;\"", 0},
        {8, "class=\"pick\" style=\"left:170.04dp; top:104.33dp; width:179.92dp; height:71.97dp;\"", 2},
        {40, "class=\"pick\" style=\"left:170.04dp; top:64.53dp; width:179.92dp; height:151.57dp;\"", 6},
    };
    for (const auto& c : cases) {
        // The bag starts with a potion that the chooser must leave out: the first case has an item
        // and still reports no gems.
        json items = json::array({{{"instanceId", 1}, {"name", "Poção"}, {"itemType", 501}}});
        // The ids start above what 32 bits can hold. They pass through the markup's data-id and
        // back into the call, so cutting them to an int anywhere on the way would send another
        // item.
        for (int i = 0; i < c.gems; ++i)
            items.push_back({{"instanceId", 9000000000LL + i}, {"name", "Gema"}, {"iconCode", "40300100003"}});
        bag(items);
        act("seal", "2");
        ASSERT_EQ(p.pickHole, 2);
        EXPECT_TRUE(has(c.box)) << c.gems << "\n" << dyn();
        EXPECT_TRUE(has("Encaixar no furo 2"));
        EXPECT_EQ(count(".prow"), c.rows);
        EXPECT_EQ(count("[data-act=gem]"), c.gems);
        EXPECT_EQ(has("Sem gemas na mochila."), c.gems == 0);
        click("[data-act=pickclose]");
        EXPECT_EQ(p.pickHole, 0);
    }
    act("seal", "2");
    click("[data-act=gem][data-id=\"9000000007\"]");
    EXPECT_EQ(p.pickHole, 0);
    // The call names piece 3, hole 2 and the gem's full id as a number. Setting the gem also
    // closes the chooser, so a second click cannot send it twice.
    EXPECT_EQ(calls("stoneSealSetStone"),
              std::vector<json>{json::array({nullptr, 3, 2, 9000000007LL, false})});
    EXPECT_EQ(count(".pick"), 0);
}

TEST_F(PedraDuraTest, RemoveRefineAndRemoveAllSendTheirCalls) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    json info = json::array({{{"tid", 7301}, {"icon", "40300100002"}, {"instanceId", 88}, {"name", "Pedra"}}});
    // Two pieces are sealed, so that the question below can be asked for one and answered while
    // the other is on view.
    seal({{"3", sealPiece(5, {7301, 0}, info)}, {"1", sealPiece(2, json::array(), json::array(), 9)}});
    // A stone shows the remove button, an empty bored hole neither stone nor lock.
    EXPECT_EQ(count("[data-act=rmone]"), 1);
    // Ten holes less the two bored ones. The empty bored hole has no lock, and no remove button
    // either, which is why there is just one.
    EXPECT_EQ(count("img[src=\"/flash-hud/pedra-dura/ui-381.png\"]"), 8);
    click("[data-act=rmone]");
    EXPECT_EQ(calls("stoneSealRemoveStone"), std::vector<json>{json::array({nullptr, 3, 1})});
    click("[data-act=refine]");
    EXPECT_EQ(calls("stoneSealSuccinct"), std::vector<json>{json::array({nullptr, 3, 3, 0})});
    click("[data-act=removeall]");
    // The view moves to the helm while the question is open. The answer must still act on piece 3;
    // reading the current piece at that moment would empty the wrong one.
    act("piece", "1");  // the question keeps the piece it was asked for
    EXPECT_TRUE(calls("stoneSealRemoveAllStone").empty());
    ASSERT_TRUE(answerModal(*game, "go", ""));
    EXPECT_EQ(calls("stoneSealRemoveAllStone"), std::vector<json>{json::array({nullptr, 3})});
    // Level 9 draws as 5, with no refine click area.
    EXPECT_EQ(p.piece, 1);
    EXPECT_TRUE(has("lv-5.png"));
    EXPECT_EQ(count("[data-act=refine]"), 0);
    click("[data-act=removeall]");
    ASSERT_TRUE(answerModal(*game, "cancel", ""));
    // Still the one call from the confirmed question: cancelling sends nothing.
    EXPECT_EQ(calls("stoneSealRemoveAllStone").size(), 1u);
}

TEST_F(PedraDuraTest, InfoLinesNameTheColumnTheCostsAndThePair) {
    openSeal();
    wear(swordAndHelm());
    // One record for each column, in order. The first has an equipment gem, a stone with its
    // "weak" mark and a pair; the second has an open socket and a name but no gem id, which must
    // read as "Sem gemas".
    json info = json::array({{{"eqOpen", true}, {"eqTid", 5}, {"eqAttr", "Ataque <20>"}, {"tid", 7301},
                              {"attr", "Ataque +35"}, {"weak", true}, {"pairN", 3}, {"pairValue", 12.345},
                              {"pairLabel", "Fúria"}},
                             {{"eqOpen", true}, {"eqName", "Gema X"}}});
    json piece = sealPiece(4, {7301, 0}, info);
    seal({{"3", piece}}, 44);
    // The cost line depends on where the column stands with 4 sockets and 2 holes: 1 and 2 are
    // bored and show the refining cost, 3 is next and shows the boring cost, 4 has to wait and
    // shows none, and 5 is past the sockets and points to opening one. The pair value 12.345 is
    // shown as 12.35.
    const struct {
        const char* col;
        const char* cost;  // "" no cost line
        const char* stone;
        const char* pair;
    } cases[] = {
        {"1", "refinar: 240 pó", "<span class=\"cy\">Ataque +35</span> (Redução reversa)",
         "<span class=\"cy\">Fúria +12.35</span>"},
        {"2", "refinar: 240 pó", "Sem gemas", "Nenhum"},
        {"3", "abrir: 200 pó + 2 Diamante Azul", "Não aberto", "Nenhum"},
        {"4", "", "Não aberto", "Nenhum"},
        {"5", "abra o engaste 5 no Forjar", "Não aberto", "Nenhum"},
    };
    for (const auto& c : cases) {
        act("col", c.col);
        EXPECT_TRUE(has(std::string("(Atributo <span class=\"cy\">") + c.col + "</span> coluna)")) << c.col;
        EXPECT_TRUE(has("<b>Pó de pedra: </b><span class=\"cy\">44</span>"));
        // With an empty cost the search text is the bare label, so the same line expects the label
        // to be absent for column 4.
        EXPECT_EQ(has(std::string("<b>Custo: </b>") + c.cost), *c.cost != 0) << c.col << "\n" << dyn();
        if (!*c.cost) EXPECT_FALSE(has("Custo")) << c.col;
        EXPECT_TRUE(has(std::string("<b>Selo de pedra: </b>") + c.stone)) << c.col << "\n" << dyn();
        EXPECT_TRUE(has(std::string("<b>Propriedades gerais: </b>") + c.pair)) << c.col;
    }
    act("col", "1");
    // The service's text contains angle brackets. They must arrive escaped, or they would be
    // parsed as a tag and change the document.
    EXPECT_TRUE(has("<span class=\"cy\">Ataque &lt;20&gt;</span>"));
    // The picture's number is the record's pairN, 3 here. Column 2 has no pair and adds none.
    EXPECT_EQ(count("img[src=\"/flash-hud/pedra-dura/combo-3.png\"]"), 1);
    EXPECT_EQ(count("img[src=\"/flash-hud/pedra-dura/ui-376.png\"]"), 0);
    EXPECT_EQ(count("img[src=\"/flash-hud/pedra-dura/ui-377.png\"]"), 1);
    EXPECT_EQ(count(".sel"), 3);
    act("col", "2");
    EXPECT_TRUE(has("<b>Gema de equipamento: </b>Sem gemas"));
    // The attribute lines: values above 0, two decimals, text values read.
    EXPECT_TRUE(has(">Ataque +35.46</div>"));
    EXPECT_TRUE(has(">Defesa +12.5</div>"));
    EXPECT_FALSE(has("Nada +"));
    // The boring cost's colour is held to the five names.
    for (const auto& [colour, name] : std::vector<std::pair<int, const char*>>{{9, "Laranja"}, {-1, "Branco"}}) {
        piece["boreCost"]["itemColor"] = colour;
        seal({{"3", piece}}, 44);
        act("col", "3");
        EXPECT_TRUE(has(std::string("Diamante ") + name + "</div>")) << colour;
    }
}

TEST_F(PedraDuraTest, RepliesSayTheServiceMessageOrTheFailureAndAskAgain) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    seal({{"3", sealPiece(5, {7301, 0})}});
    // A failed call or a flag of false says the service's message, or the general failure line if
    // there is none. A success says its message or nothing. The flag must be a real false, as the
    // text "false" does not count, and a message that is not text is ignored. A reply sent as JSON
    // text is parsed first.
    const struct {
        const char* method;
        bool ok;
        const char* reply;
        const char* say;
    } cases[] = {
        {"stoneSealBore", true, R"({"flag": false})", "Operação de engaste falhou."},
        {"stoneSealSetStone", true, R"({"flag": false, "message": "Sem pó."})", "Sem pó."},
        {"stoneSealRemoveStone", true, R"({"flag": true})", ""},
        {"stoneSealRemoveAllStone", false, R"({})", "Operação de engaste falhou."},
        {"stoneSealSuccinct", true, R"({"flag": true, "message": "Selo refinado."})", "Selo refinado."},
        {"stoneSealSuccinct", true, R"({"flag": "false", "message": 5})", ""},
        {"stoneSealBore", true, R"("{\"flag\": false, \"message\": \"Texto\"}")", "Texto"},
        {"stoneSealBore", true, R"([1, 2])", ""},
        {"stoneSealBore", false, R"(null)", "Operação de engaste falhou."},
    };
    // Raised by one in each round below: whatever the outcome, each reply to a change asks for the
    // seal again, so the panel shows the service's state.
    std::size_t asked = calls("stoneSealGetData").size();
    for (const auto& c : cases) {
        game->hud->toastText.clear();
        result(c.method, c.ok, json::parse(c.reply));
        EXPECT_EQ(sayText(), c.say) << c.method << " " << c.reply;
        EXPECT_EQ(calls("stoneSealGetData").size(), ++asked) << c.method << " " << c.reply;
    }
    // Another panel's reply asks for nothing, but its powder counts.
    result("gemaPainel", true, json{{"point", 77}});
    // The count is unchanged after a reply to a method that is not the seal's. The powder in it is
    // taken over all the same, since other panels spend from the same amount.
    EXPECT_EQ(calls("stoneSealGetData").size(), asked);
    EXPECT_EQ(p.powder, 77);
}

TEST_F(PedraDuraTest, MalformedStateKeepsTheLastGoodSealAndAFailureEmptiesIt) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    seal({{"3", sealPiece(5, {7301, 0})}});
    // A copy taken before the bad replies, to compare the whole state and not just a few fields.
    const json good = p.data;
    // Wrong types for "data", text that does not parse, replies that are no object and one without
    // "data": none may replace the seal. The last one still changes the powder, as its "point" is
    // present and reads as 0.
    for (const char* reply : {R"({"data": 5})", R"({"data": "{nada"})", R"({"data": [1]})", R"("x")", R"(7)",
                              R"({"point": "abc"})"}) {
        result("stoneSealGetData", true, json::parse(reply));
        EXPECT_EQ(p.data, good) << reply;
        EXPECT_TRUE(has("ui-381.png")) << reply;
    }
    EXPECT_EQ(p.powder, 0);  // "abc" has no number
    // The same "data" as text that does parse is accepted and replaces the seal: two holes become
    // one.
    result("stoneSealGetData", true, json{{"data", json({{"3", sealPiece(5, {0})}}).dump()}});
    std::vector<int> holes;
    int level = 0;
    p.readSealStones(3, holes, level);
    EXPECT_EQ(holes, std::vector<int>{0});
    // A failed reply empties the seal even though it carries good data. The panel stays loaded, so
    // it shows the empty figure with ten locks and not the loading line.
    result("stoneSealGetData", false, json{{"data", {{"3", sealPiece(5, {0})}}}});
    EXPECT_EQ(p.data, json::object());
    EXPECT_TRUE(p.loaded);
    EXPECT_EQ(count("img[src=\"/flash-hud/pedra-dura/ui-381.png\"]"), 10);
    // Numbers past every integer saturate instead of overflowing.
    seal({{"3", {{"equip", {{"holeNum", 1e300}}}, {"lvl", -1e300}, {"data", {{"s1", 1e300}}},
                 {"holeInfo", json::array({{{"pairN", 1e300}, {"pairValue", 1e300}, {"tid", 1}}})}}}});
    // 1e300 sockets end at the limit of 10, and the level of -1e300 at 1. Converting such doubles
    // straight to int would be undefined, so they have to be held to the range first.
    EXPECT_EQ(p.readHoleNum(3), 10);
    EXPECT_TRUE(has("lv-1.png"));
    // Ids beyond an int, sent as a click would send them. There is nothing to compare afterwards;
    // the test passes if both are handled without an exception or a crash.
    act("seal", "99999999999999");
    act("piece", "-99999999999999");
}

TEST_F(PedraDuraTest, EveryTextIsDrawnAtALegibleSize) {
    PedraDura& p = openSeal();
    wear(swordAndHelm());
    // Filled so that as many texts as possible are on view: an equipment gem, a stone and a pair
    // here, then a bag gem with the chooser opened over the info lines.
    json info = json::array({{{"eqOpen", true}, {"eqTid", 5}, {"eqAttr", "Ataque"}, {"tid", 7301},
                              {"attr", "Ataque +35"}, {"pairN", 3}, {"pairValue", 12}, {"pairLabel", "Fúria"}}});
    seal({{"3", sealPiece(5, {7301, 0}, info)}});
    bag(json::array({{{"instanceId", 5}, {"name", "Gema"}}}));
    act("col", "3");
    act("seal", "2");
    // Sizes are multiplied by this scale below, so a scale of 0 is reported here once instead of
    // failing each text.
    ASSERT_GT(p.appliedScale, 0.0f);
    const std::string d = dyn();
    const std::regex size("font-size:\\s*([0-9.]+)dp");
    int seen = 0;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), size); it != std::sregex_iterator(); ++it, ++seen)
        EXPECT_GE(std::stof((*it)[1]) * p.appliedScale, 11.0f) << (*it)[0] << " at " << p.appliedScale;
    // Makes sure that the pattern found texts to measure; an empty match would let the loop pass
    // unchecked.
    EXPECT_GT(seen, 15);
}

}  // namespace
}  // namespace qz::test
