#pragma once
// Smallest bodies of calls the world frame makes into parts of the scene that
// other groups build (NPCs and scene objects, the environment passes, the
// fallback chat and the HUD layout editor state). Each keeps its contract:
// drawing nothing is what the frame shows while that part is not there.
#include <cstdint>

#include "world/env/Environment.h"

namespace qz {

class Game;
struct NpcRecord;
struct SceneObject;

void drawNpc(Game& game, NpcRecord& npc);
void drawSceneObject(Game& game, SceneObject& object);
void drawObjectFx(Game& game, SceneObject& object);
void drawFallbackChat(Game& game);
// The HUD layout editor's selected slot (-1 none) and edited set (0 normal, else battle).
int selectedHudItem(Game& game);
int hudEditSet(Game& game);

}  // namespace qz
