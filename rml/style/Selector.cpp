#include "rml/style/Selector.h"

#include <cctype>

#include "rml/core/Element.h"
#include "rml/style/StyleText.h"

namespace Rml::Style {

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || (static_cast<unsigned char>(c) >= 0x80);
}

struct Reader {
    const std::string& s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    char peek() const { return done() ? '\0' : s[i]; }
    void skipSpace() {
        while (!done() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    std::string name() {
        size_t start = i;
        while (!done() && isNameChar(s[i])) ++i;
        return s.substr(start, i - start);
    }
};

bool parseCompound(Reader& r, CompoundSelector& c, int& specificity, unsigned& pseudoUsed) {
    bool any = false;
    if (r.peek() == '*') {
        ++r.i;
        any = true;
    } else if (isNameChar(r.peek())) {
        c.tag = lower(r.name());
        specificity += 1;
        any = true;
    }
    while (!r.done()) {
        char ch = r.peek();
        if (ch == '#') {
            ++r.i;
            c.id = r.name();
            if (c.id.empty()) return false;
            specificity += 10000;
        } else if (ch == '.') {
            ++r.i;
            std::string n = r.name();
            if (n.empty()) return false;
            c.classes.push_back(n);
            specificity += 100;
        } else if (ch == '[') {
            ++r.i;
            r.skipSpace();
            AttributeSelector a;
            a.name = lower(r.name());
            if (a.name.empty()) return false;
            r.skipSpace();
            char op = r.peek();
            if (op == ']') {
                ++r.i;
            } else {
                if (op == '=') { a.op = AttributeSelector::Op::Equals; ++r.i; }
                else {
                    switch (op) {
                    case '~': a.op = AttributeSelector::Op::Includes; break;
                    case '|': a.op = AttributeSelector::Op::DashMatch; break;
                    case '^': a.op = AttributeSelector::Op::Prefix; break;
                    case '$': a.op = AttributeSelector::Op::Suffix; break;
                    case '*': a.op = AttributeSelector::Op::Contains; break;
                    default: return false;
                    }
                    ++r.i;
                    if (r.peek() != '=') return false;
                    ++r.i;
                }
                r.skipSpace();
                char q = r.peek();
                if (q == '"' || q == '\'') {
                    ++r.i;
                    size_t end = r.s.find(q, r.i);
                    if (end == std::string::npos) return false;
                    a.value = r.s.substr(r.i, end - r.i);
                    r.i = end + 1;
                } else {
                    a.value = r.name();
                }
                r.skipSpace();
                if (r.peek() != ']') return false;
                ++r.i;
            }
            c.attributes.push_back(a);
            specificity += 100;
        } else if (ch == ':') {
            ++r.i;
            std::string p = lower(r.name());
            static const std::pair<const char*, unsigned> known[] = {
                {"hover", PseudoHover}, {"active", PseudoActive}, {"focus", PseudoFocus}, {"disabled", PseudoDisabled},
                {"first-child", PseudoFirstChild}, {"last-child", PseudoLastChild}, {"checked", PseudoChecked}};
            unsigned bit = 0;
            for (auto& [n, b] : known)
                if (p == n) bit = b;
            if (!bit) return false;
            c.pseudo |= bit;
            pseudoUsed |= bit;
            specificity += 100;
        } else {
            break;
        }
        any = true;
    }
    return any;
}

bool includesWord(const std::string& list, const std::string& word) {
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
        size_t start = i;
        while (i < list.size() && !std::isspace(static_cast<unsigned char>(list[i]))) ++i;
        if (i > start && list.compare(start, i - start, word) == 0) return true;
    }
    return false;
}

bool matchesCompound(const CompoundSelector& c, const Element* e) {
    if (e->isText()) return false;
    if (!c.tag.empty() && c.tag != e->GetTagName()) return false;
    if (!c.id.empty() && c.id != e->GetId()) return false;
    for (const auto& cls : c.classes)
        if (!e->IsClassSet(cls)) return false;
    for (const auto& a : c.attributes) {
        const std::string* v = e->GetAttributePtr(a.name);
        if (!v) return false;
        switch (a.op) {
        case AttributeSelector::Op::Exists: break;
        case AttributeSelector::Op::Equals: if (*v != a.value) return false; break;
        case AttributeSelector::Op::Includes: if (!includesWord(*v, a.value)) return false; break;
        case AttributeSelector::Op::DashMatch:
            if (!(*v == a.value || v->rfind(a.value + "-", 0) == 0)) return false;
            break;
        case AttributeSelector::Op::Prefix: if (a.value.empty() || v->rfind(a.value, 0) != 0) return false; break;
        case AttributeSelector::Op::Suffix:
            if (a.value.empty() || v->size() < a.value.size() || v->compare(v->size() - a.value.size(), a.value.size(), a.value) != 0)
                return false;
            break;
        case AttributeSelector::Op::Contains: if (a.value.empty() || v->find(a.value) == std::string::npos) return false; break;
        }
    }
    if (c.pseudo) {
        if ((c.pseudo & PseudoHover) && !e->hover()) return false;
        if ((c.pseudo & PseudoActive) && !e->active()) return false;
        if ((c.pseudo & PseudoFocus) && !e->focused()) return false;
        if ((c.pseudo & PseudoDisabled) && !e->disabled()) return false;
        if ((c.pseudo & PseudoChecked) && !e->HasAttribute("checked")) return false;
        if (c.pseudo & (PseudoFirstChild | PseudoLastChild)) {
            const Element* p = e->GetParentNode();
            if (!p) return false;
            const Element* first = nullptr;
            const Element* last = nullptr;
            for (const auto& ch : p->children())
                if (!ch->isText()) {
                    if (!first) first = ch.get();
                    last = ch.get();
                }
            if ((c.pseudo & PseudoFirstChild) && first != e) return false;
            if ((c.pseudo & PseudoLastChild) && last != e) return false;
        }
    }
    return true;
}

bool matchFrom(const ComplexSelector& s, size_t part, const Element* e) {
    if (!matchesCompound(s.parts[part], e)) return false;
    if (part + 1 == s.parts.size()) return true;
    const Element* p = e->GetParentNode();
    if (s.childOf[part]) return p && matchFrom(s, part + 1, p);
    for (; p; p = p->GetParentNode())
        if (matchFrom(s, part + 1, p)) return true;
    return false;
}

} // namespace

bool parseSelectorList(const std::string& text, std::vector<ComplexSelector>& out) {
    std::vector<ComplexSelector> result;
    Reader r{text};
    while (true) {
        r.skipSpace();
        ComplexSelector sel;
        std::vector<CompoundSelector> parts;
        std::vector<bool> child;
        bool pendingChild = false;
        while (true) {
            r.skipSpace();
            if (r.peek() == '>') {
                if (parts.empty() || pendingChild) return false;
                pendingChild = true;
                ++r.i;
                continue;
            }
            if (r.done() || r.peek() == ',') break;
            CompoundSelector c;
            if (!parseCompound(r, c, sel.specificity, sel.pseudoUsed)) return false;
            if (!parts.empty()) child.push_back(pendingChild);
            pendingChild = false;
            parts.push_back(std::move(c));
        }
        if (parts.empty() || pendingChild) return false;
        // Store right to left.
        sel.parts.assign(parts.rbegin(), parts.rend());
        sel.childOf.assign(child.rbegin(), child.rend());
        result.push_back(std::move(sel));
        if (r.done()) break;
        ++r.i;  // ','
    }
    for (auto& s : result) out.push_back(std::move(s));
    return true;
}

bool matches(const ComplexSelector& selector, const Element* element) {
    return !selector.parts.empty() && matchFrom(selector, 0, element);
}

bool matchesAny(const std::vector<ComplexSelector>& selectors, const Element* element) {
    for (const auto& s : selectors)
        if (matches(s, element)) return true;
    return false;
}

} // namespace Rml::Style
