#pragma once
// One loaded document: the <body> element of an RML file, with its style
// sheets and sprites. Documents load hidden; Show makes them visible.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "rml/core/Element.h"
#include "rml/paint/DisplayList.h"

namespace Rml {

namespace Style { class StyleSheet; }

enum class ModalFlag { None, Modal, Keep };
enum class FocusFlag { None, Document, Keep, Auto };

class ElementDocument : public Element {
public:
    explicit ElementDocument(Context* context);
    ~ElementDocument() override;

    // Shows the document. With FocusFlag::Auto the element carrying the
    // "autofocus" attribute takes the focus, else the document itself.
    void Show(ModalFlag modal = ModalFlag::None, FocusFlag focus = FocusFlag::Auto);
    void Hide();
    // Removes the document from its context at the next Update.
    void Close();
    void PullToFront();
    void PushToBack();
    bool IsModal() const { return modal_; }

    const std::string& GetSourceURL() const { return sourceUrl_; }
    const std::string& GetTitle() const { return title_; }
    ElementPtr CreateElement(const std::string& tag);
    ElementPtr CreateTextNode(const std::string& text);
    // Resolves style and layout of this document now (also done by Update).
    void UpdateDocument();

    Context* GetContext() const { return context_; }

    // ---- engine access ----
    void setSourceURL(const std::string& url) { sourceUrl_ = url; }
    void setTitle(const std::string& t) { title_ = t; }
    // The document's rules, shared with every document that has the same sheets.
    const Style::StyleSheet& styleSheet() const { return *sheet_; }
    void setStyleSheet(std::shared_ptr<const Style::StyleSheet> sheet) { sheet_ = std::move(sheet); }
    bool closing() const { return closing_; }
    bool forcedHidden() const override { return !shown_; }
    // Hover/active/focus pseudo-classes only restyle when some rule uses them.
    bool sheetUses(const std::string& pseudo) const;
    // Paint caching: the commands of the last paint stay valid until
    // something the painter reads changes (a style or layout pass that
    // changed something, or an explicit Element::markPaintDirty).
    void notePaintChange() { paintDirty_ = hitDirty_ = true; }
    bool paintUpToDate(float dpRatio) const {
        return !paintDirty_ && opacityPatches_.empty() && paintedRatio_ == dpRatio;
    }
    // Counts the document's full paints; the painter notes it with each
    // element's opacity slot.
    std::uint64_t paintCount() const { return paintCount_; }
    // The opacity at `slot` of the last paint becomes `opacity` at the next
    // paintedCommands, without a paint, when that paint is number `paint`
    // and nothing else waits to be painted; false otherwise.
    bool patchOpacity(std::uint32_t slot, std::uint64_t paint, float opacity);
    // True once after anything that may move what lies under the pointer.
    bool takeHitChange() {
        bool changed = hitDirty_;
        hitDirty_ = false;
        return changed;
    }
    // The document's commands, painted again only when something changed.
    const DisplayList& paintedCommands(float dpRatio);
    // Changes with every paint of paintedCommands; unique across documents.
    std::uint64_t paintVersion() const { return paintVersion_; }

    // The first element below the document, in tree order, whose id this is;
    // null when none has it (GetElementById of the document). An index built
    // by the first call answers, kept through every change of the tree and
    // of ids by the calls below, which Element makes.
    Element* findById(const std::string& id);
    // Whether the index is kept: until the first look-up nothing is noted.
    bool idsIndexed() const { return idsIndexed_; }
    // A subtree came into the document's tree, or is about to leave it.
    void noteJoined(Element* root);
    void noteLeaving(Element* root);
    // An element of the tree gained or lost this id.
    void noteIdAdded(Element* element, const std::string& id);
    void noteIdRemoved(Element* element, const std::string& id);

private:
    Context* context_;
    std::string sourceUrl_;
    std::string title_;
    std::shared_ptr<const Style::StyleSheet> sheet_;
    bool modal_ = false;
    bool closing_ = false;
    bool shown_ = false;
    bool paintDirty_ = true;
    bool hitDirty_ = true;
    float paintedRatio_ = 0;
    DisplayList painted_;
    std::uint64_t paintVersion_ = 0;
    std::uint64_t paintCount_ = 0;
    std::vector<std::pair<std::uint32_t, float>> opacityPatches_;
    // Each id of the tree: its first element in tree order, or null where an
    // id that more than one element holds leaves that unknown until a walk
    // finds it again. An id absent from the index is held by no element.
    std::unordered_map<std::string, Element*> ids_;
    bool idsIndexed_ = false;
};

} // namespace Rml
