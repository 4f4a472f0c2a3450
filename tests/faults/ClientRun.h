#pragma once
// One run of the real program (QZ_BINARY) against a fake service of its own,
// for the fault tables: the bot signs in as "ana" and plays the first
// character; everything is read back from outside, as a player's machine
// would show it: the event dumps and "desempenho.log" in the cache
// directory, the program's standard error, what the service received, and
// how the program ends on SIGTERM.
//
//   ClientRun run("poll-500");
//   ASSERT_TRUE(run.startIntoMap()) << run.diagnosis();
//   run.service().script(R"([{"path": "/api/poll", "times": 2, "status": 500}])");
//   ...
//   const ClientRun::Exit end = run.stop();

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ClientProcess.h"
#include "support/FakeService.h"

namespace qz::test {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Files of the cache directory that a fault in the service must never
// rewrite, and what every run starts with. The settings also cap the frame
// rate, so that several runs side by side stay light.
struct KeptFile {
    const char* name;
    const char* seed;
};
inline constexpr KeptFile kKeptFiles[] = {
    {"hud.json",
     R"({"quality":1,"fxLevel":2,"fps":20,"fpsPc":1,"speed":1,"battleZoom":70,"battleZoomDef":70,)"
     R"("musicVol":45,"sfxVol":70,"sfx":true,"chatSize":1,"opt":{},"sysFavs":[]})"},
    {"contas.json",
     R"([{"username":"ana","charName":"Heroi","charClass":"Soldado Engenheiro","level":12,"lastUsed":1700000000,)"
     R"("hasToken":false}])"},
    {"aparelho.txt", "0123456789abcdef0123456789abcdef"},
};

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ClientRun {
public:
    struct Exit {
        bool exited = false;     // ended by itself after SIGTERM (not killed, not crashed)
        int code = -1;           // exit code when it exited
        int signal = 0;          // the signal that ended it otherwise
        double answered = -1.0;  // from SIGTERM to the frame loop's "FIM:" log line
        double seconds = 0.0;    // from SIGTERM to the end of the process
    };

    explicit ClientRun(const std::string& label) {
        std::string safe = label;
        for (char& c : safe)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        cache_ = fs::temp_directory_path() / ("qz-faults-" + std::to_string(getpid()) + "-" + safe);
        std::error_code ec;
        fs::remove_all(cache_, ec);
        fs::create_directories(cache_);
        for (const KeptFile& f : kKeptFiles) std::ofstream(cache_ / f.name, std::ios::binary) << f.seed;
    }
    ~ClientRun() {
        process_.kill();
        std::error_code ec;
        fs::remove_all(cache_, ec);
    }
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    FakeService& service() { return service_; }
    const fs::path& cache() const { return cache_; }

    // Starts the program with `extra` variables after the usual ones; false
    // (with why() set) when it cannot run here.
    bool start(const std::vector<std::string>& extra = {}) {
        if (!service_.running()) return fail("fake service: " + service_.error());
        const std::string url = service_.baseUrl();
        // A small hidden window: several runs side by side stay light. Where
        // CTest sets QZ_E2E_CLOCK_RATE, the game clock runs that many times
        // as fast, as in the other end-to-end runs: the frame loop's beacon,
        // due every 5 game seconds, then comes sooner, and so does the end
        // of every wait keyed to it. The network's timeouts, poll intervals
        // and give-up window go by the wall clock and keep their length.
        const char* rate = std::getenv("QZ_E2E_CLOCK_RATE");
        std::vector<std::string> env = {
            "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1", "QZ_WINDOW=320x240",
            std::string("QZ_CLOCK_RATE=") + (rate && *rate ? rate : "1"),
            "QZ_BOT_USER=ana", "QZ_BOT_PASS=segredo1", "QZ_DUMP_EV=", "QZ_SERVER=" + url, "QZ_UPDATE_URL=" + url,
            "QZ_CACHE_DIR=" + cache_.string() + "/", "QZ_UI_DIR=" + FakeService::sourceDir() + "/ui"};
        // A variable named in `extra` replaces its value here.
        if (!process_.start(withVariables(std::move(env), extra), cache_ / "stderr.txt", cache_ / "stdout.txt"))
            return fail(process_.error());
        return true;
    }

    // Starts the program and waits until it is in the map and has handled
    // the entry (an event after "qz:entered" was dumped).
    bool startIntoMap() {
        if (!start()) return false;
        if (!waitUntil([&] { return entered() >= 0 && lastEvent() > entered(); }, 60))
            return fail("the bot did not reach the map");
        return true;
    }

    bool waitUntil(const std::function<bool()>& done, double seconds) { return process_.waitUntil(done, seconds); }
    bool alive() { return process_.alive(); }

    // ---- event dumps: "ev_<n>_<name>.json", numbered in handling order ----

    std::map<int, std::string> events() const { return dumpedEvents(cache_); }
    int lastEvent() const {
        const auto all = events();
        return all.empty() ? -1 : all.rbegin()->first;
    }
    // The numbers of the dumps of `name` handled after number `after`.
    std::vector<int> eventsAfter(const std::string& name, int after) const {
        std::vector<int> out;
        for (const auto& [n, e] : events())
            if (n > after && e == name) out.push_back(n);
        return out;
    }
    bool hasEventAfter(const std::string& name, int after) const { return !eventsAfter(name, after).empty(); }
    int entered() const {
        const auto list = eventsAfter("qz:entered", -1);
        return list.empty() ? -1 : list.front();
    }
    json payload(int number, const std::string& name) const {
        return readDump(cache_, number, name);
    }

    // ---- what the program wrote ----

    std::string log() const { return readText(cache_ / "desempenho.log"); }
    std::string errors() const { return readText(cache_ / "stderr.txt"); }
    std::map<std::string, std::string> keptFiles() const {
        std::map<std::string, std::string> out;
        for (const KeptFile& f : kKeptFiles)
            out[f.name] = fs::exists(cache_ / f.name) ? readText(cache_ / f.name) : "<missing>";
        return out;
    }
    // The end of the log and of the standard error, for failure messages.
    std::string diagnosis() const {
        auto tail = [](const std::string& s) { return s.size() > 3000 ? "..." + s.substr(s.size() - 3000) : s; };
        return why_ + "\n--- desempenho.log:\n" + tail(log()) + "\n--- stderr:\n" + tail(errors());
    }

    // ---- the service's side ----

    std::string control(const std::string& command) { return service_.control(command); }
    // Queues a push that the next successful poll delivers.
    void push(const std::string& name) {
        control(json{{"op", "game-push"}, {"events", json::array({json{{"name", name}, {"args", json::array({1})}}})}}
                    .dump());
    }
    int rulesLeft() {
        const json r = json::parse(control(R"({"op": "rules-left"})"), nullptr, false);
        return r.is_object() && r.contains("left") && r["left"].is_number() ? r["left"].get<int>() : -1;
    }
    // How often the service received `what` ("POST /api/poll").
    long received(const std::string& what) {
        const json stats = json::parse(service_.stats(), nullptr, false);
        if (!stats.is_object() || !stats.contains("requests")) return -1;
        return std::count(stats["requests"].begin(), stats["requests"].end(), what);
    }
    // The screen ("tela") of every performance beacon received so far.
    std::vector<int> beaconScreens() {
        std::vector<int> out;
        const json stats = json::parse(service_.stats(), nullptr, false);
        if (!stats.is_object() || !stats.contains("targets")) return out;
        static const std::regex screen(R"(^GET /__mcdbg\?.*[?&]tela=(\d+))");
        for (const json& t : stats["targets"]) {
            std::smatch m;
            const std::string s = t.is_string() ? t.get<std::string>() : "";
            if (std::regex_search(s, m, screen)) out.push_back(std::stoi(m[1]));
        }
        return out;
    }
    // Waits for a beacon after this call that shows `screen` (the frame
    // loop sends one every 5 s of game time, and a sanitized build on a
    // loaded machine may draw only a few frames a second) and returns it;
    // otherwise the screen of the last beacon that came, -1 when none came.
    // The first beacon to come may be of a frame before the one that acts
    // on what the test waited for (a failed entry's status comes from the
    // network thread; at long frames a beacon goes out every frame), so it
    // alone does not answer.
    int nextBeaconScreen(int screen, double seconds = 60) {
        const std::size_t before = beaconScreens().size();
        std::vector<int> now;
        const auto shown = [&] {
            now = beaconScreens();
            return std::find(now.begin() + static_cast<std::ptrdiff_t>(std::min(before, now.size())), now.end(),
                             screen) != now.end();
        };
        if (waitUntil(shown, seconds)) return screen;
        return now.size() > before ? now.back() : -1;
    }

    // Ends the program the way a window close does and reports how it ended.
    // The frame loop's answer is the line its quit logs first; the process
    // ends later, after the teardown and whatever a sanitizer checks at exit
    // (LeakSanitizer's scan grows with the memory the run has touched).
    Exit stop() {
        Exit out;
        const std::size_t logFrom = running() ? log().size() : 0;
        const auto t0 = std::chrono::steady_clock::now();
        const ClientProcess::Exit end = process_.stop(20.0, [&] {
            if (out.answered < 0 && log().find("FIM: ", logFrom) != std::string::npos)
                out.answered = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        });
        out.exited = end.exited;
        out.code = end.code;
        out.signal = end.signal;
        out.seconds = end.seconds;
        if (out.answered < 0 && end.seconds >= 0.0 && log().find("FIM: ", logFrom) != std::string::npos)
            out.answered = out.seconds;
        return out;
    }

private:
    bool fail(const std::string& why) {
        why_ = why;
        return false;
    }

    bool running() const { return process_.running(); }

    FakeService service_;
    fs::path cache_;
    ClientProcess process_;
    std::string why_;
};

}  // namespace qz::test
