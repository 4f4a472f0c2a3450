#pragma once
// The chat: its log by channel, the panel's view, the typed line and the emote picker.
namespace qz {

struct ChatState {
};

}  // namespace qz
