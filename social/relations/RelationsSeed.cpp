// Smallest form of the relations panel until it lands: the key opens nothing.
#include "panels/SysPanel.h"
#include "social/SocialPanels.h"

namespace qz {

std::shared_ptr<SysPanel> makeRelationsPanel() { return nullptr; }

}  // namespace qz
