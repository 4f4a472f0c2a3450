#pragma once
// Whether a panel is drawing the player's own look (the dye preview, a
// character look): the actor drawing then leaves out the following pet, the
// fairy and the core, and the title art.

namespace qz {

class Game;

// The game's own-look flag, set only while such a preview is drawn.
bool dyePreviewActive(const Game& game);

}  // namespace qz
