/*
 * A text node that marks its layout dirty just when an edit really changes the text, so repeated
 * identical writes cost nothing.
 */
#include "rml/core/ElementText.h"

namespace Rml {

ElementText::ElementText(std::string text) : Element("#text", true), text_(std::move(text)) {}

void ElementText::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    markLayoutDirty();
}

void ElementText::AppendText(std::string_view text) {
    if (text.empty()) return;
    text_ += text;
    markLayoutDirty();
}

} // namespace Rml
