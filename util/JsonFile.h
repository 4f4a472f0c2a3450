#pragma once
// The JSON files test hooks name in place of a service reply.
#include <nlohmann/json_fwd.hpp>

namespace qz {

// The parsed file, read with a size cap and the parser's depth limit; null,
// with the reason logged after `tag`, when it cannot be read or parsed, so
// the caller asks the service instead.
nlohmann::json readJsonTestFile(const char* path, const char* tag);

}  // namespace qz
