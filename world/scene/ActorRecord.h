#pragma once
// Readers that merge the service's player records into qz::Actor: a record
// changes only the fields whose keys it carries.
#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct Actor;

// The flyer's codes and style; nothing changes when the record names no
// flyer code.
void readFlyerJson(Game& game, Actor& actor, const nlohmann::json& record);
// The guild emblem shown beside the name; anything but a visible emblem hides it.
void readGuildEmblemJson(Game& game, Actor& actor, const nlohmann::json& display);
// The pet that follows the actor; a value that is not an object removes it.
void readShownPetJson(Actor& actor, const nlohmann::json& pet);

}  // namespace qz
