#pragma once
// Text helpers of the style sheet parsers.
#include <cctype>
#include <cstddef>
#include <string>

namespace Rml::Style {

// Without leading and trailing white space.
inline std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// ASCII letters in lower case; other bytes unchanged.
inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace Rml::Style
