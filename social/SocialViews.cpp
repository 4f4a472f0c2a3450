// Smallest forms until the social windows land.
#include "social/SocialViews.h"

namespace qz {

void syncMessenger(Game&) {}
void syncSocial(Game&) {}
void syncRadarPins(Game&) {}

}  // namespace qz
