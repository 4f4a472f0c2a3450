// The real program against the fake service's farm: the systems tile "Minha
// Roça" opens the farm with its plots and walking animals, a mouse click on
// an empty plot opens the seed shop, a seed that is not owned is bought and
// planted, the ripe wheat is harvested by another click on the plot, a
// sale and an order delivery change the farm coins, the harvest festival
// delivers its fruits and leads back to the farm, a pet is sent on an
// expedition, a listing goes up on the fair, the farmer's ring pays the
// wheat harvest and the history shows it.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/farm/Fazenda.h"
#include "support/EndToEnd.h"
#include "support/HudSideColumn.h"

namespace qz::test::farm_e2e {
namespace {

using json = nlohmann::json;

class FazendaEndToEndTest : public EndToEndTest<> {
protected:
    json farmLog() { return json::parse(service.control(R"({"op": "farm-log"})"), nullptr, false); }
    std::vector<json> acts() {
        std::vector<json> out;
        const json log = farmLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == "fazendaAct" && c["args"].is_array() && !c["args"].empty())
                    out.push_back(c["args"][0]);
        return out;
    }
    bool sent(const std::string& act) {
        for (const json& a : acts())
            if (a.value("act", "") == act) return true;
        return false;
    }
};

// Pixels of the box (fractions of the picture) that differ between two pictures.
long changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h, double x0,
             double y0, double x1, double y1) {
    long n = 0;
    for (int y = static_cast<int>(h * y0); y < static_cast<int>(h * y1); ++y)
        for (int x = static_cast<int>(w * x0); x < static_cast<int>(w * x1); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(int(a[i + k]) - int(b[i + k]));
            if (d > 40) ++n;
        }
    return n;
}

// How far the 754 x 522 farm at scale 1 stands off the centre of an 800 x
// 600 window: moved off the HUD's side column it would cover.
double farmShift() {
    static const double shift = besideColumnShiftPx(800, 600, Fazenda::kWidth, Fazenda::kHeight, 1.0f);
    return shift;
}

// Where a panel point (dp) lies in the picture, as fractions, for that farm.
double fx(double x) { return (400 + farmShift() + x - Fazenda::kWidth / 2) / 800; }
double fy(double y) { return (300 + y - Fazenda::kHeight / 2) / 600; }

TEST_F(FazendaEndToEndTest, PlantsAPlotHarvestsItAndSellsAndDelivers) {
    writeLeanSettings();
    const float px = farmPlotSlots[0].cx / 2, py = farmPlotSlots[0].cy / 2;
    const std::string tap = "ptap:fazenda:" + std::to_string(px) + ":" + std::to_string(py);
    // The farm takes one action at a time and drops one asked for while
    // another is out, so each action waits for the farm's replies before
    // the next. The game clock runs sixteen times as fast, a step every
    // 0.16 s of wall time at the least, and so does the service's farm
    // clock: the wheat ripens in 2 s of it, and the client, which counts
    // the growth on its game clock from the planting's reply, shows it ripe
    // no sooner than the service holds it so. The harvest waits for the
    // plot's bubble to show (the bubble of plot 0, which has none while
    // its wheat grows unharmed: the ripe one). The farm the
    // festival leads back to asks the service again: the step after waits
    // for its replies, and its picture comes two steps later. The ring's
    // page is pictured only once it is drawn with its beads' pictures.
    service.control(R"({"op": "farm-clock", "rate": 16})");
    const std::string steps = "nada,sysact:sys:fazenda,wait:fazenda,nada," + tap +
                              ",wait:fazenda,pact:fazenda:seed:trigo,wait:fazenda:#bb0," + tap +
                              ",wait:fazenda,pact:fazenda:tab:store,wait:fazenda,pact:fazenda:sell:ovo,"
                              "wait:fazenda,pact:fazenda:deliver:0,wait:fazenda,pact:fazenda:tab:orders,"
                              "sysact:sys:festival,wait:festival,pact:festival:deliver,wait:festival,"
                              "pact:festival:roca,wait:fazenda,nada,sysact:sys:expedicao,wait:expedicao,pact:expedicao:pet:801,"
                              "nada,pact:expedicao:send,wait:expedicao,pact:expedicao:close,sysact:sys:fazenda,"
                              "wait:fazenda,pact:fazenda:tab:mine,wait:fazenda,nada,pact:fazenda:fList,wait:fazenda,"
                              "pact:fazenda:go:anel,wait:fazenda,pact:fazenda:anelClaim,wait:fazenda,pact:fazenda:go:log,"
                              "nada,nada";
    // Its many scripted steps each wait whole frames: below the lean
    // settings' 20 frames a second (QZ_E2E_FPS_CAP) this run comes near
    // half a minute on two cores, so it keeps that cap.
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_CLOCK_RATE=16", "QZ_OPEN_SEQ=" + steps, "QZ_SAY_LOG=1", shotsEnv(),
                       "QZ_FPS_CAP=20"})) << client.error();
    std::vector<unsigned char> bare, farm, farmLater, shop;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    ASSERT_TRUE(shot(1, bare, w, h)) << log();
    ASSERT_TRUE(shot(3, farm, w1, h1)) << log();
    ASSERT_TRUE(shot(4, farmLater, w1, h1)) << log();
    ASSERT_EQ(w, 800);
    // The farm covers the map: its plots and its header are drawn.
    EXPECT_GT(changed(bare, farm, w, h, 0.1, 0.1, 0.9, 0.9), w * h / 4) << log();
    // The animals walk and play their frames in the pen between two pictures.
    EXPECT_GT(changed(farm, farmLater, w, h, fx(480), fy(250), fx(715), fy(385)), 40) << log();
    // The click on the empty plot opened the seed shop over the scene.
    ASSERT_TRUE(shot(6, shop, w1, h1)) << log();
    EXPECT_GT(changed(farmLater, shop, w, h, fx(100), fy(60), fx(650), fy(400)), w * h / 8) << log();
    ASSERT_TRUE(client.waitUntil([&] { return sent("plant"); }, 180)) << log();
    const std::vector<json> first = acts();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], (json{{"act", "buySeed"}, {"crop", "trigo"}, {"n", 1}}));
    EXPECT_EQ(first[1], (json{{"act", "plant"}, {"i", 0}, {"crop", "trigo"}}));
    ASSERT_TRUE(client.waitUntil([&] { return sent("deliver"); }, 180)) << log();
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const json f = farmLog()["farms"]["101"];
            return f.is_object() && f.value("coins", 0) == 573;
        },
        60))
        << farmLog().dump() << "\n" << log();
    // The acts before the fair's, which the run reaches later on its own pace.
    std::vector<json> all = acts();
    all.erase(std::find_if(all.begin(), all.end(), [](const json& a) { return a.value("act", "") == "feira"; }),
              all.end());
    ASSERT_EQ(all.size(), 5u) << farmLog().dump();
    EXPECT_EQ(all[2], (json{{"act", "harvest"}, {"i", 0}}));
    EXPECT_EQ(all[3], (json{{"act", "sell"}, {"k", "ovo"}}));
    EXPECT_EQ(all[4], (json{{"act", "deliver"}, {"i", 0}}));
    // The harvest filled the store (3 wheat, less the 3 the order took).
    EXPECT_EQ(farmLog()["farms"]["101"]["store"], (json{{"trigo", 1}}));
    // The harvest festival: its tile opens it, the fruits are delivered for
    // points (3 fruits of 10 points with a 15 % bonus), and "Plantar na
    // Roça" leads back to the farm.
    std::vector<unsigned char> festival, back;
    ASSERT_TRUE(shot(19, festival, w1, h1)) << log();  // the step after its wait
    EXPECT_GT(changed(shop, festival, w, h, 0.05, 0.15, 0.95, 0.85), w * h / 4) << log();
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const json calls = farmLog()["calls"];
            for (const json& c : calls)
                if (c.value("method", "") == "festivalColheita" && c["args"] == json::parse(R"([{"act": "deliver"}])"))
                    return true;
            return false;
        },
        180))
        << farmLog().dump() << "\n" << log();
    ASSERT_TRUE(shot(23, back, w1, h1)) << log();
    EXPECT_GT(changed(festival, back, w, h, 0.05, 0.15, 0.95, 0.85), w * h / 8) << log();
    // The pet expeditions: a pet is chosen and sent to the first destination.
    std::vector<unsigned char> expedition;
    ASSERT_TRUE(shot(27, expedition, w1, h1)) << log();
    EXPECT_GT(changed(back, expedition, w, h, 0.05, 0.15, 0.95, 0.85), w * h / 4) << log();
    ASSERT_TRUE(client.waitUntil(
        [&] {
            const json calls = farmLog()["calls"];
            for (const json& c : calls)
                if (c.value("method", "") == "expedicaoMascote" && c["args"].is_array() && !c["args"].empty() &&
                    c["args"][0].value("act", "") == "send")
                    return c["args"][0] == json::parse(R"({"act": "send", "slot": 0, "dest": "bosque", "h": 4,
                                                           "pets": [801]})");
            return false;
        },
        180))
        << farmLog().dump() << "\n" << log();
    // The fair: the own-listings tab offers the wheat left in the store at
    // its default price, and the listing goes to the service.
    std::vector<unsigned char> fair;
    ASSERT_TRUE(shot(36, fair, w1, h1)) << log();
    EXPECT_GT(changed(expedition, fair, w, h, fx(100), fy(60), fx(650), fy(400)), w * h / 8) << log();
    ASSERT_TRUE(client.waitUntil([&] { return sent("feiraList"); }, 180)) << farmLog().dump() << "\n" << log();
    EXPECT_EQ(acts().back(), (json{{"act", "feiraList"}, {"k", "trigo"}, {"n", 1}, {"price", 8}}));
    // The farmer's ring: its first task (three wheat) was met by the
    // harvest, so the claim pays the ring and the current bead moves on;
    // the history tab then draws its lines over the window.
    // A step's picture is taken as it comes due, before it runs: a wait's
    // shows the window the wait begins on, so the ring's page is that of
    // the step after its wait, and the claimed page that of the step after
    // the wait for the claim's reply.
    std::vector<unsigned char> ring, claimed, history;
    ASSERT_TRUE(shot(40, ring, w1, h1)) << log();
    ASSERT_TRUE(client.waitUntil([&] { return sent("anelClaim"); }, 180)) << farmLog().dump() << "\n" << log();
    ASSERT_TRUE(shot(42, claimed, w1, h1)) << log();
    ASSERT_TRUE(shot(43, history, w1, h1)) << log();
    EXPECT_EQ(acts().back(), (json{{"act", "anelClaim"}}));
    EXPECT_EQ(farmLog()["farms"]["101"].value("coins", 0), 613) << farmLog().dump();
    // The band of beads above the cards, inside the ring's page (the farm
    // beside it goes on moving): no bead is done (green) before the claim,
    // the first one is after it.
    const auto doneGreen = [&](const std::vector<unsigned char>& p) {
        long n = 0;
        for (int y = static_cast<int>(h * fy(186)); y < static_cast<int>(h * fy(232)); ++y)
            for (int x = static_cast<int>(w * fx(80)); x < static_cast<int>(w * fx(540)); ++x) {
                const unsigned char* c = &p[(static_cast<std::size_t>(y) * w + x) * 4];
                n += std::abs(c[0] - 0x5a) < 16 && std::abs(c[1] - 0xa8) < 16 && std::abs(c[2] - 0x34) < 16;
            }
        return n;
    };
    EXPECT_GT(doneGreen(claimed), doneGreen(ring) + 60) << log();
    EXPECT_GT(changed(claimed, history, w, h, fx(101), fy(102), fx(653), fy(400)), 2000) << log();
    const std::string text = log();
    EXPECT_EQ(text.find("[say] A tarefa do anel ainda não terminou."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Os mascotes partiram para Bosque Antigo!"), std::string::npos) << text;
    EXPECT_EQ(text.find("As Expedições não responderam"), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Você entregou 3 frutos: +35 pontos."), std::string::npos) << text;
    EXPECT_EQ(text.find("O Festival da Colheita não respondeu"), std::string::npos) << text;
    EXPECT_EQ(text.find("A roça não respondeu"), std::string::npos) << text;
    EXPECT_EQ(text.find("[say] Ainda não está pronto."), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        std::vector<unsigned char> pixels;
        for (int step : {3, 6, 11, 16, 18, 23, 27, 29, 35, 36, 39, 41, 43})
            if (shot(step, pixels, w1, h1))
                std::filesystem::copy_file(cache / "shots" / ("passo" + std::to_string(step) + ".bmp"),
                                       std::filesystem::path(keep) / ("farm-" + std::to_string(step) + ".bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace qz::test::farm_e2e
