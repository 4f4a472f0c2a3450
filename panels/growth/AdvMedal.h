#pragma once
// The adventure medal's text and list builders (the panel itself, key
// "adventure-medal", lives in its source file): attribute names, amounts as
// the medal window writes them, the merging of a medal's attribute pairs and
// the clipped box of attribute rows.
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

// A whole number (within 1e-9) with "." between groups of three digits; any
// other rounded to thousandths, "%g", with "," for the decimal point.
std::string formatAmount(double value);
// The attribute's full name (lists of one column) or short name (two
// columns); "Attr " and the id for an id neither table holds.
std::string advAttrName(int id, bool shortName);
// [id, value] pairs of the props array in the order of their first
// appearance, the values of a repeated id added up; entries that are not
// arrays of two leading numbers are skipped.
nlohmann::json mergeAttrPairs(const nlohmann::json& props);
// A clipped box of attribute rows at (x, y), w x h dp: names on the left,
// "+value" on the right; more than eight entries go in two columns of short
// names when `twoColumns` allows it. "—" for an empty list.
std::string attrListDiv(const nlohmann::json& list, float x, float y, float w, float h, bool twoColumns);

}  // namespace qz
