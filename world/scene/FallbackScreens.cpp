// Plain login, character-selection and chat screens drawn with the renderer
// and its bitmap font, for when an interface document failed to load: the
// game stays usable with nothing but the renderer. Every rectangle a pointer
// handler needs is written while drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/render/BitmapFont.h"
#include "app/render/Renderer.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Red sits in the lowest byte and alpha in the highest: (255, 214, 120, 255) packs to 0xFF78D6FF.
constexpr std::uint32_t rgba(unsigned r, unsigned g, unsigned b, unsigned a) { return a << 24 | b << 16 | g << 8 | r; }

constexpr std::uint32_t kBackground = rgba(14, 18, 30, 255);
constexpr std::uint32_t kTitle = rgba(255, 214, 120, 255);
constexpr std::uint32_t kFrame = rgba(70, 90, 140, 255);
constexpr std::uint32_t kInfo = rgba(180, 220, 255, 255);
constexpr std::uint32_t kScreenWhite = rgba(255, 255, 255, 255);
constexpr const char* kProductName = "QUORVANE";

void fill(Game& game, float x, float y, float w, float h, std::uint32_t colour) {
    // The white texture is stretched over the rectangle, so the tint alone gives the colour.
    game.renderer->drawQuad(game.renderer->whiteTexture, x, y, w, h, 0, 0, 1, 1, colour);
}

void fill(Game& game, const FallbackRect& r, std::uint32_t colour) { fill(game, r.x, r.y, r.w, r.h, colour); }

void screenText(Game& game, float x, float y, float size, const std::string& s, std::uint32_t colour) {
    drawAsciiText(game.fontTexture, *game.renderer, x, y, size, s, colour, true);
}

// Centred horizontally on the screen.
void centredText(Game& game, float W, float y, float size, const std::string& s, std::uint32_t colour) {
    // Each byte of the string counts as a cell `size` wide: ten letters of size 20 on an 800 pixel
    // screen start at 300.
    screenText(game, W / 2.0f - size * static_cast<float>(s.size()) / 2.0f, y, size, s, colour);
}

// Centred in a rectangle.
void labelIn(Game& game, const FallbackRect& r, float size, const std::string& s, std::uint32_t colour) {
    // A label wider than its rectangle spills over evenly on both sides.
    screenText(game, r.x + (r.w - size * static_cast<float>(s.size())) / 2.0f, r.y + (r.h - size) / 2.0f, size, s, colour);
}

// How many characters of `size` fit in `width`, held to a sane count.
std::size_t charsFitting(float width, float size) {
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (!(size > 0.0f)) return 0;
    // The clamp precedes the cast because a negative or huge float has no defined size_t value. A
    // width of 100 at size 15 gives 6.
    return static_cast<std::size_t>(std::clamp(std::floor(width / size), 0.0f, 100000.0f));
}

float screenWidth(const Game& game) { return static_cast<float>(game.renderer->windowWidth); }
float screenHeight(const Game& game) { return static_cast<float>(game.renderer->windowHeight); }

}  // namespace

// Cuts at fixed lengths without looking for spaces: "CONECTANDO" at 4 per line gives "CONE",
// "CTAN" and "DO". An empty status gives no lines.
std::vector<std::string> cutStatusLines(const std::string& status, std::size_t perLine) {
    std::vector<std::string> lines;
    // A step of 0 would keep the loop from ever advancing.
    perLine = std::max<std::size_t>(perLine, 1);
    for (std::size_t at = 0; at < status.size(); at += perLine) lines.push_back(status.substr(at, perLine));
    return lines;
}

// Draws the login form and leaves its rectangles in the layout state, where fallbackScreenRelease
// finds them. A release is therefore tested against the last frame drawn, and moving a control
// here moves its touch area too.
void drawLoginFallback(Game& game) {
    if (!game.renderer) return;
    HudLayoutState& s = game.world->layout;
    const float W = screenWidth(game), H = screenHeight(game);
    const float u = H / 18.0f;
    // Sizes follow the window's height, with the width as a limit: at 800x720 u is 40, and the
    // form is 480 wide rather than 640, starting at 160.
    const float f = std::min(16.0f * u, 0.6f * W);
    const float a = (W - f) / 2.0f;
    // 1. Rectangles.
    s.loginUserRect = {a, 3.2f * u, f, 1.7f * u};
    s.loginPassRect = {a, 5.4f * u, f, 1.7f * u};
    s.loginEnterRect = {a, 7.7f * u, 0.62f * f, 1.7f * u};
    // The two buttons fill the form's width: 62 percent, a gap of 4 and 34 percent.
    s.loginTestRect = {a + 0.66f * f, 7.7f * u, 0.34f * f, 1.7f * u};
    // 2-3. Background and title.
    fill(game, 0, 0, W, H, kBackground);
    centredText(game, W, u, 1.1f * u, kProductName, kTitle);
    // 4-5. Fields.
    const bool connecting = game.screenState == kScreenConnecting;
    const FallbackRect& user = s.loginUserRect;
    const FallbackRect& pass = s.loginPassRect;
    drawFallbackTextField(game, user.x, user.y, user.w, user.h, game.userName, "USUARIO", game.loginFocus == 0, false);
    drawFallbackTextField(game, pass.x, pass.y, pass.w, pass.h, game.password, "SENHA", game.loginFocus == 1, true);
    // 6-7. Buttons.
    fill(game, s.loginEnterRect, connecting ? rgba(70, 70, 80, 255) : rgba(200, 150, 50, 255));
    labelIn(game, s.loginEnterRect, 0.8f * u, connecting ? "AGUARDE" : "ENTRAR", rgba(20, 16, 8, 255));
    fill(game, s.loginTestRect, rgba(50, 60, 90, 255));
    labelIn(game, s.loginTestRect, 0.55f * u, "TESTE", rgba(200, 210, 235, 255));
    // 8. Status, cut into centred lines.
    if (!game.statusText.empty()) {
        // At 800x720 the text size is 24 and 30 characters fit in a line. The floor of 10 keeps a
        // narrow window from cutting the status into slivers.
        const std::size_t perLine = std::max<std::size_t>(10, charsFitting(0.9f * W, 0.6f * u));
        float y = 10.0f * u;
        for (const std::string& line : cutStatusLines(game.statusText, perLine)) {
            centredText(game, W, y, 0.6f * u, line, connecting ? kInfo : rgba(255, 150, 130, 255));
            y += 0.84f * u;
        }
    }
    // 9. Which service the client talks to.
    screenText(game, 0.4f * u, H - 0.9f * u, 0.5f * u, game.serverUrl, rgba(90, 100, 130, 255));
}

// Draws one row per character and records its rectangle at the same index as in game.characters,
// which is how fallbackScreenRelease gets from a row to a character.
void drawCharacterSelectFallback(Game& game) {
    if (!game.renderer) return;
    HudLayoutState& s = game.world->layout;
    const float W = screenWidth(game), H = screenHeight(game);
    const float c = H / 18.0f;
    fill(game, 0, 0, W, H, kBackground);
    centredText(game, W, c, c, "ESCOLHA O PERSONAGEM", kTitle);
    const float r = std::min(20.0f * c, 0.7f * W);
    const float left = (W - r) / 2.0f;
    // The rows are rebuilt on each draw; without this they would pile up frame after frame.
    s.characterRows.clear();
    float top = 3.4f * c;
    for (const LobbyCharacter& ch : game.characters) {
        const FallbackRect row{left, top, r, 3.0f * c};
        s.characterRows.push_back(row);
        fill(game, row, kFrame);
        // The border is what remains of the first fill around this one, 2 pixels on each side.
        fill(game, row.x + 2, row.y + 2, row.w - 4, row.h - 4, rgba(24, 30, 50, 255));
        screenText(game, left + 0.8f * c, top + 0.5f * c, 0.95f * c, ch.name, kScreenWhite);
        char info[160];
        // snprintf cuts a long class label to fit the buffer and still ends the string.
        std::snprintf(info, sizeof info, "NIVEL %d  %s", ch.level, ch.classLabel.c_str());
        screenText(game, left + 0.8f * c, top + 1.8f * c, 0.6f * c, info, rgba(180, 195, 225, 255));
        // The step of 3.6 against a row height of 3.0 leaves a gap that belongs to no character.
        top += 3.6f * c;
    }
    if (!game.statusText.empty()) centredText(game, W, H - 2.0f * c, 0.6f * c, game.statusText, kInfo);
}

void drawFallbackChat(Game& game) {
    if (!game.renderer) return;
    HudLayoutState& s = game.world->layout;
    const HudState& hud = *game.hud;
    const float W = screenWidth(game), H = screenHeight(game);
    // Below a window height of 480 the unit stops shrinking, which keeps the text readable.
    const float b = std::max(H / 40.0f, 12.0f);
    if (game.hudDoc) {
        // The rectangle is overwritten rather than left alone, so a button from an earlier draw
        // cannot keep catching the pointer.
        s.chatButtonRect = {-10.0f, -10.0f, 0.0f, 0.0f};  // out of reach
        return;
    }
    // 1. Recent lines.
    const std::size_t width = charsFitting(0.55f * W, 0.75f * b);
    // Starting higher for each line keeps the newest at a fixed place above the button: three
    // lines with b = 20 start at H - 127.
    float y = H - 3.2f * b - static_cast<float>(hud.chat.recentChat.size()) * 1.05f * b;
    for (const std::string& line : hud.chat.recentChat) {
        // A long line is cut at 55 percent of the width, not wrapped, so each message takes one
        // row.
        screenText(game, b / 2.0f, y, 0.75f * b, line.substr(0, width), rgba(235, 240, 250, 255));
        y += 1.05f * b;
    }
    // 2-3. The chat button.
    s.chatButtonRect = {b / 2.0f, H - 2.8f * b, 6.0f * b, 2.2f * b};
    const bool open = hud.chat.chatOpen;
    fill(game, s.chatButtonRect, open ? rgba(200, 150, 50, 230) : rgba(20, 26, 44, 200));
    labelIn(game, s.chatButtonRect, 0.9f * b, "CHAT", open ? rgba(20, 16, 8, 255) : rgba(230, 235, 245, 255));
    // 4. The input box with its caret.
    if (!open) return;
    const FallbackRect box{0.15f * W, 4.2f * b, 0.7f * W, 2.4f * b};
    fill(game, box, kFrame);
    fill(game, box.x + 2, box.y + 2, box.w - 4, box.h - 4, rgba(16, 20, 34, 245));
    // The b taken off is the padding, half on either side.
    const std::size_t fits = charsFitting(0.7f * W - b, b);
    const std::string& typed = hud.chat.fallbackChatText;
    // The end of the text is kept so that the latest characters and the caret stay in view: with
    // room for 20, a text of 26 is shown from its seventh character.
    const std::string shown = typed.size() > fits ? typed.substr(typed.size() - fits) : typed;
    const float tx = 0.15f * W + b / 2.0f, ty = 4.2f * b + (2.4f * b - b) / 2.0f;
    if (shown.empty()) screenText(game, tx, ty, b, "MENSAGEM...", rgba(110, 120, 150, 255));
    else screenText(game, tx, ty, b, shown, rgba(240, 244, 255, 255));
    // The caret shows for the first 0.55 of each second. While the placeholder is up, shown is
    // empty and the caret stands at its start.
    if (std::fmod(std::fabs(game.gameTime), 1.0) < 0.55)
        fill(game, tx + static_cast<float>(shown.size()) * b + 2.0f, ty, 3.0f, b, kScreenWhite);
}

// Handles a release on the login and character screens, using the rectangles their last draw left
// behind. On the login screen, a release outside every control drops the focus.
void fallbackScreenRelease(Game& game, float x, float y) {
    const HudLayoutState& s = game.world->layout;
    // With its document loaded a screen takes its pointer there.
    if (game.screenState == kScreenLogin && !game.loginDoc) {
        if (s.loginUserRect.contains(x, y)) {
            game.loginFocus = 0;
        } else if (s.loginPassRect.contains(x, y)) {
            game.loginFocus = 1;
        } else if (s.loginEnterRect.contains(x, y)) {
            game.submitLogin();
            // submitLogin may leave the screen as it was; the status and focus then stay as they
            // are after the call instead of claiming a connection.
            if (game.screenState == kScreenConnecting) {
                game.statusText = "CONECTANDO";
                game.statusIsError = false;
                game.loginFocus = -1;
            }
        } else if (s.loginTestRect.contains(x, y)) {
            game.startBenchmark();
        } else {
            game.loginFocus = -1;
        }
        return;
    }
    if (game.screenState != kScreenCharacters || game.lobbyDoc) return;
    // The character list may have changed since the rows were drawn, so the shorter of the two
    // bounds the index.
    const std::size_t rows = std::min(s.characterRows.size(), game.characters.size());
    for (std::size_t i = 0; i < rows; ++i) {
        if (!s.characterRows[i].contains(x, y)) continue;
        game.statusText = "ENTRANDO NO MAPA";
        game.statusIsError = false;
        // Leaving the character screen before the request goes out means a second release fails
        // the state test above and cannot ask twice.
        game.screenState = kScreenConnecting;
        if (game.net) game.net->playCharacter(game.characters[i].id);
        return;
    }
}

bool onFallbackChatButton(const Game& game, float x, float y) {
    // The document test matters between its loading and the next draw, when the old rectangle is
    // still stored.
    return !game.hudDoc && game.world->layout.chatButtonRect.contains(x, y);
}

}  // namespace qz
