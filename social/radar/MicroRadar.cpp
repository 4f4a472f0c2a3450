// The micro radar: finds a character of a given name in this world and takes
// the player there. The search window lives in the shared dialog.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "rml/forms/ElementFormControl.h"
#include "social/SocialState.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

namespace {

// A position as the row shows it: the integer part, 0 for what is not a number.
long long radarCoordinate(const nlohmann::json& entry, const char* key) {
    const double value = std::trunc(jsonDouble(entry, key));
    // NaN fails the comparison and infinity exceeds the limit, so both show as 0 instead of
    // reaching an undefined cast. -12.7 is shown as -12.
    return std::fabs(value) < 9.0e18 ? static_cast<long long>(value) : 0;
}

std::string radarRow(const nlohmann::json& entry, std::size_t index) {
    const std::string place = jsonString(entry, "mapName") + " (" + std::to_string(radarCoordinate(entry, "x")) +
                              ", " + std::to_string(radarCoordinate(entry, "y")) + ")";
    // The button carries the row's index in radarResults, which microRadarAction uses to find the
    // entry again. The name and the place come from the payload and are escaped here, the place
    // after it has been put together.
    return "<div class=\"opt row\" style=\"min-height: 30dp; padding: 3dp 8dp;\"><div><span class=\"l\">" +
           escapeRml(jsonString(entry, "name")) + "</span><small class=\"b\">" + escapeRml(place) +
           "</small></div><button class=\"btn primary\" data-act=\"go\" data-id=\"" + std::to_string(index) +
           "\">Ir</button></div>";
}

}  // namespace

// Starts a search from nothing: it remembers which item was used and clears the previous query and
// matches before drawing the window. microRadarFind then sends the typed name, and
// microRadarResults stores the matches and draws the window again.
void Game::microRadarOpen(const json& details) {
    RadarState& radar = *socialState;
    radar.radarInstanceId = jsonInt64(details, "instanceId");
    radar.radarQuery.clear();
    radar.radarResults = json::array();
    microRadarShow("");
}

void Game::microRadarResults(const json& details) {
    RadarState& radar = *socialState;
    const std::int64_t instance = jsonInt64(details, "instanceId");
    // A result without a positive id keeps the one set when the window was opened.
    if (instance > 0) radar.radarInstanceId = instance;
    radar.radarQuery = jsonString(details, "query");
    const json* results = jsonFind(details, "results");
    // Anything but a list becomes an empty one, so a broken result reads as "nothing found".
    radar.radarResults = results && results->is_array() ? *results : json::array();
    // Left unescaped on purpose: microRadarShow escapes the status, and doing it here as well
    // would show the entities as text.
    microRadarShow(radar.radarResults.empty()
                       ? "Nada com o nome \"" + radar.radarQuery + "\" neste mundo agora."
                       : std::string());
}

void Game::microRadarShow(const std::string& status) {
    const RadarState& radar = *socialState;
    // A search needs the item's instance id, so without one no window is shown, even if results
    // have been stored.
    if (radar.radarInstanceId < 1) return;
    // The whole window is rebuilt each time, so the last query is written back into the field. It
    // is escaped because it stands inside a quoted attribute, which a quotation mark in the name
    // would otherwise end.
    std::string body =
        "<div class=\"row\"><input id=\"m-in\" class=\"text\" type=\"text\" maxlength=\"30\" style=\"flex: 1 1 0;\" "
        "value=\"" +
        escapeRml(radar.radarQuery) +
        "\"/><button class=\"btn primary\" data-act=\"find\" style=\"min-height: 24dp; line-height: 23dp;\">"
        "Pesquisar</button></div>";
    if (!status.empty()) body += "<div class=\"dim\" style=\"margin-top: 6dp;\">" + escapeRml(status) + "</div>";
    if (radar.radarResults.is_array() && !radar.radarResults.empty()) {
        body += "<div class=\"list\" style=\"margin-top: 6dp; max-height: 34vh;\">";
        for (std::size_t i = 0; i < radar.radarResults.size(); ++i) body += radarRow(radar.radarResults[i], i);
        body += "</div>";
    }
    modalShow("Micro Radar", escapeRml("Escreva o nome que deseja pesquisar (só neste mundo):"), body,
              "<button class=\"btn\" data-act=\"close\">Fechar</button>",
              [this](const std::string& act, const std::string& id) { microRadarAction(act, id); }, 270.0f, 11.0f,
              true, "close");
    // The new dialog's elements exist only after modalShow, so the Enter key, the focus and the
    // caret are set up from here on.
    Rml::ElementDocument* doc = characterState->modalDoc;
    if (!doc) return;
    bindEnter(doc, "m-in", [this] { microRadarFind(); });
    Rml::Element* input = doc->GetElementById("m-in");
    if (!input) return;
    input->Focus();
    if (auto* text = dynamic_cast<Rml::ElementFormControlInput*>(input)) {
        const int end = static_cast<int>(text->GetValue().size());
        // Equal start and end select nothing and put the caret behind the restored query, ready
        // for more typing.
        text->SetSelectionRange(end, end);
    }
}

// Reached from both the search button and the Enter key. The window stays open and keeps its old
// matches until new results replace them.
void Game::microRadarFind() {
    const std::string value = getValueById(characterState->modalDoc, "m-in");
    if (value.find_first_not_of(' ') == std::string::npos) {
        showToast("Escreva o nome que deseja pesquisar.");
        return;
    }
    RadarState& radar = *socialState;
    radar.radarQuery = value;  // as typed: the service decides what spaces mean
    if (net)
        net->rpc("useItem",
                 json::array({nullptr, json{{"instanceId", radar.radarInstanceId}, {"query", value}}}));
}

void Game::microRadarAction(const std::string& act, const std::string& id) {
    if (act == "close" || act == "outside") {
        modalClose();
    } else if (act == "find") {
        microRadarFind();
    } else if (act == "go") {
        const RadarState& radar = *socialState;
        const long long parsed = std::strtoll(id.c_str(), nullptr, 10);
        const std::size_t index = parsed > 0 ? static_cast<std::size_t>(parsed) : 0;
        // The list may have been replaced since the row was drawn, so the index is checked against
        // the current one: with 3 matches, 2 is accepted and 3 returns with the window still open.
        if (!radar.radarResults.is_array() || index >= radar.radarResults.size()) return;
        // A copy: closing the window and travelling must not read a list a push may replace.
        const json entry = radar.radarResults[index];
        modalClose();
        // The stored position is passed on with its fraction; the cut to whole numbers is for
        // display only, so a row showing 600 may lead to 600.5.
        questGoToNpc(jsonInt(entry, "mapId"), jsonInt64(entry, "npcId"), jsonFloat(entry, "x"), jsonFloat(entry, "y"));
    }
}

}  // namespace qz
