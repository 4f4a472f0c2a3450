// The farm panel in a game against the fake service's farm: opened by its
// key, fed by the service's answers, drawn by the framework's per-frame view,
// tapped through its pointer operation. Made-up answers go in only once the
// service's own have been applied, so the two never cross.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "panels/farm/Fazenda.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

// A farm document as the service sends it, with the given members laid over it.
nlohmann::json farmDoc(const nlohmann::json& extra = nlohmann::json::object()) {
    using json = nlohmann::json;
    json plots = json::array();
    for (int i = 0; i < 18; ++i)
        plots.push_back(i < 8 ? json{{"open", true}} : json{{"open", false}, {"lv", 5}, {"cost", 1500}});
    plots[1] = {{"open", true}, {"crop", "tomate"}, {"at", 0}, {"ready", 9e12}};
    plots[2] = {{"open", true}, {"crop", "tomate"}, {"at", 0}, {"ready", 1000}};
    json doc = {{"name", "Heroi"},
                {"plots", plots},
                {"animals", json::array({json{{"k", "galinha"}, {"at", 0}, {"ready", 9e12}}, json{{"k", "galinha"}},
                                         json{{"k", "vaca"}, {"at", 0}, {"ready", 1000}}})},
                {"pens", json::array({json{{"t", "galinheiro"}, {"cap", 2}}, json{{"t", "curral"}}, json{{"t", ""}}})},
                {"penDefs", {{"galinheiro", {{"name", "Galinheiro"}, {"price", 80}, {"animal", "galinha"}}},
                             {"curral", {{"name", "Curral"}, {"price", 2000}, {"animal", "vaca"}}}}},
                {"animalDefs", {{"galinha", {{"name", "Galinha"}, {"price", 30}, {"eat", 1}, {"food", "trigo"},
                                             {"prod", "ovo"}, {"res", "2060100100002"}}},
                                {"vaca", {{"name", "Vaca"}, {"price", 90}, {"eat", 2}, {"food", "trigo"},
                                          {"prod", "leite"}, {"res", "2060100100001"}}}}},
                {"seeds", {{"tomate", 2}}},
                {"seedTiers", json::array({json{{"lv", 0}, {"name", "Comuns"}}, json{{"lv", 4}, {"name", "Raras"}}})},
                {"crops", {{"trigo", {{"tier", 0}, {"min", 1}, {"name", "Trigo"}, {"yield", 3}, {"xp", 2}, {"seed", 5}}},
                           {"tomate", {{"tier", 0}, {"min", 30}, {"name", "Tomate"}, {"seed", 9}}},
                           {"dourada", {{"tier", 0}, {"fest", true}, {"name", "Dourada"}}}}},
                {"goods", {{"trigo", {{"name", "Trigo"}, {"sell", 4}}},
                           {"tomate", {{"name", "Tomate"}, {"sell", 7}}},
                           {"ovo", {{"name", "Ovo"}, {"sell", 9}}},
                           {"leite", {{"name", "Leite"}, {"sell", 12}}}}},
                {"store", {{"trigo", 1}, {"ovo", 2}}},
                {"orders", json::array({json{{"items", json::array({json{{"k", "trigo"}, {"n", 3}}})}, {"coins", 60}},
                                        json{{"at", 99}}})},
                {"level", 3},
                {"xp", 40},
                {"xpNeed", 100},
                {"coins", 500},
                {"prata", 20},
                {"now", 100000}};
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

class FazendaTest : public PanelFixture<Fazenda> {
protected:
    FazendaTest() : PanelFixture("fazenda") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
    }

    Fazenda& open(const json& doc = farmDoc()) {
        EXPECT_TRUE(game->openSysPanel("fazenda"));
        view();
        result("getFazenda", true, doc);
        return *panel();
    }
    // A release right after a press at the same panel point.
    void tap(float x, float y) {
        panel()->pointer(0, x, y);
        panel()->pointer(2, x, y);
        view();
    }
    void tapPlotCentre(int i) { tap(farmPlotSlots[i].cx / 2, farmPlotSlots[i].cy / 2); }
    std::string text(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
    std::vector<json> acts() {
        std::vector<json> out;
        for (const json& args : calls("fazendaAct")) out.push_back(args.at(0));
        return out;
    }
};

TEST_F(FazendaTest, OpeningAsksForTheFarmAndDrawsHeaderAndCounters) {
    open();
    EXPECT_EQ(calls("getFazenda"), std::vector<json>{json::array({nullptr})});
    EXPECT_EQ(text("me-name"), "Roça de Heroi");
    EXPECT_EQ(text("me-lv"), "Nv. 3");
    EXPECT_EQ(text("me-xptx"), "XP 40 / 100");
    EXPECT_EQ(text("me-prata"), "Prata 20");
    EXPECT_EQ(text("i-coins"), "Moedas da Roça: 500");
    EXPECT_EQ(text("i-plots"), "Plantações: 2/8 (1 prontas)");
    EXPECT_EQ(text("i-pets"), "Mascotes: 3/4");
    EXPECT_EQ(text("i-store"), "Armazém: 3 itens");
    EXPECT_EQ(text("i-orders"), "Pedidos: 1 esperando");
    EXPECT_EQ(text("badge"), "1");
    EXPECT_NE(text("pets").find("id=\"pw2\""), std::string::npos);
    EXPECT_NE(text("bubbles").find("id=\"tm1\""), std::string::npos);
    EXPECT_EQ(text("bubbles").find("id=\"tm2\""), std::string::npos) << "a ripe crop has no timer";
    result("getFazenda", true, farmDoc({{"name", ""}, {"xpNeed", 0}, {"xp", 7}}));
    EXPECT_EQ(text("me-name"), "Minha Roça");
    EXPECT_EQ(text("me-xptx"), "XP 7 / 1") << "xpNeed 0 counts as 1";
}

TEST_F(FazendaTest, PlantingWithoutASeedBuysOneFirstAndPlantsAfterTheAnswer) {
    Fazenda& f = open(farmDoc({{"seeds", json::object()}}));
    tapPlotCentre(6);
    EXPECT_EQ(f.tab, "plant") << "an empty plot without a seed in hand opens the seed shop";
    EXPECT_EQ(f.targetPlot, 6);
    const std::string body = text("pop-body");
    EXPECT_NE(body.find("data-act=\"seed\" data-id=\"trigo\""), std::string::npos) << body;
    EXPECT_EQ(body.find("Dourada"), std::string::npos) << "festival crops are not sold here";
    EXPECT_LT(body.find("Trigo"), body.find("Tomate")) << "shorter growth first";
    f.action("seed", "trigo");
    EXPECT_EQ(f.actQueue.size(), 1u) << "the plant act waits for the purchase";
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "buySeed"}, {"crop", "trigo"}, {"n", 1}}}));
    result("fazendaAct", true, farmDoc({{"msg", "Comprou."}, {"seeds", {{"trigo", 1}}}, {"now", 100001}}));
    EXPECT_EQ(f.tip, "") << "a message of a chain's earlier act is not shown";
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "buySeed"}, {"crop", "trigo"}, {"n", 1}},
                                         {{"act", "plant"}, {"i", 6}, {"crop", "trigo"}}}));
    result("fazendaAct", true, farmDoc({{"msg", "Plantado: Trigo."}, {"now", 100002}}));
    EXPECT_EQ(f.tip, "Plantado: Trigo.");
    EXPECT_EQ(f.seedSel, "trigo") << "planting mode stays on";
    EXPECT_EQ(text("mode"), "Plantando Trigo (0)  •  toque aqui para parar");
    EXPECT_EQ(f.tab, "");
}

TEST_F(FazendaTest, AFailedCallDropsTheQueuedActs) {
    Fazenda& f = open(farmDoc({{"seeds", json::object()}}));
    f.plantAt(2, "trigo");
    ASSERT_EQ(f.actQueue.size(), 1u);
    result("fazendaAct", false, json());
    EXPECT_TRUE(f.actQueue.empty());
    EXPECT_EQ(toast(), "A roça não respondeu. Tente de novo.");
    EXPECT_EQ(acts().size(), 1u) << "the plant act never goes out";
}

TEST_F(FazendaTest, ARefusedActKeepsTheNewDocumentShowsItsMessageAndDropsTheQueue) {
    Fazenda& f = open();
    f.sendActChain({json{{"act", "buySeed"}, {"crop", "trigo"}, {"n", 1}}, json{{"act", "plant"}, {"i", 0}}});
    result("fazendaAct", true, farmDoc({{"ok", false}, {"msg", "Sem moedas."}, {"now", 5}}));
    EXPECT_TRUE(f.actQueue.empty());
    EXPECT_EQ(f.tip, "Sem moedas.");
    EXPECT_EQ(toast(), "Sem moedas.");
    EXPECT_EQ(f.data.value("now", 0), 5);
    result("fazendaAct", true, json{{"msg", "Erro."}});
    EXPECT_EQ(toast(), "Erro.") << "an answer without plots is said";
    EXPECT_EQ(f.data.value("now", 0), 5);
    EXPECT_EQ(acts().size(), 1u);
}

TEST_F(FazendaTest, HarvestingARipePlotRisesItsYieldThenTheTextFades) {
    Fazenda& f = open();
    tapPlotCentre(2);
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "harvest"}, {"i", 2}}}));
    result("fazendaAct", true, farmDoc({{"msg", "Você colheu 3 Trigo."}, {"now", 100003}}));
    ASSERT_EQ(f.floatTexts.size(), 1u);
    EXPECT_EQ(f.floatTexts[0].text, "+ 3 Trigo");
    EXPECT_FLOAT_EQ(f.floatTexts[0].x, farmPlotSlots[2].cx / 2);
    EXPECT_EQ(f.fxX, -1.0f);
    EXPECT_NE(text("fx").find(">+ 3 Trigo</div>"), std::string::npos);
    // No harvest text for a message without "colheu " or one that no tap asked for.
    f.tapPlot(2);
    result("fazendaAct", true, farmDoc({{"msg", "Você colheu"}, {"now", 100004}}));
    result("getFazenda", true, farmDoc({{"msg", "Você colheu 2 Trigo."}, {"now", 100005}}));
    EXPECT_EQ(f.floatTexts.size(), 1u);
    for (int i = 0; i < 40; ++i) frame(0.05);
    EXPECT_TRUE(f.floatTexts.empty());
    EXPECT_EQ(text("fx"), "");
}

TEST_F(FazendaTest, TheTapRulesOfThePointer) {
    Fazenda& f = open(farmDoc({{"animals", json::array()}}));
    const FarmPlotSlot& s = farmPlotSlots[1];
    const float x = s.cx / 2, y = s.cy / 2;
    f.pointer(0, x, y);
    f.pointer(2, x + 9, y);
    EXPECT_EQ(f.selPlot, -1) << "a drag of 9 dp is no tap";
    f.pointer(0, x - 8, y);
    f.pointer(2, x, y);
    EXPECT_EQ(f.selPlot, 1) << "a growing plot shows its tip";
    view();
    EXPECT_EQ(text("tip-a"), "Tomate");
    EXPECT_EQ(text("tip-b").rfind("Semente • colhe em ", 0), 0u) << text("tip-b");
    EXPECT_EQ(text("tip-d"), "Sem pragas. Volte mais tarde!");
    f.action("tab", "store");
    tap(300, 200);
    EXPECT_EQ(f.tab, "store") << "a tap inside the window's rectangle does nothing";
    tap(50, 300);
    EXPECT_EQ(f.tab, "") << "a tap beside the window closes it";
    EXPECT_TRUE(acts().empty()) << "and reaches no plot";
    f.action("tab", "store");
    tap(700, 487);
    EXPECT_EQ(f.tab, "store") << "the bottom strip is ignored";
    tap(700, 486);
    EXPECT_EQ(f.tab, "") << "y 486 is still handled";
}

TEST_F(FazendaTest, PlotTapsPickTheirActByState) {
    const json plots = json::array({
        json{{"open", false}, {"cost", 1500}, {"lv", 4}},
        json{{"open", true}, {"straw", true}, {"crop", "trigo"}},
        json{{"open", true}, {"crop", "trigo"}, {"ready", 1}, {"pests", json::array({"praga"})}},
        json{{"open", true}, {"crop", "trigo"}, {"ready", 9e15}, {"pests", json::array({"seca"})}},
        json{{"open", true}, {"crop", "trigo"}, {"ready", 9e15}, {"pests", json::array({"erva"})}, {"dry", true}},
        json{{"open", true}, {"crop", "trigo"}, {"ready", 9e15}, {"dry", true}},
        json{{"open", true}, {"crop", "trigo"}},
    });
    Fazenda& f = open(farmDoc({{"plots", plots}}));
    const char* expected[] = {"buyPlot", "clear", "harvest", "water", "care", "water", "harvest"};
    for (int i = 0; i < 7; ++i) {
        f.tapPlot(i);
        view();
        if (i == 0) {
            EXPECT_EQ(modalMessage(*game), "Abrir este canteiro por 1.500 Moedas da Roça?<br/>Precisa do nível 4 da roça.");
            ASSERT_TRUE(clickModal(*game, "go"));
        }
        const std::vector<json> sent = acts();
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(i + 1)) << "plot " << i;
        EXPECT_EQ(sent.back(), (json{{"act", expected[i]}, {"i", i}})) << "plot " << i;
        result("fazendaAct", true, farmDoc({{"plots", plots}, {"now", 100000 + i}}));
    }
}

TEST_F(FazendaTest, TwoQuickTapsSendOneAct) {
    Fazenda& f = open();
    f.tapPlot(2);
    f.tapPlot(2);
    f.action("sell", "ovo");
    EXPECT_EQ(acts().size(), 1u);
}

TEST_F(FazendaTest, ConfirmedPurchasesSendTheSlotThatWasShown) {
    Fazenda& f = open();
    f.action("buyPen", "curral");
    view();
    EXPECT_EQ(modalMessage(*game), "Construir Curral por 2.000 Moedas da Roça?");
    ASSERT_TRUE(clickModal(*game, "go"));
    result("fazendaAct", true, farmDoc({{"now", 100010}}));
    f.action("buyAnimal", "0");
    view();
    EXPECT_EQ(modalMessage(*game), "Comprar Galinha por 30 Moedas da Roça?<br/>Come 1x Trigo e produz Ovo.");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    f.action("buyAnimal", "7");
    f.action("buyPen", "nada");
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "buyPen"}, {"slot", 2}, {"t", "curral"}}}));
    result("getFazenda", true, farmDoc({{"pens", json::array({json{{"t", "curral"}}})}, {"now", 100011}}));
    f.action("buyPen", "curral");
    EXPECT_EQ(toast(), "Todos os espaços de cercado estão ocupados.");
}

TEST_F(FazendaTest, PenCardsOfferWhatEachPenCanTakeNext) {
    const json defs = {{"a-galinheiro", {{"name", "Galinheiro"}, {"price", 80}, {"lv", 1}, {"animal", "galinha"}}},
                       {"b-curral", {{"name", "Curral"}, {"price", 200}, {"lv", 1}, {"animal", "vaca"}}},
                       {"c-chiqueiro", {{"name", "Chiqueiro"}, {"price", 300}, {"lv", 1}, {"animal", "porco"}}},
                       {"estabulo", {{"name", "Estábulo"}, {"price", 900}, {"lv", 5}, {"animal", "cavalo"}}}};
    const json animalDefs = {{"galinha", {{"name", "Galinha"}, {"price", 30}, {"food", "trigo"}, {"prod", "ovo"},
                                          {"eat", 1}, {"yield", 1}, {"res", "2060100100002"}}},
                             {"vaca", {{"name", "Vaca"}, {"price", 90}, {"res", "../x"}}},
                             {"porco", {{"name", "Porco"}, {"price", 60}}}};
    json animals = json::array({json{{"k", "galinha"}, {"pen", 0}}, json{{"k", "galinha"}, {"pen", 0}}});
    for (int i = 0; i < 4; ++i) animals.push_back({{"k", "vaca"}, {"pen", 1}});
    animals.push_back({{"k", "porco"}, {"pen", 2}});
    Fazenda& f = open(farmDoc({{"level", 4},
                               {"coins", 100},
                               {"penDefs", defs},
                               {"animalDefs", animalDefs},
                               {"animals", animals},
                               {"pens", json::array({json{{"t", "a-galinheiro"}}, json{{"t", "b-curral"}, {"cap", 4}},
                                                     json{{"t", "c-chiqueiro"}, {"cap", 4}}})}}));
    act("tab", "animals");
    EXPECT_EQ(text("pop-sub"), "Construa um cercado para cada mascote. Eles comem a colheita do Armazém e produzem. "
                               "Mascotes: 7/10.");
    const std::string body = text("pop-body");
    const auto card = [&](const char* name) {
        const std::size_t named = body.find(std::string(">") + name + "</div>");
        const std::size_t at = named == std::string::npos ? named : body.rfind("<div class=\"pen card", named);
        const std::size_t end = at == std::string::npos ? at : body.find("<div class=\"pen card", at + 1);
        return at == std::string::npos ? std::string() : body.substr(at, end == std::string::npos ? end : end - at);
    };
    // Cap 2 of at most 4 with 2 animals: only the place button, wide, at 78.
    EXPECT_NE(card("Galinheiro").find("data-act=\"upgradePen\" data-id=\"0\" style=\"left:78dp; top:54dp; "
                                      "width:186.00dp; font-size:11dp;\">+1 vaga • 80</button>"),
              std::string::npos)
        << card("Galinheiro");
    EXPECT_EQ(card("Galinheiro").find("buyAnimal"), std::string::npos);
    EXPECT_NE(card("Galinheiro").find("Come 1x Trigo • Ovo x1"), std::string::npos);
    EXPECT_NE(card("Curral").find("Cercado completo!"), std::string::npos) << card("Curral");
    EXPECT_NE(card("Curral").find("img/fazenda/prod/ovo.png"), std::string::npos) << "an unsafe code makes no path";
    EXPECT_NE(card("Chiqueiro").find("class=\"btn hit gold\" data-act=\"buyAnimal\" data-id=\"2\" style=\"left:78dp; "
                                     "top:54dp; width:186.00dp;"),
              std::string::npos)
        << card("Chiqueiro");
    const std::string locked = card("Estábulo");
    EXPECT_NE(locked.find("Libera no nível 5"), std::string::npos) << locked;
    EXPECT_EQ(locked.find("buyPen"), std::string::npos);
    EXPECT_NE(body.find("class=\"pen card off\" style=\"left:280.00dp; top:90.00dp;\""), std::string::npos)
        << "the locked pen comes fourth: by level, then by key";
    EXPECT_NE(card("Galinheiro").find("/npc-motions/2060100100002/idle/1/0.png?v=npc-hd-v35"), std::string::npos);
    (void)f;
}

TEST_F(FazendaTest, TheStoreListsGoodsInKeyOrderWithTheirButtons) {
    open(farmDoc({{"store", {{"trigo", 4}, {"ovo", 2.7}, {"milho", 0}, {"abobora", 1}, {"leite", -3},
                                          {"mel", "9"}}},
                               {"goods", {{"trigo", {{"name", "Trigo"}, {"sell", 4}, {"item", 1}}},
                                          {"ovo", {{"name", "Ovo"}, {"sell", 9}}}}}}));
    act("tab", "store");
    const std::string body = text("pop-body");
    EXPECT_EQ(text("pop-sub"),
              "Venda por Moedas da Roça ou mande para a Bolsa (os itens do jogo servem na Produção/cozinha).");
    const std::size_t a = body.find("abobora  x1"), o = body.find("Ovo  x2"), t = body.find("Trigo  x4");
    ASSERT_NE(a, std::string::npos) << body;
    ASSERT_NE(o, std::string::npos) << body;
    ASSERT_NE(t, std::string::npos) << body;
    EXPECT_LT(a, o);
    EXPECT_LT(o, t);
    EXPECT_NE(body.find("style=\"left:0; top:102.00dp;\""), std::string::npos) << "three rows, no gaps";
    EXPECT_EQ(body.find("top:153.00dp;"), std::string::npos);
    EXPECT_NE(body.find("Vende por 4 cada • pode ir para a Bolsa"), std::string::npos);
    EXPECT_NE(body.find("Vende por 9 cada</div>"), std::string::npos);
    EXPECT_NE(body.find("data-act=\"toBag\" data-id=\"trigo\""), std::string::npos);
    EXPECT_EQ(body.find("data-act=\"toBag\" data-id=\"ovo\""), std::string::npos) << "no bag button for ovo";
    EXPECT_NE(text("pop-tabs").find("Meus anúncios (0)"), std::string::npos);
    result("getFazenda", true, farmDoc({{"store", json::object()}, {"now", 100020}}));
    EXPECT_NE(text("pop-body").find("O Armazém está vazio."), std::string::npos);
}

TEST_F(FazendaTest, OrdersShowWhatIsShortAndWhenTheNextCustomerComes) {
    const json orders = json::array(
        {json{{"who", "Dona Benta"},
              {"items", json::array({json{{"k", "trigo"}, {"n", 1}}, json{{"k", "ovo"}, {"n", 5}},
                                     json{{"k", "mel"}, {"n", 1}}})},
              {"coins", 1200},
              {"xp", 8},
              {"prata", 5}},
         json{{"at", 190}}, json{{"who", "Zé"}, {"items", json::array()}}});
    open(farmDoc({{"orders", orders}}));
    act("tab", "orders");
    const std::string body = text("pop-body");
    EXPECT_NE(body.find("color:#8fd46a;\">1 / 1</span>"), std::string::npos) << body;
    EXPECT_NE(body.find("color:#e88a70;\">2 / 5</span>"), std::string::npos);
    EXPECT_NE(body.find("color:#e88a70;\">0 / 1</span>"), std::string::npos);
    EXPECT_NE(body.find("class=\"btn hit gray\" data-act=\"deliver\" data-id=\"0\""), std::string::npos);
    EXPECT_NE(body.find("class=\"btn hit gold\" data-act=\"deliver\" data-id=\"2\""), std::string::npos)
        << "an order asking nothing is ready";
    EXPECT_NE(body.find("1.200 Moedas da Roça"), std::string::npos);
    EXPECT_NE(body.find("Um novo cliente chega em 1m30s"), std::string::npos) << "at 190 s, the farm at 100 s";
    for (const char* left : {"left:0.00dp; top:0;", "left:188.00dp; top:0;", "left:376.00dp; top:0;"})
        EXPECT_NE(body.find(left), std::string::npos) << left;
    EXPECT_NE(text("pop-tabs").find("Anel do Fazendeiro"), std::string::npos);
}

TEST_F(FazendaTest, WalkersWanderInsideThePenAndGetTheirFrames) {
    Fazenda& f = open();
    for (int i = 0; i < 200; ++i) frame(0.05);
    ASSERT_EQ(f.walkers.size(), 3u);
    for (const FarmWalker& w : f.walkers) {
        EXPECT_GE(w.x, 0.08f - 1e-4f);
        EXPECT_LE(w.x, 0.92f + 1e-4f);
        EXPECT_GE(w.y, 0.12f - 1e-4f);
        EXPECT_LE(w.y, 0.92f + 1e-4f);
        EXPECT_NE(w.decor.find("/npc-motions/2060100100"), std::string::npos) << w.decor;
    }
    Rml::Element* wrapper = f.document->GetElementById("pw0");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetLocalProperty("left"), fmtFloat2(f.walkers[0].sx * 0.5f) + "dp");
    Rml::Element* image = f.document->GetElementById("pet0");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetLocalProperty("decorator").find("/npc-motions/2060100100002/"), std::string::npos);
}

TEST_F(FazendaTest, MalformedDocumentsKeepTheLastFarm) {
    Fazenda& f = open();
    const json before = f.data;
    {
        LogCapture captured;
        for (const json& bad : {json(), json(7), json("texto"), json::array(), json{{"plot", json::array()}}}) {
            result("getFazenda", true, bad);
            result("fazendaAct", true, bad);
        }
        EXPECT_NE(captured.all().find("roça: resposta sem a roça ignorada (number)"), std::string::npos)
            << captured.all();
    }
    EXPECT_EQ(f.data, before);
    for (const json& odd : {json{{"plots", 3}, {"now", "x"}},
                            json{{"plots", json::array({1, "x", nullptr})}, {"animals", "x"}, {"store", 5},
                                 {"orders", json::array({1, json{{"items", 3}}})}, {"pens", "x"}}}) {
        result("getFazenda", true, odd);
        frame(0.05);
        EXPECT_TRUE(f.walkers.empty());
    }
    EXPECT_EQ(text("i-plots"), "Plantações: 0/0");
}

}  // namespace
}  // namespace qz::test
