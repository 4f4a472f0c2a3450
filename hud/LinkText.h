#pragma once
// Display markup of texts that carry the chat's link syntax (toasts, the
// announcement banner).
#include <string>

namespace qz {

// The text as passive RML: markup tags removed, the rest escaped, at most
// 4000 characters (UTF-8 sequences kept whole) followed by "..." when cut.
// Links are shown as their plain text until the chat's link rendering lands.
std::string linkTextRmlFull(const std::string& text);

}  // namespace qz
