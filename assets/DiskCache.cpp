/*
 * Stores downloaded assets as files made of the payload followed by a 20-byte trailer, and checks
 * that trailer on every read. Writes go to a temporary file that is renamed into place, a step
 * that writeFileAtomic() shares with the cache. A failed check turns into a miss, so the caller
 * can fetch the asset again. With an empty directory, read, write and remove do nothing.
 */
#include "assets/DiskCache.h"
#include "net/HttpClient.h"
#include "util/Files.h"
#include "util/Hash.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>

namespace qz {

namespace {

constexpr char kMagic[4] = {'Q', 'Z', 'C', '1'};
// Ties the two limits together: if the download limit grew alone, read() would refuse entries that
// write() had stored.
static_assert(DiskCache::kMaxEntryBytes == HttpClient::kDefaultMaxBodyBytes + DiskCache::kTrailerSize);

// Lowest byte first whatever the machine, so 300 is stored as 2C 01 and six zero bytes. getU64()
// is the exact reverse.
void putU64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t getU64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// The system may accept fewer bytes than asked, so the loop goes on from where it stopped. A size
// of zero succeeds without touching `data`, which lets writeFileAtomic() pass a null second part.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::atomic<std::uint64_t> g_tempCounter{0};

} // namespace

static bool writeFileAtomicParts(const std::string& target, const std::uint8_t* a, std::size_t an,
                                 const std::uint8_t* b, std::size_t bn) {
    std::error_code ec;
    std::filesystem::path tp(target);
    if (tp.has_parent_path()) std::filesystem::create_directories(tp.parent_path(), ec);
    char suffix[64];
    // Process id and counter keep concurrent writers of one target apart: process 42 first writes
    // "x.bin.tmp42.0". Staying beside the target keeps the rename within one folder, and the
    // ".tmp" is what the DiskCache constructor looks for.
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%" PRIu64, static_cast<long>(::getpid()),
                  g_tempCounter.fetch_add(1));
    const std::string temp = target + suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, a, an) && writeAll(fd, b, bn);
    // Some file systems report a failed write only at close, so its result counts before the
    // rename may replace the old file.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool writeFileAtomic(const std::string& target, const std::uint8_t* data, std::size_t size) {
    return writeFileAtomicParts(target, data, size, nullptr, 0);
}

DiskCache::DiskCache(std::string dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    // fileFor() joins folder and name by plain concatenation, so the separator has to be there.
    if (dir_.back() != '/') dir_ += '/';
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // A run that died between writing a temporary file and renaming it leaves
    // the temporary behind; it is never read, so just clear it away.
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".tmp") != std::string::npos) std::filesystem::remove(it->path(), ec);
    }
}

std::string DiskCache::fileFor(const std::string& path) const {
    char name[32];
    // Padded to 16 hex digits, so every entry name has the same length and none can contain
    // ".tmp", which the constructor's sweep removes.
    std::snprintf(name, sizeof name, "%016" PRIx64 ".bin", fnv1a64(path));
    return dir_ + name;
}

bool DiskCache::read(const std::string& path, std::vector<std::uint8_t>& out) const {
    out.clear();
    if (!enabled()) return false;
    const std::string file = fileFor(path);
    std::vector<std::uint8_t> bytes;
    const FileRead got = readRegularFile(file, bytes, {.maxBytes = kMaxEntryBytes});
    // An absent entry is the ordinary miss and stays silent; other failures are logged and set
    // aside below.
    if (got.status == FileReadStatus::Missing) return false;
    std::string why = got.reason;
    if (got.ok()) {
        // A file of exactly 20 bytes passes: it is an entry with an empty payload, for which
        // read() returns true and leaves `out` empty.
        if (bytes.size() < kTrailerSize) {
            why = "curta demais";
        } else {
            const std::uint8_t* t = bytes.data() + bytes.size() - kTrailerSize;
            const std::size_t payload = bytes.size() - kTrailerSize;
            // The cheap tests come first and the hash over the whole payload last. A 1020-byte
            // file must end in the magic and state a length of 1000; one that lost its tail
            // normally fails at the magic already.
            if (std::memcmp(t + 16, kMagic, 4) != 0) why = "sem marca";
            else if (getU64(t) != payload) why = "tamanho errado";
            else if (getU64(t + 8) != fnv1a64(bytes.data(), payload)) why = "conteudo alterado";
        }
    }
    if (!why.empty()) {
        // Kept under another name rather than deleted: whatever is there
        // (a damaged entry, a directory) stays for a look, and the entry's
        // own name is free for the fresh download.
        SDL_Log("CACHE: entrada corrompida %s (%s), sera baixada de novo", path.c_str(), why.c_str());
        setFileAside(file, why);
        return false;
    }
    // `out` receives the bytes only here, after every check and without the trailer; on each
    // failure it stays empty.
    bytes.resize(bytes.size() - kTrailerSize);
    out.swap(bytes);
    return true;
}

bool DiskCache::write(const std::string& path, const std::uint8_t* data, std::size_t size) const {
    if (!enabled()) return false;
    // Layout: length at 0, payload hash at 8, magic at 16. read() relies on the same offsets.
    std::uint8_t trailer[kTrailerSize];
    putU64(trailer, size);
    putU64(trailer + 8, fnv1a64(data, size));
    std::memcpy(trailer + 16, kMagic, 4);
    if (!writeFileAtomicParts(fileFor(path), data, size, trailer, kTrailerSize)) {
        SDL_Log("CACHE: nao gravou %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void DiskCache::remove(const std::string& path) const {
    if (!enabled()) return;
    std::error_code ec;
    std::filesystem::remove(fileFor(path), ec);
}

} // namespace qz
