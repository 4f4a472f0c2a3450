// Live data on the start screens: the lobby's server statistics (refreshed
// every 15 s while the lobby shows), the login side panel (rankings, next
// events, latest updates, fetched once) and the login with a saved account.
// Fetches run on detached threads that only write into their shared slot;
// the main thread polls the slot, parses and builds the markup.
#include "game/Game.h"
#include "game/StartState.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/LobbyText.h"
#include "hud/menus/Menus.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Escape.h"

namespace qz {

namespace {

constexpr double kStatsPeriod = 15.0;

// Changes only the bytes a to z, so "boss" becomes "BOSS" while the bytes of accented UTF-8
// letters pass through untouched.
std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A body that fails to parse, or parses to an array or a number, becomes an empty object. The card
// builders then draw their headings without rows and need no error path.
nlohmann::json parseObjectOrEmpty(const std::string& body) {
    nlohmann::json v = jsonParse(body);
    return v.is_object() ? v : nlohmann::json::object();
}

// The array under `key` of a reply object; empty when missing or mistyped.
const nlohmann::json& arrayMember(const nlohmann::json& reply, const char* key) {
    // Static because the function returns a reference, and a local array would be gone by the time
    // the caller loops over it. For the same reason a found array lives only as long as the reply
    // it sits in.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!reply.is_object()) return empty;
    auto it = reply.find(key);
    return it != reply.end() && it->is_array() ? *it : empty;
}

}  // namespace

// Builds one row per entry of the table, which pairs the label shown with the key looked up in the
// reply. Row order on screen is table order.
std::string lobbyStatsRowsRml(const nlohmann::json& stats) {
    static const char* const kRows[5][2] = {{"Jogadores online", "online"},
                                            {"Horário do servidor", "serverTime"},
                                            {"Mundo", "world"},
                                            {"Personagens", "characters"},
                                            {"Contas", "accounts"}};
    std::string rml;
    for (int i = 0; i < 5; ++i) {
        const std::string value = jsonGroupedText(stats, kRows[i][1]);
        // Rows are placed absolutely, 36dp apart: tops of 62, 98, 134, 170 and 206. The value
        // comes from the server and is escaped; the labels are literals and go in as they are.
        // Only the first row gets the extra "on" class.
        rml += "<div class=\"sr\" style=\"top:" + std::to_string(62 + 36 * i) + "dp;\"><div class=\"k\">" +
               kRows[i][0] + "</div><div class=\"" + (i == 0 ? "v on" : "v") + "\">" + escapeRml(value) +
               "</div></div>";
    }
    return rml;
}

// Below one day the text is a clock, from one day on it is days, hours and minutes: 3661 gives
// "01:01:01", 86399 gives "23:59:59" and 90061 gives "1d 1h 01m". Negative input counts as zero.
std::string countdownText(std::int64_t s) {
    if (s < 0) s = 0;
    char text[64];
    if (s < 86400)
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    else
        std::snprintf(text, sizeof text, "%lldd %lldh %02lldm", static_cast<long long>(s / 86400),
                      static_cast<long long>(s / 3600 % 24), static_cast<long long>(s / 60 % 60));
    return text;
}

// Shows the first two events that are live or still to come, in the order the server sent them;
// nothing is sorted here. The caller passes the clock in, so the same reply gives a new countdown
// at each call.
std::string loginEventsCardRml(const nlohmann::json& eventsReply, std::int64_t nowMs) {
    std::string rml =
        "<div class=\"pcard\" style=\"top:0; height:180dp;\"><div class=\"ph\"><span class=\"pico\"></span>"
        "Próximos Eventos</div>";
    int row = 0;
    for (const nlohmann::json& ev : arrayMember(eventsReply, "events")) {
        if (row >= 2) break;
        // A malformed element is left out rather than shown half empty.
        if (!ev.is_object()) continue;
        const std::string category = jsonString(ev, "category");
        const char* colour = category == "boss" ? "#c23a2c" : category == "pvp" ? "#d9822b" : "#3a7bd5";
        // Milliseconds, held to the int64 range as they are read.
        const std::int64_t startMs = jsonInt64(ev, "startMs");
        const std::int64_t endMs = jsonInt64(ev, "endMs");
        // The server's flag is enough by itself. Without it the event is live from its start up
        // to, but not including, its end, and a start of 0 counts as no start.
        const bool live = jsonBool(ev, "live") || (startMs > 0 && nowMs >= startMs && nowMs < endMs);
        std::string label, value;
        if (live) {
            value = "AO VIVO";
        } else if (startMs > nowMs && nowMs >= 0) {
            label = "COMEÇA EM";
            // With nowMs at least 0 and startMs above it, the subtraction cannot overflow. The
            // division drops the part second, so 1999 ms left reads "00:00:01".
            value = countdownText((startMs - nowMs) / 1000);
        } else {
            // Over, or without a start: nothing to count down to, so the
            // card gives its row to the next event.
            continue;
        }
        char top[64];
        // Gives tops of 54.0 and 116.0.
        std::snprintf(top, sizeof top, "%.1f", 54.0 + 62.0 * row);
        rml += std::string("<div class=\"ev\" style=\"top:") + top + "dp;\"><div class=\"etag\" style=\"background-color:" +
               colour + ";\">" + escapeRml(upperAscii(category)) + "</div><div class=\"en\">" +
               escapeRml(jsonString(ev, "name")) + "</div><div class=\"ei\">" + escapeRml(jsonString(ev, "info")) +
               "</div><div class=\"el\">" + label + "</div><div class=\"ec\">" + value + "</div></div>";
        // Counted only for events that were drawn, so skipped ones neither leave a gap nor use up
        // one of the two places.
        ++row;
    }
    return rml + "</div>";
}

// Works like the events card, with up to five entries in the server's order and elements that are
// not objects passed over.
std::string loginUpdatesCardRml(const nlohmann::json& updatesReply) {
    std::string rml =
        "<div class=\"pcard\" style=\"top:196dp; bottom:0;\"><div class=\"ph\"><span class=\"pico\"></span>"
        "Atualizações</div>";
    int row = 0;
    for (const nlohmann::json& up : arrayMember(updatesReply, "updates")) {
        if (row >= 5) break;
        if (!up.is_object()) continue;
        const std::string category = jsonString(up, "category");
        // These two values stand for any category not matched below, including a missing one.
        const char* colour = "#6b7280";
        const char* tag = "AVISO";
        if (category == "novidade") colour = "#2f9e55", tag = "NOVIDADE";
        else if (category == "evento") colour = "#3a7bd5", tag = "EVENTO";
        else if (category == "correcao") colour = "#d9822b", tag = "CORREÇÃO";
        // An entry without a version keeps its element but leaves it blank, so no lone "v"
        // appears; "1.4" is shown as "v1.4".
        const std::string version = jsonString(up, "version");
        char top[64];
        // The step is 112dp and a box is 104dp high, which leaves 8dp between entries: tops of 54,
        // 166, 278 and so on.
        std::snprintf(top, sizeof top, "%.1f", 54.0 + 112.0 * row);
        rml += std::string("<div class=\"up\" style=\"top:") + top +
               "dp; height:104dp;\"><div class=\"utag\" style=\"background-color:" + colour + ";\">" + tag +
               "</div><div class=\"uv\">" + (version.empty() ? std::string() : "v" + escapeRml(version)) +
               "</div><div class=\"ud\">" + escapeRml(jsonString(up, "date")) + "</div><div class=\"ut\">" +
               escapeRml(jsonString(up, "title")) + "</div><div class=\"ub\">" +
               escapeRml(jsonString(up, "body")) + "</div></div>";
        ++row;
    }
    return rml + "</div>";
}

// Uses the wall clock, not gameTime, because the result is compared with the event times in the
// server's reply.
std::int64_t unixNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Meant to be called again and again: each call may start a fetch and then draws a reply only if
// it has not been handled yet. It never waits for the network.
void Game::pollLobbyStats() {
    if (!lobbyDoc || mobile || !lobbyDoc->IsVisible()) return;
    // The first call fetches at once because no slot exists yet. After a fetch at gameTime 100 the
    // next one starts once gameTime has passed 115.
    if (!start->lobbyStats || gameTime - start->lobbyStatsAt > kStatsPeriod) {
        // Stamped when the fetch starts, not when it ends, so a slow server does not cause a new
        // thread on every call.
        start->lobbyStatsAt = gameTime;
        if (!start->lobbyStats) start->lobbyStats = std::make_shared<LobbyStats>();
        // std::thread copies its arguments, so the detached thread holds its own share of the slot
        // and its own copy of the address, and neither depends on this object staying alive.
        std::thread(&fetchServerStats, start->lobbyStats, serverUrl).detach();
    }
    std::string body;
    {
        // The lock covers only the comparison and the copy; parsing and building the rows happen
        // after it is released, so the fetching thread is not held up by them.
        std::lock_guard<std::mutex> lock(start->lobbyStats->mutex);
        if (start->lobbyStats->generation == start->lobbyStatsShown) return;
        // Marked as handled before the body is checked, so a bad reply is logged once and not on
        // every call. The rows already on screen then stay.
        start->lobbyStatsShown = start->lobbyStats->generation;
        body = start->lobbyStats->body;
    }
    std::string why;
    const nlohmann::json stats = jsonParse(body, &why);
    if (stats.is_discarded()) {
        SDL_Log("UI: resposta de /api/server-stats recusada: %s (%zu bytes)", why.c_str(), body.size());
        return;
    }
    if (!stats.is_object()) {
        SDL_Log("UI: estatisticas do servidor invalidas (%zu bytes)", body.size());
        return;
    }
    setRmlById(lobbyDoc, "srv-rows", lobbyStatsRowsRml(stats));
}

// The number given to each thread is its place in bodies: renderLoginSidePanel reads 0 as
// rankings, 1 as events and 2 as updates. A further call makes a new slot, so threads of an
// earlier call keep writing to the old one.
void Game::startLoginSideFetch() {
    start->loginSide = std::make_shared<LoginSide>();
    for (int i = 0; i < 3; ++i) std::thread(&fetchLoginSide, start->loginSide, serverUrl, i).detach();
}

void Game::renderLoginSidePanel() {
    if (!start->loginSide || !loginDoc) return;
    // Rebuilds at most once per second of gameTime. The rebuild goes on after the replies have
    // arrived because the event countdowns must keep moving.
    if (gameTime - start->loginSideAt < 1.0) return;
    start->loginSideAt = gameTime;
    std::string bodies[3];
    {
        // All three bodies are copied under one lock and parsed outside it. A reply that has not
        // arrived simply yields a card without entries.
        std::lock_guard<std::mutex> lock(start->loginSide->mutex);
        for (int i = 0; i < 3; ++i) bodies[i] = start->loginSide->bodies[i];
    }
    const nlohmann::json rankings = parseObjectOrEmpty(bodies[0]);
    const std::string left = loginRankingRml(rankings, "Maior Nível", "", "level", false, 0.0f) +
                             loginRankingRml(rankings, "Maior Riqueza", "Prata", "money", true, 423.0f);
    setRmlById(loginDoc, "pc-left", left);
    const std::string right =
        loginEventsCardRml(parseObjectOrEmpty(bodies[1]), unixNowMs()) + loginUpdatesCardRml(parseObjectOrEmpty(bodies[2]));
    setRmlById(loginDoc, "pc-right", right);
}

// Signs in with the stored token when there is one, otherwise returns to the form and asks for the
// password. An index outside the list, or a call from another screen, does nothing.
void Game::loginWithSavedAccount(int index) {
    const auto& list = savedAccounts.accounts();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || screenState != kScreenLogin) return;
    // A copy, so the steps below do not rely on the list entry staying in place.
    const SavedAccount account = list[static_cast<std::size_t>(index)];
    userName = account.username;
    // An entry marked as having a token may still yield an empty one; that case takes the password
    // path too.
    const std::string token = account.hasToken ? savedAccounts.token(account.username) : std::string();
    if (!token.empty()) {
        password.clear();
        screenState = kScreenConnecting;
        statusText = "ENTRANDO COMO " + userName;
        // With -1 neither field has the focus, so Backspace in onKeyDown edits nothing.
        loginFocus = -1;
        if (net) net->loginWithToken(userName, token);
        return;
    }
    setSavedAccountsShown(false);
    setRememberLogin(true);
    if (loginDoc) {
        setValueById(loginDoc, "pass", "");
        if (Rml::Element* pass = loginDoc->GetElementById("pass")) pass->Focus();
    }
    statusText = "Digite a senha de " + userName + ".";
}

}  // namespace qz
