#pragma once
// Paint order, transforms and hit testing, shared by the painter, the
// context's pointer routing and Element::IsPointWithinElement.
#include <vector>

#include "rml/core/Types.h"

namespace Rml {
class Element;
class ElementDocument;
}

namespace Rml::Paint {

// Stacking: the document, and every element with a transform, an opacity
// below 1, or a z-index on a positioned box, is a stacking context. Boxes
// with a z-index are "lifted": their nearest stacking context paints them,
// sorted by z-index, before its children (negative) or after them (zero and
// positive), wherever they sit in the tree below it.
bool isStackingContext(const Element* e);
bool isLifted(const Element* e);

struct LiftedLayer {
    Element* element;
    Vector2f absolute;               // border-box corner, in the context's space
    std::vector<Rectanglef> clips;   // clips of the ancestors between the context and the box
    int z;
};
// Lifted boxes of the stacking context `root` (at `rootAbsolute`), by z-index, stable.
void collectLifted(Element* root, Vector2f rootAbsolute, std::vector<LiftedLayer>& out);

// Children of `e` in paint order (back to front): in-flow boxes, then
// positioned boxes; lifted boxes are left out (see above).
void childrenInPaintOrder(const Element* e, std::vector<Element*>& out);
// The element's own transform (about its transform origin) in absolute
// space, given its absolute border-box corner. Identity without transform.
Matrix2f localTransform(const Element* e, Vector2f absolutePosition);
// Topmost element of the document under `point` that takes the pointer.
Element* hitTest(ElementDocument* document, Vector2f point, const Element* ignore);
// Point inside the element's border box (or one of its line boxes), through
// every transform of it and its ancestors.
bool elementContainsPoint(Element* e, Vector2f point);
// The element's border box on the screen, through every transform of it and
// its ancestors: the bounds of its four corners. False when not laid out.
bool elementScreenBox(Element* e, Rectanglef& out);
// The element's absolute border-box corner (scrolling taken off) and the
// product of its and its ancestors' transforms: a point of its layout
// space, such as a text run's, goes to the screen through `total`.
// False when not laid out.
bool elementPlacement(Element* e, Vector2f& absolute, Matrix2f& total);

} // namespace Rml::Paint
