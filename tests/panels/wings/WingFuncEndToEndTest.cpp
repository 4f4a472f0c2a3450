// The real program against the fake service's wing workshop: the bot taps
// the wing NPC and picks "Remodelar asas" in its dialog; the workshop opens
// and loads, its side view lists the wings by colour, and on the feather
// upgrade tab two drags fill the slots and the upgrade goes out; the next
// data push shows the new feather.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::wings_e2e {
namespace {

using json = nlohmann::json;

class WingFuncEndToEndTest : public EndToEndTest<> {
protected:
    json wingCalls() {
        const json log = json::parse(service.control(R"({"op": "wings-log"})"), nullptr, false);
        return log.is_object() && log["calls"].is_array() ? log["calls"] : json::array();
    }
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        for (const json& c : wingCalls())
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// Pixels of one of the colour-grade cell borders inside the side view:
// how many there are and their mean column.
struct Border {
    long count = 0;
    double meanX = 0;
};

Border borderPixels(const std::vector<unsigned char>& px, int w, int h, int r, int g, int b) {
    Border out;
    double sumX = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 2; x < w * 4 / 5; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24) {
                ++out.count;
                sumX += x;
            }
        }
    if (out.count) out.meanX = sumX / out.count;
    return out;
}

TEST_F(WingFuncEndToEndTest, FromTheWingNpcToAFeatherUpgradeByDragging) {
    service.control(R"({"op": "wings-on"})");
    service.setValue("iconArt", "true");
    writeLeanSettings();
    // Window steps run on whatever panel is open; the first ones wait for
    // the NPC's dialog to open the workshop.
    std::string steps;
    for (int i = 0; i < 10; ++i) steps += "noop;";
    steps += "bag;noop;tab:5;"                                        // 11-13
             "ptr:0,548,65;ptr:1,560,80;ptr:1,186,227;ptr:2,186,227;"  // 14-17: feathers onto "fm"
             "ptr:0,511,207;ptr:1,520,215;ptr:1,290,227;ptr:2,290,227;"  // 18-21: blessings onto "fl"
             "noop;fup:one;noop;noop;noop";                             // 22-26
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_NPC_TAP=1571", "QZ_NPC_DO=func:wing-func", "QZ_SAY_LOG=1",
                       "QZ_SYSPANEL=nada", "QZ_SYSPANEL_DO=" + steps, shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getWingFuncData").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getWingFuncData")[0], json::array({nullptr}));

    // Tab 0 with the side view open: the four wings by colour, left to right
    // orange-red (5), purple (3), blue (2), green (1).
    std::vector<unsigned char> wings, before, after;
    int w = 0, h = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(shot(12, wings, w, h)) << log();
    ASSERT_EQ(w, 1280);
    const Border c5 = borderPixels(wings, w, h, 0xff, 0x4f, 0x4f), c3 = borderPixels(wings, w, h, 0xc4, 0x5f, 0xff),
                 c2 = borderPixels(wings, w, h, 0x4f, 0x9b, 0xff), c1 = borderPixels(wings, w, h, 0x5f, 0xd3, 0x5f);
    for (const Border* b : {&c5, &c3, &c2, &c1}) EXPECT_GT(b->count, 40) << "a colour grade is missing";
    EXPECT_LT(c5.meanX, c3.meanX);
    EXPECT_LT(c3.meanX, c2.meanX);
    EXPECT_LT(c2.meanX, c1.meanX);

    // The drags filled both slots; the upgrade goes out with the luck count.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("featherUpdate").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("featherUpdate")[0], json::array({nullptr, 5101, 5301, 5, true}));
    // The result asks for the data again; the new feather shows up as a
    // second blue cell in the feather list.
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("getWingFuncData").size() >= 2; }, 120)) << log();
    ASSERT_TRUE(shot(22, before, w2, h2)) << log();
    ASSERT_TRUE(shot(26, after, w3, h3)) << log();
    const long blueBefore = borderPixels(before, w2, h2, 0x4f, 0x9b, 0xff).count;
    const long blueAfter = borderPixels(after, w3, h3, 0x4f, 0x9b, 0xff).count;
    EXPECT_GT(blueBefore, 40);
    EXPECT_GT(blueAfter * 10, blueBefore * 16) << blueBefore << " -> " << blueAfter;

    const std::string text = log();
    EXPECT_NE(text.find("[npc] dialogo aberto: NPC 1571"), std::string::npos) << text;
    EXPECT_NE(text.find("[loja] roteiro: func wing-func"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {12, 22, 26})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("wingfunc-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::wings_e2e
