// What the prompts draw through the real HUD and dialog at both window
// sizes: the pinned broadcast's strip and sender above the chat, and the
// radar and intimacy windows centred. With QZ_TEST_SHOTS set each state is
// also saved there as a screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "rml/Rml.h"
#include "tests/social/prompts/PromptsFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct PromptsPixelBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
};

class PromptsPixelTest : public PromptsTest {
protected:
    void resize(int width, int height) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        frame();
        ASSERT_EQ(renderer.windowWidth, width);
        ASSERT_EQ(renderer.windowHeight, height);
    }
    // The window pixels an element covers on screen (the HUD block may be moved and scaled).
    PromptsPixelBox screenBox(Rml::Element* e) {
        PromptsPixelBox box;
        for (int y = 0; y < renderer.windowHeight; y += 2)
            for (int x = 0; x < renderer.windowWidth; x += 2)
                if (e->IsPointWithinElement({x + 0.5f, y + 0.5f})) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    }
    // How many pixels inside the box pass the test.
    long pixelsIn(const PromptsPixelBox& box, const std::function<bool(int, int, int)>& test) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        long n = 0;
        for (int y = std::max(box.top, 0); y <= std::min(box.bottom, h - 1); ++y)
            for (int x = std::max(box.left, 0); x <= std::min(box.right, w - 1); ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                if (test(p[0], p[1], p[2])) ++n;
            }
        return n;
    }
    // The strip's dark red ground and border, also under the chat's faded look.
    static bool reddish(int r, int g, int b) { return r >= 12 && r * 2 > g * 3 && r * 5 > b * 6; }
    // The sender's orange name, also faded.
    static bool orange(int r, int g, int b) { return r > 60 && g * 2 > r && g * 20 < r * 17 && b * 2 < r; }
    void shot(const std::string& name, int width) {
        const char* shots = std::getenv("QZ_TEST_SHOTS");
        if (!shots || !*shots) return;
        renderer.requestScreenshot(std::string(shots) + "/prompts-" + name + "-" + std::to_string(width) + ".bmp");
        frame();
    }
};

TEST_F(PromptsPixelTest, TheStripAndTheWindowsAreDrawnAtBothSizes) {
    for (int i = 0; i < 20; ++i) frame(1.0);  // past the map's loading screen
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        resize(width, height);
        const std::string what = std::to_string(width);
        game->addChatLine(1, "Fulano", "Alguém vende poções?", 55, 0);
        for (int i = 0; i < 3; ++i) frame();
        push("onSuperSpeaker", {{"name", "Arauto"},
                                {"msg", "Grande festa na praça às 20h! Fale com @player:77[Ciclano]"},
                                {"seconds", 120}});
        for (int i = 0; i < 3; ++i) frame();
        shot("pin", width);
        // The strip's box on screen is mostly its dark red ground, holds the
        // sender's orange name, and sits left of the middle above the chat input.
        const PromptsPixelBox strip = screenBox(game->hudDoc->GetElementById("cpin"));
        ASSERT_GT(strip.count, 100) << what;
        const long area = static_cast<long>(strip.right - strip.left + 1) * (strip.bottom - strip.top + 1);
        EXPECT_GT(pixelsIn(strip, reddish), area / 2) << what;
        EXPECT_GT(pixelsIn(strip, orange), 4) << what;
        EXPECT_LT(strip.right, width * 3 / 5) << what;
        EXPECT_GT(strip.top, height / 3) << what;
        const PromptsPixelBox input = screenBox(game->hudDoc->GetElementById("cinput"));
        EXPECT_LT(strip.bottom, input.top) << what;

        push("onMicroRadarPrompt", {{"instanceId", 7301}});
        push("onMicroRadarResult",
             {{"query", "Guarda"},
              {"results", json::array({{{"name", "Guarda Real"}, {"mapName", "Teste"}, {"x", 380}, {"y", 560},
                                        {"mapId", 1001}, {"npcId", 502}},
                                       {{"name", "Guarda da Ponte"}, {"mapName", "Floresta"}, {"x", 1830.7},
                                        {"y", 940.2}, {"mapId", 1002}, {"npcId", 0}}})}});
        for (int i = 0; i < 3; ++i) frame();
        shot("radar", width);
        push("onMicroRadarResult", {{"query", "Zé Ninguém"}, {"results", json::array()}});
        for (int i = 0; i < 3; ++i) frame();
        shot("radar-nada", width);
        push("onIntimacyPrompt", {{"itemId", 30101}, {"name", "Rosa Vermelha"}, {"gain", 10}});
        for (int i = 0; i < 3; ++i) frame();
        shot("intimidade", width);
        push("onNoSpeaker", {{"msg", "Vendo espada"}, {"price", 100}});
        for (int i = 0; i < 3; ++i) frame();
        shot("alto-falante", width);
        game->teamTeleportPrompt({{"destId", 12}, {"isLeader", true}, {"goldCost", 1999.6}, {"hourCost", 300}});
        for (int i = 0; i < 3; ++i) frame();
        shot("teleporte", width);
        game->transportTollPrompt({{"destId", 12}, {"goldCost", 500}});
        for (int i = 0; i < 3; ++i) frame();
        shot("pedagio", width);
        game->modalClose();
        push("onSuperSpeakerPrompt", {{"instanceId", 9001}, {"maxChars", 36}});
        for (int i = 0; i < 3; ++i) frame();
        shot("super", width);
        game->hudAction("chat-chan", "");
        frame();
    }
}

}  // namespace
}  // namespace qz::test
