// The real program against the fake service's fortune panel: the panel
// opens on its divination page, the first orb draws a soul that goes into
// the soul bag, the pet-soul page lists the service's pets, a soul is dragged from
// the bag into a pet slot ("moveSoul" recorded, the two places change in the
// pictures), then the card page plays a round: a deal, one card exchanged,
// the award taken, each call recorded with its arguments and the cards'
// faces in the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "panels/SysPanel.h"
#include "support/EndToEnd.h"
#include "support/HudSideColumn.h"

namespace qz::test::wawa_e2e {
namespace {

using json = nlohmann::json;

struct Size {
    int width, height;
};

class WawaEndToEndTest : public EndToEndTest<::testing::TestWithParam<Size>> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "minigames-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    bool picture(const std::string& name, std::vector<unsigned char>& px, int& w, int& h) {
        const std::filesystem::path path = cache / "shots" / name;
        return client.waitUntil([&] { return readFinishedScreenshot(path, px, w, h); }, 120);
    }
};

// Where a point of the panel (dp of a page `pw` x `ph`) lies in the
// window's pixels, at the scale the framework gives it beside the HUD:
// centred, or moved off the HUD's side column it would cover.
struct PanelMap {
    float ratio, left, top, scale;
    PanelMap(int width, int height, float pw, float ph) {
        const WindowHud hud = builtInWindowHud(width, height);
        ratio = hud.dpRatio;
        const float sw = static_cast<float>(width) / ratio, sh = static_cast<float>(height) / ratio;
        scale = basePanelScale(pw, ph, sw, sh, true, &hud.column);
        left = sw / 2 - pw / 2 * scale + hudColumnClearOffset(pw * scale, ph * scale, sw, sh, hud.column);
        top = sh / 2 - ph / 2 * scale;
    }
    int x(float lx) const { return static_cast<int>((left + lx * scale) * ratio); }
    int y(float ly) const { return static_cast<int>((top + ly * scale) * ratio); }
};

bool near(const std::vector<unsigned char>& px, int w, int x, int y, int r, int g, int b) {
    const unsigned char* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
}

int countNear(const std::vector<unsigned char>& px, int w, int h, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += near(px, w, x, y, r, g, b) ? 1 : 0;
    return n;
}

TEST_P(WawaEndToEndTest, ASoulIsDraggedIntoAPetAndACardRoundIsPlayed) {
    const Size size = GetParam();
    writeLeanSettings();
    service.control(R"({"op": "fortune-set", "data": {"soulPnt": 9000}})");
    // Bag place 3 (x 551.4, y 63.6) onto the selected pet's slot 3 (x 351.9,
    // y 165.5), centre to centre; then the card round. A picture before each
    // step ("passoN") and one after it ("doN").
    ASSERT_TRUE(start({"QZ_WINDOW=" + std::to_string(size.width) + "x" + std::to_string(size.height),
                       "QZ_SAY_LOG=1", "QZ_MODAL_AUTO=1", "QZ_SYSPANEL=guess",
                       "QZ_SYSPANEL_DO=wait:guess;draw:1;wait:guess;tget:1;wait:guess;mode:1;wait:guess;olhar;ptr:0,582.7,92.7;ptr:1,383.2,194.6;"
                       "ptr:2,383.2,194.6;wait:guess;olhar;exchange;wait:guess;olhar;xclose;mode:2;start;wait:guess;olhar;card:5;change;"
                       "wait:guess;olhar;award;wait:guess;olhar",
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getCardAward").empty(); }, 240)) << log();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(picture("passo28.bmp", px, w, h)) << log();

    // The calls, in the service's log.
    EXPECT_GE(callsOf("extractCardActivityGetData").size(), 4u);  // the exchange re-reads it too
    EXPECT_EQ(callsOf("preySoul"), (std::vector<json>{json::array({nullptr, 1, false, false})}));
    EXPECT_EQ(callsOf("putSoulToBag"), (std::vector<json>{json::array({nullptr, 1, false})}));
    ASSERT_EQ(callsOf("moveSoul").size(), 1u);
    EXPECT_EQ(callsOf("moveSoul")[0], json::array({nullptr, 3, 103, 7003}));
    EXPECT_EQ(callsOf("startGame"), (std::vector<json>{json::array({nullptr})}));
    EXPECT_EQ(callsOf("changeCard"), (std::vector<json>{json::array({nullptr, false, false, false, false, true})}));
    EXPECT_EQ(callsOf("getCardAward"), (std::vector<json>{json::array({nullptr})}));
    const std::string text = log();
    EXPECT_NE(text.find("[say] Cartas abertas. Escolha cartas para trocar ou receba a recompensa."), std::string::npos)
        << text;
    EXPECT_NE(text.find("[say] Straight 5: ganhar 45000 Cristal."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;

    // The drag in the pictures: the bag place empties, the pet slot fills
    // (sampled beside the soul's picture, on the place's own background).
    const PanelMap souls(size.width, size.height, 700, 376);
    const int bagX = souls.x(551.4f + 8), bagY = souls.y(63.6f + 20);
    const int petX = souls.x(351.9f + 8), petY = souls.y(165.5f + 20);
    ASSERT_TRUE(picture("do8.bmp", px, w, h)) << log();
    ASSERT_EQ(w, size.width);
    EXPECT_TRUE(near(px, w, souls.x(614.1f + 8), souls.y(63.6f + 20), 0x3c, 0x2a, 0x6e))
        << "the drawn soul is not in bag place 4";
    EXPECT_TRUE(near(px, w, bagX, bagY, 0x3c, 0x2a, 0x6e)) << "bag place 3 holds no soul before the drag";
    EXPECT_TRUE(near(px, w, petX, petY, 0x1e, 0x3a, 0x4a)) << "pet slot 3 is not open and empty before the drag";
    ASSERT_TRUE(picture("do13.bmp", px, w, h)) << log();
    EXPECT_TRUE(near(px, w, bagX, bagY, 0x1e, 0x3a, 0x4a)) << "bag place 3 still holds its soul";
    EXPECT_TRUE(near(px, w, petX, petY, 0x3c, 0x2a, 0x6e)) << "pet slot 3 did not receive the soul";

    // The cards: dealt 2, 3, 4, 5, 5 (no six, the face of purple), the fifth
    // exchanged for a six, and after the award the backs again.
    const int sixth = 400;
    ASSERT_TRUE(picture("do21.bmp", px, w, h)) << log();
    EXPECT_GT(countNear(px, w, h, 0x4a, 0x90, 0xe8), sixth) << "no five on the table";
    EXPECT_LT(countNear(px, w, h, 0xa0, 0x60, 0xe0), sixth / 4) << "a six before the exchange";
    ASSERT_TRUE(picture("do25.bmp", px, w, h)) << log();
    EXPECT_GT(countNear(px, w, h, 0xa0, 0x60, 0xe0), sixth) << "the exchanged card is no six";
    ASSERT_TRUE(picture("do28.bmp", px, w, h)) << log();
    EXPECT_GT(countNear(px, w, h, 0x1e, 0x4a, 0x8a), 4 * sixth) << "the cards did not turn back after the award";
    EXPECT_LT(countNear(px, w, h, 0xa0, 0x60, 0xe0), sixth / 4);

    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (const char* name : {"do3", "do8", "do13", "do16", "do21", "do25", "do28"}) {
            std::error_code ec;
            std::filesystem::copy_file(cache / "shots" / (std::string(name) + ".bmp"),
                                       std::filesystem::path(keep) /
                                           ("wawa-" + std::to_string(size.width) + "-" + name + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

// One client run, at the smallest window; QZ_WAWA_E2E_SIZES ("1280x720,1920x1080")
// adds sizes for a look by hand.
std::vector<Size> sizes() {
    std::vector<Size> out{{800, 600}};
    if (const char* more = std::getenv("QZ_WAWA_E2E_SIZES")) {
        std::string s = more;
        for (std::size_t at = 0; at < s.size();) {
            const std::size_t end = std::min(s.find(',', at), s.size());
            int w = 0, h = 0;
            if (std::sscanf(s.substr(at, end - at).c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                out.push_back({w, h});
            at = end + 1;
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WawaEndToEndTest, ::testing::ValuesIn(sizes()),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test::wawa_e2e

namespace qz::test::wawa_e2e {
namespace {

class WawaButtonsEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "minigames-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// The page's buttons clicked like a mouse where the scaled window draws
// them: the one-key draw takes a soul onto the board, and taking all puts it
// into the bag.
TEST_F(WawaButtonsEndToEndTest, OneKeyDrawAndTakeAllReachTheService) {
    writeLeanSettings();
    service.control(R"({"op": "fortune-set", "data": {"soulPnt": 9000}})");
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       "QZ_OPEN_SEQ=guess,wait:guess:draw:1k,press:guess:draw:1k,wait:guess:tget:1,press:guess:collect",
                       "QZ_SAY_LOG=1"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("putSoulToBag").empty(); }, 120)) << log();
    EXPECT_EQ(callsOf("preySoul"), std::vector<json>{json::array({nullptr, 1, true, false})});
    EXPECT_EQ(callsOf("putSoulToBag"), std::vector<json>{json::array({nullptr, -1, true})});
    EXPECT_EQ(log().find("coberto por"), std::string::npos) << log();
}

}  // namespace
}  // namespace qz::test::wawa_e2e
