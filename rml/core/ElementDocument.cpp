/*
 * Keeps a document's derived data current and decides when each part is rebuilt: the id index,
 * style and layout, and the painted command list. The first id look-up builds the index, and the
 * note calls then keep it in step with the tree. UpdateDocument settles style, then layout, and a
 * layout pass marks the painted list stale. That list is painted again when it is stale or the
 * pixel ratio differs, or just gets waiting opacities written into it.
 */
#include "rml/core/ElementDocument.h"

#include "rml/core/Context.h"
#include "rml/core/ElementText.h"
#include "rml/dom/RmlParser.h"
#include "rml/layout/LayoutEngine.h"
#include "rml/paint/Painter.h"
#include "rml/style/StyleResolver.h"
#include "rml/style/StyleSheet.h"

namespace Rml {

ElementDocument::ElementDocument(Context* context)
    : Element("body"), context_(context), sheet_(Style::ParsedSheets::defaults()) {
    isDocument_ = true;
}

ElementDocument::~ElementDocument() {
    // Look-ups from listeners that detach now walk the tree.
    ids_.clear();
    idsIndexed_ = false;
    // Children go first so that their listeners detach while the document exists.
    children_.clear();
}

namespace {

// Elements below `root` in tree order, text nodes and what they hold left out
// (GetElementById never looks there).
template <typename Fn> void eachElementBelow(Element* root, Fn&& fn) {
    for (auto& c : root->children()) {
        if (c->isText()) continue;
        fn(c.get());
        eachElementBelow(c.get(), fn);
    }
}

template <typename Fn> void eachElementFrom(Element* root, Fn&& fn) {
    if (root->isText()) return;
    fn(root);
    eachElementBelow(root, fn);
}

} // namespace

Element* ElementDocument::findById(const std::string& id) {
    if (id.empty()) return nullptr;
    if (!idsIndexed_) {
        ids_.clear();
        eachElementBelow(this, [&](Element* e) {
            // try_emplace leaves an existing entry alone, so with the walk in tree order the first
            // holder of a duplicated id wins.
            if (!e->GetId().empty()) ids_.try_emplace(e->GetId(), e);
        });
        idsIndexed_ = true;
    }
    auto it = ids_.find(id);
    if (it == ids_.end()) return nullptr;
    if (it->second) return it->second;
    // A null entry says the first holder is unknown. If two elements hold "x" and the first
    // leaves, this finds the second and stores it, so later look-ups need no walk.
    Element* first = firstBelowById(id);
    if (first) it->second = first;
    else ids_.erase(it);
    return first;
}

void ElementDocument::noteIdAdded(Element* element, const std::string& id) {
    if (!idsIndexed_ || id.empty()) return;
    // Held by no other element: this one is the first. Otherwise which one
    // comes first is left to the next look-up.
    auto [it, added] = ids_.try_emplace(id, element);
    if (!added) it->second = nullptr;
}

void ElementDocument::noteIdRemoved(Element* element, const std::string& id) {
    if (!idsIndexed_ || id.empty()) return;
    // Only the first holder's leaving changes the answer.
    auto it = ids_.find(id);
    // Nulled rather than erased: another element may still hold the id, and an absent entry would
    // be read as held by none.
    if (it != ids_.end() && it->second == element) it->second = nullptr;
}

void ElementDocument::noteJoined(Element* root) {
    if (!idsIndexed_) return;
    eachElementFrom(root, [&](Element* e) { noteIdAdded(e, e->GetId()); });
}

void ElementDocument::noteLeaving(Element* root) {
    if (!idsIndexed_) return;
    // The subtree is still in the tree here, so a look-up made before it is really taken out can
    // put a leaving element back into the index.
    eachElementFrom(root, [&](Element* e) { noteIdRemoved(e, e->GetId()); });
}

void ElementDocument::Show(ModalFlag modal, FocusFlag focus) {
    const bool wasModal = modal_;
    // Keep leaves the modal state of an earlier Show as it was.
    modal_ = modal == ModalFlag::Modal ? true : modal == ModalFlag::None ? false : modal_;
    if (modal_ != wasModal) hitDirty_ = true;
    if (!shown_) {
        shown_ = true;
        // forcedHidden follows shown_, so the flip has to reach the style pass.
        markStyleDirty();
    }
    if (!context_) return;
    if (focus == FocusFlag::Auto) {
        std::vector<Element*> found;
        QuerySelectorAll(found, "[autofocus]");
        if (!found.empty()) found[0]->Focus();
        else context_->setFocusElement(this);
    } else if (focus == FocusFlag::Document) {
        context_->setFocusElement(this);
    }
}

void ElementDocument::Hide() {
    if (shown_) {
        shown_ = false;
        markStyleDirty();
    }
    if (context_) context_->onElementDetached(this);
}

void ElementDocument::Close() {
    closing_ = true;
    Hide();
}

void ElementDocument::PullToFront() {
    if (context_) context_->pullToFront(this);
}

void ElementDocument::PushToBack() {
    if (context_) context_->pushToBack(this);
}

ElementPtr ElementDocument::CreateElement(const std::string& tag) { return Dom::createElement(tag); }

ElementPtr ElementDocument::CreateTextNode(const std::string& text) { return std::make_unique<ElementText>(text); }

bool ElementDocument::sheetUses(const std::string& pseudo) const {
    unsigned used = sheet_->pseudoUsed();
    if (pseudo == "hover") return used & Style::PseudoHover;
    if (pseudo == "active") return used & Style::PseudoActive;
    if (pseudo == "focus") return used & Style::PseudoFocus;
    // A name not tested above counts as used: at worst a needless restyle, not a stale look.
    return true;
}

void ElementDocument::UpdateDocument() {
    Style::StyleEnvironment env;
    env.sheet = sheet_.get();
    if (context_) {
        env.fonts = context_->GetFontEngine();
        env.dpRatio = context_->GetDensityIndependentPixelRatio();
        env.viewport = {static_cast<float>(context_->GetDimensions().x), static_cast<float>(context_->GetDimensions().y)};
    }
    // The layout flags are read after the style pass, so layout work it causes is done in this
    // same call.
    if (styleDirty() || childStyleDirty()) Style::updateStyles(this, env);
    if (layoutDirty() || childLayoutDirty()) {
        Layout::updateLayout(this, context_);
        notePaintChange();
    }
}

namespace {
// Main thread only, like every document.
std::uint64_t nextPaintVersion() {
    // The first version handed out is 1, so a document whose paintVersion_ is 0 has not been
    // painted yet.
    static std::uint64_t lastVersion = 0;
    return ++lastVersion;
}
} // namespace

bool ElementDocument::patchOpacity(std::uint32_t slot, std::uint64_t paint, float opacity) {
    // A slot is an index into the list of one particular paint. One noted at paint 3 is refused
    // once paintCount_ is 4, as that place may hold another command.
    if (paintDirty_ || paint == 0 || paint != paintCount_ || slot >= painted_.commands.size() ||
        !std::holds_alternative<PushOpacityCommand>(painted_.commands[slot]))
        return false;
    opacityPatches_.emplace_back(slot, opacity);
    return true;
}

const DisplayList& ElementDocument::paintedCommands(float dpRatio) {
    if (paintDirty_ || paintedRatio_ != dpRatio) {
        // Waiting patches name slots of the list about to be replaced. The count goes up before
        // painting so that the painter notes the new number with its slots.
        opacityPatches_.clear();
        ++paintCount_;
        // Painted over the last frame's list, which keeps its buffers.
        Paint::paintDocument(this, dpRatio, painted_);
        paintVersion_ = nextPaintVersion();
        paintDirty_ = false;
        paintedRatio_ = dpRatio;
    } else if (!opacityPatches_.empty()) {
        // Only opacities changed (a pulsing glow): the list is what a paint
        // would give with them in place.
        for (const auto& [slot, opacity] : opacityPatches_) std::get<PushOpacityCommand>(painted_.commands[slot]).opacity = opacity;
        opacityPatches_.clear();
        // The version changes but paintCount_ does not: the slots noted at the last paint still
        // fit, and further patches against them are accepted.
        paintVersion_ = nextPaintVersion();
    }
    return painted_;
}

} // namespace Rml
