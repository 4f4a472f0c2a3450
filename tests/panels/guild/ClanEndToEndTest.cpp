// The real program against the fake service's guild: the key E opens the
// guild panel on the guild's home, the members tab lists the members, a new
// notice typed into the dialog reaches the service and comes back on the
// home tab, an accepted application makes the applicant a member, and an
// edited emblem is saved with its five texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"
#include "support/PixelChange.h"
#include "support/HudSideColumn.h"

namespace qz::test::clan_e2e {
namespace {

using json = nlohmann::json;

class ClanEndToEndTest : public EndToEndTest<> {
protected:
    json guildLog() { return json::parse(service.control(R"({"op": "guild-log"})"), nullptr, false); }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        const json log = guildLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
};

// Where a panel point (dp) lies in the picture, as fractions, for the 760 x
// 480 guild panel in an 800 x 600 window at its fitting scale: centred, then
// moved off the HUD's side column it would cover.
constexpr double kScale = (800.0 - 48.0) / 760.0;
double gx(double x) {
    static const double shift = besideColumnShiftPx(800, 600, 760, 480, static_cast<float>(kScale));
    return (400 + shift + (x - 380) * kScale) / 800;
}
double gy(double y) { return (300 + (y - 240) * kScale) / 600; }

// Pixels of the box close to the pale gold of member names (#ffe9a6).
long nameGoldPixels(const std::vector<unsigned char>& p, int w, int h, double x0, double y0, double x1, double y1) {
    long n = 0;
    for (int y = static_cast<int>(h * y0); y < static_cast<int>(h * y1); ++y)
        for (int x = static_cast<int>(w * x0); x < static_cast<int>(w * x1); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            if (std::abs(int(p[i]) - 0xff) + std::abs(int(p[i + 1]) - 0xe9) + std::abs(int(p[i + 2]) - 0xa6) < 60) ++n;
        }
    return n;
}

TEST_F(ClanEndToEndTest, KeyEOpensTheGuildAndItsNoticeApplicationAndEmblemReachTheService) {
    const std::string notice = "Reunião hoje às 21h";
    ASSERT_TRUE(start({"QZ_WINDOW=800x600",
                       "QZ_OPEN_SEQ=nada,press:e,nada,nada,pact:clan:tab:members,nada,pact:clan:notice,mset:m-in=" +
                           notice + ",press:modal:go,nada,pact:clan:tab:overview,nada,nada,pact:clan:tab:members,pact:clan:review-accept:901,"
                           "nada,pact:clan:tab:directory,nada,nada,pact:clan:tab:emblem,pact:clan:em-shape:round,"
                           "pact:clan:em-color:#8c1f1f,nada,pact:clan:em-save,nada,nada",
                       "QZ_SAY_LOG=1", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> bare, home, list, later;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_EQ(w, 800);
    ASSERT_TRUE(shot(3, home, w1, h1)) << log();
    // The panel covers the map.
    EXPECT_GT(pixelsChangedInShare(bare, home, w, h, gx(20), gy(20), gx(740), gy(460)), w * h / 3) << log();
    ASSERT_TRUE(shot(5, list, w1, h1)) << log();
    // The members table holds rows of names where the home tab had its cards.
    EXPECT_GT(pixelsChangedInShare(home, list, w, h, gx(26), gy(130), gx(496), gy(400)), 2000) << log();
    EXPECT_GT(nameGoldPixels(list, w, h, gx(52), gy(132), gx(230), gy(410)), 150) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("clanUpdateNotice").empty(); }, 180)) << log();
    EXPECT_EQ(calls("clanUpdateNotice")[0], (json::array({nullptr, json{{"notice", notice}}})));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Aviso atualizado.") != std::string::npos; }, 60))
        << log();
    // The answer was followed by a fresh view, which carries the new notice.
    ASSERT_TRUE(client.waitUntil([&] { return calls("initViewGuildP").size() >= 2; }, 60)) << log();
    EXPECT_EQ(guildLog()["guild"]["myGuild"]["notice"], notice);
    ASSERT_TRUE(shot(12, later, w1, h1)) << log();
    // The notice area of the home tab changed with the new text.
    EXPECT_GT(pixelsChangedInShare(home, later, w, h, gx(150), gy(186), gx(470), gy(218)), 30) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !calls("clanReviewApplication").empty(); }, 180)) << log();
    EXPECT_EQ(calls("clanReviewApplication")[0],
              (json::array({nullptr, json{{"applicationId", 901}, {"action", "accept"}}})));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Inscrição revisada.") != std::string::npos; }, 60))
        << log();
    const json members = guildLog()["guild"]["memberRows"];
    ASSERT_TRUE(members.is_array());
    EXPECT_EQ(members.back().value("name", ""), "Lia");
    ASSERT_TRUE(client.waitUntil([&] { return !calls("clanSaveEmblem").empty(); }, 180)) << log();
    EXPECT_EQ(calls("clanSaveEmblem")[0],
              (json::array({nullptr, json{{"shape", "round"}, {"symbol", "crown"}, {"primaryColor", "#8c1f1f"},
                                          {"secondaryColor", "#10203a"}, {"accentColor", "#f0c850"}}})));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("[say] Emblema salvo.") != std::string::npos; }, 60))
        << log();
    std::vector<unsigned char> editor, edited;
    ASSERT_TRUE(shot(20, editor, w1, h1)) << log();
    ASSERT_TRUE(shot(22, edited, w1, h1)) << log();
    // The preview took the round shape and the red colour.
    EXPECT_GT(pixelsChangedInShare(editor, edited, w, h, gx(64), gy(122), gx(224), gy(290)), 500) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("proximas fases"), std::string::npos) << text;
    EXPECT_EQ(text.find("clã: visão do clã ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        std::vector<unsigned char> pixels;
        for (int step : {3, 5, 8, 12, 16, 18, 22})
            if (shot(step, pixels, w1, h1))
                std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"),
                                           std::filesystem::path(keep) / ("clan-" + std::to_string(step) + ".bmp"),
                                           std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::clan_e2e
