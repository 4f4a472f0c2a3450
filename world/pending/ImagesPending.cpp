#include "world/pending/ImagesPending.h"

#include "game/Game.h"

namespace qz {

std::string visibleFashion(Game& game, const Actor& actor) {
    return game.prefEnabled("showFashion") ? actor.dressResCode : std::string();
}

void dropEmptyActorFrames(Game&) {}

void dropAllActorFrames(Game&) {}

void detectLightPoints(Game&, const std::string&, const std::uint8_t*, int, int) {}

}  // namespace qz
