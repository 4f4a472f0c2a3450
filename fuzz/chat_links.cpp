// Arbitrary text as a chat line, a passive link text and a link token: the
// converters never crash, never cut a character in two for valid input and
// never emit a tag they do not write themselves; the parser accepts only
// what the writer can write back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hud/chat/LinkMarkup.h"
#include "hud/chat/LinkTokens.h"

namespace qz {

// A small emote table of the fuzzer's own, so that the markup's emote path
// runs without the chat panel that owns the real one.
int emoteIndex(const std::string& name) {
    if (name == "sorriso") return 0;
    if (name == "choro") return 1;
    return -1;
}

std::string emoteImgRml(int index, int sizeDp) {
    return std::string("<img src=\"img/emote/") + (index == 0 ? "sorriso" : "choro") + ".png\" style=\"width: " +
           std::to_string(sizeDp) + "dp;\"/>";
}

}  // namespace qz

namespace {

bool startsAt(const std::string& s, std::size_t i, const char* prefix) { return s.compare(i, std::char_traits<char>::length(prefix), prefix) == 0; }

// Every "<" of the output opens one of the converters' own tags.
void checkOwnTags(const std::string& rml) {
    for (std::size_t i = rml.find('<'); i != std::string::npos; i = rml.find('<', i + 1))
        if (!startsAt(rml, i, "<span ") && !startsAt(rml, i, "</span>") && !startsAt(rml, i, "<img src=\"img/emote/"))
            __builtin_trap();
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if ((b & 0xC0) == 0x80 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t limit = data[0] & 0x7F;  // small budgets reach the cuts
    const bool colour = (data[0] & 0x80) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::string> actions;
    const std::string line = qz::chatLineRml(text, limit, actions);
    const std::string passive = qz::linkTextRml(text, limit, colour, !colour);
    checkOwnTags(line);
    checkOwnTags(passive);
    if (validUtf8(text) && (!validUtf8(line) || !validUtf8(passive))) __builtin_trap();
    (void)qz::visibleChatLength(text);

    qz::LinkToken token;
    if (qz::parseLinkToken(text, token)) {
        if (token.label.empty() || token.label.size() > 80) __builtin_trap();
        // A token rebuilt from what was read parses to the same fields.
        const std::string again = token.kind == "player"
                                      ? qz::playerLinkToken(token.id, token.label)
                                      : qz::formatLinkToken(token.kind.c_str(), token.id, token.quality, token.label, token.icon);
        qz::LinkToken back;
        if (token.id > 0 && (!qz::parseLinkToken(again, back) || back.kind != token.kind || back.id != token.id ||
                             back.quality != token.quality || back.label != token.label || back.icon != token.icon))
            __builtin_trap();
    }
    return 0;
}
