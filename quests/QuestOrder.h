#pragma once
// Orderings of the quest guide: quests by id, quests by the time they were
// taken (ties broken by when the client first saw them), and a quest's
// requirement records by their "ord". All are strict weak orderings over
// pointers to JSON objects for std::stable_sort; equal records keep their
// input order. The records themselves are never copied or changed.
#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

using QuestSeenOrder = std::map<std::int64_t, std::int64_t>;

// a's "qid" below b's ("qid" a number or numeric string, else 0).
bool orderByQid(const nlohmann::json* a, const nlohmann::json* b);
// a's "takeDate" above b's; equal dates: a's first-seen number above b's
// (an id never seen counts as 0). A "takeDate" that is not a number is 0.
bool orderByTakeDate(const nlohmann::json* a, const nlohmann::json* b, const QuestSeenOrder& seen);
// a's "ord" below b's.
bool orderByOrd(const nlohmann::json* a, const nlohmann::json* b);

// The quest id of a record: "qid" truncated to 64 bits.
std::int64_t questIdOf(const nlohmann::json& quest);

// The quest records that are objects, from an array or an object's values.
std::vector<const nlohmann::json*> collectQuestRecords(const nlohmann::json& list);
// Gives every quest not numbered yet the next first-seen number, by ascending id.
void numberNewQuests(const std::vector<const nlohmann::json*>& quests, QuestSeenOrder& seen,
                     std::int64_t& counter);
// Most recently taken first; among equal dates the one seen last first.
void sortQuestsByTakeDate(std::vector<const nlohmann::json*>& quests, const QuestSeenOrder& seen);
// The quest's "requirementProgress" elements that are objects, by "ord".
std::vector<const nlohmann::json*> orderedRequirements(const nlohmann::json& quest);

}  // namespace qz
