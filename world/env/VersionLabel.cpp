// The client's build as a short label for the loading screen and the login
// screen.
#include "game/GameServices.h"

#include "assets/BuildNumber.h"

namespace qz {

std::string versionLabelFor(std::int64_t build) {
    return build > 0 ? "Versão " + std::to_string(build) : std::string("Versão dev");
}

std::string versionLabel() { return versionLabelFor(buildNumber()); }

}  // namespace qz
