// The workshop's answers to a rolled attribute reset or binding change: the
// service pushes the old and the new values, the player sees both side by
// side and decides whether to keep the new ones. Every way out of the
// dialog sends an answer, a refusal too, so the service never waits.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/wings/WingFunc.h"
#include "panels/wings/WingMarkup.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A rolled value as the dialog prints it: whole, saturated, NaN as 0.
std::int64_t wholeOf(double v, bool rounded) {
    if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<std::int64_t>::max()
                                        : v < 0 ? std::numeric_limits<std::int64_t>::min() : 0;
    v = rounded ? std::round(v) : std::trunc(v);
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::string decimal(double v, bool rounded) { return std::to_string(wholeOf(v, rounded)); }

json objectOrEmpty(const json& v) { return v.is_object() ? v : json::object(); }

// What one reset line needs besides its keys: the wing in the slot, the two
// value sets and the multipliers of main and other attributes.
struct ResetLines {
    const json& wing;
    const json& before;
    const json& after;
    double mainMult;
    double propMult;
};

std::string resultLine(const ResetLines& r, const char* nameKey, const char* pctKey, const char* numKey, bool main) {
    const std::string name = jsonStr(r.wing, nameKey);
    if (name.empty()) return "";
    const std::string unit = jsonIntField(r.wing, pctKey, 0) != 0 ? "%" : "";
    const double mult = main ? r.mainMult : r.propMult;
    const std::string shown = escRml(name);
    return "<br/>" + shown + ": " + colorSpan("#00FFFF", decimal(jsonNumByKey(r.before, numKey, 0.0) * mult, false) + unit) +
           "» " + shown + ": " + colorSpan("#00FFFF", decimal(jsonNumByKey(r.after, numKey, 0.0) * mult, false) + unit);
}

// Runs a dialog's answer on the workshop only while it still exists:
// leaving the world destroys the panels while a dialog may stay open.
template <class F>
std::function<void(bool)> onWorkshop(Game* game, F f) {
    return [game, f](bool yes) {
        if (!game) return;
        auto it = game->sysPanels.find("wing-func");
        if (it == game->sysPanels.end()) return;
        if (auto* p = dynamic_cast<WingFunc*>(it->second.get())) f(*p, yes);
    };
}

}  // namespace

void WingFunc::sendPrefixAnswer(bool yes) { sendRpc("sureChangeWingPrefix", json::array({nullptr, yes ? 1 : -1})); }

void WingFunc::sendBindAnswer(bool yes) { sendRpc("sureChangeWingBind", json::array({nullptr, yes ? 1 : -1})); }

std::string WingFunc::prefixAlertText(const json& before, const json& after) const {
    const json wing = slotItem("pm");
    const json w = wing.is_object() ? wing : json::object();
    const double pm = wing.is_object() ? jsonNumByKey(w, "propMult", 1.0) : 1.0;
    const double mainMult = wing.is_object() ? jsonNumByKey(w, "starMult", 1.0) * pm : 1.0;
    const json o = objectOrEmpty(before), n = objectOrEmpty(after);
    const ResetLines r{w, o, n, mainMult, pm};

    std::string text = "<b>Editar resultado de redefinição de atributo de asas:</b>";
    text += resultLine(r, "mainProp1Name", "mainProp1Pct", "mainPropNum1", true);
    text += resultLine(r, "mainProp2Name", "mainProp2Pct", "mainPropNum2", true);
    text += resultLine(r, "prop1Name", "prop1Pct", "propNum1", false);
    text += resultLine(r, "prop2Name", "prop2Pct", "propNum2", false);
    if (jsonNumByKey(n, "bindMainPropNum1", 0.0) > 0.0 || jsonNumByKey(n, "bindMainPropNum2", 0.0) > 0.0) {
        text += "<br/>" + colorSpan("#FF11CC", "Propriedades Vinculadas:");
        const char* names[2] = {"mainProp1Name", "mainProp2Name"};
        const char* keys[2] = {"bindMainPropNum1", "bindMainPropNum2"};
        for (int i = 0; i < 2; ++i) {
            const std::string name = jsonStr(w, names[i]);
            if (name.empty()) continue;
            const std::string shown = escRml(name);
            text += "<br/>" + shown + ": " + colorSpan("#00FFFF", decimal(jsonNumByKey(o, keys[i], 0.0), true) + "%") +
                    "» " + shown + ": " + colorSpan("#00FFFF", decimal(jsonNumByKey(n, keys[i], 0.0), true) + "%");
        }
    }
    return text;
}

std::string WingFunc::bindAlertText(const json& payload) const {
    const json wing = slotItem("bm");
    const json w = wing.is_object() ? wing : json::object();
    const json p = objectOrEmpty(payload);
    std::string text = "<b>Editar atributos de ligação de asas:</b>";
    const char* names[2] = {"mainProp1Name", "mainProp2Name"};
    const char* oldKeys[2] = {"b1", "b2"};
    const char* newKeys[2] = {"b11", "b12"};
    for (int i = 0; i < 2; ++i) {
        const std::string name = jsonStr(w, names[i]);
        if (name.empty()) continue;
        const std::int64_t was = wholeOf(jsonNumByKey(p, oldKeys[i], 0.0), true);
        const std::int64_t now = wholeOf(jsonNumByKey(p, newKeys[i], 0.0), true);
        const double wasRaw = jsonNumByKey(p, oldKeys[i], 0.0), nowRaw = jsonNumByKey(p, newKeys[i], 0.0);
        const std::string shown = escRml(name);
        if (nowRaw == 0.0 && wasRaw > 0.0) {
            text += "<br/>Equipado Atualmente:" + shown + ": " + std::to_string(was) + "% » " +
                    colorSpan("#00FF00", std::to_string(was) + "%+");
            continue;
        }
        const char* colour = nowRaw < wasRaw ? "#FF0000" : "#00FF00";
        const char* sign = nowRaw > wasRaw ? "+" : nowRaw < wasRaw ? "\xE2\x80\x93" : "=";
        text += "<br/>" + shown + ": " + std::to_string(was) + "% » " + colorSpan(colour, std::to_string(now) + "%" + sign);
    }
    return text;
}

void WingFunc::prefixAlert(const json& before, const json& after) {
    confirmBox("reset de atributo", prefixAlertText(before, after), "Aplicar",
               onWorkshop(game, [](WingFunc& p, bool yes) { p.sendPrefixAnswer(yes); }), true, "não aplicado");
}

void WingFunc::bindAlert(const json& payload) {
    confirmBox("Modificar ligação", bindAlertText(payload), "Aplicar",
               onWorkshop(game, [](WingFunc& p, bool yes) { p.sendBindAnswer(yes); }), true, "não aplicado");
}

}  // namespace qz
