#pragma once
// Window offsets, the loading screen, the announcement banner and the world-map panel.
namespace qz {

struct EnvPanelsState {};

}  // namespace qz
