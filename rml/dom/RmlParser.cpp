#include "rml/dom/RmlParser.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "rml/core/ElementDocument.h"
#include "rml/core/ElementText.h"
#include "rml/core/Log.h"
#include "rml/forms/ElementFormControl.h"

namespace Rml::Dom {

namespace {

// Deeper markup is flattened into the element at this depth, so that style
// and layout recursion stay bounded whatever the input.
constexpr size_t kMaxDepth = 200;

bool isVoidTag(std::string_view t) {
    return t == "br" || t == "img" || t == "input" || t == "link" || t == "meta" || t == "hr";
}

// ASCII classes, as the "C" locale has them; the reader looks at every byte
// of a document, so these stay inline instead of calling into the C library.
bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool isNameStart(char c) { return isAsciiAlpha(c) || c == '_'; }
bool isNameChar(char c) {
    return isAsciiAlpha(c) || isAsciiDigit(c) || c == '-' || c == '_' || c == ':' || c == '.';
}

// `out` becomes `in` in lower case, reusing its storage.
void assignLower(std::string& out, std::string_view in) {
    out.assign(in);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string lower(std::string_view s) {
    std::string out;
    assignLower(out, s);
    return out;
}

// Text with entities decoded into `out`; most text has none and is copied as it is.
void assignDecoded(std::string& out, std::string_view text, bool* bad) {
    if (text.find('&') == std::string_view::npos) out.assign(text);
    else out = decodeEntities(text, bad);
}

struct Problems {
    int count = 0;
    std::string first;
    void add(const std::string& what) {
        if (count++ == 0) first = what;
    }
    template <typename Where> void reportAt(Where&& where) const {
        if (count != 0) report(where());
    }
    void report(const std::string& where) const {
        if (count == 0) return;
        if (count == 1)
            logLine("RML malformado em %s: %s", where.c_str(), first.c_str());
        else
            logLine("RML malformado em %s: %s (e mais %d problemas)", where.c_str(), first.c_str(), count - 1);
    }
};

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool closing = false;
    bool selfClosing = false;
};

class Parser {
public:
    Parser(std::string_view src, Problems& problems) : s_(src), problems_(problems) {}

    // Reads the next token. Returns false at the end. Text goes to `text`
    // (decoded) with `isText` true; otherwise `tag` is filled.
    bool next(bool& isText, std::string& text, Tag& tag) {
        while (i_ < s_.size()) {
            if (s_[i_] == '<') {
                if (s_.compare(i_, 4, "<!--") == 0) {
                    size_t end = s_.find("-->", i_ + 4);
                    if (end == std::string_view::npos) {
                        problems_.add("comentário não fechado");
                        i_ = s_.size();
                    } else {
                        i_ = end + 3;
                    }
                    continue;
                }
                if (i_ + 1 < s_.size() && (s_[i_ + 1] == '!' || s_[i_ + 1] == '?')) {
                    size_t end = s_.find('>', i_);
                    i_ = end == std::string_view::npos ? s_.size() : end + 1;
                    continue;
                }
                size_t save = i_;
                if (readTag(tag)) {
                    isText = false;
                    return true;
                }
                i_ = save + 1;  // a lone '<' is text
                problems_.add("'<' solto no texto");
                isText = true;
                text.assign(1, '<');
                return true;
            }
            size_t end = s_.find('<', i_);
            if (end == std::string_view::npos) end = s_.size();
            bool bad = false;
            assignDecoded(text, s_.substr(i_, end - i_), &bad);
            if (bad) problems_.add("entidade inválida");
            i_ = end;
            isText = true;
            return true;
        }
        return false;
    }

    // Raw text up to "</name" (for <style>), consuming the close tag.
    std::string rawUntilClose(const std::string& name) {
        std::string lowerSrc;
        size_t pos = i_;
        while (true) {
            size_t lt = s_.find("</", pos);
            if (lt == std::string_view::npos) {
                problems_.add("<" + name + "> não fechado");
                std::string out(s_.substr(i_));
                i_ = s_.size();
                return out;
            }
            if (lower(s_.substr(lt + 2, name.size())) == name) {
                std::string out(s_.substr(i_, lt - i_));
                size_t gt = s_.find('>', lt);
                i_ = gt == std::string_view::npos ? s_.size() : gt + 1;
                return out;
            }
            pos = lt + 2;
        }
    }

private:
    void skipSpace() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }

    // The first of repeated attributes wins. A tag with many attributes
    // checks against a set of the names, so the check stays constant-time.
    bool isNewAttribute(const Tag& tag, const std::string& name) {
        constexpr size_t kScanLimit = 16;
        if (tag.attributes.size() < kScanLimit) {
            for (const auto& a : tag.attributes)
                if (a.first == name) return false;
            return true;
        }
        if (seen_.empty())
            for (const auto& a : tag.attributes) seen_.insert(a.first);
        return seen_.insert(name).second;
    }

    // `tag` is refilled in place: its name keeps its storage from tag to tag
    // (the attribute list is handed on to the element it describes).
    bool readTag(Tag& tag) {
        tag.name.clear();
        tag.attributes.clear();
        tag.closing = tag.selfClosing = false;
        if (!seen_.empty()) seen_ = {};  // a fresh set: clearing a large one would cost its bucket count
        ++i_;  // '<'
        if (i_ < s_.size() && s_[i_] == '/') {
            tag.closing = true;
            ++i_;
        }
        if (i_ >= s_.size() || !isNameStart(s_[i_])) return false;
        size_t start = i_;
        while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
        assignLower(tag.name, s_.substr(start, i_ - start));
        while (true) {
            skipSpace();
            if (i_ >= s_.size()) {
                problems_.add("tag <" + tag.name + "> truncada");
                return true;
            }
            char c = s_[i_];
            if (c == '>') {
                ++i_;
                return true;
            }
            if (c == '/') {
                ++i_;
                skipSpace();
                if (i_ < s_.size() && s_[i_] == '>') {
                    ++i_;
                    tag.selfClosing = true;
                    return true;
                }
                continue;
            }
            if (c == '<') {  // "<div <span>": the tag ends here
                problems_.add("tag <" + tag.name + "> sem '>'");
                return true;
            }
            if (!isNameChar(c) && c != '@') {
                problems_.add("caractere inesperado em <" + tag.name + ">");
                ++i_;
                continue;
            }
            size_t ns = i_;
            while (i_ < s_.size() && (isNameChar(s_[i_]) || s_[i_] == '@')) ++i_;
            std::string name;
            assignLower(name, s_.substr(ns, i_ - ns));
            skipSpace();
            std::string value;
            if (i_ < s_.size() && s_[i_] == '=') {
                ++i_;
                skipSpace();
                if (i_ < s_.size() && (s_[i_] == '"' || s_[i_] == '\'')) {
                    char q = s_[i_++];
                    size_t end = s_.find(q, i_);
                    if (end == std::string_view::npos) {
                        problems_.add("atributo sem aspas de fechamento em <" + tag.name + ">");
                        end = s_.size();
                    }
                    bool bad = false;
                    assignDecoded(value, s_.substr(i_, end - i_), &bad);
                    if (bad) problems_.add("entidade inválida");
                    i_ = end < s_.size() ? end + 1 : end;
                } else {
                    size_t vs = i_;
                    while (i_ < s_.size() && !isSpace(s_[i_]) && s_[i_] != '>') ++i_;
                    assignDecoded(value, s_.substr(vs, i_ - vs), nullptr);
                }
            }
            if (!tag.closing && isNewAttribute(tag, name)) {
                // The list becomes the element's own: room for a usual tag's
                // few attributes at once instead of growing one by one.
                if (tag.attributes.capacity() == 0) tag.attributes.reserve(4);
                tag.attributes.emplace_back(std::move(name), std::move(value));
            }
        }
    }

    std::string_view s_;
    size_t i_ = 0;
    Problems& problems_;
    std::unordered_set<std::string> seen_;  // attribute names of the tag being read, once it has many
};

bool keepText(const std::string& text) {
    if (text.empty()) return false;
    bool allSpace = true, newline = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') newline = true;
        if (!isSpace(c)) allSpace = false;
    }
    // Indentation between tags is dropped; a lone space between inline tags stays.
    return !(allSpace && newline);
}

// Builds the tree below `root`. In document mode the head elements are
// collected into `head` and <body> attributes go to the root.
void build(Element* root, std::string_view rml, Problems& problems, DocumentHead* head) {
    Parser p(rml, problems);
    std::vector<Element*> stack{root};
    bool isText = false;
    std::string text;
    Tag tag;
    bool inHead = false;
    // Text runs are collected here and go into the tree before the next tag
    // is handled, merged with a preceding text node (text split by stray
    // '<' or by tags that add nothing): appending, never rebuilding the
    // merged text, keeps the cost linear in the input.
    std::string pending;
    auto flushText = [&] {
        if (pending.empty()) return;
        Element* top = stack.back();
        if (Element* last = top->GetLastChild(); last && last->isText())
            static_cast<ElementText*>(last)->AppendText(pending);
        else
            top->AppendChild(std::make_unique<ElementText>(pending));
        pending.clear();
    };
    // How many elements of each tag are open: a close tag that matches none
    // is known stray without a walk down the stack.
    std::unordered_map<std::string, size_t> openCount;
    // <body> attributes go to the root once the tree is built: setting them
    // on a root that already has children would invalidate the whole tree
    // per <body> tag.
    std::vector<std::pair<std::string, std::string>> bodyAttributes;
    while (p.next(isText, text, tag)) {
        if (isText) {
            if (inHead) continue;
            if (!keepText(text)) continue;
            pending += text;
            continue;
        }
        flushText();
        if (head) {
            if (tag.name == "rml" || tag.name == "body") {
                if (tag.name == "body" && !tag.closing)
                    bodyAttributes.insert(bodyAttributes.end(), tag.attributes.begin(), tag.attributes.end());
                if (tag.name == "body" && !tag.closing) inHead = false;
                continue;
            }
            if (tag.name == "head") {
                inHead = !tag.closing && !tag.selfClosing;
                continue;
            }
            if (tag.name == "title" && !tag.closing) {
                if (!tag.selfClosing) head->title = decodeEntities(p.rawUntilClose("title"));
                continue;
            }
            if (tag.name == "link" && !tag.closing) {
                std::string href, type;
                for (auto& [n, v] : tag.attributes) {
                    if (n == "href") href = v;
                    if (n == "type") type = v;
                }
                if (!href.empty() && (type.empty() || type == "text/rcss" || type == "text/css"))
                    head->styles.push_back({true, href});
                continue;
            }
            if (tag.name == "style" && !tag.closing) {
                if (!tag.selfClosing) head->styles.push_back({false, p.rawUntilClose("style")});
                continue;
            }
            if (inHead) continue;
        }
        if (tag.name == "style" || tag.name == "script") {
            if (!tag.closing && !tag.selfClosing) p.rawUntilClose(tag.name);
            problems.add("<" + tag.name + "> fora do cabeçalho ignorado");
            continue;
        }
        if (tag.closing) {
            if (isVoidTag(tag.name)) continue;  // "</br>" and friends
            auto open = openCount.find(tag.name);
            if (open == openCount.end() || open->second == 0) {
                problems.add("</" + tag.name + "> sem abertura");
                continue;
            }
            size_t k = stack.size();
            while (k > 1 && stack[k - 1]->GetTagName() != tag.name) --k;
            if (k != stack.size()) problems.add("<" + stack.back()->GetTagName() + "> fechado por </" + tag.name + ">");
            for (size_t j = k - 1; j < stack.size(); ++j) --openCount[stack[j]->GetTagName()];
            stack.resize(k - 1);
            continue;
        }
        const bool opens = !tag.selfClosing && !isVoidTag(tag.name);
        ElementPtr e = createElement(std::move(tag.name));
        e->takeAttributes(std::move(tag.attributes));
        Element* added = stack.back()->AppendChild(std::move(e));
        if (opens) {
            if (stack.size() < kMaxDepth) {
                stack.push_back(added);
                ++openCount[added->GetTagName()];
            } else
                problems.add("aninhamento profundo demais");
        }
    }
    flushText();
    if (!bodyAttributes.empty()) root->SetAttributes(bodyAttributes);
    if (stack.size() > 1) problems.add("<" + stack.back()->GetTagName() + "> não fechado");
}

} // namespace

ElementPtr createElement(const std::string& tag) { return createElement(std::string(tag)); }

ElementPtr createElement(std::string&& tagIn) {
    std::string tag = std::move(tagIn);
    for (char& c : tag)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (tag == "input" || tag == "textarea") return std::make_unique<ElementFormControlInput>(std::move(tag));
    if (tag == "select") return std::make_unique<ElementFormControl>(std::move(tag));
    return std::make_unique<Element>(std::move(tag));
}

void parseFragment(Element* parent, std::string_view rml, const std::string& where) {
    Problems problems;
    build(parent, rml, problems, nullptr);
    problems.report(where);
}

void parseInnerMarkup(Element* parent, std::string_view rml) {
    Problems problems;
    build(parent, rml, problems, nullptr);
    problems.reportAt([parent] {
        const std::string& id = parent->GetId();
        return "inner RML de <" + parent->GetTagName() + (id.empty() ? "" : " id=" + id) + ">";
    });
}

DocumentHead parseDocument(ElementDocument* document, std::string_view rml, const std::string& where) {
    Problems problems;
    DocumentHead head;
    build(document, rml, problems, &head);
    problems.report(where);
    return head;
}

} // namespace Rml::Dom
