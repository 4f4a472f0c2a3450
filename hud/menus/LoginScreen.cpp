// The login document and the choice, every frame, of which menu document is
// in front; the typed text of the provisional screens; the game's frame draw.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/BenchScene.h"
#include "app/render/BitmapFont.h"
#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "character/CharacterSheet.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/menus/Menus.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/TestHooks.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/env/KoSkins.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Packs the colour with red in the lowest byte and the alpha byte always at 0xFF: rgb(70, 90, 140)
// gives 0xFF8C5A46.
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | b << 16 | g << 8 | r; }

// The longest text the provisional login fields take.
constexpr std::size_t kFallbackFieldMax = 64;
// Counted in bytes after the text has been folded to ASCII, so one byte is one character.
constexpr std::size_t kFallbackChatMax = 200;

// Stretches the whole white texture over the box, so the tint alone decides what is seen.
void fillBox(Renderer& r, float x, float y, float w, float h, std::uint32_t colour) {
    r.drawQuad(r.whiteTexture, x, y, w, h, 0, 0, 1, 1, colour);
}

// Sample rows for the menu preview, so a screenshot shows filled lists.
void fillPreviewRows(Game& game) {
    // Each list is filled only while it is empty: rows already there are kept, and the calls of
    // later frames add nothing.
    if (game.start->worlds.empty()) {
        // One pair for each load level of worldLoad: 12, 28, 55, 81 and 100 of 100 come out as
        // levels 0 to 4.
        const int loads[][2] = {{12, 100}, {28, 100}, {55, 100}, {81, 100}, {100, 100}};
        for (int i = 0; i < 5; ++i) {
            WorldEntry w;
            w.id = i + 1;
            w.name = "Mundo " + std::to_string(i + 1);
            w.clients = loads[i][0];
            w.max = loads[i][1];
            game.start->worlds.push_back(w);
        }
    }
    if (game.characters.empty()) {
        const struct {
            const char* name;
            int classId, gender, level;
        } rows[] = {{"Aurélia", 3, 1, 42}, {"Tomás", 1, 0, 17}, {"Iracema", 7, 1, 88}};
        std::int64_t id = 1;
        for (const auto& r : rows) {
            LobbyCharacter c;
            c.id = id++;
            c.name = r.name;
            c.classId = r.classId;
            c.gender = r.gender;
            c.level = r.level;
            c.classLabel = className(r.classId);
            game.characters.push_back(c);
        }
    }
}

// Runs every frame but acts only while lastScreenState differs from the screen asked for. It needs
// both list documents, whichever of the two is previewed.
void runMenuPreview(Game& game) {
    if (game.menuPreview.empty() || !game.worldsDoc || !game.lobbyDoc) return;
    fillPreviewRows(game);
    const int menuScreen = game.start->lastScreenState;
    if (game.menuPreview == "worlds" && menuScreen != kScreenWorlds) {
        game.renderWorldList();
        game.setScreenState(kScreenWorlds);
        // The state goes back to login while lastScreenState stays on the list. refreshLoginScreen
        // picks the document by lastScreenState, so the list stays in front, and the next call
        // finds the screen already set.
        game.screenState = kScreenLogin;
        game.start->lastScreenState = kScreenWorlds;
    } else if (game.menuPreview == "lobby" && menuScreen != kScreenCharacters) {
        game.selectedCharacter = 0;
        game.renderCharacterSelect();
        game.setScreenState(kScreenCharacters);
        game.screenState = kScreenLogin;
        game.start->lastScreenState = kScreenCharacters;
    }
}

// A set QZ_KO_PREVIEW draws the knock-out screen over the menus, looping.
bool koPreviewOn() {
    // Read once, at the first call; a later change of the hook has no effect.
    static const bool on = testHooks().koPreview.get() != nullptr;
    return on;
}

// Hides the login document, whose layer would cover the drawing, makes the textures on first use,
// then draws the sequence at the preview's own clock. On the map it does nothing.
void drawKoPreview(Game& game) {
    if (!koPreviewOn() || game.screenState == kScreenMap) return;
    MenuState& m = game.hud->menus;
    if (game.loginDoc && game.ui->isDocumentVisible(game.loginDoc)) game.ui->hideDocument(game.loginDoc);
    if (!m.koTexturesMade) {
        game.makeFxTextures();
        m.koTexturesMade = true;
    }
    koSkinArt(game);
    // A negative start means not yet run. After 2.4 seconds the start moves to now, so the value
    // passed to drawKoSequence climbs from 0 to about 1.5 and falls back to 0; 0.8 seconds in, it
    // is 0.5.
    if (m.koPreviewStart < 0.0 || game.gameTime - m.koPreviewStart > 2.4) {
        m.koPreviewStart = game.gameTime;
        game.battle->playback.koTime = m.koPreviewStart;
    }
    game.renderer->setScreenView();
    game.drawKoSequence((game.gameTime - m.koPreviewStart) / 1.6);
}

}  // namespace

void Game::loginButton() {
    // Both fields are copied before the saved-accounts check, so a press while that list is open
    // submits nothing but still keeps the typed name, which setSavedAccountsShown writes back when
    // the list closes.
    userName = loginDoc ? getValueById(loginDoc, "user") : std::string();
    password = loginDoc ? getValueById(loginDoc, "pass") : std::string();
    if (start->savedAccountsShown) return;
    // Accounts are created on the web site: the registration form only
    // leads back to the login form.
    if (start->registerMode) setRegisterMode(false);
    else submitLogin();
}

// Accepts a login only from the login state. Since it moves on to connecting, a second press while
// the first is under way does nothing.
void Game::submitLogin() {
    if (screenState != kScreenLogin) return;
    if (userName.empty() || password.empty()) {
        statusText = "DIGITE USUARIO E SENHA";
        statusIsError = true;
        return;
    }
    screenState = kScreenConnecting;
    statusText = "CONECTANDO";
    statusIsError = false;
    // Neither field has this index, so typed text reaches no field until one is focused again.
    loginFocus = -1;
    if (net) net->login(userName, password, rememberLogin);
}

void Game::setRegisterMode(bool on) {
    start->registerMode = on;
    if (!loginDoc) return;
    setClassById(loginDoc, "stack", "reg", on);
    refreshLoginTexts();
    statusText.clear();
    // The hint for an empty status depends on the mode, so it must be written again even when
    // statusText was empty before and after.
    hud->menus.shownStatus = kForceRewrite;
}

void Game::setRememberLogin(bool on) {
    rememberLogin = on;
    if (loginDoc) setClassById(loginDoc, "remember", "on", on);
}

void Game::setSavedAccountsShown(bool show) {
    // A request to show an empty list counts as hiding it.
    start->savedAccountsShown = show && !savedAccounts.accounts().empty();
    // The saved list and the registration form exclude each other; leaving the form also clears
    // the status text.
    if (start->savedAccountsShown && start->registerMode) setRegisterMode(false);
    if (loginDoc) {
        setClassById(loginDoc, "stack", "saved", start->savedAccountsShown);
        if (!start->savedAccountsShown) setValueById(loginDoc, "user", userName);
    }
    hud->menus.shownStatus = kForceRewrite;
}

void Game::refreshLoginScreen() {
    if (!loginDoc) return;
    MenuState& m = hud->menus;
    const int menuScreen = start->lastScreenState;
    // Which document shows follows lastScreenState, not screenState, so the login form stays in
    // front while the state is connecting.
    const bool menu = screenState != kScreenMap && screenState != kScreenBenchmark;
    const bool wantLogin = menu && menuScreen == kScreenLogin;
    showIf(*ui, worldsDoc, menu && menuScreen == kScreenWorlds);
    showIf(*ui, lobbyDoc, menu && menuScreen == kScreenCharacters);
    for (Rml::ElementDocument* doc : {worldsDoc, lobbyDoc}) {
        if (!doc || !ui->isDocumentVisible(doc)) continue;
        setTextById(doc, "status", statusText);
        setClassById(doc, "status", "error", statusIsError);
    }
    // The menu screen is compared too: the preview moves it without a
    // lasting change of the screen state.
    if (screenState != m.shownScreenState || menuScreen != m.shownMenuScreen) {
        showIf(*ui, loginDoc, wantLogin);
        const bool busy = screenState == kScreenConnecting;
        setClassById(loginDoc, "enter", "busy", busy);
        setTextById(loginDoc, "enter", busy ? "AGUARDE..." : start->registerMode ? "CRIAR CONTA" : "LOGIN");
        m.shownScreenState = screenState;
        m.shownMenuScreen = menuScreen;
        // The error class depends on the screen state as well, so an unchanged text may still need
        // a new look.
        m.shownStatus = kForceRewrite;
    }
    if (wantLogin) {
        if (!mobile) renderLoginSidePanel();
        if (statusText != m.shownStatus) {
            m.shownStatus = statusText;
            setTextById(loginDoc, "status",
                        !statusText.empty()     ? statusText
                        : start->registerMode ? "Escolha usuario, e-mail e senha."
                                              : "Pronto para entrar.");
            setClassById(loginDoc, "status", "error", screenState == kScreenLogin && !statusText.empty());
        }
    }
    // Comes last: menuScreen was read above, so a screen moved by the preview is compared at the
    // next call.
    runMenuPreview(*this);
    refreshStartScreenExtras();
}

void Game::onTextInput(const char* text) {
    if (!text) return;
    if (screenState == kScreenLogin) {
        // Focus 0 is the user name and 1 the password; with any other value the text is dropped.
        if (loginFocus != 0 && loginFocus != 1) return;
        std::string& field = loginFocus == 0 ? userName : password;
        for (const char* p = text; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            // Works byte by byte, so an accented letter, two bytes above 0x7E in UTF-8, vanishes
            // whole. The chat branch folds to ASCII first and can keep its base letter.
            if (c >= 0x20 && c <= 0x7E && field.size() < kFallbackFieldMax) field.push_back(static_cast<char>(c));
        }
    } else if (screenState == kScreenMap && hud->chat.chatOpen) {
        for (char c : foldToAscii(text)) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u <= 0x7E && hud->chat.fallbackChatText.size() < kFallbackChatMax)
                hud->chat.fallbackChatText.push_back(c);
        }
    }
}

// Draws frame, inner box, text and caret, all scaled from the window height: at 720 pixels u is 40
// and a glyph 30, so a box 400 wide holds (400 - 40) / 30 = 12 characters.
void drawFallbackTextField(Game& game, float x, float y, float w, float h, const std::string& text,
                           const std::string& placeholder, bool focused, bool masked) {
    if (!game.renderer) return;
    Renderer& r = *game.renderer;
    const float u = static_cast<float>(r.windowHeight) / 18.0f;
    const float g = 0.75f * u;
    const bool busy = game.screenState == kScreenConnecting;
    fillBox(r, x, y, w, h, focused ? rgb(70, 90, 140) : rgb(40, 48, 72));
    fillBox(r, x + 2, y + 2, w - 4, h - 4, rgb(20, 24, 40));
    std::string shown = masked ? std::string(text.size(), '*') : text;
    // The end of a long text stays visible.
    const float room = g > 0.0f && std::isfinite(w) ? std::floor((w - u) / g) : 0.0f;
    // Clamped before the cast, because converting a negative float to an unsigned type is
    // undefined; a box too narrow for any glyph gives 0.
    const std::size_t fits = static_cast<std::size_t>(std::clamp(room, 0.0f, 4096.0f));
    if (shown.size() > fits) shown = shown.substr(shown.size() - fits);
    const float ox = x + 0.5f * u, oy = y + (h - g) / 2.0f;
    if (shown.empty() && !focused) {
        drawAsciiText(game.fontTexture, r, ox, oy, g, placeholder, rgb(110, 120, 150), true);
        return;
    }
    drawAsciiText(game.fontTexture, r, ox, oy, g, shown, rgb(235, 240, 255), true);
    // The caret is lit for the first 0.55 of each second. fabs keeps the remainder from going
    // negative, which would leave it lit without a blink.
    if (focused && !busy && std::fmod(std::fabs(game.gameTime), 1.0) < 0.55)
        fillBox(r, ox + static_cast<float>(shown.size()) * g + 2.0f, oy, std::max(0.12f * g, 2.0f), g,
                rgb(255, 255, 255));
}

void Game::drawFrame() {
    // The benchmark scene returns before beginFrame, so none of the frame calls below run for it.
    if (screenState == kScreenBenchmark && bench) {
        bench->drawOverlay();
        return;
    }
    // When no frame could be begun, nothing is drawn and endFrame is not called.
    if (!renderer->beginFrame()) return;
    if (screenState == kScreenMap) {
        drawWorld();
        drawCharacterFigure(*this);
    }
    // Without their documents the menu screens are drawn by hand.
    else if (screenState == kScreenCharacters && !lobbyDoc) drawCharacterSelectFallback(*this);
    else if (!loginDoc) drawLoginFallback(*this);
    drawKoPreview(*this);
    renderer->setScreenView();
    renderer->endFrame();
}

}  // namespace qz
