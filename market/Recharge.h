#pragma once
// Rules of the recharge window that do not need the game object.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The donation page: the service's own base address followed by
// "/recarga"; empty when that address is not an http(s) address.
std::string donationPageUrl(const std::string& serverUrl);

// The tier ladder of a "getRechargePoints" result: total recharged, the
// next tier above it (0 when none), the highest tier (0 when none), the
// filled share of the bar (0..1) and the markup of the marks above it.
struct RechargeLadder {
    double total = 0.0;
    double next = 0.0;
    double top = 0.0;
    double fill = 0.0;
    std::string marks;
};
RechargeLadder rechargeLadder(const nlohmann::json& data);

// The card of one tier against the total recharged.
std::string rechargeTierCard(const nlohmann::json& tier, double total);

}  // namespace qz
