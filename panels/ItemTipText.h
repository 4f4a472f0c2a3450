#pragma once
// Small texts the item tooltip and the bag's pet card are built from: effect
// lines, de-duplicated tooltip lines, the unlock line, effect badges, placed
// table cells and two JSON readers that never throw.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qz {

// Non-empty strings of the item's "effectLines" array, in order.
std::vector<std::string> itemEffectLines(const nlohmann::json& item);
// Appends prefix + text to the display lines unless it is blank, a
// placeholder value of the service, or already present: keys holds each
// display line lower-cased, in step with lines.
void addTipLine(std::vector<std::string>& lines, std::vector<std::string>& keys, const std::string& text,
                const std::string& prefix);
// <div class="ln" style="STYLE">INNER</div>; the inner RML is taken as is.
std::string tipLineDiv(const std::string& style, const std::string& innerRml);
// <span style="STYLE">escaped text</span>.
std::string tipSpan(const std::string& style, const std::string& text);
// Appends one absolutely placed cell (dp, one decimal) holding the escaped text.
void appendTipCell(std::string& markup, float left, float top, float width, const std::string& cls,
                   const std::string& align, const std::string& text);
// The line telling at which weapon growth / character level the item unlocks, or "".
std::string tooltipGrowthLines(const nlohmann::json& item);
// One effect line with its [Ativo] / [Inativo] badge.
std::string tooltipActiveLines(bool active, const std::string& text);
// Text of a member: strings as they are, integers in decimal, floats with %g, else "".
std::string jsonFieldText(const nlohmann::json& value, const std::string& key);

}  // namespace qz
