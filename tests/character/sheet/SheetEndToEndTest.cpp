// The real program, headless, against the fake service: the bot enters the
// map, its scripted steps open the character window, switch to the
// attribute tab and back with the pointer, add a strength point and save
// it; the service records the call and the sheet shows the new values. The
// screenshot of the equipment tab shows the card centred with its panels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace sheet_e2e {

using json = nlohmann::json;
namespace fs = std::filesystem;

class SheetEndToEndTest : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        service.control(R"({"op": "sheet-reset"})");
    }
    void start(const std::string& steps, const std::string& window) {
        ASSERT_TRUE(EndToEndTest::start({"QZ_WINDOW=" + window, "QZ_OPEN_SEQ=" + steps, shotsEnv()})) << client.error();
    }
    // The sheet dumps ("CDUMP ...") in the order the steps wrote them.
    std::vector<std::string> dumps() {
        std::vector<std::string> out;
        const std::string text = log();
        for (std::size_t at = text.find("CDUMP "); at != std::string::npos; at = text.find("CDUMP ", at + 1))
            out.push_back(text.substr(at, text.find('\n', at) - at));
        return out;
    }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "sheet-log"})"));
        for (const json& entry : log["log"])
            if (entry["method"] == method) out.push_back(entry["args"]);
        return out;
    }
};

TEST_F(SheetEndToEndTest, TabsAndASpentAttributePoint) {
    start("char,press:char:mode:3,cdump,press:char:mode:0,press:char:plus:0,press:char:save,cdump,nada", "800x600");
    ASSERT_TRUE(client.waitUntil([&] { return dumps().size() >= 2; }, 240)) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("nada para apertar"), std::string::npos) << text;

    // The pointer switched the tab: the first dump shows the attribute tab
    // (its identity lines and currencies), the second the equipment tab.
    const std::vector<std::string> d = dumps();
    EXPECT_NE(d[0].find("tab=3 "), std::string::npos) << d[0];
    EXPECT_NE(d[0].find("|Heroi|"), std::string::npos) << d[0];
    EXPECT_NE(d[0].find("|1200|"), std::string::npos) << "the first currency";
    EXPECT_NE(d[1].find("tab=0 "), std::string::npos) << d[1];

    // The service saw one call with one strength point, and the sheet shows
    // what it sent back: strength 124 and 6 free points.
    const std::vector<json> saves = calls("changeProperty");
    ASSERT_EQ(saves.size(), 1u) << service.control(R"({"op": "sheet-log"})");
    EXPECT_EQ(saves[0], json::parse(R"([null, {"addStrength": "1", "addStamina": "0", "addAgility": "0",
                                            "addIntelligence": "0", "addEnergy": "0"}])"));
    const json sheet = json::parse(service.control(R"({"op": "sheet-get", "cid": 101})"));
    EXPECT_EQ(sheet["props"]["For"], 124);
    EXPECT_NE(d[1].find("|124|"), std::string::npos) << d[1];
    EXPECT_EQ(d[1].find("|123|"), std::string::npos) << d[1];
    EXPECT_NE(d[1].find("|33|6|512|"), std::string::npos) << "free points after the save: " << d[1];

    // The step after opening the equipment tab shot the window: the card's
    // frame is centred, dark inside with a gold border on the middle row.
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / "passo4.bmp", px, w, h); }, 30));
    EXPECT_EQ(client.stop().code, 0);
    auto near = [&](int x, int y, int r, int g, int b) {
        const unsigned char* p = px.data() + (static_cast<long>(y) * w + x) * 4;
        return std::abs(p[0] - r) <= 14 && std::abs(p[1] - g) <= 14 && std::abs(p[2] - b) <= 14;
    };
    // From the centre outward to the first gold pixel on each side.
    int left = -1, right = -1, dark = 0;
    for (int x = w / 2; x >= 0 && left < 0; --x)
        if (near(x, h / 2, 0xc9, 0xa4, 0x5c)) left = x;
    for (int x = w / 2; x < w && right < 0; ++x)
        if (near(x, h / 2, 0xc9, 0xa4, 0x5c)) right = x;
    for (int x = std::max(left, 0); x <= right; ++x)
        if (near(x, h / 2, 0x24, 0x1c, 0x14) || near(x, h / 2, 0x0f, 0x0c, 0x09)) ++dark;
    ASSERT_GE(left, 0) << "no card border on the middle row";
    ASSERT_GE(right, 0) << "no card border on the middle row";
    EXPECT_GT(right - left, w / 4) << "both borders of the card";
    EXPECT_NEAR((left + right) / 2.0, w / 2.0, 6.0) << "card from x=" << left << " to x=" << right;
    EXPECT_GT(dark, (right - left) / 6) << "the card's dark inside and panels";
}

}  // namespace sheet_e2e
}  // namespace qz::test
