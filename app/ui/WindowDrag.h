#pragma once
// Dragging interface windows by their title strip. A dragged window keeps an
// offset in dp from its laid-out place, applied as style properties of its
// document (or of its inner panel in config.rml and titles.rml) and
// forgotten when the window hides. Main thread only.
#include <string>

namespace Rml {
class Context;
class Element;
class ElementDocument;
}

namespace qz {

struct WindowOffset {
    float x = 0;
    float y = 0;
};

// Records the offset for the document and places it (and the children that
// must stay put on screen) accordingly.
void applyDocOffset(Rml::ElementDocument* document, WindowOffset offset);
void applyDocOffsetIfPresent(Rml::ElementDocument* document, WindowOffset offset);
// The stored offset, (0, 0) for a null or unknown document.
WindowOffset windowDragOffset(Rml::ElementDocument* document);
// "left" and "top" of the element, in dp.
void setPropertyDp(Rml::Element* element, WindowOffset position);
std::string docFileName(Rml::ElementDocument* document);

void resetWindowDrag();
// One pointer event (phase 0 press, 1 move, anything else release; x, y in
// window pixels, rewritten to the press point on the release of a drag).
// True when the event is consumed.
bool dragWindowPointer(Rml::Context* context, float dpRatio, float windowWidth, float windowHeight, int phase,
                       float* x, float* y);
// Once per frame: a document that went from visible to hidden returns to its
// laid-out place. Entries of documents no longer in the context are dropped.
void resetHiddenWindowOffsets();
// The context whose documents the offset table may hold (set by the runtime).
void setWindowDragContext(Rml::Context* context);

Rml::Element* findDragHandle(Rml::Element* element);
bool hitsControl(Rml::Element* element, Rml::Element* handle);
bool isTeamHandle(Rml::Element* element);
bool movesInnerPanel(Rml::ElementDocument* document);
Rml::Element* movablePanelOf(Rml::ElementDocument* document);
float windowTitleBarHeight(Rml::ElementDocument* document);

} // namespace qz
