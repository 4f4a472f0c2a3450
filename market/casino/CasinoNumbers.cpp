// The casino's short number text: whole numbers plain, others with at most
// two decimals (balances, bets, multipliers and win amounts).
#include <cmath>
#include <cstdio>
#include <string>

#include "market/casino/CasinoLogic.h"

namespace qz {

std::string casinoNumberText(double x) {
    char buf[512];
    const double nearest = std::round(x);
    if (std::isfinite(x) && std::fabs(x - nearest) <= 1e-9 && std::fabs(nearest) < 9.2e18) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(nearest));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", x);
    std::string text = buf;
    if (text.find('.') == std::string::npos) return text;  // inf, nan
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace qz
