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
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"
#include "game/Actor.h"
#include "game/HudLayout.h"
#include "game/SceneTypes.h"
#include "game/WalkMask.h"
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
class TextureAtlas;
class BenchScene;
class SysPanel;
struct AssetResult;

// Set while a performance beacon request is in flight.
extern std::atomic<bool> beaconBusy;
// Level the HUD shows; written by the HUD refresh.
extern int hudPlayerLevel;

class Game {
public:
    using json = nlohmann::json;
    using Point = std::pair<float, float>;

    // State shared with detached fetch threads; each thread holds its own
    // reference so the record outlives the game object when needed.
    struct ThreadShared {
        std::set<std::string> musicPresent;
        std::set<std::string> musicFetching;
        std::mutex musicMutex;
        std::mutex motionMutex;
        std::map<std::string, int> npcFacing;
        std::map<std::string, MotionFrameCounts> motionCounts;
    };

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
    int screenState = 0;  // 0 login, 1 connecting, 2 worlds, 3 characters, 4 map, 5 benchmark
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

    // ---- start screens and session ----------------------------------------
    int lastScreenState = 0;
    bool bannedNotice = false;
    bool inWorld = false;
    bool offline = false;
    int currentLine = 0;
    bool hudDirty = false;
    bool registerMode = false;
    bool savedAccountsShown = false;
    std::vector<WorldEntry> worlds;
    bool connectionLost = false;
    bool updateCheckRequested = false;
    std::string toastText;
    double toastUntil = 0.0;
    bool leaveHookFired = false;  // the leave test hook went off

    // ---- player and character data ----------------------------------------
    int playerLevel = 0;
    json playerData = json::object();
    json playerProps = json::object();
    json starsData = json::object();
    json titlesData = json::object();
    json mountState = json::object();
    json activePet = json::object();
    json equipment = json::object();
    json pets = json::array();
    std::vector<HotbarSlot> hotbar = std::vector<HotbarSlot>(30);
    json autoBattleConfig;  // null when none
    bool interfaceDataLoaded = false;
    bool bagDirty = false;
    bool statsDirty = false;
    bool hudLayoutDirty = false;
    bool hotbarDirty = false;
    bool skillsDirty = false;
    bool configDirty = false;
    int pingMs = 0;
    double positionSyncTime = 0.0;
    std::map<int, std::pair<std::string, int>> mapNames;
    bool mapNamesLoaded = false;
    std::string fairyResCode;
    double fairyAnimTime = 0.0;
    double encounterBuffEnd = 0.0;
    bool battleActive = false;
    bool chatOpen = false;
    int chatSizeStep = 1;
    int hudLayoutKind = 0;
    bool hudTest = false;
    bool bodyBundlesLoaded = false;
    std::vector<json> announcements;  // queued banner records

    // ---- frame --------------------------------------------------------------
    float zoom = 1.0f;
    float zoomTarget = 1.0f;
    float loginStageScale = 0.0f;
    int fps = 0;
    int fpsFrames = 0;
    double fpsTime = 0.0;
    double blinkClock = 0.0;
    double beaconTimer = 0.0;
    std::string pendingChatLink;
    double pendingChatLinkAt = 0.0;

    // ---- map scene ----------------------------------------------------------
    int mapId = 0;
    bool mapLocked = false;
    std::string mapName;
    float mapWidth = 2000.0f;
    float mapHeight = 1500.0f;
    std::vector<SceneObject> sceneObjects;
    std::string backgroundPath;
    std::uint64_t backgroundRequestId = 0;
    double backgroundRetryAt = 0.0;
    double maskRetryAt = 0.0;
    std::string maskPath;
    std::uint64_t maskRequestId = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    WalkMask walkMask;
    bool npcDialogShown = false;
    bool npcDialogDirty = false;
    std::int64_t npcDialogNpcId = 0;
    int groundCols = 0;
    int groundRows = 0;
    std::vector<int> groundCellsA;
    std::vector<int> groundCellsB;

    // ---- assets -------------------------------------------------------------
    int assetNetState = 0;
    std::uint64_t assetResultsTotal = 0;
    double lastAssetResultAt = 0.0;
    bool backgroundArrived = false;
    bool maskArrived = false;
    std::vector<BackgroundTile> backgroundTiles;
    std::vector<GpuTexture> retiredTextures;
    double lastImageFlushAt = 0.0;

    // ---- movement and view --------------------------------------------------
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    double playerIdleTime = 0.0;
    std::map<std::int64_t, Actor> scenePlayers;
    std::map<std::int64_t, NpcRecord> sceneNpcs;
    float viewLeft = 0.0f, viewTop = 0.0f, viewScale = 1.0f;

    // ---- input (application shell) -----------------------------------------
    bool keyRepeat = false;
    int lastMouseButton = 0;
    int lastMouseClicks = 0;
    bool lastMouseShift = false;

    // ---- construction helpers ----------------------------------------------
    static bool isLowEndDesktop(const std::string& platform);
    bool isLowEndDesktop() const { return isLowEndDesktop(platform); }
    void onAssetResult(AssetResult& result);  // worker thread

    // ---- frame and events ---------------------------------------------------
    void update(double dt);
    void handleEvent(const NetEvent& event);
    // Hands every event to handleEvent inside its own exception guard.
    void handleEvents(const std::vector<NetEvent>& events);
    void drawFrame();
    void assetStep();
    void movementStep(double dt);
    void stampFootprints();
    float worldView(float& left, float& top, float& scale);
    void walkTo(float x, float y);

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
    void bindLoginDocument();
    void bindWorldsDocument();
    void bindLobbyDocument();
    void bindConfigDocument();
    void loginButton();
    void playSelectedCharacter();
    void startBenchmark();
    void writeRememberedUser();

    // ---- services of the HUD and settings code, kept minimal here ----------
    void setScreenState(int state);
    void clearWorld();
    void renderWorldList();
    void renderCharacterSelect();
    void renderSavedAccounts();
    void setRegisterMode(bool on);
    void setSavedAccountsShown(bool shown);
    void setRememberLogin(bool on);
    void showDisconnectPopup();
    void showToast(const std::string& text);
    void submitLogin();
    void refreshLoginScreen();
    void refreshHud();
    void buildHud();
    void freeRetiredTextures();
    bool recycleFullDyeAtlas();
    bool hasXmasCityBackground();
    bool hasXmasSantaArt();
    bool hasXmasBannerArt();
    const Sprite* fetchImage(const std::string& key, bool urgent);
    void adjustDecodedImage(AssetResult& result, const std::string& key, bool flag);
    void sendStandPosition();
    void sendWalkRoute(const std::vector<Point>& path);
    void readLongBuffs(bool ok, const json& result);
    void pollLongBuffs();
    void onRpcNetFail(const std::string& method);
    void addChatLine(int channel, const std::string& speaker, const std::string& text, std::int64_t speakerId,
                     int level);
    void clearChatLog();
    void insertChatLink(const std::string& token);
    void loadSettings();
    void saveSettings();
    void stepActorAlongPath(Actor& actor, float budget);
    void loginWithSavedAccount(int index);
    void startLoginSideFetch();
    void pollLobbyStats();
    void updateMusic();
    bool prefEnabled(const std::string& name) const;

    // ---- services of the world scene and environment, kept minimal here ----
    void applyActorJson(Actor& actor, const json& record);
    void resetMoveState();
    void readWorldList(const json& list);
    void refreshLoginTexts();
    void drawWorld();
    void flushImageAtlas(const std::string& reason);
    bool recycleFullAtlas(bool force);
    void stepPlayerMovement();
    void updateIdleTimers();
    void updateCustomCursor();
    void sendClientPrefs();
    void applyServerClientPrefs(const std::string& method, bool ok, const json& result);
    void onMoveRpcResult(const std::string& method, bool ok, const json& result);
    void readBuffList(const json& buff);
    void onArrowKey(SDL_Keycode key, bool pressed);
    void filterMapBackground(std::uint8_t* rgba, int width, int height);
    void buildWaterCells(const std::uint8_t* rgba, int width, int height);
    void buildGroundCells(const std::uint8_t* rgba, int width, int height);
    void queueAnnouncement(const json& record);
    void saveSceneJson(const json& scene);
    void showLoadingScreen();
    void syncLoadingScreen();
    void syncAnnouncementBanner();
    void syncFireworks();
    void fakePlayersTick();
    void applyDayPhase(const std::string& method, bool ok, const json& result);
    void applyWeather(const std::string& method, bool ok, const json& result);

    // ---- services of the feature windows, kept minimal here -----------------
    void mountListEvent(const std::string& name, const json& data);
    void levelUpEvent(const NetEvent& event, const json& data);
    void battleEvent(const NetEvent& event, const json& data);
    void skillsEvent(const NetEvent& event, const json& data);
    void npcShopEvent(const NetEvent& event, const json& data);
    void tradeEvent(const NetEvent& event, const json& data);
    void messengerEvent(const NetEvent& event, const json& data);
    void groupEvent(const std::string& name, const json& data);
    void bagRpcResult(const std::string& method, bool ok, const json& result);
    void characterRpcResult(const std::string& method, bool ok, const json& result);
    void levelUpRpcResult(const std::string& method, bool ok, const json& result);
    void petRpcResult(const std::string& method, bool ok, const json& result);
    void marketRpcResult(const std::string& method, bool ok, const json& result);
    void questRpcResult(const std::string& method, bool ok, const json& result);
    void santNavigateResult(const std::string& method, bool ok, const json& result);
    void battleRpcResult(const std::string& method, bool ok, const json& result);
    void casinoRpcResult(const std::string& method, bool ok, const json& result);
    void skillLearnResult(const std::string& method, bool ok, const json& result);
    void tradeRpcResult(const std::string& method, bool ok, const json& result);
    void battleEnvelope(const json& data);
    void buttonModal(const std::string& message, const std::vector<std::pair<std::string, std::string>>& buttons,
                     std::function<void(const std::string&, const std::string&)> callback, float widthDp,
                     const std::string& inputMarkup, const std::string& title);
    void modalClose();
    void confirmModal(const std::string& title, const std::string& messageMarkup, const std::string& okLabel,
                      const std::string& cancelLabel,
                      std::function<void(const std::string& act, const std::string& id)> handler,
                      const std::string& inputMarkup);
    void showLinkedPet(const json& pet);
    void showMonsterCard(const json& monster);
    void packageChoiceOpen(const json& package);
    void linkTick();
    bool npcDialogSuppressed = false;  // an NPC click result does not reopen the dialog
    bool isModalOpen() const;
    void preloadBag();
    void openBag();
    void storeDecoFrameCount(const std::string& decoId, const json& meta);
    void vuzaraQuizTick();
    void vuzaraQuiz(const json& quiz);
    void vuzaraQuizResult(const json& result);
    void mineGiftPopupPush(const json& gift);
    void securityPasswordSetup();
    void syncNpc();
    double quizDeadline = 0.0;
    double quizTimeLimit = 0.0;
    int quizPick = -1;
    double quizResultCloseAt = 0.0;
    void securityNotice(const json& notice);
    void makeFxTextures();
    void syncSkillTip();
    void packageChoiceTestTick();
    void sfxTestTick();
    void hotbarDragTest();

    // ---- pointer, keys and lifecycle hooks of the application shell ---------
    bool handlePointer(int phase, float x, float y);
    void onMouseDown(float x, float y);
    void onMouseMove(float x, float y);
    void onMouseUp(float x, float y);
    void onKeyDown(SDL_Keycode key);
    void onTextInput(const char* text);
    void beginHudPinch();
    void hudPinch(float ratio);
    void endHudPinch();
    bool shiftClickLink(float x, float y);
    void flushImagesFor(const char* reason);
    void stopMoveInput();

    // ---- panel hub (implemented with the panel framework in panels/) --------
    bool openSysPanel(const std::string& key);
    bool preloadSysPanel(const std::string& key);
    void syncSysPanels();
    void sysPanelsEvent(const NetEvent& event, const json& payload);
    void sysPanelsRpcResult(const std::string& method, bool ok, const json& result);
    void sysPanelsPointer(int phase, float x, float y);
    void sysPanelsWheel(float x, float y, float amount);
    void clearPanelRpcPending(const std::string& method);
    void applyEnabledKeys(const std::string& name, const json& payload);
    void sendRpc(const std::string& method, json args);
    void syncItemTip();
    // Written by the panel hub.
    double timeCardHintUntil = 0.0;
    std::map<std::int64_t, double> miningSince;
    std::map<std::int64_t, double> herbSince;
    std::map<std::int64_t, double> fishingSince;

    // Process-wide event dump counter.
    static int dumpCounter;

private:
    struct ModalState {
        bool open = false;
        std::function<void(const std::string&, const std::string&)> action;
        std::string message;
    };
    ModalState modal_;
    std::vector<std::tuple<int, std::string, std::string>> chatLog_;
    bool heldUp_ = false, heldDown_ = false, heldLeft_ = false, heldRight_ = false;
};

}  // namespace qz
