// The sections only equipment tooltips carry: server-defined sections with
// sockets and wing feathers, the celestial skill, attached properties, set
// and network bonuses, the artifact's magic, the forge bonus and the maker.
// Each is built only when its keys are there.
#include "inventory/ItemTooltip.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "inventory/Items.h"
#include "panels/ItemTipText.h"
#include "util/Escape.h"
#include "util/Format.h"
#include "util/Json.h"
#include "world/scene/WorldBuffs.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Checking for an array here lets each caller iterate the result directly. A missing key and a
// value of another type both come back as null, so callers can't tell them apart. The pointer
// refers into the caller's JSON and lasts only as long as that does.
const json* sectionList(const json& value, const char* key) {
    const json* found = jsonFind(value, key);
    return found && found->is_array() ? found : nullptr;
}

// Builds one "sec" block per server entry, in the order the array gives them. The title, its
// colour and the text lines come from the item, so the title and colour are escaped before they
// enter the markup.
std::string extraSections(const json& item) {
    const json* sections = sectionList(item, "extraSections");
    if (!sections) return {};
    std::string out;
    for (const json& section : *sections) {
        // "lines" decides whether a section exists at all. Without that array the entry is dropped
        // along with its sockets and feathers, while an empty array still yields a title.
        const json* lines = sectionList(section, "lines");
        if (!lines) continue;
        out += "<div class=\"sec\"><div class=\"stl\" style=\"color: " + escapeRml(jsonFieldText(section, "color")) +
               ";\">" + escapeRml(jsonFieldText(section, "title")) + "</div>";
        for (const json& line : *lines)
            if (line.is_string()) out += tooltipLine("", jsonAsString(line));
        if (const json* slots = sectionList(section, "slots"); slots && !slots->empty()) {
            out += "<div class=\"jw\">";
            // The clamp keeps the image name within jewel_0 to jewel_14: a slot of 20 shows
            // jewel_14 and one of -3 shows jewel_0. Entries that are not numbers draw nothing.
            for (const json& slot : *slots)
                if (slot.is_number())
                    out += "<img src=\"img/jewel_" + std::to_string(std::clamp(jsonAsInt(slot), 0, 14)) + ".png\"/>";
            out += "</div>";
        }
        if (const json* wings = sectionList(section, "wingSlots"); wings && !wings->empty()) {
            out += "<div class=\"jw wf\">";
            // Here the number is only a flag: 0 draws the empty hole and any other value a
            // feather.
            for (const json& slot : *wings)
                if (slot.is_number())
                    out += jsonAsInt(slot) != 0 ? "<img src=\"img/wing_feather.png\"/>" : "<img src=\"img/wing_hole.png\"/>";
            out += "</div>";
        }
        out += "</div>";
    }
    return out;
}

// The main skill of a celestial weapon, or null when it has none with a name.
const json* celestialMain(const json& item) {
    // Each level is checked for being an object before it is read. The returned pointer refers
    // into item, and a null result also lets equipmentSectionsRml show the artifact section
    // instead.
    const json* skill = jsonFind(item, "celestialSkill");
    if (!skill || !skill->is_object()) return nullptr;
    const json* main = jsonFind(*skill, "main");
    if (!main || !main->is_object() || jsonFieldText(*main, "name").empty()) return nullptr;
    return main;
}

// Call this only with the non-null result of celestialMain for the same item, which has already
// established that "celestialSkill" is an object. Lines are gathered first and wrapped in the
// titled block at the end.
std::string celestialSection(const json& item, const json& main) {
    const json& skill = jsonMember(item, "celestialSkill");
    std::string lines;
    // A missing level reads as 0 and so counts as locked. A locked skill keeps its name, in grey
    // and without a level, gets "(bloqueada)" in place of the maximum, and has its effect text
    // left out.
    const bool mainOpen = jsonNumOr(main, "level", 0.0) > 0.0;
    std::string mainName = jsonFieldText(main, "name");
    if (mainOpen) mainName += " " + levelTicks(jsonNumOr(main, "level", 0.0));
    lines += tipLineDiv("", tipSpan("font-weight: bold;", "Magia: ") +
                                tipSpan(mainOpen ? "font-weight: bold; color: #8ff0a4;" : "font-weight: bold; color: #c9c9c9;",
                                        mainName) +
                                (mainOpen ? tipSpan("opacity: 0.5;", " / máx " + levelTicks(jsonNumOr(main, "maxLevel", 0.0)))
                                          : tipSpan("color: #ff6b6b;", " (bloqueada)")));
    if (const std::string effect = jsonFieldText(main, "effect"); mainOpen && !effect.empty())
        lines += tipLineDiv("opacity: 0.7; font-size: 9.5dp; margin-left: 10dp;", escapeRml(effect));
    // Growth lines are requested for locked skills too, unlike the effect text above.
    lines += tooltipGrowthLines(main);
    if (const json* growing = sectionList(skill, "growing"); growing && !growing->empty()) {
        lines += tipLineDiv("font-weight: bold; color: #cfe0f0; margin-top: 3dp;", "Habilidade crescente:");
        for (const json& entry : *growing) {
            if (!entry.is_object()) continue;
            // Growing skills follow the same rule as the main one, each judged by its own level,
            // so open and locked entries can stand side by side.
            const bool open = jsonNumOr(entry, "level", 0.0) > 0.0;
            const std::string levelPart =
                open ? tipSpan("color: #ffe66d;", levelTicks(jsonNumOr(entry, "level", 0.0))) +
                           tipSpan("opacity: 0.5;", " / máx " + levelTicks(jsonNumOr(entry, "maxLevel", 0.0)))
                     : tipSpan("color: #ff6b6b;", "(bloqueada)");
            lines += tipLineDiv("margin-top: 2dp;", escapeRml("· ") + tipSpan("font-weight: bold;", jsonFieldText(entry, "name")) +
                                                        " " + levelPart);
            if (const std::string effect = jsonFieldText(entry, "effect"); open && !effect.empty())
                lines += tipLineDiv("opacity: 0.65; font-size: 9.5dp; margin-left: 10dp;", escapeRml(effect));
            lines += tooltipGrowthLines(entry);
        }
    }
    lines += tipLineDiv("opacity: 0.6; font-size: 9dp;",
                        escapeRml("Crescimento atual da arma: " + numberText(jsonNumOr(skill, "growth", 0.0))));
    return "<div class=\"sec\"><div class=\"stl\" style=\"color: #7fd0ff;\">Habilidade Celestial</div>" + lines + "</div>";
}

// These lines go out without a surrounding "sec" block, unlike the other sections. The heading
// appears once the array has an entry, and entries that are not objects are skipped.
std::string blessingSection(const json& item) {
    const json* blessing = sectionList(item, "blessing");
    if (!blessing || blessing->empty()) return {};
    std::string out = "<div class=\"ln\" style=\"color: #ffff00;\">Propriedade Anexada:</div>";
    for (const json& entry : *blessing) {
        if (!entry.is_object()) continue;
        out += "<div class=\"ln\">" + escapeRml(jsonFieldText(entry, "label")) + ": <span style=\"color: " +
               escapeRml(jsonFieldText(entry, "color")) + ";\">" + escapeRml(jsonFieldText(entry, "value")) + "</span>";
        // Only a real boolean true adds the mark; a number 1 or a string "true" does not.
        const json* complete = jsonFind(entry, "complete");
        if (complete && complete->is_boolean() && jsonAsBool(*complete))
            out += "<span style=\"color: #fa5b05;\">(Completo)</span>";
        out += "</div>";
    }
    return out;
}

// Gathers the lines first, so that the heading appears only if at least one of them applies.
std::string setAndNetworkSection(const json& item) {
    std::string lines;
    if (const double pct = jsonNumOr(item, "elementCriticalPct", 0.0); pct > 0.0)
        lines += tooltipLine("", "Ressonancia Elemental: Critico +" + numberText(pct) + "%");
    if (const double pct = jsonNumOr(item, "elementSpeedPct", 0.0); pct > 0.0)
        lines += tooltipLine("", "Ressonancia Elemental: Velocidade +" + numberText(pct) + "%");
    if (const json* bonus = sectionList(item, "suitBonusLines")) {
        for (const json& entry : *bonus) {
            const std::string label = jsonFieldText(entry, "label");
            if (!entry.is_object() || label.empty()) continue;
            std::string text = label + ": +" + numberText(jsonNumOr(entry, "value", 0.0));
            // "percent" is a flag and not the amount: value 5 with percent 1 ends in "+5%", with
            // percent 0 in "+5".
            if (jsonNumOr(entry, "percent", 0.0) != 0.0) text += "%";
            lines += tooltipLine("", text);
        }
    }
    // The two states are independent: netActive governs the partner name and network label,
    // suitActive the set line further down.
    const bool netActive = jsonNumOr(item, "netActive", 0.0) != 0.0;
    const bool suitActive = jsonNumOr(item, "suitActive", 0.0) != 0.0;
    if (const std::string name = jsonFieldText(item, "activeEquipName"); !name.empty())
        lines += tooltipActiveLines(netActive, "Ativa com: " + name);
    if (const std::string label = jsonFieldText(item, "netLabel"); !label.empty())
        lines += tooltipActiveLines(netActive, label);
    const std::string suitLabel = jsonFieldText(item, "suitLabel");
    // "suitActive" is tested for presence here, so a value of 0 still shows the label, in its
    // inactive form. If the view, the label or that key is missing, the generic text takes over,
    // and only for sets of more than one piece.
    if (jsonFind(item, "suitView") && !suitLabel.empty() && jsonFind(item, "suitActive")) {
        lines += tooltipActiveLines(suitActive, suitLabel);
    } else if (const double size = jsonNumOr(item, "suitSize", 0.0); size > 1.0) {
        lines += tooltipActiveLines(suitActive, "Conjunto completo: equipe as " + numberText(size) + " pecas para ativar");
    }
    if (lines.empty()) return {};
    return "<div class=\"sec\"><div class=\"stl\">Conjunto / Rede</div>" + lines + "</div>";
}

}  // namespace

// The order of the appends is the order on screen. Each builder returns an empty string when it
// has nothing, so the results can be joined without checks.
std::string equipmentSectionsRml(const json& item, const EquipmentSectionFacts& facts) {
    std::string out = extraSections(item);
    // Kept for two uses: it supplies the celestial section and, when not null, suppresses the
    // artifact section below.
    const json* main = celestialMain(item);
    if (main) out += celestialSection(item, *main);
    out += blessingSection(item);
    // A plain item loses only this section; the others still depend on their own keys.
    if (!facts.plain) out += setAndNetworkSection(item);
    if (const std::string artifact = jsonFieldText(item, "artifactSkillName"); !main && !artifact.empty()) {
        out += "<div class=\"sec\"><div class=\"stl\">Magia do Artefato</div>" + tooltipLine("", artifact);
        if (const std::string effect = jsonFieldText(item, "artifactSkillEffect"); !effect.empty())
            out += tooltipLine("good", effect);
        out += "</div>";
    }
    // All three conditions must hold: a celestial weapon, an item without stars or a bonus of 0
    // shows no forge line. With 3 stars and a bonus of 12, an ordinary item gets "+12% bonus de
    // forja".
    if (const double bonus = jsonNumOr(item, "starBonusPct", 0.0); !facts.celestial && facts.stars > 0 && bonus > 0.0)
        out += "<div class=\"sec\">" + tooltipLine("", "+" + numberText(bonus) + "% bonus de forja") + "</div>";
    if (const std::string maker = jsonFieldText(item, "maker"); !maker.empty())
        out += "<div class=\"sec\">" + tooltipLine("maker", "Forjado por: " + maker) + "</div>";
    return out;
}

}  // namespace qz
