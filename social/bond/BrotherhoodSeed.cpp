// Smallest form of the brotherhood panel until it lands: the key opens nothing.
#include "panels/SysPanel.h"
#include "social/SocialPanels.h"

namespace qz {

std::shared_ptr<SysPanel> makeBrotherhoodPanel() { return nullptr; }

}  // namespace qz
