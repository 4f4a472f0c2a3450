#pragma once
#include <string>
#include <utility>
#include <vector>

#include "rml/style/Value.h"

namespace Rml::Style {

enum class PropertyId : unsigned char {
#define RML_PROPERTY(id, name, inherited, layout, initial) id,
#include "rml/style/Properties.def"
#undef RML_PROPERTY
    Count
};
constexpr int kPropertyCount = static_cast<int>(PropertyId::Count);

struct PropertyInfo {
    const char* name;
    bool inherited;
    bool affectsLayout;
    const char* initial;
};

const PropertyInfo& propertyInfo(PropertyId id);
// False for an unknown name (shorthands are not ids; see expandDeclaration).
bool findProperty(const std::string& name, PropertyId& out);
const Value& initialValue(PropertyId id);

using Declaration = std::pair<PropertyId, Value>;
using Declarations = std::vector<Declaration>;

// Parses one declaration (longhand or shorthand) into longhands appended to
// `out`. Returns false, appending nothing, when the name is unknown or the
// value does not parse; `unknownName` tells which of the two.
bool parseDeclaration(const std::string& name, const std::string& value, Declarations& out, bool* unknownName = nullptr);
// A longhand value alone (no shorthand expansion).
bool parseValue(PropertyId id, const std::string& text, Value& out);
// Colours: #rgb #rgba #rrggbb #rrggbbaa rgb() rgba() transparent and the CSS basic names.
bool parseColour(const std::string& text, Colourb& out);
// Inline style attribute / declaration block body: "a: b; c: d". `clean`,
// when given, tells whether the text was read without a complaint logged.
Declarations parseDeclarationBlock(const std::string& text, const std::string& where, bool* clean = nullptr);

} // namespace Rml::Style
