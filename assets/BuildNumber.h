#pragma once

#include <cstdint>

namespace qz {

// The client's build number: the date and time the program was built as the
// digits yyyymmddhhmm. The updater compares it with the update manifest.
std::int64_t buildNumber();

} // namespace qz
