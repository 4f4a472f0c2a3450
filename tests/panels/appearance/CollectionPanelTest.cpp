// The costume collection as the player drives it against the fake service:
// the album it keeps, the tab, page and level choices, activation and
// level-up behind their questions, and the ink purchase whose refusal for
// locked gold asks for the password, unlocks and buys exactly once more.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "panels/appearance/CollectionPanel.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "util/Json.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::collection_test {
namespace {

using json = nlohmann::json;

// An album of one page per entry (tid, lev, pieces), ten levels of cost 10 × level.
json album(const std::vector<json>& pages) {
    json list = json::array();
    for (const json& p : pages) {
        json levels = json::array();
        for (int k = 1; k <= 10; ++k) levels.push_back({{"lev", k}, {"cost", 10 * k}, {"props", {{1, 50 * k}}}});
        list.push_back({{"tid", p[0]}, {"lev", p[1]}, {"name", "Página"}, {"pieces", p[2]}, {"levels", levels}});
    }
    return {{"tc", 1}, {"view", {{"offers", {{"1", {{"qty", 10}, {"price", 100}}}}}, {"pages", list}}}};
}

class CollectionPanelTest : public SignedInPanelTest<Collection> {
protected:
    CollectionPanelTest() : SignedInPanelTest("collection") {}

    void SetUp() override {
        SignedInPanelTest::SetUp();
        service.control(R"({"op": "bag-reset"})");
    }
    Collection& open() { return openPanel("getMYTCDataView"); }
    void answer(bool yes) {
        ASSERT_TRUE(clickModal(*game, yes ? "go" : "cancel")) << "no dialog to answer";
        frame(0);
    }
    void typePassword(const std::string& text) {
        Rml::Element* input = game->characterState->modalDoc ? game->characterState->modalDoc->GetElementById("m-in")
                                                               : nullptr;
        ASSERT_NE(input, nullptr) << "no password prompt";
        input->SetAttribute("value", text);
    }
    bool asking() {
        Rml::ElementDocument* doc = game->characterState->modalDoc;
        return doc && doc->IsVisible() && modalElement(*game, "go") != nullptr;
    }
    // The bag's log of unlock calls: whether each password was right, never the password.
    std::vector<json> unlocks() {
        const json log = json::parse(service.control(R"({"op": "bag-log"})"), nullptr, false);
        std::vector<json> out;
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == "unlockMoney") out.push_back(c);
        return out;
    }
    // Waits for the album the service pushes after a change (its ink moves).
    void settleInk(const std::string& method, int ink) {
        settle(method);
        EXPECT_TRUE(pumpUntil([&] { return jsonInt(panel()->data, "ink") == ink; })) << method << " ink " << ink;
    }
};

TEST_F(CollectionPanelTest, OpeningKeepsTheAlbumAndOnlyAReplyWithItsMarkerReplacesIt) {
    Collection& p = open();
    EXPECT_EQ(calls("getMYTCDataView"), std::vector<json>{json::array({nullptr})});
    ASSERT_NE(p.view(), nullptr);
    ASSERT_NE(p.findPage(3), nullptr);
    EXPECT_EQ(Collection::pageLevel(*p.findPage(3)), 9);
    EXPECT_EQ(p.propName(2), "Ataque Físico");
    EXPECT_EQ(p.propName(77), "77");
    EXPECT_EQ(Collection::levelCost(*p.findPage(1), 3), 30);
    EXPECT_EQ(Collection::levelCost(*p.findPage(3), 10), 0) << "no entry for level 10";
    EXPECT_EQ(Collection::levelProps(*p.findPage(1), 2), (std::map<int, double>{{1, 100.0}, {2, 10.0}}));
    EXPECT_TRUE(Collection::levelProps(*p.findPage(1), 11).empty());

    // A reply without "tc", a failed one and a wrongly typed one keep the album.
    for (const json& reply : {json{{"view", json::object()}}, json("e"), json::array({1, 2})}) {
        act("close");
        answerNext("getMYTCDataView", reply);
        open();
        EXPECT_NE(p.findPage(3), nullptr) << reply.dump();
    }
    act("close");
    script("getMYTCDataView", {{"ok", false}, {"error", "falhou"}, {"times", 1}});
    open();
    EXPECT_NE(p.findPage(3), nullptr);
}

TEST_F(CollectionPanelTest, TabPageAndLevelChoicesStayInRange) {
    Collection& p = open();
    struct Case {
        const char* act;
        const char* id;
        int tab, page, levelView;
    };
    // Page 3 is at level 9; page 44 does not exist.
    const Case cases[] = {
        {"tab", "0", 1, 0, 1},          {"tab", "9", 4, 0, 1},         {"tab", "abc", 1, 0, 1},
        {"tab", "3", 3, 0, 1},          {"tab", "99999999999", 4, 0, 1}, {"page", "3", 4, 3, 9},
        {"next", "", 4, 3, 10},         {"next", "", 4, 3, 10},        {"prev", "", 4, 3, 9},
        {"page", "44", 4, 44, 1},       {"prev", "", 4, 44, 1},        {"page", "1", 4, 1, 1},
    };
    for (const Case& c : cases) {
        act(c.act, c.id);
        EXPECT_EQ(p.tab, c.tab) << c.act << " " << c.id;
        EXPECT_EQ(p.page, c.page) << c.act << " " << c.id;
        EXPECT_EQ(p.levelView, c.levelView) << c.act << " " << c.id;
    }
    // A pushed album shows the selected page at its new level, held to 1..10.
    push("onMYTCData", json::array({album({{1, 12, json::array()}})}));
    EXPECT_EQ(p.levelView, 10);
    act("page", "1");
    EXPECT_EQ(p.levelView, 10);
}

TEST_F(CollectionPanelTest, ActivationNeedsEveryPieceInTheBagAndAsksFirst) {
    Collection& p = open();
    act("activate");
    EXPECT_FALSE(asking()) << "no page chosen";
    const std::string refusal =
        "Certifique-se de que o pacote contém os três itens de moda acima(Somente fantasias permanentes podem ser "
        "usadas para ativar)";
    // Pieces that are not all owned by the JSON true.
    const json missing[] = {json::array({{{"owned", true}}, json::object()}),
                            json::array({{{"owned", false}}}),
                            json::array({{{"owned", 1}}}),
                            json::array(),
                            json::array({"peça"})};
    for (const json& pieces : missing) {
        push("onMYTCData", album({{7, 0, pieces}}));
        act("page", "7");
        game->hud->toastText.clear();
        act("activate");
        EXPECT_EQ(toast(), refusal) << pieces.dump();
        EXPECT_FALSE(asking()) << pieces.dump();
    }
    act("close");
    open();
    act("page", "1");
    act("activate");
    EXPECT_NE(modalMessage(*game).find("São necessários 599 pontos para ativar,Tem certeza de que deseja ativá-lo??"),
              std::string::npos)
        << modalMessage(*game);
    answer(false);
    act("activate");
    act("page", "2");  // the question sends the page it was asked for
    answer(true);
    settle("activeMYTCItem");
    ASSERT_TRUE(pumpUntil([&] { return p.findPage(1) && Collection::pageLevel(*p.findPage(1)) == 1; }));
    EXPECT_EQ(calls("activeMYTCItem"), std::vector<json>{json::array({nullptr, 1})});
    // The service's push brings the page at level 1.
    ASSERT_NE(p.findPage(1), nullptr);
    EXPECT_EQ(Collection::pageLevel(*p.findPage(1)), 1);
}

TEST_F(CollectionPanelTest, LevelUpAsksWithTheNextLevelsCostUntilTheTop) {
    open();
    act("levelup");
    EXPECT_FALSE(asking()) << "no page chosen";
    struct Case {
        int lev;
        const char* cost;  // empty: "Nível completo"
    };
    for (const Case c : {Case{0, "10"}, Case{4, "50"}, Case{9, "100"}, Case{10, ""}, Case{12, ""}}) {
        push("onMYTCData", album({{5, c.lev, json::array()}}));
        act("page", "5");
        game->hud->toastText.clear();
        act("levelup");
        if (*c.cost) {
            EXPECT_NE(modalMessage(*game).find(std::string("Atualizar o traje requer") + c.cost +
                                               "Tinta mágica,Tem certeza de que deseja prosseguir com a atualização??"),
                      std::string::npos)
                << c.lev << ": " << modalMessage(*game);
            answer(false);
        } else {
            EXPECT_EQ(toast(), "Nível completo") << c.lev;
            EXPECT_FALSE(asking());
        }
    }
    // The service's own page 3 (level 9) names no level 10: it asks with cost 0.
    act("close");
    open();
    act("page", "3");
    act("levelup");
    EXPECT_NE(modalMessage(*game).find("requer0Tinta"), std::string::npos) << modalMessage(*game);
    answer(true);
    settle("updateMYTCItem");
    EXPECT_EQ(calls("updateMYTCItem"), std::vector<json>{json::array({nullptr, 3})});
    EXPECT_TRUE(calls("buyMYyanliao").empty());
}

TEST_F(CollectionPanelTest, APurchaseAsksWithTheTabsOfferAndCurrency) {
    EXPECT_EQ(collectionBuyText(1, 100, 10), "Gaste 100 pontos Compre 10 Tinta mágica");
    EXPECT_EQ(collectionBuyText(3, 50, 5), "Gaste 50 papel de ouro Compre 5 Tinta mágica");
    Collection& p = open();
    act("tab", "3");
    act("buy");
    EXPECT_NE(modalMessage(*game).find("Gaste 50 papel de ouro Compre 5 Tinta mágica"), std::string::npos)
        << modalMessage(*game);
    answer(false);
    EXPECT_EQ(p.pendingBuyTab, 0);
    act("buy");
    act("tab", "1");  // the question buys the tab it was asked for
    answer(true);
    settleInk("buyMYyanliao", 45);
    EXPECT_EQ(calls("buyMYyanliao"), std::vector<json>{json::array({nullptr, game->player.id, 3})});
    EXPECT_EQ(p.pendingBuyTab, 0) << "a purchase that went through owes nothing";
    // An album without the tab's offer asks for nothing at 0.
    push("onMYTCData", album({}));
    act("tab", "4");
    act("buy");
    EXPECT_NE(modalMessage(*game).find("Gaste 0 ouro Compre 0 Tinta mágica"), std::string::npos)
        << modalMessage(*game);
    answer(false);
}

TEST_F(CollectionPanelTest, LockedGoldAsksThePasswordUnlocksAndBuysOnceMore) {
    service.control(R"({"op": "bag-set", "password": "4321"})");
    Collection& p = open();
    act("tab", "2");
    act("buy");
    answer(true);
    settle("buyMYyanliao");
    ASSERT_TRUE(asking()) << "no password prompt after the locked refusal";
    Rml::Element* field = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetAttribute("type"), "password") << "the password is not shown as typed";
    ASSERT_NO_FATAL_FAILURE(typePassword("4321"));
    answer(true);
    settle("unlockMoney");
    settleInk("buyMYyanliao", 50);
    const std::vector<json> buys = calls("buyMYyanliao");
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys[1], json::array({nullptr, game->player.id, 2}));
    ASSERT_EQ(unlocks().size(), 1u);
    EXPECT_EQ(unlocks()[0].value("passwordOk", false), true);
    EXPECT_EQ(p.pendingBuyTab, 0);
    // Another window's unlock after that buys nothing more.
    result("unlockMoney", true, {{"ok", true}});
    wait(0.2);
    EXPECT_EQ(calls("buyMYyanliao").size(), 2u);
}

TEST_F(CollectionPanelTest, AWrongOrCancelledPasswordAndForeignUnlocksBuyNothing) {
    service.control(R"({"op": "bag-set", "password": "4321"})");
    Collection& p = open();
    act("tab", "4");
    // A wrong password: the unlock is refused and the purchase is not repeated.
    act("buy");
    answer(true);
    settle("buyMYyanliao");
    ASSERT_NO_FATAL_FAILURE(typePassword("0000"));
    answer(true);
    settle("unlockMoney");
    wait(0.2);
    EXPECT_EQ(calls("buyMYyanliao").size(), 1u);
    EXPECT_EQ(unlocks().back().value("passwordOk", true), false);
    EXPECT_EQ(jsonInt(p.data, "ink"), 40);
    // A cancelled box sends nothing; the bag's unlock succeeding later is not this purchase's.
    act("buy");
    answer(true);
    settle("buyMYyanliao");
    ASSERT_TRUE(asking());
    answer(false);
    EXPECT_EQ(calls("unlockMoney").size(), 1u);
    result("unlockMoney", true, {{"ok", true}});
    wait(0.2);
    EXPECT_EQ(calls("buyMYyanliao").size(), 2u);
    // A locked refusal nobody of this panel asked for opens nothing.
    result("buyMYyanliao", true, {{"ok", false}, {"msg", "Por favor, desbloqueie o ouro primeiro."}});
    EXPECT_FALSE(asking());
}

TEST_F(CollectionPanelTest, PushesReplaceTheAlbumOnlyWithAnObject) {
    Collection& p = open();
    push("onMYTCData", json::array({album({{8, 2, json::array()}})}));
    ASSERT_NE(p.findPage(8), nullptr);
    // Nothing but an object (or a list starting with one) is an album.
    for (const json& payload : {json::array(), json::array({5}), json("x"), json(nullptr), json::array({json::array()}),
                                json(3.5)}) {
        push("onMYTCData", payload);
        EXPECT_NE(p.findPage(8), nullptr) << payload.dump();
    }
    // Members of the wrong kind read as absent.
    push("onMYTCData", json{{"tc", 1},
                            {"view", {{"pages", json::array({{{"tid", "9"}}, 4, {{"tid", 1e300}, {"lev", -1e300}}})},
                                      {"props", json::array({json::array({"x", "Vida"}), 3})}}}});
    EXPECT_EQ(p.findPage(9), nullptr) << "a tid in text is no tid";
    ASSERT_NE(p.findPage(INT_MAX), nullptr) << "numbers saturate";
    EXPECT_EQ(Collection::pageLevel(*p.findPage(INT_MAX)), INT_MIN);
    EXPECT_EQ(p.propName(0), "0");
    act("page", "2147483647");
    EXPECT_EQ(p.levelView, 1);
    // A view that is no object leaves no album to buy from.
    push("onMYTCData", json{{"tc", 1}, {"view", json::array()}});
    EXPECT_EQ(p.view(), nullptr);
    act("buy");
    EXPECT_FALSE(asking());
}

}  // namespace
}  // namespace qz::test::collection_test

#include "support/ShellMouse.h"
#include "world/WorldState.h"

namespace qz::test::collection_test {
namespace {

// A page of the album and the purchase clicked with the mouse, through the
// interface as the shell hands it on.
TEST_F(CollectionPanelTest, TheMouseChoosesAPageAndAsksForThePurchase) {
    Collection& p = open();
    ASSERT_TRUE(pumpUntil([&] {
        ui.update();
        return !game->world->panels.loading.active;
    }, 0.25));
    const auto clickAct = [&](const std::string& act, const std::string& id) {
        frame(0);
        ui.update();
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* e = p.document->QuerySelector(selector);
        const bool ok = shellClickElement(ui, *game, e);
        frame(0);
        ui.update();
        return ok;
    };
    ASSERT_TRUE(clickAct("page", "3"));
    EXPECT_EQ(p.page, 3);
    EXPECT_TRUE(shows("atualizar")) << "the chosen page's level-up";
    ASSERT_TRUE(clickAct("buy", ""));
    EXPECT_TRUE(asking());
}

}  // namespace
}  // namespace qz::test::collection_test
