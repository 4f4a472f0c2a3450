#pragma once
// The HUD layout model, its editor and the quest guide.
namespace qz {

struct HudEditState {
};

}  // namespace qz
