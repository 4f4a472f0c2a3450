#pragma once
// Markup of the live data on the start screens: the lobby's server rows and
// the login side panel's event and update cards. Pure functions of the
// parsed replies (and, for events, of the clock) so the screens and the
// tests build exactly the same text.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

// The five "sr" rows of the lobby's server statistics.
std::string lobbyStatsRowsRml(const nlohmann::json& stats);

// Time left until an event: "%02lld:%02lld:%02lld" below a day, else
// "%lldd %lldh %02lldm".
std::string countdownText(std::int64_t seconds);

// The "Próximos Eventos" card (first two events) at the given clock.
std::string loginEventsCardRml(const nlohmann::json& eventsReply, std::int64_t nowMs);

// The "Atualizações" card (first five updates).
std::string loginUpdatesCardRml(const nlohmann::json& updatesReply);

// Milliseconds since the Unix epoch from the system clock.
std::int64_t unixNowMs();

}  // namespace qz
