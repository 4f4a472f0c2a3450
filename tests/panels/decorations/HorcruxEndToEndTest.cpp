// The real program, headless at 800 x 600, against the fake service: the
// decoration panel opens with the player's shown decorations drawn in its
// preview from the service's effect frames, an owned decoration is equipped
// (its call carries text arguments, the outcome is told and the data asked
// for again) and a hole is upgraded with gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace horcrux_e2e {

using json = nlohmann::json;

std::uint32_t crc32(const std::string& text) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : text) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The colour the fake service gives frame `frame` of an effect.
void frameColour(const std::string& code, int frame, int rgb[3]) {
    const std::uint32_t h = crc32(code + "/" + std::to_string(frame));
    rgb[0] = 50 + static_cast<int>(h & 0xff) % 170;
    rgb[1] = 50 + static_cast<int>(h >> 8 & 0xff) % 170;
    rgb[2] = 50 + static_cast<int>(h >> 16 & 0xff) % 170;
}

// Pixels of the picture within 6 of one of the effect's frame colours.
long effectPixels(const std::vector<unsigned char>& px, const std::string& code, int frames) {
    std::vector<std::array<int, 3>> colours;
    for (int f = 0; f < frames; ++f) {
        int rgb[3];
        frameColour(code, f, rgb);
        colours.push_back({rgb[0], rgb[1], rgb[2]});
    }
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        for (const auto& c : colours)
            if (std::abs(px[i] - c[0]) <= 6 && std::abs(px[i + 1] - c[1]) <= 6 && std::abs(px[i + 2] - c[2]) <= 6) {
                ++n;
                break;
            }
    return n;
}

class HorcruxEndToEnd : public EndToEndTest<> {};

TEST_F(HorcruxEndToEnd, OpensWithThePreviewLayersEquipsAndUpgradesAHoleWithGold) {
    writeSettings(R"({"quality":1,"fxLevel":2,"fps":30,"fpsPc":1})");
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_SYSPANEL=horcrux", "QZ_SAY_LOG=1",
                       "QZ_SYSPANEL_DO=nada;nada;do:6;holeask:1;holego:g;nada", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> preview, after;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(2, preview, w, h)) << "no screenshot of the panel\n" << log();
    ASSERT_TRUE(shot(6, after, w, h)) << "no screenshot after the steps\n" << log();
    client.stop();

    // The shown decorations of slots 1, 2 and 4 are drawn in the preview.
    for (const char* code : {"7100001", "7100002", "7100004"})
        EXPECT_GT(effectPixels(preview, code, 6), 40) << "no layer of effect " << code;
    // After the equip the slot-2 decoration is the new one.
    EXPECT_GT(effectPixels(after, "7100006", 6), 40) << "the equipped decoration is not drawn";

    const json log = json::parse(service.control(R"({"op": "horcrux-log"})"), nullptr, false);
    ASSERT_TRUE(log.is_object()) << "no answer from the service";
    std::vector<std::string> methods;
    json equip, hole;
    for (const json& c : log.value("calls", json::array())) {
        methods.push_back(c.value("method", ""));
        if (methods.back() == "equipDecoShow") equip = c["args"];
        if (methods.back() == "addDecoHoleLevel") hole = c["args"];
    }
    EXPECT_EQ(equip, json::array({nullptr, "6", "2"})) << log.dump();
    EXPECT_EQ(hole, json::array({nullptr, "1", "gold"})) << log.dump();
    // Asked on opening, again after each changing call.
    EXPECT_GE(std::count(methods.begin(), methods.end(), "initDecoratePanel"), 3) << log.dump();
    const std::string text = this->log();
    EXPECT_NE(text.find("[say] Horcrux equipado."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Terra melhorada."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
}

}  // namespace horcrux_e2e
}  // namespace qz::test
