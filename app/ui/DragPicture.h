#pragma once
// The picture a drag carries under the pointer (an item, a skill, a stone
// taken from a window), drawn by every window's drag in one document of the
// interface stacked above all others: it stays in view over whatever window
// the pointer crosses, and it takes no pointer, so the drop still reaches
// the window beneath. One picture at a time, given to the document the drag
// began in: it goes when that document is hidden or closed, as a picture of
// the document's own would. Main thread only.
#include <string>

namespace Rml {
class Element;
class ElementDocument;
}  // namespace Rml

namespace qz {

class Ui;

struct DragPictureLook {
    float width = 32.0f, height = 32.0f;  // dp
    float opacity = 1.0f;
};

// Shows `source` for a drag begun in `owner`, its top-left corner at
// (left, top) in dp of the game window, at the look's size. An empty source
// hides the picture while the drag goes on (something without a picture is
// dragged unseen). Nothing without an interface or an owner.
void showDragPicture(Ui* ui, Rml::ElementDocument* owner, const std::string& source, float left, float top,
                     const DragPictureLook& look);
// The same for a drag whose coordinates are those of a window's frame
// element (dp inside it, before the frame's own and its ancestors' scaling):
// the picture lands where that point is drawn, at the size the frame draws
// the look. The owner is the frame's document.
void showDragPictureIn(Ui* ui, Rml::Element* frame, const std::string& source, float left, float top,
                       const DragPictureLook& look);
// Moves the picture of that owner's drag; its source and look stay.
void moveDragPicture(Ui* ui, Rml::ElementDocument* owner, float left, float top);
// Hides the picture when it is that owner's: a window ending or cancelling
// its own drag never hides the picture of another window's drag.
void hideDragPicture(Ui* ui, Rml::ElementDocument* owner);
// The picture's element (null without an interface), for those that read
// what the player sees.
Rml::Element* dragPictureElement(Ui* ui);
// The document whose drag shows the picture now (null when none is shown).
Rml::ElementDocument* dragPictureShownFor(Ui* ui);

}  // namespace qz
