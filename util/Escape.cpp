/*
 * Escapes text in a single pass, so the '&' of an entity just written is never escaped again.
 */
#include "util/Escape.h"

namespace qz {

std::string escapeRml(std::string_view text) {
    std::string out;
    // Only a first guess: 80 bytes reserve 90, and more entities make it grow.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

}  // namespace qz
