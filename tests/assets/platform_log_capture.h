#pragma once
// Collects SDL log lines for one test (any thread may log) and restores the
// previous output function afterwards.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace qz::test {

class LogCapture {
public:
    LogCapture() {
        SDL_LogGetOutputFunction(&prevFn_, &prevData_);
        SDL_LogSetOutputFunction(&LogCapture::output, this);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(prevFn_, prevData_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lk(m_);
        return lines_;
    }

    // Lines that begin with `prefix`.
    int count(const std::string& prefix) const {
        std::lock_guard lk(m_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    bool contains(const std::string& line) const {
        std::lock_guard lk(m_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

    // Waits until a line beginning with `prefix` arrived (false after `limit`).
    bool waitFor(const std::string& prefix, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lk(m_);
        return cv_.wait_for(lk, limit, [&] {
            return std::any_of(lines_.begin(), lines_.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        });
    }

private:
    static void output(void* self, int, SDL_LogPriority, const char* message) {
        auto* c = static_cast<LogCapture*>(self);
        {
            std::lock_guard lk(c->m_);
            c->lines_.emplace_back(message ? message : "");
        }
        c->cv_.notify_all();
    }

    SDL_LogOutputFunction prevFn_ = nullptr;
    void* prevData_ = nullptr;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::string> lines_;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// A private temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string tmpl = "/tmp/qz-platform.XXXXXX";
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace qz::test
