// Background music: the two-track playlist of the interface directory
// outside battles, a battle or boss track (downloaded once into the cache
// directory by a detached thread) during battles, nothing in the benchmark
// or with music switched off.
#include "game/Game.h"
#include "game/StartState.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "app/ui/Ui.h"
#include "assets/Music.h"
#include "hud/menus/Menus.h"
#include "battle/BattleState.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// musicListIndex selects from this list; the paths are relative to the interface directory.
const char* const kPlaylist[2] = {"audio/trilha_1_beneath_the_crystal_canopy.mp3",
                                  "audio/trilha_2_call_of_the_yule_citadel.mp3"};
// A track file this small is a failed or cut download, never music.
constexpr std::uintmax_t kMinTrackBytes = 10000;

}  // namespace

// Meant to be called again and again: each call works out the wanted track, compares it with what
// musicTrack and musicPlaying record, and acts only on a difference.
void Game::updateMusic() {
    // 1. What should play.
    std::string choice = screenState == kScreenBenchmark ? std::string() : std::string("LISTA");
    const bool inBattle = battle->battleOpen || (screenState == kScreenMap && battle->battlePhase == 5);
    if (!choice.empty() && inBattle) {
        choice = "batalha";
        for (const auto& [position, combatant] : battle->combatants) {
            if (position < 10 && combatant.bossFlag == 1) {
                choice = "BOSS";
                break;
            }
        }
    }
    const bool wanted = prefEnabled("music") && !choice.empty();

    // 3. Volume, whether or not anything plays.
    if (musicVolume != start->musicVolumeApplied) {
        // Remembering the applied value means the player is called only on a change; 50 becomes
        // 0.5.
        start->musicVolumeApplied = musicVolume;
        setMusicVolume(static_cast<float>(musicVolume) / 100.0f);
    }

    // 4. Silence.
    if (!wanted) {
        if (start->musicPlaying) {
            stopMusic();
            start->musicPlaying = false;
            start->musicTrack.clear();
        }
        return;
    }

    // 5. Playlist.
    if (choice == "LISTA") {
        // While the list plays, its end is checked at most every half second. Any other state,
        // such as coming back from a battle, goes straight on to start a track.
        if (start->musicTrack == "LISTA" && start->musicPlaying) {
            if (gameTime < start->musicCheckAt) return;
            start->musicCheckAt = gameTime + 0.5;
            if (!musicFinished()) return;
        }
        // Moves on if something was playing before, so after a battle the other track follows.
        // Silence clears musicTrack, so switching music back on repeats the same entry.
        if (!start->musicTrack.empty()) start->musicListIndex = (start->musicListIndex + 1) % 2;
        if (start->musicListIndex < 0 || start->musicListIndex > 1) start->musicListIndex = 0;
        const char* entry = kPlaylist[start->musicListIndex];
        SDL_Log("MUSICA LISTA faixa %d: %s", start->musicListIndex + 1, entry);
        if (!testHooks().background.set) playMusic((ui ? ui->uiDir : std::string()) + entry, false);
        start->musicTrack = "LISTA";
        start->musicPlaying = true;
        start->musicCheckAt = gameTime + 1.0;
        return;
    }

    // 6. Named track.
    if (start->musicTrack == choice && start->musicPlaying) return;
    if (!musicTrackNameSafe(choice)) return;
    const std::string path = cacheDir + "music_" + choice + ".mp3";
    bool present = false;
    {
        // The lock covers only the lookup, so the file check below does not hold up a thread that
        // needs these sets.
        std::lock_guard<std::mutex> lock(*musicMutex);
        present = musicPresent->count(choice) > 0;
    }
    if (!present) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // A missing file reports an error and counts as absent, as does one of exactly 10000
        // bytes.
        if (ec || size <= kMinTrackBytes) {
            bool fetchNow = false;
            {
                std::lock_guard<std::mutex> lock(*musicMutex);
                // insert reports true only if the name was not yet in the set, so the calls made
                // during a download do not start another. Until the file is there, the earlier
                // track keeps playing and each call tries again.
                fetchNow = musicFetching->insert(choice).second;
            }
            if (fetchNow) std::thread(&fetchMusicTrack, MusicFetch{threadShared, serverUrl, choice, path}).detach();
            return;
        }
        std::lock_guard<std::mutex> lock(*musicMutex);
        musicPresent->insert(choice);
    }
    SDL_Log("MUSICA %s (%s)", choice.c_str(), testHooks().background.set ? "muda no teste" : "tocando");
    if (!testHooks().background.set) playMusic(path, true);
    // Recorded even when the test hook mutes playback, so the track is not started anew on the
    // next call.
    start->musicTrack = choice;
    start->musicPlaying = true;
}

}  // namespace qz
