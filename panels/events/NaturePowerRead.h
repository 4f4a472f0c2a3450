#pragma once
// How the star game reads ids, icon codes and numbers out of the service's
// documents. Numbers are held finite and in range before they become
// integers, so a huge or broken value never overflows one.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/Json.h"

namespace qz::naturepower {

inline std::int32_t clampedInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

// A decimal integer's text as atoi reads it (leading digits), held in range.
inline std::int32_t idFromText(const std::string& text) {
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return clampedInt(static_cast<double>(v));
}

// An id: a string's leading integer, a number truncated, anything else 0.
inline std::int32_t idOf(const nlohmann::json& value) {
    if (value.is_string()) return idFromText(jsonAsString(value));
    if (value.is_number()) return clampedInt(jsonAsDouble(value));
    return 0;
}

inline std::int32_t idAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it == object.end() ? 0 : idOf(*it);
}

inline std::vector<std::int32_t> idList(const nlohmann::json& list) {
    std::vector<std::int32_t> out;
    if (list.is_array())
        for (const nlohmann::json& v : list) out.push_back(idOf(v));
    return out;
}

// An icon code: a string unchanged, a number as its integer digits (the
// fraction dropped, the sign kept), anything else empty.
inline std::string codeText(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return jsonAsString(*it);
    if (it->is_number_integer()) return it->dump();
    if (it->is_number_float()) {
        const double v = std::trunc(jsonAsDouble(*it));
        if (!std::isfinite(v)) return {};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return v == 0.0 ? std::string("0") : std::string(buf);
    }
    return {};
}

// jsonNumOr held finite (a non-finite value is the fallback).
inline double finite(const nlohmann::json& object, const char* key, double fallback) {
    const double v = jsonNumOr(object, key, fallback);
    return std::isfinite(v) ? v : fallback;
}

// A number shown as text: finite and within a trillion either way, so a
// broken value never fills a label with hundreds of digits.
inline double shown(const nlohmann::json& object, const char* key, double fallback) {
    return std::fmax(-1e12, std::fmin(1e12, finite(object, key, fallback)));
}

// A position in design units, held well around the panel.
inline float place(const nlohmann::json& object, const char* key) {
    return static_cast<float>(std::fmax(-10000.0, std::fmin(10000.0, finite(object, key, 0.0))));
}

// A count shown on a button: finite and within a billion either way.
inline int count(const nlohmann::json& object, const char* key) {
    const double v = finite(object, key, 0.0);
    return clampedInt(std::fmax(-1e9, std::fmin(1e9, v)));
}

}  // namespace qz::naturepower
