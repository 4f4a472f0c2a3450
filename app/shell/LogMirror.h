#pragma once
// Mirrors every SDL log message into the performance log of the cache
// directory, "[%8.2f] " (seconds since start) + message + newline, flushed
// at once so that nothing is lost when the program dies, and then hands the
// message on to the output function that was installed before (SDL's own).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace qz {

// The line written for one message.
std::string formatLogLine(double secondsSinceStart, std::string_view message);

class LogMirror {
public:
    using Clock = std::chrono::steady_clock;

    explicit LogMirror(Clock::time_point start = Clock::now()) : start_(start) {}
    ~LogMirror();
    LogMirror(const LogMirror&) = delete;
    LogMirror& operator=(const LogMirror&) = delete;

    // Opens (truncating) the file and installs the mirror as SDL's log output.
    // The file is private to the user and never opened through a symbolic
    // link. False when the file cannot be opened or is refused (`why`, when
    // given, says why); SDL's output is then left alone.
    bool open(const std::string& path, std::string* why = nullptr);
    // Puts the previous output function back and closes the file.
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Writes one line to the file (any thread).
    void write(std::string_view message);

private:
    static void output(void* userdata, int category, SDL_LogPriority priority, const char* message);

    Clock::time_point start_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

}  // namespace qz
