// The local demo as a player opens every window of it: the real program,
// headless, against the fake service with the demo's art folder given (a
// stand-in icon sheet and portraits the test writes, never the real art) and
// the demo's interface folder made by demo_art.py as scripts/run makes it.
// The game's own windows and every registered panel are opened by the step
// script's window walk (look: only opens and measures, presses nothing), in a
// few shares of one run each. Nothing the client asks the service for on
// the way is missing there: no picture, sound or document answers 404, the
// update manifest is there, and the window icon of the interface folder loads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

constexpr int kShares = 3;

// The game's own windows (the HUD, the systems hub and its casino, the
// combat settings, the windows of the keys), shared out with the panels.
const char* const kGameWindows[] = {"hud",   "systems", "casino", "combat", "key:b", "key:c", "key:m",
                                    "key:n", "key:w",   "key:s",  "key:p",  "key:`"};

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
        // The class portraits of the interface folder.
        for (const char* name : {"male01", "male08", "male06", "male19", "male10", "male11", "male16", "male20",
                                 "female14", "female12", "female10", "female07", "female11", "female05", "female04",
                                 "female15"})
            write(std::string("images/portraits/") + name + ".png", flatPng(64, 64, 120, 90, 60));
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
        if (index++ % kShares == share) steps += std::string("look:") + key + ",";
    steps += "look:@" + std::to_string(share) + "/" + std::to_string(kShares) + ",live:done";
    writeSettings(R"({"quality": 1, "fps": 60})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_OPEN_SEQ=" + steps, "QZ_FPS_CAP=60", "QZ_UI_DIR=" + ui.string() + "/"}))
        << client.error();
    const bool ended = client.waitUntil([&] { return log().find("OPEN live:done") != std::string::npos; }, 240);
    client.stop();
    const std::string text = log();
    ASSERT_TRUE(ended) << "the walk did not end; the log's end:\n" << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
    ASSERT_FALSE(walkLines(text, "WALK-SHARE look:@").empty()) << "the client listed no share of its panels";

    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        for (const char* missing : {"(HTTP 404)", "manifesto indisponivel", "icone da janela nao carregado",
                                    "nao existe no servidor", "ausente no lote"})
            EXPECT_EQ(line.find(missing), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Shares, DemoWindowsWalk, ::testing::Range(0, kShares),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "share" + std::to_string(info.param + 1) + "of" + std::to_string(kShares);
                         });

}  // namespace
}  // namespace qz::test
