#pragma once
// What the world frame keeps between frames: the view, the hover and the actor records' idle timers.
namespace qz {

struct ActorFrameState {};

}  // namespace qz
