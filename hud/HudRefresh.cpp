// The HUD's per-frame refresh: shows or hides the HUD with the map, runs the
// windows' per-frame views in their fixed order, and turns the HUD state into
// classes, styles and texts of the document. Every write is guarded by the
// value written last, so a frame in which nothing changed writes nothing and
// lays out nothing; only running pulses write each frame.
#include "hud/HudRefresh.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "game/StartState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/chat/LinkMarkup.h"
#include "hud/StatusBars.h"
#include "hud/QuestGuide.h"
#include "hud/chat/Chat.h"
#include "hud/menus/Menus.h"
#include "hud/settings/Settings.h"
#include "inventory/InventoryState.h"
#include "inventory/InventoryViews.h"
#include "market/MarketViews.h"
#include "net/NetThread.h"
#include "panels/SystemsState.h"
#include "panels/SystemsWindow.h"
#include "panels/WindowGuard.h"
#include "panels/pets/PetViews.h"
#include "panels/pets/PetsState.h"
#include "panels/vip/VipState.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/TestHooks.h"
#include "world/WorldState.h"
#include "world/scene/ActorLabels.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Text lines of the chat for each chat size 0..4. chatHeight cuts the last two entries down when
// the window is too low for them.
constexpr int kChatLines[5] = {3, 5, 9, 14, 20};
constexpr float kTempBagSizeDp = 31.0f;
// Seconds of game time that a shown ping stays before the next median replaces it.
constexpr double kPingWindow = 15.0;
constexpr double kTestWorldDelay = 20.0;

// The third field is the name under which refreshHud passes the view to guardWindow; several views
// may share one. The views also run while the HUD is hidden, so each must cope with that.
const std::array<HudFrameView, kHudFrameViewCount> kFrameViews = {{
    {"syncConfig", [](Game& g) { syncConfig(g); }, "settings"},
    {"syncBag", [](Game& g) { g.syncBag(); }, "bag"},
    {"syncFlyToBag", [](Game& g) { g.syncFlyToBag(); }, "bag"},
    {"syncCharacter", [](Game& g) { g.syncCharacter(); }, "character"},
    {"syncBattle", [](Game& g) { g.syncBattle(); }, "battle-screen"},
    {"syncRevive", [](Game& g) { g.syncRevive(); }, "battle-screen"},
    {"syncCombat", [](Game& g) { g.syncCombat(); }, "battle"},
    {"syncActorMenu", [](Game& g) { g.syncActorMenu(); }, "hud"},
    {"syncTrade", [](Game& g) { syncTrade(g); }, "hud"},
    {"syncMessenger", [](Game& g) { g.syncMessenger(); }, "messenger"},
    {"syncSocial", [](Game& g) { g.syncSocial(); }, "hud"},
    {"syncSkills", [](Game& g) { g.syncSkills(); }, "skills"},
    {"syncMarket", [](Game& g) { g.syncMarket(); }, "market"},
    {"syncCasino", [](Game& g) { syncCasino(g); }, "casino"},
    {"syncSystemsMenu", [](Game& g) { syncSystemsMenu(g); }, "systems"},
    {"syncSysPanels", [](Game& g) { g.syncSysPanels(); }, "hud"},
    {"syncTitles", [](Game& g) { g.syncTitles(); }, "titles"},
    {"syncPet", [](Game& g) { syncPet(g); }, "pet"},
}};

// Pixels per dp, or 1 without an interface. The floor of 0.5 keeps chatHeight, which divides by
// it, away from a division by zero.
float dpScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// The format must take exactly one double. Text beyond 47 characters is cut off, which the short
// numbers written here do not reach.
std::string fixed(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Opacity of a glow that pulses from 0 to `peak` and back over `period` seconds.
std::string pulse(double gameTime, float period, float peak) {
    // The phase comes from the game time and not from the start of the glow, so glows of the same
    // period beat together and one may begin in mid-pulse. With period 1.6 and peak 0.32, time 0.4
    // gives 0.16 and time 0.8 gives the full 0.32.
    const float t = static_cast<float>(gameTime);
    return fixed("%.2f", (0.5f - std::cos(t * 6.2832f / period) * 0.5f) * peak);
}

// While the glow lasts the opacity is written each frame; `written` remembers that, so the first
// frame after the end writes 0.00 once and later frames write nothing. Each glow needs a flag of
// its own that lasts between frames.
void writeGlow(Game& game, const char* id, double glowEnd, bool& written) {
    if (game.gameTime < glowEnd) {
        setPropertyById(game.hudDoc, id, "opacity", pulse(game.gameTime, 1.1f, 0.55f));
        written = true;
    } else if (written) {
        setPropertyById(game.hudDoc, id, "opacity", "0.00");
        written = false;
    }
}

void setVisibility(Game& game, bool visible) {
    if (visible) {
        if (game.labelsDoc) game.ui->showDocument(game.labelsDoc);
        game.ui->showDocument(game.hudDoc);
    } else {
        game.ui->hideDocument(game.hudDoc);
        if (game.labelsDoc) game.ui->hideDocument(game.labelsDoc);
    }
    // The status block is synced only while the HUD is visible, so a flag set on hiding waits here
    // until the HUD is shown again.
    game.hud->statusDirty = true;
}

// Asks for the inventory every 30 seconds, but only with the HUD visible, the bag closed and the
// battle not in phase 5.
void inventoryRefresh(Game& game, bool visible) {
    HudState& hud = *game.hud;
    const bool second = game.battle->battlePhase == 5;
    if (second != hud.secondBattleSeen) {
        // Leaving phase 5 brings the next request forward to at most 1.5 seconds from now: one due
        // at 130 moves to 111.5 when the phase ends at 110. A request already overdue keeps its
        // time and goes out in this same frame.
        if (hud.secondBattleSeen) hud.nextInventoryRefresh = std::min(hud.nextInventoryRefresh, game.gameTime + 1.5);
        hud.secondBattleSeen = second;
    }
    if (visible && !game.inventoryState->bagOpen && !second && game.gameTime >= hud.nextInventoryRefresh) {
        // The time moves on even without a connection, so a missing one is tried again after 30
        // seconds and not each frame.
        hud.nextInventoryRefresh = game.gameTime + 30.0;
        if (game.net) game.net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nlohmann::json::object());
    }
}

void tempBagButton(Game& game) {
    HudState& hud = *game.hud;
    const nlohmann::json* list = jsonFind(game.inventory, "tempBag");
    // A missing or malformed list counts as empty, which hides the button. The cap keeps the size
    // within an int.
    const int count = list && list->is_array() ? static_cast<int>(std::min<std::size_t>(list->size(), 1u << 30)) : 0;
    if (count != hud.tempBagShown) {
        hud.tempBagShown = count;
        setPropertyById(game.hudDoc, "tempbag", "display", count > 0 ? "block" : "none");
        setTextById(game.hudDoc, "tb-n", std::to_string(count));
        hud.tempBagPosDirty = true;
    }
    if (count <= 0) return;
    // Placing happens only while the button is shown; a position marked dirty at count zero stays
    // marked until items arrive.
    if (hud.tempBagPosDirty) placeTempBagButton(game);
    setPropertyById(game.hudDoc, "tb-glow", "opacity", pulse(game.gameTime, 1.6f, 0.32f));
}

void noticeDots(Game& game) {
    HudState& hud = *game.hud;
    // Two independent bits: 2 for the time card hint, 1 for unread mail, so 3 means both. The dots
    // light for either, but a change from 3 to 1 still passes the check below and marks the
    // systems state, although the dots stay lit.
    const int state = (game.gameTime < game.vipState->timeCardHintUntil ? 2 : 0) + (game.socialState->mailBadgeCount > 0 ? 1 : 0);
    if (state == hud.hudBadgeState) return;
    hud.hudBadgeState = state;
    setClassById(game.hudDoc, "sys-dot", "on", state != 0);
    setClassById(game.hudDoc, "side-dot", "on", state != 0);
    game.systemsState->systemsDirty = true;
    game.systemsState->favBarSignature.clear();
}

void delayedPetWindow(Game& game, bool visible, bool& stop) {
    double& at = game.petsState->petOpenAt;
    // Written as a negated comparison so that zero, negative values and NaN all mean that no
    // opening is pending.
    if (!(at > 0.0) || game.gameTime < at) return;
    // The time is left in place while the HUD is hidden, so the request is tried again each frame
    // until the HUD shows.
    if (!visible) {
        stop = true;
        return;
    }
    // Cleared before the window opens, so that one request opens it once.
    at = -1.0;
    game.openPet();
}

// Applies the collapse, lock and row flags in one go when hudDirty is set. Code that changes one
// of these flags must set hudDirty or hudRefreshPending, or the document keeps the old state.
void hudFlags(Game& game) {
    HudState& hud = *game.hud;
    if (!hud.hudDirty) return;
    hud.hudDirty = false;
    Rml::ElementDocument* doc = game.hudDoc;
    const HudLayoutState& f = game.world->layout;
    const bool editing = hud.hudEditorOpen;
    // The editor shows collapsed pieces opened out, without touching the stored flag, so the
    // player's own state returns when the editor closes.
    const bool sideShut = f.sideCollapsed && !editing;
    setClassById(doc, "side", "shut", sideShut);
    setClassById(doc, "side-toggle", "shut", sideShut);
    // Item 5 is the side bar's block. Hiding it in the layout has the same effect on these three
    // elements as collapsing it.
    const bool sideHidden = hudLayoutItem(game, 5).hidden && !editing;
    for (const char* id : {"mail", "tcard", "hmtact"}) setClassById(doc, id, "sideshut", sideShut || sideHidden);
    const bool favShut = f.favBarCollapsed && !editing;
    setClassById(doc, "favbar", "shut", favShut);
    setClassById(doc, "favs-toggle", "shut", favShut);
    setClassById(doc, "lock", "on", f.hbLocked);
    setClassById(doc, "q-pk", "off", !game.battle->pkOpen);
    // Slots 10 to 29 and the two extra cores appear together, and only at exactly three rows; any
    // other value leaves slots 0 to 9.
    const char* rows = f.hbRows == 3 ? "block" : "none";
    for (int i = 10; i < 30; ++i) setPropertyById(doc, "hs-" + std::to_string(i), "display", rows);
    setPropertyById(doc, "core2", "display", rows);
    setPropertyById(doc, "core3", "display", rows);
    setClassById(doc, "hb-prev", "exp", f.hbRows == 3);
    const char* guide = !f.guideClosed || editing ? "block" : "none";
    for (const char* id : {"guide-col", "guide-title", "guide-x", "guide-bg"}) setPropertyById(doc, id, "display", guide);
    setClassById(doc, "guide-bg", "shut", f.guideCollapsed);
    setPropertyById(doc, "guide-text", "display", f.guideClosed || f.guideCollapsed ? "none" : "block");
    // The bytes are the UTF-8 form of the minus sign U+2212, not the ASCII hyphen.
    setTextById(doc, "guide-col", f.guideCollapsed ? "+" : "\xE2\x88\x92");
    setClassById(doc, "c-lock", "on", game.hud->chat.chatLocked);
}

void locationBox(Game& game) {
    const std::string label = worldLabel(game.start->currentLine);
    const std::string& map = game.world->mapName;
    // Clamped before the cast because converting a float beyond the integer's range is undefined.
    // The fraction is dropped, so the box is rewritten only when a whole coordinate changes.
    const std::string coords = std::to_string(static_cast<long long>(std::clamp(game.player.x, -1e9f, 1e9f))) + "," +
                               std::to_string(static_cast<long long>(std::clamp(game.player.y, -1e9f, 1e9f)));
    std::string key = label + "|" + map + "|" + coords;
    if (key == game.hud->locationKey) return;
    game.hud->locationKey = std::move(key);
    // An estimate from the text length, not a measurement: 20 characters give (20 + 5) * 5.9 + 30
    // = 177.5, so the box is 177dp wide and its text 153dp. The sizes are bytes, so an accented
    // letter counts more than once.
    const double width = (static_cast<double>(coords.size() + label.size() + map.size()) + 5.0) * 5.9 + 30.0;
    const int w = static_cast<int>(std::clamp(width, 150.0, 330.0));
    setPropertyById(game.hudDoc, "locbar", "width", std::to_string(w) + "dp");
    setPropertyById(game.hudDoc, "loctext", "width", std::to_string(w - 24) + "dp");
    setRmlById(game.hudDoc, "loctext",
               "<span class=\"lw\">" + label + "</span><span class=\"ls\">&nbsp;&nbsp;|&nbsp;&nbsp;</span>" +
                   escapeRml(map) + "&nbsp;&nbsp;<span class=\"lp\">" + coords + "</span>");
}

void testWorldHook(Game& game) {
    const EnvHook& hook = testHooks().testWorld;
    HudState& hud = *game.hud;
    if (!hook || hud.testWorldFired) return;
    // A negative time means not started. The wait begins at the first frame that gets here, which
    // needs a visible HUD, and not at program start.
    if (hud.testWorldSeenAt < 0.0) hud.testWorldSeenAt = game.gameTime;
    if (game.gameTime - hud.testWorldSeenAt > kTestWorldDelay && game.hudAction) {
        // Marked before the action runs, so the hook fires at most once. Without an action handler
        // the mark stays unset and the hook keeps waiting.
        hud.testWorldFired = true;
        game.hudAction("wsel", hook.value);
    }
}

void chatHeight(Game& game) {
    HudState& hud = *game.hud;
    const int level = std::clamp(hud.chat.chatSize, 0, 4);
    int lines = kChatLines[level];
    // The two largest sizes must fit into three quarters of the window height, less 135dp, at
    // 11.6dp a line. A window of 400dp leaves 165dp, hence 14 + 5 = 19 lines: size 4 drops from 20
    // to 19, and size 3 keeps its 14.
    if (level >= 3) {
        const float heightDp = static_cast<float>(game.renderer ? game.renderer->windowHeight : 0) / dpScale(game);
        const float fit = 5.0f + std::trunc((heightDp * 0.75f - 135.0f) / 11.6f);
        // The floor of 9 equals size 2, so in a low window the larger sizes never become smaller
        // than the middle one. It also covers a missing renderer, whose height of 0 makes the fit
        // negative.
        lines = std::max(std::min(lines, static_cast<int>(std::max(fit, -1e6f))), 9);
    }
    if (lines == hud.chatLinesApplied) return;
    hud.chatLinesApplied = lines;
    // Height relative to the five-line chat. Size 1 gives 0 and the base heights below; size 0,
    // with three lines, gives -23.2 and a box of 60.8dp.
    const double g = (lines - 5) * 11.6;
    setPropertyById(game.hudDoc, "cbox", "height", fixed("%.1fdp", g + 84.0));
    setPropertyById(game.hudDoc, "clog", "height", fixed("%.1fdp", g + 58.0));
    for (const char* id : {"cmin", "c-exp", "c-col", "c-clr", "c-lock"})
        setPropertyById(game.hudDoc, id, "bottom", fixed("%.1fdp", g + 115.0));
    // Must come before refreshChatPanel in the frame, so that the panel sees the new height at
    // once.
    hud.chat.chatDirty = true;
}

// Redraws all 30 slots whenever hotbarDirty is set, including those hidden by the row setting, so
// that unfolding the rows needs no redraw of the icons.
void hotbarIcons(Game& game) {
    if (!game.battle->hotbarDirty) return;
    game.battle->hotbarDirty = false;
    for (int i = 0; i < 30; ++i) {
        const HotbarEntry& slot = game.battle->hotbar[static_cast<std::size_t>(i)];
        std::string icon, level;
        if ((slot.kind == "skill" || slot.kind == "petskill") && slot.id != 0) {
            const auto it = game.battle->skillTable.find(slot.id);
            if (it != game.battle->skillTable.end()) {
                icon = resCodePath(it->second.iconCode);
                if (it->second.level > 0) level = "L" + std::to_string(it->second.level);
            }
        }
        // Pet skills look in the common skill table first; this second source serves only those
        // that got no icon there.
        if (slot.kind == "petskill" && icon.empty()) icon = resCodePath(game.petSkillIcon(slot.id));
        if (slot.kind == "item" && slot.id != 0) icon = game.shortcutIconPath("item", slot.id);
        const std::string n = std::to_string(i);
        // An empty slot keeps its old image source and is merely hidden by the next write.
        if (!icon.empty())
            if (Rml::Element* e = game.hudDoc->GetElementById("hk-ico-" + n)) e->SetAttribute("src", icon);
        setPropertyById(game.hudDoc, "hk-ico-" + n, "display", icon.empty() ? "none" : "block");
        setRmlById(game.hudDoc, "hk-lv-" + n, level);
        setPropertyById(game.hudDoc, "hk-lv-" + n, "display", level.empty() ? "none" : "block");
    }
}

void pingView(Game& game) {
    HudState& hud = *game.hud;
    const int sample = game.pingMs;
    // Only a changed reading is collected, so a steady ping enters once however many frames it
    // lasts. Values below 1 are remembered as the last reading but never counted.
    if (sample != hud.pingLastSample) {
        hud.pingLastSample = sample;
        if (sample >= 1) hud.pingSamples.push_back(sample);
    }
    // The first reading shows at once, since pingShown is still negative; later ones wait for the
    // window to pass and for at least one new sample.
    if (hud.pingSamples.empty() || (hud.pingShown >= 0 && game.gameTime - hud.pingUpdatedAt < kPingWindow)) return;
    std::vector<int>& s = hud.pingSamples;
    // Finds the median without a full sort, so a single spike does not show. With an even count it
    // takes the upper middle value: 40, 60, 90, 200 gives 90.
    std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end());
    const int m = s[s.size() / 2];
    s.clear();
    hud.pingUpdatedAt = game.gameTime;
    if (m == hud.pingShown) return;
    hud.pingShown = m;
    setTextById(game.hudDoc, "ping", "Ping: " + std::to_string(m) + " ms");
    // Green up to 119 ms, orange from 120 to 249, red from 250.
    setPropertyById(game.hudDoc, "ping", "color", m < 120 ? "#3ee65a" : m < 250 ? "#ff9a2e" : "#ff3b3b");
}

// Ping and frame rate stand on plates (ui/hud.rml) that show once their
// readout has a value, so that no empty plate stands over the map.
void netReadoutPlates(Game& game) {
    setClassById(game.hudDoc, "ping", "on", game.hud->pingShown >= 0);
    setClassById(game.hudDoc, "fps", "on", game.hud->fpsShown >= 0);
}

void toastView(Game& game) {
    HudState& hud = *game.hud;
    // Loaded on first use; while loading fails it is tried again each frame.
    if (!hud.toastDoc && game.ui) {
        hud.toastDoc = game.ui->loadDocument("toast.rml");
        if (hud.toastDoc) game.ui->showDocument(hud.toastDoc);
    }
    const bool live = game.gameTime < hud.toastUntil || testHooks().toastHold;
    // Both branches yield a temporary string that the reference keeps alive, so `text` is a copy
    // and not an alias of toastText. An expired toast becomes the empty text, which clears the box
    // below.
    const std::string& text = live ? hud.toastText : std::string();
    if (text == hud.toastShown) return;
    hud.toastShown = text;
    if (!hud.toastDoc) return;
    setRmlById(hud.toastDoc, "toast", linkTextRmlFull(text));
    setClassById(hud.toastDoc, "toast", "on", !text.empty());  // the box shows only around a text
}


}  // namespace

const std::array<HudFrameView, kHudFrameViewCount>& hudFrameViews() { return kFrameViews; }

// Runs once per frame in two halves: the part up to the return for a hidden HUD runs in any state,
// the rest only while the HUD shows. Dirty flags belonging to the second half therefore survive a
// hidden spell and are served in the first visible frame.
void Game::refreshHud() {
    if (!hudDoc) return;
    HudState& h = *hud;
    holdHudPointer(*this);
    // 1. The buff strip and the gauge tooltip, shown or not.
    syncBuffStrip(*this);
    syncGaugeTip(*this);

    // 2. Visibility follows the map (or the tooltip preview) and the hide-interface key.
    const TestHooks& hooks = testHooks();
    const bool preview = hooks.tipPreview && hooks.panelOffline;
    const bool visible = (screenState == kScreenMap || preview) && !h.uiHidden;
    // Compared with the document's real state, so showing and hiding happen only on a change.
    if (visible != ui->isDocumentVisible(hudDoc)) setVisibility(*this, visible);

    // 3. Without the HUD, neither its editor nor the settings window stays open.
    if (!visible && (h.hudEditorOpen || h.settings.open)) {
        h.hudEditorOpen = false;
        h.settings.open = false;
        h.settings.editorViewDirty = true;
        h.hudEditSelected = -1;
        // With the editor closed, the layout lookup turns from the working copy back to the active
        // layout, so the blocks must be placed again.
        h.hudLayoutDirty = true;
    }
    // 4. The editor never outlives the map screen; a battle ends it without saving.
    if (h.hudEditorOpen && (screenState != kScreenMap || battle->battleOpen)) {
        // Read before the editor closes: the notice is for a battle that interrupted it, while
        // leaving the map closes it silently.
        const bool inMap = screenState == kScreenMap;
        editorAction("cancel", "");
        if (inMap) showToast("Editor de HUD fechado: começou uma luta.");
    }
    // One request from the world's side fans out into the three flags that redraw the bars, the
    // status block and the hotbar.
    if (world->layout.hudRefreshPending) {
        world->layout.hudRefreshPending = false;
        h.hudDirty = true;
        h.statusDirty = true;
        battle->hotbarDirty = true;
    }

    // 5-10. Inventory refresh, the floating buttons, their glows and the notice dots.
    inventoryRefresh(*this, visible);
    tempBagButton(*this);
    if (h.mailPlacePending) placeMailButtons(*this);
    writeGlow(*this, "mail-glow", socialState->mailGlowUntil, h.mailGlowWritten);
    noticeDots(*this);
    writeGlow(*this, "tcard-glow", vipState->timeCardHintUntil, h.timeCardGlowWritten);

    // 11. The windows' per-frame views, in their fixed order.
    for (const HudFrameView& view : kFrameViews) guardWindow(*this, view.window, [&] { view.run(*this); });

    // 12. The pet window that a test asked for waits for the HUD.
    bool stop = false;
    delayedPetWindow(*this, visible, stop);
    // The world list, a window over the HUD, shows only with it.
    syncWorldSwitch(*this, visible);
    if (stop || !visible) return;

    // 14-32. The visible HUD.
    // A new safe area or window size lays the HUD out again in this same frame.
    const float bottom = ui->safeAreaInsets().bottom;
    // Differences up to half a unit are ignored, so rounding noise in the inset does not lay the
    // HUD out again and again.
    if (std::fabs(bottom - h.safeBottomApplied) > 0.5f) {
        h.safeBottomApplied = bottom;
        h.bottomInset = bottom;
        setPropertyById(hudDoc, "safe", "bottom", fixed("%.1fdp", bottom));
        h.hudLayoutDirty = true;
    }
    // The result is not needed, as the call sets hudLayoutDirty itself. It and the comparison
    // below must stay ahead of applyHudLayout for the change to take effect in this frame.
    hudLayoutSizeChanged(*this);
    const std::pair<int, int> size{renderer->windowWidth, renderer->windowHeight};
    // Unlike the call above, which only records the first size it sees, this flags any size that
    // differs from the last one seen; it does not notice a change of the dp ratio.
    if (size != h.windowSeen) {
        h.windowSeen = size;
        h.hudLayoutDirty = true;
    }
    if (h.hudLayoutDirty) applyHudLayout(*this);
    hudFlags(*this);
    locationBox(*this);
    testWorldHook(*this);
    chatHeight(*this);
    syncSpeakerPin();
    syncLevelUpButton();
    if (h.statusDirty) syncStatusBlock(*this);
    hotbarIcons(*this);
    pingView(*this);
    if (start->fps != h.fpsShown) {
        h.fpsShown = start->fps;
        setTextById(hudDoc, "fps", std::to_string(start->fps) + " FPS");
    }
    // After the ping and frame rate updates, so a plate appears in the same frame as its first
    // value.
    netReadoutPlates(*this);
    toastView(*this);
    refreshChatPanel(*this);
    refreshQuestGuideView(*this);
}

void placeTempBagButton(Game& game) {
    // The position is stored as fractions of the window size, as the drag writes it, so it keeps
    // its relative place when the window is resized.
    const std::pair<float, float>& pos = game.world->layout.tempBagPos;
    placePopupAt(game, "tempbag", pos.first, pos.second, kTempBagSizeDp);
    game.hud->tempBagPosDirty = false;
}

// Returns true only for events it consumed, which keeps them from the mail button's handler after
// it. A press just arms the drag; moves act once past the threshold, and the release saves.
bool dragTempBagButton(Game& game, int phase, float x, float y) {
    HudState& hud = *game.hud;
    if (phase == 0) {
        hud.tempBagDragArmed = false;
        if (game.screenState != kScreenMap || hud.hudEditorOpen || !game.hudDoc || hud.tempBagShown <= 0 ||
            !(game.mobile || game.start->lastMouseButton == 1))
            return false;
        Rml::Element* button = game.hudDoc->GetElementById("tempbag");
        if (!button || !button->IsVisible()) return false;
        // Where the player sees it: its HUD block may be scaled.
        if (pointOnDrawnButton(button, x, y)) {
            hud.tempBagDragArmed = true;
            hud.tempBagPress = {x, y};
            // Corner and scale are taken once at the press. Each move is computed from this fixed
            // start, so rounding does not add up along the drag.
            hud.tempBagOrigin = layoutCorner(button);
            hud.tempBagDrawnScale = drawnScaleOf(button);
        }
        return false;  // the click still reaches the button
    }
    if (!hud.tempBagDragArmed) return false;
    if (phase == 1) {
        const float dx = x - hud.tempBagPress.first, dy = y - hud.tempBagPress.second;
        const float s = dpScale(game);
        // A drag starts after 6dp, compared as squares: 12 pixels at a ratio of 2. Below that the
        // press remains a click; once moving, the button follows even back inside that distance.
        if (!hud.tempBagDragMoving && dx * dx + dy * dy < 36.0f * s * s) return false;
        hud.tempBagDragMoving = true;
        const float width = std::max(static_cast<float>(game.renderer ? game.renderer->windowWidth : 0), 1.0f);
        const float height = std::max(static_cast<float>(game.renderer ? game.renderer->windowHeight : 0), 1.0f);
        const float half = s * kTempBagSizeDp * 0.5f;
        auto& pos = game.world->layout.tempBagPos;
        // The button's own place, before its block's scale (as the mail button's).
        const float k = hud.tempBagDrawnScale;
        // Pointer travel is divided by the drawn scale, and half the button is added because the
        // stored point is its centre. With scale 1.25, ratio 1, a corner at 600 and a window 1280
        // wide, 50 pixels of travel give (40 + 600 + 15.5) / 1280, about 0.512.
        pos.first = std::clamp((dx / k + hud.tempBagOrigin.first + half) / width, 0.0f, 1.0f);
        pos.second = std::clamp((dy / k + hud.tempBagOrigin.second + half) / height, 0.0f, 1.0f);
        game.world->layout.tempBagPlaced = true;
        placeTempBagButton(game);
        return true;
    }
    hud.tempBagDragArmed = false;
    // A press that never became a drag is left to the other handlers, and nothing is saved.
    if (!hud.tempBagDragMoving) return false;
    hud.tempBagDragMoving = false;
    hud.tempBagDragEnd = game.gameTime;
    // Saved once at the release rather than on every move.
    game.saveSettings();
    return true;
}

}  // namespace qz
