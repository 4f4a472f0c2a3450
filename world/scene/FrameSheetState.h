#pragma once
// Frame sheet requests, image recolouring and the atlas's recycling state.
namespace qz {

struct FrameSheetState {};

}  // namespace qz
