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
    if (!entry.is_object()) return;
    auto it = entry.find(stateName);
    if (it == entry.end() || !it->is_object()) return;
    for (int d = 0; d < 8; ++d) {
        auto dir = it->find(std::to_string(d));
        if (dir == it->end() || !dir->is_array()) continue;
        for (const auto& frame : *dir)
            if (frame.is_string()) state[static_cast<std::size_t>(d)].push_back(frame.get<std::string>());
    }
}

// Windows that were closed come back at their laid-out place.
void resetHiddenZoom() { resetHiddenWindowOffsets(); }


}  // namespace qz
