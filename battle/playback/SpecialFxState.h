#pragma once
// What the fairy magic, the skill-effect atlas pins and the special pet's attacks keep between frames.
namespace qz {

struct SpecialFxState {
};

}  // namespace qz
