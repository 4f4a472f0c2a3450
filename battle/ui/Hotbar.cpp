// The hotbar's 30 shortcuts: their icons, one slot stored and mirrored on
// the game service, the slot under a point, and the drags that move a
// shortcut to another slot or take it off the bar.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/ui/HotbarRoute.h"
#include "battle/ui/Skills.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Format.h"
#include "util/Json.h"
#include "world/WorldState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr int kSlots = 30;
constexpr const char* kLockedToast = "Hotbar travada. Destrave no cadeado para mover ou adicionar magias.";

bool hotbarLocked(const Game& game) { return game.world && game.world->layout.hbLocked; }

float pointerDensity(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

void sendShortcut(Game& game, const json& entry) {
    if (game.net) game.net->rpc("setShortcut", json::array({nullptr, entry}));
}

void hideGhost(Game& game) { hideDragPicture(game.ui, game.hudDoc); }

// The bar's slots take the pointer (a click uses them), which keeps those
// events from the game's pointer chain: the bar hands them to the hotbar's
// pointer handling itself. While a press on a filled slot is held the whole
// bar layer, which covers the screen, takes the pointer, so that a shortcut
// dragged off the bar still gets its moves and its release.
void holdHotbarPointer(Game& game, bool hold) {
    if (!game.hudDoc) return;
    if (Rml::Element* bar = game.hudDoc->GetElementById("b-hotbar")) bar->SetProperty("pointer-events", hold ? "auto" : "none");
}

class HotbarPointerListener final : public Rml::EventListener {
public:
    HotbarPointerListener(Game& game, int phase) : game_(game), phase_(phase) {}
    void ProcessEvent(Rml::Event& event) override {
        if (phase_ != 1 && event.GetParameter("button", 0) != 0) return;
        CombatWindowsState& w = game_.battle->combatWindows;
        if (phase_ == 2 && game_.hudDoc) {
            // The drop looks up the slot under the point as laid out without the hold.
            holdHotbarPointer(game_, false);
            game_.hudDoc->UpdateDocument();
        }
        game_.hotbarPointer(phase_, event.GetParameter("mouse_x", 0.0f), event.GetParameter("mouse_y", 0.0f));
        if (phase_ != 1) w.hotbarPressFromBar = phase_ == 0 && w.hotbarDragFrom >= 0;
        holdHotbarPointer(game_, w.hotbarDragFrom >= 0);
    }
    void OnDetach(Rml::Element*) override { delete this; }

private:
    Game& game_;
    int phase_;
};

}  // namespace

void routeHotbarPointer(Game& game) {
    CombatWindowsState& w = game.battle->combatWindows;
    if (game.hudDoc && w.hotbarBarRouted != game.hudDoc) {
        if (Rml::Element* bar = game.hudDoc->GetElementById("b-hotbar")) {
            w.hotbarBarRouted = game.hudDoc;
            w.hotbarPressFromBar = false;
            bar->AddEventListener("mousedown", new HotbarPointerListener(game, 0));
            bar->AddEventListener("mousemove", new HotbarPointerListener(game, 1));
            bar->AddEventListener("mouseup", new HotbarPointerListener(game, 2));
        }
    }
    // A press whose release a document above the bar kept ends where the
    // pointer was let go; one the gate dropped lets the pointer go. The
    // button tells, not the element pressed: the press lasts while the
    // button is down, whatever becomes of the element it went down on.
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (!w.hotbarPressFromBar || !context || context->LeftButtonHeld()) return;
    w.hotbarPressFromBar = false;
    holdHotbarPointer(game, false);
    if (game.hudDoc) game.hudDoc->UpdateDocument();
    if (w.hotbarDragFrom >= 0) {
        const Rml::Vector2i at = context->GetMousePosition();
        game.hotbarPointer(2, static_cast<float>(at.x), static_cast<float>(at.y));
    }
}

std::string Game::shortcutIconPath(const std::string& kind, std::int64_t id) const {
    if (id <= 0) return {};
    if (kind == "item") {
        const json& items = jsonMember(inventory, "items");
        if (!items.is_array()) return {};
        for (const json& item : items) {
            if (jsonInt64(item, "templateId", 0, kJsonLoose) != id && jsonInt64(item, "instanceId", 0, kJsonLoose) != id)
                continue;
            const json* icon = jsonFind(item, "iconPath");
            return icon && icon->is_string() ? jsonAsString(*icon) : std::string();
        }
        return {};
    }
    const auto it = battle->skillTable.find(id);
    if (it == battle->skillTable.end()) return {};
    return iconPath(it->second.iconCode);
}

void Game::setHotbarSlot(int slot, const std::string& kind, std::int64_t id) {
    if (slot < 0 || slot >= kSlots) {
        SDL_Log("[atalho] posicao invalida %d", slot);
        return;
    }
    HotbarEntry& entry = battle->hotbar[static_cast<std::size_t>(slot)];
    entry.kind = id >= 1 ? kind : std::string();
    entry.id = id;
    battle->hotbarDirty = true;
    if (id < 1) {
        sendShortcut(*this, json{{"slot", slot + 1}, {"clear", true}});
    } else {
        sendShortcut(*this, json{{"slot", slot + 1}, {"type", kind.empty() ? std::string("skill") : kind}, {"id", id}});
    }
}

void Game::placeSkillOnHotbar(int slot, std::int64_t skillId) {
    if (hotbarLocked(*this)) {
        showToast(kLockedToast);
        return;
    }
    if (slot < 0 || slot >= kSlots) {
        SDL_Log("[atalho] posicao invalida %d", slot);
        return;
    }
    battle->hotbar[static_cast<std::size_t>(slot)] = HotbarEntry{"skill", skillId};
    battle->hotbarDirty = true;
    sendShortcut(*this, json{{"slot", slot + 1}, {"type", "skill"}, {"id", skillId}});
}

int Game::hotbarSlotAt(float x, float y) {
    if (!hudDoc) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (pointInElement(hudDoc->GetElementById("hs-" + std::to_string(i)), x, y)) return i;
    }
    return -1;
}

void Game::hotbarPointer(int phase, float x, float y) {
    CombatWindowsState& w = battle->combatWindows;
    const bool editing = hud && hud->hudEditorOpen;
    if (screenState != kScreenMap || editing || battle->skills.skillsOpen || w.combatOpen) {
        w.hotbarDragFrom = -1;
        return;
    }
    const float d = pointerDensity(*this);
    if (phase == 0) {
        w.hotbarDragging = false;
        const int slot = hotbarSlotAt(x, y);
        w.hotbarDragFrom = slot >= 0 && battle->hotbar[static_cast<std::size_t>(slot)].id != 0 ? slot : -1;
        w.hotbarPressX = x;
        w.hotbarPressY = y;
        return;
    }
    if (w.hotbarDragFrom < 0) return;
    const HotbarEntry& dragged = battle->hotbar[static_cast<std::size_t>(w.hotbarDragFrom)];
    if (phase == 1) {
        if (!w.hotbarDragging) {
            if (std::hypot(x - w.hotbarPressX, y - w.hotbarPressY) <= 8.0f * d) return;
            w.hotbarDragging = true;
        }
        if (!hudDoc) return;
        const std::string icon = shortcutIconPath(dragged.kind == "item" ? "item" : "skill", dragged.id);
        // 24 dp, its top-left corner 14 dp up and left of the pointer.
        showDragPicture(ui, hudDoc, icon, x / d - 14.0f, y / d - 14.0f, {24.0f, 24.0f, 1.0f});
        return;
    }
    if (phase != 2) return;
    const int source = w.hotbarDragFrom;
    w.hotbarDragFrom = -1;
    hideGhost(*this);
    if (!w.hotbarDragging) return;
    w.hotbarDragging = false;
    w.hotbarDropTime = gameTime;
    if (hotbarLocked(*this)) {
        showToast(kLockedToast);
        return;
    }
    const int target = hotbarSlotAt(x, y);
    if (target < 0) {
        setHotbarSlot(source, std::string(), 0);
        showToast("Magia removida do atalho.");
        return;
    }
    if (target == source) return;
    const HotbarEntry moved = battle->hotbar[static_cast<std::size_t>(source)];
    const HotbarEntry former = battle->hotbar[static_cast<std::size_t>(target)];
    setHotbarSlot(target, moved.kind, moved.id);
    setHotbarSlot(source, former.kind, former.id);
}

void Game::hotbarDragTest() {
    const char* const spec = testHooks().hbDrag.get();
    CombatWindowsState& w = battle->combatWindows;
    if (!spec || w.hotbarTestDone || screenState != kScreenMap || gameTime < 12.0 || !hudDoc) return;
    int a = 0, b = 0;
    if (std::sscanf(spec, "%d,%d", &a, &b) != 2 || a < 0 || a >= kSlots || b >= kSlots) {
        w.hotbarTestDone = true;
        SDL_Log("[atalho] QZ_HB_DRAG invalido: %s", spec);
        return;
    }
    w.hotbarTestDone = true;
    if (world) world->layout.hbLocked = false;
    float sx = 0.0f, sy = 0.0f;
    hotbarSlotCentre(a, sx, sy);
    float ex = sx, ey = sy - 200.0f;
    if (b >= 0) hotbarSlotCentre(b, ex, ey);
    const auto idOf = [&](int slot) {
        return static_cast<long long>(slot >= 0 ? battle->hotbar[static_cast<std::size_t>(slot)].id : 0);
    };
    SDL_Log("HB antes: %d=%lld %d=%lld", a, idOf(a), b, idOf(b));
    hotbarPointer(0, sx, sy);
    hotbarPointer(1, (sx + ex) / 2.0f, (sy + ey) / 2.0f);
    hotbarPointer(1, ex, ey);
    hotbarPointer(2, ex, ey);
    SDL_Log("HB depois: %d=%lld %d=%lld", a, idOf(a), b, idOf(b));
}

}  // namespace qz
