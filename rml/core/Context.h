#pragma once
// A context owns documents, routes input to them, keeps hover/active/focus,
// and turns them into a display list. Everything runs on one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rml/Interfaces.h"
#include "rml/core/Element.h"
#include "rml/core/ElementDocument.h"
#include "rml/core/Input.h"
#include "rml/core/Types.h"
#include "rml/paint/DisplayList.h"

namespace Rml {

// Reads a whole file (a document, or a style sheet it links) into `out`.
// `path` is as written, relative ones already joined to the referring
// document's directory. False when it cannot be read.
using FileLoader = std::function<bool(const std::string& path, std::string& out)>;
// The pixel size of an image source, false while it is unknown (not loaded
// yet); layout asks again at later updates until it is known.
using ImageSizeQuery = std::function<bool(const std::string& source, Vector2i& size)>;

class Context {
public:
    Context(std::string name, Vector2i dimensions, FontEngineInterface* fonts);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const std::string& GetName() const { return name_; }
    void SetFileLoader(FileLoader loader) { fileLoader_ = std::move(loader); }
    void SetImageSizeQuery(ImageSizeQuery query) { imageSize_ = std::move(query); }
    FontEngineInterface* GetFontEngine() const { return fonts_; }

    void SetDimensions(Vector2i dimensions);
    Vector2i GetDimensions() const { return dimensions_; }
    void SetDensityIndependentPixelRatio(float ratio);
    float GetDensityIndependentPixelRatio() const { return dpRatio_; }

    // Loads a document (hidden). Null, with a log line, when the file cannot
    // be read; malformed markup is recovered, never fatal.
    ElementDocument* LoadDocument(const std::string& path);
    ElementDocument* LoadDocumentFromMemory(const std::string& rml, const std::string& sourceUrl = "[from memory]");
    void UnloadDocument(ElementDocument* document);
    void UnloadAllDocuments();
    // Documents in load order (PullToFront/PushToBack reorder them).
    int GetNumDocuments() const { return static_cast<int>(documents_.size()); }
    ElementDocument* GetDocument(int index) const;
    ElementDocument* GetDocument(const std::string& id) const;

    // Style and layout of every document that changed; removes closed
    // documents; refreshes hover after layout moved things. Cheap when
    // nothing changed.
    bool Update();
    // Paints the visible documents in stacking order (document z-index, then
    // order) into `out` (cleared first). A document is painted again only
    // when something in it changed; when nothing changed at all and `out`
    // still holds what the last call left there, `out` is left as it is (a
    // caller that edits the list clears it first).
    void Render(DisplayList& out);
    // The visible documents in the order Render paints them, each painted
    // again only when something in it changed (`out` is cleared first).
    void RenderDocuments(std::vector<DocumentPaint>& out);

    // Input. As in RmlUi, each returns true when the event was NOT consumed
    // by the interface (so the program may use it), false when consumed.
    // Mouse events are consumed when the pointer is over an element that
    // takes the pointer (pointer-events), or a press is in progress.
    bool ProcessMouseMove(int x, int y, int modifiers = 0);
    bool ProcessMouseButtonDown(int buttonIndex, int modifiers = 0);  // 0 = left, 1 = right, 2 = middle
    bool ProcessMouseButtonUp(int buttonIndex, int modifiers = 0);
    bool ProcessMouseWheel(float deltaY, int modifiers = 0);          // positive = scroll down
    bool ProcessMouseLeave();
    bool ProcessKeyDown(Input::KeyIdentifier key, int modifiers = 0);
    bool ProcessKeyUp(Input::KeyIdentifier key, int modifiers = 0);
    bool ProcessTextInput(const std::string& utf8);

    // What a listener of this context's documents throws goes to the
    // handler of the owner that set one last and has not taken it back; an
    // empty handler takes the owner's back. Owners come and go in any order
    // (a program's next game is made before the last one ends).
    void SetListenerFailureHandler(const void* owner, ListenerFailureHandler handler);
    // The handler that answers now; null when no owner holds one.
    const ListenerFailureHandler* GetListenerFailureHandler() const;

    Element* GetHoverElement() const { return hover_; }
    Element* GetFocusElement() const { return focus_; }
    Element* GetActiveElement() const { return active_; }
    // Whether the left button is down: pressed and not yet let go, whether
    // or not the element it pressed is still in a document.
    bool LeftButtonHeld() const { return buttonsDown_ > 0; }
    Vector2i GetMousePosition() const { return mouse_; }
    // Topmost element under the point that takes the pointer, in visible
    // documents; `ignore` (and its descendants) is skipped.
    Element* GetElementAtPoint(Vector2f point, const Element* ignore = nullptr);

    // ---- engine access ----
    bool loadFile(const std::string& path, std::string& out) const;
    bool queryImageSize(const std::string& source, Vector2i& size) const;
    void setFocusElement(Element* element);  // null → nothing focused
    void onElementDetached(Element* element); // clears hover/active/focus pointing into it
    // Keeps removed elements alive until the next Update, so that an event
    // handler may replace the markup it was called from.
    void discard(ElementPtr element);
    // The elements so kept, with everything under them: alive, held by no
    // document, and gone at the next Update.
    long discardedElementCount() const;
    void pullToFront(ElementDocument* document);
    void pushToBack(ElementDocument* document);
    void markAllDirty();
    // An <img> whose size was unknown at layout; Update relays it out once known.
    void notePendingImage(Element* image);
    std::vector<ElementDocument*> documentsInStackingOrder();
    void noteRelayout() { ++layoutPasses_; }
    // Number of boxes laid out since creation (tests and benchmarks check
    // that an unchanged frame lays out nothing).
    long long layoutCount() const { return layoutPasses_; }

private:
    void updateHover();
    void refreshHoverChain(Element* newHover);
    Element* focusTarget(Element* e);

    std::string name_;
    Vector2i dimensions_;
    FontEngineInterface* fonts_;
    FileLoader fileLoader_;
    ImageSizeQuery imageSize_;
    float dpRatio_ = 1;
    std::vector<std::unique_ptr<ElementDocument>> documents_;
    Element* hover_ = nullptr;
    Element* active_ = nullptr;
    Element* focus_ = nullptr;
    Vector2i mouse_{-100000, -100000};
    bool mouseInside_ = false;
    long long layoutPasses_ = 0;
    int buttonsDown_ = 0;
    std::vector<std::pair<Element*, std::shared_ptr<bool>>> pendingImages_;
    std::unordered_map<const Element*, size_t> pendingImageIndex_;  // into pendingImages_
    std::unordered_map<std::string_view, bool> pendingSources_;      // Update's answers by source, kept for its storage
    std::vector<ElementPtr> graveyard_;
    std::vector<std::pair<const void*, ListenerFailureHandler>> failureHandlers_;  // the last one answers
    // Documents added, removed or reordered: hover is looked up again.
    bool hitOrderChanged_ = true;
    // Where the pointer was when hover was last looked up.
    bool hoverKnown_ = false;
    Vector2i hoverMouse_;
    bool hoverInside_ = false;
    // What the last Render left in its list, to leave it alone when nothing changed.
    const DisplayList* renderedList_ = nullptr;
    const DisplayCommand* renderedData_ = nullptr;
    size_t renderedSize_ = 0;
    std::vector<ElementDocument*> renderedOrder_;
    std::vector<ElementDocument*> renderScratch_;
};

// RmlUi-style construction.
std::unique_ptr<Context> CreateContext(const std::string& name, Vector2i dimensions, FontEngineInterface* fonts);

} // namespace Rml
