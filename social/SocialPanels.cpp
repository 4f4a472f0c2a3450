// The registry keys of the social panels. Called by the registry on first use
// (panels/PanelFeatures.inc), which also keeps this file's object in the program.
#include "social/SocialPanels.h"

#include "panels/SysPanel.h"

namespace qz {

void registerSocialPanels(PanelRegistry& registry) {
    registry["social"] = [] { return makeRelationsPanel(); };
    registry["mail"] = [] { return makeMailPanel(); };
    registry["marriage"] = [] { return makeMarriagePanel(); };
    registry["brotherhood"] = [] { return makeBrotherhoodPanel(); };
}

}  // namespace qz
