// Texts from the service made fit to show.
#include "hud/ServerText.h"

#include <cstdint>

namespace qz {

// Decodes UTF-8 by hand and copies each kept character's original bytes. For 0xC3 0xA9 the lead
// byte gives length 2 and value 3, the next byte makes it 0xE9, and the character stays.
std::string filterDisplayText(const std::string& text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        std::size_t len = 1;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            // The code point stays incomplete here, as the length alone rules these characters out
            // below.
            len = 4;
        } else {
            ++i;  // a stray continuation byte
            continue;
        }
        // A sequence cut off by the end of the text stops the loop; what was kept before it
        // remains.
        if (i + len > n) break;
        bool valid = true;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is skipped, so an ordinary letter after a broken lead is still
            // examined and kept.
            ++i;
            continue;
        }
        const bool keep = len < 4 && ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0x24F) ||
                                      (cp >= 0x2010 && cp <= 0x201F));
        if (keep) out.append(text, i, len);
        i += len;
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

void shortenDevTag(std::string& text) {
    static const std::string kLong = "[DEV Sr.]";
    static const std::string kShort = "[Dev]";
    // The search resumes behind the inserted tag, so replaced text is not scanned again.
    for (std::size_t at = text.find(kLong); at != std::string::npos; at = text.find(kLong, at + kShort.size()))
        text.replace(at, kLong.size(), kShort);
}

}  // namespace qz
