// The player's figure in the middle of the character window's equipment
// page, drawn from the body frames the map uses, standing in the round
// backdrop between the item slots.
#include "character/CharacterSheet.h"

#include <algorithm>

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
    // The figure is drawn over the documents, so the window's own tooltip
    // would stand under it: the part of the figure's box the tooltip covers
    // is left out, drawn as the (up to four) bands around it.
    Rml::Element* tip = c.charDoc->GetElementById("tip");
    Rml::Rectanglef hole;
    if (!tip || !tip->IsVisible(true) || !Rml::Paint::elementScreenBox(tip, hole) || !(hole.width > 0.0f) ||
        !(hole.height > 0.0f) || hole.x >= box.x + box.width || hole.x + hole.width <= box.x ||
        hole.y >= box.y + box.height || hole.y + hole.height <= box.y) {
        drawFigureInBox(game, look, box.x, box.y, box.width, box.height);
        return;
    }
    const float left = std::max(hole.x, box.x), right = std::min(hole.x + hole.width, box.x + box.width);
    const float top = std::max(hole.y, box.y), bottom = std::min(hole.y + hole.height, box.y + box.height);
    const FigureClip bands[] = {{box.x, box.y, box.width, top - box.y},
                                {box.x, bottom, box.width, box.y + box.height - bottom},
                                {box.x, top, left - box.x, bottom - top},
                                {right, top, box.x + box.width - right, bottom - top}};
    for (const FigureClip& band : bands)
        if (band.w >= 1.0f && band.h >= 1.0f) drawFigureInBox(game, look, box.x, box.y, box.width, box.height, &band);
}

}  // namespace qz
