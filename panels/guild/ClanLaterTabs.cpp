// The guild tabs whose views are not written yet: each shows a card saying
// so, in the card's place, until its view replaces it here.
#include "panels/guild/Clan.h"

namespace qz {

namespace {

constexpr const char* kClanTabLater = "Esta aba do clã ainda não chegou ao app.";

}  // namespace

std::string Clan::gvgTab() { return emptyCard(kClanTabLater, 46, 220, 668); }
std::string Clan::buildTab() { return emptyCard(kClanTabLater, 46, 220, 668); }

}  // namespace qz
