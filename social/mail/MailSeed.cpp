// Smallest form of the mail panel until it lands: the key opens nothing.
#include "panels/SysPanel.h"
#include "social/SocialPanels.h"

namespace qz {

std::shared_ptr<SysPanel> makeMailPanel() { return nullptr; }

}  // namespace qz
