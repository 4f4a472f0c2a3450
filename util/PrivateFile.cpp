#include "util/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qz {
namespace {

std::string reasonFor(int error) {
    switch (error) {
    case ELOOP: return "e um link simbolico";
    case EISDIR: return "e um diretorio";
    case EACCES:
    case EPERM: return "sem permissao";
    case ENOENT:
    case ENOTDIR: return "pasta inexistente";
    case ENXIO: return "nao e um arquivo comum";
    default: return std::strerror(error);
    }
}

}  // namespace

int openPrivateFile(const std::string& path, std::string* why) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the open; it is
    // refused below like any other file that is not a regular one.
    const int fd =
        ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (why) *why = reasonFor(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (why) *why = "nao e um arquivo comum";
        return -1;
    }
    // A file left by an older run keeps its mode through O_TRUNC; make it
    // private too (a failure leaves it as the user set it).
    if ((st.st_mode & 0077) != 0) (void)::fchmod(fd, S_IRUSR | S_IWUSR);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool writePrivateFile(const std::string& path, std::string_view data, std::string* why) {
    const int fd = openPrivateFile(path, why);
    if (fd < 0) return false;
    bool ok = true;
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (why) *why = n < 0 ? reasonFor(errno) : "nada gravado";
            ok = false;
            break;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && ok) {
        if (why) *why = reasonFor(errno);
        ok = false;
    }
    return ok;
}

bool replacePrivateFile(const std::string& path, std::string_view data, std::string* why) {
    const std::string temp = path + ".tmp";
    if (!writePrivateFile(temp, data, why)) {
        (void)::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (why) *why = reasonFor(errno);
        (void)::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace qz
