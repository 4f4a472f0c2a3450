#include "rml/style/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "rml/core/Log.h"
#include "rml/style/StyleText.h"
#include "util/Hash.h"

namespace Rml::Style {

namespace {

// Each comment becomes one space; an unclosed one runs to the end. The text
// between comments is copied a run at a time: sheets are loaded with every
// window, and a byte at a time was a good part of parsing them.
std::string stripComments(const std::string& in) {
    size_t open = in.find("/*");
    if (open == std::string::npos) return in;
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (open != std::string::npos) {
        out.append(in, i, open - i);
        out += ' ';
        const size_t close = in.find("*/", open + 2);
        i = close == std::string::npos ? in.size() : close + 2;
        open = in.find("/*", i);
    }
    out.append(in, i, std::string::npos);
    return out;
}

// Index just past the '}' closing the block whose '{' is at `open`.
size_t blockEnd(const std::string& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '{') ++depth;
        else if (s[i] == '}' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

} // namespace

StyleSheet::StyleSheet() = default;

void StyleSheet::addRule(ComplexSelector sel, const Declarations& decls) {
    Rule r;
    r.selector = std::move(sel);
    r.declarations = decls;
    r.order = ruleCount();
    pseudoUsed_ |= r.selector.pseudoUsed;
    for (const CompoundSelector& part : r.selector.parts)
        for (const AttributeSelector& a : part.attributes)
            if (std::find(attributesUsed_.begin(), attributesUsed_.end(), a.name) == attributesUsed_.end())
                attributesUsed_.push_back(a.name);
    const CompoundSelector& subject = r.selector.parts[0];
    int index = r.order;
    if (!subject.id.empty()) byId_[subject.id].push_back(index);
    else if (!subject.classes.empty()) byClass_[subject.classes[0]].push_back(index);
    else if (!subject.tag.empty()) byTag_[subject.tag].push_back(index);
    else other_.push_back(index);
    rules_.push_back(std::move(r));
}

void StyleSheet::setBase(std::shared_ptr<const StyleSheet> held) {
    heldBase_ = std::move(held);
    const StyleSheet* const base = heldBase_.get();
    base_ = base;
    baseCount_ = base ? base->ruleCount() : 0;
    pseudoUsed_ |= base ? base->pseudoUsed() : 0;
    if (base)
        for (const std::string& name : base->attributesUsed())
            if (std::find(attributesUsed_.begin(), attributesUsed_.end(), name) == attributesUsed_.end())
                attributesUsed_.push_back(name);
}

void StyleSheet::candidates(const std::string& tag, const std::string& id, const std::vector<std::string>& classes,
                            std::vector<int>& out) const {
    out.clear();
    if (base_) base_->candidates(tag, id, classes, out);
    // The base's indices are all below this sheet's own: sort and unique
    // only this sheet's part.
    const auto own = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), other_.begin(), other_.end());
    auto add = [&](const std::unordered_map<std::string, std::vector<int>>& m, const std::string& key) {
        auto it = m.find(key);
        if (it != m.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    };
    if (!id.empty()) add(byId_, id);
    for (const auto& c : classes) add(byClass_, c);
    add(byTag_, tag);
    std::sort(out.begin() + own, out.end());
    out.erase(std::unique(out.begin() + own, out.end()), out.end());
}

const Sprite* StyleSheet::findSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    return base_ ? base_->findSprite(name) : nullptr;
}

void StyleSheet::parseSpriteSheet(const std::string& name, const std::string& body, const std::string& where,
                                  const std::string& baseDir) {
    std::string src;
    std::vector<std::pair<std::string, std::string>> entries;
    size_t i = 0;
    while (i < body.size()) {
        size_t semi = body.find(';', i);
        if (semi == std::string::npos) semi = body.size();
        std::string decl = body.substr(i, semi - i);
        i = semi + 1;
        size_t colon = decl.find(':');
        if (colon == std::string::npos) continue;
        std::string key = trimmedPart(decl, 0, colon), value = trimmedPart(decl, colon + 1, decl.size());
        if (key == "src") src = value;
        else if (key == "resolution") continue;
        else entries.emplace_back(key, value);
    }
    if (src.empty()) {
        logLine("@spritesheet %s sem src em %s", name.c_str(), where.c_str());
        return;
    }
    if (!src.empty() && src[0] != '/' && src.find(':') == std::string::npos) src = baseDir + src;
    for (auto& [key, value] : entries) {
        float v[4];
        int n = 0;
        const char* p = value.c_str();
        while (n < 4 && *p) {
            char* end = nullptr;
            v[n] = std::strtof(p, &end);
            if (end == p) break;
            ++n;
            p = end;
            while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;  // unit
            while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        }
        if (n != 4) {
            logLine("sprite inválido %s em %s", key.c_str(), where.c_str());
            continue;
        }
        sprites_[key] = Sprite{src, {v[0], v[1], v[2], v[3]}};
    }
}

void StyleSheet::parse(const std::string& textIn, const std::string& where, const std::string& baseDir) {
    const std::string text = stripComments(textIn);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        if (text[i] == '}') {  // stray close brace
            ++i;
            continue;
        }
        size_t open = text.find('{', i);
        // Looked for only before an at-rule: a search per rule through a
        // sheet without ';' would be quadratic.
        size_t semi = text[i] == '@' ? text.find(';', i) : std::string::npos;
        if (semi != std::string::npos && (open == std::string::npos || semi < open)) {
            i = semi + 1;  // @import-like statement: not supported
            continue;
        }
        if (open == std::string::npos) {
            logLine("folha de estilo truncada em %s", where.c_str());
            break;
        }
        size_t end = blockEnd(text, open);
        size_t bodyEnd = end - 1;  // the closing brace
        if (end == std::string::npos) {
            logLine("folha de estilo truncada em %s", where.c_str());
            end = bodyEnd = text.size();
        }
        std::string prelude = trimmedPart(text, i, open);
        std::string body = text.substr(open + 1, bodyEnd - open - 1);
        i = end;
        if (!prelude.empty() && prelude[0] == '@') {
            if (prelude.rfind("@spritesheet", 0) == 0)
                parseSpriteSheet(trim(prelude.substr(12)), body, where, baseDir);
            else
                logLine("regra %s ignorada em %s", prelude.substr(0, 40).c_str(), where.c_str());
            continue;
        }
        std::vector<ComplexSelector> selectors;
        if (!parseSelectorList(prelude, selectors)) {
            logLine("seletor inválido ignorado em %s: %.80s", where.c_str(), prelude.c_str());
            continue;
        }
        Declarations decls = parseDeclarationBlock(body, where);
        if (decls.empty()) continue;
        for (auto& s : selectors) addRule(std::move(s), decls);
    }
}

const StyleSheet& defaultStyleSheet() {
    static const StyleSheet sheet = [] {
        StyleSheet s;
        s.parse(defaultStyleSheetText(), "[padrão]", "");
        return s;
    }();
    return sheet;
}

namespace {

// A kept sheet's identity: the rules before it, its folder and its text.
struct SheetKey {
    const StyleSheet* base;
    std::string baseDir;
    std::string text;
    bool operator==(const SheetKey&) const = default;
};

struct SheetKeyHash {
    size_t operator()(const SheetKey& k) const {
        std::uint64_t h = qz::fnv1a64(k.text);
        h = qz::fnv1a64(k.baseDir, h);
        const auto base = reinterpret_cast<std::uintptr_t>(k.base);
        return static_cast<size_t>(qz::fnv1a64(reinterpret_cast<const std::uint8_t*>(&base), sizeof base, h));
    }
};

// As many sheets as the interface has several times over; past that (a
// program that generates sheets) the list starts again. A sheet dropped
// from it lives on in the documents that have it, and a kept sheet keeps
// the sheets before it alive, so the base of every key stays valid.
constexpr size_t kSheetsKept = 512;

struct SheetCache {
    std::mutex mutex;
    std::unordered_map<SheetKey, std::shared_ptr<const StyleSheet>, SheetKeyHash> sheets;
    std::unordered_set<const StyleSheet*> kept;  // the values of `sheets`
};

SheetCache& sheetCache() {
    static SheetCache* cache = new SheetCache;  // never destroyed: documents may outlive the statics
    return *cache;
}

} // namespace

std::shared_ptr<const StyleSheet> ParsedSheets::defaults() {
    // Not owned: the default sheet lives as long as the process.
    static const std::shared_ptr<const StyleSheet> rules(std::shared_ptr<const StyleSheet>(), &defaultStyleSheet());
    return rules;
}

std::shared_ptr<const StyleSheet> ParsedSheets::extend(const std::shared_ptr<const StyleSheet>& base,
                                                       const std::string& text, const std::string& where,
                                                       const std::string& baseDir) {
    SheetCache& cache = sheetCache();
    SheetKey key{base.get(), baseDir, text};
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.sheets.find(key); it != cache.sheets.end()) return it->second;
    }
    auto sheet = std::make_shared<StyleSheet>();
    sheet->setBase(base);
    const unsigned long asked = logLinesAsked();
    sheet->parse(text, where, baseDir);
    if (logLinesAsked() != asked) return sheet;
    std::lock_guard lock(cache.mutex);
    // A sheet after one that is not kept (a faulty one, or one dropped
    // meanwhile) is not kept either: no later document could meet its key.
    if (base.get() != &defaultStyleSheet() && !cache.kept.count(base.get())) return sheet;
    if (cache.sheets.size() >= kSheetsKept) {
        cache.sheets.clear();
        cache.kept.clear();
        return sheet;
    }
    // Another thread may have parsed the same text meanwhile: either is right.
    const std::shared_ptr<const StyleSheet>& shared = cache.sheets.emplace(std::move(key), std::move(sheet)).first->second;
    cache.kept.insert(shared.get());
    return shared;
}

const char* defaultStyleSheetText() {
    return R"(
body { display: block; position: absolute; left: 0; top: 0; width: 100%; height: 100%; }
div, p, h1, h2, h3, h4, h5, h6, form, ul, ol, li, table, tr, textarea, select { display: block; }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold; }
i, em { font-style: italic; }
img, input, button { display: inline-block; }
input, textarea { focus: auto; }
input[type="hidden"] { display: none; }
)";
}

} // namespace Rml::Style
