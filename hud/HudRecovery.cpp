// The HUD's four recover buttons: the server refills the player's or the
// pet's HP or MP from whatever suitable items the bag holds, so the client
// sends every bag item and lets the server choose.
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "hud/Hud.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

std::int64_t instanceIdOf(const nlohmann::json& item) {
    if (!item.is_object()) return 0;
    auto it = item.find("instanceId");
    if (it == item.end()) return 0;
    if (it->is_string()) return std::atoll(jsonAsString(*it).c_str());
    if (it->is_number_integer()) return jsonAsInt64(*it);
    if (it->is_number_float()) {
        const double v = jsonAsDouble(*it);
        return std::isfinite(v) && std::fabs(v) < 9.2e18 ? static_cast<std::int64_t>(v) : 0;
    }
    return 0;
}

}  // namespace

void recoverByItems(Game& game, const std::string& action) {
    const bool mana = action == "rec-mp" || action == "rec-pmp";
    const bool pet = action == "rec-php" || action == "rec-pmp";

    json list = json::array();
    const bool hasItems = game.inventory.is_object() && game.inventory.contains("items");
    if (hasItems && game.inventory["items"].is_array())
        for (const json& item : game.inventory["items"])
            if (const std::int64_t sid = instanceIdOf(item); sid > 0) list.push_back({{"sid", sid}});

    if (list.empty()) {
        if (hasItems) {
            game.showToast("Bolsa vazia.");
        } else {
            // The bag was never loaded: fetch it; the player presses again.
            if (game.net) game.net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
            game.showToast("Carregando a bolsa...");
        }
        return;
    }

    double amount = -1.0;
    if (!pet) {
        const double v = jsonDouble(game.playerProps, mana ? "mp" : "hp", 0.0, kJsonDecimalText);
        amount = std::round(std::max(std::isfinite(v) ? v : 0.0, 0.0));
    }
    if (game.net)
        game.net->rpc(mana ? "fullMpRecoverByItem" : "fullHpRecoverByItem", json::array({pet ? 2 : 1, amount, list}));
}

}  // namespace qz
