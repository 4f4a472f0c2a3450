#pragma once
// The callback of the shared dialog window: the "data-act" and "data-id" of
// the element clicked (the id empty when the element carries none).
#include <functional>
#include <string>

namespace qz {

using ModalAction = std::function<void(const std::string& act, const std::string& id)>;

}  // namespace qz
