#include "util/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace qz {
namespace {

FileRead failure(FileReadStatus status, std::string reason) {
    return {status, std::move(reason)};
}

FileRead openFailure(int err, FileLinks links) {
    switch (err) {
    case ENOENT: return failure(FileReadStatus::Missing, "ausente");
    // O_NOFOLLOW reports a link in the last place as ELOOP.
    case ELOOP:
        return links == FileLinks::Refuse ? failure(FileReadStatus::NotRegular, "e um link simbolico")
                                          : failure(FileReadStatus::Unreadable, "links em laco");
    // A socket cannot be opened at all.
    case ENXIO: return failure(FileReadStatus::NotRegular, "nao e um arquivo comum");
    case EACCES:
    case EPERM: return failure(FileReadStatus::Unreadable, "sem permissao de leitura");
    default: return failure(FileReadStatus::Unreadable, std::strerror(err));
    }
}

ssize_t readSome(int fd, void* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

template <class Buffer>
FileRead readFrom(int fd, Buffer& out, const FileLimits& limits) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failure(FileReadStatus::Unreadable, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return failure(FileReadStatus::NotRegular, "e um diretorio");
    if (!S_ISREG(st.st_mode)) return failure(FileReadStatus::NotRegular, "nao e um arquivo comum");
    // Opened without blocking so that a fifo could not hold the open; a
    // regular file reads the same either way, but say what is meant.
    if (const int fl = ::fcntl(fd, F_GETFL); fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);

    const std::size_t cap = limits.maxBytes;
    const bool keepPrefix = limits.overCap == FileOverCap::KeepPrefix;
    const auto statSize = static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0));
    if (statSize > cap && !keepPrefix)
        return failure(FileReadStatus::TooLarge, "maior que " + std::to_string(cap) + " bytes");

    // The size the descriptor reported is only a first guess: the read goes
    // on to the end of the file, held to the cap.
    out.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(statSize, cap)));
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (got >= cap && keepPrefix) break;
            unsigned char probe = 0;
            const ssize_t n = readSome(fd, &probe, 1);
            if (n < 0) return failure(FileReadStatus::Unreadable, std::strerror(errno));
            if (n == 0) break;  // the end, where the size said
            if (got >= cap) return failure(FileReadStatus::TooLarge, "maior que " + std::to_string(cap) + " bytes");
            out.resize(std::min(cap, std::max(got * 2, got + 4096)));
            out[got++] = static_cast<typename Buffer::value_type>(probe);
            continue;
        }
        const ssize_t n = readSome(fd, out.data() + got, out.size() - got);
        if (n < 0) return failure(FileReadStatus::Unreadable, std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return {FileReadStatus::Ok, {}};
}

template <class Buffer>
FileRead readFile(const std::string& path, Buffer& out, const FileLimits& limits) {
    out.clear();
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (limits.links == FileLinks::Refuse) flags |= O_NOFOLLOW;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return openFailure(errno, limits.links);
    FileRead result = readFrom(fd, out, limits);
    ::close(fd);
    if (!result.ok()) {
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

// "20240131-235959", local time.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "0";
    if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames without ever replacing what is at `to`; errno EEXIST when taken.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: look first. Racy only against another
    // program making the very same new name in the same second.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FileRead readRegularFile(const std::string& path, std::string& out, const FileLimits& limits) {
    return readFile(path, out, limits);
}

FileRead readRegularFile(const std::string& path, std::vector<std::uint8_t>& out, const FileLimits& limits) {
    return readFile(path, out, limits);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string setFileAside(const std::string& path, std::string_view why) {
    const std::string base = path + std::string(kSetAsideMark) + timeStamp();
    constexpr int kTries = 100;
    for (int n = 1; n <= kTries; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, target)) {
            SDL_Log("Arquivo: %s separado como %s (%.*s)", path.c_str(), target.c_str(), static_cast<int>(why.size()),
                    why.data());
            return target;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) break;
    }
    SDL_Log("Arquivo: %s nao pode ser separado (%.*s): %s", path.c_str(), static_cast<int>(why.size()), why.data(),
            std::strerror(errno));
    return {};
}

}  // namespace qz
