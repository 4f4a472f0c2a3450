/*
 * Implements a tree of elements whose parents own their children, with a document at the root.
 * Changes to attributes, classes, inline style or children don't recompute anything: they set
 * dirty flags on the element and a trail up its ancestors, which a later document update follows.
 * Readers of style or layout force that update first when something they depend on is dirty. Tree
 * changes also keep the document's id index and the context's hover, press and focus in step,
 * which must happen while the element is still linked to its parent. Events run over a path fixed
 * beforehand, guarded by life tokens because listeners may destroy elements.
 */
#include "rml/core/Element.h"

#include <atomic>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>
#include <unordered_map>

#include "rml/core/Context.h"
#include "rml/core/ElementDocument.h"
#include "rml/core/ElementText.h"
#include "rml/core/Log.h"
#include "rml/dom/RmlParser.h"
#include "rml/style/Selector.h"
#include "rml/style/StyleSheet.h"
#include "rml/style/StyleText.h"
#include "util/Escape.h"

namespace Rml {

namespace {

// The cast matters: isspace is undefined for negative values, which a plain char holds for UTF-8
// bytes where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::vector<std::string> splitWords(const std::string& s) {
    // Counted first: the list is made once at its size (class lists are a
    // few words, set on every element the markup reader makes).
    size_t words = 0;
    // A word begins at a non-space that is first or follows a space: " a  b " counts 2, at 'a' and
    // at 'b'.
    for (size_t k = 0; k < s.size(); ++k)
        if (!isSpace(s[k]) && (k == 0 || isSpace(s[k - 1]))) ++words;
    std::vector<std::string> out;
    out.reserve(words);
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isSpace(s[i])) ++i;
        // After trailing spaces both scans stop at the end with start == i, so no empty word is
        // added.
        if (i > start) out.emplace_back(s, start, i - start);
    }
    return out;
}

// Writes what lies below `e`, not `e` itself, depth first. Attributes come from the stored list in
// its order, and text and values are escaped so that the markup can be read back.
void serialize(const Element* e, std::string& out) {
    for (const auto& child : e->children()) {
        if (child->isText()) {
            out += qz::escapeRml(static_cast<const ElementText*>(child.get())->GetText());
            continue;
        }
        out += '<';
        out += child->GetTagName();
        for (const auto& [n, v] : child->GetAttributes()) {
            out += ' ';
            out += n;
            out += "=\"";
            out += qz::escapeRml(v);
            out += '"';
        }
        // An element without children takes the short form, so markup read as <p></p> comes back
        // as <p/>.
        if (child->children().empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        serialize(child.get(), out);
        out += "</";
        out += child->GetTagName();
        out += '>';
    }
}

// Longhand ids of a property name, shorthands expanded.
std::vector<Style::PropertyId> longhands(const std::string& name) {
    using P = Style::PropertyId;
    // The order within each list shows outside: GetProperty joins the longhands' values in it when
    // they differ.
    if (name == "margin") return {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft};
    if (name == "padding") return {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft};
    if (name == "border-width") return {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth};
    if (name == "border-color") return {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor};
    if (name == "border-radius")
        return {P::BorderTopLeftRadius, P::BorderTopRightRadius, P::BorderBottomRightRadius, P::BorderBottomLeftRadius};
    if (name == "border")
        return {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth,
                P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor};
    if (name == "border-top") return {P::BorderTopWidth, P::BorderTopColor};
    if (name == "border-right") return {P::BorderRightWidth, P::BorderRightColor};
    if (name == "border-bottom") return {P::BorderBottomWidth, P::BorderBottomColor};
    if (name == "border-left") return {P::BorderLeftWidth, P::BorderLeftColor};
    if (name == "overflow") return {P::OverflowX, P::OverflowY};
    if (name == "flex") return {P::FlexGrow, P::FlexShrink, P::FlexBasis};
    if (name == "background") return {P::BackgroundColor};
    P id;
    if (Style::findProperty(name, id)) return {id};
    // An unknown name gives an empty list, so the loops in RemoveProperty and GetProperty simply
    // do nothing for it.
    return {};
}

} // namespace

// ---- element blocks --------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer each block goes back to the heap, since a block reused here would
// hide a use after free from it.
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

// Enough for a rewritten list of a few hundred elements of each kind.
constexpr size_t kBlocksKept = 1024;

// Set once this thread's kept blocks are gone: elements that end later (in
// static objects ended after the thread's own) go straight to the heap.
thread_local bool blocksGone = false;

// Kept blocks by size and alignment, one list for each kind of element.
struct KeptBlocks {
    // One kind of block. A size of 0 marks a slot not taken yet, and slots are taken from the
    // front, so the first such slot ends the search in find.
    struct List {
        size_t size = 0;
        size_t align = 0;
        std::vector<void*> blocks;
    };
    List lists[8];

    // The flag goes up before anything is freed, so that an element deleted later on this thread
    // finds keptBlocks() null instead of reaching into lists that are gone.
    ~KeptBlocks() {
        blocksGone = true;
        for (List& l : lists)
            for (void* b : l.blocks) ::operator delete(b, std::align_val_t(l.align));
    }
    // Finds the list for this size and alignment, or claims the first unused slot for it. Null
    // once all eight slots belong to other kinds; callers then use the heap.
    List* find(size_t size, size_t align) {
        for (List& l : lists) {
            if (l.size == size && l.align == align) return &l;
            if (l.size == 0) {
                l.size = size;
                l.align = align;
                return &l;
            }
        }
        return nullptr;
    }
};

KeptBlocks* keptBlocks() {
    // blocksGone must be tested before `kept` is touched: after the thread's destructors have run,
    // `kept` is a dead object, while the plain bool can still be read.
    if (!kKeepBlocks || blocksGone) return nullptr;
    static thread_local KeptBlocks kept;
    return &kept;
}

} // namespace

// Takes the block freed last of the same size and alignment, or asks the heap. Both sources hand
// out blocks of the aligned global operator new, so either kind may later be kept or freed by
// operator delete.
void* Element::operator new(std::size_t size, std::align_val_t align) {
    if (KeptBlocks* kept = keptBlocks())
        if (KeptBlocks::List* l = kept->find(size, static_cast<size_t>(align)); l && !l->blocks.empty()) {
            void* block = l->blocks.back();
            l->blocks.pop_back();
            return block;
        }
    return ::operator new(size, align);
}

// Keeps the block for the next element of its kind until the list holds kBlocksKept of them;
// beyond that, or with no list to use, it goes back to the heap. The size passed must be that of
// the object as allocated, or the block would land in the wrong list.
void Element::operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    if (!block) return;
    if (KeptBlocks* kept = keptBlocks())
        if (KeptBlocks::List* l = kept->find(size, static_cast<size_t>(align)); l && l->blocks.size() < kBlocksKept) {
            // The whole reserve is made at the first block kept, as this function is noexcept and
            // a push_back that had to grow could throw. If even the reserve fails, the block is
            // freed and the list stays empty for a later try.
            if (l->blocks.capacity() == 0) {
                try {
                    l->blocks.reserve(kBlocksKept);
                } catch (const std::bad_alloc&) {
                    ::operator delete(block, align);
                    return;
                }
            }
            l->blocks.push_back(block);  // within the reserve: cannot throw
            return;
        }
    ::operator delete(block, align);
}

namespace {
// Counts the elements of all threads. Relaxed order is enough, as the number guards no other data.
std::atomic<long> liveElements{0};
}  // namespace

long Element::liveCount() { return liveElements.load(std::memory_order_relaxed); }

Element::Element(std::string tag) : tag_(std::move(tag)) {
    isImage_ = tag_ == "img";
    liveElements.fetch_add(1, std::memory_order_relaxed);
}
// For callers that say whether the element is text; unlike the constructor above, it does not look
// at the tag to set isImage_.
Element::Element(std::string tag, bool isText) : isText_(isText), tag_(std::move(tag)) {
    liveElements.fetch_add(1, std::memory_order_relaxed);
}

Element::~Element() {
    liveElements.fetch_sub(1, std::memory_order_relaxed);
    // Tells holders of the life token, such as a DispatchEvent in progress further up the stack,
    // that this element must not be touched any more.
    if (alive_) *alive_ = false;
    std::vector<Listener> listeners;
    // The list is emptied before the first OnDetach: a listener that calls RemoveEventListener
    // from there finds nothing, and the loop's own list cannot change under it.
    listeners.swap(listeners_);
    for (auto& l : listeners)
        if (l.listener) l.listener->OnDetach(this);
}

void Element::SetId(const std::string& id) { SetAttribute("id", id); }

// ---- attributes ----------------------------------------------------------

void Element::SetAttribute(const std::string& name, const std::string& value) {
    // An equal value returns before anything is marked, so writing the same attribute every frame
    // costs no restyle. Otherwise the value is stored and applied first, and the hook runs last,
    // when it can read the new state.
    bool found = false;
    for (auto& a : attributes_)
        if (a.first == name) {
            if (a.second == value) return;
            a.second = value;
            found = true;
            break;
        }
    if (!found) attributes_.emplace_back(name, value);
    applyAttributeValue(name, value);
    markSelectorsDirty();
    onAttributeChanged(name);
}

// What a changed attribute means for the element beyond its stored value.
void Element::applyAttributeValue(const std::string& name, const std::string& value) {
    const std::string_view n = name;  // compared by length first
    if (n == "id") {
        if (id_ != value) {
            // The index is told of the old id before id_ changes and of the new one after. The
            // document is null when the element is outside an indexed tree, and then only id_
            // changes.
            ElementDocument* d = indexingDocument();
            if (d) d->noteIdRemoved(this, id_);
            id_ = value;
            if (d) d->noteIdAdded(this, id_);
        }
    } else if (n == "class") {
        // Replaces the whole class list; classes turned on through SetClass stay only if the new
        // text names them.
        classes_ = splitWords(value);
    } else if (n == "style") {
        applyStyleAttribute(value);
    } else if (n == "disabled") {
        // Presence is what counts, not the value: disabled="false" disables too. Only
        // RemoveAttribute clears the flag.
        disabled_ = true;
    } else if (n == "src") {
        // Another image may have another size, and the boxes around it depend on that.
        markLayoutDirty();
    }
    markPaintDirty();
}

// Merges the list into the attributes already there; names not mentioned keep their values. A name
// given twice ends with its later value on both ways through.
void Element::SetAttributes(const std::vector<std::pair<std::string, std::string>>& attributes) {
    if (attributes.size() < 8) {
        attributes_.reserve(attributes_.size() + attributes.size());
        for (const auto& [name, value] : attributes) SetAttribute(name, value);
        return;
    }
    // One table of the names instead of a scan of the list per attribute, and
    // one selector invalidation at the end instead of one per attribute.
    // The reserve keeps the table's views of the names valid while appending.
    attributes_.reserve(attributes_.size() + attributes.size());
    // The views point into the stored names. A short name usually lives inside the string object
    // itself, so growing the vector would move the characters and leave the table with dangling
    // keys; hence the full reserve above.
    std::unordered_map<std::string_view, size_t> index;
    index.reserve(attributes_.size() + attributes.size());
    for (size_t i = 0; i < attributes_.size(); ++i) index.emplace(attributes_[i].first, i);
    std::vector<size_t> changed;
    for (size_t k = 0; k < attributes.size(); ++k) {
        const auto& [name, value] = attributes[k];
        if (auto it = index.find(name); it != index.end()) {
            // Reached through the index and not a kept pointer, so it serves both attributes held
            // before the call and those appended earlier in this loop.
            std::string& current = attributes_[it->second].second;
            if (current == value) continue;
            current = value;
        } else {
            attributes_.emplace_back(name, value);
            index.emplace(attributes_.back().first, attributes_.size() - 1);
        }
        changed.push_back(k);
    }
    if (changed.empty()) return;
    // Applied only after all values are stored, and the hooks only after all are applied, so a
    // hook for the first attribute already sees the last one.
    for (size_t k : changed) applyAttributeValue(attributes[k].first, attributes[k].second);
    markSelectorsDirty();
    for (size_t k : changed) onAttributeChanged(attributes[k].first);
}

// Moves the markup reader's list in without copying its strings or searching for names already
// set. In any other state of the element it falls back to merging.
void Element::takeAttributes(std::vector<std::pair<std::string, std::string>>&& attributes) {
    // Only a detached element without attributes or children can take the
    // list as it is: marking it dirty then reaches nothing beyond itself.
    if (!attributes_.empty() || parent_ || document_ || !children_.empty()) {
        SetAttributes(attributes);
        return;
    }
    if (attributes.empty()) return;
    attributes_ = std::move(attributes);
    // Iterating by reference is fine here, because applyAttributeValue changes the id, classes,
    // inline style and flags but not attributes_.
    for (const auto& [name, value] : attributes_) applyAttributeValue(name, value);
    markSelectorsDirty();
    // By index and by copy: a hook may set attributes of its own.
    const size_t count = attributes_.size();
    // The second bound covers a hook that removes attributes: the index is checked against the
    // list as it is now, while attributes added by a hook lie past `count` and are not visited
    // again.
    for (size_t i = 0; i < count && i < attributes_.size(); ++i) {
        const std::string name = attributes_[i].first;
        onAttributeChanged(name);
    }
}

std::string Element::GetAttribute(const std::string& name, const std::string& defaultValue) const {
    const std::string* v = GetAttributePtr(name);
    return v ? *v : defaultValue;
}

// The whole text must be a number, though spaces may follow it: "1.5 " gives 1.5, while "12px"
// stops at 'p' and gives the default.
float Element::GetAttribute(const std::string& name, float defaultValue) const {
    const std::string* v = GetAttributePtr(name);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    float f = std::strtof(v->c_str(), &end);
    while (end && *end && isSpace(*end)) ++end;
    return (end == v->c_str() || *end) ? defaultValue : f;
}

// Decimal only, and stricter than the float reader: nothing may follow the digits. "12" gives 12;
// "12.5" and "12 " give the default.
int Element::GetAttribute(const std::string& name, int defaultValue) const {
    const std::string* v = GetAttributePtr(name);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    return (end == v->c_str() || *end) ? defaultValue : static_cast<int>(n);
}

// The pointer leads into attributes_, so it holds only until the list changes. Null means absent,
// which an empty value is not.
const std::string* Element::GetAttributePtr(const std::string& name) const {
    for (const auto& a : attributes_)
        if (a.first == name) return &a.second;
    return nullptr;
}

// Undoes what applyAttributeValue did for the name. An absent attribute returns early, so nothing
// is marked and the hook is not called.
void Element::RemoveAttribute(const std::string& name) {
    auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](auto& a) { return a.first == name; });
    if (it == attributes_.end()) return;
    attributes_.erase(it);
    if (name == "id") {
        // Before id_ is cleared, since the index needs the old id to find the entry.
        if (ElementDocument* d = indexingDocument()) d->noteIdRemoved(this, id_);
        id_.clear();
    } else if (name == "class") classes_.clear();
    else if (name == "style") applyStyleAttribute("");
    else if (name == "disabled") disabled_ = false;
    if (name == "src") markLayoutDirty();
    markPaintDirty();
    markSelectorsDirty();
    onAttributeChanged(name);
}

// Does nothing here; the setters call it after the element's own state is up to date, so an
// override may read attributes and flags freely.
void Element::onAttributeChanged(const std::string&) {}

namespace {

// Inline styles repeat: the cells of a grid share a few position and colour
// texts, and a list written again writes the same ones. A text read without
// complaint is read once and its declarations shared by every element given
// it (the style pass then tells their inline styles equal at a glance); a
// faulty text takes the full reader every time, so each of its complaints is
// still logged against its own element. Plain texts (only "name: value"
// parts, nothing quoted or bracketed) take a shorter way through the reader.
constexpr size_t kStyleTextsKept = 512;
// In bytes. Longer texts skip both the short reader and the table, which bounds the keys held on
// each thread to 512 texts of 240 bytes.
constexpr size_t kStyleTextLimit = 240;

// What the declaration block reader makes of a plain text, read the same
// way (each part in turn); false when the text is not plain.
bool parsePlainStyle(const std::string& text, Style::Declarations& out) {
    // Quotes and brackets can hide a ';' or ':' that does not separate anything, so such texts go
    // to the full reader, as do those with '!'.
    if (text.find_first_of("\"'()!") != std::string::npos) return false;
    // With `<=`, a text ending in ';' gets one last, empty part. "left: 4px; top: 2px" has 19
    // characters: the first part ends at 9, the second starts at 10 and ends at 19, and start = 20
    // stops the loop. Empty text is plain and yields no declarations.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = Style::trimmedPart(text, start, end);
        start = end + 1;
        if (part.empty()) continue;
        const size_t colon = part.find(':');
        // `out` may already hold earlier parts when this gives up; the caller replaces it whole
        // with the full reader's result.
        if (colon == std::string::npos) return false;
        if (!Style::parseDeclaration(Style::trimmedPart(part, 0, colon), Style::trimmedPart(part, colon + 1, part.size()), out))
            return false;
    }
    return true;
}

} // namespace

void Element::applyStyleAttribute(const std::string& text) {
    // One table per thread, so it needs no lock. Its values are shared with the elements and must
    // never be changed in place; editInlineStyle sees to that.
    static thread_local std::unordered_map<std::string, std::shared_ptr<const Style::Declarations>> read;
    if (auto it = read.find(text); it != read.end()) {
        // The inline style is replaced as a whole, so properties set earlier through SetProperty
        // do not survive a new style text.
        inlineStyle_ = it->second;
    } else {
        Style::Declarations decls;
        bool clean = text.size() <= kStyleTextLimit && parsePlainStyle(text, decls);
        if (!clean)
            decls = Style::parseDeclarationBlock(text, "style de <" + tag_ + (id_.empty() ? "" : " id=" + id_) + ">",
                                                 &clean);
        // No declarations are held as null, so elements with an empty style carry no object; a
        // clean empty result is kept in the table as null too.
        auto shared = decls.empty() ? nullptr : std::make_shared<Style::Declarations>(std::move(decls));
        // Only a text read without complaint is kept: a faulty one is read
        // (and logged) again for every element given it.
        if (clean && text.size() <= kStyleTextLimit) {
            // A full table is simply emptied and filled again. Elements keep their declarations,
            // as each holds its own share.
            if (read.size() >= kStyleTextsKept) read.clear();
            read.emplace(text, shared);
        }
        inlineStyle_ = std::move(shared);
    }
    markStyleDirty();
}

const Style::Declarations& Element::noDeclarations() {
    static const Style::Declarations* none = new Style::Declarations;  // never destroyed, as the values of statics may outlive it
    return *none;
}

// The one way to get declarations that may be written to. It may put a new object in place, so
// references and iterators taken from inlineStyle() before the call must not be used after it;
// callers carry an index across instead. An entry in the style text table counts as a holder, so
// it is copied as well.
Style::Declarations& Element::editInlineStyle() {
    // A copy of its own before the first change: other elements may hold
    // the same declarations.
    if (!inlineStyle_ || inlineStyle_.use_count() > 1)
        inlineStyle_ = std::make_shared<Style::Declarations>(inlineStyle_ ? *inlineStyle_ : Style::Declarations{});
    // Casting const away is allowed, as the objects are created non-const by make_shared, and at
    // this point this element is the only holder.
    return const_cast<Style::Declarations&>(*inlineStyle_);
}

// ---- classes ---------------------------------------------------------------

void Element::SetClass(const std::string& name, bool activate) {
    auto it = std::find(classes_.begin(), classes_.end(), name);
    // Already in the wanted state: no duplicate is added, and nothing is marked.
    if ((it != classes_.end()) == activate) return;
    if (activate) classes_.push_back(name);
    else classes_.erase(it);
    // The class attribute is rewritten to match, so that GetAttribute and the written markup agree
    // with classes_. It bypasses SetAttribute, which would split the text again and call
    // onAttributeChanged.
    std::string joined = GetClassNames();
    bool found = false;
    for (auto& a : attributes_)
        if (a.first == "class") { a.second = joined; found = true; }
    if (!found) attributes_.emplace_back("class", joined);
    markSelectorsDirty();
}

bool Element::IsClassSet(const std::string& name) const {
    return std::find(classes_.begin(), classes_.end(), name) != classes_.end();
}

void Element::SetClassNames(const std::string& names) { SetAttribute("class", names); }

std::string Element::GetClassNames() const {
    std::string out;
    for (const auto& c : classes_) {
        if (!out.empty()) out += ' ';
        out += c;
    }
    return out;
}

bool Element::IsPseudoClassSet(const std::string& name) const {
    if (name == "hover") return hover_;
    if (name == "active") return active_;
    if (name == "focus") return focus_;
    if (name == "disabled") return disabled_;
    return false;
}

void Element::setPseudoClass(const std::string& name, bool on) {
    // "disabled" is left out on purpose of the lookup's result: that flag follows the attribute,
    // and asking for it here, like any unknown name, does nothing.
    bool* flag = name == "hover" ? &hover_ : name == "active" ? &active_ : name == "focus" ? &focus_ : nullptr;
    if (!flag || *flag == on) return;
    *flag = on;
    markPaintDirty();  // a focused input paints its caret
    ElementDocument* d = GetOwnerDocument();
    // Selectors are matched again only if the style sheet mentions this pseudo-class, so moving
    // the pointer over elements no :hover rule cares about costs no restyle. The flag itself is
    // set either way.
    if (d && d->sheetUses(name)) markSelectorsDirty();
}

// ---- dirty flags -------------------------------------------------------------

void Element::markStyleDirty(bool withDescendants) {
    styleDirty_ = true;
    if (withDescendants) {
        childStyleDirty_ = true;
        for (auto& c : children_) c->markStyleDirty(true);
    }
    // The climb may stop at the first ancestor already flagged, because a flagged element's own
    // ancestors are flagged too. Code that clears childStyleDirty_ must keep that rule, or changes
    // below would go unseen by the style pass.
    for (Element* p = parent_; p && !p->childStyleDirty_; p = p->parent_) p->childStyleDirty_ = true;
}

// Asks for the rules to be matched again here and below, as a selector such as ".open .title" can
// start or stop matching a descendant when this element changes. Text children are passed over.
void Element::markSelectorsDirty() {
    selectorsDirty_ = true;
    styleDirty_ = true;
    if (!children_.empty()) {
        childStyleDirty_ = true;
        for (auto& c : children_)
            if (!c->isText_) c->markSelectorsDirty();
    }
    for (Element* p = parent_; p && !p->childStyleDirty_; p = p->parent_) p->childStyleDirty_ = true;
}

void Element::markNeighboursDirty(size_t index) {
    // Only the element at `index` and its direct siblings can change :first-child/:last-child.
    auto mark = [](Element* e) {
        if (e->isText_) return;
        e->selectorsDirty_ = true;
        e->markStyleDirty();
    };
    // Indices refer to the list after the change. With a new element at 0, the former first child
    // is now at 1 and has to lose :first-child, which is why both sides are marked.
    if (index >= children_.size()) return;
    mark(children_[index].get());
    if (index > 0) mark(children_[index - 1].get());
    if (index + 1 < children_.size()) mark(children_[index + 1].get());
}

bool Element::isLayoutBoundary() const {
    if (isDocument_) return true;
    // An absolute box never moves anything else; with its containing block
    // known from an earlier layout it can be laid out on its own. That holds
    // while its style waits to be resolved too (its content was replaced,
    // a class changed): should the resolved style take it out of absolute
    // positioning or change its box, the style pass marks it again, and the
    // mark then goes on to the box it falls back into.
    return computed_->isOutOfFlow() && box_.containingBlock.x >= 0;
}

void Element::markLayoutDirty() {
    // Flags every box up to and including the nearest layout boundary, then only leaves a trail
    // above it. For a label in an already laid out absolute panel, label and panel get
    // layoutDirty_ and the document gets childLayoutDirty_, so the rest of the page keeps its
    // layout.
    Element* e = this;
    while (e && !e->isLayoutBoundary()) {
        e->layoutDirty_ = true;
        e = e->parent_;
    }
    // No boundary was met: the tree is detached, and there is no document to lead to the flags.
    if (!e) return;
    e->layoutDirty_ = true;
    // Stops at the first flagged ancestor, by the same rule as the style trail.
    for (Element* p = e->parent_; p && !p->childLayoutDirty_; p = p->parent_) p->childLayoutDirty_ = true;
}

void Element::markPaintDirty() {
    if (ElementDocument* d = GetOwnerDocument()) d->notePaintChange();
}

// Lets the document change the opacity in what it has already painted, using the slot this element
// was given there. False without a document.
bool Element::patchOpacity(float opacity) {
    ElementDocument* d = GetOwnerDocument();
    return d && d->patchOpacity(opacitySlot_, opacityPaint_, opacity);
}

// Brings the whole document up to date, not just this element, and only when something in it waits
// for styling.
void Element::ensureStyle() {
    ElementDocument* d = GetOwnerDocument();
    if (d && (d->styleDirty() || d->childStyleDirty())) d->UpdateDocument();
}

// Style depends on the element and its ancestors, so a change elsewhere in the document does not
// force an update here and waits for the next one.
void Element::ensureOwnStyle() {
    for (const Element* e = this; e; e = e->parent_)
        if (e->styleDirty_) {
            ensureStyle();
            return;
        }
}

// Unlike style, a position can depend on a change anywhere in the document, so the document's own
// flags are asked instead of the ancestors'.
void Element::ensureLayout() {
    ElementDocument* d = GetOwnerDocument();
    if (d && (d->styleDirty() || d->childStyleDirty() || d->layoutDirty() || d->childLayoutDirty())) d->UpdateDocument();
}

// ---- tree ------------------------------------------------------------------------

Element* Element::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Found by scanning the parent's list, so stepping through all children this way takes quadratic
// time. An element replaced by SetInnerRML still has its parent pointer but is no longer in the
// list, and gets null.
Element* Element::GetNextSibling() const {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    for (size_t i = 0; i + 1 < sib.size(); ++i)
        if (sib[i].get() == this) return sib[i + 1].get();
    return nullptr;
}

Element* Element::GetPreviousSibling() const {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    for (size_t i = 1; i < sib.size(); ++i)
        if (sib[i].get() == this) return sib[i - 1].get();
    return nullptr;
}

// Must reach the entire subtree, since each element reads its own document_ and does not ask its
// parent.
void Element::setOwnerDocument(ElementDocument* doc) {
    document_ = doc;
    for (auto& c : children_) c->setOwnerDocument(doc);
}

// Takes ownership of `child` and returns it as a plain pointer, or null for null. When `adjacent`
// is null or not a child of this element, the child goes to the end.
Element* Element::InsertBefore(ElementPtr child, Element* adjacent) {
    if (!child) return nullptr;
    Element* raw = child.get();
    raw->parent_ = this;
    // Parent and document are set before noteJoined below, as indexingDocument climbs the parents
    // to find out whether the element is in the document's tree.
    raw->setOwnerDocument(isDocument_ ? static_cast<ElementDocument*>(this) : document_);
    auto it = adjacent ? std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == adjacent; })
                       : children_.end();
    // The insertion may move the list: its start is read only after it.
    const auto inserted = children_.insert(it, std::move(child));
    const size_t index = static_cast<size_t>(inserted - children_.begin());
    // Drops what a layout under an earlier parent left behind; isLayoutBoundary reads the
    // containing block from it.
    raw->box_ = Layout::LayoutBox();
    if (ElementDocument* d = raw->indexingDocument()) d->noteJoined(raw);
    raw->markSelectorsDirty();
    // Not covered by the call before it, which passes over text children; this one reaches them.
    raw->markStyleDirty(true);
    markNeighboursDirty(index);  // :first-child/:last-child of the siblings
    markLayoutDirty();
    onChildrenChanged();
    return raw;
}

Element* Element::AppendChild(ElementPtr child) { return InsertBefore(std::move(child), nullptr); }

// Unlinks the child and hands its ownership to the caller; dropping the result destroys the
// subtree. Null when it is not a direct child.
ElementPtr Element::RemoveChild(Element* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Context and id index are told first, while parent_ and document_ still stand: both the climb
    // to the root and the way to the context need them.
    if (Context* ctx = GetContext()) ctx->onElementDetached(child);
    if (ElementDocument* d = child->indexingDocument()) d->noteLeaving(child);
    ElementPtr out = std::move(*it);
    size_t index = static_cast<size_t>(it - children_.begin());
    children_.erase(it);
    out->parent_ = nullptr;
    out->setOwnerDocument(nullptr);
    // The child that moved into the gap is marked with its neighbours. If the last was removed,
    // the new last is marked instead: taking index 2 of 3 leaves size 2, so index 1 is marked and
    // can gain :last-child.
    if (index < children_.size()) markNeighboursDirty(index);
    else if (!children_.empty()) markNeighboursDirty(children_.size() - 1);
    markLayoutDirty();
    onChildrenChanged();
    return out;
}

ElementDocument* Element::GetOwnerDocument() const {
    // A document answers for itself, and isDocument_ is what makes the downcast valid.
    return isDocument_ ? const_cast<ElementDocument*>(static_cast<const ElementDocument*>(this)) : document_;
}

Context* Element::GetContext() const {
    ElementDocument* d = GetOwnerDocument();
    return d ? d->GetContext() : nullptr;
}

// ---- markup ---------------------------------------------------------------------

std::string Element::GetInnerRML() const {
    std::string out;
    serialize(this, out);
    return out;
}

// Without a context the old children are destroyed at once by the clear below; with one they live
// on until its next Update, so a listener on an old child may call this.
void Element::SetInnerRML(const std::string& rml) {
    for (auto& c : children_) {
        // Must come before replaced_ is set, because treeDocument gives null for a replaced
        // element and its ids would then stay in the index.
        if (ElementDocument* d = c->indexingDocument()) d->noteLeaving(c.get());
        // It keeps its parent pointer while it lives on in the context's
        // graveyard, but no longer belongs to the tree.
        c->replaced_ = true;
    }
    if (Context* ctx = GetContext()) {
        // Every child is let go of (hover, press, focus) before any is moved
        // out: letting go walks up through this element, which must still
        // hold all of its children then.
        for (auto& c : children_) ctx->onElementDetached(c.get());
        // Each move leaves a null in children_, so nothing may walk the list between this loop and
        // the clear.
        for (auto& c : children_) ctx->discard(std::move(c));
    }
    children_.clear();
    Dom::parseInnerMarkup(this, rml);
    markSelectorsDirty();
    markLayoutDirty();
    onChildrenChanged();
}

// Looks below this element only, never at the element itself, except that a document asks its
// index directly. Null for an empty id.
Element* Element::GetElementById(const std::string& id) {
    if (id.empty()) return nullptr;
    if (isDocument_) return static_cast<ElementDocument*>(this)->findById(id);
    // In a document's tree its index answers too: the document's first
    // holder of the id is this subtree's first when it lies below this
    // element, and no element here holds an id no element there holds.
    if (ElementDocument* d = treeDocument()) {
        Element* first = d->findById(id);
        if (!first) return nullptr;
        // Climbs from the holder to see whether it lies below this element. If the id is used
        // twice and the first holder is elsewhere, this fails and the walk below finds the one in
        // this subtree.
        for (Element* e = first->parent_; e; e = e->parent_)
            if (e == this) return first;
    }
    return firstBelowById(id);
}

// Depth first, parents before children, so the result is the first holder in document order.
Element* Element::firstBelowById(const std::string& id) {
    for (auto& c : children_) {
        if (c->isText_) continue;
        if (c->id_ == id) return c.get();
        if (Element* found = c->firstBelowById(id)) return found;
    }
    return nullptr;
}

// The document only if this element is really reachable from it. document_ alone does not tell:
// elements replaced by SetInnerRML keep both it and their parent pointer while they wait to be
// destroyed.
ElementDocument* Element::treeDocument() const {
    ElementDocument* d = GetOwnerDocument();
    if (!d) return nullptr;
    const Element* e = this;
    for (; e->parent_; e = e->parent_)
        if (e->isText_ || e->replaced_) return nullptr;
    return e == d ? d : nullptr;
}

ElementDocument* Element::indexingDocument() const {
    // The cheap tests come first; with no index in use, tree changes skip the climb to the root.
    if (isDocument_ || !document_ || !document_->idsIndexed()) return nullptr;
    return treeDocument();
}

namespace {
// Visits the elements below `e` in document order, without `e` and without text, until `fn`
// returns true. `fn` must not add or remove children, as the loops hold iterators into the lists.
template <typename Fn> bool walkDescendants(Element* e, Fn&& fn) {
    for (auto& c : e->children()) {
        if (c->isText()) continue;
        if (fn(c.get())) return true;
        if (walkDescendants(c.get(), fn)) return true;
    }
    return false;
}
} // namespace

Element* Element::QuerySelector(const std::string& selectors) {
    std::vector<Style::ComplexSelector> sel;
    if (!Style::parseSelectorList(selectors, sel)) {
        logLine("seletor inválido: %.80s", selectors.c_str());
        return nullptr;
    }
    Element* found = nullptr;
    walkDescendants(this, [&](Element* e) {
        // The first match ends the walk, so this is the first in document order.
        if (Style::matchesAny(sel, e)) found = e;
        return found != nullptr;
    });
    return found;
}

// `out` is cleared even when the selector is invalid, so old results never remain. The pointers
// are borrowed and last only as long as the elements.
void Element::QuerySelectorAll(std::vector<Element*>& out, const std::string& selectors) {
    out.clear();
    std::vector<Style::ComplexSelector> sel;
    if (!Style::parseSelectorList(selectors, sel)) {
        logLine("seletor inválido: %.80s", selectors.c_str());
        return;
    }
    walkDescendants(this, [&](Element* e) {
        if (Style::matchesAny(sel, e)) out.push_back(e);
        return false;
    });
}

void Element::GetElementsByTagName(std::vector<Element*>& out, const std::string& tag) {
    out.clear();
    walkDescendants(this, [&](Element* e) {
        if (e->tag_ == tag) out.push_back(e);
        return false;
    });
}

void Element::GetElementsByClassName(std::vector<Element*>& out, const std::string& className) {
    out.clear();
    walkDescendants(this, [&](Element* e) {
        if (e->IsClassSet(className)) out.push_back(e);
        return false;
    });
}

// ---- style ------------------------------------------------------------------------

bool Element::SetProperty(const std::string& name, const std::string& value) {
    // Parsed into a list of its own first, so that an invalid value leaves the inline style
    // untouched. A shorthand may yield several declarations.
    Style::Declarations decls;
    bool unknown = false;
    if (!Style::parseDeclaration(name, value, decls, &unknown)) {
        if (unknown) logLine("propriedade desconhecida ignorada: %.60s", name.c_str());
        else logLine("valor inválido ignorado: %.60s: %.80s", name.c_str(), value.c_str());
        return false;
    }
    // False therefore also means "already so": true is returned only when something changed and a
    // restyle was asked for.
    if (inlineHolds(decls)) return false;
    Style::Declarations& own = editInlineStyle();
    for (auto& d : decls) {
        auto it = std::find_if(own.begin(), own.end(), [&](auto& x) { return x.first == d.first; });
        if (it == own.end()) own.push_back(std::move(d));
        else it->second = std::move(d.second);
    }
    markStyleDirty();
    return true;
}

bool Element::SetProperty(Style::PropertyId id, const Style::Value& value) {
    const Style::Declarations& own = inlineStyle();
    auto held = std::find_if(own.begin(), own.end(), [&](auto& x) { return x.first == id; });
    const bool found = held != own.end();
    if (found && held->second == value) return false;
    // Kept as an index because editInlineStyle may swap in a copy, which would leave `held`
    // pointing into the old list.
    const auto index = static_cast<std::size_t>(held - own.begin());
    Style::Declarations& edit = editInlineStyle();
    if (found) edit[index].second = value;
    else edit.emplace_back(id, value);
    markStyleDirty();
    return true;
}

// Compares with the inline style alone, not with what rules give. An unknown name or invalid value
// answers false.
bool Element::IsPropertyUnchanged(const std::string& name, const std::string& value) const {
    Style::Declarations decls;
    return Style::parseDeclaration(name, value, decls) && inlineHolds(decls);
}

bool Element::inlineHolds(const Style::Declarations& decls) const {
    const Style::Declarations& own = inlineStyle();
    // Every declaration must be present with an equal value, so for a shorthand one differing
    // longhand is enough to fail. An empty list holds trivially.
    for (auto& d : decls) {
        auto it = std::find_if(own.begin(), own.end(), [&](auto& x) { return x.first == d.first; });
        if (it == own.end() || !(it->second == d.second)) return false;
    }
    return true;
}

void Element::RemoveProperty(const std::string& name) {
    bool changed = false;
    for (auto id : longhands(name)) {
        // Fetched again for each longhand, since the edit of the round before may have replaced
        // the object. The edit is asked for only once the property is found, so removing an absent
        // one copies nothing.
        const Style::Declarations& own = inlineStyle();
        auto held = std::find_if(own.begin(), own.end(), [&](auto& x) { return x.first == id; });
        if (held == own.end()) continue;
        const auto index = held - own.begin();
        Style::Declarations& edit = editInlineStyle();
        edit.erase(edit.begin() + index);
        changed = true;
    }
    if (changed) markStyleDirty();
}

// Reads the inline style only: no rules, no inheritance, no update. Empty when the property is not
// set there.
std::string Element::GetLocalProperty(const std::string& name) const {
    Style::PropertyId id;
    if (!Style::findProperty(name, id)) return {};
    for (auto& d : inlineStyle())
        if (d.first == id) return Style::toText(d.second);
    return {};
}

// Gives the value as declared, not as computed. On each element the inline style wins over the
// rules; an inherited property then goes on to the parent, and the initial value is the last
// resort.
std::string Element::GetProperty(const std::string& name) {
    Style::PropertyId id;
    if (!Style::findProperty(name, id)) {
        // A shorthand reads as its longhands, one value when they agree ("overflow: hidden").
        std::vector<std::string> parts;
        for (auto longhand : longhands(name)) parts.push_back(GetProperty(Style::propertyInfo(longhand).name));
        if (parts.empty()) return {};
        bool same = std::all_of(parts.begin(), parts.end(), [&](auto& p) { return p == parts[0]; });
        if (same) return parts[0];
        std::string joined;
        // Joined in the order of longhands(): overflow-x hidden with overflow-y auto reads "hidden
        // auto".
        for (auto& p : parts) joined += (joined.empty() ? "" : " ") + p;
        return joined;
    }
    // The matched rules read below are only as fresh as the last style pass.
    ensureOwnStyle();
    for (const Element* e = this; e; e = e->parent_) {
        for (auto& d : e->inlineStyle())
            if (d.first == id) return Style::toText(d.second);
        // Matched rules are kept in ascending priority.
        for (auto it = e->matchedRules_.rbegin(); it != e->matchedRules_.rend(); ++it) {
            auto* rule = static_cast<const Style::Rule*>(*it);
            // Backwards, so that of two declarations of one property in a rule the later one wins.
            for (auto d = rule->declarations.rbegin(); d != rule->declarations.rend(); ++d)
                if (d->first == id) return Style::toText(d->second);
        }
        if (!Style::propertyInfo(id).inherited) break;
    }
    return Style::toText(Style::initialValue(id));
}

const Style::ComputedValues& Element::GetComputedValues() {
    ensureOwnStyle();
    return *computed_;
}

// ---- focus and events ---------------------------------------------------------------

bool Element::Focus() {
    Context* ctx = GetContext();
    if (!ctx || isText_) return false;
    ctx->setFocusElement(this);
    // Asked back rather than assumed, so the result tells whether the focus really ended up on
    // this element.
    return ctx->GetFocusElement() == this;
}

void Element::Blur() {
    Context* ctx = GetContext();
    if (!ctx || ctx->GetFocusElement() != this) return;
    ElementDocument* doc = GetOwnerDocument();
    // Focus falls back to the document, so it stays within it; a document that blurs itself leaves
    // nothing focused.
    ctx->setFocusElement(doc != this ? doc : nullptr);
}

void Element::Click() { DispatchEvent("click", {}, true); }

namespace {
// Counts nested dispatches on this thread, as a listener may dispatch events itself. The scope
// object lowers it on early returns and on exceptions too.
thread_local int dispatchDepth = 0;
struct DispatchScope {
    DispatchScope() { ++dispatchDepth; }
    ~DispatchScope() { --dispatchDepth; }
};
} // namespace

bool Element::dispatchInProgress() { return dispatchDepth > 0; }

// Runs one listener for dispatchTo, which has raised dispatching_ before. True when it returned
// normally, false when it threw and the context's failure handler has been told.
bool Element::processGuarded(EventListener& listener, Event& event) {
    // Looked up first: the listener may take its element out of the document.
    Context* context = GetContext();
    try {
        listener.ProcessEvent(event);
        return true;
    } catch (const std::bad_alloc&) {
        throw;  // out of memory is no window's fault: the program ends
    } catch (const std::exception& failure) {
        const ListenerFailureHandler* held = context ? context->GetListenerFailureHandler() : nullptr;
        if (!held) {
            // The exception leaves dispatchTo before its own decrement. Without this one the count
            // would never return to 0, and removed listeners would stay in the list for good.
            --dispatching_;
            throw;
        }
        // A copy: the handler may replace itself.
        ListenerFailureHandler handler = *held;
        handler(*this, failure);
        return false;
    }
}

// Goes down from the root to the parent, then to this element, then back up if the event bubbles.
// False as soon as a listener stops the propagation.
bool Element::DispatchEvent(const std::string& type, const Dictionary& parameters, bool bubbles) {
    DispatchScope scope;
    Event event(this, type, parameters, bubbles);
    std::vector<std::pair<Element*, std::shared_ptr<bool>>> path;
    // The path is fixed before any listener runs, so moving elements does not change who hears the
    // event. The token tells whether a path entry still exists before it is touched.
    for (Element* e = this; e; e = e->parent_) path.emplace_back(e, e->lifeToken());
    event.setPhase(EventPhase::Capture);
    // Index 0 is the target and is left out here. For button, div, document the path has 3
    // entries: the loop visits 2 (document) and 1 (div), and bubbling later visits 1 and 2.
    for (size_t i = path.size(); i-- > 1;) {
        if (!*path[i].second) continue;
        event.setCurrentElement(path[i].first);
        path[i].first->dispatchTo(event);
        if (!event.IsPropagating()) return false;
    }
    event.setPhase(EventPhase::Target);
    // A capturing listener may have destroyed the target, and with it `this`; from here on only
    // local variables are used unless the token says it lives.
    if (*path[0].second) {
        event.setCurrentElement(this);
        dispatchTo(event);
        if (!event.IsPropagating()) return false;
    }
    if (bubbles) {
        event.setPhase(EventPhase::Bubble);
        for (size_t i = 1; i < path.size(); ++i) {
            if (!*path[i].second) continue;
            event.setCurrentElement(path[i].first);
            path[i].first->dispatchTo(event);
            if (!event.IsPropagating()) return false;
        }
    }
    return true;
}

void Element::dispatchTo(Event& event) {
    std::shared_ptr<bool> alive = lifeToken();
    // While this is above 0, RemoveEventListener only blanks entries instead of erasing them, so
    // the index of this loop, and of any outer dispatch on the same element, stays right.
    ++dispatching_;
    for (size_t k = 0; k < listeners_.size(); ++k) {
        // A copy, as a listener that adds another may make the vector move. The size is read anew
        // each round, so one added during the dispatch is reached by it as well.
        Listener l = listeners_[k];
        if (!l.listener || l.type != event.GetType()) continue;
        EventPhase phase = event.GetPhase();
        // Capturing listeners are left out on the way up and the others on the way down; on the
        // target itself both kinds run, in the order they were added.
        if (phase == EventPhase::Capture && !l.capture) continue;
        if (phase == EventPhase::Bubble && l.capture) continue;
        if (!processGuarded(*l.listener, event)) {
            // The listener's window has been told; what it began is dropped.
            event.StopPropagation();
            if (!*alive) return;
            break;
        }
        // The element is gone: not even dispatching_ may be touched, so this returns instead of
        // breaking out to the clean-up.
        if (!*alive) return;
        if (!event.IsImmediatePropagating()) break;
    }
    // Only the outermost dispatch on this element erases the blanked entries.
    if (--dispatching_ == 0)
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& l) { return !l.listener; }),
                         listeners_.end());
}

// The listener is not owned: it must stay valid until it is removed or OnDetach is called.
// Duplicates are not filtered, so one added twice is called twice.
void Element::AddEventListener(const std::string& type, EventListener* listener, bool inCapturePhase) {
    if (!listener) return;
    listeners_.push_back({type, listener, inCapturePhase});
    listener->OnAttach(this);
}

// Type, listener and phase must all match, and one entry goes per call, so a listener added twice
// has to be removed twice.
void Element::RemoveEventListener(const std::string& type, EventListener* listener, bool inCapturePhase) {
    for (auto& l : listeners_)
        if (l.listener == listener && l.type == type && l.capture == inCapturePhase) {
            l.listener = nullptr;
            if (dispatching_ == 0)
                listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& x) { return !x.listener; }),
                                 listeners_.end());
            // Called once the list is settled, and followed by the return, because the listener
            // may change the list from OnDetach and the loop's iterators would no longer hold.
            listener->OnDetach(this);
            return;
        }
}

} // namespace Rml
