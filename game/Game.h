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
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/render/GpuTexture.h"
#include "app/render/Sprite.h"
#include "app/shell/ShellGame.h"
#include "game/Actor.h"
#include "game/SceneTypes.h"
#include "net/NetConfig.h"
#include "net/NetEvent.h"
#include "net/SavedAccounts.h"
#include "panels/FlyToBag.h"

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
struct WorldState;
struct HudState;
struct BattleState;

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

    // ---- world scene, movement and environment (world/) ---------------------
    std::unique_ptr<WorldState> world;
    // Pushes about other players, NPCs, chat and forwarded prompts; answers
    // whether the name was one of them.
    bool handleScenePush(const std::string& name, const json& data);
    void drawWorld();
    void movementStep(double dt);
    void onMoveRpcResult(const std::string& method, bool ok, const json& result);
    // World-buff right click; true when the click was taken.
    bool worldBuffClick(int phase);
    void onArrowKey(SDL_Keycode key, bool pressed) override;
    // The actor a push names: the player for its own id, else the other
    // player of the scene with that id; null when there is none.
    Actor* actorById(std::int64_t id);

    // ---- HUD, chat and settings window (hud/) --------------------------------
    std::unique_ptr<HudState> hud;
    void refreshHud();
    void showToast(const std::string& text);
    void addChatLine(int channel, const std::string& speaker, const std::string& text, std::int64_t speakerId,
                     int level);
    void applyServerClientPrefs(const std::string& method, bool ok, const json& result);
    bool mailButtonPointer(int phase, float x, float y);
    void beginHudPinch() override;
    void hudPinch(float ratio) override;
    void endHudPinch() override;
    bool shiftClickLink(float x, float y) override;

    // ---- battle, skills and hotbar (battle/) ---------------------------------
    std::unique_ptr<BattleState> battle;

    // ---- start screens and session ----------------------------------------
    ScreenState lastScreenState = kScreenLogin;
    bool bannedNotice = false;
    bool inWorld = false;
    bool offline = false;
    int currentLine = 0;
    bool registerMode = false;
    bool savedAccountsShown = false;
    std::vector<WorldEntry> worlds;
    bool connectionLost = false;
    bool updateCheckRequested = false;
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
    bool interfaceDataLoaded = false;
    bool bagDirty = false;
    bool statsDirty = false;
    int pingMs = 0;
    std::string fairyResCode;
    double fairyAnimTime = 0.0;

    // ---- frame --------------------------------------------------------------
    float loginStageScale = 0.0f;
    int fps = 0;
    int fpsFrames = 0;
    double fpsTime = 0.0;
    double blinkClock = 0.0;
    double beaconTimer = 0.0;

    // ---- NPC dialog -----------------------------------------------------------
    bool npcDialogShown = false;
    bool npcDialogDirty = false;
    std::int64_t npcDialogNpcId = 0;

    // ---- assets -------------------------------------------------------------
    int assetNetState = 0;
    std::uint64_t assetResultsTotal = 0;
    double lastAssetResultAt = 0.0;
    std::vector<GpuTexture> retiredTextures;
    double lastImageFlushAt = 0.0;
    std::shared_ptr<UiContentFetch> uiContentFetch;  // content-server pictures of the documents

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
    void update(double dt) override;
    void handleEvent(const NetEvent& event);
    // Hands every event to handleEvent inside its own exception guard.
    void handleEvents(const std::vector<NetEvent>& events);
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
    void bindLoginDocument();
    void bindWorldsDocument();
    void bindLobbyDocument();
    void bindConfigDocument();
    void loginButton();
    void playSelectedCharacter();
    void startBenchmark();
    void writeRememberedUser();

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

    // ---- panel hub (implemented with the panel framework in panels/) --------
    bool openSysPanel(const std::string& key);
    bool preloadSysPanel(const std::string& key);
    void syncSysPanels();
    void sysPanelsEvent(const NetEvent& event, const json& payload);
    void sysPanelsRpcResult(const std::string& method, bool ok, const json& result);
    void sysPanelsPointer(int phase, float x, float y);
    void sysPanelsWheel(float x, float y, float amount) override;
    void clearPanelRpcPending(const std::string& method);
    void applyEnabledKeys(const std::string& name, const json& payload);
    void sendRpc(const std::string& method, json args);
    void syncItemTip();
    // Written by the panel hub.
    double timeCardHintUntil = 0.0;
    std::map<std::int64_t, double> miningSince;
    std::map<std::int64_t, double> herbSince;
    std::map<std::int64_t, double> fishingSince;

    // ---- entering hooks and start-screen bindings ----
    // Test hooks right after entering the map, and the timed ones they arm.
    void runEnterHooks();
    void resetWindowStateOnEnter();
    void enterHooksTick();
    // The connection-lost popup's answer: "dc-ok" goes back to the login screen.
    void disconnectPopupAction(const std::string& act, const std::string& id);
    void openHudEditor();
    void editorAction(const std::string& act, const std::string& id);
    // Character window.
    bool characterOpen = false;
    std::int64_t charSelectedItem = 0;
    int charMode = 0;
    int charSubMode = 0;
    int charTab = 0;
    bool charDetailOpen = false;
    std::string charScript;
    int starSel = 0;
    void openCharacter();
    void charTabSelect(int tab);
    void characterAction(const std::string& act, const std::string& id);
    // Pet window.
    double petOpenAt = -1.0;  // game clock; below 0 when not scheduled
    std::string petScript;
    double petScriptAt = -1.0;
    void openPet();
    void petAction(const std::string& act, const std::string& id);
    // Market and NPC shop.
    bool marketOpen = false;
    std::string marketScript;
    double marketScriptAt = -1.0;
    bool npcShopOpen = false;
    int npcShopId = 0;
    std::string npcShopTitle;
    void openMarket();
    void marketAction(const std::string& act, const std::string& id);
    void openNpcShop(int shopId, const std::string& title);
    // Bag window.
    bool bagOpen = false;
    std::int64_t bagSelected = 0;
    std::int64_t bagMenuItem = 0;
    float bagMenuX = 0.0f;
    float bagMenuY = 0.0f;
    std::int64_t bagPromptItem = 0;
    std::int64_t bagPromptAmount = 0;
    std::int64_t bagPromptMax = 0;

    // ---- NPC facing fetch ----
    // State of one background fetch of an NPC's idle facing.
    struct NpcFacingFetch {
        std::shared_ptr<ThreadShared> shared;
        std::string serverUrl;
        std::string key;
    };
    // Body of the facing fetch thread; touches only its own state.
    static void fetchNpcFacing(NpcFacingFetch state);

    // ---- player pushes, inventory, pets, skills and buffs ----
    // Handlers of the player's own pushes and of the bag, pet, skill and buff
    // documents (game/GamePlayerPushes.cpp, game/GameInventoryEvents.cpp);
    // each answers whether the name was its own.
    bool handlePlayerPush(const std::string& name, const json& data);
    bool handleInventoryEvent(const std::string& name, const json& data);
    std::string equippedCore;
    std::string equippedCoreColour;
    bool fairyFrameReady = false;
    std::string balloonTheme;
    bool characterDirty = false;       // character window and the player's look
    bool characterPropsDirty = false;  // the character sheet re-reads the properties
    bool petsDirty = false;
    json petView = json::object();
    int petSlotCount = 0;
    int petSlotCost = 0;
    double petDetailsAt = 0.0;      // at or below 0: not scheduled
    double petListRefreshAt = 0.0;  // 0: not scheduled
    bool petShown = false;          // the pet window is on screen
    bool marketBagRefresh = false;  // the market window re-reads the bag
    bool bagDragging = false;       // an item is being dragged in the bag
    bool bagScriptDone = false;     // the scripted bag command ran
    std::string rpcWaitMethod;      // the method the game waits for; empty when none
    void applyAppearanceJson(Actor& actor, const json& record);
    std::string collectRewardItems() const;
    void renderQuestGuide();
    void bagUse(std::int64_t instanceId, bool flag);
    void sortPets();

    // ---- keyboard, language pack and settings files ----
    // Keyboard (game/GameKeyboard.cpp) and the state it reads or writes.
    Rml::ElementDocument* modalDoc = nullptr;
    std::function<void(const std::string&, const std::string&)> modalAction;
    std::function<void(const std::string&, const std::string&)> hudAction;
    bool bagPromptOpen = false;
    int bagPromptKind = 0;
    void handleBackKey();
    void handlePanelHotkey(SDL_Keycode key);
    bool pressDefaultButton();
    void bagItemAction(const std::string& action, const std::string& id);
    // Language pack and settings file (game/LanguagePack.cpp, game/GameSettingsFile.cpp).
    static void loadLanguagePack(const std::string& path);
    json settingsJson();
    void applySettingsJson(const json& settings);
    double settingsUploadAt = 0.0;  // game time of the scheduled server copy, 0 = none

    // ---- lobby side data, music and backdrop ----
    // Server statistics of the lobby document; one slot shared with every
    // fetch thread, so a late reply outlives the game object safely.
    struct LobbyStats {
        std::mutex mutex;
        int generation = 0;  // results stored so far
        std::string body;    // last reply with status 200
    };
    // Login side panel: reply bodies of "/api/rankings", "/api/events" and
    // "/api/updates" by slot; a slot stays empty unless its reply was 200.
    struct LoginSide {
        std::mutex mutex;
        std::string bodies[3];
    };
    std::shared_ptr<LobbyStats> lobbyStats;
    std::shared_ptr<LoginSide> loginSide;
    double lobbyStatsAt = 0.0;
    int lobbyStatsShown = 0;
    double loginSideAt = 0.0;
    void renderLoginSidePanel();
    static void fetchLobbyStatsThread(std::shared_ptr<LobbyStats> slot, std::string baseUrl);
    static void fetchLoginSideThread(std::shared_ptr<LoginSide> slot, std::string baseUrl, int index);
    // One ranking card of the login side panel (HUD code; minimal body here).
    std::string loginRankingRml(const json& rankings, const std::string& title, const std::string& currency,
                                const std::string& key, bool scaled, float topDp);

    // Background music: "LISTA", "batalha", "BOSS" or empty.
    std::string musicTrack;
    bool musicPlaying = false;
    int musicVolumeApplied = -1;
    int musicListIndex = 0;
    double musicCheckAt = 0.0;
    static void fetchMusicThread(std::string baseUrl, std::shared_ptr<ThreadShared> shared, std::string track,
                                 std::string cachePath);

    // First-seen numbering of quests for the quest guide's ordering.
    std::map<std::int64_t, std::int64_t> questSeenOrder;
    std::int64_t questSeenCounter = 0;

    // Start-screen backdrop: built flags of the login, world-list and lobby
    // documents; the login screen's second form shows the taller panel.
    bool backdropBuilt[3] = {false, false, false};
    bool loginSecondForm = false;
    void animateScreenBackdrop(Rml::ElementDocument* document, bool& built, float boxWidth, float boxHeight,
                               bool fit, float fitWidth, float fitHeight);
    // The side panel and the three backdrops, as the login refresh runs them.
    void refreshStartScreenExtras();

    void confirmPackageChoice();
    void packageChoicePicked(std::int64_t itemId, const std::vector<int>& choiceIndexes, int row);
    void petCardAddSkill(std::vector<struct SkillLine>& lines, const json& value);
    // Package-choice window state (kept by the bag; declared here until it exists).
    Rml::ElementDocument* packageChoiceDoc = nullptr;
    json packageChoices = json::array();  // listed contents, each with "choiceIndex"
    int packageChoiceSelected = -1;
    std::int64_t packageChoiceItemId = 0;
    // Minimal body of the bag's item use.
    void useBagItem(std::int64_t instanceId, json extra);

    // ---- panel markup, dialogs, helpers, input, character look and item tooltip ----
    // Item tooltip (panels/ItemTip.cpp): its document, loaded on first use,
    // and the key of the content shown (empty while hidden).
    Rml::ElementDocument* itemTipDoc = nullptr;
    std::string itemTipKey;
    void hideItemTip();
    // Native overlays of the open panels over their documents (panels/SystemsHubInput.cpp).
    void drawPanelOverlays();
    // Wheel amount not yet turned into an emulated drag (one game object per process).
    float wheelAccumulator = 0.0f;
    // Set while a panel draws a character look: the figure's elf and pet are left out.
    bool ownLookPreview = false;
    // Kept by the windows that own them; smallest bodies in panels/ for now.
    // Shared modal builders of the character window.
    void inputModal(const std::string& messageMarkup, const std::string& inputMarkup,
                    std::function<void(const std::string& act, const std::string& id)> handler);
    void modalShow(const std::string& title, const std::string& messageMarkup, const std::string& bodyMarkup,
                   const std::string& footerMarkup, std::function<void(const std::string& act, const std::string& id)> handler,
                   float widthDp, float fontSizeDp, int style, const std::string& closeAction);
    // Tooltip tables (data-tip key -> item) of game windows that are not panels.
    std::map<std::string, json> petTips;
    std::map<std::string, json> packChoiceTips;  // of packageChoiceDoc
    Rml::ElementDocument* npcDoc = nullptr;
    std::map<std::string, json> npcTips;
    Rml::ElementDocument* questTipDoc = nullptr;
    std::map<std::string, json> questTipTips;
    // Bag lookups and the item tooltip body.
    const json* findBagItem(std::int64_t instanceId);
    json bagItemByTemplate(int templateId);
    std::string itemTooltipRml(const json& item);
    // Drag handlers of windows the wheel scrolls.
    void npcShopPointer(int phase, float x, float y);
    void npcDialogPointer(int phase, float x, float y);
    void battlePointer(int phase, float x, float y);
    // Actor drawing of the world scene.
    void drawActor(const Actor& actor, bool ownFigure);
    const Sprite* actorMotionFrame(const MotionSet& set, const Actor& actor);
    const Sprite* fashionSprite(const Actor& actor);
    void drawSpriteClipped(const Sprite& sprite, float x, float y, float w, float h, bool mirror, std::uint32_t colour,
                           float clipLeft, float clipRight, float clipTop, float clipBottom);

    // ---- systems window, favourites, scripted sequence, fly-to-bag and catalogue ----
    // Systems window: a game-owned document (not a panel) listing the game
    // systems as tiles; the favourites bar on the HUD; the fly-to-bag effect.
    Rml::ElementDocument* systemsDoc = nullptr;
    bool systemsOpen = false;
    bool systemsDirty = false;
    float systemsScroll = 0.0f;          // dp
    bool systemsDragArmed = false;
    bool systemsDragging = false;         // stays set after the release until the next press
    float systemsPressY = 0.0f;           // dp
    float systemsScrollAtPress = 0.0f;    // dp
    json enabledSystems;                  // the service's "enabledKeys" once one arrived, else null
    std::string systemsCategory = "all";
    std::string systemsSearch;
    std::vector<std::string> systemFavourites;  // pinned keys, oldest first, at most eight
    std::string favBarSignature;
    void openSystems();
    void syncSystemsMenu();
    void openFeatureByKey(const std::string& act, const std::string& id);
    void systemsListDrag(int phase, float x, float y);
    void syncFavBar();
    void pollSystemsFetch();
    void renderSystemsWindow();
    void runScriptedSequence();
    void runScriptedStep(const std::string& step);
    void scriptedTap(Rml::ElementDocument* document);
    // Fly-to-bag effect.
    std::vector<FlyItem> flyActive;
    std::vector<FlyItem> flyPending;
    Rml::ElementDocument* flyDoc = nullptr;
    double flyStart = 0.0;
    Point flyFrom{0.0f, 0.0f};
    Point flyTo{0.0f, 0.0f};
    int flyShownMask = 0;
    std::map<std::int64_t, int> flyCounts;
    bool flyCountsValid = false;
    double flyNotBefore = 0.0;
    void flyInventoryGains(const json& inventory);
    void startFlyToBag();
    void syncFlyToBag();
    // Delayed inventory reload, fired by syncFlyToBag.
    bool inventoryReloadPending = false;
    double inventoryReloadAt = 0.0;
    void scheduleInventoryReload(double seconds);
    // Read here, kept by the HUD, mail, bag, battle, character and pet code
    // (smallest bodies in panels/ScriptedSequence.cpp and FlyToBag.cpp for now).
    int mailUnread = 0;             // unread mail count (mail panel)
    double mailHintUntil = 0.0;     // end of the HUD's new-mail glow
    Rml::ElementDocument* bagDoc = nullptr;
    Rml::ElementDocument* charDoc = nullptr;
    Rml::ElementDocument* petDoc = nullptr;
    std::function<void(const std::string&, const std::string&)> starAddAction;  // constellation star addition view
    float bagScale();
    bool battleLayoutActive();
    void bagTapTest(int cell);
    void openCasino(bool silverRoom);
    void openCombat();
    void openMapPanel();
    void openSkills();
    void openStarAdd();

    // Process-wide event dump counter.
    static int dumpCounter;

private:
    struct ModalState {
        bool open = false;
        std::function<void(const std::string&, const std::string&)> action;
        std::string message;
    };
    ModalState modal_;
};

}  // namespace qz
