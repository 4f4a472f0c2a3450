/*
 * Owns the documents, keeps them up to date and routes input to them. Update ends discarded
 * elements, closes documents, refreshes style and layout and settles the hover; Render and
 * RenderDocuments then gather the painted commands. Input goes as events to the hovered, pressed
 * or focused element, held as raw pointers that onElementDetached must clear when their element
 * leaves. Removed elements wait in a graveyard because a running listener may still hold them, and
 * life tokens tell after a dispatch whether an element still exists. The order of documents_
 * settles which of two documents with equal z-index is in front.
 */
#include "rml/core/Context.h"

#include <algorithm>

#include "rml/core/Log.h"
#include "rml/dom/RmlParser.h"
#include "rml/forms/ElementFormControl.h"
#include "rml/paint/HitTest.h"
#include "rml/paint/Painter.h"
#include "rml/style/StyleSheet.h"

namespace Rml {

namespace {

// Keeps the slash, so a file name can be appended directly: "ui/a.rml" gives "ui/", and "a.rml"
// gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string joinPath(const std::string& dir, const std::string& href) {
    // A rooted path, one with a scheme or one with a drive letter stands by itself; the rest is
    // relative to dir.
    if (href.empty() || href[0] == '/' || href.find("://") != std::string::npos || (href.size() > 1 && href[1] == ':'))
        return href;
    return dir + href;
}

// An element counts as within itself, and a null e is within nothing, so callers may pass an unset
// hover, press or focus.
bool isWithin(const Element* e, const Element* ancestor) {
    for (; e; e = e->GetParentNode())
        if (e == ancestor) return true;
    return false;
}

} // namespace

Context::Context(std::string name, Vector2i dimensions, FontEngineInterface* fonts)
    : name_(std::move(name)), dimensions_(dimensions), fonts_(fonts) {}

Context::~Context() {
    // The elements end here in the body, while the context's other members still exist, and with
    // no pointer left to any of them.
    hover_ = active_ = focus_ = nullptr;
    graveyard_.clear();
    documents_.clear();
}

// Holds one handler per owner. Setting it again moves that owner to the end, and the last one is
// in force: after A and then B, B is used, and when B passes an empty handler A is in force again.
void Context::SetListenerFailureHandler(const void* owner, ListenerFailureHandler handler) {
    failureHandlers_.erase(std::remove_if(failureHandlers_.begin(), failureHandlers_.end(),
                                          [owner](const auto& held) { return held.first == owner; }),
                           failureHandlers_.end());
    if (handler) failureHandlers_.emplace_back(owner, std::move(handler));
}

const ListenerFailureHandler* Context::GetListenerFailureHandler() const {
    return failureHandlers_.empty() ? nullptr : &failureHandlers_.back().second;
}

// Takes ownership and puts off the element's end until an Update outside any event dispatch.
void Context::discard(ElementPtr element) {
    if (element) graveyard_.push_back(std::move(element));
}

namespace {
// Counts the element itself and its whole subtree.
long elementsUnder(const Element& e) {
    long n = 1;
    for (int i = 0; i < e.GetNumChildren(); ++i)
        if (const Element* child = e.GetChild(i)) n += elementsUnder(*child);
    return n;
}
} // namespace

long Context::discardedElementCount() const {
    long n = 0;
    for (const ElementPtr& e : graveyard_)
        if (e) n += elementsUnder(*e);
    return n;
}

std::unique_ptr<Context> CreateContext(const std::string& name, Vector2i dimensions, FontEngineInterface* fonts) {
    return std::make_unique<Context>(name, dimensions, fonts);
}

void Context::SetDimensions(Vector2i dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    markAllDirty();
}

void Context::SetDensityIndependentPixelRatio(float ratio) {
    // Written as a negated comparison so that NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || ratio == dpRatio_) return;
    dpRatio_ = ratio;
    markAllDirty();
}

void Context::markAllDirty() {
    // New sizes can move elements under a still pointer, so the hover has to be worked out again
    // too.
    hitOrderChanged_ = true;
    for (auto& d : documents_) {
        d->markStyleDirty(true);
        d->markLayoutDirty();
    }
}

bool Context::loadFile(const std::string& path, std::string& out) const { return fileLoader_ && fileLoader_(path, out); }

bool Context::queryImageSize(const std::string& source, Vector2i& size) const {
    return imageSize_ && imageSize_(source, size);
}

void Context::notePendingImage(Element* image) {
    // Every layout notes every image still without a size: a look-up, not a
    // scan, keeps a document of many images linear.
    auto [it, added] = pendingImageIndex_.try_emplace(image, pendingImages_.size());
    if (!added) {
        auto& entry = pendingImages_[it->second];
        // The address is known and its element still lives, so it is already waiting. If that
        // element has ended, a new one has taken the address: it gets an entry of its own, and
        // Update drops the dead one.
        if (*entry.second) return;
        it->second = pendingImages_.size();  // an element that ended left its address to this one
    }
    pendingImages_.emplace_back(image, image->lifeToken());
}

ElementDocument* Context::LoadDocument(const std::string& path) {
    std::string text;
    if (!loadFile(path, text)) {
        logLine("documento não encontrado: %s", path.c_str());
        return nullptr;
    }
    return LoadDocumentFromMemory(text, path);
}

ElementDocument* Context::LoadDocumentFromMemory(const std::string& rml, const std::string& sourceUrl) {
    auto doc = std::make_unique<ElementDocument>(this);
    doc->setSourceURL(sourceUrl);
    Dom::DocumentHead head = Dom::parseDocument(doc.get(), rml, sourceUrl);
    doc->setTitle(head.title);
    const std::string dir = directoryOf(sourceUrl);
    // Sheets build on the defaults in the order the head names them. One that cannot be loaded is
    // logged and skipped, and the document still opens.
    std::shared_ptr<const Style::StyleSheet> sheet = Style::ParsedSheets::defaults();
    for (const auto& s : head.styles) {
        if (s.linked) {
            std::string path = joinPath(dir, s.text);
            std::string text;
            if (!loadFile(path, text)) {
                logLine("folha de estilo não encontrada: %s (em %s)", path.c_str(), sourceUrl.c_str());
                continue;
            }
            // A linked sheet is given its own directory, while an inline one below gets the
            // document's.
            sheet = Style::ParsedSheets::extend(sheet, text, path, directoryOf(path));
        } else {
            sheet = Style::ParsedSheets::extend(sheet, s.text, sourceUrl, dir);
        }
    }
    doc->setStyleSheet(std::move(sheet));
    doc->markSelectorsDirty();
    doc->markStyleDirty(true);
    doc->markLayoutDirty();
    hitOrderChanged_ = true;
    // Added at the end, which places it in front of the documents with the same z-index.
    documents_.push_back(std::move(doc));
    return documents_.back().get();
}

void Context::UnloadDocument(ElementDocument* document) {
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == document; });
    if (it == documents_.end()) return;
    // Done while the document is still whole, so that hover, press and focus are let go before it
    // leaves the list.
    onElementDetached(document);
    hitOrderChanged_ = true;
    // Moved out before the erase, which would otherwise end the document at once, perhaps under a
    // listener of its own.
    ElementPtr keep = std::move(*it);
    documents_.erase(it);
    discard(std::move(keep));
}

void Context::UnloadAllDocuments() {
    hover_ = active_ = focus_ = nullptr;
    hitOrderChanged_ = true;
    for (auto& d : documents_) discard(std::move(d));
    documents_.clear();
}

ElementDocument* Context::GetDocument(int index) const {
    if (index < 0 || index >= static_cast<int>(documents_.size())) return nullptr;
    return documents_[static_cast<size_t>(index)].get();
}

ElementDocument* Context::GetDocument(const std::string& id) const {
    for (auto& d : documents_)
        if (d->GetId() == id) return d.get();
    return nullptr;
}

// Only the order among equal z-indexes changes: pulling A to the front of A, B, C gives B, C, A,
// while pushing C to the back gives C, A, B.
void Context::pullToFront(ElementDocument* document) {
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == document; });
    if (it == documents_.end()) return;
    hitOrderChanged_ = true;
    std::rotate(it, it + 1, documents_.end());
}

void Context::pushToBack(ElementDocument* document) {
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == document; });
    if (it == documents_.end()) return;
    hitOrderChanged_ = true;
    std::rotate(documents_.begin(), it, it + 1);
}

// Returns back to front: ascending z-index, and the order of documents_ among equals. Painting
// follows it and hit testing walks it in reverse.
std::vector<ElementDocument*> Context::documentsInStackingOrder() {
    std::vector<ElementDocument*> out;
    out.reserve(documents_.size());
    for (auto& d : documents_) {
        // z-index is the document's own value: only a change to its own
        // style moves it, not one deeper in the document (whose update waits
        // for the frame or for a question about the geometry).
        if (d->styleDirty()) d->UpdateDocument();
        out.push_back(d.get());
    }
    // Usually a handful of documents: an insertion sort keeps equal
    // z-indexes in load order without the buffer std::stable_sort allocates.
    auto below = [](ElementDocument* a, ElementDocument* b) { return a->computed().zIndex < b->computed().zIndex; };
    if (out.size() > 16) {
        std::stable_sort(out.begin(), out.end(), below);
    } else {
        for (size_t i = 1; i < out.size(); ++i)
            for (size_t j = i; j > 0 && below(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
    return out;
}

// The order matters: ended elements and closed documents go first, then images that now have a
// size mark their layout, then the documents are updated, and the hover is settled last on the
// finished geometry.
bool Context::Update() {
    // Elements removed during the last frame's events end here (not while a
    // handler that called Update may still hold one of them).
    if (!Element::dispatchInProgress()) graveyard_.clear();
    // Closed documents leave now, outside any event dispatch.
    for (size_t i = 0; i < documents_.size();) {
        // Unloading erases entry i and the next document slides into its place, so i advances only
        // when nothing was removed.
        if (documents_[i]->closing()) UnloadDocument(documents_[i].get());
        else ++i;
    }
    // Images whose size became known since the last layout.
    // Kept entries move down in place (one pass, order kept).
    // Many images wait on the same few sources (a grid's icons): each source
    // is asked once per update.
    size_t kept = 0;
    pendingImageIndex_.clear();
    std::unordered_map<std::string_view, bool>& loaded = pendingSources_;
    loaded.clear();
    for (size_t i = 0; i < pendingImages_.size(); ++i) {
        auto& [el, alive] = pendingImages_[i];
        // The element may have ended since it was noted; its token is read before the pointer is
        // touched.
        if (!*alive) continue;
        // Static because the map's keys are views: a view of a local string would dangle on the
        // next turn of the loop.
        static const std::string kNoSource;
        const std::string* found = el->GetAttributePtr("src");
        const std::string& src = found ? *found : kNoSource;
        auto [known, added] = loaded.try_emplace(src, false);
        if (added) {
            Vector2i size;
            // A source counts as loaded only when both sides of its size are positive.
            known->second = queryImageSize(src, size) && size.x > 0 && size.y > 0;
        }
        if (known->second) {
            // The entry is dropped along with this mark, as the coming layout can now measure the
            // image.
            el->markLayoutDirty();
            continue;
        }
        if (kept != i) pendingImages_[kept] = std::move(pendingImages_[i]);
        // The index was emptied above and is rebuilt with the new positions: if entries 0 and 2 of
        // three stay, the latter is now found at 1.
        pendingImageIndex_[pendingImages_[kept].first] = kept;
        ++kept;
    }
    pendingImages_.resize(kept);
    loaded.clear();  // its views are of the images' own texts
    // A hidden document keeps its marks until it is shown (or asked for its
    // geometry): nothing of it is drawn or hit meanwhile.
    for (auto& d : documents_)
        if (!d->forcedHidden()) d->UpdateDocument();
    updateHover();
    return true;
}

// Updates the documents and gathers the visible ones before deciding whether the list has to be
// written again.
void Context::Render(DisplayList& out) {
    std::vector<ElementDocument*>& order = renderScratch_;
    order.clear();
    bool unchanged = true;
    for (ElementDocument* d : documentsInStackingOrder()) {
        if (d->closing() || d->forcedHidden()) continue;
        d->UpdateDocument();
        if (!d->IsVisible()) continue;
        order.push_back(d);
        if (!d->paintUpToDate(dpRatio_)) unchanged = false;
    }
    // Skips the copy only when no document needs repainting, the same documents show in the same
    // order, and the caller passed the same list with the same buffer and size. Commands edited in
    // place would not be noticed, so the caller must leave them alone between calls.
    if (unchanged && &out == renderedList_ && out.commands.data() == renderedData_ &&
        out.commands.size() == renderedSize_ && order == renderedOrder_)
        return;
    // Copied over the list's existing slots: a slot holding the same kind of
    // command is assigned in place and keeps its string and vector buffers.
    std::vector<DisplayCommand>& dst = out.commands;
    size_t n = 0;
    for (ElementDocument* d : order) {
        const auto& commands = d->paintedCommands(dpRatio_).commands;
        // Grows at least to double, so many small documents do not reallocate one by one: with
        // capacity 100, 90 used and 20 to come, it reserves 200.
        if (dst.capacity() < n + commands.size()) dst.reserve(std::max(n + commands.size(), 2 * dst.capacity()));
        for (const DisplayCommand& c : commands) {
            if (n < dst.size())
                dst[n] = c;
            else
                dst.push_back(c);
            ++n;
        }
    }
    // Cuts off what a longer earlier frame left behind the last command written.
    dst.erase(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end());
    renderedList_ = &out;
    renderedData_ = out.commands.data();
    renderedSize_ = out.commands.size();
    renderedOrder_ = order;
}

// Hands out pointers to the documents' own lists instead of copying them, each with its paint
// version. They must not be used once the document has ended.
void Context::RenderDocuments(std::vector<DocumentPaint>& out) {
    out.clear();
    for (ElementDocument* d : documentsInStackingOrder()) {
        if (d->closing() || d->forcedHidden()) continue;
        d->UpdateDocument();
        if (!d->IsVisible()) continue;
        const DisplayList& commands = d->paintedCommands(dpRatio_);
        out.push_back(DocumentPaint{d, &commands, d->paintVersion()});
    }
}

// Asks the front document first and returns the first hit. A modal document ends the search even
// where the point misses it, so the result can be null with other documents beneath.
Element* Context::GetElementAtPoint(Vector2f point, const Element* ignore) {
    std::vector<ElementDocument*> order = documentsInStackingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ElementDocument* d = *it;
        if (d->closing() || !d->IsVisible() || d == ignore) continue;
        d->UpdateDocument();
        if (Element* hit = Paint::hitTest(d, point, ignore)) return hit;
        if (d->IsModal()) break;  // a modal document hides the pointer from those below
    }
    return nullptr;
}

void Context::refreshHoverChain(Element* newHover) {
    if (newHover == hover_) return;
    Element* old = hover_;
    // Common ancestor: elements in both chains keep :hover.
    std::vector<Element*> oldChain, newChain;
    for (Element* e = old; e; e = e->GetParentNode()) oldChain.push_back(e);
    for (Element* e = newHover; e; e = e->GetParentNode()) newChain.push_back(e);
    // Set before the events go out, so listeners already see the new element as hovered.
    hover_ = newHover;
    // Moving from a button to a label in the same panel clears the button and marks the label,
    // while the panel and those above it never lose the class.
    for (Element* e : oldChain)
        if (std::find(newChain.begin(), newChain.end(), e) == newChain.end()) e->setPseudoClass("hover", false);
    for (Element* e : newChain) e->setPseudoClass("hover", true);
    // Tokens of both are taken before the first event, since a mouseout listener may end either
    // element.
    auto oldAlive = old ? old->lifeToken() : nullptr;
    auto newAlive = newHover ? newHover->lifeToken() : nullptr;
    Dictionary params{{"mouse_x", std::to_string(mouse_.x)}, {"mouse_y", std::to_string(mouse_.y)}};
    if (old && *oldAlive) old->DispatchEvent("mouseout", params, true);
    if (newHover && *newAlive) newHover->DispatchEvent("mouseover", params, true);
}

void Context::updateHover() {
    // What lies under the pointer changes only when the pointer moved, some
    // document changed or the documents' order did: a still pointer over
    // still documents costs no hit test.
    bool stale = hitOrderChanged_ || !hoverKnown_ || mouse_ != hoverMouse_ || mouseInside_ != hoverInside_;
    // Does not stop at the first change: every document is brought up to date and has its change
    // taken, so one change does not cause a second hit test later.
    for (auto& d : documents_) {
        d->UpdateDocument();
        if (d->takeHitChange()) stale = true;
    }
    if (!stale) return;
    // The state is recorded before any event is sent, so a change made by a mouseover listener
    // marks the hover stale again instead of being overwritten here.
    hitOrderChanged_ = false;
    hoverKnown_ = true;
    hoverMouse_ = mouse_;
    hoverInside_ = mouseInside_;
    Element* h = mouseInside_ ? GetElementAtPoint({static_cast<float>(mouse_.x), static_cast<float>(mouse_.y)}) : nullptr;
    refreshHoverChain(h);
}

// Returns true when neither a hovered nor a pressed element took the move, so the program may use
// it itself.
bool Context::ProcessMouseMove(int x, int y, int modifiers) {
    mouse_ = {x, y};
    mouseInside_ = true;
    updateHover();
    // Follows the pressed range control wherever the pointer goes, even when it has left the
    // control.
    if (active_ && active_->isFormControl() && static_cast<ElementFormControl*>(active_)->isRange()) {
        auto* in = static_cast<ElementFormControlInput*>(active_);
        // Passes the pointer's distance from the left edge of the content and the content's width.
        // With x = 250, a left of 100, a border of 2 and a padding of 8, the distance is 140.
        in->setRangeFromPointer(static_cast<float>(x) - in->GetAbsoluteLeft() - in->box().border.left - in->box().padding.left,
                                in->GetClientWidth() - in->box().padding.left - in->box().padding.right);
    }
    if (hover_)
        hover_->DispatchEvent("mousemove", {{"mouse_x", std::to_string(x)}, {"mouse_y", std::to_string(y)},
                                            {"modifiers", std::to_string(modifiers)}});
    return !(hover_ || active_);
}

// Climbs to the nearest form control or button, so a press on a button's label focuses the button.
// With neither above it, the document takes the focus; a disabled control gives null.
Element* Context::focusTarget(Element* e) {
    for (Element* a = e; a; a = a->GetParentNode())
        if (a->isFormControl() || a->GetTagName() == "button") {
            if (a->isFormControl() && static_cast<ElementFormControl*>(a)->IsDisabled()) return nullptr;
            return a;
        }
    return e ? e->GetOwnerDocument() : nullptr;
}

bool Context::ProcessMouseButtonDown(int buttonIndex, int modifiers) {
    updateHover();
    Element* target = hover_;
    Dictionary params{{"button", std::to_string(buttonIndex)}, {"mouse_x", std::to_string(mouse_.x)},
                      {"mouse_y", std::to_string(mouse_.y)}, {"modifiers", std::to_string(modifiers)}};
    if (buttonIndex == 0) {
        ++buttonsDown_;
        // Clears an earlier press that has not been released, or its chain would keep the class.
        if (active_)
            for (Element* e = active_; e; e = e->GetParentNode()) e->setPseudoClass("active", false);
        active_ = target;
        for (Element* e = active_; e; e = e->GetParentNode()) e->setPseudoClass("active", true);
        Element* f = focusTarget(target);
        // A press on empty space drops the focus, while a press on a disabled control, where f is
        // null but target is not, leaves it as it was.
        if (!target || f) setFocusElement(f);
    }
    if (!target) return true;
    auto alive = target->lifeToken();
    target->DispatchEvent("mousedown", params, true);
    // The mousedown listeners may have ended the target or taken the press from it; the built-in
    // reaction follows only if neither happened.
    if (buttonIndex == 0 && *alive && target == active_ && target->isFormControl()) {
        // A press inside a single-line text input moves its caret there.
        if (auto* in = dynamic_cast<ElementFormControlInput*>(target); in && in->GetTagName() == "input" && in->acceptsText())
            in->setCaretFromPointer(static_cast<float>(mouse_.x) - in->GetAbsoluteLeft() - in->box().border.left -
                                        in->box().padding.left,
                                    fonts_);
    }
    if (buttonIndex == 0 && *alive && target == active_) {
        // The press may land on a part inside a range control. The control then becomes the active
        // element, so that ProcessMouseMove can drag it.
        Element* range = target;
        while (range && !(range->isFormControl() && static_cast<ElementFormControl*>(range)->isRange()))
            range = range->GetParentNode();
        if (range) {
            auto* in = static_cast<ElementFormControlInput*>(range);
            active_ = in;
            in->setRangeFromPointer(static_cast<float>(mouse_.x) - in->GetAbsoluteLeft() - in->box().border.left -
                                        in->box().padding.left,
                                    in->GetClientWidth() - in->box().padding.left - in->box().padding.right);
        }
    }
    return false;
}

bool Context::ProcessMouseButtonUp(int buttonIndex, int modifiers) {
    updateHover();
    Dictionary params{{"button", std::to_string(buttonIndex)}, {"mouse_x", std::to_string(mouse_.x)},
                      {"mouse_y", std::to_string(mouse_.y)}, {"modifiers", std::to_string(modifiers)}};
    bool consumed = hover_ != nullptr;
    // Remembered before active_ is cleared, since the click needs it. Releasing over a child of
    // the pressed element still clicks, but releasing over a sibling does not.
    Element* pressed = buttonIndex == 0 ? active_ : nullptr;
    if (buttonIndex == 0) {
        // Stays at 0 for a release whose press was not counted here.
        buttonsDown_ = std::max(0, buttonsDown_ - 1);
        consumed = consumed || active_ != nullptr;
        for (Element* e = active_; e; e = e->GetParentNode()) e->setPseudoClass("active", false);
        active_ = nullptr;
    }
    // Outlives the element, so the click can be skipped if a mouseup listener ended it.
    std::shared_ptr<bool> pressedAlive = pressed ? pressed->lifeToken() : nullptr;
    if (hover_) hover_->DispatchEvent("mouseup", params, true);
    // The release's listeners may change what takes the pointer (a document
    // that held it while pressed lets it go): the click goes by what lies
    // under the point after them.
    updateHover();
    // A click is a press and a release over the same element.
    if (pressed && *pressedAlive && hover_ && isWithin(hover_, pressed)) pressed->DispatchEvent("click", params, true);
    return !consumed;
}

// Listeners come first and can stop the scrolling. Returns true only when nothing lies under the
// pointer.
bool Context::ProcessMouseWheel(float deltaY, int modifiers) {
    updateHover();
    if (!hover_) return true;
    auto alive = hover_->lifeToken();
    bool propagated = hover_->DispatchEvent("mousescroll", {{"wheel_delta_y", std::to_string(deltaY)},
                                                            {"modifiers", std::to_string(modifiers)}}, true);
    if (!propagated || !*alive) return false;
    // Takes the nearest ancestor that allows scrolling and overflows by more than half a pixel.
    // One already at its end still takes the wheel, so the scroll does not pass on to an outer
    // container.
    for (Element* e = hover_; e; e = e->GetParentNode()) {
        const auto& cv = e->computed();
        bool scrollable = cv.overflowY == Style::Overflow::Auto || cv.overflowY == Style::Overflow::Scroll;
        if (!scrollable || e->GetScrollHeight() <= e->GetClientHeight() + 0.5f) continue;
        float before = e->GetScrollTop();
        // Moves three lines for each unit of the wheel: a delta of 1 with an 18 pixel line adds
        // 54.
        e->SetScrollTop(before + deltaY * std::max(1.0f, cv.lineHeight) * 3.0f);
        // The content has moved under a still pointer, so another element may be hovered now.
        updateHover();
        return false;
    }
    return false;
}

// Ends the hover at once. The pressed element stays active, so a later release still finishes the
// press.
bool Context::ProcessMouseLeave() {
    mouseInside_ = false;
    mouse_ = {-100000, -100000};
    refreshHoverChain(nullptr);
    return true;
}

bool Context::ProcessKeyDown(Input::KeyIdentifier key, int modifiers) {
    Element* target = focus_;
    if (!target) return true;
    auto alive = target->lifeToken();
    bool propagated = target->DispatchEvent(
        "keydown", {{"key_identifier", std::to_string(static_cast<int>(key))}, {"modifiers", std::to_string(modifiers)},
                    {"ctrl_key", (modifiers & Input::KM_CTRL) ? "1" : "0"},
                    {"shift_key", (modifiers & Input::KM_SHIFT) ? "1" : "0"},
                    {"alt_key", (modifiers & Input::KM_ALT) ? "1" : "0"}},
        true);
    // If a listener ended the target or moved the focus, the key stops here instead of also acting
    // on the control.
    if (!*alive || focus_ != target) return !propagated ? false : true;
    bool handled = false;
    if (propagated && target->isFormControl())
        if (auto* in = dynamic_cast<ElementFormControlInput*>(target)) handled = in->handleKey(key, modifiers);
    // True means that neither a listener nor the control used the key.
    return !(handled || !propagated);
}

bool Context::ProcessKeyUp(Input::KeyIdentifier key, int modifiers) {
    if (!focus_) return true;
    bool propagated = focus_->DispatchEvent(
        "keyup", {{"key_identifier", std::to_string(static_cast<int>(key))}, {"modifiers", std::to_string(modifiers)}}, true);
    return propagated;
}

bool Context::ProcessTextInput(const std::string& utf8) {
    Element* target = focus_;
    if (!target || !target->isFormControl()) return true;
    auto* in = dynamic_cast<ElementFormControlInput*>(target);
    if (!in || !in->acceptsText()) return true;
    auto alive = in->lifeToken();
    // Text that a listener stops does not reach the control but still counts as used.
    if (!in->DispatchEvent("textinput", {{"text", utf8}}, true) || !*alive) return false;
    in->handleText(utf8);
    return false;
}

// Null clears the focus. A disabled control or an element of another context is refused, and the
// present focus stays.
void Context::setFocusElement(Element* element) {
    if (element == focus_) return;
    if (element && element->isFormControl() && static_cast<ElementFormControl*>(element)->IsDisabled()) return;
    if (element && element->GetContext() != this) return;
    Element* old = focus_;
    focus_ = element;
    if (old) {
        old->setPseudoClass("focus", false);
        old->DispatchEvent("blur", {}, false);
    }
    // A blur listener may itself have moved the focus; the element is then no longer the one in
    // focus and gets neither the class nor the event.
    if (focus_ == element && element) {
        element->setPseudoClass("focus", true);
        element->DispatchEvent("focus", {}, false);
    }
}

// Must run while the element still has its parents, because the hover and active classes are
// cleared up the whole chain. No events are sent, and a press cleared here gives no click on
// release.
void Context::onElementDetached(Element* element) {
    if (isWithin(hover_, element)) {
        for (Element* e = hover_; e; e = e->GetParentNode()) e->setPseudoClass("hover", false);
        hover_ = nullptr;
    }
    if (isWithin(active_, element)) {
        for (Element* e = active_; e; e = e->GetParentNode()) e->setPseudoClass("active", false);
        active_ = nullptr;
    }
    if (isWithin(focus_, element)) {
        focus_->setPseudoClass("focus", false);
        focus_ = nullptr;
    }
}

} // namespace Rml
