#pragma once
// One loaded document: the <body> element of an RML file, with its style
// sheets and sprites. Documents load hidden; Show makes them visible.
#include <cstdint>
#include <memory>
#include <string>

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
    bool paintUpToDate(float dpRatio) const { return !paintDirty_ && paintedRatio_ == dpRatio; }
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
};

} // namespace Rml
