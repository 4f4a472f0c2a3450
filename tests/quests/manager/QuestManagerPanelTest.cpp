// The quest manager panel in a running game: opening, the grouped list and
// its order, the detail and rewards of the selected quest, the command
// buttons, the calls its clicks send and the results that come back, travel
// to a quest's NPC, the stages tab and the guide's check box.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "hud/HudState.h"
#include "market/MarketState.h"
#include "tests/quests/manager/QuestManagerFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Counts matches that do not overlap, since the search resumes behind the last one. The part must
// not be empty, or the position would never advance.
std::size_t questMgrCountOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Quests of the main line in push order, and one novice quest.
json questMgrSampleAccepted() {
    // Tests below address entries by index ([0] is Alfa, [1] Beta, [3] Delta) and rely on the ids,
    // colours and states. They append extra quests to their own copy, so a change of order here
    // shifts what they edit or push.
    return json::parse(R"([
        {"qid": 11, "type": 2, "name": "[linha]Alfa", "color": 1, "state": 1},
        {"qid": 12, "type": 2, "name": "Beta", "color": 2, "state": 2},
        {"qid": 13, "type": 2, "name": "Gama", "color": 1, "state": 104, "info": "Traga <minério> & volte.",
         "requirementProgress": {
             "a": {"kind": 2, "type": 12, "itemId": 4021, "name": "Lobo", "c": 0, "n": 0},
             "b": {"kind": 1, "name": "Minério", "c": 3, "n": 5},
             "c": {"kind": 3, "type": 12, "itemId": 77, "name": "Slime", "c": 1, "n": 1},
             "d": {"kind": 4, "name": "Oculto", "c": 0, "n": 1},
             "e": {"kind": 2, "name": "Urso", "c": 3, "n": 0}},
         "rewardGold": 500, "rewardCurrency": "gold", "rewardExp": 1200,
         "rewardItems": [{"iconUrl": "img/i1.png", "num": 3}, {"iconUrl": "img/i2.png"}, 7,
                         {"iconUrl": "img/i3.png", "count": 2}, {"iconUrl": "img/i4.png"},
                         {"iconUrl": "img/i5.png"}, {"iconUrl": "img/i6.png"}, {"iconUrl": "img/i7.png"},
                         {"iconUrl": "img/i8.png"}],
         "startNpc": 501, "startNpcMap": 1001, "startNpcX": 640, "startNpcY": 420, "startNpcName": "Ferreiro Bruno"},
        {"qid": 14, "type": 2, "name": "Delta", "color": 1, "state": 1},
        {"qid": 21, "type": 1, "name": "Novato", "state": 2, "finishNpc": 350, "finishNpcMap": 12,
         "finishNpcName": "Guarda"}
    ])");
}

TEST_F(QuestMgrPanelTest, OpeningShowsTheAcceptedTabAndAsksForTheLists) {
    Quests& p = open();
    EXPECT_TRUE(game->questsState->mapNamesRequested);
    EXPECT_EQ(inner("lv"), "<div class=\"empty\">Nenhuma missão aceita.</div>");
    EXPECT_EQ(inner("dv"), "<div class=\"empty\">Escolha uma missão na lista.</div>");
    // The three reward labels are drawn even with no quest selected; the value cells appear only
    // once there is something to show.
    EXPECT_EQ(questMgrCountOf(inner("rwd"), "class=\"rl\""), 3u);
    EXPECT_EQ(questMgrCountOf(inner("rwd"), "class=\"rv\""), 0u);
    EXPECT_EQ(display("fin"), "none");
    EXPECT_EQ(display("quit"), "none");
    EXPECT_EQ(display("ref"), "none");
    EXPECT_EQ(inner("cnt"), "0/25");
    const std::string tabs = inner("tabs");
    EXPECT_NE(tabs.find("<div class=\"mtab on\" data-act=\"tab\" data-id=\"0\" style=\"left:12.00dp;\">Missões aceitas"),
              std::string::npos)
        << tabs;
    EXPECT_NE(tabs.find("data-id=\"1\" style=\"left:137.50dp;\">Missões Disponíveis"), std::string::npos) << tabs;
    EXPECT_NE(tabs.find("<div id=\"guide\" data-act=\"guide\"><span class=\"box on\""), std::string::npos) << tabs;
    // Exactly one request has gone out at this point, with null as its single argument. The count
    // of 3 at the end of the test is this call plus one for the tab click and one for the refresh
    // button.
    EXPECT_EQ(calls("initQuestManager"), std::vector<json>{json::array({nullptr})});

    // Switching to the available tab asks again, as does the refresh button there.
    click("[data-act=\"tab\"][data-id=\"1\"]");
    EXPECT_EQ(p.tab, 1);
    EXPECT_EQ(inner("lv"), "<div class=\"empty\">Nenhuma missão disponível.</div>");
    EXPECT_EQ(display("ref"), "block");
    EXPECT_EQ(display("cnt"), "none");
    click("#ref");
    EXPECT_EQ(calls("initQuestManager").size(), 3u);
}

TEST_F(QuestMgrPanelTest, GroupsExpandCollapseAndOrderTheirQuests) {
    Quests& p = open();
    push({{"accepted", questMgrSampleAccepted()}});
    std::string list = inner("lv");
    EXPECT_EQ(questMgrCountOf(list, "class=\"tg\""), 2u);
    // The pattern leaves out the closing quote so that it also matches a selected row, whose class
    // is "tq on". Zero matches therefore means both groups start collapsed.
    EXPECT_EQ(questMgrCountOf(list, "class=\"tq"), 0u);
    EXPECT_LT(list.find("Missões de Iniciante"), list.find("Missões Principais")) << list;  // type 1 before 2
    EXPECT_EQ(questMgrCountOf(list, "<span class=\"ar\">&gt;</span>"), 2u) << list;

    click("[data-act=\"grp\"][data-id=\"2\"]");
    list = inner("lv");
    std::vector<std::size_t> at;
    // Beta leads because colour 2 goes before colour 1. Among the colour 1 quests Gama's state 104
    // goes before state 1, and Alfa and Delta tie on both, so they keep their push order: 12, 13,
    // 11, 14.
    for (const char* qid : {"12", "13", "11", "14"}) at.push_back(list.find("data-id=\"" + std::string(qid) + "\""));
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << list;  // colour, then state, then push order
    // The mark follows the state: 104 gives the "ready" question mark, 1 the "new" exclamation
    // mark and 2 the "run" question mark. The name's colour follows the "color" field, and the
    // "[linha]" prefix of Alfa's name is not shown in the list.
    EXPECT_NE(list.find("<span class=\"g ready\">?</span><span style=\"color:#00ff00;\">Gama</span>"), std::string::npos)
        << list;
    EXPECT_NE(list.find("<span class=\"g new\">!</span><span style=\"color:#00ff00;\">Alfa</span>"), std::string::npos);
    EXPECT_NE(list.find("<span class=\"g run\">?</span><span style=\"color:#0066ff;\">Beta</span>"), std::string::npos);
    EXPECT_EQ(list.find("Novato"), std::string::npos);

    click("[data-act=\"sel\"][data-id=\"13\"]");
    EXPECT_EQ(p.selectedId, 13);
    EXPECT_NE(inner("lv").find("<div class=\"tq on\" data-act=\"sel\" data-id=\"13\">"), std::string::npos);
    click("[data-act=\"grp\"][data-id=\"2\"]");  // the open group's header closes it
    // Closing a group also clears the selection, because the selected row is no longer on screen.
    // -1 stands for no open group and 0 for no selected quest.
    EXPECT_EQ(p.openGroup, -1);
    EXPECT_EQ(p.selectedId, 0);
    click("[data-act=\"grp\"][data-id=\"1\"]");
    click("[data-act=\"sel\"][data-id=\"21\"]");
    click("[data-act=\"grp\"][data-id=\"2\"]");  // another header opens that group instead
    EXPECT_EQ(p.openGroup, 2);
    EXPECT_EQ(p.selectedId, 0);

    // A selection that leaves the list is dropped on the next drawing.
    click("[data-act=\"sel\"][data-id=\"14\"]");
    // The new push holds Alfa alone, so quest 14 is gone from the accepted list. push() also runs
    // the view pass, which is where the stale selection is cleared and the detail falls back to
    // its placeholder.
    push({{"accepted", json::array({questMgrSampleAccepted()[0]})}});
    EXPECT_EQ(p.selectedId, 0);
    EXPECT_EQ(inner("dv"), "<div class=\"empty\">Escolha uma missão na lista.</div>");
}

TEST_F(QuestMgrPanelTest, DetailAndRewardsOfTheSelectedQuest) {
    open();
    push({{"accepted", questMgrSampleAccepted()}});
    click("[data-act=\"grp\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"13\"]");
    const std::string d = inner("dv");
    // Expecting position 0 pins the markup from its very start. The rows come out as kind 1, then
    // 3, then 2, with the two kind 2 rows in key order. A needed count of 0 is treated as 1: Lobo
    // with 0 of 0 reads (0/1), and Urso with 3 of 0 is complete. Lobo has an itemId and becomes a
    // button, while Urso has none and stays plain text. Markup characters in the info text are
    // escaped.
    EXPECT_EQ(d.find("<div class=\"in\"><div class=\"ttl\" style=\"color:#00ff00;\">[linha principal]Gama</div>"
                     "<div class=\"desc\">Traga &lt;minério&gt; &amp; volte.</div>"
                     "<div class=\"desc rh\">Requisitos da Missão:</div>"
                     "<div class=\"desc rq\">Minério (3/5)</div>"
                     "<div class=\"desc rq\">Capturar Slime (1/1)[É preciso mudar para o mesmo nome]</div>"
                     "<div class=\"desc rq\">Perseguir e matar <button class=\"mob hit\" data-act=\"mob\" "
                     "data-id=\"4021\">Lobo</button> (0/1)</div>"
                     "<div class=\"desc rq\">Perseguir e matar Urso (Completa)</div>"),
              0u)
        << d;
    EXPECT_EQ(d.find("Oculto"), std::string::npos);  // kind 4 rows are not listed here
    // No map names have arrived yet, so the map is written as "Mapa" plus its id. Quest 13 has no
    // finish NPC, which is why the line for handing it in must be absent.
    EXPECT_NE(d.find("<div class=\"desc\">Aceitar Missões do NPC: <span class=\"nn lnk\" data-act=\"go\" "
                     "data-id=\"start\">Ferreiro Bruno</span> <span class=\"mp\">Mapa 1001</span></div>"),
              std::string::npos)
        << d;
    EXPECT_EQ(d.find("Missões Completas do NPC"), std::string::npos);

    const std::string r = inner("rwd");
    EXPECT_NE(r.find("<div class=\"rv\" style=\"top:12dp;\">500 Prata</div>"), std::string::npos) << r;
    EXPECT_NE(r.find("<div class=\"rv\" style=\"top:40dp;\">1200</div>"), std::string::npos) << r;
    // The closing quotes keep the two patterns apart, so six plain slots and six filled ones are
    // counted separately. The sample has eight valid items, but the slots end at six and i7 is
    // never drawn.
    EXPECT_EQ(questMgrCountOf(r, "<div class=\"sl\""), 6u);
    EXPECT_EQ(questMgrCountOf(r, "<div class=\"sl it\""), 6u);
    // The non-object between the second and third item takes no slot.
    EXPECT_NE(r.find("style=\"left:172.00dp;\" data-tip=\""), std::string::npos) << r;
    // i3 carries "count" instead of "num", and both fields feed the quantity label.
    EXPECT_NE(r.find("<img src=\"img/i3.png\"/><span class=\"q\">2</span>"), std::string::npos) << r;
    EXPECT_NE(r.find("<img src=\"img/i1.png\"/><span class=\"q\">3</span>"), std::string::npos) << r;
    EXPECT_EQ(r.find("img/i7.png"), std::string::npos);

    // The monster of a kill row opens its card.
    click("[data-act=\"mob\"]");
    // The id comes from the button's data-id, which is the requirement's itemId, and follows the
    // leading null in the call's arguments.
    EXPECT_EQ(calls("getMonsterCard"), std::vector<json>{json::array({nullptr, 4021})});
}

TEST_F(QuestMgrPanelTest, ButtonsFollowTheSelectedQuest) {
    struct Case {
        const char* name;
        json quest;
        const char* fin;
        const char* quit;
        bool off;
    };
    // State 104 and state 3 both mean ready, but a finish NPC hides the finish button because the
    // quest is handed in there. A novice quest (type 1) still shows the give-up button, greyed
    // through the "off" class.
    const Case cases[] = {
        {"ready without a finish NPC", {{"qid", 5}, {"type", 2}, {"state", 104}}, "block", "block", false},
        {"ready with a finish NPC", {{"qid", 5}, {"type", 2}, {"state", 3}, {"finishNpc", 350}}, "none", "block",
         false},
        {"running novice quest", {{"qid", 5}, {"type", 1}, {"state", 2}}, "none", "block", true},
    };
    open();
    for (const Case& c : cases) {
        json list = json::array({c.quest});
        // Six quests of another type bring the total to 7, which shows that the counter covers the
        // whole accepted list and not just the open group.
        for (int i = 0; i < 6; ++i) list.push_back({{"qid", 100 + i}, {"type", 9}});
        push({{"accepted", list}});
        click("[data-act=\"grp\"][data-id=\"" + std::to_string(c.quest["type"].get<int>()) + "\"]");
        click("[data-act=\"sel\"][data-id=\"5\"]");
        EXPECT_EQ(display("fin"), c.fin) << c.name;
        EXPECT_EQ(display("quit"), c.quit) << c.name;
        EXPECT_EQ(byId("quit")->IsClassSet("off"), c.off) << c.name;
        EXPECT_EQ(inner("cnt"), "7/25") << c.name;
        // Closes the group again before the next case. The first two cases share type 2, so with
        // the group left open the next header click would collapse it and the row for quest 5
        // could not be found.
        click("[data-act=\"grp\"][data-id=\"" + std::to_string(c.quest["type"].get<int>()) + "\"]");
    }
}

TEST_F(QuestMgrPanelTest, FinishAndGiveUpSendTheirCalls) {
    open();
    json list = questMgrSampleAccepted();
    // State 3 without a finish NPC makes quest 31 ready to be finished from the panel, so its
    // button can be clicked.
    list.push_back({{"qid", 31}, {"type", 2}, {"name", "Pronta"}, {"state", 3}});
    push({{"accepted", list}});
    click("[data-act=\"grp\"][data-id=\"2\"]");

    click("[data-act=\"sel\"][data-id=\"31\"]");
    click("#fin");
    // The quest id travels as a string inside an object, after the leading null. Giving up a quest
    // sends the id as a string too, but directly as the second argument.
    EXPECT_EQ(calls("finishQuest"), std::vector<json>{json::parse(R"([null, {"s": -1, "n": 0, "i": "31"}])")});

    click("[data-act=\"sel\"][data-id=\"11\"]");  // a new quest: no give-up
    // Calling action() directly goes past the button, so this checks that the handler itself
    // refuses and does not rely on the button's look.
    panel()->action("quit", "");
    EXPECT_FALSE(game->isModalOpen());
    click("[data-act=\"sel\"][data-id=\"12\"]");
    click("#quit");
    EXPECT_EQ(modalMessage(*game), "Você tem certeza que quer desistir da missão:Beta?");
    // Cancelling must send nothing; the call goes out only after the second question is answered
    // with "go".
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(calls("giveUpQuest").empty());
    click("#quit");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("giveUpQuest"), std::vector<json>{json::array({nullptr, "12"})});

    // The novice quest cannot be given up, nor can anything on the available tab.
    click("[data-act=\"grp\"][data-id=\"1\"]");
    click("[data-act=\"sel\"][data-id=\"21\"]");
    panel()->action("quit", "");
    EXPECT_FALSE(game->isModalOpen());
    // State 104 would make this quest ready on the accepted tab. On the available tab both
    // commands must still do nothing, so the finish count stays at the one call made for quest 31.
    push({{"accepted", list}, {"available", json::array({{{"qid", 41}, {"type", 2}, {"state", 104}}})}});
    click("[data-act=\"tab\"][data-id=\"1\"]");
    click("[data-act=\"grp\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"41\"]");
    panel()->action("quit", "");
    panel()->action("fin", "");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("finishQuest").size(), 1u);
}

TEST_F(QuestMgrPanelTest, ResultsShowMessagesAndAskForTheListsAgain) {
    Quests& p = open();
    push({{"accepted", questMgrSampleAccepted()}});
    click("[data-act=\"grp\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"12\"]");
    struct Case {
        const char* method;
        bool ok;
        json result;
        const char* toast;  // null: none
        std::int64_t selected;
    };
    // The successful give-up has to stay last, because it clears the selection that the earlier
    // cases expect to remain at 12. An empty message falls back to the panel's own text, and the
    // flag and message are also found inside a "_result" wrapper. A string "false" or the number 0
    // does not count as a refusal.
    const Case cases[] = {
        {"giveUpQuest", true, {{"flag", false}, {"message", ""}}, "Não foi possível desistir da missão.", 12},
        {"giveUpQuest", true, {{"_result", {{"flag", false}, {"message", "Agora não."}}}}, "Agora não.", 12},
        {"takeQuest", false, json::object(), "Nao foi possivel aceitar a missao.", 12},
        {"finishQuest", true, {{"ok", false}}, "Nao foi possivel concluir a missao.", 12},
        {"finishQuest", true, {{"ok", "false"}}, nullptr, 12},  // only the boolean false refuses
        {"takeQuest", true, {{"ok", 0}}, nullptr, 12},
        {"giveUpQuest", true, {{"flag", true}}, "Você desistiu da missão.", 0},
    };
    std::size_t asked = calls("initQuestManager").size();
    for (const Case& c : cases) {
        // Clears the text of the previous case; otherwise a case that expects no message would see
        // the old one.
        game->hud->toastText.clear();
        result(c.method, c.ok, c.result);
        EXPECT_EQ(game->hud->toastText, c.toast ? c.toast : "") << c.method << " " << c.result.dump();
        EXPECT_EQ(p.selectedId, c.selected) << c.method << " " << c.result.dump();
        // The expected count rises by one per result, so refused and successful answers alike ask
        // for the lists exactly once.
        EXPECT_EQ(calls("initQuestManager").size(), ++asked) << c.method;
    }
    // The answer to the list request must not trigger another request, or the panel and the
    // service would keep calling each other without end.
    result("initQuestManager", true, json::object());  // not one of the panel's results
    EXPECT_EQ(calls("initQuestManager").size(), asked);
}

TEST_F(QuestMgrPanelTest, TravelToAQuestNpc) {
    Quests& p = open();
    json list = questMgrSampleAccepted();
    // Quest 51 has no startNpcName, so "npcName" supplies the name. Its finish NPC has map 0,
    // which counts as no location, and quest 52 has no name at all.
    list.push_back({{"qid", 51}, {"type", 2}, {"startNpc", 9}, {"startNpcMap", 12}, {"npcName", "Lenhadora"},
                    {"finishNpc", 8}, {"finishNpcMap", 0}});
    list.push_back({{"qid", 52}, {"type", 2}, {"startNpc", 9}, {"startNpcMap", 12}});
    push({{"accepted", list}});
    click("[data-act=\"grp\"][data-id=\"2\"]");

    click("[data-act=\"sel\"][data-id=\"51\"]");
    click("[data-act=\"go\"][data-id=\"start\"]");  // the start NPC's name in the detail
    EXPECT_EQ(modalMessage(*game), "Lenhadora está em mapa 12.<br/>Deseja teleportar para lá?");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(p.open);
    game->hud->toastText.clear();
    // With map 0 the handler shows a message and asks no question, even though a finish NPC id is
    // present.
    p.action("go", "finish");
    EXPECT_EQ(game->hud->toastText, "Localização do NPC não disponível.");
    EXPECT_FALSE(game->isModalOpen());
    click("[data-act=\"sel\"][data-id=\"52\"]");
    p.action("go", "start");
    // A missing name leaves the start of the sentence empty, hence the leading space; the question
    // is still asked because the map is known.
    EXPECT_EQ(modalMessage(*game), " está em mapa 12.<br/>Deseja teleportar para lá?");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(p.open);
    // Accepting closes the panel and hands the target map to the travel state held by the market.
    EXPECT_EQ(game->marketState->travel.travelMapId, 12);

    // Once the names arrive the detail names the map.
    game->openSysPanel("quests");
    view();
    game->handleEvent({"qz:mapnames", json{{"destinations", json::array({{{"mapId", 1001}, {"name", "Vila"}}})}}});
    // The reopened panel starts with its groups closed, so the header needs a click before quest
    // 13 has a row.
    click("[data-act=\"grp\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"13\"]");
    EXPECT_NE(inner("dv").find("<span class=\"mp\">Vila</span>"), std::string::npos) << inner("dv");

    // The start NPC on this map: the panel closes and the player walks, without a question.
    ASSERT_TRUE(game->player.path.empty());
    click("[data-act=\"go\"][data-id=\"start\"]");
    EXPECT_FALSE(p.open);
    EXPECT_FALSE(game->isModalOpen());
    ASSERT_FALSE(game->player.path.empty());
    // The walk ends near the NPC at (640, 420) and not necessarily on the exact point, so 60 units
    // of difference are accepted on each axis.
    EXPECT_NEAR(game->player.path.back().first, 640.0f, 60.0f);
    EXPECT_NEAR(game->player.path.back().second, 420.0f, 60.0f);
}

TEST_F(QuestMgrPanelTest, StagesTab) {
    Quests& p = open();
    // A subType of "L-" followed by a number ties a quest to that stage. "L-4" and "L-4x" both
    // lead to stage 4 and "L-9" to stage 9, while a bare "9" has no prefix and ties to nothing.
    const json accepted = json::parse(R"([
        {"qid": 61, "type": 7, "name": "Primeira", "subType": "L-4"},
        {"qid": 62, "type": 7, "name": "Segunda", "subType": "L-4x"},
        {"qid": 63, "type": 7, "name": "Sem estágio", "subType": "9"},
        {"qid": 64, "type": 7, "name": "Longe", "subType": "L-9"}])");
    // The fixture's character is level 30. Stage 3 (1 to 50) and stage 1 (20 to 40) include it,
    // while stage 2 starts at 31. Stages 4 and 9 are listed because accepted quests name them,
    // whatever their levels; stage 8 has neither a level range nor a quest. The string entry is
    // skipped.
    const json loops = json::parse(R"([
        {"id": 3, "name": "Três", "minLevel": 1, "maxLevel": 50, "nid": 0, "info": "Nada aqui."},
        "lixo",
        {"id": 1, "name": "Um", "minLevel": 20, "maxLevel": 40, "nid": 7, "npcMap": 5, "npcName": "Mestre",
         "npcX": 10, "npcY": 20},
        {"id": 2, "name": "Dois", "minLevel": 31, "maxLevel": 60},
        {"id": 4, "name": "Quatro", "info": "Corra <já>."},
        {"id": 9, "name": "Nove", "minLevel": 90, "maxLevel": 99},
        {"id": 8, "name": "Sem nível", "nid": 0, "npcMap": 0}])");
    push({{"accepted", accepted}, {"loops", loops}});
    click("[data-act=\"tab\"][data-id=\"2\"]");
    std::string list = inner("lv");
    // Running stages 4 and 9 first (9 outside the level range), then 1 and 3 by id; 2 and 8 are not listed.
    std::vector<std::size_t> at;
    for (const char* id : {"4", "9", "1", "3"}) at.push_back(list.find("data-id=\"" + std::string(id) + "\""));
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << list;
    EXPECT_EQ(list.find("Dois"), std::string::npos);
    EXPECT_EQ(list.find("Sem nível"), std::string::npos);
    EXPECT_NE(list.find("<div class=\"tq\" style=\"padding-left:8dp;\" data-act=\"sel\" data-id=\"4\">"
                        "<span class=\"g run\">?</span><span style=\"color:#ffffff;\">Quatro</span></div>"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("<span class=\"g new\">!</span><span style=\"color:#ffffff;\">Um</span>"), std::string::npos);
    EXPECT_EQ(inner("dv"), "<div class=\"empty\">Escolha um estágio na lista.</div>");
    // The stages tab has no rewards and no quest counter, and without a selection neither command
    // button is shown.
    EXPECT_EQ(display("rwd"), "none");
    EXPECT_EQ(display("quit"), "none");
    EXPECT_EQ(display("fin"), "none");
    EXPECT_EQ(display("cnt"), "none");

    // A running stage: its current quest (the later of the two naming it) and the give-up button.
    click("[data-act=\"sel\"][data-id=\"4\"]");
    EXPECT_EQ(inner("dv"), "<div class=\"in\"><div class=\"ttl\" style=\"color:#ffffff;\">Quatro (Seguinte "
                           "reivindicação: 0 Minutos)</div><div class=\"desc\">Corra &lt;já&gt;.</div>"
                           "<div class=\"desc rh\">Missão Atual: Segunda</div></div>");
    EXPECT_EQ(display("quit"), "block");
    EXPECT_EQ(byId("quit")->GetLocalProperty("left"), "8dp");
    click("#quit");
    EXPECT_EQ(modalMessage(*game), "Confirmar exclusão de missão?");
    ASSERT_TRUE(clickModal(*game, "go"));
    // What is given up is the stage's current quest, so the call carries 62 and not the stage id
    // 4.
    EXPECT_EQ(calls("giveUpQuest"), std::vector<json>{json::array({nullptr, "62"})});

    // A new stage with an NPC on another map: the link travels there.
    click("[data-act=\"sel\"][data-id=\"1\"]");
    // Stage links use their own action, "lgo", with the stage id as argument, where quest links
    // use "go" with "start" or "finish". Map 5 has no known name and shows its number.
    EXPECT_NE(inner("dv").find("<div class=\"desc rh\">Abrir NPC: <span class=\"nn lnk\" data-act=\"lgo\" "
                               "data-id=\"1\">Mestre</span> <span class=\"mp\">Mapa 5</span></div>"),
              std::string::npos)
        << inner("dv");
    EXPECT_EQ(display("quit"), "none");
    // No accepted quest names stage 1, so there is nothing to give up and no question may open.
    p.action("quit", "");  // not running: nothing
    EXPECT_FALSE(game->isModalOpen());
    click("[data-act=\"lgo\"]");
    EXPECT_EQ(modalMessage(*game), "Mestre está em mapa 5.<br/>Deseja teleportar para lá?");
    ASSERT_TRUE(clickModal(*game, "cancel"));

    // A stage without an NPC shows neither line; "lgo" there has no map.
    click("[data-act=\"sel\"][data-id=\"3\"]");
    // The current-quest line and the NPC line share this class, so one search rules out both:
    // stage 3 is not running and its NPC id is 0.
    EXPECT_EQ(inner("dv").find("class=\"desc rh\""), std::string::npos);
    game->hud->toastText.clear();
    p.action("lgo", "3");
    EXPECT_EQ(game->hud->toastText, "Localização do NPC não disponível.");

    // Data without loops: no rows.
    push({{"accepted", accepted}});
    EXPECT_EQ(inner("lv"), "<div class=\"empty\">Nenhum estágio disponível.</div>");
    EXPECT_EQ(p.selectedId, 0);
}

TEST_F(QuestMgrPanelTest, GuideCheckBoxTogglesTheHudGuide) {
    open();
    // A reference, not a copy, so the checks after each click read the live state.
    HudLayoutState& layout = game->world->layout;
    ASSERT_FALSE(layout.guideClosed);
    click("#guide");
    EXPECT_TRUE(layout.guideClosed);
    EXPECT_TRUE(game->hud->hudDirty);
    // The ticked box has the class "box on", so this pattern with its closing quote matches just
    // the unticked one. The tick is the reverse of guideClosed.
    EXPECT_NE(inner("tabs").find("<span class=\"box\""), std::string::npos) << inner("tabs");
    std::string saved = readFile(cache / "hud.json");
    // Removing the spaces makes the search independent of how the saved JSON is spaced around the
    // colon.
    saved.erase(std::remove(saved.begin(), saved.end(), ' '), saved.end());
    EXPECT_NE(saved.find("\"guideClosed\":true"), std::string::npos) << saved;
    click("#guide");
    EXPECT_FALSE(layout.guideClosed);
    // Showing the guide again must also leave it expanded.
    EXPECT_FALSE(layout.guideCollapsed);
    EXPECT_NE(inner("tabs").find("<span class=\"box on\""), std::string::npos) << inner("tabs");
}

TEST_F(QuestMgrPanelTest, UnchangedMarkupKeepsTheDetailScroll) {
    Quests& p = open();
    json list = questMgrSampleAccepted();
    std::string longInfo;
    // The text has to be taller than the detail box; otherwise there would be nothing to scroll
    // and SetScrollTop could not move it.
    for (int i = 0; i < 80; ++i) longInfo += "Linha longa de descrição número " + std::to_string(i) + ". ";
    list[1]["info"] = longInfo;
    list[3]["info"] = longInfo;
    push({{"accepted", list}});
    click("[data-act=\"grp\"][data-id=\"2\"]");
    click("[data-act=\"sel\"][data-id=\"12\"]");
    EXPECT_EQ(p.detailScrollReset, 4);
    // Selecting a quest sets the counter to 4, and five steps are enough to bring it down to 0.
    // Scrolling begins after that, so a pending reset cannot interfere with the position under
    // test.
    for (int i = 0; i < 5; ++i) stepUndrawn();
    EXPECT_EQ(p.detailScrollReset, 0);
    Rml::Element* dv = byId("dv");
    dv->SetScrollTop(60.0f);  // the player scrolls the detail
    ASSERT_GT(dv->GetScrollTop(), 0.0f);
    // The position is read back because the element may not keep exactly the value it was given;
    // the later comparison is with what it reports.
    const float scrolled = dv->GetScrollTop();
    click("[data-act=\"sel\"][data-id=\"12\"]");  // the same quest again: nothing written
    stepUndrawn();
    EXPECT_EQ(dv->GetScrollTop(), scrolled);
    click("[data-act=\"sel\"][data-id=\"14\"]");  // another quest starts at the top
    stepUndrawn();
    EXPECT_EQ(dv->GetScrollTop(), 0.0f);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// QZ_FAKE_QUEST's array replaces the accepted quests of every push, and
// QZ_FAKE_QUEST_SEL selects a quest then; a file that is not an array
// leaves the pushed quests.
TEST_F(QuestMgrPanelTest, FakeQuestHookReplacesTheAcceptedQuestsOfAPush) {
    const std::string file = (cache / "missoes.json").string();
    std::ofstream(file) << R"([{"qid": 77, "type": 2, "name": "Do arquivo"}])";
    // The file and both variables are in place before the panel opens, so the first push already
    // finds them.
    setEnv("QZ_FAKE_QUEST", file.c_str());
    setEnv("QZ_FAKE_QUEST_SEL", "77");
    Quests& p = open();
    push({{"accepted", json::array({{{"qid", 5}, {"type", 2}, {"name", "Do serviço"}}})}});
    // The selection is made by the push itself, without a click on a group or row, and the detail
    // is drawn for it straight away.
    EXPECT_EQ(p.selectedId, 77);
    ASSERT_EQ(p.collectQuests("accepted").size(), 1u);
    EXPECT_EQ(p.collectQuests("accepted")[0]["name"], "Do arquivo");
    EXPECT_NE(inner("dv").find("Do arquivo"), std::string::npos) << inner("dv");

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // push. The file is read again on that push: now it holds an object, not an array, and the
    // service's own quest stays.
    std::ofstream(file) << R"({"qid": 78})";
    push({{"accepted", json::array({{{"qid", 5}, {"type", 2}, {"name", "Do serviço"}}})}});
    ASSERT_EQ(p.collectQuests("accepted").size(), 1u);
    EXPECT_EQ(p.collectQuests("accepted")[0]["name"], "Do serviço");
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The panel shortcut opens the panel registered under "quests"; the close
// button hides it and keeps its data.
TEST_F(QuestMgrPanelTest, ShortcutOpensAndCloseButtonHides) {
    game->keyPressed(SDLK_q, false);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->open);
    view();
    EXPECT_TRUE(ui.isDocumentVisible(panel()->document));
    // Gives the panel one quest, so the last check can tell whether closing kept the data.
    push({{"accepted", json::array({{{"qid", 5}, {"type", 2}}})}});
    click("#x");
    EXPECT_FALSE(panel()->open);
    // The click clears the open flag at once, but the document's visibility is brought into line
    // by the view pass, so it runs before the check.
    view();
    EXPECT_FALSE(ui.isDocumentVisible(panel()->document));
    EXPECT_EQ(panel()->collectQuests("accepted").size(), 1u);
}

}  // namespace
}  // namespace qz::test
