#pragma once
// Turns laid-out documents into display-list commands.
#include "rml/paint/DisplayList.h"

namespace Rml {
class ElementDocument;
}

namespace Rml::Paint {

void paintDocument(ElementDocument* document, float dpRatio, DisplayList& out);

} // namespace Rml::Paint
