// The weekly mystery's state, calls and actions: the case state replaced
// whole by every accepted result, the accusation behind its question, the
// panel's own message strip, the once-a-second redraw and the state request
// every 30 s while the panel shows.
#include "panels/events/Misterio.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;


// A suspect index in an action id: the leading decimal number (blanks and a
// sign allowed), held to the int range; no digits give 0.
int indexOf(const std::string& id) {
    const long long n = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(n < -1000000 ? -1000000 : n > 1000000 ? 1000000 : n);
}

}  // namespace

Misterio::~Misterio() = default;

double Misterio::clock() const { return game ? game->gameTime : 0.0; }

void Misterio::sendCase(json args) {
    const bool poll = jsonStr(args, "act") == "info";
    heldCall.send(*this, json::array({std::move(args)}), poll);
}

void Misterio::opened() {
    sendCase(json{{"act", "info"}});
    lastInfoAt = clock();
    dirty = true;
}

void Misterio::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    if (act != "ask") return;
    const json* suspects = jsonFind(data, "suspects");
    const int n = indexOf(id);
    if (!suspects || !suspects->is_array() || n < 0 || n >= static_cast<int>(suspects->size())) return;
    selected = n;
    dirty = true;
    confirmBox("Acusar", "Acusar " + jsonStr((*suspects)[n], "name") + "? Só dá para acusar 1 vez por dia.", "Sim",
               [this, n](bool yes) {
                   selected = -1;
                   dirty = true;
                   if (yes) sendCase(json{{"act", "accuse"}, {"who", n}});
               });
}

void Misterio::rpc(const std::string& method, bool ok, const json& result) {
    if (method != heldCall.method()) return;
    if (!ok) {
        say("O Mistério não respondeu. Tente de novo.");
    } else if (const json& state = unwrapResult(result); state.is_object() && state.contains("suspects")) {
        data = state;
        dataAt = clock();
        selected = -1;
        if (const std::string msg = jsonStr(data, "msg"); !msg.empty()) {
            toastText = msg;
            toastUntil = clock() + kToastSeconds;
            say(msg);
        }
        dirty = true;
    }
    heldCall.settle(*this);
}

void Misterio::render() {
    const double now = clock();
    if (now - lastInfoAt > kInfoPeriod) {
        lastInfoAt = now;
        sendCase(json{{"act", "info"}});
    }
    if (now - lastTickAt > kTickSeconds) {
        lastTickAt = now;
        dirty = true;
    }
    if (document) {
        if (Rml::Element* toast = document->GetElementById("toast")) {
            const bool shown = toastUntil > now && !toastText.empty();
            setPropertyById(document, "toast", "display", shown ? "block" : "none");
            const std::string text = escRml(toastText);
            if (shown && toast->GetInnerRML() != text) toast->SetInnerRML(text);
        }
    }
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", buildView());
}

}  // namespace qz
