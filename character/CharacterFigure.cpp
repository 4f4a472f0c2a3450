// The player's figure in the middle of the character window's equipment
// page, drawn from the body frames the map uses, standing in the round
// backdrop between the item slots.
#include "character/CharacterSheet.h"

#include "app/ui/Ui.h"
#include "character/CharacterState.h"
#include "game/Actor.h"
#include "game/Game.h"
#include "hud/menus/Menus.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"

namespace qz {

void drawCharacterFigure(Game& game) {
    const CharacterState& c = *game.characterState;
    if (!c.charOpen || !c.charDoc || !game.ui || !game.ui->isDocumentVisible(c.charDoc)) return;
    // The backdrop of the equipment page (not the celestial weapon's).
    Rml::Element* backdrop = c.charDoc->QuerySelector("img[src=\"web/char-totem.png\"]");
    if (!backdrop || !backdrop->IsVisible(true)) return;
    Rml::Rectanglef box;
    if (!Rml::Paint::elementScreenBox(backdrop, box) || !(box.width > 1.0f) || !(box.height > 1.0f)) return;
    // A window over the window (a dialog, the bag) hides the figure.
    if (game.ui->isCoveredAt(c.charDoc, box.x + box.width / 2.0f, box.y + box.height / 2.0f)) return;
    Actor look;
    look.id = game.player.id;
    look.classId = game.player.classId;
    look.gender = game.player.gender;
    look.facing = 0;  // towards the viewer
    drawFigureInBox(game, look, box.x, box.y, box.width, box.height);
}

}  // namespace qz
