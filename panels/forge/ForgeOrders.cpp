// The orders of the Forge's item lists. Keys are read as game-data numbers
// (a missing key or a non-object is 0).
#include "panels/forge/Forge.h"

#include "util/Json.h"

#include <cmath>

namespace qz {

namespace {

// A value that is not a number (a "nan" text) reads as 0, so the orders stay
// strict weak orders whatever the service sends.
double num(const nlohmann::json& item, const char* key) {
    const double v = jsonNumOr(item, key, 0.0);
    return std::isnan(v) ? 0.0 : v;
}

}  // namespace

bool Forge::slotOrder(const EquipEntry& a, const EquipEntry& b) { return a.slotId < b.slotId; }

bool Forge::materialOrder(const nlohmann::json& a, const nlohmann::json& b) {
    const double ta = num(a, "templateId"), tb = num(b, "templateId");
    if (ta != tb) return ta < tb;
    const double ca = num(a, "color"), cb = num(b, "color");
    if (ca != cb) return ca > cb;
    return num(a, "slotId") < num(b, "slotId");
}

bool Forge::candidateOrder(const nlohmann::json& a, const nlohmann::json& b) {
    const double ca = std::trunc(num(a, "color")), cb = std::trunc(num(b, "color"));
    if (ca != cb) return ca > cb;
    return num(a, "slotId") < num(b, "slotId");
}

bool Forge::recipeOrder(const nlohmann::json& a, const nlohmann::json& b) {
    return num(a, "reqLevel") < num(b, "reqLevel");
}

bool Forge::colorOrder(const nlohmann::json& a, const nlohmann::json& b) { return num(a, "color") < num(b, "color"); }

}  // namespace qz
