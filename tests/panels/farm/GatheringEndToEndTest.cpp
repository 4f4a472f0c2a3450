// The real program against the fake service's gathering: a tap on the
// harvest NPC runs the harvest bar to its end and tells the service; a herb
// push shows the gathering bar and its animation over the player; the
// service's mine opens the mining panel, "Minerar" starts a run whose
// products fill the log, and once the panel is put away the pickaxe swings
// over the player and over another miner of the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "support/PixelChange.h"

namespace qz::test::gathering_e2e {
namespace {

using json = nlohmann::json;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kBarFill{79, 191, 70};     // the bars' fill (#4fbf46)
constexpr Rgb kHerb{40, 220, 60};        // the service's herb frames
constexpr Rgb kPickaxe{230, 60, 200};    // the service's pickaxe frames

// Pixels of that colour in the box (window pixels of a 1280 x 720 picture).
long countOf(const std::vector<unsigned char>& p, int w, Rgb c, int x0, int y0, int x1, int y1) {
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            if (std::abs(p[i] - c.r) + std::abs(p[i + 1] - c.g) + std::abs(p[i + 2] - c.b) < 40) ++n;
        }
    return n;
}

// Pixels of the box that differ between two pictures.
// The columns holding that colour, split into figures where whole columns lack it.
int figuresOf(const std::vector<unsigned char>& p, int w, int h, Rgb c) {
    int figures = 0;
    bool inside = false;
    for (int x = 0; x < w; ++x) {
        const bool any = countOf(p, w, c, x, 60, x + 1, h - 120) >= 4;
        if (any && !inside) ++figures;
        inside = any;
    }
    return figures;
}

class GatheringEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> shopClicks() {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "shops-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == "clickNpc" && c["args"].is_array() && c["args"].size() == 2 &&
                    c["args"][1] == 6001)
                    out.push_back(c["args"]);
        return out;
    }
    std::vector<json> gatherCalls(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "gather-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    void pushEvents(const json& events) { service.control(json{{"op", "game-push"}, {"events", events}}.dump()); }
    long count(const std::string& text) {
        const std::string all = log();
        long n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(GatheringEndToEndTest, HarvestGatheringAndMiningWithTheirBarsLogAndPickaxes) {
    service.control(R"({"op": "gather-glove"})");
    service.control(R"({"op": "gather-npc", "nid": 6001, "x": 440, "y": 400, "secs": 9, "name": "Trigo"})");
    writeSettings(R"({"quality": 1, "sfx": true, "sfxVol": 80})");
    const std::string steps =
        "npc:6001,nada,nada,nada,nada,nada,nada,wait:gather,nada,nada,wait:mining,pact:mining:start,nada,nada,"
        "press:Escape,nada,nada";
    // The pictures must fall inside the 9 s harvest and the 4 s the full bar
    // stays: the game clock runs four times as fast, whatever the other runs
    // are given, so that at 3 frames a second, the fewest a run is held to,
    // a frame is 1.3 game seconds and the steps keep their 2.5 s. At
    // eightfold a frame was over 5 s, the harvest two frames, and no picture
    // held its part-full bar.
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_NPC_TAP_REAL=1", "QZ_SAY_LOG=1", "QZ_SFX_LOG=1", "QZ_CLOCK_RATE=4",
                       "QZ_OPEN_SEQ=" + steps, shotsEnv()}))
        << client.error();
    std::vector<unsigned char> bare, herb, mine, mined, pickaxes;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(0, bare, w, h)) << log();
    ASSERT_EQ(w, 1280);
    // The harvest bar under the player, in the pictures of the steps every
    // 2.5 s of game time after the tap (the walk to the NPC and the reply
    // take part of the first): part full first, then full once the 9 s
    // harvest is done (it stays 4 s, so one of those pictures holds it).
    // The steps and the harvest keep the same clock; a wait between them
    // would hold for whatever else is loading and could miss the part-full
    // bar on a slow machine.
    int partial = -1, full = -1;
    for (int step = 1; step <= 6 && full < 0; ++step) {
        std::vector<unsigned char> p;
        ASSERT_TRUE(shot(step, p, w1, h1)) << log();
        const bool begun = countOf(p, w, kBarFill, 556, 516, 600, 526) > 100;
        const bool end = countOf(p, w, kBarFill, 705, 516, 744, 526) > 100;
        if (begun && !end && partial < 0) partial = step;
        if (end) full = step;
    }
    EXPECT_GE(partial, 1) << log();
    EXPECT_GT(full, partial) << log();
    ASSERT_TRUE(client.waitUntil([&] { return shopClicks().size() >= 2; }, 180)) << log();
    EXPECT_EQ(shopClicks()[1], json::array({nullptr, 6001})) << "the completed harvest";
    EXPECT_TRUE(gatherCalls("harvestCancel").empty());
    // A herb gathering: its bar and the animation over the player.
    pushEvents(json::array({json{{"name", "onGathering"}, {"args", json::array({json{{"delay", 20000}, {"kind", "herb"}}})}}}));
    ASSERT_TRUE(shot(8, herb, w1, h1)) << log();
    EXPECT_GT(countOf(herb, w, kHerb, 200, 60, 1000, 470), 2000) << log();
    EXPECT_EQ(countOf(bare, w, kHerb, 200, 60, 1000, 470), 0);
    pushEvents(json::array({json{{"name", "quitGathering"}, {"args", json::array({"Você colheu 1 Ginseng."})}}}));
    // The mine, and another player mining beside the player.
    service.control(R"({"op": "presence-add", "player": {"id": 77, "name": "Lia", "posX": 840, "posY": 400}})");
    service.control(R"({"op": "mine-init", "num": 30, "delay": 1, "qualities": [0, 3, 1, 2]})");
    ASSERT_TRUE(shot(11, mine, w1, h1)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !gatherCalls("onProductReady").empty(); }, 180)) << log();
    EXPECT_EQ(gatherCalls("onProductReady")[0],
              json::parse(R"([null, {"npcId": 6101, "gloveId": 7001, "manaPotId": null, "manaThreshold": 0}])"));
    ASSERT_TRUE(shot(14, mined, w1, h1)) << log();
    // The log card of the mining panel (240 x 308 dp in the middle) filled.
    EXPECT_GT(pixelsChangedIn(mine, mined, w, 640 - 120 + 14, 360 - 154 + 206, 640 - 120 + 226, 360 - 154 + 260), 150)
        << log();
    // Lia reports her mining now, well inside the 30 s a report lasts.
    pushEvents(json::array({json{{"name", "onScenePickaxe"}, {"args", json::array({json{{"id", 77}, {"mining", 1}}})}}}));
    ASSERT_TRUE(shot(16, pickaxes, w1, h1)) << log();
    EXPECT_EQ(figuresOf(pickaxes, w, h, kPickaxe), 2) << "over the player and over Lia\n" << log();
    ASSERT_TRUE(client.waitUntil([&] { return count("[say] Você minerou um item Roxo!") == 1; }, 180)) << log();
    // The purple product's sound is fetched on its first play and sounds in
    // the frame after its file lands, later than the product's line: wait
    // for it to sound. One that landed too late is dropped, and the check
    // below then fails at the wait's end.
    client.waitUntil([&] { return count("[sfx] tocou mineracao_fim.wav") >= 1; }, 30);
    EXPECT_EQ(count("[say] Você colheu 1 Ginseng."), 1) << log();
    EXPECT_EQ(count("[sfx] tocou coleta_inicio.wav"), 2) << log();
    EXPECT_GE(count("[sfx] tocou coleta_fim.wav"), 1) << log();
    EXPECT_GE(count("[sfx] tocou mineracao_fim.wav"), 1) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        std::vector<unsigned char> pixels;
        for (int step : {1, 2, 3, 4, 5, 6, 8, 11, 14, 16})
            if (shot(step, pixels, w1, h1))
                std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"),
                                           std::filesystem::path(keep) / ("gather-" + std::to_string(step) + ".bmp"),
                                           std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::gathering_e2e
