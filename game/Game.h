#pragma once
// The central game object: created once by the application shell after the
// interface runtime, deleted at quit. Every feature and every panel reaches
// the renderer, the interface, the network thread, the asset loader, the
// image cache, the documents and the settings through it. Its methods are
// spread over the feature folders; game/ holds construction, the frame, the
// event dispatch, login, map loading, assets and movement.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"
#include "app/shell/ShellGame.h"
#include "character/ModalAction.h"
#include "game/Actor.h"
#include "game/GameShared.h"
#include "game/SceneTypes.h"
#include "net/NetConfig.h"
#include "net/NetEvent.h"
#include "net/SavedAccounts.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

class Renderer;
class Ui;
class NetThread;
class AssetLoader;
class UiContentFetch;
class TextureAtlas;
class BenchScene;
class SysPanel;
struct AssetResult;
struct SkillRequirement;
struct WorldState;
struct HudState;
struct BattleMembers;
struct Combatant;
struct BuffRect;
struct BattleActorState;
struct ElfShot;
struct ElfTarget;
struct PetFxSheet;
struct InventoryState;
struct CharacterState;
struct MarketState;
struct MarketEntry;
struct QuestsState;
struct SocialState;
struct SocialRequest;
struct SystemsState;
struct PetsState;
struct AppearanceState;
struct DecorationsState;
struct FairiesState;
struct FarmState;
struct EventsState;
struct VipState;
struct CastleWarState;
struct StartState;
struct SoundState;

// Set while a performance beacon request is in flight.
extern std::atomic<bool> beaconBusy;
// Level the HUD shows; written by the HUD refresh.
extern int hudPlayerLevel;

// The screen the game shows. The numbers are fixed: the shell and the tests
// compare them.
enum ScreenState : int {
    kScreenLogin = 0,
    kScreenConnecting = 1,
    kScreenWorlds = 2,
    kScreenCharacters = 3,
    kScreenMap = 4,
    kScreenBenchmark = 5,
};

class Game : public ShellGame {
public:
    using json = nlohmann::json;
    using Point = std::pair<float, float>;

    Game(Renderer& renderer, Ui& ui, std::string serverUrl, std::string cacheDir, std::string platform,
         std::string launcherSecret);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- central members -------------------------------------------------
    Renderer* renderer = nullptr;
    Ui* ui = nullptr;
    Rml::ElementDocument* loginDoc = nullptr;
    std::string serverUrl;
    std::string cacheDir;  // ends with a separator
    std::string platform;
    GpuTexture fontTexture;
    NetThread* net = nullptr;
    AssetLoader* assets = nullptr;
    TextureAtlas* imageAtlas = nullptr;
    std::map<std::string, MotionSet> motionSets;
    std::unordered_map<std::string, SpriteEntry> images;
    std::unordered_map<std::uint64_t, std::string> imageRequests;
    Rml::ElementDocument* worldsDoc = nullptr;
    Rml::ElementDocument* lobbyDoc = nullptr;
    Rml::ElementDocument* hudDoc = nullptr;
    Rml::ElementDocument* labelsDoc = nullptr;
    std::map<std::string, bool> prefs;
    int quality = 2;
    bool fpsChosen = false;
    int fxLevel = 2;
    int fpsCap = 120;
    int speed = 1;
    int musicVolume = 45;
    int sfxVolume = 70;
    int battleZoom = 70;
    bool sfxOn = true;
    json inventory = json::object();
    std::shared_ptr<ThreadShared> threadShared;
    TextureAtlas* skillAtlas = nullptr;
    TextureAtlas* dyeAtlas = nullptr;
    std::map<std::string, std::shared_ptr<SysPanel>> sysPanels;
    Rml::ElementDocument* configDoc = nullptr;
    int lineId = 0;
    int selectedCharacter = 0;
    int selectedClass = 1;
    int selectedGender = 0;
    bool statusIsError = false;
    std::vector<LobbyCharacter> characters;
    bool mobile = false;
    GpuTexture shadowTexture;
    double gameTime = 0.0;
    BenchScene* bench = nullptr;
    ScreenState screenState = kScreenLogin;
    std::string userName;
    std::string password;
    std::string statusText;
    bool english = false;
    SavedAccounts savedAccounts;
    bool rememberLogin = false;
    std::string menuPreview;
    int loginFocus = 0;
    Actor player;

    // Plain pointers into threadShared for the main thread.
    std::set<std::string>* musicPresent = nullptr;
    std::set<std::string>* musicFetching = nullptr;
    std::mutex* musicMutex = nullptr;
    std::mutex* motionMutex = nullptr;
    std::map<std::string, int>* npcFacing = nullptr;

    // ---- subsystems: each folder declares its state and entry points in its
    // own GameEntryPoints.inc, one line here per folder ----
    #include "world/GameEntryPoints.inc"
    #include "hud/GameEntryPoints.inc"
    #include "battle/GameEntryPoints.inc"

    // ---- player and character data ----------------------------------------
    int playerLevel = 0;
    json playerData = json::object();
    json playerProps = json::object();
    bool interfaceDataLoaded = false;
    int pingMs = 0;

    // ---- assets -------------------------------------------------------------
    int assetNetState = 0;
    std::uint64_t assetResultsTotal = 0;
    double lastAssetResultAt = 0.0;
    std::vector<GpuTexture> retiredTextures;
    double lastImageFlushAt = 0.0;
    std::shared_ptr<UiContentFetch> uiContentFetch;  // content-server pictures of the documents

    // ---- construction helpers ----------------------------------------------
    static bool isLowEndDesktop(const std::string& platform);
    bool isLowEndDesktop() const { return isLowEndDesktop(platform); }
    void onAssetResult(AssetResult& result);  // worker thread

    // ---- frame and events ---------------------------------------------------
    void update(double dt) override;
    void handleEvent(const NetEvent& event);
    // Hands every event to handleEvent inside its own exception guard.
    void handleEvents(const std::vector<NetEvent>& events);
    static int dumpCounter;  // process-wide event dump counter
    void drawFrame() override;
    void assetStep();

    // ---- event families -----------------------------------------------------
    bool handleLoginEvent(const std::string& name, const json& data);
    bool handleWorldEvent(const std::string& name, const json& data);
    void onEntered(const json& data);
    void onRpcResult(const json& data);
    void loadMapScene(const json& scene);
    void uploadBackground(AssetResult& result);
    bool uploadBackgroundTiles(const std::uint8_t* rgba, int width, int height);
    void releaseBackgroundTiles();

    // ---- start screens ------------------------------------------------------
    // Screen and session flags, frame counters, lobby side data, music, backdrop.
    std::unique_ptr<StartState> start;
    void bindLoginDocument();
    void bindWorldsDocument();
    void bindLobbyDocument();
    void bindConfigDocument();
    void loginButton();
    void playSelectedCharacter();
    void startBenchmark();
    void writeRememberedUser();
    void renderLoginSidePanel();
    // One ranking card of the login side panel: the first six entries of the
    // array under `key`; an empty subtitle shows none.
    std::string loginRankingRml(const json& rankings, const std::string& title, const std::string& subtitle,
                                const std::string& key, bool abbreviate, float topDp);
    void animateScreenBackdrop(Rml::ElementDocument* document, bool& built, float boxWidth, float boxHeight,
                               bool fit, float fitWidth, float fitHeight);
    // The side panel and the three backdrops, as the login refresh runs them.
    void refreshStartScreenExtras();

    // ---- services of the HUD and settings code, kept minimal here ----------
    void setScreenState(ScreenState state);
    void clearWorld();
    void renderWorldList();
    void renderCharacterSelect();
    void renderSavedAccounts();
    void setRegisterMode(bool on);
    void setSavedAccountsShown(bool shown);
    void setRememberLogin(bool on);
    void showDisconnectPopup();
    void submitLogin();
    void refreshLoginScreen();
    void freeRetiredTextures();
    const Sprite* fetchImage(const std::string& key, bool urgent);
    void adjustDecodedImage(AssetResult& result, const std::string& key, bool flag);
    void onRpcNetFail(const std::string& method);
    void loadSettings();
    void saveSettings();
    void loginWithSavedAccount(int index);
    void startLoginSideFetch();
    void pollLobbyStats();
    void updateMusic();
    bool prefEnabled(const std::string& name) const;

    // ---- services of the world scene and environment, kept minimal here ----
    void readWorldList(const json& list);
    void refreshLoginTexts();
    void readBuffList(const json& buff);
    void saveSceneJson(const json& scene);

    // ---- services of the feature windows, kept minimal here -----------------
    void linkTick();
    void securityPasswordSetup();
    void securityNotice(const json& notice);
    void sfxTestTick();
#include "game/SoundEntryPoints.inc"

    // ---- pointer, keys and lifecycle hooks of the application shell ---------
    bool handlePointer(int phase, float x, float y) override;
    void onMouseDown(float x, float y) override;
    void onMouseMove(float x, float y) override;
    void onMouseUp(float x, float y) override;
    void onKeyDown(SDL_Keycode key);
    void onTextInput(const char* text) override;
    void flushImagesFor(const char* reason) override;
    void stopMoveInput() override;
    int frameRateCap() const override;
    bool takeUpdateCheckRequest() override;
    bool takesConsumedEvents() const override;
    void keyPressed(SDL_Keycode key, bool repeat) override;
    void mouseButtonPressed(int button, int clicks, bool shift) override;

    // ---- entering hooks and start-screen bindings ----
    void resetWindowStateOnEnter();
    // The connection-lost popup's answer: "dc-ok" goes back to the login screen.
    void disconnectPopupAction(const std::string& act, const std::string& id);
    void openHudEditor();
    void editorAction(const std::string& act, const std::string& id);

    // ---- player pushes ----
    // Handler of the player's own pushes (game/GamePlayerPushes.cpp); answers
    // whether the name was its own.
    bool handlePlayerPush(const std::string& name, const json& data);
    std::string rpcWaitMethod;      // the method the game waits for; empty when none
    void applyAppearanceJson(Actor& actor, const json& record);
    std::string questItemCounts() const;
    void renderQuestGuide();

    // ---- keyboard, language pack and settings files ----
    // Keyboard (game/GameKeyboard.cpp) and the state it reads or writes.
    std::function<void(const std::string&, const std::string&)> hudAction;
    void handleBackKey();
    void handlePanelHotkey(SDL_Keycode key);
    bool pressDefaultButton();
    void bagItemAction(const std::string& action, const std::string& id);
    // Language pack and settings file (game/LanguagePack.cpp, game/GameSettingsFile.cpp).
    static void loadLanguagePack(const std::string& path);
    json settingsJson();
    void applySettingsJson(const json& settings);

    #include "inventory/GameEntryPoints.inc"
    #include "character/GameEntryPoints.inc"
    #include "market/GameEntryPoints.inc"
    #include "quests/GameEntryPoints.inc"
    #include "social/GameEntryPoints.inc"
    #include "panels/GameEntryPoints.inc"
    #include "panels/pets/GameEntryPoints.inc"
    #include "panels/petgrowth/GameEntryPoints.inc"
    #include "panels/forge/GameEntryPoints.inc"
    #include "panels/enhance/GameEntryPoints.inc"
    #include "panels/growth/GameEntryPoints.inc"
    #include "panels/appearance/GameEntryPoints.inc"
    #include "panels/decorations/GameEntryPoints.inc"
    #include "panels/wings/GameEntryPoints.inc"
    #include "panels/fairies/GameEntryPoints.inc"
    #include "panels/farm/GameEntryPoints.inc"
    #include "panels/guild/GameEntryPoints.inc"
    #include "panels/bosses/GameEntryPoints.inc"
    #include "panels/events/GameEntryPoints.inc"
    #include "panels/minigames/GameEntryPoints.inc"
    #include "panels/vip/GameEntryPoints.inc"
    #include "panels/records/GameEntryPoints.inc"
};

}  // namespace qz
