// Smallest bodies of the world frame's calls into other groups' parts.
#include "world/pending/FramePending.h"

namespace qz {

void drawNpc(Game&, NpcRecord&) {}
void drawSceneObject(Game&, SceneObject&) {}
void drawObjectFx(Game&, SceneObject&) {}
void drawFallbackChat(Game&) {}
int selectedHudItem(Game&) { return -1; }
int hudEditSet(Game&) { return 0; }

}  // namespace qz
