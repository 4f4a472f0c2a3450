#pragma once
// Scroll bars for the interface's scrolling boxes, and rebuilds that keep
// a box's scroll. Main thread only.
#include <string>

namespace Rml {
class Element;
}

namespace qz {

// The runtime draws no scroll bars, so a box that scrolls shows its own: a
// rail element over the box's right edge holding a thumb element, whose top
// and height are written in percent of the rail from the box's scroll (the
// rail hidden while the box holds all it has). `last` keeps what was
// written, so an unmoved thumb writes nothing; reset it when the markup is
// made again.
struct ScrollThumbPlace {
    float top = -1.0f, height = -1.0f;
};
void placeScrollThumb(Rml::Element* document, const std::string& boxId, const std::string& railId,
                      const std::string& thumbId, ScrollThumbPlace& last);
// setRmlById that keeps the scroll offset of the box `boxId` inside it, so
// a rebuild does not put the text back at its top under the reader.
void setRmlKeepingScroll(Rml::Element* document, const std::string& id, const std::string& rml,
                         const std::string& boxId);

}  // namespace qz
