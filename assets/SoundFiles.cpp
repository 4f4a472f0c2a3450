/*
 * Fetches missing sound files from the server into a folder, one detached thread per download, and
 * answers at once whether a file can be used. want looks at the shared record first, then at the
 * disk, and starts fetchSound if neither has the file. fetchSound stores the result and records
 * the outcome under the lock. refetch replaces a file left by an earlier run through the same
 * path.
 */
#include "assets/SoundFiles.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "net/HttpClient.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

constexpr int kFetchTimeoutSeconds = 30;
// A failed download (other than a 404) is not tried again before this.
constexpr auto kRetryPause = std::chrono::seconds(10);

using Clock = std::chrono::steady_clock;

}  // namespace

// Everything here is guarded by mutex. A finished download records its outcome and leaves fetching
// under one lock, so want() never finds the name between states.
struct SoundFiles::Shared {
    std::mutex mutex;
    std::set<std::string> present;
    std::set<std::string> fetching;
    std::set<std::string> missing;
    std::set<std::string> downloaded;  // stored by this run's own downloads
    std::map<std::string, Clock::time_point> failedAt;
};

bool soundFileNameSafe(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        // Through unsigned char, bytes above 0x7F are not negative and so do not fall under the
        // 0x20 test; UTF-8 names pass. The ".." test applies anywhere, so "a..b.wav" is refused
        // too.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

namespace {

// The arguments are copies and the state is shared by pointer, because the thread is detached and
// may outlive the SoundFiles that started it.
void fetchSound(std::shared_ptr<SoundFiles::Shared> shared, std::string baseUrl, std::string dir, std::string name,
                bool logStored) {
    const HttpResponse r = httpGet(baseUrl, "/sound/" + name, kFetchTimeoutSeconds);
    bool stored = false;
    if (r.status == 200 && !r.body.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // Written beside the target and renamed, so a player never opens half a file.
        const std::string target = dir + name;
        const std::string temp = target + ".part";
        bool written = false;
        {
            // The enclosing block closes the stream before the rename, which Windows can refuse
            // while the file is open.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
            written = static_cast<bool>(out);
        }
        if (written) std::filesystem::rename(temp, target, ec);
        stored = written && !ec;
        if (!stored) {
            std::filesystem::remove(temp, ec);
            SDL_Log("sfx: falha ao gravar %s", target.c_str());
        } else if (logStored) {
            SDL_Log("[sfx] baixou %s (%zu bytes)", name.c_str(), r.body.size());
        }
    } else if (r.status == 404) {
        SDL_Log("sfx: %s nao existe no servidor (HTTP 404)", name.c_str());
    } else {
        SDL_Log("sfx: download de %s falhou (HTTP %d, %zu bytes)", name.c_str(), r.status, r.body.size());
    }
    // Locked only now, so the main thread never waits on the network or the disk work above.
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (stored) {
        shared->present.insert(name);
        shared->downloaded.insert(name);
    }
    else if (r.status == 404) shared->missing.insert(name);
    else shared->failedAt[name] = Clock::now();
    shared->fetching.erase(name);
}

}  // namespace

SoundFiles::SoundFiles(std::string baseUrl, std::string dir)
    : baseUrl_(std::move(baseUrl)), dir_(std::move(dir)), shared_(std::make_shared<Shared>()) {}

// Downloads still running keep the shared state alive and finish on their own.
SoundFiles::~SoundFiles() = default;

SoundFiles::Status SoundFiles::want(const std::string& name) {
    if (!soundFileNameSafe(name)) return Status::Missing;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->present.count(name)) return Status::Ready;
        if (shared_->missing.count(name)) return Status::Missing;
        if (shared_->fetching.count(name)) return Status::Fetching;
        auto failed = shared_->failedAt.find(name);
        // During the pause the answer is Fetching although nothing runs, so callers simply ask
        // again. A failure 4 seconds old still waits; one 10 seconds old goes on to a new attempt.
        if (failed != shared_->failedAt.end() && Clock::now() - failed->second < kRetryPause) return Status::Fetching;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(dir_ + name, ec);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // An empty file counts as absent and is downloaded over. The disk was read outside the lock;
    // with one calling thread, no second download of the name can start in that gap.
    if (!ec && size > 0) {
        shared_->present.insert(name);
        return Status::Ready;
    }
    shared_->fetching.insert(name);
    shared_->failedAt.erase(name);
    std::thread(&fetchSound, shared_, baseUrl_, dir_, name, testHooks().sfxLog.set).detach();
    return Status::Fetching;
}

bool SoundFiles::refetch(const std::string& name) {
    if (!soundFileNameSafe(name)) return false;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // A file this run fetched would come back the same, and one on its way must not get a
        // second thread writing the same ".part" file.
        if (shared_->downloaded.count(name) || shared_->fetching.count(name)) return false;
        shared_->present.erase(name);
        shared_->failedAt.erase(name);
        // Marked first: want() answers Fetching and never looks at the file
        // while it is removed.
        shared_->fetching.insert(name);
    }
    SDL_Log("sfx: %s recusado no disco, baixando de novo", name.c_str());
    std::error_code ec;
    std::filesystem::remove(dir_ + name, ec);
    std::thread(&fetchSound, shared_, baseUrl_, dir_, name, testHooks().sfxLog.set).detach();
    return true;
}

} // namespace qz
