// The local demo after a fight fought by hand: the real program, headless,
// against the fake service with the demo's art folder given (a stand-in the
// test writes, never the real art). The battle's "Atacar" button lies where
// the map's "Voar" lies once the battle screen has closed, so a player who
// fights by hand clicks "Voar" with the click after the last opponent fell.
// No character of the demo wears a flyer: the take-off is refused and the
// figure stays on its name label, which a lifted figure with nothing drawn
// under it would leave far below. The map is pictured once the take-off is
// answered, whichever way, and any toast of the answer has gone, so that a
// take-off granted shows as a figure off its name, not as a wait for a
// refusal that never comes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/ContentHelpers.h"
#include "support/DemoArtFolder.h"
#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The one colour of the stand-in figure's body.
constexpr std::uint8_t kBody[3] = {30, 200, 240};

std::string flatPng(int w, int h, const std::uint8_t (&rgb)[3]) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < px.size(); i += 4)
        px[i] = rgb[0], px[i + 1] = rgb[1], px[i + 2] = rgb[2], px[i + 3] = 255;
    return encodePng(px, w, h);
}

// The stand-in art folder and its variable, set before the service of the
// fixture starts (a base constructed ahead of it): every class's body is
// one upright box of kBody standing on the frame's foot.
struct DemoFigureArt : DemoArtFiles {
    DemoFigureArt() : DemoArtFiles("qz-demo-after-fight") {
        for (const char* folder : {"male", "female"})
            for (const char* chest : {"leather_chest", "mage_vest", "chain_cuirass", "cloth_shirt"}) {
                const std::string stem = std::string(folder) + "/" + chest;
                std::string anim = "image=images/avatar/" + stem + ".png\n[stance]\nframes=1\n";
                for (int direction = 0; direction < 8; ++direction)
                    anim += "frame=0," + std::to_string(direction) + ",0,0,12,30,6,29\n";
                write("animations/avatar/" + stem + ".txt", anim);
                write("images/avatar/" + stem + ".png", flatPng(12, 30, kBody));
            }
    }
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    int count = 0;
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
    }
    int middle() const { return (left + right) / 2; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ") of " << b.count;
}

// A pixel of a player's name in its default colour (255, 224, 99), the
// letters' edges blended with what lies under them.
bool namePixel(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r >= 120 && g * 100 >= r * 72 && g * 100 <= r * 97 && b * 100 <= r * 55;
}

class DemoAfterTheFightTest : protected DemoFigureArt, public LeanEndToEndTest<> {
protected:
    // The figure (the body's colour on the map, the head-up display's
    // buttons on the right left out) and the name in its column, between
    // the figure's top and well below its feet, in the screenshot of one step.
    void measure(int step, Box& figure, Box& name) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        ASSERT_TRUE(shot(step, px, w, h)) << log();
        keepShotsOf("demo-after-fight", {step});
        auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]; };
        const int mapRight = std::min(w, 1040);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < mapRight; ++x)
                if (const unsigned char* p = at(x, y); p[0] == kBody[0] && p[1] == kBody[1] && p[2] == kBody[2])
                    figure.add(x, y);
        ASSERT_GT(figure.count, 0) << "no figure on the map at step " << step;
        // The name's one line of text: from the first row that holds some of
        // it, 16 rows (a refusal's toast may stand further below).
        int first = -1;
        for (int y = figure.top; y < std::min(figure.bottom + 250, h) && (first < 0 || y < first + 16); ++y)
            for (int x = std::max(figure.middle() - 45, 0); x < std::min(figure.middle() + 45, w); ++x)
                if (namePixel(at(x, y))) {
                    if (first < 0) first = y;
                    name.add(x, y);
                }
        ASSERT_GT(name.count, 0) << "no name under the figure " << figure << " at step " << step;
    }
};

TEST_F(DemoAfterTheFightTest, ThePlayerStaysOnItsNameWhenVoarIsClickedAfterTheFight) {
    writeSettings(R"({"quality": 1, "fps": 20, "opt": {"hideOtherPlayers": true}})");
    // Fought by hand to its end, then "Voar", its answer (a refusal's toast
    // stands over the figure's feet until it goes), the rise to a flight's
    // height long over, and the map again.
    const std::string byHand =
        "ui:b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap";
    ASSERT_TRUE(start({"QZ_BATTLE_LOG=1", "QZ_WINDOW=1280x720", "QZ_BATTLE_DO=" + byHand, shotsEnv(),
                       "QZ_OPEN_SEQ=live:chegou,live:antes,wait:battle,wait:!battle,hud:Voar,wait:flight,wait:!toast,live:voo,live:depois"}))
        << client.error();
    Box figureBefore, nameBefore;
    measure(1, figureBefore, nameBefore);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(client.waitUntil(
        [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 1)") != std::string::npos; }, 240))
        << log();

    Box figureAfter, nameAfter;
    measure(8, figureAfter, nameAfter);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(figureAfter.bottom - nameAfter.top, figureBefore.bottom - nameBefore.top, 2)
        << "before: figure " << figureBefore << ", name " << nameBefore << "; after: figure " << figureAfter
        << ", name " << nameAfter;
    EXPECT_LE(std::abs(figureAfter.middle() - nameAfter.middle()), 12)
        << "figure " << figureAfter << ", name " << nameAfter;
    // The click asked for the take-off.
    bool asked = false;
    const json calls = json::parse(service.control(R"({"op": "game-log"})"));
    for (const json& entry : calls["log"])
        if (const json body = entry.value("body", json()); body.is_object())
            asked = asked || body.value("method", "") == "beginFlying";
    EXPECT_TRUE(asked) << "no \"beginFlying\" reached the service";
}

}  // namespace
}  // namespace qz::test
