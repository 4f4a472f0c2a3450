// The service's battle events: what each writes into the battle picture, the
// events dropped outside a battle, and malformed payloads that end only their
// own handling.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "game/BadData.h"
#include "hud/HudState.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class BattleEvents : public BattleTest {};

TEST_F(BattleEvents, StartOpensTheBattleScreen) {
    startBattle(usualFighters(), {{"spectatorCount", 3}});
    EXPECT_TRUE(b().battleOpen);
    EXPECT_TRUE(b().inBattle);
    EXPECT_TRUE(b().cmdReady);
    EXPECT_FALSE(b().spectating);
    EXPECT_EQ(b().battlePhase, 5);
    EXPECT_EQ(b().battleId, "b-1");
    EXPECT_EQ(b().spectatorCount, 3);
    EXPECT_EQ(b().combatants.size(), 4u);
    EXPECT_EQ(b().introStartAt, -2.0);
    EXPECT_EQ(b().bannerBattleId, "b-1");
    EXPECT_GT(b().startBannerUntil, game->gameTime);
    EXPECT_TRUE(game->battleBusy());
}

// Escape leaves a battle the player only watches; the player's own battle
// stays.
TEST_F(BattleEvents, EscapeLeavesAWatchedBattleOnly) {
    game->setScreenState(kScreenMap);
    startBattle(usualFighters());
    game->keyPressed(SDLK_ESCAPE, false);
    EXPECT_TRUE(b().battleOpen);
    startBattle(usualFighters(), {{"spectator", 1}});
    ASSERT_TRUE(b().spectating);
    game->keyPressed(SDLK_ESCAPE, false);
    EXPECT_FALSE(b().battleOpen);
    EXPECT_FALSE(b().watchPending);
}

TEST_F(BattleEvents, SpectatedReplayReadsItsFields) {
    startBattle(usualFighters(), {{"spectator", 1}, {"replay", true}, {"replayId", 77}, {"replaySide", "B"},
                                  {"replayRound", 2}, {"replayRounds", 9}, {"replaySideAName", "Ana"},
                                  {"spectatorPlayers", "lixo"}, {"spectatorTargetCid", "555"}});
    EXPECT_TRUE(b().spectating);
    EXPECT_TRUE(b().watchPending);
    EXPECT_FALSE(b().cmdReady);
    EXPECT_TRUE(b().replaying);
    EXPECT_EQ(b().replayId, 77);
    EXPECT_EQ(b().replaySide, "B");
    EXPECT_EQ(b().replayRounds, 9);
    EXPECT_EQ(b().replaySideAName, "Ana");
    EXPECT_EQ(b().spectatorPlayers, json::array());
    EXPECT_EQ(b().spectatorTargetCid, 555);
    event("onReplayProgress", json::array({{{"round", 5}}}));
    EXPECT_EQ(b().replayRound, 5);
    event("onSpectatorCount", json::array({{{"count", "12"}}}));
    EXPECT_EQ(b().spectatorCount, 12);
    // A pending watch survives the watched battle's own start; the player's
    // own battle ends the watch.
    startBattle(usualFighters(), {{"spectator", 1}});
    EXPECT_TRUE(b().watchPending);
    startBattle(usualFighters());
    EXPECT_FALSE(b().watchPending);
    EXPECT_FALSE(b().spectating);
    EXPECT_TRUE(b().cmdReady);
}

TEST_F(BattleEvents, CommandPromptRows) {
    startBattle(usualFighters());
    cmdReady(4, 3);
    ASSERT_EQ(b().battleTurn, 4);
    event("onCmdReady", json::array({0, -1}));
    EXPECT_EQ(b().battleTurn, 4);  // turn 0 keeps the old one
    EXPECT_EQ(b().actorMask, -1);
    EXPECT_TRUE(b().rearPositions.empty());
    event("onCmdReady", json::array({"7", "2", json::array({5, 6})}));
    EXPECT_EQ(b().battleTurn, 7);
    EXPECT_EQ(b().actorMask, 2);
    EXPECT_EQ(b().rearPositions, (std::vector<int>{5, 6}));
    event("onCmdReady", json("lixo"));
    EXPECT_EQ(b().battleTurn, 7);
    EXPECT_EQ(b().actorMask, -1);
}

TEST_F(BattleEvents, PlayListCountsRoundsAndCarriesTheEnd) {
    startBattle(usualFighters());
    cmdReady(1);
    playList(json::array({json::array({{{"actor", 10}}}), json::object({{"end", 1}})}));
    EXPECT_EQ(b().battleSeq, 1);
    EXPECT_FALSE(b().cmdReady);
    EXPECT_FALSE(b().battleEnded);  // the object is not a group
    EXPECT_TRUE(b().playing);
    EXPECT_EQ(b().playListAt, game->gameTime);
    playList(json::array({json::array({{{"end", 1}, {"result", 2}}, {{"end", "1"}, {"result", 1}}})}));
    EXPECT_EQ(b().battleSeq, 2);
    EXPECT_TRUE(b().battleEnded);
    EXPECT_EQ(b().battleResult, 1);  // the last ending step decides
    cmdReady(3);
    EXPECT_FALSE(b().cmdReady);  // no new turn after the end
    EXPECT_EQ(b().battleTurn, 1);
}

TEST_F(BattleEvents, BuffSyncWaitsForTheRoundToFinish) {
    startBattle(usualFighters());
    cmdReady(1);
    const json buffs = json::array({{{"buffId", 7}}});
    playList(json::array({json::array({{{"actor", 10}}})}));
    ASSERT_TRUE(b().playing);
    event("onBattleBuffSync", json::array({{{"cList", {{"1", {{"buffs", buffs}}}, {"9", {{"buffs", buffs}}}}}}}));
    EXPECT_TRUE(b().combatants.at(1).buffs.empty());
    EXPECT_TRUE(b().combatants.at(1).buffsPending);
    EXPECT_EQ(b().combatants.count(9), 0u);
    advance(5.0);
    game->syncBattle();
    EXPECT_FALSE(b().playing);
    EXPECT_EQ(b().combatants.at(1).buffs, buffs);
    EXPECT_FALSE(b().combatants.at(1).buffsPending);
    // Outside a round the list applies at once.
    event("onBattleBuffSync", json::array({{{"cList", {{"0", {{"buffs", buffs}}}}}}}));
    EXPECT_EQ(b().combatants.at(0).buffs, buffs);
}

TEST_F(BattleEvents, EventsOutsideABattleAreDropped) {
    cmdReady(3);
    playList(json::array({json::array({{{"end", 1}}})}));
    event("onSpectatorCount", json::array({{{"count", 4}}}));
    EXPECT_FALSE(b().cmdReady);
    EXPECT_EQ(b().battleSeq, 0);
    EXPECT_FALSE(b().battleEnded);
    EXPECT_EQ(b().spectatorCount, 0);
    EXPECT_FALSE(b().battleOpen);
}

TEST_F(BattleEvents, CharacterStateOfAnotherPlayerTouchesOnlyThatPlayer) {
    game->player.id = 101;
    Actor other;
    other.id = 555;
    game->world->scenePlayers[555] = other;
    startBattle(usualFighters());
    event("onSetCharState", json::array({{{"cid", 555}, {"state", 5}}}));
    EXPECT_TRUE(game->world->scenePlayers.at(555).inBattle);
    event("onSetCharState", json::array({{{"cid", 555}, {"state", 1}}}));
    EXPECT_FALSE(game->world->scenePlayers.at(555).inBattle);
    EXPECT_TRUE(b().battleOpen);
    // The own state other than 5 closes the own battle.
    event("onSetCharState", json::array({{{"cid", 101}, {"state", 1}}}));
    EXPECT_FALSE(b().battleOpen);
    EXPECT_FALSE(b().inBattle);
    event("onSetCharState", json::array({{{"state", 5}}}));
    EXPECT_TRUE(b().inBattle);
    EXPECT_EQ(b().battlePhase, 5);
}

TEST_F(BattleEvents, CardsKeepAtMostSixHundredNames) {
    json cards = json::object();
    for (int i = 1; i <= 601; ++i) cards[std::to_string(i)] = {{"guildName", "G" + std::to_string(i)}};
    event("onBattleCards", json::array({{{"cards", cards}}}));
    EXPECT_EQ(b().battleGuildNames.size(), 601u);
    event("onBattleCards", json::array({{{"cards", {{"9000", {{"guildName", "Nova"}}}}}}}));
    EXPECT_EQ(b().battleGuildNames.size(), 1u);
    EXPECT_EQ(b().battleGuildNames.at(9000), "Nova");
}

TEST_F(BattleEvents, RevivePopupAndDeathMarks) {
    game->player.id = 101;
    event("onRevivePopup", json::array({{{"hasDoll", 1}, {"gold", 20}, {"dollCount", 3}, {"killerName", 5}}}));
    EXPECT_TRUE(b().reviveOpen);
    EXPECT_TRUE(b().reviveHasDoll);
    EXPECT_EQ(b().reviveGoldCost, 18);
    EXPECT_TRUE(b().reviveCanPayGold);
    EXPECT_EQ(b().reviveDollCount, 3);
    EXPECT_EQ(b().reviveKiller, "");
    event("onCharDead", json::array({{{"id", 101}, {"dead", 1}}}));
    EXPECT_TRUE(game->player.dead);
    event("onCharDead", json::array({{{"dead", 0}}}));
    EXPECT_FALSE(game->player.dead);
    event("onKoSkins", json::array({{{"_result", {{"activeTheme", "neve"}}}}}));
    EXPECT_EQ(b().activeKoTheme, "neve");
}

// Malformed payloads of every battle event: the handler reads defaults, and
// whatever it leaves, the battle can still be closed by the service.
TEST_F(BattleEvents, MalformedPayloadsNeverLeaveTheClientStuck) {
    const char* names[] = {"onBattleStart", "onCmdReady",    "onBattlePlayList", "onSetCharState",
                           "onBattleBuffSync", "onKoSkins",  "onRevivePopup",    "onCharDead",
                           "onBattleCards", "onSpectatorCount", "onReplayProgress"};
    const json payloads[] = {nullptr, json("x"), 42, json::array(), json::array({nullptr}), json::array({"x"}),
                             json::array({json::array({1, "a", nullptr})}), json::object({{"cList", 3}}),
                             json::array({{{"cList", "lixo"}, {"cards", 1}, {"battleId", "x"}}}),
                             json::array({{{"cList", {{"a", 1}, {"-4", nullptr}}}}})};
    for (const char* name : names) {
        for (const json& payload : payloads) {
            SCOPED_TRACE(std::string(name) + " " + payload.dump());
            startBattle(usualFighters());
            EXPECT_NO_THROW(event(name, payload));
            event("onSetCharState", json::array({{{"state", 1}}}));
            EXPECT_FALSE(b().battleOpen);
            EXPECT_FALSE(b().inBattle);
        }
    }
}

// A start that names no field as text or number, or gives its fighters as
// anything but an object, opens no battle (none whose rounds could end):
// the player reads that the data was bad. One that leaves them out opens.
TEST_F(BattleEvents, MalformedStartIsRefusedAsBadData) {
    const json nullFighter = {{"type", nullptr}, {"name", nullptr}, {"hp", nullptr}, {"battleId", nullptr}};
    const json refused[] = {
        {{"battleFieldId", nullptr}, {"cList", {{"0", nullFighter}, {"10", nullFighter}}}, {"spectator", nullptr}},
        {{"battleFieldId", json::object()}, {"cList", usualFighters()}},
        {{"battleFieldId", "b-2"}, {"cList", nullptr}},
        {{"battleFieldId", "b-2"}, {"cList", json::array({1, 2})}},
        // A watching flag at the edge of its type: the player's own fight
        // would be shown as one watched until the watch gave up.
        {{"battleFieldId", "b-2"}, {"cList", usualFighters()}, {"spectator", 1e308}},
        {{"battleFieldId", "b-2"}, {"cList", usualFighters()}, {"spectator", -1}},
    };
    for (const json& body : refused) {
        SCOPED_TRACE(body.dump());
        advance(3.0);  // the notice before, if any, gone
        ASSERT_LT(game->hud->toastUntil, game->gameTime);
        EXPECT_NO_THROW(event("onBattleStart", json::array({body})));
        EXPECT_FALSE(b().battleOpen);
        EXPECT_FALSE(b().inBattle);
        EXPECT_GT(game->hud->toastUntil, game->gameTime);
        EXPECT_EQ(game->hud->toastText, kBadDataText);
    }
    advance(3.0);
    event("onBattleStart", json::array({json::object()}));
    EXPECT_TRUE(b().battleOpen);
    EXPECT_LT(game->hud->toastUntil, game->gameTime);
}

// During the player's own fight, a start that would turn it into a watched
// one by a flag that is neither off nor on (the service asked for the
// battle again and sent it broken) leaves the fight, the player told of the
// bad data, rather than wait on a watch that would give up as if the
// service had stopped answering.
TEST_F(BattleEvents, AStartDuringAFightWithAnUnreadWatchingFlagLeavesItAsBadData) {
    for (const json& flag : {json(-1), json(1e308)}) {
        SCOPED_TRACE(flag.dump());
        makeGame(serverUrl());
        startBattle(usualFighters());
        ASSERT_TRUE(b().battleOpen);
        advance(3.0);
        ASSERT_LT(game->hud->toastUntil, game->gameTime);
        event("onBattleStart", json::array({{{"battleFieldId", "b-1"}, {"cList", usualFighters()}, {"spectator", flag}}}));
        EXPECT_FALSE(b().battleOpen);
        EXPECT_FALSE(b().spectating);
        EXPECT_GT(game->hud->toastUntil, game->gameTime);
        EXPECT_EQ(game->hud->toastText, kBadDataText);
    }
}

// A round whose end entry holds no end a number can be read from leaves
// the player's own fight, told as bad data: the fight the service may have
// ended there would stay on the screen for a turn that never comes. An end
// written as text or as a boolean ends the fight as a number does.
TEST_F(BattleEvents, ARoundWithAnUnreadEndLeavesTheFightAsBadData) {
    const struct {
        json end;
        bool unread;
    } rows[] = {{nullptr, true}, {json::object(), true}, {"fim", true}, {1, false}, {"1", false}, {true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.end.dump());
        makeGame(serverUrl());
        startBattle(usualFighters());
        advance(3.0);
        ASSERT_LT(game->hud->toastUntil, game->gameTime);
        event("onBattlePlayList", json::array({json::array({json::array({{{"end", row.end}, {"result", 1}}})})}));
        EXPECT_EQ(b().battleOpen, !row.unread);
        EXPECT_EQ(game->hud->toastUntil > game->gameTime && game->hud->toastText == kBadDataText, row.unread);
        if (!row.unread) EXPECT_TRUE(b().battleEnded);
    }
}

// The watching flag as another service writes it (a boolean, the number as
// text) opens the fight, watched or the player's own as it says.
TEST_F(BattleEvents, AWatchingFlagOfAnotherTypeOpensTheFight) {
    const struct {
        json flag;
        bool watched;
    } rows[] = {{false, false}, {true, true}, {0, false}, {1, true}, {"0", false}, {"1", true}, {nullptr, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flag.dump());
        makeGame(serverUrl());
        event("onBattleStart", json::array({{{"battleFieldId", "b-3"}, {"cList", usualFighters()}, {"spectator", row.flag}}}));
        EXPECT_TRUE(b().battleOpen);
        EXPECT_EQ(b().spectating, row.watched);
        EXPECT_NE(game->hud->toastText, kBadDataText);
    }
}

}  // namespace
}  // namespace qz::test
