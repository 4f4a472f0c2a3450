#pragma once
// A text node: UTF-8 text with entities already decoded. Its tag is "#text".
#include <string>
#include <string_view>

#include "rml/core/Element.h"

namespace Rml {

class ElementText : public Element {
public:
    explicit ElementText(std::string text);
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);
    // Adds to the end of the text (amortised constant time per byte).
    void AppendText(std::string_view text);

private:
    std::string text_;
};

} // namespace Rml
