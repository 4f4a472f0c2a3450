#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz {

struct UpdateShared;

// The self-updater. A worker fetches the update manifest and, when a newer
// build is published for this platform, downloads the package and checks its
// SHA-256 against the manifest; nothing downloaded is kept, let alone run,
// unless the hash matches. The main thread then writes the swap script into
// the cache directory and runs it through /bin/sh; the script waits for this
// process to end, puts the new program in place and starts it again.
class Updater {
public:
    enum class State {
        Idle,        // start() not called yet
        Checking,    // fetching the manifest
        UpToDate,    // no newer build (or the manifest could not be used)
        Downloading, // fetching and checking the package
        Ready,       // package verified and staged; the script runs next frame
        Launched,    // script started: the program must end
        Failed,      // download, hash or script failed; retried by the timer
    };

    // How often the check repeats while nothing is being installed.
    static constexpr std::uint64_t kRecheckMs = 10ull * 60ull * 1000ull;

    struct Options {
        std::string serverUrl;                 // update server base URL
        std::int64_t currentBuild = 0;         // this program's build; 0 or less never updates
        std::string targetPath;                // the executable the package replaces
        std::vector<std::string> relaunchArgs; // arguments for the relaunched program
        bool relaunch = true;                  // start the new program after the swap
        pid_t waitPid = 0;                     // process the script waits for; 0 = none
        std::uint64_t recheckMs = kRecheckMs;  // pause between checks while idle
    };

    // QZ_UPDATE_URL, else QZ_SERVER, else the built-in service URL; the
    // build number; /proc/self/exe with this run's arguments; QZ_RELAUNCH
    // starting with "0" turns the relaunch off; the script waits for us.
    static Options defaultOptions();

    Updater();
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Replaces the options taken from the environment; call before start().
    void setOptions(Options options);

    // Begins the update check on a worker. `cacheDir` ends with a separator.
    void start(const std::string& cacheDir, const std::string& platform);

    // Once per frame. True when the update is staged and its script spawned:
    // the program must end now so that the script can swap and relaunch.
    bool iterate();

    // Downloading, ready or launched: the shell then passes only resize events.
    bool busy() const;

    // Checks again at once (hides the update document, resets the timer),
    // unless an update is downloading, ready or launched.
    void checkAgain();

    State state() const;
    // What the update document shows: visible while an update is on its way
    // (and after it failed, until the next check), with a progress of 0..1
    // and a Portuguese status line.
    bool documentVisible() const;
    float progress() const;
    std::string statusText() const;
    // Build number offered by the manifest (0 when none was offered).
    std::int64_t offeredBuild() const;
    // The script's process id once spawned (0 before).
    pid_t scriptPid() const { return scriptPid_; }

private:
    void beginCheck();
    bool launchScript();

    Options options_;
    bool optionsSet_ = false;
    std::string cacheDir_;
    std::string platform_;
    std::shared_ptr<UpdateShared> shared_;
    std::uint64_t nextCheckAt_ = 0;
    pid_t scriptPid_ = 0;
};

} // namespace qz
