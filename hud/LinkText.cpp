// Passive display markup of texts in the chat's link syntax.
#include "hud/LinkText.h"

#include <cstddef>

#include "util/Escape.h"

namespace qz {

namespace {

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string linkTextRmlFull(const std::string& text) {
    constexpr std::size_t kLimit = 4000;
    std::string plain;
    plain.reserve(text.size());
    std::size_t count = 0;
    bool cut = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        if (count >= kLimit) {
            cut = true;
            break;
        }
        const std::size_t n = utf8Length(static_cast<unsigned char>(text[i]));
        plain.append(text, i, n);  // a sequence running past the end is cut there
        i += n;
        ++count;
    }
    std::string out = escapeRml(plain);
    if (cut) out += "...";
    return out;
}

}  // namespace qz
