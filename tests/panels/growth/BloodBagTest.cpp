// The blood bags as the player drives them against the fake service: each
// key's reserve and title, the quantity field read as the player types it
// and held to the reserve's room, the buttons that step it, the price in
// whole gold, the purchase behind the gold question and its refusal, and
// pushes that bring the new amounts (or nothing usable).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/growth/BloodBag.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "support/ShellMouse.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::blood_bag_test {
namespace {

using json = nlohmann::json;

template <int Kind>
class BloodBagTestOf : public SignedInPanelTest<BloodBag> {
protected:
    BloodBagTestOf() : SignedInPanelTest("bloodbag-" + std::to_string(Kind)) {}

    BloodBag& open() { return openPanel("getBloodBag"); }
    Rml::Element* field() { return panel()->document ? panel()->document->GetElementById("qty") : nullptr; }
    std::string qty() { return field() ? field()->GetAttribute("value", std::string()) : "<sem campo>"; }
    // What the player types into the quantity field.
    void type(const std::string& text) {
        ASSERT_NE(field(), nullptr);
        field()->SetAttribute("value", text);
        frame(0);
    }
    bool showsText(const std::string& text) { return dyn().find(text) != std::string::npos; }
    std::string selected() {
        const std::string d = dyn();
        const std::size_t at = d.find("Selecionado: ");
        const std::size_t open = d.find('>', d.find("<span", at));
        return at == std::string::npos ? "" : d.substr(open + 1, d.find('<', open) - open - 1);
    }
    std::string cost() {
        const std::string d = dyn();
        const std::size_t at = d.find("Custo: ");
        const std::size_t open = d.find('>', d.find("<span", at));
        return at == std::string::npos ? "" : d.substr(open + 1, d.find('<', open) - open - 1);
    }
    // The gold of the purse the bag shows, as the service keeps it.
    long long purseGold() {
        const json log = json::parse(service.control(R"({"op": "market-log"})"), nullptr, false);
        const json gold = log.is_object() ? log.value("wallets", json::object()).value("101", json::object()).value(
                                                "gold", json())
                                          : json();
        return gold.is_number() ? gold.get<long long>() : -1;
    }
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no question to answer";
        frame(0);
    }
};

using CharacterMp = BloodBagTestOf<2>;
using CharacterHp = BloodBagTestOf<1>;
using PetHp = BloodBagTestOf<3>;

TEST_F(CharacterMp, AFirstOpeningWithNothingKnownPresetsTenThousand) {
    script("getBloodBag", {{"ok", false}, {"error", "falhou"}, {"times", 1}});
    BloodBag& p = open();
    EXPECT_EQ(calls("getBloodBag").front(), json::array({nullptr}));
    EXPECT_EQ(p.kind, 2);
    EXPECT_TRUE(showsText(">Fonte de MP do personagem<"));
    EXPECT_TRUE(showsText("web/bloodbag-dot-mp.png"));
    EXPECT_TRUE(showsText(">0</span> / <span")) << dyn();
    EXPECT_TRUE(showsText(">10.000.000</span></div>"));
    EXPECT_EQ(qty(), "10000");
    EXPECT_EQ(selected(), "10.000");
    EXPECT_EQ(cost(), "2");
}

TEST_F(CharacterHp, TheRoomLimitsTheFieldAndFullFillsIt) {
    BloodBag& p = open();
    // The service's reserve lacks 5000 points: the preset 10000 reads as 5000.
    EXPECT_EQ(p.stock(), 9995000);
    EXPECT_EQ(p.room(), 5000);
    EXPECT_FALSE(showsText("web/bloodbag-dot-mp.png")) << "an HP reserve has no MP dot";
    EXPECT_EQ(qty(), "10000") << "the field keeps its text until the next write";
    EXPECT_EQ(selected(), "5.000");
    EXPECT_EQ(cost(), "1");
    struct Step {
        const char* typed;  // empty: nothing typed
        const char* act;
        const char* qty;
        const char* selected;
    };
    const Step steps[] = {
        {"800", "down", "0", "0"},       {"4500", "up", "5000", "5.000"}, {"", "down", "4000", "4.000"},
        {"", "full", "5000", "5.000"},   {"1.2a3", "", "1.2a3", "123"},   {"abc", "", "abc", "0"},
        {"999999999999999", "", "999999999999999", "5.000"},
    };
    for (const Step& s : steps) {
        if (*s.typed) type(s.typed);
        if (*s.act) act(s.act);
        EXPECT_EQ(qty(), s.qty) << s.typed << " " << s.act;
        EXPECT_EQ(selected(), s.selected) << s.typed << " " << s.act;
    }
    // Nothing to buy with a field that reads 0.
    type("x");
    act("buy");
    EXPECT_EQ(modalMessage(*game), "");
}

// A click that would leave the field as it stands carries the disabled mark:
// up and full once the field holds the room left, down at 0, and the buy
// with nothing chosen. Mouse clicks move the field and the marks with it.
TEST_F(CharacterHp, ControlsThatWouldLeaveTheFieldAsItStandsAreMarkedInert) {
    BloodBag& p = open();
    ASSERT_EQ(p.room(), 5000);
    // The map's loading screen lies over every window until the map is ready.
    ASSERT_TRUE(pumpUntil([&] {
        Rml::ElementDocument* d = game->world->panels.loading.document;
        return !d || !ui.isDocumentVisible(d);
    }, 1.0 / 30.0));
    const auto control = [&](const char* act) {
        frame(0);
        ui.update();
        return p.document->QuerySelector(std::string("[data-act=\"") + act + "\"]");
    };
    const auto inert = [&](const char* act) {
        Rml::Element* e = control(act);
        EXPECT_NE(e, nullptr) << act;
        return e && e->HasAttribute("disabled");
    };
    const auto click = [&](const char* act) { ASSERT_TRUE(shellClickElement(ui, *game, control(act))) << act; };
    EXPECT_EQ(qty(), "10000");
    EXPECT_FALSE(inert("full")) << "the field reads more than the room";
    click("full");
    EXPECT_EQ(qty(), "5000");
    EXPECT_TRUE(inert("full"));
    EXPECT_TRUE(inert("up"));
    EXPECT_FALSE(inert("down"));
    EXPECT_FALSE(inert("buy"));
    type("800");
    EXPECT_FALSE(inert("up"));
    click("down");
    EXPECT_EQ(qty(), "0");
    EXPECT_TRUE(inert("down"));
    EXPECT_TRUE(inert("buy")) << "nothing chosen";
    click("up");
    EXPECT_EQ(qty(), "1000");
    EXPECT_FALSE(inert("down"));
    EXPECT_FALSE(inert("full"));
}

TEST_F(PetHp, TypedDigitsAreReadAsTheirFirstTwelveAndPricedInWholeGold) {
    open();
    struct Case {
        const char* typed;
        const char* selected;
        const char* cost;
    };
    const Case cases[] = {
        {"1.234abc", "1.234", "1"}, {"5001", "5.001", "2"}, {"1", "1", "1"}, {"5000", "5.000", "1"},
        // Fifteen digits keep their first twelve, then the room (10000000 less 10).
        {"123456789012345", "9.999.990", "2.000"},
        {"000000000000009", "0", "0"},
    };
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(selected(), c.selected) << c.typed;
        EXPECT_EQ(cost(), c.cost) << c.typed;
    }
}

TEST_F(PetHp, PushesBringTheReservesAndTheirDefaults) {
    BloodBag& p = open();
    struct Case {
        json payload;
        std::int64_t stock, bagMax, goldPerUnit;
    };
    const Case cases[] = {
        {{{"bloodBag", {{"3", 10}}}, {"bagMax", 2000}, {"goldPerUnit", 0}}, 10, 2000, 1},
        // A push without capacity and rate sets their defaults again.
        {json::array({{{"bloodBag", {{"3", 10}}}}}), 10, 10000000, 5000},
        {{{"bloodBag", {{"3", 1e300}}}, {"goldPerUnit", -4}, {"bagMax", -1e300}}, INT64_MAX, INT64_MIN, 1},
        {{{"bloodBag", "x"}, {"goldPerUnit", 250}}, INT64_MAX, 10000000, 250},
    };
    for (const Case& c : cases) {
        push("onBloodBag", c.payload);
        EXPECT_EQ(p.stock(), c.stock) << c.payload;
        EXPECT_EQ(p.bagMax, c.bagMax) << c.payload;
        EXPECT_EQ(p.goldPerUnit, c.goldPerUnit) << c.payload;
        EXPECT_GE(p.room(), 0) << c.payload;
    }
    // Anything but an object changes nothing and draws nothing anew.
    const std::string before = dyn();
    for (const json& payload : {json(5), json("x"), json::array(), json(nullptr)}) {
        push("onBloodBag", payload);
        EXPECT_EQ(p.goldPerUnit, 250) << payload;
        EXPECT_FALSE(p.dirty) << payload;
    }
    EXPECT_EQ(dyn(), before);
}

TEST_F(PetHp, ABuyAsksForItsGoldAndTheReserveFillsOrTheRefusalIsShown) {
    BloodBag& p = open();
    type("5001");
    act("buy");
    EXPECT_NE(modalMessage(*game).find(" 2 "), std::string::npos) << modalMessage(*game);
    answer(false);
    wait(0.2);
    EXPECT_TRUE(calls("buyBloodBag").empty());
    act("buy");
    type("9");  // the question buys the amount it asked about
    answer(true);
    settle("buyBloodBag");
    EXPECT_EQ(calls("buyBloodBag"), std::vector<json>{json::array({nullptr, 3, 5001})});
    ASSERT_TRUE(pumpUntil([&] { return p.stock() == 5011; })) << "the service's push";
    EXPECT_TRUE(showsText(">5.011</span>")) << dyn();
    EXPECT_EQ(purseGold(), 50000 - 2) << "the two gold leave the bag's purse";
    // More than the purse holds: the service fails the call. The price (2)
    // is one a window keeping gold of its own (100) would have paid.
    service.control(R"({"op": "market-set", "wallet": {"gold": 1}})");
    game->hud->toastText.clear();
    type("10000");
    act("buy");
    answer(true);
    settle("buyBloodBag");
    EXPECT_EQ(toast(), "Falha ao comprar reserva.");
    wait(0.5);
    EXPECT_EQ(p.stock(), 5011);
    EXPECT_EQ(purseGold(), 1);
}

// The reserve's gold is the bag's purse: a price past a hundred gold is paid
// from it, and the purse shows the spend.
TEST_F(PetHp, AReservesPriceIsPaidFromTheBagsPurse) {
    BloodBag& p = open();
    ASSERT_EQ(purseGold(), 50000);
    type("9000000");
    ASSERT_EQ(cost(), "1.800");
    game->hud->toastText.clear();
    act("buy");
    answer(true);
    settle("buyBloodBag");
    // The service's push of the new reserve, or the refusal's toast.
    ASSERT_TRUE(pumpUntil([&] { return p.stock() != 10 || !toast().empty(); }));
    EXPECT_EQ(p.stock(), 9000010);
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(purseGold(), 50000 - 1800);
}

}  // namespace
}  // namespace qz::test::blood_bag_test
