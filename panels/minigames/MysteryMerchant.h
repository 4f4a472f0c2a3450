#pragma once
// The mysterious merchants: NPCs whose click also opens the roulette's menu.
#include <cstdint>
#include <string>

namespace qz {

// True for a mysterious merchant, recognised by its lower-cased name.
bool isMysteryMerchantName(std::int64_t npcId, const std::string& name);

}  // namespace qz
