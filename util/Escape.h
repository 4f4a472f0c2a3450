#pragma once
// Text placed inside markup, as element content or as a quoted attribute
// value.

#include <string>
#include <string_view>

namespace qz {

// Copy with '"', '&', '<' and '>' written as entities; other bytes unchanged.
std::string escapeRml(std::string_view text);

}  // namespace qz
