#pragma once
// Drawing of the map's placed objects and NPCs, as the world frame calls it.
// The frame decides the passes: ground objects first, then the portal NPCs,
// then the depth-sorted objects and NPCs among the actors, then the plain
// objects over everything.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace qz {

class Game;
struct Npc;
struct SceneObject;

// ---- scene objects ----
// One object with the world frame's night factors.
void drawSceneObject(Game& game, const SceneObject& object);
// The same with the night factors given: `light` scales red and green,
// `blue` the blue channel (1 = day).
void drawSceneObjectLit(Game& game, const SceneObject& object, float light, float blue);
// The blinking lights, glow and rays of the Christmas tree over it.
void drawTreeLights(Game& game, const SceneObject& object);
// Every object flagged `ground`, in list order (before every actor).
void drawGroundSceneObjects(Game& game);
// Every object with none of `ground`, `starFx`, `depthSorted` (after the actors).
void drawPlainSceneObjects(Game& game);
// Whether the object is sorted among the actors, and its depth key.
bool sceneObjectDepth(const SceneObject& object, float& depth);

// ---- NPCs ----
// One NPC: its figure (motion frame, player-like character, portal or
// placeholder box), quest marker, speech bubble and name; leaves its hit box,
// pick record and last frame in the record.
void drawNpc(Game& game, Npc& npc);
// Every portal NPC, under everything else (never sorted, never outlined).
void drawPortalNpcs(Game& game);
// Marker number of an NPC state: 1 -> 102, 3 -> 104, 102..104 as they are, else 0.
int npcMarkerNumber(int state);
// URL of one motion frame of the NPC (walk or idle cycle, its facing).
std::string npcFrameUrl(const Npc& npc, bool walk, int frame);
// Frame of the NPC's cycle shown at the game clock.
int npcFrameIndex(const Npc& npc, double clock);
// Marker base heights by resource code (world units at scale 1, negative =
// above the feet); built once.
const std::unordered_map<std::string, int>& npcMarkerHeights();

// ---- talking to an NPC ----
// Turns the NPC toward the player and, unless the player walks, the player
// toward the NPC.
void faceNpcAndPlayer(Game& game, std::int64_t npcId);

}  // namespace qz
