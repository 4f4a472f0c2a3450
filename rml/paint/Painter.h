#pragma once
// Turns laid-out documents into display-list commands.
#include "rml/paint/DisplayList.h"

namespace Rml {
class ElementDocument;
}

namespace Rml::Paint {

// Replaces `out`'s commands with the document's, painting over the slots
// `out` already holds so their strings and vectors keep their buffers.
void paintDocument(ElementDocument* document, float dpRatio, DisplayList& out);

} // namespace Rml::Paint
