#pragma once
// Texts with link tokens, colour tags, map places, mentions and emote codes
// turned into inline RML under a budget of visible characters. A character
// is one UTF-8 sequence; an emote picture counts as one. Everything that is
// not recognised markup is escaped: a malformed token shows as its text.
#include <cstddef>
#include <string>
#include <vector>

namespace qz {

// The longest prefix of whole characters that fits: copies characters while
// count < limit, adding one to count for each. A sequence that would run
// past the end of the text is cut there.
std::string takeUtf8Chars(const std::string& text, std::size_t limit, std::size_t& count);

// Position of the first emote code (":" name ":") at or after `from`, or npos;
// gives the emote's index and the code's length with both colons.
std::size_t findEmoteCode(const std::string& text, std::size_t from, int& index, std::size_t& length);

// Passive styled text: links become bold underlined spans (coloured when
// colourLinks is set), colour tags coloured spans whose content may hold
// links; stripTags removes other tags instead of escaping them. Adds no
// actions and no data-link attributes; ends with "..." when cut.
std::string linkTextRml(const std::string& text, std::size_t limit, bool colourLinks, bool stripTags);
// linkTextRml with a limit of 4000, coloured links and tags removed.
std::string linkTextRmlFull(const std::string& text);

// One line of the chat log: item, pet, skill, achievement, replay and player
// links become clickable spans ("clink" with data-id the index in `actions`,
// to which the link's action is appended).
std::string chatLineRml(const std::string& text, std::size_t limit, std::vector<std::string>& actions);

// Characters a text shows: tokens count as their labels, font tags as their
// content, every other byte outside 0x80..0xBF as one.
int visibleChatLength(const std::string& text);

}  // namespace qz
