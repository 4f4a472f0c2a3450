// The Forge's pointer: the recipe list and the side list scroll by dragging,
// and a cell of the side list can be dragged onto a slot of the open page,
// where it does what a click on the cell would do for that slot. The release
// that ends a drag or a scroll is time-stamped so that the action dispatch
// swallows the click the same release delivers.
#include "panels/forge/Forge.h"

#include "game/Game.h"
#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qz {

namespace {

using json = nlohmann::json;

// The two list boxes that a press can grab (panel dp, bounds inclusive).
constexpr float kRecipeLeft = 121, kRecipeRight = 227, kRecipeTop = 59.8f, kRecipeBottom = 258.2f;
constexpr float kListLeft = 496, kListRight = 742, kListTop = 33, kListBottom = 404;
// A cell drag starts past this distance; a list scrolls past the larger one,
// so a press on a cell never scrolls while something can take the cell.
constexpr float kDragStart = 5;
constexpr float kScrollStart = 6;
// Drop targets take a release this far outside their box.
constexpr float kDropSlack = 4;
constexpr float kGhostSize = 32;

bool inside(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The decimal integer after `prefix` (leading blanks and a sign allowed, up
// to the first non-digit; 0 without digits), held to the range of int.
int intAfter(const std::string& text, std::size_t prefix) {
    const long long v = std::strtoll(text.c_str() + prefix, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool isEquipmentAct(const std::string& act) {
    return act == "auxeq" || act == "auxbag" || act == "auxstar" || act == "auxpet";
}

}  // namespace

void Forge::pointer(int phase, float x, float y) {
    if (phase == 0) {
        pressKind = 0;
        dragIndex = -1;
        dragging = false;
        hidePanelDragPicture(*this);
        if (tab == 0 && inside(x, y, kRecipeLeft, kRecipeTop, kRecipeRight, kRecipeBottom)) {
            pressKind = 1;
            pressScroll = recipeScroll;
        } else if (inside(x, y, kListLeft, kListTop, kListRight, kListBottom)) {
            pressKind = 2;
            pressScroll = listScroll;
            for (std::size_t i = 0; i < dragItems.size(); ++i) {
                const DragItem& d = dragItems[i];
                if (x >= d.x && x <= d.x + d.w && y >= d.y && y <= d.y + d.h) {
                    dragIndex = static_cast<int>(i);
                    break;
                }
            }
        }
        pressX = x;
        pressY = y;
        pressMoved = false;
        return;
    }
    if (pressKind == 0) return;
    if (pressKind == 2 && dragIndex >= 0 && !dragging && !dropTargets.empty()) {
        const float dx = x - pressX, dy = y - pressY;
        if (std::sqrt(dx * dx + dy * dy) > kDragStart || x < kListLeft) {
            dragging = true;
            pressMoved = true;
            listScroll = pressScroll;
            dragX = x;
            dragY = y;
            dirty = true;
        }
    }
    if (dragging) {
        dragX = x;
        dragY = y;
        if (phase == 1) {
            showDragGhost(x, y);
            return;
        }
        hidePanelDragPicture(*this);
        DragItem item;
        if (dragIndex >= 0 && static_cast<std::size_t>(dragIndex) < dragItems.size())
            item = dragItems[static_cast<std::size_t>(dragIndex)];
        const DropTarget* hit = nullptr;
        for (const DropTarget& t : dropTargets)
            if (inside(x, y, t.x - kDropSlack, t.y - kDropSlack, t.x + t.w + kDropSlack, t.y + t.h + kDropSlack)) {
                hit = &t;
                break;
            }
        // The drop may rebuild nothing, but it may call the dispatch, which
        // leaves the registries alone until the next render; copy anyway.
        const DropTarget target = hit ? *hit : DropTarget{};
        dragging = false;
        dragIndex = -1;
        pressKind = 0;
        dirty = true;
        if (hit && !item.act.empty()) dropItem(target, item);
        dragEndAt = now();
        return;
    }
    const float dy = y - pressY;
    if (std::fabs(dy) > kScrollStart) pressMoved = true;
    if (pressMoved) {
        float& scroll = pressKind == 1 ? recipeScroll : listScroll;
        scroll = std::max(0.0f, pressScroll - dy);
        dirty = true;
    }
    if (phase == 2) {
        if (pressMoved) dragEndAt = now();
        pressKind = 0;
    }
}

void Forge::dropItem(const DropTarget& target, DragItem item) {
    const bool equipment = isEquipmentAct(item.act);
    const bool equipmentSlot = target.act == "eq";
    if (equipment != equipmentSlot) {
        say(equipment ? "Este espaco e para material." : "Este espaco e para o equipamento.");
        return;
    }
    if (target.id.rfind("tid:", 0) == 0) {
        const int templ = intAfter(target.id, 4);
        for (const json& m : materialItems()) {
            if (std::to_string(wholeNumber(readNum(m, {"instanceId", "id"}, 0))) != item.id) continue;
            if (wholeNumber(readNum(m, {"templateId", "itemId"}, 0)) != templ) {
                say("Este material nao e o deste espaco da receita.");
                return;
            }
            const int colour = wholeInt(jsonNumOr(m, "color", 0));
            const int needed = requiredOf(currentRecipe(slotRecipes()), templ);
            if (hasStack(templ, colour, needed)) {
                matColor[templ] = colour;
                dirty = true;
            }
            return;
        }
        return;
    }
    if (target.id == "mwfrom" || target.id == "mwto") {
        const long long v = std::strtoll(item.id.c_str(), nullptr, 10);
        if (v > 0) {
            const bool from = target.id == "mwfrom";
            (from ? mwFrom : mwTo) = v;
            if (mwFrom == mwTo) (from ? mwTo : mwFrom) = 0;
        }
        dirty = true;
        return;
    }
    if (target.id.rfind("hole:", 0) == 0) sealHole = intAfter(target.id, 5);
    if (target.id.rfind("upgslot:", 0) == 0) upgradeSlot = std::clamp(intAfter(target.id, 8), 0, 2);
    if (target.id.rfind("prefslot:", 0) == 0) prefixSlot = std::clamp(intAfter(target.id, 9), 0, 2);
    dragEndAt = 0;  // the dispatch must not take this for the release's own click
    autoAux = true;
    action(item.act, item.id);
    autoAux = false;
    dirty = true;
}

void Forge::showDragGhost(float x, float y) {
    if (dragIndex < 0 || static_cast<std::size_t>(dragIndex) >= dragItems.size()) return;
    // 32 dp, a little see-through, centred on the pointer.
    showPanelDragPicture(*this, dragItems[static_cast<std::size_t>(dragIndex)].iconPath, x - kGhostSize / 2,
                         y - kGhostSize / 2, kGhostSize, kGhostSize, 0.85f);
}

}  // namespace qz
