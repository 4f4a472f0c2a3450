#pragma once
// The target prompt above the command bar: what is being aimed and one
// button per possible target, in one or two rows.
#include <string>
#include <vector>

namespace qz {

// One possible target: its place in percent of the window width, and that
// place plus its height place in percent of the window height.
struct TargetEntry {
    int position = 0;
    float x = 0.0f;
    float sum = 0.0f;
};

// Sorts the targets front to back (largest sum first) and cuts them into two
// rows at the largest gap when that gap is clear enough (at least 4 points
// and 30 % of the whole span); each row then runs left to right.
std::vector<std::vector<TargetEntry>> targetRows(std::vector<TargetEntry> entries);

// A target's name as its button shows it: names of 10 bytes or more are cut
// to at most 7 bytes (never inside a character) followed by "...".
std::string targetButtonName(const std::string& name);

// The width (dp) of a target's card: its name, cut as above, reads whole
// at 11 dp across the card ("Esquele..." takes about 54 dp).
inline constexpr float kTargetCardDp = 58.0f;

// The "left" and "top" (dp) of button `index` of a row of `count` buttons in
// row `row` of the prompt.
float targetButtonLeft(int index, int count);
float targetButtonTop(int row);

}  // namespace qz
