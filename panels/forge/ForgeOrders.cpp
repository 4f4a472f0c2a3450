// The orders of the Forge's item lists. Keys are read as game-data numbers
// (a missing key or a non-object is 0).
#include "panels/forge/Forge.h"

#include "util/Json.h"

#include <cmath>

namespace qz {

namespace {

// A value that is not a number (a "nan" text) reads as 0, so the orders stay
// strict weak orders whatever the service sends.
double orderNum(const nlohmann::json& item, const char* key) {
    const double v = jsonNumOr(item, key, 0.0);
    return std::isnan(v) ? 0.0 : v;
}

}  // namespace

bool Forge::slotOrder(const EquipEntry& a, const EquipEntry& b) { return a.slotId < b.slotId; }

bool Forge::materialOrder(const nlohmann::json& a, const nlohmann::json& b) {
    const double ta = orderNum(a, "templateId"), tb = orderNum(b, "templateId");
    if (ta != tb) return ta < tb;
    const double ca = orderNum(a, "color"), cb = orderNum(b, "color");
    if (ca != cb) return ca > cb;
    return orderNum(a, "slotId") < orderNum(b, "slotId");
}

bool Forge::candidateOrder(const nlohmann::json& a, const nlohmann::json& b) {
    const double ca = std::trunc(orderNum(a, "color")), cb = std::trunc(orderNum(b, "color"));
    if (ca != cb) return ca > cb;
    return orderNum(a, "slotId") < orderNum(b, "slotId");
}

bool Forge::recipeOrder(const nlohmann::json& a, const nlohmann::json& b) {
    return orderNum(a, "reqLevel") < orderNum(b, "reqLevel");
}

bool Forge::colorOrder(const nlohmann::json& a, const nlohmann::json& b) { return orderNum(a, "color") < orderNum(b, "color"); }

}  // namespace qz
