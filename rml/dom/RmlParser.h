#pragma once
// Lenient reader of RML (XML-like markup): entities (named and numeric),
// self-closing tags, void tags (br, img, input, link, meta, hr) with or
// without the slash, unquoted attribute values. Unclosed and misnested tags
// are recovered the way a browser would (close up to the matching open tag,
// ignore stray closes, close the rest at the end); each call logs at most one
// line summarising what it had to repair.
#include <string>
#include <string_view>
#include <vector>

#include "rml/core/Element.h"

namespace Rml {
class ElementDocument;
}

namespace Rml::Dom {

struct StyleSource {
    bool linked = false;      // <link href>: `text` is the href as written
    std::string text;         // the sheet text for <style>
};

struct DocumentHead {
    std::string title;
    std::vector<StyleSource> styles;  // in document order
};

// Parses a markup fragment and appends the nodes to `parent`.
void parseFragment(Element* parent, std::string_view rml, const std::string& where);
// The same, for markup set as the inside of `parent`: a repair is reported
// as found in the inner markup of `parent` (the text is only made then).
void parseInnerMarkup(Element* parent, std::string_view rml);
// Parses a whole document (<rml><head>…</head><body>…</body></rml>, or a bare
// fragment) into `document`, whose body attributes it takes.
DocumentHead parseDocument(ElementDocument* document, std::string_view rml, const std::string& where);

// Decodes entities; `bad` is set when an entity could not be decoded (it is
// then kept literally).
std::string decodeEntities(std::string_view text, bool* bad = nullptr);

// Element creation by tag: form controls for input/textarea/select.
ElementPtr createElement(const std::string& tag);
ElementPtr createElement(std::string&& tag);

} // namespace Rml::Dom
