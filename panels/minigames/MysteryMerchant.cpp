// Smallest form until the roulette's merchants land: a merchant is an NPC
// whose name, lower-cased, holds "mercador misterioso".
#include "panels/minigames/MysteryMerchant.h"

#include <cctype>

namespace qz {

bool isMysteryMerchantName(std::int64_t npcId, const std::string& name) {
    (void)npcId;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("mercador misterioso") != std::string::npos;
}

}  // namespace qz
