#pragma once
// The HUD layout editor as the HUD refresh and the settings document reach it.
namespace qz {

class Game;

// Closes the editor without saving: the working copy stays until the next
// opening, the HUD shows the active layout again and the chat's visibility
// is applied again at the next refresh.
void closeHudEditor(Game& game);

}  // namespace qz
