// The real program against the fake service's player records: the player
// menu's "Info" on the other player of the map opens the information window
// with that player's lines, equipment and figure; its "Conquistas" shows
// that player's achievements beside the player's own; the key R then opens
// the player's own, a category is paged, and a reward the service keeps is
// claimed, after which its button is gone. Last, the HUD's "Ranking" shows
// the podium with the first two players' looks, and "Inspecionar" on place 2
// asks for that player's profile and shows it. Then the systems window's
// "Arquivo" asks for the archive and one ready entry is registered: the
// service's pushed state shows it archived in the header and on its card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"
#include "support/EndToEnd.h"
#include "support/HudSideColumn.h"

namespace qz::test::records_e2e {
namespace {

using json = nlohmann::json;

class RecordsEndToEndTest : public EndToEndTest<> {
protected:
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "records-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }
    bool logHas(const std::string& text) { return log().find(text) != std::string::npos; }
};

// Pixels of a box (window pixels) near a colour.
long pixelsNear(const std::vector<unsigned char>& px, int w, int x0, int y0, int x1, int y1, int r, int g, int b,
                int tolerance) {
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
                ++n;
        }
    return n;
}

// Pixels of a box matching a test.
template <class Match>
long pixelsWhere(const std::vector<unsigned char>& px, int w, int x0, int y0, int x1, int y1, Match match) {
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            n += match(p[0], p[1], p[2]) ? 1 : 0;
        }
    return n;
}

// The fake service's figure art: every layer is a flat colour whose red is 40
// and whose green or blue is strong; the window's own colours never are.
bool figureColour(int r, int g, int b) { return std::abs(r - 40) <= 1 && std::max(g, b) >= 60; }
// Brighter than the portrait box's dark blue gradient.
bool brighterThanPortraitBox(int r, int g, int) { return r > 100 || g > 100; }

TEST_F(RecordsEndToEndTest, InfoOnAnotherPlayerThenTheOwnAchievementsArePagedAndOneIsClaimed) {
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // The menu's "Info" on player 555 runs on its own clock; the first step
    // waits for the window it opens, whose button the third one clicks. A
    // step after a call holds the later ones until that window has its
    // replies and pictures. Shot N is taken before step N: 2 shows the
    // information window, 4 that player's achievements, 8 the own first
    // category, 10 its second page, 13 the first page again and 15 the same
    // page after the claim.
    // Its many scripted steps each wait whole frames: below the lean
    // settings' 20 frames a second (QZ_E2E_FPS_CAP) this run comes near
    // half a minute on two cores, so it keeps that cap.
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_ACTOR_TEST=info", "QZ_ACTOR_CID=555", "QZ_FPS_CAP=20",
                       "QZ_OPEN_SEQ=wait:pinfo:ach,nada,pact:pinfo:ach,wait:achievements,pact:achievements:close,key:R,"
                       "wait:achievements,pact:achievements:kind:1,nada,pact:achievements:next,nada,"
                       "pact:achievements:prev,wait:achievements,pact:achievements:claim:1,wait:achievements,"
                       "hud:Ranking,wait:rank,pact:rank:insp:1,nada,nada,"
                       "systems,sysact:sys:arquivo,wait:arquivo,pact:arquivo:sel:9001,pact:arquivo:reg,nada,nada,"
                       "nada",
                       shotsEnv()}))
        << client.error();
    std::vector<unsigned char> info, other, first, second, before, after;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    ASSERT_TRUE(shot(2, info, w, h)) << log();
    ASSERT_EQ(w, 800);
    EXPECT_TRUE(logHas("MENU acao info")) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("inspect-equipment").empty(); }, 60)) << log();
    EXPECT_EQ(callsOf("inspect-equipment").front().value("targetId", json()), 555);
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getOtherAchievements").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getOtherAchievements").front(), json::array({nullptr, 555}));
    ASSERT_TRUE(shot(4, other, w2, h2)) << log();
    ASSERT_TRUE(shot(8, first, w2, h2)) << log();
    ASSERT_TRUE(shot(10, second, w2, h2)) << log();
    ASSERT_TRUE(shot(13, before, w2, h2)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("getAchieveAward").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("getAchieveAward"), (std::vector<json>{json::array({nullptr, 1})}));
    ASSERT_TRUE(shot(15, after, w2, h2)) << log();
    // 800 x 600: the information window, grown until its set bonuses read,
    // spans 220..580 x 49..551. The
    // other player stands in the scene, so his figure (the test body's sky
    // blue) is drawn in the portrait box instead of the class portrait.
    // The box's inside, clear of its gold frame, is only dark blue without it.
    EXPECT_GT(pixelsWhere(info, w, 290, 146, 365, 248, brighterThanPortraitBox), 300) << "no figure in the box";
    // The windows below that would cover the HUD's side column where centred
    // stand beside it instead: the x of each is moved by its shift.
    // The other player's view is the wide frame (x 95..705 centred at this
    // size): its blue reaches 9..33 px inside its left edge, where the own
    // frame (x 132..668 centred) leaves the map showing.
    const int otherShift = besideColumnShiftOfDrawnPx(800, 600, 95, 80, 705, 520);
    const int ownShift = besideColumnShiftOfDrawnPx(800, 600, 132, 80, 668, 520);
    auto bluish = [&](const std::vector<unsigned char>& px) {
        long n = 0;
        for (int y = 200; y < 300; ++y)
            for (int x = 104 + otherShift; x < 128 + otherShift; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                n += p[2] > p[0] + 20 && p[2] > p[1] + 10 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(bluish(other), 2000);
    EXPECT_LT(bluish(first), 200);
    // The first page shows one "Receber" button (card 1: the character, at
    // level 12, has not reached the level-60 card 3); after the claim of 1
    // and its award-log push none is left.
    const long buttonsBefore = pixelsNear(before, w, 490 + ownShift, 140, 560 + ownShift, 420, 0x8a, 0x4f, 0x1c, 3);
    const long buttonsAfter = pixelsNear(after, w, 490 + ownShift, 140, 560 + ownShift, 420, 0x8a, 0x4f, 0x1c, 3);
    EXPECT_GT(buttonsBefore, 400);
    EXPECT_LT(buttonsAfter, buttonsBefore / 3) << buttonsBefore << " -> " << buttonsAfter;
    // The second page differs from the first.
    EXPECT_NE(second, first);

    // The HUD's "Ranking": the podium, then "Inspecionar" on place 2.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("rankGet").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("rankGet").front(), json::array({nullptr, "exp"}));
    std::vector<unsigned char> rank, inspected;
    ASSERT_TRUE(shot(17, rank, w2, h2)) << log();
    // The first two places carry a look and are drawn with it over their
    // cards; place 3 has none and shows its class portrait instead.
    // The 640 x 460 ranking, at the scale its 9.5 dp labels read at.
    const WindowHud hud = builtInWindowHud(800, 600);
    const float r = hud.dpRatio, sw = 800 / r, sh = 600 / r;
    const float rankScale = std::max(basePanelScale(640, 460, sw, sh, true, &hud.column),
                                     std::min(legibleScale(800, 600, r, 9.5f), panelFitScale(640, 460, sw, sh)));
    const int rankShift = static_cast<int>(std::lround(besideColumnShiftPx(800, 600, 640, 460, rankScale)));
    EXPECT_GT(pixelsWhere(rank, w, 365 + rankShift, 128, 445 + rankShift, 200, figureColour), 800);
    EXPECT_GT(pixelsWhere(rank, w, 225 + rankShift, 145, 270 + rankShift, 200, figureColour), 600);
    EXPECT_LT(pixelsWhere(rank, w, 505 + rankShift, 175, 615 + rankShift, 260, figureColour), 100)
        << "place 3 has no figure";
    EXPECT_LT(pixelsWhere(first, w, 365 + rankShift, 128, 445 + rankShift, 200, figureColour), 200)
        << "no figure before the ranking";
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("inspect-equipment").size() >= 2; }, 180)) << log();
    EXPECT_EQ(callsOf("inspect-equipment").back().value("targetId", json()), 701);
    ASSERT_TRUE(shot(20, inspected, w2, h2)) << log();

    // The archive: opened from the systems window, it asks for its state;
    // "Arquivar" on a ready fashion sends it, and the pushed state counts it.
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("arquivoInfo").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("arquivoInfo").front(), json::array({nullptr}));
    std::vector<unsigned char> archiveBefore, archiveAfter;
    ASSERT_TRUE(shot(24, archiveBefore, w2, h2)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("arquivoRegister").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("arquivoRegister"), (std::vector<json>{json::array({nullptr, "moda", 9001})}));
    ASSERT_TRUE(client.waitUntil([&] { return logHas("ARQUIVO: estado com 3 registros, 2 prontos"); }, 60)) << log();
    EXPECT_TRUE(logHas("ARQUIVO: estado com 2 registros, 3 prontos")) << log();
    ASSERT_TRUE(shot(27, archiveAfter, w2, h2)) << log();
    // The header's counts changed with the push ("Registros" and the
    // register-all line); the window's frame did not.
    EXPECT_NE(archiveBefore, archiveAfter);
    // 800 x 600: the window spans 74..730 x 80..524 centred (0.82 px a dp);
    // its title band right of the title is the window's own colour, and the
    // register-all button, lit while something is ready, sits at its top right.
    const int a = besideColumnShiftOfDrawnPx(800, 600, 74, 80, 730, 524);
    EXPECT_GT(pixelsNear(archiveAfter, w, 420 + a, 89, 680 + a, 104, 0x0e, 0x16, 0x34, 12), 3000)
        << "the archive's window";
    EXPECT_GT(pixelsNear(archiveAfter, w, 600 + a, 125, 700 + a, 150, 0x8a, 0x5a, 0x1c, 12), 500) << "the lit button";
    // The grid's first card is the fashion registered: its corner mark goes
    // from the ready plus (orange) to the archived tick (green).
    const long plusBefore = pixelsNear(archiveBefore, w, 267 + a, 213, 278 + a, 224, 0xc9, 0x8a, 0x1c, 16);
    const long tickAfter = pixelsNear(archiveAfter, w, 267 + a, 213, 278 + a, 224, 0x2f, 0x9a, 0x48, 16);
    EXPECT_GT(plusBefore, 25) << "the ready mark";
    EXPECT_GT(tickAfter, 25) << "the archived mark";
    EXPECT_LT(pixelsNear(archiveAfter, w, 267 + a, 213, 278 + a, 224, 0xc9, 0x8a, 0x1c, 16), plusBefore / 4);
    const std::string text = log();
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {2, 5, 9, 11, 14, 17, 21, 25, 31, 34})
            std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                                       std::filesystem::path(keep) / ("records-" + std::to_string(i) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::records_e2e
