/*
 * Reports for every game state that no talkable NPC is hovered.
 */
#include "world/pending/LayoutPending.h"

namespace qz {

bool hoverTalkNow(const Game&) { return false; }

}  // namespace qz
