#pragma once
// The Santidade quest series: its queued popups, the automatic repair and
// the gain toast.
#include <nlohmann/json.hpp>

namespace qz {

struct SantState {
};

}  // namespace qz
