// What the guild views and the world scene share: the emblem
// readers and the guild button and text boxes.
#include "panels/guild/Clan.h"

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "util/Escape.h"

#include <cctype>
#include <string_view>

namespace qz {

namespace {

// parseGuildEmblem accepts only these names, and the editor offers them in this order, so a new
// shape needs an entry here to be read at all.
constexpr std::string_view kShapes[] = {"shield", "orvel", "round", "banner"};
// The emblem tab lays these out nine to a row in two full rows.
constexpr std::string_view kSymbols[] = {"tree", "crown",  "sword",  "skull", "star", "flame",
                                         "staff", "flower", "cannabis", "rose", "scythe", "dragon",
                                         "moon", "sun",    "wing",   "heart", "gem",  "axe"};

// The array is taken by reference so that N comes from its type; a list can grow without a count
// to keep in step. The match is exact, letter case included.
template <std::size_t N>
bool oneOf(const std::string& text, const std::string_view (&list)[N]) {
    for (std::string_view s : list)
        if (text == s) return true;
    return false;
}

// The box followed by the line height and font size every guild text has.
std::string guildTextStyle(float x, float y, float w, float h, float lineHeight, float fontSize, const char* colour,
                           const char* align) {
    // A null colour or align becomes an empty value, since adding a null pointer to a string is
    // undefined.
    return plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(lineHeight) + "dp; font-size:" + fmtFloat2(fontSize) +
           "dp; color:" + (colour ? colour : "") + "; text-align:" + (align ? align : "") + ";";
}

}  // namespace

// The span looks at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> guildEmblemShapes() { return kShapes; }
std::span<const std::string_view> guildEmblemSymbols() { return kSymbols; }

// Gives the number of a ready-made art, or 0 for anything else, which is how the panel tells the
// two kinds of symbol apart. "art-07" gives 7, while "art-7", "art-00" and "art-43" give 0.
std::int32_t emblemArtIndex(const std::string& symbol) {
    if (symbol.size() != 6 || symbol.compare(0, 4, "art-") != 0) return 0;
    // Converted to unsigned first, because isdigit is undefined for the negative values that bytes
    // of accented letters can have.
    const unsigned char a = static_cast<unsigned char>(symbol[4]), b = static_cast<unsigned char>(symbol[5]);
    if (!std::isdigit(a) || !std::isdigit(b)) return 0;
    const int n = (a - '0') * 10 + (b - '0');
    return n >= 1 && n <= 42 ? n : 0;
}

// Takes the long form only, # and six digits in either case; "#fff" is refused.
bool isHexColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (std::size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// Each field is judged alone: an unknown shape or a bad colour keeps its default and the rest is
// still read. Whatever comes in, the result holds a known shape, a known symbol or art, and no
// unchecked colour from the input.
GuildEmblem parseGuildEmblem(const nlohmann::json& emblem) {
    GuildEmblem e;
    if (!emblem.is_object()) return e;
    if (std::string shape = jsonStr(emblem, "shape"); oneOf(shape, kShapes)) e.shape = std::move(shape);
    if (std::string symbol = jsonStr(emblem, "symbol"); oneOf(symbol, kSymbols) || emblemArtIndex(symbol) != 0)
        e.symbol = std::move(symbol);
    // Pairs each key with a pointer to its field, so the three colours share one check and one
    // assignment.
    for (auto [key, field] : {std::pair{"primaryColor", &e.primaryColor}, std::pair{"secondaryColor", &e.secondaryColor},
                              std::pair{"accentColor", &e.accentColor}})
        if (std::string colour = jsonStr(emblem, key); isHexColor(colour)) *field = std::move(colour);
    return e;
}

// The kind both sizes and styles the button. A leading b means the small one, and the rest is
// appended: "b on" gives "bbtn on" and "red" gives "gbtn red". The act is written as it is, so it
// must be a plain word, while id and label are escaped.
std::string guildButton(const std::string& act, const std::string& id, const std::string& label, float x, float y,
                        float w, const std::string& kind, float h) {
    const bool small = !kind.empty() && kind[0] == 'b';
    std::string cls = small ? "bbtn" + kind.substr(1) : "gbtn " + kind;
    // Without the hit class the button is drawn but is not marked as clickable, which is how "off"
    // works across the tabs.
    if (kind.find("off") == std::string::npos) cls += " hit";
    // Shortened first and escaped after: the other way round the cut could fall inside an escape
    // sequence, and the width would count its letters.
    const std::string text = escapeRml(ellipsizeText(label, w - 8.0f, small ? 11.0f : 12.0f));
    return "<button class=\"" + cls + "\" data-act=\"" + act + "\" data-id=\"" + escapeRml(id) + "\" style=\"" +
           plainBoxStyle(x, y, w, h) + " line-height:" + fmtFloat2(h - 3.0f) + "dp;\">" + text + "</button>";
}

// For text of several lines, which is not shortened, so the caller has to leave enough height. At
// size 11 a line takes 15 dp, and a box of 32 holds two.
std::string wrapTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                        const char* colour, const char* align) {
    return "<div class=\"tw\" style=\"" + guildTextStyle(x, y, w, h, fontSize + 4.0f, fontSize, colour, align) + "\">" +
           escapeRml(text) + "</div>";
}

// For a single line: the line height equals the box height, which centres the text vertically, and
// text too wide for the box is cut with an ellipsis.
std::string fitTextDiv(const std::string& text, float x, float y, float w, float h, float fontSize,
                       const char* colour, const char* align, bool bold) {
    return "<div class=\"t\" style=\"" + guildTextStyle(x, y, w, h, h, fontSize, colour, align) +
           (bold ? " font-weight:bold;" : "") + "\">" + escapeRml(ellipsizeText(text, w, fontSize)) + "</div>";
}

}  // namespace qz
