#pragma once
// The cascade: matches rules, applies inline style and inheritance, and
// converts specified values to ComputedValues for dirty elements.
#include "rml/Interfaces.h"
#include "rml/core/Types.h"

namespace Rml {
class Element;
}

namespace Rml::Style {

class StyleSheet;

struct StyleEnvironment {
    const StyleSheet* sheet = nullptr;
    FontEngineInterface* fonts = nullptr;
    float dpRatio = 1;
    Vector2f viewport;
};

// Recomputes the style of every dirty element below (and including) `root`;
// marks layout dirty where a layout-affecting value changed.
void updateStyles(Element* root, const StyleEnvironment& env);

} // namespace Rml::Style
