#pragma once
// What the scripted skill effects and the frame-sequence effect queues keep between frames.
namespace qz {

struct SkillFxState {
};

}  // namespace qz
