// Construction and teardown of the game object.
#include "game/Game.h"
#include "hud/settings/LanguagePack.h"
#include "game/StartState.h"
#include "battle/Battle.h"
#include "panels/FeatureStates.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/BenchScene.h"
#include "app/render/BitmapFont.h"
#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "assets/AssetLoader.h"
#include "assets/SoundState.h"
#include "app/ui/UiContentFetch.h"
#include "app/ui/UiImages.h"
#include "assets/AssetResult.h"
#include "battle/BattleState.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "game/HarnessDoor.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "world/WorldState.h"
#include "hud/Hud.h"
#include "hud/settings/Settings.h"
#include "world/World.h"
#include "world/env/Environment.h"
#include "util/Files.h"
#include "util/TestHooks.h"

namespace qz {

std::atomic<bool> beaconBusy{false};
int hudPlayerLevel = 0;
int Game::dumpCounter = 0;

namespace {

// The 22 named preferences with their defaults, in insertion order.
constexpr std::pair<const char*, bool> kPreferences[] = {
    {"music", true},          {"combatActionBar", false}, {"allowPrivateMessages", true},
    {"allowTrade", true},     {"allowGroupJoin", true},    {"centerPlayer", false},
    {"hideOtherPlayers", false}, {"hideNames", false},     {"disableEffects", false},
    {"disableModel", false},  {"flightEffects", true},     {"orvelTitle", false},
    {"mobileJoystick", true}, {"showWings", true},         {"showNucleus", true},
    {"showFashion", true},    {"customCursor", true},      {"ambientFx", true},
    {"showFc", true},         {"showElf", true},           {"showTitleImg", true},
    {"noSkillFx", false},
};


// How much of "usuario.txt" becomes the user name.
constexpr std::size_t kRememberedNameBytes = 40;

}  // namespace

std::vector<std::uint8_t> shadowSpritePixels() {
    std::vector<std::uint8_t> px(64 * 32 * 4, 0);
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 64; ++c) {
            const double dx = (c + 0.5 - 32.0) / 31.0, dy = (r + 0.5 - 16.0) / 15.0;
            const double d = dx * dx + dy * dy;
            const int a = d >= 1.0 ? 0 : static_cast<int>(255.0 * std::pow(1.0 - d, 0.8));
            px[(static_cast<std::size_t>(r) * 64 + c) * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return px;
}

namespace {

// The processors the machine reports, or QZ_CPU_COUNT's count in their
// place, so that a run behaves as it would on a machine of that size. A
// value that is no count is said once and the machine's own count used.
int cpuCount() {
    const EnvHook& hook = testHooks().cpuCount;
    if (!hook) return SDL_GetCPUCount();
    constexpr int kMaxCount = 1024;
    int count = 0;
    const char* end = hook.value.data() + hook.value.size();
    const auto [stop, error] = std::from_chars(hook.value.data(), end, count);
    if (error == std::errc() && stop == end && count >= 1 && count <= kMaxCount) return count;
    if (hook.fireOnce())
        SDL_Log("QZ_CPU_COUNT ignorado: \"%s\" (um número de 1 a %d)", hook.value.c_str(), kMaxCount);
    return SDL_GetCPUCount();
}

}  // namespace

bool Game::isLowEndDesktop(const std::string& platform) {
    if (!isDesktopPlatform(platform)) return false;
    return cpuCount() <= 4 || SDL_GetSystemRAM() <= 6144;
}

Game::Game(Renderer& rendererRef, Ui& uiRef, std::string serverUrlArg, std::string cacheDirArg,
           std::string platformArg, std::string launcherSecret)
    : renderer(&rendererRef),
      ui(&uiRef),
      serverUrl(std::move(serverUrlArg)),
      cacheDir(std::move(cacheDirArg)),
      platform(std::move(platformArg)),
      world(std::make_unique<WorldState>()),
      hud(std::make_unique<HudState>()),
      battle(std::make_unique<BattleMembers>()),
      start(std::make_unique<StartState>()) {
    createFeatureStates();
    installWindowGuard();
    startHarness();
    // 2. State shared with fetch threads.
    threadShared = std::make_shared<ThreadShared>();
    musicPresent = &threadShared->musicPresent;
    musicFetching = &threadShared->musicFetching;
    musicMutex = &threadShared->musicMutex;
    motionMutex = &threadShared->motionMutex;
    npcFacing = &threadShared->npcFacing;

    // 3. Built-in bitmap font.
    (void)createFontTexture(fontTexture, *renderer);

    // 4. Soft radial shadow drawn under actors.
    shadowTexture = renderer->createTexture(64, 32);
    if (shadowTexture) {
        const std::vector<std::uint8_t> px = shadowSpritePixels();
        renderer->uploadTexture(shadowTexture, 0, 0, 64, 32, px.data());
    }

    // 5. Generated effect textures.
    makeFxTextures();

    // 6. Asset loader.
    assets = new AssetLoader(serverUrl, cacheDir, isLowEndDesktop() ? 4 : 8);
    setAssetUiDir(ui->uiDir);
    assets->setCallback([this](AssetResult& result) { onAssetResult(result); });
    sound = std::make_unique<SoundState>(serverUrl, cacheDir);
    // Content-server pictures named by interface documents come the same way.
    if (ui->images()) uiContentFetch = UiContentFetch::install(*ui->images(), serverUrl, cacheDir);
    // Pictures the program draws itself (charts) are written there and shown by path.
    if (ui->images()) ui->images()->setCacheRoot(cacheDir);

    // 7.
    mobile = platform == "ios" || platform == "android";

    // 8. Atlases.
    const int pageSize = mobile ? 2048 : 4096;
    int imageLimit = 6, skillLimit = 3, dyeLimit = 3;
    if (mobile) {
        const int ram = SDL_GetSystemRAM();
        if (ram > 0 && ram <= 3072) imageLimit = 7, skillLimit = 5, dyeLimit = 3;
        else if (ram > 0 && ram <= 4096) imageLimit = 9, skillLimit = 7, dyeLimit = 4;
        else imageLimit = 12, skillLimit = 10, dyeLimit = 6;
        SDL_Log("Atlas do celular: RAM %d MB -> %d/%d/%d paginas", ram, imageLimit, skillLimit, dyeLimit);
    }
    if (const char* pages = testHooks().atlasPages.get()) imageLimit = std::max(1, std::atoi(pages));
    imageAtlas = new TextureAtlas(*renderer, pageSize, imageLimit);
    skillAtlas = new TextureAtlas(*renderer, pageSize, skillLimit, true);
    dyeAtlas = new TextureAtlas(*renderer, pageSize, dyeLimit);
    // The scene draws its solid shapes and shadows from the page of the
    // pictures beside them.
    reserveSceneBlocks(*imageAtlas);
    reserveSceneBlocks(*dyeAtlas);

    // 9. Connection settings and the network thread.
    NetConfig config;
    config.serverUrl = serverUrl;
    config.launcherSecret = std::move(launcherSecret);
    config.clientPlatform = platform;
    savedAccounts.open(cacheDir, serverUrl);
    config.deviceInstallId = savedAccounts.deviceId();
    net = new NetThread(config);
    std::fill(config.launcherSecret.begin(), config.launcherSecret.end(), '\0');

    // 10. Remembered user name: the first bytes of the file. Anything else in
    // its place is set aside, so that the next sign-in can write the file.
    {
        const std::string path = cacheDir + "usuario.txt";
        std::string name;
        const FileRead got =
            readRegularFile(path, name, {.maxBytes = kRememberedNameBytes, .overCap = FileOverCap::KeepPrefix});
        if (got.ok()) {
            userName = std::move(name);
            loginFocus = userName.empty() ? 0 : 1;
        } else if (got.unusable()) {
            SDL_Log("Usuario lembrado: %s ignorado (%s)", path.c_str(), got.reason.c_str());
            setFileAside(path, got.reason);
        }
    }

    const bool pcClass = !mobile && platform != "windows";

    // 11. Login document.
    loginDoc = ui->loadDocument("login.rml");
    if (loginDoc) {
        if (pcClass) {
            loginDoc->SetClass("pc", true);
            start->loginSideWanted = true;
        }
        setValueById(loginDoc, "user", userName);
        setTextById(loginDoc, "ver", versionLabel());
        setTextById(loginDoc, "server", serverUrl);
        refreshLoginTexts();
        if (const char* lang = testHooks().langTeste.get(); lang && std::strcmp(lang, "en") == 0) {
            english = true;
            useLanguagePack(true, ui->uiDir);
            refreshLoginTexts();
        }
        bindLoginDocument();
        ui->showDocument(loginDoc);
        if (testHooks().loginReg) setRegisterMode(true);
        if (const char* preview = testHooks().menuPreview.get()) menuPreview = preview;
    }

    // 12. World list and lobby.
    worldsDoc = ui->loadDocument("worlds.rml");
    bindWorldsDocument();
    lobbyDoc = ui->loadDocument("lobby.rml");
    if (pcClass) {
        if (worldsDoc) worldsDoc->SetClass("pc", true);
        if (lobbyDoc) lobbyDoc->SetClass("pc", true);
    }
    if (lobbyDoc) bindLobbyDocument();

    // 13. Labels and HUD.
    labelsDoc = ui->loadDocument("labels.rml");
    hudDoc = ui->loadDocument("hud.rml");
    if (hudDoc) {
        buildHud(*this);
        ui->hideDocument(hudDoc);
        battle->hotbarDirty = true;
    }

    // 14. Preferences, quality, frame-rate cap.
    prefs.clear();
    for (const auto& [name, on] : kPreferences) prefs[name] = on;
    if (mobile || isLowEndDesktop()) quality = 1;
    if (isDesktopPlatform(platform)) fpsCap = 60;

    // 15. Saved settings.
    loadSettings();

    publishImageSettings(*this);

    // 16. Settings window.
    configDoc = ui->loadDocument("config.rml");
    bindConfigDocument();

    // 17. Automated sign-in hooks.
    if (testHooks().botUser.nonEmpty() && testHooks().botPass.nonEmpty()) {
        userName = testHooks().botUser.get();
        password = testHooks().botPass.get();
        if (testHooks().botRemember) setRememberLogin(true);
        submitLogin();
    } else if (const char* saved = testHooks().botSaved.get()) {
        int index = 0;
        if (std::isdigit(static_cast<unsigned char>(saved[0]))) {
            index = std::atoi(saved);
        } else {
            const auto& list = savedAccounts.accounts();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].username == saved) index = static_cast<int>(i);
        }
        loginWithSavedAccount(index);
    }
}

Game::~Game() {
    removeWindowGuard();
    // 1. Network thread first: no more events.
    if (NetThread* n = net) {
        net = nullptr;
        delete n;
    }
    // 2. Benchmark scene.
    if (BenchScene* b = bench) {
        bench = nullptr;
        delete b;
    }
    // 3. Asset loader: no asset callback runs after this.
    if (uiContentFetch && ui && ui->images()) UiContentFetch::uninstall(*ui->images(), uiContentFetch);
    uiContentFetch.reset();
    if (AssetLoader* a = assets) {
        assets = nullptr;
        delete a;
    }
    // 4. Textures.
    freeRetiredTextures();
    releaseBackgroundTiles();
    delete imageAtlas;
    imageAtlas = nullptr;
    renderer->releaseTexture(shadowTexture);
    releaseEnvironmentTextures(*this);
    releaseFontTexture(fontTexture, *renderer);
    // 5. The rest in reverse order of declaration; the two remaining atlases
    // are plain pointers, released here explicitly.
    delete dyeAtlas;
    dyeAtlas = nullptr;
    delete skillAtlas;
    skillAtlas = nullptr;
}

void Game::onAssetResult(AssetResult& result) {
    const std::string& tag = result.tag;
    if (tag == "#bg") {
        if (result.ok && result.image) {
            enhanceBackground(*this, result.data, result.width, result.height);
            result.handled = true;
        }
        return;
    }
    if (tag.empty() || tag.rfind("ui:", 0) == 0 || tag.find("/scene-object/") != std::string::npos ||
        tag.find("/seasonal-object/") != std::string::npos)
        return;
    adjustDecodedImage(result, tag, false);
}

}  // namespace qz
