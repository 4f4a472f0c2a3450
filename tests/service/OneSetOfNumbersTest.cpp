// The service keeps one set of books: the character's level after a level-up
// is the one the lobby card, the entering, the ranking (where the character
// playing is online) and the player's information name; a membership bought
// adds its battle experience bonus, its daily pack pays and its term runs its
// days from today; an achievement's claim names its prize and pays it; a
// shop's stock falls with each sale; a temporary bag's times count down; and
// a daily quest that asks for a harvest ends with one, and the herb quest
// with three herbs gathered at the patch of the map it sends the player to.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "hud/menus/Menus.h"
#include "net/HttpClient.h"
#include "support/FakeService.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Plays one logged-in character against a running fake service and checks that a change made in
// one place is told the same way in the others. Tests act through call and post, then read the
// outcome from the answer's own envelope with eventsOf, from later polls with drain, and from
// freshly fetched documents such as the inventory. The poll cursor is the state these helpers
// share, so a drain takes the pending pushes away from whichever reader comes next. Control ops
// set scenes that play would take long to reach.
class OneSetOfNumbersTest : public ::testing::Test {
protected:
    FakeService service;
    // Needs service to be constructed already for its baseUrl(), so the two must keep this order
    // in the class.
    HttpClient client{service.baseUrl()};
    HttpHeaders bearer;
    // The position in the push stream, sent with each poll and replaced by the one the service
    // returns. Every drain in a test goes on from it.
    int cursor = 0;

    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        const json in = post("/api/bootstrap/login", {{"username", "ana"}, {"password", "segredo1"}});
        ASSERT_TRUE(in["token"].is_string()) << in.dump();
        bearer = {{"Authorization", "Bearer " + in["token"].get<std::string>()}};
        ASSERT_TRUE(post("/api/bootstrap/attach", {{"lineId", 1}}).is_object());
        ASSERT_TRUE(post("/api/bootstrap/enter", {{"characterId", 101}}).is_object());
        // Entering the world may leave pushes waiting. They are taken out here so that the first
        // drain of a test is not mixed with them.
        drain();
    }
    json post(const std::string& path, const json& body) {
        const HttpResponse r = client.post(path, body.dump(), "application/json", 10000, bearer);
        // A body that is not JSON gives a discarded value instead of an exception, and the
        // is_object() checks of the callers turn that into a test failure.
        return json::parse(r.body, nullptr, false);
    }
    json call(const std::string& method, const json& args) { return post("/api/rpc", {{"method", method}, {"args", args}}); }
    json control(const json& cmd) { return json::parse(service.control(cmd.dump()), nullptr, false); }
    // The pushes waiting for the session.
    json drain() {
        json events = json::array();
        // Polls until a round brings nothing, since one answer need not hold all the pushes. The
        // limit of eight rounds keeps a service that always has something to say from holding the
        // test forever.
        for (int round = 0; round < 8; ++round) {
            const json doc = post("/api/poll", {{"cursor", cursor}});
            if (!doc.is_object()) break;
            // Moved forward before the events are looked at, so the position is kept even when
            // this round is the empty one that ends the loop. An answer without a cursor leaves
            // the old one standing.
            cursor = doc.value("cursor", cursor);
            const json got = doc.value("envelope", json::object()).value("events", json::array());
            if (!got.is_array() || got.empty()) break;
            for (const json& e : got) events.push_back(e);
        }
        return events;
    }
    // The chat lines of an answer and of pushes.
    static std::string said(const json& events) {
        // Takes a list of events and not a whole answer, so it serves both eventsOf and drain.
        // Only onSystemSay pushes with a text as first argument count, each ended by a line break.
        std::string out;
        for (const json& e : events.is_array() ? events : json::array()) {
            const json args = e.is_object() ? e.value("args", json::array()) : json();
            if (e.value("name", "") == "onSystemSay" && args.is_array() && !args.empty() && args[0].is_string())
                out += args[0].get<std::string>() + "\n";
        }
        return out;
    }
    static json eventsOf(const json& answer) {
        return answer.value("envelope", json::object()).value("events", json::array());
    }
    json inventory() { return post("/api/bootstrap/inventory", json::object())["inventory"]; }
    // The default is written as -1LL because value() returns the type of its default; a plain -1
    // would read the balance as an int.
    long long money() { return inventory()["currencies"].value("money", -1LL); }
    int pieces(const std::string& name) {
        int n = 0;
        // Copied into a named value on purpose: inventory() returns a temporary, and a loop over a
        // member of it would refer to an object already destroyed.
        const json items = inventory()["items"];
        // Adds up every stack of that name. An item without stackNum counts as one, so a stack of
        // 12 and a lone piece make 13.
        for (const json& item : items)
            if (item.is_object() && item.value("name", "") == name) n += item.value("stackNum", 1);
        return n;
    }
    // A fight fought to its end and won; the pushes of its end.
    json winAFight() {
        // An EXPECT, because gtest's fatal assertions can only be used in functions that return
        // void and this one returns the pushes.
        EXPECT_EQ(control({{"op", "battle-start"}})["started"], 1);
        const json automatic = json::array({nullptr, json::array({{{"autoBattle", true}}})});
        // Reads the battle's state ahead of every command and stops when there is no battle or it
        // is over. Twelve turns is the upper limit, so a fight that does not end cannot hang the
        // test.
        for (int turn = 0; turn < 12; ++turn) {
            const json log = control({{"op", "battle-log"}});
            if (!log["battle"].is_object() || log["battle"].value("over", false)) break;
            // Each turn sends a fresh copy of the automatic command, stamped with the turn the
            // service reports, so the number follows the service's count and not the loop's.
            json cmd = automatic;
            cmd[1][0]["turn"] = log["battle"].value("turn", 0);
            call("battleUpdateCmd", cmd);
        }
        // The pushes of the fight itself are thrown away here. What the function returns is then
        // only what arrives after battlePlayEnd, which is where the callers look for the
        // experience line and the level-up.
        drain();
        call("battlePlayEnd", json::array({nullptr}));
        return drain();
    }
};

// Raises the character by a real victory and then asks each place that states a level again: the
// lobby card, the entering, the ranking and the inspected identity. All must say 13, so a reply
// built from a copy made at login would fail.
TEST_F(OneSetOfNumbersTest, AfterALevelUpEveryReplyNamesTheNewLevelAndTheRankingShowsTheHeroOnline) {
    // 4000 of 5000 within the level: one win's 1500 raise it to 13.
    control({{"op", "sheet-set"}, {"cid", 101}, {"props", {{"expWithin", 4000}}}});
    // The win's 1500 on top of 4000 makes 5500, which is past the 5000 the level asks for.
    const json ended = winAFight();
    // Stays null if no level-up was pushed, and the assertion below then prints the pushes that
    // did come.
    json risen;
    for (const json& e : ended)
        if (e.value("name", "") == "onPlayerLevelUp") risen = e["args"][0];
    ASSERT_TRUE(risen.is_object()) << ended.dump();
    // The level-up's own record of the character, the client's level.
    EXPECT_EQ(risen.value("character", json::object()).value("level", 0), 13) << risen.dump();

    // Attached anew, since the card seen in SetUp was given before the level rose.
    const json attached = post("/api/bootstrap/attach", {{"lineId", 1}});
    ASSERT_TRUE(attached["characters"].is_array() && !attached["characters"].empty()) << attached.dump();
    EXPECT_EQ(attached["characters"][0].value("level", 0), 13) << "the lobby card";
    EXPECT_EQ(attached["characters"][0].value("className", ""), "Soldado Engenheiro") << "the lobby card's class";
    const json entered = post("/api/bootstrap/enter", {{"characterId", 101}});
    EXPECT_EQ(entered["character"].value("level", 0), 13) << "entering the world";
    drain();

    const json ranking = call("rankGet", json::array({nullptr, "exp"}))["result"]["data"];
    json own;
    for (const json& row : ranking)
        if (row.value("id", 0) == 101) own = row;
    ASSERT_TRUE(own.is_object()) << ranking.dump();
    EXPECT_EQ(own.value("level", 0), 13) << own.dump();
    // A missing online field reads as false, so the ranking has to state it outright.
    EXPECT_TRUE(own.value("online", false)) << "the hero plays: " << own.dump();

    const json info = post("/api/bootstrap/inspect-equipment", {{"targetId", 101}});
    EXPECT_EQ(info["identity"].value("level", 0), 13) << info.dump();
}

// Takes the allowed names from the client's own className for ids 1 to 8 and looks up the class of
// every friend, enemy and mentor invitation among them, so a name the client does not use fails.
TEST_F(OneSetOfNumbersTest, EveryRelationIsOfOneOfTheGamesClasses) {
    std::set<std::string> classes;
    for (int id = 1; id <= 8; ++id) classes.insert(className(id));
    const json lists = call("initViewImC", json::array({nullptr}))["result"];
    // Counts the entries looked at. Without the minimum of four at the end, empty or missing lists
    // would let the test pass with nothing checked.
    int seen = 0;
    for (const char* list : {"friendList", "enemyList", "mentorInviteList"})
        for (const json& entry : lists.value(list, json::array())) {
            ++seen;
            EXPECT_TRUE(classes.count(entry.value("className", ""))) << list << ": " << entry.dump();
        }
    EXPECT_GE(seen, 4) << lists.dump();
}

// Follows one purchase through its term, its bonus and its daily pack. The bonus is read from a
// fight: a win worth 1500 must be announced as 1575, which is 1500 plus 5%.
TEST_F(OneSetOfNumbersTest, AMembershipAddsItsBonusPaysItsDailyPackAndRunsItsDaysFromToday) {
    const json bought = call("buyPm", json::array({nullptr, 1}));
    ASSERT_NE(said(eventsOf(bought)).find("Diamante ativado!"), std::string::npos) << bought.dump();
    // Thirty days from today, to the end of the last one.
    std::time_t later = std::time(nullptr) + 30 * 24 * 3600;
    std::tm day{};
    localtime_r(&later, &day);
    char end[32];
    // The 23:59 in the format is plain text, so the hour of the purchase does not matter. Thirty
    // days bought on the 1st of a 30-day month end on the 1st of the next, at 23:59. The day is
    // worked out in the local time zone, and the text must match the service's exactly.
    std::strftime(end, sizeof end, "%Y-%m-%d 23:59", &day);
    const json state = call("initPmData", json::array({nullptr}))["result"];
    EXPECT_EQ(state.value("vipT", ""), end) << state.dump();

    // The battle experience of level 1 is +5%.
    EXPECT_NE(said(winAFight()).find("Você ganhou 1575 de experiência."), std::string::npos);

    // Counted after the fight above, so silver or potions won there are not taken for part of the
    // pack.
    const long long silver = money();
    const int potions = pieces("Poção de Vida Grande");
    const json claimed = call("doPmOperation", json::array({nullptr, 7}));
    // Compared as json with true itself, so an object or a number in its place does not pass as
    // success.
    EXPECT_EQ(claimed.value("result", json()), json(true)) << claimed.dump();
    const std::string text = said(eventsOf(claimed));
    EXPECT_NE(text.find("Benefício recebido."), std::string::npos) << text;
    EXPECT_NE(text.find("20000 de Prata"), std::string::npos) << text;
    EXPECT_EQ(money(), silver + 20000);
    EXPECT_EQ(pieces("Poção de Vida Grande"), potions + 2);
}

TEST_F(OneSetOfNumbersTest, AnAchievementsClaimNamesItsPrizeAndPaysIt) {
    // An item of nullptr means the prize has none, and silver of 0 means the purse must not move.
    // Each case thus also checks that the other kind of prize was not paid.
    struct Case {
        int id;
        const char* line;
        long long silver;
        const char* item;
    };
    const Case cases[] = {
        {1, "[Conquista] Recompensa recebida: 500 de prata.", 500, nullptr},
        {10, "[Conquista] Recompensa recebida: Flores frescas.", 0, "Flores frescas"},
    };
    for (const Case& c : cases) {
        const long long before = money();
        // The null test comes first because pieces takes a std::string, which must not be built
        // from a null pointer. The same guard stands before the last check of the loop.
        const int items = c.item ? pieces(c.item) : 0;
        const json answer = call("getAchieveAward", json::array({nullptr, c.id}));
        EXPECT_NE(said(eventsOf(answer)).find(c.line), std::string::npos) << c.id << ": " << answer.dump();
        EXPECT_EQ(money(), before + c.silver) << c.id;
        if (c.item) EXPECT_EQ(pieces(c.item), items + 1) << c.id;
    }
}

TEST_F(OneSetOfNumbersTest, AShopsStockFallsWithEachSaleAndRefusesMoreThanIsLeft) {
    // Fetches the shop's document at every use, so each reading is what the service states at that
    // moment and not a number kept by the test.
    auto stock = [&] {
        const json slots = post("/api/bootstrap/shop", {{"shopId", 3001}})["shop"]["slots"];
        for (const json& slot : slots)
            if (slot.value("id", 0) == 73) return slot.value("leftNum", -1);
        // Tells a slot that is not in the shop (-2) from a slot that states no stock (-1). Neither
        // can be mistaken for one of the stocks expected below.
        return -2;
    };
    // The later numbers rest on this start: 20 less the 3 sold leaves the 17 named in the refusal.
    ASSERT_EQ(stock(), 20);
    const json buy = {{"shopSlotId", 73}, {"buyNum", 3}, {"bagCurrency", {{"gold", "paper"}}}};
    const json sold = call("buySystemItemClient", json::array({nullptr, buy}));
    ASSERT_TRUE(sold["result"].is_object()) << sold.dump();
    EXPECT_EQ(stock(), 17);
    json more = buy;
    // One more than the 17 left, the smallest purchase that has to be refused, while still fewer
    // than the 20 the shop began with.
    more["buyNum"] = 18;
    const json refused = call("buySystemItemClient", json::array({nullptr, more}));
    EXPECT_EQ(refused.value("result", json()), json(false)) << refused.dump();
    EXPECT_NE(said(eventsOf(refused)).find("Estoque insuficiente: restam 17."), std::string::npos) << refused.dump();
    // Still 17: a refused purchase must not sell the part that was in stock.
    EXPECT_EQ(stock(), 17);
}

TEST_F(OneSetOfNumbersTest, ATemporaryBagsTimesCountDownAndAnItemWhoseTimeIsUpLeaves) {
    // Two items with very different times, so that one leaves during the test while the other
    // stays to show that its own time has run on meanwhile.
    control({{"op", "stores-set"}, {"cid", 101},
             {"temp", json::array({{{"instanceId", 9401}, {"name", "Baú de Prata"}, {"tempExpiresIn", 5400}},
                                   {{"instanceId", 9402}, {"name", "Pena Dourada"}, {"tempExpiresIn", 1}}})}});
    // What each document states, until the short one is gone: by then the
    // long one's time has fallen too, in every later document.
    json temp;
    // Waits for the state and not for a fixed time: 2400 rounds of 50 ms make 120 seconds at
    // least, but the loop ends at the first document with a single item.
    for (int round = 0; round < 2400; ++round) {  // gives up after two minutes
        temp = inventory()["tempBag"];
        if (temp.is_array() && temp.size() == 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Fatal, because the checks below read temp[0]. It also catches the case where the loop ran
    // out with both items still there.
    ASSERT_EQ(temp.size(), 1u) << temp.dump();
    EXPECT_EQ(temp[0].value("instanceId", 0), 9401);
    EXPECT_LT(temp[0].value("tempExpiresIn", 0), 5400) << temp.dump();
    EXPECT_GT(temp[0].value("tempExpiresIn", 0), 0) << temp.dump();
}

// Takes the quest, tries to hand it in too early, harvests once and hands it in again. The two
// finishQuest calls are the same, so only the harvest between them can explain the different
// answers.
TEST_F(OneSetOfNumbersTest, TheDailyHarvestQuestShowsItsRequirementAndEndsWithAHarvestAtTheFarm) {
    control({{"op", "npcdialog-on"}});
    const json taken = call("takeQuest", json::array({nullptr, 8102, 5201}));
    ASSERT_EQ(taken["result"].value("flag", false), true) << taken.dump();
    // Searches the guide's pushes for this quest and keeps the last match, so the newest state
    // wins when several came. The result is null if the guide did not mention it.
    auto accepted = [&](const json& events) {
        json quest;
        for (const json& e : events)
            if (e.value("name", "") == "onQuestGuideSync")
                for (const json& q : e["args"][0].value("accepted", json::array()))
                    if (q.value("qid", 0) == 8102) quest = q;
        return quest;
    };
    // On taking the quest the guide's push comes within the call's own envelope, while after the
    // harvest it is looked for in a drain.
    const json running = accepted(eventsOf(taken));
    ASSERT_TRUE(running.is_object()) << taken.dump();
    const json req = running.value("requirementProgress", json::object()).value("a", json::object());
    EXPECT_EQ(req.value("name", ""), "Colheita na Minha Roça") << running.dump();
    EXPECT_EQ(req.value("c", -1), 0);
    EXPECT_EQ(req.value("n", -1), 1);
    const json early = call("finishQuest", json::array({nullptr, {{"i", 8102}, {"n", 5201}}}));
    // The default is true here and false at the successful hand-in below. In both places a missing
    // flag falls on the failing side, so an answer without one cannot pass.
    EXPECT_EQ(early["result"].value("flag", true), false) << early.dump();

    // Plot 2 of the farm is ripe from the start.
    const json harvest = call("fazendaAct", json::array({{{"act", "harvest"}, {"i", 2}}}));
    ASSERT_NE(harvest["result"].value("msg", "").find("Você colheu"), std::string::npos) << harvest.dump();
    const json ready = accepted(drain());
    ASSERT_TRUE(ready.is_object()) << "the guide was not told";
    // State 104 is the one in which the hand-in below succeeds; the herb quest shows 103 while
    // something is still lacking.
    EXPECT_EQ(ready.value("state", 0), 104) << ready.dump();
    const json done = call("finishQuest", json::array({nullptr, {{"i", 8102}, {"n", 5201}}}));
    EXPECT_EQ(done["result"].value("flag", false), true) << done.dump();
}

TEST_F(OneSetOfNumbersTest, TheHerbQuestSendsThePlayerToAMapOfTheWorld) {
    control({{"op", "npcdialog-on"}});
    const json taken = call("takeQuest", json::array({nullptr, 8101, 5201}));
    json quest;
    for (const json& e : eventsOf(taken))
        if (e.value("name", "") == "onQuestGuideSync")
            for (const json& q : e["args"][0].value("accepted", json::array()))
                if (q.value("qid", 0) == 8101) quest = q;
    ASSERT_TRUE(quest.is_object()) << taken.dump();
    const json maps = post("/api/world-map/manifest", json::object())["worldMap"]["mapsById"];
    ASSERT_TRUE(maps.is_object()) << maps.dump();
    // The two texts are joined with a space, and it is enough if either of them names a map.
    const std::string where = quest.value("info", "") + " " + quest.value("posInfo", "");
    bool named = false;
    // Empty names are left out, because find("") succeeds in any text and a nameless map would
    // make the test pass.
    for (const auto& [id, map] : maps.items())
        if (map.is_object() && !map.value("name", "").empty() && where.find(map.value("name", "")) != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << where;
}

// Plays the herb quest from the taking to the hand-in and checks the bag, the guide and the
// hand-in after every herb, so the three are seen to keep the same count.
TEST_F(OneSetOfNumbersTest, TheHerbQuestEndsWithThreeHerbsGatheredAtThePatchOfPradoFlorido) {
    control({{"op", "npcdialog-on"}});
    const json taken = call("takeQuest", json::array({nullptr, 8101, 5201}));
    ASSERT_EQ(taken["result"].value("flag", false), true) << taken.dump();
    auto herbQuest = [&](const json& events) {
        json quest;
        for (const json& e : events)
            if (e.value("name", "") == "onQuestGuideSync")
                for (const json& q : e["args"][0].value("accepted", json::array()))
                    if (q.value("qid", 0) == 8101) quest = q;
        return quest;
    };
    // The map the quest names, entered by its scene: the patch stands there.
    const json scene = post("/api/bootstrap/scene", {{"mapId", 17}});
    ASSERT_EQ(scene["scene"].value("name", ""), "Prado Florido") << scene.dump();
    // Zero stands for not found. The patch's id is learned from the push that creates the map's
    // characters, which the drain after entering the scene brings.
    long long patch = 0;
    for (const json& e : drain())
        if (e.value("name", "") == "onCreateNpcs" && e["args"][0].is_object())
            for (const auto& [nid, npc] : e["args"][0].items())
                if (npc.is_object() && npc.value("name", "") == "Erva-doce") patch = npc.value("nid", 0LL);
    ASSERT_GT(patch, 0) << "no herb patch on Prado Florido";

    for (int herb = 1; herb <= 3; ++herb) {
        // Adds the herb's number to any failure within the loop, since the checks are the same in
        // all three rounds.
        SCOPED_TRACE("herb " + std::to_string(herb));
        // The click starts the harvest; the client's click at its end gathers.
        const json started = call("clickNpc", json::array({nullptr, patch}));
        json start;
        for (const json& e : eventsOf(started))
            if (e.value("name", "") == "onHarvestStart") start = e["args"][0];
        ASSERT_EQ(start.value("nid", 0LL), patch) << started.dump();
        EXPECT_EQ(start.value("name", ""), "Erva-doce");
        // The same call as the one that started the harvest. The service tells the two apart by
        // the harvest under way, so a call more or fewer here would turn the rest of the pairs
        // around.
        const json gathered = call("clickNpc", json::array({nullptr, patch}));
        EXPECT_NE(said(eventsOf(gathered)).find("Você colheu 1x Erva-doce."), std::string::npos) << gathered.dump();
        // The bag's count is the running total: 1, 2, then 3. A herb gathered twice or lost shows
        // in the round where it happens.
        EXPECT_EQ(pieces("Erva-doce"), herb);
        const json told = herbQuest(drain());
        ASSERT_TRUE(told.is_object()) << "the guide was not told";
        const json req = told.value("requirementProgress", json::object()).value("a", json::object());
        EXPECT_EQ(req.value("c", -1), herb) << told.dump();
        // After the first and second herb the state stays 103, and the third brings 104, in step
        // with the count checked above.
        EXPECT_EQ(told.value("state", 0), herb < 3 ? 103 : 104) << told.dump();
        // The early hand-in is tried after one herb and after two. It is skipped after the third,
        // where it would succeed and take the quest away before the checks below.
        if (herb < 3) {
            const json early = call("finishQuest", json::array({nullptr, {{"i", 8101}, {"n", 5201}}}));
            EXPECT_EQ(early["result"].value("flag", true), false) << early.dump();
        }
    }
    const json done = call("finishQuest", json::array({nullptr, {{"i", 8101}, {"n", 5201}}}));
    EXPECT_EQ(done["result"].value("flag", false), true) << done.dump();
    EXPECT_NE(said(eventsOf(done)).find("Missão concluída: Ervas da clareira."), std::string::npos) << done.dump();
    // The herbs the quest asked for went back with it.
    EXPECT_NE(said(eventsOf(done)).find("Você entregou 3x Erva-doce."), std::string::npos) << done.dump();
    EXPECT_EQ(pieces("Erva-doce"), 0) << inventory().dump();
}

// Shows that the ready state alone does not finish the quest: the herbs are looked for in the bag
// again when it is handed in.
TEST_F(OneSetOfNumbersTest, TheHerbQuestIsNotHandedInWithoutItsThreeHerbsInTheBag) {
    control({{"op", "npcdialog-on"}});
    call("takeQuest", json::array({nullptr, 8101, 5201}));
    post("/api/bootstrap/scene", {{"mapId", 17}});
    drain();
    // Two clicks for each herb, the first to start and the second to gather, so six calls bring
    // the three herbs.
    for (int herb = 1; herb <= 3; ++herb) {
        call("clickNpc", json::array({nullptr, 5211}));
        call("clickNpc", json::array({nullptr, 5211}));
    }
    ASSERT_EQ(pieces("Erva-doce"), 3);
    long long herbs = 0;
    const json bag = inventory();
    // Keeps the id of one stack, the last that matches. The assertion after the drop asks for none
    // left, so the three herbs have to lie in a single stack.
    for (const json& item : bag["items"])
        if (item.is_object() && item.value("name", "") == "Erva-doce") herbs = item.value("instanceId", 0LL);
    // The player throws the gathered stack away: the quest stays ready, not handed in.
    const json dropped = call("dropItem", json::array({nullptr, herbs}));
    ASSERT_EQ(pieces("Erva-doce"), 0) << dropped.dump();
    const json refused = call("finishQuest", json::array({nullptr, {{"i", 8101}, {"n", 5201}}}));
    EXPECT_EQ(refused["result"].value("flag", true), false) << refused.dump();
    EXPECT_NE(said(eventsOf(refused)).find("traga 3x Erva-doce"), std::string::npos) << refused.dump();
    // Reads the quest's state from the service's own log and not from a push, as the refused
    // hand-in need not send the guide anything.
    const json quests = control({{"op", "npcdialog-log"}})["quests"];
    bool ready = false;
    // The states are grouped by character id, and the quest counts as ready if any group holds
    // 8101 at 104. That is the state it had before the herbs were thrown away.
    for (const auto& [cid, states] : quests.items())
        if (states.is_object() && states.value("8101", 0) == 104) ready = true;
    EXPECT_TRUE(ready) << quests.dump();
}

// Breaks the pair of clicks with harvestCancel between them and checks that the next click is
// again a first one.
TEST_F(OneSetOfNumbersTest, AHerbHarvestGivenUpGathersNothingAndTheNextClickStartsAgain) {
    control({{"op", "npcdialog-on"}});
    call("takeQuest", json::array({nullptr, 8101, 5201}));
    post("/api/bootstrap/scene", {{"mapId", 17}});
    drain();
    const json started = call("clickNpc", json::array({nullptr, 5211}));
    ASSERT_NE(started.dump().find("onHarvestStart"), std::string::npos) << started.dump();
    call("harvestCancel", json::array({nullptr, 5211}));
    // Had the cancel been ignored, this would be the second click of the pair and would gather a
    // herb instead of pushing onHarvestStart. The empty count at the end checks the same from the
    // bag's side.
    const json again = call("clickNpc", json::array({nullptr, 5211}));
    EXPECT_NE(again.dump().find("onHarvestStart"), std::string::npos) << again.dump();
    EXPECT_EQ(pieces("Erva-doce"), 0);
}

}  // namespace
}  // namespace qz::test
