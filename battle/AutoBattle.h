#pragma once
// The automatic battle's settings record and where it is stored.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The 29 settings with their defaults ("pets" an empty object).
nlohmann::json defaultAutoBattleSettings();
// The settings file of one character: the cache directory (ending with a
// separator) + "auto_battle_<id>.json".
std::string autoBattleSettingsPath(const std::string& cacheDir, std::int64_t characterId);

}  // namespace qz
