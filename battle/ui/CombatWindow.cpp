// The auto-combat settings window: the character's and the pet's default
// attack skill, automatic defence and four rules each (a skill or an item
// with an HP or MP threshold), edited by drag and drop. The settings object
// belongs to the automatic battle, which loads, saves and applies it.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/DragPicture.h"
#include "app/ui/TextFloor.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "battle/ui/CombatSlots.h"
#include "battle/ui/HotbarRoute.h"
#include "battle/ui/Skills.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

// Draws the auto-combat settings as markup and turns pointer presses into changes of the settings
// object. Listeners on the window and on the hotbar feed combatPointer, which decides between a
// threshold drag, a slot drag and a tap; setCombatThreshold and combatDrop then write the result.
// syncCombat rebuilds the grid when combatDirty is set, so code that changes something visible has
// to set that flag. Drawing and hit testing share the layout constants below and the scale and
// origin from combatWindowPlacement, and the two must stay in step. This table has to keep its
// order, five rows of the character and then five of the pet, because slotAt finds entries by
// position.
const std::array<CombatSlot, 10> combatSlots = {{
    {0, "playerSkillId", "", "", "skill", ""},
    {1, "playerHealId", "playerHealKind", "playerHpThreshold", "skillitem", "Configuração de Restauração de Vida"},
    {2, "playerMpItemId", "", "playerMpThreshold", "item", "Configuração de recuperação de mana"},
    {3, "allyHealId", "allyHealKind", "allyHpThreshold", "skillitem", "Configuração de ajudar a equipe"},
    {4, "petHealId", "petHealKind", "petHealThreshold", "skillitem", "Configuração para ajudar mascotes da equipe"},
    {10, "petSkillId", "", "", "skill", ""},
    {11, "petSelfHealId", "petSelfHealKind", "petHpThreshold", "skillitem", "Configuração de Restauração de Vida"},
    {12, "petMpItemId", "", "petMpThreshold", "item", "Configuração de recuperação de mana"},
    {13, "petAllyHealId", "petAllyHealKind", "petAllyHpThreshold", "skillitem", "Configuração de ajudar a equipe"},
    {14, "petPetHealId", "petPetHealKind", "petPetHealThreshold", "skillitem",
     "Configuração para ajudar mascotes da equipe"},
}};

// Searches by code and not by position: code 12 is the entry at index 7, and code 5 gives null.
const CombatSlot* combatSlotOf(int code) {
    for (const CombatSlot& slot : combatSlots)
        if (slot.code == code) return &slot;
    return nullptr;
}

std::string combatSlotKind(const nlohmann::json& settings, const CombatSlot& slot) {
    // Keys a slot lacks are empty strings and not null, so the first character tells whether there
    // is one. Slot 1 without a stored kind gives "skill"; slot 2 has no kind key and accepts
    // items, so it gives "item".
    if (*slot.kindKey) {
        const nlohmann::json* kind = jsonFind(settings, slot.kindKey);
        return kind && kind->is_string() ? jsonAsString(*kind) : std::string("skill");
    }
    return std::string(slot.accepts) == "item" ? "item" : "skill";
}

namespace {

using json = nlohmann::json;

// Sizes are in dp at scale 1. kBand is the strip above the contents: the row and bar positions
// below are counted from its lower edge, so the first slot, at 40, is drawn at 71.
constexpr float kWidth = 472.0f, kHeight = 438.0f, kBand = 31.0f;
// combatWindowPlacement derives the scale from this value, so a smaller font added to buildMarkup
// must lower it too.
constexpr float kSmallestFontDp = 8.5f;  // the column titles' font, the smallest of the markup
constexpr float kColumnX[2] = {10.0f, 240.0f};
constexpr float kRowY[2][5] = {{40, 118, 188, 257, 341}, {40, 116, 186, 254, 339}};
// Row 0 is the attack skill and has no bar; its zeros only keep the index equal to the row.
constexpr float kBarY[2][5] = {{0, 132, 202, 272, 356}, {0, 131, 201, 271, 355}};
constexpr float kTitleY[5] = {0, 100, 169, 237, 320};
constexpr const char* kDefenceKey[2] = {"playerAutoDefence", "petAutoDefence"};

json& settingsOf(Game& game) {
    json& s = game.battle->autoBattle.autoBattleSettings;
    // Writing by key to a JSON value of another type, such as an array, would throw, so anything
    // that is not an object is replaced by an empty one. The reference leads to the shared
    // settings, so a write through it takes effect without a copy back.
    if (!s.is_object()) s = json::object();
    return s;
}

std::int64_t settingInt(const json& s, const char* key) { return jsonInt64(s, key, 0); }
bool defenceOn(const json& s, int column) { return jsonBool(s, kDefenceKey[column], false); }
int thresholdOf(const json& s, const CombatSlot& slot) {
    // The clamp makes the stored 64-bit number fit an int; buildMarkup narrows it further to 0 to
    // 100 for drawing.
    return static_cast<int>(std::clamp<std::int64_t>(settingInt(s, slot.thresholdKey), -1000, 1000));
}

// Pixels per dp. The lower bound of 0.5 keeps the divisions by it from blowing up on a zero or
// tiny ratio.
float densityOf(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// Column 1, row 2 is index 1 x 5 + 2 = 7, whose code is 12. The factor is 5 here and 10 in the
// codes, so the two are not interchangeable.
const CombatSlot& slotAt(int column, int row) { return combatSlots[static_cast<std::size_t>(column * 5 + row)]; }

// ---- markup ----

char* fmtLen(char* out, float v, float s) {
    // The buffer must hold at least 32 bytes. 8.5 at scale 1.2 becomes "10.2dp".
    std::snprintf(out, 32, "%.1fdp", static_cast<double>(v * s));
    return out;
}

std::string boxStyle(float x, float y, float w, float h, float s) {
    // Each length needs its own buffer: the calls in the expression below may all run before their
    // texts are joined, and a shared buffer would then repeat the last one.
    char a[32], b[32], c[32], d[32];
    return std::string("left:") + fmtLen(a, x, s) + "; top:" + fmtLen(b, y, s) + "; width:" + fmtLen(c, w, s) +
           "; height:" + fmtLen(d, h, s) + ";";
}

void textCell(std::string& out, const char* cls, float x, float y, float w, float h, float font,
              const std::string& text, const char* extra, float s) {
    // The line height equals the box height, which centres a single line of text vertically. The
    // text is escaped here, while the class and the extra style go in as they are and must be
    // valid markup already.
    char f[32], lh[32];
    out += "<div class=\"";
    out += cls;
    out += "\" style=\"" + boxStyle(x, y, w, h, s) + " font-size:" + fmtLen(f, font, s) + "; line-height:" +
           fmtLen(lh, h, s) + ";" + extra + "\">" + escapeRml(text) + "</div>";
}

void plainBox(std::string& out, const char* cls, float x, float y, float w, float h, float s) {
    out += "<div class=\"";
    out += cls;
    out += "\" style=\"" + boxStyle(x, y, w, h, s) + "\"></div>";
}

void icon(std::string& out, const char* cls, const std::string& src, float x, float y, float w, float h, float s) {
    out += "<img class=\"";
    out += cls;
    out += "\" src=\"" + escapeRml(src) + "\" style=\"" + boxStyle(x, y, w, h, s) + "\"/>";
}

// Builds the whole grid anew from the settings, with positions at scale 1 that the helpers
// multiply by s. Nothing is kept between calls, so elements of the previous grid must not be held
// across a redraw.
std::string buildMarkup(Game& game, float s) {
    const json& settings = settingsOf(game);
    const CombatWindowsState& w = game.battle->combatWindows;
    std::string out;
    out.reserve(12000);
    textCell(out, "tx", 0, 7, kWidth, 18, 13, "Configuração do Combate Automático", " text-align:center; color:#ecd774;",
             s);
    plainBox(out, "rule", 238, 31, 1, 378, s);
    for (int column = 0; column < 2; ++column) {
        const float cx = kColumnX[column];
        const bool defence = defenceOn(settings, column);
        plainBox(out, "box", cx, 31, column == 0 ? 226.0f : 224.0f, 378, s);
        textCell(out, "tx", cx + 7, 41, 112, 18, 8.5f, column == 0 ? "Ocupação do Movimento" : "Movimento do Mascote",
                 "", s);
        textCell(out, "tx", cx + 124, 41, 98, 18, 8.5f, "Habilidade de Ataque:", "", s);
        textCell(out, "wr", cx + 58, 71, 150, 14, 10, "Selecionar habilidade padrão", "", s);
        plainBox(out, "box", cx + 58, 111, 14, 14, s);
        if (defence) plainBox(out, "thumb", cx + 61, 114, 9, 9, s);
        textCell(out, "tx", cx + 77, 110, 120, 16, 10.5f, "Defesa automática", "", s);
        for (int row = 0; row < 5; ++row) {
            const CombatSlot& slot = slotAt(column, row);
            if (row > 0) {
                // A stored value outside 0 to 100 is drawn at the nearest end of the bar, without
                // changing the setting.
                const int v = std::clamp(thresholdOf(settings, slot), 0, 100);
                const float t = kBarY[column][row] + kBand;
                const float k = cx + 50.0f;
                textCell(out, "tx or", cx + 4, kTitleY[row] + kBand, 218, 16, 9.5f, slot.title, " text-align:center;", s);
                textCell(out, "tx or", k, t - 11, 30, 12, 9.5f, "0%", "", s);
                textCell(out, "tx or", k + 114, t - 11, 36, 12, 9.5f, "100%", " text-align:right;", s);
                plainBox(out, "trk", k, t + 8, 150, 5, s);
                // The knob is 10 wide and travels 140 along a track of 150, so 1.4 per percent. At
                // 70 it starts at 98 and the fill ends at 103, under its middle; at 100 the knob
                // ends exactly at 150.
                plainBox(out, "fill", k, t + 8, 1.4f * static_cast<float>(v) + 5.0f, 5, s);
                plainBox(out, "thumb", k + 1.4f * static_cast<float>(v), t + 3, 10, 15, s);
                textCell(out, w.combatThresholdDrag == slot.code ? "tip" : "tx", k + 55, t - 11, 40, 12, 9.5f,
                         std::to_string(v) + "%", " text-align:center;", s);
            }
            const float y = kRowY[column][row] + kBand;
            const std::int64_t id = settingInt(settings, slot.idKey);
            const std::string kind = combatSlotKind(settings, slot);
            // -1 means there is nothing to count: the slot is empty, holds a skill, or the
            // inventory has no item list yet. Only a real 0 greys an item out.
            const int count = id > 0 && kind == "item" ? game.bagCountOf(id) : -1;
            // The attack slot is also greyed while automatic defence is on; combatDrop refuses a
            // skill there in the same state.
            const bool off = count == 0 || (row == 0 && defence);
            plainBox(out, off ? "slot off" : "slot", cx + 10, y, 32, 32, s);
            // An empty slot keeps its box, drawn just above, and gets neither icon nor count.
            if (id <= 0) continue;
            const std::string path = game.shortcutIconPath(kind, id);
            if (!path.empty()) {
                icon(out, off ? "icon off" : "icon", path, cx + 11, y + 1, 30, 30, s);
            } else {
                textCell(out, "tx", cx + 10, y, 32, 32, 13, "?", " text-align:center;", s);
            }
            if (count >= 0) textCell(out, "tx", cx + 10, y + 21, 31, 11, 9, std::to_string(count), " text-align:right;", s);
        }
    }
    textCell(out, "tx", 0, 413, kWidth, 18, 10.5f, "Atalhos (S) podem abrir a barra de habilidade",
             " text-align:center;", s);
    return out;
}

void lengthProperty(Rml::ElementDocument* doc, const char* id, const char* name, float v) {
    char buf[32];
    // The callers have already multiplied by the window's scale, so the factor here is 1.
    setPropertyById(doc, id, name, fmtLen(buf, v, 1.0f));
}

void applyFrameStyle(Rml::ElementDocument* doc, float s) {
    lengthProperty(doc, "cb", "width", kWidth * s);
    lengthProperty(doc, "cb", "height", kHeight * s);
    // The margins are minus half of 472 and of 438, the same halves combatWindowPlacement
    // subtracts. If the frame's size changes, both places have to follow, or presses will miss
    // what is drawn.
    lengthProperty(doc, "cb", "margin-left", -236.0f * s);
    lengthProperty(doc, "cb", "margin-top", -219.0f * s);
    lengthProperty(doc, "cb-x", "left", 442.0f * s);
    lengthProperty(doc, "cb-x", "top", 6.0f * s);
    lengthProperty(doc, "cb-x", "width", 22.0f * s);
    lengthProperty(doc, "cb-x", "height", 22.0f * s);
    lengthProperty(doc, "cb-x", "line-height", 21.0f * s);
    lengthProperty(doc, "cb-x", "font-size", 12.0f * s);
}

// The change signature: item stacks and the window size.
std::int64_t changeSignature(const Game& game) {
    // A sum that moves when the drawn counts or the window may need a redraw. A stack of 3 adds
    // 3001: the final 1 makes even a stack without a number count, and the clamp keeps the product
    // well within 64 bits.
    std::int64_t sum = 0;
    const json& items = jsonMember(game.inventory, "items");
    if (items.is_array())
        for (const json& item : items) sum += std::clamp<std::int64_t>(jsonInt64(item, "stackNum", 0), 0, 1000000000) * 1000 + 1;
    // The two sizes get different weights so that swapping width and height changes the sum: 1280
    // x 720 adds 6320 and 720 x 1280 adds 9680.
    if (game.renderer) sum += 7 * static_cast<std::int64_t>(game.renderer->windowHeight) + game.renderer->windowWidth;
    return sum;
}

// The slot whose 32 x 32 box holds the dp point; -1 when none.
int slotCodeAt(Game& game, float px, float py) {
    float left = 0, top = 0, s = 1;
    // Asks for the current placement so that the boxes tested follow the scale and a dragged
    // window. At scale 1 and origin 0, 0 the box of code 13 starts at 250, 285.
    game.combatWindowPlacement(left, top, s);
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 5; ++row) {
            const float bx = (kColumnX[column] + 10.0f) * s + left;
            const float by = (kRowY[column][row] + kBand) * s + top;
            if (px >= bx && px <= bx + 32.0f * s && py >= by && py <= by + 32.0f * s) return column * 10 + row;
        }
    }
    return -1;
}

void saveAndRedraw(Game& game) {
    // Storing and redrawing go together: the save alone would leave the old picture on screen.
    game.saveAutoBattleSettings();
    game.battle->combatWindows.combatDirty = true;
}

void hideCombatGhost(Game& game) {
    hideDragPicture(game.ui, game.battle->combatWindows.combatDoc);
}

// The hotbar slot under a press while the window is open.
void pressHotbar(Game& game, float x, float y) {
    // The point is in pixels here, not dp, because it is compared with an element of the HUD
    // document.
    CombatWindowsState& w = game.battle->combatWindows;
    if (!game.hudDoc) return;
    for (int i = 0; i < 30; ++i) {
        const HotbarEntry& entry = game.battle->hotbar[static_cast<std::size_t>(i)];
        if (entry.id == 0) continue;
        if (!pointInElement(game.hudDoc->GetElementById("hs-" + std::to_string(i)), x, y)) continue;
        // Numbers from 100 mark the hotbar as the source. combatDrop empties a source only up to
        // 99, so dragging out of the bar leaves the shortcut where it is.
        w.combatDragFrom = 100 + i;
        const char* kind = entry.kind == "item" ? "item" : entry.kind == "petskill" ? "petskill" : "skill";
        w.combatDragPayload = json{{"t", kind}, {"id", entry.id}};
        return;
    }
}

// The window takes the pointer so that the map beneath never sees a press on
// it, which keeps those events from the game's pointer chain: the document
// hands them to the window's pointer handler itself. While a press that began
// on it is held the whole document takes the pointer, so that a bar or slot
// dragged past the window's edge still gets its moves and its release.
void holdCombatPointer(Game& game) {
    CombatWindowsState& w = game.battle->combatWindows;
    if (w.combatDoc) w.combatDoc->SetProperty("pointer-events", w.combatPressed && w.combatOpen ? "auto" : "none");
}

// Passes one kind of mouse event to combatPointer: phase 0 is the press, 1 the move and 2 the
// release. Each object is attached for one event type only and deletes itself on detach, so it
// must come from new and must not be shared between events.
class CombatPointerListener final : public Rml::EventListener {
public:
    CombatPointerListener(Game& game, int phase) : game_(game), phase_(phase) {}
    void ProcessEvent(Rml::Event& event) override {
        // Presses and releases of other buttons are ignored; a move is not tied to a button and
        // goes through.
        if (phase_ != 1 && event.GetParameter("button", 0) != 0) return;
        const float x = event.GetParameter("mouse_x", 0.0f), y = event.GetParameter("mouse_y", 0.0f);
        game_.combatPointer(phase_, x, y);
        CombatWindowsState& w = game_.battle->combatWindows;
        // Read after combatPointer, which sets combatPressed. A release clears the mark, so
        // endKeptCombatPress has nothing left to do when the release arrived normally.
        if (phase_ != 1) w.combatPressFromWindow = phase_ == 0 && w.combatPressed;
        holdCombatPointer(game_);
    }
    void OnDetach(Rml::Element*) override { delete this; }

private:
    Game& game_;
    int phase_;
};

// A press that began on the window (or on the hotbar) and whose release the
// interface handed to nobody (let go past the screen's edge) ends where the
// pointer was let go. The button tells, not the element pressed: a bar's drag
// rebuilds the window under the held press, and the pressed element goes
// with the rebuild while the button is still down.
void endKeptCombatPress(Game& game) {
    CombatWindowsState& w = game.battle->combatWindows;
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (!w.combatPressFromWindow || !context || context->LeftButtonHeld()) return;
    // Cleared first, so one lost release is made up for once. The release is then replayed as
    // phase 2 and takes the same path as a real one, saving included.
    w.combatPressFromWindow = false;
    if (w.combatPressed) {
        const Rml::Vector2i at = context->GetMousePosition();
        game.combatPointer(2, static_cast<float>(at.x), static_cast<float>(at.y));
    }
    holdCombatPointer(game);
}

void routeCombatPointer(Game& game, Rml::ElementDocument* document) {
    document->AddEventListener("mousedown", new CombatPointerListener(game, 0));
    document->AddEventListener("mousemove", new CombatPointerListener(game, 1));
    document->AddEventListener("mouseup", new CombatPointerListener(game, 2));
}

// A shortcut is dragged into the window from the hotbar, whose slots take
// the pointer (a click uses them): the bar hands its presses, moves and
// releases to the window as well.
void routeHotbarToCombat(Game& game) {
    CombatWindowsState& w = game.battle->combatWindows;
    // Remembers which HUD document was hooked up: the same one is not given a second set of
    // listeners, and a newly loaded one gets its own. If the bar is not there yet, the next sync
    // tries again.
    if (!game.hudDoc || w.combatBarRouted == game.hudDoc) return;
    Rml::Element* bar = game.hudDoc->GetElementById("b-hotbar");
    if (!bar) return;
    w.combatBarRouted = game.hudDoc;
    bar->AddEventListener("mousedown", new CombatPointerListener(game, 0));
    bar->AddEventListener("mousemove", new CombatPointerListener(game, 1));
    bar->AddEventListener("mouseup", new CombatPointerListener(game, 2));
}

void runOpenHook(Game& game) {
    CombatWindowsState& w = game.battle->combatWindows;
    const char* const openHook = testHooks().combatOpen.get();
    if (openHook && !w.combatOpenHookDone && game.screenState == kScreenMap && game.gameTime >= 6.0) {
        w.combatOpenHookDone = true;
        game.openCombat();
        if (openHook[0] == '2') {
            // Taken after openCombat, which may load the settings of the current character. The
            // sample values go straight into the live object and are not saved here.
            json& s = settingsOf(game);
            s["playerHpThreshold"] = 70;
            s["petMpThreshold"] = 100;
            for (const HotbarEntry& entry : game.battle->hotbar) {
                if (entry.kind == "skill" && entry.id > 0) {
                    s["playerSkillId"] = entry.id;
                    break;
                }
            }
            s["playerMpItemId"] = 125;
            s["petAutoDefence"] = true;
        }
    }
}

void runTapHook(Game& game, bool visible) {
    CombatWindowsState& w = game.battle->combatWindows;
    const char* const tapHook = testHooks().combatTap.get();
    if (!tapHook || w.combatTapHookDone || !visible) return;
    // A negative time means the window has not been seen yet. The tap waits 2 s from the first
    // visible sync.
    if (w.combatVisibleSince < 0.0) w.combatVisibleSince = game.gameTime;
    if (game.gameTime - w.combatVisibleSince < 2.0) return;
    w.combatTapHookDone = true;
    float x = 0, y = 0;
    if (std::sscanf(tapHook, "%f,%f", &x, &y) != 2) {
        SDL_Log("[combate] QZ_COMBAT_TAP invalido: %s", tapHook);
        return;
    }
    const float d = game.ui ? game.ui->dpRatio() : 1.0f;
    // The hook gives dp and combatPointer expects pixels, hence the factor. Press and release at
    // one point make a tap, so this can move a threshold or switch the defence but cannot drag a
    // slot.
    game.combatPointer(0, x * d, y * d);
    game.combatPointer(2, x * d, y * d);
    const json& s = settingsOf(game);
    SDL_Log("COMBATE toque %.0f,%.0f -> HP %d MP %d defesa %d", static_cast<double>(x), static_cast<double>(y),
            jsonInt(s, "playerHpThreshold", 0), jsonInt(s, "playerMpThreshold", 0), defenceOn(s, 0) ? 1 : 0);
}

}  // namespace

void Game::openCombat() {
    AutoBattleState& a = battle->autoBattle;
    // The settings belong to one character; they are loaded again only when the ones held are
    // another character's.
    if (a.autoBattleSettingsChar != player.id) loadAutoBattleSettings();
    CombatWindowsState& w = battle->combatWindows;
    w.combatOpen = true;
    w.combatDirty = true;
    // Without the item list the slots cannot show how many items are left, so it is asked for on
    // opening.
    if (!jsonFind(inventory, "items")) scheduleInventoryReload(0.1);
}

bool Game::combatWindowOpen() { return battle->combatWindows.combatOpen; }

// Gives the window's corner and scale in dp, and is the one source of both for drawing and hit
// testing. With density 1, a window of 1280 x 720 and a text floor of 10.2 pixels, the scale is
// 10.2 / 8.5 = 1.2, left is 640 - 283.2 = 356.8 and top is 360 - 262.8 = 97.2, before any drag
// offset.
void Game::combatWindowPlacement(float& left, float& top, float& scale) {
    const float d = densityOf(*this);
    const float wd = renderer ? static_cast<float>(renderer->windowWidth) / d : kWidth;
    const float hd = renderer ? static_cast<float>(renderer->windowHeight) / d : kHeight;
    // At its design size the column titles (8.5 dp) and the bars' marks
    // (9.5 dp) read below the floor on any window up to 1.3 pixels a dp:
    // the window grows until its smallest text reads, as far as it fits.
    const float fit = std::min((wd - 8.0f) / kWidth, (hd - 8.0f) / kHeight);
    const float legible = renderer ? textFloorPx(static_cast<float>(renderer->windowWidth),
                                                 static_cast<float>(renderer->windowHeight)) /
                                         (kSmallestFontDp * d)
                                   : 1.0f;
    // Fitting wins over legibility: the scale is at least 1 where there is room, but a small
    // window pushes it below 1 so that the frame keeps its margin.
    scale = std::min(fit, std::max(1.0f, legible));
    const WindowOffset offset = windowDragOffset(battle->combatWindows.combatDoc);
    left = wd / 2.0f - 236.0f * scale + offset.x;
    top = hd / 2.0f - 219.0f * scale + offset.y;
}

void Game::syncCombat() {
    CombatWindowsState& w = battle->combatWindows;
    if (!w.combatDoc && ui) {
        w.combatDoc = ui->loadDocument("combat.rml");
        if (w.combatDoc) {
            bindActions(w.combatDoc, "", [this](const std::string& act, const std::string&) {
                // Closing only clears the flag; the sync that follows hides the document.
                if (act == "cb-close") battle->combatWindows.combatOpen = false;
            });
            routeCombatPointer(*this, w.combatDoc);
        }
    }
    // These steps come before visibility is worked out: the hook may open the window, and a lost
    // release has to end its press before the redraw.
    runOpenHook(*this);
    routeHotbarToCombat(*this);
    routeHotbarPointer(*this);
    endKeptCombatPress(*this);
    const bool visible = w.combatOpen && screenState == kScreenMap;
    if (w.combatDoc && visible != w.combatDoc->IsVisible()) {
        if (visible) ui->showWindow(w.combatDoc);
        else w.combatDoc->Hide();
        // Showing the window needs a fresh grid, since changes made while it was hidden were not
        // drawn.
        w.combatDirty = true;
    }
    runTapHook(*this, visible && w.combatDoc);
    // The automatic battle reports its own changes through this flag, which is consumed here and
    // turned into a redraw.
    if (battle->autoBattle.combatWindowDirty) {
        battle->autoBattle.combatWindowDirty = false;
        w.combatDirty = true;
    }
    const std::int64_t signature = changeSignature(*this);
    if (signature != w.combatSignature) {
        w.combatSignature = signature;
        w.combatDirty = true;
    }
    // combatDirty stays set while the window is hidden or not loaded, so the redraw is put off and
    // not lost.
    if (!visible || !w.combatDirty || !w.combatDoc) return;
    w.combatDirty = false;
    float left = 0, top = 0, s = 1;
    combatWindowPlacement(left, top, s);
    applyFrameStyle(w.combatDoc, s);
    setRmlById(w.combatDoc, "cb-grid", buildMarkup(*this, s));
}

void Game::setCombatThreshold(int column, int row, float x) {
    if (column < 0 || column > 1 || row < 1 || row > 4) return;
    float left = 0, top = 0, s = 1;
    combatWindowPlacement(left, top, s);
    // The inverse of the drawing: the zero point is the knob's middle, 50 + 5 from the column's
    // edge, and the travel is 140. At scale 1 and left 0, x = 163 in column 0 gives (163 - 65) /
    // 140 = 0.7, so 70. The max guards the division, and the clamp holds the value at the ends
    // when the pointer leaves the track.
    const float f = std::clamp((x - ((kColumnX[column] + 55.0f) * s + left)) / std::max(140.0f * s, 1.0f), 0.0f, 1.0f);
    const long v = std::lroundf(f * 100.0f);
    json& settings = settingsOf(*this);
    const CombatSlot& slot = slotAt(column, row);
    // Writes and redraws only when the whole percent changes. Nothing is saved here; combatPointer
    // saves once, on release.
    if (v != settingInt(settings, slot.thresholdKey)) {
        settings[slot.thresholdKey] = v;
        battle->combatWindows.combatDirty = true;
    }
}

// Takes pixels and works in dp. combatDragState is 0 while a press may still be a tap, 2 while
// something is carried, and 3 once the pointer has moved with nothing to carry.
void Game::combatPointer(int phase, float x, float y) {
    CombatWindowsState& w = battle->combatWindows;
    if (!w.combatOpen) return;
    const float d = densityOf(*this);
    const float px = x / d, py = y / d;
    float left = 0, top = 0, s = 1;
    combatWindowPlacement(left, top, s);
    // The strip at the top is left out, so a press on the title never reaches the bars, slots or
    // defence boxes.
    const bool inside = px >= left && px <= left + kWidth * s && py >= top + kBand * s && py <= top + kHeight * s;
    if (phase == 0) {
        w.combatPressed = true;
        w.combatPressX = px;
        w.combatPressY = py;
        // Everything left from an earlier press is reset before the targets are tested; a null
        // payload means there is nothing to carry.
        w.combatDragState = 0;
        w.combatThresholdDrag = -1;
        w.combatDragFrom = -1;
        w.combatDragPayload = nullptr;
        if (inside) {
            for (int column = 0; column < 2 && w.combatThresholdDrag < 0; ++column) {
                // Bars are tested before slots. The 6 dp of slack on each side make the ends, 0
                // and 100, easier to catch.
                const float trackLeft = (kColumnX[column] + 50.0f) * s + left;
                if (px < trackLeft - 6.0f || px > trackLeft + 150.0f * s + 6.0f) continue;
                for (int row = 1; row <= 4; ++row) {
                    // The band is 22 high and covers more than the thin track: the track lies 8 to
                    // 13 below its top and the knob 3 to 18.
                    const float band = (kBarY[column][row] + kBand) * s + top;
                    if (py >= band && py <= band + 22.0f * s) {
                        w.combatThresholdDrag = column * 10 + row;
                        break;
                    }
                }
            }
            if (w.combatThresholdDrag < 0) {
                const int code = slotCodeAt(*this, px, py);
                if (code >= 0) {
                    const json& settings = settingsOf(*this);
                    const CombatSlot& slot = *combatSlotOf(code);
                    const std::int64_t id = settingInt(settings, slot.idKey);
                    // An empty slot starts no drag, so there will be no payload for it.
                    if (id > 0) {
                        w.combatDragFrom = code;
                        w.combatDragPayload = json{{"t", combatSlotKind(settings, slot)}, {"id", id}};
                    }
                }
            }
        }
        // The hotbar is tried last, when neither a bar nor a filled slot was hit, and gets the
        // original pixel position.
        if (w.combatThresholdDrag < 0 && w.combatDragFrom < 0) pressHotbar(*this, x, y);
        if (w.combatThresholdDrag >= 0) {
            // The code splits into column and row: 13 is column 1, row 3. Setting the value at the
            // press makes a plain click on the bar jump there.
            setCombatThreshold(w.combatThresholdDrag / 10, w.combatThresholdDrag % 10, px);
            w.combatDirty = true;
        }
        return;
    }
    // Moves and releases count only after a press that was taken while the window was open.
    if (!w.combatPressed) return;
    if (phase == 1) {
        if (w.combatThresholdDrag >= 0) {
            setCombatThreshold(w.combatThresholdDrag / 10, w.combatThresholdDrag % 10, px);
            return;
        }
        if (w.combatDragState == 0) {
            // A press turns into a drag beyond 8 dp, so a slightly shaky tap still counts as a
            // tap. 5 across and 5 down is about 7.1 and stays a tap; 6 and 6 is about 8.5 and
            // starts the drag.
            if (std::hypot(px - w.combatPressX, py - w.combatPressY) <= 8.0f) return;
            w.combatDragState = w.combatDragPayload.is_null() ? 3 : 2;
        }
        if (w.combatDragState == 2 && w.combatDoc) {
            const std::string path =
                shortcutIconPath(jsonString(w.combatDragPayload, "t"), jsonInt64(w.combatDragPayload, "id", 0));
            // 28 dp, a little see-through, centred on the pointer.
            showDragPicture(ui, w.combatDoc, path, px - 14.0f, py - 14.0f, {28.0f, 28.0f, 0.85f});
        }
        return;
    }
    if (phase != 2) return;
    w.combatPressed = false;
    hideCombatGhost(*this);
    if (w.combatThresholdDrag >= 0) {
        w.combatThresholdDrag = -1;
        w.combatDirty = true;
        // One save at the end of the drag, and not one for each percent passed on the way.
        saveAutoBattleSettings();
    } else if (w.combatDragState == 2) {
        // A copy, so the drop does not depend on the drag state it was taken from.
        const json payload = w.combatDragPayload;
        combatDrop(x, y, payload, w.combatDragFrom);
    } else if (w.combatDragState == 0 && inside) {
        for (int column = 0; column < 2; ++column) {
            // The defence switch reacts on its label as well as its box: at scale 1 and origin 0,
            // 0, column 0 takes x from 68 to 208 and y from 109 to 129. It switches on release,
            // and only if the press did not become a drag.
            const float bx = (kColumnX[column] + 58.0f) * s + left;
            const float by = 111.0f * s + top;
            if (px >= bx && px <= bx + 140.0f * s && py >= by - 2.0f && py <= by + 18.0f * s) {
                json& settings = settingsOf(*this);
                settings[kDefenceKey[column]] = !defenceOn(settings, column);
                saveAndRedraw(*this);
            }
        }
    }
    w.combatDragState = 0;
}

// Puts the carried skill or item into the slot under the point, or empties the source slot when
// there is none. The rules are tested in turn and the first one broken gives its message and
// leaves the settings unchanged.
void Game::combatDrop(float x, float y, const json& payload, int from) {
    const float d = densityOf(*this);
    const int code = slotCodeAt(*this, x / d, y / d);
    json& settings = settingsOf(*this);
    if (code < 0) {
        // Something dragged out of a window slot is removed from it; a hotbar shortcut, 100 and
        // up, is simply let go.
        if (from >= 0 && from <= 99) {
            if (const CombatSlot* source = combatSlotOf(from)) {
                settings[source->idKey] = 0;
                saveAndRedraw(*this);
            }
        }
        return;
    }
    const std::string t = jsonString(payload, "t");
    // A pet skill is stored as plain "skill"; its own mark serves only the column checks below.
    const std::string kind = t == "item" ? "item" : "skill";
    const bool petSkill = t == "petskill";
    const std::int64_t id = jsonInt64(payload, "id", 0);
    if (id < 1) return;
    const int column = code / 10, row = code % 10;
    const CombatSlot& slot = *combatSlotOf(code);
    const std::string accepts = slot.accepts;
    // Slots hold no pet mark, so a skill moved between pet slots arrives as plain "skill". The
    // test for a source of 10 to 99 lets those through, while the character's skills from the
    // hotbar or column 0 are refused.
    if (column == 1 && activePetId() < 1) {
        showToast("Sem mascote em uso.");
    } else if (petSkill && column == 0) {
        showToast("Magia do mascote vai na coluna Mascote.");
    } else if (kind == "skill" && !petSkill && column == 1 && !(from >= 10 && from <= 99)) {
        showToast("O mascote só usa as magias dele.");
    } else if (row == 0 && defenceOn(settings, column)) {
        showToast("Desmarque a Defesa automática para escolher a magia.");
    } else if (accepts == "skill" && kind == "item") {
        showToast("Esse slot aceita apenas magia.");
    } else if (accepts == "item" && kind == "skill") {
        showToast("Esse slot aceita apenas item.");
    } else {
        // Whatever the slot held before is overwritten, not swapped back to the source.
        settings[slot.idKey] = id;
        if (*slot.kindKey) settings[slot.kindKey] = kind;
        // A move empties its source by setting the id to 0. The test against code matters when a
        // slot is dropped on itself, which would otherwise erase what was just written.
        if (from >= 0 && from <= 99 && from != code) {
            if (const CombatSlot* source = combatSlotOf(from)) settings[source->idKey] = 0;
        }
        saveAndRedraw(*this);
    }
}

// Counts what the bag holds of the item's template; the id may name one stack or the template
// itself. With stack 900 of template 125 holding 3 and another stack of 125 holding 5, both 900
// and 125 give 8. Without an item list the result is -1, which buildMarkup treats as unknown, not
// as none left.
int Game::bagCountOf(std::int64_t id) {
    const json& items = jsonMember(inventory, "items");
    if (!items.is_array()) return -1;
    std::int64_t templateId = id;
    for (const json& item : items) {
        if (jsonInt64(item, "instanceId", 0) == id) {
            templateId = jsonInt64(item, "templateId", 0);
            break;
        }
    }
    std::int64_t total = 0;
    for (const json& item : items) {
        if (jsonInt64(item, "templateId", 0) != templateId) continue;
        // The amount may come under several keys and the largest counts; an entry without one is a
        // single item. The running total is capped at the largest int before the final cast.
        const std::int64_t n = std::max({std::int64_t{1}, jsonInt64(item, "stackNum", 0), jsonInt64(item, "count", 0),
                                         jsonInt64(item, "num", 0)});
        total = std::min<std::int64_t>(total + n, 2147483647);
    }
    return static_cast<int>(total);
}

}  // namespace qz
