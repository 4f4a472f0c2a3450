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
class UiContentFetch;
class TextureAtlas;
class BenchScene;
class SysPanel;
struct AssetResult;
struct InventoryState;
struct CharacterState;
struct MarketState;
struct QuestsState;
struct SocialState;
struct SystemsState;
struct PetsState;
struct AppearanceState;
struct DecorationsState;
struct FairiesState;
struct FarmState;
struct EventsState;
struct VipState;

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
    std::vector<HotbarSlot> hotbar = std::vector<HotbarSlot>(30);
    json autoBattleConfig;  // null when none
    bool interfaceDataLoaded = false;
    bool hudLayoutDirty = false;
    bool hotbarDirty = false;
    bool skillsDirty = false;
    bool configDirty = false;
    int pingMs = 0;
    double positionSyncTime = 0.0;
    std::map<int, std::pair<std::string, int>> mapNames;
    bool mapNamesLoaded = false;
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
    std::shared_ptr<UiContentFetch> uiContentFetch;  // content-server pictures of the documents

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
    void battleEvent(const NetEvent& event, const json& data);
    void skillsEvent(const NetEvent& event, const json& data);
    void battleRpcResult(const std::string& method, bool ok, const json& result);
    void skillLearnResult(const std::string& method, bool ok, const json& result);
    void battleEnvelope(const json& data);
    void linkTick();
    void securityPasswordSetup();
    void securityNotice(const json& notice);
    void makeFxTextures();
    void syncSkillTip();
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

    // ---- entering hooks, start-screen bindings and HUD layouts ----
    // Test hooks right after entering the map, and the timed ones they arm.
    void runEnterHooks();
    void resetWindowStateOnEnter();
    void enterHooksTick();
    // HUD layouts: the saved list and the active one; the editor works on a copy.
    std::vector<HudLayout> hudLayouts = std::vector<HudLayout>(1);
    int hudActive = 0;
    std::vector<HudLayout> hudEditLayouts;
    int hudEditIndex = 0;
    int hudEditSelected = -1;  // block id, -1 for none
    const HudLayoutItem& hudLayoutItem(int id) const;
    void setHudItemScale(int id, float scale);
    void hudSizeSliderChanged(const std::string& text);
    void renameEditedLayout(const std::string& name);
    // The connection-lost popup's answer: "dc-ok" goes back to the login screen.
    void disconnectPopupAction(const std::string& act, const std::string& id);
    void openHudEditor();
    void editorAction(const std::string& act, const std::string& id);
    // Settings window.
    bool configOpen = false;
    int configTab = 0;

    // ---- skill-effect atlas, core effects, bundles and measurement hooks ----
    // Fairy frames the current and the next cast need: path -> keep-until
    // (game clock). They count as in use when the skill atlas is trimmed.
    std::map<std::string, double> pinnedFrames;
    // Frees one page of the skill-effect atlas; false only without pages.
    bool trimSkillAtlas();
    // Empties the skill-effect atlas and forgets every image held in it.
    void clearSkillAtlas();
    // Caller key -> URL of the wing frame last returned for it.
    std::unordered_map<std::uint64_t, std::string> lastBundleFrame;
    const Sprite* weaponBundleSprite(const std::string& code, int facing, std::uint64_t key);
    const Sprite* battleWingSprites(const std::string& wing, unsigned facing, std::uint64_t key, float& dx,
                                    float& dy, int classId, int sex, const Sprite** second = nullptr);

    // ---- scene records, labels and scene pushes ----
    // State of one background fetch of an NPC's idle facing.
    struct NpcFacingFetch {
        std::shared_ptr<ThreadShared> shared;
        std::string serverUrl;
        std::string key;
    };
    // Adds or updates an NPC of the scene from a server record.
    void readNpcJson(const json& record, std::int64_t defaultId);
    // Adds or updates another player of the scene from a server record.
    void upsertScenePlayer(const json& record);
    // Body of the facing fetch thread; touches only its own state.
    static void fetchNpcFacing(NpcFacingFetch state);
    // Whether the client's own NPC corrections and extra NPCs are on; read
    // from QZ_NPC_PREVIEW the first time it is asked.
    bool npcPreviewOn();
    int npcPreview_ = -1;
    // Places one label line above an actor for this frame.
    void drawActorLabel(const std::string& markup, const char* className, float x, float y, std::uint32_t color,
                        bool anchorBottom, float opacity);
    std::vector<LabelSlot> labelSlots;
    std::size_t labelsUsed = 0;
    bool outlinePass = false;
    // Pushes about other players, NPCs, chat and forwarded prompts; answers
    // whether the name was one of them.
    bool handleScenePush(const std::string& name, const json& data);
    double firstNpcTime = -1.0;  // game clock of the map's first NPC batch
    std::vector<std::string> recentChat;  // last 6 chat lines, oldest first
    std::unordered_map<std::int64_t, std::pair<std::string, double>> pendingBalloons;  // text, end time
    double sysSayToastUntil = 0.0;
    // Prompts and effects of later features that scene pushes open.
    void showTimedBanner(const json& record);
    void noSpeakerPrompt(const json& record);
    void speakerChatPrompt(const json& record);
    void intimacyPrompt(const json& record);
    void microRadarOpen(const json& record);
    void microRadarResults(const json& record);
    void santEvent(const std::string& name, const json& data);
    void playSound(const std::string& file);
    void openFireworks(std::int64_t seed);
    bool logTradeResult(const std::string& text);
    // The chat log's lines (channel, speaker, text), oldest first.
    const std::vector<std::tuple<int, std::string, std::string>>& chatLines() const { return chatLog_; }

    // ---- player pushes, inventory, pets, skills and buffs ----
    // Handlers of the player's own pushes and of the bag, pet, skill and buff
    // documents (game/GamePlayerPushes.cpp, game/GameInventoryEvents.cpp);
    // each answers whether the name was its own.
    bool handlePlayerPush(const std::string& name, const json& data);
    // One skill definition as the service sends it.
    struct SkillDef {
        std::string iconCode, name, description;
        int level = 0, kind = 0, type = 0, targetType = 0, targetNum = 1, areaAttack = -1;
        double useMp = 0.0, useSp = 0.0;
    };
    // The texts of one buff definition.
    struct BuffDef {
        std::string iconCode, name, description;
    };
    // One buff of the player's buff list.
    struct PlayerBuff {
        std::string iconCode, name, description;
        std::string emblem;
        bool removable = false, permanent = false, negative = false;
        int battles = 0;
        double endTime = 0.0;
    };
    std::map<std::int64_t, SkillDef> skillTable;
    std::map<std::int64_t, BuffDef> buffInfo;
    std::map<std::int64_t, PlayerBuff> playerBuffs;
    bool pkOpen = false;
    json questGuide;
    std::string questItemSignature;
    std::string rpcWaitMethod;      // the method the game waits for; empty when none
    void applyAppearanceJson(Actor& actor, const json& record);
    void applyDecoShow(Actor& actor, const json& record);
    const MotionSet* bodyMotionFor(const Actor& actor) const;
    void prefetchMotionSet(const MotionSet& set, const std::string& code);
    std::string collectRewardItems() const;
    void renderQuestGuide();
    // The actor a push names: the player for its own id, else the other
    // player of the scene with that id; null when there is none.
    Actor* actorById(std::int64_t id);

    // ---- HUD geometry, recovery, keyboard, language pack and settings files ----
    // HUD block boxes in dp (game/HudGeometry.cpp); indices 0..11, 100+ = battle blocks.
    void hudSlotRect(int index, float& x, float& y, float& width, float& height, bool applyLayout);
    void hudDefaultScaledRect(int index, float& x, float& y, float& width, float& height);
    float hudElementScale(int index);
    void hudAnchoredPoint(int index, float px, float py, float& outX, float& outY);
    bool hudItemOverlaps(int index);
    // Kept by the HUD code (refresh, layout editor, battle HUD blocks).
    float bottomInset = 0.0f;
    bool hudEditorOpen = false;
    bool hudEditBattleSet = false;
    void hudItemRect(int kind, float& x, float& y, float& width, float& height, bool applyLayout);
    // The four recover buttons of the HUD (game/GameRecovery.cpp).
    void recoverByItems(const std::string& action);
    // Keyboard (game/GameKeyboard.cpp) and the state it reads or writes.
    std::string typedChat;
    std::vector<std::string> chatHistory;
    int chatHistoryIndex = 0;
    bool focusChatRequest = false;
    bool chatCaretToEnd = false;
    bool uiHidden = false;
    std::function<void(const std::string&, const std::string&)> hudAction;
    bool battleFinished = false;
    bool petCommandTurn = false;
    void sendChatInput();
    void handleBackKey();
    void openChat();
    void handlePanelHotkey(SDL_Keycode key);
    bool pressDefaultButton();
    void bagItemAction(const std::string& action, const std::string& id);
    void autoBattleTick();
    void battleAction(const std::string& action, const std::string& id);
    // Language pack and settings file (game/LanguagePack.cpp, game/GameSettingsFile.cpp).
    static void loadLanguagePack(const std::string& path);
    json settingsJson();
    void applySettingsJson(const json& settings);
    double settingsUploadAt = 0.0;  // game time of the scheduled server copy, 0 = none
    // Mail button dragging (game/GameMailButton.cpp).
    Point mailPos{-1.0f, -1.0f};
    bool mailPlacePending = true;
    bool mailDragArmed = false;
    bool mailDragMoved = false;
    Point mailDragStart{0.0f, 0.0f};
    Point mailDragOrigin{0.0f, 0.0f};
    double mailDragEndTime = -10.0;
    void placeMailButtons();
    bool mailButtonPointer(int phase, float x, float y);
    void placePopupAt(const std::string& elementId, float relX, float relY, float sizeDp);

    // ---- lobby side data, music, backdrop, world buffs and appearance codes ----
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
    // Battle state the music reads (kept by the battle code; minimal here):
    // combatants by battle position with their battle data, and the flag a
    // battle reporting state 5 sets.
    std::map<int, json> battleCombatants;
    bool battleBusyFlag = false;
    bool battleBusy() const;

    // Start-screen backdrop: built flags of the login, world-list and lobby
    // documents; the login screen's second form shows the taller panel.
    bool backdropBuilt[3] = {false, false, false};
    bool loginSecondForm = false;
    void animateScreenBackdrop(Rml::ElementDocument* document, bool& built, float boxWidth, float boxHeight,
                               bool fit, float fitWidth, float fitHeight);
    // The side panel and the three backdrops, as the login refresh runs them.
    void refreshStartScreenExtras();

    // World-buff right click, package choice and pet-card helpers.
    bool worldBuffClick(int phase);
    void confirmPackageChoice();
    void packageChoicePicked(std::int64_t itemId, const std::vector<int>& choiceIndexes, int row);
    void petCardAddSkill(std::vector<struct SkillLine>& lines, const json& value);
    // Minimal bodies of the bag's item use and the world scene's buff removal.
    void useBagItem(std::int64_t instanceId, json extra);
    void askRemoveWorldBuff(const std::string& buffId);

    // ---- battle pointer and actor drawing of the world scene ----
    void battlePointer(int phase, float x, float y);
    // Actor drawing of the world scene.
    void drawActor(const Actor& actor, bool ownFigure);
    const Sprite* actorMotionFrame(const MotionSet& set, const Actor& actor);
    const Sprite* fashionSprite(const Actor& actor);
    void drawSpriteClipped(const Sprite& sprite, float x, float y, float w, float h, bool mirror, std::uint32_t colour,
                           float clipLeft, float clipRight, float clipTop, float clipBottom);

    // ---- HUD badges and the battle and map windows the scripted steps open ----
    int hudBadgeState = 0;          // bit 1 unread mail, bit 2 time-card hint (HUD refresh)
    bool battleLayoutActive();
    void openCombat();
    void openMapPanel();
    void openSkills();

    // Process-wide event dump counter.
    static int dumpCounter;

    // ---- inventory (inventory/) ----
    std::unique_ptr<InventoryState> inventoryState;
    bool handleInventoryEvent(const std::string& name, const json& data);
    void bagRpcResult(const std::string& method, bool ok, const json& result);
    void openBag();
    void preloadBag();
    void bagUse(std::int64_t instanceId, bool flag);
    float bagScale();
    void bagTapTest(int cell);
    const json* findBagItem(std::int64_t instanceId);
    json bagItemByTemplate(int templateId);
    void packageChoiceOpen(const json& package);
    void packageChoiceTestTick();
    // Item tooltip (panels/ItemTip.cpp) and the fly-to-bag effect (panels/FlyToBag.cpp).
    std::string itemTooltipRml(const json& item);
    void syncItemTip();
    void hideItemTip();
    void flyInventoryGains(const json& inventory);
    void startFlyToBag();
    void syncFlyToBag();
    void scheduleInventoryReload(double seconds);

    // ---- character and the shared modal dialogs (character/) ----
    std::unique_ptr<CharacterState> characterState;
    void openCharacter();
    void charTabSelect(int tab);
    void characterAction(const std::string& act, const std::string& id);
    void characterRpcResult(const std::string& method, bool ok, const json& result);
    void levelUpEvent(const NetEvent& event, const json& data);
    void levelUpRpcResult(const std::string& method, bool ok, const json& result);
    void mountListEvent(const std::string& name, const json& data);
    void openStarAdd();
    using ModalHandler = std::function<void(const std::string& act, const std::string& id)>;
    void buttonModal(const std::string& message, const std::vector<std::pair<std::string, std::string>>& buttons,
                     ModalHandler callback, float widthDp, const std::string& inputMarkup, const std::string& title);
    void confirmModal(const std::string& title, const std::string& messageMarkup, const std::string& okLabel,
                      const std::string& cancelLabel, ModalHandler handler, const std::string& inputMarkup);
    void inputModal(const std::string& messageMarkup, const std::string& inputMarkup, ModalHandler handler);
    void modalShow(const std::string& title, const std::string& messageMarkup, const std::string& bodyMarkup,
                   const std::string& footerMarkup, ModalHandler handler, float widthDp, float fontSizeDp, int style,
                   const std::string& closeAction);
    void modalClose();
    bool isModalOpen() const;

    // ---- market (market/) ----
    std::unique_ptr<MarketState> marketState;
    void openMarket();
    void marketAction(const std::string& act, const std::string& id);
    void marketRpcResult(const std::string& method, bool ok, const json& result);
    void openNpcShop(int shopId, const std::string& title);
    void npcShopEvent(const NetEvent& event, const json& data);
    void npcShopPointer(int phase, float x, float y);
    void tradeEvent(const NetEvent& event, const json& data);
    void tradeRpcResult(const std::string& method, bool ok, const json& result);
    void openCasino(bool silverRoom);
    void casinoRpcResult(const std::string& method, bool ok, const json& result);

    // ---- NPCs and quests (quests/) ----
    std::unique_ptr<QuestsState> questsState;
    void syncNpc();
    void npcDialogPointer(int phase, float x, float y);
    void questRpcResult(const std::string& method, bool ok, const json& result);
    void santNavigateResult(const std::string& method, bool ok, const json& result);

    // ---- social (social/) ----
    std::unique_ptr<SocialState> socialState;
    void messengerEvent(const NetEvent& event, const json& data);
    void groupEvent(const std::string& name, const json& data);

    // ---- panel framework: panel hub, systems window, favourites, scripted sequence (panels/) ----
    std::unique_ptr<SystemsState> systemsState;
    bool openSysPanel(const std::string& key);
    bool preloadSysPanel(const std::string& key);
    void sysPanelsEvent(const NetEvent& event, const json& payload);
    void sysPanelsRpcResult(const std::string& method, bool ok, const json& result);
    void syncSysPanels();
    void sysPanelsPointer(int phase, float x, float y);
    void sysPanelsWheel(float x, float y, float amount);
    void drawPanelOverlays();
    void clearPanelRpcPending(const std::string& method);
    void applyEnabledKeys(const std::string& name, const json& payload);
    void sendRpc(const std::string& method, json args);
    void openSystems();
    void openFeatureByKey(const std::string& act, const std::string& id);
    void syncSystemsMenu();
    void renderSystemsWindow();
    void pollSystemsFetch();
    void systemsListDrag(int phase, float x, float y);
    void syncFavBar();
    void runScriptedSequence();
    void runScriptedStep(const std::string& step);
    void scriptedTap(Rml::ElementDocument* document);
    // Wheel amount not yet turned into an emulated drag (one game object per process).
    float wheelAccumulator = 0.0f;
    // Set while a panel draws a character look: the figure's elf and pet are left out.
    bool ownLookPreview = false;

    // ---- pets (panels/pets/) ----
    std::unique_ptr<PetsState> petsState;
    void openPet();
    void petAction(const std::string& act, const std::string& id);
    void petRpcResult(const std::string& method, bool ok, const json& result);
    void showLinkedPet(const json& pet);
    void sortPets();

    // ---- appearance, decorations, fairies, farm, events, minigames, VIP (panels/<feature>/) ----
    std::unique_ptr<AppearanceState> appearanceState;
    std::unique_ptr<DecorationsState> decorationsState;
    void storeDecoFrameCount(const std::string& decoId, const json& meta);
    std::unique_ptr<FairiesState> fairiesState;
    std::unique_ptr<FarmState> farmState;
    void mineGiftPopupPush(const json& gift);
    std::unique_ptr<EventsState> eventsState;
    void vuzaraQuiz(const json& quiz);
    void vuzaraQuizResult(const json& result);
    void vuzaraQuizTick();
    void showMonsterCard(const json& monster);
    std::unique_ptr<VipState> vipState;
    // Creates every state above (panels/FeatureStates.cpp); the constructor calls it first.
    void createFeatureStates();

private:
    std::vector<std::tuple<int, std::string, std::string>> chatLog_;
    bool heldUp_ = false, heldDown_ = false, heldLeft_ = false, heldRight_ = false;
};

}  // namespace qz
