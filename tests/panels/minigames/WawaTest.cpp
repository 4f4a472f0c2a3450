// The fortune panel's frame in a game signed in to the fake service: the
// opening and its two state requests, the page changes and what each one
// asks for, the switches that pick a page, replies the service refuses or
// sends malformed, the pushes that mark the panel and the exchange list's
// drag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "panels/minigames/Wawa.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "tests/panels/growth/SignedInPanel.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class WawaTest : public SignedInPanelTest<Wawa> {
protected:
    WawaTest() : SignedInPanelTest("guess") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        if (HasFatalFailure()) return;
        service.control(R"({"op": "minigames-reset"})");
    }
    // The panel opened and its first state in.
    Wawa& opened() {
        Wawa& p = openPanel("extractCardActivityGetData");
        settle("initCardPlayPanel");
        frame(0);
        return p;
    }
    // The frame's style property in dp (NaN when it is not set).
    float winStyle(const char* property) {
        Rml::Element* win = panel()->document ? panel()->document->GetElementById("win") : nullptr;
        const std::string v = win ? win->GetLocalProperty(property) : "";
        return v.empty() ? std::nanf("") : std::stof(v);
    }
    void setFortune(const json& data) {
        service.control(json{{"op", "fortune-set"}, {"data", data}}.dump());
    }
};

TEST_F(WawaTest, OpeningStartsOnTheDivinationPageWithBothStates) {
    Wawa& p = opened();
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(calls("extractCardActivityGetData").size(), 1u);
    EXPECT_EQ(calls("initCardPlayPanel").size(), 1u);
    EXPECT_DOUBLE_EQ(jsonNumOr(p.data, "soulExp", 0), 1000);  // the service's state is kept
    EXPECT_FLOAT_EQ(winStyle("width"), 613.0f);
    EXPECT_FLOAT_EQ(winStyle("margin-top"), -205.0f);

    // Each page asks for its own document and resizes the frame.
    struct Row {
        const char* id;
        int mode;
        const char* method;
        float width, height;
    };
    const Row rows[] = {
        {"1", 1, "extractCardActivityGetData", 700, 376},
        {"2", 2, "initCardPlayPanel", 700, 410},
        {"0", 0, "extractCardActivityGetData", 613, 410},
        {"9", 9, "extractCardActivityGetData", 700, 410},  // any other page is the card page's size
    };
    for (const Row& r : rows) {
        const std::size_t before = calls(r.method).size();
        act("mode", r.id);
        EXPECT_EQ(p.mode, r.mode) << r.id;
        EXPECT_EQ(calls(r.method).size(), before + 1) << r.id;
        EXPECT_FLOAT_EQ(winStyle("width"), r.width) << r.id;
        EXPECT_FLOAT_EQ(winStyle("height"), r.height) << r.id;
    }
    // The exchange opens at the top of its list, and its way back keeps the offset.
    act("mode", "1");
    act("exchange");
    EXPECT_EQ(p.mode, 3);
    EXPECT_FLOAT_EQ(winStyle("width"), 355.0f);
    act("xclose");
    EXPECT_EQ(p.mode, 1);

    // Closing hides the panel on its page; opening again starts over.
    act("close");
    EXPECT_FALSE(p.open);
    EXPECT_EQ(p.mode, 1);
    const std::size_t before = calls("extractCardActivityGetData").size();
    game->openSysPanel("guess");
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(calls("extractCardActivityGetData").size(), before + 1);
}

TEST_F(WawaTest, SwitchesPickThePageHeldToTheFour) {
    struct Row {
        const char* mode;
        int page;
    };
    const Row rows[] = {{"7", 3}, {"-4", 0}, {"2", 2}, {"x", 0}};
    for (const Row& r : rows) {
        setEnv("QZ_WAWA_MODE", r.mode);
        game->openSysPanel("guess");
        EXPECT_EQ(panel()->mode, r.page) << r.mode;
        panel()->action("close", "");
    }
}

TEST_F(WawaTest, RefusedAndMalformedRepliesKeepTheState) {
    Wawa& p = opened();
    const json kept = p.data;
    struct Row {
        const char* name;
        bool ok;
        json result;
    };
    const Row rows[] = {
        {"refused", false, {{"soulExp", 1}}},
        {"a list", true, json::array({1, 2})},
        {"a text", true, "nada"},
        {"null", true, nullptr},
    };
    for (const Row& r : rows) {
        result("extractCardActivityGetData", r.ok, r.result);
        EXPECT_EQ(p.data, kept) << r.name;
    }
    // A wrapped state is unwrapped.
    result("extractCardActivityGetData", true, {{"_result", {{"soulExp", 7}}}});
    EXPECT_DOUBLE_EQ(jsonNumOr(p.data, "soulExp", 0), 7);

    // A refused soul call shows the service's message, or the general
    // refusal without one, and asks for the state again either way.
    struct Refusal {
        const char* method;
        json reply;
        const char* toast;
    };
    const Refusal refusals[] = {
        {"moveSoul", {{"ok", false}, {"result", json::object()}}, "O servidor recusou a acao."},
        {"lockSoul", {{"ok", false}, {"result", {{"message", "Alma presa."}}}}, "Alma presa."},
        {"lockSoul", {{"ok", false}, {"result", {{"message", 5}}}}, "5"},
        {"moveSoul", {{"ok", false}, {"result", "x"}}, "O servidor recusou a acao."},
    };
    for (const Refusal& r : refusals) {
        script(r.method, {{"ok", r.reply["ok"]}, {"result", r.reply["result"]}, {"times", 1}});
        const std::size_t before = calls("extractCardActivityGetData").size();
        p.sendRpc(r.method, json::array({nullptr, 1, 2, -1}));
        settle(r.method);
        frame(0);
        EXPECT_EQ(toast(), r.toast) << r.method;
        EXPECT_EQ(calls("extractCardActivityGetData").size(), before + 1) << r.method;
    }
}

TEST_F(WawaTest, PushesMarkThePanelAndTellAFullOrEmptyDraw) {
    Wawa& p = opened();
    struct Row {
        const char* name;
        json payload;
        const char* toast;  // "" none
        bool marks;
    };
    const Row rows[] = {
        {"onPreySoulSingle", json::array({{{"type", 1}}}), "Painel da fortuna cheio de adivinhação", true},
        {"onPreySoulSingle", json::array({{{"type", 0}}, {{"type", 2}}}), "Cristal não é o suficiente, não pode adivinhação", true},
        {"onPreySoulSingle", {{"type", "1"}}, "Painel da fortuna cheio de adivinhação", true},
        {"onPreySoulSingle", json::array({{{"type", 3}}}), "", true},
        {"onPreySoulSingle", "lixo", "", true},
        {"onMoveSoul", json::array(), "", true},
        {"onSoulLevelUp", nullptr, "", true},
        {"onLockSoul", 7, "", true},
        {"onGoldChanged", json::array({{{"type", 1}}}), "", false},
    };
    for (const Row& r : rows) {
        game->hud->toastText.clear();
        frame(0);  // the rebuild takes every earlier mark
        ASSERT_FALSE(p.dirty);
        game->handleEvent({r.name, r.payload});
        EXPECT_EQ(p.dirty, r.marks) << r.name;
        EXPECT_EQ(toast(), r.toast) << r.name << " " << r.payload.dump();
    }
    // A full panel is told while the panel is closed, too.
    act("close");
    game->hud->toastText.clear();
    push("onPreySoulSingle", json::array({{{"type", 1}}}));
    EXPECT_EQ(toast(), "Painel da fortuna cheio de adivinhação");
}

TEST_F(WawaTest, TheExchangeListDragsWithinItsEnds) {
    json offers = json::array();
    for (int i = 0; i < 12; ++i) offers.push_back({{"id", i + 1}, {"name", "Alma " + std::to_string(i)}});
    setFortune({{"soulExchange", offers}});
    Wawa& p = opened();
    act("mode", "1");
    act("exchange");
    settle("extractCardActivityGetData");
    // 12 rows of 40 dp in a 340 dp window: the offset runs from 0 to 140.
    struct Row {
        float pressX, pressY, toY;
        float offset;
    };
    const Row rows[] = {
        {100, 300, 250, 50},   // up by 50
        {100, 300, 100, 140},  // past the end: held at 140
        {100, 100, 400, 0},    // past the top: held at 0
        {5, 300, 200, 0},      // pressed left of the list: no drag
        {100, 420, 200, 0},    // pressed below it: no drag
        {345, 410, 380, 30},   // the list's corner counts
    };
    for (const Row& r : rows) {
        act("xclose");  // each row starts from the top of the list
        act("exchange");
        ASSERT_FLOAT_EQ(p.exchangeScroll, 0);
        p.pointer(0, r.pressX, r.pressY);
        p.pointer(1, r.pressX, (r.pressY + r.toY) / 2);
        p.pointer(2, r.pressX, r.toY);
        EXPECT_FLOAT_EQ(p.exchangeScroll, r.offset) << r.pressX << "," << r.pressY << " -> " << r.toY;
        EXPECT_FALSE(p.scrollDragging);
    }
    // A move after the release scrolls nothing.
    p.pointer(1, 100, 0);
    EXPECT_FLOAT_EQ(p.exchangeScroll, 30);

    // Eight offers or fewer do not scroll; entering the exchange again starts at the top.
    setFortune({{"soulExchange", json::array({1, 2, 3, 4, 5, 6, 7, 8})}});
    act("xclose");
    act("exchange");
    EXPECT_FLOAT_EQ(p.exchangeScroll, 0);
    settle("extractCardActivityGetData");
    p.pointer(0, 100, 300);
    p.pointer(2, 100, 100);
    EXPECT_FLOAT_EQ(p.exchangeScroll, 0);
    // The other pages ignore the pointer.
    act("xclose");
    p.pointer(0, 100, 300);
    EXPECT_FALSE(p.scrollDragging);
}

// An offer's description takes two lines under its name; a list that comes
// back shorter (after a purchase) brings its offset back within it.
TEST_F(WawaTest, TheExchangeWrapsDescriptionsAndKeepsTheOffsetWithinAShorterList) {
    const std::string desc = "Protege o dono nas batalhas longas do dia";
    json offers = json::array();
    for (int i = 0; i < 12; ++i)
        offers.push_back({{"id", i + 1}, {"name", "Alma " + std::to_string(i)}, {"reqChip", 1}, {"desc", desc}});
    setFortune({{"soulChip", 10}, {"soulExchange", offers}});
    Wawa& p = opened();
    act("mode", "1");
    act("exchange");
    settle("extractCardActivityGetData");
    frame(0);
    // Both lines of the first row, each on its own line, neither cut.
    const std::vector<std::string> lines = wrapDrawnText(desc, 165.0f, 11.0f);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_TRUE(shows(">" + line + "<")) << line << "\n" << dyn();
    EXPECT_FALSE(shows("…")) << dyn();

    p.pointer(0, 100, 300);
    p.pointer(2, 100, 100);
    ASSERT_FLOAT_EQ(p.exchangeScroll, 140);
    setFortune({{"soulChip", 10}, {"soulExchange", json::array({{{"id", 1}, {"name", "Alma restante"}, {"reqChip", 1}}})}});
    script("exchangeSoul", {{"ok", true}, {"result", {{"type", 1}}}, {"times", 1}});
    act("xbuy", "5");
    settle("exchangeSoul");
    settle("extractCardActivityGetData");
    frame(0);
    EXPECT_FLOAT_EQ(p.exchangeScroll, 0);
    EXPECT_TRUE(shows(">Alma restante<")) << dyn();
}

TEST_F(WawaTest, TheExchangeListsItsOffersAndBuysWithFragments) {
    setEnv("QZ_SAY_LOG", "1");
    json offers = json::array({
        {{"id", 1}, {"name", "Alma cara"}, {"reqChip", 12}, {"color", 3}, {"desc", "Forte."}},
        {{"id", 2}, {"name", "Alma justa"}, {"reqChip", 10}},
        {{"id", 3}, {"name", "Alma sem preço"}, {"reqChip", 0}},
        {{"id", -7}, {"name", "Alma negativa"}, {"reqChip", 1}},
    });
    setFortune({{"soulChip", 10}, {"soulExchange", offers}});
    Wawa& p = opened();
    act("mode", "1");
    act("exchange");
    settle("extractCardActivityGetData");
    frame(0);
    EXPECT_TRUE(shows("Fragmentos de vida: 10"));
    EXPECT_TRUE(shows("color:#ff8f8f; text-align:center; font-weight:bold; white-space:nowrap; overflow:hidden;\">12<"))
        << dyn();
    EXPECT_TRUE(shows("color:#ffe9a6; text-align:center; font-weight:bold; white-space:nowrap; overflow:hidden;\">10<"));
    EXPECT_TRUE(shows("opacity: 0.5;"));
    EXPECT_TRUE(shows("data-act=\"xbuy\" data-id=\"-7\""));
    EXPECT_FALSE(shows("data-act=\"xbuy\" data-id=\"3\""));  // no price, no button
    EXPECT_TRUE(shows("Alma sem pre"));

    act("xbuy", "1");  // 12 of 10 fragments
    EXPECT_EQ(toast(), "Fragmentos incompetentes");
    EXPECT_TRUE(calls("exchangeSoul").empty());
    struct Row {
        const char* id;
        json reply;
        const char* toast;  // "" none
    };
    const Row rows[] = {
        {"2", {{"ok", true}, {"result", {{"type", 1}}}}, ""},
        {"-7", {{"ok", true}, {"result", {{"type", 3}}}}, "Fragmentos incompetentes"},
        {"2", {{"ok", true}, {"result", {{"type", 2}}}}, "A mochila da vida está cheia, não pode ser Troca"},
        {"99", {{"ok", false}, {"result", nullptr}}, "A mochila da vida está cheia, não pode ser Troca"},
    };
    for (const Row& r : rows) {
        game->hud->toastText.clear();
        script("exchangeSoul", {{"ok", r.reply["ok"]}, {"result", r.reply["result"]}, {"times", 1}});
        const std::size_t before = calls("extractCardActivityGetData").size();
        act("xbuy", r.id);
        settle("exchangeSoul");
        frame(0);
        EXPECT_EQ(toast(), r.toast) << r.id;
        EXPECT_EQ(calls("exchangeSoul").back(), json::array({nullptr, std::stoll(r.id)})) << r.id;
        EXPECT_EQ(calls("extractCardActivityGetData").size(), before + 1) << r.id;
    }

    // Only the rows that meet the window are built: 30 offers at 100 dp build rows 2 to 11.
    json many = json::array();
    for (int i = 0; i < 30; ++i) many.push_back({{"id", 100 + i}, {"name", "Oferta " + std::to_string(i)}});
    setFortune({{"soulExchange", many}});
    act("xclose");
    act("exchange");
    settle("extractCardActivityGetData");
    p.pointer(0, 100, 300);
    p.pointer(2, 100, 200);
    frame(0);
    ASSERT_FLOAT_EQ(p.exchangeScroll, 100);
    EXPECT_FALSE(shows(">Oferta 1<"));
    EXPECT_TRUE(shows(">Oferta 2<"));
    EXPECT_TRUE(shows(">Oferta 11<"));
    EXPECT_FALSE(shows(">Oferta 12<"));
}

}  // namespace
}  // namespace qz::test
