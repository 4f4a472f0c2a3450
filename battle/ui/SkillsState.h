#pragma once
// The player's skills as the service sends them, the skills window and the skill tooltip.
namespace qz {

struct SkillsState {
};

}  // namespace qz
