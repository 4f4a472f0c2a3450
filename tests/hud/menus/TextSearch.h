#pragma once
// Looking for markup in the text a view wrote.
#include <string>

namespace qz::menus_test {

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Occurrences of `part`, overlapping ones included.
inline int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace qz::menus_test
