/*
 * Puts fairy records in listing order, grades their quality and turns their fields into text, as
 * free functions that hold no state. Missing members fall back to a default, so a partial record
 * still sorts and reads. A raw quality number goes through qualityIndex first, and the grade it
 * gives picks both colour and name from one table.
 */
#include "panels/fairies/FairyRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/Json.h"

namespace qz {
namespace {

struct Grade {
    const char* colour;
    const char* name;
};
constexpr Grade kGrades[5] = {
    {"#ffffff", "Ordinário"}, {"#00ff00", "bom"}, {"#0066ff", "excelente"}, {"#ff33ff", "Destaque"}, {"#fa5a05", "perfeito"}};

}  // namespace

bool fairyOrder(const nlohmann::json& a, const nlohmann::json& b) {
    const double ta = jsonNumOr(a, "tid", 0), tb = jsonNumOr(b, "tid", 0);
    if (ta != tb) return ta > tb;
    return jsonNumOr(a, "quality", 0) > jsonNumOr(b, "quality", 0);
}

int qualityIndex(double quality) {
    if (!(quality > 0)) return 0;  // NaN and negatives
    return quality >= 4 ? 4 : static_cast<int>(quality);
}

const char* qualityColour(int index) { return kGrades[std::clamp(index, 0, 4)].colour; }
const char* qualityName(int index) { return kGrades[std::clamp(index, 0, 4)].name; }

std::string numText(double value) {
    if (!std::isfinite(value)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%g", value);
        return buf;
    }
    const double nearest = std::round(value);
    // The 9.2e18 bound keeps the cast inside long long; a value within 1e-9 of a whole number,
    // such as 2.9999999999, prints as 3.
    if (std::fabs(value - nearest) < 1e-9 && std::fabs(nearest) < 9.2e18) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(nearest));
        return buf;
    }
    char buf[40];
    // Seventeen digits read any double back exactly, so the loop ends with an exact text; 0.25
    // stops at precision 2.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

std::string jsonStrOr(const nlohmann::json& value, const char* key, const std::string& fallback) {
    return jsonString(value, key, fallback);
}

nlohmann::json fairySkillList(const nlohmann::json& fairy) {
    if (!fairy.is_object()) return nlohmann::json::array();
    auto it = fairy.find("skills");
    return it != fairy.end() && it->is_array() ? *it : nlohmann::json::array();
}

}  // namespace qz
