// Smallest form of the marriage panel until it lands: the key opens nothing.
#include "panels/SysPanel.h"
#include "social/SocialPanels.h"

namespace qz {

std::shared_ptr<SysPanel> makeMarriagePanel() { return nullptr; }

}  // namespace qz
