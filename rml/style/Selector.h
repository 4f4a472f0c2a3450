#pragma once
// Selectors: compound parts (tag, #id, .class, [attr], [attr=value],
// :hover :active :focus :disabled :first-child :last-child) joined by
// descendant (space) and child (>) combinators; comma lists.
#include <string>
#include <vector>

namespace Rml {
class Element;
}

namespace Rml::Style {

enum PseudoClass : unsigned {
    PseudoHover = 1, PseudoActive = 2, PseudoFocus = 4, PseudoDisabled = 8,
    PseudoFirstChild = 16, PseudoLastChild = 32, PseudoChecked = 64,
};

struct AttributeSelector {
    enum class Op { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Contains };
    std::string name;
    Op op = Op::Exists;
    std::string value;
};

struct CompoundSelector {
    std::string tag;  // empty = any
    std::string id;
    std::vector<std::string> classes;
    std::vector<AttributeSelector> attributes;
    unsigned pseudo = 0;
};

struct ComplexSelector {
    // parts[0] is the subject (rightmost); childOf[i] tells whether parts[i]
    // must be a direct child of the element matching parts[i + 1].
    std::vector<CompoundSelector> parts;
    std::vector<bool> childOf;
    int specificity = 0;  // ids * 10000 + (classes, attributes, pseudo) * 100 + tags
    unsigned pseudoUsed = 0;
};

// Parses a comma list; false (with nothing appended) when any part is malformed.
bool parseSelectorList(const std::string& text, std::vector<ComplexSelector>& out);
bool matches(const ComplexSelector& selector, const Element* element);
bool matchesAny(const std::vector<ComplexSelector>& selectors, const Element* element);
// Bit 0: the element is its parent's first element child; bit 1: its last.
int childEdges(const Element* element);

} // namespace Rml::Style
