#pragma once
// Texts from the service made fit to show: names and titles.
#include <string>

namespace qz {

// Keeps only the characters a label can show (U+0020-U+007E, U+00A0-U+024F,
// U+2010-U+201F) and trims the spaces at both ends. Broken sequences and
// four-byte characters are dropped.
std::string filterDisplayText(const std::string& text);

// Replaces every "[DEV Sr.]" with the short "[Dev]".
void shortenDevTag(std::string& text);

}  // namespace qz
