// Where each battle slot lies on screen, and in which slot a combatant
// stands once the rows of a player and its pet may have been swapped.
#include "battle/Formation.h"

#include <algorithm>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudLayout.h"
#include "world/WorldState.h"
#include "world/scene/SceneHelpers.h"

namespace qz {
namespace {

// Columns run centre first, then alternately to either side; slot n + 5 is
// the pet-row slot of the column of slot n.
constexpr FormationPoint kSlots[20] = {
    {225, 245}, {282, 187}, {168, 302}, {347, 133.6f}, {111, 359}, {306, 283}, {364, 225},
    {249, 347}, {431, 166}, {184, 410}, {685, 406},    {628, 458}, {744, 347}, {567, 518},
    {810, 292}, {602, 370}, {546, 424}, {663, 313},    {491, 474}, {728, 259},
};

}  // namespace

// A slot outside 0 to 19 takes the nearest end of the table instead of reading past it.
FormationPoint formationDesignPoint(int slot) { return kSlots[std::clamp(slot, 0, 19)]; }

FormationPoint formationScreenPoint(int slot, const FormationFrame& f) {
    const float W = f.width, H = f.height;
    // The design area is 900 by 570; a 1800 by 1140 screen gives a fit of 2.
    const float fit = std::min(H / 570.0f, W / 900.0f);
    const float cx = W * 0.5f, cy = H * 0.5f;
    float bottom = H - 18.0f;
    // The hotbar matters only in the lower half and where it overlaps the formation's width. The
    // limits are the outermost columns measured from the centre: 111 - 450 = -339 and 810 - 450 =
    // 360.
    if (f.hotbarShown && f.hotbarY > cy && f.hotbarX < cx + 360.0f * fit &&
        f.hotbarX + f.hotbarWidth > cx - 339.0f * fit) {
        const float reserve = f.hotbarRows == 3 ? 1.6f * f.hotbarHeight : 0.0f;
        bottom = std::min(bottom, f.hotbarY - reserve - 18.0f);
    }
    // Room between the top margin and the bottom limit. It is divided by 384.4, the height the
    // slots span in the design (518 - 133.6), and kept positive on tiny screens.
    float s = bottom - std::min(H * 0.18f, 108.0f);
    s = std::max(s, 1.0f) / 384.4f;
    s = std::min(s, fit);
    const FormationPoint p = formationDesignPoint(slot);
    // 233 is the distance of the lowest slot below the design centre (518 - 285). If that slot
    // would pass the bottom limit, the whole formation moves up by the excess; it is never moved
    // down.
    const float lift = s * 233.0f + cy - bottom;
    return {(p.x - 450.0f) * s + cx, (p.y - 285.0f) * s + cy - std::max(lift, 0.0f)};
}

}  // namespace qz

namespace qz {

int formationSlot(const Combatant& c, const std::map<int, Combatant>& combatants, const FormationSwaps& swaps) {
    const bool enemy = c.position < 10;
    const int base = enemy ? 0 : 10;
    int slot = c.slot();
    // Puts a slot from outside the side's range into the same column of the right side, in the pet
    // row for a pet: a pet on the player's side with slot 7 becomes 10 + 5 + 2 = 17. The second
    // modulo handles negative slots.
    if (slot < base || slot > base + 9) slot = base + (c.isPet ? 5 : 0) + ((slot % 5) + 5) % 5;
    const int col = base + (slot - base) % 5;
    const bool front = slot < base + 5;
    bool swapped = false;
    // The player's own column follows the local swap settings, and only while its pet-row slot is
    // occupied. Setting and swap cancel each other out when both are on.
    if (!enemy && col == swaps.selfStageSlot) {
        bool petBehind = false;
        for (const auto& [pos, other] : combatants)
            if (pos >= 10 && other.slot() == col + 5) petBehind = true;
        if (!petBehind) return slot;
        swapped = swaps.frontLineStat != swaps.selfRowSwapped;
    } else {
        const Combatant* owner = nullptr;
        for (const auto& [pos, other] : combatants) {
            if ((pos < 10) != enemy) continue;
            // In other columns the owner's frontLine decides. Without a player there who has a
            // known value, the slot stays as it is.
            if (other.slot() == col && other.type == 2 && other.frontLine >= 0) {
                owner = &other;
                break;
            }
        }
        if (!owner) return slot;
        // Columns of the player's side are stored with 100 added, so column 12 is looked up as
        // 112.
        const bool columnSwapped = swaps.swappedColumns && swaps.swappedColumns->count(enemy ? col : col + 100) > 0;
        swapped = (owner->frontLine == 1) != columnSwapped;
    }
    // A swap exchanges the two rows of one column: from column 12, slot 12 goes to 17 and slot 17
    // to 12.
    if (swapped) return front ? col + 5 : col;
    return front ? col : col + 5;
}

int Game::combatantSlot(const Combatant& c) {
    FormationSwaps swaps;
    swaps.selfStageSlot = selfStageSlot();
    swaps.frontLineStat = statByNames(*this, {"battleFrontLine"}, 0.0f) == 1.0f;
    swaps.selfRowSwapped = battle->selfRowSwapped;
    // Only a pointer is passed, so the settings are built anew for each call and not kept.
    swaps.swappedColumns = &battle->swappedColumns;
    return formationSlot(c, battle->combatants, swaps);
}

bool Game::battleSlotPos(const Combatant& c, float& x, float& y) {
    FormationFrame frame;
    // The lower limit keeps the divisions below from running into a zero ratio.
    const float ratio = std::max(ui ? ui->dpRatio() : 1.0f, 0.01f);
    if (renderer) {
        frame.width = static_cast<float>(renderer->pixelWidth()) / ratio;
        frame.height = static_cast<float>(renderer->pixelHeight()) / ratio;
    }
    frame.hotbarShown = !hudLayoutItem(*this, 6).hidden;
    // The hotbar's box is filled in only when it is shown; formationScreenPoint tests hotbarShown
    // before using it.
    if (frame.hotbarShown) {
        const HudBox box = hudSlotRect(*this, 6, true);
        frame.hotbarX = box.x;
        frame.hotbarY = box.y;
        frame.hotbarWidth = box.width;
        frame.hotbarHeight = box.height;
    }
    frame.hotbarRows = world->layout.hbRows;
    const FormationPoint p = formationScreenPoint(combatantSlot(c), frame);
    x = p.x;
    y = p.y;
    return true;
}

}  // namespace qz
