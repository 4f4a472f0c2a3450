// Smallest forms of the chat prompts and the pinned broadcast until they land.
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "social/SocialViews.h"
#include "world/World.h"

namespace qz {

void showTimedBanner(Game&, const nlohmann::json& record) { (void)record; }
void noSpeakerPrompt(Game&, const nlohmann::json& record) { (void)record; }
void intimacyPrompt(Game&, const nlohmann::json& record) { (void)record; }
void syncSpeakerPin(Game&) {}

}  // namespace qz
