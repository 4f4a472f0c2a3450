#pragma once
// In-place orderings of JSON records by one numeric member, ascending by a
// strict less-than with no second key. Every one of them is stable: records
// with equal keys keep the order they came in, at any length. So a list that
// is already in order, or whose keys are all equal or all missing, comes out
// exactly as it went in.
//
// A range holds JSON values (a JSON array or a vector of them) or pointers to
// records (the records are then never moved or copied; a null pointer reads
// as a record without the key). The depth budget and scratch buffer some
// callers pass belong to sorts that can fall back to an unstable heap sort;
// a stable merge sort needs neither, so they are accepted and not used.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "util/Json.h"

namespace qz {
namespace sort_detail {

inline const nlohmann::json& recordOf(const nlohmann::json& value) { return value; }
inline const nlohmann::json& recordOf(const nlohmann::json* value) {
    static const nlohmann::json kNone;
    return value ? *value : kNone;
}

template <class It, class Key>
void stableSortBy(It first, It last, Key key) {
    if (first == last) return;
    if constexpr (std::is_same_v<It, nlohmann::json::iterator>) {
        // The elements of a JSON array lie in one vector; an object's
        // members have no positions to sort, and are left alone.
        std::ptrdiff_t count = 0;
        try {
            count = last - first;
        } catch (const nlohmann::json::exception&) {
            return;
        }
        nlohmann::json* begin = &*first;
        stableSortBy(begin, begin + count, key);
    } else {
        std::stable_sort(first, last,
                         [&key](const auto& a, const auto& b) { return key(recordOf(a)) < key(recordOf(b)); });
    }
}

inline double rankKey(const nlohmann::json& record) { return jsonNumOr(record, "rank", 0.0); }
inline double idKey(const nlohmann::json& record) { return jsonNumOr(record, "id", 0.0); }
inline double sortIndexKey(const nlohmann::json& record) { return jsonNumberLoose(record, "sortIndex", 0.0); }
// Status "s" truncated: 1 first, then 2, then everything else.
inline int statusKey(const nlohmann::json& record) {
    const double status = std::trunc(jsonNumOr(record, "s", 0.0));
    return status == 1.0 ? 0 : status == 2.0 ? 1 : 2;
}

}  // namespace sort_detail

// By "rank" (jsonNumOr, default 0).
template <class It>
void sortByRank(It first, It last, std::ptrdiff_t /*depth*/ = 0) {
    sort_detail::stableSortBy(first, last, sort_detail::rankKey);
}

// By "id" (jsonNumOr, default 0).
template <class It>
void introsortById(It first, It last, std::ptrdiff_t /*depth*/ = 0) {
    sort_detail::stableSortBy(first, last, sort_detail::idKey);
}
template <class It>
void sortById(It first, It last) {
    introsortById(first, last);
}

// By the status order of "s": records of status 1, then 2, then the rest.
template <class It>
void insertionSortByS(It first, It last) {
    sort_detail::stableSortBy(first, last, sort_detail::statusKey);
}
template <class It>
void introsortByS(It first, It last) {
    insertionSortByS(first, last);
}

// By "sortIndex" read as jsonNumberLoose (a string's leading number; default 0).
template <class It>
void insertionSortBySortIndex(It first, It last) {
    sort_detail::stableSortBy(first, last, sort_detail::sortIndexKey);
}
template <class It>
void introsortBySortIndex(It first, It last, std::ptrdiff_t /*count*/ = 0, It /*buffer*/ = It(),
                          std::ptrdiff_t /*capacity*/ = 0) {
    insertionSortBySortIndex(first, last);
}

}  // namespace qz
