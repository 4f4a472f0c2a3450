// The smallest body of the pet window's radar chart until it lands.
#include "inventory/pending/StoresPending.h"

namespace qz {

std::string petCardRadar(const std::string&, const std::vector<double>&) { return {}; }

}  // namespace qz
