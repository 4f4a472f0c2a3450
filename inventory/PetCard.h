#pragma once
// The pet card: a 306 dp panel with a pet's icon, name and quality, bind and
// guard state, stars, value rows, catch rule, effect lines, growth, the
// attribute table with its radar chart, and up to five skills. Built by
// Game::petCardRml; shown by the bag's pet tooltip and the chat's link popup.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

inline constexpr float kPetCardWidth = 306.0f;
inline constexpr float kPetCardTall = 424.0f;
inline constexpr float kPetCardShort = 386.0f;

// The element name of an element code (1..6), "Sem elemento" otherwise.
const char* petElementName(int element);
// One effect line as the card shows it: white space runs joined, ends
// trimmed, a leading "efeito:" dropped, the prefix put in front; empty when
// the text is empty or a placeholder.
std::string petEffectLine(const std::string& text, const std::string& prefix);

}  // namespace qz
