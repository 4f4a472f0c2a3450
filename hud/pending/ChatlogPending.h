#pragma once
// Smallest bodies of the chat's link services that the chat log and input
// call before their full forms exist: line markup, the visible length of a
// text, links pasted into the input and Shift+click.
#include <cstddef>
#include <string>

namespace qz {

class Game;

// The RML of one chat line's text; appends link actions to the chat.
std::string chatLineRml(Game& game, const std::string& text, std::size_t limit);
// How many characters the text shows.
int visibleChatLength(const std::string& text);

}  // namespace qz
