// The login side panel's data: the one-shot fetches of the public documents
// (rankings, events, updates, server statistics) that run on detached
// threads and leave their bodies in shared slots, and the ranking cards.
#include <SDL.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "util/Format.h"
#include "game/Game.h"
#include "game/GameShared.h"
#include "hud/menus/Menus.h"
#include "net/HttpClient.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

constexpr int kFetchTimeoutSeconds = 8;
const char* const kSidePaths[3] = {"/api/rankings", "/api/events", "/api/updates"};
constexpr std::size_t kRankingRows = 6;

std::string rankingValueText(const nlohmann::json& entry, bool abbreviate) {
    if (!abbreviate) return std::to_string(jsonInt64(entry, "value"));
    const double v = jsonDouble(entry, "value");
    double scaled = v;
    const char* suffix = "";
    if (v >= 1e9) scaled = v / 1e9, suffix = " bi";
    else if (v >= 1e6) scaled = v / 1e6, suffix = " mi";
    else if (v >= 1000.0) scaled = v / 1000.0, suffix = " mil";
    // Room for every digit of the largest double.
    char text[400];
    std::snprintf(text, sizeof text, *suffix ? "%.2f%s" : "%.0f%s", scaled, suffix);
    std::string out = text;
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

}  // namespace

void fetchLoginSide(std::shared_ptr<LoginSide> slot, std::string baseUrl, int index) {
    if (!slot || index < 0 || index > 2) return;
    const HttpResponse r = httpGet(baseUrl, kSidePaths[index], kFetchTimeoutSeconds);
    bool keep = r.status == 200;
    // Checked once here: the panel reads the body again every second, and
    // a broken reply must not replace a good one.
    std::string why;
    if (keep && !r.body.empty() && jsonParse(r.body, &why).is_discarded()) {
        SDL_Log("UI: resposta de %s recusada: %s (%zu bytes)", kSidePaths[index], why.c_str(), r.body.size());
        keep = false;
    }
    std::lock_guard<std::mutex> lock(slot->mutex);
    if (keep) slot->bodies[index] = r.body;
    slot->done |= 1 << index;
}

void fetchServerStats(std::shared_ptr<LobbyStats> slot, std::string baseUrl) {
    if (!slot) return;
    const HttpResponse r = httpGet(baseUrl, "/api/server-stats", kFetchTimeoutSeconds);
    if (r.status != 200) return;
    std::lock_guard<std::mutex> lock(slot->mutex);
    slot->body = r.body;
    slot->generation += 1;
}

std::string Game::loginRankingRml(const json& rankings, const std::string& title, const std::string& subtitle,
                                  const std::string& key, bool abbreviate, float topDp) {
    std::string rml = "<div class=\"pcard\" style=\"top:" + formatFixed1(topDp) +
                      "dp; height:405dp;\"><div class=\"ph\"><span class=\"pico\"></span>" + title +
                      (subtitle.empty() ? std::string() : " <span>\xC2\xB7 " + subtitle + "</span>") + "</div>";
    const json* list = jsonFind(rankings, key);
    if (list && list->is_array()) {
        for (std::size_t i = 0; i < list->size() && i < kRankingRows; ++i) {
            // An entry that is not an object shows as an empty row.
            const json& entry = (*list)[i];
            static const char* const kMedals[] = {" m1", " m2", " m3"};
            rml += "<div class=\"prow" + std::string(i == 0 ? " top" : "") + "\" style=\"top:" +
                   formatFixed1(static_cast<float>(i * 58 + 54)) + "dp;\"><div class=\"pmed" +
                   (i < 3 ? kMedals[i] : "") + "\">" + std::to_string(i + 1) + "</div><div class=\"pn\">" +
                   escapeRml(jsonString(entry, "nick")) + "</div><div class=\"pk\">" +
                   escapeRml(jsonString(entry, "cls")) + "</div><div class=\"pv\">" +
                   rankingValueText(entry, abbreviate) + "</div></div>";
        }
    }
    return rml + "</div>";
}

}  // namespace qz
