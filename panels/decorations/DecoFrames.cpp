// The frame counts of decoration effects, read from their metadata.
#include "game/Game.h"

namespace qz {

void Game::storeDecoFrameCount(const std::string& decoId, const json& meta) { (void)decoId, (void)meta; }

}  // namespace qz
