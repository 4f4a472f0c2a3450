#pragma once
// The chat: its log by channel, the panel's view, the typed line and the emote picker.
#include <string>
#include <utility>
#include <vector>

namespace qz {

struct ChatState {
    std::vector<std::string> chatLinkActions;
    std::vector<std::pair<std::string, std::string>> pendingChatLinks;  // (label, token)
};

}  // namespace qz
