#pragma once
// The fixture of the end-to-end tests: the real program (QZ_BINARY) against
// a fake service of its own, in a private cache directory that holds the
// client's log ("stderr.txt", and "desempenho.log", the same lines with the
// wall seconds since the start: a trace of where a run spends its time), its
// event dumps and, under "shots", its screenshots. Skipped without the
// program. When a test fails, both logs and
// the screenshots are kept under $QZ_BUILD_DIR/test-output/e2e/<suite>/<test>
// for a look; the cache directory itself is always removed.
//
//   class BagEndToEndTest : public EndToEndTest<> {};
//   TEST_F(BagEndToEndTest, ...) {
//       ASSERT_TRUE(start({"QZ_DUMP_EV=", "QZ_OPEN_SEQ=bag"})) << client.error();
//       ASSERT_TRUE(client.waitUntil([&] { return firstEvent("qz:inventory") >= 0; }, 180)) << log();
//   }
//
// Parameterised suites derive from EndToEndTest<::testing::TestWithParam<Row>>.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ClientProcess.h"
#include "support/FakeService.h"
#include "support/TestDirName.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

template <class Base = ::testing::Test>
class EndToEndTest : public Base {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        if (clientBinary().empty()) GTEST_SKIP() << "QZ_BINARY not set";
        ASSERT_TRUE(service.running()) << service.error();
        cache = std::filesystem::temp_directory_path() / ("qz-e2e-" + std::to_string(getpid()) + "-" + runningTestName("-"));
        std::filesystem::remove_all(cache);
        std::filesystem::create_directories(cache / "shots");
    }

    void TearDown() override {
        client.kill();
        std::error_code ec;
        const char* build = std::getenv("QZ_BUILD_DIR");
        if (this->HasFailure() && build && *build && std::filesystem::exists(cache, ec)) {
            const std::filesystem::path keep = std::filesystem::path(build) / "test-output" / "e2e" / runningTestName("/");
            std::filesystem::create_directories(keep, ec);
            std::filesystem::copy(cache / "shots", keep,
                                  std::filesystem::copy_options::overwrite_existing |
                                      std::filesystem::copy_options::recursive,
                                  ec);
            std::filesystem::copy_file(cache / "stderr.txt", keep / "stderr.txt",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::copy_file(cache / "desempenho.log", keep / "desempenho.log",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        std::filesystem::remove_all(cache, ec);
    }

    // What every run gets: headless, silent, signed in as the bot against
    // this test's service, with the source tree's documents. Where CTest
    // sets QZ_E2E_CLOCK_RATE (tests/CMakeLists.txt), the client's game clock
    // runs that many times as fast, so that scripted steps and hooks timed in
    // game seconds come sooner; a test that needs the real pace passes
    // "QZ_CLOCK_RATE=1".
    std::vector<std::string> baseEnv() const {
        const char* rate = std::getenv("QZ_E2E_CLOCK_RATE");
        return {"SDL_VIDEODRIVER=offscreen",
                "SDL_AUDIODRIVER=dummy",
                "QZ_BACKGROUND=1",
                std::string("QZ_CLOCK_RATE=") + (rate && *rate ? rate : "1"),
                "QZ_SERVER=" + service.baseUrl(),
                "QZ_UPDATE_URL=" + service.baseUrl(),
                "QZ_CACHE_DIR=" + cache.string() + "/",
                "QZ_UI_DIR=" + sourceDir() + "/ui",
                "QZ_BOT_USER=ana",
                "QZ_BOT_PASS=segredo1"};
    }

    // Starts the program with the base environment and `extra` (a variable
    // named in `extra` replaces its base value). A run whose test wrote no
    // settings file gets the lowest frame cap a player may pick and keeps
    // the default quality: without a file the desktop draws 60 frames a
    // second, each a full software-rasterized window, while the checks go
    // by game seconds and by the replies and pictures that come, not by how
    // many frames came between them. Where CTest sets QZ_E2E_FPS_CAP, the
    // client draws fewer still, whatever its settings (ClientProcess::start).
    bool start(const std::vector<std::string>& extra = {}) {
        steps_.clear();
        for (const std::string& e : extra)
            if (e.rfind("QZ_OPEN_SEQ=", 0) == 0) steps_ = splitScriptSteps(e.substr(12));
        if (!std::filesystem::exists(std::filesystem::symlink_status(cache / "hud.json"))) writeSettings(kLeanFrames);
        return client.start(withVariables(baseEnv(), extra), cache / "stderr.txt");
    }

    // The variable that makes the step script save "passo<N>.bmp" under "shots".
    std::string shotsEnv() const { return "QZ_SEQ_SHOT=" + (cache / "shots").string(); }

    // The client's settings file before the start ("hud.json"), e.g. the
    // lowest quality so a loaded machine keeps its frame rate.
    void writeSettings(const std::string& text) const { std::ofstream(cache / "hud.json") << text; }
    // The settings of a run whose checks compare screenshots: quality 1 (the
    // map art keeps its colours) and the lowest frame cap a player may pick,
    // 20 a second. The scripted steps and hooks are timed in game seconds,
    // so fewer frames do not slow a run; they only cost less, since the
    // sanitized client draws every frame on the processor.
    void writeLeanSettings() const { writeSettings(R"({"quality": 1, "fps": 20})"); }
    // The frame cap of the lean settings alone, what a run that writes no
    // settings of its own gets (start()).
    static constexpr const char* kLeanFrames = R"({"fps": 20})";

    std::string log() const { return readFile(cache / "stderr.txt"); }

    // Copies the screenshots of those steps to $QZ_KEEP_SHOTS as
    // "<prefix>-<step>.bmp" when that is set, for a look; a picture the run
    // ended before taking is left out. Never part of a check.
    void keepShotsOf(const std::string& prefix, std::initializer_list<int> steps) const {
        const char* keep = std::getenv("QZ_KEEP_SHOTS");
        if (!keep || !*keep) return;
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        for (int step : steps)
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"),
                                       std::filesystem::path(keep) / (prefix + "-" + std::to_string(step) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
    }

    // The number of the first dumped event of that name after `after`, or -1.
    int eventAfter(const std::string& name, int after) const {
        for (const auto& [n, event] : dumpedEvents(cache))
            if (n > after && event == name) return n;
        return -1;
    }
    int firstEvent(const std::string& name) const { return eventAfter(name, -1); }
    // Dumped event `n` of that name, or a discarded value when unreadable.
    json dumped(int n, const std::string& name) const { return readDump(cache, n, name); }

    // The walk routes the service received ("moves" of its move endpoint),
    // an empty list when its answer is unreadable.
    json moves() {
        const json reply = json::parse(service.control(R"({"op": "moves"})"), nullptr, false);
        return reply.is_object() && reply["moves"].is_array() ? reply["moves"] : json::array();
    }
    // Whether a route of at least two points was sent whose goal lies within
    // `radius` units of (x, y).
    bool routeSentNear(double x, double y, double radius) {
        for (const json& m : moves()) {
            if (!m.is_object() || !m["route"].is_array() || m["route"].size() < 2) continue;
            const double dx = m.value("x", 0.0) - x, dy = m.value("y", 0.0) - y;
            if (dx * dx + dy * dy <= radius * radius) return true;
        }
        return false;
    }

    // Waits for the screenshot of step `step` and reads it.
    bool shot(int step, std::vector<unsigned char>& pixels, int& width, int& height, double seconds = 180) {
        // A step's picture is taken as the step comes due, before it runs: a
        // wait's picture shows the window as the wait begins, which the step
        // before (an action) may or may not have changed yet. The picture of
        // what a wait waits for is that of the step after it. A wait for an
        // element's image ("wait:KEY:#ID") takes its picture again until the
        // image changes, and a wait after a wait begins once the first is met.
        if (step > 0 && static_cast<std::size_t>(step) < steps_.size()) {
            const std::string& now = steps_[static_cast<std::size_t>(step)];
            const std::string& before = steps_[static_cast<std::size_t>(step) - 1];
            if (now.rfind("wait:", 0) == 0 && now.find(":#") == std::string::npos && before.rfind("wait:", 0) != 0)
                ADD_FAILURE() << "the picture of step " << step << " (" << now << ") is taken as that wait begins, "
                              << "right after \"" << before << "\": take that of the step after the wait";
        }
        const std::filesystem::path path = cache / "shots" / ("passo" + std::to_string(step) + ".bmp");
        return client.waitUntil([&] { return readFinishedScreenshot(path, pixels, width, height); }, seconds);
    }

    FakeService service;
    std::filesystem::path cache;
    ClientProcess client;

private:
    // The script's steps as the client reads QZ_OPEN_SEQ: split at the
    // commas, empty ones left out.
    static std::vector<std::string> splitScriptSteps(const std::string& text) {
        std::vector<std::string> out;
        std::string current;
        for (char c : text + ",") {
            if (c != ',') {
                current += c;
            } else if (!current.empty()) {
                out.push_back(current);
                current.clear();
            }
        }
        return out;
    }
    std::vector<std::string> steps_;  // those of the last start

};

// The fixture of the runs whose checks read no picture (the service's
// record, the event dumps, the log): the lean settings before the start, so
// that the map art is not enhanced and its sprites not enlarged, which at
// the default quality is close to half of what a short run costs the
// sanitized client.
template <class Base = ::testing::Test>
class LeanEndToEndTest : public EndToEndTest<Base> {
protected:
    void SetUp() override {
        EndToEndTest<Base>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        this->writeLeanSettings();
    }
};

}  // namespace qz::test
