#pragma once
// The base class of every game-system panel: one interface document plus the
// state and logic behind it. The panel hub on qz::Game creates a panel through
// the registry the first time its key is opened or preloaded, keeps it for the
// rest of the run and drives it only through the virtual operations below.
// Main thread only.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;
class SysPanel;
struct Actor;
struct HudColumnDp;
struct Sprite;

using PanelFactory = std::function<std::shared_ptr<SysPanel>()>;
using PanelRegistry = std::map<std::string, PanelFactory>;

class SysPanel {
public:
    virtual ~SysPanel();
    SysPanel(const SysPanel&) = delete;
    SysPanel& operator=(const SysPanel&) = delete;

    // --- virtual operations, in the order the hub relies on ---------------
    // The document file name in the interface directory, asked once at creation.
    virtual const char* documentFile() = 0;
    // Panel size in dp; read every frame, may depend on the panel's state.
    virtual float width() = 0;
    virtual float height() = 0;
    // Every open (also a reopen), after `open` and `dirty` are set.
    virtual void opened() {}
    // Every preload; the panel stays closed.
    virtual void preload() {}
    // A click on an element carrying "data-act" ("data-id" empty when absent).
    virtual void action(const std::string& act, const std::string& id) { (void)act, (void)id; }
    // The outcome of a remote call routed to this panel. A reply nobody
    // waited for reaches every panel, so while this runs `replyIsOwn` says
    // whether this panel sent the call it answers (read-only calls too);
    // a panel that must act only on its own calls tests it.
    virtual void rpc(const std::string& method, bool ok, const nlohmann::json& result) {
        (void)method, (void)ok, (void)result;
    }
    // Every server push and client event, open or not.
    virtual void event(const std::string& name, const nlohmann::json& payload) { (void)name, (void)payload; }
    // Every frame while shown; rebuild the markup only when `dirty` is set.
    virtual void render() {}
    // Pointer over the open panel: phase 0 press, 1 move, 2 release; panel-local dp.
    virtual void pointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }
    // Whether a wheel turn over the map arrives as a simulated vertical drag.
    virtual bool wheelScroll() { return true; }
    virtual bool hasDrawOver() { return false; }
    // Native sprites over the document; x, y in pixels, scale in pixels per dp.
    virtual void drawOver(float x, float y, float scale) { (void)x, (void)y, (void)scale; }
    // Not closed when another panel opens.
    virtual bool staysOpen() { return false; }
    // Stays open through the HUD's close-all in its keep mode.
    virtual bool survivesCloseAll() { return false; }
    // Right after the hub cleared `open`.
    virtual void closed() {}
    // Whether the hub may give the document back once the window is closed
    // and load it anew at the next open (the panel object and its state
    // stay). Only a panel whose view is written whole from its own state
    // while `dirty` is set, that keeps no element of its document and no mark
    // of what it already wrote, says yes: a large window that is seldom open
    // then costs nothing while shut.
    virtual bool reloadsDocument() { return false; }
    // Right after such a document was loaded anew (not at the first load),
    // before the open that asked for it: what the panel did once per
    // document (a listener bound, a frame built) is to be done again.
    virtual void documentReloaded() {}
    // Whether the base panelScale may enlarge the panel above 1.
    virtual bool autoEnlarge() { return true; }
    virtual float panelScale();

    // --- non-virtual helpers ---------------------------------------------
    // The scale at which width x height fits the screen (24 dp margin per axis).
    float fitScale();
    // The screen size in dp: the renderer's output size over the dp ratio.
    float screenWidthDp();
    float screenHeightDp();

    // Sends one remote call through the network thread. A method that changes
    // state is dropped while this panel's earlier call of it is outstanding
    // (10 s of game time, or until its result is routed back); read-only
    // methods always go out and leave no repeat mark. Every call that goes
    // out is counted in callsAwaiting until its reply is routed back.
    void sendRpc(const std::string& method, nlohmann::json args);
    // True while this panel's mark for the method lies in the future.
    bool rpcPending(const std::string& method);
    // Shows a server or panel message to the player as a toast.
    void say(const std::string& text);

    // --- services to panels ------------------------------------------------------
    // Opens the window named by the key (exact, case-sensitive): the game's
    // own windows "market", "pet", "skills", "character", "battle" (combat
    // settings), "bag", "systems" and "casino" (gold room) come first, so a
    // panel registered under one of those keys is never opened here; any
    // other key is a registered panel. False when nothing could be opened.
    bool openWindow(const std::string& key);
    // Posts a tagged API request; its reply arrives later as the client event
    // named by the tag. No repeat suppression: every call posts.
    void requestApi(const std::string& path, const std::string& tag);
    // Asks for the equipment document again (client event "qz:equipment").
    void refreshEquipment();
    // The sprite of an asset path from the game's image cache, or null while
    // it is loading (the first call queues it at normal priority).
    const Sprite* fetchImage(const std::string& path);
    // The display name of a character class.
    std::string classNameOf(int classId);
    // The portrait image path of a class and gender.
    std::string classPortrait(int classId, int gender);
    // An invisible area (class "tipz") that shows the tooltip of `tip`; empty
    // markup, and nothing registered, for anything but a non-empty object.
    std::string tipZone(float x, float y, float w, float h, const nlohmann::json& tip, float scale = 1.0f);
    // A transparent click area (action unescaped, id escaped) that also
    // carries the tooltip of `tip`.
    std::string tipButton(float x, float y, float w, float h, const std::string& act, const std::string& id,
                          const nlohmann::json& tip, float scale);

    // --- item tooltips in markup ---------------------------------------------
    // " data-tip=\"KEY\"" for an item object (empty for anything else) and
    // the item registered in tipTable under KEY, a hash of its content, so
    // that rebuilding the same markup registers nothing new.
    std::string tipAttr(const nlohmann::json& item);
    // The markup with the item's tip attribute after its first tag name.
    std::string withTip(std::string markup, const nlohmann::json& item);
    // tipTable is emptied before a store once it holds more entries than this.
    static constexpr std::size_t kTipTableLimit = 4000;

    // --- native drawing inside drawOver ----------------------------------------
    // The world-pixel box a figure (wings included) covers around its anchor.
    void prepareCharacterLook(const Actor& actor, float& left, float& right, float& top, float& bottom);
    // Draws a stripped copy of the figure with its anchor at window pixel
    // (x, y); a given weapon code replaces the actor's.
    void drawCharacterLook(const Actor& actor, float x, float y, float scale, int dir,
                           const std::optional<std::string>& weapon = std::nullopt);
    // Draws the player's own figure into a box `width` pixels wide whose
    // top-left is (x, y); dyeHue -1 keeps the dyes.
    void drawSelfPreview(float x, float y, float width, int dir, bool keepFashion, int dyeHue);
    // How far (world pixels) the player's current figure rises above the
    // standard height; 0 for a figure of standard height or without a frame.
    float selfLookOverhang(int dir, bool keepFashion);
    // The whole source image of the sprite mapped onto x, y, w, h (window
    // pixels); a non-zero blend draws it additively.
    void drawSprite(const Sprite& sprite, float x, float y, float w, float h, std::uint32_t colour, std::uint8_t blend);
    // The same, showing only the cw x ch part from the top-left corner.
    void drawSpriteCropped(const Sprite& sprite, float x, float y, float w, float h, float cw, float ch);

    // --- registry ------------------------------------------------------------
    // The process-wide key -> factory map, built on first use, so that it is
    // complete whatever order the panel source files are initialised in.
    static PanelRegistry& registry();
    // Inserts the key if absent and moves the factory into it (a later
    // registration of the same key wins).
    static void registerFactory(const char* key, PanelFactory factory);
    // Panels alive in the process, whether the hub still holds them or not.
    static long liveCount();

    // --- state (the hub writes these too) ----------------------------------
    bool open = false;
    bool dirty = true;
    float appliedScale = 0.0f;                    // written by the per-frame view only
    float columnOffsetX = 0.0f;                   // the drag offset (dp) the view gave it off the HUD's column
    std::map<std::string, double> rpcCooldown;    // method -> game time until which a repeat is dropped
    std::map<std::string, int> callsAwaiting;     // method -> calls this panel sent still without a reply
    std::uint64_t callsSent = 0;                  // calls this panel has sent: what a press of it asked the service
    bool replyIsOwn = false;                      // set by the hub only while rpc() runs
    // The poll report count that covers the pushes announced with this
    // panel's last own reply (the service queues them for the next poll).
    std::uint64_t pollReportsAwaited = 0;
    Rml::ElementDocument* document = nullptr;     // owned by the interface context
    bool documentGivenBack = false;               // unloaded while closed; loaded again at the next open
    Game* game = nullptr;                         // not owned
    std::string previewWing;
    std::shared_ptr<std::function<void()>> listDialog;
    std::map<std::string, nlohmann::json> tipTable;

protected:
    SysPanel();

    // --- dialogs on the game's shared modal --------------------------------
    // Answers arrive later on the main thread. QZ_MODAL_AUTO (a test hook)
    // answers confirmations and list choices at once without showing anything.
    // callback(true) for OK, callback(false) for cancel or a click beside it.
    void confirmBox(const std::string& title, const std::string& text, const std::string& okLabel,
                    std::function<void(bool)> callback, bool raw = false, const std::string& cancelLabel = "Cancelar");
    void askYes(const std::string& text, std::function<void()> onYes);
    void goldConfirm(double amount, std::function<void()> onYes);
    // callback(text) with the entered text trimmed of spaces, never empty.
    // The field takes at most maxLength characters (24 unless a caller needs
    // a longer text, such as a notice).
    void askText(const std::string& title, const std::string& prompt, std::function<void(const std::string&)> callback,
                 bool password = false, int maxLength = 24) const;
    // callback(index) of the chosen option, -1 on cancel. Options are (label, note).
    void pickList(const std::string& title, const std::string& text,
                  const std::vector<std::pair<std::string, std::string>>& options, std::function<void(int)> callback,
                  const std::string& confirmLabel = "Confirmar");
    // The click handler of askText's modal.
    void askTextClick(const std::string& act, const std::function<void(const std::string&)>& callback) const;

public:
    // The handlers the dialogs give the shared modal, exposed so that the
    // answer rules can be exercised without a modal document.
    using ModalHandler = std::function<void(const std::string& act, const std::string& id)>;
    static ModalHandler confirmBoxHandler(Game* game, std::function<void(bool)> callback);
    // State of one list dialog: selected index (-1 none) and game time of the last tap.
    using ListState = std::shared_ptr<std::pair<int, double>>;
    static ModalHandler pickListHandler(Game* game, ListState state, std::weak_ptr<std::function<void()>> rebuild,
                                        std::function<void(int)> callback);
    static std::string pickListBody(const std::vector<std::pair<std::string, std::string>>& options, int selected);
    static std::string pickListFooter(int selected, const std::string& confirmLabel);
    // The question goldConfirm asks.
    static std::string goldConfirmText(double amount);
    // The entry of askText with leading and trailing spaces removed.
    static std::string trimSpaces(const std::string& text);
};

// Seconds of game time during which a repeated state-changing call is dropped.
inline constexpr double kRpcRepeatWindow = 10.0;

// A method name that only reads: begins with "get", "init", "look" or
// "replay", or contains "GetData" (all case-sensitive).
bool isReadOnlyMethod(const std::string& method);

// The repeat-suppression decision of one send at game time `now`: true when
// the call may go out (and, for a state-changing method, records its mark).
bool admitRpc(std::map<std::string, double>& cooldown, const std::string& method, double now);

// The payload inside a reply: the "_result" member when present, then the
// single object of a one-element array. A reference into `reply`.
const nlohmann::json& unwrapResult(const nlohmann::json& reply);
// The same as a copy.
nlohmann::json unwrapResultCopy(const nlohmann::json& value);

// The scale rules on plain numbers (sizes in dp), so that the base operations
// and the panels that replace panelScale share them. The enlarging of a
// panel centred in the window stops where it would reach the HUD's side
// column when one is given (see hudColumnRoomScale in panels/PanelScale.h).
float panelFitScale(float width, float height, float screenWidthDp, float screenHeightDp);
float basePanelScale(float width, float height, float screenWidthDp, float screenHeightDp, bool autoEnlarge,
                     const HudColumnDp* column = nullptr);

// The panel-local point (dp, origin at the top-left of the unscaled panel)
// of a screen point (dp) for a panel centred in the window, moved by its
// drag offset (dx, dy in dp) and scaled about its centre by panelScale().
void panelLocalPoint(SysPanel& panel, float x, float y, float dx, float dy, float& localX, float& localY);
// The drag picture of a drag in the panel (app/ui/DragPicture.h): `source`
// with its top-left corner at the panel-local point (left, top), `width` x
// `height` panel dp, drawn above every window where the panel draws that
// point. An empty source hides it while the drag goes on.
void showPanelDragPicture(SysPanel& panel, const std::string& source, float left, float top, float width,
                          float height, float opacity);
void hidePanelDragPicture(SysPanel& panel);
// Hands the presses, moves and releases over a panel's document to the
// pointer of the panel of that key, once per document.
void routePanelPointer(Game& game, const std::string& key, Rml::ElementDocument* document);
// A press on a panel's document let go elsewhere reaches the panel as a
// release where the pointer now is; called every frame.
void releaseHeldPanelPointer(Game& game);

// Panels of one family may stay open side by side: the listed keys, and
// every key that begins with one of the prefixes.
struct PanelFamily {
    std::vector<std::string> keys;
    std::vector<std::string> prefixes;
    bool holds(const std::string& key) const;
};
// Called from a feature folder's registration function.
void addPanelFamily(PanelFamily family);
// A key that opens the panel of another key.
void addPanelAlias(const std::string& alias, const std::string& key);
// The registered families and aliases (the registry is filled first).
const std::vector<PanelFamily>& panelFamilies();
// The key a requested key opens: its alias target, else itself.
std::string resolvePanelAlias(const std::string& key);
// Whether a panel opened under `opened` leaves the open `other` in place.
bool panelsShareFamily(const std::string& opened, const std::string& other);

// One registration function per feature folder of panels/, listed in
// panels/PanelFeatures.inc.
#define QZ_PANEL_FEATURE(Name) void register##Name##Panels(PanelRegistry& registry);
#include "panels/PanelFeatures.inc"
#undef QZ_PANEL_FEATURE

// Registers one key at static-initialisation time:
//   static const qz::PanelRegistrar reg("pet-guard", [] { return std::make_shared<PetGuardOut>(); });
struct PanelRegistrar {
    PanelRegistrar(const char* key, PanelFactory factory) { SysPanel::registerFactory(key, std::move(factory)); }
};

}  // namespace qz

// Every panel source file that lives in the qzcore static library names
// itself once with QZ_PANEL_FILE(Name) and gets a line QZ_PANEL_LINK(Name)
// in panels/PanelFiles.inc. The registry's own source refers to each of
// those anchors, which makes the linker keep the panel's object file (and so
// run its registrars) even though nothing else calls into it.
#define QZ_PANEL_FILE(Name) \
    namespace qz::panel_files { int Name##Anchor = 0; }
