// The service's questions before a teleport inside a team and before a paid
// transport, shown in the shared dialog; the answers go straight back.
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "character/JsonLookups.h"
#include "game/Game.h"
#include "inventory/BagCommands.h"
#include "market/MarketState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// buttonModal recognises exactly this field and turns into the password dialog.
constexpr const char* kTollPasswordInput =
    "<input id=\"m-in\" class=\"text\" type=\"password\" maxlength=\"24\" style=\"width: 100%;\"/>";

// A flag of the question: absent is false; any other type than a boolean is a
// broken push, whose handling ends here (the event loop logs it).
bool teleportFlag(const nlohmann::json& payload, const char* push, const char* key) {
    const nlohmann::json* value = jsonFind(payload, key);
    // A JSON null is treated like an absent key, here and in teleportCost.
    if (!value || value->is_null()) return false;
    // The service may write a flag as 1 or 0; a text or a list is no flag.
    if (value->is_number()) return jsonAsBool(*value, false, JsonTruth::Numeric);
    if (!value->is_boolean()) throw std::runtime_error(std::string(push) + ": \"" + key + "\" não é booleano");
    return jsonAsBool(*value);
}

// A price of the question: absent is 0; a value that is not a number ends the handling.
double teleportCost(const nlohmann::json& payload, const char* push, const char* key) {
    const nlohmann::json* value = jsonFind(payload, key);
    if (!value || value->is_null()) return 0.0;
    if (value->is_number()) return jsonAsDouble(*value);
    // A price may come as its decimal text; only a text that is a number, all of it.
    const std::string text = jsonAsString(*value);
    char* end = nullptr;
    // end stays null for anything but a non-empty string, so the check below also refuses true or
    // a list. "12.5" gives 12.5; "12a" leaves end on the "a" and throws; "inf" is read whole by
    // strtod but fails isfinite.
    const double cost = value->is_string() && !text.empty() ? std::strtod(text.c_str(), &end) : 0.0;
    if (!end || *end != '\0' || !std::isfinite(cost))
        throw std::runtime_error(std::string(push) + ": \"" + key + "\" não é número");
    return cost;
}

std::string promptGoldName(const Game& game) {
    return game.world->layout.bagGoldPaper ? "Papel de Ouro" : "Moeda de Ouro";
}

// The price rounded to a whole number, then the currency the player pays with.
std::string promptCostText(const Game& game, double cost) {
    // Adding a half before cutting rounds a price to the nearest whole: 12.4 becomes 12 and 12.5
    // becomes 13.
    const double whole = std::trunc(cost + 0.5);
    // Converting a double outside the range of long long is undefined behaviour, so the size is
    // tested first; a price that is too large or not finite is shown as 0.
    const long long shown = std::isfinite(whole) && std::fabs(whole) < 9.0e18 ? static_cast<long long>(whole) : 0;
    return std::to_string(shown) + " " + promptGoldName(game);
}

// Forgets the trip under way when the player declines. The cancel branches of the dialogs below
// call it; an accepted answer keeps the trip.
void promptCancelTrip(Game& game) {
    NpcTravelState& trip = game.marketState->travel;
    trip.travelNpcId = 0;
    trip.travelMapId = 0;
}

// Works only while the dialog is open, so callers fetch the password before modalClose.
std::string promptPassword(Game& game) { return getValueById(game.characterState->modalDoc, "m-in"); }

void promptFocusPassword(Game& game) {
    Rml::ElementDocument* doc = game.characterState->modalDoc;
    if (Rml::Element* input = doc ? doc->GetElementById("m-in") : nullptr) input->Focus();
}

}  // namespace

// Shows one of two dialogs. With needPassword set it asks for the password and sends back the
// choice named in the payload; otherwise the button pressed is itself the choice. Both end in
// sendTeamTeleportChoice or, when declined, in promptCancelTrip. The flags and prices are read
// before a dialog is opened, so a malformed one throws without leaving a half-built question on
// screen.
void Game::teamTeleportPrompt(const json& payload) {
    const std::int64_t destId = jsonFirstPositive(payload, {"destId"});
    if (destId <= 0) return;
    const char* push = "onTeamTeleportChoice";
    if (teleportFlag(payload, push, "needPassword")) {
        const std::string choice = jsonFirstString(payload, {"choice"});
        const std::string message = escapeRml(jsonFirstString(payload, {"message"}));
        buttonModal(
            message, {{"go", "OK"}, {"cancel", "Cancelar"}},
            [this, choice, destId](const std::string& act, const std::string&) {
                if (act == "go") {
                    const std::string password = promptPassword(*this);
                    // An empty password is not sent: the dialog stays open and the trip stays
                    // pending.
                    if (password.empty()) return;
                    modalClose();
                    sendTeamTeleportChoice(choice, destId, password);
                } else if (act == "cancel" || act == "outside") {
                    modalClose();
                    promptCancelTrip(*this);
                }
            },
            270.0f, kTollPasswordInput, "");
        // Comes after buttonModal because the input does not exist before the dialog is built.
        promptFocusPassword(*this);
        return;
    }
    const bool leader = teleportFlag(payload, push, "isLeader");
    std::string text = "Você quer teleportar mesmo em equipe?";
    std::vector<std::pair<std::string, std::string>> buttons;
    // Prices are read for a leader only, since only the leader is offered the two paid buttons;
    // other members get "alone" or a refusal.
    if (leader) {
        const double gold = teleportCost(payload, push, "goldCost");
        const double hour = teleportCost(payload, push, "hourCost");
        // The dialog text is markup, as the small tag shows. Only numbers and fixed words are put
        // in here, while the message of the password form comes from the payload and goes through
        // escapeRml.
        text += "<small>Sim: " + promptCostText(*this, gold) + " · Passe 1 hora: " + promptCostText(*this, hour) + "</small>";
        buttons = {{"yes", "Sim"}, {"cancel", "Não"}, {"alone", "Ir sozinho"}, {"hour", "Passe 1 hora"}};
    } else {
        buttons = {{"cancel", "Não"}, {"alone", "Ir sozinho"}};
    }
    buttonModal(
        text, buttons,
        [this, destId](const std::string& act, const std::string&) {
            // The button ids are sent to the service unchanged as the choice, so renaming one
            // changes the call.
            if (act == "yes" || act == "alone" || act == "hour") {
                modalClose();
                sendTeamTeleportChoice(act, destId, "");
            } else if (act == "cancel" || act == "outside") {
                modalClose();
                promptCancelTrip(*this);
            }
        },
        300.0f, "", "");
}

void Game::sendTeamTeleportChoice(const std::string& choice, std::int64_t destId, const std::string& password) {
    json options = bagCurrencyChoice(*this, true);
    options["tollPrompt"] = true;
    // The field is left out altogether when there is no password, which is how the plain choices,
    // passing "", arrive here.
    if (!password.empty()) options["securityPassword"] = password;
    if (net) net->rpc("teamTeleportChoice", json::array({nullptr, choice, destId, std::move(options)}));
}

// Asks for confirmation of a transport, with the password form or a yes/no question in the same
// dialog. Declining drops the pending trip; accepting sends transportTollConfirm with the
// destination and the payment options.
void Game::transportTollPrompt(const json& payload) {
    const std::int64_t destId = jsonFirstPositive(payload, {"destId"});
    if (destId <= 0) return;
    const char* push = "onTransportToll";
    const bool needPassword = teleportFlag(payload, push, "needPassword");
    // Read for every kind of question, so a malformed goldCost ends the handling even where the
    // price is not shown.
    const double gold = teleportCost(payload, push, "goldCost");
    const std::string kind = jsonFirstString(payload, {"kind"});
    std::string text;
    if (needPassword) text = escapeRml(jsonFirstString(payload, {"message"}));
    else if (kind == "item") text = "Teleportar usando 1 Jornada Despreocupada?";
    else if (kind == "senior") text = "Teleportar usando 1 Escape avançado (uso único)?";
    else
        text = "Você não tem cartão de transporte. Teleportar por " +
               promptCostText(*this, gold) + "?";
    std::vector<std::pair<std::string, std::string>> buttons;
    if (needPassword) buttons = {{"go", "OK"}, {"cancel", "Cancelar"}};
    else buttons = {{"go", "Sim"}, {"cancel", "Não"}};
    buttonModal(
        text, buttons,
        [this, destId, needPassword](const std::string& act, const std::string&) {
            if (act == "cancel" || act == "outside") {
                modalClose();
                promptCancelTrip(*this);
                return;
            }
            if (act != "go") return;
            json options = bagCurrencyChoice(*this, true);
            if (needPassword) {
                // Fetched before modalClose for the sake of the input field; an empty one returns
                // with the dialog still open and nothing sent.
                const std::string password = promptPassword(*this);
                if (password.empty()) return;
                options["securityPassword"] = password;
            }
            modalClose();
            NpcTravelState& trip = marketState->travel;
            // The wait for the answer should not eat into the trip's time, so the deadline
            // restarts here: confirmed at game time 100, it becomes 125. Without a pending map
            // there is no deadline to move.
            if (trip.travelMapId > 0) trip.travelDeadline = gameTime + 25.0;
            if (net) net->rpc("transportTollConfirm", json::array({nullptr, destId, std::move(options)}));
        },
        270.0f, needPassword ? kTollPasswordInput : "", "");
    if (needPassword) promptFocusPassword(*this);
}

}  // namespace qz
