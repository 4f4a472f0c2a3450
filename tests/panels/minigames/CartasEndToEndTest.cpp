// The real program against the fake service's card game: the systems
// window's "Cartas" tile opens the game; the bot picks an album, crafts its
// missing card, turns the duplicates into dust, lets the service build the
// deck and plays a whole duel against the tavern's first opponent. The
// service's log holds each act, the toasts follow its replies, and the
// screenshots show the crafted card unveiled and the victory frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test::cartas_e2e {
namespace {

using json = nlohmann::json;

struct Size {
    int width, height;
};

class CartasEndToEndTest : public EndToEndTest<::testing::TestWithParam<Size>> {
protected:
    std::vector<json> acts() {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "minigames-log"})"), nullptr, false);
        if (!log.is_object() || !log["calls"].is_array()) return out;
        for (const json& c : log["calls"])
            if (c.value("method", "") == "cartasMonstros" && c["args"].is_array() && !c["args"].empty())
                out.push_back(c["args"][0]);
        return out;
    }
    bool sawAct(const char* act) {
        for (const json& a : acts())
            if (a.value("act", "") == act) return true;
        return false;
    }
};

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int height() const { return bottom - top + 1; }
};

bool near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// The card window: the box of its green border.
Box windowBox(const std::vector<unsigned char>& px, int w, int h) {
    Box box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (near(&px[(static_cast<std::size_t>(y) * w + x) * 4], 0x8f, 0xd4, 0x9a, 10)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Pixels of the colour inside the window between the two heights (in the
// window's 480 dp).
long countIn(const std::vector<unsigned char>& px, int w, const Box& box, double fromDp, double toDp, int r, int g,
             int b) {
    long n = 0;
    const int y0 = box.top + static_cast<int>(box.height() * fromDp / 480.0);
    const int y1 = box.top + static_cast<int>(box.height() * toDp / 480.0);
    for (int y = y0; y < y1; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (near(&px[(static_cast<std::size_t>(y) * w + x) * 4], r, g, b, 20)) ++n;
    return n;
}

TEST_P(CartasEndToEndTest, FromTheTileThroughCraftingToAWonDuel) {
    const Size size = GetParam();
    writeLeanSettings();
    service.setValue("iconArt", "true");
    // Steps 0-1 open the game from its tile; 2-4 album, craft, dust; 5-6 the
    // deck; 7-12 the duel to its end; 13 the opponents again.
    const std::string steps =
        "systems,sysact:sys:cartas,pact:cartas:alb:1002,pact:cartas:craft:23,pact:cartas:dust,"
        "pact:cartas:tab:deck,pact:cartas:autodeck,pact:cartas:tab:duel,pact:cartas:duel:t1,"
        "pact:cartas:play:0,pact:cartas:play:0,pact:cartas:play:0,pact:cartas:leave,pact:cartas:tab:duel,"
        "pact:cartas:tab:rank";
    ASSERT_TRUE(start({"QZ_WINDOW=" + std::to_string(size.width) + "x" + std::to_string(size.height),
                       "QZ_SAY_LOG=1", "QZ_OPEN_SEQ=" + steps, shotsEnv()}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return sawAct("leave"); }, 240)) << log();

    // The acts in order, each with the album picked in step 2.
    std::vector<std::string> order;
    for (const json& a : acts()) order.push_back(a.value("act", "") + (a.contains("map") ? "@" + a["map"].dump() : ""));
    const std::vector<std::string> expected = {"info",        "info@1002",  "craft@1002", "dust@1002",
                                               "autodeck@1002", "duel@1002", "play@1002",  "play@1002",
                                               "play@1002",   "leave@1002"};
    ASSERT_GE(order.size(), expected.size()) << log();
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + expected.size()), expected) << log();
    const std::vector<json> sent = acts();
    EXPECT_EQ(sent[2].value("id", 0), 23);
    EXPECT_EQ(sent[5].value("opp", ""), "t1");
    EXPECT_EQ(sent[6].value("idx", -1), 0);

    // Crafting unveiled the rare card: the veil no longer darkens the blue
    // body of the rare frame in the row of cards.
    std::vector<unsigned char> before, after, result, back;
    int w = 0, h = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0, w4 = 0, h4 = 0;
    ASSERT_TRUE(shot(3, before, w, h)) << log();
    ASSERT_TRUE(shot(4, after, w2, h2)) << log();
    ASSERT_EQ(w, size.width);
    ASSERT_EQ(h, size.height);
    const Box box = windowBox(after, w2, h2);
    ASSERT_GT(box.right - box.left, w / 2) << "the card window is not on screen";
    const long blueBefore = countIn(before, w, box, 100, 196, 0x2a, 0x4f, 0x8a);
    const long blueAfter = countIn(after, w2, box, 100, 196, 0x2a, 0x4f, 0x8a);
    EXPECT_GT(blueAfter, 2 * blueBefore + (box.right - box.left) / 4) << blueBefore << " -> " << blueAfter;

    // Before "Voltar": the victory frame fills the lower band; after it the
    // opponents' view has none of its green there.
    ASSERT_TRUE(shot(12, result, w3, h3)) << log();
    ASSERT_TRUE(shot(14, back, w4, h4)) << log();
    const long greenResult = countIn(result, w3, box, 314, 406, 0x9f, 0xff, 0xb0);
    const long greenBack = countIn(back, w4, box, 314, 406, 0x9f, 0xff, 0xb0);
    EXPECT_GT(greenResult, (box.right - box.left) / 4) << greenResult;
    EXPECT_LT(greenBack * 10, greenResult) << greenBack << " vs " << greenResult;

    const std::string text = log();
    EXPECT_NE(text.find("[say] Carta fabricada: Dragãozinho!"), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Repetidas viraram 8 de pó."), std::string::npos) << text;
    EXPECT_NE(text.find("[say] Baralho montado com as cartas mais fortes."), std::string::npos) << text;
    EXPECT_EQ(text.find("As Cartas não responderam"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("UI: falha ao carregar"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::filesystem::create_directories(keep);
        for (int i : {3, 4, 6, 8, 10, 12, 14})
            std::filesystem::copy_file(
                cache / "shots" / ("passo" + std::to_string(i) + ".bmp"),
                std::filesystem::path(keep) /
                    ("cartas-" + std::to_string(size.width) + "-" + std::to_string(i) + ".bmp"),
                std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CartasEndToEndTest, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test::cartas_e2e
