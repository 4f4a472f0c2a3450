/*
 * Swaps SDL's log output for a function that appends each message to a list, and puts the previous
 * output back when the object ends. Messages may come from other threads, so a mutex guards the
 * list and readers work on a copy. Captures alive at the same time must end in reverse order,
 * since each restores what it found.
 */
#pragma once
// Collects everything written through SDL_Log while it is alive.

#include <SDL.h>

#include <mutex>
#include <string>
#include <vector>

namespace qz::test {

class LogCapture {
public:
    LogCapture() {
        SDL_LogGetOutputFunction(&oldFn_, &oldData_);
        SDL_LogSetOutputFunction(&LogCapture::write, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(oldFn_, oldData_); }
    // SDL holds the address of this object, so a copy would not be the one receiving messages.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    std::string all() {
        std::string out;
        for (auto& l : lines()) out += l + "\n";
        return out;
    }
    bool contains(const std::string& text) { return all().find(text) != std::string::npos; }

private:
    static void write(void* self, int, SDL_LogPriority, const char* message) {
        auto* cap = static_cast<LogCapture*>(self);
        std::lock_guard<std::mutex> lock(cap->mutex_);
        // A null message is kept as an empty line, because a std::string must not be built from
        // null.
        cap->lines_.emplace_back(message ? message : "");
    }

    SDL_LogOutputFunction oldFn_ = nullptr;
    void* oldData_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace qz::test
