// The real program, headless, against the fake service: in the map the map
// panel opens on its local tab, switches to the world tab (which fetches the
// world-map manifest), and a ban notice pushed by the service shows its
// banner. Everything is read back from the program's own screenshots.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

extern char** environ;

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class PanelsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("QZ_BINARY");
        binary = bin && *bin ? bin : "";
        if (binary.empty() || !fs::exists(binary)) GTEST_SKIP() << "QZ_BINARY not set";
        ASSERT_TRUE(service.running()) << service.error();
        cache = fs::temp_directory_path() / ("qz-e2e-paineis-" + std::to_string(getpid()));
        fs::remove_all(cache);
        fs::create_directories(cache / "shots");
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(cache, ec);
    }

    void start(const std::vector<std::string>& extra) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("QZ_", 0) == 0 && v.rfind("QZ_CA_FILE=", 0) != 0) continue;
            env.push_back(v);
        }
        for (const std::string& v : extra) env.push_back(v);
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string arg0 = binary;
        char* argv[] = {arg0.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string err = (cache / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    int stop() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits (bounded) for a screenshot of the step script and for its writer to finish.
    bool waitForShot(const fs::path& shot) {
        for (int i = 0; i < 1200 && !fs::exists(shot); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return fs::exists(shot);
    }

    struct Counts {
        long sea = 0;     // the world painting's sea, in the middle of the window
        long banner = 0;  // the ban notice's dark red, in the top quarter
        long strip = 0;   // the map panel's brown title strip and frame
        long arrow = 0;   // the player's yellow arrow on the local map
        int width = 0, height = 0;
    };
    static Counts countColours(const fs::path& shot) {
        Counts c;
        int n = 0;
        unsigned char* px = stbi_load(shot.string().c_str(), &c.width, &c.height, &n, 4);
        if (!px) return c;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const unsigned char* p = px + (static_cast<long>(y) * c.width + x) * 4;
                const bool middle = std::abs(x - c.width / 2) < c.width / 4 && std::abs(y - c.height / 2) < c.height / 5;
                if (middle && p[2] > p[0] + 40 && p[2] > 110 && p[1] > 90) ++c.sea;
                if (y < c.height / 4 && p[0] > 25 && p[0] > p[1] + 18 && p[0] > p[2] + 18 && p[1] < 60) ++c.banner;
                if (y >= c.height / 4 && p[0] >= 60 && p[0] <= 130 && p[1] >= 38 && p[1] <= 85 && p[2] >= 14 &&
                    p[2] <= 45 && p[0] > p[1] + 15 && p[1] > p[2] + 15)
                    ++c.strip;
                if (std::abs(p[0] - 255) <= 12 && std::abs(p[1] - 226) <= 12 && std::abs(p[2] - 80) <= 14) ++c.arrow;
            }
        stbi_image_free(px);
        return c;
    }

    std::string binary;
    FakeService service;
    fs::path cache;
    pid_t pid = -1;
};

TEST_F(PanelsEndToEndTest, MapPanelOpensBothTabsAndAPushedBanNoticeShows) {
    const fs::path shots = cache / "shots";
    // Steps 2.5 s apart from 12 s on, each with a screenshot taken before it:
    // passo1 shows the local tab, passo2 the world tab.
    start({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1", "QZ_WINDOW=800x600",
           "QZ_SERVER=" + service.baseUrl(), "QZ_UPDATE_URL=" + service.baseUrl(),
           "QZ_CACHE_DIR=" + cache.string() + "/", "QZ_UI_DIR=" + sourceDir() + "/ui", "QZ_BOT_USER=ana",
           "QZ_BOT_PASS=segredo1", "QZ_OPEN_SEQ=map,pact:map:tab-world,nada", "QZ_SEQ_SHOT=" + shots.string()});
    ASSERT_TRUE(waitForShot(shots / "passo0.bmp")) << readFile(cache / "stderr.txt");
    // The service pushes a ban notice; its banner stays 8 s.
    const json pushed = json::parse(service.control(
        R"({"op": "announce", "kind": "ban", "characterName": "Vilão", "reason": "trapaça"})"));
    EXPECT_EQ(pushed.value("sessions", 0), 1) << pushed.dump();
    ASSERT_TRUE(waitForShot(shots / "passo2.bmp")) << readFile(cache / "stderr.txt");
    EXPECT_EQ(stop(), 0);

    const std::string log = readFile(cache / "stderr.txt");
    EXPECT_NE(log.find("OPEN map"), std::string::npos) << log;
    EXPECT_EQ(log.find("excecao ignorada"), std::string::npos);
    const json worldMap = json::parse(service.control(R"({"op": "worldmap-log"})"));
    EXPECT_EQ(worldMap.value("manifests", 0), 1) << "the world tab asks for the manifest once";

    const Counts before = countColours(shots / "passo0.bmp");  // the bare map
    const Counts local = countColours(shots / "passo1.bmp");
    const Counts world = countColours(shots / "passo2.bmp");
    ASSERT_EQ(local.width, 800);
    ASSERT_EQ(local.height, 600);
    EXPECT_LT(before.sea, 200);
    EXPECT_LT(before.banner, 200);
    EXPECT_LT(before.strip, 300);
    EXPECT_LT(before.arrow, 20);
    // The panel on both tabs; the local tab shows the player's arrow, the world tab the painting's sea.
    EXPECT_GT(local.strip, 1500) << "local " << local.strip;
    EXPECT_GT(world.strip, 1500) << "world " << world.strip;
    EXPECT_GT(local.arrow, 60) << "local " << local.arrow;
    EXPECT_LT(local.sea, 200);
    EXPECT_GT(world.sea, 3000) << "world " << world.sea;
    // The banner over the map in both later shots.
    EXPECT_GT(local.banner + world.banner, 4000) << local.banner << " " << world.banner;
    EXPECT_GT(std::max(local.banner, world.banner), 2000);
}

}  // namespace
}  // namespace qz::test
