// What the renderer draws of a chat line with accents while the log goes on:
// the next lines arriving, the chat made taller and shorter, the window
// resized (every text of the interface drawn at another size). A full glyph
// atlas in the middle of a frame is held in tests/ui/UiBridgePixelTest.cpp. The first
// line is drawn throughout as the same text pushed afresh is drawn beside it,
// in the chat in use and in the faded one.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/Chat.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// One row of the log each.
constexpr const char* kAccented = "[Cart\xC3\xA3o] Cart\xC3\xA3o ativado! \xC3\x89 voc\xC3\xAA";
constexpr const char* kPlain = "[Cartao] Cartao ativado! E voce";

// The pixels of a line's text: those in the system lines' yellow (#eeee00),
// inside the line's box, from the box's top left corner on.
struct LineInk {
    int width = 0, height = 0;
    std::vector<char> on;
    int count() const { return static_cast<int>(std::count(on.begin(), on.end(), 1)); }
};

class ChatAccentsPixelTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101}}});
        ASSERT_TRUE(passLoadingScreen(0.25));
        // Tall enough for every line the case pushes.
        for (int i = 0; i < 3; ++i) chatAction(*game, "chat-expand", "");
    }
    bool faded() {
        Rml::Element* panel = game->hudDoc->GetElementById("chatpanel");
        return panel && panel->IsClassSet("ghost");
    }
    void walk();
    // A line as the service sends it: the system notice push.
    void push(const std::string& text) { game->handleEvent(NetEvent{"onSystemSay", json::array({text})}); }
    Rml::Element* line(int index) {
        Rml::Element* inner = game->hudDoc->GetElementById("clog-in");
        return inner && index < inner->GetNumChildren() ? inner->GetChild(index) : nullptr;
    }
    int lineCount() {
        Rml::Element* inner = game->hudDoc->GetElementById("clog-in");
        return inner ? inner->GetNumChildren() : 0;
    }
    // Frames enough for the view to take the lines and the layers to settle.
    void settle() {
        for (int i = 0; i < 6; ++i) frame();
    }
    LineInk ink(Rml::Element* e) {
        LineInk out;
        if (!e) return out;
        const ScreenBox box = screenBox(e);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        const int x0 = static_cast<int>(std::floor(box.left)), y0 = static_cast<int>(std::floor(box.top));
        out.width = std::max(0, static_cast<int>(std::ceil(box.right)) - x0);
        out.height = std::max(0, static_cast<int>(std::ceil(box.bottom)) - y0);
        out.on.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const int sx = x0 + x, sy = y0 + y;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                const std::uint8_t* p = &px[(static_cast<std::size_t>(sy) * w + sx) * 4];
                const bool yellow = p[0] > 110 && p[1] > 110 && p[2] + 60 < std::min(p[0], p[1]) &&
                                    std::abs(p[0] - p[1]) < 50;
                out.on[static_cast<std::size_t>(y) * out.width + x] = yellow ? 1 : 0;
            }
        return out;
    }
    // Pixels that differ between the two lines' text, the second moved up
    // or down by a pixel where that matches better (the lines' boxes may
    // start at other fractions of a pixel than their glyphs do).
    static int difference(const LineInk& a, const LineInk& b) {
        int best = -1;
        for (int dy = -1; dy <= 1; ++dy) {
            int differ = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    const int by = y + dy;
                    const char va = a.on[static_cast<std::size_t>(y) * a.width + x];
                    const char vb = by >= 0 && by < b.height && x < b.width ? b.on[static_cast<std::size_t>(by) * b.width + x] : 0;
                    differ += va != vb ? 1 : 0;
                }
            if (best < 0 || differ < best) best = differ;
        }
        return best;
    }
    // The first line against the last, which carries the same text.
    void expectFirstLineAsFresh(const char* when) {
        ASSERT_GE(lineCount(), 2) << when;
        const LineInk first = ink(line(0)), fresh = ink(line(lineCount() - 1));
        ASSERT_GT(fresh.count(), 100) << when << ": the fresh line is drawn";
        EXPECT_EQ(difference(first, fresh), 0)
            << when << ": the first line's text drawn otherwise than the same text pushed afresh (" << first.count()
            << " and " << fresh.count() << " pixels of text)";
    }
};

void ChatAccentsPixelTest::walk() {
    push(kAccented);
    push(kPlain);
    settle();
    ASSERT_EQ(lineCount(), 2);
    // The accents are drawn: the line has pixels the line without them lacks.
    EXPECT_GT(difference(ink(line(0)), ink(line(1))), 20) << "accents drawn in the first line";
    EXPECT_GT(ink(line(0)).count(), ink(line(1)).count());

    push(kAccented);
    settle();
    expectFirstLineAsFresh("a second line with the same text");

    push("[Sistema] Voc\xC3\xAA recebeu Po\xC3\xA7\xC3\xA3o de Ma\xC3\xA7\xC3\xA3 \xC3\x80 \xC3\x94 \xC3\x9C \xC3\xB1");
    push(kAccented);
    settle();
    expectFirstLineAsFresh("a third and a fourth line");

    chatAction(*game, "chat-collapse", "");
    settle();
    chatAction(*game, "chat-expand", "");
    settle();
    push(kAccented);
    settle();
    expectFirstLineAsFresh("the chat made shorter and taller again");

    // The window grows: the stage's scale changes, and every text with it.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, 720);
    settle();
    push(kAccented);
    settle();
    int w = 0, h = 0;
    renderer.readPixels(w, h);
    ASSERT_EQ(w, 1280) << "the window was resized";
    expectFirstLineAsFresh("the window resized to 1280x720");

    SDL_SetWindowSize(window, 800, 600);
    settle();
    push(kAccented);
    settle();
    expectFirstLineAsFresh("back to 800x600");
}

TEST_F(ChatAccentsPixelTest, AFirstLineKeepsItsAccentsAsTheLogAndTheWindowChange) {
    openChat(*game);  // the focused input keeps the panel from fading
    walk();
    EXPECT_FALSE(faded());
}

// Left alone a moment, the chat fades and its lines take a dark outline.
TEST_F(ChatAccentsPixelTest, AFadedChatsFirstLineKeepsItsAccentsToo) {
    for (int i = 0; i < 200 && !faded(); ++i) frame(0.1);
    ASSERT_TRUE(faded());
    walk();
    EXPECT_TRUE(faded());
}

}  // namespace
}  // namespace qz::test
