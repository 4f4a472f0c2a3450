// The bag window's per-frame view: shows the document exactly while the
// bag is open in the map, keeps the inventory fresh while it is open,
// applies the window scale, places the item tooltip, turns a long press on
// mobile into the item menu, and rebuilds the window when it is dirty. It
// also moves the use cursor and runs the bag's one-shot test hooks.
#include "game/Game.h"
#include "game/StartState.h"
#include "inventory/BagViews.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/pets/PetsState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/PointerEvents.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "inventory/BagGeometry.h"
#include "inventory/BagPointerRoute.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Game seconds between inventory requests while the window is visible; syncBag adds this to the
// current time whenever it sends one.
constexpr double kOpenReloadEvery = 4.0;
// Game seconds a press must outlast before syncBag opens the item menu. It is tested on mobile
// only.
constexpr double kLongPress = 0.52;
// Tooltip width in dp. placeTooltip takes it as given to choose a side, while the height is
// measured from the element.
constexpr float kTipWidth = 252.0f;

// The format must consume exactly one double. "%.3f" with 1.25 gives "1.250"; a result longer than
// 351 characters is cut, since snprintf keeps the last byte for the terminator.
std::string fixed(const char* format, double value) {
    char text[352];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One-shot test hooks, read once.
struct BagHooks {
    const char* tap = testHooks().bagTap.get();
    const char* dragOut = testHooks().bagDragout.get();
    const char* petHover = testHooks().bagPethover.get();
    // Comma-separated mouse steps through the event queue, one at a time:
    // "drag:A:B" drags from cell A to cell B, "dclick:A" double-clicks cell A,
    // "rclick:A" right-clicks it.
    const char* mouse = testHooks().bagMouse.get();
    // Index of the next step. runMouseStep skips this many commas to find it, so it also records
    // which steps are done.
    std::size_t mouseStep = 0;
    // Earliest game time for the next step: 8 s at first, then one second after the step before
    // it.
    double mouseNotBefore = 8.0;
    // Where the bag's window stood, and since when: a window that another
    // opens beside it moves in the frames after it opens, and a click pushed
    // before it settles lands on whatever was beneath its old place.
    float originX = -1.0f, originY = -1.0f;
    double originSince = 0.0;
    bool tapDone = false;
    bool dragDone = false;
    bool petDone = false;
};

// The static is built on the first call, so the hook texts are read then, and the done flags last
// until the program ends. That is what makes the hooks fire once.
BagHooks& bagHooks() {
    static BagHooks hooks;
    return hooks;
}

// strtol stops at the first character that is no digit, so "12hover" gives 12 and "hover" gives 0.
// The clamp comes before the cast to int, so "900" ends as 48.
int leadingIndex(const char* text) { return static_cast<int>(std::clamp(std::strtol(text, nullptr, 10), 0L, 48L)); }

// The point (pixels) 25 dp right of and below a cell's top-left corner.
void cellPoint(Game& game, int cell, float& x, float& y) {
    const float d = bagDpRatio(game);
    const float s = game.bagScale();
    float ox = 0.0f, oy = 0.0f;
    game.bagWindowOrigin(ox, oy);
    // Only the offset inside the window is multiplied by the window scale s. The origin is already
    // in screen dp, and d turns the whole sum into pixels.
    x = (ox + (kBagGridLeft + kBagCellPitch * static_cast<float>(cell % kBagColumns) + 25.0f) * s) * d;
    y = (oy + (kBagGridTop + kBagCellPitch * static_cast<float>(cell / kBagColumns) + 25.0f) * s) * d;
}

// Whether a press at that point reaches the bag: a window above it (the
// map's loading screen while it lasts) swallows the press, and a hook that
// fired then would spend its one shot on nothing.
bool reachable(Game& game, float x, float y) {
    // Without an interface nothing can lie above the bag, so the point counts as reachable.
    return !game.ui || !game.ui->isCoveredAt(game.inventoryState->bagDocument, x, y);
}

// The hooks press as the left button would: on desktop the bag only starts a
// press or drag after a left click.
void leftClick(Game& game) {
    game.start->lastMouseButton = 1;
    game.start->lastMouseClicks = 1;
}

// The next mouse step, once the previous one has settled and its cells can
// be reached.
void runMouseStep(Game& game) {
    BagHooks& hooks = bagHooks();
    const BagState& bag = *game.inventoryState;
    // A press in progress or an open dialog holds the list back, so a step that opens a dialog
    // delays the rest until the dialog is closed.
    if (!hooks.mouse || bag.bagPressed || bag.bagDialog != kBagDialogNone) return;
    float ox = 0.0f, oy = 0.0f;
    game.bagWindowOrigin(ox, oy);
    // Any change of the origin restarts the settling clock. The step below then waits until the
    // window has stood still for one game second.
    if (ox != hooks.originX || oy != hooks.originY) {
        hooks.originX = ox;
        hooks.originY = oy;
        hooks.originSince = game.gameTime;
        return;
    }
    if (game.gameTime < hooks.mouseNotBefore || game.gameTime - hooks.originSince < 1.0) return;
    std::string steps = hooks.mouse;
    std::size_t begin = 0;
    // Walks to the start of the current step. With "dclick:3,rclick:5" and mouseStep 1, the comma
    // is found at 8 and begin becomes 9. When the commas run out the list is finished and nothing
    // more happens.
    for (std::size_t i = 0; i < hooks.mouseStep; ++i) {
        begin = steps.find(',', begin);
        if (begin == std::string::npos) return;
        ++begin;
    }
    // For the last step find returns npos; npos minus begin is still longer than the remaining
    // text, so substr simply stops at the end.
    const std::string step = steps.substr(begin, steps.find(',', begin) - begin);
    char word[16] = {0};
    int a = 0, b = 0;
    // The width 15 leaves room for the terminator in word. The result counts the fields read: 3
    // for "drag:3:10", 2 for "dclick:4"; a number that is absent stays 0.
    const int read = std::sscanf(step.c_str(), "%15[a-z]:%d:%d", word, &a, &b);
    const std::string kind = read >= 1 ? word : "";
    a = std::clamp(a, 0, 48);
    b = std::clamp(b, 0, 48);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    cellPoint(game, a, ax, ay);
    cellPoint(game, b, bx, by);
    // Returning before the counter moves keeps the step for a later frame. A drag needs both of
    // its ends uncovered, the other kinds only cell A.
    if (!reachable(game, ax, ay) || (kind == "drag" && !reachable(game, bx, by))) return;
    // The step is used up here, before its kind is looked at, so an unknown word is passed over
    // instead of blocking the steps behind it.
    ++hooks.mouseStep;
    hooks.mouseNotBefore = game.gameTime + 1.0;
    SDL_Window* window = game.ui ? game.ui->window() : nullptr;
    pushPointerMove(window, ax, ay);
    if (kind == "drag" && read == 3) {
        pushPointerButton(window, true, ax, ay);
        // The two moves carry the left button mask, so they arrive as a drag that goes through the
        // halfway point before the release at B.
        pushPointerMove(window, (ax + bx) / 2.0f, (ay + by) / 2.0f, SDL_BUTTON_LMASK);
        pushPointerMove(window, bx, by, SDL_BUTTON_LMASK);
        pushPointerButton(window, false, bx, by);
    } else if (kind == "dclick") {
        pushPointerClick(window, ax, ay, 2);
    } else if (kind == "rclick") {
        pushPointerClick(window, ax, ay, 1, SDL_BUTTON_RIGHT);
    }
    SDL_Log("teste mouse: passo %zu \"%s\" em %.0f,%.0f", hooks.mouseStep, step.c_str(), static_cast<double>(ax),
            static_cast<double>(ay));
}

// Runs from syncBag while the bag is visible. The tap, drag and pet hooks call bagPointer directly
// with phase 0 for press, 1 for move and 2 for release; the mouse steps go through the event queue
// instead.
void runHooks(Game& game) {
    BagHooks& hooks = bagHooks();
    BagState& bag = *game.inventoryState;
    // True once the inventory has an "items" member, even an empty one. Before that the cells have
    // nothing to act on and the item hooks wait.
    const bool haveItems = jsonFind(game.inventory, "items") != nullptr;
    float tapX = 0.0f, tapY = 0.0f;
    // The point is worked out again each frame until the hook fires, because the window may still
    // move or change scale.
    if (hooks.tap && !hooks.tapDone) cellPoint(game, leadingIndex(hooks.tap), tapX, tapY);
    if (hooks.tap && !hooks.tapDone && game.gameTime > 8.0 && haveItems && reachable(game, tapX, tapY)) {
        hooks.tapDone = true;
        const int cell = leadingIndex(hooks.tap);
        const float x = tapX, y = tapY;
        leftClick(game);
        // Words after the number pick the gesture: "12hover" only moves over cell 12, "12hold"
        // presses without releasing so that the long press can run out, and plain "12" presses and
        // releases.
        if (std::strstr(hooks.tap, "hover")) {
            game.bagPointer(1, x, y);
        } else {
            game.bagPointer(0, x, y);
            if (!std::strstr(hooks.tap, "hold")) game.bagPointer(2, x, y);
        }
        SDL_Log("teste toque: celula %d em %.0f,%.0f -> inst %lld sel %lld", cell, static_cast<double>(x),
                static_cast<double>(y), static_cast<long long>(bag.bagPressItem), static_cast<long long>(bag.bagTipItem));
    }
    float dragX = 0.0f, dragY = 0.0f;
    if (hooks.dragOut && !hooks.dragDone) cellPoint(game, leadingIndex(hooks.dragOut), dragX, dragY);
    if (hooks.dragOut && !hooks.dragDone && game.gameTime > 8.0 && haveItems && reachable(game, dragX, dragY)) {
        hooks.dragDone = true;
        const int cell = leadingIndex(hooks.dragOut);
        const float x = dragX, y = dragY;
        leftClick(game);
        const float d = bagDpRatio(game);
        float tx = 0.0f, ty = 0.0f;
        // With "ui" in the text the drop lands 150 dp right and 250 dp down inside the window,
        // before scaling. Otherwise it lands near the left screen edge at half height: 76.8, 540
        // on 1920 by 1080 pixels.
        if (std::strstr(hooks.dragOut, "ui")) {
            const float s = game.bagScale();
            float ox = 0.0f, oy = 0.0f;
            game.bagWindowOrigin(ox, oy);
            tx = (ox + 150.0f * s) * d;
            ty = (oy + 250.0f * s) * d;
        } else {
            const float W = game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f;
            const float H = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f;
            tx = W * 0.04f;
            ty = H * 0.5f;
        }
        game.bagPointer(0, x, y);
        game.bagPointer(1, (x + tx) / 2.0f, (y + ty) / 2.0f);
        game.bagPointer(1, tx, ty);
        game.bagPointer(2, tx, ty);
        // Looks up the drop point after the release, so the log shows what the target cell holds
        // by then; a negative cell means the point hit none.
        const int dropCell = game.bagCellAt(tx, ty);
        const json* landed = dropCell >= 0 ? game.bagCellItem(dropCell) : nullptr;
        SDL_Log("teste arrastar p/ fora: celula %d -> modal %d inst %lld; casa %d com inst %lld", cell, bag.bagDialog,
                static_cast<long long>(bag.bagDialogItem), dropCell,
                static_cast<long long>(landed ? jsonId(*landed, "instanceId") : 0));
    }
    if (haveItems) runMouseStep(game);
    const json& pets = game.petsState->pets;
    if (hooks.petHover && !hooks.petDone && game.gameTime > 9.0 && pets.is_array() && !pets.empty()) {
        hooks.petDone = true;
        const long last = static_cast<long>(pets.size()) - 1;
        // The clamp to the last pet needs a list that is not empty, which the condition above
        // ensures.
        const int index = static_cast<int>(std::clamp(std::strtol(hooks.petHover, nullptr, 10), 0L, last));
        // With 21 places a page, index 25 is place 4 of page 1. Marking the bag dirty makes
        // syncBag draw that page later in the same call.
        bag.bagPetPage = index / kBagPetsPerPage;
        bag.bagDirty = true;
        const int place = index % kBagPetsPerPage;
        const float d = bagDpRatio(game);
        const float s = game.bagScale();
        float ox = 0.0f, oy = 0.0f;
        game.bagWindowOrigin(ox, oy);
        const float x = (ox + (kBagPetLeft + kBagCellPitch * static_cast<float>(place % kBagColumns) + 24.0f) * s) * d;
        const float y = (oy + (kBagPetTop + kBagCellPitch * static_cast<float>(place / kBagColumns) + 24.0f) * s) * d;
        game.bagPointer(1, x, y);
        SDL_Log("teste mascote: indice %d -> hover %d", index, bag.bagHoverPet);
    }
}

void applyScale(Game& game) {
    BagState& bag = *game.inventoryState;
    const float s = game.bagScale();
    // The stored scale starts at 0, so the first real scale is written. After that the properties
    // are touched only when the scale changes.
    if (s == bag.bagAppliedScale) return;  // a NaN never compares equal
    bag.bagAppliedScale = s;
    Rml::ElementDocument* doc = bag.bagDocument;
    setPropertyById(doc, "win", "transform", fixed("scale(%.3f)", s));
    setPropertyById(doc, "win", "transform-origin", "0 0");
    // The transform grows from the top-left corner and does not change the layout size, so the
    // margins must shrink with it. At scale 0.5 the top margin is -188 dp instead of -376.
    setPropertyById(doc, "win", "margin-left", formatDp(-kBagWindowWidth / 2.0 * s, 2));
    setPropertyById(doc, "win", "margin-top", formatDp(-376.0 * s, 2));
    if (Rml::Element* win = doc->GetElementById("win")) win->SetAttribute("data-scale", fixed("%.3f", s));
}

// Beside the hovered cell, or beside the pointer over an auxiliary-bag item.
void placeTooltip(Game& game) {
    BagState& bag = *game.inventoryState;
    Rml::ElementDocument* doc = bag.bagDocument;
    Rml::Element* tip = doc->GetElementById("tip");
    const float d = bagDpRatio(game);
    const float W = (game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f) / d;
    const float H = (game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f) / d;
    // Stays 0 when the element is absent or has no height yet; the bottom-edge checks below are
    // then skipped.
    const float h = tip ? tip->GetOffsetHeight() / d : 0.0f;
    // The positions below are worked out in screen dp, but "tip" sits in a document that the user
    // may have dragged. The drag offset is therefore subtracted when left and top are written.
    const WindowOffset drag = windowDragOffset(doc);
    if (bag.bagTipItem != 0 && bag.bagHoverCell >= 0 && !bag.bagDragging) {
        const float s = game.bagScale();
        float ox = 0.0f, oy = 0.0f;
        game.bagWindowOrigin(ox, oy);
        const int c = bag.bagHoverCell;
        const float cx = (kBagGridLeft + kBagCellPitch * static_cast<float>(c % kBagColumns)) * s + ox;
        const float cy = (kBagGridTop + kBagCellPitch * static_cast<float>(c / kBagColumns)) * s + oy;
        float x = cx + kBagCellSize * s + 14.0f;
        // When the right side lacks room the tooltip goes left of the cell, but no nearer than 10
        // dp to the screen edge.
        if (x + kTipWidth + 10.0f > W) x = std::max(cx - kTipWidth - 14.0f, 10.0f);
        float y = cy - 6.0f;
        // Lifts a tooltip that would cross the bottom margin. With H 720, h 300 and y 500 the sum
        // is 810, so y becomes 410.
        if (h > 0.0f && y + h + 10.0f > H) y = std::max(H - h - 10.0f, 10.0f);
        setPropertyById(doc, "tip", "left", formatDp(x - drag.x, 1));
        setPropertyById(doc, "tip", "top", formatDp(y - drag.y, 1));
        setPropertyById(doc, "tip", "bottom", "auto");
        // Leaves 10 dp above and below, so a tooltip pushed up to y 10 still ends inside the
        // screen.
        setPropertyById(doc, "tip", "max-height", formatDp(H - 20.0f, 1));
    } else if (bag.bagTipItem == 0 && bag.auxTip.is_object() && !bag.auxTip.empty()) {
        float x = bag.auxHoverX / d;
        // On a screen 1280 dp wide, a pointer at 1020 would need 1300, so the tooltip starts at
        // 750 on its left; a pointer at 900 fits and gives 918.
        if (x + 18.0f + kTipWidth + 10.0f > W) x = std::max(x - kTipWidth - 18.0f, 10.0f);
        else x += 18.0f;
        float y = bag.auxHoverY / d - 6.0f;
        if (h > 0.0f && y + h + 10.0f > H) y = std::max(H - h - 10.0f, 10.0f);
        setPropertyById(doc, "tip", "left", formatDp(x - drag.x, 6));
        setPropertyById(doc, "tip", "top", formatDp(y - drag.y, 6));
        setPropertyById(doc, "tip", "bottom", "auto");
    }
}

}  // namespace

// Called each frame and once more by openBag. The use cursor comes first because the returns below
// would otherwise leave it showing after the bag closes.
void Game::syncBag() {
    syncUseCursor();
    BagState& bag = *inventoryState;
    Rml::ElementDocument* doc = bag.bagDocument;
    if (!doc || !ui) return;
    holdBagPointer(*this);
    const bool visible = screenState == kScreenMap && bag.bagOpen;
    if (visible != ui->isDocumentVisible(doc)) {
        if (visible) ui->showWindow(doc);
        else ui->hideDocument(doc);
        // Changes made while hidden are not drawn, so each switch of visibility asks for a full
        // rebuild.
        bag.bagDirty = true;
    }
    if (!visible) {
        // Leaving the map with the bag open lands here, and bagClearSelection also resets bagOpen.
        // The bag therefore stays closed on returning to the map.
        if (bag.bagOpen) bagClearSelection();
        return;
    }
    if (gameTime >= bag.inventoryReloadAt) {
        // The next time is set before sending, so a visible bag asks once per interval and not on
        // each frame: a request at 10.0 puts the next at 14.0.
        bag.inventoryReloadAt = gameTime + kOpenReloadEvery;
        if (net) net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    }
    // The hooks run ahead of the rebuild, so what they mark dirty is drawn in this same call.
    runHooks(*this);
    applyScale(*this);
    if (!mobile) placeTooltip(*this);
    syncAuxBag();
    syncPetTip();
    // bagLongPressed limits this to once per press. A press begun at 10.0 opens the menu on the
    // first frame after 10.52, unless it became a drag, a tool is chosen or a trade is open.
    if (mobile && bag.bagPressed && !bag.bagDragging && !bag.bagLongPressed && bag.bagPressItem > 0 &&
        bag.bagToolMode == kBagToolNone && !marketState->tradeOpen && gameTime - bag.bagPressTime > kLongPress) {
        bag.bagLongPressed = true;
        bag.bagMenuItem = bag.bagPressItem;
        bag.bagTipItem = 0;
        bag.bagDirty = true;
    }
    if (!bag.bagDirty) return;
    // Cleared before the rebuild, so a request made while drawing survives to the next frame.
    bag.bagDirty = false;
    renderBagGrid();
    renderBagSide();
    renderBagOverlays();
}

void Game::syncUseCursor() {
    BagState& bag = *inventoryState;
    Rml::ElementDocument* doc = bag.bagDocument;
    if (!doc || !doc->GetElementById("usecur")) return;
    const bool shown = bag.bagUseMode && bag.bagOpen && screenState == kScreenMap && !mobile;
    // The display property is written only when it changes; the position below is written on each
    // call while the cursor shows.
    if (shown != bag.useCursorShown) {
        bag.useCursorShown = shown;
        setPropertyById(doc, "usecur", "display", shown ? "block" : "none");
    }
    if (!shown) return;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    float scale = SDL_GetMouseFocus() && ui ? ui->displayScale() : 1.0f;
    // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
    // values.
    if (!(scale > 0.0f)) scale = 1.0f;
    const float d = bagDpRatio(*this);
    // Window coordinates become pixels through scale and dp through d: 400 with both at 2 gives
    // 414. The clamp keeps the float inside the range of int, outside which the cast is undefined.
    const int left = static_cast<int>(std::clamp(static_cast<float>(mx) * scale / d + 14.0f, -1e6f, 1e6f));
    const int top = static_cast<int>(std::clamp(static_cast<float>(my) * scale / d + 12.0f, -1e6f, 1e6f));
    setPropertyById(doc, "usecur", "left", std::to_string(left) + "dp");
    setPropertyById(doc, "usecur", "top", std::to_string(top) + "dp");
}

// The pet places and the side rows, then the tooltip, item menu and dialog.
void Game::renderBagSide() {
    Rml::ElementDocument* doc = inventoryState->bagDocument;
    setRmlById(doc, "pets", bagPetPlacesRml(*this));
    setRmlById(doc, "side", bagSideRml(*this));
}

void Game::renderBagOverlays() { syncBagOverlays(*this); }

}  // namespace qz
