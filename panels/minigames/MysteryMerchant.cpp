// The mysterious merchants: recognised by a word of their name, or by the
// ids of the merchants whose names do not say it.
#include "panels/minigames/MysteryMerchant.h"

namespace qz {

bool isMysteryMerchantName(std::int64_t npcId, const std::string& name) {
    std::string lower = name;
    // ASCII letters only: the bytes of accented letters stay as they are.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : {"gordinho", "comerciante misterioso", "mercador misterioso", "negociante misterioso"})
        if (lower.find(word) != std::string::npos) return true;
    return npcId == 9041 || (npcId >= 41 && npcId <= 46) || (npcId >= 62 && npcId <= 87);
}

}  // namespace qz
