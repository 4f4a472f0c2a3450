#pragma once
// The rules of one document (built-in defaults, linked sheets and <style>
// blocks in document order) and its sprite sheets.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rml/core/Types.h"
#include "rml/style/PropertyId.h"
#include "rml/style/Selector.h"

namespace Rml::Style {

struct Rule {
    ComplexSelector selector;
    Declarations declarations;
    int order = 0;
};

struct Sprite {
    std::string image;
    Rectanglef rect;  // in image pixels
};

class StyleSheet {
public:
    StyleSheet();
    // Adds the rules of a sheet's text; `where` names it in log lines;
    // `baseDir` resolves @spritesheet src paths.
    void parse(const std::string& text, const std::string& where, const std::string& baseDir);
    // Starts an empty sheet from the rules of `base`, which are used in
    // place (not copied), kept alive by this sheet and come before every
    // rule of this sheet.
    void setBase(std::shared_ptr<const StyleSheet> base);
    // Rules by index: the base's first, then this sheet's own.
    int ruleCount() const { return baseCount_ + static_cast<int>(rules_.size()); }
    const Rule& rule(int index) const {
        return index < baseCount_ ? base_->rule(index) : rules_[static_cast<size_t>(index - baseCount_)];
    }
    const Sprite* findSprite(const std::string& name) const;
    unsigned pseudoUsed() const { return pseudoUsed_; }
    // Names of the attributes any selector part tests (the base's too), each
    // once: elements that differ only in other attributes match alike.
    const std::vector<std::string>& attributesUsed() const { return attributesUsed_; }
    // Indices of rules whose subject could match an element with this tag,
    // id and classes (buckets by id, class, tag, plus the rest), ascending.
    void candidates(const std::string& tag, const std::string& id, const std::vector<std::string>& classes,
                    std::vector<int>& out) const;

private:
    void addRule(ComplexSelector sel, const Declarations& decls);
    void parseSpriteSheet(const std::string& name, const std::string& body, const std::string& where, const std::string& baseDir);
    std::shared_ptr<const StyleSheet> heldBase_;
    const StyleSheet* base_ = nullptr;
    int baseCount_ = 0;
    std::vector<Rule> rules_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::unordered_map<std::string, std::vector<int>> byId_, byClass_, byTag_;
    std::vector<int> other_;
    unsigned pseudoUsed_ = 0;
    std::vector<std::string> attributesUsed_;
};

// Rules every document starts with (block display for div, p, h3...).
const char* defaultStyleSheetText();
// A sheet holding those rules alone, parsed once: the first base of every
// document's sheets.
const StyleSheet& defaultStyleSheet();

// Sheets parsed once per process and shared, immutable, by every document
// that has the same sheets: most windows are loaded again by every new game
// and many link the same files. A sheet is told by its whole text (with the
// rules before it and the folder its sprite sources are relative to), never
// by its name alone, so a file changed on disk or a block written anew is
// parsed again. Only a text parsed without complaint is kept: a faulty one
// is parsed, and reported, again for every document that has it.
class ParsedSheets {
public:
    // The default rules, as the base of a document's first sheet.
    static std::shared_ptr<const StyleSheet> defaults();
    // The rules of `base` followed by those of `text` (see StyleSheet::parse).
    static std::shared_ptr<const StyleSheet> extend(const std::shared_ptr<const StyleSheet>& base,
                                                    const std::string& text, const std::string& where,
                                                    const std::string& baseDir);
};

} // namespace Rml::Style
