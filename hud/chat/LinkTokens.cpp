// Chat link tokens: writers, the label cleaning, the parser and the quality
// colours.
#include "hud/chat/LinkTokens.h"

#include <climits>
#include <regex>

#include "hud/chat/LinkPatterns.h"
#include "util/Escape.h"

namespace qz {

namespace {

// Turns links into plain-text tokens and back. The item, skill and player builders refuse ids that
// are not positive and clean their labels, so no bracket inside a label can end the token early;
// formatLinkToken does neither and relies on its caller. The parser matches the whole text against
// two patterns, then cleans the label again, since the patterns admit "#" and "[" that the
// builders would have dropped. The words chosen here by kind fill in when that cleaning leaves
// nothing.
const char* fallbackForKind(const std::string& kind) {
    if (kind == "pet") return "Mascote";
    if (kind == "skill") return "Magia";
    if (kind == "replay") return "Replay";
    if (kind == "ach") return "Conquista";
    return "Item";
}

}  // namespace

std::string cleanLinkLabel(std::string label, const char* fallback) {
    std::string kept;
    kept.reserve(label.size());
    for (char c : label)
        if (c != '#' && c != '[' && c != ']') kept.push_back(c);
    // Trimming follows the removal, since dropping a bracket can expose a space: "[ Wolf ]"
    // becomes " Wolf " and then "Wolf".
    std::size_t b = 0, e = kept.size();
    while (b < e && kept[b] == ' ') ++b;
    while (e > b && kept[e - 1] == ' ') --e;
    kept = kept.substr(b, e - b);
    if (kept.size() > 80) kept.resize(80);  // by bytes, as the service cuts them
    if (kept.empty()) return fallback ? fallback : "";
    return kept;
}

bool isIconCode(const std::string& text) {
    if (text.size() < 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string formatLinkToken(const char* kind, long long id, int quality, const std::string& label,
                            const std::string& icon) {
    std::string token = "[";
    token += kind ? kind : "";
    token += ":" + std::to_string(id) + ":" + std::to_string(quality) + ":" + label;
    if (isIconCode(icon)) token += "#" + icon;
    token += "]";
    return token;
}

std::string itemLinkToken(long long id, int quality, const std::string& label, const std::string& icon) {
    if (id <= 0) return {};
    // The parser accepts digits only, so a quality of -1 would make a token that cannot be read
    // back.
    return formatLinkToken("item", id, quality < 0 ? 0 : quality, cleanLinkLabel(label, "Item"), icon);
}

std::string skillLinkToken(long long id, int quality, const std::string& label, const std::string& icon) {
    if (id <= 0) return {};
    return formatLinkToken("skill", id, quality < 0 ? 0 : quality, cleanLinkLabel(label, "Magia"), icon);
}

std::string playerLinkToken(long long id, const std::string& name) {
    if (id <= 0) return {};
    return "@player:" + std::to_string(id) + "[" + cleanLinkLabel(name, "Jogador") + "]";
}

std::string dataLinkAttr(const std::string& token) {
    if (token.empty()) return {};
    // The leading space lets the result be appended directly to a tag name. Escaping keeps a quote
    // in the label from ending the attribute.
    return " data-link=\"" + escapeRml(token) + "\"";
}

bool parseLinkToken(const std::string& text, LinkToken& out) {
    // Both patterns are static and so compiled once, at the first call.
    static const std::regex mention("^@(?:pid|player):(" + kLinkDigits + R"()\[([^\]]{1,80})\]$)",
                                    std::regex::ECMAScript);
    static const std::regex bracket(R"(^\[(item|pet|skill|replay|ach):()" + kLinkDigits + "):(" + kLinkDigits +
                                        R"():([^\]]{1,120})\]$)",
                                    std::regex::ECMAScript);
    // A token is at most a few hundred bytes; longer texts are not one.
    if (text.size() > kLinkTokenMaxBytes) return false;
    std::smatch m;
    if (std::regex_match(text, m, mention)) {
        out.kind = "player";
        out.id = linkDecimal(m[1].str(), LLONG_MAX);
        out.quality = 0;
        out.label = cleanLinkLabel(m[2].str(), "Jogador");
        out.icon.clear();
        return true;
    }
    if (!std::regex_match(text, m, bracket)) return false;
    std::string rest = m[4].str();
    std::string icon;
    const std::size_t hash = rest.rfind('#');
    // Only a last "#" followed by an icon code is split off: "Sword#403020" gives label "Sword"
    // and that icon, while "Sword#12" has too few digits and ends up as label "Sword12". A "#" in
    // first place is not split, as no label would remain.
    if (hash != std::string::npos && hash > 0 && isIconCode(rest.substr(hash + 1))) {
        icon = rest.substr(hash + 1);
        rest.resize(hash);
    }
    out.kind = m[1].str();
    out.id = linkDecimal(m[2].str(), LLONG_MAX);
    // Up to 32 digits can match, so the value saturates at INT_MAX and the cast cannot overflow.
    out.quality = static_cast<int>(linkDecimal(m[3].str(), INT_MAX));
    out.label = cleanLinkLabel(rest, fallbackForKind(out.kind));
    out.icon = std::move(icon);
    return true;
}

bool parseItemLinkToken(const std::string& text, long long& id, int& quality, std::string& label, std::string& icon) {
    LinkToken token;
    // Parsing into a local token leaves the caller's four outputs untouched when the text is
    // another kind of link.
    if (!parseLinkToken(text, token) || token.kind != "item") return false;
    id = token.id;
    quality = token.quality;
    label = std::move(token.label);
    icon = std::move(token.icon);
    return true;
}

const char* qualityColor(int quality) {
    static const char* const kColours[] = {"#ffffff", "#1aff1a", "#1f6bff", "#c03bff",
                                           "#ff6a00", "#ff2020", "#f4f7ff"};
    // The bound must follow the table's seven entries, since the value is used directly as index.
    if (quality < 0 || quality > 6) return "#e8d87c";
    return kColours[quality];
}

}  // namespace qz
