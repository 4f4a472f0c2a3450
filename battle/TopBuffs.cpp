// The strip of the own character's and own pet's buffs at the top of the
// battle document, and the tooltip of the badge under the pointer.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/BattleUi.h"
#include "battle/BattleUiState.h"
#include "battle/WorldBattleCalls.h"
#include "game/Game.h"
#include "rml/Rml.h"
#include "util/Format.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// QZ_FAKE_BUFF_TIP: the tooltip of that badge shows whatever the pointer does.
const char* fakeBuffTip() {
    const char* value = testHooks().fakeBuffTip.get();
    return value;
}

// All four edges count as inside, so a point on an edge shared by two badges hits both and the
// caller's first match decides.
bool inRect(const BuffRect& r, float x, float y) {
    return x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height;
}

}  // namespace

// Builds one merged list from the buffs of position 10 and of the own slots. A spectator has no
// own side and gets an empty array.
nlohmann::json Game::ownBuffEntries() {
    BattleMembers& b = *battle;
    nlohmann::json combined = nlohmann::json::array();
    if (b.spectating) return combined;
    const int own = selfStageSlot();
    for (const auto& [position, c] : b.combatants) {
        if (position < 10) continue;
        const int slot = c.slot();
        // Position 10 passes whatever its slot; with own slot 2, the others need slot 2 or 7.
        if (position != 10 && slot != own && slot != own + 5) continue;
        nlohmann::json list = c.buffs.is_array() ? c.buffs : nlohmann::json::array();
        // The chain's badge goes into the local list, so the combatant's stored buffs stay as they
        // are. It drops out once more than its duration has passed.
        const auto chain = b.ui.elementChains.find(position);
        if (chain != b.ui.elementChains.end() && gameTime - chain->second.start <= chain->second.duration)
            list.push_back(chainBuffEntry(chain->second, position));
        mergeBuffEntries(combined, list);
    }
    return combined;
}

void Game::syncTopBuffs() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;
    const float W = battleWidthDp();
    const nlohmann::json combined = ownBuffEntries();
    // Cleared here because an empty list skips buffBadgesRml, and old rectangles would still
    // answer the pointer.
    u.buffRects.clear();
    const std::string strip =
        combined.empty() ? std::string() : buffBadgesRml(combined, W * 0.5f, 8.0f, 1.0f, true, &u.buffRects);
    if (strip != b.topBuffsRmlCache) {
        b.topBuffsRmlCache = strip;
        setRmlById(doc, "topbuffs", strip);
    }

    int index = -1;
    const BattlePointer& pointer = qz::battlePointer(*this);
    // A touch leaves the pointer where it was, so on mobile the tip shows for only 2.5 seconds
    // after a press.
    if (!mobile || gameTime - pointer.pressedAt <= 2.5) {
        for (std::size_t i = 0; i < u.buffRects.size(); ++i)
            if (inRect(u.buffRects[i], pointer.x, pointer.y)) {
                index = static_cast<int>(i);
                break;
            }
    }
    // Text that is no number reads as 0, and 99 with three badges picks index 2.
    if (fakeBuffTip() && !u.buffRects.empty())
        index = static_cast<int>(std::clamp<long>(std::atol(fakeBuffTip()), 0, static_cast<long>(u.buffRects.size()) - 1));

    std::string tip;
    float left = 0.0f, top = 0.0f;
    if (index >= 0) {
        const BuffRect& r = u.buffRects[static_cast<std::size_t>(index)];
        tip = buffTipRml(r.buff);
        left = buffTipLeft(r.left, r.width, W);
        top = r.top + r.height + 6.0f;
    }
    if (tip != u.buffTipRml) {
        u.buffTipRml = tip;
        setRmlById(doc, "bufftip", tip);
        setPropertyById(doc, "bufftip", "display", tip.empty() ? "none" : "block");
    }
    // Set outside the markup check, since a badge can move while its tip text stays the same.
    if (!tip.empty()) {
        setPropertyById(doc, "bufftip", "left", formatFixed1(left) + "dp");
        setPropertyById(doc, "bufftip", "top", formatFixed1(top) + "dp");
    }
}

}  // namespace qz
