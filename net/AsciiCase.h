#pragma once
// Case folding of protocol text (host names, header values, user names):
// ASCII letters only, other bytes unchanged.
#include <cctype>
#include <string>
#include <string_view>

namespace qz {

inline std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace qz
