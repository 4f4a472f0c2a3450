#pragma once
// The mysterious merchants: NPCs whose click also opens the roulette's menu.
#include <cstdint>
#include <string>

namespace qz {

// True for a mysterious merchant: its name, lower-cased, holds one of the
// merchant words, or its id is one of the merchants' ids.
bool isMysteryMerchantName(std::int64_t npcId, const std::string& name);

}  // namespace qz
