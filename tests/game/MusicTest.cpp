// Background music choice, playlist position, battle and boss tracks and
// their one-time download into the cache directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/FakeService.h"
#include "game/StartState.h"
#include "tests/game/GameFixture.h"
#include "battle/BattleState.h"
#include "battle/Battle.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Drives the game's music frame by frame against a fake HTTP service, with each updateMusic() call
// standing for one frame. A battle test opens with startBattle(), steps once so that the missing
// track is requested, waits in downloadsDone(), and steps again to see the switch. The download
// bookkeeping is shared with another thread and is read under musicMutex, while the start state is
// read directly between steps.
class MusicTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // The service has to be listening before its base URL goes to makeGame(); the assertion
        // ends the set-up with the service's own error otherwise.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->prefs["music"] = true;
    }

    std::string trackFile(const std::string& name) const { return cache.string() + "/music_" + name + ".mp3"; }

    // Only the size matters to these tests, so the content is filler. The stream closes on return,
    // which puts the full size on disk before the next updateMusic() looks at the file.
    void writeTrack(const std::string& name, std::size_t bytes) {
        std::ofstream out(trackFile(name), std::ios::binary);
        out << std::string(bytes, 'm');
    }

    // Waits (bounded) until no track download is in flight.
    bool downloadsDone() {
        // At most 1000 rounds of 10 ms, about 10 s. The lock ends before the sleep so that a
        // download can take the mutex and remove its entry. An empty set also counts as done when
        // nothing was ever requested, so call updateMusic() first.
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard<std::mutex> lock(*game->musicMutex);
                if (game->musicFetching->empty()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Matches whole request lines such as "GET /song/BOSS.mp3". Stats that do not parse become a
    // discarded value instead of throwing, and then count as 0 requests.
    int songRequests(const std::string& name) {
        const json stats = json::parse(service.stats(), nullptr, false);
        int n = 0;
        if (stats.is_object() && stats["requests"].is_array())
            for (const json& r : stats["requests"])
                if (r == "GET /song/" + name + ".mp3") ++n;
        return n;
    }

    // The battle's own start push (fighters by position) and its close.
    void startBattle(const json& fighters = json::object()) {
        game->handleEvent({"onBattleStart", json::array({json{{"battleFieldId", "b1"}, {"cList", fighters}}})});
    }
    void endBattle() { game->closeBattle(); }

    test::FakeService service;
    test::LogCapture log;
};

TEST_F(MusicTest, VolumeIsAppliedOnTheFirstFrameEvenWithMusicOff) {
    game->prefs["music"] = false;
    game->musicVolume = 30;
    game->updateMusic();
    // The volume must be applied even though switched-off music starts no track.
    EXPECT_EQ(game->start->musicVolumeApplied, 30);
    EXPECT_TRUE(game->start->musicTrack.empty());
    EXPECT_FALSE(game->start->musicPlaying);
}

TEST_F(MusicTest, SwitchingMusicOffAndOnResumesThePlaylistWhereItStood) {
    game->start->musicListIndex = 1;
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "LISTA");
    EXPECT_TRUE(game->start->musicPlaying);
    EXPECT_EQ(game->start->musicListIndex, 1);
    // The index counts from 0 and the log from 1, so index 1 is reported as "faixa 2".
    EXPECT_TRUE(log.contains("MUSICA LISTA faixa 2: audio/trilha_2_call_of_the_yule_citadel.mp3"));

    game->prefs["music"] = false;
    game->updateMusic();
    EXPECT_TRUE(game->start->musicTrack.empty());
    EXPECT_FALSE(game->start->musicPlaying);

    game->prefs["music"] = true;
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "LISTA");
    // Switching off clears the track name but keeps the index. Resuming must not count as moving
    // on, which would give 2 here.
    EXPECT_EQ(game->start->musicListIndex, 1);
}

TEST_F(MusicTest, PlaylistIsNotRestartedWhileItsTrackPlays) {
    game->updateMusic();
    const double checkAt = game->start->musicCheckAt;
    EXPECT_DOUBLE_EQ(checkAt, game->gameTime + 1.0);
    game->gameTime += 0.5;  // before the check time nothing happens
    game->updateMusic();
    EXPECT_DOUBLE_EQ(game->start->musicCheckAt, checkAt);
    game->gameTime += 1.0;  // the check: the (unopened) track has not finished
    game->updateMusic();
    // With a start at time t the first check is due at t + 1.0. The step at t + 0.5 leaves it
    // alone; the one at t + 1.5 is past it and plans the next for t + 2.0.
    EXPECT_DOUBLE_EQ(game->start->musicCheckAt, game->gameTime + 0.5);
    EXPECT_EQ(game->start->musicListIndex, 0);
}

TEST_F(MusicTest, BenchmarkPlaysNothing) {
    game->screenState = kScreenBenchmark;
    game->updateMusic();
    EXPECT_TRUE(game->start->musicTrack.empty());
    EXPECT_FALSE(game->start->musicPlaying);
    EXPECT_FALSE(log.contains("MUSICA LISTA"));
}

TEST_F(MusicTest, BattleTrackStartsAfterItsDownloadAndThePlaylistAdvancesAfterwards) {
    game->updateMusic();
    ASSERT_EQ(game->start->musicTrack, "LISTA");
    game->screenState = kScreenMap;
    startBattle();
    game->updateMusic();  // not cached: the playlist goes on while it downloads
    EXPECT_EQ(game->start->musicTrack, "LISTA");
    ASSERT_TRUE(downloadsDone());
    EXPECT_EQ(songRequests("batalha"), 1);
    // A file has to exceed 10000 bytes to count as a cached track.
    EXPECT_GT(std::filesystem::file_size(trackFile("batalha")), 10000u);
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "batalha");
    EXPECT_TRUE(log.contains("MUSICA batalha (tocando)"));

    endBattle();
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "LISTA");
    // The battle track really replaced the playlist, so coming back moves from index 0 to 1
    // instead of repeating the interrupted track.
    EXPECT_EQ(game->start->musicListIndex, 1);
    EXPECT_EQ(songRequests("batalha"), 1);
}

TEST_F(MusicTest, LeavingTheBattleBeforeTheTrackArrivesKeepsThePlaylistTrack) {
    service.script(R"([{"prefix": "/song/", "status": 404, "body": "nada"}])");
    game->updateMusic();
    startBattle();
    game->updateMusic();
    ASSERT_TRUE(downloadsDone());
    EXPECT_FALSE(std::filesystem::exists(trackFile("batalha")));
    endBattle();
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "LISTA");
    // The battle track never took over, so there is nothing to come back from and the index stays
    // at 0.
    EXPECT_EQ(game->start->musicListIndex, 0);
    EXPECT_TRUE(log.contains("MUSICA: download de batalha falhou"));
}

TEST_F(MusicTest, SmallOrFailedTracksAreFetchedAgain) {
    struct Case {
        const char* name;
        const char* rule;
    };
    // "times": 1 spends the rule on the first request, so the second one gets the service's normal
    // track.
    const Case cases[] = {
        {"status 500", R"([{"prefix": "/song/", "status": 500, "times": 1}])"},
        {"body of 10000 bytes", R"([{"prefix": "/song/", "body": "__10000__", "times": 1}])"},
    };
    for (const Case& c : cases) {
        std::string rule = c.rule;
        const std::size_t at = rule.find("__10000__");
        // The 9 is the length of the placeholder. The body becomes exactly 10000 bytes, the
        // largest size that is still refused.
        if (at != std::string::npos) rule.replace(at, 9, std::string(10000, 'x'));
        service.control(R"({"op": "reset"})");
        service.script(rule);
        std::filesystem::remove(trackFile("BOSS"));
        startBattle({{"2", {{"bossFlag", 1}}}});
        game->updateMusic();
        ASSERT_TRUE(downloadsDone()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(trackFile("BOSS"))) << c.name;
        EXPECT_NE(game->start->musicTrack, "BOSS") << c.name;
        game->updateMusic();  // the next frame that still wants it asks again
        ASSERT_TRUE(downloadsDone()) << c.name;
        // One refused download plus one good one. The reset at the top of the loop keeps the
        // previous case's requests out of this count.
        EXPECT_EQ(songRequests("BOSS"), 2) << c.name;
        game->updateMusic();
        EXPECT_EQ(game->start->musicTrack, "BOSS") << c.name;
        endBattle();
        game->updateMusic();
        {
            std::lock_guard<std::mutex> lock(*game->musicMutex);
            // The next case needs BOSS to be unknown again: its file is removed at the top of the
            // loop, and the in-memory record here, under the mutex that guards it.
            game->musicPresent->clear();
        }
    }
}

TEST_F(MusicTest, CachedTrackOfTenThousandBytesOrLessIsDownloadedAgain) {
    writeTrack("batalha", 10000);
    startBattle();
    game->updateMusic();
    ASSERT_TRUE(downloadsDone());
    EXPECT_EQ(songRequests("batalha"), 1);
    // The new download replaces the old file; appending would give 22000 bytes.
    EXPECT_EQ(std::filesystem::file_size(trackFile("batalha")), 12000u);
}

TEST_F(MusicTest, BossAndBattleTracksSwitchAtOnceWhenCached) {
    writeTrack("batalha", 20000);
    writeTrack("BOSS", 20000);
    // Position 12 carries the flag but is on the player's own side, and position 3 is a foe
    // without it, so neither calls for the boss track.
    json fighters = {{"3", {{"bossFlag", 0}}}, {"12", {{"bossFlag", 1}}}};  // own side: no boss
    startBattle(fighters);
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "batalha");
    fighters["5"] = {{"bossFlag", 1}};  // the battle starts again with a boss among the foes
    startBattle(fighters);
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "BOSS");
    EXPECT_TRUE(log.contains("MUSICA BOSS (tocando)"));
    // Both files exceed 10000 bytes, so each switch takes a single frame and no request.
    EXPECT_EQ(songRequests("batalha") + songRequests("BOSS"), 0);
}

TEST_F(MusicTest, SecondBattleFlagCountsOnlyInTheMap) {
    writeTrack("batalha", 20000);
    // The player's own state push puts it in a battle whose window is not open yet.
    game->handleEvent({"onSetCharState", json::array({json{{"cid", game->player.id}, {"state", 5}}})});
    game->screenState = kScreenCharacters;
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "LISTA");
    game->screenState = kScreenMap;
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "batalha");
    EXPECT_TRUE(game->battleBusy());
}

TEST_F(MusicTest, MalformedCombatantsAreNoBoss) {
    writeTrack("batalha", 20000);
    // Three broken shapes: text instead of a record, a flag that is no number, and a negative
    // position holding an array. The battle itself still counts, so its ordinary track plays.
    startBattle({{"1", "lixo"}, {"2", {{"bossFlag", "x1"}}}, {"-3", json::array()}});
    game->updateMusic();
    EXPECT_EQ(game->start->musicTrack, "batalha");
}

}  // namespace
}  // namespace qz
