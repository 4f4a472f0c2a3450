// The pet arena panel against the fake service: its modes and requests, the
// confirmations of its actions, its answers to results and pushes, and the
// home view drawn from the documents, all through the framework's own paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/ui/UiImages.h"
#include "battle/BattleState.h"
#include "hud/Hud.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "support/ModalClicks.h"
#include "support/SourceDir.h"
#include "support/TestDirName.h"
#include "tests/game/PanelFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

double wallMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The player's record of a home document, with the members a case changes.
json ownRecord(json extra = json::object()) {
    json own = {{"rid", 1}, {"cid", 101}, {"today", 0}, {"max", 20}, {"cd", 0}, {"rank", 3}, {"pnt", 120},
                {"tName", "Lobos"}, {"name", "Ana"}, {"total", 3}, {"win", 1}};
    for (auto it = extra.begin(); it != extra.end(); ++it) own[it.key()] = it.value();
    return own;
}

json opponent(long long cid, int rank) {
    return {{"cid", cid}, {"rank", rank}, {"tName", "Equipe" + std::to_string(cid)},
            {"name", "Mestre" + std::to_string(cid)}, {"total", 10}, {"win", 5}};
}

class PetArenaTest : public PanelFixture<PetArena> {
protected:
    PetArenaTest() : PanelFixture("pet-arena") {}

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 60);
        ASSERT_TRUE(game->openSysPanel("pet-arena"));
        ASSERT_NE(panel(), nullptr);
        view();
    }
    // The home document as the service answers "getPetArenaData".
    void home(const json& records) { result("getPetArenaData", true, records); }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::size_t count(const std::string& text) {
        const std::string d = dyn();
        std::size_t n = 0;
        for (std::size_t at = d.find(text); at != std::string::npos; at = d.find(text, at + 1)) ++n;
        return n;
    }
    bool hasAct(const std::string& act) { return dyn().find("data-act=\"" + act + "\"") != std::string::npos; }
};

TEST_F(PetArenaTest, ModesTakeTheirSizesAndAskForTheirDocuments) {
    struct Case {
        const char* act;
        int mode;
        float w, h;
        const char* asks;  // the calls the step sends, in order, blank-separated; "": none
    };
    const Case cases[] = {
        {"team", kArenaTeam, 465, 410, "getPetArenaTeam"},
        {"tback", kArenaHome, 700, 430, "getPetArenaData getPetArenaHistory"},
        {"history", kArenaHistory, 700, 410, "getPetArenaHistory"},
        {"hback", kArenaHome, 700, 430, "getPetArenaData getPetArenaHistory"},
        {"rank", kArenaRanks, 650, 400, "getPetArenaRank"},
        {"last", kArenaLastRanks, 480, 360, "getLastPetArenaRank"},
        {"rback", kArenaRanks, 650, 400, "getPetArenaRank"},
        {"rback", kArenaHome, 700, 430, "getPetArenaData getPetArenaHistory"},
        {"help", kArenaHelp, 480, 360, ""},
        {"rback", kArenaHome, 700, 430, "getPetArenaData getPetArenaHistory"},
        {"shop", kArenaHome, 700, 410, "getPetArenaShop"},
        {"back", kArenaHome, 700, 430, "getPetArenaData getPetArenaHistory"},
    };
    // The methods of the calls the service received, the test's markers left out.
    auto methods = [&] {
        std::vector<std::string> out;
        for (const json& body : rpcsUpToMarker(*game, service))
            if (body.value("method", "") != "marcador") out.push_back(body.value("method", ""));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        const std::size_t before = methods().size();
        act(c.act);
        EXPECT_EQ(panel()->mode, c.mode);
        EXPECT_EQ(panel()->width(), c.w);
        EXPECT_EQ(panel()->height(), c.h);
        EXPECT_EQ(panel()->scrollY, 0.0f);
        const std::vector<std::string> all = methods();
        std::string asked;
        for (std::size_t i = before; i < all.size(); ++i) asked += (asked.empty() ? "" : " ") + all[i];
        EXPECT_EQ(asked, c.asks);
    }
    // The window element follows the mode, centred on its anchor.
    act("team");
    Rml::Element* win = panel()->document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->GetLocalProperty("width"), "465dp");
    EXPECT_EQ(win->GetLocalProperty("margin-left"), "-232.5dp");
}

TEST_F(PetArenaTest, OpeningAsksForTheHomeDataAndTheFightList) {
    EXPECT_EQ(calls("getPetArenaData"), (std::vector<json>{json::parse("[null, false]")}));
    EXPECT_EQ(calls("getPetArenaHistory").size(), 1u);
    // The side bar's button opens it again after a close, on its home view.
    act("rank");
    act("close");
    game->syncSysPanels();
    ASSERT_FALSE(panel()->open);
    hudActionHandler(*game, "A.Mascote", "");
    view();
    EXPECT_TRUE(panel()->open);
    EXPECT_EQ(panel()->mode, kArenaHome);
    EXPECT_EQ(calls("getPetArenaData").size(), 2u);
}

TEST_F(PetArenaTest, AChallengeSendsTheOpponentAndItsRank) {
    struct Case {
        const char* id;
        json args;
    };
    const Case cases[] = {
        {"77:4", json::parse("[null, 77, [4]]")},
        {"77", json::parse("[null, 77, [77]]")},
        {"9007199254740993:0", json::parse("[null, 9007199254740993, [0]]")},
        {"abc", json::parse("[null, 0, [0]]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A state-changing call is held back for a while after the last one;
        // a fresh panel state sends every case.
        panel()->rpcCooldown.clear();
        act("fight", c.id);
        const std::vector<json> sent = calls("petArenaFight");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), c.args);
    }
}

TEST_F(PetArenaTest, AnExtraFightCostsByTheLimitShownAndStopsAtThirty) {
    home({{"101", ownRecord({{"max", 29}})}});
    act("more");
    EXPECT_NE(modalMessage(*game).find("Gastar 50 pontos da arena para +1 luta?"), std::string::npos)
        << modalMessage(*game);
    // The limit changes before the answer: the one seen when asking is sent.
    home({{"101", ownRecord({{"max", 25}})}});
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("addPetFightNum"), (std::vector<json>{json::parse("[null, 29]")}));

    home({{"101", ownRecord({{"max", 30}})}});
    act("more");
    EXPECT_EQ(toast(), "Limite máximo de lutas por dia atingido.");
}

// The day's new limit after a bought fight is a count: one below zero or past
// any count is told as bad data, not printed.
TEST_F(PetArenaTest, TheNewLimitOfABoughtFightIsACountOrBadData) {
    home({{"101", ownRecord()}});
    const struct {
        json max;
        const char* toast;
    } cases[] = {
        {21, "Limite de hoje: 21 lutas."},
        {0, "Limite de hoje: 0 lutas."},
        {-1, "O servidor enviou dados inválidos."},
        {1e308, "O servidor enviou dados inválidos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max.dump());
        game->showToast("");
        push("addArenaNum", json::array({{{"f", true}, {"max", c.max}}}));
        EXPECT_EQ(toast(), c.toast);
    }
}

TEST_F(PetArenaTest, CancellingTheCooldownAsksOneGoldPerThirtySeconds) {
    home({{"101", ownRecord({{"cd", wallMs() + 45000}})}});
    act("clearcd");
    EXPECT_NE(modalMessage(*game).find("gastar 2 de ouros"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("clearArenaCD").size(), 1u);

    home({{"101", ownRecord({{"cd", 0}})}});
    act("clearcd");
    EXPECT_EQ(toast(), "Pode ser desafiado diretamente sem cancelar o tempo de resfriamento.");
}

TEST(PetArenaCooldown, SecondsLeftRoundUpAndStayInRange) {
    const double now = 1.7e12;
    struct Case {
        double cd;
        double secs;
    };
    const Case cases[] = {
        {now + 125200, 126},
        {now + 6000000, 6000},
        {now, 0},
        {now - 5000, 0},
        {0, 0},
        {1e308, kArenaMaxCooldownSecs},
        {std::numeric_limits<double>::infinity(), kArenaMaxCooldownSecs},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-1e308, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PetArena::cooldownSecondsLeft(c.cd, now), c.secs) << c.cd;
}

TEST_F(PetArenaTest, LastWeekGroupAndTabsStayWithinTheSixGroups) {
    result("getPetArenaRank", true, {{"rid", 7}, {"r", json::array()}});
    act("rank");
    act("last");
    EXPECT_EQ(panel()->rankGroup, 5);
    for (const auto& [id, group] : std::vector<std::pair<std::string, int>>{{"9", 5}, {"-3", 0}, {"2", 2}, {"x", 0}}) {
        act("ltab", id);
        EXPECT_EQ(panel()->rankGroup, group) << id;
    }
}

TEST_F(PetArenaTest, ListDragsScrollPastSixDpAndNeverAboveTheTop) {
    struct Case {
        float pressY, moveY;
        float scroll;
    };
    const Case cases[] = {{200, 194, 0}, {200, 250, 0}, {200, 150, 50}, {200, 193, 7}};
    for (const Case& c : cases) {
        act("tback");  // a mode change puts the list back at the top
        panel()->pointer(0, 400, c.pressY);
        panel()->pointer(1, 400, c.moveY);
        panel()->pointer(2, 400, c.moveY);
        EXPECT_EQ(panel()->scrollY, c.scroll) << c.pressY << " -> " << c.moveY;
    }
    // A press outside the opponent list does not drag it.
    act("tback");
    panel()->pointer(0, 100, 200);
    panel()->pointer(1, 100, 100);
    EXPECT_EQ(panel()->scrollY, 0.0f);
}

TEST_F(PetArenaTest, BeforeTheHomeDocumentOnlyTheBackdropAndTheCloseCornerShow) {
    EXPECT_EQ(count("data-act="), 1u) << dyn();
    EXPECT_TRUE(hasAct("close"));
}

TEST_F(PetArenaTest, AnEmptyHomeDocumentAsksForARegistration) {
    home(json::object());
    const std::string d = dyn();
    EXPECT_NE(d.find("sem registro"), std::string::npos) << d;
    EXPECT_NE(d.find("Inscreva-se primeiro (botão Registro)."), std::string::npos);
    EXPECT_NE(d.find(">Registro<"), std::string::npos);
    for (const char* a : {"more", "clearcd", "award", "fight"}) EXPECT_FALSE(hasAct(a)) << a;
    EXPECT_TRUE(hasAct("shop"));
    EXPECT_TRUE(hasAct("team"));
}

TEST_F(PetArenaTest, OpponentTableListsElevenByRankWithTheOwnRowHighlighted) {
    json records = {{"101", ownRecord({{"rank", 4}, {"total", 3}, {"win", 1}})}};
    for (int i = 0; i < 12; ++i) records["90" + std::to_string(10 + i)] = opponent(9010 + i, i < 4 ? i : i + 1);
    home(records);
    // Eleven rows: ranks 1 to 11, the own one (rank 5) among them without a button.
    EXPECT_EQ(count("data-act=\"fight\""), 10u) << dyn();
    EXPECT_EQ(count("class=\"rk you\""), 1u);
    EXPECT_NE(dyn().find("data-id=\"9010:0\""), std::string::npos);
    EXPECT_EQ(dyn().find("data-id=\"9021:"), std::string::npos) << "the twelfth opponent is listed";
    EXPECT_NE(dyn().find(">34%<"), std::string::npos) << "1 win in 3 rounds up";
    EXPECT_NE(dyn().find("Seu ranking atual: 5"), std::string::npos);
}

TEST_F(PetArenaTest, ChallengesCloseWhenTheDayIsFullOrTheCooldownRuns) {
    struct Case {
        const char* name;
        json own;
        bool open;
    };
    const Case cases[] = {
        {"free", ownRecord(), true},
        {"day full", ownRecord({{"today", 20}}), false},
        {"cooldown", ownRecord({{"cd", wallMs() + 600000}}), false},
        {"service sends a huge end", ownRecord({{"cd", 1e308}}), false},
        {"end not a number", ownRecord({{"cd", "x"}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home({{"101", c.own}, {"9010", opponent(9010, 0)}});
        EXPECT_EQ(hasAct("fight"), c.open) << dyn();
    }
    // The longest countdown shown is the held range, in minutes and seconds.
    home({{"101", ownRecord({{"cd", 1e308}})}});
    EXPECT_NE(dyn().find(">10080:00<"), std::string::npos) << dyn();
}

TEST_F(PetArenaTest, LastFightsShowTheFirstFiveWithTheFifthOnTop) {
    json fights = json::array();
    for (int i = 1; i <= 7; ++i)
        fights.push_back({{"result", i % 2 ? "win" : "lose"}, {"guest", 0}, {"oppName", "Rival" + std::to_string(i)},
                          {"pnt", i}, {"hasReplay", i == 1 ? 1 : 0}, {"bid", 40 + i}});
    fights[1]["guest"] = 1;
    fights[1]["rank"] = 6;
    result("getPetArenaHistory", true, json::array({fights}));
    home({{"101", ownRecord()}});
    const std::string d = dyn();
    EXPECT_EQ(d.find("Rival6"), std::string::npos);
    const std::size_t fifth = d.find("Seu desafio a Rival5 teve sucesso, você obteve 5 pontos");
    const std::size_t first = d.find("Seu desafio a Rival1 teve sucesso");
    ASSERT_NE(fifth, std::string::npos) << d;
    ASSERT_NE(first, std::string::npos) << d;
    EXPECT_LT(fifth, first);
    EXPECT_NE(d.find("Rival2 desafiou você com sucesso, você caiu para a posição 7"), std::string::npos);
    EXPECT_EQ(count("data-act=\"replay\""), 1u);
    EXPECT_NE(d.find("data-id=\"41\""), std::string::npos);
}

TEST(PetArenaFightMessage, NamesTheOutcomePointsAndNewRank) {
    struct Case {
        json push;
        std::string text;
    };
    const Case cases[] = {
        {{{"result", 1}, {"pnt", 15}, {"rank", 3}, {"g_name", ""}},
         "Vitória contra oponente — +15 pts • subiu para a posição #4"},
        {{{"result", 0}, {"pnt", -3}, {"g_name", "Bruno"}}, "Derrota contra Bruno — -3 pts"},
        {{{"result", "1"}, {"pnt", 0}}, "Vitória contra oponente — +0 pts"},
        {{{"result", 1}, {"pnt", "muito"}, {"g_name", 7}}, "Vitória contra 7 — +0 pts"},
    };
    for (const Case& c : cases) EXPECT_EQ(PetArena::fightMessage(c.push), c.text) << c.push.dump();
}

TEST_F(PetArenaTest, AFightPushReportsAndReplaysOnlyWhenAsked) {
    home({{"101", ownRecord()}});
    push("onPetArenaFight", json::array({{{"result", 1}, {"pnt", 15}, {"g_name", "Bruno"}, {"bid", 12}}}));
    EXPECT_EQ(toast(), "Vitória contra Bruno — +15 pts");
    act("auto");
    EXPECT_TRUE(panel()->autoReplay);
    EXPECT_NE(dyn().find("class=\"fill\""), std::string::npos);
    push("onPetArenaFight", json::array({{{"result", 1}, {"pnt", 15}, {"bid", 0}}}));
    push("onPetArenaFight", json::array({{{"result", 1}, {"pnt", 15}, {"bid", 12}}}));
    EXPECT_EQ(calls("replayPetFight"), (std::vector<json>{json::parse("[null, 12]")}));
}

TEST_F(PetArenaTest, ResultsAndPushesKeepTheirDocumentsSound) {
    // A home document whose records hold no level group asks for no message.
    push("onGetEnemies", json::array({{{"9010", opponent(9010, 0)}}}));
    EXPECT_TRUE(calls("getPetArenaSysMsg").empty());
    push("onGetEnemies", json::array({{{"101", ownRecord({{"rid", 2}})}}}));
    EXPECT_EQ(calls("getPetArenaSysMsg"), (std::vector<json>{json::parse("[null, 2, -1]")}));

    // The fight list: an inner list is used; an object without "_result" is ignored.
    result("getPetArenaHistory", true, json::array({json::array({{{"oppName", "A"}}})}));
    EXPECT_EQ(panel()->historyData.size(), 1u);
    result("getPetArenaHistory", true, {{"oppName", "B"}});
    EXPECT_EQ(panel()->historyData.size(), 1u);
    // A pushed list whose data is an object is received empty.
    act("history");
    EXPECT_FALSE(panel()->historyLoaded);
    push("onPetArenaHistory", {{"oppName", "C"}});
    EXPECT_TRUE(panel()->historyLoaded);
    EXPECT_TRUE(panel()->historyData.is_array() && panel()->historyData.empty());

    // A refused replay keeps the panel and tells why.
    act("replay", "7");
    result("replayPetFight", true, {{"flag", false}});
    EXPECT_EQ(toast(), "Replay indisponível.");
    EXPECT_TRUE(panel()->open);

    // The system message line.
    act("hback");
    home({{"101", ownRecord()}});
    push("onPetArenaSysMsg", json::array({{{"data", json::array({2, 0, "Bruno", 3})}}}));
    EXPECT_NE(dyn().find("Bruno subiu 3 posições em um dia"), std::string::npos) << dyn();
    push("onPetArenaSysMsg", json::array({{{"data", json::array({3, 0, "Bruno", 3})}}}));
    EXPECT_EQ(dyn().find("Bruno subiu"), std::string::npos);
}

TEST_F(PetArenaTest, AReplayWhoseLogIsNotAListHasNoRoundsAndGoesBackToTheHistory) {
    for (const json& log : {json("rounds"), json::object(), json(3), json::array({{{"r", 1}}})}) {
        SCOPED_TRACE(log.dump());
        push("onReplayPetFight", json::array({{{"log", log}, {"bid", 5}}}));
        EXPECT_EQ(panel()->mode, kArenaReplay);
        EXPECT_EQ(panel()->fightLog.size(), log.is_array() ? log.size() : 0u);
        act("rback");
        EXPECT_EQ(panel()->mode, kArenaHistory);
        EXPECT_TRUE(panel()->fight.is_null());
    }
    // A replay push without a log changes nothing.
    push("onReplayPetFight", json::array({{{"bid", 5}}}));
    EXPECT_EQ(panel()->mode, kArenaHistory);
}

TEST_F(PetArenaTest, AnswersThatAreNotObjectsAreIgnored) {
    home({{"101", ownRecord()}});
    const std::string before = dyn();
    for (const char* name : {"onGetPetRankAward", "onClearArenaCD", "addArenaNum", "onReplayPetFight",
                             "onSavePetArenaTeam", "onPetArenaFight"})
        for (const json& data : {json(nullptr), json("x"), json::array({1e308}), json::array({json::array()})}) {
            push(name, data);
            EXPECT_EQ(panel()->mode, kArenaHome) << name << " " << data.dump();
        }
    EXPECT_TRUE(panel()->open);
    // Documents store what a reader makes of them: objects, or empty ones.
    push("onGetEnemies", json::array({"{\"101\": {\"rid\": 1, \"max\": 22}}"}));
    EXPECT_EQ(panel()->arenaData["101"]["max"], 22);
    push("onGetEnemies", json::array({json::array({1, 2})}));
    EXPECT_TRUE(panel()->arenaData.is_object() && panel()->arenaData.empty());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// A fight of two pets a side; the rounds as the case gives them.
json fightWith(const json& log) {
    return {{"teams", {{"a", json::array({{{"hpMax", 100}, {"name", "Lobo"}, {"bodyCode", "p1"}},
                                           {{"hpMax", 80}, {"name", "Raposa"}}})},
                       {"b", json::array({{{"hpMax", 120}, {"name", "Urso"}, {"bodyCode", "p2"}},
                                          {{"hpMax", 90}, {"name", "Coruja"}}})}}},
            {"log", log},
            {"winner", "a"}};
}

json roundOf(int r, const char* aSide, int aIdx, const char* tSide, int tIdx, double tHp, json extra = json::object()) {
    json out = {{"r", r},       {"aSide", aSide}, {"aIdx", aIdx}, {"tSide", tSide}, {"tIdx", tIdx},
                {"aName", "A"}, {"tName", "T"},   {"skillId", 0}, {"dmg", 10},      {"tHp", tHp}};
    for (auto it = extra.begin(); it != extra.end(); ++it) out[it.key()] = it.value();
    return out;
}

class PetArenaReplayTest : public PetArenaTest {
protected:
    void load(const json& log) { push("onReplayPetFight", json::array({fightWith(log)})); }
    // Game time in steps of 5 ms, drawn every step; the game times at which
    // the round's phase changed, relative to the start.
    std::vector<double> phaseTimes(double seconds) {
        std::vector<double> out;
        const double t0 = game->gameTime;
        int phase = panel()->stepPhase;
        for (double t = 0; t < seconds; t += 0.005) {
            game->update(0.005);
            view();
            if (panel()->stepPhase != phase) {
                phase = panel()->stepPhase;
                out.push_back(game->gameTime - t0);
            }
        }
        return out;
    }
};

TEST_F(PetArenaReplayTest, RoundMomentsFollowTheKindAndTheSpeed) {
    struct Case {
        const char* name;
        json round;
        const char* speed;
        std::vector<double> moments;  // attack start, hit, return, end
    };
    const Case cases[] = {
        {"plain attack", roundOf(1, "a", 0, "b", 0, 90), "1", {0.19, 0.28, 0.54, 0.65}},
        {"skill", roundOf(1, "a", 0, "b", 0, 90, {{"skillId", 7}}), "1", {0.19, 0.49, 0.75, 0.86}},
        {"phys false makes a skill of 1000", roundOf(1, "a", 0, "b", 0, 90, {{"skillId", 1000}, {"phys", false}}),
         "1", {0.19, 0.49, 0.75, 0.86}},
        {"plain attack at speed 4", roundOf(1, "a", 0, "b", 0, 90), "4", {0.0475, 0.07, 0.135, 0.1625}},
        {"speed below 1 plays at 1", roundOf(1, "a", 0, "b", 0, 90), "0.5", {0.19, 0.28, 0.54, 0.65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(json::array({c.round}));
        act("rsp", c.speed);
        act("rstep");
        const std::vector<double> seen = phaseTimes(1.0);
        ASSERT_EQ(seen.size(), c.moments.size());
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.moments[i], 0.0051) << i;
        EXPECT_TRUE(panel()->finished);
        EXPECT_EQ(panel()->roundsDone, 1);
    }
}

TEST_F(PetArenaReplayTest, AutoPlayChainsRoundsAndTheHpFollowsTheLastHit) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 70, {{"crit", 1}, {"dmg", 50}}), roundOf(2, "b", 1, "a", 1, 40),
                      roundOf(3, "a", 1, "b", 0, 0, {{"dead", true}})}));
    act("rplay");
    // The critical hit's number is shown from the first hit until it fades.
    phaseTimes(0.4);
    bool critText = false;
    for (const auto& e : panel()->effects) critText = critText || (e.kind == 3 && e.text == "-50!" && e.crit);
    EXPECT_TRUE(critText);
    phaseTimes(0.65 + 0.3 + 0.65 + 0.3 + 0.7 - 0.4);
    EXPECT_TRUE(panel()->finished);
    EXPECT_FALSE(panel()->autoPlay);
    EXPECT_EQ(panel()->roundsDone, 3);
    EXPECT_EQ(panel()->hpAfterRounds("b", 0, 1), 70);
    EXPECT_EQ(panel()->hpAfterRounds("b", 0, 3), 0);
    EXPECT_EQ(panel()->hpAfterRounds("a", 1, 3), 40);
    EXPECT_EQ(panel()->hpAfterRounds("b", 7, 3), 1) << "a pet outside its team starts from 1";
    // The killed pet stays in its death motion.
    EXPECT_TRUE(panel()->actorAnims.at("b:0").dead);
    EXPECT_EQ(panel()->actorAnims.at("b:0").motion, "death");
    // Play on a finished replay starts it over and plays.
    act("rplay");
    EXPECT_EQ(panel()->roundsDone, 0);
    EXPECT_TRUE(panel()->autoPlay);
    EXPECT_TRUE(panel()->stepActive);
}

TEST_F(PetArenaReplayTest, RestartInTheMiddleOfARoundPutsEverythingBack) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 60), roundOf(2, "b", 0, "a", 0, 50)}));
    act("rstep");
    phaseTimes(0.4);  // past the hit, before the return
    ASSERT_EQ(panel()->stepPhase, 2);
    ASSERT_NE(panel()->lungeDx, 0.0f);
    act("rrestart");
    EXPECT_EQ(panel()->roundsDone, 0);
    EXPECT_FALSE(panel()->stepActive);
    EXPECT_FALSE(panel()->autoPlay);
    EXPECT_TRUE(panel()->effects.empty());
    EXPECT_EQ(panel()->hpShown.at("b:0"), 120);
    EXPECT_TRUE(panel()->lungeKey.empty());
    EXPECT_EQ(panel()->lungeDx, 0.0f);
    EXPECT_EQ(panel()->lungeDy, 0.0f);
    // A step while a round animates only stops the auto-play.
    act("rplay");
    act("rstep");
    EXPECT_FALSE(panel()->autoPlay);
    EXPECT_TRUE(panel()->stepActive);
    EXPECT_EQ(panel()->round["r"], 1);
}

// The round's line under the field names the attacker, the skill, the target
// and the damage, marked on a critical hit and when the target falls.
TEST_F(PetArenaReplayTest, TheRoundLineShowsTheDamageItsCriticalMarkAndAFall) {
    struct Case {
        json extra;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {json::object(), {"color:#ff9a80;\">-10</span>", ">Ataque</span>"}, {"CRÍTICO", ">X</span>"}},
        {{{"dmg", 52.5}, {"crit", 1}, {"skillName", "Garra <b>"}},
         {"color:#ffd24a;\">-52.5 CRÍTICO!</span>", ">Garra &lt;b&gt;</span>"},
         {">X</span>"}},
        {{{"dmg", 1e308}, {"dead", "true"}}, {"color:#ff7a6a;\">X</span>"}, {"CRÍTICO"}},
        {{{"dmg", "muito"}, {"crit", "0"}, {"dead", 0}}, {">-0</span>"}, {"CRÍTICO", ">X</span>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.dump());
        load(json::array({roundOf(1, "a", 0, "b", 0, 60, c.extra)}));
        act("rstep");
        const std::string line = panel()->logLine;
        for (const std::string& text : c.shown) EXPECT_NE(line.find(text), std::string::npos) << text << "\n" << line;
        for (const std::string& text : c.absent) EXPECT_EQ(line.find(text), std::string::npos) << text << "\n" << line;
    }
}

// The accepted answer to a replay request closes the arena; the fight itself
// comes as a push, before the answer (in the same reply) or after it, and in
// either order the arena ends up open on the fight's replay, with the watch
// request answered.
TEST_F(PetArenaReplayTest, AnAskedFightShowsItsReplayWhicheverComesFirst) {
    const json fight = fightWith(json::array({roundOf(1, "a", 0, "b", 0, 60)}));
    for (const bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "answer first" : "fight first");
        ASSERT_TRUE(game->openSysPanel("pet-arena"));
        act("history");
        act("replay", "501");
        EXPECT_TRUE(game->battle->watchPending);
        if (answerFirst) {
            result("replayPetFight", true, {{"flag", true}});
            EXPECT_TRUE(panel()->open) << "the arena waits for the fight, open";
            push("onReplayPetFight", json::array({fight}));
        } else {
            push("onReplayPetFight", json::array({fight}));
            result("replayPetFight", true, json::object());
        }
        EXPECT_TRUE(panel()->open);
        EXPECT_EQ(panel()->mode, kArenaReplay);
        EXPECT_EQ(panel()->fightLog.size(), 1u);
        EXPECT_FALSE(game->battle->watchPending);
        // The scene is what the panel shows.
        EXPECT_NE(dyn().find("data-act=\"rplay\""), std::string::npos) << dyn();
        // Back leads to the fight list, as after any replay.
        act("rback");
        EXPECT_EQ(panel()->mode, kArenaHistory);
    }
    EXPECT_EQ(calls("replayPetFight"), (std::vector<json>(2, json::parse("[null, 501]"))));

    // A fight nobody asked for does not open a closed arena.
    act("close");
    view();
    push("onReplayPetFight", json::array({fight}));
    EXPECT_FALSE(panel()->open);
    EXPECT_TRUE(panel()->fight.is_null());
    // Nor does one that comes after a refused request.
    ASSERT_TRUE(game->openSysPanel("pet-arena"));
    act("replay", "502");
    result("replayPetFight", true, {{"flag", false}, {"message", "Replay não encontrado."}});
    EXPECT_EQ(toast(), "Replay não encontrado.");
    act("close");
    push("onReplayPetFight", json::array({fight}));
    EXPECT_FALSE(panel()->open);
}

// An accepted replay keeps the arena as it is until the fight comes: it is
// not closed and opened again, so the home data is not asked for again.
TEST_F(PetArenaReplayTest, AnAcceptedReplayAsksForNoHomeAgain) {
    const json fight = fightWith(json::array({roundOf(1, "a", 0, "b", 0, 60)}));
    act("history");
    const std::size_t homes = calls("getPetArenaData").size();
    const std::size_t lists = calls("getPetArenaHistory").size();
    act("replay", "501");
    result("replayPetFight", true, {{"flag", true}});
    EXPECT_TRUE(panel()->open);
    view();
    push("onReplayPetFight", json::array({fight}));
    EXPECT_TRUE(panel()->open);
    EXPECT_EQ(panel()->mode, kArenaReplay);
    EXPECT_EQ(calls("getPetArenaData").size(), homes);
    EXPECT_EQ(calls("getPetArenaHistory").size(), lists);
}

// A replay another window asked for is answered to every panel: the arena,
// which asked for none, neither tells the player about it nor ends a watch
// request that is not its own.
TEST_F(PetArenaReplayTest, AnotherWindowsReplayAnswerIsNotTheArenas) {
    ASSERT_EQ(panel()->callsAwaiting.count("replayPetFight"), 0u);
    setWatchPending(*game, true);  // the other window's request to watch
    game->showToast("");
    result("replayPetFight", true, {{"flag", false}, {"message", "Replay não encontrado."}});
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(game->battle->watchPending);
    EXPECT_TRUE(panel()->open);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The replay scene as the player sees it, drawn every frame from the replay's
// own state: bodies or avatars, plates, bars, effects, banner and controls.
class PetArenaSceneTest : public PetArenaReplayTest {
protected:
    // Game time in frames of 1/60 s, drawn every frame.
    void playFor(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            game->update(1.0 / 60);
            view();
        }
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // The markup from the image of the given source to the next image.
    std::string afterImage(const std::string& src) {
        const std::string d = dyn();
        const std::size_t at = d.find("src=\"" + src + "\"");
        if (at == std::string::npos) return {};
        const std::size_t next = d.find("<img", at + 1);
        return d.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
};

TEST_F(PetArenaSceneTest, PetsWithoutLoadedFramesShowTheirSideAvatarPlateAndBar) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 0, {{"dead", true}})}));
    // Nothing of the motion sheets is in the cache: the two bodies of the
    // fight and the two pets without one all show their side's avatar.
    EXPECT_EQ(count("web/pa-r-av-a.png"), 2u);
    EXPECT_EQ(count("web/pa-r-av-b.png"), 2u);
    EXPECT_EQ(count("web/pa-r-hp.png"), 4u);
    EXPECT_EQ(count("web/pa-r-hpg.png"), 4u);
    EXPECT_TRUE(has(">Raposa<") && has(">Coruja<") && has(">120/120<"));
    EXPECT_TRUE(has("Pronto. Use Reproduzir ou Próximo."));
    EXPECT_EQ(count("opacity: 0.28;"), 0u);
    // A killed pet whose death frames have not loaded draws no body at all,
    // only its plate, bar back and HP text, dimmed.
    act("rstep");
    playFor(1.2);
    EXPECT_EQ(panel()->roundsDone, 1);
    EXPECT_EQ(count("web/pa-r-av-b.png"), 1u);
    EXPECT_EQ(count("web/pa-r-hp.png"), 4u);
    EXPECT_EQ(count("web/pa-r-hpg.png"), 3u) << "a pet at 0 HP has no fill";
    EXPECT_TRUE(has(">0/120<"));
    EXPECT_EQ(count("opacity: 0.28;"), 2u) << "the dead pet's name and HP text";
}

TEST_F(PetArenaSceneTest, NamePlatesHoldTheirWidthRange) {
    const struct {
        std::string name;
        const char* width;
    } cases[] = {
        {"Ema", "width:68.60dp"},
        {"", "width:68.60dp"},  // drawn as "Pet"
        {"Tamanduá", "width:68.60dp"},
        {"Lobo Cinzent", "width:75.60dp"},
        {"Pinguim Imperial", "width:83.90dp"},
        {std::string(20, 'x'), "width:83.90dp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json fight = fightWith(json::array());
        fight["teams"]["b"] = json::array({{{"hpMax", 50}, {"name", c.name}}});
        push("onReplayPetFight", json::array({fight}));
        // The bar back of the only side-b pet carries the plate's width.
        const std::string d = dyn();
        const std::size_t back = d.rfind("src=\"web/pa-r-hp.png\"");
        ASSERT_NE(back, std::string::npos);
        EXPECT_NE(d.substr(back, 160).find(c.width), std::string::npos) << d.substr(back, 160);
        if (c.name.empty()) EXPECT_TRUE(has(">Pet<"));
        if (c.name.size() == 20) EXPECT_FALSE(has(">" + c.name + "<")) << "a long name is cut to its plate";
    }
}

TEST_F(PetArenaSceneTest, TheBarColourFollowsTheShareOfHpLeft) {
    const struct {
        double hp;
        const char* fill;  // nullptr: no fill
    } cases[] = {{100, "web/pa-r-hpg.png"}, {46, "web/pa-r-hpg.png"}, {45, "web/pa-r-hpl.png"},
                 {21, "web/pa-r-hpl.png"},  {20, "web/pa-r-hpc.png"}, {1, "web/pa-r-hpc.png"},
                 {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        // Side a's wolf (100 HP) is hit down to the case's HP.
        load(json::array({roundOf(1, "b", 0, "a", 0, c.hp)}));
        act("rstep");
        playFor(1.2);
        ASSERT_EQ(panel()->roundsDone, 1);
        const std::string d = dyn();
        // The wolf is the first pet drawn: its fill is the first one.
        const std::size_t first = d.find("src=\"web/pa-r-hp");
        const std::size_t fill = d.find("src=\"web/pa-r-hp", first + 1);
        ASSERT_NE(fill, std::string::npos);
        if (c.fill)
            EXPECT_EQ(d.compare(fill + 5, std::string(c.fill).size(), c.fill), 0) << d.substr(fill, 40);
        else
            EXPECT_EQ(d.compare(fill + 5, 18, "web/pa-r-hp.png\" s"), 0) << "no fill before the next bar";
        EXPECT_TRUE(has(">" + fmtNumber(c.hp) + "/100<"));
        EXPECT_EQ(panel()->hpShown.at("a:0"), c.hp);
    }
}

TEST_F(PetArenaSceneTest, TheHpTextCountsDownWithTheBarAfterAHit) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 20)}));
    act("rstep");
    // The hit lands 0.28 s in; the count runs 0.45 s from there.
    std::vector<double> seen;
    for (int i = 0; i < 60; ++i) {
        game->update(1.0 / 60);
        view();
        seen.push_back(panel()->hpShown.at("b:0"));
    }
    const auto between = std::count_if(seen.begin(), seen.end(), [](double v) { return v < 120 && v > 20; });
    EXPECT_GE(between, 10) << "frames showing the count between the two values";
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
    EXPECT_EQ(seen.back(), 20);
    EXPECT_TRUE(has(">20/120<"));
}

TEST_F(PetArenaSceneTest, TheLitSpeedIsTheWholePartOfTheSpeed) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 20)}));
    const struct {
        const char* speed;
        const char* lit;  // nullptr: no speed button lit
    } cases[] = {{"1", "1x"}, {"1.5", "1x"}, {"2", "2x"}, {"3.9", nullptr}, {"4", "4x"}, {"junk", "1x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        act("rsp", c.speed);
        view();
        EXPECT_EQ(count("web/pa-r-sp-on.png"), c.lit ? 1u : 0u);
        EXPECT_EQ(count("web/pa-r-sp-off.png"), c.lit ? 2u : 3u);
        if (c.lit)
            EXPECT_NE(afterImage("web/pa-r-sp-on.png").find(std::string(">") + c.lit + "<"), std::string::npos)
                << afterImage("web/pa-r-sp-on.png");
    }
}

TEST_F(PetArenaSceneTest, EffectsExpireInTheFrameThatOutlivesThem) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 20, {{"skillId", 7}})}));
    act("rsp", "4");
    act("rstep");
    bool projectile = false, burst = false, number = false;
    for (int i = 0; i < 120; ++i) {
        game->update(1.0 / 120);
        view();
        projectile = projectile || has("web/pa-fx-projm.png");
        burst = burst || has("web/pa-fx-burstm.png");
        number = number || has(">-10<");
        // Nothing drawn outlives its lifetime at this speed.
        for (const auto& e : panel()->effects) {
            const double age = game->gameTime - e.startedAt;
            const double life[] = {0.3 / 4, std::min(0.52 / 4, 0.45), std::min(0.38 / 4, 0.34), 1.0 / 4 + 0.09};
            EXPECT_LT(age, life[e.kind] + 1e-9) << e.kind;
        }
    }
    EXPECT_TRUE(projectile && burst && number);
    EXPECT_TRUE(panel()->effects.empty());
    EXPECT_FALSE(has("web/pa-fx-"));
}

TEST_F(PetArenaSceneTest, AfterTheLastRoundOnlyRestartAndBackStillWork) {
    load(json::array({roundOf(1, "a", 0, "b", 0, 20)}));
    EXPECT_TRUE(hasAct("rplay") && hasAct("rstep"));
    EXPECT_TRUE(has(">0 / 1<"));
    act("rplay");
    view();
    EXPECT_TRUE(has("web/pa-g-pause.png") && has(">Pausar<"));
    playFor(1.5);
    ASSERT_TRUE(panel()->finished);
    EXPECT_FALSE(hasAct("rplay"));
    EXPECT_FALSE(hasAct("rstep"));
    EXPECT_TRUE(hasAct("rrestart") && hasAct("rback") && hasAct("close"));
    EXPECT_TRUE(has(">1 / 1<") && has(">Reproduzir<"));
    EXPECT_GE(count("opacity:0.50;"), 4u) << "both plates and their faces are dimmed";
    // The fight's winner chooses the banner.
    EXPECT_TRUE(has("web/pa-ban-win.png") && has(">Vitória<"));
    EXPECT_FALSE(has("web/pa-ban-lose.png"));
    act("rrestart");
    view();
    EXPECT_TRUE(hasAct("rplay") && !has("web/pa-ban-"));
    json lost = fightWith(json::array({roundOf(1, "b", 0, "a", 0, 0, {{"dead", true}})}));
    lost["winner"] = "b";
    push("onReplayPetFight", json::array({lost}));
    act("rstep");
    playFor(1.2);
    EXPECT_TRUE(has("web/pa-ban-lose.png") && has(">Derrota<"));
}

// The scene drawn through the real interface and GL path at the test
// window's size: the wolf's idle loop, its HP bar emptying to red after a hit
// and the victory banner, read from the frame's pixels.
class PetArenaScenePixelTest : public PetArenaSceneTest {
protected:
    struct Rgb {
        double r = 0, g = 0, b = 0;
    };
    // The window pixel of a panel point.
    std::pair<int, int> pixelOf(float dpX, float dpY) {
        Rml::Element* win = panel()->document->GetElementById("win");
        // The panel is laid out at one pixel per dp and drawn grown about its
        // centre by its scale.
        const float scale = panel()->panelScale();
        const float midX = win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2;
        const float midY = win->GetAbsoluteTop() + win->GetOffsetHeight() / 2;
        return {static_cast<int>(midX + (dpX - win->GetOffsetWidth() / 2) * scale),
                static_cast<int>(midY + (dpY - win->GetOffsetHeight() / 2) * scale)};
    }
    // The mean colour of a 3 x 3 pixel box around a panel point of a new frame.
    Rgb at(float dpX, float dpY) {
        frame(0);
        const auto [cx, cy] = pixelOf(dpX, dpY);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = renderer.readPixels(w, h);
        Rgb out;
        int n = 0;
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                out.r += pixels[i], out.g += pixels[i + 1], out.b += pixels[i + 2];
                ++n;
            }
        if (n > 0) out.r /= n, out.g /= n, out.b /= n;
        return out;
    }
    // Frames of the stopped clock until two in a row end with no picture
    // read, decoded or downloading. A picture the markup names first (the
    // red bar's fill, the banner) is asked for by that frame's layout and
    // comes at the machine's pace; a download that lands in one frame has
    // its interface picture asked for by the next one's view.
    void awaitPictures() {
        int quiet = 0;
        for (int i = 0; i < 2000 && quiet < 2; ++i) {  // hang guard only
            frame(0);
            const bool idle = uiImagesLoading() == 0 && (!game->assets || game->assets->inFlight.load() == 0);
            quiet = idle ? quiet + 1 : 0;
            if (!idle) SDL_Delay(5);
        }
    }
};

TEST_F(PetArenaScenePixelTest, ARoundPlaysOutInTheFramesPixels) {
    ASSERT_TRUE(passLoadingScreen(0.1, 5));
    // The fox of side b brings the wolf of side a (100 HP) down to 15.
    load(json::array({roundOf(1, "b", 1, "a", 0, 15)}));
    // The wolf's idle frames come from the content server; its body then
    // replaces the avatar. The markup may name a frame before its picture is
    // downloaded, read and decoded, which a loaded machine takes frames
    // longer to do.
    for (int i = 0; i < 2000 && !has("/npc-motions/p1/idle/6/"); ++i) {  // hang guard only
        frame(0);
        SDL_Delay(5);
    }
    ASSERT_TRUE(has("/npc-motions/p1/idle/6/"));
    awaitPictures();  // the rest of the loop, named once its downloads are in
    // The generated idle frames are red-brown with a green part that grows
    // with the frame: the loop shows in the body's middle (slot 14.3, 124.1).
    const Rgb body1 = at(42, 141);
    EXPECT_GT(body1.r, body1.b + 60) << body1.r << "," << body1.g << "," << body1.b;
    frame(0.15);
    const Rgb body2 = at(42, 141);
    EXPECT_GT(std::abs(body2.g - body1.g), 4) << body1.g << " then " << body2.g;
    // Its bar (plate 79.1 .. 147.7, bar 151.8 .. 156.5) is full and green.
    const Rgb fullLeft = at(84, 154), fullRight = at(135, 154);
    EXPECT_GT(fullLeft.g, fullLeft.r + 60) << fullLeft.r << "," << fullLeft.g << "," << fullLeft.b;
    EXPECT_GT(fullRight.g, fullRight.r + 60) << fullRight.r << "," << fullRight.g << "," << fullRight.b;
    // No banner yet: the floor in the middle is dark blue-grey.
    const Rgb floor = at(349.8f, 180.3f);
    EXPECT_LT(floor.r, floor.b + 10) << floor.r << "," << floor.g << "," << floor.b;

    act("rstep");
    for (int i = 0; i < 40; ++i) frame(1.0 / 30);
    ASSERT_TRUE(panel()->finished);
    awaitPictures();
    // 15 of 100 left: a red stub at the left, the dark back beyond it.
    const Rgb hurtLeft = at(84, 154), hurtRight = at(135, 154);
    EXPECT_GT(hurtLeft.r, hurtLeft.g + 60) << hurtLeft.r << "," << hurtLeft.g << "," << hurtLeft.b;
    EXPECT_LT(hurtRight.g, 60) << hurtRight.r << "," << hurtRight.g << "," << hurtRight.b;
    // The victory banner, gold, settles over the middle of the field.
    for (int i = 0; i < 20; ++i) frame(1.0 / 30);
    awaitPictures();
    const Rgb banner = at(349.8f, 165);
    EXPECT_GT(banner.r, banner.b + 60) << banner.r << "," << banner.g << "," << banner.b;
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The replay opened over the map while its backdrop picture is still on its
// way: the interface directory lacks that one picture, so the store asks its
// fetcher, which the test holds until it lets it go.
class PetArenaHeldBackdropTest : public PetArenaScenePixelTest {
protected:
    static constexpr const char* kBase = "web/pa-r-base.png";

    std::string interfaceDir() override {
        namespace fs = std::filesystem;
        farm_ = runningTestTempDir("qz-ui-held");
        fs::remove_all(farm_);
        fs::create_directories(farm_ / "web");
        const fs::path ui = fs::path(sourceDir()) / "ui";
        for (const auto& e : fs::directory_iterator(ui))
            if (e.path().filename() != "web") fs::create_symlink(e.path(), farm_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(ui / "web"))
            if (e.path().filename() != "pa-r-base.png") fs::create_symlink(e.path(), farm_ / "web" / e.path().filename());
        return farm_.string() + "/";
    }
    void TearDown() override {
        PetArenaScenePixelTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(farm_, ec);
    }
    static double distance(const Rgb& a, const Rgb& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }

    std::filesystem::path farm_;
};

TEST_F(PetArenaHeldBackdropTest, TheMapNeverShowsThroughTheReplayWhileItsBackdropLoads) {
    ASSERT_TRUE(mapDrawn());
    // The map alone, the arena closed: the player's figure and name stand in
    // the middle of the window, where the replay's field will lie.
    act("close");
    frame(0);
    frame(0);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> map = renderer.readPixels(w, h);

    struct Held {
        std::mutex gate;
        std::vector<std::uint8_t> png;
        std::atomic<bool> asked{false};
    };
    auto held = std::make_shared<Held>();
    {
        std::ifstream in(std::filesystem::path(sourceDir()) / "ui" / "web" / "pa-r-base.png", std::ios::binary);
        held->png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(held->png.empty());
    std::unique_lock<std::mutex> hold(held->gate);
    UiImageStore* store = activeUiImageStore();
    ASSERT_NE(store, nullptr);
    store->setFetcher([held](const std::string& key, std::vector<std::uint8_t>& out) {
        if (key != kBase) return false;
        held->asked = true;
        std::lock_guard<std::mutex> wait(held->gate);  // until the test lets it go
        out = held->png;
        return true;
    });

    // A fight whose pets have no bodies: only the backdrop is fetched.
    ASSERT_TRUE(game->openSysPanel("pet-arena"));
    json fight = {{"teams", {{"a", json::array({{{"hpMax", 100}, {"name", "Lobo"}}})},
                             {"b", json::array({{{"hpMax", 120}, {"name", "Urso"}}})}}},
                  {"log", json::array({roundOf(1, "a", 0, "b", 0, 60)})},
                  {"winner", "a"}};
    push("onReplayPetFight", json::array({fight}));
    ASSERT_EQ(panel()->mode, kArenaReplay);
    // Frames until every other picture of the scene is in and the backdrop
    // is the one still on its way.
    int quiet = 0;
    for (int i = 0; i < 2000 && quiet < 2; ++i) {  // hang guard only
        frame(0);
        const bool settled = held->asked.load() && uiImagesLoading() == 1 &&
                             (!game->assets || game->assets->inFlight.load() == 0);
        quiet = settled ? quiet + 1 : 0;
        if (!settled) SDL_Delay(5);
    }
    ASSERT_TRUE(held->asked.load()) << "the scene asked for its backdrop";
    ASSERT_EQ(uiImagesLoading(), 1);
    ASSERT_FALSE(isUiImageDrawn(kBase));

    // The middle of the field, between the two teams' plates and below the
    // title: nothing but the backdrop lies there.
    frame(0);
    const std::vector<std::uint8_t> shown = renderer.readPixels(w, h);
    const auto [x0, y0] = pixelOf(170, 35);
    const auto [x1, y1] = pixelOf(530, 325);
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h && x0 < x1 && y0 < y1);
    const Rgb backdrop{0x13, 0x19, 0x26};
    long figure = 0, notBackdrop = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            if (std::max({map[i], map[i + 1], map[i + 2]}) > 60) ++figure;
            const Rgb seen{static_cast<double>(shown[i]), static_cast<double>(shown[i + 1]), static_cast<double>(shown[i + 2])};
            if (distance(seen, backdrop) > 3) ++notBackdrop;
        }
    ASSERT_GT(figure, 300) << "the map shows the player's figure there";
    EXPECT_EQ(notBackdrop, 0) << "of " << (x1 - x0) * (y1 - y0) << " pixels";

    // The picture comes: the scene draws it, its lit floor over the plain one.
    hold.unlock();
    store->waitIdle();
    for (int i = 0; i < 2000 && !isUiImageDrawn(kBase); ++i) frame(0);  // hang guard only
    ASSERT_TRUE(isUiImageDrawn(kBase));
    frame(0);
    const Rgb floor = at(250, 100);
    EXPECT_GT(distance(floor, backdrop), 12) << floor.r << "," << floor.g << "," << floor.b;
    EXPECT_FALSE(has("background-color: #131926")) << "the plain backdrop is gone";
    store->setFetcher(nullptr);
}

}  // namespace
}  // namespace qz::test
