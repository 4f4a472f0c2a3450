// The shared dialog and the heal window drawn through the real renderer at
// the two reference window sizes: the frame is centred and fits the window.
// With QZ_TEST_SHOTS set, every case is also kept as a picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/character/modal/ModalFixture.h"

namespace qz::test {
namespace {

// Measures dialogs by what is on the screen: goldFrame scans the rendered pixels for the border
// colour and returns the rectangle they span. The test opens every dialog at both window sizes,
// draws it, and compares that rectangle with the window and with the position the layout reports
// for the confirm button. Each dialog is closed and a frame drawn before the next one opens, so
// that no border is left over in the following measurement. The limits start inverted, which lets
// the first matching pixel set all four; without a match count stays 0 and the limits mean
// nothing.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long count = 0;
};

class ModalPixelTest : public ModalTest {
protected:
    void resize(int width, int height) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        // The renderer's size is compared after a frame, which gives the game the chance to take
        // up the new window size.
        frame();
        ASSERT_EQ(renderer.windowWidth, width);
        ASSERT_EQ(renderer.windowHeight, height);
    }
    // The frame's gold border (#c9a45c and its lighter system variant).
    Bounds goldFrame() {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        Bounds b;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Four bytes a pixel, row after row: in an 800 pixel wide picture x=3, y=2 starts
                // at (2*800+3)*4 = 6412. The cast makes the product use size_t instead of int.
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
                // Each channel may differ by up to 13, so red passes from 188 to 214. This leaves
                // room for blending at the border's edges.
                if (std::abs(p[0] - 201) < 14 && std::abs(p[1] - 164) < 14 && std::abs(p[2] - 92) < 14) {
                    b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                    ++b.count;
                }
            }
        return b;
    }
};

TEST_F(ModalPixelTest, DialogsAreCentredAndFitBothWindowSizes) {
    enterMap();
    for (int i = 0; i < 20; ++i) frame(1.0);  // past the map's loading screen
    // This must match the builder's security markup to the letter; without the style attribute the
    // dialog would be an ordinary input and not the password form.
    const std::string password =
        "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>";
    struct Case {
        const char* name;
        std::function<void()> open;
        // True for the window that lives in healDoc: it has no confirm button to look up and is
        // closed in its own way.
        bool heal;
    };
    const std::vector<Case> cases = {
        {"confirm", [&] { game->confirmModal("Sair", "Deseja mesmo sair do jogo?", "Confirmar", "Cancelar", recorder(), ""); },
         false},
        {"message", [&] { game->confirmModal("Aviso", "Seu pedido foi enviado ao servidor. Aguarde a resposta.", "OK", "",
                                             recorder(), ""); },
         false},
        {"password", [&] { game->buttonModal("Senha incorreta.", {{"go", "x"}, {"cancel", "y"}}, recorder(), 300.0f,
                                             password, ""); },
         false},
        {"number", [&] { game->flashNumber("Quantos você quer comprar?", 3, 99, [](int) {}); }, false},
        {"list", [&] {
             game->listModal("Escolha o pacote", "Escolha um dos pacotes abaixo.",
                             {{"Pacote de ouro", "100 ouros"}, {"Pacote de prata", ""}, {"Pacote misto", "50 + 50"}},
                             "Pegar", [](int) {});
             // The option is clicked before anything is measured, so the frame is that of the list
             // after a choice.
             clickModal(*game, "opt", "1");
         },
         false},
        {"long", [&] {
             // Four sentences make about 300 bytes, past the 220 above which confirmModal takes
             // the wide 400dp box.
             std::string rules;
             for (int i = 1; i <= 4; ++i)
                 rules += std::to_string(i) + ". Cada jogador participa uma vez por dia; os prêmios chegam pelo correio. ";
             game->confirmModal("Regras", rules, "OK", "", recorder(), "");
         },
         false},
        {"heal", [&] { game->healChoice(); }, true},
    };
    const char* shots = std::getenv("QZ_TEST_SHOTS");
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        resize(width, height);
        for (const Case& c : cases) {
            c.open();
            for (int i = 0; i < 3; ++i) frame();
            const Bounds b = goldFrame();
            const std::string what = std::string(c.name) + " " + std::to_string(width);
            // This check comes first and ends the test, because the limits of an empty result
            // would make the comparisons below meaningless.
            ASSERT_GT(b.count, 200) << what;
            EXPECT_NEAR((b.left + b.right) / 2.0, width / 2.0, 4.0) << what;
            // The height is looser than the width: an eighth of the window is 75 pixels at 600 and
            // 135 at 1080, against 4 pixels sideways.
            EXPECT_NEAR((b.top + b.bottom) / 2.0, height / 2.0, height / 8.0) << what;
            // The comparisons are strict, since a border pixel in the outermost row or column
            // would suggest a frame cut off by the window.
            EXPECT_GT(b.left, 0) << what;
            EXPECT_LT(b.right, width - 1) << what;
            EXPECT_GT(b.top, 0) << what;
            EXPECT_LT(b.bottom, height - 1) << what;
            // Where the layout puts the confirm button is where it is drawn:
            // a click at its centre lands inside the frame.
            if (Rml::Element* go = c.heal ? nullptr : modalElement(*game, "go")) {
                const Rml::Vector2f at = go->GetAbsoluteOffset();
                const float cx = at.x + go->GetOffsetWidth() / 2.0f, cy = at.y + go->GetOffsetHeight() / 2.0f;
                EXPECT_GT(cx, b.left) << what;
                EXPECT_LT(cx, b.right) << what;
                EXPECT_GT(cy, b.top) << what;
                EXPECT_LT(cy, b.bottom) << what;
            }
            // An empty variable counts as unset. The frame after the request is drawn while the
            // dialog is still open, so the picture shows this case.
            if (shots && *shots) {
                renderer.requestScreenshot(std::string(shots) + "/modal-" + c.name + "-" + std::to_string(width) + ".bmp");
                frame();
            }
            // The heal window is closed by a click on its own x element, as modalClose belongs to
            // the shared dialog.
            if (c.heal) {
                if (Rml::ElementDocument* doc = game->characterState->healDoc)
                    if (Rml::Element* x = doc->GetElementById("x")) x->DispatchEvent("click", {});
            } else {
                game->modalClose();
            }
            frame();
        }
    }
}

}  // namespace
}  // namespace qz::test
