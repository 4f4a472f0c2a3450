#pragma once
// The asset cache on disk: one file per content path under
// <cache directory>/assets/, named by the 64-bit FNV-1a hash of the path with
// its query. Every file carries a trailer (payload length, payload hash and a
// magic) so that a torn or damaged file is recognised and fetched again
// instead of being served.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// Writes the bytes to a unique temporary file beside `target` and renames it
// over `target`, so readers see either the old file or the complete new one.
// Creates missing parent directories. False (nothing left behind) on failure.
bool writeFileAtomic(const std::string& target, const std::uint8_t* data, std::size_t size);

class DiskCache {
public:
    // `dir` is the cache folder itself (ending with a separator or not); an
    // empty string disables the cache. Temporary files left by an earlier
    // run that ended mid-write are removed.
    explicit DiskCache(std::string dir);

    bool enabled() const { return !dir_.empty(); }
    const std::string& directory() const { return dir_; }

    // File that holds the entry of this content path.
    std::string fileFor(const std::string& path) const;

    // True with the payload in `out` for a complete, intact entry. A damaged
    // entry, or anything else found under its name, is logged, set aside
    // (util/Files.h) and reported as a miss.
    bool read(const std::string& path, std::vector<std::uint8_t>& out) const;
    // Stores the payload atomically; false when the disk refused it.
    bool write(const std::string& path, const std::uint8_t* data, std::size_t size) const;
    // Drops the entry (no error when absent).
    void remove(const std::string& path) const;

    static constexpr std::size_t kTrailerSize = 20;  // u64 length, u64 hash, "QZC1"
    // No entry is larger than the largest download plus its trailer.
    static constexpr std::size_t kMaxEntryBytes = (std::size_t{64} << 20) + kTrailerSize;

private:
    std::string dir_;
};

} // namespace qz
