#pragma once
// What actor drawing keeps between frames: mounts, pets, fairies, titles and bubbles.
namespace qz {

struct ActorDrawState {};

}  // namespace qz
