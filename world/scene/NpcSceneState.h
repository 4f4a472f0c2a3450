#pragma once
// What the scene's NPCs and placed objects keep between frames.
namespace qz {

struct NpcSceneState {};

}  // namespace qz
