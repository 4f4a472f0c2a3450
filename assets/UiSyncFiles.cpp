/*
 * Brings a local copy of the interface in line with the server's manifest and returns its folder.
 * syncInterfaceFiles fetches and parses the manifest, gathers verified objects named by their
 * hash, then copies the changed ones into "ui/" and writes the manifest and a marker last. If the
 * manifest or an object cannot be had, useLocalCopy checks the previous copy in full and offers
 * that instead. File contents are accepted by size and SHA-256, whether they come from disk or
 * from the network.
 */
#include "assets/UiSyncFiles.h"

#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "assets/DiskCache.h"
#include "net/HttpClient.h"
#include "net/NetConfig.h"
#include "net/Security.h"
#include "util/Files.h"
#include "util/Json.h"

namespace qz {

namespace {

constexpr int kUiManifestTimeoutMs = 15000;
constexpr int kObjectTimeoutMs = 30000;
constexpr const char* kUiManifestPath = "/ui/manifest.json";
// Present in "ui/" only while the copy there is whole: it is removed before the first file changes
// and written after everything else.
constexpr const char* kMarker = ".completo";

// The hash becomes part of a file name and of a request path, so nothing but 64 lowercase hex
// digits may pass.
bool isLowerHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool bytesMatch(const std::vector<std::uint8_t>& bytes, const UiManifestEntry& e) {
    return bytes.size() == e.size && sha256Hex(bytes.data(), bytes.size()) == e.sha256;
}

// A file of the synchronised copy. Whatever unusable thing sits in its place
// (a directory, a link) is set aside, so that the verified file can be
// written under its name.
bool readSynced(const std::string& file, std::vector<std::uint8_t>& bytes) {
    const FileRead got = readRegularFile(file, bytes, {.maxBytes = HttpClient::kDefaultMaxBodyBytes});
    if (got.unusable()) setFileAside(file, got.reason);
    return got.ok();
}

// True when the file exists with exactly this size and hash.
bool fileMatches(const std::string& file, const UiManifestEntry& e) {
    // A file of another size needs no hashing; anything else goes through
    // readSynced, which sets it aside.
    std::error_code ec;
    // symlink_status does not follow links, so a link is not taken for a regular file even when
    // its target is one, and it goes on to readSynced.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) {
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec && size != e.size) return false;
    }
    std::vector<std::uint8_t> bytes;
    return readSynced(file, bytes) && bytesMatch(bytes, e);
}

void report(UiSyncProgress* p, int done, int total, int downloads) {
    if (!p) return;
    // The three numbers change under one lock, so a reader holding it never sees counts from
    // different steps.
    std::lock_guard<std::mutex> lock(p->mutex);
    p->filesDone = done;
    p->filesTotal = total;
    p->downloads = downloads;
}

bool cancelled(UiSyncProgress* p) { return p && p->cancel.load(); }

// The last complete copy, checked file by file against the manifest it was
// made from. Nothing is served that does not match.
bool useLocalCopy(const std::string& cache, const std::string& reason, std::string& uiDir) {
    const std::string root = cache + "ui/";
    std::vector<std::uint8_t> marker, saved;
    // The marker just has to be readable; its text is not compared with the manifest's version.
    if (!readSynced(root + kMarker, marker) || !readSynced(cache + "ui-manifest.json", saved)) {
        SDL_Log("UI: sem copia local da interface (%s)", reason.c_str());
        return false;
    }
    std::string version, error;
    std::vector<UiManifestEntry> files;
    int refused = 0;
    // Refused entries do not fail the copy; the files that parsed are the ones checked below.
    if (!parseUiManifest(std::string(saved.begin(), saved.end()), version, files, refused, error)) {
        SDL_Log("UI: copia local sem manifesto valido (%s)", error.c_str());
        return false;
    }
    for (const auto& e : files) {
        if (!fileMatches(root + e.path, e)) {
            SDL_Log("UI: copia local danificada em %s", e.path.c_str());
            return false;
        }
    }
    SDL_Log("UI: sem atualizacao (%s); usando a copia local versao %s", reason.c_str(), version.c_str());
    uiDir = root;
    return true;
}

} // namespace

// Accepts relative paths with forward slashes whose segments are all real names. "css/main.css"
// passes, while "a//b", "a/" and "../x" fail on an empty or dotted segment. The marker's own name
// is refused at the top level, so that a manifest cannot supply the proof of completeness itself.
bool isSafeUiPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    if (path.find(':') != std::string::npos) return false;  // drive letters and URL schemes
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find('/', start);
        const std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return path != kMarker;
}

// Fails when the text is not a JSON object with a files array. A bad entry is skipped and counted
// in refused, so one of them does not cost the whole manifest. An empty list is a success with no
// files.
bool parseUiManifest(const std::string& text, std::string& version, std::vector<UiManifestEntry>& files,
                     int& refused, std::string& error) {
    files.clear();
    refused = 0;
    std::string why;
    nlohmann::json doc = jsonParse(text, &why);
    if (!doc.is_object()) {
        error = doc.is_discarded() ? why : "nao e um objeto JSON";
        return false;
    }
    auto fit = doc.find("files");
    if (fit == doc.end() || !fit->is_array()) {
        error = "sem a lista files";
        return false;
    }
    auto vit = doc.find("version");
    if (vit != doc.end() && vit->is_string()) version = jsonAsString(*vit);
    else if (vit != doc.end() && vit->is_number()) version = vit->dump();
    else version.clear();
    for (const auto& item : *fit) {
        UiManifestEntry e;
        bool ok = item.is_object();
        if (ok) {
            auto p = item.find("path"), h = item.find("sha256"), s = item.find("size");
            // The size must be a non-negative integer: -1, 1.5 or a quoted "10" makes the entry
            // invalid.
            ok = p != item.end() && p->is_string() && h != item.end() && h->is_string() &&
                 s != item.end() && s->is_number_unsigned();
            if (ok) {
                e.path = jsonAsString(*p);
                e.sha256 = jsonAsString(*h);
                e.size = static_cast<std::uint64_t>(jsonAsInt64(*s));
            }
        }
        if (!ok || !isLowerHex64(e.sha256)) {
            SDL_Log("UI: entrada invalida no manifesto ignorada");
            ++refused;
            continue;
        }
        if (!isSafeUiPath(e.path)) {
            SDL_Log("UI: caminho recusado no manifesto: %s", e.path.c_str());
            ++refused;
            continue;
        }
        files.push_back(std::move(e));
    }
    return true;
}

std::string uiUpdateServerUrl() {
    for (const char* name : {"QZ_UPDATE_URL", "QZ_SERVER"}) {
        const char* v = SDL_getenv(name);
        // The first variable that is set and not empty wins, so QZ_UPDATE_URL goes before
        // QZ_SERVER and an empty value counts as unset.
        if (v && *v) return v;
    }
    return kDefaultServerUrl;
}

// Blocks on network and disk, with progress meant for another thread to watch and cancel; it may
// be null. uiDir is written only when the result is true.
bool syncInterfaceFiles(const std::string& serverUrl, const std::string& cacheDir, std::string& uiDir,
                        UiSyncProgress* progress) {
    std::string cache = cacheDir;
    // The paths below are built by plain appending, so "cache" becomes "cache/" here; an empty
    // directory stays empty and gives relative paths.
    if (!cache.empty() && cache.back() != '/') cache += '/';
    const std::string root = cache + "ui/";
    const std::string objects = cache + "ui-objects/";
    bool ok = false;

    // Every return below goes through this, or a thread waiting on progress would never see
    // finished.
    auto finish = [&](bool result) {
        if (progress) {
            std::lock_guard<std::mutex> lock(progress->mutex);
            progress->finished = true;
            progress->ok = result;
        }
        return result;
    };

    HttpClient http(serverUrl);
    HttpResponse r = http.get(kUiManifestPath, kUiManifestTimeoutMs);
    if (r.status != 200) {
        // Status 0 means no HTTP answer arrived, so the client's own error text is logged in place
        // of a code.
        const std::string why = r.status == 0 ? r.error : "HTTP " + std::to_string(r.status);
        SDL_Log("UI: manifesto da interface indisponivel (%s)", why.c_str());
        return finish(useLocalCopy(cache, "servidor sem manifesto", uiDir));
    }
    std::string version, error;
    std::vector<UiManifestEntry> files;
    int refused = 0;
    if (!parseUiManifest(r.body, version, files, refused, error)) {
        SDL_Log("UI: manifesto da interface invalido (%s)", error.c_str());
        return finish(useLocalCopy(cache, "manifesto invalido", uiDir));
    }
    SDL_Log("UI: manifesto versao %s com %zu arquivos", version.c_str(), files.size());

    // First make sure every needed object is present and verified; the
    // interface directory is only touched once nothing can fail any more.
    const int total = static_cast<int>(files.size());
    int done = 0, downloads = 0;
    // The pointers refer into files, which must not grow or be reordered from here on.
    std::vector<const UiManifestEntry*> pending;  // files whose verified object must be copied in
    report(progress, 0, total, 0);
    for (const auto& e : files) {
        // Checked between files, so a download already running is not cut short. Cancelling does
        // not fall back to the local copy.
        if (cancelled(progress)) return finish(false);
        if (!fileMatches(root + e.path, e)) {
            std::vector<std::uint8_t> bytes;
            const std::string objectFile = objects + e.sha256;
            // Objects are stored by hash, so contents fetched before are reused. If two paths list
            // the same hash, the first downloads the object and the second finds it here. It also
            // lets an interrupted run go on from the objects it had already stored.
            if (!readSynced(objectFile, bytes) || !bytesMatch(bytes, e)) {
                HttpResponse o = http.get("/ui/objects/" + e.sha256, kObjectTimeoutMs);
                ++downloads;
                bytes.assign(o.body.begin(), o.body.end());
                if (o.status != 200 || !bytesMatch(bytes, e)) {
                    if (o.status == 200) SDL_Log("UI: hash errado em %s", e.path.c_str());
                    else SDL_Log("UI: falha ao baixar %s (%s)", e.path.c_str(),
                                 o.status == 0 ? o.error.c_str() : std::to_string(o.status).c_str());
                    return finish(useLocalCopy(cache, "arquivo da interface falhou", uiDir));
                }
                if (!writeFileAtomic(objectFile, bytes.data(), bytes.size())) {
                    SDL_Log("UI: nao gravou %s", objectFile.c_str());
                    return finish(useLocalCopy(cache, "disco recusou a gravacao", uiDir));
                }
            }
            pending.push_back(&e);
        }
        report(progress, ++done, total, downloads);
    }

    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    // Removed before the first write, so a run that stops halfway leaves no marker and
    // useLocalCopy will not offer the mixed folder. With nothing pending the folder is already
    // right and the marker can stay.
    if (!pending.empty()) std::filesystem::remove(root + kMarker, ec);
    for (const UiManifestEntry* entry : pending) {
        // Read back and checked once more: only verified bytes enter the
        // interface directory.
        std::vector<std::uint8_t> bytes;
        if (!readSynced(objects + entry->sha256, bytes) || !bytesMatch(bytes, *entry) ||
            !writeFileAtomic(root + entry->path, bytes.data(), bytes.size())) {
            SDL_Log("UI: nao gravou %s", entry->path.c_str());
            // No fallback from here on: the marker is gone and the folder may hold files of two
            // versions. The next run finds what is left to copy by comparing hashes again.
            return finish(false);
        }
    }
    const std::string manifestText = r.body;
    // The && keeps the order: the marker is written only after the manifest it vouches for is on
    // disk.
    ok = writeFileAtomic(cache + "ui-manifest.json", reinterpret_cast<const std::uint8_t*>(manifestText.data()),
                         manifestText.size()) &&
         writeFileAtomic(root + kMarker, reinterpret_cast<const std::uint8_t*>(version.data()), version.size());
    if (!ok) {
        SDL_Log("UI: nao gravou o registro da interface em %s", root.c_str());
        return finish(false);
    }
    SDL_Log("UI: interface em dia (%zu atualizados, %d baixados, %d recusados)", pending.size(), downloads,
            refused);
    uiDir = root;
    return finish(true);
}

} // namespace qz
