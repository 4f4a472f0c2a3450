#pragma once
// The pet window's per-frame view.
namespace qz {

class Game;

void syncPet(Game& game);
// The window takes the pointer, so that the map beneath never sees a press
// on it; the interface therefore keeps those events from the game's pointer
// chain, and the document hands them to Game::petSkillDrag itself. Once per
// loaded document.
void routePetPointer(Game& game);
// While a press that began on the window is held (a skill dragged, the
// attribute list swiped) the whole document takes the pointer, so that the
// moves and the release over the hotbar or the combat window come back to
// the window; a release another window kept ends the press where the
// pointer was let go. Run by the view every shown frame.
void holdPetPointer(Game& game);
// The window's scale: it fits the screen (window pixels over the dp ratio,
// taken as at least 0.5) minus 24 dp, never above 1.1 nor below 0.5.
float petWindowScale(float dpRatio, int width, int height);

// The preview of the selected pet, run on every shown frame: its idle frame
// becomes the decorator of "pimg" (hidden without a pet or resource code).
void petPreviewStep(Game& game);
// The idle frame shown at a game time: a new one every 0.06 s, 26 in the
// loop; a frozen frame (the decimal text of QZ_PET_FRAME) stands instead.
int petPreviewFrame(double clock, const char* frozen);
// The preview box in window dp, enlarged about its centre for a sprite
// drawn larger than its frame (scale above 1).
struct PreviewBox {
    float x = -42.25f, y = 0.75f, width = 212.5f, height = 212.5f;
};
PreviewBox petPreviewBox(float spriteScale);

// The testers' automation, run by the view while the window is shown: the
// next step of the QZ_PET_DO script once it is due, and the one logged
// skill drag of QZ_PETSK_DRAG, 2 s after the pet list is in and the script has run.
void petScriptStep(Game& game);
void petSkillDragTest(Game& game);

}  // namespace qz
