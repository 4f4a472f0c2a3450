// The menu on another player: what opening it asks the service, where it
// goes, what its actions send or say, and the one-second hold to challenge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Actor.h"
#include "tests/battle/combatui/CombatuiFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Opens a menu on a character and checks its document, the toast and the calls sent to the
// service. Every test runs enterWith first, then opens the menu through openOnMapPlayer, which
// puts player 555 on the map, or with an Actor built by hand. Later steps feed in details, run an
// action or hold a button, and the results are read back through element, text and windows().
// Reading calls with callsOf also uses them up, so a bare callsOf drops what opening the menu sent
// before the step under test.
class ActorMenu : public CombatuiTest {
protected:
    // Player 555 on the map (`inBattle` as given), the menu opened on it at (x, y) dp.
    void openOnMapPlayer(bool inBattle, float x = 300.0f, float y = 300.0f) {
        game->handleEvent({"onCreateChars", json::array({json::array({json{
                                                {"id", 555}, {"name", "Outro"}, {"posX", 520}, {"posY", 410},
                                                {"inBattle", inBattle}, {"isPartyLeader", true}}})})});
        // A failed ASSERT leaves only this helper, not the calling test; here it stops before
        // at(555) could throw.
        ASSERT_EQ(game->world->scenePlayers.count(555), 1u);
        game->openActorMenu(game->world->scenePlayers.at(555), x, y);
        frames(1);
    }
    Rml::Element* element(const char* id) {
        return windows().actorMenuDoc ? windows().actorMenuDoc->GetElementById(id) : nullptr;
    }
    std::string text(const char* id) {
        Rml::Element* e = element(id);
        // The marker keeps an absent element apart from one that is present but empty, which the
        // subtitle check for a nameless target expects.
        return e ? e->GetInnerRML() : std::string("<missing>");
    }
};

TEST_F(ActorMenu, OpeningAsksForTheDetailsOfOthersOnly) {
    enterWith(json::array());
    Actor nameless;
    nameless.id = 777;
    game->openActorMenu(nameless, 300.0f, 300.0f);
    game->openActorMenu(game->player, 300.0f, 300.0f);
    // Two openings, one request: the player's own character asks for nothing. The arguments are a
    // null followed by the target's id.
    EXPECT_EQ(callsOf("createChatPanel"), (std::vector<json>{json{nullptr, 777}}));
    game->openActorMenu(nameless, 300.0f, 300.0f);
    frames(1);
    EXPECT_TRUE(windows().actorMenuDoc->IsVisible());
    // With no name to show, the title falls back to the id.
    EXPECT_EQ(text("am-t"), "Cid 777");
    EXPECT_EQ(text("am-s"), "");
}

TEST_F(ActorMenu, DetailsAboutTheTargetRefineTheSubtitle) {
    enterWith(json::array());
    openOnMapPlayer(false);
    EXPECT_EQ(text("am-team-l"), "Entrar");  // a team leader, and the player has no team
    // Details are matched by id: 556 is not the open target, so neither "Outro" nor level 99 may
    // show up below.
    game->actorMenuDetails(json{{"id", 556}, {"className", "Outro"}, {"lv", 99}});  // someone else
    // This one matches through "cid" instead of "id". Where both levels are given, "level" 31 wins
    // over "lv" 30, and "inGroup" false turns the team button from "Entrar" to "Equipe".
    game->actorMenuDetails(json{{"cid", 555}, {"className", "Mago"}, {"lv", 30}, {"level", 31}, {"inGroup", false}});
    frames(1);
    EXPECT_EQ(text("am-s"), "Mago · Nv 31");
    EXPECT_EQ(text("am-team-l"), "Equipe");
    // A className that is not a string leaves "Mago" in place, and level 0 drops the level part of
    // the subtitle.
    game->actorMenuDetails(json{{"id", 555}, {"className", 4}, {"lv", 0}});
    frames(1);
    EXPECT_EQ(text("am-s"), "Mago");
}

TEST_F(ActorMenu, TheMenuSitsBesideThePointInsideTheWindow) {
    enterWith(json::array());
    struct Case {
        float x, y;
        const char* left;
        const char* top;
    };
    // Left is x + 44 where the menu fits (100 gives 144), else x - 304 on the other side (1200
    // gives 896). Top is y - 158 (300 gives 142), held between 8 and 456: 20 would give -138 and
    // 715 would give 557.
    for (const Case& c : std::vector<Case>{{100.0f, 300.0f, "144dp", "142dp"},
                                           {1200.0f, 300.0f, "896dp", "142dp"},
                                           {1270.0f, 20.0f, "966dp", "8dp"},
                                           {10.0f, 715.0f, "54dp", "456dp"}}) {
        openOnMapPlayer(false, c.x, c.y);
        EXPECT_EQ(element("am")->GetLocalProperty("left"), c.left) << c.x;
        EXPECT_EQ(element("am")->GetLocalProperty("top"), c.top) << c.y;
    }
}

struct ActionCase {
    const char* act;
    bool targetInBattle;
    const char* method;  // empty: nothing is sent
    const char* toast;
};

class ActorMenuAction : public ActorMenu, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActorMenuAction, SendsItsCallOrExplains) {
    const ActionCase& c = GetParam();
    enterWith(json::array());
    openOnMapPlayer(c.targetInBattle);
    callsOf("createChatPanel");
    // Emptied so that a case expecting "" proves its own action raised no toast.
    game->hud->toastText.clear();
    if (std::string(c.act) == "close") {
        element("am-close")->Click();  // through the document's action handler
    } else {
        game->actorMenuAction("am-" + std::string(c.act));
    }
    std::vector<json> sent;
    for (const json& call : rpcCalls()) {
        const std::string m = call.value("method", "");
        // Other traffic is ignored, but createChatPanel stays in the list so that an action asking
        // for the details again fails the case.
        if (m == "assassinate" || m == "blackList" || m == "watchBattle" || m == "createChatPanel") sent.push_back(call);
    }
    if (*c.method) {
        EXPECT_EQ(sent, (std::vector<json>{json{{"method", c.method}, {"args", json{nullptr, 555}}}}));
    } else {
        EXPECT_TRUE(sent.empty()) << json(sent).dump();
    }
    EXPECT_EQ(toast(), c.toast);
    EXPECT_FALSE(windows().actorMenuOpen);
    // Each action records the target's name, even a watch that is refused; closing does not.
    EXPECT_EQ(windows().lastTargetName, std::string(c.act) == "close" ? "" : "Outro");
}

INSTANTIATE_TEST_SUITE_P(Acts, ActorMenuAction,
                         ::testing::Values(ActionCase{"pvp", false, "assassinate", ""},
                                           ActionCase{"block", false, "blackList", "Outro foi para a lista de bloqueados."},
                                           ActionCase{"watch", true, "watchBattle", ""},
                                           ActionCase{"watch", false, "", "Outro nao esta em batalha."},
                                           ActionCase{"close", false, "", ""}));

TEST_F(ActorMenu, AWatchRequestUnderWayIsNotRepeated) {
    enterWith(json::array());
    Actor away;
    away.id = 900;
    away.name = "Longe";
    // The menu is reopened each round because an action closes it. This actor was never added to
    // the map's players, yet the first watch is sent; the second finds that request still pending
    // and sends nothing.
    for (int i = 0; i < 2; ++i) {
        game->openActorMenu(away, 300.0f, 300.0f);
        game->actorMenuAction("am-watch");
    }
    EXPECT_EQ(callsOf("watchBattle"), (std::vector<json>{json{nullptr, 900}}));
}

TEST_F(ActorMenu, ChallengingNeedsTheButtonHeldForASecond) {
    enterWith(json::array());
    openOnMapPlayer(false);
    callsOf("createChatPanel");
    Rml::Element* pvp = element("am-pvp");
    ASSERT_NE(pvp, nullptr);
    pvp->DispatchEvent("mousedown");
    // Nine steps of 0.1 s make 0.9 s, just short of the second, so the fill is neither empty (0dp)
    // nor full (104dp).
    for (int i = 0; i < 9; ++i) stepUndrawn(0.1);
    const std::string filling = element("am-pvp-f")->GetLocalProperty("width");
    EXPECT_NE(filling, "0dp");
    EXPECT_NE(filling, "104dp");
    // Letting go early empties the fill, explains the hold and leaves the menu open for another
    // try.
    pvp->DispatchEvent("mouseup");
    frames(1);
    EXPECT_EQ(toast(), "Segure o Desafiar por 1 s para lutar.");
    EXPECT_TRUE(windows().actorMenuOpen);
    EXPECT_EQ(element("am-pvp-f")->GetLocalProperty("width"), "0dp");
    EXPECT_TRUE(callsOf("assassinate").empty());

    pvp->DispatchEvent("mousedown");
    // Now 1.2 s in one press: the challenge goes out and the menu closes with no mouseup needed.
    for (int i = 0; i < 12; ++i) stepUndrawn(0.1);
    EXPECT_FALSE(windows().actorMenuOpen);
    EXPECT_FALSE(windows().actorMenuDoc->IsVisible());
    EXPECT_EQ(callsOf("assassinate"), (std::vector<json>{json{nullptr, 555}}));
}

class NarrowActorMenu : public ActorMenu {
protected:
    SDL_Point windowSize() const override { return {160, 400}; }
};

TEST_F(NarrowActorMenu, ANarrowWindowKeepsTheMenuAtItsLeftEdge) {
    enterWith(json::array());
    // Neither side has room here, and 200 - 304 would put the menu off the window, so left stops
    // at the 8dp margin.
    openOnMapPlayer(false, 200.0f, 300.0f);
    EXPECT_EQ(element("am")->GetLocalProperty("left"), "8dp");
}

}  // namespace
}  // namespace qz::test
