// The training room window as the player drives it: opened by its key, fed
// the service's document, clicked through its view and the shared dialog,
// every call checked as the fake service received it.
#include "TrainingRoomFixture.h"

#include "support/ShellMouse.h"

#include "battle/BattleState.h"
#include "battle/ui/CombatWindowsState.h"

#include <algorithm>

namespace qz::test {
namespace {

using json = nlohmann::json;

json room(const char* name, double st, double ab, double cid, const char* icon = "c:2:1") {
    return {{"name", name}, {"iconCode", icon}, {"st", st}, {"ab", ab}, {"cid", cid}};
}

TEST_F(TrainingRoomTest, OpeningBelowLevelSixtyRefusesAndAtSixtyLoads) {
    enter(101, 59);
    Hmtxls& p = open();
    EXPECT_FALSE(p.open);
    EXPECT_EQ(toast(), "Nível Insuficiente!");
    EXPECT_TRUE(calls("getHMTXLSData").empty());
    enter(101, 60);
    open();
    EXPECT_TRUE(p.open);
    EXPECT_EQ(calls("getHMTXLSData"), std::vector<json>{json::array({nullptr})});
}

// The window's close control, clicked with the mouse as the shell hands it
// on, closes it: the content frame must not lie over it.
TEST_F(TrainingRoomTest, TheMouseReachesTheCloseControl) {
    ASSERT_TRUE(mapDrawn());
    Hmtxls& p = openWith(trainingDoc());
    frame(0);
    ASSERT_TRUE(p.open);
    ASSERT_TRUE(shellClickElement(ui, *game, p.document->GetElementById("x")));
    view();
    EXPECT_FALSE(p.open);
}

TEST_F(TrainingRoomTest, OnlyADocumentWithPublicDataReplacesTheData) {
    Hmtxls& p = openWith(trainingDoc({{"lev", 2}}));
    const json kept = p.data;
    // Results and pushes a broken service might send: nothing replaces the data.
    for (const json& bad : {json(), json::array(), json(5), json("{\"pubdata\":{}}"), json::object(),
                            json{{"lev", 3}}, json::array({json::array()}), json::array({nullptr})}) {
        result("getHMTXLSData", true, bad);
        push("onHMTXLSData", bad);
        push("onHMTXLPetFight", bad);
        if (!bad.is_string()) push("onHMTXLSMSG", bad);  // a text is a message
        EXPECT_EQ(p.data, kept) << bad.dump();
    }
    EXPECT_TRUE(p.messages.empty());
    // A failed call changes nothing either.
    result("enterPubRoom", false, trainingDoc({{"lev", 9}}));
    EXPECT_EQ(p.data, kept);
    // An empty public object is a document; the push's first element is its payload.
    push("onHMTXLSData", json::array({json{{"pubdata", json::object()}, {"lev", 0}}}));
    EXPECT_EQ(p.data["lev"], 0);
    EXPECT_NE(dyn().find("1~99 Sala de treino"), std::string::npos) << dyn();
    // Members of the wrong kind are kept and drawn without a fault.
    push("onHMTXLSData", json::array({json{{"pubdata", {{"plistadv", {{"1", "x"}, {"2", {{"st", "y"}}}}},
                                                        {"plist", {1, nullptr, {{"name", 5}}}}, {"flagat", "z"}}},
                                           {"nmldata", 7}, {"advdata", "q"}, {"lev", 1e300}, {"now", "n"}}}));
    EXPECT_NE(dyn().find("∞ Sala de treino"), std::string::npos) << dyn();
}

struct ButtonCase {
    const char* name;
    json extra;
    std::vector<std::pair<std::string, bool>> rooms;  // rooms 1 to 5: label, enabled
    std::string pubLabel;
    bool pubEnabled;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class TrainingRoomButtons : public TrainingRoomTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TrainingRoomButtons, RoomStatesGiveTheLabelsAndOnlyEnabledButtonsClick) {
    const ButtonCase& c = GetParam();
    json doc = trainingDoc(c.extra);
    doc["pubdata"]["plistadv"] = {{"2", room("Kael", 0, 1, 301)}, {"3", room("Rina", 0, 0, 302)},
                                  {"5", room("Eu", 0, 0, 101)}};
    Hmtxls& p = openWith(doc);
    for (int k = 1; k <= 5; ++k) {
        const RoomButton b = p.advRoomButton(k);
        EXPECT_EQ(b.label, c.rooms[k - 1].first) << "room " << k;
        EXPECT_EQ(b.enabled, c.rooms[k - 1].second) << "room " << k;
        // Only an enabled room has a click area in the view.
        EXPECT_EQ(find("[data-act=adv][data-id=\"" + std::to_string(k) + "\"]") != nullptr, c.rooms[k - 1].second)
            << "room " << k;
    }
    EXPECT_EQ(p.pubButton().label, c.pubLabel);
    EXPECT_EQ(p.pubButton().enabled, c.pubEnabled);
    EXPECT_NE(dyn().find(">" + c.pubLabel + "</div>"), std::string::npos) << dyn();
    // A disabled room asks nothing.
    for (int k = 1; k <= 5; ++k)
        if (!c.rooms[k - 1].second) act("adv", std::to_string(k));
    EXPECT_FALSE(modalElement(*game, "go"));
}

INSTANTIATE_TEST_SUITE_P(
    States, TrainingRoomButtons,
    ::testing::Values(
        ButtonCase{"free",
                   json::object(),
                   {{"Iniciar", true}, {"Aproveitar", true}, {"Praticando", false}, {"Iniciar", true},
                    {"Praticando", false}},
                   "Iniciar",
                   true},
        ButtonCase{"inAnAdvancedRoom",
                   {{"advdata", {{"cid", 101}}}},
                   {{"Iniciar", false}, {"Aproveitar", false}, {"Praticando", false}, {"Iniciar", false},
                    {"Praticando", false}},
                   "Iniciar",
                   false},
        ButtonCase{"inThePublicRoom",
                   {{"nmldata", {{"name", "Heroi"}, {"st", 0}}}},
                   {{"Iniciar", false}, {"Aproveitar", false}, {"Praticando", false}, {"Iniciar", false},
                    {"Praticando", false}},
                   "Cancelar prática",
                   true}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(TrainingRoomTest, PublicRoomEntersAndEndsAfterSim) {
    openWith(trainingDoc());
    click("[data-act=pub]");
    EXPECT_NE(dialogText().find("sala de treinamento pública??"), std::string::npos) << dialogText();
    answer(false);
    EXPECT_TRUE(calls("enterPubRoom").empty());
    click("[data-act=pub]");
    answer(true);
    EXPECT_EQ(calls("enterPubRoom"), std::vector<json>{json::array({nullptr})});
    // The service's answer: practising in the public room.
    result("enterPubRoom", true, trainingDoc({{"nmldata", {{"name", "Heroi"}, {"st", 1000000}}}}));
    // Seat 4 and the wider cancel button at x 311.
    EXPECT_NE(dyn().find("left:311.00dp; top:424.00dp; width:96.00dp;"), std::string::npos) << dyn();
    click("[data-act=pub]");
    EXPECT_NE(dialogText().find("cancelar??"), std::string::npos) << dialogText();
    answer(true);
    EXPECT_EQ(calls("endHMTXLRoom"), std::vector<json>{json::array({nullptr, 1})});
}

TEST_F(TrainingRoomTest, AdvancedRoomAsksTheRightQuestionAndNeedsASavedTeam) {
    json doc = trainingDoc({{"def", false}});
    doc["pubdata"]["plistadv"]["2"] = room("Kael", 0, 1, 301);
    Hmtxls& p = openWith(doc);
    // Rooms outside 1 to 5 do nothing.
    act("adv", "0");
    act("adv", "6");
    EXPECT_FALSE(modalElement(*game, "go"));
    // Without a saved pet team: only the alert.
    click("[data-act=adv][data-id=\"1\"]");
    EXPECT_NE(dialogText().find("Você não configurou seus mascotes"), std::string::npos) << dialogText();
    answer(true);
    doc["def"] = true;
    result("getHMTXLSData", true, doc);
    // A free room costs twice the level (85).
    click("[data-act=adv][data-id=\"1\"]");
    EXPECT_NE(dialogText().find("Confirme o consumo 170 Você"), std::string::npos) << dialogText();
    answer(true);
    result("enterAdvRoom", false, json());
    // A room that can be taken over asks the take-over question.
    click("[data-act=adv][data-id=\"2\"]");
    EXPECT_NE(dialogText().find("Tem certeza de que deseja antecipar."), std::string::npos) << dialogText();
    answer(true);
    EXPECT_EQ(calls("enterAdvRoom"), (std::vector<json>{json::array({nullptr, 1}), json::array({nullptr, 2})}));
    EXPECT_TRUE(p.open);
}

TEST_F(TrainingRoomTest, AwardOnlyWithARewardAndConfigurationNeedsAPet) {
    openWith(trainingDoc());
    // No reward: the button is drawn off and the act does nothing.
    EXPECT_EQ(find("[data-act=award]"), nullptr);
    act("award");
    EXPECT_FALSE(modalElement(*game, "go"));
    result("getHMTXLSData", true, trainingDoc({{"awd", {{"exp", 1}}}}));
    click("[data-act=award]");
    answer(true);
    EXPECT_EQ(calls("getHMTAward"), std::vector<json>{json::array({nullptr})});
    // No pet yet: an alert, the window stays.
    click("[data-act=cfg]");
    EXPECT_NE(dialogText().find("Você ainda não tem um animal de estimação"), std::string::npos) << dialogText();
    answer(true);
    EXPECT_TRUE(panel()->open);
}

struct FightCase {
    const char* name;
    json payload;
    const char* text;      // the start of the line
    const char* suffix;    // the end of the line
};
void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

json fight(double result, bool guest, bool noReplay, double bid) {
    json doc = trainingDoc();
    doc["rsltObj"] = {{"result", result}, {"noreplay", noReplay}, {"bid", bid}};
    doc["guest"] = guest;
    doc["cid"] = 41;
    doc["tid"] = 42;
    doc["name"] = "A&B";
    return doc;
}

class TrainingRoomFights : public TrainingRoomTest, public ::testing::WithParamInterface<FightCase> {};

TEST_P(TrainingRoomFights, AFightResultLogsItsLine) {
    Hmtxls& p = openWith(trainingDoc());
    push("onHMTXLPetFight", json::array({GetParam().payload}));
    ASSERT_EQ(p.messages.size(), 1u);
    const std::string& line = p.messages[0];
    EXPECT_EQ(line.rfind(GetParam().text, 0), 0u) << line;
    const std::string suffix = GetParam().suffix;
    EXPECT_EQ(line.compare(line.size() - suffix.size(), suffix.size(), suffix), 0) << line;
    EXPECT_NE(inner("log").find("class=\"ln\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Results, TrainingRoomFights,
    ::testing::Values(
        FightCase{"wonAsChallenger", fight(1, false, false, 7),
                  "Você desafiou com sucesso <button class=\"pn\" data-act=\"player\" data-id=\"42|A&amp;B\">A&amp;B"
                  "</button>, e Capturou",
                  "prendê-lo. <button class=\"video\" data-act=\"replay\" data-id=\"7\">[video]</button>"},
        FightCase{"lostAsDefender", fight(1, true, false, 0),
                  "você foi derrotado por <button class=\"pn\" data-act=\"player\" data-id=\"41|A&amp;B\">",
                  "prática anterior"},
        FightCase{"defended", fight(0, true, true, 9), "Você derrotou <button class=\"pn\"",
                  "alto nível. Aviso: Você não configurou seus mascotes de batalha"},
        FightCase{"lostAsChallenger", fight(0, false, false, 3), "É lamentável condenar, Desta vez nada.",
                  "data-id=\"3\">[video]</button>"},
        FightCase{"wonWithoutReplay", fight(1, false, true, 3), "Você desafiou com sucesso", "prendê-lo."}),
    [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

TEST_F(TrainingRoomTest, LogLinksOpenTheActorMenuAndAskForTheReplay) {
    openWith(trainingDoc());
    push("onHMTXLPetFight", json::array({fight(1, false, false, 7)}));
    click("[data-act=player]");
    const CombatWindowsState& w = game->battle->combatWindows;
    EXPECT_TRUE(w.actorMenuOpen);
    EXPECT_EQ(w.actorMenuTargetId, 42);
    EXPECT_EQ(w.actorMenuName, "A&B");
    // A name that holds a bar keeps everything after the first one.
    act("player", "43|Ana|B");
    EXPECT_EQ(w.actorMenuTargetId, 43);
    EXPECT_EQ(w.actorMenuName, "Ana|B");
    act("player", "44");
    EXPECT_EQ(w.actorMenuTargetId, 43);

    click("[data-act=replay]");
    EXPECT_TRUE(game->battle->watchPending);
    EXPECT_EQ(calls("replayPetFight"), std::vector<json>{json::array({nullptr, 7})});
    // Refused: the pending watch ends and the server's text (else the fallback) is said.
    result("replayPetFight", true, json{{"flag", false}});
    EXPECT_FALSE(game->battle->watchPending);
    EXPECT_EQ(toast(), "Replay indisponível.");
    result("replayPetFight", false, json{{"message", "Sem replay"}});
    EXPECT_EQ(toast(), "Sem replay");
    EXPECT_TRUE(panel()->open);
    // Granted: the window closes for the replay.
    result("replayPetFight", true, json::array({json{{"flag", true}}}));
    EXPECT_FALSE(panel()->open);
}

TEST_F(TrainingRoomTest, ReplayWaitsForTheOwnBattleToEnd) {
    openWith(trainingDoc());
    push("onHMTXLPetFight", json::array({fight(1, false, false, 7)}));
    game->handleEvent({"onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", json::object()}}})});
    act("replay", "7");
    EXPECT_EQ(toast(), "Termine sua batalha antes de ver o replay.");
    EXPECT_FALSE(game->battle->watchPending);
    EXPECT_TRUE(calls("replayPetFight").empty());
}

TEST_F(TrainingRoomTest, LogKeepsSixtyLinesAndBelongsToOneCharacter) {
    Hmtxls& p = openWith(trainingDoc());
    for (int i = 1; i <= 61; ++i) push("onHMTXLSMSG", json::array({"linha <" + std::to_string(i) + ">"}));
    ASSERT_EQ(p.messages.size(), 60u);
    EXPECT_EQ(p.messages.front(), "linha &lt;2&gt;");
    EXPECT_EQ(p.messages.back(), "linha &lt;61&gt;");
    push("onSubPetConfMT", json::array());
    EXPECT_EQ(p.messages.back(), "Mascote configurado com sucesso");
    // Closed, the window still takes the pushes; another character starts afresh.
    click("[data-act=close]");
    EXPECT_FALSE(p.open);
    enter(202, 90);
    push("onHMTXLSMSG", json::array({"nova"}));
    EXPECT_EQ(p.messages, std::vector<std::string>{"nova"});
    EXPECT_TRUE(p.data.empty());
}

struct HeaderCase {
    json data;
    const char* text;
};

TEST(TrainingRoomHeader, TowerBandMaintenanceAndHint) {
    const HeaderCase rows[] = {
        {{{"pubdata", json::object()}, {"lev", 0}}, "1~99 Sala de treino"},
        {{{"pubdata", json::object()}, {"lev", 3}}, "300~399 Sala de treino"},
        {{{"pubdata", json::object()}, {"lev", 4}}, "400~∞ Sala de treino"},
        {{{"pubdata", json::object()}, {"lev", 7.9}}, "700~∞ Sala de treino"},
        {{{"pubdata", json::object()}, {"lev", 3}, {"maint", true}},
         "Das 3 às 8 horas, a sala de treinamento da torre fantasma está sendo arrumada, não sendo possível praticar"},
        {{{"pubdata", json::object()}}, "Participe da Torre Fantasma primeiro"},
        {json::object(), ""},
    };
    for (const HeaderCase& row : rows) {
        EXPECT_EQ(trainingRoomHeader(row.data), row.text) << row.data.dump();
    }
}

TEST(TrainingRoomDuration, MinutesUnderAnHourHoursFromThenNothingForNoTime) {
    const std::pair<double, const char*> rows[] = {
        {59, "00:59"}, {59.9, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"}, {90061, "25:01:01"},
        {0, ""},       {0.5, ""},       {-5, ""},        {1e300, "2562047788015215:30:07"},
    };
    for (const auto& [seconds, text] : rows) EXPECT_EQ(formatDuration(seconds), text) << seconds;
}

TEST(TrainingRoomRules, SevenLinesOfTheFixedText) {
    const std::string& rules = trainingRoomRules();
    EXPECT_EQ(rules.size(), 2278u);
    EXPECT_EQ(std::count(rules.begin(), rules.end(), '\n'), 6);
    EXPECT_EQ(rules.substr(rules.size() - 2), "..");
}

TEST_F(TrainingRoomTest, ViewShowsTheRoomsSeatsAndTimersFromTheDocument) {
    json doc = trainingDoc({{"lev", 2}, {"nmldata", {{"name", "Heroi"}, {"iconCode", "c:1:0"}, {"st", 1000000 - 61000}}}});
    doc["pubdata"]["flagat"] = 3;
    doc["pubdata"]["plistadv"]["1"] = room("Kael", 1000000 - 3600000, 0, 301);
    doc["pubdata"]["plist"] = json::array();
    for (const char* n : {"P1", "Heroi", "P2", "P3", "P4", "P5"})
        doc["pubdata"]["plist"].push_back({{"name", n}, {"iconCode", "c:3:0"}, {"st", 0}});
    openWith(doc);
    const std::string v = dyn();
    EXPECT_NE(v.find("200~299 Sala de treino"), std::string::npos) << v;
    EXPECT_NE(v.find("Práticas de Alto nível hoje: 3"), std::string::npos);
    EXPECT_NE(v.find(">01:00:00<"), std::string::npos) << v;
    EXPECT_NE(v.find(">01:01<"), std::string::npos) << v;
    // Four other players in seats 0 to 3; the player only in seat 4.
    for (const char* n : {">P1<", ">P2<", ">P3<", ">P4<"}) EXPECT_NE(v.find(n), std::string::npos) << n;
    EXPECT_EQ(v.find(">P5<"), std::string::npos);
    EXPECT_NE(v.find("left:325.00dp; top:394.00dp;"), std::string::npos);
    EXPECT_EQ(v.find(">Heroi<"), v.rfind(">Heroi<"));
    // Portraits of "c:CLASS:GENDER" codes are class portraits.
    EXPECT_NE(v.find("src=\"img/class-f"), std::string::npos) << v;
    EXPECT_NE(v.find("src=\"img/class-m1.jpg\""), std::string::npos) << v;
    // The rules are filled once, escaped with line breaks.
    EXPECT_NE(inner("rules").find("Pompéia"), std::string::npos);
    EXPECT_NE(inner("rules").find("<br"), std::string::npos);
}

TEST_F(TrainingRoomTest, DragsScrollTheLogAndTheRulesWithinTheirContent) {
    Hmtxls& p = openWith(trainingDoc());
    for (int i = 0; i < 40; ++i) push("onHMTXLSMSG", json::array({"linha " + std::to_string(i)}));
    view();
    const float bottom = p.logScroll;
    ASSERT_GT(bottom, 0.0f) << "forty lines fill more than the clip";
    EXPECT_NE(inner("log").find("<div class=\"ln\">linha 0</div>"), std::string::npos) << inner("log");
    // Just outside the log: no drag.
    p.pointer(0, 438, 77);
    p.pointer(1, 438, 200);
    p.pointer(2, 438, 200);
    view();
    EXPECT_EQ(p.logScroll, bottom);
    // 2 dp is no drag; 40 dp is, and the log stops following.
    p.pointer(0, 439, 77);
    p.pointer(1, 439, 79);
    EXPECT_TRUE(p.logFollow);
    p.pointer(1, 439, 117);
    p.pointer(2, 439, 117);
    view();
    EXPECT_FALSE(p.logFollow);
    EXPECT_FLOAT_EQ(p.logScroll, bottom - 40);
    // Dragged past the top, it stops at 0.
    p.pointer(0, 439, 77);
    p.pointer(2, 439, 2000);
    view();
    EXPECT_EQ(p.logScroll, 0.0f);
    // A new line pins it to the bottom again.
    push("onHMTXLSMSG", json::array({"mais uma"}));
    EXPECT_TRUE(p.logFollow);
    EXPECT_GT(p.logScroll, bottom);
    // The rules scroll inside their own box and never past their end.
    p.pointer(0, 500, 350);
    p.pointer(2, 500, 350 - 100000);
    view();
    EXPECT_GT(p.rulesScroll, 0.0f);
    const float rulesEnd = p.rulesScroll;
    p.pointer(0, 500, 350);
    p.pointer(2, 500, 350 + 100000);
    view();
    EXPECT_EQ(p.rulesScroll, 0.0f);
    EXPECT_GT(rulesEnd, 100.0f);
}

}  // namespace
}  // namespace qz::test
