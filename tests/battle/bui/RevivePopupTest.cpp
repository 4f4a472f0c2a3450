// The revive popup as the player meets it after a defeat: the service's
// popup event fills it, a click on one of its choices goes to the service
// (the gold one only after the spending confirmation), a closed choice or a
// second click sends nothing, and leaving the map only hides it.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/battle/bui/Pixels.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class RevivePopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        service.control(R"({"op": "revive-reset"})");
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }

    // The service's popup event, through the game's event dispatch, which
    // opens the popup.
    void popup(const json& body) {
        game->handleEvent({"onRevivePopup", json::array({body})});
        ASSERT_TRUE(game->battle->reviveOpen) << "the popup event opens the revive popup";
        frame();
        frame();
    }
    Rml::ElementDocument* doc() { return game->battle->reviveDoc; }
    bool shown() { return doc() && ui.isDocumentVisible(doc()); }
    Rml::Element* byId(const char* id) { return doc() ? doc()->GetElementById(id) : nullptr; }
    std::string text(const char* id) {
        Rml::Element* e = byId(id);
        return e ? e->GetInnerRML() : std::string("<missing>");
    }
    bool off(const char* id) {
        Rml::Element* e = byId(id);
        return e && e->IsClassSet("off");
    }
    // A click on the choice; `advance` runs a frame after it (a second
    // click in the same frame cannot have seen the service's answer yet).
    void click(const char* act, bool advance = true) {
        ASSERT_NE(doc(), nullptr);
        Rml::Element* e = doc()->QuerySelector(std::string("[data-act=\"") + act + "\"]");
        ASSERT_NE(e, nullptr) << act;
        e->DispatchEvent("click", {});
        if (advance) frame();
    }

    // Revive calls the service received, once a marker call sent after
    // them has arrived (the network worker sends in order).
    std::vector<std::string> reviveCalls() {
        game->net->rpc("marcador", json::array({nullptr}));
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            std::vector<std::string> out;
            bool marker = false;
            for (const json& entry : log.value("log", json::array())) {
                const json body = entry.value("body", json());
                if (entry.value("path", "") != "/api/rpc" || !body.is_object()) continue;
                const std::string method = body.value("method", "");
                if (method == "marcador") marker = true;
                else if (method == "reliveUseItem" || method == "reliveUseGold" || method == "toSafe") {
                    EXPECT_EQ(body.value("args", json()), json::array({nullptr})) << method;
                    out.push_back(method);
                }
            }
            if (marker) return out;
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marker call never arrived";
        return {};
    }

    FakeService service;
};

TEST_F(RevivePopupTest, ContentFollowsTheEvent) {
    popup({{"hasDoll", 1}, {"dollCount", 1500}, {"gold", 17}, {"goldCost", 18}, {"killerName", "Lobo <Cinza>"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown());
    EXPECT_NE(byId("rv")->GetProperty("decorator").find("image(web/revive-nogold.png fill"), std::string::npos);
    EXPECT_EQ(text("rv-k"), "Derrotado por <span>Lobo &lt;Cinza&gt;</span>");
    EXPECT_EQ(text("rv-ni"), "Revive com HP cheio · você tem 1.500");
    EXPECT_EQ(text("rv-ng"), "Revive com HP cheio · seu saldo: 17");
    EXPECT_EQ(text("rv-cg"), "18");
    EXPECT_FALSE(off("rv-ri"));
    EXPECT_TRUE(off("rv-rg"));

    // A numeric killer name and no doll.
    popup({{"hasDoll", 0}, {"gold", 17}, {"killerName", 5}});
    EXPECT_NE(byId("rv")->GetProperty("decorator").find("image(web/revive-none.png fill"), std::string::npos);
    EXPECT_EQ(text("rv-k"), "Escolha como continuar:");
    EXPECT_EQ(text("rv-ni"), "Você não tem nenhuma");
    EXPECT_TRUE(off("rv-ri"));
}

TEST_F(RevivePopupTest, ClosedChoiceAndSecondClickSendNothing) {
    popup({{"hasDoll", 0}, {"gold", 10}, {"goldCost", 18}});
    if (HasFatalFailure()) return;
    click("rv-item");
    click("rv-gold");
    EXPECT_TRUE(shown());
    EXPECT_FALSE(game->isModalOpen());
    click("rv-safe", false);
    click("rv-safe", false);
    frame();
    EXPECT_FALSE(shown());
    EXPECT_EQ(reviveCalls(), std::vector<std::string>({"toSafe"}));
}

TEST_F(RevivePopupTest, GoldIsSpentOnlyAfterTheConfirmation) {
    popup({{"hasDoll", 1}, {"gold", 500}, {"goldCost", 40}});
    if (HasFatalFailure()) return;
    click("rv-gold");
    ASSERT_TRUE(game->isModalOpen());
    ASSERT_TRUE(clickModal(*game, "cancel"));
    frame();
    EXPECT_TRUE(shown());
    click("rv-gold");
    ASSERT_TRUE(clickModal(*game, "go"));
    click("rv-item", false);  // busy until the answer: nothing more goes out
    frame();
    EXPECT_FALSE(shown());
    EXPECT_EQ(reviveCalls(), std::vector<std::string>({"reliveUseGold"}));
}

TEST_F(RevivePopupTest, DollIsUsedAtOnceAndANewEventOpensItAgain) {
    popup({{"hasDoll", 1}, {"dollTimed", 1}, {"gold", 0}});
    if (HasFatalFailure()) return;
    EXPECT_EQ(text("rv-ni"), "Boneca de Fuga ativa · não gasta");
    click("rv-item");
    EXPECT_FALSE(shown());
    popup({{"hasDoll", 1}, {"dollTimed", 1}, {"gold", 0}});
    EXPECT_TRUE(shown());
    EXPECT_EQ(text("rv-ni"), "Boneca de Fuga ativa · não gasta");  // redrawn after the event emptied the key
    click("rv-item");
    EXPECT_EQ(reviveCalls(), std::vector<std::string>({"reliveUseItem", "reliveUseItem"}));
}

TEST_F(RevivePopupTest, LeavingTheMapHidesItAndComingBackShowsItAgain) {
    popup({{"hasDoll", 1}, {"gold", 100}, {"killerName", "Urso"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shown());
    game->setScreenState(kScreenWorlds);
    frame();
    EXPECT_FALSE(shown());
    game->setScreenState(kScreenMap);
    frame();
    EXPECT_TRUE(shown());
    EXPECT_EQ(text("rv-k"), "Derrotado por <span>Urso</span>");
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

struct ShotSize {
    int width, height;
};

// The popup drawn through the real renderer: centred, legible, a closed
// choice greyed. With QZ_TEST_SHOTS set each size is also kept as a picture.
class RevivePopupPixels : public GameTest, public ::testing::WithParamInterface<ShotSize> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }
    // The button's face beside its label: 5 dp in from its left edge, half way down.
    std::array<int, 3> faceOf(Rml::Element* e) {
        return framePixel(renderer, static_cast<int>(e->GetAbsoluteLeft() + 5.0f * std::max(ui.dpRatio(), 0.5f)),
                          static_cast<int>(e->GetAbsoluteTop() + e->GetOffsetHeight() / 2.0f));
    }
};

TEST_P(RevivePopupPixels, CentredWithTheClosedChoiceGreyed) {
    const ShotSize s = GetParam();
    makeGame();
    game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
    game->handleEvent({"onRevivePopup", json::array({{{"hasDoll", 1}, {"dollCount", 2}, {"gold", 5}, {"goldCost", 18},
                                                      {"killerName", "Lobo Cinzento"}}})});
    ASSERT_TRUE(game->battle->reviveOpen) << "the popup event opens the revive popup";
    for (int i = 0; i < 20; ++i) frame(1.0);  // past the map's loading screen
    Rml::ElementDocument* doc = game->battle->reviveDoc;
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(ui.isDocumentVisible(doc));
    const std::string name = "revive-" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) renderer.requestScreenshot(std::string(dir) + "/" + name);
    frame();

    Rml::Element* box = doc->GetElementById("rv");
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetAbsoluteLeft() + box->GetOffsetWidth() / 2.0f, s.width / 2.0f, 2.0f);
    EXPECT_NEAR(box->GetAbsoluteTop() + box->GetOffsetHeight() / 2.0f, s.height / 2.0f, 2.0f);
    EXPECT_GE(box->GetAbsoluteLeft(), 0.0f);
    EXPECT_LE(box->GetAbsoluteTop() + box->GetOffsetHeight(), static_cast<float>(s.height));

    // The doll's button is gold, the gold's button (not enough gold) grey,
    // the safe point's button blue.
    Rml::Element* doll = doc->QuerySelector("[data-act=\"rv-item\"]");
    Rml::Element* gold = doc->QuerySelector("[data-act=\"rv-gold\"]");
    Rml::Element* safe = doc->QuerySelector("[data-act=\"rv-safe\"]");
    ASSERT_TRUE(doll && gold && safe);
    const auto d = faceOf(doll), g = faceOf(gold), b = faceOf(safe);
    EXPECT_GT(d[0], 120) << d[0] << "," << d[1] << "," << d[2];
    EXPECT_GT(d[0], d[2] + 40);
    EXPECT_LT(std::abs(g[0] - g[2]), 30) << g[0] << "," << g[1] << "," << g[2];
    EXPECT_LT(g[0], 110);
    EXPECT_GT(b[2], b[0] + 20) << b[0] << "," << b[1] << "," << b[2];
}

INSTANTIATE_TEST_SUITE_P(Sizes, RevivePopupPixels, ::testing::Values(ShotSize{800, 600}, ShotSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ShotSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
