// Orderings and first-seen numbering of the quest guide.
#include "quests/QuestOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "util/Json.h"

namespace qz {

namespace {

// A number, or a numeric string parsed; 0 for a missing key or another
// type. Read in double precision so large quest ids stay distinct.
double numberOf(const nlohmann::json* record, const char* key) {
    if (!record || !record->is_object()) return 0.0;
    auto it = record->find(key);
    if (it == record->end()) return 0.0;
    double v = 0.0;
    if (it->is_number()) v = jsonAsDouble(*it);
    else if (it->is_string()) v = std::strtod(jsonAsString(*it).c_str(), nullptr);
    // strtod also accepts text such as "inf" and "nan". A NaN compares false against everything,
    // which would break the strict weak ordering std::stable_sort needs, so non-finite values
    // become 0.
    return std::isfinite(v) ? v : 0.0;
}

// Only a JSON number counts as a date; anything else is 0.
double takeDateOf(const nlohmann::json* record) {
    if (!record || !record->is_object()) return 0.0;
    auto it = record->find("takeDate");
    if (it == record->end() || !it->is_number()) return 0.0;
    const double v = jsonAsDouble(*it);
    return std::isfinite(v) ? v : 0.0;
}

// Truncates toward zero, so 7.9 gives 7. The cast is undefined for values outside the 64-bit
// range, hence the bounds just inside it; the negated test also sends NaN to 0.
std::int64_t toInt64(double v) {
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    return static_cast<std::int64_t>(v);
}

std::int64_t seenNumber(const nlohmann::json* record, const QuestSeenOrder& seen) {
    // A null record is looked up as id 0, the same id a record without a usable "qid" gets.
    auto it = seen.find(record ? questIdOf(*record) : 0);
    return it == seen.end() ? 0 : it->second;
}

}  // namespace

bool orderByQid(const nlohmann::json* a, const nlohmann::json* b) { return numberOf(a, "qid") < numberOf(b, "qid"); }

bool orderByTakeDate(const nlohmann::json* a, const nlohmann::json* b, const QuestSeenOrder& seen) {
    const double da = takeDateOf(a), db = takeDateOf(b);
    if (da != db) return da > db;
    return seenNumber(a, seen) > seenNumber(b, seen);
}

bool orderByOrd(const nlohmann::json* a, const nlohmann::json* b) { return numberOf(a, "ord") < numberOf(b, "ord"); }

std::int64_t questIdOf(const nlohmann::json& quest) { return toInt64(numberOf(&quest, "qid")); }

// The pointers refer into the list, which must outlive them and stay unmodified while they are in
// use.
std::vector<const nlohmann::json*> collectQuestRecords(const nlohmann::json& list) {
    std::vector<const nlohmann::json*> out;
    if (!list.is_array() && !list.is_object()) return out;
    for (const nlohmann::json& q : list)
        if (q.is_object()) out.push_back(&q);
    return out;
}

// Collects the unnumbered quests first and sorts them before numbering, so the numbers follow the
// ids and not the input order. With counter 4 and new ids 30 and 12, quest 12 gets 5 and quest 30
// gets 6.
void numberNewQuests(const std::vector<const nlohmann::json*>& quests, QuestSeenOrder& seen, std::int64_t& counter) {
    std::vector<const nlohmann::json*> fresh;
    for (const nlohmann::json* q : quests)
        if (q && seen.find(questIdOf(*q)) == seen.end()) fresh.push_back(q);
    std::stable_sort(fresh.begin(), fresh.end(), orderByQid);
    // The counter is raised before use, so counting from 0 hands out 1 first and 0 keeps meaning
    // "not seen".
    for (const nlohmann::json* q : fresh) seen[questIdOf(*q)] = ++counter;
}

void sortQuestsByTakeDate(std::vector<const nlohmann::json*>& quests, const QuestSeenOrder& seen) {
    std::stable_sort(quests.begin(), quests.end(),
                     [&seen](const nlohmann::json* a, const nlohmann::json* b) { return orderByTakeDate(a, b, seen); });
}

// A quest that is not an object, or has no list of requirements, gives an empty result. The
// pointers refer into the quest, so it must outlive them.
std::vector<const nlohmann::json*> orderedRequirements(const nlohmann::json& quest) {
    std::vector<const nlohmann::json*> out;
    if (!quest.is_object()) return out;
    auto it = quest.find("requirementProgress");
    if (it == quest.end() || (!it->is_array() && !it->is_object())) return out;
    for (const nlohmann::json& r : *it)
        if (r.is_object()) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), orderByOrd);
    return out;
}

}  // namespace qz
