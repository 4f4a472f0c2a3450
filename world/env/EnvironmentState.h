#pragma once
// Ground and water cells, weather and the day cycle, ambient effects, festive lights and knock-out art.
namespace qz {

struct EnvironmentState {};

}  // namespace qz
