#pragma once
// What a document draws on the screen, read from the display list it paints
// (Rml::drawnBox): a window whose box passes the screen's edge is cut there
// for the player.
#include "rml/Rml.h"
#include "rml/paint/DisplayList.h"

namespace qz::test {

using DrawnBox = Rml::DrawnBox;

// The box of what the document draws, in window pixels.
inline DrawnBox drawnBounds(Rml::ElementDocument* doc, float dpRatio) { return Rml::drawnBox(doc->paintedCommands(dpRatio)); }

}  // namespace qz::test
