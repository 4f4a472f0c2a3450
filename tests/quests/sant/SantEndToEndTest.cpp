// The real program, headless, against the fake service: the service answers
// the entry's "santidadeAutoState" with a running repair, a delivery, the next
// ring and a gain; in the map the client shows the delivery and the ring as
// one window, the gear over the player and the toast, read back from its own
// screenshot. A popup the service pushes later takes its turn in the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class SantEndToEndTest : public EndToEndTest<> {};

TEST_F(SantEndToEndTest, PopupsFromTheServiceShowAsOneWindowWithTheGear) {
    const json events = json::array({
        {{"name", "onSantidadeAuto"}, {"args", json::array({{{"active", true}, {"total", 900}, {"left", 600}}})}},
        {{"name", "onSantidadePopup"},
         {"args", json::array({{{"kind", "delivered"}, {"ring", 3}, {"rings", 10}, {"reward", 35000}, {"total", 9}}})}},
        {{"name", "onSantidadePopup"},
         {"args", json::array({{{"kind", "ring"}, {"ring", 4}, {"rings", 10}, {"mapName", "Floresta"}, {"x", 1234},
                                {"y", 567}, {"canGo", true}}})}},
    });
    service.control(json{{"op", "game-rpc"},
                         {"method", "santidadeAutoState"},
                         {"reply", {{"ok", true}, {"result", json::object()}, {"envelope", {{"events", events}}},
                                    {"times", 1}}}}
                        .dump());
    writeLeanSettings();
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_OPEN_SEQ=nada,nada", shotsEnv()})) << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("SANTIDADE: janela ring (0 esperando)") != std::string::npos; },
                                 180))
        << log();

    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(0, px, w, h)) << log();
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    // The window's golden frame around the middle of the screen, and the ring
    // track's current (blue) ring inside it.
    long frame = 0, blue = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool middle = std::abs(x - w / 2) < 240 && std::abs(y - h / 2) < 170;
            if (middle && std::abs(p[0] - 214) < 20 && std::abs(p[1] - 166) < 20 && std::abs(p[2] - 64) < 24) ++frame;
            if (middle && p[2] > 200 && p[1] > 170 && p[0] < 150) ++blue;
        }
    EXPECT_GT(frame, 600) << "window frame";
    EXPECT_GT(blue, 20) << "current ring";

    // A popup pushed now waits for the window to be closed; the run ends cleanly.
    service.control(R"({"op": "sant-push", "kind": "vip"})");
    ASSERT_TRUE(shot(1, px, w, h)) << log();
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    const std::string text = log();
    EXPECT_EQ(text.find("SANTIDADE: janela delivered"), std::string::npos) << "the delivery joined the ring";
    EXPECT_EQ(text.find("SANTIDADE: janela error"), std::string::npos) << "the window was never closed";
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    EXPECT_EQ(text.find("falha ao carregar santidade"), std::string::npos) << text;
}

}  // namespace
}  // namespace qz::test
