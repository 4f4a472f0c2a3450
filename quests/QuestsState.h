#pragma once
// What the NPC and quest subsystem keeps between frames: the NPC dialog, the
// quest tip, the quest manager's shared part, the Santidade series, and the
// first-seen numbering of quests for the guide's order.
#include <cstdint>

#include "quests/QuestOrder.h"
#include "quests/manager/QuestManagerState.h"
#include "quests/npc/NpcDialogState.h"
#include "quests/npc/NpcViewState.h"
#include "quests/sant/SantState.h"
#include "quests/tip/QuestTipState.h"

namespace qz {

struct QuestsState : NpcDialogState, NpcViewState, QuestTipState, QuestManagerState, SantState {
    QuestSeenOrder questSeenOrder;
    std::int64_t questSeenCounter = 0;
};

}  // namespace qz
