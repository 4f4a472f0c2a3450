#pragma once
// Service rich text of the VIP features (font colour tags, a "{num}"
// placeholder, full-width punctuation, stray tags) turned into safe RML.
// One linear pass over the text, no regular-expression engine, so a long or
// crafted text costs time in proportion to its length and never deep
// recursion.
#include <string>

namespace qz {

// Every occurrence of `find` (never empty) replaced left to right, without
// overlap; the inserted text is never searched again.
void replaceAllText(std::string& text, const std::string& find, const std::string& replacement);

// The text as RML: colour tags become spans (closed at the end when left
// open), every other tag is dropped (one holding "/" closes the last open
// span), plain text is escaped; "{num}" becomes `number` (one space when
// that is empty).
std::string vipRichText(std::string text, const std::string& number);

// The text with every tag and every "{num}" placeholder (with a "%" right
// after it) removed, nothing else changed.
std::string vipPlainText(const std::string& text);

}  // namespace qz
