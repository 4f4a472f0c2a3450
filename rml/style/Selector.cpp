#include "rml/style/Selector.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "rml/core/Element.h"
#include "rml/style/StyleText.h"

namespace Rml::Style {

int childEdges(const Element* e) {
    const Element* p = e->GetParentNode();
    if (!p) return 0;
    // From each end to the nearest element: text nodes are merged when read,
    // so this stops at once instead of visiting every sibling (which made a
    // long list of siblings quadratic).
    const auto& siblings = p->children();
    const Element* first = nullptr;
    const Element* last = nullptr;
    for (auto it = siblings.begin(); it != siblings.end() && !first; ++it)
        if (!(*it)->isText()) first = it->get();
    for (auto it = siblings.rbegin(); it != siblings.rend() && !last; ++it)
        if (!(*it)->isText()) last = it->get();
    return (first == e ? 1 : 0) | (last == e ? 2 : 0);
}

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

// Saturates: a selector of a few hundred thousand ids would overflow.
void addSpecificity(int& specificity, int amount) {
    specificity = specificity > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max()
                                                                           : specificity + amount;
}

bool parseCompound(Reader& r, CompoundSelector& c, int& specificity, unsigned& pseudoUsed) {
    bool any = false;
    if (r.peek() == '*') {
        ++r.i;
        any = true;
    } else if (isNameChar(r.peek())) {
        c.tag = lower(r.name());
        addSpecificity(specificity, 1);
        any = true;
    }
    while (!r.done()) {
        char ch = r.peek();
        if (ch == '#') {
            ++r.i;
            c.id = r.name();
            if (c.id.empty()) return false;
            addSpecificity(specificity, 10000);
        } else if (ch == '.') {
            ++r.i;
            std::string n = r.name();
            if (n.empty()) return false;
            c.classes.push_back(n);
            addSpecificity(specificity, 100);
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
            addSpecificity(specificity, 100);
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
            addSpecificity(specificity, 100);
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
            const int edges = childEdges(e);
            if ((c.pseudo & PseudoFirstChild) && !(edges & 1)) return false;
            if ((c.pseudo & PseudoLastChild) && !(edges & 2)) return false;
        }
    }
    return true;
}

// Right-to-left matching of parts[1..] against the ancestors of a subject
// that already matched parts[0]. A descendant step can be placed at any
// higher ancestor, so a plain backtracking search over several of them
// explores every placement: exponential in the number of steps over a deep
// tree. Whether parts[k..] can match with parts[k] placed on a given ancestor
// does not depend on how that placement was reached, so each (part, ancestor)
// pair that failed is remembered and never searched again. After a
// descendant step the candidates of a placement are all the ancestors above
// it, so once a placement of parts[k] failed, every placement of parts[k]
// higher up fails too (its candidates are a subset): each part then costs
// one scan of the ancestors, parts x depth in all. The search keeps its own
// stack, so neither a long selector nor a deep tree deepens the call stack.
class AncestorMatcher {
public:
    bool run(const ComplexSelector& s, const Element* subject) {
        rows_ = s.parts.size();
        chain_.assign(1, subject);
        rootReached_ = false;
        if (failed_.size() < rows_) failed_.resize(rows_, 0);
        failedFrom_.assign(rows_, kNone);
        if (++generation_ == 0) {  // wrapped: forget every old mark
            std::fill(failed_.begin(), failed_.end(), 0);
            generation_ = 1;
        }
        stack_.clear();
        stack_.push_back({0, 0, 1});
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            const size_t part = f.part + 1;
            // Candidates for parts[part]: only the parent after a child
            // step, every higher ancestor after a descendant step.
            const size_t at = f.next++;
            const Element* candidate = (s.childOf[f.part] && at > f.dist + 1) ? nullptr : ancestor(at);
            if (!candidate) {
                markFailed(f.part, f.dist);
                if (!s.childOf[f.part]) failedFrom_[f.part] = std::min(failedFrom_[f.part], f.dist);
                stack_.pop_back();
                continue;
            }
            if (isFailed(part, at)) continue;
            if (part + 1 < rows_ && !s.childOf[part] && at >= failedFrom_[part]) continue;
            if (!matchesCompound(s.parts[part], candidate)) {
                markFailed(part, at);
                continue;
            }
            if (part + 1 == rows_) return true;
            stack_.push_back({part, at, at + 1});
        }
        return false;
    }

private:
    struct Frame {
        size_t part;  // parts[part] matched on the ancestor `dist` levels up
        size_t dist;
        size_t next;  // next ancestor to try for parts[part + 1]
    };

    // The subject's ancestor `d` levels up (0 = the subject), or null above
    // the root; walked only as far as the search asks.
    const Element* ancestor(size_t d) {
        while (chain_.size() <= d && !rootReached_) {
            const Element* p = chain_.back()->GetParentNode();
            if (!p) {
                rootReached_ = true;
                break;
            }
            chain_.push_back(p);
            if (failed_.size() < chain_.size() * rows_) failed_.resize(chain_.size() * rows_, 0);
        }
        return d < chain_.size() ? chain_[d] : nullptr;
    }
    bool isFailed(size_t part, size_t dist) const { return failed_[dist * rows_ + part] == generation_; }
    void markFailed(size_t part, size_t dist) {
        if (failed_.size() < (dist + 1) * rows_) failed_.resize((dist + 1) * rows_, 0);
        failed_[dist * rows_ + part] = generation_;
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<const Element*> chain_;
    std::vector<size_t> failedFrom_;  // after a descendant step: parts[k] fails at this ancestor and above
    bool rootReached_ = false;
    size_t rows_ = 0;
    std::vector<Frame> stack_;
    std::vector<unsigned> failed_;  // == generation_: that placement leads to no match
    unsigned generation_ = 0;
};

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
    if (selector.parts.empty() || !matchesCompound(selector.parts[0], element)) return false;
    if (selector.parts.size() == 1) return true;
    // Reused between calls: matching runs once per rule and element in every
    // style pass, and allocating there would cost more than the search.
    thread_local AncestorMatcher matcher;
    return matcher.run(selector, element);
}

bool matchesAny(const std::vector<ComplexSelector>& selectors, const Element* element) {
    for (const auto& s : selectors)
        if (matches(s, element)) return true;
    return false;
}

} // namespace Rml::Style
