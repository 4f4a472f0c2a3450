// The advent calendar's state, calls and actions: the state replaced whole
// by every accepted result or push, the door opening, the recovery of a
// missed door behind its question, the panel's own message strip and the
// state request every 20 s while the panel shows.
#include "panels/events/Natal.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "game/Game.h"
#include "panels/PanelText.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr const char* kNatalMethod = "natalAdvento";

// A day in an action id: atoi's leading decimal number, held to the int range.
int dayOf(const std::string& id) {
    const long long n = std::strtoll(id.c_str(), nullptr, 10);
    return static_cast<int>(n < -1000000 ? -1000000 : n > 1000000 ? 1000000 : n);
}

}  // namespace

Natal::~Natal() = default;

double Natal::clock() const { return game ? game->gameTime : 0.0; }

void Natal::requestInfo() { sendRpc(kNatalMethod, json::array({json{{"act", "info"}}})); }

void Natal::send(json request) {
    // Every request of the calendar shares one method: a door or recovery
    // asked for while the state poll is unanswered is dropped by the repeat
    // rule rather than held, so silver is never spent later on a click the
    // player made before the state they see arrived.
    sendRpc(kNatalMethod, json::array({std::move(request)}));
}

void Natal::opened() {
    selDay = 0;
    requestInfo();
    lastInfoAt = clock();
    if (const char* sel = testHooks().natalSel.get()) selDay = dayOf(sel);
    dirty = true;
}

void Natal::action(const std::string& act, const std::string& id) {
    const int day = dayOf(id);
    if (act == "close") {
        open = false;
    } else if (act == "door") {
        selDay = day;
        dirty = true;
    } else if (act == "open") {
        send(json{{"act", "open"}, {"day", day}});
    } else if (act == "recover") {
        const std::string text = "Abrir a porta " + id + " sem a tarefa por " +
                                 fmtThousands(jsonNumOr(data, "recoverPrata", 0.0)) + " de Prata?";
        confirmBox("Recuperar porta", text, "Recuperar", [this, day](bool yes) {
            if (yes) send(json{{"act", "recover"}, {"day", day}});
        });
    }
}

void Natal::rpc(const std::string& method, bool ok, const json& result) {
    if (method != kNatalMethod) return;
    if (ok) applyResult(result, true);
    else say("O Calendário do Advento não respondeu. Tente de novo.");
}

void Natal::event(const std::string& name, const json& payload) {
    if (name != "onNatalAdvento") return;
    applyResult(payload.is_array() && !payload.empty() ? payload[0] : payload, false);
}

void Natal::applyResult(const json& value, bool fromCall) {
    const json& state = unwrapResult(value);
    if (!state.is_object() || !state.contains("active")) return;
    data = state;
    const std::string msg = jsonStr(data, "msg");
    if (fromCall && !msg.empty()) {
        toastText = msg;
        toastUntil = clock() + kToastSeconds;
        say(msg);
        if (jsonBool(data, "ok", true) && game)
            game->playSfx("coleta_fim.wav", 0.8f);
    }
    dirty = true;
}

void Natal::render() {
    const double now = clock();
    if (now - lastInfoAt > kInfoPeriod) {
        lastInfoAt = now;
        requestInfo();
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
