// The local demo as a player opens every window of it: the real program,
// headless, against the fake service with the demo's art folder given (a
// stand-in icon sheet and portraits the test writes, never the real art) and
// the demo's interface folder made by demo_art.py as scripts/run makes it.
// The game's own windows and every registered panel are toured by the step
// script's window walk ("tour:": every control each shows pressed, its tabs,
// pages and side pages among them, from where the press before left it), in
// a few shares of one run each. Nothing the client asks the service for on
// the way is missing there or fails: no picture, sound or document answers
// an error (4xx or 5xx, in a batch too), every picture the client gets
// loads, the service meets no exception, the update manifest is there, and
// the window icon of the interface folder loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/ContentHelpers.h"
#include "support/DemoArtFolder.h"
#include "support/EndToEnd.h"
#include "support/WalkLog.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

constexpr int kShares = 14;

// The game's own windows (the HUD, the systems hub and its casino, the
// combat settings, the windows of the keys), shared out with the panels.
const char* const kGameWindows[] = {"hud",   "systems", "casino", "combat", "key:b", "key:c", "key:m",
                                    "key:n", "key:w",   "key:s",  "key:p",  "key:`",   "key:o"};

// A square picture of one colour, PNG.
std::string flatPng(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    return encodePng(px, w, h);
}

// The stand-in art folder and its variable, set before the service of the
// fixture starts (a base constructed ahead of it).
struct DemoWalkArt : DemoArtFiles {
    DemoWalkArt() : DemoArtFiles("qz-demo-walk") {
        // The icon sheet: 8 cells of 32 a row, 32 rows, each cell its own colour.
        const int w = 32 * 8, h = 32 * 32;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int k = y / 32 * 8 + x / 32;
                std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
                p[0] = static_cast<std::uint8_t>(k), p[1] = static_cast<std::uint8_t>(255 - k), p[2] = 90, p[3] = 255;
            }
        write("images/icons/icons.png", encodePng(px, w, h));
        // The magic shield of the decorations' auras: four frames of 128.
        write("images/powers/shield.png", flatPng(512, 128, 90, 140, 220));
        // The townsfolk and the creatures, each a figure of one frame in
        // every section the service reads, and the grassland's tileset (its
        // plain tiles, and tall ones for the trees and the placed objects).
        const std::string figure = flatPng(32, 48, 150, 110, 80);
        for (const char* npc : {"guild_man1", "guild_man2", "peasant_man1", "peasant_man2", "peasant_woman1",
                                "peasant_woman2", "wandering_trader1", "wandering_trader2"})
            writeFigure(std::string("animations/npcs/") + npc + ".txt", std::string("images/npcs/") + npc + ".png", figure);
        for (const char* creature : {"goblin", "skeleton_mage", "fire_ant", "ice_ant", "wyvern", "wyvern_fire",
                                     "wyvern_water", "minotaur", "zombie", "skeleton", "antlion", "wyvern_adult",
                                     "goblin_elite"})
            writeFigure(std::string("animations/enemies/") + creature + ".txt",
                        std::string("images/enemies/") + creature + ".png", figure);
        std::string tiles = "img=images/tilesets/tileset_grassland.png\n";
        for (int t = 16; t < 300; ++t)
            tiles += "tile=" + std::to_string(t) + (t < 200 ? ",0,0,64,32,32,16\n" : ",64,0,64,128,32,120\n");
        write("tilesetdefs/tileset_grassland.txt", tiles);
        write("images/tilesets/tileset_grassland.png", flatPng(128, 128, 70, 120, 50));
        // The backgrounds the windows' dimmed backdrops are cut from.
        for (const char* name : {"badlands", "fire_temple", "ice_palace"})
            write(std::string("images/menus/backgrounds/") + name + ".png", flatPng(160, 90, 70, 60, 50));
        // The class portraits of the interface folder.
        for (const char* name : {"male01", "male08", "male06", "male19", "male10", "male11", "male16", "male20",
                                 "female14", "female12", "female10", "female07", "female11", "female05", "female04",
                                 "female15"})
            write(std::string("images/portraits/") + name + ".png", flatPng(64, 64, 120, 90, 60));
    }

    // An animation of one frame, standing on its feet, in each section the service reads.
    void writeFigure(const std::string& animation, const std::string& image, const std::string& png) {
        std::string text = "image=" + image + "\n";
        for (const char* section : {"stance", "run", "swing", "hit", "block", "die", "cast"})
            text += std::string("[") + section + "]\nframes=1\nframe=0,0,0,0,32,48,16,44\n";
        write(animation, text);
        write(image, png);
    }
};

class DemoWindowsWalk : protected DemoWalkArt, public EndToEndTest<::testing::TestWithParam<int>> {};

TEST_P(DemoWindowsWalk, NothingTheClientAsksForIsMissing) {
    const int share = GetParam();
    // The interface folder of the demo, made as scripts/run makes it.
    const fs::path ui = cache / "demo-ui";
    const std::string convert = "python3 '" + sourceDir() + "/tests/service/demo_art.py' ui '" + root.string() +
                                "' '" + sourceDir() + "/ui' '" + ui.string() + "'";
    ASSERT_EQ(std::system(convert.c_str()), 0) << convert;

    std::string steps;
    int index = 0;
    for (const char* key : kGameWindows)
        if (index++ % kShares == share) steps += std::string("tour:") + key + ",";
    steps += "tour:@" + std::to_string(share) + "/" + std::to_string(kShares) + ",live:done";
    // Thirty frames a second, as the walk of tests/panels/WindowsWalkTest.cpp:
    // the tour waits on the demo's pictures, which the service paints as they
    // are asked for, and draws half the frames meanwhile that it would at
    // sixty (a twelfth less CPU time for the shares).
    writeSettings(R"({"quality": 1, "fps": 30})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=" + steps, "QZ_FPS_CAP=30", "QZ_UI_DIR=" + ui.string() + "/"}))
        << client.error();
    const bool ended = client.waitUntil([&] { return log().find("OPEN live:done") != std::string::npos; }, 240);
    client.stop();
    const std::string text = log();
    ASSERT_TRUE(ended) << "the walk did not end; the log's end:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    ASSERT_FALSE(walkLines(text, "WALK-SHARE tour:@").empty()) << "the client listed no share of its panels";

    // A reply of an error status, a file missing from a batch, a picture
    // that came and did not load.
    const std::regex failed(R"(\(HTTP [45][0-9][0-9]\))");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(std::regex_search(line, failed)) << line;
        for (const char* missing : {"manifesto indisponivel", "icone da janela nao carregado", "nao existe no servidor",
                                    "ausente no lote", "imagem não carregada", "imagem inválida", "imagem invalida"})
            EXPECT_EQ(line.find(missing), std::string::npos) << line;
    }
    const json errors = json::parse(service.control(R"({"op": "errors"})"), nullptr, false);
    ASSERT_TRUE(errors.is_object() && errors.contains("errors"));
    std::map<std::string, int> met;
    for (const json& e : errors["errors"]) ++met[e.is_string() ? e.get<std::string>() : e.dump()];
    for (const auto& [error, times] : met) ADD_FAILURE() << "the service met " << times << " times: " << error;
}

INSTANTIATE_TEST_SUITE_P(Shares, DemoWindowsWalk, ::testing::Range(0, kShares),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "share" + std::to_string(info.param + 1) + "of" + std::to_string(kShares);
                         });

}  // namespace
}  // namespace qz::test
