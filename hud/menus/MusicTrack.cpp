// Download of one background music track from the game service into the
// cache directory, on a detached thread.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "game/GameShared.h"
#include "hud/menus/Menus.h"
#include "net/HttpClient.h"

namespace qz {

namespace {

// A reply this small is an error page or a cut download, never music.
constexpr std::size_t kMinTrackBytes = 10000;
constexpr int kTrackTimeoutSeconds = 60;

}  // namespace

bool musicTrackNameSafe(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

void fetchMusicTrack(MusicFetch fetch) {
    if (!fetch.shared) return;
    // The name becomes part of a path in the cache directory and of the
    // request: one that could leave either is refused.
    const bool safe = musicTrackNameSafe(fetch.name);
    HttpResponse r;
    if (safe) r = httpGet(fetch.baseUrl, "/song/" + fetch.name + ".mp3", kTrackTimeoutSeconds);
    else SDL_Log("MUSICA: nome de faixa recusado (%zu bytes)", fetch.name.size());
    std::lock_guard<std::mutex> lock(fetch.shared->musicMutex);
    if (safe && r.status == 200 && r.body.size() > kMinTrackBytes) {
        // Written beside the target and renamed, so a player never opens half a file.
        const std::string temp = fetch.destination + ".part";
        bool written = false;
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
            written = static_cast<bool>(out);
        }
        std::error_code ec;
        if (written) std::filesystem::rename(temp, fetch.destination, ec);
        if (written && !ec) {
            fetch.shared->musicPresent.insert(fetch.name);
        } else {
            std::filesystem::remove(temp, ec);
            SDL_Log("MUSICA: falha ao gravar %s", fetch.destination.c_str());
        }
    } else if (safe) {
        SDL_Log("MUSICA: download de %s falhou (HTTP %d, %zu bytes)", fetch.name.c_str(), r.status, r.body.size());
    }
    // In every case, so the selector may try again later.
    fetch.shared->musicFetching.erase(fetch.name);
}

}  // namespace qz
