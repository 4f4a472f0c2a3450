// The fantasy page: its document carries every word and picture; a click on
// its close control closes it and every other click changes nothing.
#include "panels/events/Fantasy.h"

namespace qz {

Fantasy::~Fantasy() = default;

void Fantasy::action(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "close") open = false;
}

}  // namespace qz
