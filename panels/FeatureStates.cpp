// Creates the state of the inventory, character, market, quest and social
// subsystems, of the panel framework and of the feature panels.
#include "panels/FeatureStates.h"

#include "game/Game.h"

namespace qz {

void Game::createFeatureStates() {
    inventoryState = std::make_unique<InventoryState>();
    characterState = std::make_unique<CharacterState>();
    marketState = std::make_unique<MarketState>();
    questsState = std::make_unique<QuestsState>();
    socialState = std::make_unique<SocialState>();
    systemsState = std::make_unique<SystemsState>();
    petsState = std::make_unique<PetsState>();
    appearanceState = std::make_unique<AppearanceState>();
    decorationsState = std::make_unique<DecorationsState>();
    fairiesState = std::make_unique<FairiesState>();
    farmState = std::make_unique<FarmState>();
    eventsState = std::make_unique<EventsState>();
    vipState = std::make_unique<VipState>();
    castleWarState = std::make_unique<CastleWarState>();
    petgrowthState = std::make_unique<PetgrowthState>();
}

}  // namespace qz
