/*
 * Turns character references in markup text into UTF-8 in one left-to-right pass. Text outside
 * references is copied as it is, and a reference that cannot be decoded keeps its '&' literally
 * while the scan goes on with the next character. Decoded output is never scanned again, so
 * "&amp;lt;" yields "&lt;" and not "<".
 */
#include <cstdint>
#include <cstring>

#include "rml/dom/RmlParser.h"
#include "rml/text/Utf8.h"

namespace Rml::Dom {

namespace {

// A character reference to NUL is as invalid as one outside Unicode.
void appendUtf8(std::string& out, std::uint32_t cp) {
    Rml::appendUtf8(out, cp == 0 ? kReplacementChar : static_cast<char32_t>(cp));
}

struct Named {
    const char* name;
    std::uint32_t cp;
};
const Named kNamed[] = {{"lt", '<'},       {"gt", '>'},       {"amp", '&'},      {"quot", '"'},     {"apos", '\''},
                        {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"middot", 0xB7},  {"laquo", 0xAB},
                        {"raquo", 0xBB},   {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013}, {"bull", 0x2022},
                        {"times", 0xD7},   {"deg", 0xB0}};

} // namespace

std::string decodeEntities(std::string_view text, bool* bad) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Bytes are copied one by one, so multi-byte UTF-8 passes through unchanged.
        if (c != '&') {
            out += c;
            continue;
        }
        // Only a short name can follow: looking no further keeps a run of
        // '&' without ';' linear.
        size_t semi = text.substr(0, i + 13).find(';', i + 1);
        if (semi == std::string_view::npos || semi - i > 12 || semi == i + 1) {
            if (bad) *bad = true;
            out += c;
            continue;
        }
        std::string_view name = text.substr(i + 1, semi - i - 1);
        bool ok = false;
        // Numeric form: for "&#x41;" the name is "#x41", digits start at index 2, and cp becomes 4
        // * 16 + 1 = 65, 'A'. A bare "#" or "#x" has no digits and fails.
        if (name[0] == '#') {
            std::uint32_t cp = 0;
            bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            size_t start = hex ? 2 : 1;
            ok = name.size() > start;
            for (size_t k = start; k < name.size() && ok; ++k) {
                char d = name[k];
                int v = -1;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                if (v < 0) ok = false;
                else if (cp <= 0x10FFFF) cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
            }
            if (ok) appendUtf8(out, cp);
        } else {
            for (const Named& n : kNamed)
                if (name.size() == std::strlen(n.name) && name.compare(n.name) == 0) {
                    appendUtf8(out, n.cp);
                    ok = true;
                    break;
                }
        }
        if (ok) {
            // The loop's ++i then steps past the ';'.
            i = semi;
        } else {
            if (bad) *bad = true;
            out += c;
        }
    }
    return out;
}

} // namespace Rml::Dom
