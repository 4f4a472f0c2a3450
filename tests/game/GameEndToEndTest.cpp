// The real program, headless, against the fake service: an automated
// sign-in from the login screen into the map, read back from the event
// dumps, the log and what the service saw.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "support/ClientProcess.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/MapColours.h"

namespace qz::test::game_e2e {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

int firstNumberOf(const std::map<int, std::string>& events, const std::string& event) {
    for (const auto& [n, name] : events)
        if (name == event) return n;
    return -1;
}

// Waits (bounded) until the map was entered and `states` state reports
// followed; the dumped events by then.
std::map<int, std::string> waitInTheMap(const fs::path& dir, int states) {
    std::map<int, std::string> events;
    for (int i = 0; i < 1800; ++i) {
        events = dumpedEvents(dir);
        const int entered = firstNumberOf(events, "qz:entered");
        int statesAfter = 0;
        for (const auto& [n, name] : events)
            if (entered >= 0 && n > entered && name == "qz:state") ++statesAfter;
        if (statesAfter >= states) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return events;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (clientBinary().empty()) GTEST_SKIP() << "QZ_BINARY not set";
        ASSERT_TRUE(service.running()) << service.error();
        cache = fs::temp_directory_path() / ("qz-e2e-" + std::to_string(getpid()));
        fs::remove_all(cache);
        fs::create_directories(cache);
    }
    void TearDown() override {
        client.kill();
        std::error_code ec;
        fs::remove_all(cache, ec);
    }

    void start(const std::vector<std::string>& extra) {
        ASSERT_TRUE(client.start(extra, cache / "stderr.txt")) << client.error();
    }

    // Waits (bounded; a loaded machine runs the sanitized program slowly)
    // until the program has written the whole screenshot.
    void waitForShot(const fs::path& shot) {
        std::vector<unsigned char> pixels;
        int w = 0, h = 0;
        client.waitUntil([&] { return readFinishedScreenshot(shot, pixels, w, h); }, 120);
    }

    // Ends the program the way a window close does; its exit code.
    int stop() { return client.stop().code; }

    FakeService service;
    fs::path cache;
    ClientProcess client;
};

TEST_F(EndToEndTest, BotSignsInChoosesWorldAndCharacterAndStaysInTheMap) {
    start({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1", "QZ_SERVER=" + service.baseUrl(),
           "QZ_UPDATE_URL=" + service.baseUrl(), "QZ_CACHE_DIR=" + cache.string(),
           "QZ_UI_DIR=" + sourceDir() + "/ui", "QZ_BOT_USER=ana", "QZ_BOT_PASS=segredo1", "QZ_DUMP_EV=",
           // A step script with screenshots: no panel has this key, so the
           // shot taken before its one step shows the bare map frame.
           "QZ_SYSPANEL=sem-painel", "QZ_SYSPANEL_DO=nada", "QZ_SEQ_SHOT=" + (cache / "shots").string()});
    fs::create_directories(cache / "shots");

    std::map<int, std::string> events = waitInTheMap(cache, 3);
    // The script starts once the map has settled and its first shot follows 3 s later.
    const fs::path shot = cache / "shots" / "passo1.bmp";
    waitForShot(shot);
    EXPECT_EQ(stop(), 0);

    const int worlds = firstNumberOf(events, "qz:worlds");
    const int characters = firstNumberOf(events, "qz:characters");
    const int entered = firstNumberOf(events, "qz:entered");
    ASSERT_GE(worlds, 0);
    ASSERT_GT(characters, worlds);
    ASSERT_GT(entered, characters);
    int statesAfter = 0;
    for (const auto& [n, name] : events)
        if (n > entered && name == "qz:state") ++statesAfter;
    EXPECT_GE(statesAfter, 3);

    const json enteredPayload = json::parse(readFile(cache / ("ev_" + std::to_string(entered) + "_qz:entered.json")));
    EXPECT_EQ(enteredPayload["characterId"], 101);
    EXPECT_EQ(enteredPayload["scene"]["mapId"], 1001);

    // The world list remembered the user; the scene description was cached.
    EXPECT_EQ(readFile(cache / "usuario.txt"), "ana");
    EXPECT_TRUE(fs::exists(cache / "scene-1001.json"));
    const std::string log = readFile(cache / "desempenho.log");
    EXPECT_NE(log.find("Mapa 1001 carregado: Orvel Centro"), std::string::npos) << log;
    EXPECT_EQ(readFile(cache / "stderr.txt").find("excecao ignorada"), std::string::npos);

    // What the service saw: the first world and character chosen, the map
    // screen's first calls (made right after switching to it) and the map files.
    const json gameLog = json::parse(service.control(R"({"op": "game-log"})"))["log"];
    bool chose = false, played = false, syncedBuffs = false;
    for (const json& entry : gameLog) {
        const std::string path = entry.value("path", "");
        const json& body = entry["body"];
        if (path == "/api/bootstrap/attach" && body.is_object() && body.value("lineId", 0) == 1) chose = true;
        if (path == "/api/bootstrap/enter" && body.is_object() && body.value("characterId", 0) == 101) played = true;
        if (body.is_object() && body.value("method", "") == "syncMyLongBuffs") syncedBuffs = true;
    }
    EXPECT_TRUE(chose);
    EXPECT_TRUE(played);
    EXPECT_TRUE(syncedBuffs);
    const std::string mapLog = json::parse(service.control(R"({"op": "map-log"})"))["log"].dump();
    EXPECT_NE(mapLog.find("GET /mapas/1001.jpg"), std::string::npos) << mapLog;
    EXPECT_NE(mapLog.find("GET /mapas/1001.bin"), std::string::npos) << mapLog;

    // The map frame as the program saved it: the service's field colour wherever the HUD leaves it.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no screenshot of the map frame";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    long field = 0;
    auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
    // A fresh client on this machine: quality 1 on a small desktop, else 2.
    const auto colour = drawnMapColour({40, 140, 70}, Game::isLowEndDesktop("linux") ? 1 : 2, 1001);
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const unsigned char* p = px + i * 4;
        if (near(p[0], colour[0]) && near(p[1], colour[1]) && near(p[2], colour[2])) ++field;
    }
    stbi_image_free(px);
    // The HUD's blocks (player card, side buttons, hotbar, chat) cover the
    // window's edges; the field fills the rest.
    EXPECT_GT(field, static_cast<long>(w) * h * 35 / 100);
}

// A sign-in that remembers the device: the service hands out a device token,
// and neither it nor the password is written in clear to any file of the
// cache directory (dumps, log, saved accounts); the dumps are private.
TEST_F(EndToEndTest, RememberedSignInLeavesNoSecretInTheCacheDirectory) {
    const std::string password = "segredo1";
    start({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1", "QZ_SERVER=" + service.baseUrl(),
           "QZ_UPDATE_URL=" + service.baseUrl(), "QZ_CACHE_DIR=" + cache.string(),
           "QZ_UI_DIR=" + sourceDir() + "/ui", "QZ_BOT_USER=ana", "QZ_BOT_PASS=" + password, "QZ_BOT_REMEMBER=1",
           "QZ_DUMP_EV="});
    const std::map<int, std::string> events = waitInTheMap(cache, 2);
    EXPECT_EQ(stop(), 0);

    const json tokens = json::parse(service.control(R"({"op": "game-tokens"})"))["tokens"];
    ASSERT_EQ(tokens.size(), 1u) << tokens.dump();
    const std::string token = tokens.begin().key();
    ASSERT_GE(firstNumberOf(events, "qz:devicetoken"), 0) << "no device token reached the client";
    ASSERT_GE(firstNumberOf(events, "qz:entered"), 0);
    // The saved login went through: the account is listed, its token kept elsewhere.
    const json accounts = json::parse(readFile(cache / "contas.json"), nullptr, false);
    ASSERT_TRUE(accounts.is_array() && !accounts.empty()) << readFile(cache / "contas.json");
    EXPECT_EQ(accounts[0].value("username", ""), "ana");

    int files = 0, dumps = 0;
    for (const auto& entry : fs::recursive_directory_iterator(cache)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string name = entry.path().filename().string();
        const std::string text = readFile(entry.path());
        EXPECT_EQ(text.find(token), std::string::npos) << name;
        EXPECT_EQ(text.find(password), std::string::npos) << name;
        if (name.rfind("ev_", 0) == 0) {
            ++dumps;
            struct stat st {};
            ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
        }
    }
    EXPECT_GE(dumps, static_cast<int>(events.size()));
    EXPECT_GT(files, dumps);  // the log and the saved files were read too
    const json tokenDump = json::parse(
        readFile(cache / ("ev_" + std::to_string(firstNumberOf(events, "qz:devicetoken")) + "_qz:devicetoken.json")));
    EXPECT_EQ(tokenDump.value("token", ""), "***");
    EXPECT_EQ(tokenDump.value("username", ""), "ana");
}

// The world list as the program draws it after a real sign-in, saved by its
// own screenshot hook: the panel (found by its gold border on the middle
// row) lies wholly inside the window with its centre on the window's centre.
struct WindowSize {
    int width, height;
};

// One window size per test, so that the sizes' client runs go side by side.
class WorldListEndToEndTest : public EndToEndTest, public ::testing::WithParamInterface<WindowSize> {};

TEST_P(WorldListEndToEndTest, WorldListPanelIsCentredAtEveryWindowSize) {
    const WindowSize size = GetParam();
    const std::string label = std::to_string(size.width) + "x" + std::to_string(size.height);
    const fs::path shots = cache / ("shots-" + label);
    fs::create_directories(shots);
    fs::create_directories(cache / label);
    // Offline panel hooks take the screenshot outside the map; no panel
    // has the key, so the shot shows the world list the sign-in reached.
    start({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QZ_BACKGROUND=1", "QZ_WINDOW=" + label,
           "QZ_SERVER=" + service.baseUrl(), "QZ_UPDATE_URL=" + service.baseUrl(),
           "QZ_CACHE_DIR=" + (cache / label).string() + "/", "QZ_UI_DIR=" + sourceDir() + "/ui",
           "QZ_BOT_USER=ana", "QZ_BOT_PASS=segredo1", "QZ_STAY_WORLDS=1", "QZ_PANEL_OFFLINE=1",
           "QZ_SYSPANEL=sem-painel", "QZ_SYSPANEL_DO=nada", "QZ_SEQ_SHOT=" + shots.string()});
    const fs::path shot = shots / "do1.bmp";
    waitForShot(shot);
    EXPECT_EQ(stop(), 0);
    EXPECT_EQ(readFile(cache / label / "usuario.txt"), "ana") << "the sign-in did not reach the world list";

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no screenshot of the world list\n" << readFile(cache / "stderr.txt");
    EXPECT_EQ(w, size.width);
    EXPECT_EQ(h, size.height);
    auto gold = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<long>(y) * w + x) * 4;
        return std::abs(p[0] - 0xc9) <= 12 && std::abs(p[1] - 0xa4) <= 12 && std::abs(p[2] - 0x5c) <= 12;
    };
    int left = -1, right = -1;
    for (int x = 0; x < w; ++x)
        if (gold(x, h / 2)) {
            if (left < 0) left = x;
            right = x;
        }
    stbi_image_free(px);
    ASSERT_GE(left, 0) << "no panel border on the middle row";
    EXPECT_GT(left, 0) << "panel cut off on the left";
    EXPECT_LT(right, w - 1) << "panel cut off on the right";
    EXPECT_GT(right - left, w / 5) << "both borders of the panel";
    EXPECT_NEAR((left + right) / 2.0, (w - 1) / 2.0, 3.0) << "panel from x=" << left << " to x=" << right;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldListEndToEndTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1600, 900}, WindowSize{800, 600}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test::game_e2e
