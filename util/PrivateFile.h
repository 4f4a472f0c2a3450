#pragma once
// Files the program writes for its user only (the performance log, test
// dumps): they may hold what the session saw, so they are created with mode
// 0600, never written through a symbolic link (a link planted in the cache
// directory would otherwise truncate its target), and only ever regular files.

#include <string>
#include <string_view>

namespace qz {

// Opens `path` for writing, truncated (created when missing), close-on-exec.
// Returns the descriptor, or -1 when the path is a symbolic link, not a
// regular file or cannot be opened; `why` (when given) then says why in a
// few words fit for a log line.
int openPrivateFile(const std::string& path, std::string* why = nullptr);

// Writes `data` as the whole content of `path`, opened as above. False (and
// `why`) when the file was refused or a write failed.
bool writePrivateFile(const std::string& path, std::string_view data, std::string* why = nullptr);

// The same, but written to "<path>.tmp" first and renamed over `path`, so a
// reader (or a crash mid-write) never finds half a file: `path` holds either
// its old content or all of `data`. The temporary file is removed on failure.
bool replacePrivateFile(const std::string& path, std::string_view data, std::string* why = nullptr);

}  // namespace qz
