// Small shared helpers of the game core: value readers, facing, motion
// directions, the world list and the scene file kept for inspection.
#include "game/Game.h"
#include "game/StartState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "world/WorldState.h"
#include "util/Json.h"
#include "app/ui/WindowDrag.h"

namespace qz {

void readMotionDirections(const nlohmann::json& entry, const std::string& stateName,
                          std::array<std::vector<std::string>, 8>& state) {
    // {"motions": {state: {"directions": {"0".."7": [frame key, ...]}}}}; a
    // missing level leaves the lists as they were.
    const nlohmann::json& directions = jsonMember(jsonMember(jsonMember(entry, "motions"), stateName), "directions");
    if (!directions.is_object()) return;
    for (int d = 0; d < 8; ++d) {
        const nlohmann::json& frames = jsonMember(directions, std::to_string(d));
        if (!frames.is_array()) continue;
        for (const auto& frame : frames)
            if (frame.is_string()) state[static_cast<std::size_t>(d)].push_back(jsonAsString(frame));
    }
}

// Windows that were closed come back at their laid-out place.
void resetHiddenZoom() { resetHiddenWindowOffsets(); }


}  // namespace qz
