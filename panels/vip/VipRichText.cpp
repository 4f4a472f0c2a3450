#include "panels/vip/VipRichText.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "util/Escape.h"

namespace qz {
namespace {

using Text = std::string_view;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The word (ASCII letters, any case) at i; the position after it or npos.
std::size_t word(Text s, std::size_t i, const char* w) {
    for (; *w; ++w, ++i)
        if (i >= s.size() || lower(s[i]) != *w) return std::string::npos;
    return i;
}

std::size_t skipSpaces(Text s, std::size_t i) {
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

// "<", optional spaces and "font" at i: the position after "font", or npos.
std::size_t fontOpening(Text s, std::size_t i) {
    if (i >= s.size() || s[i] != '<') return std::string::npos;
    return word(s, skipSpaces(s, i + 1), "font");
}

// Plain text onto the output, escaped as escapeRml does, without a
// temporary string per run (a text holds a run between every two tags).
void appendEscapedRun(std::string& out, std::string_view run) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char c = run[i];
        if (c != '"' && c != '&' && c != '<' && c != '>') continue;
        out.append(run, from, i - from);
        out += escapeRml(run.substr(i, 1));
        from = i + 1;
    }
    out.append(run, from, std::string_view::npos);
}

bool separatesFromTag(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// The colour of a font tag whose first attribute is color="#rrggbb" (double,
// single or no quotes); `tag` runs from "<" to its ">". Empty for any other tag.
std::string_view fontColour(std::string_view tag) {
    std::size_t i = fontOpening(tag, 0);
    if (i == std::string::npos || i >= tag.size() || !isSpace(tag[i])) return "";
    i = word(tag, skipSpaces(tag, i), "color");
    if (i == std::string::npos) return "";
    i = skipSpaces(tag, i);
    if (i >= tag.size() || tag[i] != '=') return "";
    i = skipSpaces(tag, i + 1);
    if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) ++i;
    if (i + 7 > tag.size() || tag[i] != '#') return "";
    for (std::size_t k = 1; k <= 6; ++k)
        if (!isHex(tag[i + k])) return "";
    return tag.substr(i, 7);
}

// The other plain replacements in one pass. Each replacement is ASCII and no
// searched text starts with an ASCII byte but "&nbsp;", so applying them one
// after another (in the order below) gives the same text.
std::string plainReplacements(const std::string& text) {
    static const std::pair<std::string_view, const char*> kPlain[] = {
        {"&nbsp;", " "},
        {"\xEF\xBC\x8C", ", "},        // full-width comma
        {"\xE3\x80\x81", ", "},        // ideographic comma
        {"\xEF\xBC\x9B", ", "},        // full-width semicolon
        {"\xC3\xAF\xC2\xBC\xC5\x92", ", "},  // the full-width comma read as Windows-1252 and encoded again
        {"\xE3\x80\x82", ". "},        // ideographic full stop
        {"\xEF\xBC\x81", ". "},        // full-width exclamation mark
        {"\xEF\xBC\x9A", ": "},        // full-width colon
        {"\xEF\xBC\x88", " ("},        // full-width parentheses
        {"\xEF\xBC\x89", ") "},
    };
    std::string out;
    out.reserve(text.size());
    const std::string_view all(text);
    std::size_t from = 0;
    for (std::size_t i = 0; i < all.size();) {
        const unsigned char c = static_cast<unsigned char>(all[i]);
        if (c != '&' && c != 0xEF && c != 0xE3 && c != 0xC3) {
            ++i;
            continue;
        }
        bool replaced = false;
        for (const auto& [find, with] : kPlain)
            if (all.compare(i, find.size(), find) == 0) {
                out.append(all, from, i - from);
                out += with;
                i += find.size();
                from = i;
                replaced = true;
                break;
            }
        if (!replaced) ++i;
    }
    out.append(all, from, std::string_view::npos);
    return out;
}

}  // namespace

void replaceAllText(std::string& text, const std::string& find, const std::string& replacement) {
    if (find.empty()) return;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + find.size();
    }
    if (from == 0) return;
    out.append(text, from, std::string::npos);
    text.swap(out);
}

std::string vipRichText(std::string text, const std::string& number) {
    replaceAllText(text, "{num}", number.empty() ? std::string(" ") : number);
    text = plainReplacements(text);

    // A letter (or the last byte of a multi-byte character) directly before a
    // font tag gets a space, so the coloured part does not stick to the word.
    std::string spaced;
    spaced.reserve(text.size() + 16);
    std::size_t copied = 0;
    for (std::size_t lt = text.find('<', 1); lt != std::string::npos; lt = text.find('<', lt + 1)) {
        if (!separatesFromTag(static_cast<unsigned char>(text[lt - 1]))) continue;
        const std::size_t end = fontOpening(text, lt);
        if (end == std::string::npos) continue;
        spaced.append(text, copied, lt - copied);
        spaced += ' ';
        spaced.append(text, lt, end - lt);
        copied = end;
        lt = end - 1;
    }
    spaced.append(text, copied, std::string::npos);

    // Tags: every "<" with at least one character before the next ">".
    std::string out;
    out.reserve(spaced.size() + 64);
    int openSpans = 0;
    std::size_t plainFrom = 0;
    std::size_t nextClose = spaced.find('>');
    for (std::size_t i = spaced.find('<'); i != std::string::npos && nextClose != std::string::npos;
         i = spaced.find('<', i + 1)) {
        if (nextClose < i) nextClose = spaced.find('>', i);
        if (nextClose == std::string::npos) break;
        if (nextClose == i + 1) continue;  // "<>" is text
        const std::string_view tag = std::string_view(spaced).substr(i, nextClose - i + 1);
        appendEscapedRun(out, std::string_view(spaced).substr(plainFrom, i - plainFrom));
        const std::string_view colour = fontColour(tag);
        if (!colour.empty()) {
            out += "<span style=\"color:";
            out += colour;
            out += ";\">";
            ++openSpans;
        } else if (tag.find('/') != std::string_view::npos && openSpans > 0) {
            out += "</span>";
            --openSpans;
        }
        plainFrom = nextClose + 1;
        i = nextClose;
    }
    appendEscapedRun(out, std::string_view(spaced).substr(plainFrom));
    for (; openSpans > 0; --openSpans) out += "</span>";
    return out;
}

std::string vipPlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t nextClose = text.find('>');
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<' && nextClose != std::string::npos) {
            if (nextClose < i) nextClose = text.find('>', i);
            if (nextClose != std::string::npos && nextClose > i + 1) {
                i = nextClose + 1;
                continue;
            }
        } else if (text.compare(i, 5, "{num}") == 0) {
            i += 5;
            if (i < text.size() && text[i] == '%') ++i;
            continue;
        }
        out += text[i++];
    }
    return out;
}

}  // namespace qz
