#pragma once
// What the NPC dialog's view keeps beyond the dialog itself: the state of the
// teleport test hook, which shows the dialog outside the map.
namespace qz {

struct NpcViewState {
    bool npcTeleTestFired = false;   // the hook opened its test NPC
    bool npcTeleTestActive = false;  // the dialog shows outside the map state as well
};

}  // namespace qz
