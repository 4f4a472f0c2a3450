// The carved space against the fake service, fed the pushes each case sends:
// its opening and frame, the pushes, the challenge and its wait, the gold
// purchases, the pet team and each pet's behaviour, and the engravings.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "panels/PanelText.h"
#include "character/CharacterState.h"
#include "panels/pets/PetPve.h"
#include "panels/pets/PetsState.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class PetPveTest : public PanelFixture<PetPve> {
protected:
    PetPveTest() : PanelFixture("carved-space") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 60);
        // Wolf and fox are of two species, the second wolf of the first.
        push("onInitViewPetMngP", json::array({{{"list", json::parse(R"([
            {"id": 7001, "tid": 39, "name": "Lobinho"}, {"id": 7002, "tid": 40, "name": "Raposa"},
            {"id": 7004, "tid": 39, "name": "Lobo Cinza"}, {"id": 7005, "tid": 41}, {"id": 7006, "tid": 42},
            {"id": 7007, "tid": 43}, {"id": 7008, "tid": 44}])")}}}));
        ASSERT_TRUE(game->openSysPanel("carved-space"));
        ASSERT_NE(panel(), nullptr);
        view();
    }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    void panelData(const json& carve = json::object(), const json& extra = nullptr) {
        json args = json::array({{{"ppvefloor", 3}}, carve});
        if (!extra.is_null()) args.push_back(extra);
        push("onUpdatePPVEPanel", args);
    }
    // Game time passes in frames, which drain the network.
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) game->update(0.1);
        view();
    }
    std::string modalText() { return game->isModalOpen() ? game->characterState->modalDoc->GetInnerRML() : ""; }
};

TEST_F(PetPveTest, BeforeItsDataThePanelShowsItsFrameAndTheLoadingText) {
    EXPECT_EQ(calls("initPPVEPanel"), (std::vector<json>{json::parse("[null]")}));
    EXPECT_EQ(calls("getPPVERank"), (std::vector<json>{json::parse("[null]")}));
    EXPECT_TRUE(has("Espaço Esculpido")) << dyn();
    EXPECT_TRUE(has("Carregando..."));
    EXPECT_TRUE(has("data-act=\"close\""));
    EXPECT_TRUE(has("Desafio espacial") && has("Atualização de grãos"));
    EXPECT_FALSE(has("data-act=\"team\"") || has("Ranking"));
    panelData();
    EXPECT_TRUE(has("data-act=\"team\"") && has("Ranking")) << dyn();
    // A tab that is not a number is the tower; any other number the engravings.
    act("tab", "1");
    EXPECT_EQ(panel()->tab, 1);
    EXPECT_TRUE(has("data-act=\"master\""));
    act("tab", "x");
    EXPECT_EQ(panel()->tab, 0);
    act("tab", "7");
    EXPECT_TRUE(has("data-act=\"master\""));
}

TEST_F(PetPveTest, PushesNeedTheirArgumentsAndKeepTheirKinds) {
    // One argument is not enough; two end a challenge wait even unasked.
    push("onUpdatePPVEPanel", json::array({{{"ppvefloor", 3}}}));
    EXPECT_FALSE(panel()->loaded);
    push("onUpdatePPVEPanel", json::object({{"0", 1}, {"1", 2}}));
    EXPECT_FALSE(panel()->loaded);
    push("onUpdatePPVEPanel", json::array({"{\"ppvefloor\": 4}", json::array({1})}));
    EXPECT_TRUE(panel()->loaded);
    EXPECT_EQ(panel()->data["ppvefloor"], 4);
    EXPECT_TRUE(panel()->carve.is_object() && panel()->carve.empty());

    // Only a non-empty object as a third argument confirms a saved team.
    struct Case {
        json third;
        bool confirms;
    } const cases[] = {{json::object(), false}, {json::array({1}), false}, {5, false}, {{{"ok", true}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.third.dump());
        act("team");
        ASSERT_TRUE(panel()->cfgOpen);
        game->hud->toastText.clear();
        panelData(json::object(), c.third);
        EXPECT_EQ(panel()->cfgOpen, !c.confirms);
        EXPECT_EQ(toast(), c.confirms ? "Configuração bem-sucedida do mascote." : "");
        act("cfgclose");
    }

    push("updatePPRankView", json::array({json::array({{{"name", "Bruno"}}}), 2}));
    EXPECT_EQ(panel()->rankList.size(), 1u);
    EXPECT_EQ(panel()->myRank, 2);
    EXPECT_TRUE(panel()->rankLoaded);
    push("updatePPRankView", json::array({{{"name", "Bruno"}}, "2"}));
    EXPECT_TRUE(panel()->rankList.is_array() && panel()->rankList.empty());
    EXPECT_EQ(panel()->myRank, -1);
    push("onPPVEEligible", json::array({"7001"}));
    EXPECT_TRUE(panel()->eligible.is_array() && panel()->eligible.empty());
    push("onPPVEPetSkills", json::array({json::array({1, 2})}));
    EXPECT_TRUE(panel()->petSkills.is_object() && panel()->petSkills.empty());
    // Pushes whose arguments are not a list, or too few, change nothing.
    push("onPPVEEligible", json::array({json::array({7001})}));
    for (const char* name : {"onPPVEEligible", "updatePPRankView", "onSendReplayPPVEPanel", "onUpdatePPVEPanel"}) {
        push(name, json::object({{"0", 1}}));
        push(name, json::array());
    }
    EXPECT_EQ(panel()->eligible, json::array({7001}));
    EXPECT_TRUE(panel()->log.empty());
    EXPECT_EQ(panel()->data["ppvefloor"], 3);
}

TEST_F(PetPveTest, ChallengeOutcomesAreLoggedAndTheLogKeepsItsLastThirty) {
    panelData();
    struct Case {
        json args;
        const char* text;
        bool ok;
    } const cases[] = {
        {json::array({1, 12}), "Desafio com sucesso! Ascendeu ao 12º andar.", true},
        {json::array({"1", "13.7"}), "Desafio com sucesso! Ascendeu ao 13º andar.", true},
        {json::array({2, 12}), "Infelizmente o desafio falhou. Melhore e tente novamente.", false},
        {json::array({0, 12}), "Infelizmente o desafio falhou. Ninguém caiu em 24 rodadas e o Guardião ficou com mais "
                               "vida.",
         false},
        {json::array({1e308, -1e308}), "Infelizmente o desafio falhou. Ninguém caiu em 24 rodadas e o Guardião ficou "
                                       "com mais vida.",
         false},
    };
    for (const Case& c : cases) {
        push("onSendReplayPPVEPanel", c.args);
        ASSERT_FALSE(panel()->log.empty());
        EXPECT_EQ(panel()->log.back().text, c.text) << c.args.dump();
        EXPECT_EQ(panel()->log.back().ok, c.ok) << c.args.dump();
    }
    EXPECT_TRUE(has("Ascendeu ao 12º andar."));
    for (int floor = 1; floor <= 30; ++floor) push("onSendReplayPPVEPanel", json::array({1, floor}));
    ASSERT_EQ(panel()->log.size(), PetPve::kLogLimit);
    EXPECT_EQ(panel()->log.front().text, "Desafio com sucesso! Ascendeu ao 1º andar.");
    // Each outcome asks for the ranking again (one more after the opening's).
    EXPECT_EQ(calls("getPPVERank").size(), 1u + std::size(cases) + 30);
}

TEST_F(PetPveTest, AChallengeNeedsASavedTeamAndItsWaitEndsByItself) {
    // No saved team, or entries without a pet: the box, and nothing sent.
    for (const json& config : {json(nullptr), json::array({{{"pid", 7001}, {"pos", 1}}}),
                               json{{"1", {{"pid", 0}, {"pos", 1}}}, {"2", {{"pos", 2}}}}}) {
        SCOPED_TRACE(config.dump());
        panelData(config.is_null() ? json::object() : json{{"ppveConfig", config}});
        act("challenge");
        EXPECT_NE(modalText().find("Configure primeiro os mascotes para desafiar o próximo andar."),
                  std::string::npos);
        EXPECT_FALSE(panel()->challenging);
        game->modalClose();
    }
    EXPECT_TRUE(calls("challengeNextFloor").empty());
    // A saved pet at a position out of range still lets the challenge go; its
    // answer is held back (a bare success, carrying no push), so that only
    // the clock ends the wait.
    panelData({{"ppveConfig", "{\"1\": {\"pid\": 7, \"pos\": 9}}"}});
    service.script(R"([{"path": "/api/rpc", "times": 1, "json": {"ok": true, "result": {}}}])");
    act("challenge");
    EXPECT_TRUE(panel()->rpcPending("challengeNextFloor"));
    EXPECT_TRUE(has("Desafiador.........."));
    EXPECT_TRUE(has("data-act=\"noop\""));
    wait(11.5);
    EXPECT_TRUE(panel()->challenging);
    wait(1.0);
    EXPECT_FALSE(panel()->challenging);
    EXPECT_FALSE(has("Desafiador"));
    // A failed challenge ends the wait at once; the panel's state push too.
    act("challenge");
    result("challengeNextFloor", false, json::object());
    EXPECT_FALSE(panel()->challenging);
    EXPECT_EQ(toast(), "Não foi possível concluir a ação.");
    act("challenge");
    push("changePPLoadingState", json::array());
    EXPECT_FALSE(panel()->challenging);
}

// The windows lie over the challenge overlay, the behaviour editor last, and
// each blocks what lies under it.
TEST_F(PetPveTest, TheEditorLiesOverTheTeamWindowAndBothOverTheChallengeOverlay) {
    panelData({{"ppveConfig", {{"1", {{"pid", 7001}, {"pos", 1}}}}}});
    act("team");
    act("cai", "0");
    service.script(R"([{"path": "/api/rpc", "times": 1, "json": {"ok": true, "result": {}}}])");
    act("challenge");
    ASSERT_TRUE(panel()->challenging && panel()->cfgOpen && panel()->aiOpen);
    const std::string d = dyn();
    const std::size_t overlay = d.find("Desafiador"), team = d.find("Configuração do Mascote"),
                      editor = d.find("Habilidades · posição 1");
    ASSERT_NE(overlay, std::string::npos);
    ASSERT_NE(team, std::string::npos);
    ASSERT_NE(editor, std::string::npos);
    EXPECT_LT(overlay, team);
    EXPECT_LT(team, editor);
    // Each of the three begins with a click catcher over the whole panel.
    std::size_t catchers = 0;
    for (std::size_t at = d.find("data-act=\"noop\""); at != std::string::npos; at = d.find("data-act=\"noop\"", at + 1))
        ++catchers;
    EXPECT_EQ(catchers, 3u);
}

TEST_F(PetPveTest, GoldPurchasesAskForThePasswordAndRepeatTheCallWithIt) {
    panelData();
    push("onUpdatePPVEPanel", json::array({{{"buyCost", 20}, {"goldExchangeCost", 25}}, json::object()}));
    struct Case {
        const char* act;
        const char* method;
        bool ok;
        json reply;
    } const cases[] = {
        {"buy", "increaseChallengeTimeByGold", true, {{"needSecurityPassword", true}}},
        // A refused call that asks for the password asks all the same.
        {"exchgold", "exchangeKPByGold", false, {{"_result", {{"needSecurityPassword", 1}, {"message", "Senha."}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        act(c.act);
        ASSERT_TRUE(clickModal(*game, "go"));
        result(c.method, c.ok, c.reply);
        // The game's own security-password entry, which names the default.
        ASSERT_NE(modalText().find("id=\"m-in\" class=\"text\" type=\"password\""), std::string::npos) << modalText();
        setValueById(game->characterState->modalDoc, "m-in", "1234");
        ASSERT_TRUE(clickModal(*game, "go"));
        EXPECT_EQ(calls(c.method), (std::vector<json>{json::parse("[null]"), json::parse("[null, \"1234\"]")}));
        // An answer that does not ask for the password opens nothing.
        result(c.method, true, {{"needSecurityPassword", false}});
        EXPECT_FALSE(game->isModalOpen());
    }
    // The free exchange asks first and sends only on "Trocar".
    act("exch");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    act("exch");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("exchangeKP"), (std::vector<json>{json::parse("[null]")}));
}

// ---- the tower tab ----

TEST_F(PetPveTest, TheTowerShowsTheFloorsAroundThePlayersFloorAndWhenAChallengeCanGo) {
    struct Case {
        json data;
        std::vector<std::string> shown, absent;
        bool challenge;
    } const cases[] = {
        // The top floor (150 when the data names none): only the cleared
        // floor is labelled, and there is no floor left to challenge.
        {{{"ppvefloor", 150}, {"freeTime", 3}},
         {"Andar 150", "web/pve-tw-pass.png", "web/pve-clear.png"}, {"Andar 151", "Andar 152"}, false},
        {{{"ppvefloor", 0}, {"freeTime", 3}},
         {"Andar 1", "Andar 2"}, {"Andar 0", "web/pve-tw-pass.png", "web/pve-clear.png"}, true},
        {{{"ppvefloor", 7.9}, {"maxFloor", 8}, {"freeTime", 1}}, {"Andar 7", "Andar 8"}, {"Andar 9"}, true},
        {{{"ppvefloor", 3}, {"freeTime", 0}, {"goldClgTime", 0}}, {"Andar 5"}, {}, false},
        {{{"ppvefloor", 3}, {"freeTime", 0}, {"goldClgTime", 2}}, {"Comprados: 2"}, {}, true},
        {{{"ppvefloor", 1e308}, {"maxFloor", "x"}}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.dump());
        push("onUpdatePPVEPanel", json::array({c.data, json::object()}));
        for (const std::string& text : c.shown) EXPECT_TRUE(has(text)) << text;
        for (const std::string& text : c.absent) EXPECT_FALSE(has(text)) << text;
        EXPECT_EQ(has("data-act=\"challenge\""), c.challenge);
    }
}

TEST_F(PetPveTest, TheRewardCardReadsTheNextAwardOrSaysAllIsWon) {
    struct Case {
        json award;
        std::vector<std::string> shown;
    } const cases[] = {
        {"{\"floor\": 4, \"itemName\": \"Pílula\", \"kp\": 20.4, \"itemIcon\": \"4030200060005\"}",
         {"Recompensa do 4º andar", "Pílula", "+20", iconImagePath("4030200060005")}},
        {{{"floor", 4}, {"itemId", 5}}, {"Item do andar"}},
        {{{"floor", 4}, {"itemId", 0}}, {"Nenhum"}},
        {json::object(), {"Todos os andares vencidos!"}},
        {nullptr, {"Todos os andares vencidos!"}},
        {7, {"Todos os andares vencidos!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.award.dump());
        push("onUpdatePPVEPanel", json::array({{{"ppvefloor", 3}, {"nextAward", c.award}}, json::object()}));
        for (const std::string& text : c.shown) EXPECT_TRUE(has(text)) << text << "\n" << dyn();
    }
}

TEST_F(PetPveTest, TheRankListScrollsWithinItsRowsAndTheLogShowsTheLastEight) {
    panelData();
    EXPECT_TRUE(has("Carregando..."));  // the ranking has not come
    json rows = json::array();
    for (int i = 0; i < 20; ++i) rows.push_back({{"name", "Mestre" + std::to_string(i)}, {"floorNum", 40 - i}});
    push("updatePPRankView", json::array({rows, 0}));
    EXPECT_TRUE(has("Minha classificação: 1"));
    // Twenty rows of 19 dp in a 218 dp window: the scroll runs 0 to 162.
    panel()->pointer(0, 100, 300);
    panel()->pointer(2, 100, -300);
    view();
    EXPECT_EQ(panel()->rankScroll, 162.0f);
    panel()->pointer(0, 100, 110);
    panel()->pointer(2, 100, 360);
    view();
    EXPECT_EQ(panel()->rankScroll, 0.0f);
    // Eleven rows fit: no scroll at all.
    push("updatePPRankView", json::array({json::array({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6],
                                                       rows[7], rows[8], rows[9], rows[10]}),
                                          -1}));
    panel()->pointer(0, 100, 300);
    panel()->pointer(2, 100, 100);
    view();
    EXPECT_EQ(panel()->rankScroll, 0.0f);
    EXPECT_TRUE(has("Minha classificação: Nenhum"));
    push("updatePPRankView", json::array({json::array()}));
    EXPECT_TRUE(has("Ninguém no ranking ainda."));

    EXPECT_TRUE(has("Seus desafios aparecem aqui."));
    for (int floor = 1; floor <= 11; ++floor) push("onSendReplayPPVEPanel", json::array({1, floor}));
    EXPECT_FALSE(has("Ascendeu ao 3º andar."));
    EXPECT_TRUE(has("Ascendeu ao 4º andar.") && has("Ascendeu ao 11º andar."));
    EXPECT_FALSE(has("Seus desafios aparecem aqui."));
}

// ---- the engraving tab ----

TEST_F(PetPveTest, TheEngravingTabShowsThePartsCellsDetailsAndTotals) {
    const json cells = json::parse(R"({"s0": [
        {"lv": 3, "prop": 4, "cur": 12.5, "next": 15, "cost": 20},
        {"locked": 1, "prop": 1, "unlockFloor": 30},
        {"lv": 20, "prop": 5, "cur": 40},
        {"lv": 2, "prop": 2, "next": 3, "cost": 5, "err": "A diferença de nível passa de 5."},
        {"lv": 0, "prop": 58, "next": 1, "cost": 10}]})");
    panelData({{"cells", cells}, {"mlv", 20}, {"totalLevels", 25}, {"carveProps", {{"4", 12.5}, {"5", 3}}},
               {"masterProps", "{\"1\": 120}"}});
    act("tab", "1");
    // Nothing chosen since the opening: the first part, no cell.
    EXPECT_EQ(panel()->selPart, 0);
    EXPECT_TRUE(has("web/pve-part1-sel.png") && has("web/pve-part2.png"));
    EXPECT_TRUE(has("Chifre 0") && has("Efeito atual: Atributo +0") && has("Nível máximo")) << dyn();
    EXPECT_FALSE(has("data-act=\"lvl\""));
    EXPECT_TRUE(has("Nv 3/20") && has("30º andar") && has("Nv 20/20") && has("Desbloquear"));
    EXPECT_TRUE(has("Mestre nv 20") && has("web/pve-medal1.png") && has("níveis somados: 25"));
    EXPECT_TRUE(has("Ataque físico +12.5") && has("Ataque mágico +3") && has("Vida +0") && has("+120"));
    // The locked cell's icon is dimmed; the cell of an attribute without an
    // icon has none.
    EXPECT_TRUE(has("opacity: 0.3") || has("opacity:0.3")) << dyn();

    struct Case {
        const char* cell;
        std::vector<std::string> shown;
        bool upgrade;
    } const cases[] = {
        {"0:0", {"Chifre 1", "Efeito atual: Ataque físico +12.5", "Próximo nível: +15", "Consumo de papel: 20"}, true},
        {"0:1", {"Chifre 2", "Efeito atual: Vida +0", "Nível máximo"}, false},
        {"0:2", {"Chifre 3", "Nível máximo", "Atualizar"}, false},
        {"0:3", {"Chifre 4", "Efeito atual: Atributo +0", "A diferença de nível passa de 5."}, false},
        {"0:4", {"Chifre 5", "Resistência a efeito", "Desbloquear"}, true},
        {"3:2", {"Asas 3", "web/pve-part4-sel.png", "Nível máximo"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        act("cell", c.cell);
        for (const std::string& text : c.shown) EXPECT_TRUE(has(text)) << text;
        EXPECT_EQ(has("data-act=\"lvl\""), c.upgrade);
    }
    panelData({{"mlv", 41}});
    EXPECT_TRUE(has("web/pve-medal3.png") && has("Mestre nv 41"));
    panelData({{"mlv", -3}});
    EXPECT_TRUE(has("web/pve-medal0.png"));
}

// ---- the pet team and each pet's behaviour ----

TEST_F(PetPveTest, PlacingPetsKeepsOneOfEachSpeciesAndAtMostFive) {
    panelData();
    act("team");
    struct Step {
        const char* pet;
        const char* toast;  // "" when placed
    } const steps[] = {
        {"7001", ""}, {"7001", "Mascote repetido: só um de cada espécie pode jogar."},
        {"7004", "Mascote repetido: só um de cada espécie pode jogar."}, {"9999", ""}, {"7002", ""},
        {"7005", ""}, {"7006", ""}, {"7007", ""},
        // Full: the full-team message comes before the species test.
        {"7008", "O time tem no máximo 5 mascotes."}, {"7004", "O time tem no máximo 5 mascotes."},
    };
    for (const Step& s : steps) {
        game->hud->toastText.clear();
        act("cpet", s.pet);
        EXPECT_EQ(toast(), s.toast) << s.pet;
    }
    EXPECT_EQ(panel()->teamSlots, (std::array<std::int64_t, 5>{7001, 7002, 7005, 7006, 7007}));
}

TEST_F(PetPveTest, ADoubleTapWithinHalfASecondRemovesThePetAndItsBehaviour) {
    panelData();
    act("team");
    act("cpet", "7001");
    act("cpet", "7002");
    act("cai", "0");
    act("aislot", "0");
    ASSERT_EQ(panel()->ai[7001].seq[0], PetPve::kAttack);
    // Taps more than 0.5 s apart, or with another position between, only remember the tap.
    act("cpf", "0");
    wait(0.6);
    act("cpf", "0");
    act("cpf", "1");
    act("cpf", "0");
    EXPECT_EQ(panel()->teamSlots[0], 7001);
    wait(0.3);
    act("cpf", "0");
    EXPECT_EQ(panel()->teamSlots[0], 0);
    EXPECT_FALSE(panel()->aiOpen);  // its editor closed with it
    EXPECT_EQ(panel()->ai.count(7001), 0u);
    // Back in the team it starts from nothing.
    act("cpet", "7001");
    EXPECT_EQ(panel()->cmdListFor(7001), json::array());
    // An empty position opens no editor but the box; index 5 is nothing.
    act("cpf", "5");
    act("cai", "4");
    EXPECT_NE(modalText().find("Por favor, coloque o mascote que vai jogar."), std::string::npos);
}

// The behaviour edited in the editor travels as "cmdList" and comes back the
// same from the saved team the service hands back.
TEST_F(PetPveTest, TheBehaviourIsSavedAsACommandListAndLoadsBackTheSame) {
    push("onPPVEPetSkills", json::array({{{"7001", json::parse(R"([{"id": 3101, "name": "Mordida", "level": 3},
        {"id": 3102, "name": "Uivo", "level": 0}, "lixo"])")}}}));
    panelData();
    act("team");
    act("cpet", "7001");
    act("cai", "0");
    // Round 1 Mordida on the pet in fixed position 3, round 3 Uivo on the
    // fastest, round 5 defence; rounds 2 and 4 stay empty.
    act("aisk", "3101");
    act("aifix");
    act("aifix");
    act("aitg", "4");
    act("aislot", "0");
    act("aisk", "3102");
    act("aitg", "3");
    act("aitg", "9");  // no such rule: the fastest stays
    act("aislot", "2");
    act("aisk", "1001");
    act("aislot", "4");
    act("aislot", "24");  // past the last round: ignored
    act("aisave");
    act("cpet", "7002");  // a pet never configured sends no rounds
    act("csave");
    const json expected = json::parse(R"({
        "1": {"pid": 7001, "pos": 1, "cmdList": [
            {"action": -50, "level": 3, "id": 3101, "t": 52},
            {"action": -10, "level": -1, "id": 1000, "t": 1},
            {"action": -50, "level": 1, "id": 3102, "t": 4},
            {"action": -10, "level": -1, "id": 1000, "t": 1},
            {"action": -10, "level": -1, "id": 1001, "t": 1}]},
        "2": {"pid": 7002, "pos": 2, "cmdList": []}})");
    const std::vector<json> sent = calls("savePPVEConf");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, expected})) << sent[0].dump();

    // The service's copy reloads the same behaviour at the next "team".
    panelData({{"ppveConfig", expected}}, {{"ok", true}});
    act("team");
    const PetPve::PetAi& loaded = panel()->ai[7001];
    EXPECT_EQ(std::vector<std::int64_t>(loaded.seq.begin(), loaded.seq.begin() + 6),
              (std::vector<std::int64_t>{3101, 1000, 3102, 1000, 1001, -1}));
    EXPECT_EQ(loaded.targets.at(3101), "52");
    EXPECT_EQ(loaded.targets.at(3102), "4");
    act("cai", "0");
    act("aisk", "3101");
    EXPECT_EQ(panel()->aiFixPos, 2);
    EXPECT_EQ(PetPve::targetIndex("52"), std::make_pair(4, 2));
    EXPECT_EQ(PetPve::targetIndex("9"), std::make_pair(3, 0));
    EXPECT_EQ(PetPve::targetIndex("x"), std::make_pair(0, 0));
    // Five presses of the fixed position come back to where they started.
    for (int i = 0; i < 5; ++i) act("aifix");
    EXPECT_EQ(panel()->aiFixPos, 2);
    EXPECT_EQ(panel()->targetCode(7001, 3101), "52");
    // A round holding a skill clears even with no skill chosen.
    act("aisk", "0");
    act("aislot", "0");
    EXPECT_EQ(panel()->ai[7001].seq[0], -1);
    act("aislot", "1");
    EXPECT_EQ(panel()->ai[7001].seq[1], -1);  // an attack round is a set round
    act("aislot", "5");
    EXPECT_EQ(panel()->ai[7001].seq[5], -1);
}

TEST_F(PetPveTest, SavedTeamsThatAreNotObjectsOrHaveBadEntriesReadAsFarAsTheyGo) {
    struct Case {
        json config;
        std::vector<std::int64_t> ids;
        std::array<std::int64_t, 5> slots;
    } const cases[] = {
        {json::array({{{"pid", 7001}, {"pos", 1}}}), {}, {}},
        {json{{"a", {{"pid", 7002}, {"pos", 2}}}, {"b", {{"pid", 7001}, {"pos", 1}}}, {"c", 3}},
         {7001, 7002}, {7001, 7002, 0, 0, 0}},
        {json{{"1", {{"pid", 7001}, {"pos", 9}}}, {"2", {{"pid", -4}, {"pos", 2}}}}, {7001}, {}},
        {json{{"1", {{"pid", 7001}, {"pos", 1}, {"cmdList", "nada"}}}, {"2", {{"pid", 7002}, {"pos", 1}}}},
         {7001, 7002}, {7002, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.dump());
        panelData({{"ppveConfig", c.config}});
        EXPECT_EQ(panel()->savedTeamIds(), c.ids);
        act("team");
        EXPECT_EQ(panel()->teamSlots, c.slots);
        act("cfgclose");
    }
    // Saving nothing says so and sends nothing; one pet at position 4 sends key "4".
    panelData();
    act("team");
    act("csave");
    EXPECT_EQ(toast(), "Insira o mascote e depois salve a configuração.");
    EXPECT_TRUE(calls("savePPVEConf").empty());
    panelData({{"ppveConfig", {{"x", {{"pid", 7001}, {"pos", 4}}}}}});
    act("team");
    act("csave");
    EXPECT_EQ(calls("savePPVEConf"),
              (std::vector<json>{json::parse(R"([null, {"4": {"pid": 7001, "pos": 4, "cmdList": []}}])")}));
}

// ---- the team window and the behaviour editor ----

TEST_F(PetPveTest, TheTeamWindowPagesItsCandidatesFromTheFirstSourceThatHasThem) {
    panelData();
    act("team");
    // Neither eligible ids nor skill lists: the whole pet list (seven pets).
    EXPECT_EQ(panel()->eligiblePets().size(), 7u);
    EXPECT_TRUE(has("1/1"));
    EXPECT_FALSE(has("data-act=\"cpg\""));
    push("onPPVEPetSkills", json::array({{{"7002", json::array()}, {"7001", json::array()}}}));
    ASSERT_EQ(panel()->eligiblePets().size(), 2u);
    EXPECT_EQ((*panel()->eligiblePets()[0])["id"], 7001);  // the keys' text order
    // Eligible ids come first; ids of no pet are skipped, and then nothing else is tried.
    push("onPPVEEligible", json::array({json::array({"7002", 9999, 7001})}));
    ASSERT_EQ(panel()->eligiblePets().size(), 2u);
    EXPECT_EQ((*panel()->eligiblePets()[0])["id"], 7002);
    push("onPPVEEligible", json::array({json::array({9999})}));
    EXPECT_TRUE(panel()->eligiblePets().empty());
    EXPECT_TRUE(has("Nenhum mascote vinculado e dentro do seu nível."));

    // Sixteen candidates: two pages, the second holding one.
    json list = json::array();
    json ids = json::array();
    for (int i = 0; i < 16; ++i) {
        list.push_back({{"id", 8000 + i}, {"tid", 100 + i}, {"level", 10 + i}});
        ids.push_back(8000 + i);
    }
    push("onInitViewPetMngP", json::array({{{"list", list}}}));
    push("onPPVEEligible", json::array({ids}));
    act("cpg", "1");
    EXPECT_EQ(panel()->cfgPage, 1);
    EXPECT_TRUE(has("2/2") && has("data-id=\"8015\"") && !has("data-id=\"8014\""));
    EXPECT_TRUE(has("data-act=\"cpg\" data-id=\"-1\"") && !has("data-act=\"cpg\" data-id=\"1\""));
    act("cpg", "1");
    act("cpg", "1");
    EXPECT_EQ(panel()->cfgPage, 1);  // held to the last page
    act("cpg", "-1");
    act("cpet", "8003");
    // A placed pet is framed gold in the list; each position has its editor button.
    EXPECT_TRUE(has("#ffe3a0"));
    EXPECT_TRUE(has("data-act=\"cpf\" data-id=\"0\"") && !has("data-act=\"cpf\" data-id=\"1\""));
    EXPECT_TRUE(has("data-act=\"cai\" data-id=\"4\""));
    EXPECT_TRUE(has("Lv13"));
}

TEST_F(PetPveTest, TheEditorListsTheSkillsWithTheirTargetsAndTheRounds) {
    json skills = json::array();
    for (int i = 0; i < 11; ++i) skills.push_back({{"id", 3100 + i}, {"name", "Golpe " + std::to_string(i)}});
    push("onPPVEPetSkills", json::array({{{"7001", skills}}}));
    panelData();
    act("team");
    act("cpet", "7001");
    act("cai", "0");
    EXPECT_TRUE(has("Habilidades · posição 1 · Lobinho")) << dyn();
    // Thirteen options: three pages, the third with one row.
    EXPECT_TRUE(has("1/3") && has("Ataque") && has("Defesa") && has("Alvo: aleatório"));
    EXPECT_FALSE(has("data-act=\"aifix\""));  // attack aims at random
    for (int i = 0; i < 7; ++i) act("aipg", "1");
    EXPECT_EQ(panel()->aiPage, 2);
    EXPECT_TRUE(has("3/3") && has("Golpe 10") && !has("Golpe 9"));

    struct Case {
        const char* choice;
        int fixes;
        const char* line;
        bool fixButton;
    } const cases[] = {
        {"4", 2, "Alvo: posição fixa 3", true},
        {"3", 0, "Alvo: o mais rápido", false},
        {"1", 0, "Alvo: ataque mais alto", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        act("aisk", "3110");
        for (int i = 0; i < c.fixes; ++i) act("aifix");
        act("aitg", c.choice);
        EXPECT_TRUE(has(c.line)) << dyn();
        EXPECT_EQ(has("data-act=\"aifix\""), c.fixButton);
    }
    EXPECT_EQ(panel()->targetLabel(7001, 1), "Alvo: aleatório");
    panel()->ai[7001].targets[77] = "7";
    EXPECT_EQ(panel()->targetLabel(7001, 77), "Alvo: o mais rápido");
    panel()->ai[7001].targets[78] = "-3";
    EXPECT_EQ(panel()->targetLabel(7001, 78), "Alvo: aleatório");

    // A round of a skill the pet no longer has shows the letter; empty rounds their number.
    act("aislot", "0");
    act("aisk", "1001");
    act("aislot", "1");
    EXPECT_TRUE(has(">D<") && has(">24<"));
    // No skill chosen: no target marked, no fixed-position button.
    act("aisk", "0");
    EXPECT_FALSE(has("data-act=\"aifix\""));
    // The editor of a pet missing from the list is titled for "Mascote".
    act("cfgclose");
    panelData({{"ppveConfig", {{"1", {{"pid", 4242}, {"pos", 2}}}}}});
    act("team");
    act("cai", "1");
    EXPECT_TRUE(panel()->aiOpen);
    EXPECT_TRUE(has("Habilidades · posição 2 · Mascote"));
    EXPECT_EQ(panel()->ai[4242].seq.size(), 24u);
}

// ---- the engravings ----

TEST(PetPveText, BonusNumbersAndAttributeNames) {
    const std::pair<double, const char*> bonuses[] = {{1.5, "1.5"}, {2, "2"},      {100, "100"}, {0, "0"},
                                                      {12.30, "12.3"}, {0.004, "0"}, {-0.004, "0"}, {-2.5, "-2.5"}};
    for (const auto& [value, text] : bonuses) EXPECT_EQ(PetPve::fmtBonus(value), text) << value;
    EXPECT_EQ(PetPve::statName(1), "Vida");
    EXPECT_EQ(PetPve::statName(58), "Resistência a efeito");
    EXPECT_EQ(PetPve::statName(2), "Atributo");
}

TEST_F(PetPveTest, TheMasterTextCountsTowardsTheNextLevelUntilFull) {
    panelData({{"mlv", 47}, {"totalLevels", 950}, {"masterNext", "{\"1\": 120, \"4\": 12.5}"}});
    EXPECT_EQ(panel()->masterText(),
              "Mestre de gravação nv 47\nA soma de todos os níveis de gravação chega a 960 e o mestre sobe de "
              "nível.\nAtual: 950/960\nEfeito do próximo nível:\nVida: o bônus total sobe para 120\nAtaque físico: o "
              "bônus total sobe para 12.5\nAtaque mágico: o bônus total sobe para 0\nDefesa física: o bônus total "
              "sobe para 0\nDefesa mágica: o bônus total sobe para 0");
    for (const json& level : {json(48), json(1e308), json("60")}) {
        panelData({{"mlv", level}});
        EXPECT_EQ(panel()->masterText(), "Mestre de gravação nv " + std::string(level.is_string() ? "60" : level == 48 ? "48" : "2147483647") + "\nCheio");
    }
    act("master");
    EXPECT_NE(modalText().find("Cheio"), std::string::npos);
}

TEST_F(PetPveTest, ALevelUpAsksFirstAndSendsTheSelectedCellsLevel) {
    panelData({{"cells", {{"s0", json::array({{{"lv", 4}}, {{"lv", 7}}})}, {"s2", "nada"}}}});
    // Nothing selected since the opening: no box, nothing sent.
    act("lvl");
    EXPECT_FALSE(game->isModalOpen());
    struct Case {
        const char* cell;
        int part, index;
        double level;
    } const cases[] = {{"0:1", 0, 1, 7}, {"0", 0, 0, 4}, {"0:9", 0, 9, 0}, {"2:0", 2, 0, 0}, {"5:0", 5, 0, 0}};
    std::vector<json> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        act("cell", c.cell);
        EXPECT_EQ(panel()->selPart, c.part);
        EXPECT_EQ(panel()->selCell, c.index);
        act("lvl");
        ASSERT_NE(modalText().find("Certifique-se de atualizar a gravação?"), std::string::npos);
        // The choice made when asked counts, not one made after.
        act("cell", "1:1");
        ASSERT_TRUE(clickModal(*game, "go"));
        // Its answer settles the call, so the next level-up is not a repeat.
        result("ppLevelUpPetIcon", true, json::object());
        expected.push_back(json::array(
            {nullptr, {{"isLocked", false}, {"level", c.level}, {"partIndex", c.part}, {"iconIndex", c.index}}}));
    }
    act("lvl");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(calls("ppLevelUpPetIcon"), expected);
    result("ppLevelUpPetIcon", false, json::object());
    EXPECT_EQ(toast(), "Não foi possível concluir a ação.");
}

}  // namespace
}  // namespace qz::test
