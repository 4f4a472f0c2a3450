// The real program against the fake service: the scene's NPC push reaches it
// after entering the map, the scene file holds the service's objects, the
// simulated players come from their variable, and the wing gallery shoots
// every facing and ends the program by itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Starts the client as a separate process and judges it by what it leaves in the cache directory:
// numbered event dumps, stderr.txt, the scene file and the gallery's screenshots. Test variables
// go in through start, waitUntil then repeats a check on those files until it holds or the time is
// up, and stop gives the exit code. The order of events is read from the numbers in the dump
// names.
class SceneEndToEndTest : public EndToEndTest<> {
protected:
    void start(std::vector<std::string> extra) {
        extra.insert(extra.begin(), "QZ_DUMP_EV=");
        // A failed assertion here leaves only this helper; the test body that called it still goes
        // on.
        ASSERT_TRUE(EndToEndTest::start(extra)) << client.error();
    }
    // Reads the whole file again on each call, so it can be used as a condition while the program
    // is still writing.
    bool logged(const std::string& text) { return readFile(cache / "stderr.txt").find(text) != std::string::npos; }
};

TEST_F(SceneEndToEndTest, NpcsArriveAndTheSceneFileHoldsTheServicesObjects) {
    start({"QZ_FAKE_BOTS=3"});
    ASSERT_TRUE(client.waitUntil(
        [&] {
            for (const auto& [n, name] : dumpedEvents(cache))
                if (name == "onCreateNpcs") return true;
            return false;
        },
        180))
        << readFile(cache / "stderr.txt");
    ASSERT_TRUE(client.waitUntil([&] { return logged("3 jogadores simulados no mapa 1001"); }, 60));
    EXPECT_EQ(client.stop().code, 0);

    // -1 means not seen yet. The loop keeps the first number of each name, so a later push cannot
    // hide an early one.
    int entered = -1, npcs = -1;
    for (const auto& [n, name] : dumpedEvents(cache)) {
        if (name == "qz:entered" && entered < 0) entered = n;
        if (name == "onCreateNpcs" && npcs < 0) npcs = n;
    }
    EXPECT_GT(npcs, entered) << "the NPCs come after the map";
    const json pushed = json::parse(readFile(cache / ("ev_" + std::to_string(npcs) + "_onCreateNpcs.json")));
    EXPECT_EQ(pushed.dump().find("2060090000094") != std::string::npos, true) << "the portal NPC";

    const fs::path file = cache / "scene-1001.json";
    const json scene = json::parse(readFile(file));
    EXPECT_EQ(scene["mapId"], 1001);
    EXPECT_EQ(scene["name"], "Orvel Centro");
    ASSERT_TRUE(scene["sceneObjects"].is_array());
    EXPECT_EQ(scene["sceneObjects"].size(), 3u);
    EXPECT_EQ(scene["sceneObjects"][0]["url"], "/scene-object/2020040000005.png");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "private to the user";
    EXPECT_EQ(readFile(cache / "stderr.txt").find("excecao ignorada"), std::string::npos);
}

TEST_F(SceneEndToEndTest, WingGalleryShootsEachFacingAndEndsTheProgram) {
    fs::create_directories(cache / "asas");
    start({"QZ_WING_GALLERY=2070390001001", "QZ_WING_SHOTS=" + (cache / "asas").string(), "QZ_WING_STEP=0.3",
           "QZ_WING_WAIT=0.5", "QZ_FAKE_BOTS=4"});
    // The program quits by itself once the last shot is taken.
    client.waitUntil([&] { return logged("WING GALLERY fim (1 asas)") && !client.alive(); }, 240);
    EXPECT_TRUE(logged("WING GALLERY fim (1 asas)")) << readFile(cache / "stderr.txt");
    const ClientProcess::Exit end = client.stop();
    EXPECT_EQ(end.code, 0);
    for (int d = 0; d < 8; ++d) {
        EXPECT_TRUE(logged("WING GALLERY 2070390001001 dir " + std::to_string(d))) << d;
        std::vector<unsigned char> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(readFinishedScreenshot(cache / "asas" / ("2070390001001_d" + std::to_string(d) + ".bmp"), pixels, w, h))
            << d;
    }
    // QZ_FAKE_BOTS=4 was set too, so this shows that the gallery takes precedence.
    EXPECT_FALSE(logged("jogadores simulados")) << "the gallery runs alone";
}

}  // namespace
}  // namespace qz::test
