#pragma once
// Collects every line written through SDL_Log while it is alive (any thread
// may log) and puts the previous output function back afterwards. A thread
// may still be inside SDL_Log with this capture as its target when the
// capture ends, so the output checks that its target is still alive.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qz::test {

class LogCapture {
public:
    LogCapture() {
        std::lock_guard live(liveMutex());
        liveCaptures().insert(this);
        SDL_LogGetOutputFunction(&previous_, &previousData_);
        SDL_LogSetOutputFunction(&LogCapture::output, this);
    }
    ~LogCapture() {
        std::lock_guard live(liveMutex());
        SDL_LogSetOutputFunction(previous_, previousData_);
        liveCaptures().erase(this);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Every line, each followed by a newline.
    std::string all() const {
        std::string out;
        for (const std::string& line : lines()) out += line + "\n";
        return out;
    }
    // True when some line holds `text`.
    bool contains(const std::string& text) const {
        return countWhere([&](const std::string& l) { return l.find(text) != std::string::npos; }) > 0;
    }
    // True when some line is exactly `line`.
    bool hasLine(const std::string& line) const {
        return countWhere([&](const std::string& l) { return l == line; }) > 0;
    }
    // Lines that begin with `prefix`.
    int count(const std::string& prefix) const {
        return countWhere([&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // Lines that hold `text` anywhere.
    int countContaining(const std::string& text) const {
        return countWhere([&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Waits until a line beginning with `prefix` arrived (false after `limit`).
    bool waitFor(const std::string& prefix, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] {
            return std::any_of(lines_.begin(), lines_.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    template <typename Pred>
    int countWhere(Pred pred) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), pred));
    }
    static std::mutex& liveMutex() {
        static std::mutex m;
        return m;
    }
    static std::set<const void*>& liveCaptures() {
        static std::set<const void*> s;
        return s;
    }
    static void output(void* self, int, SDL_LogPriority, const char* message) {
        std::lock_guard live(liveMutex());
        if (!liveCaptures().count(self)) return;  // the capture ended meanwhile
        auto* capture = static_cast<LogCapture*>(self);
        {
            std::lock_guard lock(capture->mutex_);
            capture->lines_.emplace_back(message ? message : "");
        }
        capture->arrived_.notify_all();
    }

    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
};

}  // namespace qz::test
