#pragma once
// Layout entry point: lays out the dirty parts of a document. A subtree is
// laid out again from its nearest layout boundary (the document, or an
// absolutely positioned box laid out before), so a change inside one
// absolute panel does not touch the rest of the document.
namespace Rml {
class Context;
class ElementDocument;
}

namespace Rml::Layout {

void updateLayout(ElementDocument* document, Context* context);

} // namespace Rml::Layout
