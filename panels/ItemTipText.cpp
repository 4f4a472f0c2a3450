// Tooltip texts shared by the item tooltip and the bag's pet card.
#include "panels/ItemTipText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/ui/UiHelpers.h"
#include "util/Json.h"
#include "util/Escape.h"

namespace qz {

namespace {

std::string lowerCased(std::string text) {
    // The unsigned cast is needed because tolower is undefined for negative values other than EOF.
    // Working byte by byte keeps the length, which addTipLine relies on when it cuts by an offset
    // found in the lowered text.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Runs of blanks become one space between words; the ends are trimmed.
std::string collapseBlanks(const std::string& text) {
    std::string out;
    bool pendingSpace = false;
    for (char c : text) {
        if (isBlank(c)) {
            // Only noted here and written before the next word, so blanks at either end leave
            // nothing: "  a \n b " becomes "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(' ');
        pendingSpace = false;
        out.push_back(c);
    }
    return out;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<std::string> itemEffectLines(const nlohmann::json& item) {
    std::vector<std::string> out;
    if (!item.is_object()) return out;
    auto it = item.find("effectLines");
    if (it == item.end() || !it->is_array()) return out;
    for (const auto& line : *it)
        if (std::string text = jsonAsString(line); !text.empty()) out.push_back(std::move(text));
    return out;
}

// lines and keys grow together: keys holds the lowered form of each line taken, so pass the same
// pair for all lines of one tooltip.
void addTipLine(std::vector<std::string>& lines, std::vector<std::string>& keys, const std::string& text,
                const std::string& prefix) {
    std::string collapsed = collapseBlanks(text);
    if (collapsed.empty()) return;
    // The filter below sees the text without its prefix: "0% dano" falls out for its leading zero
    // and "Defesa -1" for its ending, while "Defesa -10" stays.
    const std::string key = lowerCased(collapsed);
    // Placeholder values the service sends for missing numbers.
    if (key[0] == '0' || key.find("null") != std::string::npos || key.find("undefined") != std::string::npos ||
        endsWith(key, "-1"))
        return;
    // rfind at position 0 is a test for a leading match. "Efeito: Cura 5" becomes "Cura 5".
    if (key.rfind("efeito:", 0) == 0) {
        collapsed.erase(0, 7);
        const std::size_t first = collapsed.find_first_not_of(' ');
        collapsed.erase(0, first == std::string::npos ? collapsed.size() : first);
    }
    const std::string line = prefix + collapsed;
    // The prefix is part of the key, so the same text under another prefix is a line of its own.
    // Of lines that differ only in case, the first spelling stays.
    const std::string lineKey = lowerCased(line);
    if (std::find(keys.begin(), keys.end(), lineKey) != keys.end()) return;
    keys.push_back(lineKey);
    lines.push_back(line);
}

std::string tipLineDiv(const std::string& style, const std::string& innerRml) {
    // innerRml goes in as markup, so the caller escapes any plain text in it; tipSpan escapes its
    // own text.
    return "<div class=\"ln\" style=\"" + style + "\">" + innerRml + "</div>";
}

std::string tipSpan(const std::string& style, const std::string& text) {
    return "<span style=\"" + style + "\">" + escapeRml(text) + "</span>";
}

void appendTipCell(std::string& markup, float left, float top, float width, const std::string& cls,
                   const std::string& align, const std::string& text) {
    // Holds only the opening tag, so cls and align must be short; the text is appended separately
    // and may have any length.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "<div class=\"%s\" style=\"left:%.1fdp; top:%.1fdp; width:%.1fdp; text-align:%s;\">", cls.c_str(),
                  left, top, width, align.c_str());
    markup += buffer;
    markup += escapeRml(text);
    markup += "</div>";
}

std::string tooltipGrowthLines(const nlohmann::json& item) {
    const int growth = jsonInt(item, "reqGrowth", 0, kJsonLoose);
    const int level = jsonInt(item, "reqLevel", 0, kJsonLoose);
    // A required level of 1 or less counts as no requirement.
    if (growth <= 0 && level <= 1) return "";
    std::string req;
    if (growth > 0) req = "crescimento da arma " + std::to_string(growth);
    if (level > 1) {
        if (!req.empty()) req += " + ";
        req += "nível do personagem " + std::to_string(level);
    }
    std::string lead = "Libera com ";
    if (jsonDouble(item, "level", 0, kJsonLoose) > 0) {
        // The number is written as that many strokes, and the clamp keeps a negative one from
        // becoming a huge size. With level 2, nextLevel 3, growth 30 and reqLevel 20, the line
        // reads "Nv III libera com crescimento da arma 30 + nível do personagem 20."
        const int next = std::clamp(jsonInt(item, "nextLevel", 0, kJsonLoose), 1, 9);
        lead = "Nv " + std::string(static_cast<std::size_t>(next), 'I') + " libera com ";
    }
    return tipLineDiv("color: #ffcf66; opacity: 0.72; font-size: 9dp; margin-left: 10dp;",
                      escapeRml(lead + req + "."));
}

std::string tooltipActiveLines(bool active, const std::string& text) {
    // Each branch closes the class attribute itself: "bdg on" when active, plain "bdg" otherwise.
    return std::string("<div class=\"ln\"><span class=\"bdg") + (active ? " on\">[Ativo] " : "\">[Inativo] ") +
           "</span>" + escapeRml(text) + "</div>";
}

std::string jsonFieldText(const nlohmann::json& value, const std::string& key) {
    if (!value.is_object()) return "";
    auto it = value.find(key);
    if (it == value.end()) return "";
    if (it->is_string()) return jsonAsString(*it);
    // An unsigned value is printed as the signed 64-bit number of its bits.
    if (it->is_number_unsigned())
        return std::to_string(static_cast<long long>(std::strtoull(jsonAsIntegerText(*it).c_str(), nullptr, 10)));
    // is_number_integer() is true for unsigned values as well, so the unsigned case has to come
    // first.
    if (it->is_number_integer()) return std::to_string(jsonAsInt64(*it));
    if (it->is_number_float()) {
        char buffer[64];
        // %g keeps six significant digits and drops trailing zeros: 2.50 gives "2.5" and 1234567.0
        // gives "1.23457e+06".
        std::snprintf(buffer, sizeof buffer, "%g", jsonAsDouble(*it));
        return buffer;
    }
    // Booleans, null, arrays and objects count as no text.
    return "";
}

}  // namespace qz
