#pragma once
// Small pieces the constellation windows share: reading an owned item that
// the bag lookup hands back (a copy or a pointer) and its held count.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

// The first of "stackNum", "count", "num" that is at least `minimum`, as an
// integer; 0 without the item or when none is.
int starHeldCount(const nlohmann::json* item, double minimum);
// The item's "instanceId" as a 64-bit integer (0 without the item).
std::int64_t starItemInstance(const nlohmann::json* item);

// `<div style="margin-top:{m}dp; font-size:10dp; font-weight:bold; color:{colour};">{text}</div>`.
std::string colorLine(const std::string& text, const char* colour, float marginTop);
// label + ": " + value, yellow-green when met, red when not.
std::string requirementLine(const std::string& label, const std::string& value, bool met);

}  // namespace qz
