// What the relations panel does with the service and the player: it asks
// for the lists on opening and takes them from the reply or the push (a
// malformed one changes nothing), it adds and removes relations through the
// shared dialogs with the exact arguments of each call, answers mentor
// invitations, reloads after every relation call whatever its outcome and
// says the service's reason when a call is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"
#include "tests/social/relations/RelationsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

const char* kRelationsSample = R"({
    "friendList": [{"cid": 7, "name": "Ana", "level": 30, "online": true},
                   {"cid": 0, "id": 0, "targetId": 55, "name": "Tito"}],
    "blackList": [{"id": 31, "name": "Rex"}],
    "enemyList": [{"cid": 40, "name": "Zed"}],
    "mentorInviteList": [{"id": 1, "name": "Convite"}],
    "mentorList": [{"id": 2, "name": "Mestre"}],
    "studentList": [{"id": 3, "name": "Aluno"}]})";

TEST_F(RelationsTest, OpeningAsksForTheListsAndTakesOnlyObjects) {
    open();
    EXPECT_EQ(calls("initViewImC"), std::vector<json>{json::array({nullptr})});
    EXPECT_TRUE(rowsShown().empty());

    // The reply may come wrapped in "_result" and a one-element array.
    lists({{"_result", json::array({json::parse(kRelationsSample)})}});
    ASSERT_EQ(rowsShown().size(), 2u);
    EXPECT_EQ(rowsShown()[0].texts[0], "Ana");

    // Replies and pushes that are not objects leave the lists as they are, with a line in the log.
    LogCapture log;
    for (const json& bad : {json("lixo"), json(5), json::array({1, 2}), json()}) lists(bad);
    push("onInitViewImC", json::array({5}));
    push("onInitViewImC", json("x"));
    result("initViewImC", false, json::parse(R"({"friendList": []})"));  // a failed call keeps them too
    EXPECT_EQ(rowsShown().size(), 2u);
    std::size_t lines = 0;
    for (const std::string& line : log.lines()) lines += line.rfind("SOCIAL: ", 0) == 0;
    EXPECT_EQ(lines, 6u) << log.all();

    // A push replaces the lists whole.
    push("onInitViewImC", json::array({{{"friendList", json::array({{{"id", 9}, {"name", "Bia"}}})}}}));
    ASSERT_EQ(rowsShown().size(), 1u);
    EXPECT_EQ(rowsShown()[0].texts[0], "Bia");

    // Closing and opening again keeps the tab and the lists and asks anew.
    ASSERT_TRUE(click("tab", "black"));
    ASSERT_TRUE(click("close"));
    EXPECT_FALSE(panel()->open);
    open();
    EXPECT_NE(inner("dyn").find("web/social-tab-on.png\" style=\"left:43.70dp; top:20.50dp;"), std::string::npos)
        << inner("dyn");
    EXPECT_EQ(calls("initViewImC").size(), 2u);
    ASSERT_TRUE(click("refresh"));
    EXPECT_EQ(calls("initViewImC").size(), 3u);
}

TEST_F(RelationsTest, AddingAsksForANameAndSendsItWithTheTabsList) {
    struct Case {
        const char* tab;
        const char* method;
        const char* prompt;
        json args;
    };
    const Case cases[] = {
        {"friends", "addRelationByName", "Nome do jogador", {nullptr, "Fulano", 1}},
        {"black", "addRelationByName", "Nome do jogador", {nullptr, "Fulano", 2}},
        {"enemy", "addRelationByName", "Nome do jogador", {nullptr, "Fulano", 3}},
        {"nearby", "addRelationByName", "Nome do jogador", {nullptr, "Fulano", 1}},
        {"jury", "addRelationByName", "Nome do jogador", {nullptr, "Fulano", 1}},
        {"mentor", "findTeacher", "Nome do mentor", {nullptr, "Fulano"}},
    };
    open();
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(click("tab", c.tab));
        ASSERT_TRUE(click("add"));
        EXPECT_EQ(modalMessage(*game), c.prompt);
        enterName("   ");  // blank: the dialog stays and nothing is sent
        EXPECT_TRUE(game->isModalOpen());
        enterName("  Fulano ");
        EXPECT_FALSE(game->isModalOpen());
        if (std::string(c.method) == "addRelationByName") ++sent;
        const std::vector<json> got = calls(c.method);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), c.args);
        if (std::string(c.method) == "addRelationByName") EXPECT_EQ(got.size(), sent);
        result(c.method, true, {{"flag", true}});  // the answer lets the next add go out
    }
}

TEST_F(RelationsTest, RemovingConfirmsASelectedPlayerAndAsksForANameOtherwise) {
    open();
    lists(json::parse(kRelationsSample));

    // Nothing selected: the name is asked for and sent at once.
    ASSERT_TRUE(click("remove"));
    EXPECT_EQ(modalMessage(*game), "Nome do jogador");
    enterName("Bia");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("delRelationship"), (std::vector<json>{{nullptr, "Bia", 1}}));
    result("delRelationship", true, {{"flag", true}});

    // A selected friend: confirmation with the warning, then the id.
    ASSERT_TRUE(click("sel", "0"));
    ASSERT_TRUE(click("remove"));
    EXPECT_EQ(modalMessage(*game), "Remover Ana da sua lista de amigos? A amizade acaba para os dois.");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(calls("delRelationship").back(), (json{nullptr, 7, 1}));
    EXPECT_EQ(inner("inner").find("background-color: #fff2b03a;"), std::string::npos);  // selection cleared
    result("delRelationship", true, {{"flag", true}});

    // A friend known only by "targetId" can be selected, but remove asks for the name.
    ASSERT_TRUE(click("sel", "1"));
    EXPECT_NE(inner("inner").find("background-color: #fff2b03a;"), std::string::npos);
    ASSERT_TRUE(click("remove"));
    EXPECT_EQ(modalMessage(*game), "Nome do jogador");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    view();

    // Black list and enemies: their own texts and codes; cancelling sends nothing.
    ASSERT_TRUE(click("tab", "black"));
    ASSERT_TRUE(click("sel", "0"));
    ASSERT_TRUE(click("remove"));
    EXPECT_EQ(modalMessage(*game), "Remover Rex da Lista Negra?");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    view();
    EXPECT_EQ(calls("delRelationship").size(), 2u);
    ASSERT_TRUE(click("tab", "enemy"));
    ASSERT_TRUE(click("del", "0"));
    EXPECT_EQ(modalMessage(*game), "Remover Zed da lista de Inimigos?");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(calls("delRelationship").back(), (json{nullptr, 40, 3}));

    // Tabs without a relation list.
    for (const char* tab : {"nearby", "couple"}) {
        ASSERT_TRUE(click("tab", tab));
        ASSERT_TRUE(click("remove"));
        EXPECT_EQ(toast(), "Abra a aba Amigo, Lista Negra ou Inimigo para remover alguém.");
        EXPECT_FALSE(game->isModalOpen());
    }
    ASSERT_TRUE(click("tab", "mentor"));
    ASSERT_TRUE(click("remove"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("delRelationship").size(), 3u);
}

TEST_F(RelationsTest, MentorAndNearbyButtonsSendTheirCalls) {
    open();
    lists(json::parse(kRelationsSample));
    scene(json::array({{{"id", 555}, {"name", "Outro"}, {"posX", 520}, {"posY", 410}}}));
    ASSERT_TRUE(click("tab", "mentor"));
    ASSERT_TRUE(click("accept", "0"));
    ASSERT_TRUE(click("refuse", "0"));
    ASSERT_TRUE(click("delmentor", "1"));
    result("delTeacher", true, {{"flag", true}});
    ASSERT_TRUE(click("delmentor", "2"));
    EXPECT_EQ(calls("acceptTeacher"), std::vector<json>{json::array({nullptr, 1})});
    EXPECT_EQ(calls("refuseTeacher"), std::vector<json>{json::array({nullptr, 1})});
    EXPECT_EQ(calls("delTeacher"), (std::vector<json>{{nullptr, 2}, {nullptr, 3}}));
    ASSERT_TRUE(click("tab", "nearby"));
    ASSERT_TRUE(click("chat", "0"));
    EXPECT_EQ(calls("addFriend"), std::vector<json>{json::array({nullptr, 555})});
    // Row acts with an index past the rows, or not a row, do nothing.
    for (const char* id : {"1", "99", "-1"}) panel()->action("chat", id);
    EXPECT_EQ(calls("addFriend").size(), 1u);
}

TEST_F(RelationsTest, EveryRelationCallReloadsTheListsWhateverItsOutcome) {
    open();
    std::size_t asked = calls("initViewImC").size();
    for (const char* method : {"addRelationByName", "addFriend", "findTeacher", "acceptTeacher", "refuseTeacher",
                               "delTeacher", "delRelationship"}) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(method) + (ok ? " ok" : " falhou"));
            result(method, ok, ok ? json{{"flag", true}} : json());
            EXPECT_EQ(calls("initViewImC").size(), ++asked);
        }
    }
    for (const char* method : {"trade", "say", "getMailCount"}) result(method, true, json::object());
    EXPECT_EQ(calls("initViewImC").size(), asked);
}

TEST_F(RelationsTest, ARefusedCallSaysTheServicesReason) {
    open();
    // Not this panel's call: nothing is said.
    push("qz:rpcError", {{"method", "addRelationByName"}, {"text", "Jogador não encontrado."}});
    EXPECT_EQ(toast(), "");
    ASSERT_TRUE(click("add"));
    enterName("Ninguem");
    push("qz:rpcError", {{"method", "addRelationByName"}, {"text", "Jogador não encontrado."}});
    EXPECT_EQ(toast(), "Jogador não encontrado.");
    result("addRelationByName", false, json());
    EXPECT_EQ(calls("initViewImC").size(), 2u);
}

}  // namespace
}  // namespace qz::test
