#pragma once
// The number rules of the skills document: a missing member or a non-object
// gives the default, a non-empty string its leading decimal number, a boolean
// 0 or 1. Ids are truncated to 64 bits and levels and kinds to 32 bits
// (saturating).
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace qz {

int skillInt(const nlohmann::json& obj, const char* key, int fallback);
std::int64_t skillInt64(const nlohmann::json& obj, const char* key, std::int64_t fallback);
// A member whose number reading (default 0) is not 0: "1", 1 and true.
bool skillFlag(const nlohmann::json& obj, const char* key);
// "skillId", else "id", else 0.
std::int64_t skillIdOf(const nlohmann::json& record);

}  // namespace qz
