#pragma once
// The geometry layout writes into each element. The border-box offset is
// relative to the parent element's border box (for inline content: to the
// parent's first fragment); absolute offsets add these up the tree, minus
// scrolling.
#include <cstdint>
#include <string>
#include <vector>

#include "rml/core/Types.h"

namespace Rml::Layout {

struct Edges {
    float top = 0, right = 0, bottom = 0, left = 0;
};

// One line fragment of an inline element, relative to the element's own
// absolute offset (the border-box corner of its first fragment).
struct LineFragment {
    Vector2f offset;
    Vector2f size;
};

// A positioned piece of text of a text node (one per line it spans).
struct TextRun {
    Vector2f position;  // left end of the run on its baseline, relative to the text node's offset
    float width = 0;
    std::string text;
};

struct LayoutBox {
    Vector2f offset;          // border-box corner relative to the offset parent's border box
    Vector2f size;            // border-box size
    Edges margin, border, padding;
    Vector2f scrollSize;      // extent of content incl. overflow, from the padding-box corner
    bool laidOut = false;
    bool inlineFragments = false;             // element was laid out as inline content
    std::uint32_t runStamp = 0;               // inline layout: the run whose `runPosition` this is
    std::vector<LineFragment> fragments;      // per-line boxes of an inline element
    std::vector<TextRun> runs;                // text nodes only
    Vector2f containingBlock{-1, -1};         // absolute boxes: padding-box size of the containing block
    Vector2f cbOrigin;                        // absolute boxes: that padding box's corner relative to the parent's border box
    Vector2f staticPosition;                  // absolute boxes: in-flow position relative to the parent's border box
    float intrinsicWidth = 0;                 // border-box width the content needs (shrink-to-fit)
    float baseline = 0;                       // inline-block/img baseline from border-box top
    Vector2f runPosition;                     // inline layout: place in the container, while placing a run
};

} // namespace Rml::Layout
