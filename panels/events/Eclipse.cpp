// The eclipse night's state, calls and actions: the state replaced whole by
// every accepted result or push, the purchase behind its question, the
// panel's own message strip, the countdown and the state request every 20 s
// while the panel shows.
#include "panels/events/Eclipse.h"

#include <cmath>
#include <cstdio>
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

// Longer than any night's schedule: the countdown is held there, so that a
// huge or broken service time never overflows the integer it becomes.
constexpr double kMaxCountdownSeconds = 1000.0 * 86400;

// NaN or infinity becomes 0, so the sums and comparisons made with these values stay well defined.
double finiteNum(const json& object, const char* key) {
    const double v = jsonNumOr(object, key, 0.0);
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace

Eclipse::~Eclipse() = default;

double Eclipse::clock() const { return game ? game->gameTime : 0.0; }

// Only "info" is marked as a poll, which lets heldCall tell it from a purchase. The act has to be
// read before args is moved into the parameter array.
void Eclipse::sendAct(json args) {
    const bool poll = jsonStr(args, "act") == "info";
    heldCall.send(*this, json::array({std::move(args)}), poll);
}

void Eclipse::opened() {
    sendAct(json{{"act", "info"}});
    // Noting the time here keeps render from sending a second request right after opening. The
    // dirty flag gets the view drawn before the reply arrives.
    lastInfoAt = clock();
    dirty = true;
}

void Eclipse::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "buy") {
        // The name and price serve only the question; the order itself sends the item's key and a
        // count of 1. An item missing from the last state is asked about by its id at price 0.
        std::string name = id;
        double price = 0.0;
        if (const json* shop = jsonFind(data, "shop"); shop && shop->is_array())
            for (const json& entry : *shop)
                if (jsonStr(entry, "k") == id) {
                    name = jsonStr(entry, "name");
                    price = finiteNum(entry, "price");
                }
        confirmBox("Loja do Eclipse", "Comprar " + name + " por " + fmtNumber(price) + " Fragmentos de Eclipse?",
                   "Comprar", [this, id](bool yes) {
                       if (yes) sendAct(json{{"act", "buy"}, {"k", id}, {"n", 1}});
                   });
    }
}

void Eclipse::rpc(const std::string& method, bool ok, const json& result) {
    if (method != heldCall.method()) return;
    if (ok) applyState(result, true);
    else say("A Noite do Eclipse não respondeu. Tente de novo.");
    // Runs after success and failure alike, so a purchase held behind this call is not left
    // waiting.
    heldCall.settle(*this);
}

void Eclipse::event(const std::string& name, const json& payload) {
    if (name != "onNoiteEclipse") return;
    // From a list of pushed states only the last element is used. Pushes pass false, so their
    // "msg" is not shown.
    applyState(payload.is_array() && !payload.empty() ? payload.back() : payload, false);
}

void Eclipse::applyState(const json& value, bool showMessage) {
    const json& state = unwrapResult(value);
    // A reply without "active" is dropped whole, leaving the previous state and its arrival time
    // as they were.
    if (!state.is_object() || !state.contains("active")) return;
    data = state;
    // Has to be set together with data: the countdown adds the time since dataAt to that same
    // state's "now".
    dataAt = clock();
    if (showMessage) {
        const std::string msg = jsonStr(data, "msg");
        if (!msg.empty()) {
            toastText = msg;
            toastUntil = clock() + kToastSeconds;
            say(msg);
        }
    }
    dirty = true;
}

std::string Eclipse::countdownText() const {
    const double target = finiteNum(data, jsonKeyIsSet(data, "active") ? "endsAt" : "nextAt");
    // Service times are in milliseconds, the game clock in seconds. With now 1000000 and endsAt
    // 4600000, ten seconds after arrival serverNow is 1010000, leaving 3590 s, shown as
    // "00:59:50".
    const double serverNow = finiteNum(data, "now") + (clock() - dataAt) * 1000.0;
    double left = std::trunc((target - serverNow) / 1000.0);
    // Written as a negated test so that NaN also becomes 0.
    if (!(left > 0.0)) left = 0.0;
    if (left > kMaxCountdownSeconds) left = kMaxCountdownSeconds;
    const long long s = static_cast<long long>(left);
    char buf[64];
    // From one day on the seconds are dropped: 93784 s prints as "1d 02h 03min".
    if (s < 86400)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lldd %02lldh %02lldmin", s / 86400, (s % 86400) / 3600, (s % 3600) / 60);
    return buf;
}

void Eclipse::render() {
    const double now = clock();
    if (now - lastInfoAt > kInfoPeriod) {
        lastInfoAt = now;
        sendAct(json{{"act", "info"}});
    }
    if (document) {
        if (Rml::Element* toast = document->GetElementById("toast")) {
            const bool shown = toastUntil > now && !toastText.empty();
            setPropertyById(document, "toast", "display", shown ? "block" : "none");
            const std::string text = escRml(toastText);
            // Writing only when the text differs spares the document a needless update each frame.
            if (shown && toast->GetInnerRML() != text) toast->SetInnerRML(text);
        }
        // The holder is part of buildView's markup and is absent while the loading text shows,
        // hence the check. A rebuild creates it empty, and the next render fills it.
        if (Rml::Element* holder = document->GetElementById("clock")) {
            const std::string text = countdownText();
            if (holder->GetInnerRML() != text) holder->SetInnerRML(text);
        }
    }
    // The strip and the countdown above change with time alone, so they are updated before this
    // return; the rest is rebuilt only after a new state or an opening.
    if (!dirty) return;
    dirty = false;
    setRmlById(document, "dyn", buildView());
}

}  // namespace qz
