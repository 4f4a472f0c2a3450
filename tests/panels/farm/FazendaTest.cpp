// The farm panel in a game against the fake service's farm: opened by its
// key, fed by the service's answers, drawn by the framework's per-frame view,
// tapped through its pointer operation. Made-up answers go in only once the
// service's own have been applied, so the two never cross.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "net/NetThread.h"
#include "panels/farm/Fazenda.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "support/LogCapture.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A farm document as the service sends it, with the given members laid over it.
nlohmann::json farmDoc(const nlohmann::json& extra = nlohmann::json::object()) {
    using json = nlohmann::json;
    // Eighteen plots: the first eight are open, the other ten are locked behind level 5 and a
    // price of 1500. Of the open ones 0 and 3 to 7 are empty. Tests address plots by these
    // indices, so moving one changes what a tap on it means.
    json plots = json::array();
    for (int i = 0; i < 18; ++i)
        plots.push_back(i < 8 ? json{{"open", true}} : json{{"open", false}, {"lv", 5}, {"cost", 1500}});
    // Plot 1 is ready long after the document's clock of 100000 and so keeps growing, while plot 2
    // was ready at 1000 and is ripe. That gives the counters two planted plots of eight with one
    // of them ripe, and gives the taps one plot of each kind.
    plots[1] = {{"open", true}, {"crop", "tomate"}, {"at", 0}, {"ready", 9e12}};
    plots[2] = {{"open", true}, {"crop", "tomate"}, {"at", 0}, {"ready", 1000}};
    // The members are tuned to one another. The store holds 1 wheat and 2 eggs, so the order for 3
    // wheat stays short, and the second order holds just the time of the next customer. The third
    // pen slot is free for a purchase. "now" is in milliseconds, while an order's "at" is in
    // seconds. Changing a value here shifts the numbers expected in many tests below.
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
    // The overlay replaces whole top-level members and does not merge into them. An extra of
    // {"seeds": {"trigo": 1}} therefore leaves no tomato seeds behind, and an extra "store" has to
    // list all the goods the test wants to be held.
    for (auto it = extra.begin(); it != extra.end(); ++it) doc[it.key()] = it.value();
    return doc;
}

// Tests feed the panel through result(), which hands it the answer of a named service method, and
// then compare what it sent with acts() and what it drew with text(). Most of the documents come
// from farmDoc(), so a test states just the members it depends on.
class FazendaTest : public PanelFixture<Fazenda> {
protected:
    FazendaTest() : PanelFixture("fazenda") {}

    // A fatal assertion in the base SetUp() returns from that function alone and not from this
    // one. The check keeps enterMap() from running on a game that did not come up, which would
    // bury the first failure under later ones.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 40);
    }

    // Opening makes the panel ask for the farm, the view lets it appear, and then the made-up
    // answer is applied, so a caller gets a panel already filled from doc. The check is an EXPECT
    // because an ASSERT returns without a value and does not compile in a function that returns a
    // reference.
    Fazenda& open(const json& doc = farmDoc()) {
        EXPECT_TRUE(game->openSysPanel("fazenda"));
        view();
        result("getFazenda", true, doc);
        return *panel();
    }
    // A release right after a press at the same panel point.
    void tap(float x, float y) {
        // Kind 0 is the press and kind 2 the release. With no distance between them the pair
        // counts as a tap and not as a drag. The view afterwards brings the markup up to date, so
        // text() can be read straight after a tap.
        panel()->pointer(0, x, y);
        panel()->pointer(2, x, y);
        view();
    }
    // The slot centres are kept at twice the panel's dp, hence the halving: a cx of 300 is tapped
    // at 150 dp.
    void tapPlotCentre(int i) { tap(farmPlotSlots[i].cx / 2, farmPlotSlots[i].cy / 2); }
    // A missing element gives a text of its own instead of a null access, which also keeps it
    // apart from an element that is present but empty. Several tests do compare with the empty
    // string, such as the one for the history's strip.
    std::string text(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
    // Each call carries an array of arguments whose first is the act's document. The list grows
    // over the whole test and is not emptied between steps, so the tests compare it in full, by
    // its size or by its last entry.
    std::vector<json> acts() {
        std::vector<json> out;
        for (const json& args : calls("fazendaAct")) out.push_back(args.at(0));
        return out;
    }
};

// The service's clock at the edge of its type draws the farm (the view's
// signature counts it held to its range).
TEST_F(FazendaTest, AClockAtTheEdgeOfItsTypeDrawsTheFarm) {
    // The two clocks lie on either side of both ready times, 1000 and 9e12, so the number of ripe
    // plots differs between the rounds. Just the beginning of the counter is compared: rfind()
    // with position 0 finds the text at the very start or not at all.
    for (const double now : {1e308, -1e308}) {
        SCOPED_TRACE(now);
        open(farmDoc({{"now", now}}));
        // What is ripe follows the clock; the plots are all there.
        EXPECT_EQ(text("i-plots").rfind("Plantações: 2/8", 0), 0u) << text("i-plots");
        // The panel is closed and viewed once, so the second clock goes through the whole opening
        // again and does not merely update a farm that is already drawn.
        panel()->open = false;
        view();
    }
}

// The expected texts follow from farmDoc(): 1 wheat and 2 eggs are 3 items, and one of the two
// orders has goods to ask for. The pets read 3 of 4 because the first pen states a capacity of 2
// and the second, which states none, counts as 2 as well. Plot 1 grows and so has the timer "tm1".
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

// Planting with no seed held is a chain of two acts. The purchase goes out at once and the
// planting waits in actQueue until the purchase is answered. The test walks through both answers
// and checks at each step what has been sent and which message is shown.
TEST_F(FazendaTest, PlantingWithoutASeedBuysOneFirstAndPlantsAfterTheAnswer) {
    Fazenda& f = open(farmDoc({{"seeds", json::object()}}));
    // Plot 6 is open and bears nothing, and the farm here has no seeds, so the tap can neither
    // harvest nor plant and leads to the shop. The plot is remembered in targetPlot, which is
    // where the chosen seed goes in the end.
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
    // This answer is what releases the queued planting. It carries a message too, but with an act
    // still to follow the tip stays empty, and the player reads the message of the last act.
    result("fazendaAct", true, farmDoc({{"msg", "Comprou."}, {"seeds", {{"trigo", 1}}}, {"now", 100001}}));
    EXPECT_EQ(f.tip, "") << "a message of a chain's earlier act is not shown";
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "buySeed"}, {"crop", "trigo"}, {"n", 1}},
                                         {{"act", "plant"}, {"i", 6}, {"crop", "trigo"}}}));
    // This document carries farmDoc()'s own seeds, two tomatoes and no wheat, so the banner below
    // counts 0 wheat seeds although the planting mode stays on.
    result("fazendaAct", true, farmDoc({{"msg", "Plantado: Trigo."}, {"now", 100002}}));
    EXPECT_EQ(f.tip, "Plantado: Trigo.");
    EXPECT_EQ(f.seedSel, "trigo") << "planting mode stays on";
    EXPECT_EQ(text("mode"), "Plantando Trigo (0)  •  toque aqui para parar");
    EXPECT_EQ(f.tab, "");
}

// The seed window's one-line subtitle sits in the middle of its band, as a
// two-line one fills it; the planting banner and its close button stand
// clear of the farm's card and of the side buttons, laid out and placed as
// the interface draws them.
TEST_F(FazendaTest, TheSubtitleSitsMidBandAndThePlantingBannerClearsTheCardAndTheSideButtons) {
    // The checks are about geometry, not markup. The test therefore views the panel, steps it once
    // and then reads the boxes that the layout gave the elements.
    Fazenda& f = open();
    // An element counts here when it exists, is visible along with its parents and has a box on
    // the screen. On failure the id is named and an empty rectangle comes back, so the comparisons
    // after it still run.
    const auto box = [&](const char* id) {
        Rml::Rectanglef r{};
        Rml::Element* e = panel()->document->GetElementById(id);
        EXPECT_TRUE(e && e->IsVisible(true) && Rml::Paint::elementScreenBox(e, r)) << id;
        return r;
    };
    f.action("tab", "plant");
    view();
    stepUndrawn();
    Rml::Element* sub = panel()->document->GetElementById("pop-sub");
    // The subtitle must hold a single text node and that node a single run, because the measure
    // below takes the baseline of the first run. With two lines it would describe the upper one
    // alone.
    ASSERT_TRUE(sub && sub->GetNumChildren() == 1 && sub->GetChild(0)->isText()) << text("pop-sub");
    Rml::Element* line = sub->GetChild(0);
    ASSERT_EQ(line->box().runs.size(), 1u) << "the seed window's subtitle is one line: " << text("pop-sub");
    Rml::Vector2f at;
    Rml::Matrix2f total;
    ASSERT_TRUE(Rml::Paint::elementPlacement(line, at, total));
    // The ink is taken to reach from 0.8 of the font size above the baseline to 0.2 below it. At a
    // size of 10 with the baseline at 50 that is 42 to 52, with its middle at 47. Both ends go
    // through the element's transform, so they compare with the screen box of the band, and the
    // middles may differ by a tenth of the band's height.
    const float fs = line->computed().fontSize;
    const float base = at.y + line->box().runs[0].position.y;
    const Rml::Vector2f top = total.apply({0, base - 0.8f * fs}), bottom = total.apply({0, base + 0.2f * fs});
    const Rml::Rectanglef band = box("pop-sub");
    EXPECT_NEAR((top.y + bottom.y) / 2, band.y + band.height / 2, 0.1f * band.height)
        << "the line's ink from " << top.y << " to " << bottom.y << " in a band from " << band.y << " to "
        << band.y + band.height;

    // The window is closed first, and then a seed that is held is chosen. The farm has 2 tomato
    // seeds, which is the number the banner shows.
    f.action("tab", "");
    f.action("seed", "tomate");
    view();
    stepUndrawn();
    ASSERT_EQ(text("mode"), "Plantando Tomate (2)  •  toque aqui para parar");
    // Two boxes are apart when one ends before the other begins along at least one axis. Edges
    // that just touch pass: a box from 0 to 10 and one that starts at 10 are apart.
    const auto apart = [](const Rml::Rectanglef& a, const Rml::Rectanglef& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    const Rml::Rectanglef mode = box("mode"), close = box("mode-x"), card = box("card"), side = box("side");
    EXPECT_TRUE(apart(mode, card)) << "the banner from " << mode.x << " runs over the card, which ends at "
                                   << card.x + card.width;
    EXPECT_TRUE(apart(close, card));
    EXPECT_TRUE(apart(mode, side));
    EXPECT_TRUE(apart(close, side)) << "the banner's × ends at " << close.x + close.width << ", the side buttons begin at "
                                    << side.x;
    EXPECT_TRUE(apart(mode, close));
}

TEST_F(FazendaTest, AFailedCallDropsTheQueuedActs) {
    // plantAt() is called directly, so the rules of a tap do not come into it, even though plot 2
    // bears a ripe crop here. Without a seed it sends the purchase and queues the planting, and
    // that queue is what the failed answer has to empty.
    Fazenda& f = open(farmDoc({{"seeds", json::object()}}));
    f.plantAt(2, "trigo");
    ASSERT_EQ(f.actQueue.size(), 1u);
    // The false says that the call itself failed, and no document comes with it. This differs from
    // a refusal, which arrives as a successful call whose document says "ok" false.
    result("fazendaAct", false, json());
    EXPECT_TRUE(f.actQueue.empty());
    EXPECT_EQ(toast(), "A roça não respondeu. Tente de novo.");
    EXPECT_EQ(acts().size(), 1u) << "the plant act never goes out";
}

TEST_F(FazendaTest, ARefusedActKeepsTheNewDocumentShowsItsMessageAndDropsTheQueue) {
    // The service can refuse an act and still send a whole farm. That farm is taken over, seen
    // here by its "now" of 5, but the rest of the chain is dropped, since the planting relied on
    // the purchase that was refused.
    Fazenda& f = open();
    f.sendActChain({json{{"act", "buySeed"}, {"crop", "trigo"}, {"n", 1}}, json{{"act", "plant"}, {"i", 0}}});
    result("fazendaAct", true, farmDoc({{"ok", false}, {"msg", "Sem moedas."}, {"now", 5}}));
    EXPECT_TRUE(f.actQueue.empty());
    EXPECT_EQ(f.tip, "Sem moedas.");
    EXPECT_EQ(toast(), "Sem moedas.");
    EXPECT_EQ(f.data.value("now", 0), 5);
    // An answer without "plots" is not taken for a farm: its message is shown and the farm held
    // before stays, so "now" is still 5 afterwards.
    result("fazendaAct", true, json{{"msg", "Erro."}});
    EXPECT_EQ(toast(), "Erro.") << "an answer without plots is said";
    EXPECT_EQ(f.data.value("now", 0), 5);
    EXPECT_EQ(acts().size(), 1u);
}

TEST_F(FazendaTest, HarvestingARipePlotRisesItsYieldThenTheTextFades) {
    // The rising text is cut out of the service's message and not worked out from the plot. Plot 2
    // bears tomatoes, yet the text reads "+ 3 Trigo", which is what follows "colheu " without the
    // full stop.
    Fazenda& f = open();
    tapPlotCentre(2);
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "harvest"}, {"i", 2}}}));
    result("fazendaAct", true, farmDoc({{"msg", "Você colheu 3 Trigo."}, {"now", 100003}}));
    ASSERT_EQ(f.floatTexts.size(), 1u);
    EXPECT_EQ(f.floatTexts[0].text, "+ 3 Trigo");
    // The text starts at the centre of the tapped plot. The tap had left its place in fxX, and the
    // answer has used it up, leaving the -1 that stands for no place waiting.
    EXPECT_FLOAT_EQ(f.floatTexts[0].x, farmPlotSlots[2].cx / 2);
    EXPECT_EQ(f.fxX, -1.0f);
    EXPECT_NE(text("fx").find(">+ 3 Trigo</div>"), std::string::npos);
    // No harvest text for a message without "colheu " or one that no tap asked for.
    f.tapPlot(2);
    // The first message ends right after "colheu" and so has no amount to show. The second has the
    // full wording but answers a plain request for the farm, not a tap. The count stays at the one
    // text from before.
    result("fazendaAct", true, farmDoc({{"msg", "Você colheu"}, {"now", 100004}}));
    result("getFazenda", true, farmDoc({{"msg", "Você colheu 2 Trigo."}, {"now", 100005}}));
    EXPECT_EQ(f.floatTexts.size(), 1u);
    // Forty steps of 0.05 s make two seconds of game time, by which the text must have left both
    // the list and the markup.
    for (int i = 0; i < 40; ++i) stepUndrawn(0.05);
    EXPECT_TRUE(f.floatTexts.empty());
    EXPECT_EQ(text("fx"), "");
}

TEST_F(FazendaTest, TheTapRulesOfThePointer) {
    // The farm has no animals here, so none can wander under the pointer, and the taps below meet
    // the plots or the window alone.
    Fazenda& f = open(farmDoc({{"animals", json::array()}}));
    const FarmPlotSlot& s = farmPlotSlots[1];
    const float x = s.cx / 2, y = s.cy / 2;
    // The limit between a tap and a drag lies between 8 and 9 dp. Releasing 9 dp away selects
    // nothing, while the next pair, 8 dp apart, still selects the plot. Plot 1 is growing, so the
    // tap shows its tip and sends no act.
    f.pointer(0, x, y);
    f.pointer(2, x + 9, y);
    EXPECT_EQ(f.selPlot, -1) << "a drag of 9 dp is no tap";
    f.pointer(0, x - 8, y);
    f.pointer(2, x, y);
    EXPECT_EQ(f.selPlot, 1) << "a growing plot shows its tip";
    view();
    EXPECT_EQ(text("tip-a"), "Tomate");
    // With the planting at 0, the harvest at 9e12 and the clock at 100000 the crop has barely
    // begun to grow, so the tip names the seed stage. The remaining time is left open by comparing
    // just the start of the text.
    EXPECT_EQ(text("tip-b").rfind("Semente • colhe em ", 0), 0u) << text("tip-b");
    EXPECT_EQ(text("tip-d"), "Sem pragas. Volte mais tarde!");
    // While a window is open a tap is judged against the window first. Inside its rectangle the
    // tap changes nothing, beside it the window closes, and the plot underneath is not reached by
    // the tap that closed it.
    f.action("tab", "store");
    tap(300, 200);
    EXPECT_EQ(f.tab, "store") << "a tap inside the window's rectangle does nothing";
    tap(50, 300);
    EXPECT_EQ(f.tab, "") << "a tap beside the window closes it";
    EXPECT_TRUE(acts().empty()) << "and reaches no plot";
    f.action("tab", "store");
    // The point is the same but for one dp of height. At 487 the tap falls in the strip that
    // ignores taps and the window stays, while at 486 the same tap closes it.
    tap(700, 487);
    EXPECT_EQ(f.tab, "store") << "the bottom strip is ignored";
    tap(700, 486);
    EXPECT_EQ(f.tab, "") << "y 486 is still handled";
}

TEST_F(FazendaTest, PlotTapsPickTheirActByState) {
    // Each plot settles one question of precedence. Straw is cleared although a crop is named, a
    // ripe crop is harvested although it has a pest, a drought is watered, and weeds are cared for
    // although the plot is dry as well. The last plot has no ready time and counts as ripe.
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
    // Each round is answered before the next tap, since an act asked for while another is out is
    // dropped. The list of acts must grow by exactly one a round, which also shows that no tap
    // sent two.
    for (int i = 0; i < 7; ++i) {
        f.tapPlot(i);
        view();
        // The locked plot is the one case with a question in between, so its act goes out after
        // the button of the dialog and not on the tap. The farm is at level 3 and the plot asks
        // for 4, and the act is sent all the same: the answer is left to the service.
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
    // Three requests are made with no answer in between, and just the first goes out. The sale
    // shows that the rule holds across different kinds of act and not merely for a repeated one.
    Fazenda& f = open();
    f.tapPlot(2);
    f.tapPlot(2);
    f.action("sell", "ovo");
    EXPECT_EQ(acts().size(), 1u);
}

TEST_F(FazendaTest, ConfirmedPurchasesSendTheSlotThatWasShown) {
    Fazenda& f = open();
    // The purchase names a slot, which the panel finds itself: slots 0 and 1 are built and slot 2
    // has an empty type, so 2 is sent. The price of 2000 is above the 500 coins held, and the
    // panel still asks and sends.
    f.action("buyPen", "curral");
    view();
    EXPECT_EQ(modalMessage(*game), "Construir Curral por 2.000 Moedas da Roça?");
    ASSERT_TRUE(clickModal(*game, "go"));
    result("fazendaAct", true, farmDoc({{"now", 100010}}));
    // An animal is bought by the index of its pen. Pen 0 is the hen house, so the dialog offers a
    // hen. Cancelling sends nothing, and neither do an index without a pen and a pen type that is
    // not defined.
    f.action("buyAnimal", "0");
    view();
    EXPECT_EQ(modalMessage(*game), "Comprar Galinha por 30 Moedas da Roça?<br/>Come 1x Trigo e produz Ovo.");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    f.action("buyAnimal", "7");
    f.action("buyPen", "nada");
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "buyPen"}, {"slot", 2}, {"t", "curral"}}}));
    // The one slot of this farm is built, so no place is left. The panel says so at once and opens
    // no dialog.
    result("getFazenda", true, farmDoc({{"pens", json::array({json{{"t", "curral"}}})}, {"now", 100011}}));
    f.action("buyPen", "curral");
    EXPECT_EQ(toast(), "Todos os espaços de cercado estão ocupados.");
}

TEST_F(FazendaTest, PenCardsOfferWhatEachPenCanTakeNext) {
    // The first three types share level 1, so their order comes from their keys, which the JSON
    // object keeps sorted. The prefixes a, b and c make that order plain, and the stable, at level
    // 5, has to come after them.
    const json defs = {{"a-galinheiro", {{"name", "Galinheiro"}, {"price", 80}, {"lv", 1}, {"animal", "galinha"}}},
                       {"b-curral", {{"name", "Curral"}, {"price", 200}, {"lv", 1}, {"animal", "vaca"}}},
                       {"c-chiqueiro", {{"name", "Chiqueiro"}, {"price", 300}, {"lv", 1}, {"animal", "porco"}}},
                       {"estabulo", {{"name", "Estábulo"}, {"price", 900}, {"lv", 5}, {"animal", "cavalo"}}}};
    const json animalDefs = {{"galinha", {{"name", "Galinha"}, {"price", 30}, {"food", "trigo"}, {"prod", "ovo"},
                                          {"eat", 1}, {"yield", 1}, {"res", "2060100100002"}}},
                             {"vaca", {{"name", "Vaca"}, {"price", 90}, {"res", "../x"}}},
                             {"porco", {{"name", "Porco"}, {"price", 60}}}};
    // The pens are filled to differ: 2 hens in a pen for 2, 4 cows in a pen for 4 and 1 pig in a
    // pen for 4. This makes 7 animals on 10 places, the numbers of the subtitle.
    json animals = json::array({json{{"k", "galinha"}, {"pen", 0}}, json{{"k", "galinha"}, {"pen", 0}}});
    for (int i = 0; i < 4; ++i) animals.push_back({{"k", "vaca"}, {"pen", 1}});
    animals.push_back({{"k", "porco"}, {"pen", 2}});
    // Level 4 is one short of what the stable asks. The 100 coins cover the pig at 60, which is
    // why its button is gold.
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
    // One card is cut out of the window's markup, from the last card opening before the title up
    // to the next opening, or to the end for the last card. Searching the whole body instead would
    // let a neighbouring card satisfy a check. A title that is not found gives an empty string.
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
    // Cards are laid two to a row. The fourth, at index 3, falls in the second column and the
    // second row, which is 280 dp across and 90 dp down.
    EXPECT_NE(body.find("class=\"pen card off\" style=\"left:280.00dp; top:90.00dp;\""), std::string::npos)
        << "the locked pen comes fourth: by level, then by key";
    EXPECT_NE(card("Galinheiro").find("/npc-motions/2060100100002/idle/1/0.png?v=npc-hd-v35"), std::string::npos);
    (void)f;
}

TEST_F(FazendaTest, TheStoreListsGoodsInKeyOrderWithTheirButtons) {
    // Each good tries one kind of amount: 2.7 is shown as 2, while 0, a negative number and a
    // number sent as text are left out. The pumpkin is missing from "goods" and is listed under
    // its bare key. Wheat alone has an "item", which is what brings the button for the bag.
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
    // Rows are 51 dp apart, so three of them stand at 0, 51 and 102. A row at 153 would mean that
    // a good with nothing to show had still taken a place.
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
    // The store holds 1 wheat and 2 eggs and no honey. The first order is thus met in one item and
    // short in two, which turns its button gray. The second entry is an empty place with the time
    // of the next customer, and the third asks for nothing and counts as met.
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
    // Order times are in seconds and the farm's clock in milliseconds, so the wait is 190 less
    // 100000 / 1000, or 90 seconds. The three cards stand 188 dp apart, the empty place included.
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

TEST_F(FazendaTest, OrderCountsPastTheirRangeAreHeldWhenCountingWhatCanBeDelivered) {
    // An amount of 1e300 does not fit an integer, and converting it unchecked would be undefined,
    // so it is held to a range first. In order C the negative eggs do not make up for the missing
    // wheat: each item has to be met on its own.
    const json orders = json::array({json{{"who", "A"}, {"items", json::array({json{{"k", "trigo"}, {"n", 1e300}}})}},
                                     json{{"who", "B"}, {"items", json::array({json{{"k", "trigo"}, {"n", -1e300}}})}},
                                     json{{"who", "C"}, {"items", json::array({json{{"k", "trigo"}, {"n", 1e300}},
                                                                               json{{"k", "ovo"}, {"n", -1e300}}})}}});
    open(farmDoc({{"orders", orders}}));
    EXPECT_EQ(text("i-orders"), "Pedidos: 3 esperando");
    EXPECT_EQ(text("badge"), "1") << "only the order asking less than nothing can be delivered";
    act("tab", "orders");
    EXPECT_NE(text("pop-body").find("data-act=\"deliver\" data-id=\"1\""), std::string::npos) << text("pop-body");
}

// The fair document of an answer: nine listings of other players when not told otherwise.
json fairListings(int n, double price = 10) {
    // The quantity of a listing is its position counted from 1, so the first row of a page tells
    // which listing it is. The 3700 seconds left are read as 1h01m where the time is shown.
    json list = json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"k", "trigo"}, {"qty", i + 1}, {"price", price}, {"id", 7000 + i}, {"seller", "Lia"},
                        {"left", 3700}});
    return list;
}

TEST_F(FazendaTest, TheFairPagesItsListingsFourAtATime) {
    // At four a page, nine listings fill three pages and the last begins with listing 9. Four
    // listings fit one page and need no pager, and a fifth opens a second page that begins with
    // it.
    struct Case {
        int listings, nextClicks;
        const char* pager;     // the page text, or null when no pager is drawn
        const char* firstRow;  // what the row at top 0 reads
        bool nextGray, prevGray;
    } cases[] = {
        {9, 0, "Página 1/3", "Trigo  x1", false, true},
        {9, 2, "Página 3/3", "Trigo  x9", true, false},
        {9, 5, "Página 3/3", "Trigo  x9", true, false},  // past the end stays on the last page
        {4, 3, nullptr, "Trigo  x1", false, false},
        {5, 1, "Página 2/2", "Trigo  x5", true, false},
    };
    Fazenda& f = open();
    act("tab", "feira");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.listings) + " listings, " + std::to_string(c.nextClicks) + " clicks");
        // The page is kept from case to case. It is at most the third, so three clicks back reach
        // the first, and clicks beyond that change nothing.
        act("fPage", "prev");
        act("fPage", "prev");
        act("fPage", "prev");
        result("fazendaAct", true, farmDoc({{"feira", {{"list", fairListings(c.listings)}}}}));
        for (int i = 0; i < c.nextClicks; ++i) act("fPage", "next");
        const std::string body = text("pop-body");
        const std::size_t row = body.find("top:0.00dp;");
        ASSERT_NE(row, std::string::npos) << body;
        // The row's title must begin with the expected text. The 15 is the length of the opening
        // tag that is searched for, so the two positions agree just when the text follows that tag
        // directly.
        EXPECT_EQ(body.find(c.firstRow, row), body.find("<div class=\"a\">", row) + 15) << body;
        if (!c.pager) {
            EXPECT_EQ(body.find("Página"), std::string::npos) << body;
            continue;
        }
        EXPECT_NE(body.find(c.pager), std::string::npos) << body;
        EXPECT_EQ(body.find("class=\"btn hit gray\" data-act=\"fPage\" data-id=\"next\"") != std::string::npos,
                  c.nextGray);
        EXPECT_EQ(body.find("class=\"btn hit gray\" data-act=\"fPage\" data-id=\"prev\"") != std::string::npos,
                  c.prevGray);
    }
    // Pages count from 0. The last case has five listings and one click, which leaves the panel on
    // its second page.
    EXPECT_EQ(f.fairPage, 1) << "the page is written back within the last one";
}

TEST_F(FazendaTest, FairListingsShowPriceTotalAndWhetherTheyCanBeBought) {
    // 500 coins: 5 x 100 can be bought, 6 x 100 cannot; the id is beyond what a double holds exactly.
    const json list = json::array({json{{"k", "ovo"}, {"qty", 5}, {"price", 100}, {"id", 9007199254740993LL},
                                        {"seller", "<Lia>"}, {"left", 3700}},
                                   json{{"k", "mel"}, {"qty", 6}, {"price", 100}, {"id", 12}, {"seller", "Davi"}}});
    // An amount equal to the coins held can still be paid: 5 at 100 cost exactly 500 and get the
    // gold button, while 6 at 100 cost 600 and get the gray one. The seller's name must come out
    // escaped both in the row and in the question asked before buying.
    Fazenda& f = open();
    act("tab", "feira");
    EXPECT_EQ(text("pop-sub"), "Compre colheitas de outros jogadores com Moedas da Roça.");
    result("fazendaAct", true, farmDoc({{"feira", {{"list", list}, {"tax", 7}, {"hours", 24}}}}));
    const std::string body = text("pop-body");
    EXPECT_NE(body.find("de &lt;Lia&gt; • sai em 1h01m"), std::string::npos) << body;
    EXPECT_NE(body.find("de Davi • sai em 0s"), std::string::npos) << body;
    EXPECT_NE(body.find("100 moedas cada"), std::string::npos);
    EXPECT_NE(body.find("Total: 600 moedas"), std::string::npos);
    EXPECT_NE(body.find("class=\"btn hit gold\" data-act=\"fBuy\" data-id=\"9007199254740993\""), std::string::npos)
        << body;
    EXPECT_NE(body.find("class=\"btn hit gray\" data-act=\"fBuy\" data-id=\"12\""), std::string::npos);
    EXPECT_NE(body.find("O vendedor paga 7% de taxa. Cada anúncio fica 24h na Feira"), std::string::npos);
    EXPECT_NE(body.find("img/fazenda/prod/mel.png"), std::string::npos) << "a good missing from goods";
    f.action("fBuy", "9007199254740993");
    view();
    EXPECT_EQ(modalMessage(*game), "Comprar Ovo x5 de &lt;Lia&gt; por 500 Moedas da Roça?");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The id has to leave the panel as the integer it came in as. Taken through a double,
    // 9007199254740993 would turn into 9007199254740992 and name another listing. The check for an
    // empty list comes first because back() on an empty vector is undefined.
    ASSERT_FALSE(acts().empty());
    EXPECT_EQ(acts().back(), (json{{"act", "feiraBuy"}, {"id", 9007199254740993LL}}));

    result("fazendaAct", true, farmDoc({{"feira", json::object()}}));
    const std::string empty = text("pop-body");
    EXPECT_NE(empty.find("A Feira está vazia agora."), std::string::npos) << empty;
    EXPECT_NE(empty.find("Seja o primeiro: anuncie seus itens em Meus anúncios!"), std::string::npos);
    EXPECT_NE(empty.find("O vendedor paga 5% de taxa. Cada anúncio fica 48h na Feira"), std::string::npos)
        << "the defaults";

    // Wrong-shaped fair documents draw what they can and never stop the panel.
    for (const json& odd : {json{{"list", json::array({1, "x", nullptr, json{{"qty", "a"}, {"id", "12x"}}})},
                                 {"mine", 5}, {"tax", "x"}, {"range", 3}},
                            json{{"list", "x"}, {"mine", json::array({json(7)})}, {"max", nullptr}},
                            json(4)}) {
        SCOPED_TRACE(odd.dump());
        result("fazendaAct", true, farmDoc({{"feira", odd}}));
        // Each tab is chosen twice, so it is drawn both on coming from the other tab and while it
        // is already open. Choosing an open tab again does not close it, as the form found at the
        // end shows.
        act("tab", "feira");
        act("tab", "feira");
        act("tab", "mine");
        act("tab", "mine");
        EXPECT_NE(text("pop-body").find("Novo anúncio"), std::string::npos);
    }
}

TEST_F(FazendaTest, OwnListingsAndTheNewListingForm) {
    json mine = json::array();
    // Seven listings are one more than the list has rows for. The rows are 41 dp apart, so the
    // sixth stands at 229 and a seventh would stand at 270. The first listing has no time left and
    // reads as expired, while the others have 90 seconds.
    for (int i = 0; i < 7; ++i)
        mine.push_back({{"k", "ovo"}, {"qty", 2}, {"price", 9}, {"id", 500 + i}, {"left", i == 0 ? 0 : 90}});
    const json goods = {{"mel", {{"name", "Mel"}, {"sell", 3}}}, {"ovo", {{"name", "Ovo"}, {"sell", 9}}}};
    Fazenda& f = open(farmDoc({{"goods", goods}, {"store", {{"mel", 12}, {"ovo", 1}}}}));
    act("tab", "mine");
    EXPECT_EQ(text("pop-sub"), "Anuncie itens do Armazém para outros jogadores comprarem.");
    result("fazendaAct", true,
           farmDoc({{"goods", goods}, {"store", {{"mel", 12}, {"ovo", 1}}}, {"feira", {{"mine", mine}}}}));
    // The heading counts all seven listings against the limit of six, though six rows are drawn,
    // and at the limit the button for a new listing turns gray.
    std::string body = text("pop-body");
    EXPECT_NE(body.find("Meus anúncios (7/6)"), std::string::npos) << body;
    EXPECT_NE(body.find("top:229.00dp;"), std::string::npos) << "the sixth row";
    EXPECT_EQ(body.find("top:270.00dp;"), std::string::npos) << "no seventh row";
    EXPECT_NE(body.find("9 cada • venceu"), std::string::npos);
    EXPECT_NE(body.find("9 cada • sai em 1m30s"), std::string::npos);
    EXPECT_NE(body.find("data-act=\"fCancel\" data-id=\"505\""), std::string::npos);
    EXPECT_EQ(body.find("data-id=\"506\""), std::string::npos);
    EXPECT_NE(body.find("class=\"btn hit gray\" data-act=\"fList\" style=\"left:10dp; top:236dp; "
                        "width:252dp;\">Limite de anúncios</button>"),
              std::string::npos)
        << body;
    // The first good is chosen with its defaults: ten units, twice the sell price.
    EXPECT_EQ(f.fairItem, "mel");
    // The first good by key is honey, sold at 3. The form starts with 10 of the 12 held at a price
    // of 6, which is 60 in all, and the 5 % fee of 3 leaves 57. The price may run from 3 to ten
    // times that.
    EXPECT_NE(body.find("Você tem 12 no Armazém"), std::string::npos);
    EXPECT_NE(body.find("Preço permitido: 3 a 30 moedas cada"), std::string::npos) << "no range entry";
    EXPECT_NE(body.find("Você recebe 57 moedas (taxa 5%)"), std::string::npos) << "6 x 10 less a fee of 3";

    // Ten more would make 20, but the amount stops at the 12 in the store. The price goes from 6
    // to 5, 6 and 7, and both choices are to outlast the next answer.
    act("fQty", "+10");  // 12, all that is held
    act("fPrice", "-1");
    act("fPrice", "+1");
    act("fPrice", "+1");  // 7
    result("fazendaAct", true,
           farmDoc({{"goods", goods}, {"store", {{"mel", 5}, {"ovo", 1}}}, {"feira", {{"mine", json::array()}}}}));
    body = text("pop-body");
    // The store has shrunk to 5 and the chosen 12 follows it down, in fairQty as well as in the
    // drawing. Two steps down leave 3, so 7 x 3 is 21, and the fee of 1.05 is taken as 1.
    EXPECT_NE(body.find("width:48.00dp;\">5</div>"), std::string::npos) << "a quantity of 12 with 5 held" << body;
    EXPECT_EQ(f.fairQty, 5);
    act("fQty", "-1");
    act("fQty", "-1");  // 3
    EXPECT_NE(text("pop-body").find("Você recebe 20 moedas (taxa 5%)"), std::string::npos) << "7 x 3 less 1";
    EXPECT_NE(text("pop-body").find("Nada à venda ainda. Monte um anúncio ao lado."), std::string::npos);
    act("fList");
    ASSERT_FALSE(acts().empty());
    EXPECT_EQ(acts().back(), (json{{"act", "feiraList"}, {"k", "mel"}, {"n", 3}, {"price", 7}}));

    // The chosen good runs out: the first good held is chosen with its own defaults.
    result("fazendaAct", true, farmDoc({{"goods", goods}, {"store", {{"ovo", 4}}}, {"feira", json::object()}}));
    // Honey is gone, so the choice passes to eggs with fresh defaults and not with the former 3 at
    // 7: all 4 that are held, as fewer than ten, and twice the sell price of 9. With an empty
    // store no good is chosen at all.
    EXPECT_EQ(f.fairItem, "ovo");
    EXPECT_EQ(f.fairQty, 4);
    EXPECT_EQ(f.fairPrice, 18);
    EXPECT_NE(text("pop-body").find("Anunciar na Feira"), std::string::npos);
    result("fazendaAct", true, farmDoc({{"store", json::object()}, {"feira", json::object()}}));
    EXPECT_TRUE(f.fairItem.empty());
    EXPECT_NE(text("pop-body").find("O Armazém está vazio.</div></div>"), std::string::npos) << text("pop-body");
}

// The fair against the service's own: a listing put up, a listing of another
// player bought, the own listing withdrawn, each shown from the service's answer.
TEST_F(FazendaTest, TheFairRoundTripsThroughTheService) {
    // Steps until the service's answer shows in the panel's state or
    // markup; no check reads pixels, so the steps are not drawn.
    const auto settle = [&](const std::function<bool()>& done) {
        // The short delay leaves the service time to answer between steps. Giving up after 900
        // rounds returns false, so the assertion around the call fails at the step that got stuck
        // and the test does not hang.
        for (int i = 0; i < 900; ++i) {
            stepUndrawn();
            view();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    };
    // Logging in, choosing the world and entering with the character each wait for the screen that
    // the former one brings up. The answers come from the service from here on, so open() with its
    // made-up farm is not used.
    game->net->login("ana", "segredo1", false);
    ASSERT_TRUE(settle([&] { return game->screenState == kScreenWorlds; }));
    game->net->chooseWorld(1);
    ASSERT_TRUE(settle([&] { return game->screenState == kScreenCharacters; }));
    game->net->playCharacter(101);
    ASSERT_TRUE(settle([&] { return game->screenState == kScreenMap; }));
    ASSERT_TRUE(game->openSysPanel("fazenda"));
    Fazenda& f = *panel();
    // The egg count doubles as the sign that the service's farm has arrived, since a panel without
    // a farm holds none. Selling from here then leads to the tab of own listings with eggs already
    // chosen.
    ASSERT_TRUE(settle([&] { return f.storeCount("ovo") == 2; }));
    act("sellFeira", "ovo");
    // An act sent while another is answered is dropped, so each step waits for its answer.
    const auto answered = [&] { return !f.rpcPending("fazendaAct"); };
    // Two things have to hold at once: no act is out any longer, and the fair's list is there. The
    // first alone would not show that the list was taken over, and the second alone could let the
    // next act be dropped.
    ASSERT_TRUE(settle([&] { return answered() && f.fairArray("list").size() == 1; }));
    EXPECT_EQ(f.tab, "mine");
    // The form starts with both eggs at 18, twice the sell price of 9. One step down leaves a
    // single egg, and the other stays in the store.
    act("fQty", "-1");  // one of the two eggs, at twice its price
    act("fList");
    ASSERT_TRUE(settle([&] { return answered() && f.fairArray("mine").size() == 1; }));
    EXPECT_EQ(f.storeCount("ovo"), 1);
    const std::string mine = text("pop-body");
    EXPECT_NE(mine.find("Meus anúncios (1/6)"), std::string::npos) << mine;
    EXPECT_NE(mine.find("18 cada • sai em 48h00m"), std::string::npos) << mine;

    act("tab", "feira");
    ASSERT_TRUE(settle([&] { return answered() && text("pop-body").find("data-id=\"9007199254740993\"") != std::string::npos; }));
    act("fBuy", "9007199254740993");
    ASSERT_TRUE(clickModal(*game, "go"));
    // The purchase is complete when the corn is in the store. The coins and the emptied list are
    // read after that, so they come from the same answer.
    ASSERT_TRUE(settle([&] { return answered() && f.storeCount("milho") == 5; }));
    EXPECT_EQ(f.data.value("coins", 0), 470);
    EXPECT_NE(text("pop-body").find("A Feira está vazia agora."), std::string::npos);

    act("tab", "mine");
    ASSERT_TRUE(settle([&] {
        return answered() && text("pop-body").find("data-act=\"fCancel\" data-id=\"5001\"") != std::string::npos;
    }));
    act("fCancel", "5001");
    ASSERT_TRUE(settle([&] { return f.fairArray("mine").empty(); })) << toast();
    EXPECT_EQ(f.storeCount("ovo"), 2);
    std::vector<std::string> sent;
    // The order of the acts is part of the check. Each of the three times a tab of the fair is
    // opened a "feira" goes out before the act itself, so the listings shown are the service's and
    // not those kept from the last visit.
    for (const json& a : acts()) sent.push_back(a.value("act", ""));
    EXPECT_EQ(sent, (std::vector<std::string>{"feira", "feiraList", "feira", "feiraBuy", "feira", "feiraCancel"}));
}

TEST(FazendaStepper, RowOfFourButtonsAroundTheValue) {
    // The row is plain markup made from the arguments, so a panel without a game is enough. The
    // label sits 5 dp below the row's top, 133 for 128.
    Fazenda f;
    const std::string row = f.stepperRow("fQty", "Quantidade", 128, 1234);
    EXPECT_NE(row.find("top:133.00dp; width:74.00dp; color:#4a3018;\">Quantidade</div>"), std::string::npos) << row;
    // The boxes leave 2 dp between neighbours. The first ends at 84 + 32 = 116 and the next begins
    // at 118, the value stands from 148 to 196 between the two pairs, and the row ends at 262.
    const struct {
        const char *id, *box;
    } steps[] = {{"-10", "left:84.00dp; top:128.00dp; width:32.00dp;"},
                 {"-1", "left:118.00dp; top:128.00dp; width:28.00dp;"},
                 {"+1", "left:198.00dp; top:128.00dp; width:28.00dp;"},
                 {"+10", "left:228.00dp; top:128.00dp; width:34.00dp;"}};
    for (const auto& s : steps)
        EXPECT_NE(row.find(std::string("data-act=\"fQty\" data-id=\"") + s.id + "\" style=\"" + s.box +
                           " font-size:10.50dp;\">" + s.id + "</button>"),
                  std::string::npos)
            << s.id << "\n" << row;
    EXPECT_NE(row.find("left:148.00dp; top:128.00dp; width:48.00dp;\">1.234</div>"), std::string::npos);
}

TEST_F(FazendaTest, WalkersWanderInsideThePenAndGetTheirFrames) {
    Fazenda& f = open();
    // Ten seconds of game time in steps of 0.05 s give the animals room to walk up to the edges of
    // their pens, so the limits below are really tried.
    for (int i = 0; i < 200; ++i) stepUndrawn(0.05);
    ASSERT_EQ(f.walkers.size(), 3u);
    // Positions are fractions of the pen, held to 0.08 to 0.92 across and 0.12 to 0.92 down. The
    // 1e-4 allows for rounding in float arithmetic. The path compared is the part that the codes
    // of hen and cow have in common.
    for (const FarmWalker& w : f.walkers) {
        EXPECT_GE(w.x, 0.08f - 1e-4f);
        EXPECT_LE(w.x, 0.92f + 1e-4f);
        EXPECT_GE(w.y, 0.12f - 1e-4f);
        EXPECT_LE(w.y, 0.92f + 1e-4f);
        EXPECT_NE(w.decor.find("/npc-motions/2060100100"), std::string::npos) << w.decor;
    }
    Rml::Element* wrapper = f.document->GetElementById("pw0");
    ASSERT_NE(wrapper, nullptr);
    // The wrapper's place must agree with the walker's own state after the last step: half its sx,
    // written with two decimals as the panel writes it. The picture sits in an element of its own,
    // whose decorator holds the current frame.
    EXPECT_EQ(wrapper->GetLocalProperty("left"), fmtFloat2(f.walkers[0].sx * 0.5f) + "dp");
    Rml::Element* image = f.document->GetElementById("pet0");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetLocalProperty("decorator").find("/npc-motions/2060100100002/"), std::string::npos);
}

// The beads of the ring view, read back from its markup.
struct Bead {
    // The class text keeps the marks " done", " cur" and " chest" behind the word "bead". One bead
    // can carry several of them, so they are looked up one by one and not compared as a whole.
    std::string cls;
    float left, top;
    int number;
};
// A bead whose place is negative or not a number does not match the pattern and is missing from
// the result. The callers compare the count first, so such a bead shows up as a wrong number of
// beads.
std::vector<Bead> beadsOf(const std::string& body) {
    std::vector<Bead> out;
    const std::regex bead("<div class=\"(bead[a-z ]*)\" style=\"left:([0-9.]+)dp; top:([0-9.]+)dp;\">([0-9]+)</div>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), bead); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], std::stof((*it)[2]), std::stof((*it)[3]), std::stoi((*it)[4])});
    return out;
}

// A ring as the service sends it, with the given members laid over it.
json ringDoc(const json& extra = json::object()) {
    // "r" is the number of rings finished, so 12 means that ring 13 is the current one. Its task
    // stands at 1 of 3, and the next chest after the one at 10 is at 20.
    json ring = {{"r", 12},
                 {"total", 50},
                 {"chapters", json::array({json{{"name", "Um"}, {"who", "a"}}, json{{"name", "Dois"}, {"who", "b"}},
                                           json{{"name", "Três"}, {"who", "c"}}, json{{"name", "Quatro"}, {"who", "d"}},
                                           json{{"name", "Cinco"}, {"who", "e"}}})},
                 {"left", 0},
                 {"chests", json::array({10, 20, 30})},
                 {"task", {{"t", "harvest"}, {"k", "trigo"}, {"n", 3}}},
                 {"prog", 1},
                 {"text", "Colha 3 Trigo."},
                 {"reward", {{"coins", 1500}, {"xp", 12}, {"prata", 3}}}};
    // As in farmDoc(), an extra takes the place of the whole member: a "reward" with coins alone
    // has no experience and no silver left in it.
    for (auto it = extra.begin(); it != extra.end(); ++it) ring[it.key()] = it.value();
    return ring;
}

TEST_F(FazendaTest, TheRingViewByCase) {
    // The bead numbers are compared one for one. The texts in shown and absent are searched for in
    // the window's body alone, so the subtitle, the tabs and the background are checked apart from
    // the cases.
    struct Case {
        const char* name;
        json ring;  // null: the document has no ring at all
        int beads, done, current;  // current: the bead number marked current, 0 none
        std::vector<int> chests;
        std::vector<std::string> shown, absent;
    };
    // An item of a reward is a pair of its code and its amount. The first has a name and a picture
    // in the case that uses it, the second has neither a name nor a picture path that is accepted.
    const json twoItems = json::array({json::array({5001, 2}), json::array({5002, 1})});
    // The full progress bar is 312 dp wide, so 1 of 3 gives 104 and 9 of 4 stays at 312. Chapters
    // span ten rings: 12 finished rings lie in the second, and 50 stay in the fifth. The strip
    // draws at most 50 beads, even for a total held at 1048576, and none for a negative total.
    // Named items take the place of the rare seeds in a chest, which show when no item can be
    // read.
    const Case cases[] = {
        {"ring 13 of 50 in the second chapter", ringDoc(), 50, 12, 13, {10, 20, 30},
         {"Capítulo 2 • Dois</div>", ">b</div>", "Anel 13 de 50</div>", "Colha 3 Trigo.</div>",
          "Toque na planta madura ou use Colher.", "img/fazenda/ref/trigo.png", "1 / 3</div>",
          "class=\"barf\" style=\"width:104.00dp;\"", "class=\"btn hit gray\" data-act=\"anelClaim\"",
          ">Receber prêmio</button>", "Prêmio do anel 13</div>", "1.500 Moedas da Roça</div>", "+12 XP da roça",
          "+3 Prata", "Próximo baú: anel 20</div>", "Trocas grátis na semana: 2 de 2</div>",
          "data-act=\"anelSkip\" style=\"left:172dp; top:112dp; width:152dp; height:30dp; "
          "line-height:29dp;\">Trocar tarefa (grátis)</button>"},
         {"Você completou"}},
        {"the week's chain finished", ringDoc({{"r", 50}, {"fin", true}}), 50, 50, 0, {10, 20, 30},
         {"Capítulo 5 • Cinco", "Você completou os 50 anéis!</div>",
          "O Fazendeiro está orgulhoso. Um novo anel começa na segunda-feira.</div>"},
         {"anelClaim", "anelSkip", "Prêmio do anel"}},
        {"progress past the goal is shown as the goal",
         ringDoc({{"prog", 9}, {"task", {{"t", "give"}, {"k", "ovo"}, {"n", 4}}}}), 50, 12, 13, {10, 20, 30},
         {"4 / 4</div>", "class=\"barf\" style=\"width:312.00dp;\"", "class=\"btn hit gold\" data-act=\"anelClaim\"",
          ">Entregar e receber</button>", "Você tem 2 no Armazém.", "img/fazenda/prod/ovo.png"},
         {}},
        {"a goal of 0 counts as 1", ringDoc({{"prog", 0}, {"task", {{"t", "water"}, {"n", 0}}}}), 50, 12, 13,
         {10, 20, 30},
         {"0 / 1</div>", "class=\"barf\" style=\"width:0.00dp;\"", "img/fazenda/ref/b_seca.png",
          "O botão Cuidar rega tudo de uma vez."},
         {}},
        {"a chest ring with two items and the trophy",
         ringDoc({{"r", 9},
                  {"itemIcons", {{"5001", "img/fazenda/prod/milho.png"}, {"5002", "img/../../segredo.png"}}},
                  {"itemNames", {{"5001", "Semente <Rara>"}}},
                  {"reward", {{"coins", 5}, {"items", twoItems}, {"decor", "trofeu"}, {"seeds", 3}}}}),
         50, 9, 10, {10, 20, 30},
         {"class=\"card sel\" style=\"left:344dp;", "Baú do anel 10</div>",
          "<div class=\"slot\" style=\"left:10.00dp; top:90.00dp; width:30dp; height:30dp;\"><img "
          "src=\"img/fazenda/prod/milho.png\"",
          "top:97.00dp; width:152dp; color:#4a3018;\">Semente &lt;Rara&gt; x2</div>",
          "<div class=\"slot\" style=\"left:10.00dp; top:124.00dp; width:30dp; height:30dp;\"/>",
          ">Item x1</div>", "top:162.00dp; width:190dp; color:#8a5a08;\">+ Troféu do Fazendeiro (enfeite)</div>"},
         {"segredo", "Próximo baú", "sementes raras"}},
        {"the next chest and what it holds",
         ringDoc({{"r", 10},
                  {"itemNames", {{"7", "Baú"}}},
                  {"chestRewards", {{"20", {{"items", json::array({json::array({7, 3}), "x", json::array({1})})}}}}}}),
         50, 10, 11, {10, 20, 30},
         {"Próximo baú: anel 20</div>", "top:112.00dp; width:30dp; height:30dp;\"/>", ">Baú x3</div>"},
         {"top:146.00dp", "Capítulo 1"}},
        {"more swaps used than free ones, and a priced swap",
         ringDoc({{"freeSkips", 2}, {"skips", 3}, {"skipCost", 1200}}), 50, 12, 13, {10, 20, 30},
         {"Trocas grátis na semana: 0 de 2</div>",
          "<button class=\"btn hit\" data-act=\"anelSkip\" data-id=\"\" style=\"left:172.00dp; top:112.00dp; "
          "width:152.00dp;\"><div class=\"cn\"/>Trocar  •  1.200</button>"},
         {"grátis)"}},
        {"no ring in the document", nullptr, 50, 0, 1, {},
         {"Renova em 0s</div>", "img/fazenda/ref/placa.png", "Abra o botão Mascotes.", "Anel 1 de 50</div>",
          "Trocar tarefa (grátis)", "Prêmio do anel 1</div>", ">0 Moedas da Roça</div>", "+0 XP da roça"},
         {"Capítulo", "Próximo baú"}},
        {"wrong shapes draw what they can",
         json{{"r", -4}, {"total", 1e12}, {"chests", "10,20"}, {"chapters", json::array({7})}, {"task", 3},
              {"reward", {{"items", json::array({5})}, {"seeds", 2}}}, {"text", "<b>oi</b>"}},
         50, 0, 1, {},
         {"Capítulo 1 • </div>", "Anel 1 de 1048576</div>", "&lt;b&gt;oi&lt;/b&gt;", "Baú do anel 1",
          "+ 2 sementes raras</div>"},
         {"<b>", "Próximo baú"}},
        {"numbers past their limits",
         json{{"r", 1e308}, {"total", -1e308}, {"prog", 1e308}, {"task", {{"t", "give"}, {"k", "ovo"}, {"n", -1e308}}},
              {"skipCost", "NaN"}, {"freeSkips", 1e308}, {"skips", -1e308}, {"left", -1e308},
              {"reward", {{"coins", "inf"}, {"xp", -1e308}, {"items", json::array({json::array({1e308, -1e308})})}}},
              {"chests", json::array({1e308, -1e308, "x", 5})}},
         0, 0, 0, {},
         {"Renova em 0s</div>", "Anel 1048577 de 0</div>", "1 / 1</div>", "class=\"barf\" style=\"width:312.00dp;\"",
          "class=\"btn hit gold\" data-act=\"anelClaim\"", "Trocar tarefa (grátis)",
          "Trocas grátis na semana: 1000000000 de ", ">Item x-2147483648</div>"},
         {"nan", "inf"}},
        {"a short chain and escaped chapter texts",
         ringDoc({{"r", 3}, {"total", 8}, {"chapters", json::array({json{{"name", "<i>"}, {"who", "\"x\""}}})}}), 8,
         3, 4, {},
         {"Capítulo 1 • &lt;i&gt;</div>", "&quot;x&quot;</div>", "Anel 4 de 8</div>", "Próximo baú: anel 10"},
         {"<i>"}},
    };
    // The subtitle, the tab strip and the background are checked once, on a farm that has no ring
    // in its document yet, because they do not depend on the cases.
    open();
    act("tab", "anel");
    EXPECT_EQ(text("pop-sub"), "50 anéis por semana com o Fazendeiro do Orvel Center. Baú a cada 10 anéis!");
    EXPECT_NE(text("pop-tabs").find("class=\"ttab hit on\" data-act=\"go\" data-id=\"anel\""), std::string::npos);
    EXPECT_NE(text("pop-bg").find("img/fazenda/janela/anel.png"), std::string::npos);
    int now = 100010;
    // The window stays open throughout and each case arrives as a new answer, with a clock one
    // step later than the last. A case therefore also shows that nothing is left over from the one
    // before, such as a chest card or a chapter line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json doc = farmDoc({{"now", ++now}});
        // A null ring leaves the member out of the document altogether. That is the case of a farm
        // without a ring, which is still drawn with its defaults of 50 rings and the first one
        // current.
        if (!c.ring.is_null()) doc["anel"] = c.ring;
        result("fazendaAct", true, doc);
        const std::string body = text("pop-body");
        const std::vector<Bead> beads = beadsOf(body);
        ASSERT_EQ(static_cast<int>(beads.size()), c.beads) << body;
        int done = 0, current = 0;
        std::vector<int> chests;
        // Beads run 25 to a row at a pitch of 22 dp. Bead 13 has index 12 and stands at 12 x 22 +
        // 2 = 266 in the first row, at 42. Bead 26 starts the second row at 2 and 64.
        for (std::size_t j = 0; j < beads.size(); ++j) {
            const Bead& b = beads[j];
            EXPECT_EQ(b.number, static_cast<int>(j) + 1);
            EXPECT_FLOAT_EQ(b.left, static_cast<float>(j % 25) * 22 + 2);
            EXPECT_FLOAT_EQ(b.top, static_cast<float>(j / 25) * 22 + 42);
            done += b.cls.find(" done") != std::string::npos;
            // The first mark found is kept and a second one fails the check. A 0 at the end means
            // that no bead was current, as for a finished chain.
            if (b.cls.find(" cur") != std::string::npos) {
                EXPECT_EQ(current, 0) << "one current bead";
                current = b.number;
            }
            if (b.cls.find(" chest") != std::string::npos) chests.push_back(b.number);
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(chests, c.chests);
        for (const std::string& s : c.shown) EXPECT_NE(body.find(s), std::string::npos) << s << "\n" << body;
        for (const std::string& s : c.absent) EXPECT_EQ(body.find(s), std::string::npos) << s << "\n" << body;
    }
}

TEST_F(FazendaTest, TheRingButtonsSendTheirActs) {
    // The swap has a price here, so the button is the one with the coin. Both buttons are looked
    // for in the markup before their acts are called.
    open(farmDoc({{"anel", ringDoc({{"skipCost", 20}})}}));
    act("tab", "anel");
    const std::string body = text("pop-body");
    ASSERT_NE(body.find("data-act=\"anelClaim\""), std::string::npos) << body;
    ASSERT_NE(body.find("data-act=\"anelSkip\""), std::string::npos) << body;
    act("anelClaim");
    // The claim has to be answered before the swap, or the swap would be dropped as an act asked
    // for while another is out.
    result("fazendaAct", true, farmDoc({{"anel", ringDoc()}, {"now", 100001}}));
    act("anelSkip");
    EXPECT_EQ(acts(), (std::vector<json>{{{"act", "anelClaim"}}, {{"act", "anelSkip"}}}));
}

// The renewal countdown runs from the document's "left" on the game clock,
// and moves only when the window is rebuilt.
TEST_F(FazendaTest, TheRingRenewalCountsDownFromTheSync) {
    open();
    act("tab", "anel");
    // 200 seconds left read as 3m20s. The count is taken from the moment this answer is applied,
    // so the game clock must not move between it and the first check.
    result("fazendaAct", true, farmDoc({{"anel", ringDoc({{"left", 200}})}}));
    EXPECT_NE(text("pop-body").find("Renova em 3m20s</div>"), std::string::npos) << text("pop-body");
    stepUndrawn(20);
    EXPECT_NE(text("pop-body").find("Renova em 3m20s</div>"), std::string::npos) << "no rebuild, no change";
    // Choosing the open tab again builds the window anew. The twenty seconds stepped before come
    // off the 200, which leaves 180, or 3m00s.
    act("go", "anel");
    EXPECT_NE(text("pop-body").find("Renova em 3m00s</div>"), std::string::npos) << text("pop-body");
}

TEST_F(FazendaTest, TheHistoryShowsTotalsAndTheLastFifteenEntries) {
    json log = json::array();
    // The entries lie 60 seconds apart, from 100 back to 100 - 60 x 14 = -740 for the last one
    // shown. With the farm at 400000 ms, or 400 s, their ages run from 300 s, 5m00s, to 1140 s,
    // 19m00s. Five more entries than the window shows are sent.
    for (int i = 0; i < 20; ++i) log.push_back({{"t", 100 - 60 * i}, {"m", "Evento " + std::to_string(i)}});
    log[0]["m"] = "Colheu <3> Trigo";
    open(farmDoc({{"log", log}, {"stats", {{"harvests", 1234}, {"delivered", 7}}}, {"now", 400000}}));
    act("tab", "log");
    EXPECT_EQ(text("pop-sub"), "Colheitas: 1234  •  Pedidos entregues: 7");
    EXPECT_NE(text("pop-bg").find("img/fazenda/janela/log.png"), std::string::npos);
    EXPECT_EQ(text("pop-tabs"), "") << "the history has no strip";
    const std::string body = text("pop-body");
    // The text of an entry may not contain an opening angle bracket in this pattern. An entry
    // drawn without escaping would not match, and the count of 15 rows would show it.
    const std::regex row("<div class=\"lg\" style=\"top:([0-9.]+)dp;\"><span class=\"t\" style=\"left:0; "
                         "width:70dp;\">há ([0-9hms]+)</span><span style=\"left:72dp; width:470dp;\">([^<]*)</span>");
    std::vector<std::string> tops, ages, texts;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), row); it != std::sregex_iterator(); ++it) {
        tops.push_back((*it)[1]);
        ages.push_back((*it)[2]);
        texts.push_back((*it)[3]);
    }
    ASSERT_EQ(tops.size(), 15u) << body;
    // Rows are 19 dp apart, so the fifteenth, at index 14, stands at 14 x 19 = 266.
    EXPECT_EQ(tops[1], "19.00");
    EXPECT_EQ(tops[14], "266.00");
    EXPECT_EQ(ages[0], "5m00s") << "the farm's clock at 400 s, the entry at 100 s";
    EXPECT_EQ(ages[14], "19m00s");
    EXPECT_EQ(texts[0], "Colheu &lt;3&gt; Trigo");
    EXPECT_EQ(texts[14], "Evento 14");

    // A log that is empty or not a list draws no row at all, and totals that are not an object
    // read as 0. Each document still arrives as a valid farm, so the window goes on being drawn.
    for (const json& odd : {json::array(), json("x"), json(5)}) {
        SCOPED_TRACE(odd.dump());
        result("fazendaAct", true, farmDoc({{"log", odd}, {"stats", "x"}, {"now", 400001}}));
        EXPECT_EQ(text("pop-body"), "");
        EXPECT_EQ(text("pop-sub"), "Colheitas: 0  •  Pedidos entregues: 0");
    }
    // Entries of a wrong shape keep their rows: the third stands at 2 x 19 = 38, and its time,
    // which is not a number, gives an age of 0 s.
    result("fazendaAct", true, farmDoc({{"log", json::array({7, json{{"m", 3}}, json{{"t", "x"}}})}, {"now", 0}}));
    EXPECT_NE(text("pop-body").find("top:38.00dp;\"><span class=\"t\" style=\"left:0; width:70dp;\">há 0s"),
              std::string::npos)
        << text("pop-body");
}

// The ring against the service's own: an unfinished task is refused, two
// swaps are free and the third is priced, each shown from the answer.
TEST_F(FazendaTest, TheRingRoundTripsThroughTheService) {
    // Steps until the service's answer shows in the panel's state or
    // markup; no check reads pixels, so the steps are not drawn.
    const auto settle = [&](const std::function<bool()>& done) {
        // The answers come over the network in their own time, so the loop steps and waits a
        // little in turn. It gives up after 900 rounds with false, which fails the assertion at
        // the step concerned.
        for (int i = 0; i < 900; ++i) {
            stepUndrawn();
            view();
            if (done()) return true;
            SDL_Delay(2);
        }
        return false;
    };
    game->net->login("ana", "segredo1", false);
    ASSERT_TRUE(settle([&] { return game->screenState == kScreenWorlds; }));
    game->net->chooseWorld(1);
    ASSERT_TRUE(settle([&] { return game->screenState == kScreenCharacters; }));
    game->net->playCharacter(101);
    ASSERT_TRUE(settle([&] { return game->screenState == kScreenMap; }));
    ASSERT_TRUE(game->openSysPanel("fazenda"));
    Fazenda& f = *panel();
    // Two eggs are also what the ring's later task asks for, so this waits for the farm and pins
    // the stock that the claim further down depends on.
    ASSERT_TRUE(settle([&] { return f.storeCount("ovo") == 2; }));
    act("tab", "anel");
    EXPECT_NE(text("pop-body").find("Anel 1 de 50</div>"), std::string::npos) << text("pop-body");
    EXPECT_NE(text("pop-body").find("Capítulo 1 • Primeiros passos"), std::string::npos);
    const auto answered = [&] { return !f.rpcPending("fazendaAct"); };
    // Waiting for the text alone would not do: after a refused claim the task reads as before, so
    // its text may be there already. Waiting until the act is no longer pending makes sure that
    // the answer is in before the toast and the store are read.
    const auto after = [&](const char* act, const char* shown) {
        panel()->action(act, "");
        return settle([&] { return answered() && text("pop-body").find(shown) != std::string::npos; });
    };
    // The wheat has not been harvested, so the service refuses the claim and the task stays. The
    // toast is the service's own message.
    ASSERT_TRUE(after("anelClaim", "Colha 3 Trigo na sua roça.")) << text("pop-body");
    EXPECT_EQ(toast(), "A tarefa do anel ainda não terminou.");
    // Each swap brings another task. The first leaves one free swap, the second uses it up, and
    // from then on the button shows the price of 20.
    ASSERT_TRUE(after("anelSkip", "Venda uma colheita no Armazém.")) << text("pop-body");
    ASSERT_TRUE(after("anelSkip", "Trocar  •  20</button>")) << text("pop-body");
    EXPECT_NE(text("pop-body").find("Você tem 2 no Armazém."), std::string::npos) << "the give task of eggs";
    EXPECT_NE(text("pop-body").find("Trocas grátis na semana: 0 de 2"), std::string::npos);
    EXPECT_NE(text("pop-body").find("class=\"btn hit gold\" data-act=\"anelClaim\""), std::string::npos)
        << "two eggs in the store meet the task";
    // This claim delivers the goods and is paid in the same answer. The eggs leave the store, the
    // coins rise by the 40 that the history names, and the strip moves on to ring 2.
    ASSERT_TRUE(after("anelClaim", "Anel 2 de 50</div>")) << text("pop-body");
    EXPECT_EQ(f.storeCount("ovo"), 0) << "the eggs went to the farmer";
    EXPECT_EQ(f.data.value("coins", 0), 540);
    act("tab", "log");
    EXPECT_NE(text("pop-body").find("Anel 1 concluído: +40 Moedas da Roça"), std::string::npos) << text("pop-body");
    EXPECT_NE(text("pop-body").find("Anel 1: tarefa trocada"), std::string::npos);
}

TEST_F(FazendaTest, MalformedDocumentsKeepTheLastFarm) {
    // The farm held before is kept aside as a whole, so the comparison later covers all its
    // members and not just those that are drawn.
    Fazenda& f = open();
    const json before = f.data;
    {
        LogCapture captured;
        // None of these has "plots", which is what tells a farm from anything else: the last one
        // has "plot" instead. They are tried as answers to both methods, since both can carry a
        // farm. The log line names the kind of value that was turned away.
        for (const json& bad : {json(), json(7), json("texto"), json::array(), json{{"plot", json::array()}}}) {
            result("getFazenda", true, bad);
            result("fazendaAct", true, bad);
        }
        EXPECT_NE(captured.all().find("roça: resposta sem a roça ignorada (number)"), std::string::npos)
            << captured.all();
    }
    EXPECT_EQ(f.data, before);
    // These documents do have "plots" and so pass as farms, however odd the members are. The last
    // one replaces the farm for good: none of its plots is an object, so the counter reads 0 of 0,
    // and animals sent as text give no walkers.
    for (const json& odd : {json{{"plots", 3}, {"now", "x"}},
                            json{{"plots", json::array({1, "x", nullptr})}, {"animals", "x"}, {"store", 5},
                                 {"orders", json::array({1, json{{"items", 3}}})}, {"pens", "x"}}}) {
        result("getFazenda", true, odd);
        stepUndrawn(0.05);
        EXPECT_TRUE(f.walkers.empty());
    }
    EXPECT_EQ(text("i-plots"), "Plantações: 0/0");
}

}  // namespace
}  // namespace qz::test

#include "support/ShellMouse.h"
#include "support/ScreenText.h"

namespace qz::test {
namespace {

// The window's buttons and a ripe plot clicked with the mouse, through the
// interface as the shell hands it on.
TEST_F(FazendaTest, TheMouseReachesTheButtonsAndTheRipePlot) {
    // The clicks here go through the interface and not straight to the panel's methods, so the
    // loading screen has to be gone before the first one.
    ASSERT_TRUE(passLoadingScreen(0.25));
    Fazenda& f = open();
    // The button is found by the act and, where one is given, the id in its attributes, so the
    // test depends on the markup that the panel really draws. The view after the click lets the
    // panel act on it before the result is read.
    const auto clickAct = [&](const std::string& act, const std::string& id) {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        const bool ok = shellClickElement(ui, *game, panel()->document->QuerySelector(selector));
        view();
        return ok;
    };
    ASSERT_TRUE(clickAct("harvestAll", ""));  // "Colher"
    ASSERT_EQ(acts().size(), 1u);
    EXPECT_EQ(acts().back(), (json{{"act", "harvestAll"}}));
    // This answer ends the act, so that the click on the plot is not dropped. Its document has
    // plot 2 ripe again, because farmDoc() is built afresh each time.
    result("fazendaAct", true, farmDoc({{"now", 100001}}));
    // Plot 2 is ripe: a click on it, where the window draws it, harvests it.
    Rml::Element* win = panel()->document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    // The zoom is the window's width on the screen over its width in the layout. At a zoom of 1.5
    // a slot centre of 200 is 100 in the window and 150 pixels from its left edge, which is where
    // the mouse has to click.
    const ScreenBox box = screenBox(win);
    const float zoom = box.width() / win->GetOffsetWidth();
    shellClick(ui, *game, box.left + zoom * farmPlotSlots[2].cx / 2, box.top + zoom * farmPlotSlots[2].cy / 2);
    view();
    ASSERT_EQ(acts().size(), 2u);
    EXPECT_EQ(acts().back(), (json{{"act", "harvest"}, {"i", 2}}));
    result("fazendaAct", true, farmDoc({{"now", 100002}}));
    ASSERT_TRUE(clickAct("tab", "plant"));  // "Sementes"
    EXPECT_EQ(f.tab, "plant");
}

}  // namespace
}  // namespace qz::test
