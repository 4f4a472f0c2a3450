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
    // Children go first so that their listeners detach while the document exists.
    children_.clear();
}

void ElementDocument::Show(ModalFlag modal, FocusFlag focus) {
    const bool wasModal = modal_;
    modal_ = modal == ModalFlag::Modal ? true : modal == ModalFlag::None ? false : modal_;
    if (modal_ != wasModal) hitDirty_ = true;
    if (!shown_) {
        shown_ = true;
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
    if (styleDirty() || childStyleDirty()) Style::updateStyles(this, env);
    if (layoutDirty() || childLayoutDirty()) {
        Layout::updateLayout(this, context_);
        notePaintChange();
    }
}

const DisplayList& ElementDocument::paintedCommands(float dpRatio) {
    if (paintDirty_ || paintedRatio_ != dpRatio) {
        // Painted over the last frame's list, which keeps its buffers.
        Paint::paintDocument(this, dpRatio, painted_);
        // Main thread only, like every document.
        static std::uint64_t lastVersion = 0;
        paintVersion_ = ++lastVersion;
        paintDirty_ = false;
        paintedRatio_ = dpRatio;
    }
    return painted_;
}

} // namespace Rml
