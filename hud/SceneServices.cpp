#include "hud/SceneServices.h"

#include <algorithm>
#include <string>

#include "app/ui/Ui.h"
#include "game/Game.h"
#include "world/WorldState.h"

namespace qz {

std::string fcBadgeRml(std::int64_t value) { return "<span class=\"fc\">" + std::to_string(value) + "</span>"; }

std::string vipIconRml(int memberType) {
    return memberType > 0 ? "<img src=\"img/vip.png\" style=\"width: 14dp; height: 14dp;\"/>" : std::string();
}

std::string playerLinkToken(std::int64_t id, const std::string& name) { return "[p:" + std::to_string(id) + ":" + name + "]"; }


}  // namespace qz
