// The floating social window drawn through the real renderer: which of its
// parts show (requests take the member box's place, a battle hides it all),
// the request rows with their draining bars, the member rows of a captain
// and of a follower, clicks through the document, the kick confirmation, and
// the team's test hooks. With QZ_TEST_SHOTS set the window is also kept as
// pictures at both window sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "hud/menus/Menus.h"
#include "rml/Rml.h"
#include "support/LogCapture.h"
#include "support/ModalClicks.h"
#include "tests/social/team/TeamFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SocialWindowTest : public TeamTest {
protected:
    // The base SetUp has to run first, because the lines after it use the ui and step the game it
    // prepares. The twenty seconds spent here also matter to the hook tests, whose time of 25 is
    // reached within their eight further steps.
    void SetUp() override {
        TeamTest::SetUp();
        ui.setUiScale(1.0f / ui.dpRatio());  // one dp to one pixel
        for (int i = 0; i < 20; ++i) stepUndrawn(1.0);  // past the map's loading screen
    }
    // Null until the window first has something to show, so the helpers below test it before use.
    Rml::ElementDocument* doc() { return team().socialDocument; }
    Rml::Element* element(const std::string& id) { return doc() ? doc()->GetElementById(id) : nullptr; }
    // A missing element gives "<missing>" instead of a null dereference, so a comparison fails
    // with a readable value. The same holds for display().
    std::string inner(const std::string& id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : "<missing>";
    }
    std::string display(const std::string& id) {
        Rml::Element* e = element(id);
        return e ? e->GetProperty("display") : "<missing>";
    }
    // A window that was never loaded and one that is loaded but hidden both count as not shown.
    bool shown() { return doc() && ui.isDocumentVisible(doc()); }
    // A click on the window's element with that action (and id), as the player makes it.
    bool click(const std::string& act, const std::string& id = "") {
        if (!doc()) return false;
        // click("rq-ok", "1") looks for [data-act="rq-ok"][data-id="1"]. Without an id the first
        // element with that action is taken.
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* target = doc()->QuerySelector(selector);
        if (!target) return false;
        // The event passes through the document's own listeners, so the markup and its wiring are
        // tested too. The result true means that the element was found, not that the action did
        // anything.
        target->DispatchEvent("click", {});
        return true;
    }
    // Three players in the scene and a team of four with the player in it.
    void fourMembers(std::int64_t captain) {
        // Only 202 and 303 stand in the scene beside the player. Davi, 404, is known from the
        // member list alone, so his row shows that the list is enough to draw a member.
        placeOther(202, "Bia", 900, 700, {{"classId", 2}, {"gender", 1}});
        placeOther(303, "Cris", 950, 700);
        // A braced list of pairs that each start with a string becomes a JSON object, here keyed
        // by member id. Cris carries the awkward values: markup in the name, class 0 and online
        // false.
        json list = {{"101", {{"cid", 101}, {"name", "Eu"}, {"lv", 30}, {"classId", 1}}},
                     {"202", {{"cid", 202}, {"name", "Bia"}, {"lv", 12}, {"classId", 2}, {"gender", 1}}},
                     {"303", {{"cid", 303}, {"name", "Cris <b>"}, {"lv", 7}, {"classId", 0}, {"online", false}}},
                     {"404", {{"cid", 404}, {"name", "Davi"}, {"lv", 41}, {"classId", 3}}}};
        pushOne("onGroupJoined", {{"groupCharactorList", list}, {"leaderId", captain}, {"groupAKFCidList", {404}}});
    }
};

TEST_F(SocialWindowTest, RequestsTakeTheMemberBoxsPlace) {
    EXPECT_EQ(doc(), nullptr);  // nothing to show: not even loaded
    fourMembers(202);
    // A push changes only the team's state; the document follows on the next step. That is why a
    // step stands between each change and the checks on the window.
    stepUndrawn();
    ASSERT_TRUE(shown());
    EXPECT_EQ(display("team"), "block");
    EXPECT_EQ(display("reqs"), "none");
    EXPECT_EQ(display("dm"), "none");

    pushOne("onAddFriendRequest", {{"fromId", 202}, {"fromName", "Bia"}});
    stepUndrawn();
    EXPECT_EQ(display("team"), "none");
    EXPECT_EQ(display("reqs"), "block");
    // The serial is read from the request, as the row's data-id carries it. Once the request is
    // declined the list is empty, and the member box returns on the next step.
    ASSERT_TRUE(click("rq-no", std::to_string(team().socialRequests.at(0).serial)));
    stepUndrawn();
    EXPECT_EQ(display("team"), "block");
    EXPECT_EQ(display("reqs"), "none");
    EXPECT_EQ(calls("addFriendDeny"), (std::vector<json>{{nullptr, 202}}));

    game->handleEvent({"onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}})});
    ASSERT_TRUE(game->battle->battleOpen);
    // The invitation arrives while the battle hides the window. It has to be kept, so that after
    // closeBattle() the window comes back with the request and not with the member box.
    pushOne("onGroupInvited", {{"fromId", 303}});
    stepUndrawn();
    EXPECT_FALSE(shown());
    game->closeBattle();
    stepUndrawn();
    EXPECT_TRUE(shown());
    EXPECT_EQ(display("reqs"), "block");
}

TEST_F(SocialWindowTest, ARequestRowDrainsItsBarAndGoesWhenExpired) {
    placeOther(202, "Bia", 900, 700, {{"classId", 2}, {"gender", 1}});
    pushOne("onGroupInvited", {{"fromId", 202}, {"isRequest", true}});
    pushOne("onAddFriendRequest", {{"fromId", 303}, {"fromName", "Cris & <i>"}});
    // A step of no length builds the rows without letting any of the 15 s pass.
    stepUndrawn(0.0);
    const std::string rows = inner("reqs");
    // Newest first, texts escaped, the scene's portrait for Bia only.
    EXPECT_NE(rows.find("<div class=\"rq\"><div class=\"pf\"/><div class=\"tg\">Amizade</div><div class=\"nm\">Cris &amp; &lt;i&gt;</div>"
                        "<div class=\"tx\">quer ser seu amigo</div>"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("<img src=\"" + classPortraitPath(2, 1) + "\""), std::string::npos) << rows;
    EXPECT_NE(rows.find("pede para entrar na equipe"), std::string::npos);
    // The data-id is the serial: Bia's request came first and has 1, Cris's has 2. The button
    // texts are checked together with the ids, so swapped rows or actions would fail.
    EXPECT_NE(rows.find("data-act=\"rq-ok\" data-id=\"1\">Aceitar</button>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("data-act=\"rq-no\" data-id=\"2\">Recusar</button>"), std::string::npos) << rows;
    EXPECT_LT(rows.find("Amizade"), rows.find("pede para entrar"));

    // Fifteen steps of 0.5 s make 7.5 s, half of the 15 s a request lasts, so the bar of serial 1
    // stands at 50%. Both numbers are exact in binary, which lets the width be compared as text.
    for (int i = 0; i < 15; ++i) stepUndrawn(0.5);
    stepUndrawn(0.0);  // a frame's view sees the clock before the frame's own time: 7.5 s
    ASSERT_NE(element("rq-b1"), nullptr);
    EXPECT_EQ(element("rq-b1")->GetProperty("width"), "50%");
    // Another 8 s bring both requests to 15.5 s. There is no team behind them, so with the last
    // request gone the whole window hides.
    for (int i = 0; i < 16; ++i) stepUndrawn(0.5);
    stepUndrawn(0.0);  // 15.5 s
    EXPECT_FALSE(shown());
    EXPECT_TRUE(chatHas("Pedido de Bia expirou."));
    // The chat keeps the name as it was sent; escaping belongs to the window's markup.
    EXPECT_TRUE(chatHas("Pedido de Cris & <i> expirou."));
}

TEST_F(SocialWindowTest, TheCaptainSeesLeadAndKickButtons) {
    fourMembers(101);
    stepUndrawn();
    // Four members out of the five places of a team.
    EXPECT_EQ(inner("team-t"), "Equipe 4/5");
    EXPECT_EQ(display("team-afk"), "none");
    const std::string rows = inner("team-rows");
    // The player's own row is marked "me" and closes right after the level, so it has no buttons:
    // a captain can neither promote nor remove themselves here.
    EXPECT_NE(rows.find("<div class=\"tr me\"><img src=\"" + classPortraitPath(1, 0) + "\"/><div class=\"nm\">Eu <em>Capitão</em></div>"
                        "<div class=\"lv\">Nv 30</div></div>"),
              std::string::npos)
        << rows;
    // Every other member gets both buttons, including Cris, who is offline, and Davi, who is away.
    for (const char* id : {"202", "303", "404"}) {
        EXPECT_NE(rows.find(std::string("data-act=\"team-lead\" data-id=\"") + id + "\">Líder</button>"),
                  std::string::npos)
            << id;
        EXPECT_NE(rows.find(std::string("data-act=\"team-kick\" data-id=\"") + id + "\">Tirar</button>"),
                  std::string::npos)
            << id;
    }
    // No portrait for class 0; the name escaped; the away member marked.
    EXPECT_NE(rows.find("<div class=\"tr\"><div class=\"nm sh\">Cris &lt;b&gt;</div>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<div class=\"tr afk\"><img src=\"" + classPortraitPath(3, 0) + "\"/><div class=\"nm sh\">Davi <em class=\"aw\">ausente</em>"),
              std::string::npos)
        << rows;

    ASSERT_TRUE(click("team-lead", "202"));
    // Handing over the lead sends its call at once, while removing a member first opens a
    // confirmation and sends groupKick only after "go".
    ASSERT_TRUE(click("team-kick", "303"));
    ASSERT_NE(game->characterState->modalDoc, nullptr);
    EXPECT_NE(game->characterState->modalDoc->GetInnerRML().find("Remover Cris &lt;b&gt; do grupo?"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    // A member who left meanwhile: "este jogador", and a cancel sends nothing.
    act("team-kick", "999");
    EXPECT_NE(game->characterState->modalDoc->GetInnerRML().find("Remover este jogador do grupo?"), std::string::npos);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(game->isModalOpen());
    // act() is used for these ids because no row carries them and click() would find no element. A
    // text that is no number and the id 0 are dropped before a confirmation opens.
    act("team-lead", "abc");
    act("team-kick", "0");
    EXPECT_FALSE(game->isModalOpen());
    // Exactly two calls in all: the cancelled removal and the unusable ids have added nothing.
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"groupGiveLeader", {nullptr, 202}}, {"groupKick", {nullptr, 303}}}));
}

TEST_F(SocialWindowTest, AFollowerSeesLevelsAndItsAwayToggle) {
    fourMembers(202);
    stepUndrawn();
    const std::string rows = inner("team-rows");
    // The rows of a follower have no lead buttons; the level or "offline" stands in the row
    // instead.
    EXPECT_EQ(rows.find("team-lead"), std::string::npos);
    EXPECT_NE(rows.find("<div class=\"nm\">Bia <em>Capitão</em></div><div class=\"lv\">Nv 12</div>"), std::string::npos)
        << rows;
    EXPECT_NE(rows.find("<div class=\"lv off\">offline</div>"), std::string::npos);
    EXPECT_NE(rows.find("<div class=\"nm\">Eu</div><div class=\"lv\">Nv 30</div>"), std::string::npos);
    // Captain first, then the list's own order.
    EXPECT_LT(rows.find("Bia"), rows.find("Eu"));
    // The away toggle is offered to a follower; the captain's window in the test before hides it.
    EXPECT_EQ(display("team-afk"), "block");
    EXPECT_EQ(inner("team-afk"), "Ausentar");

    // The click only sends groupAFK. The label turns to "Voltar" when the service's next member
    // list names 101 among the away ids, which the following push imitates.
    ASSERT_TRUE(click("team-afk"));
    pushOne("onGroupJoined", {{"groupList", {{"101", {{"name", "Eu"}}}, {"202", {{"name", "Bia"}}}}},
                              {"leaderId", 202}, {"groupAKFCidList", {101}}});
    stepUndrawn();
    EXPECT_EQ(inner("team-afk"), "Voltar");
    ASSERT_TRUE(click("team-back"));
    // Leaving empties the team at once, without waiting for an onGroupLeave from the service, and
    // the next step hides the window.
    ASSERT_TRUE(click("team-leave"));
    EXPECT_TRUE(team().teamMembers.empty());
    stepUndrawn();
    EXPECT_FALSE(shown());
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"groupAFK", {nullptr}}, {"unGroupAFK", {nullptr, true}},
                                              {"groupLeave", {nullptr}}}));
}

// ---- test hooks ----

struct HookCase {
    // The environment variable that sets the hook off. Those ending in _AT hold a game time in
    // seconds, while QZ_TEAM_TEST holds the id of the player to invite.
    const char* variable;
    const char* value;
    bool captain;  // the player leads the team
    const char* line;
    // An empty list marks a case whose time is not reached: the log line must then be absent as
    // well.
    std::vector<json> sent;  // the calls that follow, [method, args] each
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.variable << "=" << c.value; }

class SocialHookTest : public SocialWindowTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(SocialHookTest, FiresOnceWhenItsTimeHasCome) {
    const HookCase& c = GetParam();
    fourMembers(c.captain ? 101 : 202);
    LogCapture logs;
    // Set after SetUp has run its twenty seconds, so the hook has to notice the variable while the
    // game is already running.
    setEnv(c.variable, c.value);
    // The steps go on for a few seconds after 25 has passed, so a hook that fired on each later
    // frame would be counted more than once.
    for (int i = 0; i < 8; ++i) stepUndrawn(1.0);
    // The kick hook stops at the same confirmation as the button, so its call follows only after
    // the click on "go".
    if (game->isModalOpen()) ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(logs.countContaining(c.line), c.sent.empty() ? 0 : 1) << logs.all();
    EXPECT_EQ(teamCalls(), c.sent);
}

// The time 90 lies far beyond the eight steps and checks that a hook waits. The kick case needs
// the player as captain, and it takes 202, the first member after them.
INSTANTIATE_TEST_SUITE_P(
    Hooks, SocialHookTest,
    ::testing::Values(HookCase{"QZ_TEAM_AFK_AT", "25", false, "EQUIPE teste: ausentar", {{"groupAFK", {nullptr}}}},
                      HookCase{"QZ_TEAM_BACK_AT", "25", false, "EQUIPE teste: voltar",
                               {{"unGroupAFK", {nullptr, true}}}},
                      HookCase{"QZ_TEAM_KICK_AT", "25", true, "EQUIPE teste: tirar 202",
                               {{"groupKick", {nullptr, 202}}}},
                      HookCase{"QZ_TEAM_TEST", "555", false, "EQUIPE teste: convidando 555",
                               {{"groupInvite", {nullptr, 555}}}},
                      HookCase{"QZ_TEAM_AFK_AT", "90", false, "EQUIPE teste: ausentar", {}}),
    [](const auto& info) {
        // Skips the three characters of "QZ_" and drops the other underscores: QZ_TEAM_AFK_AT
        // becomes TEAMAFKAT. That variable occurs twice, so the index is added to keep the names
        // unique.
        std::string name;
        for (const char* c = info.param.variable + 3; *c; ++c)
            if (*c != '_') name += *c;
        return name + std::to_string(info.index);
    });

TEST_F(SocialWindowTest, TheAcceptHookTakesTheOldestRequestAfterThreeSeconds) {
    LogCapture logs;
    setEnv("QZ_TEAM_ACCEPT", "1");
    pushOne("onGroupInvited", {{"fromId", 555}, {"fromName", "Outro"}});
    for (int i = 0; i < 3; ++i) stepUndrawn(1.0);
    // The views of the first three steps saw the request at 0, 1 and 2 s, and this one sees it at
    // exactly 3 s. The hook wants more than three, so it fires on the next step, which sees 3.5 s.
    stepUndrawn(0.5);  // its view saw the request 3 s old: not yet
    EXPECT_EQ(team().socialRequests.size(), 1u);
    stepUndrawn(0.0);
    EXPECT_TRUE(team().socialRequests.empty());
    EXPECT_TRUE(logs.contains("PEDIDO teste: aceitando tipo 0 de 555")) << logs.all();
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"groupAccept", {nullptr, 555}}}));
}

// ---- pictures ----

class SocialWindowShotTest : public SocialWindowTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // Lets the test parameter decide the window size, so it must be available before the fixture
    // opens the window.
    SDL_Point windowSize() const override { return GetParam(); }
    // Draws real frames, unlike stepUndrawn(), so that the layout is settled before anything is
    // measured. The frames are drawn even when no folder is set and no picture is kept.
    void keep(const std::string& name) {
        for (int i = 0; i < 3; ++i) frame();
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/social-" + name + "-" + std::to_string(GetParam().x) +
                                       "x" + std::to_string(GetParam().y) + ".png");
        // One more frame after the request, for the renderer to take the picture from.
        frame();
    }
    // The element is laid out with a real size, inside the window.
    void expectDrawn(const std::string& id) {
        Rml::Element* e = element(id);
        ASSERT_NE(e, nullptr) << id;
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        const Rml::Vector2f size{e->GetOffsetWidth(), e->GetOffsetHeight()};
        ASSERT_GT(size.x, 20.0f) << id;
        ASSERT_GT(size.y, 10.0f) << id;
        // The far edge is the offset plus the size: in a window 800 wide, a box at 700 may be 100
        // wide and no more.
        EXPECT_LE(at.x + size.x, static_cast<float>(GetParam().x)) << id << " runs off the window";
        EXPECT_LE(at.y + size.y, static_cast<float>(GetParam().y)) << id << " runs off the window";
    }
};

TEST_P(SocialWindowShotTest, TheTeamAndTheRequestsFitTheWindow) {
    fourMembers(101);
    keep("team-captain");
    expectDrawn("team");
    expectDrawn("team-rows");
    placeOther(555, "Outro", 520, 410, {{"classId", 4}});
    pushOne("onGroupInvited", {{"fromId", 555}});
    pushOne("onAddFriendRequest", {{"fromId", 202}, {"fromName", "Bia"}});
    // The third request fills the list to its limit, which makes the request box as tall as it
    // gets.
    push("onRequestTrade", json::array({303, "Cris"}));
    // Five seconds of the fifteen pass, so the bars are caught partly drained.
    for (int i = 0; i < 10; ++i) stepUndrawn(0.5);
    keep("requests");
    expectDrawn("reqs");
    // With the five seconds before, the requests are now at least 17 s old. They have to be gone,
    // since they would otherwise still take the member box's place in the last picture.
    for (int i = 0; i < 12; ++i) stepUndrawn(1.0);  // all three expire
    fourMembers(202);
    keep("team-follower");
    expectDrawn("team");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SocialWindowShotTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1920, 1080}),
                         [](const auto& info) {
                             // The "x" keeps the name to letters and digits, as Google Test
                             // requires, and gives for example 800x600.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace qz::test
