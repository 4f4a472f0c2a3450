#pragma once
// Reading the files the program finds on disk (its cache directory, the
// interface directory) without trusting what is there: only a regular file is
// read, never more than the caller allows, and whatever is found in place of
// a file (a directory, a fifo, a device, a link) is refused with a reason fit
// for a log line instead of blocking, crashing or allocating its "size".
//
// A file that is there but cannot be used is set aside under a new name
// rather than deleted or overwritten, so that nothing a user had is lost.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

enum class FileReadStatus : std::uint8_t {
    Ok,
    Missing,     // nothing under that name
    NotRegular,  // a directory, fifo, socket, device, or a symbolic link that is not followed
    TooLarge,    // more bytes than the caller allows
    Unreadable,  // opening or reading it failed (permissions, I/O error)
};

enum class FileLinks : std::uint8_t {
    Refuse,  // files the program writes itself: a link in their place is not theirs
    Follow,  // shipped or developer-provided files, which may be links
};

enum class FileOverCap : std::uint8_t {
    Refuse,      // a file longer than the cap is not read at all
    KeepPrefix,  // only its first maxBytes bytes are read
};

struct FileLimits {
    std::size_t maxBytes = 0;
    FileOverCap overCap = FileOverCap::Refuse;
    FileLinks links = FileLinks::Refuse;
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    std::string reason;  // a few words for a log line ("e um diretorio"); empty when ok

    bool ok() const { return status == FileReadStatus::Ok; }
    // Something is there under that name but cannot be used as the file.
    bool unusable() const { return status != FileReadStatus::Ok && status != FileReadStatus::Missing; }
};

// The whole file into `out` (emptied first, and left empty on failure). The
// size check is made on the open descriptor, and the read runs to the end of
// the file in a loop, so a file that grows or lies about its size is still
// held to the cap.
FileRead readRegularFile(const std::string& path, std::string& out, const FileLimits& limits);
FileRead readRegularFile(const std::string& path, std::vector<std::uint8_t>& out, const FileLimits& limits);

// True when `path` names a regular file (links followed); nothing is opened.
bool isRegularFile(const std::string& path);

// Moves whatever is at `path` (a file, a directory, a link) out of the way:
// it is renamed to "<path>.invalido-<YYYYMMDD-HHMMSS>", with "-2", "-3", ...
// added when that name is taken, never replacing anything. Logs both names
// and `why`. Returns the new name; empty when nothing could be renamed (also
// logged).
std::string setFileAside(const std::string& path, std::string_view why);

// The suffix every set-aside name carries after the original name.
inline constexpr std::string_view kSetAsideMark = ".invalido-";

}  // namespace qz
