#pragma once
// Markup and texts of the casino window that its per-frame view writes.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// The paying lines drawn `elapsed` seconds after they were set: each line
// starts 0.18 s after the previous one and takes 0.45 s. animating tells
// whether some line is still being drawn.
std::string casinoLinesRml(const nlohmann::json& lines, double elapsed, bool& animating);
// The paytable rows of the symbol table of a "casinoSlotInfo" result.
std::string casinoPaytableRml(const nlohmann::json& info);
// The ticker's text from the result's "bigWins".
std::string casinoTickerText(const nlohmann::json& info);
// The picture of a symbol: its "iconUrl", else the path of its "iconCode".
std::string casinoSymbolPicture(const nlohmann::json& symbol);

}  // namespace qz
