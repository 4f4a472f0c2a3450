#pragma once
// The base class of every game-system panel: one interface document plus the
// state and logic behind it. The panel hub on qz::Game creates a panel through
// the registry the first time its key is opened or preloaded, keeps it for the
// rest of the run and drives it only through the virtual operations below.
// Main thread only.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;
class SysPanel;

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
    // The outcome of a remote call routed to this panel.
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
    // methods always go out and leave no mark.
    void sendRpc(const std::string& method, nlohmann::json args);
    // True while this panel's mark for the method lies in the future.
    bool rpcPending(const std::string& method);
    // Shows a server or panel message to the player as a toast.
    void say(const std::string& text);

    // --- registry ------------------------------------------------------------
    // The process-wide key -> factory map, built on first use, so that it is
    // complete whatever order the panel source files are initialised in.
    static PanelRegistry& registry();
    // Inserts the key if absent and moves the factory into it (a later
    // registration of the same key wins).
    static void registerFactory(const char* key, PanelFactory factory);

    // --- state (the hub writes these too) ----------------------------------
    bool open = false;
    bool dirty = true;
    float appliedScale = 0.0f;                    // written by the per-frame view only
    std::map<std::string, double> rpcCooldown;    // method -> game time until which a repeat is dropped
    Rml::ElementDocument* document = nullptr;     // owned by the interface context
    Game* game = nullptr;                         // not owned
    std::string previewWing;
    std::shared_ptr<std::function<void()>> listDialog;
    std::map<std::string, nlohmann::json> tipTable;

protected:
    SysPanel();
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
// and the panels that replace panelScale share them.
float panelFitScale(float width, float height, float screenWidthDp, float screenHeightDp);
float basePanelScale(float width, float height, float screenWidthDp, float screenHeightDp, bool autoEnlarge);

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
