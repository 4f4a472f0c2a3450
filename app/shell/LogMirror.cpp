/*
 * Copies SDL's log messages into a file while still passing them to the output function found at
 * opening. open() saves that function and installs output() with this object as its user data;
 * each message then goes through write() and on to the saved function. The mutex guards the file
 * pointer and keeps lines from different threads whole.
 */
#include "app/shell/LogMirror.h"

#include <unistd.h>

#include "util/PrivateFile.h"

namespace qz {

std::string formatLogLine(double seconds, std::string_view message) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%8.2f] ", seconds);
    std::string line(stamp);
    line.append(message);
    line.push_back('\n');
    return line;
}

LogMirror::~LogMirror() { close(); }

bool LogMirror::open(const std::string& path, std::string* why) {
    // Closing first also uninstalls the mirror; otherwise a second open would save output() as its
    // own predecessor and every message would recurse without end.
    close();
    const int fd = openPrivateFile(path, why);
    if (fd < 0) return false;
    std::FILE* f = ::fdopen(fd, "w");
    if (!f) {
        // fdopen did not take over the descriptor, so it is still ours to close.
        if (why) *why = "sem memoria para o arquivo";
        ::close(fd);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        file_ = f;
    }
    SDL_LogGetOutputFunction(&previous_, &previousData_);
    SDL_LogSetOutputFunction(&LogMirror::output, this);
    return true;
}

void LogMirror::close() {
    SDL_LogOutputFunction current = nullptr;
    void* currentData = nullptr;
    SDL_LogGetOutputFunction(&current, &currentData);
    // Restores only while this mirror is still the installed output, so a function set by someone
    // else later is left in place.
    if (current == &LogMirror::output && currentData == this)
        SDL_LogSetOutputFunction(previous_, previousData_);
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void LogMirror::write(std::string_view message) {
    double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    std::string line = formatLogLine(seconds, message);
    std::lock_guard lock(mutex_);
    // A message arriving before open() or after close() is dropped here.
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

void LogMirror::output(void* userdata, int category, SDL_LogPriority priority, const char* message) {
    auto* self = static_cast<LogMirror*>(userdata);
    self->write(message ? message : "");
    if (self->previous_) self->previous_(self->previousData_, category, priority, message);
}

}  // namespace qz
