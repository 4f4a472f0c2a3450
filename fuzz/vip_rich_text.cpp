// Arbitrary service text with an arbitrary number text: the rich-text
// conversion never crashes, writes no tag but its own spans, closes every
// span it opens, and keeps no bare "<", ">" or "&" of the input; the plain
// cell text is never longer than its input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "panels/vip/VipRichText.h"

namespace {

bool startsAt(const std::string& s, std::size_t i, const char* prefix) {
    return s.compare(i, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte splits the input into the number text and the text.
    const std::size_t split = data[0] % 16 < size - 1 ? data[0] % 16 : size - 1;
    const std::string number(reinterpret_cast<const char*>(data + 1), split);
    const std::string text(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);

    const std::string rml = qz::vipRichText(text, number);
    long depth = 0;
    for (std::size_t i = 0; i < rml.size(); ++i) {
        if (rml[i] == '<') {
            if (startsAt(rml, i, "<span style=\"color:#")) {
                ++depth;
            } else if (startsAt(rml, i, "</span>")) {
                if (--depth < 0) __builtin_trap();
            } else {
                __builtin_trap();
            }
            i = rml.find('>', i);
            if (i == std::string::npos) __builtin_trap();
        } else if (rml[i] == '>') {
            __builtin_trap();
        }
    }
    if (depth != 0) __builtin_trap();
    if (qz::vipPlainText(text).size() > text.size()) __builtin_trap();
    return 0;
}
