// The window walk of the step script: see WindowsWalk.h. Every wait below
// is on a condition (the window shown, the network's requests answered, the
// pictures in, a poll report handled, the map back); the wall-clock bounds
// only end a wait that would otherwise never end, and say so in the row.
#include "harness/WindowsWalk.h"
#include "harness/Harness.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "app/ui/UiImages.h"
#include "assets/AssetLoader.h"
#include "battle/BattleState.h"
#include "game/BadData.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "hud/settings/Settings.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "panels/SystemsWindow.h"
#include "rml/Rml.h"
#include "rml/core/ElementText.h"
#include "rml/forms/ElementFormControl.h"
#include "rml/paint/DisplayList.h"
#include "rml/paint/HitTest.h"
#include "util/StepPace.h"
#include "util/TestHooks.h"
#include "util/Utf8.h"
#include "world/WorldState.h"
#include "world/scene/Movement.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

namespace {

constexpr int kSameActionPresses = 3;      // entries of one list (one action, other ids) pressed at most
constexpr int kWindowPresses = 24;         // presses of one window at most
constexpr int kPokePresses = 1;            // presses of one window in a short walk
constexpr int kTourPresses = 90;           // presses of one window in a tour, at most
constexpr int kTourSameActionPresses = 12; // entries of a group a tour presses (a row of tabs, every one)
constexpr int kTourReopenings = 2;         // a tour's openings in a row that pressed nothing new, at most
// Bounds that only end a wait that would otherwise never end (each says so in the row).
constexpr Uint64 kOpenWallMs = 8000;       // a window not shown by then did not open
constexpr Uint64 kRouteWallMs = 20000;     // the same for one reached by a route (a walk to an NPC, a push)
constexpr int kGroundReopenLimit = 20;     // windows the service opens over one check of the ground
constexpr Uint64 kSettleWallMs = 6000;     // replies and pictures of one step waited for at most
constexpr Uint64 kPollWallMs = 3000;       // the poll that brings a first opening's pushes, at most
constexpr Uint64 kSessionWallMs = 60000;   // the map back after leaving it, at most
constexpr Uint64 kBattleWallMs = 15000;    // a fight the walk started, waited for its first turn at most
constexpr int kBlock = 32;                 // picture blocks compared, in pixels
// The window watched idle before its first press, to learn what changes by
// itself: at least this many laid-out frames and this much wall time. This
// is no wait for an answer: a press is judged on conditions (below).
constexpr int kWatchLayouts = 6;
constexpr Uint64 kWatchMs = 400;

enum class Phase { Idle, Close, Open, AwaitVia, AwaitOpen, Watch, Pick, Hover, AwaitPress, Restore, AwaitMap, SessionLeave,
                   SessionBack, AwaitPushes, AwaitClosed, GroundSettle, GroundPress, GroundAwait, Reach };

// A page clipped with nothing the interface scrolls (overflow hidden) whose
// bottom edge cuts a text may still be scrolled by the panel itself, by
// dragging it: the walk drags it up through the event queue, a drag at a
// time, until it no longer moves, and the page's last text must then lie
// inside it.
constexpr int kReachDrags = 6;  // drags of one page at most
// The clip whose bottom cuts a text, named by its place in its document's
// tree (a page rebuilt by its panel keeps the place), and the text cut.
struct ReachCheck {
    Rml::ElementDocument* document = nullptr;
    std::vector<int> path;
    std::string text;
};

// The ground's check ("ground:TAG"): points of a grid over the screen that
// no document draws on are clicked through the event queue, several a
// frame, and each must walk the hero. A batch whose clicks did not all walk
// is clicked again point by point, so that the points that took the click
// are named.
constexpr int kGroundBatch = 12;          // clicks queued together
constexpr int kGroundCoverRounds = 4;     // looks again at the points something passing drew on
constexpr float kGroundMarginPx = 4.0f;   // about a drawn box: its antialiased rim, a rounded pixel
constexpr float kGroundHeroUnits = 110.0f; // a point this near the hero may be where he stands a frame later
struct GroundPoint {
    float x = 0, y = 0;
};

// What the window's documents hold, an entry an element (keyed by its place
// in the tree), and which documents are shown.
struct Fingerprint {
    std::vector<const void*> documents;
    std::map<std::string, std::uint64_t> elements;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint64_t> blocks;
};

struct Walk {
    Phase phase = Phase::Idle;
    std::string key;
    // How the window is reached when its key alone does not open it
    // ("KEY~ROUTE" of the step): "npc:IDS" taps that NPC of the scene,
    // "push" waits for the service's push that opens it (asked for by a
    // "WALK-ASK-PUSH" line), "PANEL:ACT[:ID]" opens that panel and clicks
    // that button of it.
    std::string route;
    int pressLimit = 0;  // 0: only opened and measured
    // Each press judged (answered or dead); a short walk ("poke:") only
    // presses and waits for what the press asked for, then closes the window.
    bool judge = true;
    // A tour ("tour:"): every control pressed, none judged, each from where
    // the press before left the window, so that what a press shows (a tab's
    // page, a side page, a dialog) is pressed in its turn; the window opened
    // again when a press closed it or left the map, or when controls seen
    // are still unpressed and none shows.
    bool tour = false;
    std::set<std::string> seen;        // the controls a tour saw shown
    std::set<std::string> seenBefore;  // those it had seen when its last press was picked
    int idleOpenings = 0;              // openings in a row that brought no control to press
    int frames = 0;      // frames spent in the phase
    Uint64 since = 0;    // wall ticks when the phase began
    std::set<const void*> baseDocuments;
    std::vector<Rml::ElementDocument*> documents;  // the window's own
    bool opened = false;
    int openings = 0;
    std::string note;
    Uint64 startedAt = 0;  // wall ticks when the window's walk began
    // What was measured, the smallest over every view met.
    float smallestPx = 0.0f;
    std::string smallestText;
    int edgePx = 0;
    std::string edgeSide;
    // The presses.
    std::map<std::string, int> perAction;
    std::set<std::string> met;  // controls pressed or passed over
    std::set<std::string> coveredNames;  // controls found under another element
    std::set<std::string> coveredLate;   // controls another window came over before their press
    std::vector<std::string> dead;
    int presses = 0, covered = 0, inert = 0;
    // The press under way.
    std::string control;
    std::string family;
    bool recheck = false;  // a list's entry found dead, pressed again after another entry answered
    std::map<std::string, std::string> suspects;  // list -> its entry found dead, to press again
    bool selected = false;  // the control is the chosen one of its group, or drawn unavailable
    bool second = false;     // the control is pressed again: its first press changed nothing
    bool twice = false;      // the control is double-clicked: neither click alone changed anything
    float x = 0, y = 0;
    Fingerprint f1;
    Picture p1;
    // What changes by itself while the window stands idle (clocks,
    // animations, a list that refreshes): left out of every comparison.
    std::set<std::string> noisyElements;
    std::vector<bool> noisyBlocks;
    bool noisyDocuments = false, noisyCalls = false, noisyChat = false;
    Fingerprint watchLast;
    Picture watchPicture;
    std::uint64_t watchSent = 0;
    std::uint64_t watchChat = 0;
    std::uint64_t watchLayouts = 0;
    int blockLeft = 0, blockTop = 0, blockRight = -1, blockBottom = -1;  // the window's blocks; none yet
    std::uint64_t posted = 0;  // the network's requests before the press
    std::uint64_t sent = 0;    // the panel's own calls before the press
    double toastUntil = 0.0;
    int openBadDataToasts = 0;  // the bad-data notices so far when the window was first asked for
    std::uint64_t chat = 0;
    bool modalBefore = false;
    // The condition a phase waits on, held through a layout of the documents.
    HeldThroughLayout held;
    HeldThroughLayout heldRefused;  // a window that did not open, nothing it asked for still out
    std::uint64_t layoutsAt = 0;  // the layouts made when the phase began
    bool leftBattle = false;      // a fight that did not end was left with the world
    bool pushesAwaited = false;   // the window's announced pushes were waited for before it closed
    // A window a push opens had no panel yet when it was asked for: one
    // that was there (closed after a press, asked for again) says nothing
    // of the push until the push has come.
    bool pushMakesPanel = false;
    bool signedIn = false;        // the bot's sign-in sent while the login screen shows
    // A session step ("lobby", "world:N").
    std::string session;
    int line = 0;
    // The ground's check: the points still to click, the batch under way,
    // the walk orders before it, what was found.
    std::vector<GroundPoint> groundTodo, groundBatch;
    std::vector<GroundPoint> groundAlone;  // points of a batch that fell short, clicked one by one
    // Points of the grid drawn on when their batch was made: a notice, an
    // announcement or a menu that passes by itself may be over them. They
    // are looked at again once the others are done and the map has
    // settled, a few times at most, rather than dropped from the count.
    std::vector<GroundPoint> groundCovered;
    int groundCoverRounds = 0;
    double groundCoverAt = 0.0;  // game time of the last such look again
    std::uint64_t groundOrders = 0;
    int groundSampled = 0, groundWalked = 0, groundSkipped = 0;
    bool groundStarted = false;  // the grid laid out
    // What was shown as the grid was laid out: a window beyond them was
    // opened by the service since (a shop it answers to an NPC's click).
    std::set<Rml::ElementDocument*> groundDocuments;
    int groundReopened = 0;  // times such a window was closed for the check to go on
    std::vector<std::string> groundFailed;
    // What the shown documents drew on the frame before: the map is settled
    // once that holds still (a fold laid out, a list filled in).
    std::vector<Rml::DrawnBox> groundDrawnBefore;
    // The documents shown as a lone point was clicked: one that came or went
    // before its judgement (a toast, an announcement passing) may have taken
    // the click, and the point is clicked again.
    std::vector<Rml::ElementDocument*> groundShownAtClick;
    int groundPassedBy = 0;  // lone points clicked again so
    std::set<std::string> spilled;  // texts found out of their boxes, each logged once
    // The pages to drag as far as they go, those dragged (each once a
    // window), and the drag under way: its step, the drags made, where the
    // page's last text lay after the drag before, what comes after.
    std::vector<ReachCheck> reachTodo;
    std::set<std::string> reachChecked;
    int reachStep = 0, reachDrags = 0;
    float reachLast = 0.0f;
    bool reachAfterPress = false;   // else after the window was shown
    const char* reachAnswer = nullptr;  // the press's answer, judged once the drags are done
};

Walk walk;
// The map did not come back after a press left it: the windows after it
// are not waited for (each would wait as long again), until it is back.
bool mapLost = false;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t mix(std::uint64_t h, const std::string& s) {
    std::uint64_t f = 1469598103934665603ull;
    for (unsigned char c : s) f = (f ^ c) * 1099511628211ull;
    return mix(h, f ^ s.size());
}

std::uint64_t rounded(float v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v))); }

// The layouts the interface had made when this frame's walk step began.
std::uint64_t layoutsNow = 0;

void setPhase(Phase phase) {
    walk.phase = phase;
    walk.frames = 0;
    walk.since = SDL_GetTicks64();
    walk.held.reset();
    walk.heldRefused.reset();
    walk.layoutsAt = layoutsNow;
}

// The frame in which the phase began has been laid out and drawn: what the
// walk did in it (a pointer event pushed, a window closed or asked for) has
// been handled by the frame after it, and that frame laid out and drawn too
// once this holds at the next step.
bool phaseFrameDrawn() { return layoutsNow > walk.layoutsAt; }

// `now` has held since before a layout of the documents, counted from a
// frame after the one the phase began in: a reply read in the game's update
// reaches its panel's markup later in the frame, and the pictures that markup
// names are asked for by the layout after it.
bool heldThroughLayout(bool now) { return phaseFrameDrawn() && walk.held.met(now, layoutsNow); }

Uint64 inPhaseMs() { return SDL_GetTicks64() - walk.since; }

bool documentLive(const Game& game, const void* document) {
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (!context) return false;
    for (int i = 0; i < context->GetNumDocuments(); ++i)
        if (context->GetDocument(i) == document) return true;
    return false;
}

std::vector<Rml::ElementDocument*> visibleDocuments(const Game& game) {
    std::vector<Rml::ElementDocument*> out;
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (!context) return out;
    for (int i = 0; i < context->GetNumDocuments(); ++i) {
        Rml::ElementDocument* doc = context->GetDocument(i);
        if (doc && !doc->closing() && game.ui->isDocumentVisible(doc)) out.push_back(doc);
    }
    return out;
}

// A tooltip follows the pointer, not a press.
bool tooltipDocument(Rml::ElementDocument* doc) {
    const std::string& url = doc->GetSourceURL();
    const std::size_t slash = url.find_last_of('/');
    return url.find("tip", slash == std::string::npos ? 0 : slash) != std::string::npos;
}

const SysPanel* panelOf(const Game& game, const std::string& key) {
    const auto it = game.sysPanels.find(key);
    return it != game.sysPanels.end() ? it->second.get() : nullptr;
}

// The window's documents as shown now: a panel's own, or what became
// visible since the window was asked for; the HUD for "hud".
std::vector<Rml::ElementDocument*> windowDocumentsNow(const Game& game) {
    std::vector<Rml::ElementDocument*> out;
    if (walk.key == "hud") {
        if (game.hudDoc && game.ui->isDocumentVisible(game.hudDoc)) out.push_back(game.hudDoc);
        return out;
    }
    const SysPanel* panel = panelOf(game, walk.key);
    if (panel) {
        if (panel->open && panel->document && game.ui->isDocumentVisible(panel->document)) out.push_back(panel->document);
        // A tour presses what the window's presses show beside it too (a
        // side page, a dialog) while the window stands.
        if (!walk.tour || out.empty()) return out;
    }
    for (Rml::ElementDocument* doc : visibleDocuments(game))
        if (!walk.baseDocuments.count(doc) && std::find(out.begin(), out.end(), doc) == out.end() &&
            !(walk.tour && tooltipDocument(doc)))
            out.push_back(doc);
    return out;
}

// Nothing the client asked for is still out: the network's requests, the
// panels' calls, the pictures (those for a few seconds at most).
bool clientSettled(const Game& game) {
    if (game.net && game.net->requestsPosted() != game.net->requestsFinished()) return false;
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && panel->open && !panel->callsAwaiting.empty()) return false;
    const bool picturesIn = (!game.assets || game.assets->inFlight.load() == 0) && uiImagesLoading() == 0;
    return picturesIn || inPhaseMs() > kSettleWallMs / 2;
}

bool onMapNow(const Game& game) {
    return mapShownWithoutLoadingScreen(game) && !(game.battle && game.battle->battleOpen);
}

// The pushes that the replies to the panels' own calls announced are in: the
// service queues them as it answers, and they come with the poll after the
// reply (SysPanel::pollReportsAwaited). What they ask for in turn (a fight's
// result asks for its replay) is a call out, which clientSettled waits on.
bool announcedPushesIn(const Game& game) {
    if (!game.start) return true;
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && game.start->pollReports < panel->pollReportsAwaited) return false;
    return true;
}

// ---- what a document holds and draws ----------------------------------------

void fingerprintElement(Rml::Element* e, const std::string& path, std::map<std::string, std::uint64_t>& out) {
    std::uint64_t h = mix(0, e->GetTagName());
    h = mix(h, e->GetId());
    for (const std::string& c : e->classes()) h = mix(h, c);
    for (const auto& [name, value] : e->GetAttributes()) h = mix(mix(h, name), value);
    if (e->isText()) h = mix(h, static_cast<Rml::ElementText*>(e)->GetText());
    h = mix(h, e->IsVisible(false) ? 1u : 2u);
    const Rml::Vector2f at = e->GetAbsoluteOffset();
    h = mix(mix(mix(mix(h, rounded(at.x)), rounded(at.y)), rounded(e->GetOffsetWidth())), rounded(e->GetOffsetHeight()));
    h = mix(mix(h, rounded(e->GetScrollTop())), rounded(e->GetScrollLeft()));
    const Rml::Style::ComputedValues& cv = e->computed();
    h = mix(h, rounded(cv.opacity * 100.0f));
    h = mix(h, (std::uint64_t{cv.color.red} << 24) | (std::uint64_t{cv.color.green} << 16) |
                   (std::uint64_t{cv.color.blue} << 8) | cv.color.alpha);
    out[path] = h;
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (Rml::Element* child = e->GetChild(i))
            fingerprintElement(child, path + "/" + std::to_string(i) + child->GetTagName() + "#" + child->GetId(), out);
}

Fingerprint fingerprint(const Game& game) {
    Fingerprint f;
    for (Rml::ElementDocument* doc : visibleDocuments(game))
        if (!tooltipDocument(doc)) f.documents.push_back(doc);
    for (std::size_t d = 0; d < walk.documents.size(); ++d)
        if (documentLive(game, walk.documents[d]))
            fingerprintElement(walk.documents[d], std::to_string(d), f.elements);
    return f;
}

// Adds to the noise what differs between two idle fingerprints.
void noteNoise(const Fingerprint& a, const Fingerprint& b) {
    if (a.documents != b.documents) walk.noisyDocuments = true;
    for (const auto& [path, hash] : a.elements) {
        const auto it = b.elements.find(path);
        if (it == b.elements.end() || it->second != hash) walk.noisyElements.insert(path);
    }
    for (const auto& [path, hash] : b.elements)
        if (!a.elements.count(path)) walk.noisyElements.insert(path);
}

bool fingerprintChanged(const Fingerprint& before, const Fingerprint& after) {
    if (before.documents != after.documents && !walk.noisyDocuments) return true;
    for (const auto& [path, hash] : after.elements) {
        if (walk.noisyElements.count(path)) continue;
        const auto it = before.elements.find(path);
        if (it == before.elements.end() || it->second != hash) return true;
    }
    for (const auto& [path, hash] : before.elements)
        if (!walk.noisyElements.count(path) && !after.elements.count(path)) return true;
    return false;
}

Picture picture(Game& game) {
    Picture p;
    if (!game.renderer) return p;
    int w = 0, h = 0;
    // Taken every frame of a window's watch and twice a press: read where
    // the window keeps its frame, it costs a copy instead of a redraw, into
    // one buffer kept for the walk rather than a window's size of memory
    // allocated and cleared each time.
    static std::vector<std::uint8_t> rgba;
    if (!game.renderer->readPresentedPixels(rgba, w, h)) return p;
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return p;
    p.width = w;
    p.height = h;
    const int bw = (w + kBlock - 1) / kBlock, bh = (h + kBlock - 1) / kBlock;
    p.blocks.assign(static_cast<std::size_t>(bw) * bh, 1469598103934665603ull);
    for (int y = 0; y < h; y += 2) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * w * 4;
        std::uint64_t* blocks = p.blocks.data() + static_cast<std::size_t>(y / kBlock) * bw;
        for (int x = 0; x < w; x += 2) {
            const std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
            std::uint64_t& b = blocks[x / kBlock];
            // Colours within a few levels are one: the rasterizer's rounding is no change.
            b = (b ^ ((px[0] >> 3) | (px[1] >> 3) << 5 | (px[2] >> 3) << 10)) * 1099511628211ull;
        }
    }
    return p;
}

// The blocks of the window's box that changed, less those that change by themselves.
bool pictureChanged(const Picture& before, const Picture& after) {
    if (before.blocks.empty() || after.blocks.size() != before.blocks.size()) return false;
    const int bw = (before.width + kBlock - 1) / kBlock;
    for (int by = walk.blockTop; by <= walk.blockBottom; ++by)
        for (int bx = walk.blockLeft; bx <= walk.blockRight; ++bx) {
            const std::size_t i = static_cast<std::size_t>(by) * bw + bx;
            if (i >= before.blocks.size()) continue;
            if (after.blocks[i] != before.blocks[i] && !(i < walk.noisyBlocks.size() && walk.noisyBlocks[i])) return true;
        }
    return false;
}

void notePictureNoise(const Picture& a, const Picture& b) {
    if (a.blocks.size() != b.blocks.size()) return;
    walk.noisyBlocks.resize(a.blocks.size(), false);
    for (std::size_t i = 0; i < a.blocks.size(); ++i)
        if (a.blocks[i] != b.blocks[i]) walk.noisyBlocks[i] = true;
}

std::uint64_t chatMark(const Game& game) {
    if (!game.hud) return 0;
    const auto& log = game.hud->chat.chatLog;
    return mix(log.size(), log.empty() ? std::string() : log.back().text);
}

// The document's drawing as the renderer gets it: every text run at the
// pixel size it is drawn (its font size through every transform above it),
// and the box of everything drawn that a clip leaves and the eye can see.
void measureDocument(Game& game, Rml::ElementDocument* doc) {
    const Rml::DrawnBox drawn =
        Rml::drawnBox(doc->paintedCommands(game.ui->dpRatio()), [](const Rml::GlyphRunCommand& run, const Rml::DrawnBox&, float px) {
            if (walk.smallestPx <= 0.0f || px < walk.smallestPx - 0.01f) {
                walk.smallestPx = px;
                walk.smallestText = walkCellText(run.text);
            }
        });
    if (drawn.empty() || !game.renderer) return;
    const float w = static_cast<float>(game.renderer->pixelWidth()), h = static_cast<float>(game.renderer->pixelHeight());
    // The picture's blocks the window covers on the screen.
    const int maxX = (static_cast<int>(w) - 1) / kBlock, maxY = (static_cast<int>(h) - 1) / kBlock;
    const int left = std::clamp(static_cast<int>(std::max(drawn.left, 0.0f)) / kBlock, 0, maxX);
    const int top = std::clamp(static_cast<int>(std::max(drawn.top, 0.0f)) / kBlock, 0, maxY);
    const int right = std::clamp(static_cast<int>(std::min(drawn.right, w - 1.0f)) / kBlock, 0, maxX);
    const int bottom = std::clamp(static_cast<int>(std::min(drawn.bottom, h - 1.0f)) / kBlock, 0, maxY);
    if (walk.blockRight < walk.blockLeft) {
        walk.blockLeft = left, walk.blockTop = top, walk.blockRight = right, walk.blockBottom = bottom;
    } else {
        walk.blockLeft = std::min(walk.blockLeft, left), walk.blockTop = std::min(walk.blockTop, top);
        walk.blockRight = std::max(walk.blockRight, right), walk.blockBottom = std::max(walk.blockBottom, bottom);
    }
    const std::pair<float, const char*> sides[] = {
        {-drawn.left, "esquerda"}, {-drawn.top, "topo"}, {drawn.right - w, "direita"}, {drawn.bottom - h, "base"}};
    for (const auto& [past, side] : sides) {
        const int px = static_cast<int>(std::floor(past));
        if (px > walk.edgePx) {
            walk.edgePx = px;
            walk.edgeSide = side;
            // The view it was found in: the window as the last press left it.
            SDL_Log("WALK-EDGE %s %d %s %s", walk.key.c_str(), px, side,
                    walk.control.empty() ? "(ao abrir)" : ("depois de " + walk.control).c_str());
        }
    }
}

// ---- texts out of their boxes ------------------------------------------------

bool isControl(Rml::Element* e);

// A run this far past its box is its outline and rounding, not a spill.
constexpr float kSpillPx = 3.5f;
// A box that hides what leaves it has no outline to pass: a run past it by
// more than a pixel's rounding loses part of a letter.
constexpr float kClipSpillPx = 1.0f;

// The element draws a box of its own: a background, a border, a decorator.
bool drawsBox(Rml::Element* e) {
    const Rml::Style::ComputedValues& cv = e->computed();
    if (cv.backgroundColor.alpha >= 13 || !cv.decorators.empty()) return true;
    for (int i = 0; i < 4; ++i)
        if (cv.border[i] > 0.0f && cv.borderColour[i].alpha >= 13) return true;
    return false;
}

Rml::Rectanglef screenRect(const Rml::Matrix2f& m, float x0, float y0, float x1, float y1) {
    const Rml::Vector2f c[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x0, y1}), m.apply({x1, y1})};
    float l = c[0].x, t = c[0].y, r = l, b = t;
    for (const Rml::Vector2f& p : c) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    return {l, t, r - l, b - t};
}

// The window's texts that run out of the box their control draws (a
// button's label past its button), or that the window's bottom edge cuts
// where nothing scrolls them (a clip that only hides): one line each
// ("WALK-SPILL\tkey\tsize\tfora|cortado\tpx\ttext"), once a window and
// text. A label broken by its markup, a name shortened to fit, are each
// inside their box and are no finding.
// Whether a walk step may drag the pages whose bottom edge cuts a text
// (queueReach) rather than log the cut at once.
bool reachAllowed = false;

// The element's place in its document's tree: the index of each element on
// the way down from the document.
std::vector<int> treePath(Rml::Element* e) {
    std::vector<int> path;
    for (Rml::Element* p = e; p && p->GetParentNode(); p = p->GetParentNode()) {
        Rml::Element* parent = p->GetParentNode();
        for (int i = 0; i < parent->GetNumChildren(); ++i)
            if (parent->GetChild(i) == p) {
                path.push_back(i);
                break;
            }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

Rml::Element* atTreePath(Rml::ElementDocument* doc, const std::vector<int>& path) {
    Rml::Element* e = doc;
    for (int i : path) {
        if (!e || i >= e->GetNumChildren()) return nullptr;
        e = e->GetChild(i);
    }
    return e;
}

std::string treePathName(const std::vector<int>& path) {
    std::string name;
    for (int i : path) name += "/" + std::to_string(i);
    return name;
}

// The first text the element holds: what tells one page of a clip from another.
std::string firstText(Rml::Element* e) {
    if (e->isText()) {
        for (const Rml::Layout::TextRun& run : e->box().runs)
            if (run.text.find_first_not_of(" \t\n") != std::string::npos) return run.text;
        return {};
    }
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (Rml::Element* child = e->GetChild(i))
            if (std::string text = firstText(child); !text.empty()) return text;
    return {};
}

// Each page of a clip is dragged once a window.
void queueReach(Rml::Element* clip, const std::string& text) {
    ReachCheck check{clip->GetOwnerDocument(), treePath(clip), text};
    const std::string name = walk.key + treePathName(check.path) + "|" + walkCellText(firstText(clip));
    if (!check.document || !walk.reachChecked.insert(name).second) return;
    for (const ReachCheck& queued : walk.reachTodo)
        if (queued.document == check.document && queued.path == check.path) return;
    walk.reachTodo.push_back(std::move(check));
}

// The clip's bottom is its window's bottom edge: the bottom of everything the
// document draws, or of the nearest box above the clip that draws a frame of
// its own (a side page beside its panel, a window whose rim lies past it).
bool atWindowBottom(Rml::Element* clip, float bottom, float windowBottom) {
    if (std::fabs(bottom - windowBottom) <= 4.0f) return true;
    for (Rml::Element* p = clip->GetParentNode(); p && p->GetParentNode(); p = p->GetParentNode()) {
        if (!drawsBox(p)) continue;
        Rml::Rectanglef frame;
        if (!Rml::Paint::elementScreenBox(p, frame)) return false;
        const float edge = frame.y + frame.height;
        return bottom <= edge + 1.0f && edge - bottom <= std::max(4.0f, 0.05f * frame.height);
    }
    return false;
}

void findSpills(Game& game, Rml::Element* e, float windowBottom) {
    if (!e->IsVisible(false)) return;
    if (e->isText()) {
        const Rml::Layout::LayoutBox& box = e->box();
        if (box.runs.empty()) return;
        Rml::Vector2f abs;
        Rml::Matrix2f total;
        if (!Rml::Paint::elementPlacement(e, abs, total)) return;
        const float fs = e->computed().fontSize;
        // The element the text lies in, past the inline ones.
        Rml::Element* holder = e->GetParentNode();
        while (holder && holder->computed().display == Rml::Style::Display::Inline) holder = holder->GetParentNode();
        Rml::Rectanglef own{};
        // A control's label is held by the box the control draws (a
        // button's plate); a text beside a picture or over a panel's art
        // may lie where its markup puts it.
        const bool boxed = holder && isControl(holder) && drawsBox(holder) && Rml::Paint::elementScreenBox(holder, own);
        // The box holding the text hides what leaves it sideways, with
        // nothing to scroll it into view.
        Rml::Rectanglef clipBox{};
        const bool clipped = !boxed && holder && holder->computed().overflowX == Rml::Style::Overflow::Hidden &&
                             Rml::Paint::elementScreenBox(holder, clipBox);
        for (const Rml::Layout::TextRun& run : box.runs) {
            if (run.text.find_first_not_of(" \t\n") == std::string::npos || run.width <= 0.0f) continue;
            const float x0 = abs.x + run.position.x, base = abs.y + run.position.y;
            const Rml::Rectanglef r = screenRect(total, x0, base - 0.8f * fs, x0 + run.width, base + 0.2f * fs);
            const float lift = std::max(kSpillPx, 0.35f * r.height);
            float past = 0.0f;
            const char* how = nullptr;
            if (boxed) {
                past = std::max({own.x - r.x, r.x + r.width - (own.x + own.width), own.y - lift - r.y,
                                 r.y + r.height - (own.y + own.height) - lift});
                if (past > kSpillPx) how = "fora";
            }
            if (!how && clipped) {
                // A label whose own box hides what runs past its sides (a
                // tab's or a chip's name wider than it) is read in part.
                past = std::max(clipBox.x - r.x, r.x + r.width - (clipBox.x + clipBox.width));
                if (past > kClipSpillPx) how = "fora";
            }
            if (!how) {
                // The nearest clip above the text that hides what it cuts: at
                // the window's bottom edge, a run it cuts cannot be read.
                for (Rml::Element* p = e->GetParentNode(); p; p = p->GetParentNode()) {
                    const Rml::Style::ComputedValues& cv = p->computed();
                    if (!cv.clipsChildren()) continue;
                    // The wheel and the scrollbar bring what it holds into view.
                    if (cv.overflowY == Rml::Style::Overflow::Auto || cv.overflowY == Rml::Style::Overflow::Scroll) break;
                    Rml::Rectanglef clip;
                    if (!Rml::Paint::elementScreenBox(p, clip)) break;
                    const float bottom = clip.y + clip.height;
                    // A clip inside the page (a label's own box) leaves the
                    // page's clip above it to judge.
                    if (!atWindowBottom(p, bottom, windowBottom)) continue;
                    // A page with text past its bottom edge, cut or wholly
                    // below it, is dragged as far as it goes first, when the
                    // walk may drag it.
                    if (reachAllowed) {
                        if (r.y + r.height * 0.8f > bottom + kSpillPx) queueReach(p, walkCellText(run.text));
                        break;
                    }
                    if (r.y < bottom - kSpillPx && r.y + r.height * 0.8f > bottom + kSpillPx) {
                        how = "cortado";
                        past = r.y + r.height - bottom;
                    }
                    break;
                }
            }
            if (!how) continue;
            const std::string text = walkCellText(run.text);
            if (!walk.spilled.insert(text).second) continue;
            const int w = game.renderer ? game.renderer->pixelWidth() : 0, h = game.renderer ? game.renderer->pixelHeight() : 0;
            SDL_Log("WALK-SPILL\t%s\t%dx%d\t%s\t%.1f\t%s\t%s", walk.key.c_str(), w, h, how, static_cast<double>(past),
                    text.c_str(), walk.control.empty() ? "(ao abrir)" : walk.control.c_str());
        }
        return;
    }
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (Rml::Element* child = e->GetChild(i)) findSpills(game, child, windowBottom);
}

void spillsOf(Game& game, Rml::ElementDocument* doc, bool reach = false) {
    const Rml::DrawnBox drawn = Rml::drawnBox(doc->paintedCommands(game.ui->dpRatio()));
    if (drawn.empty()) return;
    reachAllowed = reach;
    findSpills(game, doc, drawn.bottom);
    reachAllowed = false;
}

// The lowest text run below `e` as the player reads it (the bottom of its
// letters, a fifth of the font size past the baseline), and its text.
void lowestRun(Rml::Element* e, float& bottom, std::string& text) {
    if (!e->IsVisible(false)) return;
    if (!e->isText()) {
        for (int i = 0; i < e->GetNumChildren(); ++i)
            if (Rml::Element* child = e->GetChild(i)) lowestRun(child, bottom, text);
        return;
    }
    Rml::Vector2f abs;
    Rml::Matrix2f total;
    if (!Rml::Paint::elementPlacement(e, abs, total)) return;
    const float fs = e->computed().fontSize;
    for (const Rml::Layout::TextRun& run : e->box().runs) {
        if (run.text.find_first_not_of(" \t\n") == std::string::npos || run.width <= 0.0f) continue;
        const float x0 = abs.x + run.position.x, base = abs.y + run.position.y;
        const Rml::Rectanglef r = screenRect(total, x0, base - 0.8f * fs, x0 + run.width, base + 0.2f * fs);
        if (r.y + r.height * 0.8f > bottom) {
            bottom = r.y + r.height * 0.8f;
            text = walkCellText(run.text);
        }
    }
}

void beginReach(Game&) {
    walk.reachStep = 0;
    walk.reachDrags = 0;
    walk.reachLast = -1e9f;
    setPhase(Phase::Reach);
}

// The page's clip, while its document is shown.
Rml::Element* reachClip(Game& game) {
    if (walk.reachTodo.empty()) return nullptr;
    const ReachCheck& check = walk.reachTodo.front();
    const std::vector<Rml::ElementDocument*> shown = visibleDocuments(game);
    if (std::find(shown.begin(), shown.end(), check.document) == shown.end()) return nullptr;
    return atTreePath(check.document, check.path);
}

// ---- the controls ------------------------------------------------------------

// Marked in its document as answering nothing: the "disabled" attribute or
// class, or the action "noop" or "none" that documents give a control while
// it is unavailable.
bool markedInert(Rml::Element* e) {
    if (e->HasAttribute("disabled") || e->IsClassSet("disabled")) return true;
    const std::string* act = e->GetAttributePtr("data-act");
    return act && (*act == "noop" || *act == "none");
}

// The chosen one of a group (a tab, a list entry, a radio button) shows so
// by a class of its own, and a control drawn as unavailable ("off", "dis")
// too: on the control, on an element it lies in, or on the element drawn
// under it (a plate beside an invisible click area). Either may answer a
// press with nothing: the chosen one has nothing left to change, the one
// shown unavailable says so by its look.
bool chosenClass(Rml::Element* e) {
    for (const char* c : {"on", "sel", "selected", "active", "cur", "current", "chosen", "picked", "tabon", "tabs"})
        if (e->IsClassSet(c)) return true;
    return e->GetTagName() == "input" && e->HasAttribute("checked") && e->GetAttribute("type") == "radio";
}

bool unavailableClass(Rml::Element* e) {
    for (const std::string& c : e->classes())
        if (c == "off" || c == "dis" || c == "btnoff" || c == "locked" ||
            (c.size() > 4 && c.compare(c.size() - 4, 4, "-off") == 0))
            return true;
    return false;
}

bool restingState(Rml::Element* e, float x, float y) {
    const auto resting = [](Rml::Element* el) { return chosenClass(el) || unavailableClass(el); };
    int depth = 0;
    for (Rml::Element* p = e; p && depth < 3; p = p->GetParentNode(), ++depth) {
        if (resting(p)) return true;
        Rml::Element* parent = p->GetParentNode();
        if (!parent) break;
        for (int i = 0; i < parent->GetNumChildren(); ++i) {
            Rml::Element* sibling = parent->GetChild(i);
            if (!sibling || sibling == p || sibling->isText() || !resting(sibling)) continue;
            Rml::Rectanglef box;
            if (Rml::Paint::elementScreenBox(sibling, box) && x >= box.x && x < box.x + box.width && y >= box.y &&
                y < box.y + box.height)
                return true;
        }
    }
    return false;
}

bool isControl(Rml::Element* e) {
    if (e->HasAttribute("data-act") || e->HasAttribute("onclick")) return true;
    const std::string& tag = e->GetTagName();
    if (tag == "button" || tag == "select") return true;
    if (tag == "input" && e->isFormControl()) {
        const std::string type = static_cast<Rml::ElementFormControl*>(e)->GetType();
        return type == "checkbox" || type == "radio" || type == "range" || type == "button" || type == "submit";
    }
    return false;
}

// What a control is called in the row: its action and id, else its id, else
// its tag and classes.
std::string controlName(Rml::Element* e) {
    std::string name;
    if (const std::string* act = e->GetAttributePtr("data-act")) {
        name = *act;
        const std::string id = e->GetAttribute("data-id");
        if (!id.empty()) name += ":" + id;
    } else if (!e->GetId().empty()) {
        name = "#" + e->GetId();
    } else {
        name = e->GetTagName();
        for (const std::string& c : e->classes()) name += "." + c;
        if (const std::string* click = e->GetAttributePtr("onclick")) name += "[" + *click + "]";
    }
    return walkCellText(name);
}

// The entries of one list share their action and differ in id.
std::string controlFamily(Rml::Element* e) {
    if (const std::string* act = e->GetAttributePtr("data-act")) return "act:" + *act;
    return controlName(e);
}

// The point a player would click: the middle of what shows of the control,
// a slider three quarters along (its middle may be its value already).
bool pressPoint(Game& game, Rml::Element* e, float& x, float& y) {
    Rml::Rectanglef box;
    if (!Rml::Paint::elementScreenBox(e, box) || box.width < 2.0f || box.height < 2.0f) return false;
    const bool range = e->isFormControl() && static_cast<Rml::ElementFormControl*>(e)->isRange();
    // On the whole pixel the click's event carries (its points are whole),
    // so that what is found on top here is what the click lands on.
    x = std::floor(box.x + box.width * (range ? 0.75f : 0.5f));
    y = std::floor(box.y + box.height * 0.5f);
    if (!game.renderer || x < 0.0f || y < 0.0f || x >= game.renderer->pixelWidth() || y >= game.renderer->pixelHeight())
        return false;
    Rml::Element* over = game.ui->context()->GetElementAtPoint({x, y});
    for (Rml::Element* p = over; p; p = p->GetParentNode())
        if (p == e) return true;
    return false;
}

// A text of the control's own document drawn over part of the control and
// taking the click there (a name over its row's click area): a player who
// aims at the text presses nothing. Returns that text, or "" when none.
std::string textOverControl(Game& game, Rml::Element* e) {
    Rml::Rectanglef box;
    if (!Rml::Paint::elementScreenBox(e, box)) return {};
    for (float fy : {0.25f, 0.5f, 0.75f})
        for (float fx : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
            const float x = std::floor(box.x + box.width * fx), y = std::floor(box.y + box.height * fy);
            Rml::Element* over = game.ui->context()->GetElementAtPoint({x, y});
            if (!over || over->GetOwnerDocument() != e->GetOwnerDocument()) continue;
            bool onControl = false;
            for (Rml::Element* p = over; p && !onControl; p = p->GetParentNode()) onControl = p == e || isControl(p);
            if (onControl) continue;
            const std::string text = over->GetInnerRML();
            if (!text.empty() && text.find('<') == std::string::npos) return text;
        }
    return {};
}

// Whether the point of the press under way is still on the control picked
// (or on an element of one of the window's own documents over it).
bool controlOnTop(Game& game) {
    Rml::Element* over = game.ui->context()->GetElementAtPoint({walk.x, walk.y});
    Rml::ElementDocument* in = over ? over->GetOwnerDocument() : nullptr;
    return in && std::find(walk.documents.begin(), walk.documents.end(), in) != walk.documents.end();
}

void gatherControls(Rml::Element* e, std::vector<Rml::Element*>& out) {
    if (!e->IsVisible(false) || e->isText()) return;
    if (isControl(e)) out.push_back(e);
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (Rml::Element* child = e->GetChild(i)) gatherControls(child, out);
}

// A control whose action names a page of its window: a tab, a category, a
// side or sub page, a mode, a filter, a page turn.
bool pageAction(Rml::Element* e) {
    const std::string* act = e->GetAttributePtr("data-act");
    if (!act) return false;
    for (const char* word : {"tab", "cat", "side", "sub", "mode", "filter", "flt", "page", "nav", "kind", "type"})
        if (act->find(word) != std::string::npos) return true;
    return false;
}

// The next control to press, or false when none is left.
bool pickControl(Game& game) {
    std::vector<Rml::Element*> controls;
    for (Rml::ElementDocument* doc : walk.documents)
        if (documentLive(game, doc)) gatherControls(doc, controls);
    if (walk.tour) {
        // What the last press showed first (a tab's page before the next
        // tab), then the rest in the documents' order.
        for (Rml::Element* e : controls) walk.seen.insert(controlName(e));
        std::stable_partition(controls.begin(), controls.end(),
                              [](Rml::Element* e) { return !walk.seenBefore.count(controlName(e)); });
    }
    // A tour presses every entry of a group that shows one of them chosen
    // (a row of tabs, a page's selector), of a plain list a few.
    std::set<std::string> groups;
    if (walk.tour)
        for (Rml::Element* e : controls)
            if (chosenClass(e) || (e->GetParentNode() && chosenClass(e->GetParentNode())) || pageAction(e))
                groups.insert(controlFamily(e));
    {
        for (Rml::Element* e : controls) {
            const std::string name = controlName(e);
            if (walk.met.count(name)) continue;
            const std::string family = controlFamily(e);
            if (markedInert(e)) {
                walk.met.insert(name);
                ++walk.inert;
                continue;
            }
            if (walk.perAction[family] >= (groups.count(family) ? kTourSameActionPresses : kSameActionPresses)) continue;
            float x = -1.0f, y = -1.0f;
            if (!pressPoint(game, e, x, y)) {
                // Another element of the same action may lie over it (a label
                // over its click area): that one is pressed in its place, so
                // the name is not taken here.
                if (!walk.coveredNames.insert(name).second) continue;
                if (walk.covered++ == 0 && x > 0.0f) {
                    Rml::Element* over = game.ui->context()->GetElementAtPoint({x, y});
                    Rml::ElementDocument* in = over ? over->GetOwnerDocument() : nullptr;
                    SDL_Log("WALK-COVERED %s %s by <%s id=\"%s\"> of %s", walk.key.c_str(), name.c_str(),
                            over ? over->GetTagName().c_str() : "-", over ? over->GetId().c_str() : "",
                            in ? in->GetSourceURL().c_str() : "-");
                }
                continue;
            }
            walk.met.insert(name);
            walk.seenBefore = walk.seen;
            if (const std::string text = textOverControl(game, e); !text.empty())
                SDL_Log("WALK-TEXT-OVER %s %s \"%s\"", walk.key.c_str(), name.c_str(), text.c_str());
            ++walk.perAction[family];
            walk.control = name;
            walk.family = family;
            walk.selected = restingState(e, x, y);
            walk.x = x;
            walk.y = y;
            return true;
        }
    }
    return false;
}

// The pointer events of a press go to the game's window, its points in window pixels.
SDL_Window* walkWindow(const Game& game) { return game.ui ? game.ui->window() : nullptr; }

// A press that changed nothing: a dead control, unless it is the chosen
// one of its group already (the tab shown, the entry picked), whose press
// has nothing left to change.
// Returns whether the control is to be pressed once more: a first press
// that changed nothing is tried again from a settled state, and then as a
// double click (a bag or bank cell, a filled slot: one click only begins a
// double click or a drag), before the control counts as dead.
bool noteDead() {
    if (walk.selected) {
        ++walk.inert;
        return false;
    }
    if (!walk.second) {
        walk.second = true;
        return true;
    }
    if (!walk.twice) {
        walk.twice = true;
        return true;
    }
    walk.dead.push_back(walk.control);
    // An entry of a list (one action, other ids) may be the chosen one with
    // no class saying so: it is pressed again once another entry of its
    // list has been chosen, and counts as dead only if that press too
    // changes nothing.
    if (walk.family.rfind("act:", 0) == 0) walk.suspects[walk.family] = walk.control;
    return false;
}

// The control of that name where the window shows it now, its press point
// in x and y.
bool findControl(Game& game, const std::string& name, float& x, float& y) {
    for (Rml::ElementDocument* doc : walk.documents) {
        if (!documentLive(game, doc)) continue;
        std::vector<Rml::Element*> controls;
        gatherControls(doc, controls);
        for (Rml::Element* e : controls)
            if (controlName(e) == name && !markedInert(e) && pressPoint(game, e, x, y)) return true;
    }
    return false;
}

// After an entry of a list answered, the entry of the same list found dead
// before it, when there is one and it shows: pressed next from here.
bool pickSuspect(Game& game) {
    const auto it = walk.suspects.find(walk.family);
    if (it == walk.suspects.end() || it->second == walk.control) return false;
    const std::string name = it->second;
    walk.suspects.erase(it);
    float x = 0.0f, y = 0.0f;
    if (!findControl(game, name, x, y)) return false;
    walk.control = name;
    walk.x = x;
    walk.y = y;
    walk.selected = false;
    walk.second = true;
    walk.twice = false;
    walk.recheck = true;
    return true;
}

std::uint64_t panelCallsSent(const Game& game) {
    const SysPanel* panel = panelOf(game, walk.key);
    return panel ? panel->callsSent : 0;
}

// What answered the press, or nullptr when nothing did.
const char* pressAnswer(Game& game) {
    if (panelCallsSent(game) != walk.sent) return "chamada";
    if (game.net && game.net->requestsPosted() != walk.posted && !walk.noisyCalls) return "pedido";
    if (game.hud && game.hud->toastUntil != walk.toastUntil) return "aviso";
    if (chatMark(game) != walk.chat && !walk.noisyChat) return "chat";
    if (game.isModalOpen() != walk.modalBefore) return "dialogo";
    if (!onMapNow(game)) return "saiu do mapa";
    if (fingerprintChanged(walk.f1, fingerprint(game))) return "documento";
    if (pictureChanged(walk.p1, picture(game))) return "imagem";
    return nullptr;
}

void finishWindow(Game& game) {
    // A window is closed once what its presses asked for has come, pushes
    // too, as a player waits for a fight's result before leaving the arena:
    // one that came after the window closed would act on the next window (a
    // replay asked for reopens the arena over it).
    if (walk.opened && !walk.pushesAwaited && onMapNow(game) && !announcedPushesIn(game)) {
        walk.pushesAwaited = true;
        setPhase(Phase::AwaitPushes);
        return;
    }
    std::string dead;
    for (const std::string& d : walk.dead) dead += (dead.empty() ? "" : " ") + d;
    const int w = game.renderer ? game.renderer->pixelWidth() : 0, h = game.renderer ? game.renderer->pixelHeight() : 0;
    SDL_Log("WALK\t%s\t%dx%d\t%d\t%d\t%s\t%.1f\t%s\t%d\t%s\t%d\t%d\t%s\t%llu", walk.key.c_str(), w, h, walk.opened ? 1 : 0,
            walk.presses, dead.empty() ? "-" : dead.c_str(), static_cast<double>(walk.smallestPx),
            walk.smallestText.empty() ? "-" : walk.smallestText.c_str(), walk.edgePx,
            walk.edgeSide.empty() ? "-" : walk.edgeSide.c_str(), walk.covered, walk.inert,
            walk.note.empty() ? "-" : walk.note.c_str(),
            static_cast<unsigned long long>(SDL_GetTicks64() - walk.startedAt));
    closeAllWindows(game, false);
    if (walk.tour) {
        // The controls it saw and could not press, the window closed as the
        // shell closes every window.
        std::string unpressed;
        for (const std::string& name : walk.seen)
            if (!walk.met.count(name) || walk.coveredNames.count(name)) unpressed += " " + name;
        SDL_Log("WALK-TOUR\t%s\t%d\t%s", walk.key.c_str(), walk.presses, unpressed.empty() ? "-" : unpressed.c_str() + 1);
        setPhase(Phase::AwaitClosed);
        return;
    }
    walk.phase = Phase::Idle;
}

// Whatever is open goes; the documents left, once the map is shown through
// a layout, are the base the window's own are told from.
void beginClose(Game& game) {
    closeAllWindows(game, false);
    setPhase(Phase::Close);
}

// The next control chosen and the pointer sent over it, or the window done.
// Each step below goes on in the frame its condition held in.
void pickNext(Game& game) {
    walk.second = false;
    walk.twice = false;
    if (walk.presses < walk.pressLimit && walk.tour && !pickControl(game)) {
        // Nothing to press shows: a dialog a press left over the window
        // goes, else the window is opened again while controls it showed
        // are unpressed (a tab's page left for another).
        if (game.isModalOpen()) {
            game.modalClose();
            setPhase(Phase::Pick);
            return;
        }
        bool unpressed = false;
        for (const std::string& name : walk.seen) unpressed = unpressed || !walk.met.count(name);
        if (unpressed && walk.idleOpenings++ < kTourReopenings) {
            beginClose(game);
            return;
        }
        finishWindow(game);
        return;
    }
    if (walk.tour && walk.presses < walk.pressLimit) {
        walk.idleOpenings = 0;
    } else if (walk.presses >= walk.pressLimit || !pickControl(game)) {
        finishWindow(game);
        return;
    }
    pushPointerMove(walkWindow(game), walk.x, walk.y);
    setPhase(Phase::Hover);
}

// After a press that changed the window: the map awaited if the press left
// it, else a dialog it opened closed and the window closed to be opened again.
void restoreWindow(Game& game) {
    if (!onMapNow(game)) {
        setPhase(Phase::AwaitMap);
        return;
    }
    if (game.isModalOpen() && !walk.modalBefore) game.modalClose();
    // A press that changed something is followed by the window as it opens
    // (closed and opened again, its controls in their first order), so that
    // what the next press finds does not hang on what this one left shown:
    // a tab chosen, a list scrolled, a dialog over it.
    beginClose(game);
}

bool openWindowOfKey(Game& game, const std::string& key);

// The documents shown now are the base; the window is asked for, by its
// key or by its route's first step.
// Whether, since the window was first asked for, the player was told that
// the service's data was bad: a window that refuses such a reply is right
// to stay shut once it has said so.
bool toldBadData(const Game& game) {
    // Counted, not read off the screen: another notice may have taken its
    // place, or a long frame seen it come and go.
    return game.hud && game.hud->badDataToasts > walk.openBadDataToasts;
}

void beginOpening(Game& game) {
    walk.baseDocuments.clear();
    for (Rml::ElementDocument* doc : visibleDocuments(game)) walk.baseDocuments.insert(doc);
    if (walk.key == "hud") walk.baseDocuments.erase(game.hudDoc);
    ++walk.openings;
    if (walk.openings == 1) walk.openBadDataToasts = game.hud ? game.hud->badDataToasts : 0;
    if (walk.route.empty()) {
        openWindowOfKey(game, walk.key);
    } else if (walk.route.rfind("npc:", 0) == 0) {
        if (!game.tapSceneNpc(walk.route.substr(4))) walk.note = "NPC fora da cena";
    } else if (walk.route == "push") {
        walk.pushMakesPanel = panelOf(game, walk.key) == nullptr;
        SDL_Log("WALK-ASK-PUSH %s", walk.key.c_str());
    } else {
        runScriptedStep(game, walk.route.substr(0, walk.route.find(':')));
        setPhase(Phase::AwaitVia);
        return;
    }
    setPhase(Phase::AwaitOpen);
}

// The button of the route's panel ("PANEL:ACT[:ID]") once that panel shows
// it with its replies in, and its press point; null until then.
Rml::Element* routeButton(Game& game, float& x, float& y) {
    const std::size_t colon = walk.route.find(':');
    const SysPanel* via = panelOf(game, walk.route.substr(0, colon));
    if (colon == std::string::npos || !via || !via->open || !via->document || !via->callsAwaiting.empty()) return nullptr;
    const std::string rest = walk.route.substr(colon + 1);
    const std::size_t idAt = rest.find(':');
    std::string selector = "[data-act=\"" + rest.substr(0, idAt) + "\"]";
    if (idAt != std::string::npos) selector += "[data-id=\"" + rest.substr(idAt + 1) + "\"]";
    Rml::Element* button = via->document->QuerySelector(selector);
    return button && button->IsVisible(true) && pressPoint(game, button, x, y) ? button : nullptr;
}

// The window shown and settled: its drawing measured, its next press chosen.
void windowShownGoOn(Game& game);

void windowShown(Game& game) {
    for (Rml::ElementDocument* doc : walk.documents) {
        measureDocument(game, doc);
        spillsOf(game, doc, true);
    }
    walk.opened = true;
    if (!walk.reachTodo.empty()) {
        walk.reachAfterPress = false;
        beginReach(game);
        return;
    }
    windowShownGoOn(game);
}

// What follows the window's first view: its watch before the first press.
void windowShownGoOn(Game& game) {
    if (walk.pressLimit == 0) {
        finishWindow(game);
        return;
    }
    // A short walk judges nothing; a window opened again keeps what was
    // learnt of it the first time.
    if (!walk.judge || walk.openings > 1) {
        pickNext(game);
        return;
    }
    walk.watchLast = fingerprint(game);
    walk.watchPicture = picture(game);
    walk.watchSent = panelCallsSent(game);
    walk.watchChat = chatMark(game);
    walk.watchLayouts = layoutsNow;
    setPhase(Phase::Watch);
}

bool openWindowOfKey(Game& game, const std::string& key) {
    if (key == "hud") return true;
    if (key == "config") {
        if (game.hudAction) game.hudAction("Config", "");
        return true;
    }
    runScriptedStep(game, key);
    return true;
}

// ---- the ground --------------------------------------------------------------

// The hero's walk orders so far: each press the map takes sends one, or
// queues it while one is out.
std::uint64_t walkOrders(const Game& game) {
    const MovementState& m = game.world->movement;
    return m.movesSent + m.movesReplaced;
}

void gatherControls(Rml::Element* e, std::vector<Rml::Element*>& out);

// What the shown documents draw, box by box, and the whole box of each
// control they show (a click between a button's icon and its label is the
// button's), each grown by the margin.
std::vector<Rml::DrawnBox> drawnOnScreen(Game& game) {
    std::vector<Rml::DrawnBox> out;
    for (Rml::ElementDocument* doc : visibleDocuments(game)) {
        for (const Rml::DrawnBox& b : Rml::drawnBoxes(doc->paintedCommands(game.ui->dpRatio()))) out.push_back(b);
        std::vector<Rml::Element*> controls;
        gatherControls(doc, controls);
        for (Rml::Element* c : controls) {
            Rml::Rectanglef r;
            if (c->computed().pointerEvents && Rml::Paint::elementScreenBox(c, r))
                out.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
        }
    }
    for (Rml::DrawnBox& b : out) {
        b.left -= kGroundMarginPx, b.top -= kGroundMarginPx;
        b.right += kGroundMarginPx, b.bottom += kGroundMarginPx;
    }
    return out;
}

bool drawnAt(const std::vector<Rml::DrawnBox>& boxes, float x, float y) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const Rml::DrawnBox& b) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; });
}

// A figure of the scene (an NPC, a player, the hero) at or beside the point:
// a press there is the figure's, decided at the release. The hero moves as
// the clicks walk him, so the point's neighbours are asked too.
bool figureNear(Game& game, float x, float y) {
    const auto [hx, hy] = screenToWorld(game, x, y);
    if (std::hypot(hx - game.player.x, hy - game.player.y) < kGroundHeroUnits) return true;
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {-40.0f, 0.0f}, {40.0f, 0.0f}, {0.0f, -40.0f}, {0.0f, 40.0f}}) {
        const auto [wx, wy] = screenToWorld(game, x + dx, y + dy);
        const ScenePick pick = pickActorAt(game, wx, wy);
        if (pick.npc || pick.actor || pick.self) return true;
    }
    return false;
}

// A document shown now that was not as the grid was laid out. A tooltip
// follows the pointer, a toast or an announcement passes by itself, and a
// player's menu is the figure's (figureTookGroundClick): none of them is a
// window the service opened.
bool windowOpenedSinceGround(const Game& game) {
    for (Rml::ElementDocument* doc : visibleDocuments(game)) {
        if (walk.groundDocuments.count(doc) || tooltipDocument(doc)) continue;
        const std::string& url = doc->GetSourceURL();
        const std::string name = url.substr(url.find_last_of('/') + 1);
        if (name != "toast.rml" && name != "announce.rml" && name != "actor.rml") return true;
    }
    return false;
}

// Whether a figure took a lone point's click: one stands there as the click
// is judged, or the click opened a player's menu, which only a press on
// another player opens (the map was settled with no window open before it).
// The figures move between the look before the click and the frame that
// handles it, the farther the slower the machine draws.
bool figureTookGroundClick(Game& game, const GroundPoint& p) {
    if (figureNear(game, p.x, p.y)) return true;
    Rml::Element* over = game.ui->context()->GetElementAtPoint({p.x, p.y});
    Rml::ElementDocument* in = over ? over->GetOwnerDocument() : nullptr;
    if (!in) return false;
    const std::string& url = in->GetSourceURL();
    return url.size() >= 9 && url.compare(url.size() - 9, 9, "actor.rml") == 0;
}

// The hero stands and the camera, which eases after him, has come to rest
// on him: the figures stay where the screen showed them.
bool sceneStill(const Game& game) {
    return !game.player.moving &&
           std::hypot(game.player.x - game.world->cameraX, game.player.y - game.world->cameraY) < 1.0f;
}

bool sameBoxes(const std::vector<Rml::DrawnBox>& a, const std::vector<Rml::DrawnBox>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Rml::DrawnBox& x, const Rml::DrawnBox& y) {
               return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
           });
}

// A press on another player opens his menu beside the press, not under it,
// and no close-all closes it: it is closed as its own button closes it, so
// that it covers nothing the check or the steps after it press.
bool closeActorMenu(Game& game) {
    if (!game.battle || !game.battle->combatWindows.actorMenuOpen) return false;
    game.actorMenuAction("am-close");
    return true;
}

// The grid's points, a step apart and half a step in from the edges: about
// 18 rows whatever the window's size.
std::vector<GroundPoint> groundGrid(const Game& game) {
    std::vector<GroundPoint> out;
    if (!game.renderer) return out;
    const float w = static_cast<float>(game.renderer->pixelWidth()), h = static_cast<float>(game.renderer->pixelHeight());
    const float step = std::max(16.0f, std::floor(std::min(w, h) / 18.0f));
    for (float y = step / 2.0f; y < h; y += step)
        for (float x = step / 2.0f; x < w; x += step) out.push_back({std::floor(x), std::floor(y)});
    return out;
}

void finishGround(Game& game) {
    const int w = game.renderer ? game.renderer->pixelWidth() : 0, h = game.renderer ? game.renderer->pixelHeight() : 0;
    std::string failed;
    for (const std::string& f : walk.groundFailed) failed += (failed.empty() ? "" : " ") + f;
    SDL_Log("WALK-GROUND\t%s\t%dx%d\t%d\t%d\t%d\t%d\t%s\t%s", walk.key.c_str() + 7, w, h, walk.groundSampled,
            walk.groundWalked, walk.groundSkipped, static_cast<int>(walk.groundFailed.size()),
            failed.empty() ? "-" : failed.c_str(), walk.note.empty() ? "-" : walk.note.c_str());
    walk.phase = Phase::Idle;
}

// The next batch queued: the points of a batch that fell short one by one,
// else the next points of the grid that nothing drawn covers.
void pressGround(Game& game) {
    walk.groundBatch.clear();
    // A window the service opened since the grid was laid out (its answer to
    // an NPC a click of the check reached, which comes a poll later) covers
    // points that were ground: it goes, and the check goes on once the map
    // is settled again (a window that keeps coming back is left standing
    // after a few times, as the check stood before).
    if (walk.groundReopened < kGroundReopenLimit && windowOpenedSinceGround(game)) {
        ++walk.groundReopened;
        closeAllWindows(game, false);
        setPhase(Phase::GroundSettle);
        return;
    }
    // A point of a batch that fell short is looked at again before its own
    // click, once the hero the batch walked stands still and the camera has
    // come to rest on him: where the figures are on the screen as the point
    // is looked at is then where they are as its click is handled, however
    // slowly the frames come.
    if (!walk.groundAlone.empty() && !sceneStill(game)) {
        setPhase(Phase::GroundSettle);
        return;
    }
    const std::vector<Rml::DrawnBox> drawnNow = drawnOnScreen(game);
    while (!walk.groundAlone.empty() && walk.groundBatch.empty()) {
        const GroundPoint p = walk.groundAlone.back();
        walk.groundAlone.pop_back();
        if (drawnAt(drawnNow, p.x, p.y)) {
            --walk.groundSampled;  // drawn on since the batch's look: no ground now
            continue;
        }
        if (figureNear(game, p.x, p.y)) {
            --walk.groundSampled;
            ++walk.groundSkipped;
            continue;
        }
        walk.groundBatch.push_back(p);
    }
    if (walk.groundBatch.size() == 1) walk.groundShownAtClick = visibleDocuments(game);
    if (walk.groundBatch.empty()) {
        while (!walk.groundTodo.empty() && static_cast<int>(walk.groundBatch.size()) < kGroundBatch) {
            const GroundPoint p = walk.groundTodo.back();
            walk.groundTodo.pop_back();
            if (drawnAt(drawnNow, p.x, p.y)) {
                walk.groundCovered.push_back(p);
                continue;
            }
            if (figureNear(game, p.x, p.y)) {
                ++walk.groundSkipped;
                continue;
            }
            ++walk.groundSampled;
            walk.groundBatch.push_back(p);
        }
    }
    if (walk.groundBatch.empty() && !walk.groundCovered.empty() && walk.groundCoverRounds < kGroundCoverRounds) {
        ++walk.groundCoverRounds;
        walk.groundCoverAt = game.gameTime;
        walk.groundTodo.swap(walk.groundCovered);
        walk.groundCovered.clear();
        setPhase(Phase::GroundSettle);
        return;
    }
    if (walk.groundBatch.empty()) {
        finishGround(game);
        return;
    }
    walk.groundOrders = walkOrders(game);
    for (const GroundPoint& p : walk.groundBatch) {
        pushPointerMove(walkWindow(game), p.x, p.y);
        pushPointerClick(walkWindow(game), p.x, p.y);
    }
    setPhase(Phase::GroundAwait);
}

// The batch's clicks handled: each walked, or the batch is clicked again
// point by point, or the one point names what took its click.
void judgeGround(Game& game) {
    const std::uint64_t walked = walkOrders(game) - walk.groundOrders;
    if (walked >= walk.groundBatch.size()) {
        walk.groundWalked += static_cast<int>(walk.groundBatch.size());
    } else if (walk.groundBatch.size() > 1) {
        // One of the batch's clicks may have been a player's, whose menu
        // then stands open: it goes before the points are clicked alone, so
        // that one opened by a lone click names that click.
        closeActorMenu(game);
        walk.groundAlone.insert(walk.groundAlone.end(), walk.groundBatch.begin(), walk.groundBatch.end());
    } else if (const GroundPoint& p = walk.groundBatch.front(); figureTookGroundClick(game, p) || closeActorMenu(game)) {
        // A figure walked under the point between the look and the click
        // (a player's menu opened by it says so wherever he went next):
        // the click was the figure's, and the point is no ground now.
        --walk.groundSampled;
        ++walk.groundSkipped;
    } else if (walk.groundPassedBy < kGroundReopenLimit && visibleDocuments(game) != walk.groundShownAtClick) {
        // A document that passes by itself came or went between the look
        // and the judgement (a toast, an announcement): it may have been
        // under the click. The point is looked at and clicked again.
        ++walk.groundPassedBy;
        walk.groundAlone.push_back(p);
    } else if (walk.groundReopened < kGroundReopenLimit && windowOpenedSinceGround(game)) {
        ++walk.groundReopened;
        // The service's window came between the look and the click: the
        // point is clicked again once that window is gone.
        walk.groundAlone.push_back(p);
    } else {
        Rml::Element* over = game.ui->context()->GetElementAtPoint({p.x, p.y});
        Rml::ElementDocument* in = over ? over->GetOwnerDocument() : nullptr;
        std::string where = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (over) {
            const std::string& url = in ? in->GetSourceURL() : std::string();
            where += "<" + over->GetTagName() + (over->GetId().empty() ? "" : "#" + over->GetId()) + "@" +
                     url.substr(url.find_last_of('/') + 1) + ">";
        }
        walk.groundFailed.push_back(where);
    }
    // A click that did not walk may have opened a window over the map: it
    // goes, and the check goes on once the map shows again.
    if (walked < walk.groundBatch.size()) {
        closeAllWindows(game, false);
        setPhase(Phase::GroundSettle);
        return;
    }
    pressGround(game);
}

}  // namespace

std::string walkCellText(const std::string& text) {
    std::string out;
    for (char c : utf8Prefix(text, 40)) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

void startWindowWalk(Game& game, const std::string& key, bool press) {
    if (walk.phase != Phase::Idle) return;
    if (game.ui) layoutsNow = game.ui->layoutPasses();
    walk = Walk{};
    walk.key = key;
    walk.pressLimit = press ? kWindowPresses : 0;
    walk.startedAt = SDL_GetTicks64();
    if (key.rfind("poke:", 0) == 0) {
        walk.key = key.substr(5);
        walk.pressLimit = kPokePresses;
        walk.judge = false;
    } else if (key.rfind("tour:", 0) == 0) {
        walk.key = key.substr(5);
        walk.pressLimit = kTourPresses;
        walk.judge = false;
        walk.tour = true;
    }
    if (const std::size_t tilde = walk.key.find('~'); tilde != std::string::npos) {
        walk.route = walk.key.substr(tilde + 1);
        walk.key.erase(tilde);
    }
    if (key.rfind("ground:", 0) == 0) {
        closeAllWindows(game, false);
        closeActorMenu(game);
        setPhase(Phase::GroundSettle);
        return;
    }
    if (key == "lobby" || key.rfind("world:", 0) == 0) {
        walk.session = key;
        walk.line = key == "lobby" ? 0 : std::atoi(key.c_str() + 6);
        setPhase(Phase::SessionLeave);
        return;
    }
    beginClose(game);
}

// The press's answer judged: the control found dead or answering, and the
// window's next step.
void judgePress(Game& game, const char* answer) {
    SDL_Log("WALK-ANSWER %s %s %s%s", walk.key.c_str(), walk.control.c_str(), answer ? answer : "nada",
            walk.recheck ? " (depois de outra da lista)" : walk.twice ? " (duplo)" : "");
    if (!answer) {
        // Where the press landed, so that a control found dead can be told from one covered.
        Rml::Element* over = game.ui->context()->GetElementAtPoint({walk.x, walk.y});
        Rml::ElementDocument* in = over ? over->GetOwnerDocument() : nullptr;
        SDL_Log("WALK-LANDED %s %s on <%s id=\"%s\" class=\"%s\"> of %s at %.0f,%.0f", walk.key.c_str(),
                walk.control.c_str(), over ? over->GetTagName().c_str() : "-", over ? over->GetId().c_str() : "",
                over ? over->GetClassNames().c_str() : "", in ? in->GetSourceURL().c_str() : "-",
                static_cast<double>(walk.x), static_cast<double>(walk.y));
    }
    if (walk.recheck) {
        // The entry answers once another is chosen: it was the chosen one.
        walk.recheck = false;
        if (answer) {
            walk.dead.erase(std::remove(walk.dead.begin(), walk.dead.end(), walk.control), walk.dead.end());
            ++walk.inert;
        }
        // Either way the entry before it changed the window.
        restoreWindow(game);
        return;
    }
    if (answer && onMapNow(game) && pickSuspect(game)) {
        pushPointerMove(walkWindow(game), walk.x, walk.y);
        setPhase(Phase::Hover);
        return;
    }
    if (answer) {
        // One fight, journey or world change a list is enough: the
        // entries after it would only leave the map the same way.
        if (!onMapNow(game)) walk.perAction[walk.family] = kSameActionPresses;
        // A press answered by a call, a message or the chat alone left
        // the window as it was: the next control is pressed from here.
        const bool windowAsItWas = onMapNow(game) && game.isModalOpen() == walk.modalBefore &&
                                   !fingerprintChanged(walk.f1, fingerprint(game));
        if (windowAsItWas)
            pickNext(game);
        else
            restoreWindow(game);
    } else if (noteDead()) {
        // Pressed once more from where it stands: nothing changed, so
        // the window is as it was before the first press.
        pushPointerMove(walkWindow(game), walk.x, walk.y);
        setPhase(Phase::Hover);
    } else {
        // Nothing changed: the next control is pressed from here.
        pickNext(game);
    }
}

// A step of the drags of the first page queued: the pointer to the page's
// lower part, pressed, moved with the button held a third, two thirds and
// all the way up by most of the page's height and let go, an event a frame,
// then a laid-out frame awaited. Once the page's last text no longer moves
// (or the drags are spent), that text lies inside the page or is logged as
// cut. The walk then goes on where it was.
void reachFrame(Game& game) {
    Rml::Element* clip = reachClip(game);
    Rml::Rectanglef box{};
    if (clip && !Rml::Paint::elementScreenBox(clip, box)) clip = nullptr;
    // A page that never lays out again ends its drags (bounded, said in the row).
    bool done = !clip || inPhaseMs() > kSettleWallMs;
    if (done && clip && walk.note.empty()) walk.note = "arrasto preso";
    if (!done) {
        const float x = box.x + std::min(20.0f, box.width * 0.5f);
        const float from = box.y + box.height * 0.85f, to = box.y + box.height * 0.15f;
        SDL_Window* window = walkWindow(game);
        switch (walk.reachStep) {
            case 0: pushPointerMove(window, x, from); break;
            case 1: pushPointerButton(window, true, x, from); break;
            case 2: pushPointerMove(window, x, from + (to - from) / 3.0f, SDL_BUTTON_LMASK); break;
            case 3: pushPointerMove(window, x, from + (to - from) * 2.0f / 3.0f, SDL_BUTTON_LMASK); break;
            case 4: pushPointerMove(window, x, to, SDL_BUTTON_LMASK); break;
            case 5: pushPointerButton(window, false, x, to); break;
            default: break;
        }
        if (walk.reachStep < 6) {
            ++walk.reachStep;
            walk.layoutsAt = layoutsNow;
            return;
        }
        // The release handled in the frame after it, and that frame's page laid out.
        if (layoutsNow < walk.layoutsAt + 2) return;
        float lowest = -1e9f;
        std::string text;
        lowestRun(clip, lowest, text);
        const float bottom = box.y + box.height;
        ++walk.reachDrags;
        // Measured in the page, which a drag that moves the window moves too.
        const bool still = std::fabs(lowest - box.y - walk.reachLast) < 0.5f;
        walk.reachLast = lowest - box.y;
        walk.reachStep = 0;
        if (still || walk.reachDrags >= kReachDrags || lowest <= bottom + kSpillPx) {
            SDL_Log("WALK-REACH %s %s %d %.1f", walk.key.c_str(), treePathName(walk.reachTodo.front().path).c_str(),
                    walk.reachDrags, static_cast<double>(lowest - bottom));
            if (lowest > bottom + kSpillPx && walk.spilled.insert(text).second) {
                const int w = game.renderer ? game.renderer->pixelWidth() : 0;
                const int h = game.renderer ? game.renderer->pixelHeight() : 0;
                SDL_Log("WALK-SPILL\t%s\t%dx%d\tcortado\t%.1f\t%s\t%s", walk.key.c_str(), w, h,
                        static_cast<double>(lowest - bottom), text.c_str(),
                        walk.control.empty() ? "(ao abrir)" : walk.control.c_str());
            }
            done = true;
        }
    }
    if (!done) return;
    if (!walk.reachTodo.empty()) walk.reachTodo.erase(walk.reachTodo.begin());
    if (!walk.reachTodo.empty()) {
        beginReach(game);
        return;
    }
    if (walk.reachAfterPress)
        judgePress(game, walk.reachAnswer);
    else
        windowShownGoOn(game);
}

bool windowWalkFrame(Game& game) {
    if (walk.phase == Phase::Idle) return false;
    if (!game.ui || !game.ui->context()) {
        walk.phase = Phase::Idle;
        return false;
    }
    layoutsNow = game.ui->layoutPasses();
    ++walk.frames;
    // A fight that begins while the walk waits on something else (its push
    // came with a later poll) is left as any other before the walk goes on.
    const bool waitsOnMap = walk.phase == Phase::AwaitMap || walk.phase == Phase::SessionLeave ||
                            walk.phase == Phase::SessionBack || walk.phase == Phase::AwaitPress ||
                            walk.phase == Phase::AwaitClosed || walk.phase == Phase::GroundSettle ||
                            walk.phase == Phase::GroundPress || walk.phase == Phase::GroundAwait;
    if (!waitsOnMap && game.battle && game.battle->battleOpen) setPhase(Phase::AwaitMap);
    switch (walk.phase) {
        case Phase::Idle: break;
        case Phase::Close:
            // Whatever was open went when the phase began (beginClose).
            if (heldThroughLayout(onMapNow(game))) {
                mapLost = false;
                beginOpening(game);
            } else if (inPhaseMs() > kSessionWallMs || (mapLost && !onMapNow(game))) {
                mapLost = true;
                walk.note = "preso fora do mapa";
                finishWindow(game);
            }
            break;
        case Phase::Open:
            beginOpening(game);
            break;
        case Phase::AwaitVia: {
            // The route's panel shown with the button that opens the
            // window, its replies in: the button clicked as a player would.
            float x = 0.0f, y = 0.0f;
            const bool shown = routeButton(game, x, y) != nullptr && clientSettled(game) && onMapNow(game);
            if (heldThroughLayout(shown)) {
                pushPointerMove(walkWindow(game), x, y);
                pushPointerClick(walkWindow(game), x, y);
                setPhase(Phase::AwaitOpen);
            } else if (inPhaseMs() > kOpenWallMs) {
                walk.note = walk.openings > 1 ? "nao reabriu" : "sem " + walk.route;
                if (walk.openings == 1) walk.opened = false;
                finishWindow(game);
            }
            break;
        }
        case Phase::AwaitOpen: {
            const std::vector<Rml::ElementDocument*> docs = windowDocumentsNow(game);
            const SysPanel* panel = panelOf(game, walk.key);
            // The pushes its first opening's replies announced come with a
            // poll; a window opened again after a press has them already.
            // A short walk presses once the replies are in, without their pushes.
            const bool polled = !panel || walk.openings > 1 || !walk.judge ||
                                game.start->pollReports >= panel->pollReportsAwaited || inPhaseMs() > kPollWallMs;
            if (heldThroughLayout(!docs.empty() && clientSettled(game) && polled && onMapNow(game))) {
                walk.documents = docs;
                windowShown(game);
                break;
            }
            // A key whose factory made no panel (one of automated runs only)
            // opens nothing either, nor a panel that closed itself with no
            // call out, once a frame after the asking has been laid out.
            const bool made = panel || !game.sysPanels.count(walk.key);
            const bool refusedNow = docs.empty() && clientSettled(game) &&
                                    (!made || (panel && !panel->open && panel->callsAwaiting.empty()));
            // A window reached by a route (a walk to an NPC, a push still to
            // come) is not shown yet while nothing is out: only its bound ends the wait.
            // One that said the data was bad ends its wait too, its route's as well.
            const bool badTold = docs.empty() && clientSettled(game) && toldBadData(game);
            // A window a push opens, made by the push and shut by it at once
            // (a gathering's push whose delay says it is over), opens no more.
            // Asked for again, its panel is there, closed, before the push
            // comes: only the route's bound ends that wait.
            const bool shutByPush = walk.route == "push" && walk.pushMakesPanel && refusedNow && panel;
            // A route to an NPC the scene does not hold clicks nothing.
            const bool noNpc = walk.note == "NPC fora da cena";
            const bool refused = (walk.route.empty() || badTold || shutByPush || noNpc) && phaseFrameDrawn() &&
                                 walk.heldRefused.met(refusedNow || badTold || noNpc, layoutsNow);
            const Uint64 bound = walk.route.empty() ? kOpenWallMs : kRouteWallMs;
            if (inPhaseMs() > bound || refused || (phaseFrameDrawn() && !onMapNow(game))) {
                if (!docs.empty()) {
                    walk.note = "sem assentar";
                    walk.documents = docs;
                    windowShown(game);
                } else {
                    if (walk.openings > 1) walk.note = "nao reabriu";
                    if (!onMapNow(game)) walk.note = "saiu do mapa ao abrir";
                    if (walk.openings == 1 && shutByPush) walk.note = "fechada pelo aviso";
                    if (walk.openings == 1 && toldBadData(game)) walk.note = "dados invalidos";
                    if (walk.openings == 1) walk.opened = false;
                    finishWindow(game);
                }
            }
            break;
        }
        case Phase::Watch: {
            // The window idle a while, so that what changes by itself is known.
            const Fingerprint now = fingerprint(game);
            noteNoise(walk.watchLast, now);
            walk.watchLast = now;
            const Picture p = picture(game);
            notePictureNoise(walk.watchPicture, p);
            walk.watchPicture = p;
            // Only the window's own calls: the game's timers (the bag's
            // refresh, a check of the wings) post requests of their own now
            // and then, and one caught here would make every press of the
            // window that answers by a request alone look dead.
            if (panelCallsSent(game) != walk.watchSent) walk.noisyCalls = true;
            if (chatMark(game) != walk.watchChat) walk.noisyChat = true;
            if (layoutsNow >= walk.watchLayouts + kWatchLayouts && inPhaseMs() >= kWatchMs) pickNext(game);
            break;
        }
        case Phase::Pick:
            if (walk.tour && !heldThroughLayout(clientSettled(game)) && inPhaseMs() <= kSettleWallMs) break;
            pickNext(game);
            break;
        case Phase::AwaitPushes:
            if (heldThroughLayout(clientSettled(game) && announcedPushesIn(game)) || inPhaseMs() > kSettleWallMs ||
                (phaseFrameDrawn() && !onMapNow(game)))
                finishWindow(game);
            break;
        case Phase::AwaitClosed: {
            // A tour's window closed: no panel open, no document of it shown.
            bool open = false;
            std::string what;
            for (const auto& [key, panel] : game.sysPanels)
                if (panel && panel->open) open = true, what += " " + key;
            for (Rml::ElementDocument* doc : visibleDocuments(game))
                if (!walk.baseDocuments.count(doc) && doc != game.hudDoc && !tooltipDocument(doc)) {
                    const std::string& url = doc->GetSourceURL();
                    const std::string name = url.substr(url.find_last_of('/') + 1);
                    // The social column stands beside the HUD while a team, a
                    // request or an unread message lasts (a press of the tour
                    // may have made a team): it is no window to close.
                    if (name == "interacao.rml") continue;
                    open = true, what += " " + name;
                }
            if (heldThroughLayout(!open) || inPhaseMs() > kOpenWallMs) {
                SDL_Log("WALK-CLOSED %s %s%s", walk.key.c_str(), open ? "aberta" : "ok", what.c_str());
                walk.phase = Phase::Idle;
            }
            break;
        }
        case Phase::Hover:
            // What the pointer's arrival shows (a tooltip, a hover style)
            // comes first: the move handled, laid out and drawn, with nothing
            // the client asked for still out. A tour judges nothing and
            // presses as soon as the move is drawn.
            if (walk.tour ? !phaseFrameDrawn()
                          : !heldThroughLayout(clientSettled(game)) && inPhaseMs() <= kSettleWallMs)
                break;
            // A window the press before opened late (its document shown with
            // a reply, after that press was judged) may have come over the
            // control since it was picked: a player's click would land on that
            // window. The window is opened again as it was, and the control
            // picked again (once: a window that stays over it is pressed as
            // the player would meet it).
            if (!walk.second && !walk.recheck && !controlOnTop(game) && walk.coveredLate.insert(walk.control).second) {
                SDL_Log("WALK-COVERED %s %s by a window shown after it was picked", walk.key.c_str(),
                        walk.control.c_str());
                walk.met.erase(walk.control);
                --walk.perAction[walk.family];
                restoreWindow(game);
                break;
            }
            // A press made again is judged against the window before its
            // first press: what the first asked for and came after its
            // judgement (a picture slow to load) is its answer too.
            if (walk.judge && (!walk.second || walk.recheck)) {
                walk.f1 = fingerprint(game);
                walk.p1 = picture(game);
                walk.posted = game.net ? game.net->requestsPosted() : 0;
                walk.sent = panelCallsSent(game);
                walk.toastUntil = game.hud ? game.hud->toastUntil : 0.0;
                walk.chat = chatMark(game);
                walk.modalBefore = game.isModalOpen();
            }
            if (!walk.second) ++walk.presses;
            SDL_Log("WALK-PRESS %s %s%s", walk.key.c_str(), walk.control.c_str(),
                    walk.twice ? " (duplo)" : walk.second ? " (de novo)" : "");
            pushPointerClick(walkWindow(game), walk.x, walk.y, walk.twice ? 2 : 1);
            setPhase(Phase::AwaitPress);
            break;
        case Phase::AwaitPress: {
            // The click handled, what it asked for answered (the network's
            // requests, the panels' calls, the pictures), laid out and drawn.
            const bool settled = heldThroughLayout(clientSettled(game));
            if (!settled && inPhaseMs() <= kSettleWallMs) break;
            if (walk.tour) {
                // From where the press left it: the map awaited if it left
                // the map, the window opened again if it closed.
                if (!onMapNow(game)) {
                    // One fight or journey a list is enough, as in a walk.
                    walk.perAction[walk.family] = kTourSameActionPresses;
                    setPhase(Phase::AwaitMap);
                    break;
                }
                walk.documents = windowDocumentsNow(game);
                if (walk.documents.empty())
                    beginClose(game);
                else
                    pickNext(game);
                break;
            }
            if (!walk.judge) {
                // What the press asked for is in (or the map left): the window is done.
                if (onMapNow(game))
                    finishWindow(game);
                else
                    setPhase(Phase::AwaitMap);
                break;
            }
            const char* answer = pressAnswer(game);
            // What the press showed (a page, a side page, a dialog) keeps its texts in their boxes too.
            if (answer && onMapNow(game))
                for (Rml::ElementDocument* doc : visibleDocuments(game))
                    if (!walk.baseDocuments.count(doc) && !tooltipDocument(doc) && doc != game.hudDoc)
                        spillsOf(game, doc, true);
            if (!walk.reachTodo.empty()) {
                walk.reachAfterPress = true;
                walk.reachAnswer = answer;
                beginReach(game);
                break;
            }
            judgePress(game, answer);
            break;
        }
        case Phase::Reach:
            reachFrame(game);
            break;
        case Phase::Restore:
            restoreWindow(game);
            break;
        case Phase::AwaitMap:
            // A press that left the map (a battle, a journey, a world left):
            // the walk goes on once the map is back. A fight is left as a
            // player leaves it, by running at its first turn (the battle's
            // "Fugir", which ends it that round); a press that signed out
            // signs the bot in again.
            if (game.battle && game.battle->battleOpen) {
                if (walk.note.empty()) walk.note = "batalha";
                if (game.battleCanCommand()) game.battleAction("b-flee", "");
                // A fight whose turn never comes is left with the world: the
                // bot enters again from the character list.
                if (inPhaseMs() > kBattleWallMs && !walk.leftBattle && game.net) {
                    walk.leftBattle = true;
                    walk.note = "batalha sem turno";
                    game.net->backToCharacters();
                }
            }
            if (game.screenState != kScreenLogin) walk.signedIn = false;
            if (game.screenState == kScreenLogin && !walk.signedIn && testHooks().botUser.nonEmpty() &&
                testHooks().botPass.nonEmpty() && clientSettled(game)) {
                walk.signedIn = true;
                game.userName = testHooks().botUser.get();
                game.password = testHooks().botPass.get();
                game.submitLogin();
            }
            if (heldThroughLayout(onMapNow(game) && clientSettled(game))) {
                if (walk.judge || walk.tour)
                    beginClose(game);
                else
                    finishWindow(game);
            } else if (inPhaseMs() > kSessionWallMs) {
                mapLost = true;
                walk.note = "preso fora do mapa";
                finishWindow(game);
            }
            break;
        case Phase::SessionLeave:
            if (mapLost && !onMapNow(game)) {
                // The map left behind by a press never came back: nothing to leave from.
                SDL_Log("WALK-SESSION %s preso", walk.session.c_str());
                walk.phase = Phase::Idle;
                break;
            }
            if (walk.frames == 1) {
                closeAllWindows(game, false);
                if (walk.line > 0) {
                    if (game.hudAction) game.hudAction("wsel", std::to_string(walk.line));
                } else if (game.net) {
                    game.net->backToCharacters();
                }
            }
            // Left once the service has answered: the lobby shown, or the other world's line.
            if ((walk.line > 0 ? game.start->currentLine == walk.line : game.screenState != kScreenMap) ||
                inPhaseMs() > kSessionWallMs)
                setPhase(Phase::SessionBack);
            break;
        case Phase::GroundSettle:
            // The map shown with nothing out and nothing open but the HUD
            // and what stands beside it, what they draw holding still from
            // frame to frame, and the hero standing before a lone point's
            // look.
        {
            std::vector<Rml::DrawnBox> drawn = drawnOnScreen(game);
            const bool drawnStill = sameBoxes(drawn, walk.groundDrawnBefore);
            walk.groundDrawnBefore = std::move(drawn);
            const bool heroStands = walk.groundAlone.empty() || sceneStill(game);
            // Before a look again at covered points, what passes by itself
            // (shown since the grid was laid out) has gone, or had its while.
            bool passingGone = true;
            if (walk.groundCoverRounds > 0 && !walk.groundTodo.empty() && game.gameTime < walk.groundCoverAt + 10.0)
                for (Rml::ElementDocument* doc : visibleDocuments(game))
                    if (!walk.groundDocuments.count(doc) && !tooltipDocument(doc)) passingGone = false;
            if (heldThroughLayout(onMapNow(game) && clientSettled(game) && drawnStill && heroStands && passingGone)) {
                if (!walk.groundStarted) {
                    walk.groundStarted = true;
                    for (Rml::ElementDocument* doc : visibleDocuments(game)) walk.groundDocuments.insert(doc);
                    walk.groundTodo = groundGrid(game);
                    std::reverse(walk.groundTodo.begin(), walk.groundTodo.end());
                }
                pressGround(game);
            } else if (inPhaseMs() > kSessionWallMs) {
                walk.note = "mapa não assentou";
                finishGround(game);
            }
            break;
        }
        case Phase::GroundPress:
            pressGround(game);
            break;
        case Phase::GroundAwait:
            // The clicks handled in the frame after they were queued, and
            // that frame laid out.
            if (!onMapNow(game)) {
                walk.note = "saiu do mapa";
                finishGround(game);
            } else if (phaseFrameDrawn() && walk.frames >= 2) {
                judgeGround(game);
            }
            break;
        case Phase::SessionBack:
            if (heldThroughLayout(onMapNow(game) && clientSettled(game)) || inPhaseMs() > kSessionWallMs) {
                SDL_Log("WALK-SESSION %s %s", walk.session.c_str(), onMapNow(game) ? "ok" : "preso");
                walk.phase = Phase::Idle;
            }
            break;
    }
    return walk.phase != Phase::Idle;
}

namespace {

long countElements(Rml::Element* e) {
    long n = 1;
    for (int i = 0; i < e->GetNumChildren(); ++i)
        if (Rml::Element* child = e->GetChild(i)) n += countElements(child);
    return n;
}

}  // namespace

void logLiveCounts(Game& game, const std::string& tag) {
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    long held = 0;
    int documents = 0;
    std::string sources, perDocument;
    if (context)
        for (int i = 0; i < context->GetNumDocuments(); ++i)
            if (Rml::ElementDocument* doc = context->GetDocument(i)) {
                ++documents;
                const long elements = countElements(doc);
                held += elements;
                const std::string& url = doc->GetSourceURL();
                sources += "\t" + url.substr(url.find_last_of('/') + 1);
                perDocument += "\t" + url.substr(url.find_last_of('/') + 1) + "=" + std::to_string(elements);
            }
    // What a handler replaced this frame stays alive until the next update:
    // not loose, only on its way out.
    const long discarded = context ? context->discardedElementCount() : 0;
    held += discarded;
    long hubPanels = 0;
    for (const auto& [key, panel] : game.sysPanels) hubPanels += panel ? 1 : 0;
    SDL_Log("WALK-LIVE\t%s\tpanels=%ld\thub=%ld\tdocuments=%d\telements=%ld\tloose=%ld\tdiscarded=%ld", tag.c_str(),
            SysPanel::liveCount(), hubPanels, documents, Rml::Element::liveCount(), Rml::Element::liveCount() - held,
            discarded);
    SDL_Log("WALK-LIVE-DOCS\t%s%s", tag.c_str(), sources.c_str());
    SDL_Log("WALK-LIVE-ELEMENTS\t%s%s", tag.c_str(), perDocument.c_str());
}

void resetWindowWalk() {
    walk = Walk{};
    mapLost = false;
}

}  // namespace qz
