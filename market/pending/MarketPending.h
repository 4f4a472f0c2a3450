#pragma once
// Helpers the market calls that other groups of the character and market
// work own; declared here with the signatures they are built to until their
// owners' headers land (bodies in MarketPending.cpp).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "character/JsonLookups.h"
#include "character/LayoutMarkup.h"
#include "character/EquipmentLookups.h"

namespace Rml {
class Element;
}

namespace qz {

// The first element (depth first, the element itself included) whose
// "data-act" and "data-id" equal act and id.
Rml::Element* findActElement(Rml::Element* element, const std::string& act, const std::string& id);

}  // namespace qz
