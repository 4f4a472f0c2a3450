#pragma once
// Texts and markup pieces of the Santidade window, the gain toast and the
// gear badge: the number formats the player reads, the numeric member reader
// of the server's popups, and the builders of the chip row, the ring track
// or countdown bar and the button row.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A time left as "MM:SS": the seconds rounded up, a negative count as 0;
// minutes are not capped (6000 s gives "100:00").
std::string formatMinSec(double seconds);
// The absolute value rounded to the nearest integer (halves away from zero),
// grouped by threes with ".", with "-" in front of a negative value
// (1462300 gives "1.462.300"; -0.4 gives "-0").
std::string formatGrouped(double value);

// A numeric member of a server record: numbers as they are; a string's
// leading decimal number (leading white space skipped, longest valid
// prefix); null, booleans, objects, arrays and a missing member give
// `fallback`. A string that holds no number, or one beyond the range of a
// double, throws std::invalid_argument / std::out_of_range naming the key:
// an event handler that reads it drops the event.
double jsonNumField(const nlohmann::json& value, const char* key, double fallback);
// The same read for the per-frame step and the window: a member that does
// not read as a number gives `fallback` (logged).
double santNumber(const nlohmann::json& value, const char* key, double fallback);
// A number as an int, truncated toward zero; not a number gives 0 and values
// beyond the int range are held to it.
int santTruncInt(double value);

// One reward chip as "class|text" (text in RML, class empty or "blue").
void addChip(std::vector<std::string>& chips, const std::string& text, const std::string& cls);
// The chip row markup: chips laid out from the left and scaled down together
// when the row would exceed 278 dp.
std::string santChipRowRml(const std::vector<std::string>& chips);
// The ring track (rings 1..rings; those up to `done` lit, `current`
// highlighted) when done >= 0; else the countdown bar when countdown >= 0;
// else empty.
std::string santTrackRml(int rings, int done, int current, double countdown, double span);
// The button row from "act|label|act|label..." (labels escaped), centred in 440 dp.
std::string santButtonsRml(const std::string& pairs);
// The number of UTF-8 characters of a text.
int santUtf8Length(const std::string& text);

}  // namespace qz
