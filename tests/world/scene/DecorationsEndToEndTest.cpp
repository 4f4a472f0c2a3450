// The real program, headless, against the fake service: players' shown
// decorations and cores in the map. Another player shows a decoration
// behind its body (slot 4) and a strength core; the own character gets a
// split decoration and a vitality core through the service's pushes. The
// effects' metadata is asked for once per effect, their frames come from
// the service, and the cores spin in their palettes' colours over time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace decorations_e2e {

using json = nlohmann::json;

// Pixels in the box whose colour leans to one channel: red, green or blue
// at least 60 above both others, and at least `floor` itself.
long leaning(const std::vector<unsigned char>& px, int w, int x0, int y0, int x1, int y1, int channel, int floor = 0) {
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            const int c = p[channel], a = p[(channel + 1) % 3], b = p[(channel + 2) % 3];
            if (c > a + 60 && c > b + 60 && c >= floor) ++n;
        }
    return n;
}

class DecorationsEndToEnd : public EndToEndTest<> {};

TEST_F(DecorationsEndToEnd, ShownDecorationsAndCoresAreDrawnFromTheServiceAndTurn) {
    writeSettings(R"({"quality":1,"fxLevel":2,"fps":30,"fpsPc":1,"opt":{"showNucleus":true}})");
    service.control(json{{"op", "presence-set"},
                         {"players", json::array({json{{"id", 555}, {"name", "Outro"}, {"classId", 2}, {"gender", 1},
                                                       {"posX", 360}, {"posY", 400}, {"posDir", 6},
                                                       {"nucleusAttr", "strength"},
                                                       {"decoInfo", {{"4", {{"did", 4}, {"showLvl", 1}}}}}}})}}
                        .dump());
    // The fourfold clock, whatever the program's: the two shots compared
    // below come a step of the panel script apart, and at the eightfold
    // clock, one game second a frame, the animated figures there showed
    // frames of nearly the same colours in both.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SYSPANEL=sem-painel",
                       "QZ_SYSPANEL_DO=nada;nada;nada;nada;nada;nada;nada", "QZ_CLOCK_RATE=4", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> before, first, last;
    int w = 0, h = 0;
    // In the map: the own character's pushes (entering the world starts it afresh).
    ASSERT_TRUE(shot(2, before, w, h)) << "no screenshot of the map\n" << log();
    service.control(
        json{{"op", "game-push"},
             {"events", json::array({json{{"name", "onUPP"},
                                          {"args", json::array({{{"decoInfo", {{"2", {{"did", 18}, {"showLvl", 1}}}}}}})}},
                                     json{{"name", "onNucleusPanel"},
                                          {"args", json::array({{{"items", json::array({{{"equipped", true},
                                                                                         {"core", "attribute-sun"},
                                                                                         {"lockedAttributeKey",
                                                                                          "vitality"}}})}}})}}})}}
            .dump());
    ASSERT_TRUE(shot(6, first, w, h)) << "no screenshot of the map\n" << log();
    ASSERT_TRUE(shot(7, last, w, h)) << "no second screenshot of the map\n" << log();
    client.stop();

    // Every effect's metadata once, and its frames from the service.
    const json asked = json::parse(service.control(R"({"op": "deco-log"})"), nullptr, false);
    ASSERT_TRUE(asked.is_object()) << "no answer from the service";
    std::map<std::string, int> metas;
    bool frames = false;
    for (const json& p : asked.value("log", json::array())) {
        const std::string path = p.is_string() ? p.get<std::string>() : "";
        if (path.size() > 10 && path.compare(path.size() - 10, 10, "/meta.json") == 0) ++metas[path];
        if (path.find("/deco-effects/2080130102034/") == 0 && path.find(".png") != std::string::npos) frames = true;
    }
    for (const char* code : {"2080130102034", "2080130102074", "2080130102075"})
        EXPECT_EQ(metas["/deco-effects/" + std::string(code) + "/meta.json"], 1) << code << "\n" << asked.dump();
    EXPECT_TRUE(frames) << "no frame of the other player's decoration was asked for";

    // Where the player stands in the window: the camera follows it up and
    // down, but stops at the map's left edge, so at x 500 it stands 500 px in
    // (a unit is a pixel at 1280x720). Each core floats beside its owner's
    // head, about 40-80 px to its right and 70-110 px above its feet, in its
    // palette: a bright green for vitality over the player, orange for
    // strength over the other. The player's box holds its core and neither
    // its body nor the blacksmith beside it, whose figure changes colour as
    // it moves; the green ground is too dark for the bright green measure.
    const int px = 500, feet = h / 2;
    const auto greenCore = [&](const std::vector<unsigned char>& shot) {
        return leaning(shot, w, px + 30, feet - 115, px + 66, feet - 60, 1, 200);
    };
    // The other player wanders, so its core is looked for along the whole
    // band of the window at its height, by the strength palette's own orange
    // (the bodies' reds are darker, the decorations' yellows greener).
    const auto redCore = [&](const std::vector<unsigned char>& shot) {
        long n = 0;
        for (int y = feet - 130; y < feet - 40; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = shot.data() + (static_cast<std::size_t>(y) * w + x) * 4;
                if (p[0] >= 230 && p[1] >= 140 && p[1] <= 215 && p[2] <= 120) ++n;
            }
        return n;
    };
    EXPECT_LT(greenCore(before), 5) << "a green core above the player before its core was pushed";
    EXPECT_GT(greenCore(last), 100) << "no green core above the player";
    // As it turns it shows more or less of its orange (15-200 pixels a shot
    // here, none with the cores off).
    EXPECT_GT(redCore(first) + redCore(last), 10) << "no red core above the other player";
    // The cores turn: the player's core's box differs between the two shots.
    long changed = 0;
    for (int y = feet - 115; y < feet - 60; ++y)
        for (int x = px + 30; x < px + 66; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            if (std::abs(first[i] - last[i]) + std::abs(first[i + 1] - last[i + 1]) > 40) ++changed;
        }
    EXPECT_GT(changed, 100) << "the core did not move between the shots";
    EXPECT_EQ(log().find("excecao ignorada"), std::string::npos) << log();
}

}  // namespace decorations_e2e
}  // namespace qz::test
