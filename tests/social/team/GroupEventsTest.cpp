// The team and the requests as the service's pushes build them: member list
// rebuilds, leaves and new captains, incoming invitations and requests with
// their replacement, overflow, expiry and answers, the invite operations,
// and pushes that carry no usable payload.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "hud/menus/Menus.h"
#include "support/LogCapture.h"
#include "tests/social/team/TeamFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- member list rebuilds ----

struct JoinedCase {
    // Goes into the failure message and PrintTo. The instances themselves are named by index,
    // because Google Test allows only letters, digits and underscores in a test name.
    const char* what;
    const char* payload;
    // "id:name:level:class:gender:online:captain:afk" per member, in list order.
    std::vector<std::string> members;
};

// Google Test finds this through argument-dependent lookup, so it has to stay in the namespace of
// JoinedCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const JoinedCase& c, std::ostream* os) { *os << c.what; }

// Flattens a member into one string, so a single comparison of string lists checks all fields and
// the order, and a mismatch prints readably. A captain with id 909, level 50 and neither class nor
// gender becomes "909:Chefe:50:0:0:on:cap:-".
std::string teamMemberText(const TeamMember& m) {
    return std::to_string(m.id) + ":" + m.name + ":" + std::to_string(m.level) + ":" + std::to_string(m.classId) +
           ":" + std::to_string(m.gender) + ":" + (m.online ? "on" : "off") + ":" + (m.captain ? "cap" : "-") + ":" +
           (m.afk ? "afk" : "-");
}

// nlohmann::json sorts object keys as strings, so "the list's order" is key order: 101, 202, 909,
// with the captain then moved to the front. Where several keys give the same value the larger one
// counts: lv 5 with level 50 gives 50, and class_id 3 with job 4 gives 4. Gender is different: a
// present gender 0 beats sex 1.
const JoinedCase kJoinedCases[] = {
    {"captain first even when its key sorts last; order otherwise kept",
     R"({"groupCharactorList": {"101": {"cid": 101, "name": "Eu", "lv": 30, "classId": 2, "gender": 1},
                                "202": {"cid": 202, "name": "Bia", "level": 12},
                                "909": {"cid": 909, "name": "Chefe", "lv": 5, "level": 50}},
         "leaderId": 909})",
     {"909:Chefe:50:0:0:on:cap:-", "101:Eu:30:2:1:on:-:-", "202:Bia:12:0:0:on:-:-"}},
    {"a member list given as an array leaves no team",
     R"({"groupCharactorList": [{"cid": 101}, {"cid": 202}], "leaderId": 101})", {}},
    {"a present key that is not an object is passed over for the next",
     R"({"groupCharactorList": "x", "data": {"101": {"name": "Eu"}, "202": {"name": "Bia"}}, "captainId": 202})",
     {"202:Bia:0:0:0:on:cap:-", "101:Eu:0:0:0:on:-:-"}},
    {"one member leaves no team", R"({"groupList": {"101": {"cid": 101, "name": "Eu"}}, "leaderId": 101})", {}},
    {"ids from keys, names from fallbacks, entries without an id skipped",
     R"({"groupList": {"101": {"n": "Eu"}, "303": {"nickname": "Cris"}, "404": {}, "abc": {"name": "Sem id"}},
         "leaderId": "303"})",
     {"303:Cris:0:0:0:on:cap:-", "101:Eu:0:0:0:on:-:-", "404:Jogador 404:0:0:0:on:-:-"}},
    {"only a boolean false marks offline; class from the largest key; sex when gender is missing",
     R"({"groupList": {"101": {"online": 0, "class_id": 3, "job": 4, "sex": 1},
                       "202": {"online": false, "classId": 1, "gender": 0, "sex": 1},
                       "303": {"online": "no", "isLeader": 1}}})",
     {"303:Jogador 303:0:0:0:on:cap:-", "101:Jogador 101:0:4:1:on:-:-", "202:Jogador 202:0:1:0:off:-:-"}},
    {"a gender past the range of int is held at its ends",
     R"({"groupList": {"101": {"gender": 1e300}, "202": {"sex": -1e300}}, "leaderId": 101})",
     {"101:Jogador 101:0:0:2147483647:on:cap:-", "202:Jogador 202:0:0:-2147483648:on:-:-"}},
    {"away ids as numbers only; strings are ignored",
     R"({"groupList": {"101": {}, "202": {}, "303": {}}, "leaderId": 101, "groupAKFCidList": [202.9, "303", null]})",
     {"101:Jogador 101:0:0:0:on:cap:-", "202:Jogador 202:0:0:0:on:-:afk", "303:Jogador 303:0:0:0:on:-:-"}},
};

class GroupJoinedTest : public TeamTest, public ::testing::WithParamInterface<JoinedCase> {};

TEST_P(GroupJoinedTest, RebuildsTheMemberList) {
    // A team to replace: every rebuild starts from an empty list.
    joined({member(101, "Eu"), member(555, "Velho")}, 555);
    // The payload object goes in as the first element of an argument array, the form in which
    // pushes arrive.
    push("onGroupJoined", json::array({json::parse(GetParam().payload)}));
    std::vector<std::string> got;
    for (const TeamMember& m : team().teamMembers) got.push_back(teamMemberText(m));
    // Comparing the whole vector also proves the replacement: if 555 from the earlier team
    // survived, the lists would differ in length.
    EXPECT_EQ(got, GetParam().members) << GetParam().what;
}

// The generator turns the case index into the name, so inserting a case in the middle of the table
// renames those after it.
INSTANTIATE_TEST_SUITE_P(Payloads, GroupJoinedTest, ::testing::ValuesIn(kJoinedCases),
                         [](const auto& info) { return "Payload" + std::to_string(info.index); });

TEST_F(TeamTest, LeavesAndNewCaptainsKeepTheOrder) {
    joined({member(101, "Eu"), member(202, "Bia"), member(303, "Cris"), member(404, "Davi")}, 303);
    // The captain 303 was given third and comes out first. This is an ASSERT because the checks
    // below index into the list by position.
    ASSERT_EQ(memberIds(), (std::vector<std::int64_t>{303, 101, 202, 404}));

    // A new captain moves only the flag. The former captain keeps place 0 and Davi is promoted
    // where he stands, at index 3; putting the captain first belongs to the rebuild by
    // onGroupJoined.
    pushOne("onGroupGiveLeader", {{"tid", 404}, {"nName", "Davi"}});
    EXPECT_EQ(memberIds(), (std::vector<std::int64_t>{303, 101, 202, 404}));
    EXPECT_FALSE(team().teamMembers[0].captain);
    EXPECT_TRUE(team().teamMembers[3].captain);
    EXPECT_TRUE(chatHas("Davi foi promovido a capitão do grupo."));

    // One push both removes a member and names a captain. With 202 gone the places shift: 101 is
    // still at index 1, while 404, the captain until now, has moved from 3 to 2 and must lose the
    // flag.
    pushOne("onGroupLeave", {{"sid", 202}, {"name", "Bia"}, {"kicked", 1}, {"leaderId", 101}});
    EXPECT_EQ(memberIds(), (std::vector<std::int64_t>{303, 101, 404}));
    EXPECT_TRUE(team().teamMembers[1].captain);
    EXPECT_FALSE(team().teamMembers[2].captain);
    EXPECT_TRUE(chatHas("Bia foi removido do grupo."));
    // The removal is written to the chat alone; unlike the notices tested further down, it must
    // not show up as a toast.
    EXPECT_NE(toast(), "Bia foi removido do grupo.");

    // The member who leaves may be named by cid as well as by sid. Without a kicked flag the line
    // says "saiu" rather than "foi removido".
    pushOne("onGroupLeave", {{"cid", 303}, {"name", "Cris"}});
    EXPECT_TRUE(chatHas("Cris saiu do grupo."));
    const std::size_t lines = chatTexts().size();
    // After Cris only 101 and 404 are left, so this leave would keep the player alone, and the
    // list is emptied instead.
    pushOne("onGroupLeave", {{"cid", 404}});  // the last other member: no team of one
    EXPECT_TRUE(team().teamMembers.empty());
    EXPECT_EQ(chatTexts().size(), lines);  // no name, no line
}

// The player is 101. Two others would remain here, so the list is emptied because the leaver is
// the player and not because the team became too small. The payload has a name, yet no chat line
// may follow.
TEST_F(TeamTest, LeavingOneselfClearsTheTeamWithoutALine) {
    joined({member(101, "Eu"), member(202, "Bia"), member(303, "Cris")}, 202);
    const std::size_t lines = chatTexts().size();
    pushOne("onGroupLeave", {{"sid", 101}, {"name", "Eu"}});
    EXPECT_TRUE(team().teamMembers.empty());
    EXPECT_EQ(chatTexts().size(), lines);
}

// ---- notices ----

struct NoticeCase {
    // The event name, its payload as JSON text, and the exact text expected both in the toast and
    // in the chat.
    const char* push;
    const char* payload;
    const char* text;
};

// The rows cover how the text is chosen. An empty message is passed over for msg, a message that
// is not a string falls back to the fixed text, and onGroupDeny builds its sentence from the name
// even when a message is present.
const NoticeCase kNoticeCases[] = {
    {"onGroupRequestSent", R"({"n": "Bia"})", "Pedido para entrar enviado para Bia."},
    {"onGroupRequestFailed", R"({"message": "", "msg": "Equipe cheia."})", "Equipe cheia."},
    {"onGroupInviteSent", R"({"info": "Convite enviado."})", "Convite enviado."},
    {"onGroupInviteSent", R"({"name": "Bia"})", "Convite de equipe enviado para Bia."},
    {"onGroupInviteFailed", R"({"message": "Jogador ocupado."})", "Jogador ocupado."},
    {"onGroupInviteFailed", R"({"message": 5})", "Convite de equipe falhou."},
    {"onGroupDeny", R"({"name": "Bia", "message": "ignorado"})", "Bia recusou o pedido de equipe."},
};

TEST_F(TeamTest, NoticesGoToTheSystemChannelAndAToast) {
    // All rows run against one game, so each toast has to replace the one before it. Neighbouring
    // rows expect different texts, which keeps a stale toast from passing.
    for (const NoticeCase& c : kNoticeCases) {
        push(c.push, json::array({json::parse(c.payload)}));
        EXPECT_EQ(toast(), c.text) << c.push << " " << c.payload;
        // Calling back() on an empty log would be undefined behaviour, so the test stops here if
        // nothing was written.
        ASSERT_FALSE(game->hud->chat.chatLog.empty());
        EXPECT_EQ(game->hud->chat.chatLog.back().text, c.text) << c.push;
        EXPECT_EQ(game->hud->chat.chatLog.back().channel, 7) << c.push;
    }
    const std::size_t lines = chatTexts().size();
    // A refused teleport is the exception among these notices: it raises the toast and leaves the
    // chat as it was.
    pushOne("onTeamTeleportRefused", {{"message", "O capitão recusou."}});
    EXPECT_EQ(toast(), "O capitão recusou.");
    EXPECT_EQ(chatTexts().size(), lines);
}

// ---- requests ----

TEST_F(TeamTest, ASecondInvitationFromThePlayerReplacesTheFirst) {
    // The first invitation carries only an id, so name and portrait have to come from this player
    // in the scene: class 2 and gender 1 select the portrait.
    placeOther(555, "Outro", 520, 410, {{"classId", 2}, {"gender", 1}});
    pushOne("onGroupInvited", {{"fromId", 555}});
    ASSERT_EQ(team().socialRequests.size(), 1u);
    EXPECT_EQ(team().socialRequests[0].name, "Outro");  // from the scene
    EXPECT_EQ(team().socialRequests[0].portrait, classPortraitPath(2, 1));
    EXPECT_EQ(team().socialRequests[0].serial, 1);
    // Thirty steps of 0.1 move the clock by 3 s. A replacement that kept the first deadline would
    // then expire 3 s too early and fail the check on expiresAt.
    for (int i = 0; i < 30; ++i) stepUndrawn(0.1);
    // The same player under different keys: inviterCid is matched with the earlier fromId, and a
    // name in the payload wins over the one from the scene.
    pushOne("onGroupInvited", {{"inviterCid", 555}, {"inviterName", "Outro Nome"}});
    ASSERT_EQ(team().socialRequests.size(), 1u);
    const SocialRequest& r = team().socialRequests[0];
    EXPECT_EQ(r.kind, kSocialRequestTeam);
    EXPECT_EQ(r.name, "Outro Nome");
    // The replacement gets a new serial, so a click meant for the first row, which carries serial
    // 1, no longer matches anything.
    EXPECT_EQ(r.serial, 2);
    EXPECT_DOUBLE_EQ(r.expiresAt, game->gameTime + 15.0);
    EXPECT_TRUE(calls("groupDeny").empty());  // replaced without an answer
}

TEST_F(TeamTest, AFourthRequestDeclinesTheOldest) {
    pushOne("onGroupInvited", {{"fromId", 201}, {"fromName", "Ana"}});
    pushOne("onAddFriendRequest", {{"id", 202}, {"name", "Bia"}});
    pushOne("onGroupInvited", {{"cid", 203}, {"n", "Cris"}, {"isRequest", true}});
    pushOne("onAddFriendRequest", {{"fromId", 204}});
    // Three requests are held at most, so the fourth push drops Ana's, which came first.
    ASSERT_EQ(team().socialRequests.size(), 3u);
    std::vector<std::string> names;
    for (const SocialRequest& r : team().socialRequests) names.push_back(r.name + "/" + std::to_string(r.kind));
    // Newest first, each as name/kind. Request 204 came without a name and was not placed in the
    // scene, so it is called "Jogador"; isRequest turned Cris's invitation into kind 3.
    EXPECT_EQ(names, (std::vector<std::string>{"Jogador/1", "Cris/3", "Bia/1"}));
    EXPECT_TRUE(chatHas("Pedido de Ana expirou."));
    // The dropped request is answered by its own kind: Ana's was a team invitation, so the call is
    // groupDeny with her id.
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"groupDeny", {nullptr, 201}}}));
}

TEST_F(TeamTest, RequestsExpireAfterFifteenSecondsAndWriteALine) {
    pushOne("onAddFriendRequest", {{"fromId", 202}, {"fromName", "Bia"}});
    for (int i = 0; i < 10; ++i) stepUndrawn(1.0);
    pushOne("onGroupInvited", {{"fromId", 203}, {"fromName", "Cris"}});
    // Ten steps and then six bring the clock to 16 s after Bia's request and 6 s after Cris's, so
    // only the first is past the limit of 15 s.
    for (int i = 0; i < 6; ++i) stepUndrawn(1.0);
    stepUndrawn(0.0);  // the view of a frame sees the clock before the frame's own time: Bia's is 16 s old, Cris's 6 s
    ASSERT_EQ(team().socialRequests.size(), 1u);
    EXPECT_EQ(team().socialRequests[0].name, "Cris");
    EXPECT_TRUE(chatHas("Pedido de Bia expirou."));
    EXPECT_FALSE(chatHas("Pedido de Cris expirou."));
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"addFriendDeny", {nullptr, 202}}}));
}

struct AnswerCase {
    int kind;
    const char* push;  // how the request arrives
    bool accept;
    json sent;  // [method, args]
};

// Each round pushes one request, answers it and expects an empty list, so one kind cannot disturb
// the next. The ids rise from 301 in table order, which is why the calls in the table carry fixed
// numbers and a new row has to continue the count.
TEST_F(TeamTest, AnswersSendTheCallOfTheirKind) {
    const AnswerCase cases[] = {
        {kSocialRequestTeam, "onGroupInvited", true, {"groupAccept", {nullptr, 301}}},
        {kSocialRequestTeam, "onGroupInvited", false, {"groupDeny", {nullptr, 302}}},
        {kSocialRequestJoin, "onGroupInvited", true, {"groupAccept", {nullptr, 303}}},
        {kSocialRequestJoin, "onGroupInvited", false, {"groupDeny", {nullptr, 304}}},
        {kSocialRequestFriend, "onAddFriendRequest", true, {"addFriendAccept", {nullptr, 305}}},
        {kSocialRequestFriend, "onAddFriendRequest", false, {"addFriendDeny", {nullptr, 306}}},
        {kSocialRequestTrade, "onRequestTrade", true, {"tradeAccept", {nullptr, 307}}},
        {kSocialRequestTrade, "onRequestTrade", false, {"tradeClear", {nullptr}}},
    };
    std::vector<json> expected;
    std::int64_t id = 301;
    for (const AnswerCase& c : cases) {
        // A trade request comes as positional arguments, id and then name, while the others come
        // as an object with keys.
        if (c.kind == kSocialRequestTrade) push(c.push, json::array({id, "Alguém"}));
        else pushOne(c.push, {{"fromId", id}, {"isRequest", c.kind == kSocialRequestJoin}});
        ASSERT_EQ(team().socialRequests.size(), 1u) << id;
        EXPECT_EQ(team().socialRequests[0].kind, c.kind) << id;
        // Answers address a request by its serial, not by player id or by place in the list.
        // Serials go on rising from round to round, so the current one is read from the request.
        act(c.accept ? "rq-ok" : "rq-no", std::to_string(team().socialRequests[0].serial));
        EXPECT_TRUE(team().socialRequests.empty()) << id;
        expected.push_back(c.sent);
        ++id;
    }
    // Comparing the full list of calls at the end checks their order too, and that no answer sent
    // anything extra. Declining a trade sends tradeClear, which takes no player id.
    EXPECT_EQ(teamCalls(), expected);
    EXPECT_FALSE(chatHas("Pedido de Alguém expirou."));
}

TEST_F(TeamTest, ATradeAcceptedDuringABattleIsCleared) {
    push("onRequestTrade", json::array({307, "Alguém"}));
    game->handleEvent({"onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}})});
    // Without an open battle the accept would send tradeAccept, so the test must not go on unless
    // the push really started one.
    ASSERT_TRUE(game->battle->battleOpen);
    act("rq-ok", std::to_string(team().socialRequests.at(0).serial));
    EXPECT_EQ(toast(), "Termine a batalha antes de negociar.");
    // The accept is turned into a refusal: the service gets tradeClear, so the other player's
    // request does not stay open.
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"tradeClear", {nullptr}}}));
    game->closeBattle();
}

TEST_F(TeamTest, AClickOnAGoneRequestDoesNothing) {
    pushOne("onGroupInvited", {{"fromId", 301}});
    // The waiting request has serial 1. An unknown serial and a text that is no number must both
    // leave it in place and send nothing.
    act("rq-ok", "99");
    act("rq-no", "abc");
    EXPECT_EQ(team().socialRequests.size(), 1u);
    EXPECT_TRUE(teamCalls().empty());
}

TEST_F(TeamTest, WithoutGroupJoinInvitationsAreDeclinedSilently) {
    game->prefs["allowGroupJoin"] = false;
    const std::size_t lines = chatTexts().size();
    pushOne("onGroupInvited", {{"fromId", 301}, {"fromName", "Ana"}});
    pushOne("onGroupInvited", {{"fromId", 302}, {"isRequest", true}});
    // This invitation has no id, so there is nobody to decline: it vanishes without a call, and
    // the list of calls below holds just 301 and 302.
    pushOne("onGroupInvited", {{"fromName", "Sem id"}});
    EXPECT_TRUE(team().socialRequests.empty());
    // The preference covers invitations and requests to join, not friendship, so this one is
    // stored as usual.
    pushOne("onAddFriendRequest", {{"fromId", 303}, {"fromName", "Cris"}});
    ASSERT_EQ(team().socialRequests.size(), 1u);
    EXPECT_EQ(team().socialRequests[0].kind, kSocialRequestFriend);
    EXPECT_EQ(chatTexts().size(), lines);
    EXPECT_TRUE(toast().empty());
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"groupDeny", {nullptr, 301}}, {"groupDeny", {nullptr, 302}}}));
}

TEST_F(TeamTest, JoiningATeamDropsOnlyTeamInvitations) {
    pushOne("onGroupInvited", {{"fromId", 301}});
    pushOne("onAddFriendRequest", {{"fromId", 302}});
    pushOne("onGroupInvited", {{"fromId", 303}, {"isRequest", true}});
    // Being in a team settles the invitation from 301, which is removed without a groupDeny. The
    // request to join and the friend request still make sense and stay, newest first.
    joined({member(101, "Eu"), member(301, "Ana")}, 301);
    std::vector<int> kinds;
    for (const SocialRequest& r : team().socialRequests) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<int>{kSocialRequestJoin, kSocialRequestFriend}));
    EXPECT_TRUE(teamCalls().empty());
}

TEST_F(TeamTest, InviteOperationsCheckTheIdAndThePreference) {
    // Zero, negative ids and the player's own id are refused before any call is sent; the expected
    // list begins with 202.
    game->inviteToGroup(0);
    game->inviteToGroup(101);  // oneself
    game->addFriend(-3);
    game->addFriend(101);
    game->inviteToGroup(202);
    game->requestGroupJoin(203);
    game->addFriend(204);
    game->prefs["allowGroupJoin"] = false;
    game->inviteToGroup(205);
    EXPECT_EQ(toast(), "Entrada em grupo esta desativada nas configuracoes.");
    // Asking to join is held back by the preference as well: 206 is absent from the calls below.
    game->requestGroupJoin(206);
    game->addFriend(207);  // friends do not need the preference
    EXPECT_EQ(teamCalls(), (std::vector<json>{{"groupInvite", {nullptr, 202}},
                                              {"groupRequest", {nullptr, 203}},
                                              {"addFriend", {nullptr, 204}},
                                              {"addFriend", {nullptr, 207}}}));
}

TEST_F(TeamTest, LeavingTheWorldForgetsTheTeamWithoutAnswers) {
    joined({member(101, "Eu"), member(202, "Bia")}, 202);
    pushOne("onAddFriendRequest", {{"fromId", 303}});
    // Leaving the world drops the waiting friend request without addFriendDeny, unlike expiry or
    // overflow, which answer what they remove.
    game->clearWorld();
    EXPECT_TRUE(team().teamMembers.empty());
    EXPECT_TRUE(team().socialRequests.empty());
    EXPECT_EQ(team().teamFollowLeaderId, 0);
    EXPECT_TRUE(teamCalls().empty());
}

// ---- pushes without a usable payload ----

TEST_F(TeamTest, MalformedPushesEndOnlyTheirOwnHandling) {
    joined({member(101, "Eu"), member(202, "Bia"), member(303, "Cris")}, 202);
    pushOne("onAddFriendRequest", {{"fromId", 404}, {"fromName", "Davi"}});
    // The state is recorded after the setup pushes, since those may write chat lines of their own.
    const std::vector<std::string> before = chatTexts();
    const std::vector<std::int64_t> members = memberIds();
    const double gotoAt = team().teamFollowGotoAt;
    const char* names[] = {"onGroupJoined", "onGroupLeave", "onGroupGiveLeader", "onGroupInvited",
                           "onAddFriendRequest", "onGroupDeny", "onGroupRequestFailed", "onGroupInviteSent",
                           "onTeamFollowGoto", "onTeamTeleportRefused"};
    // Arguments that are no array, an empty array, and arrays whose first element is a string, an
    // array or null. None offers an object to read, so all ten pushes are tried with all seven.
    const json payloads[] = {json(), json::array(), json::array({"texto"}), json::array({json::array({1, 2})}),
                             json::array({nullptr}), json("solto"), json(42)};
    for (const char* name : names) {
        for (const json& args : payloads) {
            // A new capture for each pair makes every push log its own line; one shared capture
            // would let the first payload's line satisfy the rest.
            LogCapture logs;
            push(name, args);
            EXPECT_TRUE(logs.contains(std::string("EQUIPE: ") + name)) << name << " " << args.dump();
        }
    }
    // A push without an object must leave the team alone. That differs from a proper object with
    // an unusable member list, which empties the team in the cases of GroupJoinedTest.
    EXPECT_EQ(memberIds(), members);
    EXPECT_EQ(chatTexts(), before);
    EXPECT_EQ(team().socialRequests.size(), 1u);
    EXPECT_DOUBLE_EQ(team().teamFollowGotoAt, gotoAt);
    EXPECT_TRUE(toast().empty());
    EXPECT_TRUE(teamCalls().empty());
}

}  // namespace
}  // namespace qz::test
