// The real program against the fake service's wing workshop: the bot taps
// the wing NPC, picks "Remodelar asas" in its dialog, and the workshop
// opens, asks for its data and draws its frame and tabs; the script then
// switches to the feather upgrade tab and opens the side view.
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

// The pixels of the current tab's gold plate (#8a6a2a in the document):
// how many there are and their mean row.
struct Plate {
    long count = 0;
    double meanY = 0;
};

Plate goldPlate(const std::vector<unsigned char>& px, int w, int h) {
    Plate plate;
    double sumY = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {  // the tab column lies left of the middle
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - 138) < 14 && std::abs(p[1] - 106) < 14 && std::abs(p[2] - 42) < 14) {
                ++plate.count;
                sumY += y;
            }
        }
    if (plate.count) plate.meanY = sumY / plate.count;
    return plate;
}

TEST_F(WingFuncEndToEndTest, TheWingNpcOpensTheWorkshopWhichLoadsAndSwitchesTabs) {
    service.control(R"({"op": "wings-on"})");
    writeSettings(R"({"quality": 1})");
    std::string steps = "QZ_OPEN_SEQ=espera,espera,espera,espera,espera,espera,pact:wing-func:tab:5,espera,"
                        "pact:wing-func:bag,espera,espera";
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_NPC_TAP=1571", "QZ_NPC_DO=func:wing-func", "QZ_SAY_LOG=1", steps,
                       shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getWingFuncData").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getWingFuncData")[0], json::array({nullptr}));

    // Before the tab switch (step 6 runs after the shot "passo6") the
    // first tab's plate is lit; after it (passo7) the sixth one, lower down.
    std::vector<unsigned char> first, fifth, side;
    int w = 0, h = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;
    ASSERT_TRUE(shot(6, first, w, h)) << log();
    ASSERT_TRUE(shot(7, fifth, w2, h2)) << log();
    ASSERT_TRUE(shot(9, side, w3, h3)) << log();
    ASSERT_EQ(w, 1280);
    const Plate a = goldPlate(first, w, h), b = goldPlate(fifth, w2, h2);
    EXPECT_GT(a.count, 400) << "no lit tab in the first shot";
    EXPECT_GT(b.count, 400) << "no lit tab after the switch";
    // Five rows of 24 dp further down, at a panel scale of at least 1.
    EXPECT_GT(b.meanY - a.meanY, 5 * 24 * 0.9) << a.meanY << " -> " << b.meanY;

    const std::string text = log();
    EXPECT_NE(text.find("[npc] dialogo aberto: NPC 1571"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {6, 7, 9})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("wingfunc-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::wings_e2e
