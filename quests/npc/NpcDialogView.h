#pragma once
// Pieces of the NPC dialog's view that tests and the destination lists share:
// the greeting and speech texts by quest state, the NPC's initial, and the
// destination names and level lines.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct NpcTeleport;
struct QuestsState;

// The NPC menu's greeting from the best-ranked state among the quests.
std::string npcGreeting(const std::vector<nlohmann::json>& quests);
// The quest view's speech when the quest has none, by normalised state.
std::string questSpeechDefault(int normState);
// "N" for an empty name, else its first letter (two bytes for a UTF-8 lead byte).
std::string npcInitial(const std::string& name);

// The world map's name of the destination's map, else its own name.
std::string teleportName(const Game& game, const NpcTeleport& destination);
// "Nível {level}" from the world map, else "Viagem imediata".
std::string teleportLevelLine(const Game& game, const NpcTeleport& destination);
// "{n} destino" / "{n} destinos".
std::string teleportCountText(std::size_t count);

// The speech of a transport NPC: its "onServiceText", else the farewell.
std::string npcTravelSpeech(const QuestsState& q);

// Mode 1 content: the teleport window or, for a planting NPC, the compact
// list; clamps the scroll and computes its limit.
void buildNpcDestinations(Game& game, bool compact, const std::string& initial);
// The QZ_TELE_TEST step the view runs first on every frame.
void npcTeleTestStep(Game& game);

}  // namespace qz
