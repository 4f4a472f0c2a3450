#pragma once
// The pure rules of the NPC dialog: how the NPC's quests are ordered, how
// the teleport list text is read, which function button an NPC type gives,
// the quiz answer markup and the translation of quest texts. Kept apart from
// qz::Game so the tables can be tested on their own.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quests/npc/NpcDialogState.h"

namespace qz {

// Quest a goes before quest b in the dialog: repeat quests first, then the
// higher normalised state, then the smaller numeric "qid".
bool npcQuestBefore(const nlohmann::json& a, const nlohmann::json& b);
// Stable sort by npcQuestBefore.
void sortNpcQuests(std::vector<nlohmann::json>& quests);

// Reads a "funcInfo" text ("12,Norte,10|13,Sul"): entries split by '|',
// fields by ','; entries without a positive map id are skipped but counted.
std::vector<NpcTeleport> parseNpcTeleports(const std::string& funcInfo);

// The (key, label) function button an NPC type gives; an empty key when the
// type has none.
std::pair<std::string, std::string> npcTypeFunc(int npcType);

// The four quiz answer buttons for the options of the first four quests.
std::string npcQuizAnswersRml(const std::vector<nlohmann::json>& quests);

// When the language pack is on and `record` is an object, each member of
// `members` that holds a string is replaced by its translation under
// `section` and `key`, the current text being the fallback.
void localizeFields(const std::string& section, const std::string& key, nlohmann::json& record,
                    const std::vector<std::string>& members);

// The leading decimal integer of an act id ("12x" -> 12, "-3" -> -3), 0 when
// the text does not begin with a number.
long long npcActIdNumber(const std::string& id);

}  // namespace qz
