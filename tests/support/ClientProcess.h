#pragma once
// The real program (QZ_BINARY) as a child process of a test, and what it
// leaves behind that tests read: the event dumps "ev_<n>_<name>.json" and the
// screenshots of its own screenshot hook.
//
//   ClientProcess client;
//   ASSERT_TRUE(client.start({"QZ_SERVER=...", ...}, cache / "stderr.txt")) << client.error();
//   ...
//   const ClientProcess::Exit end = client.stop();
//
// The child gets the test's own environment without the variables that
// steer a bot sign-in or the event dumps (a test names those itself), then
// the variables the test passes.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb_image.h>

extern char** environ;

namespace qz::test {

// The program under test; empty when QZ_BINARY does not name a file.
inline std::string clientBinary() {
    const char* bin = std::getenv("QZ_BINARY");
    if (!bin || !*bin || !std::filesystem::exists(bin)) return {};
    return bin;
}

// The event dumps of a cache directory by number (handling order) -> event name.
inline std::map<int, std::string> dumpedEvents(const std::filesystem::path& dir) {
    std::map<int, std::string> out;
    static const std::regex dump(R"(ev_(\d+)_(.+)\.json)");
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string f = e.path().filename().string();
        if (std::regex_match(f, m, dump)) out[std::stoi(m[1])] = m[2];
    }
    return out;
}

// A dumped event, parsed once its file is whole: the client may still be
// writing the newest dump while a test lists the folder. A dump that does
// not parse within two seconds comes back as it reads (a discarded value).
inline nlohmann::json readDump(const std::filesystem::path& dir, int number, const std::string& name) {
    const std::filesystem::path path = dir / ("ev_" + std::to_string(number) + "_" + name + ".json");
    nlohmann::json doc;
    for (int i = 0; i < 200; ++i) {  // hang guard only
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_discarded()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return doc;
}

// A screenshot the program saved as BMP, read only once it is whole (a BMP
// states its own size in bytes 2..5). RGBA pixels; false while the file is
// missing or still being written.
inline bool readFinishedScreenshot(const std::filesystem::path& path, std::vector<unsigned char>& pixels, int& width,
                                   int& height) {
    // One read of the whole file: a character-wise copy of a window-sized
    // picture takes a second or more in the unoptimised, sanitized tests.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size < 6) return false;
    std::string bmp(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(bmp.data(), static_cast<std::streamsize>(bmp.size()))) return false;
    std::size_t declared = 0;
    for (int i = 5; i >= 2; --i) declared = declared << 8 | static_cast<unsigned char>(bmp[static_cast<std::size_t>(i)]);
    if (declared == 0 || bmp.size() != declared) return false;
    int n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bmp.data()),
                                              static_cast<int>(bmp.size()), &width, &height, &n, 4);
    if (!px) return false;
    pixels.assign(px, px + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(px);
    return true;
}

// The environment `base` with the variables of `extra` put in: one named in
// both takes the value `extra` gives it, the others are added.
inline std::vector<std::string> withVariables(std::vector<std::string> base, const std::vector<std::string>& extra) {
    for (const std::string& v : extra) {
        const std::string name = v.substr(0, v.find('=') + 1);
        bool replaced = false;
        for (std::string& b : base)
            if (b.rfind(name, 0) == 0) b = v, replaced = true;
        if (!replaced) base.push_back(v);
    }
    return base;
}

class ClientProcess {
public:
    struct Exit {
        bool exited = false;   // ended by itself after SIGTERM (not killed, not crashed)
        int code = -1;         // exit code when it exited
        int signal = 0;        // the signal that ended it otherwise
        double seconds = 0.0;  // from SIGTERM to the end of the process; -1 when it had ended before
    };

    ClientProcess() = default;
    ~ClientProcess() { kill(); }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    // Starts the program with `extraEnv` added to the environment; its
    // standard error goes to `stderrFile`, its standard output to
    // `stdoutFile` (an empty path: /dev/null). False, with error() set, when
    // QZ_BINARY is not set or the program cannot be started.
    bool start(const std::vector<std::string>& extraEnv, const std::filesystem::path& stderrFile,
               const std::filesystem::path& stdoutFile = {}) {
        const std::string binary = clientBinary();
        if (binary.empty()) return fail("QZ_BINARY not set");
        std::vector<std::string> env;
        bool rasterThreadsNamed = false, frameCapNamed = false;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("QZ_BOT_", 0) == 0 || v.rfind("QZ_DUMP_EV=", 0) == 0) continue;
            rasterThreadsNamed = rasterThreadsNamed || v.rfind(kRasterThreads, 0) == 0;
            frameCapNamed = frameCapNamed || v.rfind(kFrameCap, 0) == 0;
            env.push_back(v);
        }
        for (const std::string& v : extraEnv) {
            rasterThreadsNamed = rasterThreadsNamed || v.rfind(kRasterThreads, 0) == 0;
            frameCapNamed = frameCapNamed || v.rfind(kFrameCap, 0) == 0;
        }
        // Where CTest sets QZ_E2E_FPS_CAP (tests/CMakeLists.txt), the client
        // draws at most that many frames a second whatever its settings say.
        // The sanitized client draws every frame on the processor, so a run
        // costs about its frame count; its steps, hooks and checks go by
        // game time and by the replies, logs and pictures that come, so it
        // takes the same time with fewer frames. A test that needs more
        // frames names its own QZ_FPS_CAP.
        const char* e2eCap = std::getenv("QZ_E2E_FPS_CAP");
        if (!frameCapNamed && e2eCap && *e2eCap) env.push_back(std::string(kFrameCap) + e2eCap);
        // The software renderer draws on the program's own thread: with a
        // thread of its own per core, handing every frame's tiles out and
        // waiting for them cost a fifth to a third more processor time than
        // one thread drawing them, and the test machines run several clients
        // at once. Scripted steps and hooks are timed in game seconds, so a
        // slower frame only means fewer frames. A test's environment may
        // still name its own number.
        if (!rasterThreadsNamed) env.push_back(std::string(kRasterThreads) + "0");
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string arg0 = binary;
        char* argv[] = {arg0.data(), nullptr};
        const std::string out = stdoutFile.empty() ? std::string("/dev/null") : stdoutFile.string();
        const std::string err = stderrFile.string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            return fail("posix_spawn failed");
        }
        ended_ = false;
        return true;
    }

    // False once the program has ended (whatever ended it).
    bool alive() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            ended_ = true;
            endStatus_ = status;
            return false;
        }
        return true;
    }

    // Polls `done` every 50 ms for at most `seconds`; gives up early when the
    // program has ended.
    bool waitUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (done()) return true;
            if (!alive() || std::chrono::steady_clock::now() >= end) return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Ends the program the way a window close does: SIGTERM, then SIGKILL
    // after `graceSeconds`. `whileWaiting` runs every 10 ms meanwhile (a test
    // that times how the program answers watches its log there).
    Exit stop(double graceSeconds = 20.0, const std::function<void()>& whileWaiting = {}) {
        Exit out;
        int status = endStatus_;
        if (pid_ > 0) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto since = [&t0] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            };
            ::kill(pid_, SIGTERM);
            bool killed = false;
            for (;;) {
                if (whileWaiting) whileWaiting();
                if (waitpid(pid_, &status, WNOHANG) == pid_) break;
                if (since() > graceSeconds) {
                    ::kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    killed = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            out.seconds = since();
            pid_ = -1;
            out.exited = !killed && WIFEXITED(status);
        } else if (!ended_) {
            return out;
        } else {
            out.seconds = -1.0;
        }
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return out;
    }

    // Ends the program at once (a test that failed midway).
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &endStatus_, 0);
        pid_ = -1;
        ended_ = true;
    }

    bool running() const { return pid_ > 0; }
    // The program's process id while it runs; -1 otherwise.
    pid_t pid() const { return pid_; }
    const std::string& error() const { return error_; }

private:
    static constexpr const char* kRasterThreads = "LP_NUM_THREADS=";
    static constexpr const char* kFrameCap = "QZ_FPS_CAP=";

    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }

    pid_t pid_ = -1;
    bool ended_ = false;
    int endStatus_ = 0;
    std::string error_;
};

}  // namespace qz::test
