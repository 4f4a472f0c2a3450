// The mysterious merchant's roulette: the spin schedule and the rarity
// colours as tables, then the panel in a game signed in to the fake service:
// the menu's calls and their guard, a spin that lands on the service's slot,
// replies without their push, hostile states, the star-key chain and the
// wheel's markup.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/minigames/Roleta.h"
#include "support/ScreenText.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

TEST(RoletaRules, SpinScheduleReachesTheTargetAfterTwoTurnsAndSlowsDown) {
    struct Row {
        int target, n;
        std::size_t steps;  // entries after the start
        double reach;       // time of the last step
        double lastStep;    // the last interval
    };
    const Row rows[] = {
        {5, 12, 29, 2.426, 0.214}, {0, 12, 24, 2.256, 0.214}, {11, 12, 35, 2.630, 0.214},
        {0, 8, 16, 1.204, 0.154},  {40, 12, 35, 2.630, 0.214},  // past the ring: the last slot
        {-3, 12, 24, 2.256, 0.214},                             // before it: slot 0
    };
    for (const Row& r : rows) {
        const std::vector<double> t = roletaStepTimes(r.target, r.n);
        ASSERT_EQ(t.size(), r.steps + 1) << r.target << "/" << r.n;
        EXPECT_DOUBLE_EQ(t[0], 0.0);
        EXPECT_NEAR(t[1], 0.034, 1e-9);
        EXPECT_NEAR(t.back(), r.reach, 1e-9) << r.target << "/" << r.n;
        // The spin ends one ordinary step after the light's last move.
        EXPECT_NEAR(t.back() + 0.034, r.reach + 0.034, 1e-9);
        EXPECT_NEAR(t.back() - t[t.size() - 2], r.lastStep, 1e-9) << r.target << "/" << r.n;
        // The light lands on the target: the last step's slot.
        EXPECT_EQ(static_cast<int>(r.steps) % r.n, std::clamp(r.target, 0, r.n - 1));
    }
    EXPECT_TRUE(roletaStepTimes(3, 0).empty());
    EXPECT_EQ(roletaStepTimes(7, 1).size(), 3u);  // a ring of one: two turns of one step
}

TEST(RoletaRules, RarityKeysPickOneColourSchemeEach) {
    struct Row {
        const char* tierClass;
        const char* name;
        const char* glow;
        const char* border;
        const char* text;
    };
    const Row rows[] = {
        {"avancado", "roxo", "img/sorteio/glow-purple.png", "#c03bff", "#e0a8ff"},
        {"roxo", "roxo", "img/sorteio/glow-purple.png", "#c03bff", "#e0a8ff"},
        {"medio", "azul", "img/sorteio/glow-blue.png", "#1f6bff", "#8ec2ff"},
        {"azul", "azul", "img/sorteio/glow-blue.png", "#1f6bff", "#8ec2ff"},
        {"laranja", "laranja", "img/sorteio/glow-orange.png", "#ff6a00", "#ffc074"},
        {"basico", "verde", "img/sorteio/glow-green.png", "#1aff1a", "#8dffa0"},
        {"verde", "verde", "img/sorteio/glow-green.png", "#1aff1a", "#8dffa0"},
        {"", "verde", "img/sorteio/glow-green.png", "#1aff1a", "#8dffa0"},
        {"Medio", "verde", "img/sorteio/glow-green.png", "#1aff1a", "#8dffa0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(tierColourName(r.tierClass), r.name) << r.tierClass;
        EXPECT_EQ(tierGlowImage(tierColourName(r.tierClass)), r.glow) << r.tierClass;
        EXPECT_EQ(tierBorderColour(r.tierClass), r.border) << r.tierClass;
        EXPECT_EQ(tierTextColour(r.tierClass), r.text) << r.tierClass;
    }
}

TEST(RoletaRules, SlotPlacesBadgesAndTheEasing) {
    float x = 0, y = 0;
    roletaSlotCentre(0, 12, x, y);
    EXPECT_NEAR(x, 231.0f, 1e-3);
    EXPECT_NEAR(y, 131.0f, 1e-3);
    roletaSlotCentre(3, 12, x, y);  // a quarter turn clockwise: the right end
    EXPECT_NEAR(x, 369.0f, 1e-3);
    EXPECT_NEAR(y, 269.0f, 1e-3);
    roletaSlotCentre(0, 1, x, y);  // a ring of one sits on top
    EXPECT_NEAR(y, 131.0f, 1e-3);

    struct Row {
        const char* kind;
        const char* name;
        const char* eff;
        const char* badge;
    };
    const Row rows[] = {
        {"star", "500 Pedra das estrelas", "", "500"}, {"star", "1.5 Pedra", "x", "1.5"},
        {"star", "Pedra 500", "", ""},                 {"pet", "Mascote 1", "Ataque", ""},
        {"book", "Livro", "Ataque", "Ataque"},         {"book", "Livro", "", ""},
    };
    for (const Row& r : rows) {
        RoletaSlot s;
        s.kind = r.kind;
        s.name = r.name;
        s.eff = r.eff;
        EXPECT_EQ(roletaBadgeText(s), r.badge) << r.kind << " " << r.name;
    }
    EXPECT_NEAR(easeOutBack(0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(easeOutBack(1.0f), 1.0f, 1e-6);
    EXPECT_GT(easeOutBack(0.8f), 1.0f);  // the overshoot
}

class RoletaTest : public SignedInPanelTest<Roleta> {
protected:
    RoletaTest() : SignedInPanelTest("roleta") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
    }
    // The panel as a merchant's click leaves it: the menu with the NPC's id.
    Roleta& menu(const std::string& npc = "7301") {
        game->openSysPanel("roleta");
        Roleta* p = panel();
        if (!p) throw std::runtime_error("no roulette");
        act("menu", npc);
        return *p;
    }
    // The menu's offer chosen and the service's ring on the wheel.
    Roleta& wheel(const char* offer = "book") {
        Roleta& p = menu();
        act(offer);
        EXPECT_TRUE(pumpUntil([&] { return p.mode == 1; }, 1.0 / 30.0)) << offer;
        return p;
    }
    // Frames of real length until the running spin has stopped.
    void untilLanded(Roleta& p) { ASSERT_TRUE(pumpUntil([&] { return !p.spinning; }, 1.0 / 30.0)); }
    bool winHas(const char* cls) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById("win") : nullptr;
        return e && e->IsClassSet(cls);
    }
};

TEST_F(RoletaTest, MenuChoicesSendTheirCallsOnceWithinTheGuard) {
    Roleta& p = menu();
    EXPECT_EQ(p.npcId, 7301);
    EXPECT_EQ(p.mode, 0);
    act("pet");
    act("pet");  // within 4 s: ignored
    act("book");
    ASSERT_TRUE(pumpUntil([&] { return p.mode == 1; }, 1.0 / 30.0));
    const json currency = {{"bagCurrency", {{"gold", "paper"}, {"silver", "paper"}}}};
    EXPECT_EQ(calls("roletaPetOpen"), std::vector<json>({json::array({nullptr, 7301, currency})}));
    EXPECT_TRUE(calls("roletaOpen").empty());
    // The service's pet ring: the wheel, its frame and its intro line.
    EXPECT_EQ(p.kind, "pet");
    EXPECT_EQ(p.ring.size(), 12u);
    EXPECT_EQ(p.message, "Retire o mascote central de graça, ou gire 1x grátis.");
    EXPECT_FLOAT_EQ(p.width(), 462.0f);
    EXPECT_FLOAT_EQ(p.height(), 538.6f);
    EXPECT_TRUE(winHas("v2"));
    EXPECT_FALSE(winHas("won"));
    EXPECT_TRUE(shows("leva o mascote"));
    // A new click on the merchant goes back to the menu, which closes
    // without a call.
    act("menu", "7301");
    EXPECT_EQ(p.mode, 0);
    act("close");
    EXPECT_FALSE(p.open);
    EXPECT_TRUE(calls("roletaClose").empty());
}

// Closing the wheel tells the service and reloads the bag soon after;
// closing it again in the menu sends nothing more.
TEST_F(RoletaTest, ClosingTheWheelTellsTheServiceAndReloadsTheBag) {
    Roleta& p = wheel();
    const int before = requestsOf("/api/bootstrap/inventory");
    act("close");
    EXPECT_FALSE(p.open);
    EXPECT_EQ(calls("roletaClose"), std::vector<json>({json::array({nullptr, 7301})}));
    wait(0.3);
    EXPECT_EQ(requestsOf("/api/bootstrap/inventory"), before);
    wait(0.3);
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("/api/bootstrap/inventory") > before; }, 0.0));
    menu();
    act("close");
    EXPECT_EQ(calls("roletaClose").size(), 1u);
}

TEST_F(RoletaTest, ASpinLandsOnTheServiceSlotAndTheClaimCloses) {
    service.control(R"({"op": "roleta-set", "spins": [7, 2]})");
    Roleta& p = wheel();
    ASSERT_EQ(p.centerIdx, 3);
    const std::string before = p.ring[3].name;
    act("spin");
    ASSERT_TRUE(pumpUntil([&] { return p.spinning; }, 1.0 / 30.0));
    // While the light runs, the centre shows the slot under it and the old
    // centre stays the panel's centre until the stop.
    // The markup changes exactly when the light moves.
    std::set<int> lit;
    bool spinningLabel = false;
    std::string lastDyn = dyn();
    int lastLit = p.litIdx;
    while (p.spinning) {
        EXPECT_EQ(p.centerIdx, 3);
        lit.insert(p.litIdx);
        spinningLabel = spinningLabel || shows("GIRANDO...");
        EXPECT_FALSE(shows("data-act=\"claim\"")) << "buttons are off during a spin";
        frame(1.0 / 30.0);
        if (!p.spinning) break;
        EXPECT_EQ(dyn() != lastDyn, p.litIdx != lastLit) << "slot " << p.litIdx;
        lastDyn = dyn();
        lastLit = p.litIdx;
    }
    EXPECT_GE(lit.size(), 10u);
    EXPECT_TRUE(spinningLabel);
    EXPECT_EQ(p.landedIdx, 7);
    EXPECT_EQ(p.centerIdx, 7);
    EXPECT_EQ(p.message, "Parou em: " + p.ring[7].name + " (" + p.ring[7].tier + ")");
    EXPECT_NE(before, p.ring[7].name);
    EXPECT_TRUE(winHas("won"));
    EXPECT_FALSE(p.freeSpin);
    // The free spin is used: "spin" sends nothing; the extra spin pays.
    act("spin");
    const double goldBefore = p.gold;  // the purse the window shows
    act("extra");
    ASSERT_TRUE(pumpUntil([&] { return p.spinning; }, 1.0 / 30.0));
    untilLanded(p);
    EXPECT_EQ(p.landedIdx, 2);
    EXPECT_EQ(calls("roletaSpin"), std::vector<json>({json::array({nullptr, 7301, {{"paid", 0}}}),
                                                      json::array({nullptr, 7301, {{"paid", 1}}})}));
    EXPECT_DOUBLE_EQ(p.gold, goldBefore - 20) << "the extra spin's 20 gold";
    // The claim: its push writes the line and closes the panel 0.7 s later.
    act("claim");
    ASSERT_TRUE(pumpUntil([&] { return p.closeAt > 0; }, 1.0 / 30.0));
    EXPECT_EQ(p.message, "Retirado: " + p.ring[2].name + " — enviado a mochila.");
    EXPECT_EQ(p.messageColour, "#7dffb0");
    EXPECT_TRUE(p.open);
    wait(0.8);
    EXPECT_FALSE(p.open);
    EXPECT_EQ(calls("roletaClaim"), std::vector<json>({json::array({nullptr, 7301})}));
}

// A reply that fails, or succeeds without its push, is reported once the
// pushes of its envelope had their 0.35 s.
struct SilentRow {
    const char* name;
    const char* offer;  // the wheel of this offer first; "" the menu
    const char* act;
    const char* method;
    json reply;
    const char* message;  // the status line afterwards ("" unchanged)
    const char* toast;    // the toast afterwards ("" none asked for)
};

class RoletaSilentReplyTest : public RoletaTest, public ::testing::WithParamInterface<SilentRow> {};

json sayEnvelope(const char* text) {
    return {{"events", json::array({{{"name", "onSystemSay"}, {"args", json::array({text})}}})}};
}

TEST_P(RoletaSilentReplyTest, IsReportedAfterTheGrace) {
    const SilentRow& row = GetParam();
    Roleta& p = *row.offer ? wheel(row.offer) : menu();
    script(row.method, row.reply);
    act(row.act);
    // This call's own reply: the wheel's opening reply may still be in its
    // grace when the row's call goes out.
    ASSERT_TRUE(pumpUntil([&] { return p.pendingReply.rfind(std::string(row.method) + ":", 0) == 0; }, 0.0))
        << row.name;
    wait(0.2);
    EXPECT_FALSE(p.pendingReply.empty()) << "resolved before its grace";
    wait(0.3);
    EXPECT_TRUE(p.pendingReply.empty());
    if (*row.message) {
        EXPECT_EQ(p.message, row.message);
        EXPECT_EQ(p.messageColour, "#ff8a8a");
    }
    if (*row.toast) EXPECT_EQ(toast(), row.toast);
    EXPECT_EQ(p.mode, *row.offer ? 1 : 0);
    EXPECT_FALSE(p.spinning);
}

const SilentRow kSilentRows[] = {
    {"spin ok without result", "book", "spin", "roletaSpin", {{"ok", true}, {"result", true}},
     "Nao foi possivel girar.", ""},
    {"spin refused with a say", "book", "spin", "roletaSpin",
     {{"ok", true}, {"result", false}, {"envelope", sayEnvelope("Sem <b>sorte</b> hoje.")}}, "Sem sorte hoje.", ""},
    {"claim failed", "pet", "claim", "roletaClaim", {{"ok", false}, {"error", "x"}}, "Nao foi possivel retirar.", ""},
    {"open without ring", "", "book", "roletaOpen", {{"ok", true}, {"result", true}}, "",
     "Não foi possível abrir a roleta."},
    {"free refused, no text", "", "free", "roletaFree", {{"ok", true}, {"result", false}}, "",
     "Erro ao receber o prêmio grátis."},
};

INSTANTIATE_TEST_SUITE_P(Replies, RoletaSilentReplyTest, ::testing::ValuesIn(kSilentRows),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(RoletaTest, TheFreePrizeToastsTheServiceTextAndCloses) {
    Roleta& p = menu();
    act("free");
    ASSERT_TRUE(pumpUntil([&] { return !p.open; }, 1.0 / 30.0));
    EXPECT_EQ(toast(), "Você recebeu Baú do Mercador x1.");
    // The day's prize is taken: the refusal's text, and the panel stays.
    menu();
    act("free");
    ASSERT_TRUE(pumpUntil([&] { return toast() == "O prêmio grátis de hoje já foi retirado."; }, 1.0 / 30.0));
    wait(0.5);
    EXPECT_TRUE(p.open);
    EXPECT_EQ(calls("roletaFree").size(), 2u);
}

// States and results as a careless or hostile service could send them.
TEST_F(RoletaTest, HostileStatesAreReadWithDefaults) {
    Roleta& p = wheel();
    struct Row {
        const char* name;
        json result;
        int landsOn;  // -1: no spin, the ring kept
    };
    const Row rows[] = {
        {"index past the ring", {{"ring", json::array({{{"name", "a"}}, {{"name", "b"}}, {{"name", "c"}}})}, {"centerIdx", 40}}, 2},
        {"negative index", {{"ring", json::array({{{"name", "a"}}, {{"name", "b"}}})}, {"centerIdx", -5}}, 0},
        {"index as text", {{"ring", json::array({{{"name", "a"}}, {{"name", "b"}}})}, {"centerIdx", "x"}}, 0},
        {"huge index", {{"ring", json::array({{{"name", "a"}}, 7, "z", {{"name", "b"}}})}, {"centerIdx", 1e300}}, 1},
        {"no ring", {{"centerIdx", 1}}, -1},
        {"ring not a list", {{"ring", {{"a", 1}}}, {"centerIdx", 1}}, -1},
        {"not an object", json("nada"), -1},
        {"empty list", json::array(), -1},
    };
    for (const Row& r : rows) {
        const std::size_t before = p.ring.size();
        push("onRoletaResult", json::array({r.result}));
        if (r.landsOn < 0) {
            EXPECT_FALSE(p.spinning) << r.name;
            EXPECT_EQ(p.ring.size(), before) << r.name;
            EXPECT_GT(before, 0u);
            continue;
        }
        EXPECT_TRUE(p.spinning) << r.name;
        untilLanded(p);
        EXPECT_EQ(p.landedIdx, r.landsOn) << r.name;
        EXPECT_EQ(p.mode, 1);
    }
    // Opened states: the last of a list counts; flags are false only for
    // false and 0; ring elements keep the state's kind and colours.
    push("onRoletaOpen", json::array({json{{"kind", "star"}},
                                      json{{"kind", "pet"},
                                           {"ring", json::array({{{"name", 5}, {"tid", "9"}}})},
                                           {"freeSpin", "no"},
                                           {"extraAvailable", 0},
                                           {"npcId", -3}}}));
    EXPECT_EQ(p.kind, "pet");
    ASSERT_EQ(p.ring.size(), 1u);
    EXPECT_EQ(p.ring[0].name, "5");
    EXPECT_EQ(p.ring[0].kind, "pet");
    EXPECT_EQ(p.ring[0].tierClass, "verde");
    EXPECT_DOUBLE_EQ(p.ring[0].tid, 9);
    EXPECT_TRUE(p.freeSpin);
    EXPECT_FALSE(p.extraAvailable);
    EXPECT_EQ(p.npcId, 7301);
    EXPECT_EQ(p.centerIdx, 0);
    // A claim push without a slot under the centre still reads.
    push("onRoletaClaimed", json("x"));
    EXPECT_GT(p.closeAt, 0);
    EXPECT_NE(p.message.find(" — enviado a mochila."), std::string::npos);
}

TEST_F(RoletaTest, StarKeysRollAndClaimByThemselvesUntilTheLastKey) {
    service.control(R"({"op": "roleta-star", "keys": 2})");
    ASSERT_TRUE(pumpUntil([&] { return panel() && panel()->open && panel()->mode == 1; }, 1.0 / 30.0));
    Roleta& p = *panel();
    EXPECT_EQ(p.kind, "star");
    EXPECT_TRUE(shows("Roleta da Star key"));
    EXPECT_FALSE(shows("data-act=\"extra\""));
    act("extra");  // no extra spin on a star wheel
    act("opt-roll");
    EXPECT_TRUE(p.spinning);
    untilLanded(p);
    EXPECT_EQ(p.landedIdx, 3);
    // 0.9 s after the stop the claim goes out with "next"; the service opens
    // the next key, which rolls by itself to its centre.
    ASSERT_TRUE(pumpUntil([&] { return p.message.find("próxima chave aberta") != std::string::npos; }, 1.0 / 30.0));
    EXPECT_EQ(p.message, "Retirado: 120 Pedra das estrelas — próxima chave aberta.");
    ASSERT_TRUE(p.spinning);
    untilLanded(p);
    EXPECT_EQ(p.landedIdx, 8);
    // The last key: claimed and closed.
    ASSERT_TRUE(pumpUntil([&] { return !p.open; }, 1.0 / 30.0));
    EXPECT_EQ(calls("roletaClaim"), std::vector<json>({json::array({nullptr, 0, {{"next", 1}}}),
                                                       json::array({nullptr, 0, {{"next", 1}}})}));
    EXPECT_TRUE(calls("roletaSpin").empty());
}

TEST_F(RoletaTest, WheelMarkupPlacesTipsAndDisablesButtons) {
    Roleta& p = wheel();
    struct Row {
        const char* tip;
        const char* where;  // the tip box's corner, "" none
    };
    const Row rows[] = {
        {"3", "left:125.00dp; top:229.00dp;"},   // the right end opens to the left
        {"0", "left:-13.00dp; top:91.00dp;"},    // the top slot
        {"6", "left:-13.00dp; top:340.00dp;"},   // the bottom slot, held at 340
        {"9", "left:123.00dp; top:229.00dp;"},   // the left end opens to the right
        {"-2", "left:271.00dp; top:209.00dp;"},  // the centre prize
        {"40", ""},                              // no such slot
    };
    for (const Row& r : rows) {
        act("tip", r.tip);
        const std::string m = p.wheelMarkup();
        if (*r.where)
            EXPECT_NE(m.find(std::string("<div class=\"tip\" style=\"") + r.where), std::string::npos) << r.tip << m;
        else
            EXPECT_EQ(m.find("class=\"tip\""), std::string::npos) << r.tip;
        act("tip", r.tip);  // the same tip again closes it
        EXPECT_EQ(p.tipIdx, -1);
    }
    // A book's tip box lists its class, effect and rarity, escaped.
    act("tip", "1");
    EXPECT_NE(p.wheelMarkup().find("<div class=\"tg\">Aumenta " + p.ring[1].eff + " do mascote</div>"),
              std::string::npos);
    act("tip", "1");
    // The service's gold, then none: the extra spin turns grey and loses its
    // click area.
    EXPECT_NE(dyn().find("data-act=\"extra\""), std::string::npos);
    push("onRoletaOpen", json::array({{{"ring", json::array({{{"name", "a"}, {"iconCode", "4030200170071"}}})},
                                       {"gold", 5}}}));
    EXPECT_DOUBLE_EQ(p.gold, 5);
    EXPECT_EQ(dyn().find("data-act=\"extra\""), std::string::npos);
    EXPECT_NE(dyn().find("btn-off.png fill); color:#aab0bf;\""), std::string::npos) << dyn();
    act("extra");
    EXPECT_TRUE(calls("roletaSpin").empty());
}

TEST_F(RoletaTest, TheMenuShowsHowTheBagPays) {
    Roleta& p = menu();
    EXPECT_TRUE(shows("img/roleta/menu-paper.png"));
    game->bagItemAction("cur", "3");  // the bag shows gold as coin
    act("tip", "0");
    EXPECT_TRUE(shows("img/roleta/menu-coin.png")) << dyn();
    act("book");
    ASSERT_TRUE(pumpUntil([&] { return p.mode == 1; }, 1.0 / 30.0));
    EXPECT_EQ(calls("roletaOpen")[0][2]["bagCurrency"]["gold"], "coin");
}

// The wheel is drawn scaled down to fit its tall frame; every text size its
// markup writes, in each state that shows text, must still come out at least
// as large as the smallest text a player reads at that window size.
struct WheelSize {
    int width, height;
    float floorPx;
};

class RoletaWheelTextTest : public RoletaTest, public ::testing::WithParamInterface<WheelSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    // The smallest font of the markup in window pixels, with the text it sizes.
    std::pair<float, std::string> smallestDrawn(Roleta& p, const std::string& markup) {
        const float toPx = p.panelScale() * ui.dpRatio();
        std::pair<float, std::string> least{1e9f, ""};
        for (std::size_t at = markup.find("font-size:"); at != std::string::npos;
             at = markup.find("font-size:", at + 1)) {
            const float px = std::stof(markup.substr(at + 10)) * toPx;
            if (px < least.first) least = {px, markup.substr(at, 120)};
        }
        return least;
    }
};

TEST_P(RoletaWheelTextTest, NoWheelTextIsDrawnBelowTheFloor) {
    Roleta& p = wheel();
    ASSERT_LT(p.panelScale(), 0.95f);  // the wheel is drawn scaled down
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"idle wheel", [] {}},
        {"spinning", [&] { act("spin"); ASSERT_TRUE(pumpUntil([&] { return p.spinning; }, 1.0 / 30.0)); }},
        {"landed", [&] { untilLanded(p); }},
        {"a slot's tip", [&] { act("tip", "0"); }},
        {"the centre's tip", [&] { act("tip", "0"); act("tip", "-2"); }},
        {"a slot without a picture and the star options",
         [&] {
             act("tip", "-2");
             push("onRoletaOpen",
                  json::array({{{"kind", "star"},
                                {"ring", json::array({{{"name", "Pedra estelar sem imagem"}, {"tier", "Lendário"},
                                                       {"eff", "Ataque mágico"}},
                                                      {{"name", "b"}, {"iconCode", "4030200170071"}}})}}}));
             ASSERT_EQ(p.kind, "star");
         }},
    };
    for (const Step& s : steps) {
        s.run();
        if (HasFatalFailure()) return;
        const std::string m = p.wheelMarkup();
        const auto [px, where] = smallestDrawn(p, m);
        EXPECT_GE(px, GetParam().floorPx) << s.name << ": " << where;
    }
    EXPECT_NE(p.wheelMarkup().find("Roletar automaticamente"), std::string::npos);
}

// The wheel's title and the gold beside it, a few digits or many, stand
// apart: the title's letters never reach the gold's box.
TEST_P(RoletaWheelTextTest, TheTitleStandsClearOfTheGold) {
    Roleta& p = wheel();
    for (double gold : {1234.0, 123456789.0}) {
        SCOPED_TRACE(gold);
        push("onRoletaOpen", json::array({{{"ring", json::array({{{"name", "a"}, {"iconCode", "4030200170071"}}})},
                                           {"gold", gold}}}));
        ASSERT_DOUBLE_EQ(p.gold, gold);
        act("tip", "0");  // a slot's tip opened and closed: the wheel drawn again
        act("tip", "0");
        ui.update();
        Rml::Element* pill = p.document->QuerySelector(".pill");
        ASSERT_NE(pill, nullptr);
        const ScreenBox goldBox = screenBox(pill);
        bool titled = false;
        for (const ReadText& t : readableTexts(p.document)) {
            if (t.text.find("Gordinho") == std::string::npos) continue;
            titled = true;
            EXPECT_LE(t.box.right + 4.0f, goldBox.left) << "the title runs into the gold";
        }
        EXPECT_TRUE(titled);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RoletaWheelTextTest,
                         ::testing::Values(WheelSize{1280, 720, 11.0f}, WheelSize{800, 600, 9.0f}),
                         [](const ::testing::TestParamInfo<WheelSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
