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
    // Body of the NPC facing fetch thread; touches only its own state.
    static void fetchNpcFacing(NpcFacingFetch state);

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
    std::unique_ptr<BattleMembers> battle;
    // Battle state queries and resets (battle/BattleQueries.cpp).
    Combatant readCombatant(int position, const json& entry);
    int firstLivingOpponent() const;
    // The first player character (frontLine 0 or more) on that side (false:
    // 0..9, true: 10..19) standing at `slot`; null when none.
    Combatant* combatantAt(bool ownSide, int slot);
    int selfStageSlot() const;
    bool selfDown() const;
    bool petMustAct() const;
    // A battle keeps the client busy: HUD actions and panel hotkeys refuse.
    bool battleBusy() const;
    bool battleSlotHoverable(int position) const;
    bool pickTargetsAllies() const;
    bool battleIntroPlaying() const;
    bool outOfReach(int attacker, int target, std::int64_t skillId) const;
    void resetBattle();
    void clearBattlePick();
    // Battle utility routines (battle/BattleUtil.cpp).
    void placeBattleBlock(const std::string& id, int kind);
    void battlePointer(int phase, float x, float y);
    // Command queue, choice rules and battle close (battle/CommandQueue.cpp).
    bool battleCanCommand() const;
    bool queueBattleCommands(const json& list);
    void finishPlayerCommand(const json& command);
    void finishPetCommand(const json& command);
    void battleChooseSkill(std::int64_t skillId, int level, bool forPet);
    bool battleUseItem(std::int64_t instanceId);
    int livingOpponentCount() const;
    bool isOwnOrOwnPet(const Combatant& c) const;
    void closeBattle();
    // Server battle events (battle/BattleEvents.cpp); other names pass through.
    void battleEvent(const std::string& name, const json& payload);
    // Command results and resync (battle/BattleResults.cpp).
    void battleRpcResult(const std::string& method, bool ok, const json& result);
    void requestBattleState(bool repair, const std::string& reason);
    void battleEnvelope(const json& reply);
    // Hotbar shortcuts and pet skills in battle (battle/BattleShortcuts.cpp).
    bool battleUseShortcut(int slot);
    int petSkillLevel(std::int64_t skillId);
    // The battle frame driver (battle/BattleDriver.cpp), run by the HUD refresh.
    void syncBattle();
    // The battle document's blocks after the driver: command bar, prompt,
    // layers, panels, badges, banners (run by syncBattle once the document
    // is loaded and the battle is open).
    void syncBattleWindow();
    // The speed slider's change listener ("spd-r").
    void battleSpeedChanged(const std::string& value);
    // The battle layout preview of the HUD editor.
    void showBattleLayoutPreview();
    void clearBattleLayoutPreview();
    // Per-frame buff bookkeeping of the combatants (round playback).
    void syncBattleBuffs();
    // The battle scene: idle facings of NPC sprites and buff badges.
    // Idle direction 0..7 of a sprite on the player's side or the other;
    // answers at once and fetches a resource code's directions once.
    int requestIdleFacing(const std::string& resCode, bool playerSide);
    static void fetchIdleFacing(std::shared_ptr<ThreadShared> shared, std::string baseUrl, std::string resCode);
    std::string buffBadgesRml(const json& buffs, float centreX, float top, float scale, bool full,
                              std::vector<BuffRect>* rects = nullptr);
    // Where a combatant stands on screen (dp) and in which formation slot.
    bool battleSlotPos(const Combatant& c, float& x, float& y);
    int combatantSlot(const Combatant& c);
    // The battle scene frame, drawn by the map frame while a battle is on screen.
    void drawBattle();
    // Positions of the combatants the scene draws, in drawing order.
    std::vector<int> battleDrawOrder();
    // One value row (label, "current / maximum", bar) of a combatant's detail card.
    std::string hpCardRow(float top, const std::string& label, double current, double maximum,
                          const std::string& colour, float innerWidth);
    // bscene: the round playback's drawing state and drawers the scene calls.
    BattleActorState& battleActorState(int position);
    bool battleActorPos(const Combatant& c, float& x, float& y);
    const Sprite* battleActorSprite(const Combatant& c, BattleActorState& state, bool isPlayer);
    void battleMotionOffset(const BattleActorState& state, float& dx, float& dy, float& scale);
    float combatantAura(const Combatant& c, int& kind);
    void drawBattleMarker(const Sprite* sprite, float x, float y, float width, float height, int kind, float alpha,
                          bool mirror);
    void drawBattleWeapon(const Combatant& c, BattleActorState& state, float x, float y, float size, bool frontPass);
    void drawSkillEffect(int position, float groundX, float groundY, bool front);
    void drawAnchoredSkillFx(int position, float groundX, float groundY, bool playerCharacter, float left, float top,
                             float right, float bottom, bool hasBox);
    void drawBattleSummons(int layer, float scale);
    void drawSkillSheetFx(const std::map<int, Point>& heads);
    void drawBattleFx(const std::map<int, Point>& heads);
    void drawElfSkillFx(const std::map<int, Point>& heads);
    bool drawUltimateFx();
    void drawHurtFx();
    void drawKoSkinFx();
    void drawCritFx(const std::map<int, Point>& heads);
    void drawBattleIntro();
    void drawBattleAmbient(float widthDp, float heightDp);
    // The battle document's parts, in the order syncBattleWindow runs them
    // (battle/BattleBar.cpp, PetPanels.cpp, WatchBar.cpp, TopBuffs.cpp,
    // BattleBanners.cpp), and the window in dp as the document measures it.
    void syncBattleCommandBar();
    void syncPetPanels();
    void syncAutoBattleBadge();
    void syncWatchBar();
    void syncTopBuffs();
    void syncBattleAlertAndSpeed();
    void syncBattleBanners();
    float battleWidthDp() const;
    float battleHeightDp() const;
    // The own character's and own pet's buffs merged, with their active chains.
    json ownBuffEntries();
    // The battle scene's scale in percent (a multiple of 5 within 50..130),
    // saved with the settings; the settings window's zoom slider calls it.
    void setBattleScale(int percent);
    // The revive popup (battle/RevivePopup.cpp), run by the HUD refresh.
    void syncRevive();
    void reviveAction(const std::string& action);
    // ---- bui: calls into other parts, smallest bodies in battle/pending/BuiPending.cpp ----
    // The floating numbers and the speech bubbles of the battle screen.
    void syncBattleActors(std::string& out);
    void battleBubblesRml(std::string& out);
    // The automatic battle's turns left.
    int autoBattleTurnsLeft() const;
    // Commands and targeting (battle/BattleCommands.cpp).
    void battleAction(const std::string& act, const std::string& id);
    void battleTap(float x, float y);
    void battlePick(int position);
    void battleTarget(int position);
    void battleSwapPet(std::int64_t petId);
    void battleAlert(const std::string& text);
    // Automatic battle (battle/AutoBattle.cpp); `message` may be null (no toast).
    void loadAutoBattleSettings();
    void saveAutoBattleSettings();
    std::int64_t activePetId() const;
    void syncAutoBattlePet();
    json autoBattleCommand() const;
    void setAutoBattle(bool on, const char* message);
    void autoBattleStep();
    void autoBattleTick();
    // Target prompt of the command bar (battle/TargetPrompt.cpp): the text,
    // the target buttons and the prompt's place; run on frames the prompt shows.
    void syncTargetPrompt();
    // Area preview of the pending pick (battle/AreaPreview.cpp): position ->
    // role (0 main target, 1 reached), side 1 for the player's side.
    std::int64_t battlePickKey() const;
    void areaPreview(int position, std::map<int, int>& out, int& side);
    void refreshAreaPreview(std::map<int, int>& out, int& side);
    // Watching battles and replays (battle/Spectating.cpp); the result
    // handler answers whether the method was one of its own.
    void watchReplay(std::int64_t replayId);
    void spectateAction(const std::string& act, const std::string& id);
    bool spectateRpcResult(const std::string& method, bool ok, const json& result);

    // ---- round step player, playback driver, play list, draw state, floating texts, step readers (battle/playback/) ----
    // Draw state and motion (battle/playback/ActorMotion.cpp).
    BattleActorState& setBattleMotion(int position, int motion, int facing);
    void battleSlideOffset(const BattleActorState& state, float& x, float& y);
    void slideBattleActor(int position, float toX, float toY, double seconds, int mode);
    void applyCombatantState(int position, const json& values);
    // The combatant's slot position in percent of the window, the battle zoom undone.
    void battleSlotPercent(const Combatant& c, float& x, float& y);
    // Floating battle texts (battle/playback/FloatTexts.cpp).
    void addBattleStatusText(int position, const json& values, int actionCode);
    void addHitTotalTexts(int position, int attacker, const json& values);
    void pushBattleText(int position, int kind, const std::string& text, const std::string& label, int color);
    // Play list installation and timing (battle/playback/PlayList.cpp).
    double startPlayList(const json& groups);
    double playGroupDuration(const json& group);
    void flushPlayList();
    // Round step player (battle/playback/StepPlayer.cpp).
    void playBattleStep(const json& step);
    // Playback driver and step timing (battle/playback/PlaybackDriver.cpp).
    double battleStepDuration(const json& step);
    // The playback's per-battle state back to its start (from resetBattle).
    void resetPlayback();
    // Battle sounds (game/GameSound.cpp).
    void playHitSfx(bool pet, bool boss);
    void playDamageSfx(float strength);
    void playSkillSfx(std::int64_t skillId);
    // (end of play)

    // ---- combatant sprites and weapon bundles, fairy magic, skill-effect atlas, pet attacks (battle/playback/) ----
    // Fairy magic (battle/playback/FairyMagic.cpp): whether a cast is one and
    // its timing, its targets (main first), the frame preload and pins, the
    // start of a cast, whether a caster holds its cast pose, and the log of
    // frames still missing when drawn.
    bool elfShotFor(int pos, const json& values, ElfShot& shot);
    std::vector<ElfTarget> elfTargets(int caster, int target, const json& values, const ElfShot& shot);
    void preloadElfSkillFx(const ElfShot& shot, int caster, int target, const json* values);
    void startElfSkillFx(int caster, int target, const json& values, const ElfShot& shot,
                         BattleActorState& casterState);
    bool isElfCasting(const BattleActorState& state) const;
    void logMissingElfFrame(int sheet, int frame);
    // The skill-effect atlas (battle/SkillAtlas.cpp): frees one page (false
    // only without pages); empties it at a battle start.
    bool trimSkillAtlas();
    void clearSkillAtlas();
    // The special pet's attacks (battle/playback/PetAttackFx.cpp) and their
    // drawing and prefetch (battle/playback/PetAttackDraw.cpp).
    void trackPetAttackFx(const json& step);
    void addPetFx(const PetFxSheet* sheet, int layer, int actor, float dx, float dy, double delay, bool mirror);
    bool isPetFxCombatant(int id) const;
    bool isPetFxAttacker(int id) const;
    double petAttackStepDelay(const json& step) const;
    void clearBattleFx();
    void prefetchBattleMotions();
    // (end of sprites)

    // ---- skill-effect tables, queues and launch (battle/playback/) ----
    // Scripted skill effects (battle/playback/SkillFxLaunch.cpp): one effect of
    // a family on its targets (a durationMs of 0 or less: the family default),
    // and the effects the special keys of one played step start.
    void startSkillFx(int family, int caster, const std::vector<int>& targets, bool flag, double durationMs);
    void startStepSkillFx(int bid, int caster, int target, const json& step, const json& values);
    // Frame-sequence effect queues (battle/playback/SkillFxQueues.cpp): standing
    // effects (mode 0 plain, 1 critical, 2 shield block, 3 defence), buff, heal
    // and hit effects of a skill ("hit", "heal" or "buff"), projectiles and
    // full-screen effects; the per-frame pruning; the per-battle reset.
    void queueSkillFx(int position, int effectId, int mode);
    void queueBuffFx(int position, int skillId, const std::string& kind, bool critical, int element);
    void queueProjectileFx(int from, int to, int effectId);
    void queueScreenFx(int skillId);
    void pruneSkillFx();
    void clearSkillFxQueues();
    // The visible area of an effect's frames once they are all loaded, else null.
    const struct SkillFxBox* skillFxFrameBox(int effectId);
    // (end of skillfx)

    // ---- effect primitives, particles, rings, glows, bursts, bolts, figures, generated textures (battle/fx/) ----
    // Spawners of the battle effects' element lists (battle units, speeds
    // per second, lives in seconds); they only append, up to the particle cap.
    void addBattleParticle(float x, float y, float vx, float vy, float life, float size, int kind, int variant);
    void addLightMote(float x, float y, float scale, int variant);
    void burstVioletSparks(float x, float y, int count, float scale);
    void burstCrimsonSparks(float x, float y, int count, float scale, int variantBase);
    void burstHearts(float x, float y, float strength, float scale);
    void burstImpact(float x, float y, bool big, float scale);
    void burstFrostImpact(float x, float y, bool big, float scale);
    // Computes and uploads the effect strip, the fade and the gradient once.
    void makeFxTextures();
    // Leaves footprints of a walking actor on snow cells (id: its key).
    void trackFootprint(const Actor& actor, std::int64_t id);
    // (end of fxprim)

    // ---- battle effect drawer, auras, effect families, combatant overlays (battle/fx/) ----
    // A combatant's foot point (else its centre) and its screen centre of the
    // effect drawer's frame, in battle units; false when it has none.
    bool findAnchor(int id, float& x, float& y);
    bool findCentre(int id, float& x, float& y);
    // The body frame drawn for `id` this frame, placed with its anchor at
    // (x, y): the sprite and its screen rectangle in pixels, or null.
    const Sprite* placeBodyFrame(int id, float x, float y, float& outX, float& outY, float& outW, float& outH);
    // The horizontal facing factor of a combatant that an angel-faith effect
    // turns between its two targets (1 normal, -1 turned).
    float casterTurn(int id);
    // (end of fxfam)

    // ---- battle-screen overlays, battle ambient, knock-out splash (battle/fx/) ----
    // Markers at a combatant, x and y in battle units.
    void drawBossDim();
    void drawActiveMarker(float x, float y, bool small);
    void drawBossAura(float x, float y, bool boss, bool danger);
    // rank 0 primary, 1 secondary, other faint; friendly 1 for an allied target.
    void drawTargetRing(float x, float y, bool small, int rank, int friendly);
    void drawTargetArrow(float x, float y, int friendly);
    // The battle ambient: one new particle of the current kind, one pass of
    // mists and particles, the turning ground disc with its motes.
    void spawnAmbientParticle(bool spread);
    void drawAmbientLayer(bool front);
    void drawBattleGround(const Sprite& sprite, float x, float y, float w, float h, std::uint32_t colour);
    // The themed knock-out splash at progress c (0..1 in battle, up to 1.5 in the preview).
    void drawKoSequence(double c);
    // Forgets the overlays' per-battle state (the ambient outlives battles).
    void resetBattleOverlays();
    // (end of overlay)

    // ---- auto-combat window, player context menu, hotbar shortcuts (battle/ui/) ----
    // Hotbar shortcuts (battle/ui/Hotbar.cpp): the icon of a shortcut, one
    // slot stored and mirrored with "setShortcut", the slot under a pixel
    // point, drags between slots and off the bar, and the drag test hook.
    std::string shortcutIconPath(const std::string& kind, std::int64_t id) const;
    void setHotbarSlot(int slot, const std::string& kind, std::int64_t id);
    void placeSkillOnHotbar(int slot, std::int64_t skillId);
    int hotbarSlotAt(float x, float y);
    void hotbarPointer(int phase, float x, float y);
    void hotbarDragTest();
    // Auto-combat settings window (battle/ui/CombatWindow.cpp); pointer
    // points in pixels, placement and thresholds in dp.
    void openCombat();
    void syncCombat();
    bool combatWindowOpen();
    void combatPointer(int phase, float x, float y);
    void combatDrop(float x, float y, const json& payload, int from);
    void combatWindowPlacement(float& left, float& top, float& scale);
    void setCombatThreshold(int column, int row, float x);
    int bagCountOf(std::int64_t id);
    // Player context menu (battle/ui/ActorMenu.cpp); the point in dp.
    void openActorMenu(const Actor& actor, float x, float y);
    void actorMenuAction(const std::string& act);
    void actorMenuDetails(const json& player);
    void syncActorMenu();
    // (end of combatui)

    // ---- skill data, learning, skills window, skill tooltip (battle/ui/) ----
    // The "onShowSkill" push (every network event passes here).
    void skillsEvent(const std::string& name, const json& payload);
    // Leaving the world: an empty document, levels 0 in the table, the window closed.
    void forgetSkills();
    // Icon code of a pet skill: the pets' skill lists, then the skill table.
    std::string petSkillIcon(std::int64_t skillId) const;
    // Centre of hotbar slot `slot` in window pixels; (5, 5) when not found.
    void hotbarSlotCentre(int slot, float& x, float& y);
    // Learning: requirements, the learn request and its result, the requirement tooltip.
    std::vector<SkillRequirement> skillRequirements(const json& family) const;
    bool canLearnNextLevel(const json& family) const;
    void requestSkillLearn(const json& family);
    void skillLearnResult(const std::string& method, bool ok, const json& result);
    bool showLearnTip(std::int64_t nextSkillId, float x, float y);
    // The skills window.
    void openSkills();
    void syncSkills();
    void skillsPointer(int phase, float x, float y);
    std::vector<const json*> skillFamiliesOfTab() const;
    void useSkillFromWindow(const json& family, std::int64_t skillId, int level);
    // The skill tooltip, per frame.
    void syncSkillTip();
    // (end of skillsui)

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
    // Test hooks right after entering the map, and the timed ones they arm.
    void runEnterHooks();
    void resetWindowStateOnEnter();
    void enterHooksTick();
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

    // ---- inventory (inventory/) ----
    std::unique_ptr<InventoryState> inventoryState;
    bool handleInventoryEvent(const std::string& name, const json& data);
    void bagRpcResult(const std::string& method, bool ok, const json& result);
    // Bag window (inventory/Bag*.cpp): opening, the per-frame view, commands, pointer.
    void openBag();
    void preloadBag();
    // Closes the bag window and clears its transient state (press, drag,
    // hover, use mode, menu, tooltip, dialog); tab, tool mode and split stay.
    void bagClearSelection();
    // Opens or closes the auxiliary bag screen beside the bag; opening fetches its document.
    void requestTempBag();
    void bagUse(std::int64_t instanceId, bool flag);
    void syncBag();
    void syncUseCursor();
    // The rebuild steps of the bag view after its tabs and grid: the pet
    // places, function icons and currencies ("pets", "side"), then the item
    // tooltip, the item menu and the operation dialog.
    void renderBagGrid();
    void renderBagSide();
    void renderBagOverlays();
    void bagTapItem(std::int64_t instanceId, int slotId);
    // Pointer: phase 0 press, 1 move, 2 release; x, y in window pixels.
    void bagPointer(int phase, float x, float y);
    void bagQuickAction(std::int64_t instanceId, bool onPet);
    void askSellItem(std::int64_t instanceId);
    void bagToBank(std::int64_t instanceId, int bankSlot);
    bool moveItemToTab(int slotId, int tab);
    bool beginSplitPick(std::int64_t instanceId);
    void splitDrop(int slotId, std::int64_t targetId);
    void moveSplitGhost(float x, float y);
    bool isBankOpen();
    // Bag geometry (points in window pixels; origin in dp).
    float bagScale();
    void bagWindowOrigin(float& ox, float& oy);
    int bagCellAt(float x, float y);
    bool isOverBagGrid(float x, float y);
    int bagTabAt(float x, float y);
    int bagPetSlotAt(float x, float y);
    bool bagFlyTarget(float& px, float& py);
    void bagTapTest(int cell);
    // Items of the inventory document (pointers valid until it is replaced).
    const json* findBagItem(std::int64_t instanceId);
    const json* bagCellItem(int cell, int* slotId = nullptr);
    int bagOpenSlotCount();
    // Package choice window (inventory/PackageChoice.cpp).
    void packageChoiceOpen(const json& payload);
    void packageChoiceAction(const std::string& action, const std::string& id);
    void confirmPackageChoice();
    void renderPackageChoice(bool intro);
    void updatePackagePreview();
    // Per-frame step: the test hook and the preview's automatic turning.
    void packageChoiceTick();
    // Item use (inventory/ItemUse.cpp): the decision for every way an item is
    // used, and the use call with the recover target and quantity.
    void useBagItem(std::int64_t instanceId, json extra);
    // The item tooltip's markup (inventory/ItemTooltip.cpp); the floating
    // tooltip (panels/ItemTip.cpp) and the fly-to-bag effect (panels/FlyToBag.cpp).
    std::string itemTooltipRml(const json& item);
    void syncItemTip();
    void hideItemTip();
    void flyInventoryGains(const json& inventory);
    void startFlyToBag();
    void syncFlyToBag();
    void scheduleInventoryReload(double seconds);
    // What the bag calls in the trade, hotbar and automatic-combat code.
    bool tradeAddItem(std::int64_t instanceId);
    bool tradeAddPet(int petPlace);
    bool tradeOfferHasItem(std::int64_t instanceId);
    bool tradeOfferHasPet(std::int64_t petId);
    bool isOverTradeWindow(float x, float y);
    // Pet card and creature previews (inventory/PetCard.cpp, inventory/PetPreview.cpp).
    std::string petCardRml(const json& pet, bool& tall);
    // The bag's pet tooltip, every frame of the bag view.
    void syncPetTip();
    std::string npcIdleFrameSprite(const json& creature, const std::string& previous, float* scale = nullptr);
    void openLinkPreview(const json& pet);
    void layoutPetTip(Rml::ElementDocument* document, float scale);
    // Auxiliary bag (inventory/AuxBag.cpp, inventory/AuxBagScreen.cpp).
    void sendTempBagRpc(const std::string& method, json args);
    void tempBagRpcResult(const std::string& method, bool ok, const json& result);
    void useExpansionBag(std::int64_t instanceId);
    void chooseSupport(int support, std::int64_t instanceId);
    void placeSupportBag(std::int64_t instanceId);
    // Pointers into the inventory document, valid until it is replaced.
    std::vector<const json*> auxBagCandidates(bool expansionBags);
    void syncAuxBag();
    bool auxBagAction(const std::string& act, const std::string& id);
    bool auxBagHover(float x, float y);
    void pickExpansionBag(int support);
    std::string supportBagName();
    void auxBagTestTick();

    // ---- character and the shared modal dialogs (character/) ----
    std::unique_ptr<CharacterState> characterState;
    // The first bag item of the template with an instance id, inside the
    // inventory document (valid until that document is replaced); null if none.
    const json* bagItemByTemplate(int templateId);
    // Empties lastSayText, then posts the remote call.
    void sendRpc(const char* method, json&& args);
    void openCharacter();
    void charTabSelect(int tab);
    void characterAction(const std::string& act, const std::string& id);
    void characterRpcResult(const std::string& method, bool ok, const json& result);
    void levelUpEvent(const std::string& event, const json& args);
    void levelUpRpcResult(const std::string& method, bool ok, const json& result);
    // Character window: per-frame step, pointer hold, layout, pushes, tab actions.
    void syncCharacter();
    void characterPointer(int phase, float x, float y);
    void layoutCharacterWindow();
    void characterPushEvent(const std::string& name, const json& data);
    bool charTabAction(const std::string& act, const std::string& id);
    void renameByCardAction(const std::string& act, const std::string& id);
    // Equipment lookups; the pointers stay valid until the documents are next replaced.
    const json* findEquippedById(std::int64_t id);
    const json* equipAtPosition(int position);
    void updateWornItems();
    // The character sheet and its tooltips.
    void renderCharacterSheet();
    const json* sheetSlotItem(int position);
    std::string sheetStatText(std::initializer_list<const char*> names);
    std::string sheetTipRml(const std::string& key);
    std::string activeTitleText();
    // Manual level-up.
    bool manualLevelUpMode();
    bool canLevelUpNow();
    void tryLevelUp();
    void levelUpPassModal(bool wrong);
    void levelUpPassAction(const std::string& act, const std::string& id);
    void sendManualLevelUp(const std::string& password);
    void syncLevelUpButton();
    // Titles and the magic weapon, called by the character window.
    void openTitlePicker();
    void titleAction(const std::string& act, const std::string& id);
    void titleRpcResult(const std::string& method, bool ok, const json& result);
    void mwOpen(int mode, std::int64_t instanceId, const std::string& name, const std::string& icon, int quality);
    void startActorFx(std::int64_t actorId, int effectId);
    // Constellations of the star palace (character/Star*.cpp).
    void beginStarLvUp();
    void starCancel();
    void starFinishCheck();
    void starAlert(const std::string& message);
    void starConfirm(const std::string& question, std::function<void()> onYes);
    // The open constellation window's one rebuild after a result.
    void starWindowRefresh();
    // The constellation rows of the character window's result and push handlers.
    void starsRpcResult(const std::string& method, bool ok, const json& result);
    std::string starPalaceMarkup(float left, float top, float scale);
    void starPalaceTick();
    std::string starTooltip(int starType);
    void starEffectOpen();
    void openStarAdd();
    void starAddRender();
    void openStarSpeed();
    void starSpeedRender();
    void constellationTitleModal();
    // Per-frame step of the open character window.
    void characterTick();
    // The shared dialog window: one dialog at a time, every click handed to
    // its callback, which closes or replaces it.
    using ModalHandler = ModalAction;
    void modalShow(const std::string& title, const std::string& message, const std::string& body,
                   const std::string& foot, ModalAction callback, float widthDp, float fontSizeDp, bool systemLook,
                   const std::string& closeAction);
    void modalClose();
    bool isModalOpen() const;
    // Ready-made dialogs on the shared window.
    void buttonModal(const std::string& message, const std::vector<std::pair<std::string, std::string>>& buttons,
                     ModalAction callback, float widthDp, const std::string& inputMarkup, const std::string& title);
    void confirmModal(const std::string& title, const std::string& message, const std::string& okLabel,
                      const std::string& cancelLabel, ModalAction callback, const std::string& inputMarkup);
    void inputModal(const std::string& message, const std::string& inputMarkup, ModalAction callback);
    void flashNumber(const std::string& message, int initial, int maximum, std::function<void(int)> onNumber);
    void listModal(const std::string& title, const std::string& message,
                   const std::vector<std::pair<std::string, std::string>>& options, const std::string& confirmLabel,
                   std::function<void(int)> onChoice);
    void renderListModal();
    // The nurse's choice of whom to heal, for the NPC of the open dialog.
    void healChoice();
    // Titles window (character/TitlesWindow.cpp).
    void syncTitles();
    // Magic weapon: information, techniques and washing (character/MagicWeapon.cpp,
    // character/WeaponWashing.cpp, character/WashingView.cpp).
    void mwRender();
    void mwAction(const std::string& act, const std::string& id);
    void magicWeaponRpcResult(const std::string& method, bool ok, const json& result);
    void lavAction(const std::string& act, const std::string& id);
    void mwWashSend(const std::string& method, std::int64_t instanceId, const json& locks, bool payGold);
    int lavConfigInt(const std::string& name, int freeSlots, int fallback) const;
    int refineStoneCount() const;
    void lavRender();
    // Level-up and recovery effects over actors (character/ActorFx.cpp).
    void detectRecoveryFx(float hp, float hpMax, float mp, float mpMax);
    void drawLevelUpFx(std::int64_t actorId, float x, float baseY, float topY, float height);
    void drawBattleLevelUpFx(std::int64_t actorId, float x, float y, float size);
    void loadSkillEffect(int effectId);

    // ---- market (market/) ----
    std::unique_ptr<MarketState> marketState;
    void openMarket();
    void marketAction(const std::string& act, const std::string& id);
    void marketRpcResult(const std::string& method, bool ok, const json& result);
    // Catalogue and shop tips (market/MarketCatalogue.cpp, market/ShopTip.cpp).
    void buildMarketEntries();
    std::string marketTipRml(const MarketEntry& entry);
    void shopHoverTip(Rml::ElementDocument* doc);
    // The market window (market/MarketWindow.cpp, market/MarketViews.cpp).
    void openMarketTab(const std::string& key);
    void marketRequestData(bool withConfigs);
    void marketBuySlot(int index);
    std::vector<int> marketList(const std::string& tab);
    void syncMarket();
    // The buy dialog and the purchase (market/BuyDialog.cpp, market/Purchase.cpp).
    void marketBuyOpen(std::int64_t shopSlotId, const std::string& name, const std::string& iconCode, double gold,
                       double bonus, int color);
    void marketBuyShow();
    void marketBuyAction(const std::string& act, const std::string& id);
    void goldSpendConfirm(double amount, std::function<void()> callback);
    void marketPassModal(const std::string& message, int stage);
    void marketBuySend();
    void openNpcShop(int shopId, const std::string& title);
    void npcShopEvent(const std::string& name, const json& data);
    void npcShopPointer(int phase, float x, float y);
    // Travel to NPCs (market/NpcTravel.cpp) and the opening of an NPC (market/NpcClick.cpp).
    void walkToNpc(const Npc& npc, bool force);
    bool walkToNpcId(std::int64_t npcId);
    void setNpcGoal(std::int64_t npcId, const std::string& name, float x, float y);
    void questGoToNpc(int mapId, std::int64_t npcId, float x, float y);
    void npcTravelTick();
    void npcTapTestTick();
    void clickNpc(std::int64_t npcId);
    // The NPC shop window (market/NpcShop.cpp, market/NpcShopView.cpp); its
    // per-frame view is also the frame hook of the NPC side.
    void npcShopAction(const std::string& act, const std::string& id);
    void npcShopScriptTick();
    void rebuildNpcShop();
    void syncNpcShop();
    // The recharge window (market/Recharge.cpp).
    void openRecharge();
    void rechargeAction(const std::string& act, const std::string& id);
    void rechargeInput(int which, const std::string& value);
    void setRechargeAmount(int which, std::int64_t value);
    void rechargeRpcResult(const std::string& method, const json& result);
    void syncRecharge();

    // ---- player trade (market/trade/) ----
    void tradeEvent(const NetEvent& event, const json& data);
    void tradeRpcResult(const std::string& method, bool ok, const json& result);
    // Opens the trade with that partner (the service accepted it).
    void tradeOpenWith(std::int64_t partnerId, const std::string& name);
    // A click of the trade window ("data-act", "data-id").
    void tradeAction(const std::string& act, const std::string& id);
    // Ends the trade here; with sendClear the service is told ("tradeClear").
    void closeTrade(bool sendClear);
    // "MONTANDO", "TRAVADA" or "CONFIRMOU" with the classes "trav" and "conf".
    void setTradeStateBadge(const std::string& elementId, bool locked, bool confirmed);
    // (end of trade)

    // ---- casino logic: protocol, spin steps, reels, celebration (market/casino/) ----
    void openCasino(bool silverRoom);
    void casinoRpcResult(const std::string& method, bool ok, const json& result);
    void casinoAction(const std::string& act, const std::string& id);
    void casinoSpin();
    double casinoSpinReels(const std::vector<std::string>& target, const std::vector<int>& held);
    void casinoReelRml(int reel, const std::vector<std::string>& strip, const std::vector<int>& held, bool withHits);
    std::string casinoCellRml(const std::string& key, float top, bool hit, bool locked);
    void casinoRedrawReels();
    // (end of casino)

    // ---- casino view: window, lights, sounds, helpers (market/casino/) ----
    double casinoTween(double amount, double start, double duration);
    // (end of casinoview)

    // ---- NPCs and quests (quests/) ----
    std::unique_ptr<QuestsState> questsState;

    // ---- NPC dialog state, acts and quest requests (quests/npc/) ----
    // Opens the NPC dialog with the server's NPC info.
    void npcDialog(const json& info);
    // An action of the NPC dialog (the automation script uses it).
    void npcAction(const std::string& act, const std::string& id);
    // Drag-scrolling inside the dialog (phase 0 press, 1 move, 2 release; window pixels).
    void npcDialogPointer(int phase, float x, float y);
    // Results of the NPC click and of the dialog's quest requests.
    void questRpcResult(const std::string& method, bool ok, const json& result);
    // A function button of the dialog, by key ("shop", "transport", "mail" ...).
    void runNpcFunc(const std::string& key);
    // The built-in service of the NPC `npcId` (nurse, mail, bank, call board).
    void openNpcService();
    // The answer of the give-up confirmation ("ok", "cancel", "outside").
    void giveUpAnswer(const std::string& act);
    // Forgets the dialog and its NPC when the world is cleared.
    void forgetNpcDialog();
    // Parts of the above.
    void npcQuizModal();
    void npcQuestRun();
    void npcQuestCancel();
    void npcQuestResult(const std::string& method, bool ok, const json& result);
    // (end of npc)

    // ---- NPC dialog view, destination lists, quest tip (quests/npc/, quests/tip/) ----
    // The NPC dialog window's per-frame view (shows, scales and rebuilds "npc.rml").
    void syncNpc();
    // The quest tip popup: per-frame countdown, its clicks, closing.
    void questTipTick();
    void questTipAction(const std::string& act, const std::string& id);
    void questTipClose();
    // (end of npcview)

    // ---- quest record and detail card (quests/record/) ----
    std::string questDetailMarkup(const json& quest, float originX, float originY, bool pickable,
                                  std::int64_t selectedReward, std::map<std::string, json>& itemTips);
    // (end of questrec)

    // ---- quest manager panel and travel (quests/manager/) ----
    // (end of questmgr)

    // ---- Santidade series (quests/sant/) ----
    // The answer to "santidadeNavigate" starts the follow-up walk; other methods are ignored.
    void santNavigateResult(const std::string& method, bool ok, const json& result);
    // A button of the Santidade window ("go", "accept", "close"...); every act closes it.
    void santAction(const std::string& act);
    void santClose();
    // The NPC dialog's "run" of the automatic repair quest: the offer popup,
    // or the request at once while the repair already runs.
    void santAutoOffer();
    // Rebuilds the window from the popup on screen.
    void santRender();
    // Entering the world: the repair is off until the server says otherwise.
    void santEnteredWorld();
    // Leaving the map scene: queued and shown popups and the gain are forgotten.
    void santForgetWorld();
    // (end of sant)

    // ---- social (social/) ----
    std::unique_ptr<SocialState> socialState;

    // ---- team state, group events, social window, team following (social/team/) ----
    // Pushes about the player's team and the requests of other players.
    void groupEvent(const std::string& name, const json& data);
    // Requests of other players: stored newest first (at most 3), answered
    // to the service; the caller of answerSocialRequest removes the request.
    void addSocialRequest(int kind, std::int64_t playerId, const std::string& name);
    void answerSocialRequest(const SocialRequest& request, bool accept, bool expired);
    // Drops every pending request of that kind without an answer.
    void dropSocialRequests(int kind);
    void addFriend(std::int64_t id);
    void inviteToGroup(std::int64_t id);
    void requestGroupJoin(std::int64_t id);
    // The player is in a team of 2 or more.
    bool hasOwnTeam() const;
    // The player walks behind the captain: its own moves are refused.
    bool followsTeamCaptain() const;
    void teamFollowHint();
    void teamFollowStep();
    float teamFollowSpeed(std::int64_t id, const Actor& actor) const;
    std::vector<std::int64_t> teamFollowers() const;
    void updateTeamQueue(const std::vector<std::int64_t>& followers, double dt);
    // The floating social window ("interacao.rml"): per-frame view and clicks.
    void syncSocial();
    void socialAction(const std::string& act, const std::string& id);
    // (end of team)

    // ---- messenger and private-message history (social/pm/) ----
    // The three private-message pushes; every other event is ignored.
    void messengerEvent(const NetEvent& event, const json& data);
    // Shows the messenger on that partner (an id below 1 or the own id: on
    // the current or first conversation) and asks for the partner's details.
    void openPrivateChat(std::int64_t partnerId, const std::string& name);
    void closeMessenger();
    // Per-frame view of "messenger.rml": the window and the unread toast.
    void syncMessenger();
    void messengerAction(const std::string& act, const std::string& id);
    // Sends the line typed in "pm-in" to the selected partner.
    void messengerSend();
    // The conversation with that partner, added at the end when there is none;
    // a non-empty name replaces the one known.
    struct PmConversation& pmConversation(std::int64_t partnerId, const std::string& name);
    // The conversations of "pm_<own id>.json" in the cache directory, read
    // once per world; the save replaces that file with the list.
    void loadPmHistory();
    void savePmHistory();
    // Leaving the world: conversations, selection and the history flag go.
    void forgetMessenger();
    // (end of pm)

    // ---- relations panel (social/relations/) ----
    // (end of relations)

    // ---- micro radar (social/radar/) ----
    // Pushes of the radar item: the search window opens empty, then refills
    // with each answer.
    void microRadarOpen(const json& details);
    void microRadarResults(const json& details);
    // Builds and shows the search window; nothing without an item in use.
    void microRadarShow(const std::string& status);
    // Searches for the name typed in the window ("find" and Enter).
    void microRadarFind();
    void microRadarAction(const std::string& act, const std::string& id);
    // (end of radar)

    // ---- mail panel and its view (social/mail/) ----
    // (end of mail)

    // ---- bond panel base, bond quest tab, brotherhood (social/bond/) ----
    // (end of bond)

    // ---- marriage panel, marriage pages, wedding journey (social/marriage/) ----
    // (end of marriage)

    // ---- team teleport and toll prompts, intimacy and speaker prompts, speaker banner (social/prompts/) ----
    // The service's questions before a teleport in a team and before a paid
    // transport; the answers go straight back to it.
    void teamTeleportPrompt(const json& payload);
    void transportTollPrompt(const json& payload);
    void sendTeamTeleportChoice(const std::string& choice, std::int64_t destId, const std::string& password);
    // Using an intimacy item on a friend by name.
    void intimacyPrompt(const json& payload);
    // Buying a missing loudspeaker; arming the super speaker on the chat input.
    void noSpeakerPrompt(const json& payload);
    void speakerChatPrompt(const json& payload);
    // Labels the chat's channel button and input for the send channel or the
    // armed super speaker.
    void applySpeakerChannel();
    // A super-speaker broadcast pinned above the chat log, and its per-frame view.
    void showTimedBanner(const json& details);
    void syncSpeakerPin();
    // (end of prompts)

    // ---- panel framework: panel hub, systems window, favourites, scripted sequence (panels/) ----
    std::unique_ptr<SystemsState> systemsState;
    bool openSysPanel(const std::string& key);
    bool preloadSysPanel(const std::string& key);
    void sysPanelsEvent(const NetEvent& event, const json& payload);
    void sysPanelsRpcResult(const std::string& method, bool ok, const json& result);
    void syncSysPanels();
    void sysPanelsPointer(int phase, float x, float y);
    void sysPanelsWheel(float x, float y, float amount) override;
    void drawPanelOverlays();
    void clearPanelRpcPending(const std::string& method);
    void applyEnabledKeys(const std::string& name, const json& payload);
    void openSystems();
    void runScriptedSequence();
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
    void petCardAddSkill(std::vector<struct SkillLine>& lines, const json& value);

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
};

}  // namespace qz
