#pragma once
// A node of a document: tag, id, classes, attributes, inline style, children
// (text is held by child text nodes whose tag is "#text", as in RmlUi), and
// the geometry layout gave it. Public methods follow RmlUi's names; the
// lowerCamelCase section at the end is the engine's own access.
#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "rml/core/ChildList.h"
#include "rml/core/Event.h"
#include "rml/core/EventListener.h"
#include "rml/core/Types.h"
#include "rml/layout/LayoutBox.h"
#include "rml/style/ComputedValues.h"
#include "rml/style/PropertyId.h"

namespace Rml {

class Context;
class ElementDocument;

// One per-line box of an inline element, relative to its absolute offset.
struct LineBox {
    Vector2f offset;
    Vector2f size;
};

// Cache-line aligned: a document's elements are walked one after another
// every frame, and the hot members above stay within whole lines.
class alignas(64) Element {
public:
    explicit Element(std::string tag);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    // Markup written again replaces elements by the hundred: the blocks of
    // those that end are kept for the next ones instead of going back to
    // the heap (not under the address sanitizer, which must see each end).
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept;
    // Elements alive in the process (documents and text nodes included): a
    // check that nothing keeps elements after their documents have gone.
    static long liveCount();

    // --- identity --------------------------------------------------------
    const std::string& GetTagName() const { return tag_; }
    const std::string& GetId() const { return id_; }
    void SetId(const std::string& id);

    // --- attributes ------------------------------------------------------
    // "id", "class" and "style" are attributes too: setting them updates the
    // id, the class list and the inline style.
    void SetAttribute(const std::string& name, const std::string& value);
    // The same as SetAttribute for each pair in turn, in time linear in the
    // number of pairs (the markup reader sets a tag's attributes this way).
    void SetAttributes(const std::vector<std::pair<std::string, std::string>>& attributes);
    // The markup reader's attributes of a new element (names unique): the
    // same as SetAttributes, taking the list instead of copying it.
    void takeAttributes(std::vector<std::pair<std::string, std::string>>&& attributes);
    std::string GetAttribute(const std::string& name, const std::string& defaultValue = std::string()) const;
    float GetAttribute(const std::string& name, float defaultValue) const;  // number form; default when absent or not a number
    int GetAttribute(const std::string& name, int defaultValue) const;
    double GetAttribute(const std::string& name, double defaultValue) const {
        return GetAttribute(name, static_cast<float>(defaultValue));
    }
    const std::string* GetAttributePtr(const std::string& name) const;  // null when absent
    bool HasAttribute(const std::string& name) const { return GetAttributePtr(name) != nullptr; }
    void RemoveAttribute(const std::string& name);
    const std::vector<std::pair<std::string, std::string>>& GetAttributes() const { return attributes_; }

    // --- classes and pseudo-classes --------------------------------------
    void SetClass(const std::string& name, bool activate);
    bool IsClassSet(const std::string& name) const;
    void SetClassNames(const std::string& names);  // replaces the whole list
    std::string GetClassNames() const;
    bool IsPseudoClassSet(const std::string& name) const;  // "hover", "active", "focus", "disabled"

    // --- tree ------------------------------------------------------------
    Element* GetParentNode() const { return parent_; }
    int GetNumChildren() const { return static_cast<int>(children_.size()); }
    Element* GetChild(int index) const;
    Element* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    Element* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    Element* GetNextSibling() const;
    Element* GetPreviousSibling() const;
    Element* AppendChild(ElementPtr child);
    Element* InsertBefore(ElementPtr child, Element* adjacent);
    ElementPtr RemoveChild(Element* child);
    ElementDocument* GetOwnerDocument() const;
    Context* GetContext() const;

    // --- markup ----------------------------------------------------------
    std::string GetInnerRML() const;
    void GetInnerRML(std::string& out) const { out = GetInnerRML(); }
    // Replaces all children with the parsed markup; ids inside are found at once.
    void SetInnerRML(const std::string& rml);
    Element* GetElementById(const std::string& id);
    Element* QuerySelector(const std::string& selectors);
    void QuerySelectorAll(std::vector<Element*>& out, const std::string& selectors);
    void GetElementsByTagName(std::vector<Element*>& out, const std::string& tag);
    void GetElementsByClassName(std::vector<Element*>& out, const std::string& className);

    // --- style -----------------------------------------------------------
    // Sets an inline declaration (shorthands expand), only when its parsed
    // value differs from the current inline value. Returns true when it was
    // stored (changed); false when unchanged, or when the declaration does
    // not parse (logged; nothing changes then).
    bool SetProperty(const std::string& name, const std::string& value);
    // The same for one longhand whose value the caller already holds parsed
    // (one it takes, as parseValue would give it): a value computed every
    // frame need not be written out as text and parsed back.
    bool SetProperty(Style::PropertyId id, const Style::Value& value);
    // True when SetProperty would change nothing: every longhand of the
    // parsed declaration already equals the inline value. False when it does
    // not parse.
    bool IsPropertyUnchanged(const std::string& name, const std::string& value) const;
    void RemoveProperty(const std::string& name);
    // Computed value as text, empty for an unknown name.
    std::string GetProperty(const std::string& name);
    // Inline value as text, empty when not set inline.
    std::string GetLocalProperty(const std::string& name) const;
    const Style::ComputedValues& GetComputedValues();

    // --- focus and interaction ---------------------------------------------
    bool Focus();
    void Blur();
    void Click();  // synthetic click: dispatches "click" here, bubbling
    bool DispatchEvent(const std::string& type, const Dictionary& parameters = {}, bool bubbles = true);

    // --- events ----------------------------------------------------------
    void AddEventListener(const std::string& type, EventListener* listener, bool inCapturePhase = false);
    void RemoveEventListener(const std::string& type, EventListener* listener, bool inCapturePhase = false);

    // --- geometry (pixels; call after the context's Update) -----------------
    Vector2f GetAbsoluteOffset();  // border-box corner
    float GetAbsoluteLeft() { return GetAbsoluteOffset().x; }
    float GetAbsoluteTop() { return GetAbsoluteOffset().y; }
    float GetOffsetLeft();
    float GetOffsetTop();
    Element* GetOffsetParent();
    float GetOffsetWidth();   // border box
    float GetOffsetHeight();
    float GetClientLeft();
    float GetClientTop();
    float GetClientWidth();   // padding box
    float GetClientHeight();
    float GetScrollLeft();
    float GetScrollTop();
    void SetScrollLeft(float v);
    void SetScrollTop(float v);  // clamped to the scroll range
    float GetScrollWidth();
    float GetScrollHeight();
    int GetNumBoxes();                 // 1 for block boxes; one per line for inline elements
    LineBox GetBox(int index);         // relative to GetAbsoluteOffset()
    // Own visibility (display and visibility), or together with ancestors.
    bool IsVisible(bool includeAncestors = false);
    bool IsPointWithinElement(Vector2f point);

    // ======================= engine access =======================
    bool isText() const { return isText_; }
    bool isImage() const { return isImage_; }  // an <img> (layout and paint ask for every element)
    virtual bool isFormControl() const { return false; }
    bool isDocument() const { return isDocument_; }
    ChildList& children() { return children_; }
    const ChildList& children() const { return children_; }
    const std::vector<std::string>& classes() const { return classes_; }
    const Style::Declarations& inlineStyle() const { return inlineStyle_ ? *inlineStyle_ : noDeclarations(); }
    // Whether both hold the same inline declarations. Elements given the
    // same style text hold one copy of its declarations, which answers
    // without reading them.
    bool sameInlineStyle(const Element& o) const {
        return inlineStyle_ == o.inlineStyle_ || inlineStyle() == o.inlineStyle();
    }
    // The computed style. Elements whose styles are equal hold one copy
    // (the style pass shares it); only the style pass replaces it.
    const Style::ComputedValues& computed() const { return *computed_; }
    std::shared_ptr<const Style::ComputedValues>& sharedComputed() { return computed_; }
    const std::shared_ptr<const Style::ComputedValues>& sharedComputed() const { return computed_; }
    Layout::LayoutBox& box() { return box_; }
    const Layout::LayoutBox& box() const { return box_; }
    Vector2f& scroll() { return scroll_; }
    void setPseudoClass(const std::string& name, bool on);
    bool hover() const { return hover_; }
    bool active() const { return active_; }
    bool focused() const { return focus_; }
    bool disabled() const { return disabled_; }

    // Dirty flags: style of this element, style somewhere below, layout.
    bool styleDirty() const { return styleDirty_; }
    bool childStyleDirty() const { return childStyleDirty_; }
    bool layoutDirty() const { return layoutDirty_; }
    bool childLayoutDirty() const { return childLayoutDirty_; }
    void clearChildLayoutDirty() { childLayoutDirty_ = false; }
    bool isLayoutBoundary() const;
    // Brings style and layout of the owning document up to date if needed.
    void ensureLayout();
    void ensureStyle();
    // Brings this element's own computed values (and its ancestors') up to
    // date. The style pass recomputes an element only when it or an
    // ancestor waits to be restyled (inherited values flow down from
    // there): with none of them waiting, the values held are the ones the
    // pass would give, and the rest of the document waits for its update.
    void ensureOwnStyle();
    void markStyleDirty(bool withDescendants = false);
    void markSelectorsDirty();  // this element and its subtree must re-match rules
    void markNeighboursDirty(size_t index);
    // Documents are hidden through this, whatever their style says.
    virtual bool forcedHidden() const { return false; }
    void markLayoutDirty();
    // Something the painter reads changed without a style or layout change
    // (an attribute, scrolling, a caret): the owning document paints again.
    void markPaintDirty();
    // The style pass found only this element's opacity changed, within
    // (0, 1) before and after: true when its document's last paint can take
    // the new value in place (that paint opened the element's group with a
    // PushOpacityCommand, noted by the painter), false when it must paint
    // again.
    bool patchOpacity(float opacity);
    void noteOpacitySlot(std::uint32_t slot, std::uint64_t paint) {
        opacitySlot_ = slot;
        opacityPaint_ = paint;
    }
    void clearStyleDirty() { styleDirty_ = false; childStyleDirty_ = false; }
    void clearLayoutDirty() { layoutDirty_ = false; }
    void setLayoutDirtyFlag() { layoutDirty_ = true; }
    std::vector<const void*>& matchedRules() { return matchedRules_; }
    bool selectorsDirty() const { return selectorsDirty_; }
    void setSelectorsDirty(bool d) { selectorsDirty_ = d; }
    // False only when the style pass found no positioned box with a z-index
    // anywhere below: painting and hit testing then skip the walk that looks
    // for such boxes. Kept by the style pass; true until it first runs and
    // may stay true after a removal (only ever too cautious).
    bool mayHoldLifted() const { return liftedBelow_; }
    void setMayHoldLifted(bool v) { liftedBelow_ = v; }
    // True only when the style pass found the children's paint order to be
    // their tree order (no child lifted by a z-index, no child in flow after
    // a positioned one): painting and hit testing then take the child list
    // as it is, without reading every child's style first. False until the
    // style pass first runs; a removal cannot make it wrong.
    bool paintsInTreeOrder() const { return treeOrder_; }
    void setPaintsInTreeOrder(bool v) { treeOrder_ = v; }

    // Hints for walks over long child lists. First the element's own lines
    // (flags, tree links, the cascade's inputs and the style pointer), a few
    // children ahead, so that the later hints, which read the style
    // pointer, do not wait for them.
    void prefetchSelf() const {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
    }
    // Start loading this element's computed style, and the lists its style
    // is computed from.
    void prefetchStyle() const {
        const char* p = reinterpret_cast<const char*>(computed_.get());
        for (size_t off = 0; off < sizeof(Style::ComputedValues); off += 64) __builtin_prefetch(p + off);
        __builtin_prefetch(inlineStyle_.get());
        __builtin_prefetch(&matchedRules_);
    }
    void prefetchStyleData() const {
        if (inlineStyle_) __builtin_prefetch(inlineStyle_->data());
        __builtin_prefetch(matchedRules_.data());
    }
    // The same for the walks of layout and paint: style and box.
    void prefetchBox() const {
        prefetchStyle();
        const char* p = reinterpret_cast<const char*>(&box_);
        for (size_t off = 0; off < sizeof(box_); off += 64) __builtin_prefetch(p + off);
    }

    void dispatchTo(Event& event);  // runs this element's listeners for the event's phase
    // One listener's run; false when it threw and the failure handler took it.
    bool processGuarded(EventListener& listener, Event& event);
    // True while any event is being dispatched on this thread.
    static bool dispatchInProgress();
    // Stays true while the element exists (dispatch survives listeners that
    // destroy elements on the event path).
    std::shared_ptr<bool> lifeToken() const {
        if (!alive_) alive_ = std::make_shared<bool>(true);  // made on first request: most elements never need one
        return alive_;
    }
    void setOwnerDocument(ElementDocument* doc);
    // The first element below this one, in tree order, with this id, found
    // by walking the subtree (text nodes and what they hold left out).
    Element* firstBelowById(const std::string& id);
    // Attribute hook for elements with behaviour (form controls).
    virtual void onAttributeChanged(const std::string& name);
    virtual void onChildrenChanged() {}

protected:
    Element(std::string tag, bool isText);
    // The document whose tree holds this element (up through element
    // parents only, none a text node), else null.
    ElementDocument* treeDocument() const;
    // The same when that document keeps an index of ids (and this element
    // is not the document itself): the one to tell of a change of ids.
    ElementDocument* indexingDocument() const;
    void applyStyleAttribute(const std::string& text);
    void applyAttributeValue(const std::string& name, const std::string& value);
    Style::Declarations& editInlineStyle();
    bool inlineHolds(const Style::Declarations& decls) const;  // each already the inline value
    static const Style::Declarations& noDeclarations();

    // Hot members first, in the order the style, layout and paint walks read
    // them: flags, tree links and scrolling share the first cache line, the
    // cascade's inputs the second, then the computed style (held out of
    // line, often shared) and the box. What only matching, markup and events
    // read comes last.
    bool isText_ = false;
    bool isImage_ = false;
    bool isDocument_ = false;
    bool hover_ = false, active_ = false, focus_ = false, disabled_ = false;
    bool styleDirty_ = true, childStyleDirty_ = true, layoutDirty_ = true, selectorsDirty_ = true;
    bool childLayoutDirty_ = false;
    bool liftedBelow_ = true;
    bool treeOrder_ = false;
    bool replaced_ = false;  // moved out of the tree by SetInnerRML
    int dispatching_ = 0;
    Element* parent_ = nullptr;
    ChildList children_;
    Vector2f scroll_;
    ElementDocument* document_ = nullptr;
    std::vector<const void*> matchedRules_;
    // Null when empty; shared by the elements given one style text, so it
    // is copied before any change (editInlineStyle).
    std::shared_ptr<const Style::Declarations> inlineStyle_;
    std::shared_ptr<const Style::ComputedValues> computed_ = Style::unstyledValues();
    Layout::LayoutBox box_;

    std::string tag_;
    std::string id_;
    std::vector<std::string> classes_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    struct Listener {
        std::string type;
        EventListener* listener;
        bool capture;
    };
    std::vector<Listener> listeners_;
    mutable std::shared_ptr<bool> alive_;
    // Where the painter put this element's PushOpacityCommand, and in which
    // paint of its document (0: none yet).
    std::uint64_t opacityPaint_ = 0;
    std::uint32_t opacitySlot_ = 0;
};

} // namespace Rml
