#pragma once
// Text helpers of the style sheet parsers.
#include <cctype>
#include <cstddef>
#include <string>

namespace Rml::Style {

// The characters [begin, end) of `s` without leading and trailing white
// space, copied once: trimming a copy of the part would make two strings,
// and a sheet is mostly such parts.
inline std::string trimmedPart(const std::string& s, std::size_t begin, std::size_t end) {
    if (end > s.size()) end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

// Without leading and trailing white space.
inline std::string trim(const std::string& s) { return trimmedPart(s, 0, s.size()); }

// ASCII letters in lower case; other bytes unchanged.
inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace Rml::Style
