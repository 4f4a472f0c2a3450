#pragma once
// The "rect" attribute of an image: the part of its picture it shows, as
// "x y width height" in the picture's pixels.
#include "rml/core/Types.h"

namespace Rml {
class Element;
}

namespace Rml::Layout {

// The element's "rect" when it holds four numbers; false otherwise. The text
// is read again only when it changed since the element's last call: layout
// and paint ask for it at every frame of a document that moves.
bool imageRect(const Element* e, Rectanglef& out);

} // namespace Rml::Layout
