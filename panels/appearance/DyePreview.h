#pragma once
// Whether the dye panel previews a dye on the own character (the actor
// drawing then leaves out the pet, the fairy and the core). Minimal until the
// dye panel lands: no preview.

namespace qz {

class Game;

// Set by the dye panel while it previews a dye on the own character.
bool dyePreviewActive(const Game& game);

}  // namespace qz
