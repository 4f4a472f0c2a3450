#pragma once
// The NPC the player walks to and the trip to an NPC on another map: what the
// per-frame travel watch compares with the player's position and map.
#include <cstdint>
#include <string>

namespace qz {

struct NpcTravelState {
    // The NPC to open on arrival; 0 when there is none.
    std::int64_t npcGoalId = 0;
    // The NPC last walked to or clicked; also the title of a shop the server
    // opens for it.
    std::string npcGoalName;
    // A timed goal arrives by distance to (npcGoalX, npcGoalY) before its
    // deadline; an untimed one when the route that was sent has been walked.
    bool npcGoalTimed = false;
    double npcGoalDeadline = 0.0;
    float npcGoalX = 0.0f, npcGoalY = 0.0f;
    float npcGoalRouteEndX = 0.0f, npcGoalRouteEndY = 0.0f;

    // A trip to another map: the NPC to walk to once the player is there.
    std::int64_t travelNpcId = 0;
    int travelMapId = 0;
    float travelX = 0.0f, travelY = 0.0f;  // walked to when the NPC never shows up
    double travelDeadline = 0.0;           // start + 25 s; given up 20 s later
    // When the trip's map was first shown, loaded; -1 before. Its NPC is
    // waited for a while from then, however long the change and the load
    // took: the trip's own clock runs on while they are on the way.
    double travelShownAt = -1.0;
    // The NPC was missing when its time ran out and the player walks to
    // (travelX, travelY): should it show up while the player keeps to that
    // walk, the player goes on to it.
    bool travelToPoint = false;
};

}  // namespace qz
