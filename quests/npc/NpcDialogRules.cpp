/*
 * Turns the server's description of an NPC into ordered lists, button keys and markup that the
 * dialog can store and show. Quests pass through a three-level comparison, and teleport text is
 * split and trimmed before its numbers are read. Quiz answers take their ids from list position,
 * so the quests must be sorted before that markup is built. Translation overwrites the record it
 * receives, so a caller that needs the original text has to pass a copy.
 */
#include "quests/npc/NpcDialogRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "hud/settings/LanguagePack.h"
#include "quests/record/QuestRecord.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// The quest's "qid" as a number (0 when absent); "questId" is not consulted.
double npcRulesQidNumber(const nlohmann::json& quest) { return jsonNumOr(quest, "qid", 0.0); }

// Trims spaces, carriage returns and line feeds at both ends.
std::string npcRulesTrimField(const std::string& text) {
    const char* blanks = " \r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Keeps empty pieces: "a,,b" gives three parts, and an empty text gives one empty part. The result
// therefore has at least one element, which lets parseNpcTeleports read fields[0] unchecked.
std::vector<std::string> npcRulesSplitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

bool npcQuestBefore(const nlohmann::json& a, const nlohmann::json& b) {
    const bool repeatA = isRepeatQuest(a);
    const bool repeatB = isRepeatQuest(b);
    if (repeatA != repeatB) return repeatA;
    const int stateA = questStateOf(a);
    const int stateB = questStateOf(b);
    // State 104 comes before 102. On a tie the ids compare as numbers, so 7 precedes 12, where
    // text order would reverse them.
    if (stateA != stateB) return stateA > stateB;
    return npcRulesQidNumber(a) < npcRulesQidNumber(b);
}

void sortNpcQuests(std::vector<nlohmann::json>& quests) {
    std::stable_sort(quests.begin(), quests.end(), npcQuestBefore);
}

std::vector<NpcTeleport> parseNpcTeleports(const std::string& funcInfo) {
    std::vector<NpcTeleport> out;
    const std::vector<std::string> entries = npcRulesSplitText(funcInfo, '|');
    for (std::size_t position = 0; position < entries.size(); ++position) {
        std::vector<std::string> fields = npcRulesSplitText(entries[position], ',');
        for (std::string& f : fields) f = npcRulesTrimField(f);
        // Text that is empty or does not start with a number reads as 0 and is dropped by the next
        // test.
        const long long mapId = std::strtoll(fields[0].c_str(), nullptr, 10);
        if (mapId <= 0) continue;  // skipped, but its position still counts
        NpcTeleport t;
        // With "12,Norte|0,X|13,Sul" the ids are 0 and 2, so the id sent back still points at the
        // right entry of the original text.
        t.id = static_cast<int>(std::min<std::size_t>(position, INT_MAX));
        t.mapId = static_cast<int>(std::min<long long>(mapId, INT_MAX));
        t.name = fields.size() > 1 && !fields[1].empty() ? fields[1] : "Opcao " + std::to_string(position + 1);
        // The cost is the first all-digit field from the third onward: "12,Norte,x,10" gives "10".
        // With none, it stays empty.
        for (std::size_t i = 2; i < fields.size(); ++i) {
            if (!fields[i].empty() && isAllDigits(fields[i])) {
                t.cost = fields[i];
                break;
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::pair<std::string, std::string> npcTypeFunc(int npcType) {
    switch (npcType) {
    case 3: return {"mail", "Correio"};
    case 5: return {"auction", "Leilão"};
    case 6: return {"skill", "Habilidades"};
    case 7: return {"bank", "Armazém"};
    case 8: return {"heal", "Cura"};
    case 13: return {"callboard", "Quadro de Missões"};
    case 16: return {"tutor", "Assistente"};
    case 17: return {"guild", "Clã"};
    default: return {};
    }
}

std::string npcQuizAnswersRml(const std::vector<nlohmann::json>& quests) {
    static const char* const kLetters[4] = {"A", "B", "C", "D"};
    std::string rml;
    // Fewer than four quests give fewer buttons. The third quest becomes id 990622 with the text
    // "C) " and its escaped option.
    for (int i = 0; i < 4 && i < static_cast<int>(quests.size()); ++i) {
        rml += "<button class=\"fbtn\" data-act=\"quiz\" data-id=\"" + std::to_string(990620 + i) +
               "\" style=\"display: block; width: 100%; height: auto; min-height: 28dp; line-height: 18dp; "
               "margin: 0 0 5dp 0; padding: 4dp 8dp; text-align: left; white-space: normal;\">" +
               kLetters[i] + ") " + escapeRml(jsonText(quests[static_cast<std::size_t>(i)], "option")) +
               "</button>";
    }
    return rml;
}

void localizeFields(const std::string& section, const std::string& key, nlohmann::json& record,
                    const std::vector<std::string>& members) {
    if (!languagePackOn() || !record.is_object()) return;
    for (const std::string& name : members) {
        auto it = record.find(name);
        // Absent and non-string members are skipped, so translation adds no new keys to the
        // record.
        if (it == record.end() || !it->is_string()) continue;
        const std::string current = jsonAsString(*it);
        *it = translateText(section, key, name, current);
    }
}

// A number too large for long long is held at that type's limit by strtoll.
long long npcActIdNumber(const std::string& id) { return std::strtoll(id.c_str(), nullptr, 10); }

}  // namespace qz
