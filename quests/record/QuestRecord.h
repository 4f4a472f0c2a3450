#pragma once
// Reading a quest record: quests stay JSON objects read by key with
// defaults. The state numberings, the type tags and group names, the title
// colours and the small predicates the NPC dialog, the quest tip and the
// quest manager share.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A raw "state" with the short numbering mapped onto the long one
// (1 -> 102, 2 -> 103, 3 -> 104; others unchanged).
int normQuestState(int rawState);
// The quest's "state" (missing: 0), normalised.
int questStateOf(const nlohmann::json& quest);
// A raw state that lets the quest be taken (1 or 102).
bool questCanAccept(int rawState);
// A raw state that lets the quest be handed in (3 or 104).
bool questCanFinish(int rawState);
// A repeating quest: "loop" not 0, or an "eventOptionIndex" of at least 0.
bool isRepeatQuest(const nlohmann::json& quest);
// How strongly a normalised state makes the NPC greet: 104 -> 4, 102 -> 3,
// 103 -> 2, 101 -> 1, others 0.
int questGreetingRank(int normState);
// Every character a decimal digit (true for an empty text).
bool isAllDigits(std::string_view text);
// The quest's id text: "qid", or "questId" when that reads empty.
std::string questQidText(const nlohmann::json& quest);

// The type tag ("[novato]" …), empty for types without one; never "[diário]".
const char* questTypeLabel(int type);
// The group name of a type; "Outras missões" outside 1..12.
std::string questGroupName(int type);
// Title colours by "color" clamped to 0..8 (upper-case hex).
extern const char* const questColors[9];
// Capture-target quality names by colour 0..4 (readers use 1..4).
extern const char* const questQualityNames[5];
// "color" clamped to 0..8.
int questColorIndex(double colour);

// A number as a short text: whole values (within 1e-9) as integers, others
// "%.2f" without trailing zeros or point (the panels' number text).
std::string amountText(double value);

// The countdown of a quest's time limit from the seconds left (truncated;
// none left reads as 0): "Vence em: {h}hora{m}minuto{s}segundo" under a day,
// "Vence em:{d}dia" from one day on.
std::string questTimeLeftText(double seconds);

}  // namespace qz
