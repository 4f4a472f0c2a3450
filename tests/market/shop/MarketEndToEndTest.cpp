// The real program against the fake service: the bot opens the market, buys
// through the buy dialog and its number pad, answers the gold question, reads
// a refusal with the service's own words in a toast; the market on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include "game/GameHelpers.h"
#include "net/HttpClient.h"
#include "support/EndToEnd.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class MarketEndToEndTest : public EndToEndTest<> {
protected:
    bool start(std::vector<std::string> extra) {
        extra.push_back("QZ_DUMP_EV=");
        return EndToEndTest::start(extra);
    }
    json purchases() { return json::parse(service.control(R"({"op": "market-log"})"))["purchases"]; }
};

TEST_F(MarketEndToEndTest, BuysThroughTheDialogAndTheBagHearsOfIt) {
    ASSERT_TRUE(start({"QZ_MARKET_OPEN=1", "QZ_MARKET_DO=tab:all;buyname:Poção de Vida;b:q-num;b:k:3;b:go"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return !purchases().empty(); }, 180)) << log();
    const json p = purchases()[0];
    EXPECT_EQ(p["method"], "buySystemItemClient");
    EXPECT_EQ(p["outcome"], "bought");
    EXPECT_EQ(p["args"], json::parse(R"([null, {"shopSlotId": 101, "buyNum": 3,
                                           "bagCurrency": {"gold": "paper", "silver": "paper"}}])"));
    // The bag event of the purchase, then the inventory with the item and the paid balance.
    int bagEvent = -1, inventory = -1;
    ASSERT_TRUE(client.waitUntil(
        [&] {
            bagEvent = eventAfter("onNewDataPackage", -1);
            if (bagEvent < 0) return false;
            for (int n = eventAfter("qz:inventory", bagEvent); n >= 0; n = eventAfter("qz:inventory", n)) {
                const json inv = dumped(n, "qz:inventory");
                if (inv.is_object() && inv["inventory"]["currencies"].value("goldBind", 0) == 940) {
                    inventory = n;
                    return true;
                }
            }
            return false;
        },
        60))
        << log();
    const json bag = dumped(bagEvent, "onNewDataPackage");
    EXPECT_NE(bag.dump().find("Poção de Vida"), std::string::npos) << bag.dump();
    const json inv = dumped(inventory, "qz:inventory");
    // The three potions bought lie on one cell of the bag as one stack.
    int stacks = 0;
    for (const json& item : inv["inventory"]["items"])
        if (item.is_object() && item.value("templateId", 0) == 20001 && item.value("stackNum", 0) == 3 &&
            item.value("slotId", 0) >= inv["inventory"].value("firstSlotId", 2101))
            ++stacks;
    EXPECT_EQ(stacks, 1) << inv.dump();
    EXPECT_NE(log().find("[loja] compra concluida: buySystemItemClient"), std::string::npos);
    EXPECT_EQ(client.stop().code, 0);
}

TEST_F(MarketEndToEndTest, GoldQuestionThenTheServicesRefusalInAToast) {
    // The crown is shown at 300 gold but the service charges 60000, more than the purse holds: refused.
    // The toast is held on the screen once shown, so the step after its wait reads it whole.
    ASSERT_TRUE(start({"QZ_MARKET_OPEN=1", "QZ_MARKET_DO=tab:limit;buyname:Coroa Real;b:go;m:go", "QZ_TOAST_HOLD=1",
                       "QZ_OPEN_SEQ=wait:toast,text:toast"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("OPEN-TEXT toast fim") != std::string::npos; }, 180))
        << log();
    const std::string text = log();
    const std::size_t asked = text.find("[ouro] confirmar gasto de 300");
    const std::size_t confirmed = text.find("[ouro] gasto confirmado");
    const std::size_t refused = text.find("[loja] compra recusada: Ouro insuficiente: faltam 10000.");
    const std::size_t shown = text.find("OPEN-TEXT toast: Ouro insuficiente: faltam 10000.");
    ASSERT_NE(asked, std::string::npos) << text;
    ASSERT_NE(confirmed, std::string::npos) << text;
    ASSERT_NE(refused, std::string::npos) << text;
    ASSERT_NE(shown, std::string::npos) << "the player reads another toast, or none\n" << text;
    EXPECT_LT(asked, confirmed);
    EXPECT_LT(confirmed, refused);
    EXPECT_LT(refused, shown);
    const json p = purchases();
    ASSERT_EQ(p.size(), 1u) << p.dump();
    EXPECT_EQ(p[0]["method"], "buyLimitTimeItem");
    EXPECT_EQ(p[0]["outcome"], "refused");
    EXPECT_EQ(p[0]["args"][1]["bagCurrency"]["gold"], "coin");
    EXPECT_FALSE(p[0]["args"][1].contains("securityPassword"));
    EXPECT_EQ(client.stop().code, 0);
}

struct ShotCase {
    const char* name;
    const char* window;
    const char* script;  // the market's commands before the picture
    bool buyDialog;      // the buy dialog stands over the market
};

class MarketShotTest : public MarketEndToEndTest, public ::testing::WithParamInterface<ShotCase> {};

// Share of the pixels near a colour.
double shareOf(const std::vector<unsigned char>& px, int r, int g, int b) {
    std::size_t hits = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (std::abs(px[i] - r) < 12 && std::abs(px[i + 1] - g) < 12 && std::abs(px[i + 2] - b) < 12) ++hits;
    return static_cast<double>(hits) / static_cast<double>(px.size() / 4);
}

// The colour inside the service's generated icon of a resource code (its
// middle pixel), or all -1 when the service gives no picture.
struct IconColour {
    int r = -1, g = -1, b = -1;
};
IconColour iconColour(const std::string& baseUrl, const std::string& code) {
    const HttpResponse reply = httpGet(baseUrl, iconPath(code), 10);
    int w = 0, h = 0, n = 0;
    unsigned char* px = reply.status == 200
                            ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(reply.body.data()),
                                                    static_cast<int>(reply.body.size()), &w, &h, &n, 4)
                            : nullptr;
    if (!px) return {};
    const unsigned char* p = px + (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(w / 2)) * 4;
    IconColour out{p[0], p[1], p[2]};
    stbi_image_free(px);
    return out;
}

TEST_P(MarketShotTest, TheMarketShowsItsPanels) {
    const ShotCase& c = GetParam();
    // Item pictures on: every card shows its item's icon.
    service.setValue("iconArt", "true");
    ASSERT_TRUE(start({std::string("QZ_WINDOW=") + c.window, "QZ_MARKET_OPEN=1",
                       std::string("QZ_MARKET_DO=") + c.script, "QZ_OPEN_SEQ=sem-painel,sem-painel,sem-painel",
                       shotsEnv()}))
        << client.error();
    const fs::path shot = cache / "shots" / "passo2.bmp";
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(shot, pixels, w, h); }, 180)) << log();
    EXPECT_EQ(client.stop().code, 0);
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
        fs::copy_file(shot, fs::path(dir) / (std::string("market-") + c.name + ".bmp"),
                      fs::copy_options::overwrite_existing);
    if (c.buyDialog) {
        // The dialog's body over the dimmed market, its confirm button.
        EXPECT_GT(shareOf(pixels, 0x2b, 0x24, 0x1b), 0.02) << "dialog";
        EXPECT_GT(shareOf(pixels, 0xd9, 0xa4, 0x41), 0.001) << "confirm button";
        return;
    }
    // The panel's dark body, the gold buy buttons of the cards, the tab strip.
    EXPECT_GT(shareOf(pixels, 0x24, 0x1c, 0x14), 0.05) << "panel";
    EXPECT_GT(shareOf(pixels, 0xd9, 0xa4, 0x41), 0.002) << "buy buttons";
    EXPECT_GT(shareOf(pixels, 0x3a, 0x2d, 0x1d), 0.003) << "tab strip";
    EXPECT_GT(shareOf(pixels, 0x2e, 0x24, 0x18), 0.01) << "cards";
    // The first entry of both pages, Poção de Vida, shows its picture: a
    // patch of its icon's colour the size of its inner square at least.
    const IconColour potion = iconColour(service.baseUrl(), "4030010000101");
    ASSERT_GE(potion.r, 0) << "the service has no picture for the potion";
    EXPECT_GT(shareOf(pixels, potion.r, potion.g, potion.b), 200.0 / (w * h)) << "the potion's picture";
    // Every piece of the window's art is there (cards, glows, banner, pager).
    EXPECT_EQ(log().find("imagem não carregada web/market-"), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarketShotTest,
                         ::testing::Values(ShotCase{"all800", "800x600", "tab:all;card:2", false},
                                           ShotCase{"destaque1920", "1920x1080", "tab:destaque;card:0", false},
                                           ShotCase{"buy800", "800x600", "tab:all;buyname:Gema;b:q-num", true},
                                           ShotCase{"buy1920", "1920x1080", "tab:all;buyname:Asa", true}),
                         [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz::test
