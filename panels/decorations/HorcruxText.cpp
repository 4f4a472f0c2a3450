// Texts of the decoration panel: rune titles and bonuses, quality colours,
// grouped numbers and the plain text of the service's markup.
#include <cctype>
#include <map>
#include <string>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/decorations/Horcrux.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Turns service records into the panel's display text. An effect text walks a rune's "props"
// through forEachProp and translates each key with this table, which is built once on first use.
// The rune title reuses that effect text and cuts it at the " +" written there, so the separator
// must stay the same in both places. Markup stripping works on its own, first replacing tags and
// then collapsing blanks.
const std::map<std::string, std::string>& attributeLabels() {
    static const std::map<std::string, std::string> kLabels = {
        {"finalHp", "Vida"},
        {"finalAttack", "Ataque Fisico"},
        {"finalMAttack", "Ataque Magico"},
        {"finalDefence", "Defesa Fisica"},
        {"finalMDefence", "Defesa Magica"},
        {"finalHit", "Acerto"},
        {"finalDodge", "Esquiva"},
        {"finalSpeed", "Velocidade"},
        {"finalCritical", "Critico"},
        {"finalDefy", "Ignorar"},
        {"finalResiCritical", "Anti-critico"},
        {"finalDebuffSuccRate", "Acerto de status"},
        {"finalDebuffResi", "Resistencia a status"},
        {"finalReduceHurt1", "Reducao de dano fisico"},
        {"finalReduceHurt2", "Reducao de dano magico"},
        {"finalResiDefy", "Anti-ignorar"},
        {"finalEnhPhyHurt", "Bonus de dano fisico"},
        {"finalEnhMagicHurt", "Bonus de dano magico"},
    };
    return kLabels;
}

// The entries of "props" as (key, value): an object's members in key order,
// an array's elements by index, one scalar under an empty key.
template <class Visit>
int forEachProp(const json& props, Visit visit) {
    // Counts the visits made; null props give none.
    int n = 0;
    if (props.is_object()) {
        for (auto it = props.begin(); it != props.end(); ++it, ++n) visit(it.key(), it.value());
    } else if (props.is_array()) {
        for (std::size_t i = 0; i < props.size(); ++i, ++n) visit(std::to_string(i), props[i]);
    } else if (!props.is_null()) {
        visit(std::string(), props);
        n = 1;
    }
    return n;
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The length of a line-break tag ("<br", blanks, an optional "/", ">",
// any case) at `at`, or 0.
std::size_t breakTagAt(const std::string& text, std::size_t at) {
    // The length test comes first so that the next two characters can be read. The casts matter
    // because tolower is undefined for negative char values.
    if (at + 3 > text.size() || text[at] != '<' || std::tolower(static_cast<unsigned char>(text[at + 1])) != 'b' ||
        std::tolower(static_cast<unsigned char>(text[at + 2])) != 'r')
        return 0;
    std::size_t i = at + 3;
    while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '/') ++i;
    // The result counts from "<" through ">": "<br />" gives 6, while "<brx>" and an unclosed
    // "<br" give 0.
    return i < text.size() && text[i] == '>' ? i + 1 - at : 0;
}

}  // namespace

// Shrinks the font size before passing it on: 10 becomes 8.66, the size many of the panel's labels
// give textDiv directly.
std::string decoTextDiv(float x, float y, float w, float h, float fontSize, const char* colour, const std::string& text,
                        const char* align, bool bold, float scale, bool wrap, const char* extraStyle) {
    return textDiv(x, y, w, h, fontSize * 0.866f, colour, text, align, bold, scale, wrap, extraStyle);
}

const char* runeQualityColor(const json& rune) {
    // A rune without a quality reads as 2 and, like any value outside 3 to 5, gets the default
    // colour.
    switch (jsonIntField(rune, "quality", 2)) {
        case 3: return "#7fd0ff";
        case 4: return "#d79bff";
        case 5: return "#ffb44d";
        default: return "#9dff8a";
    }
}

// Joins the effects with two spaces: finalHp 120 and finalSpeed 5 give "Vida +120  Velocidade +5".
// A positive "per" puts a percent sign after every value, and a key missing from the table is
// shown as it is.
std::string runeEffectText(const json& record) {
    const bool percent = jsonNumOr(record, "per", 0) > 0;
    const auto& labels = attributeLabels();
    std::string out;
    forEachProp(jsonMember(record, "props"), [&](const std::string& key, const json& value) {
        auto it = labels.find(key);
        if (!out.empty()) out += "  ";
        out += it != labels.end() ? it->second : key;
        out += " +" + fmtNumber(jsonAsDouble(value));
        if (percent) out += "%";
    });
    return out.empty() ? "Sem efeito" : out;
}

// A rune with exactly one property is titled after that property and its own name is dropped;
// otherwise the name is kept up to the first " (".
std::string runeTitle(const json& rune) {
    std::string name = jsonStr(rune, "name");
    if (name.size() > 1)
        if (std::size_t at = name.find(" ("); at != std::string::npos) name.resize(at);
    const json& props = jsonMember(rune, "props");
    // A lone scalar counts as one property, in line with how forEachProp visits it.
    const std::size_t count = props.is_structured() ? props.size() : (props.is_null() ? 0 : 1);
    if (count == 1) {
        // Takes the label from the effect text: "Vida +120" is cut to "Vida", giving "Runa de
        // Vida".
        std::string label = runeEffectText(rune);
        if (label.size() > 1)
            if (std::size_t at = label.find(" +"); at != std::string::npos) label.resize(at);
        name = "Runa de " + label;
        const json& quality = jsonMember(rune, "qualityLabel");
        if (const std::string text = jsonAsString(quality); !text.empty()) name += " " + text;
    }
    // Reached with an empty name when the record has none or the name began with " (".
    if (name.empty()) name = "Runa";
    return name + " Nv" + fmtNumber(jsonNumOr(rune, "level", 1));
}

std::string numberTextOf(double value) { return fmtThousands(value); }

std::string stripMarkup(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Breaks are tested before other tags, which are dropped without a trace; otherwise the
        // words on both sides of a break would run together.
        if (std::size_t br = breakTagAt(text, i)) {
            plain += " | ";
            i += br;
        } else if (text[i] == '<') {
            // A tag is "<", at least one character other than ">", then ">".
            const std::size_t close = text.find('>', i + 1);
            // "<>" and a "<" that is never closed are kept as text, one character at a time, so
            // the loop always advances.
            if (close != std::string::npos && close > i + 1) {
                i = close + 1;
            } else {
                plain.push_back(text[i++]);
            }
        } else {
            plain.push_back(text[i++]);
        }
    }
    // The second pass turns each run of blanks into one space and drops those at both ends. It
    // also absorbs the spaces put around a break: "A <br/> B" ends as "A | B".
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (isBlank(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace qz
