// A test and automation hook: QZ_OPEN_SEQ holds comma-separated interface
// steps that come due one every 2.5 s of game time, counted from when the
// step before came due, once the map is loaded
// ("press:KEY" and "type:TEXT" go through the event queue like a keyboard,
// "%XX" in TEXT standing for that byte; "press:npcshop:ACT[:ID]" and
// "press:buy:ACT[:ID]" click that button of the NPC shop or of the buy
// dialog like a mouse, "press:pack:ACT[:ID]" that of the package choice,
// "press:quiz:ACT[:ID]" that of the quick quiz popup, "press:battle:ACT[:ID]"
// that of the battle screen, "press:hud:ACT[:ID]" that of the HUD, "press:bag:ACT[:ID]"
// that of the bag, "dclick:DOC:ACT[:ID]" double-clicks the button a
// "press:DOC:ACT[:ID]" step would click, "press:KEY:ACT[:ID]"
// that of the open system panel KEY);
// "ptap:KEY:X:Y" clicks the point (X, Y) dp of the open panel KEY like a
// mouse; "mdrag:FROM|TO" drags the mouse from one element or point to
// another through the event queue (harness/ScriptedDrag.h), holding the
// later steps until it is let go, and "mclick:WHERE" clicks one so, its
// press and release in frames of their own; "walk:KEY" walks the window of KEY, pressing each of its controls,
// "look:KEY" only opens and measures it, "poke:KEY" presses a few of them,
// "tour:KEY" presses every control it shows, judging none,
// "ground:TAG" clicks the points of a grid that no document draws on and
// logs those that did not walk the hero (harness/WindowsWalk.h), "world:N" changes to world N and "lobby" goes
// back to the character list (the bot enters again), each holding the
// later steps until done, "live:TAG" logs what is alive, "text:DOC" what the
// player reads in that document or open system panel ("toast": the toast
// message's), and "npc:IDS"
// taps the first of those NPCs in the scene as QZ_NPC_TAP does (so that
// what the tap starts is timed by the steps, not by the hook's own clock);
// "wait:DOC:ACT[:ID]" holds the later steps until "press:DOC:ACT[:ID]"
// has a button to click, and "wait:KEY[:ACT[:ID]]" until the system panel
// KEY is open with its replies in and shows that button (and a poll report
// is handled since its last reply: the pushes it announced), or with "!ACT"
// no longer shows it; every wait ends only once what it waits for has held
// through a layout of the documents; "wait:KEY:#ID" until the element ID of
// that panel or document shows another image than when the step before ran,
// one a frame has drawn, its own screenshot taken again each frame until
// that shot shows the other image; "wait:battle"
// until the battle screen is up and "wait:!battle" until it is closed; "wait:toast"
// until a toast message came up after the step before it ran (it may have
// gone again by then) and "wait:!toast" until none shows; "wait:flight"
// until a take-off is answered after the step before it ran (the hero flies,
// or the service said why not, whose toast may have gone by then);
// "systile:KEY" presses the tile of system KEY in the systems window
// with the mouse as a player reaches it: what is open closed by Escape
// through the event queue, the window opened by a click on the HUD's
// Sistemas (its side menu unfolded first when folded), its grid dragged
// with the mouse until the tile's row shows, then a click on the tile,
// holding the later steps until the window has given way to what the tile
// opens;
// "tiles" stands for that step of every system of the catalogue (one the
// window does not list is passed over); "panels" stands for one step per
// registered panel key and "mem" logs where the memory goes
// (bench/memory_rounds.py reads it); QZ_SYS_OPEN
// opens the systems window once by itself. Nothing happens when neither is
// set.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "harness/Harness.h"
#include "panels/SystemsWindow.h"
#include "app/render/Renderer.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/UiImages.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "assets/AssetLoader.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "panels/pets/PetsState.h"
#include "panels/events/EventsState.h"
#include "character/CharacterState.h"
#include "market/MarketState.h"
#include "market/trade/Trade.h"
#include "inventory/InventoryState.h"
#include "panels/SystemsState.h"
#include "game/GameHelpers.h"
#include "hud/HudState.h"
#include "game/StartState.h"
#include "panels/FlyToBag.h"
#include "panels/SysPanel.h"
#include "util/StepPace.h"
#include "panels/SystemsCatalogue.h"
#include "harness/WindowsWalk.h"
#include "harness/ScriptedDrag.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "game/MemoryReport.h"

namespace qz {

using json = nlohmann::json;

namespace {

struct ScriptState {
    bool read = false;
    std::vector<std::string> steps;
    std::size_t next = 0;
    StepPace pace;
    bool ranLastFrame = false;  // a step ran in the previous frame
    bool autoOpened = false;
    bool shotTaken = false;  // the due step's screenshot is taken; the step runs the frame after
    bool waitLogged = false;  // the due "wait:" step has said what it waits for
    Uint64 waitDueTicks = 0;  // wall ticks when the due "wait:" step came due; 0 none
    HeldThroughLayout waitHeld;  // the due "wait:" step's condition, through a layout
    std::string imageBefore;  // a "wait:KEY:#ID" step's element's image when the step before it ran
    int flightAnswersBefore = 0;  // the take-off answers when the step before ran ("wait:flight")
    int toastsBefore = 0;  // the toasts shown when the step before ran ("wait:toast")
    int battlesOpenedBefore = 0, battlesClosedBefore = 0;  // the same for "wait:battle", "wait:!battle"
    // A "systile:" step under way: its system, phase, frames in the phase,
    // Escapes sent and grid drags made.
    std::string tileKey;
    int tilePhase = 0, tileFrames = 0, tileEscapes = 0, tileDrags = 0;
    // The second click of a "dclick:" step: queued this many frames after
    // the first, as a hand's double click comes, with frames drawn between.
    int secondClickFrames = 0;
    float secondClickX = 0.0f, secondClickY = 0.0f;
};

ScriptState script;

std::vector<std::string> splitSteps(const char* text) {
    std::vector<std::string> steps;
    std::string current;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == ',') {
            if (!current.empty()) steps.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) steps.push_back(current);
    return steps;
}

// "panels" stands for one step per registered panel key, in key order: a
// walk through every system window without a list to keep in step with the
// registry.
std::vector<std::string> expandPanelSteps(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    for (const std::string& step : steps) {
        if (step == "panels") {
            for (const auto& entry : SysPanel::registry()) out.push_back(entry.first);
        } else if (step == "tiles") {
            for (const SystemEntry& e : systemCatalogue()) out.push_back(std::string("systile:") + e.key);
        } else {
            out.push_back(step);
        }
    }
    return out;
}

bool startsWith(const std::string& text, const char* prefix, std::string& rest) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.compare(0, n, prefix) != 0) return false;
    rest = text.substr(n);
    return true;
}

// "walk:@P/N" (and "look:", "poke:", "tour:") stands for that step of every
// registered panel whose place in the registry's order is P modulo N: the
// share of the panels one run walks; "!KEY" after it (again and again)
// leaves that panel out (one walked elsewhere, by its route). The keys it
// stands for are logged.
std::vector<std::string> expandPanelShares(const std::vector<std::string>& steps) {
    std::vector<std::string> out;
    for (const std::string& step : steps) {
        const std::size_t at = step.find(":@");
        const std::string verb = at == std::string::npos ? std::string() : step.substr(0, at);
        if (verb != "walk" && verb != "look" && verb != "poke" && verb != "tour") {
            out.push_back(step);
            continue;
        }
        const int part = std::atoi(step.c_str() + at + 2);
        const std::size_t slash = step.find('/', at);
        const int parts = slash == std::string::npos ? 1 : std::max(1, std::atoi(step.c_str() + slash + 1));
        std::vector<std::string> leftOut;
        for (std::size_t bang = step.find('!', at); bang != std::string::npos; bang = step.find('!', bang + 1))
            leftOut.push_back(step.substr(bang + 1, step.find('!', bang + 1) - bang - 1));
        std::string keys;
        int index = 0;
        for (const auto& [key, factory] : SysPanel::registry()) {
            if (index++ % parts != part) continue;
            if (std::find(leftOut.begin(), leftOut.end(), key) != leftOut.end()) continue;
            out.push_back(verb + ":" + key);
            keys += " " + key;
        }
        SDL_Log("WALK-SHARE %s%s", step.c_str(), keys.c_str());
    }
    return out;
}

// "A[:I]": the action up to the next ':' and the id after it (empty when none).
void splitActionId(const std::string& text, std::string& act, std::string& id) {
    const std::size_t colon = text.find(':');
    act = text.substr(0, colon);
    id = colon == std::string::npos ? std::string() : text.substr(colon + 1);
}

void dumpModal(Rml::ElementDocument* modal) {
    for (const char* id : {"box", "head", "msg", "body", "foot"}) {
        Rml::Element* e = modal->GetElementById(id);
        if (!e) continue;
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        const std::string rml = e->GetInnerRML().substr(0, 160);
        SDL_Log("MDUMP %s vis=%d x=%.1f y=%.1f w=%.1f h=%.1f kids=%d rml=%s", id, e->IsVisible(true) ? 1 : 0,
                static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(e->GetOffsetWidth()),
                static_cast<double>(e->GetOffsetHeight()), e->GetNumChildren(), rml.c_str());
    }
    if (Rml::Element* foot = modal->GetElementById("foot")) {
        for (int i = 0; i < foot->GetNumChildren(); ++i) {
            Rml::Element* c = foot->GetChild(i);
            if (!c) continue;
            const Rml::Vector2f at = c->GetAbsoluteOffset();
            SDL_Log("MDUMP foot[%d] <%s> x=%.1f y=%.1f w=%.1f h=%.1f vis=%d", i, c->GetTagName().c_str(),
                    static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(c->GetOffsetWidth()),
                    static_cast<double>(c->GetOffsetHeight()), c->IsVisible(true) ? 1 : 0);
        }
    }
}

// The texts of the character sheet's labels, in markup order, joined by '|'.
void dumpCharacterSheet(Rml::ElementDocument* doc) {
    Rml::Element* sheet = doc->GetElementById("vq");
    if (!sheet) return;
    std::string texts;
    for (int i = 0; i < sheet->GetNumChildren() && texts.size() < 3000; ++i) {
        Rml::Element* child = sheet->GetChild(i);
        if (child && child->IsClassSet("vt")) texts += child->GetInnerRML() + "|";
    }
    SDL_Log("CDUMP tab=%s |%s", doc->QuerySelector(".vbt.on") ? doc->QuerySelector(".vbt.on")->GetAttribute("data-id").c_str() : "-",
            texts.c_str());
}

// "%XX" written as that byte, so that a typed text may hold the step separator.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

Uint32 gameWindowId(const Game& game) {
    SDL_Window* window = game.ui ? game.ui->window() : nullptr;
    return window ? SDL_GetWindowID(window) : 0;
}

// A key pressed and released through the event queue, as a keyboard would.
void pushScriptedKey(Game& game, SDL_Keycode key) {
    for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = gameWindowId(game);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

// Typed text through the event queue, one character per event.
void pushScriptedText(Game& game, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0u) == 0x80u) ++n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = gameWindowId(game);
        const std::size_t bytes = std::min(n, sizeof e.text.text - 1);
        std::copy_n(text.data() + i, bytes, e.text.text);
        SDL_PushEvent(&e);
        i += n;
    }
}

// "KEY:X:Y": a mouse click at the point (X, Y) in dp of the open panel KEY,
// placed on screen as the hub places the panel, so that it reaches the panel
// (or the document over it) by the shell's own input path.
void scriptedPanelTap(Game& game, const std::string& where) {
    const std::size_t a = where.find(':');
    const std::size_t b = a == std::string::npos ? a : where.find(':', a + 1);
    if (b == std::string::npos) return;
    auto it = game.sysPanels.find(where.substr(0, a));
    if (it == game.sysPanels.end() || !it->second || !it->second->open) return;
    SysPanel& panel = *it->second;
    float s = panel.panelScale();
    if (!(s > 0.0f)) s = 1.0f;
    const WindowOffset offset = windowDragOffset(panel.document);
    const float lx = static_cast<float>(std::atof(where.c_str() + a + 1));
    const float ly = static_cast<float>(std::atof(where.c_str() + b + 1));
    const float x = panel.screenWidthDp() / 2.0f + offset.x + (lx - panel.width() / 2.0f) * s;
    const float y = panel.screenHeightDp() / 2.0f + offset.y + (ly - panel.height() / 2.0f) * s;
    const float ratio = game.ui ? game.ui->dpRatio() : 1.0f;
    pushScriptedClick(game, x * ratio, y * ratio);
}

// "key:x1:y1:x2:y2": a drag inside an open panel from one point to another
// (panel dp), handed to the panels' pointer route in window pixels: a
// press, a few moves and the release.
void scriptedPanelDrag(Game& game, const std::string& where) {
    const std::size_t a = where.find(':');
    if (a == std::string::npos) return;
    auto it = game.sysPanels.find(where.substr(0, a));
    if (it == game.sysPanels.end() || !it->second || !it->second->open) return;
    SysPanel& panel = *it->second;
    float v[4] = {0, 0, 0, 0};
    std::size_t at = a;
    for (float& value : v) {
        if (at == std::string::npos) return;
        value = static_cast<float>(std::atof(where.c_str() + at + 1));
        at = where.find(':', at + 1);
    }
    float s = panel.panelScale();
    if (!(s > 0.0f)) s = 1.0f;
    const WindowOffset offset = windowDragOffset(panel.document);
    const float ratio = game.ui ? game.ui->dpRatio() : 1.0f;
    auto pixelX = [&](float lx) { return (panel.screenWidthDp() / 2.0f + offset.x + (lx - panel.width() / 2.0f) * s) * ratio; };
    auto pixelY = [&](float ly) { return (panel.screenHeightDp() / 2.0f + offset.y + (ly - panel.height() / 2.0f) * s) * ratio; };
    game.sysPanelsPointer(0, pixelX(v[0]), pixelY(v[1]));
    for (int step = 1; step <= 4; ++step)
        game.sysPanelsPointer(1, pixelX(v[0] + (v[2] - v[0]) * step / 4), pixelY(v[1] + (v[3] - v[1]) * step / 4));
    game.sysPanelsPointer(2, pixelX(v[2]), pixelY(v[3]));
}

// Whether a window a tile opens stands open: a system panel, the
// character window or the auto-combat window.
bool tileWindowOpen(const Game& game) {
    for (const auto& [key, panel] : game.sysPanels)
        if (panel && panel->open) return true;
    return game.characterState->charOpen || (game.battle && game.battle->combatWindows.combatOpen);
}

void endTileStep(const char* why) {
    if (why) SDL_Log("OPEN systile:%s: %s", script.tileKey.c_str(), why);
    script.tileKey.clear();
}

void setTilePhase(int phase) {
    script.tilePhase = phase;
    script.tileFrames = 0;
}

// One frame of the "systile:" step under way; true while it runs.
bool systemsTileFrame(Game& game) {
    if (script.tileKey.empty()) return false;
    const int frames = ++script.tileFrames;
    SystemsState& st = *game.systemsState;
    switch (script.tilePhase) {
        case 0:  // what stands open closed, an Escape at a time
            if (st.systemsOpen || !tileWindowOpen(game) || script.tileEscapes >= 3) {
                setTilePhase(1);
            } else if (frames == 1) {
                ++script.tileEscapes;
                pushScriptedKey(game, SDLK_ESCAPE);
            } else if (frames > 8) {
                script.tileFrames = 0;
            }
            return true;
        case 1: {  // the window opened from the HUD's side menu, unfolded first when folded away
            if (st.systemsOpen) {
                setTilePhase(2);
                return true;
            }
            Rml::Element* button = game.hudDoc ? game.hudDoc->QuerySelector("[data-act=\"Sistema\"]") : nullptr;
            if (button && button->IsVisible(true)) {
                scriptedPress(game, game.hudDoc, "Sistema", "");
                setTilePhase(2);
            } else if (frames % 30 == 1 && frames < 120) {
                // Again now and then: a window that was closing may have
                // taken the first click.
                scriptedPress(game, game.hudDoc, "side-toggle", "");
            } else if (frames > 150) {
                endTileStep("sem o botao Sistemas");
                return false;
            }
            return true;
        }
        case 2:  // open, its list in and laid out
            if (st.systemsOpen && !systemsFetchPending() && game.ui && game.ui->isDocumentVisible(st.systemsDoc)) {
                if (frames > 3) setTilePhase(3);
            } else if (frames > 300) {
                endTileStep("o sistema nao abriu");
            }
            return true;
        case 4:  // the click taken: the window gives way to what the tile opens
            if (!st.systemsOpen) {
                endTileStep(nullptr);
                return false;
            }
            if (frames > 120) {
                endTileStep("a janela continua aberta");
                return false;
            }
            return true;
        default: {  // the grid dragged to the tile's row, then the tile clicked
            if (frames < 3) return true;
            SystemsTileSpot spot;
            if (!systemsTileSpot(game, script.tileKey, spot)) {
                endTileStep(st.systemsOpen ? "fora da lista" : "a janela fechou");
                return false;
            }
            const float left = spot.scrollTo - spot.scrollNow;
            if (std::fabs(left) < 1.0f) {
                scriptedPress(game, st.systemsDoc, "sys", script.tileKey);
                setTilePhase(4);
                return true;
            }
            if (++script.tileDrags > 40) {
                endTileStep("a grade nao rolou");
                return false;
            }
            // At most 150 dp a drag, pressed and let go inside the grid.
            const float by = std::clamp(left, -150.0f, 150.0f);
            const float from = by > 0.0f ? spot.gridBottom - 15.0f : spot.gridTop + 15.0f;
            const std::string x = formatFixed1(spot.gridX);
            startScriptedDrag(game, "@" + x + ":" + formatFixed1(from) + "|@" + x + ":" + formatFixed1(from - by));
            script.tileFrames = 0;
            return true;
        }
    }
}

}  // namespace

Rml::ElementDocument* scriptDocument(Game& game, const std::string& name) {
    if (name == "char") return game.characterState->charDoc;
    if (name == "cfg") return game.configDoc;
    if (name == "market") return game.marketState->marketDoc;
    if (name == "buy") return game.marketState->buyDoc;
    if (name == "npcshop") return game.marketState->npcShop.npcShopWindow;
    if (name == "modal") return game.characterState->modalDoc;
    if (name == "quiz") return game.eventsState->quizDoc;
    if (name == "pack") return game.inventoryState->packageChoice.packageChoiceDocument;
    if (name == "battle") return game.battle ? game.battle->battleDoc : nullptr;
    if (name == "hud") return game.hudDoc;
    if (name == "toast") return game.hud ? game.hud->toastDoc : nullptr;
    if (name == "bag") return game.inventoryState->bagDocument;
    if (name == "skills") return game.battle ? game.battle->skills.skillsDocument : nullptr;
    if (name == "combat") return game.battle ? game.battle->combatWindows.combatDoc : nullptr;
    return nullptr;
}

namespace {

// The open system panel of that key, or null.
const SysPanel* shownSysPanel(const Game& game, const std::string& key) {
    const auto it = game.sysPanels.find(key);
    return it != game.sysPanels.end() && it->second && it->second->open && it->second->document ? it->second.get()
                                                                                                : nullptr;
}

// Every text run the element draws now, in document order: what a player
// reads there (hidden elements and their children left out).
void gatherShownText(Rml::Element* e, std::vector<std::string>& out) {
    if (!e || !e->IsVisible()) return;
    if (const auto* run = dynamic_cast<const Rml::ElementText*>(e)) {
        const std::string& text = run->GetText();
        if (text.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(text);
    }
    for (int i = 0; i < e->GetNumChildren(); ++i) gatherShownText(e->GetChild(i), out);
}

// "text:DOC": logs what the player reads in that document or open system
// panel, one line "OPEN-TEXT DOC: run" a text run, then "OPEN-TEXT DOC fim".
void logShownText(Game& game, const std::string& name) {
    Rml::ElementDocument* document = scriptDocument(game, name);
    if (!document)
        if (const SysPanel* panel = shownSysPanel(game, name)) document = panel->document;
    std::vector<std::string> runs;
    if (document && document->IsVisible(true)) gatherShownText(document, runs);
    for (const std::string& run : runs) SDL_Log("OPEN-TEXT %s: %s", name.c_str(), run.c_str());
    SDL_Log("OPEN-TEXT %s fim", name.c_str());
}

// How long a "wait:" step's panel is held by what is still on its way:
// the polls its replies announced, and the pictures they name.
constexpr Uint64 kPollsHoldMs = 5000;
constexpr Uint64 kPicturesHoldMs = 60000;
struct InFlightHolds {
    bool polls = false;
    bool pictures = false;
};

// "wait:DOC:ACT[:ID]": whether that document shows the button the same
// "press:" step would click. Such buttons often come with a reply or a push
// of the service, which keeps its own pace, not the game clock's. DOC may
// also be the key of a system panel, which must then be open with the
// replies to its calls in and, while `inFlightHolds` holds them, a poll report handled
// since its last own reply (the service hands out the pushes a reply
// announces on the next poll, whose pushes come before its report) and no
// picture download in flight nor interface picture still read or decoded
// (the pictures the replies name); "wait:KEY" alone waits for just that. "battle" waits for
// the battle screen, which a service's push opens at its own pace, "!battle" for its close;
// "toast" for a toast message that came up since the step before ran (one a
// reply or a push shows), "!toast" for none on the screen.
bool scriptTargetShown(Game& game, const std::string& what, InFlightHolds inFlightHolds) {
    // A battle may open and close again between two looks, at long frames:
    // that it opened (or closed) since the step before ran counts.
    if (what == "battle")
        return game.battle && (game.battle->battleOpen || game.battle->battlesOpened > script.battlesOpenedBefore);
    if (what == "!battle")
        return game.battle && (!game.battle->battleOpen || game.battle->battlesClosed > script.battlesClosedBefore);
    // A toast lasts a few game seconds, which one long frame can cover
    // whole: that one came up counts, not that it still shows.
    if (what == "toast") return game.hud && game.hud->toastsShown > script.toastsBefore;
    if (what == "!toast") return game.hud && !(game.hud->toastUntil > game.gameTime);
    // A take-off answered, either way: the hero flies, or the service said
    // why not. Its toast lasts a few game seconds, which a step's interval
    // and a few long frames outlast: the answer counts, not the toast.
    if (what == "flight")
        return game.player.isFlying || (game.hud && game.hud->flightAnswers > script.flightAnswersBefore);
    const std::size_t colon = what.find(':');
    const std::string name = what.substr(0, colon);
    Rml::ElementDocument* document = scriptDocument(game, name);
    if (!document) {
        const SysPanel* panel = shownSysPanel(game, name);
        if (!panel || !panel->callsAwaiting.empty()) return false;
        if (inFlightHolds.polls && game.start->pollReports < panel->pollReportsAwaited) return false;
        if (inFlightHolds.pictures && ((game.assets && game.assets->inFlight.load() != 0) || uiImagesLoading() != 0))
            return false;
        if (colon == std::string::npos) return true;
        document = panel->document;
    }
    if (colon == std::string::npos || !document->IsVisible(true)) return false;
    std::string act, id;
    splitActionId(what.substr(colon + 1), act, id);
    // "!ACT": until the document no longer shows that button (a scene
    // that has played to its end takes its play button away).
    const bool gone = !act.empty() && act[0] == '!';
    if (gone) act.erase(0, 1);
    std::string selector = "[data-act=\"" + act + "\"]";
    if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
    Rml::Element* target = document->QuerySelector(selector);
    return (target && target->IsVisible(true)) != gone;
}

// "KEY:#ID" of a "wait:KEY:#ID" step: the element ID of the open system
// panel KEY (or of the document a "press:" step names) whose image it
// watches; false for any other wait.
bool imageWaitTarget(const std::string& what, std::string& key, std::string& id) {
    const std::size_t colon = what.find(':');
    if (colon == std::string::npos || what.compare(colon + 1, 1, "#") != 0 || colon + 2 >= what.size()) return false;
    key = what.substr(0, colon);
    id = what.substr(colon + 2);
    return true;
}

// The image the watched element of a "wait:KEY:#ID" step shows: its source,
// "" while it has none or the document or element is not there. Read before
// the panels' own views of the frame, it is what the last frame drew.
std::string watchedImage(Game& game, const std::string& what) {
    std::string key, id;
    if (!imageWaitTarget(what, key, id)) return {};
    Rml::ElementDocument* document = scriptDocument(game, key);
    if (!document) {
        const SysPanel* panel = shownSysPanel(game, key);
        document = panel ? panel->document : nullptr;
    }
    Rml::Element* element = document && document->IsVisible(true) ? document->GetElementById(id) : nullptr;
    return element && element->IsVisible(true) ? element->GetAttribute("src") : std::string();
}

// A figure that never moves on (its frames not animated, or not one of them
// decoded) would hold an image wait for ever: it holds it this long of
// wall time at most, and the checks that needed the change then fail.
constexpr Uint64 kImageWaitMs = 10000;

}  // namespace

// The steps of QZ_OPEN_SEQ, read once.
void readScriptSteps() {
    if (script.read) return;
    script.read = true;
    script.steps = expandPanelShares(expandPanelSteps(splitSteps(testHooks().openSeq.get())));
}

bool scriptedStepAimsAtBattle() {
    readScriptSteps();
    if (script.next >= script.steps.size()) return false;
    const std::string& step = script.steps[script.next];
    for (const char* prefix : {"wait:battle:", "press:battle:", "dclick:battle:"})
        if (step.rfind(prefix, 0) == 0) return true;
    return false;
}

void resetSystemsScriptState() {
    script = ScriptState{};
    resetMapSettled();
    resetFlyDemoState();
    resetWindowWalk();
    resetScriptedDrag();
}

void runScriptedSequence(Game& game) {
    readScriptSteps();
    if (script.secondClickFrames > 0 && --script.secondClickFrames == 0) {
        SDL_Window* window = game.ui ? game.ui->window() : nullptr;
        pushPointerButton(window, true, script.secondClickX, script.secondClickY, 2);
        pushPointerButton(window, false, script.secondClickX, script.secondClickY, 2);
        // Logged, so that a run shows which step's effects the click came after.
        SDL_Log("OPEN dclick: segundo clique em %.0f,%.0f", script.secondClickX, script.secondClickY);
    }
    // A double click's second click still to come holds the later steps:
    // frames longer than a step's interval would let the next step run
    // first, and the click then falls on what that step opened (a window
    // opened again under the button that closed it). Pushed, it is handled
    // before whatever the next step pushes after it.
    if (script.secondClickFrames > 0) return;
    // A window walk holds the later steps until it ends.
    if (windowWalkFrame(game)) return;
    // So does a mouse drag.
    if (scriptedDragFrame(game)) return;
    // And a tile of the systems window on its way to be pressed.
    if (systemsTileFrame(game)) return;
    // Whether a step ran in the frame before this one.
    const bool ranLastFrame = std::exchange(script.ranLastFrame, false);
    const bool ready = script.next == 0 ? scriptedStepsMayBegin(game) : mapShownWithoutLoadingScreen(game);
    script.pace.frameAt(game.gameTime, ready);
    if (script.next < script.steps.size() && script.pace.due(game.gameTime)) {
        const std::size_t index = script.next;
        // The screenshot shows the screen before its step: it is taken at the
        // end of this frame and the step runs in the next one, whichever
        // per-frame view would otherwise draw the step's effect first.
        const char* shots = testHooks().seqShot.get();
        if (shots && game.renderer && !script.shotTaken) {
            // One picture per frame: another asked for in this one (the
            // panel script's) makes this one wait for the next frame.
            if (!game.renderer->pendingScreenshot().empty()) return;
            // Nor in the frame after a step ran: what that step started
            // (a click handled, a call sent) is drawn a frame later.
            if (ranLastFrame) return;
            script.shotTaken = true;
            game.renderer->requestScreenshot(std::string(shots) + "/passo" + std::to_string(index) + ".bmp");
            return;
        }
        const std::string step = script.steps[index];
        std::string awaited;
        const bool waits = startsWith(step, "wait:", awaited);
        if (waits && script.waitDueTicks == 0) script.waitDueTicks = SDL_GetTicks64();
        std::string imageKey, imageId;
        if (waits && imageWaitTarget(awaited, imageKey, imageId)) {
            // The shot asked for in the frame before is taken: what the
            // element shows now is what that shot holds. Until it shows
            // another image than the step before left, the shot is taken
            // again at the end of this frame (or, when another picture is
            // asked for in it, of the next).
            const std::string image = watchedImage(game, awaited);
            const bool moved = !image.empty() && image != script.imageBefore && isUiImageDrawn(image);
            if (!moved && SDL_GetTicks64() - script.waitDueTicks < kImageWaitMs) {
                if (!script.waitLogged) SDL_Log("OPEN %s: esperando", step.c_str());
                script.waitLogged = true;
                if (shots && game.renderer && game.renderer->pendingScreenshot().empty())
                    game.renderer->requestScreenshot(std::string(shots) + "/passo" + std::to_string(index) + ".bmp");
                else
                    script.shotTaken = false;
                return;
            }
            if (!moved) SDL_Log("OPEN %s: a imagem continua a mesma (%s)", step.c_str(), image.c_str());
        }
        // Polls that stopped answering would hold the wait for ever: they
        // hold it for a few seconds of wall time at most. A picture's fetch
        // always ends, painted, failed or given up, but a loaded machine
        // paints slowly: pictures hold it much longer, so that the wait
        // ends on them and not on the machine's speed.
        const Uint64 waited = SDL_GetTicks64() - script.waitDueTicks;
        const InFlightHolds inFlightHolds{waited < kPollsHoldMs, waited < kPicturesHoldMs};
        // A reply read this frame reaches its panel's markup later in the
        // frame, and the pictures the markup names are asked for by the
        // layout after that: the wait ends once its condition has held
        // through a layout, never in the frame the last reply came.
        const std::uint64_t layouts = game.ui ? game.ui->layoutPasses() : 0;
        if (waits && imageId.empty() &&
            !script.waitHeld.met(scriptTargetShown(game, awaited, inFlightHolds), layouts)) {
            // Held, past its time, until the button shows; its picture is
            // taken once, when the step came due.
            if (!script.waitLogged) SDL_Log("OPEN %s: esperando", step.c_str());
            script.waitLogged = true;
            return;
        }
        script.waitLogged = false;
        script.waitDueTicks = 0;
        script.waitHeld.reset();
        script.shotTaken = false;
        script.flightAnswersBefore = game.hud ? game.hud->flightAnswers : 0;
        script.toastsBefore = game.hud ? game.hud->toastsShown : 0;
        script.battlesOpenedBefore = game.battle ? game.battle->battlesOpened : 0;
        script.battlesClosedBefore = game.battle ? game.battle->battlesClosed : 0;
        ++script.next;
        script.pace.ran(game.gameTime, kScriptStepSeconds, waits);
        script.ranLastFrame = true;
        SDL_Log("OPEN %s", step.c_str());
        // An image wait next: what its element shows before this step's
        // effects, the frame this step's shot holds.
        std::string nextKey, nextId, nextAwaited;
        if (script.next < script.steps.size() && startsWith(script.steps[script.next], "wait:", nextAwaited) &&
            imageWaitTarget(nextAwaited, nextKey, nextId))
            script.imageBefore = watchedImage(game, nextAwaited);
        if (!waits) runScriptedStep(game, step);
    }
    if (testHooks().sysOpen.get() && !script.autoOpened && game.screenState == kScreenMap && game.gameTime > 8.0) {
        script.autoOpened = true;
        game.openSystems();
        if (const char* scroll = testHooks().sysScroll.get()) game.systemsState->systemsScroll = static_cast<float>(std::atof(scroll));
    }
}

void runScriptedStep(Game& game, const std::string& step) {
    std::string rest, act, id;
    if (step == "mem") {
        SDL_Log("MEM %s", memoryReport(game).c_str());
    } else if (step == "bag") {
        game.openBag();
    } else if (step == "market") {
        game.openMarket();
    } else if (step == "systems") {
        game.openSystems();
    } else if (step == "casino") {
        game.openCasino(false);
    } else if (step == "map") {
        openMapPanel(game);
    } else if (step == "pet") {
        game.openPet();
    } else if (step == "skills") {
        game.openSkills();
    } else if (step == "char") {
        game.openCharacter();
    } else if (step == "combat") {
        game.openCombat();
    } else if (startsWith(step, "walk:", rest)) {
        startWindowWalk(game, rest, true);
    } else if (startsWith(step, "look:", rest)) {
        startWindowWalk(game, rest, false);
    } else if (startsWith(step, "poke:", rest) || startsWith(step, "tour:", rest) || startsWith(step, "ground:", rest)) {
        startWindowWalk(game, step, true);
    } else if (step == "lobby" || startsWith(step, "world:", rest)) {
        startWindowWalk(game, step, false);
    } else if (startsWith(step, "live:", rest)) {
        logLiveCounts(game, rest);
    } else if (startsWith(step, "text:", rest)) {
        logShownText(game, rest);
    } else if (startsWith(step, "npc:", rest)) {
        if (!game.tapSceneNpc(rest)) SDL_Log("OPEN %s: nenhum desses NPCs na cena", step.c_str());
    } else if (startsWith(step, "key:", rest)) {
        game.onKeyDown(SDL_GetKeyFromName(rest.c_str()));
    } else if (startsWith(step, "press:cfg:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.configDoc, act, id);
    } else if (startsWith(step, "press:char:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.characterState->charDoc, act, id);
    } else if (step == "cdump" && game.characterState->charDoc) {
        dumpCharacterSheet(game.characterState->charDoc);
    } else if (startsWith(step, "press:buy:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.marketState->buyDoc, act, id);
    } else if (startsWith(step, "press:npcshop:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.marketState->npcShop.npcShopWindow, act, id);
    } else if (startsWith(step, "press:modal:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.characterState->modalDoc, act, id);
    } else if (startsWith(step, "press:quiz:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.eventsState->quizDoc, act, id);
    } else if (startsWith(step, "press:pack:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.inventoryState->packageChoice.packageChoiceDocument, act, id);
    } else if (startsWith(step, "press:battle:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.battle ? game.battle->battleDoc : nullptr, act, id);
    } else if (startsWith(step, "press:hud:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.hudDoc, act, id);
    } else if (startsWith(step, "press:bag:", rest)) {
        splitActionId(rest, act, id);
        scriptedPress(game, game.inventoryState->bagDocument, act, id);
    } else if (startsWith(step, "dclick:", rest) && scriptDocument(game, rest.substr(0, rest.find(':')))) {
        // "dclick:DOC:ACT[:ID]": that button double-clicked like a mouse.
        const std::size_t colon = rest.find(':');
        splitActionId(colon == std::string::npos ? std::string() : rest.substr(colon + 1), act, id);
        scriptedPress(game, scriptDocument(game, rest.substr(0, colon)), act, id, 2);
    } else if (tradeScriptStep(game, step)) {
    } else if (startsWith(step, "press:", rest) && scriptDocument(game, rest.substr(0, rest.find(':')))) {
        // "press:skills:ACT[:ID]", "press:combat:ACT[:ID]": that button of the window, like a mouse.
        const std::size_t colon = rest.find(':');
        splitActionId(colon == std::string::npos ? std::string() : rest.substr(colon + 1), act, id);
        scriptedPress(game, scriptDocument(game, rest.substr(0, colon)), act, id);
    } else if (startsWith(step, "press:", rest) && rest.find(':') != std::string::npos &&
               shownSysPanel(game, rest.substr(0, rest.find(':')))) {
        // "press:KEY:ACT[:ID]": that button of the open system panel KEY, like a mouse.
        splitActionId(rest.substr(rest.find(':') + 1), act, id);
        scriptedPress(game, shownSysPanel(game, rest.substr(0, rest.find(':')))->document, act, id);
    } else if (startsWith(step, "press:", rest)) {
        pushScriptedKey(game, SDL_GetKeyFromName(rest.c_str()));
    } else if (startsWith(step, "type:", rest)) {
        pushScriptedText(game, percentDecoded(rest));
    } else if (startsWith(step, "cmode:", rest)) {
        game.charTabSelect(std::atoi(rest.c_str()));
    } else if (startsWith(step, "qact:", rest)) {
        splitActionId(rest, act, id);
        // A copy: the handler replaces itself when it rebuilds the window.
        if (const auto handler = game.characterState->starAddAction) handler(act, id);
    } else if (step == "starqual") {
        game.openStarAdd();
    } else if (startsWith(step, "hud:", rest)) {
        // "hud:ACT[:ID]", as a HUD button with that action and id.
        splitActionId(rest, act, id);
        if (game.hudAction) game.hudAction(act, id);
    } else if (startsWith(step, "mset:", rest)) {
        const std::size_t eq = rest.find('=');
        if (game.characterState->modalDoc && eq != std::string::npos) setValueById(game.characterState->modalDoc, rest.substr(0, eq), rest.substr(eq + 1));
    } else if (startsWith(step, "mact:", rest)) {
        splitActionId(rest, act, id);
        if (ModalAction action = game.characterState->modalAction) action(act, id);  // a copy: the call may close the dialog
    } else if (startsWith(step, "buse:", rest)) {
        const int templateId = std::atoi(rest.c_str());
        long long instance = 0;
        auto items = game.inventory.is_object() ? game.inventory.find("items") : game.inventory.end();
        if (items != game.inventory.end() && items->is_array()) {
            for (const json& item : *items) {
                if (!item.is_object()) continue;
                auto tid = item.find("templateId");
                if (tid == item.end() || !tid->is_number()) continue;
                if (jsonAsInt(*tid) != templateId) continue;
                instance = static_cast<long long>(jsonAsId(jsonMember(item, "instanceId")));
                break;
            }
        }
        SDL_Log("BUSE tid=%d inst=%lld", templateId, instance);
        if (instance >= 1) game.bagUse(instance, false);
    } else if (startsWith(step, "bact:", rest)) {
        game.bagItemAction(rest, "");
    } else if (startsWith(step, "btap:", rest)) {
        game.bagTapTest(std::atoi(rest.c_str()));
    } else if (startsWith(step, "petact:", rest)) {
        splitActionId(rest, act, id);
        game.petAction(act, id);
    } else if (startsWith(step, "mclass:", rest)) {
        if (game.characterState->modalDoc) setClassById(game.characterState->modalDoc, "box", rest, true);
    } else if (step == "mdump" && game.characterState->modalDoc) {
        dumpModal(game.characterState->modalDoc);
    } else if (startsWith(step, "sysact:", rest)) {
        splitActionId(rest, act, id);
        openFeatureByKey(game, act, id);
    } else if (startsWith(step, "pact:", rest)) {
        const std::size_t colon = rest.find(':');
        if (colon == std::string::npos) return;
        auto it = game.sysPanels.find(rest.substr(0, colon));
        if (it == game.sysPanels.end() || !it->second) return;
        splitActionId(rest.substr(colon + 1), act, id);
        it->second->action(act, id);
    } else if (startsWith(step, "ptap:", rest)) {
        scriptedPanelTap(game, rest);
    } else if (startsWith(step, "mdrag:", rest)) {
        startScriptedDrag(game, rest);
    } else if (startsWith(step, "systile:", rest)) {
        script.tileKey = rest;
        script.tilePhase = script.tileFrames = script.tileEscapes = script.tileDrags = 0;
    } else if (startsWith(step, "mclick:", rest)) {
        startScriptedDrag(game, rest + "|" + rest);
    } else if (startsWith(step, "pdrag:", rest)) {
        scriptedPanelDrag(game, rest);
    } else if (startsWith(step, "sysq:", rest)) {
        game.systemsState->systemsSearch = rest;
        setValueById(game.systemsState->systemsDoc, "srch", rest);
        game.systemsState->systemsDirty = true;
    } else if (step == "tap:char") {
        scriptedTap(game, game.characterState->charDoc);
    } else if (step == "tap:pet") {
        scriptedTap(game, game.petsState->petDoc);
    } else if (step == "tap:bag") {
        scriptedTap(game, game.inventoryState->bagDocument);
    } else {
        game.openSysPanel(step);
    }
}

void scriptedTap(Game& game, Rml::ElementDocument* document) {
    if (!document) return;
    Rml::Element* target = nullptr;
    for (int i = 0; i < document->GetNumChildren() && !target; ++i) {
        Rml::Element* child = document->GetChild(i);
        if (child && !child->isText() && child->IsVisible() && child->GetOffsetWidth() > 1.0f) target = child;
    }
    if (!target) return;
    const Rml::Vector2f at = target->GetAbsoluteOffset();
    pushScriptedClick(game, at.x + 16.0f, at.y + 4.0f);
}

void scriptedPress(Game& game, Rml::ElementDocument* document, const std::string& act, const std::string& id,
                   int clicks) {
    if (!document) return;
    std::string selector = "[data-act=\"" + act + "\"]";
    if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
    Rml::Element* target = document->QuerySelector(selector);
    if (!target || !target->IsVisible(true)) {
        SDL_Log("OPEN %s: nada para apertar", selector.c_str());
        return;
    }
    // The middle of the button as drawn: a scaled window draws its buttons
    // away from their layout boxes.
    const Rml::Vector2f at = target->GetAbsoluteOffset();
    Rml::Vector2f centre{at.x + target->GetOffsetWidth() / 2.0f, at.y + target->GetOffsetHeight() / 2.0f};
    Rml::Rectanglef drawn;
    if (Rml::Paint::elementScreenBox(target, drawn)) centre = {drawn.x + drawn.width / 2.0f, drawn.y + drawn.height / 2.0f};
    // A click that another element would take is still sent, with a line that says which one.
    if (Rml::Context* context = game.ui ? game.ui->context() : nullptr) {
        Rml::Element* over = context->GetElementAtPoint(centre);
        bool reaches = false;
        for (Rml::Element* e = over; e && !reaches; e = e->GetParentNode()) reaches = e == target;
        if (!reaches)
            SDL_Log("OPEN %s: coberto por <%s id=\"%s\">", selector.c_str(), over ? over->GetTagName().c_str() : "nada",
                    over ? over->GetId().c_str() : "");
    }
    pushScriptedClick(game, centre.x, centre.y);
    if (clicks == 2) {
        script.secondClickFrames = 2;
        script.secondClickX = centre.x;
        script.secondClickY = centre.y;
    }
}

void pushScriptedClick(Game& game, float pixelX, float pixelY) {
    SDL_Window* window = game.ui ? game.ui->window() : nullptr;
    pushPointerMove(window, pixelX, pixelY);
    pushPointerClick(window, pixelX, pixelY);
}

}  // namespace qz
