#pragma once
// A stable text dump of laid-out boxes (absolute border boxes, line
// fragments, text runs), for layout tests and debugging.
#include <string>

namespace Rml {
class Element;
}

namespace Rml::Layout {

std::string dumpBoxTree(Element* root);

} // namespace Rml::Layout
