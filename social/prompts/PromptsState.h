#pragma once
// The pinned super-speaker broadcast above the chat log. The armed super
// speaker itself lives with the chat input (ChatState::speakerItemId,
// speakerOwnerId, speakerLetterLimit).
#include <string>
#include <vector>

namespace qz {

struct PromptsState {
    std::string pinName;                // the sender's name
    std::string pinText;                // the message, in the chat's link syntax
    std::string pinKey;                 // what the HUD's strip was last written for
    std::vector<std::string> pinLinks;  // the strip's link tokens ("plink" data-id = index)
    double pinUntil = 0.0;              // game clock; the strip shows while it is below this
    bool pinHookDone = false;           // QZ_TEST_PIN has run
};

}  // namespace qz
