#pragma once
// Every state struct of the feature subsystems that qz::Game owns, for the
// files that create and destroy them.
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/SystemsState.h"
#include "panels/appearance/AppearanceState.h"
#include "panels/decorations/DecorationsState.h"
#include "panels/events/EventsState.h"
#include "panels/fairies/FairiesState.h"
#include "panels/farm/FarmState.h"
#include "panels/guild/CastleWarState.h"
#include "panels/pets/PetsState.h"
#include "panels/petgrowth/PetgrowthState.h"
#include "panels/vip/VipState.h"
#include "quests/QuestsState.h"
#include "social/SocialState.h"
