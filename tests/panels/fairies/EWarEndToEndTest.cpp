// The real program against the fake service's fairy war: the systems tile
// "E.Guerra" opens the battle page, the tab shows the war page, and a click
// on the upgrade raises the shown war sprite, which the refreshed page shows
// with one more star.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::ewar_e2e {
namespace {

using json = nlohmann::json;

class EWarEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "fairies-log"})"), nullptr, false);
        std::vector<json> out;
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// The 594 x 410 panel, centred and enlarged by 760/594 and 480/410 at most.
struct PanelBox {
    int w, h;
    float scale() const { return std::min({1.9f, (h - 48.0f) / 410.0f, 760.0f / 594.0f, 480.0f / 410.0f}); }
    int x(float dp) const { return static_cast<int>(w / 2.0f + (dp - 297.0f) * scale()); }
    int y(float dp) const { return static_cast<int>(h / 2.0f + (dp - 205.0f) * scale()); }
};

long countNear(const std::vector<unsigned char>& px, const PanelBox& box, float x0, float y0, float x1, float y1, int r, int g,
               int b) {
    long n = 0;
    for (int y = box.y(y0); y < box.y(y1); ++y)
        for (int x = box.x(x0); x < box.x(x1); ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * box.w + x) * 4];
            if (std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30) ++n;
        }
    return n;
}

TEST_F(EWarEndToEndTest, TheSystemsTileShowsBothPagesAndAnUpgradeRefreshesThem) {
    writeLeanSettings();
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       "QZ_OPEN_SEQ=systems,sysq:Guerra,sysact:sys:e-war,espera,ptap:e-war:132:39,espera,"
                       "ptap:e-war:326:366,espera,espera",
                       "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> battle, war, raised;
    int w = 0, h = 0;
    // Steps 3, 5 and 7 (from 0) wait: the battle page, the war page, the war page after the upgrade.
    ASSERT_TRUE(shot(4, battle, w, h)) << log();
    ASSERT_EQ(w, 1280);
    const PanelBox box{w, h};
    ASSERT_TRUE(shot(6, war, w, h)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("addWarSprite").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("addWarSprite")[0], json::array({nullptr, 1}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Evolução concluída.") != std::string::npos; }, 120)) << log();
    ASSERT_TRUE(shot(8, raised, w, h)) << log();
    EXPECT_GE(callsOf("getSpWarData").size(), 2u);
    // The pages' backgrounds: brown for the battle sprites, purple for the war sprites.
    EXPECT_GT(countNear(battle, box, 150, 330, 580, 380, 0x2a, 0x1a, 0x0e), 500);
    EXPECT_GT(countNear(war, box, 150, 330, 580, 380, 0x20, 0x17, 0x2d), 500);
    // The war sprite of slot 1 goes from level 1 to 2: one lit star more.
    const long before = countNear(war, box, 293, 73, 444, 88, 0xff, 0xd8, 0x4a);
    const long after = countNear(raised, box, 293, 73, 444, 88, 0xff, 0xd8, 0x4a);
    EXPECT_GT(before, 20);
    EXPECT_GT(after * 10, before * 15) << before << " -> " << after;
    const std::string text = log();
    EXPECT_EQ(text.find("ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {4, 6, 8})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("ewar-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::ewar_e2e
