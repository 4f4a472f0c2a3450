// The item tooltip: one piece of markup built from an item and the player's
// level, used by the bag, the character window, chat links and every hover
// tooltip of the panels.
#include "inventory/ItemTooltip.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "game/GameHelpers.h"
#include "inventory/Items.h"
#include "panels/ItemTipText.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/scene/SceneHelpers.h"

namespace qz {

namespace {

using json = nlohmann::json;

int tipInt(const json& item, const char* key, int fallback) {
    return clampToInt<int>(jsonNumOr(item, key, fallback), fallback);
}

// Looked up with a prefix index of 1 to 5 less one, so the order matters.
const char* const kQualityPrefixes[] = {"Normal", "Forte", "Avançado", "Épico", "Lendário"};
// Indexed by the item's use category, 0 to 7. The first entry also serves categories outside that
// range, and the range check at the lookup relies on there being eight.
const char* const kCategoryCaptions[] = {"Item de mochila", "Equipamento", "Moda",    "Materiais",
                                         "Gemas",           "Pacote",      "Mascote", "Consumivel"};

// Searching backwards from position 0 can match only at the start, so the rest of a long text is
// not scanned.
bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

bool startsWithAny(const std::string& text, std::initializer_list<const char*> heads) {
    return std::any_of(heads.begin(), heads.end(), [&](const char* h) { return startsWith(text, h); });
}

// "Ataque: +15%": a short label and a value made only of figures, which the
// stat lines of the tooltip show instead.
bool isNumericStatLine(const std::string& piece) {
    // In "Ataque: +15%" the colon is at 6 and the rest "+15%" has only permitted characters, so it
    // counts. "Ataque: 15 por turno" fails on its letters. The limit of 23 counts bytes, so an
    // accented letter in the label takes two.
    const std::size_t colon = piece.find(": ");
    if (colon == std::string::npos || colon > 23) return false;
    const std::string rest = piece.substr(colon + 2);
    if (rest.empty()) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '%' || c == '+' || c == ',' || c == '-' || c == '.';
    });
}

// The quality word put before an equipment name, or "".
std::string qualityPrefix(const json& item, int quality) {
    // An explicit "preNameType" decides alone. Without one, "q" is read as groups of five, one
    // group per quality: q = 7 is group 2, second place, so it gives "Forte " if the item's
    // quality is 2 and nothing if it is another positive quality. q = 10 is still group 2, but
    // fifth place, so "Lendário ".
    int index = tipInt(item, "preNameType", 0);
    if (index < 1) {
        const int q = tipInt(item, "q", 0);
        if (q < 1) return {};
        if (quality > 0 && (q / 5 + (q % 5 != 0 ? 1 : 0)) != quality) return {};
        index = q % 5 == 0 ? 5 : q % 5;
    }
    // Still needed for an explicit "preNameType" above 5, which would read past the table.
    if (index < 1 || index > 5) return {};
    return std::string(kQualityPrefixes[index - 1]) + " ";
}

// Adds the description one paragraph per line, leaving out lines that repeat what the tooltip
// shows in its own rows. What is left out depends on whether the item is equipment and whether it
// has effect lines.
void appendDescription(std::string& out, const json& item, bool equipment, const std::string& plainName,
                       bool hasEffects) {
    std::string text = jsonFieldText(item, "description");
    if (text.empty()) text = jsonFieldText(item, "desc");
    if (text.empty()) return;
    std::size_t begin = 0;
    // The last line ends at the text's size, which puts `begin` one past it and ends the loop. The
    // `<=` lets a text ending in a newline give one last empty piece, which is skipped below.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        begin = end + 1;
        if (piece.empty() || piece == plainName) continue;
        if (startsWithAny(piece, {"Raridade:", "Empilha at", "PID:"})) continue;
        // Both spellings of the level line are listed because the comparison is by exact bytes,
        // accents included.
        if (equipment && startsWithAny(piece, {"Nível Exigido:", "Nivel Exigido:", "Fortificacao",
                                               "Bonus das estrelas", "Ativacao"}))
            continue;
        if (equipment && isNumericStatLine(piece)) continue;
        // These category lines go only when effect lines will be shown; otherwise they stay as
        // part of the description.
        if (hasEffects && startsWithAny(piece, {"Consumivel", "Material", "Item de mochila"})) continue;
        out += "<p>" + escapeRml(piece) + "</p>";
    }
}

std::string statLineText(const json& entry) {
    std::string text = jsonFieldText(entry, "label") + ": +" + numberText(jsonNumOr(entry, "value", 0.0));
    // "percent" is a flag: a nonzero value adds the sign and its size does not matter.
    if (jsonNumOr(entry, "percent", 0.0) != 0.0) text += "%";
    return text;
}


// Whether a colour the service names is one: "#" with 3, 4, 6 or 8 hex
// digits, or rgb()/rgba() of three or four numbers. It goes into a style
// attribute, where anything else could end the attribute or add properties.
bool isColourValue(const std::string& text) {
    // The cast matters: passing a negative char to isxdigit is undefined, and bytes of accented
    // letters can be negative.
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (!text.empty() && text[0] == '#') {
        const std::size_t digits = text.size() - 1;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return false;
        return std::all_of(text.begin() + 1, text.end(), hex);
    }
    std::size_t open = 0;
    if (text.rfind("rgb(", 0) == 0) open = 4;
    else if (text.rfind("rgba(", 0) == 0) open = 5;
    else return false;
    // The prefix has matched by now, so the text is not empty and back() is valid.
    if (text.back() != ')') return false;
    // Counts comma-separated parts, each of which must hold a digit. "rgba(141, 98, 255, 0.5)" has
    // three commas, so four parts, and passes. "rgb(1,,2)" fails at the second comma, and
    // "rgb(1,2,3,)" fails at the end because its last part is empty.
    int parts = 1;
    bool digit = false;  // the part read so far holds a digit
    // Stops before the closing bracket, which was checked above; another bracket inside is refused
    // like any other stray character.
    for (std::size_t i = open; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') {
            if (!digit) return false;
            ++parts;
            digit = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c != '.' && c != ' ' && c != '%') {
            return false;
        }
    }
    return digit && (parts == 3 || parts == 4);
}

}  // namespace

// The text is escaped but the class is written as it stands, so callers must pass a class name
// that is valid inside the attribute. The calls below use fixed words.
std::string tooltipLine(const std::string& secondClass, const std::string& text) {
    return "<div class=\"ln " + secondClass + "\">" + escapeRml(text) + "</div>";
}

const char* qualityTextColor(int quality) { return itemQualityNameColor(quality); }

const char* qualityBorderColor(int quality) { return itemQualityBorder(quality); }

const char* qualityColorName(int quality) { return itemQualityColorName(quality); }

// Changes only the letters A to Z. The bytes of multi-byte UTF-8 characters lie outside that
// range, so "É" stays as it is and the text remains valid.
std::string toLowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Builds the markup from top to bottom in one string, so the order of the blocks is the order on
// screen. The item is only read, and the player matters just for the level that the equipment
// requirement is compared with. Texts from the item are escaped on their way in.
std::string Game::itemTooltipRml(const json& item) {
    const bool equipment = isEquipmentItem(item);
    const int quality = itemQuality(item);
    const int kind = tipInt(item, "kind", 0);
    const int position = tipInt(item, "position", 0);
    // A plain item gets no element, rarity or item class lines, and the equipment sections are
    // told about it as well.
    const bool plain = position == 22 || kind == 13;
    const std::string plainName = itemDisplayName(item);
    const std::string name = (equipment ? qualityPrefix(item, quality) : std::string()) + plainName;
    // The star count may come in either field; the larger one is used, and a missing field counts
    // as 0.
    const int stars = clampToInt<int>(std::max(jsonNumOr(item, "upgradeNum", 0.0), jsonNumOr(item, "starLevel", 0.0)));
    // Celestial items do not get the row of stars. Those at position 15 show their count in the
    // growth line instead.
    const bool celestial = position == 15 || jsonFieldText(item, "celestialWeapon") == "1";
    const std::int64_t stack = itemStackCount(item);
    const int reqLevel = tipInt(item, "reqLevel", 0);
    const std::string color = qualityTextColor(quality);
    const std::vector<std::string> effects = itemEffectLines(item);

    std::string out;
    out.reserve(1024);
    // Opens the header and, inside it, the icon box. The box is closed just before the name, and
    // the header only after the sublime, aura and element marks, so those share the name's line.
    out += "<div class=\"th\" style=\"color: " + color + ";\"><div class=\"ti\" style=\"border-color: " + color + ";\">";
    std::string icon = jsonFieldText(item, "iconPath");
    if (icon.empty()) icon = iconPath(jsonFieldText(item, "iconCode"));
    if (!icon.empty()) {
        // A path that already carries a "#cf=" part keeps it; the item's own hue suffix is added
        // only where there is none.
        if (icon.find("#cf=") == std::string::npos) icon += itemIconHueSuffix(item);
        out += "<img src=\"" + escapeRml(icon) + "\"/>";
    }
    out += "</div>" + escapeRml(name);
    if (equipment) {
        if (const int sublime = tipInt(item, "sublimeId", 0); sublime > 0)
            out += "<span style=\"color: #ffcf5a;\"> +" + std::to_string(sublime) + "</span>";
        if (const int aura = auraGradeOf(item); aura > 0)
            out += std::string("<span style=\"color: ") + auraGradeColor(aura) + ";\"> Aura " + auraGradeRoman(aura) +
                   "</span>";
        const std::string element = plain ? std::string() : jsonFieldText(item, "elementName");
        if (!element.empty()) {
            std::string elementColor = jsonFieldText(item, "elementColor");
            // The colour goes into a style attribute, so a value that does not pass the check is
            // replaced by a fixed one and the element name is still shown.
            if (!isColourValue(elementColor)) elementColor = "#8d62ff";
            out += "<span style=\"color: " + elementColor + ";\">[" + escapeRml(element) + "]</span>";
        }
    }
    out += "</div>";

    if (equipment && stars > 0 && !celestial) {
        // The row is at least as long as the stars earned and stops at 15. With no "starMax", 3
        // stars give 10 icons with 3 filled, and 12 stars give 12 icons, all filled. A "starMax"
        // of 20 still draws 15.
        const int most = std::max(std::max(tipInt(item, "starMax", 10), 1), stars);
        out += "<div class=\"stars\">";
        for (int i = 0; i < most && i < 15; ++i)
            out += i < stars ? "<img class=\"f\" src=\"img/star.png\"/>" : "<img src=\"img/star.png\"/>";
        out += "</div>";
    }
    out += jsonNumOr(item, "binded", 0.0) != 0.0 ? "<div class=\"bind fx\">Fixado</div>"
                                                   : "<div class=\"bind\">Desfixado</div>";
    if (equipment) {
        // Falls back from the position name to the type label and then to a fixed word. Only the
        // position name gets the caption in front.
        std::string status = jsonFieldText(item, "positionName");
        if (!status.empty()) {
            status = "Posição do Equip.: " + status;
        } else {
            status = jsonFieldText(item, "equipTypeLabel");
            if (status.empty()) status = "Equipamento";
        }
        out += "<div class=\"status\">" + escapeRml(status) + "</div>";
        // The growth line reuses the star count against a fixed 20. Stage and order are added only
        // when their values are above 0.
        if (position == 15) {
            out += "<div class=\"ln\" style=\"color: #ffcf66; font-weight: bold;\">Crescimento " +
                   std::to_string(stars) + "/20";
            if (const int stageMax = tipInt(item, "mwStageMax", 0); stageMax > 0)
                out += "  ·  Estágio " + std::to_string(tipInt(item, "mwStage", 0)) + "/" + std::to_string(stageMax);
            if (const int order = tipInt(item, "mwOrder", 0); order > 0) out += "  ·  Ordem " + std::to_string(order);
            out += "</div>";
        }
    }
    appendDescription(out, item, equipment, plainName, !effects.empty());
    if (!plain && quality >= 1)
        out += "<div class=\"ln\" style=\"color: " + color + ";\">Raridade: " + qualityColorName(quality) + ".</div>";
    if (!equipment && !plain) {
        std::string type = jsonFieldText(item, "typeLabel");
        if (type.empty()) {
            const int category = itemUseCategory(item);
            // The range check keeps an unknown category from reading outside the captions.
            type = category >= 0 && category <= 7 ? kCategoryCaptions[category] : kCategoryCaptions[0];
        }
        out += tooltipLine("", "Classe do item: " + type);
        if (const std::string target = jsonFieldText(item, "useTargetLabel"); !target.empty())
            out += tooltipLine("", "usar em: " + target);
        if (reqLevel > 0) out += tooltipLine("", "nível exigido: " + std::to_string(reqLevel));
        if (const std::string job = jsonFieldText(item, "reqClassText"); !job.empty())
            out += tooltipLine("", "profissão exigida: " + job);
    }
    const json* statLines = jsonFind(item, "statLines");
    // Each entry is either an object with a label or a finished text; other entries are skipped.
    // Because the array test is part of this condition, equipment without a "statLines" array goes
    // on to the quantity test below.
    if (equipment && statLines && statLines->is_array()) {
        for (const json& entry : *statLines) {
            if (entry.is_object() && !jsonFieldText(entry, "label").empty())
                out += tooltipLine("stat", statLineText(entry));
            else if (entry.is_string())
                out += tooltipLine("stat", jsonAsString(entry));
        }
    } else if (stack > 1) {
        out += tooltipLine("stat", "Quantidade:" + std::to_string(stack));
    }
    for (const std::string& effect : effects) out += tooltipLine("good", effect);
    if (equipment) {
        // The level comes from the player's stats under the first name that is found, with
        // playerLevel as the fallback. A player at exactly the required level is not marked as too
        // low: 30 against 30 stays neutral, 29 is shown as danger.
        const int level = clampToInt<int>(statByNames(*this, {"level", "lev", "lv"}, static_cast<float>(playerLevel)));
        if (reqLevel > 0)
            out += tooltipLine(level < reqLevel ? "danger" : "", "Nivel Exigido: " + std::to_string(reqLevel));
        if (const std::string cls = jsonFieldText(item, "reqClassLabel"); !cls.empty())
            out += tooltipLine("", "Usar em: " + cls);
        const int endureMax = tipInt(item, "endureMax", 0);
        if (endureMax > 0 && kind != 11) {
            // Without "endureLeft" the piece counts as undamaged, so a maximum of 50 reads 50/50.
            // Danger starts below 1, not at a low share of the maximum.
            const int left = tipInt(item, "endureLeft", endureMax);
            out += tooltipLine(left < 1 ? "danger" : "", "Resistência do Equipamento: " + std::to_string(left) + "/" +
                                                             std::to_string(endureMax));
        }
        // Hands over the facts worked out above, so the sections judge plain, celestial and stars
        // the same way as the header did.
        out += equipmentSectionsRml(item, EquipmentSectionFacts{plain, celestial, stars});
    } else if (stack >= 2) {
        out += tooltipLine("", "Na mochila: " + std::to_string(stack));
    }
    // The counterpart for items that are not equipment: they show a maximum only, since the
    // remaining endurance is printed in the equipment branch.
    if (const int endureMax = tipInt(item, "endureMax", 0); endureMax > 0 && !plain && !equipment)
        out += tooltipLine("", "Resistencia Maxima: " + std::to_string(endureMax));
    if (const std::string duration = jsonFieldText(item, "effectDurationText"); !duration.empty())
        out += tooltipLine("", "Duracao do efeito: " + duration);
    // The field must be present and 0. An item that says nothing about trading gets no line, and
    // neither does a value that cannot be read as a number, through the default of 1.
    if (jsonFind(item, "tradable") && jsonNumOr(item, "tradable", 1.0) == 0.0)
        out += tooltipLine("", "Nao comercializavel");
    // The price is per piece, so "cada" is added from a stack of two on. A missing, zero or
    // negative price prints nothing.
    if (const double price = jsonNumOr(item, "sellPrice", 0.0); price > 0.0)
        out += tooltipLine("", "Preco de venda: " + numberText(price) + " Prata" + (stack >= 2 ? " cada" : ""));
    return out;
}

}  // namespace qz
