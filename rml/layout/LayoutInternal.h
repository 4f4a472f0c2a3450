#pragma once
// Shared between the block, inline and flex formatting code.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rml/Interfaces.h"
#include "rml/core/Element.h"

namespace Rml {
class Context;
}

namespace Rml::Layout {

// What a box's layout answered for one request: all a caller reads of it.
struct MeasuredBox {
    float request[6];
    Vector2f size;
    Edges margin, border, padding;
    Vector2f scrollSize;
    float intrinsicWidth, baseline;
};

struct LayoutContext {
    Context* context = nullptr;
    FontEngineInterface* fonts = nullptr;
    float dpRatio = 1;
    Vector2f viewport;
    // Set while a flex container sizes its items before their final layout
    // (which always follows): such a layout only answers sizes, so the same
    // request made again in this walk is answered from `measured`. Without
    // it every level of nested flex boxes would lay out all the levels below
    // several times over.
    bool measuring = false;
    std::unordered_map<const Element*, std::vector<MeasuredBox>> measured;
    // Image sizes asked of the context in this pass, by source (the views
    // are of the elements' own attribute texts, which layout leaves alone).
    struct ImageSize {
        bool known = false;
        Vector2i size;
    };
    std::unordered_map<std::string_view, ImageSize> imageSizes;
};

struct FloatBox {
    float left, top, right, bottom;  // margin box in the container's border-box space
    bool isLeft;
};

// Absolutely positioned descendants waiting for their containing block.
using AbsList = std::vector<Element*>;

// A list borrowed for one call from those this thread keeps: layouts nest
// (one list per level), and each list keeps its storage for the next
// layout instead of growing a new one every frame. A very long list is let
// go rather than kept.
template <typename T> class ScratchList {
public:
    ScratchList() {
        auto& spare = kept();
        if (spare.empty()) {
            list_ = std::make_unique<std::vector<T>>();
        } else {
            list_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ScratchList() {
        list_->clear();
        if (list_->capacity() <= 4096) kept().push_back(std::move(list_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<T>& operator*() { return *list_; }

private:
    static std::vector<std::unique_ptr<std::vector<T>>>& kept() {
        static thread_local std::vector<std::unique_ptr<std::vector<T>>> spare;
        return spare;
    }
    std::unique_ptr<std::vector<T>> list_;
};

struct ContentResult {
    float height = 0;      // content height used by in-flow content
    float maxRight = 0;    // furthest right edge of content, from the content-box left
    float lastBaseline = -1;  // baseline of the last line box, from the content-box top
};

struct SizeRequest {
    float cbWidth = 0;           // containing block width for percentages
    float cbHeight = -1;         // containing block height, -1 when indefinite
    float available = 0;         // margin-box width available
    bool shrinkToFit = false;    // auto width shrinks to the content
    float forcedWidth = -1;      // border-box width imposed by the caller (flex, stretched absolutes)
    float forcedHeight = -1;     // border-box height imposed by the caller
};

// Sizes a box (margins, borders, paddings, width, height) and lays out its
// content; the caller sets box().offset. `abs` receives absolutely
// positioned descendants when this box is not itself positioned.
void layoutBox(Element* e, const SizeRequest& request, LayoutContext& lc, AbsList* abs);
// Content of a block container (block children and inline runs).
ContentResult layoutBlockContent(Element* e, float contentX, float contentY, float contentWidth, float definiteHeight,
                                 LayoutContext& lc, AbsList* abs);
// A run of inline-level children [begin, end) of `container`, from line top `y`.
ContentResult layoutInlineRun(Element* container, const std::vector<Element*>& items, float contentX, float y,
                              float contentWidth, const std::vector<FloatBox>& floats, LayoutContext& lc, AbsList* abs);
ContentResult layoutFlexContent(Element* e, float contentX, float contentY, float contentWidth, float definiteHeight,
                                LayoutContext& lc, AbsList* abs);
// Lays out the absolute boxes collected for the positioned element `cb`.
void layoutAbsolutes(Element* cb, AbsList& list, LayoutContext& lc);
// Marks a subtree as laid out (display:none parts are skipped by layout).
void clearLayoutFlags(Element* e, bool hidden);

bool isBlockLevel(const Element* e);
void resolveEdges(Element* e, float cbWidth);

} // namespace Rml::Layout
