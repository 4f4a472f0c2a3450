#pragma once
// The work of the start-up synchronisation of interface documents, without
// any drawing: fetch the manifest from the update server, bring every listed
// file of the interface cache up to date from its content-addressed object,
// and fall back to the last complete copy when the server cannot help.
//
// Layout in the cache directory:
//   ui/                  the interface directory handed to the program
//   ui/.completo         version of the manifest the directory last matched
//   ui-manifest.json     that manifest, used to check the copy when offline
//   ui-objects/<sha256>  downloaded objects, verified before use
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qz {

// Progress shared between the sync worker and the splash on the main thread.
struct UiSyncProgress {
    std::mutex mutex;
    int filesDone = 0;          // files checked or written
    int filesTotal = 0;         // files in the manifest (0 until it arrived)
    int downloads = 0;          // objects fetched from the server
    bool finished = false;
    bool ok = false;
    std::atomic<bool> cancel{false};  // set by the main thread; checked between files
};

struct UiManifestEntry {
    std::string path;    // relative to the interface directory
    std::string sha256;  // lower-case hex
    std::uint64_t size = 0;
};

// True when a manifest path may be written under the interface directory:
// relative, no "." or ".." segment, no empty segment, no backslash or NUL.
bool isSafeUiPath(const std::string& path);

// Parses the manifest text. False (with `error`) when it is not a JSON object
// with a "files" array; single entries that are malformed or whose path is
// unsafe are skipped with a log line and counted in `refused`.
bool parseUiManifest(const std::string& text, std::string& version, std::vector<UiManifestEntry>& files,
                     int& refused, std::string& error);

// The update server: QZ_UPDATE_URL, else QZ_SERVER, else the built-in game
// service URL.
std::string uiUpdateServerUrl();

// Runs the whole synchronisation against `serverUrl`. On success `uiDir` is
// cacheDir + "ui/" and true is returned. Thread-safe with respect to
// `progress` (may be null).
bool syncInterfaceFiles(const std::string& serverUrl, const std::string& cacheDir, std::string& uiDir,
                        UiSyncProgress* progress);

} // namespace qz
