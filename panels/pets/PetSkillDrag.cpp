// The pet window's pointer handler: in the information view a pet skill is
// pressed on its row and dragged, as a small ghost picture, onto the
// automatic-combat window or a hotbar slot; in the attribute view a vertical
// swipe over the list shows its lower or upper part.
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/HeldPointer.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "panels/GameLinks.h"
#include "panels/pets/PetMarkup.h"
#include "panels/pets/PetViews.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"

namespace qz {

namespace {

// Turns pointer phases into either a skill drag or a list swipe, keeping the press state in
// PetsState between calls. routePetPointer hooks the window document to Game::petSkillDrag, and
// holdPetPointer keeps a held press going from frame to frame. The handler maps the pointer into
// the window's unscaled design space and branches on petMode. A skill press relies on
// pageSkillIds, which the information view's drawing code fills in.
void hideSkillGhost(Game& game) { hideDragPicture(game.ui, game.petsState->petDoc); }

bool pressHeld(const PetsState& s) { return s.petShown && (s.dragSkillId > 0 || s.attrSwipeActive); }

}  // namespace

void routePetPointer(Game& game) {
    PetsState& s = *game.petsState;
    if (!s.pointerRoute) {
        s.pointerRoute = std::make_shared<HeldPointer>();
        // The callbacks hold a reference to the game, so it must outlive the route. The route is
        // made once and reused on later calls.
        s.pointerRoute->handle = [&game](int phase, float x, float y) { game.petSkillDrag(phase, x, y); };
        s.pointerRoute->held = [&game] { return pressHeld(*game.petsState); };
    }
    routeHeldPointer(s.petDoc, s.pointerRoute);
}

void holdPetPointer(Game& game) {
    PetsState& s = *game.petsState;
    if (s.pointerRoute) keepHeldPointer(game.ui ? game.ui->context() : nullptr, s.petDoc, *s.pointerRoute);
}

void Game::petSkillDrag(int phase, float x, float y) {
    PetsState& s = *petsState;
    // A hidden window or an open modal abandons the press in whatever phase it is, ghost included,
    // so nothing is dropped later.
    if (!s.petShown || !s.petDoc || isModalOpen()) {
        s.attrSwipeActive = false;
        s.dragSkillId = 0;
        s.dragStarted = false;
        hideSkillGhost(*this);
        return;
    }
    const float d = std::max(ui ? ui->dpRatio() : 1.0f, 0.5f);
    const WindowOffset offset = windowDragOffset(s.petDoc);
    const float scale = s.petScale > 0.0f ? s.petScale : 1.1f;
    const float W = static_cast<float>(renderer ? renderer->windowWidth : 0);
    const float H = static_cast<float>(renderer ? renderer->windowHeight : 0);
    // Undoes the window's centring, drag offset and scale; 263 and 205 are half the 526 x 410
    // design size. With d 1, a 1000 x 600 screen, no offset and scale 1.1, the pointer (610, 300)
    // becomes (363, 205), which lies in skill row 3 (198.19 to 232.49).
    const float wx = (x / d - (W / d) * 0.5f - offset.x) / scale + 263.0f;
    const float wy = (y / d - (H / d) * 0.5f - offset.y) / scale + 205.0f;

    if (s.petMode == 1) {
        if (phase == 0) {
            s.attrSwipeActive = wx >= 129.0f && wx <= 290.0f && wy >= 85.0f && wy <= 388.0f;
            s.attrSwipeStartY = wy;
        } else if (phase == 2 && s.attrSwipeActive) {
            s.attrSwipeActive = false;
            const float dy = wy - s.attrSwipeStartY;
            // An upward swipe of more than 12 design units shows the lower part. The flag check
            // avoids a rebuild when that part is already showing.
            if (dy < -12.0f && !s.attrScrolled) {
                s.attrScrolled = true;
                s.petDirty = true;
            } else if (dy > 12.0f && s.attrScrolled) {
                s.attrScrolled = false;
                s.petDirty = true;
            }
        }
        return;
    }
    if (s.petMode != 0) {
        s.attrSwipeActive = false;
        return;
    }

    if (phase == 0) {
        s.dragSkillId = 0;
        s.dragStarted = false;
        s.dragPressX = wx;
        s.dragPressY = wy;
        if (wx >= 327.1f && wx <= 460.0f) {
            for (int i = 0; i < 5; ++i) {
                const float top = 92.8f + 35.13f * static_cast<float>(i);
                if (wy >= top && wy <= top + 34.3f) {
                    // Empty and locked slots hold 0 here, so pressing them starts no drag.
                    s.dragSkillId = s.pageSkillIds[static_cast<std::size_t>(i)];
                    break;
                }
            }
        }
        return;
    }
    if (s.dragSkillId <= 0) return;
    if (phase == 1) {
        if (!s.dragStarted) {
            // Up to 6 design units of movement still counts as a plain press: a move of (4, 4) is
            // 5.66 and shows no ghost, (5, 4) is 6.4 and does.
            if (!(std::hypot(wx - s.dragPressX, wy - s.dragPressY) > 6.0f)) return;
            s.dragStarted = true;
        }
        // 30 dp, its top-left corner 15 dp up and left of the pointer.
        showDragPicture(ui, s.petDoc, shortcutIconPath("skill", s.dragSkillId), x / d - 15.0f, y / d - 15.0f,
                        {30.0f, 30.0f, 1.0f});
        return;
    }

    const std::int64_t skill = s.dragSkillId;
    const bool started = s.dragStarted;
    // The press is cleared before the drop is handled, so every return below leaves no drag
    // behind; the locals keep what the drop needs.
    s.dragSkillId = 0;
    s.dragStarted = false;
    hideSkillGhost(*this);
    if (!started) return;
    if (combatWindowOpen()) {
        const std::string before = combatSettingsText(*this);
        combatDrop(x, y, json{{"t", "petskill"}, {"id", skill}}, -1);
        // A change in the settings text is the sign that the combat window took the skill.
        // Otherwise the drop goes on to the hotbar test.
        if (combatSettingsText(*this) != before) return;
    }
    const int slot = hotbarSlotAt(x, y);
    if (slot < 0) return;
    if (hotbarIsLocked(*this)) {
        showToast("Hotbar travada. Destrave no cadeado para mover ou adicionar magias.");
        return;
    }
    setHotbarSlot(slot, "petskill", skill);
    showToast("Magia do mascote posta no espaço " + std::to_string(slot + 1) + " da barra (use na vez do mascote).");
}

}  // namespace qz
