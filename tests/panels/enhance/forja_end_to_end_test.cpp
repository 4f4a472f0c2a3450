// The real program against the fake service: the character sheet's
// "Renasc" opens the rebirth ceremony, whose four steps end in one
// confirmation; the service's new rebirth level turns the button into
// "Ofício", which opens the gem profession, where the class gem is crafted
// with a confirming second click. The service records every call; the
// screenshots show the windows over the sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::forja_e2e {
namespace {

using json = nlohmann::json;

class ForjaEndToEndTest : public EndToEndTest<::testing::TestWithParam<const char*>> {
protected:
    json callsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "enhance-log"})"), nullptr, false);
        json out = json::array();
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    // The panel script's pictures have a folder of their own: its steps and
    // the step script's are numbered alike.
    std::string panelShotsEnv() const { return "QZ_SYSPANEL_SHOT=" + (cache / "shots" / "painel").string(); }
    // The picture after step `step` of the panel script, once its replies came.
    bool after(int step, std::vector<unsigned char>& pixels, int& w, int& h) {
        const std::filesystem::path path = cache / "shots" / "painel" / ("do" + std::to_string(step) + ".bmp");
        return client.waitUntil([&] { return readFinishedScreenshot(path, pixels, w, h); }, 180);
    }
};

// How many pixels of the window's middle changed between two pictures.
long changedInMiddle(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h) {
    long changed = 0;
    for (int y = h / 2 - h / 6; y < h / 2 + h / 6; ++y)
        for (int x = w / 2 - w / 6; x < w / 2 + w / 6; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
            if (d > 40) ++changed;
        }
    return changed;
}

TEST_P(ForjaEndToEndTest, RebirthThenTheClassGemCraftFromTheSheet) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    std::filesystem::create_directories(cache / "shots" / "painel");
    // The ceremony opens by its key as the map is shown (the sheet's
    // "Renasc" shows only from level 120 on, and the bot is level 12), and
    // the panel script walks its four steps from 3 s later, one every 1.5 s,
    // and waits at its 8th until the gem profession is open with its state.
    // The step script waits until the ceremony shows its third page (the
    // panel script's picture of the second is taken before its 4th step
    // turns the page, so the sheet opened next covers none of it), opens
    // the sheet, turns it to its attribute page, waits for its "Ofício"
    // (there once the service has pushed the new rebirth level) and presses
    // it; the panel script crafts the gem from its 9th step, opens the guild
    // at its 13th, cuts a facet and challenges a boss order. The two scripts
    // meet only at those waits, which follow the panels and the service's
    // replies, so the game clock may run fast: the pictures after a step
    // are taken once the panels have their replies, and the next step waits
    // for them.
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + GetParam(), "QZ_SAY_LOG=1", shotsEnv(), panelShotsEnv(),
                       "QZ_OPEN_SEQ=wait:forja-rebirth:img:1,char,press:char:mode:3,wait:char:forja-gema,press:char:forja-gema",
                       "QZ_SYSPANEL=forja-rebirth",
                       "QZ_SYSPANEL_DO=nada;next;prof:3;next;img:1;next;next;wait:forja-gema;mine;craft;craft;nada;guild;nada;"
                       "up:0;tab:1;job:501;nada;nada"}))
        << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("rebirthConfirm").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("rebirthState"), json::array({json::array({nullptr})}));
    EXPECT_EQ(callsOf("rebirthConfirm"), json::array({json::array({nullptr, 3, 1})}));

    ASSERT_TRUE(client.waitUntil([&] { return callsOf("gemaState").size() >= 2; }, 180)) << log();
    EXPECT_EQ(callsOf("gemaCraft"), json::array({json::array({nullptr, 880001})}));
    EXPECT_EQ(callsOf("gemaState")[0], json::array({nullptr}));

    // The challenge's battle closes the guild: its pushes come in the reply.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("encomendaDesafiar").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("gemaPainel"), json::array({json::array({nullptr})}));
    EXPECT_EQ(callsOf("gemaLapidar"), json::array({json::array({nullptr, 6, 0})}));
    EXPECT_EQ(callsOf("encomendaDesafiar"), json::array({json::array({nullptr, 501})}));

    // The sheet alone (the step script's picture before its "Ofício" is
    // pressed: the reply that brought the new rebirth level closed the
    // ceremony) against the ceremony at its second step, the recipe and the
    // guild board. All are dark windows: their lines and buttons, not their
    // frames, tell them from the sheet (a panel behind the sheet changes
    // nothing).
    std::vector<unsigned char> sheet, pixels;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(4, sheet, w, h)) << log();
    const long area = static_cast<long>(w / 3) * (h / 3);
    for (const int step : {3, 9, 14}) {
        ASSERT_TRUE(after(step, pixels, w1, h1)) << log();
        ASSERT_EQ(w1, w);
        EXPECT_GT(changedInMiddle(sheet, pixels, w, h), area / 6) << "a forging window is drawn after step " << step;
    }
    const json battle = json::parse(service.control(R"({"op": "battle-log"})"), nullptr, false);
    EXPECT_TRUE(battle.is_object() && battle["battle"].is_object()) << battle.dump();
    ASSERT_TRUE(after(19, pixels, w1, h1)) << log();

    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    EXPECT_EQ(text.find("nada para apertar"), std::string::npos) << text;
    EXPECT_EQ(text.find("coberto por"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::error_code ec;
        const std::filesystem::path to = std::filesystem::path(keep) / GetParam();
        std::filesystem::create_directories(to, ec);
        std::filesystem::copy(cache / "shots", to,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ForjaEndToEndTest, ::testing::Values("800x600", "1920x1080"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace qz::test::forja_e2e
