#pragma once
// The super speaker: the chat input sends one message through a speaker item.
// speakerChatPrompt (the service's prompt to write one) is declared in world/World.h.

namespace qz {

class Game;

// Labels the chat's channel button and input for the send channel or the
// super speaker.
void applySpeakerChannel(Game& game);

}  // namespace qz
