#pragma once
// The rules of one document (built-in defaults, linked sheets and <style>
// blocks in document order) and its sprite sheets.
#include <functional>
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
    const std::vector<Rule>& rules() const { return rules_; }
    const Sprite* findSprite(const std::string& name) const;
    unsigned pseudoUsed() const { return pseudoUsed_; }
    // Indices of rules whose subject could match an element with this tag,
    // id and classes (buckets by id, class, tag, plus the rest).
    void candidates(const std::string& tag, const std::string& id, const std::vector<std::string>& classes,
                    std::vector<int>& out) const;

private:
    void addRule(ComplexSelector sel, const Declarations& decls);
    void parseSpriteSheet(const std::string& name, const std::string& body, const std::string& where, const std::string& baseDir);
    std::vector<Rule> rules_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::unordered_map<std::string, std::vector<int>> byId_, byClass_, byTag_;
    std::vector<int> other_;
    unsigned pseudoUsed_ = 0;
};

// Rules every document starts with (block display for div, p, h3...).
const char* defaultStyleSheetText();

} // namespace Rml::Style
