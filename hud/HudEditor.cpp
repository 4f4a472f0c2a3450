// The HUD layout editor: it works on a copy of the saved layouts, takes the
// acts of the settings document while it is open, asks before deleting or
// resetting a layout, renames and sizes the edited layout, and follows the
// pointer: a press selects the smallest block under it, a drag moves the
// block (never onto another one), a two-finger pinch scales it. Nothing is
// kept until "save".
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudEditor.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "util/Escape.h"
#include "util/Utf8.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz {

namespace {

// Blocks are hit a little outside their edges, so thin ones are easy to take.
constexpr float kHitMarginDp = 4.0f;
// A press must move this far (pixels) before it drags.
constexpr float kDragThresholdPx = 4.0f;
// A limit in bytes, not characters: twelve accented letters of two bytes each fill it.
constexpr std::size_t kNameBytes = 24;
constexpr const char* kOverlapToast = "Este item não pode sobrepor outro.";

// Pixels per dp, 1 without a UI. The floor of 0.5 keeps the divisions in the pointer code away
// from zero.
float uiScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

// The editor can be open while another screen shows; the pointer and pinch code must then leave
// the input alone.
bool editorActive(const Game& game) { return game.screenState == kScreenMap && game.hud->hudEditorOpen; }

// An index of -1 stands for the built-in layout. This must be true before hudEditIndex is used to
// index hudEditLayouts.
bool editingSavedLayout(const HudState& hud) {
    return hud.hudEditIndex >= 0 && hud.hudEditIndex < static_cast<int>(hud.hudEditLayouts.size());
}

// Raises three flags kept in three places. An act needs them all; a drag step raises just the
// first, a press or release just the other two.
void markEditorDirty(Game& game) {
    game.hud->hudLayoutDirty = true;
    game.world->layout.hudEditorDirty = true;
    game.hud->settings.editorViewDirty = true;
}

float roundedScale(double value) {
    if (!std::isfinite(value)) return 1.0f;
    const double hundredths = std::round(std::clamp(value, 0.0, 10.0) * 100.0) / 100.0;
    return std::clamp(static_cast<float>(hundredths), kHudMinScale, kHudMaxScale);
}

enum class Confirmation { Delete, Reset };

void confirmationAnswered(Game& game, Confirmation what, int index, int tab, const std::string& answer) {
    if (answer == "cancel" || answer == "outside") {
        game.modalClose();
        return;
    }
    // Any other answer leaves the box open and changes nothing.
    if (answer != "go") return;
    // From here on the code uses just the copied arguments, because closing the box drops the
    // handler this call came from.
    game.modalClose();
    HudState& hud = *game.hud;
    // The box may outlive the layout it asked about.
    if (!hud.hudEditorOpen || hud.hudEditIndex != index || !editingSavedLayout(hud)) return;
    if (what == Confirmation::Delete) {
        hud.hudEditLayouts.erase(hud.hudEditLayouts.begin() + index);
        // Erasing shifts the later layouts down by one, so the old index would now mean another
        // layout; editing goes back to the built-in one.
        hud.hudEditIndex = -1;
        hud.hudEditSelected = -1;
    } else {
        auto& items = hud.hudEditLayouts[static_cast<std::size_t>(index)].items;
        // Both bounds are inclusive: the battle tab covers items 12 to 30, the other tab 0 to 11.
        // Resetting one tab leaves the other's blocks as they are.
        const std::size_t first = tab == 1 ? 12 : 0, last = tab == 1 ? 30 : 11;
        for (std::size_t i = first; i <= last; ++i) items[i] = HudLayoutItem{};
    }
    game.world->layout.hudRefreshPending = true;
    hud.hudDirty = true;
    markEditorDirty(game);
}

void askEditor(Game& game, Confirmation what, const std::string& question) {
    // Index and tab are fixed when the question is asked. The index is compared again at the
    // answer, so a late "go" can't hit a different layout; the tab is simply the one asked about.
    const int index = game.hud->hudEditIndex;
    const int tab = game.hud->hudEditBattleSet ? 1 : 0;
    // The answer runs inside the box's own handler, which closing the box
    // drops: the call gets copies of everything it needs.
    game.confirmModal("", question, "Sim", "Cancelar",
                      [&game, what, index, tab](const std::string& answer, const std::string&) {
                          confirmationAnswered(game, what, index, tab, answer);
                      },
                      "");
}

void mirrorAll(Game& game) {
    const std::vector<int> ids = hudBlockIds(game.hud->hudEditBattleSet ? 1 : 0);
    // One unmirrored block is enough to make the target true, so a mixed set becomes fully
    // mirrored first and the next press turns it back.
    bool target = false;
    for (int id : ids)
        if (id <= 11 && !hudLayoutItem(game, id).mirror) target = true;
    // Asking for one item up front lets a built-in layout be copied once, or refused once, before
    // the loop starts. The empty test must come first, since back() needs an element.
    if (ids.empty() || !editedLayoutItem(game, ids.back())) return;
    for (int id : ids) {
        if (id > 11) continue;  // the battle blocks' text is part of their art
        if (HudLayoutItem* item = editedLayoutItem(game, id)) {
            item->mirror = target;
            clampHudItem(game, id);
        }
    }
}

void hideSelected(Game& game, int id) {
    if (!hudBlockHideable(id)) {
        game.showToast(hudBlockLabel(id) + " não pode ficar oculto: a luta precisa dele.");
        return;
    }
    HudLayoutItem* item = editedLayoutItem(game, id);
    if (!item) return;
    // The flag is flipped before the test, so that hudItemOverlaps judges the block as shown, and
    // flipped back if it covers another.
    item->hidden = !item->hidden;
    // Hiding is always allowed; showing again must not cover another block.
    if (!item->hidden && hudItemOverlaps(game, id)) {
        item->hidden = true;
        game.showToast(kOverlapToast);
    }
}

// Changes the edited item of `id`, clamps it, and puts it back when it now
// covers another block.
template <typename Change>
void changeWithoutOverlap(Game& game, int id, Change change) {
    HudLayoutItem* item = editedLayoutItem(game, id);
    if (!item) return;
    // A full copy by value, so putting it back undoes the change and also whatever the clamp
    // moved. The pointer is used again afterwards, so the change must not add or remove layouts.
    const HudLayoutItem before = *item;
    change(*item);
    // Clamping comes before the overlap test because it may push the block onto a neighbour.
    clampHudItem(game, id);
    if (hudItemOverlaps(game, id)) {
        *item = before;
        game.showToast(kOverlapToast);
    }
}

void saveEditor(Game& game) {
    HudState& hud = *game.hud;
    // Replaces the whole saved list, so renames, additions and deletions made in the editor take
    // effect together here.
    hud.hudLayouts = hud.hudEditLayouts;
    // The saved list now equals the edited one, so the checked index is valid in it as well. It is
    // set before saveSettings, which would otherwise run with the former choice.
    hud.hudActive = editingSavedLayout(hud) ? hud.hudEditIndex : -1;
    closeHudEditor(game);
    game.saveSettings();
    const std::string name =
        hud.hudActive < 0 ? std::string("Clássico") : hud.hudLayouts[static_cast<std::size_t>(hud.hudActive)].name;
    game.showToast("HUD salvo: " + name + ".");
}

}  // namespace

void Game::openHudEditor() {
    HudLayoutState& s = world->layout;
    // Work goes on in this copy. Cancelling just closes the editor, and the next opening
    // overwrites whatever was left in it.
    hud->hudEditLayouts = hud->hudLayouts;
    hud->hudEditIndex = hud->hudActive;
    hud->hudEditorOpen = true;
    hud->hudEditBattleSet = false;
    hud->hudEditSelected = -1;
    s.hudEditorDock = 0;
    s.layoutListOpen = false;
    s.hudPinching = false;
    s.hudDragging = false;
    s.hudDragMoved = false;
    // With both marks empty the editor's view has nothing to match against from an earlier
    // session, so old markup or a half-typed name is not taken for current.
    s.editorRenameMark.clear();
    s.editorMarkupKey.clear();
    s.hudRefreshPending = true;
    hud->hudDirty = true;
    markEditorDirty(*this);
    // The next HUD refresh applies the chat's visibility again.
    hud->chat.chatShown = !hud->chat.chatOpen;
}

// Ends the editor without copying anything back, which is all that "cancel" needs. saveEditor must
// therefore copy the layouts before it calls this.
void closeHudEditor(Game& game) {
    HudLayoutState& s = game.world->layout;
    game.hud->hudEditorOpen = false;
    game.hud->hudEditSelected = -1;
    s.layoutListOpen = false;
    s.hudDragging = false;
    s.hudPinching = false;
    s.hudRefreshPending = true;
    game.hud->hudDirty = true;
    game.hud->chat.chatShown = !game.hud->chat.chatOpen;
    markEditorDirty(game);
}

std::string nextLayoutName(const Game& game) {
    const auto& layouts = game.hud->hudEditLayouts;
    // Starts after the current count and goes up past taken names: with "Layout 1" and "Layout 3"
    // left, it tries 3, finds it used and returns "Layout 4".
    for (std::size_t n = layouts.size() + 1;; ++n) {
        const std::string candidate = "Layout " + std::to_string(n);
        if (std::none_of(layouts.begin(), layouts.end(), [&](const HudLayout& l) { return l.name == candidate; }))
            return candidate;
    }
}

void Game::editorAction(const std::string& act, const std::string& id) {
    HudState& h = *hud;
    if (!h.hudEditorOpen) return;
    HudLayoutState& s = world->layout;
    // Any act other than opening the list or picking from it folds the list away.
    if (act != "list" && act != "pick") s.layoutListOpen = false;
    const bool saved = editingSavedLayout(h);
    const int sel = h.hudEditSelected;
    // Taken before the act runs; "new" relies on this, as the old count is the index of the layout
    // it appends.
    const int count = static_cast<int>(h.hudEditLayouts.size());

    if (act == "dock") {
        s.hudEditorDock = (s.hudEditorDock + 1) % 3;
    } else if (act == "tab") {
        h.hudEditBattleSet = id == "1";
        // The two tabs show different sets of blocks, so a selection or a running gesture must not
        // carry over.
        h.hudEditSelected = -1;
        s.hudPinching = false;
        s.hudDragging = false;
        s.editorMarkupKey.clear();
    } else if (act == "list") {
        s.layoutListOpen = !s.layoutListOpen;
    } else if (act == "pick") {
        const long wanted = std::strtol(id.c_str(), nullptr, 10);
        // -1 picks the built-in layout. With three layouts the range is -1 to 2, and an id without
        // a number reads as 0, the first layout.
        h.hudEditIndex = static_cast<int>(std::clamp<long>(wanted, -1, count - 1));
        h.hudEditSelected = -1;
        s.layoutListOpen = false;
    } else if (act == "new") {
        if (count < kMaxHudLayouts) {
            // The new layout starts as a copy of the one being edited, or with default items when
            // that is the built-in one.
            HudLayout copy = saved ? h.hudEditLayouts[static_cast<std::size_t>(h.hudEditIndex)] : HudLayout{};
            copy.name = nextLayoutName(*this);
            h.hudEditLayouts.push_back(std::move(copy));
            h.hudEditIndex = count;
        }
    } else if (act == "delete") {
        // The built-in layout has no entry to delete. The name is escaped because the question is
        // shown as markup.
        if (saved)
            askEditor(*this, Confirmation::Delete,
                      "Excluir o layout \"" + escapeRml(h.hudEditLayouts[static_cast<std::size_t>(h.hudEditIndex)].name) +
                          "\"?");
    } else if (act == "classic") {
        if (saved)
            askEditor(*this, Confirmation::Reset,
                      h.hudEditBattleSet ? "Voltar os itens da batalha para o padrão Clássico?"
                                         : "Voltar todos os itens para o padrão Clássico?");
    } else if (act == "mirror-all") {
        mirrorAll(*this);
    } else if (act == "cancel") {
        closeHudEditor(*this);
    } else if (act == "save") {
        saveEditor(*this);
    } else if (act == "smaller" || act == "bigger") {
        if (sel >= 0) {
            const double step = act == "bigger" ? 0.05 : -0.05;
            // Steps from the current scale and rounds: 1.0 becomes 1.05 or 0.95, until
            // roundedScale's limits stop it.
            setHudItemScale(*this, sel, roundedScale(hudLayoutItem(*this, sel).scale + step));
        }
    } else if (act == "mirror") {
        if (sel > 11) {
            showToast("Este item da batalha não espelha (o texto faz parte da arte).");
        } else if (sel >= 0) {
            if (HudLayoutItem* item = editedLayoutItem(*this, sel)) {
                item->mirror = !item->mirror;
                clampHudItem(*this, sel);
            }
        }
    } else if (act == "rotate") {
        // Block 5 alone can be turned. Turning changes its shape, so it goes through the overlap
        // check and may be put back.
        if (sel == 5) changeWithoutOverlap(*this, sel, [](HudLayoutItem& item) { item.horiz = !item.horiz; });
    } else if (act == "hide") {
        if (sel >= 0) hideSelected(*this, sel);
    } else if (act == "reset-item") {
        // Needs a saved layout, since the built-in one already has the defaults. The default place
        // may be taken by now, in which case the block stays where it was.
        if (sel >= 0 && saved) changeWithoutOverlap(*this, sel, [](HudLayoutItem& item) { item = HudLayoutItem{}; });
    }
    markEditorDirty(*this);
}

void renameEditedLayout(Game& game, const std::string& value) {
    HudState& hud = *game.hud;
    if (!hud.hudEditorOpen || !editingSavedLayout(hud)) return;
    // The cut can leave a space at the end, so trimming follows it. A name of nothing but spaces
    // becomes "Layout".
    std::string name = utf8PrefixBytes(value, kNameBytes);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) name = "Layout";
    hud.hudEditLayouts[static_cast<std::size_t>(hud.hudEditIndex)].name = name;
    // The field keeps what is typed; the view refills it only for another layout.
    game.world->layout.editorRenameMark = std::to_string(hud.hudEditIndex) + "#" + value;
    if (game.configDoc) setTextById(game.configDoc, "lsel-t", name);
}

void hudSizeSliderChanged(Game& game, const std::string& text) {
    const int sel = game.hud->hudEditSelected;
    if (!game.hud->hudEditorOpen || sel < 0) return;
    // The slider's text is a percentage: "105" gives 1.05. Text that is not a number gives 0,
    // which the clamp below raises to 0.5.
    double raw = std::atof(text.c_str());
    // Has to happen before the clamp, which would let NaN through because its comparisons with NaN
    // are false.
    if (std::isnan(raw)) raw = 0.0;  // "nan" reads like any other non-number
    const float value = static_cast<float>(std::clamp(raw / 100.0, 0.5, 1.6));
    // Ignores differences under half a percent, so a slider that merely reports the present scale
    // does not count as an edit; a one-percent step still passes.
    if (std::fabs(value - hudLayoutItem(game, sel).scale) < 0.004f) return;
    setHudItemScale(game, sel, value);
    markEditorDirty(game);
}

int selectedHudItem(Game& game) { return game.hud->hudEditorOpen ? game.hud->hudEditSelected : -1; }

int hudEditSet(Game& game) { return game.hud->hudEditBattleSet ? 1 : 0; }

// True means the editor took the press, even on empty space, where it clears the selection. False
// means the editor is not active or a modal box is open.
bool hudEditorMouseDown(Game& game, float x, float y) {
    if (!editorActive(game) || game.isModalOpen()) return false;
    HudLayoutState& s = game.world->layout;
    const float scale = uiScale(game);
    // The block boxes are in dp and the pointer in pixels, so the point is converted once before
    // the comparisons.
    const float px = x / scale, py = y / scale;
    int best = -1;
    float bestArea = 0.0f;
    for (int id : hudBlockIds(hudEditSet(game))) {
        if (id == 8 && game.hud->chat.chatOpen) continue;  // the chat icon sits under the open chat
        const HudBox r = hudSlotRect(game, id, true);
        const bool hit = px >= r.x - kHitMarginDp && px <= r.x + r.width + kHitMarginDp && py >= r.y - kHitMarginDp &&
                         py <= r.y + r.height + kHitMarginDp;
        if (!hit) continue;
        const float area = r.width * r.height;
        // The smallest area wins, so a small block stays reachable inside or beside a large one;
        // with equal areas the first one in the list is kept.
        if (best < 0 || area < bestArea) {
            best = id;
            bestArea = area;
        }
    }
    game.hud->hudEditSelected = best;
    s.layoutListOpen = false;
    s.hudPressX = x;
    s.hudPressY = y;
    s.hudDragMoved = false;
    s.hudDragging = best >= 0 && !s.hudPinching;
    s.hudEditorDirty = true;
    game.hud->settings.editorViewDirty = true;
    if (best < 0) return true;
    const HudLayoutItem& item = hudLayoutItem(game, best);
    // The start is what the pointer's movement is added to; the good position is the last one
    // without an overlap. Nothing is copied or changed until the drag really begins.
    s.hudItemStartX = s.hudItemGoodX = item.dx;
    s.hudItemStartY = s.hudItemGoodY = item.dy;
    return true;
}

void hudEditorMouseMove(Game& game, float x, float y) {
    HudLayoutState& s = game.world->layout;
    const int id = game.hud->hudEditSelected;
    if (!editorActive(game) || !s.hudDragging || id < 0 || s.hudPinching) return;
    // Measured from the press and not from the previous event, so rounding in single steps does
    // not add up.
    const float dx = x - s.hudPressX, dy = y - s.hudPressY;
    if (!s.hudDragMoved) {
        // Compares squares to avoid a root: a move of (3, 2) gives 13, below 16, and waits; (4, 0)
        // gives 16 and starts the drag. Once started, moving back near the press keeps dragging.
        if (dx * dx + dy * dy < kDragThresholdPx * kDragThresholdPx) return;
        s.hudDragMoved = true;
    }
    HudLayoutItem* item = editedLayoutItem(game, id);
    // A refused copy of the built-in layout ends the drag here, otherwise each further move would
    // ask and be refused again.
    if (!item) {
        s.hudDragging = false;
        return;
    }
    const float scale = uiScale(game);
    // At scale 2, a block that started at 10 dp and a pointer moved 30 pixels give 10 + 15 = 25
    // dp.
    item->dx = s.hudItemStartX + dx / scale;
    item->dy = s.hudItemStartY + dy / scale;
    clampHudItem(game, id);
    if (hudItemOverlaps(game, id)) {
        // Returns to the last free position but keeps dragging, so the block follows again once
        // the pointer reaches a free place.
        item->dx = s.hudItemGoodX;
        item->dy = s.hudItemGoodY;
        game.showToast(kOverlapToast);
    } else {
        // Stored after the clamp, so the position to return to also lies within the allowed area.
        s.hudItemGoodX = item->dx;
        s.hudItemGoodY = item->dy;
    }
    game.hud->hudLayoutDirty = true;
}

// True tells the caller that the editor used the release. The moved block stays in the edited
// copy; saving is a separate act.
bool hudEditorMouseUp(Game& game, float x, float y) {
    (void)x, (void)y;
    if (!editorActive(game)) return false;
    HudLayoutState& s = game.world->layout;
    s.hudDragging = false;
    // The press went to the editor, never to the world: the world must not
    // act on it at this release.
    game.world->movement.pressPending = false;
    s.hudEditorDirty = true;
    game.hud->settings.editorViewDirty = true;
    return true;
}

void Game::beginHudPinch() {
    if (!editorActive(*this) || hud->hudEditSelected < 0) return;
    HudLayoutState& s = world->layout;
    s.hudPinching = true;
    // A pinch takes over from the drag its first finger may have begun, so the block does not move
    // while it is being scaled.
    s.hudDragging = false;
    s.hudPinchStartScale = hudLayoutItem(*this, hud->hudEditSelected).scale;
}

void Game::hudPinch(float ratio) {
    HudLayoutState& s = world->layout;
    // Written as a negated comparison so that NaN is rejected along with zero and negative ratios.
    if (!s.hudPinching || hud->hudEditSelected < 0 || !(ratio > 0.0f) || !std::isfinite(ratio)) return;
    // The ratio applies to the scale at the start of the pinch, not to the last result: from 0.8,
    // a ratio of 1.25 gives 1.0 however many events led there.
    setHudItemScale(*this, hud->hudEditSelected, roundedScale(static_cast<double>(ratio) * s.hudPinchStartScale));
    markEditorDirty(*this);
}

// The earlier drag does not resume, as beginHudPinch cleared it; moving the block again takes a
// new press.
void Game::endHudPinch() { world->layout.hudPinching = false; }

}  // namespace qz
